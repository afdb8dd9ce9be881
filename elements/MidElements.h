// The midpoint elements: TSMidPLin, the midpoint between a point and its foot
// on a line, with the point's distances from and along the line and its angle
// seen from the line's start; TSMidPP, the midpoint of two points and their
// distance. Both are point elements: the element's own point is the midpoint.
#pragma once

#include "elements/SLine.h"

class TSMidPLin : public TSPoint {
public:
  TSMidPLin();
  // From a point and a line (copies of both), computed at once.
  TSMidPLin(const TSPoint &point, const TSLine &line);
  TSMidPLin(const TSMidPLin &) = default;
  TSMidPLin &operator=(const TSMidPLin &) = default;
  ~TSMidPLin() override;

  int GetType() const override;
  // P, then the base line's start and end point, then the computation.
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
  // Own point, P, the base line, Q.
  int Save(TBinWriter &out) override;
  // Own point and Q as stored; the helper lines, V, H and the angle again.
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // Foot, own point, helper lines, V, H and angle from P and the base line;
  // always 1. A point on the line or at its start is a valid measurement:
  // the helper lines of zero length are made without a box.
  int Finish();

  TSPoint P;               // the measured point
  TSPoint Q;               // its foot on the base line
  TSLine BaseLine;         // the measured line
  TSLine StartLine;        // base line's start to P
  TSLine Perpendicular;    // Q to P
  float H = 0.0f;          // XY distance of Q from the base line's start
  float V = 0.0f;          // XY distance of P from Q
  float Angle = 0.0f;      // LineAngle (start line, base line), radians

protected:
  // The helper lines, V, H and the angle from P, Q and the base line.
  void RebuildFromFoot();
};

class TSMidPP : public TSPoint {
public:
  TSMidPP();
  TSMidPP(const TSMidPP &) = default;
  TSMidPP &operator=(const TSMidPP &) = default;
  ~TSMidPP() override;

  int GetType() const override;
  int Measure() override;
  int GetInputCount() const override;
  const char *GetValueText(int i) const override;
  std::string GetValueName(int i) const override;
  const char *GetValueFormat(int i) const override;
  double GetValue(int i) const override;
  int GetValueCount() const override;
  void MarkMap(TSolidMap &map) override;
  TSolid *Clone() const override;
  // 48 bytes: own point, P1, P2.
  int Save(TBinWriter &out) override;
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // Own point = (P1 + P2) / 2, length = |P2 - P1|; always 1.
  int Finish();

  TSPoint P1;
  TSPoint P2;
  float Length = 0.0f;
};
