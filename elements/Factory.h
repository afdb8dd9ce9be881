// The element factory: every element is made here from its type code, and
// the two small classes that only the factory makes: TSPoint1, the point of
// type code 1 that also lists its spherical coordinates, and TSCircleP3, the
// circle through three points.
#pragma once

#include <string>

#include "elements/LeastCircle.h"
#include "elements/SPoint.h"

// A new element of the type code, or null for a code without a class (18
// plane, 19 ellipse and every unlisted code). n is the point count of the
// kinds that take one (5, 10, 14, 16, 17); 0 gives their default. The caller
// owns the element.
TSolid *CreateSolid(int type, int n);
// The input count of the type code (0 for an unknown code), asked of a
// temporary element, so the least point counts in force are read.
int InputCountOfType(int type);
// Declared with the element base: the method name of the type code, "" for
// an unknown code.
std::string MethodNameOfType(int type);

// The point of type code 1: six values, X Y Z and the distance from the
// origin, the azimuth and the polar angle.
class TSPoint1 : public TSPoint {
public:
  TSPoint1() = default;
  ~TSPoint1() override;

  const char *GetValueText(int i) const override;
  std::string GetValueName(int i) const override;
  double GetValue(int i) const override;
  int GetValueCount() const override;
};

// The circle through three measured points: a regression circle of three
// points that lists the six values of a circle.
class TSCircleP3 : public TSLeastCircle {
public:
  TSCircleP3() : TSLeastCircle(3) {}
  ~TSCircleP3() override;

  int GetType() const override;
  int GetInputCount() const override;
  std::string GetValueName(int i) const override;
  const char *GetValueFormat(int i) const override;
  double GetValue(int i) const override;
  int GetValueCount() const override;
};
