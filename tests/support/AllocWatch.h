// Watches the heap while it lives: the largest single block asked for and the
// bytes asked for in all. Linking it replaces the global operator new.
#pragma once

#include <cstddef>

class TAllocWatch {
public:
  TAllocWatch();
  ~TAllocWatch();
  TAllocWatch(const TAllocWatch &) = delete;
  TAllocWatch &operator=(const TAllocWatch &) = delete;

  std::size_t Largest() const;
  std::size_t Total() const;
};
