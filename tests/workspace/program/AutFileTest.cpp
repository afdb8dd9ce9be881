// The .aut file: its bytes against records built by hand, the name rule,
// round trips, the older header, damaged files and failed saves.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "platform/files.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/workspace/program/ProgramFixture.h"
#include "workspace/AutFile.h"

namespace {
// Checks that a program and its form fields come back from disk unchanged, and that a failed read
// or save does no damage. Save and Open work on files in a temporary folder, and the step records
// are compared with bytes assembled by hand, so a mistake shared by writer and reader would still
// show. A current file is a 344-byte header whose first 20 bytes hold the signature, then a 32-bit
// step count, then the steps. Open adds to the program already held rather than replacing it.
// Results come back as 1 or 0 with the reason in LastError.
class AutFileTest : public ::testing::Test {
protected:
  // The signature field and the header block of a file written now.
  std::string HeaderBytes(TAutFile &f) {
    // This changes f itself. The header comes from the class's own WriteHeader, so comparing with
    // it proves where the header sits and how long it is, not what its fields contain.
    f.SetSignature(kFileSignature);
    std::ostringstream out(std::ios::binary);
    f.WriteHeader(out);
    return out.str();
  }
  static std::string Program(const TProgram &p) {
    std::string s;
    for (int i = 0; i < p.GetCount(); ++i) s += PrgCodeText(*p.At(i)) + "|";
    return s;
  }

  TRecorderHost host;
  TTempDir dir;
};
}  // namespace

TEST_F(AutFileTest, AnEmptyProgramIsTheHeaderAndAZeroCount) {
  TAutFile f;
  ASSERT_EQ(f.Save(dir.file("empty.aut").c_str()), 1);
  const std::string bytes = dir.read("empty.aut");
  // 20 bytes of signature, 324 of other header fields and 4 for the count make 348.
  ASSERT_EQ(bytes.size(), 348u);
  EXPECT_EQ(bytes.substr(0, 20), std::string(kFileSignature) + std::string(20 - std::strlen(kFileSignature), '\0'));
  EXPECT_EQ(bytes.substr(0, 344), HeaderBytes(f));
  EXPECT_EQ(bytes.substr(344), Le32(0));
  EXPECT_EQ(host.Notices(), 0);
}

// Each record is five int16 words (Word0, LeastNo, Word2, Word3, item count) followed by 4 bytes
// per item. LeastNo is the second word on disk although Step takes it first. A step of three items
// therefore takes 10 + 12 = 22 bytes, and one without items just 10.
TEST_F(AutFileTest, StepRecordsAreTheirWordsCountAndItemsWithoutPadding) {
  TAutFile f;
  f.Program.Add(Step({pcPoint, 120, 245}, 4, 0, 4, 10));
  f.Program.Add(Step({pcCircle, 1.5f, -2.0f, 3.25f, 4.0f}, -3, 7, -1, 0x7fff));
  f.Program.Add(Step({}, 0, 0, 0, 0));
  ASSERT_EQ(f.Save(dir.file("p.aut").c_str()), 1);
  // The literal needs its explicit length of 22: built from the pointer alone, the string would
  // end at the first zero byte and be empty.
  const std::string expected =
      HeaderBytes(f) + Le32(3) +
      // the Part's example: 00 00 04 00 04 00 0A 00 03 00 FF FF FF FF 78 00 00 00 F5 00 00 00
      std::string("\x00\x00\x04\x00\x04\x00\x0A\x00\x03\x00\xFF\xFF\xFF\xFF\x78\x00\x00\x00\xF5\x00\x00\x00", 22) +
      Le16(7) + Le16(-3) + Le16(-1) + Le16(0x7fff) + Le16(5) + Le32(0x4000d) + LeF(1.5f) + LeF(-2.0f) +
      LeF(3.25f) + LeF(4.0f) +  //
      Le16(0) + Le16(0) + Le16(0) + Le16(0) + Le16(0);
  EXPECT_EQ(dir.read("p.aut"), expected);
  EXPECT_EQ(f.SaveBytes(), expected);
}

TEST_F(AutFileTest, TheNameRuleChangesOnlyTheFileNamesExtension) {
  ASSERT_TRUE(std::filesystem::create_directories(dir.file("cell.v2")));
  struct Case {
    std::string given, written;
  };
  // Only the part after the last dot of the file name is replaced, so "prog.old.txt" keeps its
  // ".old". In the second case the only dot belongs to the folder and must not be taken for an
  // extension.
  const Case cases[] = {
      {"cell.v2/prog.old.txt", "cell.v2/prog.old.aut"},
      {"cell.v2/prog", "cell.v2/prog.aut"},
      {"cell.v2/prog.v3.aut", "cell.v2/prog.v3.aut"},
  };
  for (const Case &c : cases) {
    TAutFile f;
    f.Program.Add(Step({pcZoomAll}));
    ASSERT_EQ(f.Save(dir.file(c.given).c_str()), 1) << c.given;
    EXPECT_TRUE(FileExists(dir.file(c.written))) << c.given;
    EXPECT_EQ(f.FileName, dir.file(c.written));
    TAutFile g;
    // Open follows the same rule as Save, so the name first given finds the file even though it
    // was written under another one.
    EXPECT_EQ(g.Open(dir.file(c.given).c_str()), 1) << c.given;
    EXPECT_EQ(g.Program.GetCount(), 1);
  }
  // This is the file that would appear if the folder's dot had been cut at "cell.v2/prog".
  EXPECT_FALSE(FileExists(dir.file("cell.aut")));
}

TEST_F(AutFileTest, WrittenAndReadBackStepForStepAndOpeningAgainAppends) {
  TAutFile f;
  f.FormData.SetField(0, "Acme 精密");
  f.Program.Add(Step({pcInputData, 5, 1}, 6));
  // Values that a detour through text or float arithmetic could alter: negative zero, the smallest
  // denormal and a NaN with a payload.
  f.Program.Add(Step({pcSetWorld, -0.0f, std::bit_cast<float>(0x00000001u), std::bit_cast<float>(0x7fc01234u),
                      1e30f, 640, 480},
                     2, -5, 99, -99));
  f.Program.Add(Step({pcPastRead, 0, 3}));
  ASSERT_EQ(f.Save(dir.file("r").c_str()), 1);

  TAutFile g;
  // A step already present takes index 0, so step i of the file must land at i + 1.
  g.Program.Add(Step({pcDeleteAll}));
  ASSERT_EQ(g.Open(dir.file("r.aut").c_str()), 1);
  ASSERT_EQ(g.Program.GetCount(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*g.Program.At(i + 1), *f.Program.At(i)) << i;
  // Float arguments bit for bit (a NaN's payload and the sign of zero too).
  EXPECT_EQ(g.Program.At(2)->GetValue(3), 0x7fc01234);
  // Compared as integers, because as floats -0.0 equals 0.0 and a NaN equals nothing, not even
  // itself.
  EXPECT_EQ(g.Program.At(2)->GetValue(1), static_cast<int>(0x80000000u));
  EXPECT_STREQ(g.FormData.Company, "Acme 精密");

  // A second opening adds the three steps once more: 4 + 3 = 7.
  ASSERT_EQ(g.Open(dir.file("r.aut").c_str()), 1);
  EXPECT_EQ(g.Program.GetCount(), 7);
}

TEST_F(AutFileTest, AnOlderFileStartsWithItsShortHeader) {
  // Eight 30-byte fields from the date on, then the count at offset 240.
  std::string old;
  const char *fields[8] = {"03-07-2024", "10:11:12", "VMM", "Lin", "P-1", "Shaft", "mm", "Chen"};
  for (const char *f : fields) {
    std::string field(f);
    // Zero padding brings each text to its fixed width, so 8 * 30 = 240 bytes precede the count.
    field.resize(30, '\0');
    old += field;
  }
  ASSERT_EQ(old.size(), 240u);
  old += Le32(2) + Le16(0) + Le16(3) + Le16(4) + Le16(10) + Le16(2) + Le32(pcDeleteSelect) + Le32(7) +  //
         Le16(0) + Le16(0) + Le16(4) + Le16(10) + Le16(1) + Le32(pcZoomAll);
  dir.write("old.aut", old);

  TAutFile f;
  // The older header has no company field, so the value set here must outlive the opening.
  f.FormData.SetField(0, "Kept");
  ASSERT_EQ(f.Open(dir.file("old.aut").c_str()), 1) << f.LastError;
  ASSERT_EQ(f.Program.GetCount(), 2);
  EXPECT_EQ(*f.Program.At(0), Step({pcDeleteSelect, 7}, 3));
  EXPECT_EQ(*f.Program.At(1), Step({pcZoomAll}));
  EXPECT_STREQ(f.FormData.Date, "03-07-2024");
  EXPECT_STREQ(f.FormData.ConfirmedBy, "Chen");
  EXPECT_STREQ(f.FormData.Company, "Kept");
}

TEST_F(AutFileTest, DamagedFilesAreRefusedNamingTheFileAndNothingChanges) {
  TAutFile good;
  good.Program.Add(Step({pcPoint, 1, 2}));
  good.Program.Add(Step({pcInputData, 5, 0}, 4));
  const std::string bytes = good.SaveBytes();
  // Both steps have three items, hence 22 bytes each; the offsets used below to cut and splice the
  // file depend on this.
  ASSERT_EQ(bytes.size(), 344u + 4 + 22 + 22);
  const std::string head = bytes.substr(0, 344);
  const std::string step1 = bytes.substr(348, 22);

  struct Case {
    const char *what;
    std::string bytes;
  };
  // Counts are wrong in both directions: negative, or larger than the bytes that follow can fill.
  // The last case has a valid older header and a count of zero, so its three extra bytes alone
  // must cause the refusal.
  const Case cases[] = {
      {"empty", ""},
      {"header cut", bytes.substr(0, 200)},
      {"no count", head},
      {"last step cut", bytes.substr(0, bytes.size() - 1)},
      {"count beyond the file", head + Le32(3) + bytes.substr(348)},
      {"huge count", head + Le32(0x7fffffff) + step1},
      {"negative count", head + Le32(-1) + step1},
      {"negative item count", head + Le32(1) + Le16(0) + Le16(0) + Le16(4) + Le16(10) + Le16(-2) + Le32(0)},
      {"item count beyond the file", head + Le32(1) + Le16(0) + Le16(0) + Le16(4) + Le16(10) + Le16(30000)},
      {"foreign signature", "Foreign 1.0" + std::string(9, '\0') + bytes.substr(20)},
      {"older form with trailing bytes", std::string(240, 'a') + Le32(0) + "xyz"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("bad.aut", c.bytes);
    TAutFile f;
    // Form data, file name and program all get a value of their own first, so a partial load shows
    // up in whichever it touched.
    f.FormData.SetField(0, "Mine");
    f.FileName = "mine.aut";
    f.Program.Add(Step({pcCancel}));
    EXPECT_EQ(f.Open(dir.file("bad.aut").c_str()), 0);
    EXPECT_NE(f.LastError.find(dir.file("bad.aut")), std::string::npos) << f.LastError;
    ASSERT_EQ(f.Program.GetCount(), 1);
    EXPECT_EQ(*f.Program.At(0), Step({pcCancel}));
    EXPECT_STREQ(f.FormData.Company, "Mine");
    EXPECT_EQ(f.FileName, "mine.aut");
  }
  TAutFile f;
  EXPECT_EQ(f.Open(dir.file("absent").c_str()), 0);
  // The message carries the name after the extension rule, "absent.aut", not the one passed in.
  EXPECT_NE(f.LastError.find(dir.file("absent.aut")), std::string::npos);
  EXPECT_EQ(host.Notices(), 0);  // the callers tell the user
}

TEST_F(AutFileTest, AFailedSaveReturns0AndLeavesTheOldFileWhole) {
  TAutFile f;
  f.Program.Add(Step({pcZoomAll}));
  ASSERT_EQ(f.Save(dir.file("keep.aut").c_str()), 1);
  const std::string old = dir.read("keep.aut");

  for (int i = 0; i < 100; ++i) f.Program.Add(Step({pcPoint, i, i}));
  {
    // The old file is 348 + 14 = 362 bytes, so the limit is 402, while the 101 steps now need 348
    // + 14 + 2200 = 2562. The write must therefore fail partway. The limit object ends with this
    // block, before the next save.
    TFileSizeLimit limit(old.size() + 40);
    ASSERT_TRUE(limit.ok());
    EXPECT_EQ(f.Save(dir.file("keep.aut").c_str()), 0);
  }
  EXPECT_NE(f.LastError.find("keep.aut"), std::string::npos);
  EXPECT_EQ(dir.read("keep.aut"), old);

  // A step of more items than its int16 count holds is not filed at all.
  TPrgCode big = Step({pcPoint});
  // With the command this makes 40001 items, above the int16 maximum of 32767.
  for (int i = 0; i < 40000; ++i) big.Add(TCode(i));
  f.Program.Add(big);
  EXPECT_EQ(f.Save(dir.file("keep.aut").c_str()), 0);
  EXPECT_EQ(dir.read("keep.aut"), old);
  const auto files = std::filesystem::directory_iterator(dir.path());
  EXPECT_EQ(std::distance(std::filesystem::begin(files), std::filesystem::end(files)), 1);  // no temporary left
  EXPECT_EQ(f.Save(dir.file("no/such/folder/x.aut").c_str()), 0);
}
