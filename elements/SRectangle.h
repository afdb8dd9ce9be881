// TSRectangle: the centre, width and height of a rectangle from five edge
// points, two on a first edge and one on each of the others, taken in order
// around it. The corners are the feet of perpendiculars dropped from edge to
// edge, so the result is a true rectangle; the centre is the crossing of its
// diagonals.
#pragma once

#include "elements/SLinLin.h"

class TSRectangle : public TSolid {
public:
  TSRectangle();
  TSRectangle(const TSRectangle &) = default;
  TSRectangle &operator=(const TSRectangle &) = default;
  ~TSRectangle() override;
  void Draw(TDrawContext &dc) override;
  void MarkMap(TSolidMap &map) override;
  void DrawGL() override;

  int GetType() const override;
  int Measure() override;
  int GetInputCount() const override;
  const char *GetValueText(int i) const override;
  std::string GetValueName(int i) const override;
  const char *GetValueFormat(int i) const override;
  double GetValue(int i) const override;
  int GetValueCount() const override;
  TSolid *Clone() const override;
  // Header, int16 N, N point records.
  int Save(TBinWriter &out) override;
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  // A DXF POINT at the centre.
  int WriteDxf(std::ostream &out) const override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // Corners, sides, width, height and centre from the first five points: 1,
  // or 2 when two points meet, a side is shorter than 1e-10 or the diagonals
  // do not cross.
  int CountRectangle();

  TSLinLin Centre;  // point: the centre; lines: diagonals K1-K3 and K2-K4
  TSLines Sides;    // A (K4-K1), B (K1-K2), C (K2-K3), D (K3-K4)
  TSPoints Points;  // P0 .. P4 as taken
  float Width = 0.0f;
  float Height = 0.0f;
};
