// The geometry of mouse input on the measuring views, in screen pixels: the
// rectangle of a drag, the screen rectangles that zooming in or out about a
// point and panning by a drag ask the view for, the smallest zoom window, and
// the scale factors of a length correction.
#pragma once

class T2DToScreen;

struct TDragRect {
  int x, y;  // top-left corner
  int w, h;  // width and height, not negative
};

// The rectangle from start to end: a negative extent moves the corner to the
// end and is made positive; grow adds to both sizes (1 while dragging, so the
// rubber rectangle covers both end pixels; 0 on release).
TDragRect NormalizeDrag(int x0, int y0, int x1, int y1, int grow);

struct TScreenRectI {
  int x0, y0, x1, y1;
};

// Zoom in about (x, y) on a view of w x h pixels: half-size w / 4 in both
// directions; zoom out: half-size w.
TScreenRectI ZoomInRect(int x, int y, int w, int h);
TScreenRectI ZoomOutRect(int x, int y, int w, int h);
// The picture follows a drag of (dx, dy).
TScreenRectI PanRect(int dx, int dy, int w, int h);

// A zoom window must be 5 pixels or more each way.
bool ZoomWindowTooSmall(const TDragRect &r);

// A world window the measuring view may take: the corners, once the view
// has widened them about their centre to the w : h proportion (as rendering
// does, for w and h of 1 or more), are finite and, seen on the overview
// (null: none), lie within +-kViewPixelRange of its pixels. Beyond it the
// overview can no longer frame the window.
inline constexpr double kViewPixelRange = 1 << 24;
bool WindowMapsOn(const T2DToScreen *overview, double x0, double y0, double x1, double y1, int w, int h);

// Scale factors of the calibration for a length measured as measured and
// set to wanted along X (horizontal) or Y: the axis measured gets the ratio,
// the other 1.0 unless the ratio is 2.0 or more or 0.5 or less, when it gets
// the ratio too. False (factors untouched) for a measured length below
// 1e-9 or a wanted length of 0 or less: such a correction would scale by an
// infinite, zero or negative factor.
bool LengthCorrectionFactors(double measured, double wanted, bool horizontal, double &fx, double &fy);
