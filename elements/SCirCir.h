// TSCirCir: the intersection point of two measured circles (three points
// each). The element's point is the crossing on the left of the direction
// from the first centre to the second; the other crossing is a sub-part.
//
// Sub-parts (c1, c2 = the circles' counts): 1 the first circle, 2 the second,
// 3 .. c1 + 2 the first circle's parts, c1 + 3 .. c1 + c2 + 2 the second's,
// c1 + c2 + 3 the second intersection point (numbered after the members, as
// the line-circle intersection does). GetPartCount is therefore c1 + c2 + 3
// while the element holds its two intersection points, one more than the
// members alone (c1 + c2 + 2), so that every number stays within the count.
#pragma once

#include "elements/LeastCircle.h"

class TSCirCir : public TSPoint {
public:
  TSCirCir();
  TSCirCir(const TSCirCir &) = default;
  TSCirCir &operator=(const TSCirCir &) = default;
  ~TSCirCir() override;
  void Draw(TDrawContext &dc) override;
  void MarkMap(TSolidMap &map) override;
  void DrawGL() override;

  int GetType() const override;
  int Measure() override;
  int GetInputCount() const override;
  TSolid *Clone() const override;
  // The element's point record, the first circle's, the second's.
  int Save(TBinWriter &out) override;
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // Copies the circle parts (any circle elements), then computes.
  bool Construct(const TSCircle &first, const TSCircle &second);
  // 1, or 2 after the box when the circles do not meet.
  int Finish();

  TSLeastCircle Circle1;
  TSLeastCircle Circle2;
  TSPoints Cross;
};
