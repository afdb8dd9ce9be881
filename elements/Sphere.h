// TSSphere: the least-squares sphere through measured points; a regression
// circle whose fit and radius range work in space.
#pragma once

#include "elements/LeastCircle.h"

class TSSphere : public TSLeastCircle {
public:
  explicit TSSphere(int count = 4);
  TSSphere(const TSSphere &) = default;
  TSSphere &operator=(const TSSphere &) = default;
  ~TSSphere() override;

  int GetType() const override;
  int Measure() override;
  int GetInputCount() const override;
  void DrawGL() override;
  // The regression circle's record, fitted again as a sphere.
  int Load(TBinReader &in) override;
  // Distances in space.
  void CountRadiusRange() override;

  // The fit from Points: 1, or 2 after the box when no sphere can be found.
  int CountSphere();
};
