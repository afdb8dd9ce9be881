/*
 * Fits a sphere to the points and derives the radius range from it. Measure takes queued points
 * and Load reads stored ones; both then run CountSphere, which sets Centre and Radius before
 * measuring distances from them.
 */
#include "elements/Sphere.h"

#include "elements/Fit.h"

TSSphere::TSSphere(int count) : TSLeastCircle(count) {}

TSSphere::~TSSphere() = default;

int TSSphere::GetType() const { return stSphere; }

int TSSphere::Measure() {
  const int status = TakePoints();
  if (status != kMeasureDone) return status;
  return CountSphere();
}

int TSSphere::GetInputCount() const { return MinInputNoSphere; }

int TSSphere::CountSphere() {
  const TPoints3D pts = PointCoordinates();
  float cx, cy, cz, r;
  // Results go to locals first, so a failed fit leaves Centre and Radius unchanged.
  if (!FitSphere(pts, &cx, &cy, &cz, &r)) {
    ShowError("錯誤", "資料有誤 !!!\n無法找出此球 !!!");
    return kMeasureNone;
  }
  Centre.x = cx;
  Centre.y = cy;
  Centre.z = cz;
  Radius = r;
  CountRadiusRange();
  RebuildPlaneMatrix();
  return kMeasureDone;
}

int TSSphere::Load(TBinReader &in) {
  if (!ReadLeastRecord(in)) return 0;
  CountSphere();
  // After a failed fit CountSphere returns early, so this call still sets the range, from the
  // centre already held.
  CountRadiusRange();
  return 1;
}

void TSSphere::CountRadiusRange() {
  float mx = -1e20f, mn = 1e20f;
  for (int k = 0; k < Points.GetCount(); ++k) {
    const float d = Length3D(Points.GetItems()[k].Pos() - Centre.Pos());
    if (d > mx) mx = d;
    if (d < mn) mn = d;
  }
  MaxRadius = mx;
  MinRadius = mn;
}
