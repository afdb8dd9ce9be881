// The world-to-screen mapping of every view: TProject rotates and scales 3-D
// points about a centre, T2DToScreen maps a world window onto an inclusive
// pixel rectangle (world y up by default), TG3DMat keeps their product.
#pragma once

#include "foundation/Matrix.h"
#include "foundation/Point3D.h"

class TProject {
public:
  TProject();

  // Sets the centre, rebuilds the view matrix, returns the previous centre.
  TPoint3D Rebuild(float x, float y, float z);
  // Stores the corners and centres the view between them.
  void SetEye(const TPoint3D &first, const TPoint3D &second);
  // Angle about Z = zDeg, about X = xDeg (degrees); Y unchanged.
  void SetRotate2(float zDeg, float xDeg);
  // Angles about Z, Y and X in degrees (note the order).
  void SetRotate(float zDeg, float yDeg, float xDeg);

  const TPoint3D &GetAngles() const { return angles; }
  const TPoint3D &GetCentre() const { return centre; }
  const TPoint3D &GetFirst() const { return first; }
  const TPoint3D &GetSecond() const { return second; }
  const TPoint3D &GetScale() const { return scale; }
  void SetScale(const TPoint3D &s);
  const TMatrix &GetViewMatrix() const { return view; }

protected:
  void BuildView();

  TPoint3D angles;  // radians about X, Y, Z
  TPoint3D centre;
  TPoint3D second;
  TPoint3D first;
  TPoint3D scale;
  TMatrix view;
};

// Pixel coordinates are held within +-kPixelLimit: a world point further out
// (or not a number) is drawn at the limit, so that sums and differences of
// two pixels still fit an int.
inline constexpr int kPixelLimit = 1 << 29;
// v clamped into +-kPixelLimit; NaN gives -kPixelLimit.
double ClampPixel(double v);

struct TScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

class T2DToScreen {
public:
  T2DToScreen(float x0, float y0, float w, float h, int left, int top, int right, int bottom);

  // A zero or non-finite width or height is refused and changes nothing.
  void SetWorld(float x0, float y0, float w, float h);
  TScreenRect SetScreen(int left, int top, int right, int bottom);
  TScreenRect GetScreen() const { return {left, top, right, bottom}; }
  mTPoint ToPixel(float x, float y) const;
  mTPoint ToPixel(const TPoint2D &p) const { return ToPixel(p.x, p.y); }
  TPoint2D ToWorld(float px, float py) const;
  // The pixel of a world point before rounding, unclamped.
  double PixelX(double x) const { return left + (x - x0) * sx; }
  double PixelY(double y) const { return yflip ? bottom - (y - y0) * sy : top + (y - y0) * sy; }
  TPoint2D ToWorld(const mTPoint &p) const {
    return ToWorld(static_cast<float>(p.x), static_cast<float>(p.y));
  }
  void SetYFlip(bool on);

  float GetX0() const { return x0; }
  float GetY0() const { return y0; }
  float GetW() const { return w; }
  float GetH() const { return h; }
  float GetSX() const { return sx; }
  float GetSY() const { return sy; }
  bool GetYFlip() const { return yflip != 0; }
  const TMatrix &GetScreenMatrix() const { return screen; }

protected:
  void BuildScreen();

  float x0, y0, w, h;
  float sx, sy;
  int left, top, right, bottom;
  int yflip;
  TMatrix screen;
};

class TG3DMat : public TProject, public T2DToScreen {
public:
  TG3DMat();
  virtual ~TG3DMat();

  virtual int GetImageWidth();

  void SetWorld(float x0, float y0, float w, float h);
  void SetWorldRect(float x0, float y0, float x1, float y1);
  // A square window about the middle of the two points, of side their distance.
  void FitWorld(const TPoint3D &first, const TPoint3D &second);
  void SetRotate(float zDeg, float yDeg, float xDeg);
  TScreenRect SetScreen(int left, int top, int right, int bottom);
  void SetYFlip(bool on);

  // The combined matrix: view matrix x screen matrix.
  const TMatrix &GetMatrix() const { return combined; }
  // A world point on the screen (x and y in pixels, before truncation).
  TPoint3D ToScreen(const TPoint3D &p) const;

protected:
  void Combine();

  TMatrix combined;
};
