// TSLine: the line through two measured points, base of the curve and line
// kinds and member of every element built from lines. It keeps its measured
// points, its 3D and XY lengths and the XY equation a x + b y = c.
#pragma once

#include <vector>

#include "elements/SPoint.h"

class TSLine : public TSolid {
public:
  TSLine();
  // From two points (copies of both, coordinates and element fields); shows
  // the coincident-points box when they meet.
  TSLine(const TSPoint &p1, const TSPoint &p2);
  // From the XY equation a x + b y = c, through two chosen points at z = 0.
  TSLine(float a_, float b_, float c_);
  TSLine(const TSLine &) = default;
  TSLine &operator=(const TSLine &) = default;
  ~TSLine() override;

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
  // Header, int16 n, n point records.
  int Save(TBinWriter &out) override;
  // Every point read is converted into the line's unit, so the lengths are
  // right whatever unit the points were saved in. A record of fewer than two
  // points is damaged.
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  int WriteDxf(std::ostream &out) const override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // End becomes a copy of the point, which is appended to the points.
  virtual int AddPoint(TSPoint p);

  // Lengths and equation from start and end; 2 after the box when they are
  // less than 1e-10 apart.
  int Finish();

  TSPoint Start;
  TSPoint End;
  TSPoints Points;
  float Length = 0.0f;
  float XYLength = 0.0f;
  float a = 0.0f, b = 0.0f, c = 0.0f;

protected:
  // Reads a line record into header and points without touching the line.
  static bool ReadRecord(TBinReader &in, tagUnit &unit, std::int16_t &degUnit,
                         std::vector<TSPoint> &points);
};

using TSLines = TMapArr<TSLine>;

// The perpendicular from P onto L in the XY plane.
TSLine PerpendicularLine(const TSLine &L, const TSPoint &P);
