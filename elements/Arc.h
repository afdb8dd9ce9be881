// TSArc: the least-squares arc: a regression circle with the angle of every
// measured point about the centre, the direction the points run in and the
// angle swept from the first to the last point.
#pragma once

#include "elements/LeastCircle.h"

// Brings an angle into 0 .. 2 pi (held as a float after each step).
float NormAngle(float a);

class TSArc : public TSLeastCircle {
public:
  explicit TSArc(int count = 3);
  TSArc(const TSArc &) = default;
  TSArc &operator=(const TSArc &) = default;
  ~TSArc() override;

  int GetType() const override;
  int Measure() override;
  int GetInputCount() const override;
  const char *GetValueText(int i) const override;
  std::string GetValueName(int i) const override;
  const char *GetValueFormat(int i) const override;
  double GetValue(int i) const override;
  int GetValueCount() const override;
  void Draw(TDrawContext &dc) override;
  void MarkMap(TSolidMap &map) override;
  void DrawGL() override;
  TSolid *Clone() const override;
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  // A DXF ARC running counter-clockwise from its start to its end angle.
  int WriteDxf(std::ostream &out) const override;
  // The box of the measured points alone.
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;

  // Angles, Direction and ArcAngle from the points and the centre (at least
  // three points; fewer leave them as they are).
  void CountArcAngles();

  TFloats Angles;
  std::int16_t Direction = 0;  // 1 counter-clockwise, 0 clockwise
  float ArcAngle = 0.0f;       // radians, 0 .. 2 pi
};
