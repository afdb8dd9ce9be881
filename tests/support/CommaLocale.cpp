/*
 * Switches the whole process to a locale with a comma decimal point and restores the earlier one
 * on destruction. Installed German and French locales are tried first, then one compiled by
 * localedef into a temporary folder and found through LOCPATH.
 */
#include "tests/support/CommaLocale.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tests/support/TempDir.h"

namespace {

bool TrySet(const char *name) {
  if (!std::setlocale(LC_ALL, name)) return false;
  const std::lconv *lc = std::localeconv();
  return lc && std::strcmp(lc->decimal_point, ",") == 0;
}

bool TryKnown() {
  for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (TrySet(name)) return true;
  return false;
}

// A locale built once per process into a folder of its own.
bool TryBuilt() {
  // Static, so the folder outlives each object and a finished build, good or failed, is not
  // repeated.
  static std::unique_ptr<TTempDir> dir;
  static bool built = false;
  if (!dir) {
    if (::access("/usr/bin/localedef", X_OK) != 0) return false;
    dir = std::make_unique<TTempDir>();
    const std::string cmd = "/usr/bin/localedef -i de_DE -f UTF-8 '" + dir->file("de_DE.UTF-8") +
                            "' >/dev/null 2>&1";
    built = std::system(cmd.c_str()) == 0;
  }
  if (!built) return false;
  ::setenv("LOCPATH", dir->path().c_str(), 1);
  return TrySet("de_DE.UTF-8");
}

}  // namespace

TCommaLocale::TCommaLocale() {
  // Copied at once, because later setlocale calls may overwrite the returned string.
  const char *cur = std::setlocale(LC_ALL, nullptr);
  old_ = cur ? cur : "C";
  if (const char *lp = std::getenv("LOCPATH")) {
    hadLocPath_ = true;
    oldLocPath_ = lp;
  }
  ok_ = TryKnown() || TryBuilt();
  // TrySet can leave a locale without a comma active, so failure has to restore too.
  if (!ok_) std::setlocale(LC_ALL, old_.c_str());
}

TCommaLocale::~TCommaLocale() {
  std::setlocale(LC_ALL, old_.c_str());
  if (hadLocPath_) ::setenv("LOCPATH", oldLocPath_.c_str(), 1);
  else ::unsetenv("LOCPATH");
}
