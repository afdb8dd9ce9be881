/*
 * Holds each block as zeroed heap memory with a single owner, and checks every allocation against
 * one process-wide cap that can be changed at any time.
 */
#include "platform/globalmem.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace {
std::atomic<std::size_t> g_limit{0};
}

TGlobalMem::TGlobalMem(TGlobalMem &&other) noexcept
    : data_(other.data_), size_(other.size_), locked_(other.locked_) {
  // The source must let go of the pointer, or both destructors would free the same block.
  other.data_ = nullptr;
  other.size_ = 0;
  other.locked_ = false;
}

TGlobalMem &TGlobalMem::operator=(TGlobalMem &&other) noexcept {
  if (this != &other) {
    Free();
    data_ = other.data_;
    size_ = other.size_;
    locked_ = other.locked_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.locked_ = false;
  }
  return *this;
}

bool TGlobalMem::Alloc(std::size_t bytes) {
  Free();
  if (bytes == 0) return true;
  const std::size_t limit = g_limit.load();
  // With a cap of 100, a request for 100 bytes passes and 101 fails; the previous block is already
  // freed either way.
  if (limit != 0 && bytes > limit) return false;
  void *p = std::calloc(bytes, 1);
  if (!p) return false;
  data_ = p;
  size_ = bytes;
  return true;
}

void TGlobalMem::Free() {
  std::free(data_);
  data_ = nullptr;
  size_ = 0;
  locked_ = false;
}

void *TGlobalMem::Lock() {
  if (!data_) return nullptr;
  locked_ = true;
  return data_;
}

std::uint64_t GlobalMemAvailable() {
  const long pages = sysconf(_SC_AVPHYS_PAGES);
  const long size = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 when it has no answer, which would turn into a huge unsigned product.
  if (pages <= 0 || size <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
}

void SetGlobalMemLimit(std::size_t bytes) { g_limit.store(bytes); }
std::size_t GlobalMemLimit() { return g_limit.load(); }
