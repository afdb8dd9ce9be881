/*
 * Keeps the least point counts per element kind, steps through the length units and runs the loop
 * that builds elements from queued points.
 */
#include "workspace/PointInput.h"

#include "elements/Solid.h"

int *LeastNoGlobal(int inputData) {
  switch (inputData) {
    case 5:
    case 13:
      return &MinInputNoCircle;
    case 17:
      return &MinInputNoSphere;
    case 10:
      return &MinInputNoArc;
    case 18:
      return &MinInputNoPlane;
    // Kinds without their own case share this global, so setting one of them changes them all.
    default:
      return &MinInputNoLine;
  }
}

int LeastNoBound(int inputData) { return inputData == 17 ? 4 : 3; }

int GetLeastNoOf(int inputData) { return *LeastNoGlobal(inputData); }

int SetLeastNoOf(int inputData, int n) {
  const int bound = LeastNoBound(inputData);
  // SetLeastNoOf(17, 2) stores and returns 4.
  if (n < bound) n = bound;
  *LeastNoGlobal(inputData) = n;
  return n;
}

tagUnit NextLengthUnit(tagUnit u) {
  switch (u) {
    case unINCH:
      return unMM;
    case unMM:
      return unMIL;
    case unMIL:
      return unUM;
    default:
      return unINCH;
  }
}

bool IsAxisType(int type) { return type >= 257 && type <= 263; }

int RunInputCheck(int force, const std::function<TSolid *(int force)> &input,
                  const std::function<int()> &queued,
                  const std::function<bool(TSolid *)> &onElement) {
  int built = 0;
  for (;;) {
    // Counted before input, which may take points from the queue.
    const int before = queued();
    TSolid *p = input(force);
    if (!p) break;
    ++built;
    // The element that ends the loop is already counted.
    if (!onElement(p)) break;
    if (queued() >= before) break;  // nothing taken: another turn would build the same again
  }
  return built;
}
