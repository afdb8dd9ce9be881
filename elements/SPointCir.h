// TSPointCir: the tangent from a measured point to a measured circle. Both
// tangents are kept; the element itself is the first, a line from the tangent
// point on the circle to the point.
//
// Sub-parts (c = the circle's count): 1 the circle, 2 the point, 3 .. c + 2
// the circle's own parts; then the end points of the tangents, two numbers
// per tangent in list order: c + 3 and c + 4 the element's own start and end
// (those of the first tangent), c + 5 and c + 6 the second tangent's start
// and end. GetPartCount is 2 + c + 2 per tangent.
#pragma once

#include "elements/LeastCircle.h"
#include "elements/SLine.h"

class TSPointCir : public TSLine {
public:
  TSPointCir();
  TSPointCir(const TSPointCir &) = default;
  TSPointCir &operator=(const TSPointCir &) = default;
  ~TSPointCir() override;
  void Draw(TDrawContext &dc) override;
  void MarkMap(TSolidMap &map) override;
  void DrawGL() override;

  int GetType() const override;
  // One point, then the circle's points.
  int Measure() override;
  int GetInputCount() const override;
  TSolid *Clone() const override;
  // The line part's record, the point's, the circle's.
  int Save(TBinWriter &out) override;
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // Copies both completely, then computes; true on success.
  bool Construct(const TSPoint &point, const TSLeastCircle &circle);
  // Both tangents; 2 after the box when the point lies inside or on the
  // circle.
  int Compute();

  TSPoint Point;
  TSLeastCircle Circle;
  TSLines Tangents;
};
