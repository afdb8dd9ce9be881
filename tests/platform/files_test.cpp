/*
 * Checks the file helpers on real folders: splitting and changing file names, finding the home
 * folder from the environment, and replacing a file so that readers see either the old contents or
 * the new. The safe-writer tests share a fixture with one existing target. Each drives a save to
 * success or to some failure, then compares the target's contents and often the whole folder
 * listing, since a stray temporary file counts as a failure too. Tests that change process-wide
 * state (environment, umask, signal action, file-size limit) put it back.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Names starting with a dot are listed too, which is what makes leftover temporary files show up.
// A set makes the comparison independent of the order in which the folder is read.
std::set<std::string> Entries(const std::string &dir) {
  std::set<std::string> names;
  for (const auto &e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The mask drops the file type and keeps the permission, set-id and sticky bits. A file that
// cannot be examined gives 0, which matches none of the expected modes.
mode_t ModeOf(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(FileNames, ChangeFileExt) {
  struct {
    const char *path, *ext, *result;
  } cases[] = {
      {"a.b/c.txt", ".mea", "a.b/c.mea"},
      {"a.b/c", ".mea", "a.b/c.mea"},
      {"/home/x.y/part", ".aut", "/home/x.y/part.aut"},
      {"c.tar.gz", ".x", "c.tar.x"},
      {"ORBISK", ".INI", "ORBISK.INI"},
      {"c.txt", "", "c"},
      {"dir/file.", ".aut", "dir/file.aut"},
      {"", ".mea", ".mea"},
  };
  // Only a dot after the last slash starts an extension: "a.b/c" gains ".mea" and keeps its folder
  // name. With several dots the last one counts, and an empty new extension removes the old one
  // along with its dot.
  for (const auto &c : cases) EXPECT_EQ(ChangeFileExt(c.path, c.ext), c.result) << c.path;
}

TEST(FileNames, ExtractParts) {
  struct {
    const char *path, *ext, *name, *folder;
  } cases[] = {
      {"a.b/c.txt", ".txt", "c.txt", "a.b/"},
      {"a.b/c", "", "c", "a.b/"},
      {"/x/y.z/", "", "", "/x/y.z/"},
      {"plain.mea", ".mea", "plain.mea", ""},
      {"/root", "", "root", "/"},
  };
  // Folder and name join to the full path again, as "a.b/" + "c.txt" do, because the folder keeps
  // its slash. A dot in a folder name gives no extension, so "/x/y.z/" has neither extension nor
  // name.
  for (const auto &c : cases) {
    EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
  }
}

TEST(Files, ExistsAndReadBytes) {
  TTempDir dir;
  // A zero byte, a CR LF pair and a byte that is not valid UTF-8: the read must neither stop early
  // nor translate anything.
  const std::string bytes("a\0b\r\n\xFF", 6);
  dir.write("f.bin", bytes);
  EXPECT_TRUE(FileExists(dir.file("f.bin")));
  EXPECT_FALSE(FileExists(dir.path()));  // a folder is no file
  EXPECT_FALSE(FileExists(dir.file("missing")));
  EXPECT_FALSE(FileExists(""));
  // The old text shows that a successful read replaces the string and does not append to it.
  std::string got = "old";
  EXPECT_TRUE(ReadFileBytes(dir.file("f.bin"), got));
  EXPECT_EQ(got, bytes);
  got = "old";
  EXPECT_FALSE(ReadFileBytes(dir.file("missing"), got));
  EXPECT_FALSE(ReadFileBytes(dir.path(), got));
  // Neither failed read touched the caller's string.
  EXPECT_EQ(got, "old");
}

// Saves the variables that decide the home folder and restores them after each test, so that a
// test may set them freely without affecting later ones in the same process.
class HomeTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char *v : {"ORBISK_HOME", "XDG_CONFIG_HOME", "HOME"}) {
      const char *s = std::getenv(v);
      // An unset variable is kept as nullopt, apart from one set to an empty text, so that
      // TearDown can unset it again.
      saved_.emplace_back(v, s ? std::optional<std::string>(s) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto &[name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  TTempDir dir;

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(HomeTest, OrbiskHomeFollowsTheEnvironmentAndIsCreated) {
  ::setenv("ORBISK_HOME", dir.file("own/home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", dir.file("xdg").c_str(), 1);
  ::setenv("HOME", dir.file("user").c_str(), 1);
  // ORBISK_HOME comes first and is taken as it stands, with no folder name added. Both levels,
  // "own" and "home", have to be created.
  EXPECT_EQ(OrbiskHome(), dir.file("own/home"));
  EXPECT_TRUE(fs::is_directory(dir.file("own/home")));
  EXPECT_EQ(SettingsFileName(), dir.file("own/home/ORBISK.INI"));
  EXPECT_EQ(HomeFile("company.txt"), dir.file("own/home/company.txt"));

  ::unsetenv("ORBISK_HOME");
  EXPECT_EQ(OrbiskHome(), dir.file("xdg/orbisk"));
  EXPECT_TRUE(fs::is_directory(dir.file("xdg/orbisk")));

  ::setenv("XDG_CONFIG_HOME", "", 1);
  // An empty XDG_CONFIG_HOME counts as unset; the search goes on to HOME with ".config/orbisk"
  // below it.
  EXPECT_EQ(OrbiskHome(), dir.file("user/.config/orbisk"));
  EXPECT_TRUE(fs::is_directory(dir.file("user/.config/orbisk")));
}

// Gives each test a fresh folder with one existing file. The member dir must stay declared before
// target, whose initializer uses it.
class SafeWriterTest : public ::testing::Test {
protected:
  TTempDir dir;
  std::string target = dir.file("data.mea");
  const std::string old = "old contents\n";
  void SetUp() override { dir.write("data.mea", old); }
  // The folder holds the target only: no temporary file is left behind.
  void ExpectOnlyTarget() { EXPECT_EQ(Entries(dir.path()), std::set<std::string>{"data.mea"}); }
};

TEST_F(SafeWriterTest, CommitReplaces) {
  {
    TSafeFileWriter w(target);
    ASSERT_TRUE(w.IsOpen());
    w.stream() << "new";
    EXPECT_EQ(dir.read("data.mea"), old);  // nothing visible before the commit
    EXPECT_TRUE(w.Commit());
    EXPECT_FALSE(w.Commit());  // once only
  }
  EXPECT_EQ(dir.read("data.mea"), "new");
  ExpectOnlyTarget();
  EXPECT_TRUE(SafeWriteFile(target, std::string("a\0b", 3)));
  EXPECT_EQ(dir.read("data.mea"), std::string("a\0b", 3));
  ExpectOnlyTarget();
}

// A save killed before its rename leaves its temporary file; the next save
// of the same file removes it, and nothing that belongs to other files.
TEST_F(SafeWriterTest, NextSaveRemovesLeftoversOfKilledSaves) {
  // Two rounds leave two temporary files, so the later save must remove more than one.
  for (int k = 0; k < 2; ++k) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto *w = new TSafeFileWriter(target);
      w->stream() << std::string(4096, 'x');
      // _exit runs no destructors and flushes no streams, so without this the bytes could still be
      // in the child's memory.
      w->stream().flush();
      _exit(0);  // killed: no commit, no destructor
    }
    int status = 0;
    waitpid(child, &status, 0);
  }
  // The target and two leftovers. The first leftover survived the second child, so just opening a
  // writer does not clean up; the completed save below does.
  ASSERT_EQ(Entries(dir.path()).size(), 3u);
  // Near misses of a leftover's name: one belongs to another target, one has too short an ending
  // and one lacks the leading dot. A looser match in the cleanup would delete some of them.
  const std::set<std::string> others = {".other.mea.tmp-Ab12Cd", ".data.mea.tmp-short", "data.mea.tmp-Ab12Cd"};
  for (const std::string &name : others) dir.write(name, "keep");
  ASSERT_TRUE(SafeWriteFile(target, "new"));
  EXPECT_EQ(dir.read("data.mea"), "new");
  std::set<std::string> expected = others;
  expected.insert("data.mea");
  EXPECT_EQ(Entries(dir.path()), expected);
}

TEST_F(SafeWriterTest, NotCommittedLeavesTheOldFile) {
  {
    TSafeFileWriter w(target);
    // No Commit follows, so leaving the block has to discard the temporary file.
    w.stream() << "half written";
  }
  EXPECT_EQ(dir.read("data.mea"), old);
  ExpectOnlyTarget();
}

TEST_F(SafeWriterTest, FailedWriterCallbackLeavesTheOldFile) {
  // The callback's result decides, not the stream state: the stream is still good here, yet the
  // save must be given up.
  EXPECT_FALSE(SafeWriteFile(target, [](std::ostream &os) {
    os << "partial";
    return false;
  }));
  EXPECT_EQ(dir.read("data.mea"), old);
  ExpectOnlyTarget();
  EXPECT_TRUE(SafeWriteFile(target, [](std::ostream &os) { return static_cast<bool>(os << "whole"); }));
  EXPECT_EQ(dir.read("data.mea"), "whole");
}

TEST_F(SafeWriterTest, StreamErrorFailsTheCommit) {
  TSafeFileWriter w(target);
  w.stream() << "x";
  w.stream().setstate(std::ios::badbit);
  // An error raised at any time before the commit must stop the replacement, or a damaged file
  // would take the old one's place.
  EXPECT_FALSE(w.Commit());
  EXPECT_EQ(dir.read("data.mea"), old);
  ExpectOnlyTarget();
}

// A real write error from the system: the file-size limit makes write() fail.
TEST_F(SafeWriterTest, WriteErrorLeavesTheOldFileWhole) {
  // By default SIGXFSZ ends the process. When it is ignored, a write beyond the limit fails with
  // an error instead, which is the path wanted here.
  struct sigaction ignore = {}, oldAction = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &oldAction), 0);
  rlimit oldLimit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  // Only the soft limit is lowered. With the hard limit unchanged, the process may raise the soft
  // one again afterwards.
  rlimit small = oldLimit;
  small.rlim_cur = 4096;
  if (::setrlimit(RLIMIT_FSIZE, &small) != 0) {
    ::sigaction(SIGXFSZ, &oldAction, nullptr);
    GTEST_SKIP() << "cannot lower the file-size limit";
  }
  // 200000 bytes far exceed the limit of 4096. The result is stored first so that limit and signal
  // action are back before any expectation runs, as a failure report may itself have to write.
  const bool ok = SafeWriteFile(target, std::string(200000, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &oldLimit);
  ::sigaction(SIGXFSZ, &oldAction, nullptr);
  EXPECT_FALSE(ok);
  EXPECT_EQ(dir.read("data.mea"), old);
  ExpectOnlyTarget();
}

TEST_F(SafeWriterTest, RenameFailureLeavesNoTemporaryFile) {
  // A file cannot be renamed onto a folder, so the save fails at its last step, after the contents
  // have been written.
  fs::create_directory(dir.file("folder.mea"));
  EXPECT_FALSE(SafeWriteFile(dir.file("folder.mea"), "x"));
  EXPECT_TRUE(fs::is_directory(dir.file("folder.mea")));
  EXPECT_EQ(Entries(dir.path()), (std::set<std::string>{"data.mea", "folder.mea"}));
}

TEST_F(SafeWriterTest, MissingFolderFails) {
  TSafeFileWriter w(dir.file("no/such/data.mea"));
  EXPECT_FALSE(w.IsOpen());
  // The stream may be used even when the writer did not open; the output is lost and Commit
  // reports the failure.
  w.stream() << "ignored";
  EXPECT_FALSE(w.Commit());
  ExpectOnlyTarget();
}

TEST_F(SafeWriterTest, UnwritableFolderFails) {
  // Permission bits do not hold root back, so the save would succeed and the test would prove
  // nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  fs::create_directory(dir.file("ro"));
  dir.write("ro/keep.txt", "kept");
  ::chmod(dir.file("ro").c_str(), 0555);
  // The file itself could be written, but replacing it needs a new entry in the folder, and that
  // is what the mode 0555 forbids.
  EXPECT_FALSE(SafeWriteFile(dir.file("ro/keep.txt"), "new"));
  ::chmod(dir.file("ro").c_str(), 0755);
  EXPECT_EQ(dir.read("ro/keep.txt"), "kept");
  EXPECT_EQ(Entries(dir.file("ro")), std::set<std::string>{"keep.txt"});
}

TEST_F(SafeWriterTest, KeepsPermissionBitsAndSymlinks) {
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(SafeWriteFile(target, "v2"));
  EXPECT_EQ(ModeOf(target), 0640u);

  // A new file gets the usual bits, not mkstemp's 0600.
  const mode_t mask = ::umask(022);
  // With the umask fixed at 022 the usual bits are 0666 & ~022 = 0644, whatever mask the tests
  // were started with.
  ASSERT_TRUE(SafeWriteFile(dir.file("fresh.txt"), "f"));
  ::umask(mask);
  EXPECT_EQ(ModeOf(dir.file("fresh.txt")), 0644u);

  fs::create_symlink("data.mea", dir.file("link.mea"));
  // The link's target must be replaced, not the link: a plain rename onto "link.mea" would turn it
  // into a regular file and leave data.mea old.
  ASSERT_TRUE(SafeWriteFile(dir.file("link.mea"), "through the link"));
  EXPECT_TRUE(fs::is_symlink(dir.file("link.mea")));
  EXPECT_EQ(dir.read("data.mea"), "through the link");
}

}  // namespace
