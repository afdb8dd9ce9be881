// TSPoint: the measured point, and the member type of nearly every other
// element (centres, end points, intersection points, measured point lists).
// It is a TPoint3D first and an element second.
#pragma once

#include <vector>

#include "elements/Solid.h"
#include "foundation/MapArr.h"

class TSPoint : public TPoint3D, public TSolid {
public:
  TSPoint() : TPoint3D(0.0f, 0.0f, 0.0f) {}
  TSPoint(float x_, float y_, float z_) : TPoint3D(x_, y_, z_) {}
  explicit TSPoint(const TPoint3D &p) : TPoint3D(p) {}
  TSPoint(const TSPoint &) = default;
  TSPoint &operator=(const TSPoint &) = default;
  ~TSPoint() override;

  // The coordinates alone.
  TPoint3D Pos() const { return TPoint3D(x, y, z); }
  void SetPos(const TPoint3D &p) {
    x = p.x;
    y = p.y;
    z = p.z;
  }

  int GetType() const override;
  // Pops the first queued point; 2 (coordinates kept) when the queue is empty.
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
  // 16 bytes: header, x, y, z as float32.
  int Save(TBinWriter &out) override;
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  int WriteDxf(std::ostream &out) const override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  // Sets the position to the point and takes it as a measured point.
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
};

using TSPoints = TMapArr<TSPoint>;

// Reads n saved points (an element's point list) into points, each carried
// into unit; false on a short or damaged record.
bool LoadPointList(TBinReader &in, int n, tagUnit unit, std::vector<TSPoint> &points);
