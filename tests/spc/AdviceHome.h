// A home folder without advice files for a test's lifetime: Chinese texts and
// the built-in advice tables.
#pragma once

#include <cstdlib>

#include "platform/strtable.h"
#include "spc/Advice.h"
#include "tests/support/TempDir.h"

struct TAdviceHome {
  TAdviceHome() {
    setenv("ORBISK_HOME", home.path().c_str(), 1);
    SetLanguage(lgChinese);
    HlpExpert().Load();
  }
  ~TAdviceHome() { unsetenv("ORBISK_HOME"); }
  TAdviceHome(const TAdviceHome &) = delete;
  TAdviceHome &operator=(const TAdviceHome &) = delete;
  TTempDir home;
};
