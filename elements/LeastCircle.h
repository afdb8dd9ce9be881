// TSLeastCircle: the least-squares circle through measured points. A plane is
// fitted through the points, the points are turned parallel to XY, the circle
// is fitted there and turned back; the normal of the plane is kept. Base of
// the sphere and the arc, and member of the circle constructions.
#pragma once

#include "elements/SCircle.h"

// Marker base of the fitted elements.
struct TSLeast {};

class TSLeastCircle : public TSCircle, public TSLeast {
public:
  explicit TSLeastCircle(int count = 3);
  TSLeastCircle(const TSLeastCircle &) = default;
  TSLeastCircle &operator=(const TSLeastCircle &) = default;
  ~TSLeastCircle() override;

  int GetType() const override;
  // Takes PointCount points from the queue, then fits.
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
  // The circle record, int16 N, N point records.
  int Save(TBinWriter &out) override;
  // Reads the record and fits again from the points; a failed fit keeps the
  // centre and radius read.
  int Load(TBinReader &in) override;
  void Transform(const TMatrix &m) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;
  TPoint3D GetMax() const override;
  TPoint3D GetMin() const override;
  int PastRead(int part) override;
  int FindPart(const TSolid *part) override;
  int GetPartCount() const override;

  virtual float GetMaxRadius() const;
  virtual float GetMinRadius() const;
  // Largest and smallest distance of the measured points from the centre,
  // measured in the plane of the circle.
  virtual void CountRadiusRange();

  // The fit from Points: 1, or 2 after the box when no circle can be found.
  int CountCircle();

  std::int16_t PointCount;
  TSPoints Points;
  float MaxRadius = -1e20f;
  float MinRadius = 1e20f;

protected:
  // Takes queued points until PointCount are there; 2 when the queue ran
  // empty (the points taken stay).
  int TakePoints();
  // Reads the record into the element (unit and flag from the centre, the
  // points converted into that unit); false on a short or damaged record,
  // leaving the element as it was.
  bool ReadLeastRecord(TBinReader &in);
  TPoints3D PointCoordinates() const;
};

using TSLeastCircles = TMapArr<TSLeastCircle>;
