// Blocks of items in global memory, and the same block seen as rows with two
// row tables (top-down and reversed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/globalmem.h"

// Shows "Memory free ... Can not alloc ..." (caption "Memory Error") for a
// request of bytes that could not be met.
void ShowMemAllocError(std::uint64_t bytes);

// A block of count items of T in global memory, zeroed when allocated, locked
// on first use and kept locked until freed. (The class name is spelled so.)
template <class T>
class TMemArrary {
public:
  explicit TMemArrary(std::uint32_t count = 0) {
    if (count > 0) Alloc(count);
  }
  TMemArrary(const TMemArrary &src) {
    if (src.count_ > 0 && Alloc(src.count_)) std::memcpy(Lock(), src.Lock(), GetBytes());
  }
  TMemArrary &operator=(const TMemArrary &src) {
    if (this == &src) return *this;
    if (GetBytes() != src.GetBytes()) {
      TMemArrary::Free();
      if (src.count_ > 0) Alloc(src.count_);
    }
    if (count_ != 0 && count_ == src.count_) std::memcpy(Lock(), src.Lock(), GetBytes());
    return *this;
  }
  virtual ~TMemArrary() { TMemArrary::Free(); }

  // Expects no memory held. Count 0 does nothing and gives false; a request
  // that cannot be met shows the memory message, holds nothing (count 0) and
  // gives false.
  bool Alloc(std::uint32_t count) {
    if (count == 0) return false;
    const std::uint64_t bytes = static_cast<std::uint64_t>(count) * sizeof(T);
    if (bytes > std::numeric_limits<std::size_t>::max() ||
        !mem_.Alloc(static_cast<std::size_t>(bytes))) {
      count_ = 0;
      ShowMemAllocError(bytes);
      return false;
    }
    count_ = count;
    return true;
  }

  // The address of item index; locks the block on first use. Null when no
  // memory is held.
  T *Lock(std::size_t index = 0) const {
    if (!locked_ && !mem_.Empty()) locked_ = static_cast<T *>(mem_.Lock());
    return locked_ ? locked_ + index : nullptr;
  }
  void Unlock() const {
    if (locked_) {
      locked_ = nullptr;
      mem_.Unlock();
    }
  }
  void Free() {
    Unlock();
    mem_.Free();
    count_ = 0;
  }

  bool HasMemory() const { return !mem_.Empty(); }
  bool IsLocked() const { return locked_ != nullptr; }
  std::uint32_t GetCount() const { return count_; }
  std::size_t GetBytes() const { return static_cast<std::size_t>(count_) * sizeof(T); }
  void Fill(std::uint8_t value) {
    if (T *p = Lock()) std::memset(static_cast<void *>(p), value, GetBytes());
  }

private:
  mutable TGlobalMem mem_;
  mutable T *locked_ = nullptr;
  std::uint32_t count_ = 0;
};

using TMemUChar = TMemArrary<unsigned char>;

// The block seen as rows of cols items, with a top-down row table (entry r is
// row r of the block) and a reversed one (entry r is row rows - 1 - r). The
// tables are built on demand and freed with the block.
template <class T>
class TMemMatrix : public TMemArrary<T> {
public:
  TMemMatrix() = default;
  TMemMatrix(int rows, int cols) { TMemMatrix::Create(rows, cols); }
  TMemMatrix(const TMemMatrix &src) : TMemArrary<T>(src), rows_(src.rows_), cols_(src.cols_) {}
  TMemMatrix &operator=(const TMemMatrix &src) {
    if (this == &src) return *this;
    if (rows_ == src.rows_ && cols_ == src.cols_) {
      // Same shape: the bytes are copied in place, the tables stay valid.
      if (this->GetCount() != 0 && this->GetCount() == src.GetCount())
        std::memcpy(static_cast<void *>(this->Lock()), src.Lock(), this->GetBytes());
      return *this;
    }
    Free();
    TMemArrary<T>::operator=(src);
    if (this->GetCount() == src.GetCount()) {
      rows_ = src.rows_;
      cols_ = src.cols_;
    }
    return *this;
  }
  ~TMemMatrix() override { FreeTables(); }

  // Frees block and tables, then allocates rows x cols items. A shape of no
  // items, or one whose memory cannot be had, leaves the matrix empty
  // (0 x 0); false then.
  virtual bool Create(int rows, int cols) {
    Free();
    if (rows <= 0 || cols <= 0) return false;
    const std::uint64_t n = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
    if (n > std::numeric_limits<std::uint32_t>::max()) {
      ShowMemAllocError(n * sizeof(T));
      return false;
    }
    if (!this->Alloc(static_cast<std::uint32_t>(n))) return false;
    rows_ = rows;
    cols_ = cols;
    return true;
  }

  // Locks and returns the address of item index; builds both row tables when
  // they are missing or the block was not locked before.
  T *MakeRows(std::size_t index = 0) const {
    const bool wasLocked = this->IsLocked();
    T *p = this->Lock(index);
    if ((top_.empty() || !wasLocked) && rows_ > 0 && this->HasMemory()) {
      top_.assign(static_cast<std::size_t>(rows_), nullptr);
      rev_.assign(static_cast<std::size_t>(rows_), nullptr);
      for (int r = 0; r < rows_; ++r) {
        top_[static_cast<std::size_t>(r)] = this->Lock(static_cast<std::size_t>(r) * cols_);
        rev_[static_cast<std::size_t>(r)] =
            this->Lock(static_cast<std::size_t>(rows_ - 1 - r) * cols_);
      }
    }
    return p;
  }

  void Free() {
    FreeTables();
    TMemArrary<T>::Free();
    rows_ = cols_ = 0;
  }

  int GetRows() const { return rows_; }
  int GetCols() const { return cols_; }
  // The tables (null until built).
  T *const *TopDownRows() const { return top_.empty() ? nullptr : top_.data(); }
  T *const *ReversedRows() const { return rev_.empty() ? nullptr : rev_.data(); }

private:
  void FreeTables() const {
    top_.clear();
    top_.shrink_to_fit();
    rev_.clear();
    rev_.shrink_to_fit();
  }

  int rows_ = 0;
  int cols_ = 0;
  mutable std::vector<T *> top_;
  mutable std::vector<T *> rev_;
};
