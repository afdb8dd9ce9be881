// The elements of a measured line and a measured circle (two points for the
// line, then three for the circle):
// TSLinCir, the point where the line meets the circle (the one farther along
// the line; the other is kept as a sub-part);
// TSLinCir1, the line-circle distance: the perpendicular from the circle's
// centre to the line, and the point of the circle on it that faces the line.
//
// Sub-parts: after the numbers of the members, each further point gets the
// next number, one per point in list order. TSLinCir (cc, lc = the circle's
// and the line's counts): 1 the circle, 2 the line, 3 .. cc + 2 the circle's
// parts, cc + 3 .. cc + lc + 2 the line's, cc + lc + 3 the second
// intersection point. TSLinCir1 (mc = the point-line base's count): 1 the
// circle, 2 .. cc + 1 its parts, cc + 2 .. cc + mc + 1 the base's parts, then
// cc + mc + 2 + i intersection point i.
#pragma once

#include "elements/LeastCircle.h"
#include "elements/MidElements.h"

class TSLinCir : public TSPoint {
public:
  TSLinCir();
  TSLinCir(const TSLinCir &) = default;
  TSLinCir &operator=(const TSLinCir &) = default;
  ~TSLinCir() override;
  void Draw(TDrawContext &dc) override;
  void MarkMap(TSolidMap &map) override;
  void DrawGL() override;

  int GetType() const override;
  int Measure() override;
  int GetInputCount() const override;
  TSolid *Clone() const override;
  // The element's point record, the line's, the circle's.
  int Save(TBinWriter &out) override;
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // Copies the line part and the circle part (any circle element), then
  // computes; true on success.
  bool Construct(const TSLine &line, const TSCircle &circle);
  // 1, or 2 after the box when the line does not cross the circle.
  int Finish();

  TSLine Line;
  TSLeastCircle Circle;
  TSPoints Cross;
};

class TSLinCir1 : public TSMidPLin {
public:
  TSLinCir1();
  TSLinCir1(const TSLinCir1 &) = default;
  TSLinCir1 &operator=(const TSLinCir1 &) = default;
  ~TSLinCir1() override;
  void Draw(TDrawContext &dc) override;
  void MarkMap(TSolidMap &map) override;
  void DrawGL() override;

  int GetType() const override;
  int Measure() override;
  int GetInputCount() const override;
  std::string GetValueName(int i) const override;
  const char *GetValueFormat(int i) const override;
  double GetValue(int i) const override;
  int GetValueCount() const override;
  TSolid *Clone() const override;
  // The element's point record, the base line's, the circle's.
  int Save(TBinWriter &out) override;
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  bool Construct(const TSLine &line, const TSCircle &circle);
  // The base from the circle's centre and the line, then the circle points
  // on the perpendicular; a centre on the line takes the perpendicular of
  // the line through the centre. Always 1.
  int Finish();

  TSLeastCircle Circle;
  TSPoints Cross;
};
