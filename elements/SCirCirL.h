// TSCirCirL: the line through the centres of two measured circles, with the
// long distance (centre distance plus both radii) and the short distance
// (centre distance minus both radii, negative when the circles overlap).
#pragma once

#include "elements/LeastCircle.h"
#include "elements/SLine.h"

class TSCirCirL : public TSLine {
public:
  TSCirCirL();
  TSCirCirL(const TSCirCirL &) = default;
  TSCirCirL &operator=(const TSCirCirL &) = default;
  ~TSCirCirL() override;
  void Draw(TDrawContext &dc) override;
  void MarkMap(TSolidMap &map) override;
  void DrawGL() override;

  int GetType() const override;
  // Two regression circles of MinInputNoCircle points each (the second is
  // measured whatever the first gave), then the line.
  int Measure() override;
  int GetInputCount() const override;
  std::string GetValueName(int i) const override;
  const char *GetValueFormat(int i) const override;
  double GetValue(int i) const override;
  int GetValueCount() const override;
  TSolid *Clone() const override;
  // The line's record, int16 M, M regression-circle records.
  int Save(TBinWriter &out) override;
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // The line from centre 1 to centre 2 and the two distances; false with
  // fewer than two circles.
  bool CountLine();

  TSLeastCircles Circles;
  float LongDistance = 0.0f;
  float ShortDistance = 0.0f;
};
