// TSLinLinMid: the mid line of two measured lines: the bisector of their
// angle for lines that meet, the centre line for parallel lines. The element
// is the result line; both measured lines are members.
#pragma once

#include "elements/SLine.h"

class TSLinLinMid : public TSLine {
public:
  TSLinLinMid();
  TSLinLinMid(const TSLinLinMid &) = default;
  TSLinLinMid &operator=(const TSLinLinMid &) = default;
  ~TSLinLinMid() override;
  void Draw(TDrawContext &dc) override;
  void MarkMap(TSolidMap &map) override;
  void DrawGL() override;

  int GetType() const override;
  // Four points: the first line's start and end, the second's start and end.
  int Measure() override;
  int GetInputCount() const override;
  TSolid *Clone() const override;
  // The result line's record, then the first and the second line's.
  int Save(TBinWriter &out) override;
  // The three lines as stored; the result is not computed again.
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // The result line from the two lines; always 1.
  int Finish();

  TSLine Line1;
  TSLine Line2;
};
