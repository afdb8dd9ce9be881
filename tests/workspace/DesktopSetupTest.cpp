// The main window's settings keys and the rules around the settings file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files.h"
#include "platform/inifile.h"
#include "tests/support/TempDir.h"
#include "workspace/DesktopSetup.h"

namespace {

// Each row pairs a stored number with the page it selects. An unknown number falls back to page 0
// on the left but to page 2 on the right, so 5 gives 0 in the first table and 7 gives 2 in the
// second.
TEST(DesktopSetup, StoredPagesSelectTheirPagesAndSaveAsTheirIndex) {
  const int left[][2] = {{0, 0}, {1, 1}, {5, 0}, {-1, 0}};
  for (const auto &r : left) EXPECT_EQ(LeftPageOfSetting(r[0]), r[1]) << r[0];
  const int right[][2] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-3, 2}};
  for (const auto &r : right) EXPECT_EQ(RightPageOfSetting(r[0]), r[1]) << r[0];
}

TEST(DesktopSetup, ReadsDefaultsAndKeepsTheLockSwitchWhenMissing) {
  TTempDir dir;
  dir.write("a.ini", "[Desktop]\nMinInputNoSphere=oops\nTableName3=t3.tab\n");
  TIniFile ini(dir.file("a.ini"));
  TDesktopSetup s;
  // The file has no such key, so the last check expects the read to leave this value as the caller
  // set it instead of putting in a default.
  s.IsUseSetupPasswd = false;
  ReadDesktopSetup(ini, s);
  EXPECT_EQ(s.MinInputNoSphere, 4);  // not a number: the default
  EXPECT_EQ(s.MinInputNoCircle, 3);
  // The keys count from 1 and the array from 0, so TableName3 lands in element 2.
  EXPECT_EQ(s.TableName[2], "t3.tab");
  EXPECT_EQ(s.ProgramName, "Veltrix 2.5D");
  EXPECT_FALSE(s.IsUseSetupPasswd);
}

TEST(DesktopSetup, WritingNeverAddsOrRewritesTheReadOnlyKeys) {
  TTempDir dir;
  // The stored page 7 is out of range on purpose: reading turns it into page 2, and writing must
  // then store 2 in its place.
  dir.write("a.ini", "[Desktop]\r\nProgramName=Mine\r\nTable=x.scn\r\nActivePageRight=7\r\n");
  {
    TIniFile ini(dir.file("a.ini"));
    TDesktopSetup s;
    ReadDesktopSetup(ini, s);
    s.MinInputNoCircle = 6;
    ASSERT_TRUE(WriteDesktopSetup(ini, s));
  }
  // A second object opens the path after the first is gone, so the checks see what reached the
  // disk and not values still held in memory.
  TIniFile back(dir.file("a.ini"));
  EXPECT_EQ(back.ReadString("Desktop", "ProgramName", ""), "Mine");
  EXPECT_EQ(back.ReadString("Desktop", "Table", ""), "x.scn");
  EXPECT_EQ(back.ReadInteger("Desktop", "ActivePageRight", -1), 2);
  EXPECT_EQ(back.ReadInteger("Desktop", "MinInputNoCircle", -1), 6);
  // Asks for the key itself, because a read with a default would look the same for a missing key
  // and for one holding that default.
  EXPECT_FALSE(back.ValueExists("Desktop", "IsUseSetupPasswd"));
  EXPECT_FALSE(back.ValueExists("Desktop", "Object"));
  EXPECT_FALSE(back.ValueExists("Desktop", "AutoMea"));
}

TEST(DesktopFiles, OnlyPlainNamesInTheSettingsFolderAreTaken) {
  TTempDir dir;
  const std::string folder = dir.path() + "/";
  dir.write("PART.MEA", "x");
  struct {
    const char *value;
    std::string want;
  } rows[] = {
      {nullptr, folder + "S.mea"},         // no key: the settings file's name
      {"other.mea", folder + "other.mea"},
      {"part.mea", folder + "PART.MEA"},   // an existing file differing in case
      {"../evil.mea", folder + "S.mea"},
      {"/etc/passwd", folder + "S.mea"},
      {"sub\\x.mea", folder + "S.mea"},
      {"..", folder + "S.mea"},
      {"", folder + "S.mea"},
  };
  // The settings file is rewritten for each row. A null value leaves the Object line out, while an
  // empty one writes "Object=" with nothing after it; both must end at S.mea, the settings file's
  // name with the given extension. A plain name is taken even when no such file exists, as with
  // other.mea.
  for (const auto &r : rows) {
    std::string text = "[Desktop]\n";
    if (r.value) text += std::string("Object=") + r.value + "\n";
    dir.write("S.INI", text);
    TIniFile ini(dir.file("S.INI"));
    EXPECT_EQ(DesktopFileOfKey(ini, dir.file("S.INI"), "Object", ".mea"), r.want) << (r.value ? r.value : "-");
  }
}

// Blank text counts as empty, and a byte order mark or leading spaces before the section do no
// harm. Text without a section is damaged, and so is a good one with zero bytes behind it. That
// row gives its length, 14 characters plus 3 zeros, because a string built from the bare literal
// would stop at the first zero.
TEST(SettingsState, EmptyDamagedAndWindowsWrittenFiles) {
  const struct {
    std::string bytes;
    tagSettingsState want;
  } rows[] = {
      {"", ssEmpty},
      {" \r\n\r\n\t", ssEmpty},
      {"[Desktop]\r\nProgramName=\xB6q\xB4\xFA\r\n", ssGood},  // Big5 bytes
      {"\xEF\xBB\xBF[Desktop]\nA=1\n", ssGood},
      {"  [Desktop]\nA=1\n", ssGood},
      {std::string("[Desktop]\nA=1\n\0\0\0", 17), ssDamaged},
      {"\x1B\x02\x7F binary", ssDamaged},
      {"ProgramName=x\nno section at all\n", ssDamaged},
  };
  for (const auto &r : rows) EXPECT_EQ(SettingsTextState(r.bytes), r.want) << r.bytes;
  EXPECT_EQ(SettingsFileState("/nonexistent/ORBISK.INI"), ssMissing);
}

TEST(SettingsState, AFolderOrAFolderWithoutRoomCannotTakeTheSettings) {
  TTempDir dir;
  dir.write("ORBISK.INI", "[Desktop]\n");
  // A folder under the settings name exists as a path but can't be written as a file.
  ASSERT_EQ(mkdir(dir.file("folder.ini").c_str(), 0755), 0);
  const struct {
    std::string path;
    bool writable;
  } rows[] = {{dir.file("ORBISK.INI"), true},
              {dir.file("new.ini"), true},
              {dir.file("folder.ini"), false},
              {"/nonexistent/orbisk/ORBISK.INI", false}};
  for (const auto &r : rows) {
    // Fresh for each row, so a reason can't carry over: it must be filled exactly when the answer
    // is no.
    std::string reason;
    EXPECT_EQ(SettingsWritable(r.path, reason), r.writable) << r.path;
    EXPECT_EQ(reason.empty(), r.writable) << r.path;
  }
  EXPECT_FALSE(FileExists(dir.file("new.ini")));  // the probe leaves nothing
  // Probing an existing file must not truncate or change it.
  EXPECT_EQ(dir.read("ORBISK.INI"), "[Desktop]\n");
}

// Permission bits do not hold for root: these run as other users only.
TEST(SettingsState, PermissionsMakeAFileUnreadableAndAFolderUnwritable) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads and writes whatever the permissions";
  TTempDir dir;
  dir.write("ORBISK.INI", "[Desktop]\n");
  ASSERT_EQ(chmod(dir.file("ORBISK.INI").c_str(), 0), 0);
  EXPECT_EQ(SettingsFileState(dir.file("ORBISK.INI")), ssUnreadable);
  ASSERT_EQ(chmod(dir.file("ORBISK.INI").c_str(), 0644), 0);
  EXPECT_EQ(SettingsFileState(dir.file("ORBISK.INI")), ssGood);
  // The file itself is writable again by now, so the refusal comes from the folder, which takes no
  // new entries with these bits.
  ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
  std::string reason;
  EXPECT_FALSE(SettingsWritable(dir.file("ORBISK.INI"), reason));
  EXPECT_FALSE(reason.empty());
  // Deleting entries needs write permission on the folder, so it is given back for the cleanup.
  // The checks before it don't stop the test when they fail, so this line is still reached.
  chmod(dir.path().c_str(), 0755);
}

TEST(PrivateTempDir, IsNewAndOnlyTheUsersAndGoesWithItsFiles) {
  const std::string a = MakePrivateTempDir(), b = MakePrivateTempDir();
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  struct stat st {};
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  // The mask drops the file type bits that stat also reports.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_TRUE(SafeWriteFile(a + "_tmp_.ini", "[Desktop]\n"));
  RemoveTempDir(a);
  RemoveTempDir(b);
  EXPECT_FALSE(FileExists(a + "_tmp_.ini"));
  // The folder must be gone as well, not just emptied.
  EXPECT_NE(stat(a.c_str(), &st), 0);
}

}  // namespace
