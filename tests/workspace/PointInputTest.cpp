// The least-number table, the unit order and the input check loop.
#include <gtest/gtest.h>

#include <vector>

#include "elements/Solid.h"
#include "workspace/PointInput.h"

namespace {

// One call of SetLeastNoOf: the kind, the number asked for, the global that must receive it and
// the number it must hold afterwards.
struct TLeastRow {
  int data, n;
  int *global;
  int stored;
};

TEST(LeastNo, EachKindStoresInItsGlobalRaisedToItsBound) {
  // Several kinds share one global: 1, 16 and 263 all use the line's. Requests below the bound are
  // raised, 2 to 3 for kind 5, 3 to 4 for kind 17 and -4 to 3 for kind 16; larger ones are kept.
  const TLeastRow rows[] = {
      {5, 2, &MinInputNoCircle, 3},  {13, 7, &MinInputNoCircle, 7}, {17, 3, &MinInputNoSphere, 4},
      {10, 1, &MinInputNoArc, 3},    {18, 9, &MinInputNoPlane, 9},  {1, 6, &MinInputNoLine, 6},
      {16, -4, &MinInputNoLine, 3},  {263, 12, &MinInputNoLine, 12},
  };
  for (const TLeastRow &r : rows) {
    // 50 is no row's result, so each global that was written stands out in the count below.
    MinInputNoCircle = MinInputNoArc = MinInputNoLine = MinInputNoPlane = 50;
    MinInputNoSphere = 50;
    EXPECT_EQ(SetLeastNoOf(r.data, r.n), r.stored) << r.data;
    EXPECT_EQ(*r.global, r.stored) << r.data;
    EXPECT_EQ(GetLeastNoOf(r.data), r.stored) << r.data;
    // The others are untouched.
    int changed = 0;
    for (int *g : {&MinInputNoCircle, &MinInputNoArc, &MinInputNoLine, &MinInputNoPlane, &MinInputNoSphere})
      changed += *g != 50;
    EXPECT_EQ(changed, 1) << r.data;
  }
  // The globals outlive this test, so the usual numbers are put back.
  MinInputNoCircle = MinInputNoArc = MinInputNoLine = MinInputNoPlane = 3;
  MinInputNoSphere = 4;
}

TEST(LengthUnitOrder, FourStepsComeBackToTheStart) {
  tagUnit u = unINCH;
  std::vector<tagUnit> seen;
  for (int i = 0; i < 4; ++i) seen.push_back(u = NextLengthUnit(u));
  EXPECT_EQ(seen, (std::vector<tagUnit>{unMM, unMIL, unUM, unINCH}));
}

// A queue of n points and an input that takes take points per element.
struct TFakeDoc {
  int queued = 0;
  int take = 1;
  int built = 0;
  TSolid element;
  TSolid *Input(int force) {
    // Unforced input waits for a full set of points. Forced input makes do with fewer but not with
    // none, unless the kind takes none.
    if (queued < take && !force) return nullptr;
    if (force && queued == 0 && take > 0) return nullptr;
    queued -= std::min(queued, take);
    ++built;
    return &element;
  }
};

TEST(InputCheck, BuildsWhileEnoughPointsAreQueued) {
  TFakeDoc d;
  d.queued = 7;
  d.take = 3;
  // The queue goes from 7 to 4 to 1; the third call finds too few points and ends the loop.
  const int n = RunInputCheck(0, [&](int f) { return d.Input(f); }, [&] { return d.queued; },
                              [](TSolid *) { return true; });
  EXPECT_EQ(n, 2);
  EXPECT_EQ(d.queued, 1);
}

TEST(InputCheck, AKindThatTakesNoPointIsBuiltOnceNotForever) {
  TFakeDoc d;
  d.queued = 2;
  // Building never shortens the queue here, so a loop that watched only the queue would not end.
  d.take = 0;
  for (int force : {0, 1}) {
    d.built = 0;
    EXPECT_EQ(RunInputCheck(force, [&](int f) { return d.Input(f); }, [&] { return d.queued; },
                            [](TSolid *) { return true; }),
              1)
        << force;
  }
}

TEST(InputCheck, ACoordinateSystemEndsTheLoop) {
  TFakeDoc d;
  d.queued = 9;
  d.take = 3;
  int calls = 0;
  // The callback returns false on its first call, which stops the loop with 6 of the 9 points
  // still queued.
  EXPECT_EQ(RunInputCheck(0, [&](int f) { return d.Input(f); }, [&] { return d.queued; },
                          [&](TSolid *) { return ++calls < 1; }),
            1);
  EXPECT_EQ(d.queued, 6);
}

TEST(InputCheck, ForceBuildsFromTheFewPointsThereAreThenStops) {
  TFakeDoc d;
  d.queued = 2;
  d.take = 3;
  // The first pass takes both points although three are wanted; the second finds the queue empty
  // and gets null.
  EXPECT_EQ(RunInputCheck(1, [&](int f) { return d.Input(f); }, [&] { return d.queued; },
                          [](TSolid *) { return true; }),
            1);
  EXPECT_EQ(d.queued, 0);
}

}  // namespace
