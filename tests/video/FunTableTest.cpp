// Correction polynomials: basis, fit, mapping, axis moves, coefficient files
// and the fit report.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "foundation/Transform.h"
#include "platform/files.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "video/FunTable.h"

namespace {

// Source points of an nx x ny grid and destinations by a function.
template <class F>
void GridPairs(int nx, int ny, float x0, float y0, float pitch, F f, TMatrix &src, TMatrix &dst) {
  src = MakeNominalGrid(nx, ny, x0, y0, pitch);
  // One destination row for each source row: pairs belong together by row number, with x, y on one
  // side and r, z on the other.
  dst = TMatrix(src.GetRows(), 2);
  for (int i = 0; i < src.GetRows(); ++i) {
    double r, z;
    f(src[i][0], src[i][1], r, z);
    dst[i][0] = r;
    dst[i][1] = z;
  }
}

// The point (5, 5) goes to r = 11, z = 0, which later tests use to see whether this fit is still
// in place.
void Linear(double x, double y, double &r, double &z) {
  r = 2 * x + 1;
  z = y - x;
}

// Sixteen pairs over 0 to 30 in x and y, more than the ten terms of a cubic need. EXPECT is used
// because ASSERT cannot leave a function that returns a value.
TFunTable FittedLinear() {
  TFunTable t;
  TMatrix s, d;
  GridPairs(4, 4, 0, 0, 10, Linear, s, d);
  EXPECT_TRUE(t.SetPoints(s, d));
  return t;
}

}  // namespace

TEST(FunTable, BasisIsGradedByDegreeThenFallingPowerOfX) {
  const TPoint2D p(2, 3);
  // Degree d starts at index d(d + 1) / 2, with the power of x falling from there. At (2, 3),
  // indices 3 to 5 are x squared = 4, xy = 6 and y squared = 9; index 24 is x cubed times y cubed
  // = 216. Coefficient files use the same numbering, so changing the order would change their
  // meaning.
  const struct {
    int k;
    double value;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 9}, {6, 8}, {8, 18}, {9, 27},
               {11, 24}, {14, 81}, {15, 32}, {20, 243}, {21, 64}, {24, 216}, {27, 729}};
  for (const auto &c : cases) EXPECT_DOUBLE_EQ(double(MonomialBasis[c.k](p)), c.value) << c.k;
}

TEST(FunTable, NominalGridIsColumnByColumn) {
  const TMatrix g = MakeNominalGrid(2, 3, 10, 20, 5);
  ASSERT_EQ(g.GetRows(), 6);
  ASSERT_EQ(g.GetCols(), 2);
  // y runs fastest: point (i, j) is in row i * 3 + j, so row 3 starts the second column at (15,
  // 20).
  const double expect[6][2] = {{10, 20}, {10, 25}, {10, 30}, {15, 20}, {15, 25}, {15, 30}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g[i][0], expect[i][0]);
    EXPECT_EQ(g[i][1], expect[i][1]);
  }
}

TEST(FunTable, FitReproducesALinearMapOnAFourByFourGrid) {
  TRecorderHost host;
  TFunTable t = FittedLinear();
  EXPECT_TRUE(t.IsValid());
  EXPECT_EQ(t.GetPointCount(), 16);
  // Ten coefficients make a full cubic in two variables: 1 + 2 + 3 + 4 terms.
  EXPECT_EQ(t.GetCoefR().GetRows(), 10);
  // Points on and between the grid nodes, so the polynomial itself is tested and not just the
  // given pairs. At (17, 12.5) the result is r = 35, z = -4.5.
  for (float x : {0.f, 5.f, 17.f, 30.f})
    for (float y : {0.f, 12.5f, 30.f}) {
      float r = 0, z = 0;
      ASSERT_TRUE(t.Map(x, y, r, z));
      EXPECT_NEAR(r, 2 * x + 1, 1e-4);
      EXPECT_NEAR(z, y - x, 1e-4);
    }
  const mTRect &rg = t.GetRange();
  EXPECT_EQ(rg.left, 0);
  EXPECT_EQ(rg.top, 0);
  EXPECT_EQ(rg.right, 30);
  EXPECT_EQ(rg.bottom, 30);
  EXPECT_EQ(host.Notices(), 0);
}

TEST(FunTable, SingularFitIsNotMarkedFittedAndKeepsTheFormerFit) {
  TRecorderHost host;
  TMatrix s, d;
  GridPairs(3, 3, 0, 0, 1, Linear, s, d);  // nine pairs for ten terms
  TFunTable fresh;
  EXPECT_FALSE(fresh.SetPoints(s, d));
  EXPECT_FALSE(fresh.IsValid());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Matrix Inverse Error !! ");
  // Odd start values, to show that a failed Map writes neither output.
  float r = -7, z = -8;
  EXPECT_FALSE(fresh.Map(1, 1, r, z));
  EXPECT_EQ(r, -7);
  EXPECT_EQ(z, -8);

  TFunTable t = FittedLinear();
  // The failed fit must not replace the good one: (5, 5) still maps to (11, 0) afterwards.
  EXPECT_FALSE(t.SetPoints(s, d));
  EXPECT_TRUE(t.IsValid());
  ASSERT_TRUE(t.Map(5, 5, r, z));
  EXPECT_NEAR(r, 11, 1e-4);
  EXPECT_NEAR(z, 0, 1e-4);
}

TEST(FunTable, NeverFittedMapLeavesOutputsAlone) {
  TFunTable t;
  float r = 3, z = 4;
  EXPECT_FALSE(t.Map(1, 2, r, z));
  EXPECT_EQ(r, 3);
  EXPECT_EQ(z, 4);
  EXPECT_FALSE(t.IsValid());
  // Deleting a derived table through a TMapTable pointer is defined only with a virtual
  // destructor; this checks it at compile time.
  static_assert(std::has_virtual_destructor_v<TMapTable>);
}

TEST(FunTable, SetPointsRefusesBadMatrices) {
  TFunTable t = FittedLinear();
  TMatrix s, d;
  // These pairs are valid and reach x = 103, so if either call below took them, the range would no
  // longer end at 30.
  GridPairs(4, 4, 100, 100, 1, Linear, s, d);
  // Each matrix breaks one rule: the first has 5 rows against 16 sources, the second has the right
  // row count but three columns.
  TMatrix shortD(5, 2), wide(16, 3);
  EXPECT_FALSE(t.SetPoints(s, shortD));
  EXPECT_FALSE(t.SetPoints(wide, d));
  EXPECT_EQ(t.GetRange().right, 30);  // nothing changed
  EXPECT_EQ(t.GetPointCount(), 16);

  // An empty source keeps the pairs and the fit, the range becomes empty.
  EXPECT_FALSE(t.SetPoints(TMatrix(), TMatrix()));
  EXPECT_TRUE(t.IsValid());
  EXPECT_EQ(t.GetPointCount(), 16);
  // An empty range is stored with left greater than right, so it contains no point.
  EXPECT_EQ(t.GetRange().left, 1e20f);
  EXPECT_EQ(t.GetRange().right, -1e20f);
}

TEST(FunTable, ConstantCoordinateNormalisesWithScaleOne) {
  TPoints3D pts(50, 0, 50, 0);
  // Only x varies: its origin is 2 and its scale is 1. The constant y and z have no spread to
  // divide by, so their scale is set to 1 and their origin is the constant itself.
  for (float x : {1.f, 2.f, 3.f}) pts.Add(TPoint3D(x, 7, 5));
  TPoint3D o, s;
  TFunTable::Normalize(pts, o, s);
  EXPECT_EQ(o.x, 2);
  EXPECT_EQ(s.x, 1);
  EXPECT_EQ(o.y, 7);
  EXPECT_EQ(s.y, 1);
  EXPECT_EQ(o.z, 5);
  EXPECT_EQ(s.z, 1);

  // r does not vary over the grid: the map gives it back, no NaN.
  TMatrix src, dst;
  GridPairs(4, 4, 0, 0, 10, [](double x, double y, double &r, double &z) {
    r = 5;
    z = x + y;
  }, src, dst);
  TFunTable t;
  ASSERT_TRUE(t.SetPoints(src, dst));
  float r = 0, z = 0;
  ASSERT_TRUE(t.Map(13, 7, r, z));
  EXPECT_FLOAT_EQ(r, 5);
  EXPECT_NEAR(z, 20, 1e-4);
}

TEST(FunTable, AxisTranslationMovesTheSourcePlane) {
  TFunTable t;
  TMatrix s, d;
  // Both functions are of second degree and lie within the fitted terms, so differences below come
  // from the axis move and not from a poor fit.
  GridPairs(5, 5, 0, 0, 10, [](double x, double y, double &r, double &z) {
    r = x + 0.001 * x * y;
    z = y - 0.002 * x * x;
  }, s, d);
  ASSERT_TRUE(t.SetPoints(s, d));
  float r0, z0;
  ASSERT_TRUE(t.Map(12, 23, r0, z0));
  ASSERT_TRUE(t.SetAxis(TranslateMatrix(5, -3, 0)));
  float r1, z1;
  // The source point moves along with the plane: (12, 23) shifted by (5, -3) is (17, 20) and must
  // give the same r and z.
  ASSERT_TRUE(t.Map(17, 20, r1, z1));
  EXPECT_NEAR(r1, r0, 1e-3);
  EXPECT_NEAR(z1, z0, 1e-3);
  EXPECT_FLOAT_EQ(t.GetRange().left, 5);
  EXPECT_FLOAT_EQ(t.GetRange().top, -3);
  EXPECT_FLOAT_EQ(t.GetRange().right, 45);
  EXPECT_FLOAT_EQ(t.GetRange().bottom, 37);
  EXPECT_EQ(t.GetDestination()[7][0], d[7][0]);  // the destination side never moves

  // A quarter turn after it (the old transform is inverted first).
  ASSERT_TRUE(t.SetAxis(RotateZMatrix(static_cast<float>(M_PI / 2))));
  // Row vectors: (x, y) turns into (-y, x).
  ASSERT_TRUE(t.Map(-23, 12, r1, z1));
  // SetAxis replaces the former transform instead of adding to it: the original point (12, 23)
  // turns into (-23, 12) with no trace of the shift.
  EXPECT_NEAR(r1, r0, 1e-3);
  EXPECT_NEAR(z1, z0, 1e-3);
  // The region corners turned with it.
  EXPECT_NEAR(t.GetRegion()[0][0], 0, 1e-4);
  EXPECT_NEAR(t.GetRegion()[0][1], 0, 1e-4);
  // The far corner (40, 40) of the original region turns into (-40, 40), again without the earlier
  // translation.
  EXPECT_NEAR(t.GetRegion()[2][0], -40, 1e-4);
  EXPECT_NEAR(t.GetRegion()[2][1], 40, 1e-4);
  EXPECT_FALSE(t.SetAxis(TMatrix(3, 3)));
}

class CoefficientFile : public ::testing::Test {
protected:
  TTempDir dir;
  // Returns the full path; callers keep the string alive while they pass on its c_str.
  std::string Write(const std::string &name, const std::string &text) {
    dir.write(name, text);
    return dir.file(name);
  }
};

TEST_F(CoefficientFile, ReadsBothPolynomials) {
  // r = 1 + 2u + 3v with u = (x - 10) / 2, v = y / 4; z = 5 + v.
  const std::string r = Write("r.txt", "3,10,0,0,2,4,1\n0,1\n1,2\n2,3\n");
  // The header holds the term count, then the origin and the scale, each as x, y, z. The rows of
  // index and coefficient may come in any order, as here. The result is the polynomial times the z
  // scale plus the z origin, which gives the 5.
  const std::string z = Write("z.txt", "3,10,0,5,2,4,1\n2,1\n0,0\n1,0\n");
  TFunTable t(r.c_str(), z.c_str());
  ASSERT_TRUE(t.IsValid());
  EXPECT_EQ(t.GetFileR(), r);
  float rv, zv;
  // At (12, 8) u is 1 and v is 2, so r = 1 + 2 + 6 = 9 and z = 5 + 2 = 7.
  ASSERT_TRUE(t.Map(12, 8, rv, zv));
  EXPECT_FLOAT_EQ(rv, 1 + 2 * 1 + 3 * 2);
  EXPECT_FLOAT_EQ(zv, 5 + 2);
}

TEST_F(CoefficientFile, DamagedFilesAreRefusedAndChangeNothing) {
  const std::string good = Write("good.txt", "3,0,0,0,1,1,1\n0,1\n1,2\n2,3\n");
  // Each file has one kind of damage. With a count of 3 the indices run from 0 to 2, so 3 is out
  // of range; 28 is the highest count, so 29 is refused; a scale of 0 cannot be divided by; and
  // 1e39 does not fit a float.
  const struct {
    const char *name, *text;
  } bad[] = {
      {"index.txt", "3,0,0,0,1,1,1\n0,1\n3,2\n2,3\n"},
      {"negative.txt", "3,0,0,0,1,1,1\n0,1\n-1,2\n2,3\n"},
      {"many.txt", "29,0,0,0,1,1,1\n0,1\n"},
      {"zero.txt", "0,0,0,0,1,1,1\n"},
      {"head.txt", "hello world\n0,1\n"},
      {"short.txt", "3,0,0,0,1,1,1\n0,1\n1,2\n"},
      {"scale.txt", "3,0,0,0,0,1,1\n0,1\n1,2\n2,3\n"},
      {"empty.txt", ""},
      // Numbers beyond int: 2^32 + 3 and 2^32 must not wrap to 3 and 0.
      {"bigcount.txt", "4294967299,0,0,0,1,1,1\n0,1\n1,2\n2,3\n"},
      {"bigindex.txt", "3,0,0,0,1,1,1\n4294967296,1\n1,2\n2,3\n"},
      {"bigscale.txt", "3,0,0,0,1e39,1,1\n0,1\n1,2\n2,3\n"},
      {"word.txt", "3,0,0,0,1,1,1\n0,x\n1,2\n2,3\n"},
  };
  TFunTable t = FittedLinear();
  for (const auto &b : bad) {
    const std::string path = Write(b.name, b.text);
    // The nines show whether a refused file still wrote to the origin.
    TPoint3D o(9, 9, 9), s(9, 9, 9);
    EXPECT_TRUE(TFunTable::ReadFunction(path.c_str(), o, s).IsEmpty()) << b.name;
    EXPECT_EQ(o.x, 9) << b.name;
    // Tried on both sides with a good partner, so a table never ends up with one new polynomial
    // and one old.
    EXPECT_FALSE(t.LoadFile(good.c_str(), path.c_str())) << b.name;
    EXPECT_FALSE(t.LoadFile(path.c_str(), good.c_str())) << b.name;
    float r, z;
    ASSERT_TRUE(t.Map(5, 5, r, z));
    EXPECT_NEAR(r, 11, 1e-4) << b.name;
  }
  EXPECT_FALSE(t.LoadFile(dir.file("missing.txt").c_str(), good.c_str()));
  EXPECT_FALSE(t.LoadFile(nullptr, good.c_str()));
  // No load succeeded, so the table has not taken over the name of a file it refused.
  EXPECT_TRUE(t.GetFileR().empty());
  TFunTable none(good.c_str(), nullptr);
  EXPECT_FALSE(none.IsValid());
}

TEST_F(CoefficientFile, ReportIsNamedByOrderAndReadsBackAsCoefficients) {
  TFunTable t = FittedLinear();
  ASSERT_TRUE(t.Report(dir.file("grid.tab").c_str()));
  std::string text;
  ASSERT_TRUE(ReadFileBytes(dir.file("grid3.ERR"), text));
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.rfind("Function R:\n10,", 0), 0u);
  EXPECT_NE(text.find("\nFunction Z:\n10,"), std::string::npos);
  EXPECT_NE(text.find("\n16 Points' Absolute Average Erroe is ("), std::string::npos);
  EXPECT_NE(text.find("\n3 Order, RMS Erroe is ("), std::string::npos);
  EXPECT_EQ(text.back(), '\n');

  // The R block without its title line is a coefficient file.
  const std::size_t from = text.find('\n') + 1, to = text.find("Function Z:");
  const std::string block = Write("block.txt", text.substr(from, to - from));
  TPoint3D o, s;
  const TMatrix c = TFunTable::ReadFunction(block.c_str(), o, s);
  ASSERT_EQ(c.GetRows(), 10);
  // The report holds the coefficients as rounded text, so they are compared with a tolerance.
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(c[k][0], t.GetCoefR()[k][0], 1e-5);
  EXPECT_FLOAT_EQ(o.x, t.GetOriginR().x);
  EXPECT_FLOAT_EQ(s.z, t.GetScaleR().z);
}

TEST_F(CoefficientFile, ReportNameChangesTheFileNameOnly) {
  // The extension is dropped, then the order and .ERR are added. Only the last dot of the file
  // name counts: the dot in /a.b is part of a folder and stays.
  EXPECT_EQ(TFunTable::ReportFileName("grid.tab", 3), "grid3.ERR");
  EXPECT_EQ(TFunTable::ReportFileName("/a.b/grid", 3), "/a.b/grid3.ERR");
  EXPECT_EQ(TFunTable::ReportFileName("/a.b/c.d.tab", 3), "/a.b/c.d3.ERR");

  TFunTable never;
  EXPECT_FALSE(never.Report(dir.file("n.tab").c_str()));
  // Without a fit there is nothing to report, and no empty file may be left behind.
  EXPECT_FALSE(FileExists(dir.file("n3.ERR")));
  TFunTable t = FittedLinear();
  EXPECT_FALSE(t.Report(""));
  EXPECT_FALSE(t.Report(nullptr));
}

TEST_F(CoefficientFile, MapAgreesWithTheBasisForAllTwentyEightTerms) {
  std::string text = "28,0,0,0,1,1,1\n";
  // Coefficient k is 0.1 * (k + 1), from 0.1 to 2.8. All differ, so two swapped terms would change
  // the result.
  for (int k = 0; k < 28; ++k) text += std::to_string(k) + "," + std::to_string(0.1 * (k + 1)) + "\n";
  const std::string f = Write("all.txt", text);
  TFunTable t(f.c_str(), f.c_str());
  ASSERT_TRUE(t.IsValid());
  for (const TPoint2D p : {TPoint2D(0.7f, -0.4f), TPoint2D(-1.1f, 0.9f), TPoint2D(2, 3)}) {
    float r, z;
    ASSERT_TRUE(t.Map(p.x, p.y, r, z));
    // Origin 0 and scale 1 leave x and y as they are, so the stored coefficients can be evaluated
    // directly and compared with Map.
    EXPECT_FLOAT_EQ(r, static_cast<float>(EvalPolynomial2D(MonomialBasis, t.GetCoefR(), p)));
    // Both polynomials come from the same file, so r and z must be equal to the last bit.
    EXPECT_EQ(r, z);
  }
}
