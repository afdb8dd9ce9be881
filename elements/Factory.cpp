/*
 * Turns a type code into a new element, and answers questions about a code by making an element
 * briefly and asking it. CreateSolid wraps Make, whose switch ties codes to classes; the two
 * queries call it with count 0 and let a unique_ptr free the result. The rest serves two classes:
 * a point that adds spherical values to its base's list, and a three-point circle that lists what
 * TSCircle lists.
 */
#include "elements/Factory.h"

#include <memory>
#include <new>

#include "elements/Arc.h"
#include "elements/Axis.h"
#include "elements/Curve.h"
#include "elements/MidElements.h"
#include "elements/SCirCir.h"
#include "elements/SCirCirL.h"
#include "elements/SIILine.h"
#include "elements/SLinCir.h"
#include "elements/SLinLin.h"
#include "elements/SLinLinMid.h"
#include "elements/SPointCir.h"
#include "elements/SRectangle.h"
#include "elements/SSum.h"
#include "elements/SolidObj.h"
#include "elements/Sphere.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kCurveSegments = 200;

// Only 0 is replaced: with a fallback of 3, 0 gives 3 and 7 stays 7.
int CountOr(int n, int fallback) { return n != 0 ? n : fallback; }

TSolid *Make(int type, int n) {
  switch (type) {
    case stSolid: return new TSolid();
    case stPoint: return new TSPoint1();
    case stMidPP: return new TSMidPP();
    case stMidPLin: return new TSMidPLin();
    case stCircle: return new TSCircle();
    case stLeastCircle: return new TSLeastCircle(CountOr(n, 3));
    case stCirCir: return new TSCirCir();
    case stLine: return new TSLine();
    case stLinLin: return new TSLinLin();
    case stLinCir: return new TSLinCir();
    case stArc: return new TSArc(CountOr(n, 3));
    case stSum: return new TSSum();
    case stRectangle: return new TSRectangle();
    case stCirCirL: return new TSCirCirL();
    // Method and parameter come from the curve module's setting; the 4 and
    // 10 passed are not used.
    case stBSpline: return new TSBSpline(CountOr(n, 5), 0, 4, 10, kCurveSegments);
    case stCircleP3: return new TSCircleP3();
    case stLeastLine: return new TSLeastLine(CountOr(n, 5), kCurveSegments);
    case stSphere: return new TSSphere(CountOr(n, 4));
    case stPointCir: return new TSPointCir();
    case stLinCir1: return new TSLinCir1();
    case stIILine: return new TSIILine();
    case stLinLinMid: return new TSLinLinMid();
    case stAxisTriXY: return new TSAxisTriXY();
    case stAxisTriOrg: return new TSAxisTriOrg();
    case stAxisMidPP: return new TSAxisMidPP();
    case stAxisLinLin: return new TSAxisLinLin();
    case stAxisTranslate: return new TSAxisTranslate();
    case stAxisRotate: return new TSAxisRotate();
    case stAxisOringe: return new TSAxisOringe();
    case stSolidObj: return new TSolidObj();
    default: return nullptr;
  }
}

}  // namespace

// Running out of memory also gives null, so a null result does not by itself mean an unknown code.
TSolid *CreateSolid(int type, int n) {
  try {
    return Make(type, n);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

int InputCountOfType(int type) {
  std::unique_ptr<TSolid> e(CreateSolid(type, 0));
  return e ? e->GetInputCount() : 0;
}

std::string MethodNameOfType(int type) {
  std::unique_ptr<TSolid> e(CreateSolid(type, 0));
  return e ? e->GetMethodName() : std::string();
}

// --- TSPoint1 ---------------------------------------------------------------

TSPoint1::~TSPoint1() = default;

const char *TSPoint1::GetValueText(int i) const {
  if (i < 0 || i >= GetValueCount()) return nullptr;
  // X, Y, Z and the distance are plain numbers; only 4 and 5 are angles.
  if (i < 4) return ValueTextResult(GenericValueText(i));
  // The listed degrees back to radians for the angle text.
  const float radians = static_cast<float>(GetValue(i) * (1.0 / 180.0) * kPi);
  // A listed 90 arrives here as about 1.5708.
  return ValueTextResult(AngleValueText(i, radians));
}

std::string TSPoint1::GetValueName(int i) const {
  switch (i) {
    case 3: return "R ";
    case 4: return "A ";
    case 5: return "T ";
    default: return TSPoint::GetValueName(i);
  }
}

double TSPoint1::GetValue(int i) const {
  if (i < 3) return TSPoint::GetValue(i);
  // The result is a triple, not a position: x holds the distance, y and z the two angles in
  // radians.
  const TPoint3D s = ToSpherical(Pos());
  const double toDegrees = 180.0 * (1.0 / kPi);
  switch (i) {
    case 3: return s.x;
    case 4: return s.y * toDegrees;
    case 5: return s.z * toDegrees;
    default: return 0.0;
  }
}

// This count bounds GetValueText, so it must change together with the cases in GetValueName and
// GetValue.
int TSPoint1::GetValueCount() const { return 6; }

// --- TSCircleP3 -------------------------------------------------------------

TSCircleP3::~TSCircleP3() = default;

int TSCircleP3::GetType() const { return stCircleP3; }

// Matches the 3 that the constructor passes to its base, and is what InputCountOfType reports for
// this code.
int TSCircleP3::GetInputCount() const { return 3; }

// This and the next three name TSCircle outright, passing over the direct base TSLeastCircle. They
// belong together: the count, names, formats and values must all index the same list.
std::string TSCircleP3::GetValueName(int i) const { return TSCircle::GetValueName(i); }

const char *TSCircleP3::GetValueFormat(int i) const { return TSCircle::GetValueFormat(i); }

double TSCircleP3::GetValue(int i) const { return TSCircle::GetValue(i); }

int TSCircleP3::GetValueCount() const { return TSCircle::GetValueCount(); }
