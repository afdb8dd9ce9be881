// The input of one measured element of every type code, queued as points:
// shared by the document tests and the program that writes the fuzz seeds.
#pragma once

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "elements/Factory.h"
#include "elements/SLine.h"
#include "elements/SSum.h"
#include "machine/PointsBuf.h"

// Element type codes with a class, and the coordinate systems.
inline const std::vector<int> kElementTypes = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                               11, 12, 13, 14, 15, 16, 17, 20, 21, 22, 23};
inline const std::vector<int> kAxisTypes = {257, 258, 259, 260, 261, 262, 263};

struct TElementInputs {
  static void Queue(float x, float y, float z) { Points3DBuf.Add(TPoint3D(x, y, z)); }
  static void QueueXY(std::initializer_list<std::pair<float, float>> points) {
    for (const auto &p : points) Queue(p.first, p.second, 0.0f);
  }
  // Points on a circle in the XY plane at the given angles (degrees).
  static void QueueCircle(float cx, float cy, float r, std::initializer_list<float> degrees) {
    for (float d : degrees) {
      const double a = d * 3.141592653589793 / 180.0;
      Queue(static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a)), 0.0f);
    }
  }

  // Queues the input of one element of the type code; the point count it
  // takes (0 for the kinds without one).
  static int QueueInputOf(int type) {
    switch (type) {
      case 1: Queue(1, 2, 3); return 0;
      case 2: Queue(1, 2, 3); Queue(3, 2, 1); return 0;
      case 3: case 257: case 258: Queue(5, 3, 0); QueueXY({{0, 0}, {10, 0}}); return 0;
      case 4: Queue(1, 1, 0); return 0;
      case 5: QueueCircle(1, 1, 5, {0, 90, 180, 250}); return 4;
      case 6: QueueCircle(0, 0, 5, {0, 90, 180}); QueueCircle(6, 0, 5, {0, 90, 180}); return 0;
      case 7: QueueXY({{0, 0}, {10, 5}}); return 0;
      case 8: case 260: QueueXY({{0, 0}, {10, 0}, {5, -5}, {5, 5}}); return 0;
      case 9: QueueXY({{-10, 1}, {10, 1}}); QueueCircle(0, 0, 5, {0, 90, 180}); return 0;
      case 10: QueueCircle(0, 0, 10, {10, 40, 70, 100}); return 4;
      case 12: QueueXY({{2, 0}, {8, 0}, {10, 3}, {5, 6}, {0, 3}}); return 0;
      case 13: QueueCircle(0, 0, 2, {0, 90, 180}); QueueCircle(10, 0, 3, {0, 90, 180}); return 0;
      case 14: QueueXY({{0, 0}, {1, 1}, {2, 0.5f}, {3, 1.5f}, {4, 0}}); return 5;
      case 15: QueueCircle(1, 1, 5, {0, 90, 200}); return 0;
      case 16: QueueXY({{0, 0}, {1, 0.01f}, {2, -0.01f}, {3, 0.02f}, {4, 0}}); return 5;
      case 17:
        Queue(5, 2, 3); Queue(1, 6, 3); Queue(1, 2, 7); Queue(-3, 2, 3); Queue(1, -2, 3);
        return 5;
      case 20: Queue(10, 0, 0); QueueCircle(0, 0, 5, {0, 90, 180}); return 0;
      case 21: QueueXY({{-10, 8}, {10, 8}}); QueueCircle(0, 0, 5, {0, 90, 180}); return 0;
      case 22: QueueXY({{0, 0}, {5, 0.01f}, {10, 0}, {0, 3}, {5, 3.01f}, {10, 3}}); return 0;
      case 23: QueueXY({{0, 0}, {10, 0}, {0, 4}, {10, 6}}); return 0;
      case 259: QueueXY({{0, 0}, {0, 10}}); return 0;
      case 261: Queue(5, 3, 0); return 0;
      case 262: QueueXY({{2, 2}, {3, 3}}); return 0;
      default: return 0;
    }
  }

  // A measured element of the type code (a statistics element collects two
  // lines), or null when it cannot be made; the caller owns it.
  static TSolid *MakeMeasured(int type) {
    const int n = QueueInputOf(type);
    TSolid *e = CreateSolid(type, n);
    if (!e) return nullptr;
    if (e->Measure() != kMeasureDone) {
      delete e;
      return nullptr;
    }
    if (auto *sum = dynamic_cast<TSSum *>(e)) {
      sum->CollectedType = stLine;
      QueueXY({{0, 0}, {3, 4}});
      TSLine a;
      a.Measure();
      QueueXY({{0, 0}, {0, 7}});
      TSLine b;
      b.Measure();
      sum->AddSolid(&a);
      sum->AddSolid(&b);
    }
    return e;
  }
};
