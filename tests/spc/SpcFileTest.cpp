// SPC files (.spr, .spc, company.txt) and the SPC users.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/strtable.h"
#include "platform/textcodec.h"
#include "spc/SpcFile.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"

namespace {

// Only CR LF ends a line; a lone LF stays inside it. A tail without CR LF is marked, so a file
// that lacks its last line end fails the comparison instead of looking complete.
std::vector<std::string> Lines(const std::string &bytes) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back(bytes.substr(start) + "<no CR LF>");
      break;
    }
    out.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// The reverse of Lines: each line gets its CR LF, including the last, so unchanged lines give back
// the same bytes.
std::string Join(const std::vector<std::string> &lines) {
  std::string s;
  for (const auto &l : lines) s += l + "\r\n";
  return s;
}

// A user record is the name, four details, the number of rights, and then for each right its bits
// followed by its name. The wide blanks at the end of the names belong to the text and must stay.
const std::vector<std::string> kGuestRecord = {
    "guest", "", "", "", "", "6", "0", "成員資料　", "0", "計量特性　", "0", "計量資料　",
    "0", "計數特性　", "0", "計數資料　", "0", "柏拉圖　　"};

// Both file kinds begin with these 31 lines: the signature, the 18 lines of the user record and
// twelve zeros. What follows differs between .spr and .spc.
std::vector<std::string> Head() {
  std::vector<std::string> l = {"StaticProcessControl 5.0"};
  l.insert(l.end(), kGuestRecord.begin(), kGuestRecord.end());
  for (int i = 0; i < 12; ++i) l.push_back("0");
  return l;
}

// A program with two codes on two features, values, count rows and notes.
TSpcPrg SampleProgram() {
  TSpcPrg p;
  TFeature a("diameter", 10, 10.05f, 9.95f, 3);
  // Fields are set away from their defaults so that a field lost in the file shows. With the
  // default 3 here, a dropped decimals line could go unnoticed.
  a.Decimals = 4;
  a.Note1 = "n1";
  a.Note4 = "n4";
  TFeature b("angle", 90, 90.5f, 89.5f, 1);
  b.Unit = "度分秒";
  p.AddSpcCode(TSpcCode(0, 1).GetCode(), TSpcTest(a.Name, a));
  p.AddSpcCode(TSpcCode(2, 0).GetCode(), TSpcTest(b.Name, b));
  p.CycleLength = 3;
  p.SpcObj.Note1 = "note one";
  // The values strain the six digits of the file: 123456789 is written as 1.23457e+08 and comes
  // back about 200 too high. They are filed under code 0, so all four go to the diameter.
  for (float v : {10.01f, 9.9987f, 1e-7f, 123456789.0f}) p.SpcObj.AddTest(TTest(v, TMyTime()), 0);
  p.SpcObj.AddTest(TTest(90.25f, TMyTime()), 1);
  TCount row(2, 10, TMyTime(), "scratch");
  row.Note = "lot 7";
  p.SpcObj.Tests.At(1)->AddCount(row);
  p.SpcObj.Tests.At(0)->ConData.Kind = 4;
  // The list already holds two zeros, so this is its third value and the file has to carry a count
  // of 3.
  p.SpcObj.Tests.At(0)->ConData.Values2.Add(2.5f);
  return p;
}

void ExpectSameFeature(const TFeature &a, const TFeature &b) {
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.Tag, b.Tag);
  EXPECT_FLOAT_EQ(a.Nominal, b.Nominal);
  EXPECT_FLOAT_EQ(a.Upper, b.Upper);
  EXPECT_FLOAT_EQ(a.Lower, b.Lower);
  EXPECT_EQ(a.Decimals, b.Decimals);
  EXPECT_EQ(a.Unit, b.Unit);
  // The notes are joined with bars so that a text read into the wrong note is noticed: "n1|||n4"
  // differs from "n1||n4|".
  EXPECT_EQ(a.Note1 + "|" + a.Note2 + "|" + a.Note3 + "|" + a.Note4,
            b.Note1 + "|" + b.Note2 + "|" + b.Note3 + "|" + b.Note4);
}

// Field by field, floats to the six digits of the file.
void ExpectSameData(const TSpcObj &a, const TSpcObj &b) {
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.Note1, b.Note1);
  EXPECT_EQ(a.Note2, b.Note2);
  // Counts are asserted so that the loops do not index past the shorter side. A failing ASSERT
  // leaves only this helper; the calling test goes on.
  ASSERT_EQ(a.Features.GetCount(), b.Features.GetCount());
  for (int i = 0; i < a.Features.GetCount(); ++i) ExpectSameFeature(*a.Features.At(i), *b.Features.At(i));
  ASSERT_EQ(a.Tests.GetCount(), b.Tests.GetCount());
  for (int i = 0; i < a.Tests.GetCount(); ++i) {
    const TSpcTest &x = *a.Tests.At(i), &y = *b.Tests.At(i);
    EXPECT_EQ(x.Name, y.Name);
    ExpectSameFeature(x.Feature, y.Feature);
    EXPECT_EQ(x.ConData.Kind, y.ConData.Kind);
    ASSERT_EQ(x.ConData.Values2.GetCount(), y.ConData.Values2.GetCount());
    for (int k = 0; k < x.ConData.Values2.GetCount(); ++k)
      EXPECT_FLOAT_EQ(*x.ConData.Values2.At(k), *y.ConData.Values2.At(k));
    ASSERT_EQ(x.GetCount(), y.GetCount());
    // Six significant digits are off by at most half a unit in the last one, which is worst for
    // numbers just above a power of ten: 0.000005 on 1.00000. That is the relative tolerance of
    // 5e-6.
    for (int k = 0; k < x.GetCount(); ++k)
      EXPECT_NEAR(x.At(k)->Value, y.At(k)->Value, std::abs(x.At(k)->Value) * 5e-6);
    ASSERT_EQ(x.Counts.GetCount(), y.Counts.GetCount());
    for (int k = 0; k < x.Counts.GetCount(); ++k) {
      const TCount &r = *x.Counts.At(k), &s = *y.Counts.At(k);
      EXPECT_FLOAT_EQ(r.Count, s.Count);
      EXPECT_FLOAT_EQ(r.SampleSize, s.SampleSize);
      EXPECT_FLOAT_EQ(r.Ratio, s.Ratio);
      EXPECT_EQ(r.Note, s.Note);
      EXPECT_EQ(r.Name, s.Name);
    }
  }
}

// Points ORBISK_HOME at a temporary folder of its own, so company.txt and the user files are found
// there and not in the real data folder. The variable belongs to the whole process, so it has to
// be put back after each test.
class SpcFiles : public ::testing::Test {
protected:
  void SetUp() override {
    const char *old = std::getenv("ORBISK_HOME");
    hadHome_ = old != nullptr;
    // The old value is copied before setenv runs, because the pointer from getenv may become
    // invalid when the environment changes.
    if (old) oldHome_ = old;
    setenv("ORBISK_HOME", dir.path().c_str(), 1);
  }
  // A variable that was not set is removed again and not set to an empty text, since code that
  // calls getenv can tell the two apart.
  void TearDown() override {
    if (hadHome_)
      setenv("ORBISK_HOME", oldHome_.c_str(), 1);
    else
      unsetenv("ORBISK_HOME");
  }

  TTempDir dir;
  // Records the message boxes that reading a file brings up, so that tests can check their number,
  // texts and icon. The record grows until ClearRecord is called.
  TRecorderHost host;

private:
  bool hadHome_ = false;
  std::string oldHome_;
};

}  // namespace

TEST_F(SpcFiles, EmptyProgramWritesTheLinesOfTheFormat) {
  TSpcPrg p;
  ASSERT_EQ(p.SaveAs(dir.file("empty.spr")), 1);
  std::vector<std::string> want = Head();
  // After the head come a title line, the data set's name, its two notes, the number of features,
  // the number of tests, the cycle length and the number of codes.
  for (const char *l : {"Veltrix程式", "PrgSpcVcl", "", "", "0", "0", "0", "0"}) want.push_back(l);
  EXPECT_EQ(Lines(dir.read("empty.spr")), want);
  EXPECT_EQ(host.busyDepth, 0);
}

TEST_F(SpcFiles, ProgramLinesOfCodesFeaturesAndValues) {
  TSpcPrg p;
  TFeature f("d", 1, 1.5f, 0.5f, 1);
  p.AddSpcCode(TSpcCode(1, 2).GetCode(), TSpcTest(f.Name, f));
  p.CycleLength = 2;
  p.SpcObj.AddTest(TTest(0.1234567f, TMyTime()), 0);
  ASSERT_EQ(p.SaveAs(dir.file("p.spr")), 1);
  std::vector<std::string> want = Head();
  // A test repeats its whole feature after its own name, so feature data stands twice in the file
  // and both copies must agree. The value line follows the six zeros of its time stamp, and
  // 0.1234567 is rounded to six digits. Code (1, 2) is written packed, as 65538. Code 0 uses
  // feature 0, and no feature list follows the codes.
  const std::vector<std::string> rest = {
      "Veltrix程式", "PrgSpcVcl", "", "",
      "1", "d", "1", "1.5", "0.5", "1", "mm", "3", "", "", "", "",   // features
      "1", "d", "d", "1", "1.5", "0.5", "1", "mm", "3", "", "", "", "",  // tests: name, feature
      "0", "2", "0", "0", "2", "0", "0", "2", "0", "0",               // control data
      "1", "0", "0", "0", "0", "0", "0", "0.123457",                  // values
      "0",                                                            // count rows
      "2", "1", "65538"};                                             // cycle, codes
  want.insert(want.end(), rest.begin(), rest.end());
  EXPECT_EQ(Lines(dir.read("p.spr")), want);
}

TEST_F(SpcFiles, ProgramReadsBackFieldForField) {
  const TSpcPrg p = SampleProgram();
  ASSERT_EQ(p.SaveAs(dir.file("s.spr")), 1);
  TSpcPrg q;
  // Open adds to what the program holds, so the comparison with the saved program only works on an
  // empty one.
  q.New();
  ASSERT_EQ(q.Open(dir.file("s.spr")), slLoaded);
  EXPECT_EQ(host.Notices(), 0);
  EXPECT_EQ(q.CycleLength, 3);
  ASSERT_EQ(q.GetCount(), 2);
  EXPECT_EQ(q.GetCode(0), TSpcCode(0, 1).GetCode());
  EXPECT_EQ(q.GetCode(1), TSpcCode(2, 0).GetCode());
  ExpectSameData(p.SpcObj, q.SpcObj);
  // The read codes file their values under their own features.
  EXPECT_EQ(q.SpcObj.AddTest(TTest(90, TMyTime()), 1) >> 16, 1);
}

TEST_F(SpcFiles, OpeningIntoAProgramAppendsAndShiftsPositions) {
  TSpcPrg file;
  TFeature f("d", 1, 1.5f, 0.5f, 1);
  file.AddSpcCode(TSpcCode(1, 0).GetCode(), TSpcTest(f.Name, f));
  file.CycleLength = 2;
  ASSERT_EQ(file.SaveAs(dir.file("f.spr")), 1);

  TSpcPrg p;
  TFeature g("e", 1, 1.5f, 0.5f, 1);
  p.AddSpcCode(TSpcCode(0, 0).GetCode(), TSpcTest(g.Name, g));
  p.CycleLength = 3;
  ASSERT_EQ(p.Open(dir.file("f.spr")), slLoaded);
  // The file's positions are moved up by the cycle length held before, 3, and only then is the
  // file's 2 added. Its code (1, 0) becomes (4, 0), which is 4 * 65536 = 262144. Adding the
  // lengths first would shift it by 5.
  EXPECT_EQ(p.CycleLength, 5);
  ASSERT_EQ(p.GetCount(), 2);
  EXPECT_EQ(p.GetCode(1), 262144);  // (4, 0)
  EXPECT_EQ(p.SpcObj.Features.GetCount(), 2);
  EXPECT_EQ(p.SpcObj.Tests.GetCount(), 2);
  EXPECT_EQ(p.SpcObj.AddTest(TTest(1, TMyTime()), 1) >> 16, 1);
}

TEST_F(SpcFiles, CodesSharingAFeatureKeepItAcrossSaveAndOpen) {
  TSpcPrg p;
  const char *names[] = {"A", "B", "B", "C"};
  for (int i = 0; i < 4; ++i) {
    TFeature f(names[i], 1, 10, 0, 1);
    p.AddSpcCode(TSpcCode(i, 0).GetCode(), TSpcTest(f.Name, f));
  }
  p.CycleLength = 4;
  ASSERT_EQ(p.SaveAs(dir.file("shared.spr")), 1);
  const std::vector<std::string> lines = Lines(dir.read("shared.spr"));
  // Cycle length 4, then four codes at positions 0 to 3. As two codes share a feature, the
  // FeatureOfCode block follows with one feature index for each code: 0, 1, 1, 2. Without it the
  // reader could not tell that code 2 belongs to "B".
  const std::vector<std::string> tail = {"4", "4", "0", "65536", "131072", "196608",
                                         "FeatureOfCode", "4", "0", "1", "1", "2"};
  ASSERT_GE(lines.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - tail.size(), lines.end()), tail);

  TSpcPrg q;
  ASSERT_EQ(q.Open(dir.file("shared.spr")), slLoaded);
  for (int code = 0; code < 4; ++code) {
    const int r = q.SpcObj.AddTest(TTest(5, TMyTime()), code);
    ASSERT_GE(r, 0);
    EXPECT_EQ(q.SpcObj.Tests.At(r >> 16)->Feature.Name, names[code]) << code;
  }
  // A file of the earlier program (no feature list after the codes): code j
  // takes feature j, codes beyond the features take none.
  std::vector<std::string> old(lines.begin(), lines.end() - 6);
  dir.write("old.spr", Join(old));
  TSpcPrg r;
  ASSERT_EQ(r.Open(dir.file("old.spr")), slLoaded);
  EXPECT_EQ(r.SpcObj.AddTest(TTest(5, TMyTime()), 2) >> 16, 2);
  EXPECT_EQ(r.SpcObj.AddTest(TTest(5, TMyTime()), 3), -1);
}

// Every refused file leaves the program as it was.
TEST_F(SpcFiles, RefusesFilesThatAreNotWholeSpcFiles) {
  const TSpcPrg sample = SampleProgram();
  ASSERT_EQ(sample.SaveAs(dir.file("good.spr")), 1);
  const std::string good = dir.read("good.spr");
  std::vector<std::string> lines = Lines(good);

  // The search looks for a "4" followed by a "0", the count and the first zero of a time stamp.
  // The two earlier fours do not match: the decimals are followed by the note "n1", and the
  // control kind by the list count 2.
  std::vector<std::string> hugeCount = lines;
  // The first test's value count (4): ask for far more values than follow.
  for (std::size_t i = 0; i + 1 < hugeCount.size(); ++i)
    if (hugeCount[i] == "4" && hugeCount[i + 1] == "0") {
      hugeCount[i] = "100000000";
      break;
    }
  std::vector<std::string> wrongSig = lines;
  wrongSig[0] = "StaticProcessControl 4.0";

  struct Case {
    const char *what;
    std::string bytes;
    int result;
  };
  // A right first line is what separates the two results: without it the file is no SPC file, and
  // with it anything that ends too early is damaged. The last cut removes the number of codes and
  // the codes themselves, leaving the cycle length as the final line.
  const std::vector<Case> cases = {
      {"wrong first line", Join(wrongSig), slNotSpcFile},
      {"not text at all", std::string("\x89PNG\r\n\x1a\n", 8), slNotSpcFile},
      {"empty", "", slNotSpcFile},
      {"signature only", "StaticProcessControl 5.0\r\n", slDamaged},
      {"cut in the features", good.substr(0, good.find("n4")), slDamaged},
      {"cut before the codes", good.substr(0, good.rfind("\r\n2\r\n")), slDamaged},
      {"count beyond the file", Join(hugeCount), slDamaged},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("bad.spr", c.bytes);
    // The program is filled before each attempt, so a reader that stored its parts as it went
    // would leave extra features or a changed cycle length behind. Everything has to be read
    // before anything is taken over.
    TSpcPrg p = SampleProgram();
    host.ClearRecord();
    EXPECT_EQ(p.Open(dir.file("bad.spr")), c.result);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, LoadStr(9802));
    EXPECT_EQ(host.boxes[0].caption, LoadStr(9800));
    EXPECT_EQ(host.boxes[0].icon, miStop);
    EXPECT_EQ(p.CycleLength, 3);
    EXPECT_EQ(p.GetCount(), 2);
    ExpectSameData(sample.SpcObj, p.SpcObj);
  }
  host.ClearRecord();
  TSpcPrg p;
  // A file that cannot be opened is reported by the result alone, with no message box, unlike a
  // file that was opened and refused.
  EXPECT_EQ(p.Open(dir.file("missing.spr")), slCannotOpen);
  EXPECT_EQ(host.Notices(), 0);
  // If the text were missing and came back empty, the comparisons with it above would also hold
  // for an empty message.
  EXPECT_NE(LoadStr(9802), "");
}

TEST_F(SpcFiles, LongTextsAndLineEndsReadBackAsOneField) {
  std::string longName;
  for (int i = 0; i < 120; ++i) longName += "特";  // 360 bytes
  TSpcPrg p;
  TFeature f(longName, 1, 2, 0, 1);
  // A line break inside a field would push every following field one line down. On writing, CR and
  // LF each become a blank, so "m\r\nm" reads back with two.
  f.Unit = "m\r\nm";
  f.Note2 = "two\nlines";
  p.AddSpcCode(0, TSpcTest(f.Name, f));
  p.SpcObj.Name = std::string(300, 'n');
  p.SpcObj.AddTest(TTest(1.5f, TMyTime()), 0);
  p.CycleLength = 1;
  ASSERT_EQ(p.SaveAs(dir.file("long.spr")), 1);

  TSpcPrg q;
  ASSERT_EQ(q.Open(dir.file("long.spr")), slLoaded);
  const TFeature &r = *q.SpcObj.Features.At(0);
  // A field holds 256 bytes. 特 takes 3 bytes, so 85 of them fill 255 and the next would end at
  // 258; the cut falls before it. The 300 plain letters of the data set's name fill the 256
  // exactly.
  EXPECT_EQ(r.Name, CutUtf8(longName, 256));
  EXPECT_TRUE(IsValidUtf8(r.Name));
  EXPECT_EQ(r.Name.size(), 255u);  // 85 whole characters
  EXPECT_EQ(r.Unit, "m  m");
  EXPECT_EQ(r.Note2, "two lines");
  EXPECT_EQ(q.SpcObj.Name, std::string(256, 'n'));
  ASSERT_EQ(q.SpcObj.Tests.GetCount(), 1);
  EXPECT_EQ(q.SpcObj.Tests.At(0)->GetCount(), 1);
  EXPECT_EQ(q.CycleLength, 1);
  EXPECT_EQ(q.GetCount(), 1);
}

TEST_F(SpcFiles, ReadsLinesByTheirLimitsAndBig5Texts) {
  // A line longer than its limit is cut and its rest dropped; a line of
  // exactly the limit is one line; CRs are dropped.
  TSpcIn in("abcdef\r\nxyz\r\n12x\r\n\r\n-7\r\n0.25\r\nlast");
  // The rest "ef" must be skipped together with its line end, or the next call would return it in
  // place of "xyz".
  EXPECT_EQ(in.Line(4), "abcd");
  EXPECT_EQ(in.Line(3), "xyz");
  // Reading a number stops at the first character that is not part of it, so "12x" gives 12. The
  // empty line after it gives 0 and is not a failure.
  EXPECT_EQ(in.Int(20), 12);
  EXPECT_EQ(in.Int(20), 0);
  EXPECT_EQ(in.Count(20, 1), 0);  // negative counts read as no items
  EXPECT_FLOAT_EQ(in.Float(20), 0.25f);
  // A last line without a line end still counts as a line. Only reading beyond it sets Failed, so
  // after an empty text ask Failed to tell an empty line from the end of the data.
  EXPECT_EQ(in.Line(80), "last");
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(in.Line(80), "");
  EXPECT_TRUE(in.Failed());

  // A feature record written by the earlier program in Big5.
  const std::string big5 = Utf8ToCp950("內徑") + "\r\n10\r\n10.1\r\n9.9\r\n1\r\n" +
                           Utf8ToCp950("公釐") + "\r\n2\r\n\r\n\r\n\r\n\r\n";
  TSpcIn b(big5);
  TFeature f;
  // Nothing in the record says which encoding it uses; the Big5 bytes are recognised and the texts
  // arrive as UTF-8. The lines are name, nominal, upper, lower, tag, unit, decimals and four
  // notes.
  Read(b, f);
  EXPECT_FALSE(b.Failed());
  EXPECT_EQ(f.Name, "內徑");
  EXPECT_EQ(f.Unit, "公釐");
  EXPECT_FLOAT_EQ(f.Upper, 10.1f);
  EXPECT_EQ(f.Decimals, 2);
}

// A field is one line: a longer one is cut before the character that does
// not fit, and the fields after it stay in their places.
TEST_F(SpcFiles, LongFieldLinesAreCutAtACharacterAndTheRestDropped) {
  std::string utf8;
  for (int i = 0; i < 86; ++i) utf8 += "特";  // 258 bytes
  // The single "a" moves the two-byte characters so that the limit of 256 falls inside one. Only
  // "a" and 127 whole characters fit, 255 bytes in all; a plain cut would leave half a character.
  std::string big5 = "a", chars127;
  for (int i = 0; i < 128; ++i) big5 += Utf8ToCp950("特");  // 257 bytes, byte 256 ends a character
  for (int i = 0; i < 127; ++i) chars127 += "特";
  struct Case {
    const char *what;
    std::string name;
    std::string want;
  };
  for (const Case &c : std::vector<Case>{
           {"UTF-8", utf8, utf8.substr(0, 255)},
           {"CP950", big5, "a" + chars127},
       }) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> l = Head();
    for (const char *s : {"Veltrix程式", "data", "", "", "1"}) l.push_back(s);
    l.push_back(c.name);
    // These are the fields after the name, then no tests, cycle length 1 and one code. If the
    // dropped end of the name were taken for the next line, the nominal would be read from it and
    // each later field would be off by one.
    for (const char *s : {"10", "10.1", "9.9", "1", "mm", "3", "", "", "", "n4", "0", "1", "1", "65536"})
      l.push_back(s);
    dir.write("long.spr", Join(l));
    TSpcPrg p;
    ASSERT_EQ(p.Open(dir.file("long.spr")), slLoaded);
    ASSERT_EQ(p.SpcObj.Features.GetCount(), 1);
    const TFeature &f = *p.SpcObj.Features.At(0);
    // The limit counts bytes as they stand in the file. From CP950 the name grows to 1 + 3 * 127 =
    // 382 bytes of UTF-8 and is kept whole in memory. Saving cuts it to 256, which holds "a" and
    // 85 characters.
    EXPECT_EQ(f.Name, c.want);
    EXPECT_FLOAT_EQ(f.Nominal, 10);
    EXPECT_EQ(f.Unit, "mm");
    EXPECT_EQ(f.Note4, "n4");
    EXPECT_EQ(p.CycleLength, 1);
    ASSERT_EQ(p.GetCount(), 1);
    EXPECT_EQ(p.GetCode(0), 65536);
    // What is saved again is UTF-8 and reads back the same (as far as the
    // field's bytes hold it in UTF-8).
    ASSERT_EQ(p.SaveAs(dir.file("again.spr")), 1);
    EXPECT_TRUE(IsValidUtf8(dir.read("again.spr")));
    TSpcPrg q;
    ASSERT_EQ(q.Open(dir.file("again.spr")), slLoaded);
    EXPECT_EQ(q.SpcObj.Features.At(0)->Name, CutUtf8(c.want, 256));
  }
}

// A cycle length that, read or added to the one held, leaves the range of an
// int is damage: the program stays as it was.
TEST_F(SpcFiles, CycleLengthBeyondAnIntIsRefused) {
  // The 24 line ends stand for five user texts, the number of rights, the twelve lines of the
  // head, the title and the five lines of the data set. A blank line reads as 0 where a number is
  // wanted, so there are no rights, features or tests. The size check catches a miscount: 24 + 1 +
  // 24 + 12 = 61.
  const std::string file = std::string(kSpcSignature) + "\n" + std::string(5 + 1 + 12 + 1 + 5, '\n') +
                           "6666666666\n\n";
  ASSERT_EQ(file.size(), 61u);
  dir.write("cycle.spr", file);
  TSpcPrg empty;
  EXPECT_EQ(empty.Open(dir.file("cycle.spr")), slDamaged);
  EXPECT_EQ(empty.CycleLength, 0);
  // 6666666666 is above the largest int, 2147483647. Holding -3 matters: a reader that cut the
  // number down to the largest int would then get a sum that fits, so the number itself has to be
  // refused as it is read.
  for (int held : {3, -3}) {
    TSpcPrg p = SampleProgram();
    p.CycleLength = held;
    host.ClearRecord();
    EXPECT_EQ(p.Open(dir.file("cycle.spr")), slDamaged) << held;
    EXPECT_EQ(p.CycleLength, held);
    EXPECT_EQ(p.GetCount(), 2);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, LoadStr(9802));
  }
  // Within an int after the sum it is taken, read alone or added.
  const std::string fits = std::string(kSpcSignature) + "\n" + std::string(24, '\n') + "2147483644\n0\n";
  dir.write("fits.spr", fits);
  TSpcPrg p = SampleProgram();
  // 3 + 2147483644 is exactly the largest int and is taken. Opening the same file again would go
  // beyond it, so the second call is refused and the length stays.
  ASSERT_EQ(p.Open(dir.file("fits.spr")), slLoaded);
  EXPECT_EQ(p.CycleLength, 2147483647);
  EXPECT_EQ(p.Open(dir.file("fits.spr")), slDamaged);
  EXPECT_EQ(p.CycleLength, 2147483647);
}

TEST_F(SpcFiles, FloatsAreWrittenInTheCLocale) {
  // In a locale with a decimal comma the C library's own number functions would write "0,123457"
  // and stop reading at the point. Files have to be the same whatever the user's locale, for
  // writing and for reading.
  TCommaLocale comma;
  if (!comma.ok()) GTEST_SKIP() << "no comma locale";
  TSpcOut out;
  out.Float(0.1234567f);
  out.Float(1.5e-7);
  out.Float(12345678);
  EXPECT_EQ(out.str(), "0.123457\r\n1.5e-07\r\n1.23457e+07\r\n");
  TSpcIn in(out.str());
  EXPECT_FLOAT_EQ(in.Float(20), 0.123457f);
}

TEST_F(SpcFiles, SpcDocumentWritesAndReadsBack) {
  TSpcPrg p = SampleProgram();
  TSpcFile doc;
  // The document only borrows the data set, so the program must outlive it. Here p is declared
  // first and is therefore destroyed last.
  doc.SetSpcObj(&p.SpcObj);
  ASSERT_EQ(doc.Save(dir.file("d.spc")), 1);
  const std::vector<std::string> lines = Lines(dir.read("d.spc"));
  std::vector<std::string> head = Head();
  // In place of the title line a .spc has the document's name and number, joined by a comma. An
  // unnamed document with number 0 gives ",0".
  head.push_back(",0");
  head.push_back(p.SpcObj.Name);
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);

  TSpcFile back(dir.file("d.spc"));
  // The constructor returns no result, so the flag tells whether the file was read: 1 here, and 0
  // after a refused file or a failed save.
  EXPECT_EQ(back.GetFlag(), 1);
  EXPECT_EQ(back.Creator.UserName, "guest");
  EXPECT_EQ(back.Creator.Rights.GetCount(), 6);
  ExpectSameData(p.SpcObj, *back.GetSpcObj());
  ASSERT_NE(back.GetTest(1), nullptr);
  EXPECT_EQ(back.GetTest(2), nullptr);
  EXPECT_EQ(back.GetTest(-1), nullptr);
  EXPECT_EQ(&p.SpcObj, doc.GetSpcObj());  // borrowed, left as it was
}

TEST_F(SpcFiles, SpcNameLine) {
  struct Case {
    const char *line;
    std::string name;
    int number;
  };
  // The comma separates name and number. Without one the line is all name and the number stays as
  // it was; an empty line leaves both unchanged.
  for (const Case &c : std::vector<Case>{{"abc,12", "abc", 12}, {"abc", "abc", 5}, {"", "keep", 5}}) {
    std::vector<std::string> l = Head();
    // After the name line come the data set's name, two notes and the counts of features and
    // tests. Cycle length and codes are not part of a .spc file.
    for (const char *s : {c.line, "", "", "", "0", "0"}) l.push_back(s);
    dir.write("n.spc", Join(l));
    TSpcFile doc;
    doc.DocName = "keep";
    doc.Number = 5;
    EXPECT_EQ(doc.Read(dir.file("n.spc")), slLoaded) << c.line;
    EXPECT_EQ(doc.DocName, c.name);
    EXPECT_EQ(doc.Number, c.number);
  }
  // A name with commas is written so that it reads back whole.
  TSpcFile doc;
  // A comma in the name would be taken for the separator on reading, so it is written as a blank:
  // "a b,7".
  doc.DocName = "a,b";
  doc.Number = 7;
  ASSERT_EQ(doc.Save(dir.file("c.spc")), 1);
  TSpcFile back(dir.file("c.spc"));
  EXPECT_EQ(back.DocName, "a b");
  EXPECT_EQ(back.Number, 7);
}

TEST_F(SpcFiles, RefusedSpcFileKeepsTheData) {
  TSpcPrg p = SampleProgram();
  TSpcFile doc;
  doc.SetSpcObj(&p.SpcObj);
  ASSERT_EQ(doc.Save(dir.file("d.spc")), 1);
  const std::string good = dir.read("d.spc");
  // The signature has 24 characters and its line end 2, so substr(26) replaces exactly the first
  // line and the rest stays valid. The second text keeps the right signature but stops halfway.
  for (const std::string &bad : {std::string("StaticProcessControl 5.1\r\n") + good.substr(26),
                                 good.substr(0, good.size() / 2)}) {
    dir.write("bad.spc", bad);
    host.ClearRecord();
    // The document still borrows the program's data, so whatever a refused read had already stored
    // would show up in p.
    const int before = p.SpcObj.Tests.At(0)->GetCount();
    EXPECT_NE(doc.Read(dir.file("bad.spc")), slLoaded);
    EXPECT_EQ(doc.GetFlag(), 0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, LoadStr(9802));
    EXPECT_EQ(p.SpcObj.Tests.GetCount(), 2);
    EXPECT_EQ(p.SpcObj.Tests.At(0)->GetCount(), before);
  }
  EXPECT_EQ(doc.Read(dir.file("nothing.spc")), slCannotOpen);
}

TEST_F(SpcFiles, SaveToAFolderThatIsNotThereFails) {
  TSpcPrg p = SampleProgram();
  // Missing folders are not created on saving; the result 0 is the sign of failure.
  EXPECT_EQ(p.SaveAs(dir.file("no/such/folder/x.spr")), 0);
  TSpcFile doc;
  EXPECT_EQ(doc.Save(dir.file("no/such/folder/x.spc")), 0);
  EXPECT_EQ(doc.GetFlag(), 0);
}

TEST_F(SpcFiles, CompanyNameFromTheHomeFolder) {
  TSpcFile doc;
  EXPECT_EQ(doc.GetCompany(), "");
  // The name is the first line, up to 80 bytes; the second line is ignored.
  dir.write("company.txt", std::string(100, 'c') + "\r\nsecond\r\n");
  EXPECT_EQ(doc.GetCompany(), std::string(80, 'c'));
  dir.write("company.txt", Utf8ToCp950("光學量測") + "\r\n");
  EXPECT_EQ(GetCompany(), "光學量測");
  // A longer first line is cut before the character that does not fit, in
  // either encoding; only that line counts.
  std::string name;
  for (int i = 0; i < 27; ++i) name += "光";  // 81 bytes
  dir.write("company.txt", name + "\r\nsecond\r\n");
  // 27 characters of 3 bytes are 81, one too many, so 26 of them with 78 bytes remain.
  EXPECT_EQ(GetCompany(), name.substr(0, 78));
  dir.write("company.txt", name + name);
  EXPECT_EQ(GetCompany(), name.substr(0, 78));
  dir.write("company.txt", "c" + Utf8ToCp950(name + name));  // byte 80 ends a character
  // The 80 bytes are counted as they stand in the file. "c" and 39 characters of 2 bytes make 79,
  // and the next would end at 81. In UTF-8 those 39 take 3 bytes each, so the result is longer
  // than 80.
  EXPECT_EQ(GetCompany(), "c" + (name + name).substr(0, 3 * 39));
  // A second line of a megabyte must not change how the first is read. The bare LF also ends a
  // line.
  dir.write("company.txt", "short\n" + std::string(1 << 20, 'x'));
  EXPECT_EQ(GetCompany(), "short");
}

TEST_F(SpcFiles, UserRecords) {
  const TMyUser u("ann", "d1", "d2");
  ASSERT_EQ(u.Rights.GetCount(), 6);
  // A new user gets one right for each kind of object, in the order of the kinds and with no bits
  // set.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(u.Rights.At(i)->Name, SpcObjectKindName(i));
    EXPECT_EQ(u.Rights.At(i)->Bits, 0);
  }
  EXPECT_EQ(std::string(SpcObjectKindName(5)), "柏拉圖　　");
  TSpcOut out;
  TMyUser::Write(out, GuestUser());
  EXPECT_EQ(out.str(), Join(kGuestRecord));

  TMyUser v("bob", "x", "y");
  v.Detail3 = "three";
  v.Detail4 = "four";
  // The constructor has already filled in six rights. They are cleared so that the record holds a
  // single one and the count after reading shows whether the reader replaces or appends.
  v.Rights.Clear();
  v.Rights.Add(TRight("only", 0x11));
  TSpcOut w;
  Write(w, v);
  TSpcIn in(w.str());
  TMyUser r("other", "", "");
  Read(in, r);
  EXPECT_EQ(r.UserName, "bob");
  EXPECT_EQ(r.Detail3, "three");
  EXPECT_EQ(r.Detail4, "four");
  ASSERT_EQ(r.Rights.GetCount(), 1);  // the built rights are replaced
  EXPECT_EQ(r.Rights.At(0)->Name, "only");
  EXPECT_EQ(r.Rights.At(0)->Bits, 0x11);
}

TEST_F(SpcFiles, UserSystem) {
  TMySystem sys("", "");
  // The data folder is taken from ORBISK_HOME, and the file names passed to Load are looked up in
  // it.
  EXPECT_EQ(sys.DataDir, dir.path());
  ASSERT_EQ(sys.Users.GetCount(), 1);
  const TMyUser &builtIn = *sys.Users.At(0);
  // Without a file there is one built-in user, and it holds no rights bits.
  EXPECT_EQ(builtIn.UserName, "wardenboss");
  for (int i = 0; i < builtIn.Rights.GetCount(); ++i) EXPECT_EQ(builtIn.Rights.At(i)->Bits, 0);

  EXPECT_EQ(sys.Load("users.txt"), ulCannotOpen);
  EXPECT_EQ(sys.Users.GetCount(), 1);

  // A user file is the system's name, the number of users and then one record for each.
  TSpcOut file;
  file.Line("plant");
  file.Int(2);
  Write(file, TMyUser("a", "", ""));
  Write(file, TMyUser("b", "", ""));
  dir.write("users.txt", file.str());
  // The cut falls within the last record, after the first user can already be read. The list must
  // still be the old one, so users are taken over only when all have been read.
  dir.write("cut.txt", file.str().substr(0, file.str().size() - 30));
  EXPECT_EQ(sys.Load("cut.txt"), ulDamaged);
  EXPECT_EQ(sys.Users.GetCount(), 1);
  EXPECT_EQ(sys.Load("users.txt"), ulLoaded);
  EXPECT_EQ(sys.SystemName, "plant");
  // Loading replaces the built-in user, or there would be three.
  ASSERT_EQ(sys.Users.GetCount(), 2);
  EXPECT_EQ(sys.Users.At(1)->UserName, "b");

  TMySystem loaded("", "users.txt");
  EXPECT_EQ(loaded.Users.GetCount(), 2);
  // The shared user system is separate from the objects above: it still has its built-in user
  // although they have loaded users.txt.
  EXPECT_EQ(SpcUserSystem().Users.At(0)->UserName, "wardenboss");
  EXPECT_EQ(GuestUser().UserName, "guest");
}

TEST_F(SpcFiles, LongDataFolderIsKeptWhole) {
  std::string deep = dir.path();
  while (deep.size() < 400) deep += "/folder-with-a-long-name";
  // The folder does not exist on disk, and the path is still taken as it is. Its more than 400
  // characters would not survive a path buffer of 260.
  setenv("ORBISK_HOME", deep.c_str(), 1);
  TMySystem sys("", "");
  EXPECT_EQ(sys.DataDir, deep);
}
