// The measurement file: its bytes, the older form, the name rule, damaged and
// foreign files, failed saves, frames, the part-program step record and a
// round trip of every element kind.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "elements/MeaFile.h"
#include "elements/MidElements.h"
#include "platform/binstream.h"
#include "platform/files.h"
#include "platform/textcodec.h"
#include "tests/elements/DocumentFixture.h"
#include "tests/support/TempDir.h"

namespace {

// Texts lie in the file in fields of fixed width, filled up with zero bytes. A text of the full
// width or more gets no closing zero.
std::string Field(const std::string &text, std::size_t size) {
  std::string f = text;
  f.resize(size, '\0');
  return f;
}

const char *const kFields[9] = {"ACME Tools", "07-04-2001", "10:20:30", "VMM-1", "Lee",
                                "P-7",        "Bracket",    "mm",       "Chen"};

std::string HeaderBytes() {
  // The length 4 is given because the literal holds a zero byte, where a plain C string would end.
  // The header comes to 20 + 4 + 80 + 8 * 30 = 344 bytes, which is the offset used below to find
  // the group header.
  std::string b = Field("Veltrix 5.01", 20) + std::string("\x60\xE1\x5C\x00", 4) + Field(kFields[0], 80);
  for (int i = 1; i < 9; ++i) b += Field(kFields[i], 30);
  return b;
}

std::string GroupHeader() { return I16(512) + I16(1) + I16(1); }

// A point (1, 2, 3) and a line (0, 0, 0) - (10, 5, 0).
std::string PointAndLine() {
  // Each element begins with its type code, 1 for a point and 7 for a line, followed by the record
  // the element itself saves.
  return I16(1) + PointRecord(1, 1, 1, 2, 3) + I16(7) + I16(1) + I16(1) + I16(2) +
         PointRecord(1, 1, 0, 0, 0) + PointRecord(1, 1, 10, 5, 0);
}

class MeaFileTest : public DocumentTest {
protected:
  void FillHeader(TMeaFile &f) {
    for (int i = 0; i < 9; ++i) f.FormData.SetField(i, kFields[i]);
  }
  // A document that must survive a failed open: two elements, its own
  // company, a name.
  void MakeDocument(TMeaFile &f) {
    f.SolidObj.Add(new TSPoint(7, 7, 7));
    f.SolidObj.Add(Measured(7));
    f.FormData.SetField(0, "Mine");
    // Saving gives the document its file name, one of the things a failed open must not touch.
    ASSERT_EQ(f.Save(dir.file("mine").c_str()), 1);
    host.ClearRecord();
  }
  void ExpectDocumentKept(TMeaFile &f) {
    ASSERT_EQ(f.SolidObj.GetCount(), 2);
    EXPECT_FLOAT_EQ(dynamic_cast<TSPoint &>(*f.SolidObj.GetChild(0)).x, 7.0f);
    EXPECT_EQ(f.SolidObj.GetChild(1)->GetType(), stLine);
    EXPECT_STREQ(f.FormData.Company, "Mine");
    EXPECT_EQ(f.FileName, dir.file("mine.mea"));
  }

  TTempDir dir;
};

TEST_F(MeaFileTest, AFileBuiltByHandOpens) {
  // Written as part7.mea and opened as part7: the name rule adds the extension on opening too.
  dir.write("part7.mea", HeaderBytes() + GroupHeader() + PointAndLine());
  TMeaFile f;
  ASSERT_EQ(f.Open(dir.file("part7").c_str()), 1);
  EXPECT_EQ(host.Notices(), 0);
  EXPECT_EQ(f.FileName, dir.file("part7.mea"));
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(f.GetField(i), kFields[i]) << i;
  EXPECT_EQ(f.GetSignature(), "Veltrix 5.01");
  ASSERT_EQ(f.SolidObj.GetCount(), 2);
  EXPECT_POINT_NEAR(dynamic_cast<TSPoint &>(*f.SolidObj.GetChild(0)), 1, 2, 3, 0);
  auto &line = dynamic_cast<TSLine &>(*f.SolidObj.GetChild(1));
  EXPECT_POINT_NEAR(line.End, 10, 5, 0, 0);
  EXPECT_NEAR(line.Length, std::sqrt(125.0), 1e-5);
  // The point of type code 1 lists six values.
  EXPECT_EQ(f.SolidObj.GetChild(0)->GetValueCount(), 6);
  EXPECT_GE(host.busyCalls, 1);
  EXPECT_EQ(host.busyDepth, 0);
}

TEST_F(MeaFileTest, SavedBytesAreTheLayout) {
  TMeaFile empty;
  ASSERT_EQ(empty.Save(dir.file("empty").c_str()), 1);
  const std::string e = dir.read("empty.mea");
  ASSERT_EQ(e.size(), 350u);
  EXPECT_EQ(e.substr(0, 13), std::string("Veltrix 5.01\0", 13));
  EXPECT_EQ(e.substr(20, 4), std::string("\x60\xE1\x5C\x00", 4));
  // Field 7, the unit, starts at 20 + 4 + 80 + 6 * 30 = 284 and is mm even in a new document.
  EXPECT_EQ(e.substr(284, 3), std::string("mm\0", 3));
  EXPECT_EQ(e.substr(344), GroupHeader());

  TMeaFile f;
  FillHeader(f);
  f.SolidObj.Add(new TSPoint(1, 2, 3));
  QueueXY({{0, 0}, {10, 5}});
  ASSERT_NE(f.SolidObj.InputSolid(7, 0), nullptr);
  ASSERT_EQ(f.Save(dir.file("part7.txt").c_str()), 1);
  EXPECT_EQ(f.FileName, dir.file("part7.mea"));
  EXPECT_FALSE(FileExists(dir.file("part7.txt")));
  EXPECT_EQ(dir.read("part7.mea"), HeaderBytes() + GroupHeader() + PointAndLine());
  EXPECT_EQ(f.SaveBytes(), dir.read("part7.mea"));
}

TEST_F(MeaFileTest, OnlyTheExtensionOfTheFileNameChanges) {
  // The dot in the directory name matters: taken for the start of the extension, it would turn
  // run.1/part7 into run.mea.
  std::filesystem::create_directory(dir.file("run.1"));
  TMeaFile f;
  f.SolidObj.Add(new TSPoint(1, 2, 3));
  ASSERT_EQ(f.Save(dir.file("run.1/part7").c_str()), 1);
  EXPECT_TRUE(FileExists(dir.file("run.1/part7.mea")));
  EXPECT_FALSE(FileExists(dir.file("run.mea")));
  EXPECT_EQ(MeaFileName("/a/b.c/d.e.txt"), "/a/b.c/d.e.mea");
  // A null name saves under the name held.
  f.SolidObj.Add(new TSPoint(4, 5, 6));
  ASSERT_EQ(f.Save(nullptr), 1);
  TMeaFile g;
  ASSERT_EQ(g.Open(dir.file("run.1/part7.mea").c_str()), 1);
  EXPECT_EQ(g.SolidObj.GetCount(), 2);
  ASSERT_EQ(g.Open(dir.file("run.1/part7.aut").c_str()), 1);

  TMeaFile fresh;
  // Without a name held or given, each call fails with one box, hence two.
  EXPECT_EQ(fresh.Save(nullptr), 0);
  EXPECT_EQ(fresh.Open(nullptr), 0);
  EXPECT_EQ(host.boxes.size(), 2u);
}

TEST_F(MeaFileTest, OlderFilesWithoutSignature) {
  std::string header;
  // The older header is the eight 30-byte fields alone, 240 bytes. kFields[i] starts at (i - 1) *
  // 30, so offset 5 * 30 is field 6, the part name.
  for (int i = 1; i < 9; ++i) header += Field(kFields[i], 30);
  // A text of the earlier program in its double-byte encoding.
  header.replace(5 * 30, 30, Field(Utf8ToCp950("托架"), 30));
  dir.write("old.mea", header + GroupHeader() + PointAndLine());
  TMeaFile f;
  // The older form has no company, so the value set before opening must stay.
  f.FormData.SetField(0, "Mine");
  ASSERT_EQ(f.Open(dir.file("old.mea").c_str()), 1);
  EXPECT_STREQ(f.FormData.Company, "Mine");
  EXPECT_STREQ(f.FormData.Date, "07-04-2001");
  EXPECT_STREQ(f.FormData.PartName, "托架");
  EXPECT_STREQ(f.FormData.ConfirmedBy, "Chen");
  EXPECT_EQ(f.SolidObj.GetCount(), 2);
  // Saved again it has the signature and every field.
  ASSERT_EQ(f.Save(nullptr), 1);
  const std::string again = dir.read("old.mea");
  EXPECT_EQ(again.substr(0, 12), "Veltrix 5.01");
  EXPECT_EQ(again.substr(24, 4), "Mine");
  // The signature, four more bytes and the company put 104 bytes in front, so the body now starts
  // at 344 with its bytes unchanged.
  EXPECT_EQ(again.substr(344), GroupHeader() + PointAndLine());
}

TEST_F(MeaFileTest, HeaderFieldsFromAFileEndInsideTheirField) {
  // Each field is filled to its last byte with no closing zero. Opening has to cut it by one
  // character, to 79 for the company and 29 for the others, or reading the text would run on past
  // its field.
  std::string b = Field("Veltrix 5.01", 20) + std::string(4, '\0') + std::string(80, 'C');
  for (int i = 1; i < 9; ++i) b += std::string(30, char('0' + i));
  dir.write("full.mea", b + GroupHeader());
  TMeaFile f;
  ASSERT_EQ(f.Open(dir.file("full").c_str()), 1);
  for (int i = 0; i < 9; ++i) {
    const std::size_t size = TFormData::FieldSize(i);
    EXPECT_EQ(strnlen(f.GetField(i), size), size - 1) << i;
  }
  EXPECT_EQ(f.GetField(9), nullptr);
  EXPECT_EQ(f.GetField(-1), nullptr);
  EXPECT_EQ(CaptionOfField(9), "");
  ASSERT_EQ(f.Save(nullptr), 1);
  const std::string saved = dir.read("full.mea");
  EXPECT_EQ(saved[24 + 79], '\0');
  // Field i ends just before 104 + 30 * i, and its last byte must be the closing zero; for i = 1
  // that is byte 133.
  for (int i = 1; i < 9; ++i) EXPECT_EQ(saved[104 + 30 * i - 1], '\0') << i;
}

TEST_F(MeaFileTest, DamagedOrForeignFilesLeaveTheDocumentAsItWas) {
  const std::string head = HeaderBytes() + GroupHeader();
  const std::string body = PointAndLine();
  // The rows stop the open at different depths: signature, header, group header or a record. The
  // body's two elements explain the numbers in the texts: 5 bytes off the end damage element 2,
  // and a stray byte after both is read as the start of element 3.
  struct Case {
    std::string name, bytes;
    std::string says;  // part of the message
  } cases[] = {
      {"empty", "", "不是量測檔"},
      {"text", "hello world\r\nthis is not a measurement\r\n", "不是量測檔"},
      {"foreign", std::string("PK\x03\x04", 4) + std::string(400, 'x'), "不是量測檔"},
      {"cut header", HeaderBytes().substr(0, 100), "檔頭不完整"},
      {"no body", HeaderBytes(), "檔頭不完整"},
      {"other body", HeaderBytes() + I16(3) + I16(0) + I16(0) + I16(0), "不是量測檔"},
      {"cut record", head + body.substr(0, body.size() - 5), "第 2 個元素"},
      {"odd byte", head + body + "\x01", "第 3 個元素"},
      {"unknown code", head + I16(1) + PointRecord(1, 1, 1, 2, 3) + I16(18) + body, "種類碼 18"},
      {"point count beyond the file",
       head + I16(7) + I16(1) + I16(1) + I16(500) + PointRecord(1, 1, 0, 0, 0) + PointRecord(1, 1, 1, 0, 0),
       "第 1 個元素"},
      {"old form without body", std::string(240, '\0'), "不是量測檔"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TMeaFile f;
    MakeDocument(f);
    dir.write("bad.mea", c.bytes);
    EXPECT_EQ(f.Open(dir.file("bad.mea").c_str()), 0);
    ExpectDocumentKept(f);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, "量測檔");
    EXPECT_EQ(host.boxes[0].icon, miStop);
    EXPECT_NE(host.boxes[0].text.find(dir.file("bad.mea")), std::string::npos) << host.boxes[0].text;
    EXPECT_NE(host.boxes[0].text.find(c.says), std::string::npos) << host.boxes[0].text;
    EXPECT_EQ(f.LastError, host.boxes[0].text);
    EXPECT_EQ(host.busyDepth, 0);
  }
  // A curve read before the damage does not change the curve setting.
  {
    TSolidObj curves;
    curves.Add(Measured(16));
    std::ostringstream out(std::ios::binary);
    TBinWriter w(out);
    curves.Save(w);
    // The curve itself reads well and then type code 19 stops the open, so a setting taken over
    // during reading would already be in place.
    dir.write("bad.mea", HeaderBytes() + out.str() + I16(19));
    SetCurveMethod(1);
    SetCurveParam(40);
    TMeaFile f;
    EXPECT_EQ(f.Open(dir.file("bad").c_str()), 0);
    EXPECT_EQ(GetCurveMethod(), 1);
    EXPECT_EQ(GetCurveParam(), 40);
    host.ClearRecord();
  }
  TMeaFile f;
  MakeDocument(f);
  EXPECT_EQ(f.Open(dir.file("missing").c_str()), 0);
  ExpectDocumentKept(f);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("missing.mea"), std::string::npos);
  // The English texts say the same.
  SetLanguage(lgEnglish);
  host.ClearRecord();
  dir.write("bad.mea", HeaderBytes() + GroupHeader() + I16(19));
  EXPECT_EQ(f.Open(dir.file("bad").c_str()), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, dir.file("bad.mea") + ": element 1 has the unknown type code 19; the file was not opened");
}

TEST_F(MeaFileTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  TMeaFile f;
  f.SolidObj.Add(new TSPoint(1, 2, 3));
  EXPECT_EQ(f.Save(dir.file("nowhere/x").c_str()), 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("nowhere/x.mea"), std::string::npos);
  // A failed save must not give the document the name it could not write.
  EXPECT_EQ(f.FileName, "");

  ASSERT_EQ(f.Save(dir.file("x").c_str()), 1);
  const std::string old = dir.read("x.mea");
  // 100 points at 2 + 16 bytes add 1800, which takes the file well past the limit of 600 set
  // below.
  for (int i = 0; i < 100; ++i) f.SolidObj.Add(new TSPoint(float(i), 0, 0));
  host.ClearRecord();

  // Writes beyond 600 bytes fail for the length of the save.
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error that Save can report.
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Lowering the soft limit leaves the hard one as it was, so the old value can be set again.
  small.rlim_cur = 600;
  setrlimit(RLIMIT_FSIZE, &small);
  const int result = f.Save(nullptr);
  // Limit and signal are put back before the checks, whose own output could otherwise run into the
  // limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);

  EXPECT_EQ(result, 0);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("原檔案保持不變"), std::string::npos);
  EXPECT_EQ(dir.read("x.mea"), old);
  int files = 0;
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir.path())) ++files;
  // x.mea must be alone: neither failed save may leave a partial file behind.
  EXPECT_EQ(files, 1);
}

TEST_F(MeaFileTest, OpeningInAPartFrameKeepsFrameAndElementsTogether) {
  TMeaFile f;
  f.SolidObj.Add(new TSPoint(5, 3, 0));
  f.SolidObj.Add(Measured(7));  // (0,0)-(10,5)
  // Taken before the part frame is set, these bytes hold the machine coordinates. The file must
  // hold the same bytes when saved from within the part frame.
  const std::string machine = f.SaveBytes();
  Queue(5, 3, 0);
  std::unique_ptr<TSolid> axis(f.SolidObj.InputSolid(261, 0));
  ASSERT_NE(axis, nullptr);
  ASSERT_EQ(f.Save(dir.file("a").c_str()), 1);
  EXPECT_EQ(dir.read("a.mea"), machine);

  ASSERT_EQ(f.Open(dir.file("a").c_str()), 1);
  ExpectMatrixEq(f.SolidObj.GetMatrix(), PosBufGetMatrix());
  // The frame's origin is at (5, 3), so opening moves the point to (0, 0) and the line's end from
  // (10, 5) to (5, 2).
  EXPECT_POINT_NEAR(dynamic_cast<TSPoint &>(*f.SolidObj.GetChild(0)), 0, 0, 0, 1e-6);
  EXPECT_POINT_NEAR(dynamic_cast<TSLine &>(*f.SolidObj.GetChild(1)).End, 5, 2, 0, 1e-6);
  ASSERT_EQ(f.Save(dir.file("b").c_str()), 1);
  EXPECT_EQ(dir.read("b.mea"), machine);

  // The next frame is measured from the right place.
  Queue(1, 0, 0);
  axis.reset(f.SolidObj.InputSolid(261, 0));
  EXPECT_POINT_NEAR(dynamic_cast<TSPoint &>(*f.SolidObj.GetChild(0)), -1, 0, 0, 1e-6);
  // The machine position (5, 3) goes through the position buffer's matrix and must land where the
  // group now has the point. Otherwise new points and old elements would lie in different frames.
  EXPECT_POINT_NEAR(TransformPoint(TPoint3D(5, 3, 0), PosBufGetMatrix()), -1, 0, 0, 1e-6);
}

TEST_F(MeaFileTest, PartProgramStepRecord) {
  const std::int16_t header[4] = {5, -1, 2, 300};
  const TCode items[2] = {TCode(0x00020003), TCode(1.5f)};
  std::ostringstream out(std::ios::binary);
  TBinWriter w(out);
  EXPECT_EQ(WritePrgCode(header, items, 2, w), 1);
  const std::string bytes = out.str();
  // Four header values, the item count, then 4 bytes an item with the low byte first, be it a code
  // or a float.
  EXPECT_EQ(bytes, I16(5) + I16(-1) + I16(2) + I16(300) + I16(2) + std::string("\x03\x00\x02\x00", 4) +
                       F32(1.5f));

  std::int16_t readHeader[4] = {0, 0, 0, 0};
  TCodes readItems(1, 0, 1, 0);
  {
    std::istringstream in(bytes, std::ios::binary);
    TBinReader r(in);
    ASSERT_EQ(ReadPrgCode(readHeader, readItems, r), 1);
  }
  EXPECT_EQ(readHeader[3], 300);
  ASSERT_EQ(readItems.GetCount(), 2);
  EXPECT_EQ(readItems.GetItems()[0].GetCode(), 0x00020003);
  EXPECT_FLOAT_EQ(readItems.GetItems()[1].GetFloat(), 1.5f);

  // A count beyond the record is refused and changes nothing.
  std::string cut = bytes;
  // Byte 8 is the low byte of the count, behind four 2-byte header values. Nine items would need
  // 36 bytes, and 8 follow.
  cut[8] = 9;
  std::istringstream in(cut, std::ios::binary);
  TBinReader r(in);
  std::int16_t untouched[4] = {7, 7, 7, 7};
  EXPECT_EQ(ReadPrgCode(untouched, readItems, r), 0);
  EXPECT_EQ(untouched[0], 7);
  EXPECT_EQ(readItems.GetCount(), 2);
}

TEST_F(MeaFileTest, EveryElementKindSurvivesARoundTrip) {
  TMeaFile f;
  FillWithEveryType(f.SolidObj);
  auto &mid = dynamic_cast<TSMidPLin &>(*f.SolidObj.GetChild(3));
  ASSERT_EQ(mid.GetType(), stMidPLin);
  EXPECT_FLOAT_EQ(mid.V, 3.0f);
  EXPECT_FLOAT_EQ(mid.H, 5.0f);
  ASSERT_EQ(f.Save(dir.file("every").c_str()), 1);

  TMeaFile g;
  ASSERT_EQ(g.Open(dir.file("every").c_str()), 1);
  EXPECT_EQ(host.Notices(), 0);
  ASSERT_EQ(g.SolidObj.GetCount(), f.SolidObj.GetCount());
  for (int i = 0; i < f.SolidObj.GetCount(); ++i) {
    TSolid &a = *f.SolidObj.GetChild(i);
    TSolid &b = *g.SolidObj.GetChild(i);
    SCOPED_TRACE("type " + std::to_string(a.GetType()));
    EXPECT_EQ(b.GetType(), a.GetType());
    ASSERT_EQ(b.GetValueCount(), a.GetValueCount());
    for (int k = 0; k < a.GetValueCount(); ++k) {
      const std::string ta = a.GetValueText(k);
      EXPECT_EQ(std::string(b.GetValueText(k)), ta) << k;
      EXPECT_NEAR(b.GetValue(k), a.GetValue(k), 1e-9 + 1e-6 * std::fabs(a.GetValue(k))) << k;
    }
    EXPECT_EQ(RecordOf(b), RecordOf(a));
  }
  auto &back = dynamic_cast<TSMidPLin &>(*g.SolidObj.GetChild(3));
  EXPECT_FLOAT_EQ(back.V, mid.V);
  EXPECT_FLOAT_EQ(back.H, mid.H);
  // Saving what was read gives the file again byte for byte, so the load lost nothing that is
  // stored.
  EXPECT_EQ(g.SaveBytes(), dir.read("every.mea"));
}

}  // namespace
