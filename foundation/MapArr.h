// TMapArr: the growable array of the system. A block of `capacity` items of
// which the first `count` are in use, an index base, and a growth step. Items
// are copied by their own assignment. The block behind the capacity grows
// geometrically, so adding n items costs time linear in n whatever the step;
// the capacity reported still grows by the step. Find and Remove compare by the item
// type's equality; item types without one compare by identity (an item is
// found only through a reference to the very slot).
#pragma once

#include <climits>
#include <concepts>
#include <cstdio>
#include <new>
#include <type_traits>
#include <utility>

#include "foundation/Point3D.h"

// Equality used by Find and Remove. Specialise for an item type whose
// operator== must not be used by the arrays.
template <class T>
struct TMapArrEquality {
  static bool Equal(const T &a, const T &b) {
    if constexpr (std::equality_comparable<T>)
      return a == b;
    else
      return &a == &b;
  }
};

template <class T>
bool TMapArrItemEqual(const T &a, const T &b) {
  return TMapArrEquality<T>::Equal(a, b);
}

// Points compare by identity, never by value.
template <>
struct TMapArrEquality<TPoint3D> {
  static bool Equal(const TPoint3D &a, const TPoint3D &b) { return &a == &b; }
};
template <>
struct TMapArrEquality<TPoint2D> {
  static bool Equal(const TPoint2D &a, const TPoint2D &b) { return &a == &b; }
};

inline constexpr int kMapArrNotFound = 2147483647;

template <class T>
class TMapArr {
public:
  TMapArr(int capacity, int base, int step, int filled) { InitArr(capacity, base, step, filled); }
  TMapArr(const TMapArr &src) {
    InitArr(src.capacity_, src.base_, src.step_, 0);
    CopyItems(src);
  }
  TMapArr &operator=(const TMapArr &src) {
    if (this == &src) return *this;
    ReInitArr(src.capacity_, src.base_, src.step_, 0);
    CopyItems(src);
    return *this;
  }
  // Moving hands the block over; the source is left empty, with no block.
  TMapArr(TMapArr &&src) noexcept { Take(src); }
  TMapArr &operator=(TMapArr &&src) noexcept {
    if (this != &src) {
      Release();
      Take(src);
    }
    return *this;
  }
  virtual ~TMapArr() { Release(); }

  virtual void InitArr(int capacity, int base, int step, int filled) {
    if (capacity < 0) capacity = 0;
    base_ = base;
    step_ = step;
    // No block for no items: the first Add makes one.
    data_ = capacity > 0 || filled ? Allocate(capacity) : nullptr;
    if (!data_ && capacity > 0) {
      std::perror("Error in Init Arr. ");
      capacity_ = 0;
      count_ = 0;
      return;
    }
    capacity_ = capacity;
    allocated_ = data_ ? (capacity > 0 ? capacity : 1) : 0;
    count_ = filled ? capacity : 0;
  }

  virtual void FreeArr() {
    Release();
    capacity_ = allocated_ = base_ = step_ = count_ = 0;
  }

  virtual void ReInitArr(int capacity, int base, int step, int filled) {
    FreeArr();
    InitArr(capacity, base, step, filled);
  }

  virtual int Index(int i) { return i - base_; }
  virtual int GetSize() { return capacity_; }

  virtual int Find(const T &item) {
    for (int k = 0; k < count_; ++k)
      if (TMapArrItemEqual(data_[k], item)) return base_ + k;
    return kMapArrNotFound;
  }

  virtual int Add(const T &item) {
    if ((count_ >= capacity_ || count_ >= allocated_) && !Grow()) return 0;
    if (!data_) {
      std::perror("Error in Add Arr. ");
      return 0;
    }
    data_[count_] = item;
    return ++count_;
  }
  // Appends the item by moving it (no virtual Add runs).
  int AddMoved(T &&item) {
    if ((count_ >= capacity_ || count_ >= allocated_) && !Grow()) return 0;
    if (!data_) return 0;
    data_[count_] = std::move(item);
    return ++count_;
  }
  // Makes the block hold at least n items, so that adding up to n items
  // allocates nothing more; count and reported capacity stay. False when the
  // block cannot be had (the items stay).
  bool Reserve(int n) {
    if (n <= allocated_) return true;
    T *bigger = Allocate(n);
    if (!bigger) return false;
    for (int k = 0; k < count_; ++k) bigger[k] = std::move(data_[k]);
    delete[] data_;
    data_ = bigger;
    allocated_ = n;
    return true;
  }

  virtual int Delete(int i) {
    const int p = i - base_;
    if (p < 0 || p >= count_) return -1;
    --count_;
    for (int j = p; j < count_; ++j) data_[j] = data_[j + 1];
    if constexpr (std::is_default_constructible_v<T>) data_[count_] = T();
    return count_;
  }

  virtual int Remove(const T &item) {
    for (int k = 0; k < count_; ++k)
      if (TMapArrItemEqual(data_[k], item)) {
        Delete(base_ + k);
        break;
      }
    return count_;
  }

  virtual void Clear() { ReInitArr(capacity_, base_, step_, 0); }
  virtual T *GetData() { return data_; }
  virtual T *At(int i) { return data_ + (i - base_); }

  int GetCount() const { return count_; }
  int GetBase() const { return base_; }
  T *GetItems() const { return data_; }
  const T *At(int i) const { return data_ + (i - base_); }
  int GetStep() const { return step_; }

protected:
  // The item at slot k (0 .. count - 1), for derived classes.
  T &Slot(int k) { return data_[k]; }

private:
  static T *Allocate(int capacity) {
    // A zero-size block is still a block: Add can grow it.
    return new (std::nothrow) T[capacity > 0 ? capacity : 1];
  }
  void Release() {
    delete[] data_;
    data_ = nullptr;
  }
  void Take(TMapArr &src) noexcept {
    data_ = src.data_;
    capacity_ = src.capacity_;
    allocated_ = src.allocated_;
    base_ = src.base_;
    step_ = src.step_;
    count_ = src.count_;
    src.data_ = nullptr;
    src.capacity_ = src.allocated_ = src.count_ = 0;
  }
  void CopyItems(const TMapArr &src) {
    if (!data_) return;
    int n = src.count_ < capacity_ ? src.count_ : capacity_;
    for (int k = 0; k < n; ++k) data_[k] = src.data_[k];
    count_ = n;
  }
  // The reported capacity grows by the step when the items reach it; the
  // block grows when they reach its end (a block reserved ahead may end
  // before or after the reported capacity). The new block is made before the
  // old one is let go, so a failed growth keeps every item.
  bool Grow() {
    int cap = capacity_;
    if (count_ >= capacity_) {
      const int add = step_ > 0 ? step_ : 1;
      if (capacity_ > INT_MAX - add) return false;
      cap = capacity_ + add;
    }
    if (count_ >= allocated_) {
      // Twice the block (at least the new capacity); the bare capacity when
      // that much cannot be had.
      int size = allocated_ > INT_MAX / 2 ? INT_MAX : 2 * allocated_;
      if (size < cap) size = cap;
      T *bigger = Allocate(size);
      if (!bigger && size > cap) bigger = Allocate(size = cap);
      if (!bigger) {
        std::perror("Error in Init Arr. ");
        return false;
      }
      for (int k = 0; k < count_; ++k) bigger[k] = std::move(data_[k]);
      delete[] data_;
      data_ = bigger;
      allocated_ = size;
    }
    capacity_ = cap;
    return true;
  }

  T *data_ = nullptr;
  int capacity_ = 0;   // as the step rule gives it (a reserved block may hold more or less)
  int allocated_ = 0;  // items in the block
  int base_ = 0;
  int step_ = 0;
  int count_ = 0;
};

// A TMapArr of plain numbers, starting empty.
template <class T>
class TypeArray : public TMapArr<T> {
public:
  TypeArray(int capacity, int base, int step) : TMapArr<T>(capacity, base, step, 0) {}
  TypeArray(const TypeArray &) = default;
  TypeArray &operator=(const TypeArray &) = default;
  ~TypeArray() override = default;
};

// Forward iterator from the first item to the last. Must not outlive its
// array.
template <class T>
class TMapArrIter {
public:
  explicit TMapArrIter(TMapArr<T> &array) : position(array.GetBase()), array_(&array) {}
  bool More() const { return array_->Index(position) < array_->GetCount(); }
  T *Next() { return array_->At(position++); }
  void Rewind() { position = array_->GetBase(); }

  int position;

private:
  TMapArr<T> *array_;
};

class TSolid;
class TImgTab;

using TPoints3D = TMapArr<TPoint3D>;
using TPoints2D = TMapArr<TPoint2D>;
using PTSolids = TMapArr<TSolid *>;
using PTImgTabBnks = TMapArr<TImgTab *>;
using TValues = TMapArr<float>;
using TFloats = TypeArray<float>;
using TInts = TypeArray<int>;
