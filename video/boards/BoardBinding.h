// Binding a board library for a driver: loaded by its file name, every entry
// the driver calls looked up before any is called.
#pragma once

#include <string>
#include <vector>

#include "platform/boardlib.h"

// Loads dllName and resolves called[0..count) into slots. A library that
// does not load shows loadText under caption; a missing entry shows one
// message naming the library and the entry, and the library is let go.
bool BindBoardLibrary(TBoardLibrary &lib, const std::string &dllName, const char *const *called,
                      void **slots, int count, const std::string &loadText,
                      const std::string &caption);

// The rest of a binding list: looked up, null where absent, never required.
template <std::size_t N>
std::vector<void *> ResolveOthers(const TBoardLibrary &lib, const char *const (&names)[N]) {
  std::vector<void *> out;
  for (const char *n : names) out.push_back(lib.Resolve(n));
  return out;
}

template <class F>
void TakeEntry(F &fn, void *p) {
  fn = reinterpret_cast<F>(p);
}
