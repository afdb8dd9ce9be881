#include <gtest/gtest.h>

#include <string>

#include "foundation/MapArr.h"

namespace {

// An item with its own equality (by name) and a nested array, like the SPC
// records.
struct Named {
  std::string name;
  int value = 0;
  TFloats nested{2, 0, 2};
  bool operator==(const Named &o) const { return name == o.name; }
};

// An item without equality: found only by identity.
struct Plain {
  int v = 0;
};

TMapArr<int> Ints(std::initializer_list<int> items, int cap = 5, int step = 5) {
  TMapArr<int> a(cap, 0, step, 0);
  for (int i : items) a.Add(i);
  return a;
}

std::vector<int> Items(TMapArr<int> &a) {
  std::vector<int> v;
  for (TMapArrIter<int> it(a); it.More();) v.push_back(*it.Next());
  return v;
}

}  // namespace

TEST(MapArr, GrowsByStepKeepingOrder) {
  TMapArr<int> a = Ints({1, 2, 3, 4, 5});
  EXPECT_EQ(a.GetSize(), 5);
  EXPECT_EQ(a.Add(6), 6);
  EXPECT_EQ(a.GetSize(), 10);
  EXPECT_EQ(Items(a), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(MapArr, ZeroCapacityAndZeroStepGrowsByOne) {
  TMapArr<int> a(0, 0, 0, 0);
  EXPECT_EQ(a.Add(7), 1);
  EXPECT_EQ(a.Add(8), 2);
  EXPECT_EQ(a.GetSize(), 2);
  EXPECT_EQ(Items(a), (std::vector<int>{7, 8}));
}

TEST(MapArr, FilledConstructorCountsEverySlot) {
  TMapArr<int> a(4, 0, 2, 1);
  EXPECT_EQ(a.GetCount(), 4);
}

TEST(MapArr, DeleteClosesTheGapAndRejectsBadIndices) {
  struct Case {
    int index;
    int result;
    std::vector<int> after;
  } cases[] = {
      {4, 4, {1, 2, 3, 4}},     // the last item
      {0, 4, {2, 3, 4, 5}},     // the first item
      {2, 4, {1, 2, 4, 5}},
      {5, -1, {1, 2, 3, 4, 5}}, // count: no item
      {-1, -1, {1, 2, 3, 4, 5}},
  };
  for (const Case &c : cases) {
    TMapArr<int> a = Ints({1, 2, 3, 4, 5});
    EXPECT_EQ(a.Delete(c.index), c.result) << c.index;
    EXPECT_EQ(Items(a), c.after) << c.index;
  }
}

TEST(MapArr, IndexBaseShiftsEveryIndex) {
  TMapArr<int> a(3, 1, 3, 0);
  a.Add(10);
  a.Add(20);
  EXPECT_EQ(*a.At(1), 10);
  EXPECT_EQ(a.Find(20), 2);
  EXPECT_EQ(a.Index(2), 1);
  EXPECT_EQ(a.Delete(0), -1);
  EXPECT_EQ(a.Delete(1), 1);
  EXPECT_EQ(*a.At(1), 20);
}

TEST(MapArr, FindAndRemoveByValue) {
  TMapArr<int> a = Ints({4, 7, 7, 9});
  EXPECT_EQ(a.Find(7), 1);  // the first of two
  EXPECT_EQ(a.Find(5), kMapArrNotFound);
  EXPECT_EQ(a.Remove(5), 4);
  EXPECT_EQ(a.Remove(7), 3);
  EXPECT_EQ(Items(a), (std::vector<int>{4, 7, 9}));
  TMapArr<int> empty(5, 0, 5, 0);
  EXPECT_EQ(empty.Find(0), 2147483647);
}

TEST(MapArr, ClearKeepsShapeAndEmpties) {
  TMapArr<int> a = Ints({1, 2, 3, 4, 5, 6}, 5, 5);
  a.Clear();
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(a.GetSize(), 10);
  EXPECT_EQ(a.GetStep(), 5);
  EXPECT_EQ(a.Add(1), 1);
}

TEST(MapArr, CopiesOwnTheirItemsAndNestedArrays) {
  TMapArr<Named> a(2, 0, 2, 0);
  Named n;
  n.name = "A";
  n.nested.Add(1.5f);
  a.Add(n);
  TMapArr<Named> copy(a);
  TMapArr<Named> assigned(1, 0, 1, 0);
  assigned = a;
  copy.At(0)->nested.Add(2.5f);
  copy.At(0)->name = "B";
  assigned.At(0)->nested.At(0)[0] = 9.0f;
  EXPECT_EQ(a.At(0)->name, "A");
  EXPECT_EQ(a.At(0)->nested.GetCount(), 1);
  EXPECT_EQ(*a.At(0)->nested.At(0), 1.5f);
  EXPECT_EQ(copy.GetSize(), 2);

  a = a;  // self-assignment keeps the items
  ASSERT_EQ(a.GetCount(), 1);
  EXPECT_EQ(a.At(0)->name, "A");
}

TEST(MapArr, ItemsWithOwnEqualityCompareByIt) {
  TMapArr<Named> a(2, 0, 2, 0);
  Named x;
  x.name = "cpk";
  x.value = 1;
  a.Add(x);
  Named probe;
  probe.name = "cpk";
  probe.value = 2;
  EXPECT_EQ(a.Find(probe), 0);
}

TEST(MapArr, ItemsWithoutEqualityCompareByIdentity) {
  TMapArr<Plain> a(3, 0, 3, 0);
  a.Add(Plain{1});
  a.Add(Plain{1});
  EXPECT_EQ(a.Find(*a.At(1)), 1);
  Plain copy = *a.At(1);
  EXPECT_EQ(a.Find(copy), kMapArrNotFound);
  EXPECT_EQ(a.Remove(copy), 2);

  TPoints3D pts(2, 0, 2, 0);
  pts.Add(TPoint3D(1, 2, 3));
  const TPoint3D same(1, 2, 3);
  EXPECT_EQ(pts.Find(same), kMapArrNotFound);
  EXPECT_EQ(pts.Find(*pts.At(0)), 0);
}

TEST(MapArr, IteratorWalksEveryItemOnceAndRewinds) {
  TMapArr<int> empty(5, 0, 5, 0);
  TMapArrIter<int> none(empty);
  EXPECT_FALSE(none.More());

  // Arrays numbered from 0 and from 5: a walk, a part walk, Rewind, and the
  // same walk again from the first item.
  for (int base : {0, 5}) {
    TMapArr<int> a(2, base, 2, 0);
    for (int v : {3, 1, 2}) a.Add(v);
    TMapArrIter<int> it(a);
    auto walk = [&it] {
      std::vector<int> seen;
      while (it.More()) seen.push_back(*it.Next());
      return seen;
    };
    EXPECT_EQ(walk(), (std::vector<int>{3, 1, 2})) << base;
    EXPECT_FALSE(it.More());
    it.Rewind();
    EXPECT_EQ(it.position, base);
    ASSERT_TRUE(it.More());
    EXPECT_EQ(*it.Next(), 3);
    it.Rewind();
    EXPECT_EQ(walk(), (std::vector<int>{3, 1, 2})) << base;
  }
}

TEST(MapArr, TypeArrayStartsEmptyAndCopies) {
  TInts a(3, 0, 3);
  EXPECT_EQ(a.GetCount(), 0);
  a.Add(5);
  TInts b = a;
  b.Add(6);
  EXPECT_EQ(a.GetCount(), 1);
  EXPECT_EQ(b.GetCount(), 2);
}

// The reported capacity follows the step through many growths (the block
// behind it grows faster), and every item survives each move of the block.
TEST(MapArr, LongGrowthKeepsStepCapacityAndItems) {
  TMapArr<int> a(3, 1, 7, 0);
  for (int i = 0; i < 50000; ++i) {
    ASSERT_EQ(a.Add(i * 3), i + 1);
    ASSERT_EQ(a.GetSize(), i < 3 ? 3 : 3 + (i - 3 + 7) / 7 * 7) << i;
  }
  for (int i = 0; i < 50000; ++i) ASSERT_EQ(*a.At(i + 1), i * 3);
  const TMapArr<int> copy(a);
  EXPECT_EQ(const_cast<TMapArr<int> &>(copy).GetSize(), a.GetSize());
  EXPECT_EQ(copy.GetCount(), 50000);
  EXPECT_EQ(a.Delete(1), 49999);
  EXPECT_EQ(*a.At(1), 3);
}

// Moving hands the block over; an array of no capacity holds no block until
// the first Add; a reserved block takes as many items as it was asked for
// whatever the step, without a further block, and grows past them.
TEST(MapArr, MoveReserveAndNoBlockForNoItems) {
  TMapArr<Named> a(2, 0, 2, 0);
  a.Add(Named{"one", 1});
  a.Add(Named{"two", 2});
  a.At(1)->nested.Add(5.0f);
  const Named *block = a.GetItems();
  TMapArr<Named> b(std::move(a));
  EXPECT_EQ(b.GetItems(), block);
  EXPECT_EQ(b.GetCount(), 2);
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(a.Add(Named{"again", 3}), 1);  // a moved-from array grows again
  a = std::move(b);
  EXPECT_EQ(a.GetCount(), 2);
  EXPECT_EQ(a.At(1)->nested.GetCount(), 1);

  TMapArr<int> none(0, 0, 50, 0);
  EXPECT_EQ(none.GetItems(), nullptr);
  EXPECT_EQ(none.Add(4), 1);
  EXPECT_EQ(none.GetSize(), 50);

  for (int n : {1, 7, 1001}) {
    TMapArr<int> r(2, 0, 2, 0);
    r.Add(-1);
    ASSERT_TRUE(r.Reserve(n + 1));
    const int *reserved = r.GetItems();
    for (int i = 0; i < n; ++i) ASSERT_EQ(r.Add(i), i + 2);
    EXPECT_EQ(r.GetItems(), reserved) << n;  // the odd count fits the block
    EXPECT_EQ(r.Add(n), n + 2);
    EXPECT_EQ(*r.At(n + 1), n);
    EXPECT_EQ(*r.At(0), -1);
    EXPECT_GE(r.GetSize(), r.GetCount());
  }
}
