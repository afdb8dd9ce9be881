// A measurement document of every element kind, shared by the picture
// tests, and the place where they leave their pictures.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "elements/CurveMethods.h"
#include "elements/InputHooks.h"
#include "elements/SolidObj.h"
#include "machine/PointsBuf.h"

// Every kind of element that a measurement document holds, measured through
// the element group from queued points as on the machine, laid out on a
// 6 x 4 grid of cells 32 wide and 30 high (world units, y up, the whole
// 192 x 120). The statistics element comes last and draws nothing.
struct TDrawScene {
  static constexpr int kColumns = 6;
  static constexpr float kCellW = 32.0f, kCellH = 30.0f, kWidth = 192.0f, kHeight = 120.0f;
  // The world window the pictures show: the cells with a margin that holds
  // the axis cursor's origin and arrows (8 : 5, as the pictures).
  static constexpr float kViewX0 = -12.0f, kViewY0 = -10.0f, kViewW = 208.0f, kViewH = 130.0f;

  std::vector<int> types;           // the type code of every element, in list order
  std::vector<std::string> failed;  // kinds the group did not make

  // The lower left corner of cell i (row 0 at the top).
  static TPoint3D Cell(int i) {
    return TPoint3D((i % kColumns) * kCellW, kHeight - (i / kColumns + 1) * kCellH, 0.0f);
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
  // The radius typed for a circle.
  static int TypeRadius(const std::string &, const std::string &, char *buffer, int length) {
    std::snprintf(buffer, static_cast<std::size_t>(length), "%s", "10");
    return 1;
  }

  void Make(TSolidObj &group, int type, const char *name, int force = 0) {
    if (group.InputSolid(type, force)) {
      types.push_back(type);
    } else {
      failed.push_back(name);
      TPoint3D p;
      while (Points3DBufPop(&p) == 1) {
      }
    }
  }

  void Build(TSolidObj &group) {
    const TTextInputHook oldHook = TextInputHook;
    TextInputHook = TypeRadius;
    const int oldMethod = SetCurveMethod(cmSpline);
    int i = 0;
    TPoint3D c = Cell(i++);
    Q(c, 16, 15);
    Make(group, stPoint, "point");

    c = Cell(i++);
    Q(c, 4, 5);
    Q(c, 28, 25);
    Make(group, stLine, "line");

    c = Cell(i++);
    Q(c, 16, 15);
    Make(group, stCircle, "circle", 1);  // the centre; the radius is typed

    c = Cell(i++);
    QCircle(c, 16, 15, 11, {10.0, 100.0, 190.0, 280.0});
    Make(group, stLeastCircle, "least circle");

    c = Cell(i++);
    QCircle(c, 16, 15, 10, {200.0, 270.0, 330.0});
    Make(group, stCircleP3, "three-point circle");

    c = Cell(i++);
    QCircle(c, 16, 10, 12, {20.0, 60.0, 100.0, 140.0});
    Make(group, stArc, "arc");

    c = Cell(i++);
    QCircle(c, 16, 15, 10, {0.0, 120.0, 240.0});
    Q(c, 16, 15, 10);
    Make(group, stSphere, "sphere");

    c = Cell(i++);
    for (const float x : {3.0f, 10.0f, 17.0f, 24.0f, 30.0f}) Q(c, x, 15 + 8 * std::sin(x / 5.0f));
    Make(group, stBSpline, "curve");

    c = Cell(i++);
    Q(c, 3, 6);
    Q(c, 16, 16);
    Q(c, 29, 24);
    Make(group, stLeastLine, "multi-point line");

    c = Cell(i++);
    Q(c, 16, 24);
    Q(c, 3, 6);
    Q(c, 29, 6);
    Make(group, stMidPLin, "point-line midpoint");

    c = Cell(i++);
    Q(c, 5, 5);
    Q(c, 27, 25);
    Make(group, stMidPP, "two-point midpoint");

    c = Cell(i++);
    Q(c, 3, 5);
    Q(c, 14, 10);
    Q(c, 28, 4);
    Q(c, 24, 12);
    Make(group, stLinLin, "line intersection");

    c = Cell(i++);
    Q(c, 3, 5);
    Q(c, 29, 9);
    Q(c, 3, 26);
    Q(c, 29, 20);
    Make(group, stLinLinMid, "mid line");

    c = Cell(i++);
    for (const float x : {3.0f, 16.0f, 29.0f}) Q(c, x, 6 + x * 0.02f);
    for (const float x : {3.0f, 16.0f, 29.0f}) Q(c, x, 24 - x * 0.01f);
    Make(group, stIILine, "line distance");

    c = Cell(i++);
    Q(c, 29, 15);
    QCircle(c, 12, 15, 8);
    Make(group, stPointCir, "tangent");

    c = Cell(i++);
    Q(c, 2, 12);
    Q(c, 30, 18);
    QCircle(c, 16, 15, 9);
    Make(group, stLinCir, "line-circle intersection");

    c = Cell(i++);
    Q(c, 2, 4);
    Q(c, 30, 4);
    QCircle(c, 16, 18, 8);
    Make(group, stLinCir1, "line-circle distance");

    c = Cell(i++);
    QCircle(c, 11, 15, 8);
    QCircle(c, 21, 15, 8);
    Make(group, stCirCir, "circle intersection");

    c = Cell(i++);
    Q(c, 8, 5);
    Q(c, 24, 5);
    Q(c, 29, 15);
    Q(c, 16, 26);
    Q(c, 3, 15);
    Make(group, stRectangle, "rectangle");

    c = Cell(i++);
    QCircle(c, 8, 15, 5);
    QCircle(c, 24, 15, 6);
    Make(group, stCirCirL, "centre line");

    Make(group, stSum, "statistics");
    SetCurveMethod(oldMethod);
    TextInputHook = oldHook;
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
