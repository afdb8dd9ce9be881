// Point collection rules of the measuring controller that need no window:
// which least-number global belongs to an element kind, the unit order of the
// unit button, and the input check loop that turns queued points into
// elements until none can be built.
#pragma once

#include <functional>

#include "foundation/Unit.h"

class TSolid;

// The global that holds the least point count of an element kind (the line
// minimum for every kind without its own) and the least value it may take.
int *LeastNoGlobal(int inputData);
int LeastNoBound(int inputData);
// The least point count of the kind.
int GetLeastNoOf(int inputData);
// Stores n, raised to the kind's bound, in the kind's global; returns what
// was stored.
int SetLeastNoOf(int inputData, int n);

// The unit after u in the order inch, mm, mil, um, inch.
tagUnit NextLengthUnit(tagUnit u);

// True for the coordinate systems (type codes 257 to 263).
bool IsAxisType(int type);

// One input check. input(force) asks the document for the next element (null
// when none can be built); queued() counts the points still queued. For every
// element built, onElement(p) is called; it answers false when the loop must
// end there (a coordinate system). The loop also ends when an element was
// built without taking a queued point, so a kind that needs no point, or a
// forced build, can never loop. Returns the number of elements built.
int RunInputCheck(int force, const std::function<TSolid *(int force)> &input,
                  const std::function<int()> &queued,
                  const std::function<bool(TSolid *)> &onElement);
