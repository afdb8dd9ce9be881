/*
 * Turns points and lines into a new coordinate frame. Measure() gets the inputs where there are
 * any, stops on a status other than done, and leaves the rest to MakeMatrix(), which sets Origin,
 * Angle and Matrix. Most frames are built on the PosBuf matrix in force at that moment, so the
 * order in which frames are measured and applied matters. Nothing in PosBuf changes until Apply()
 * is called.
 */
#include "elements/Axis.h"

#include "elements/ConstructHelpers.h"
#include "elements/Kernels.h"
#include "foundation/Transform.h"
#include "machine/PosBuf.h"
#include "platform/strtable.h"

// With 1 the reference direction is the Y axis, with any other value the X axis. It is read when a
// matrix is built, so a later change leaves finished matrices alone.
int AxisCountKind = 0;

namespace {

constexpr float kEndPointTolerance = 1e-5f;

// The signed angle of the direction from a to b against the reference.
float AngleOfPoints(const TPoint3D &a, const TPoint3D &b) {
  return AngleToReference(QuietLine(TSPoint(a), TSPoint(b)));
}

}  // namespace

TPoint3D AxisReference() {
  return AxisCountKind == 1 ? TPoint3D(0.0f, 1.0f, 0.0f) : TPoint3D(1.0f, 0.0f, 0.0f);
}

float AngleToReference(const TSLine &line) {
  const TSLine reference = QuietLine(TSPoint(0.0f, 0.0f, 0.0f), TSPoint(AxisReference()));
  return LineAngle(line, reference);
}

// --- TSAxis -----------------------------------------------------------------

TSAxis::TSAxis() : Matrix(4, 4) { Matrix.Identity(); }

TSAxis::~TSAxis() = default;

int TSAxis::Apply() {
  // Replaces the PosBuf matrix and does not multiply onto it, since BuildMatrix() has already
  // taken the earlier one in.
  PosBufSetMatrix(Matrix);
  return 1;
}

void TSAxis::BuildMatrix(const TPoint3D &origin, float angle) {
  Angle = angle;
  // The factors act from left to right: the frame so far, the shift of the origin to zero, then
  // the turn back by the angle. An origin at (10, 5) goes to (0, 0) and stays there in the turn;
  // turning first would carry it elsewhere.
  Matrix = PosBufGetMatrix() * TranslateMatrix(-origin.x, -origin.y, -origin.z) *
           RotateZMatrix(-angle);
}

// --- TSAxisTriXY ------------------------------------------------------------

TSAxisTriXY::~TSAxisTriXY() = default;

int TSAxisTriXY::GetType() const { return stAxisTriXY; }

int TSAxisTriXY::Measure() {
  int status = P.Measure();
  if (status == kMeasureDone) status = BaseLine.Measure();
  if (status != kMeasureDone) return status;
  // The foot of the perpendicular only for a point beside the line's ends: a
  // point at an end is the origin itself, with no box about coincident points.
  if (!IsEndPoint()) Finish();
  return MakeMatrix();
}

bool TSAxisTriXY::IsEndPoint() const {
  return IsEqual3D(P.Pos(), BaseLine.Start.Pos(), kEndPointTolerance) ||
         IsEqual3D(P.Pos(), BaseLine.End.Pos(), kEndPointTolerance);
}

int TSAxisTriXY::MakeMatrix() {
  // The same test as in Measure(), so Q is taken only where Finish() has run. Keep the two in
  // step.
  Origin = IsEndPoint() ? P : Q;
  BuildMatrix(Origin.Pos(), AngleToReference(BaseLine));
  return 1;
}

// --- TSAxisTriOrg -----------------------------------------------------------

TSAxisTriOrg::~TSAxisTriOrg() = default;

int TSAxisTriOrg::GetType() const { return stAxisTriOrg; }

int TSAxisTriOrg::Measure() {
  int status = P.Measure();
  if (status == kMeasureDone) status = BaseLine.Measure();
  if (status != kMeasureDone) return status;
  Finish();  // the point-line values, kept current
  return MakeMatrix();
}

int TSAxisTriOrg::MakeMatrix() {
  // The point itself is the origin even when it lies off the line; BaseLine gives only the
  // direction.
  Origin = P;
  BuildMatrix(Origin.Pos(), AngleToReference(BaseLine));
  return 1;
}

// --- TSAxisMidPP ------------------------------------------------------------

TSAxisMidPP::~TSAxisMidPP() = default;

int TSAxisMidPP::GetType() const { return stAxisMidPP; }

int TSAxisMidPP::Measure() {
  const int status = TSMidPP::Measure();
  if (status != kMeasureDone) return status;
  // Two equal points have no direction to turn the frame onto.
  if (Length < 1e-10f) {
    ShowError("ERROR", LoadStr(sidSamePoints));
    return kMeasureNone;
  }
  return MakeMatrix();
}

int TSAxisMidPP::MakeMatrix() {
  Origin = static_cast<const TSPoint &>(*this);
  // The direction runs from P1 to P2, so swapping the points turns the frame by half a turn.
  BuildMatrix(Origin.Pos(), AngleOfPoints(P1.Pos(), P2.Pos()));
  return 1;
}

// --- TSAxisLinLin -----------------------------------------------------------

TSAxisLinLin::~TSAxisLinLin() = default;

int TSAxisLinLin::GetType() const { return stAxisLinLin; }

int TSAxisLinLin::Measure() {
  const int status = TSLinLin::Measure();
  if (status != kMeasureDone) return status;
  return MakeMatrix();
}

int TSAxisLinLin::MakeMatrix() {
  Origin = static_cast<const TSPoint &>(*this);
  // Line1 alone sets the direction, so the order of the two lines matters.
  BuildMatrix(Origin.Pos(), AngleToReference(Line1));
  return 1;
}

// --- TSAxisTranslate --------------------------------------------------------

TSAxisTranslate::~TSAxisTranslate() = default;

int TSAxisTranslate::GetType() const { return stAxisTranslate; }

int TSAxisTranslate::Measure() {
  const int status = TSPoint::Measure();
  if (status != kMeasureDone) return status;
  return MakeMatrix();
}

int TSAxisTranslate::MakeMatrix() {
  Origin = static_cast<const TSPoint &>(*this);
  // Angle 0 leaves the axes parallel to those of the frame so far.
  BuildMatrix(Origin.Pos(), 0.0f);
  return 1;
}

// --- TSAxisRotate -----------------------------------------------------------

TSAxisRotate::~TSAxisRotate() = default;

int TSAxisRotate::GetType() const { return stAxisRotate; }

int TSAxisRotate::Measure() {
  const int status = TSLine::Measure();
  if (status != kMeasureDone) return status;
  return MakeMatrix();
}

int TSAxisRotate::MakeMatrix() {
  const TPoint3D s = Start.Pos();
  // The reference starts at the line's own start point, so both lines share that point.
  const TSLine reference = QuietLine(Start, TSPoint(s + AxisReference()));
  Angle = LineAngle(*this, reference);
  Origin = TSPoint(0.0f, 0.0f, 0.0f);
  // Turns about the start point: shift it to zero, turn, shift back. A start at (10, 0) is still
  // at (10, 0) afterwards. The last factor sets this apart from BuildMatrix(), which would leave
  // that point at zero.
  Matrix = PosBufGetMatrix() * TranslateMatrix(-s.x, -s.y, -s.z) * RotateZMatrix(-Angle) *
           TranslateMatrix(s.x, s.y, s.z);
  return 1;
}

// --- TSAxisOringe -----------------------------------------------------------

TSAxisOringe::~TSAxisOringe() = default;

int TSAxisOringe::GetType() const { return stAxisOringe; }

int TSAxisOringe::Measure() { return MakeMatrix(); }

int TSAxisOringe::MakeMatrix() {
  Origin = TSPoint(0.0f, 0.0f, 0.0f);
  Angle = 0.0f;
  // Built without PosBufGetMatrix(), so applying it drops all the frames set before.
  Matrix = TMatrix(4, 4);
  Matrix.Identity();
  return 1;
}
