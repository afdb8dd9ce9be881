// Global memory: an owned block of zero-initialised memory that is locked to
// reach its bytes and unlocked when done. The block never moves here, but
// callers keep to the lock discipline so the address is only used while
// locked. A failed allocation leaves the block empty; it is the caller's to
// report it.
#pragma once

#include <cstddef>
#include <cstdint>

class TGlobalMem {
public:
  TGlobalMem() = default;
  explicit TGlobalMem(std::size_t bytes) { Alloc(bytes); }
  ~TGlobalMem() { Free(); }
  TGlobalMem(const TGlobalMem &) = delete;
  TGlobalMem &operator=(const TGlobalMem &) = delete;
  TGlobalMem(TGlobalMem &&other) noexcept;
  TGlobalMem &operator=(TGlobalMem &&other) noexcept;

  // Frees what is held, then allocates bytes zeroed bytes. 0 bytes holds
  // nothing and succeeds; false when the memory cannot be had (nothing held).
  bool Alloc(std::size_t bytes);
  void Free();

  // The address of the block (null when nothing is held); the block counts
  // as locked until Unlock.
  void *Lock();
  void Unlock() { locked_ = false; }

  bool Empty() const { return data_ == nullptr; }
  bool IsLocked() const { return locked_; }
  std::size_t Size() const { return size_; }

private:
  void *data_ = nullptr;
  std::size_t size_ = 0;
  bool locked_ = false;
};

// Bytes of memory still available to the process (physical memory free), for
// the memory messages.
std::uint64_t GlobalMemAvailable();

// Allocation cap: blocks larger than the cap fail as if the memory were not
// there (0, the default, means no cap). Used by tests to exercise the paths
// of a failed allocation.
void SetGlobalMemLimit(std::size_t bytes);
std::size_t GlobalMemLimit();
