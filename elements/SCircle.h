// TSCircle: the circle of centre and radius, the base of the fitted circles.
// Its plane normal and plane matrix tell the plane the circle lies in.
#pragma once

#include "elements/SPoint.h"

class TSCircle : public TSolid {
public:
  TSCircle();
  TSCircle(const TSCircle &) = default;
  TSCircle &operator=(const TSCircle &) = default;
  ~TSCircle() override;

  int GetType() const override;
  // The centre from the queue, then the radius from the number input.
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
  // 20 bytes: the centre's point record, then the radius. The circle has no
  // header of its own: loading takes its unit and flag from the centre's.
  int Save(TBinWriter &out) override;
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  int WriteDxf(std::ostream &out) const override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  // Plane matrix := the rotation that turns +Z onto the normal (identity
  // while the normal is (0, 0, 1) within 1e-5).
  void RebuildPlaneMatrix();
  // True when the normal is (0, 0, 1) within 1e-5 in every component.
  bool NormalIsZ() const;

  TSPoint Centre;
  float Radius = 0.0f;
  TPoint3D Normal{0.0f, 0.0f, 1.0f};
  TMatrix PlaneMatrix;

protected:
  // Reads the 20-byte record into centre and radius without touching the
  // element; false on a short or damaged record.
  static bool ReadRecord(TBinReader &in, TSPoint &centre, float &radius);
  // Takes a read record: centre, radius, and the unit and flag of the centre.
  void TakeRecord(const TSPoint &centre, float radius);
};
