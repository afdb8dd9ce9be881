// TSIILine: the distance of two (nominally parallel) multi-point lines: the
// mean, the largest and the smallest XY distance of every measured point of
// each line from the other line.
#pragma once

#include "elements/Curve.h"

class TSIILine : public TSolid {
public:
  TSIILine();
  TSIILine(const TSIILine &) = default;
  TSIILine &operator=(const TSIILine &) = default;
  ~TSIILine() override;
  void Draw(TDrawContext &dc) override;
  void MarkMap(TSolidMap &map) override;
  void DrawGL() override;

  int GetType() const override;
  // Line A takes its points, then line B; then the distances.
  int Measure() override;
  int GetInputCount() const override;
  // "name" directly followed by the value with five decimals.
  const char *GetValueText(int i) const override;
  std::string GetValueName(int i) const override;
  const char *GetValueFormat(int i) const override;
  double GetValue(int i) const override;
  int GetValueCount() const override;
  TSolid *Clone() const override;
  // Header, line A's record, line B's record.
  int Save(TBinWriter &out) override;
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // Copies both lines completely, then computes; true on success.
  bool Construct(const TSLeastLine &line1, const TSLeastLine &line2);
  // The three distances; 2 without a box when a line has fewer than two
  // measured points.
  int Compute();

  TSLeastLine LineA;
  TSLeastLine LineB;
  float Mean = 0.0f;
  float Largest = -1e20f;
  float Smallest = 1e20f;
};
