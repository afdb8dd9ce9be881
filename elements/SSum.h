// TSSum: the statistics element. It collects one size of many elements of one
// kind (the radius of circles, the length of lines, the arc length of arcs)
// and keeps their count, extremes, mean and standard deviation.
#pragma once

#include <cstdint>

#include "elements/Solid.h"
#include "foundation/MapArr.h"

class TSSum : public TSolid {
public:
  TSSum();
  TSSum(const TSSum &) = default;
  TSSum &operator=(const TSSum &) = default;
  ~TSSum() override;

  int GetType() const override;
  std::string GetValueName(int i) const override;
  const char *GetValueFormat(int i) const override;
  double GetValue(int i) const override;
  int GetValueCount() const override;
  // Header, the block, collected type, count, six floats, the values.
  int Save(TBinWriter &out) override;
  int Load(TBinReader &in) override;
  void SetLengthUnit(tagUnit unit, std::int16_t degUnit) override;

  // Adds the element's size: 0 when it is not of the collected type (or the
  // count is full), else 1 (a size of 0.0 is not collected).
  virtual int AddSolid(const TSolid *solid);

  // The size AddSolid collects from an element of the given type code.
  static double SizeOf(const TSolid *solid, int type);

  static constexpr int kBlockSize = 256;
  static constexpr int kMaxCount = 32767;  // the count is stored as int16

  std::uint8_t Block[kBlockSize] = {};  // kept and stored unchanged
  std::int16_t Count = 0;
  std::int16_t CollectedType = 0;
  float Largest = -1e20f;
  float Smallest = 1e20f;
  float Mean = 0.0f;
  float StdDev = 0.0f;
  float Sum = 0.0f;
  float SumSquares = 0.0f;  // sum of squared deviations from the mean
  TFloats Values;
};
