// TSLinLin: the intersection point of two measured lines and the signed angle
// between them. The element is the point; both lines are kept as members.
#pragma once

#include "elements/SLine.h"

class TSLinLin : public TSPoint {
public:
  TSLinLin();
  // Copies both lines and computes at once (the box shows on parallel lines).
  TSLinLin(const TSLine &lineA, const TSLine &lineB);
  TSLinLin(const TSLinLin &) = default;
  TSLinLin &operator=(const TSLinLin &) = default;
  ~TSLinLin() override;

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
  // The point record, then line 1's and line 2's records.
  int Save(TBinWriter &out) override;
  // Restores the point as stored and recomputes the angle only.
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // Copies both lines (every field), then computes; true on success.
  bool Construct(const TSLine &lineA, const TSLine &lineB);
  // The point and angle from the two lines; 2 after the box when parallel.
  int Compute();

  TSLine Line1;
  TSLine Line2;
  float Angle = 0.0f;  // LineAngle (line 2, line 1), radians
};
