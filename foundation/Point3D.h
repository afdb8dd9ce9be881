// Points and vectors. Coordinates are 32-bit floats; arithmetic is done in
// double and each stored result is rounded to float.
#pragma once

#include "platform/pixelpoint.h"  // mTPoint

struct tagPOINT3D {
  float x, y, z;
};

struct TPoint3D : tagPOINT3D {
  TPoint3D() = default;  // coordinates unset
  TPoint3D(float x_, float y_, float z_) : tagPOINT3D{x_, y_, z_} {}

  static TPoint3D Cross(const TPoint3D &a, const TPoint3D &b);
  static double Dot(const TPoint3D &a, const TPoint3D &b);
};

TPoint3D operator+(const TPoint3D &a, const TPoint3D &b);
TPoint3D operator-(const TPoint3D &a, const TPoint3D &b);
TPoint3D operator*(const TPoint3D &p, float f);
TPoint3D operator*(float f, const TPoint3D &p);
// Division by 0 gives (0, 0, 0).
TPoint3D operator/(const TPoint3D &p, float f);

struct TPoint2D {
  float x, y;
  TPoint2D() = default;  // coordinates unset
  TPoint2D(float x_, float y_) : x(x_), y(y_) {}
};


struct mTRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  mTRect() = default;
  mTRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
};

// Max and Min return one of their arguments, not a copy; on a tie both return
// the second.
template <class T>
T &Max(T &a, T &b) { return a > b ? a : b; }
template <class T>
const T &Max(const T &a, const T &b) { return a > b ? a : b; }
template <class T>
T &Min(T &a, T &b) { return a < b ? a : b; }
template <class T>
const T &Min(const T &a, const T &b) { return a < b ? a : b; }

// True when every axis differs by at most tolerance.
bool IsEqual3D(const TPoint3D &a, const TPoint3D &b, float tolerance);
float Length3D(const TPoint3D &v);
TPoint3D Normalize3D(const TPoint3D &v);
// Signed angle in radians from a to b, positive when clockwise seen from +z
// (the sign of the z of b x a). When axis is given, the rotation axis is
// written there (the unit a for parallel or opposite vectors).
float Angle3D(TPoint3D a, TPoint3D b, TPoint3D *axis);
float Angle3DOf(const TPoint3D &a, const TPoint3D &b);
// (r, azimuth, polar angle from +z).
TPoint3D ToSpherical(const TPoint3D &v);
TPoint3D ToCartesian(const TPoint3D &s);
TPoint3D Max3D(const TPoint3D &a, const TPoint3D &b);
TPoint3D Min3D(const TPoint3D &a, const TPoint3D &b);
