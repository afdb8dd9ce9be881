#include "platform/inifile.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TempDir.h"

namespace {

// As the Windows program leaves it: CR LF, mixed case, keys with spaces,
// blanks around '=', comments.
const char kWindowsIni[] =
    "; settings\r\n"
    "[MachineXYZ]\r\n"
    "MachineKind=12\r\n"
    "Enabled = 1 \r\n"
    "CirRate 0=0.125\r\n"
    "NewM(0,12)=-3.5E-5\r\n"
    "Port=\r\n"
    "\r\n"
    "[Video]\r\n"
    "Overlay=0\r\n"
    "Title=\"  quoted  \"\r\n";

class IniTest : public ::testing::Test {
protected:
  TTempDir dir;
  std::string path = dir.file("ORBISK.INI");
};

TEST_F(IniTest, ReadsWindowsFileWithoutRegardToCase) {
  dir.write("ORBISK.INI", kWindowsIni);
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("machinexyz", "MACHINEKIND", -1), 12);
  EXPECT_EQ(ini.ReadString("MachineXYZ", "enabled", "x"), "1");  // trimmed
  EXPECT_TRUE(ini.ReadBool("MACHINEXYZ", "Enabled", false));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("MachineXYZ", "cirrate 0", 0), 0.125);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("MachineXYZ", "NewM(0,12)", 0), -3.5e-5);
  EXPECT_EQ(ini.ReadString("MachineXYZ", "Port", "def"), "");  // present but empty
  EXPECT_EQ(ini.ReadString("MachineXYZ", "Missing", "def"), "def");
  EXPECT_EQ(ini.ReadString("Nowhere", "MachineKind", "def"), "def");
  EXPECT_EQ(ini.ReadString("Video", "Title", ""), "  quoted  ");
  EXPECT_EQ(ini.ReadString("Video", "Overlay", ""), "0");

  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"MachineXYZ", "Video"}));
  EXPECT_EQ(ini.ReadSection("machinexyz"),
            (std::vector<std::string>{"MachineKind", "Enabled", "CirRate 0", "NewM(0,12)", "Port"}));
  EXPECT_TRUE(ini.ValueExists("MACHINEXYZ", "port"));
  EXPECT_FALSE(ini.ValueExists("MachineXYZ", "settings"));
  EXPECT_TRUE(ini.SectionExists("video"));
  EXPECT_FALSE(ini.SectionExists("Desktop"));
}

TEST_F(IniTest, LfFileReadsAlike) {
  dir.write("ORBISK.INI", "x=0\n[A]\nx=1\ny = two\nnot a key\n[Bare]\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("a", "X", 0), 1);
  EXPECT_EQ(ini.ReadString("A", "y", ""), "two");
  EXPECT_EQ(ini.ReadSection("A"), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "Bare"}));
  EXPECT_FALSE(ini.SectionExists("Bare"));  // no keys in it
}

TEST_F(IniTest, BadNumbersReadAsDefault) {
  dir.write("ORBISK.INI",
            "[N]\nWord=abc\nEmpty=\nTwoPoints=1.5.5\nComma=1,5\nBig=99999999999\nHex=0x1F\n"
            "Dollar=$10\nNeg= -7 \nTwo=2\nZero=0\nYes=yes\nHuge=1e999\nFrac=2.5\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("N", "Word", 5), 5);
  EXPECT_EQ(ini.ReadInteger("N", "Empty", 5), 5);
  EXPECT_EQ(ini.ReadInteger("N", "Big", 5), 5);
  EXPECT_EQ(ini.ReadInteger("N", "Frac", 5), 5);
  EXPECT_EQ(ini.ReadInteger("N", "Hex", 5), 31);
  EXPECT_EQ(ini.ReadInteger("N", "Dollar", 5), 16);
  EXPECT_EQ(ini.ReadInteger("N", "Neg", 5), -7);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "TwoPoints", 0.5), 0.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "Comma", 0.5), 0.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "Huge", 0.5), 0.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "Empty", 0.5), 0.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "Neg", 0.5), -7.0);
  EXPECT_TRUE(ini.ReadBool("N", "Two", false));
  EXPECT_FALSE(ini.ReadBool("N", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("N", "Yes", true));
  EXPECT_FALSE(ini.ReadBool("N", "Yes", false));
}

TEST_F(IniTest, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("A", "B", 9), 9);
  EXPECT_TRUE(ini.ReadSections().empty());
  EXPECT_FALSE(FileExists(path));
  EXPECT_TRUE(ini.WriteInteger("A", "B", 3));
  EXPECT_EQ(dir.read("ORBISK.INI"), "[A]\r\nB=3\r\n");

  // Only the file is created, never its folder.
  TIniFile deep(dir.file("no/such/folder/x.ini"));
  EXPECT_FALSE(deep.WriteInteger("A", "B", 3));
  EXPECT_EQ(deep.ReadInteger("A", "B", 0), 3);  // kept in memory all the same
  EXPECT_FALSE(FileExists(dir.file("no/such/folder/x.ini")));
}

TEST_F(IniTest, WritesKeepOrderCommentsAndSpelling) {
  dir.write("ORBISK.INI", kWindowsIni);
  TIniFile ini(path);
  EXPECT_TRUE(ini.WriteInteger("machinexyz", "MACHINEKIND", 7));  // existing: same line, file's spelling
  EXPECT_TRUE(ini.WriteBool("MachineXYZ", "UseThread", true));    // new key: end of its section
  EXPECT_TRUE(ini.WriteBool("Video", "Connected", false));
  EXPECT_TRUE(ini.WriteFloat("Desktop", "Res", 0.1));             // new section: at the end
  EXPECT_TRUE(ini.WriteFloat("Desktop", "Big", 1e15));
  EXPECT_EQ(dir.read("ORBISK.INI"),
            "; settings\r\n"
            "[MachineXYZ]\r\n"
            "MachineKind=7\r\n"
            "Enabled = 1 \r\n"
            "CirRate 0=0.125\r\n"
            "NewM(0,12)=-3.5E-5\r\n"
            "Port=\r\n"
            "UseThread=1\r\n"
            "\r\n"
            "[Video]\r\n"
            "Overlay=0\r\n"
            "Title=\"  quoted  \"\r\n"
            "Connected=0\r\n"
            "\r\n"
            "[Desktop]\r\n"
            "Res=0.1\r\n"
            "Big=1E15\r\n");
}

TEST_F(IniTest, WriteReachesTheFileAtOnceForASecondObject) {
  TIniFile a(path);
  TIniFile b(path);
  EXPECT_EQ(b.ReadInteger("S", "K", -1), -1);  // b has read the (missing) file
  ASSERT_TRUE(a.WriteInteger("S", "K", 42));
  EXPECT_EQ(b.ReadInteger("s", "k", -1), 42);
  ASSERT_TRUE(b.WriteString("S", "Other", "x"));
  EXPECT_EQ(a.ReadString("S", "other", ""), "x");
  EXPECT_EQ(a.ReadInteger("S", "K", -1), 42);  // b did not lose a's key
}

TEST_F(IniTest, BeginUpdateHoldsWritesUntilTheLastEndUpdate) {
  TIniFile ini(path);
  ini.BeginUpdate();
  ini.BeginUpdate();
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(ini.WriteInteger("LookupTable", "OldM " + std::to_string(i), i));
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(ini.ReadInteger("LookupTable", "OldM 99", -1), 99);
  EXPECT_TRUE(ini.EndUpdate());
  EXPECT_FALSE(FileExists(path));
  EXPECT_TRUE(ini.EndUpdate());
  TIniFile other(path);
  EXPECT_EQ(other.ReadSection("LookupTable").size(), 100u);
  EXPECT_EQ(other.ReadInteger("lookuptable", "oldm 57", -1), 57);
}

TEST_F(IniTest, Cp950FileReadsAsUtf8AndIsWrittenBackAsUtf8) {
  // "合格" and "錯誤" in Big5, as the Windows program wrote them.
  dir.write("ORBISK.INI", "[Desktop]\r\nVerdict=\xA6\x58\xAE\xE6\r\nError=\xBF\xF9\xBB\x7E\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("Desktop", "Verdict", ""), "合格");
  EXPECT_EQ(ini.ReadString("Desktop", "Error", ""), "錯誤");
  ASSERT_TRUE(ini.WriteString("Desktop", "Company", "公司"));
  EXPECT_EQ(dir.read("ORBISK.INI"), "[Desktop]\r\nVerdict=合格\r\nError=錯誤\r\nCompany=公司\r\n");
}

// One BOM is skipped, and a written file keeps it: a second one still
// belongs to the first line, which thus stays no section line.
TEST_F(IniTest, UtfBomIsSkippedAndKept) {
  dir.write("ORBISK.INI", "\xEF\xBB\xBF[A]\r\nK=1\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("A", "K", 0), 1);
  ASSERT_TRUE(ini.WriteInteger("A", "N", 2));
  EXPECT_EQ(dir.read("ORBISK.INI"), "\xEF\xBB\xBF[A]\r\nK=1\r\nN=2\r\n");

  dir.write("ORBISK.INI", "\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\nK=1\r\n");
  TIniFile twice(path);
  EXPECT_EQ(twice.ReadInteger("A", "K", 0), 0);
  ASSERT_TRUE(twice.WriteInteger("B", "N", 2));
  TIniFile again(path);
  EXPECT_EQ(again.ReadInteger("A", "K", 0), 0);
  EXPECT_EQ(again.ReadInteger("B", "N", 0), 2);
}

TEST_F(IniTest, LineBreaksInValuesCannotMakeNewKeys) {
  TIniFile ini(path);
  ASSERT_TRUE(ini.WriteString("S", "Name", "a\r\n[Evil]\nK=1"));
  TIniFile other(path);
  EXPECT_EQ(other.ReadSections(), std::vector<std::string>{"S"});
  EXPECT_EQ(other.ReadString("S", "Name", ""), "a  [Evil] K=1");
}

// A lone CR in a section or key name follows one rule, on reading a file and
// on writing: it counts as a blank, so what is written reads back.
TEST_F(IniTest, LoneCrInNamesReadsAndWritesAlike) {
  {
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("A\rB", "K\rey", "1"));
    ASSERT_TRUE(ini.WriteString("Plain", "Key", "2"));
  }
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("A\rB", "K\rey", ""), "1");
  EXPECT_EQ(ini.ReadString("A B", "K ey", ""), "1");
  EXPECT_EQ(ini.ReadString("Plain", "Key", ""), "2");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A B", "Plain"}));

  // A file holding a lone CR in its names reads as the names with a blank.
  dir.write("ORBISK.INI", "[C\rD]\r\nK\rX=3\r\n");
  TIniFile file(path);
  EXPECT_EQ(file.ReadString("C\rD", "K\rX", ""), "3");
  EXPECT_EQ(file.ReadString("C D", "K X", ""), "3");
  ASSERT_TRUE(file.WriteString("C\rD", "K\rX", "4"));
  TIniFile again(path);
  EXPECT_EQ(again.ReadString("C D", "K X", ""), "4");
  EXPECT_EQ(again.ReadSections(), std::vector<std::string>{"C D"});
}

// The same rule holds for a lone CR in a value: a value read and written
// back reads the same.
TEST_F(IniTest, LoneCrInAValueReadsAsItIsWritten) {
  dir.write("ORBISK.INI", "[S]\r\nK=a\rb\r\r\nN=1\r\n");
  TIniFile ini(path);
  const std::string value = ini.ReadString("S", "K", "");
  EXPECT_EQ(value, "a b");
  ASSERT_TRUE(ini.WriteString("S", "K", value));
  TIniFile again(path);
  EXPECT_EQ(again.ReadString("S", "K", ""), value);
  EXPECT_EQ(again.ReadInteger("S", "N", 0), 1);
}

// Values that reading would change (a pair of quotes around them, blanks at
// an end) are written so that they read back as they were; others are
// written as they stand.
TEST_F(IniTest, QuotedAndBlankEndedValuesReadBackAsWritten) {
  dir.write("ORBISK.INI", "[S]\r\nK='''a='''\r\n");
  TIniFile ini(path);
  const std::string read = ini.ReadString("S", "K", "");
  EXPECT_EQ(read, "''a=''");
  for (const std::string &v : {read, std::string("\"q\""), std::string(" a "), std::string("'"),
                               std::string("\"x'"), std::string("  ")}) {
    ASSERT_TRUE(ini.WriteString("S", "K", v));
    TIniFile again(path);
    EXPECT_EQ(again.ReadString("S", "K", ""), v);
  }
  ASSERT_TRUE(ini.WriteString("S", "K", "plain 'text'"));
  EXPECT_EQ(dir.read("ORBISK.INI"), "[S]\r\nK=plain 'text'\r\n");
}

TEST_F(IniTest, EraseSectionAndDeleteKey) {
  dir.write("ORBISK.INI", "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n\r\n[a]\r\nw=4\r\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("A", "w", 0), 4);  // a section repeated further down
  EXPECT_TRUE(ini.DeleteKey("a", "Y"));
  EXPECT_FALSE(ini.ValueExists("A", "y"));
  EXPECT_TRUE(ini.DeleteKey("A", "nothing"));
  EXPECT_EQ(dir.read("ORBISK.INI"), "[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n\r\n[a]\r\nw=4\r\n");
  EXPECT_TRUE(ini.EraseSection("A"));
  EXPECT_EQ(dir.read("ORBISK.INI"), "\r\n[B]\r\nz=3\r\n\r\n");
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"B"});
  EXPECT_EQ(ini.ReadInteger("B", "z", 0), 3);
}

TEST_F(IniTest, FloatsUseThePointInAnyLocale) {
  TCommaLocale comma;
  if (!comma.ok()) GTEST_SKIP() << "no locale with a decimal comma here";
  TIniFile ini(path);
  ASSERT_TRUE(ini.WriteFloat("F", "V", 2.5));
  EXPECT_EQ(dir.read("ORBISK.INI"), "[F]\r\nV=2.5\r\n");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("F", "V", 0), 2.5);
}

}  // namespace
