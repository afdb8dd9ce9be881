/*
 * Checks how board libraries are named, found, loaded and released, and that the simulated ones
 * notice misuse. Names are first tested as plain text, then TBoardLibrary loads from the folder in
 * ORBISK_BOARD_LIBS. That variable and the platform id belong to the whole process, so a test that
 * needs a certain value sets it itself or puts it back. The last test goes round TBoardLibrary and
 * calls the library's entries directly, to make mistakes on purpose.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <dlfcn.h>

#include "platform/boardlib.h"
#include "tests/support/TempDir.h"
#include "tests/support/boards/BoardSim.h"

TEST(BoardLibrary, FileAndEntryNamesFollowOneRule) {
  // A .dll ending in either case is dropped before "lib" and ".so" are added. A name with a path
  // separator or with nothing before the ending gives an empty result, so no name can lead out of
  // the folder.
  const std::pair<const char *, const char *> files[] = {
      {"BL32.DLL", "libBL32.so"},       {"picolo32.DLL", "libpicolo32.so"},
      {"IV4DLLNT.DLL", "libIV4DLLNT.so"}, {"tekdci32.dll", "libtekdci32.so"},
      {"plain", "libplain.so"},         {"../x.dll", ""},
      {"a\\b.dll", ""},                 {".DLL", ""},
      {"", ""}};
  for (const auto &f : files) EXPECT_EQ(BoardLibraryFile(f.first), f.second) << f.first;
  // The decoration is removed only when it is complete: a leading underscore, then @ and digits.
  // Anything else passes unchanged.
  const std::pair<const char *, const char *> entries[] = {
      {"_PicoloStart@4", "PicoloStart"},
      {"_MultiCamSystemInitialize@0", "MultiCamSystemInitialize"},
      {"TEK_SetUserMask", "TEK_SetUserMask"},
      {"IV4Open", "IV4Open"},
      {"_Name@x", "_Name@x"},
      {"_Name@", "_Name@"},
      {"Name@4", "Name@4"}};
  for (const auto &e : entries) EXPECT_EQ(BoardEntryName(e.first), e.second) << e.first;
}

TEST(BoardLibrary, LoadsOnlyFromItsFolderFreesAndLoadsAgain) {
  TTempDir empty;
  ::setenv("ORBISK_BOARD_LIBS", empty.path().c_str(), 1);
  TBoardLibrary lib;
  EXPECT_FALSE(lib.Load("BL32.DLL"));
  EXPECT_NE(lib.Error().find(empty.path()), std::string::npos);
  // A library of the system search path is never found by its bare name.
  EXPECT_FALSE(lib.Load("m"));
  EXPECT_FALSE(lib.Load("c"));

  ::setenv("ORBISK_BOARD_LIBS", BoardSimFolder().c_str(), 1);
  ASSERT_TRUE(lib.Load("BL32.DLL"));
  EXPECT_EQ(lib.Path(), BoardSimFolder() + "/libBL32.so");
  EXPECT_NE(lib.Resolve("_MultiCamSystemInitialize@0"), nullptr);
  EXPECT_EQ(lib.Resolve("_MultiCamNothing@4"), nullptr);
  // The unknown name stands in the middle, and ResolveAll must fail and report that one.
  const char *names[] = {"_MultiCamSignalMask@8", "_MultiCamNothing@4", "_MultiCamSignalWait@4"};
  void *slots[3] = {};
  std::string missing;
  EXPECT_FALSE(lib.ResolveAll(names, slots, 3, missing));
  EXPECT_EQ(missing, "_MultiCamNothing@4");
  lib.Unload();
  EXPECT_FALSE(lib.Loaded());
  // After Unload a lookup gives null instead of using the closed handle.
  EXPECT_EQ(lib.Resolve("_MultiCamSystemInitialize@0"), nullptr);
  ASSERT_TRUE(lib.Load("BL32.DLL"));
  EXPECT_NE(lib.Resolve("MultiCamSystemInitialize"), nullptr);
}

TEST(BoardLibrary, PlatformIdComesFromOnePlace) {
  EXPECT_EQ(PlatformId(), 2);
  // SetPlatformId returns the value it replaces.
  EXPECT_EQ(SetPlatformId(1), 2);
  EXPECT_EQ(PlatformId(), 1);
  // Puts back the 2 that the first check expects.
  SetPlatformId(2);
}

// The simulated libraries see driver faults: a call on a closed handle, a
// surface used after it was deleted, a second start.
TEST(BoardLibrary, SimulatedLibrariesReportDriverFaults) {
  TBoardSim sim("libBL32.so");
  sim.Reset();
  void *h = ::dlopen((BoardSimFolder() + "/libBL32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr);
  auto set = reinterpret_cast<int (*)(int, int, int)>(::dlsym(h, "MultiCamChannelSetParameterInt"));
  auto init = reinterpret_cast<int (*)()>(::dlsym(h, "MultiCamSystemInitialize"));
  auto del = reinterpret_cast<int (*)(int)>(::dlsym(h, "MultiCamSurfaceDelete"));
  auto start = reinterpret_cast<int (*)()>(::dlsym(h, "MultiCamSystemAcquisitionStart"));
  auto stop = reinterpret_cast<int (*)()>(::dlsym(h, "MultiCamSystemAcquisitionStop"));
  set(1, 163, 1);
  EXPECT_NE(sim.Faults().find("before MultiCamSystemInitialize"), std::string::npos);
  init();
  set(7, 163, 1);
  // Channel 7 was never opened, which is reported like a closed one.
  EXPECT_NE(sim.Faults().find("on a closed channel 7"), std::string::npos);
  del(12);
  EXPECT_NE(sim.Faults().find("already deleted"), std::string::npos);
  start();
  start();
  EXPECT_NE(sim.Faults().find("a second time"), std::string::npos);
  // Ends the acquisition that the first start began, before the library is closed.
  stop();
  sim.Reset();
  EXPECT_EQ(sim.Faults(), "");
  ::dlclose(h);
}
