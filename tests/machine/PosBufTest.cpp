/*
 * Follows an axis value through the position buffer. A raw reading is corrected by the lookup
 * table, multiplied by the axis sign and kept as the machine value; the matrix then carries the
 * machine values into user values. Writing a user axis goes the other way, through the inverse of
 * the matrix. Table, signs, matrix and values are global, so the fixture resets them around each
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Transform.h"
#include "machine/PosBuf.h"
#include "tests/machine/MachineReset.h"
#include "tests/support/RecorderHost.h"

namespace {

class PosBufTest : public ::testing::Test {
protected:
  void SetUp() override { ResetPositionAndQueue(); }
  void TearDown() override { ResetPositionAndQueue(); }
  TRecorderHost host;

  // Builds a table of one row, which covers axis 0 only, with one column for each value given.
  static TMatrix Row3(std::initializer_list<double> x) {
    TMatrix m(1, static_cast<int>(x.size()));
    int c = 0;
    for (double v : x) m(0, c++) = v;
    return m;
  }
};

TEST_F(PosBufTest, StoreWithIdentitySignAndNoTable) {
  PosBufStoreAxis(0, 1.5f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), 1.5f);
  EXPECT_FLOAT_EQ(PosBufGetPosition().x, 1.5f);

  // A sign is a plain factor and is handed back as it was set, so values other than 1 and -1 are
  // kept too.
  const int signs[3] = {-1, 1, 2};
  PosBufSetAxisSign(signs);
  PosBufStoreAxis(0, 1.5f);
  PosBufStoreAxis(1, 2.0f);
  PosBufStoreAxis(2, 3.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), -1.5f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 2.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 6.0f);  // a sign of 2 doubles the axis
  int back[3];
  PosBufGetAxisSign(back);
  EXPECT_EQ(back[0], -1);
  EXPECT_EQ(back[2], 2);
}

TEST_F(PosBufTest, CompensationTableInterpolatesInsideAndPassesOutside) {
  // Each row belongs to one axis and each column is a breakpoint: the first matrix holds the
  // readings, the second the values they should become.
  TMatrix o(2, 3), n(2, 3);
  const double om[3] = {0, 10, 20}, nm[3] = {0, 10.01, 20.03};
  for (int c = 0; c < 3; ++c) {
    o(0, c) = om[c];
    n(0, c) = nm[c];
    o(1, c) = om[c];
    n(1, c) = om[c] * 2;
  }
  PosBufSetLookupTable(o, n);
  ASSERT_TRUE(PosBufHasLookupTable());
  // 15 lies halfway between 10 and 20, so it gives the middle of 10.01 and 20.03, which is 15.02.
  // 25 and -1 lie outside the breakpoints and are not extrapolated.
  struct Case { double in, out; } cases[] = {
      {5, 5.005}, {10, 10.01}, {15, 15.02}, {20, 20.03}, {25, 25}, {-1, -1}, {0, 0}};
  for (const Case &c : cases) EXPECT_NEAR(LookupCompensateAxis(0, c.in), c.out, 1e-9) << c.in;

  // Compensation comes before the sign.
  const int signs[3] = {-1, 1, 1};
  PosBufSetAxisSign(signs);
  // With the sign applied first, -15 would fall outside the table and come out as -15 instead of
  // -15.02.
  PosBufStoreAxis(0, 15.0f);
  EXPECT_NEAR(PosBufGetAxis(0), -15.02, 1e-5);
  // Two rows: Z passes unchanged.
  PosBufStoreAxis(2, 7.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(2), 7.0f);
  // The second row doubles its breakpoints, so 5 on Y becomes 10. This shows that each axis uses
  // its own row.
  PosBufStoreAxis(1, 5.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(1), 10.0f);
}

TEST_F(PosBufTest, BadTablesLeaveNoTableInForce) {
  // A good table goes in first, so that the checks below show a bad one removing it rather than
  // leaving it in place.
  PosBufSetLookupTable(Row3({0, 10, 20}), Row3({0, 10, 20}));
  ASSERT_TRUE(PosBufHasLookupTable());

  PosBufSetLookupTable(Row3({5}), Row3({6}));  // one column
  EXPECT_FALSE(PosBufHasLookupTable());
  TMatrix m, s;
  PosBufGetLookupTable(m, s);
  EXPECT_TRUE(m.IsEmpty());
  EXPECT_TRUE(s.IsEmpty());

  PosBufSetLookupTable(Row3({0, 10, 20}), Row3({0, 10}));  // shapes differ
  EXPECT_FALSE(PosBufHasLookupTable());
  PosBufGetLookupTable(m, s);
  EXPECT_TRUE(m.IsEmpty());
  // A refused table is dropped without a message to the user.
  EXPECT_EQ(host.Notices(), 0);
}

TEST_F(PosBufTest, RepeatedBreakpointsDoNotDivideByZero) {
  PosBufSetLookupTable(Row3({0, 10, 10, 20}), Row3({0, 11, 12, 22}));
  // 15 belongs to the last segment, from 12 to 22, which gives 17. Starting from the first of the
  // two breakpoints at 10 would give 16.5.
  const double at = LookupCompensateAxis(0, 15);
  EXPECT_NEAR(at, 17, 1e-9);
  EXPECT_TRUE(std::isfinite(LookupCompensateAxis(0, 10)));
}

TEST_F(PosBufTest, TranslationMovesUserValuesAndBack) {
  PosBufSetMatrix(TranslateMatrix(10, 0, 0));
  PosBufStoreAxis(0, 1.0f);
  EXPECT_FLOAT_EQ(PosBufGetPosition().x, 11.0f);
  // User 5 with a shift of 10 is machine -5. The shift itself sits in the fourth row of the
  // matrix.
  PosBufSetUserAxis(0, 5.0f);
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), -5.0f);
  EXPECT_FLOAT_EQ(PosBufGetMatrix()(3, 0), 10.0);
}

TEST_F(PosBufTest, InstallingTransformKeepsMachineValues) {
  const int signs[3] = {-1, 1, 1};
  PosBufSetAxisSign(signs);
  PosBufStoreAxis(0, 2.0f);
  PosBufSetMatrix(TranslateMatrix(1, 0, 0));
  // The second matrix replaces the first instead of adding to it: -2 plus 3 is 1, where both
  // shifts together would give 2.
  PosBufSetMatrix(TranslateMatrix(3, 0, 0));
  EXPECT_FLOAT_EQ(PosBufGetAxis(0), -2.0f);
  EXPECT_FLOAT_EQ(PosBufGetPosition().x, 1.0f);
}

TEST_F(PosBufTest, NinetyDegreePartFrameInvertsAndMixesAxes) {
  // A rotation of 90 degrees has zeros on the diagonal: only a pivoting
  // inversion gets it right.
  TMatrix m = RotateZMatrix(static_cast<float>(M_PI / 2)) * TranslateMatrix(5, 7, 0);
  PosBufSetMatrix(m);
  // No message means that the inverse was found when the matrix was installed.
  EXPECT_TRUE(host.messages.empty());
  PosBufStoreAxis(0, 1.0f);
  PosBufStoreAxis(1, 2.0f);
  const TPoint3D u = PosBufGetPosition();
  const TPoint3D expect = TransformPoint(TPoint3D(1, 2, 0), m);
  EXPECT_NEAR(u.x, expect.x, 1e-5);
  EXPECT_NEAR(u.y, expect.y, 1e-5);
  // Writing the user side back gives the machine values we started from.
  PosBufSetUserAxis(2, 0.0f);
  EXPECT_NEAR(PosBufGetAxis(0), 1.0f, 1e-5);
  EXPECT_NEAR(PosBufGetAxis(1), 2.0f, 1e-5);
}

TEST_F(PosBufTest, SingularTransformShowsNoticeOncePerInstallation) {
  TMatrix z(4, 4);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) z(r, c) = 0;
  PosBufSetMatrix(z);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Matrix Inverse Error !! ");
  // Installing the same matrix again brings a second notice, so an earlier one does not suppress
  // it.
  PosBufSetMatrix(z);
  EXPECT_EQ(host.messages.size(), 2u);
}

}  // namespace
