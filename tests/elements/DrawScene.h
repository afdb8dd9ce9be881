// A measurement of every element kind, laid out on a 5 x 4 grid of cells 32
// wide and 30 high (world units, y up, the whole 160 x 120), each element
// measured from queued points as on the machine. Shared by the picture tests.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "elements/Arc.h"
#include "elements/Curve.h"
#include "elements/CurveMethods.h"
#include "elements/LeastCircle.h"
#include "elements/MidElements.h"
#include "elements/SCirCir.h"
#include "elements/SCirCirL.h"
#include "elements/SCircle.h"
#include "elements/SIILine.h"
#include "elements/SLinCir.h"
#include "elements/SLinLin.h"
#include "elements/SLinLinMid.h"
#include "elements/SLine.h"
#include "elements/SPoint.h"
#include "elements/SPointCir.h"
#include "elements/SRectangle.h"
#include "elements/SSum.h"
#include "elements/Sphere.h"
#include "machine/PointsBuf.h"

struct TDrawScene {
  static constexpr float kCellW = 32.0f, kCellH = 30.0f, kWidth = 160.0f, kHeight = 120.0f;

  std::vector<std::unique_ptr<TSolid>> elements;
  std::vector<std::string> failed;  // kinds whose Measure did not succeed

  // The lower left corner of cell i (row 0 at the top).
  static TPoint3D Cell(int i) {
    return TPoint3D((i % 5) * kCellW, kHeight - (i / 5 + 1) * kCellH, 0.0f);
  }
  static void Q(const TPoint3D &c, float x, float y, float z = 0.0f) {
    Points3DBuf.Add(TPoint3D(c.x + x, c.y + y, c.z + z));
  }
  // Points of a circle about (cx, cy) in the cell at the given angles.
  static void QCircle(const TPoint3D &c, float cx, float cy, float r,
                      std::initializer_list<double> degrees = {90.0, 210.0, 330.0}) {
    for (double d : degrees) {
      const double a = d * 3.141592653589793 / 180.0;
      Q(c, static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a)));
    }
  }

  template <class E, class... A>
  E *Add(const char *name, A... args) {
    auto e = std::make_unique<E>(args...);
    E *p = e.get();
    if (e->Measure() != kMeasureDone) {
      failed.push_back(name);
      return nullptr;
    }
    elements.push_back(std::move(e));
    return p;
  }

  void Build() {
    int i = 0;
    TPoint3D c = Cell(i++);
    Q(c, 16, 15);
    Add<TSPoint>("point");

    c = Cell(i++);
    Q(c, 4, 5);
    Q(c, 28, 25);
    Add<TSLine>("line");

    c = Cell(i++);
    Q(c, 16, 15);
    auto *circle = Add<TSCircle>("circle");  // radius from the number input: 0
    if (circle) circle->Radius = 10.0f;

    c = Cell(i++);
    QCircle(c, 16, 15, 11, {10.0, 100.0, 190.0, 280.0});
    Add<TSLeastCircle>("least circle", 4);

    c = Cell(i++);
    QCircle(c, 16, 10, 12, {20.0, 60.0, 100.0, 140.0});
    Add<TSArc>("arc", 4);

    c = Cell(i++);
    QCircle(c, 16, 15, 10, {0.0, 120.0, 240.0});
    Q(c, 16, 15, 10);
    Add<TSSphere>("sphere", 4);

    c = Cell(i++);
    for (const float x : {3.0f, 10.0f, 17.0f, 24.0f, 30.0f})
      Q(c, x, 15 + 8 * std::sin(x / 5.0f));
    Add<TSBSpline>("curve", 5, 1, cmSpline, 10, 40);

    c = Cell(i++);
    Q(c, 3, 6);
    Q(c, 16, 16);
    Q(c, 29, 24);
    Add<TSLeastLine>("multi-point line", 3, 20);

    c = Cell(i++);
    Q(c, 16, 24);
    Q(c, 3, 6);
    Q(c, 29, 6);
    Add<TSMidPLin>("point-line midpoint");

    c = Cell(i++);
    Q(c, 5, 5);
    Q(c, 27, 25);
    Add<TSMidPP>("two-point midpoint");

    c = Cell(i++);
    Q(c, 3, 5);
    Q(c, 14, 10);
    Q(c, 28, 4);
    Q(c, 24, 12);
    Add<TSLinLin>("line intersection");

    c = Cell(i++);
    Q(c, 3, 5);
    Q(c, 29, 9);
    Q(c, 3, 26);
    Q(c, 29, 20);
    Add<TSLinLinMid>("mid line");

    c = Cell(i++);
    for (const float x : {3.0f, 16.0f, 29.0f}) Q(c, x, 6 + x * 0.02f);
    for (const float x : {3.0f, 16.0f, 29.0f}) Q(c, x, 24 - x * 0.01f);
    Add<TSIILine>("line distance");

    c = Cell(i++);
    Q(c, 29, 15);
    QCircle(c, 12, 15, 8);
    Add<TSPointCir>("tangent");

    c = Cell(i++);
    Q(c, 2, 12);
    Q(c, 30, 18);
    QCircle(c, 16, 15, 9);
    Add<TSLinCir>("line-circle intersection");

    c = Cell(i++);
    Q(c, 2, 4);
    Q(c, 30, 4);
    QCircle(c, 16, 18, 8);
    Add<TSLinCir1>("line-circle distance");

    c = Cell(i++);
    QCircle(c, 11, 15, 8);
    QCircle(c, 21, 15, 8);
    Add<TSCirCir>("circle intersection");

    c = Cell(i++);
    Q(c, 8, 5);
    Q(c, 24, 5);
    Q(c, 29, 15);
    Q(c, 16, 26);
    Q(c, 3, 15);
    Add<TSRectangle>("rectangle");

    c = Cell(i++);
    QCircle(c, 8, 15, 5);
    QCircle(c, 24, 15, 6);
    Add<TSCirCirL>("centre line");

    // The statistics element draws nothing; it keeps the last cell empty.
    elements.push_back(std::make_unique<TSSum>());
  }
};

// Where a test leaves its pictures: $ORBISK_ARTIFACTS, else the working
// folder (the test's build folder under ctest).
inline std::string ArtefactPath(const std::string &name) {
  const char *dir = std::getenv("ORBISK_ARTIFACTS");
  std::filesystem::path p = dir && *dir ? std::filesystem::path(dir) : std::filesystem::current_path();
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  return (p / name).string();
}
