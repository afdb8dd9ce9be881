// Puts the process in a locale whose decimal point is ',' for the life of the
// object (German), building it with localedef when the system has none.
#pragma once

#include <string>

class TCommaLocale {
public:
  TCommaLocale();
  ~TCommaLocale();
  TCommaLocale(const TCommaLocale &) = delete;
  TCommaLocale &operator=(const TCommaLocale &) = delete;

  // False when no such locale could be had (the test should skip).
  bool ok() const { return ok_; }

private:
  std::string old_;
  std::string oldLocPath_;
  bool hadLocPath_ = false;
  bool ok_ = false;
};
