// TSBSpline: the curve through measured points, computed by the curve module
// with the element's own method and parameter; its start and end are the
// first and last curve point, its length the length of the curve, and it
// keeps the enclosed area with the centroid and the largest deviations of the
// measured points on either side of the chord. TSLeastLine: the multi-point
// line, a curve fixed to the straight-line method (2, parameter 0).
#pragma once

#include "elements/LeastCircle.h"
#include "elements/SLine.h"

class TSBSpline : public TSLine, public TSLeast {
public:
  // With useGiven 0 the method and parameter are the curve module's current
  // ones and the two arguments are not used.
  TSBSpline(int pointCount, int useGiven, int method, int param, int segments);
  TSBSpline(const TSBSpline &) = default;
  TSBSpline &operator=(const TSBSpline &) = default;
  ~TSBSpline() override;

  int GetType() const override;
  // Takes PointCount points from the queue, then computes.
  int Measure() override;
  int GetInputCount() const override;
  std::string GetValueName(int i) const override;
  const char *GetValueFormat(int i) const override;
  double GetValue(int i) const override;
  int GetValueCount() const override;
  void Draw(TDrawContext &dc) override;
  void MarkMap(TSolidMap &map) override;
  void DrawGL() override;
  TSolid *Clone() const override;
  // Header, int16 n, n point records, int16 method, int16 parameter.
  int Save(TBinWriter &out) override;
  // Reads the record, then SetMethod (which makes the method and parameter
  // the module's current ones).
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  // Converts the measured points and the line part, then computes again.
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  int WriteDxf(std::ostream &out) const override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;
  int AddPoint(TSPoint p) override;

  // Clamps and makes method and parameter current, stores them, computes.
  virtual int SetMethod(int method, int param);
  virtual double CountArea();
  virtual void CountDeviation();

  // The curve from the measured points: 1, or 2 with fewer than two points or
  // when the curve method fails.
  int Finish();
  // n curve points through the measured points by the current method.
  int CountCurvePoints(const TSPoints &points, int n, TPoints3D &curve);
  // Method 2 with parameter 0: the element is shown and written as a line.
  bool IsStraight() const { return Method == 2 && Param == 0; }

  std::int16_t PointCount;
  std::int16_t Param;
  std::int16_t Method;
  std::int16_t SegmentCount;
  TPoints3D CurvePoints;
  double Area = 0.0;
  TSPoint Centroid;
  float RightDeviation = 0.0f;
  float LeftDeviation = 0.0f;
};

class TSLeastLine : public TSBSpline {
public:
  TSLeastLine(int pointCount, int segments);
  TSLeastLine(const TSLeastLine &) = default;
  TSLeastLine &operator=(const TSLeastLine &) = default;
  ~TSLeastLine() override;

  int GetType() const override;
  void Draw(TDrawContext &dc) override;
  void MarkMap(TSolidMap &map) override;
  void DrawGL() override;
  int PastRead(int part) override;
};
