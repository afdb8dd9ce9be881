// The report header and the document file base.
#include <cstring>
#include <sstream>

#include "elements/MyFile.h"
#include "platform/textcodec.h"
#include "tests/elements/ElementsFixture.h"

namespace {

using MyFileTest = ElementsTest;

// The check has to be EXPECT_TRUE: the ASSERT macros contain a bare return and only compile in
// functions that return void. After a failed write the caller still gets whatever bytes were
// written.
std::string HeaderBytes(TMyFile &f) {
  std::ostringstream out(std::ios::binary);
  EXPECT_TRUE(f.WriteHeader(out));
  return out.str();
}

TEST_F(MyFileTest, BaseOpensAndSavesNothing) {
  TMyFile f("part7.mea");
  // The base class answers 0 for a file name and for null alike, so a document type has to supply
  // its own Open and Save.
  EXPECT_EQ(f.Open("part7.mea"), 0);
  EXPECT_EQ(f.Save("part7.mea"), 0);
  EXPECT_EQ(f.Open(nullptr), 0);
  EXPECT_EQ(f.GetFieldCount(), 9);
  EXPECT_EQ(f.GetSignature(), "Veltrix 5.01");
}

TEST_F(MyFileTest, NewHeader) {
  TFormData h;
  EXPECT_STREQ(h.Unit, "mm");
  EXPECT_STREQ(h.Company, "");
  EXPECT_EQ(std::strlen(h.Date), 10u);
  EXPECT_EQ(std::strlen(h.Time), 8u);
  // std::tm counts years from 1900 and months from 0, so tm_mon 6 is July and gives "07". The date
  // text is month, day, year, each part padded with zeros to keep the length at 10.
  std::tm t{};
  t.tm_year = 2001 - 1900;
  t.tm_mon = 6;
  t.tm_mday = 4;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  h.SetDateTime(t);
  EXPECT_STREQ(h.Date, "07-04-2001");
  EXPECT_STREQ(h.Time, "09:05:07");
}

TEST_F(MyFileTest, FieldsAndCaptions) {
  TMyFile f;
  // This compares addresses, not text: GetField hands out the form's own storage, so the pointer
  // is good only as long as f lives.
  EXPECT_EQ(f.GetField(0), f.FormData.Company);
  EXPECT_EQ(f.GetField(8), f.FormData.ConfirmedBy);
  EXPECT_EQ(f.GetField(9), nullptr);
  EXPECT_EQ(f.GetField(-1), nullptr);
  EXPECT_EQ(f.GetCaption(0), "公司名稱");
  EXPECT_EQ(f.GetCaption(5), "工件編號");
  EXPECT_EQ(f.GetCaption(8), "確 認 者");
  EXPECT_EQ(CaptionOfField(9), "");
  // A long text is cut at a character boundary to fit its field.
  f.FormData.SetField(6, std::string(12, 'x') + "工件名稱工件名稱");
  EXPECT_LT(std::strlen(f.FormData.PartName), TFormData::kFieldSize);
  EXPECT_TRUE(IsValidUtf8(f.FormData.PartName));
}

TEST_F(MyFileTest, HeaderBytes) {
  TMyFile f;
  f.FormData.SetField(0, "Orbisk Ltd");
  f.FormData.SetField(5, "P-7");
  const std::string b = HeaderBytes(f);
  // 20 bytes of signature, 4 bytes more, 80 for the company and 30 for each of the other eight
  // fields: 20 + 4 + 80 + 240 = 344. Field 5 therefore starts at 104 + 4 * 30 = 224.
  ASSERT_EQ(b.size(), 344u);
  EXPECT_EQ(b.substr(0, 20), std::string("Veltrix 5.01") + std::string(8, '\0'));
  EXPECT_EQ(b.substr(20, 4), std::string("\x60\xE1\x5C\x00", 4));
  EXPECT_EQ(b.substr(24, 11), std::string("Orbisk Ltd\0", 11));
  EXPECT_EQ(b.substr(104, 10), std::string(f.FormData.Date));
  EXPECT_EQ(b.substr(224, 4), std::string("P-7\0", 4));
  EXPECT_EQ(b.substr(284, 3), std::string("mm\0", 3));
  // The unit's 30 bytes are "mm", its terminator and 27 zeros, so no leftover memory reaches the
  // file.
  EXPECT_EQ(b.substr(287, 27), std::string(27, '\0'));
}

TEST_F(MyFileTest, ReadHeaderRoundTrip) {
  TMyFile f;
  f.FormData.SetField(0, "公司");
  f.FormData.SetField(4, "王小明");
  // The trailing text stands for the document's data: reading must stop exactly at 344, where that
  // data begins.
  std::string bytes = HeaderBytes(f) + "BODY";
  std::istringstream in(bytes, std::ios::binary);
  TMyFile g;
  ASSERT_TRUE(g.ReadHeader(in));
  EXPECT_EQ(in.tellg(), std::streampos(344));
  EXPECT_STREQ(g.FormData.Company, "公司");
  EXPECT_STREQ(g.FormData.Inspector, "王小明");
  EXPECT_STREQ(g.FormData.Unit, "mm");
}

TEST_F(MyFileTest, OlderFormHasNoSignature) {
  // Eight fields of 30 bytes, with no signature and no company. Text i belongs to field i + 1 of
  // the present form, which is why the company set beforehand survives.
  std::string old(240, '\0');
  const char *texts[8] = {"01-02-1999", "10:11:12", "VMM", "Chen", "A1", "Shaft", "inch", "Lee"};
  for (int i = 0; i < 8; ++i) std::memcpy(&old[i * 30], texts[i], std::strlen(texts[i]));
  // A name in the earlier double-byte encoding.
  const std::string big5 = Utf8ToCp950("軸");
  std::memcpy(&old[5 * 30], big5.data(), big5.size());
  // The two bytes of the name and this terminator cover only "Sha" of "Shaft". The "ft" behind
  // them must be ignored, so the field ends at its first zero.
  std::memcpy(&old[5 * 30 + big5.size()], "\0", 1);
  std::istringstream in(old + "BODY", std::ios::binary);
  TMyFile f;
  f.FormData.SetField(0, "Kept company");
  ASSERT_TRUE(f.ReadHeader(in));
  EXPECT_EQ(in.tellg(), std::streampos(240));
  EXPECT_STREQ(f.FormData.Company, "Kept company");
  EXPECT_STREQ(f.FormData.Date, "01-02-1999");
  EXPECT_STREQ(f.FormData.Time, "10:11:12");
  EXPECT_STREQ(f.FormData.PartName, "軸");
  EXPECT_STREQ(f.FormData.Unit, "inch");
  EXPECT_STREQ(f.FormData.ConfirmedBy, "Lee");
}

TEST_F(MyFileTest, ShortHeaderFailsAndKeepsFields) {
  TMyFile f;
  f.FormData.SetField(3, "Keep");
  const std::string full = HeaderBytes(f);
  // Nothing at all, less than the signature, an older form below its 240 bytes, and a full header
  // short of one byte. At 343 the instrument "Keep" is already complete in the data, yet it must
  // not replace "Mine".
  for (std::size_t n : {std::size_t(0), std::size_t(10), std::size_t(200), std::size_t(343)}) {
    std::string cut = full.substr(0, n);
    if (n == 200) cut = std::string(200, 'A');  // an older file cut short
    std::istringstream in(cut, std::ios::binary);
    TMyFile g;
    g.FormData.SetField(3, "Mine");
    EXPECT_FALSE(g.ReadHeader(in)) << n;
    EXPECT_STREQ(g.FormData.Instrument, "Mine") << n;
  }
}

TEST_F(MyFileTest, HeaderText) {
  TMyFile f;
  std::tm t{};
  t.tm_year = 101;
  t.tm_mon = 6;
  t.tm_mday = 4;
  f.FormData.SetDateTime(t);
  const std::string text = f.GetText();
  std::istringstream in(text);
  std::string line;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    EXPECT_EQ(line.back(), '\r');
  }
  // The company has a line to itself and the other eight fields go in pairs: 1 + 4 = 5.
  EXPECT_EQ(lines, 5);
  // "%10s  %s" with the caption taking two columns per character.
  EXPECT_EQ(text.substr(0, 2 + 12 + 2 + 2), "  公司名稱  \r\n");
  EXPECT_NE(text.find("  日　　期    07-04-2001\t\t  時　　間      00:00:00\r\n"), std::string::npos);
  EXPECT_NE(text.find("  單　　位            mm\t\t"), std::string::npos);
  char small[8];
  // The result is the full length even when the text is cut, as with snprintf. Of the 8 bytes one
  // is the terminator; two spaces and one three-byte character take 5, and a second character
  // would need 8.
  EXPECT_EQ(f.FormData.WriteText(small, sizeof small), int(text.size()));
  EXPECT_STREQ(small, "  公");  // cut at a character boundary
  EXPECT_EQ(f.FormData.WriteText(nullptr, 10), 0);
}

}  // namespace
