// The grid and axes of the axis cursor, the symbol of the part-coordinate
// system: a grey grid over one and a half times the visible world window,
// turned with the cursor's axes and passing through a grid point near the
// window's centre, and black arrows "X" and "Y" from the cursor's origin;
// on the canvas also a small green origin symbol fixed in pixels.
#pragma once

#include <vector>

#include "foundation/Matrix.h"
#include "foundation/Point3D.h"

class TDrawContext;

struct TAxisGrid {
  double step = 1.0;  // grid step, the smaller decade of a tenth of w and h
  int nx = 0, ny = 0;
  // nx + 1 lines P1 + iU .. Q1 + iU, then ny + 1 lines P1 + jV .. Q2 + jV.
  std::vector<TPoint3D> xFrom, xTo, yFrom, yTo;
  TPoint3D xLabel{0, 0, 0}, yLabel{0, 0, 0};  // where "X" and "Y" go
  TPoint3D xArrow[5], yArrow[5];              // polylines of the arrows
};

// Counts beyond this are held there, so that a window far longer than high
// cannot ask for an endless grid.
inline constexpr int kMaxGridLines = 100000;

// The grid for the world window (x0, y0, w, h) and the cursor's matrix (row
// vectors, the translation in row 3).
TAxisGrid AxisGrid(float x0, float y0, float w, float h, const TMatrix &cursor);

// On the canvas: the grid in GreyPen, the letters and arrows in BlackPen.
void DrawAxisGrid(TDrawContext &dc, const TAxisGrid &grid);
// In 3D through the GL sink: grey grid lines as two-vertex strips, the
// letters and the arrows as five-vertex strips in black.
void DrawAxisGridGL(const TAxisGrid &grid);
// The origin symbol at the pixel of the world origin: green arrows of 30
// pixels with "x" and "y" at their tips.
void DrawAxisOrigin(TDrawContext &dc);
// Three white lines through the point across the view's fitted box.
void DrawAxisCross(TDrawContext &dc, const TPoint3D &at);
