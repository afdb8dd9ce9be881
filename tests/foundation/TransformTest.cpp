/*
 * Checks the matrices that move, turn and scale points, and the preset view rotations built on
 * them. Points are row vectors, so in a product the left matrix acts first, and a result is
 * divided by its fourth value when there is a nonzero one. Most checks send a known point through
 * a matrix and compare coordinates; others compare whole matrices element by element.
 */
#include <gtest/gtest.h>

#include "foundation/Transform.h"

namespace {
void ExpectPoint(const TPoint3D &p, float x, float y, float z, float tol = 1e-6f) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}
void ExpectSame(const TMatrix &a, const TMatrix &b, double tol = 1e-7) {
  // A failed ASSERT leaves this helper, so matrices of different sizes are never indexed below;
  // the calling test still goes on.
  ASSERT_EQ(a.GetRows(), b.GetRows());
  ASSERT_EQ(a.GetCols(), b.GetCols());
  for (int r = 0; r < a.GetRows(); ++r)
    for (int c = 0; c < a.GetCols(); ++c) EXPECT_NEAR(a[r][c], b[r][c], tol) << r << "," << c;
}
constexpr float kHalfPi = 1.5707964f;
}  // namespace

// The last case pins the order: (1, 0, 0) turns to (0, 1, 0) and then moves to (5, 1, 0). Moving
// first would give (6, 0, 0) and then (0, 6, 0).
TEST(Transform, ElementaryTransformsOnRowVectors) {
  struct Case {
    const char *name;
    TMatrix m;
    TPoint3D in, out;
  } cases[] = {
      {"translate", TranslateMatrix(10, 0, 0), {1, 2, 3}, {11, 2, 3}},
      {"rotate z", RotateZMatrix(kHalfPi), {1, 0, 0}, {0, 1, 0}},
      {"rotate x", RotateXMatrix(kHalfPi), {0, 1, 0}, {0, 0, 1}},
      {"rotate y", RotateYMatrix(kHalfPi), {0, 0, 1}, {1, 0, 0}},
      {"scale", ScaleMatrix(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
      {"rotate then move", RotateZMatrix(kHalfPi) * TranslateMatrix(5, 0, 0), {1, 0, 0}, {5, 1, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPoint(TransformPoint(c.in, c.m), c.out.x, c.out.y, c.out.z);
  }
}

TEST(Transform, HomogeneousDivision) {
  TMatrix m(4, 4);
  m.Identity();
  m[3][3] = 2;  // w = 2
  ExpectPoint(TransformPoint(TPoint3D(2, 4, 6), m), 1, 2, 3);
  // A zero w must not be divided by, so the coordinates come back as they are.
  m[3][3] = 0;  // w = 0: undivided
  ExpectPoint(TransformPoint(TPoint3D(2, 4, 6), m), 2, 4, 6);
  TMatrix three(3, 3);
  three.Identity();
  // Row 0, column 1 adds x to y: 2 + 1 = 3.
  three[0][1] = 1;  // a 3x3 matrix: no fourth value, no division
  ExpectPoint(TransformPoint(TPoint3D(1, 2, 3), three), 1, 3, 3);
  TPoint3D p(1, 2, 3);
  TransformPointSelf(p, TranslateMatrix(0, 0, -3));
  ExpectPoint(p, 1, 2, 0);
}

TEST(Transform, AxisRotation) {
  // The axis has length 5 yet gives the plain Z rotation, so its length must not scale the result.
  ExpectSame(RotateAxisMatrix(TPoint3D(0, 0, 5), 0.7f), RotateZMatrix(0.7f));
  ExpectSame(RotateAxisMatrix(TPoint3D(1, 0, 0), -1.1f), RotateXMatrix(-1.1f));
  ExpectSame(RotateAxisMatrix(TPoint3D(0, 2, 0), 0.3f), RotateYMatrix(0.3f));
  // About the space diagonal by 120 degrees: x -> y -> z -> x.
  ExpectPoint(TransformPoint(TPoint3D(1, 0, 0), RotateAxisMatrix(TPoint3D(1, 1, 1), 2.0943952f)),
              0, 1, 0, 1e-6f);
}

TEST(Transform, ViewPresets) {
  TMatrix id(4, 4);
  id.Identity();
  ExpectSame(GetFigKindMatrix(Top), id);
  ExpectPoint(TransformPoint(TPoint3D(0, 1, 0), GetFigKindMatrix(Front)), 0, 0, -1);
  // The end marker is not a preset: its matrix falls back to identity, while its angles are null,
  // which callers must check before indexing.
  ExpectSame(GetFigKindMatrix(fgMax), id);
  EXPECT_EQ(GetFigKindAngles(fgMax), nullptr);
  EXPECT_FLOAT_EQ(GetFigKindAngles(Equal2C)[1], 29.52f);
  // Each preset is a pure rotation: lengths are kept.
  for (int k = Front; k < fgMax; ++k)
    EXPECT_NEAR(Length3D(TransformPoint(TPoint3D(1, 2, 3), GetFigKindMatrix(k))),
                Length3D(TPoint3D(1, 2, 3)), 1e-5f)
        << k;
}

// Presets turning about two axes: X first, then Y, then Z (row vectors), so
// swapped rows or a product in the other order give other points.
TEST(Transform, ViewPresetsAboutSeveralAxes) {
  // The input has three different magnitudes, so a swapped axis or a lost sign shows up in the
  // result.
  const struct {
    int kind;
    float x, y, z;  // (1, 2, 3) seen in the preset
  } cases[] = {{Rear, -1, -3, -2},
               {YXEqualA, -1.841446f, -0.098782f, 3.255659f},
               {ZXEqualA, -0.208630f, -1.622843f, 3.364945f},
               {Equal2A, -0.891332f, 0.468127f, 3.603662f}};
  for (const auto &c : cases)
    ExpectPoint(TransformPoint(TPoint3D(1, 2, 3), GetFigKindMatrix(c.kind)), c.x, c.y, c.z, 2e-5f);
}
