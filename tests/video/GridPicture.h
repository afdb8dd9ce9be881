// Synthetic pictures of calibration grids: straight lines or dots of a known
// pitch, turned by a known angle about the picture centre and bent by a
// radial (barrel) distortion, so that the true picture position of every
// grid point is known.
#pragma once

#include "foundation/Point3D.h"
#include "video/Img.h"

struct TGridPicture {
  int width = 640, height = 480;
  int nx = 3, ny = 3;         // vertical and horizontal lines (dot columns and rows)
  float pitch = 40;           // pixels between lines before distortion
  float angleDeg = 0;         // turn about the centre
  float barrel = 0;           // k of r' = r (1 + k r^2), negative for barrel
  float lineWidth = 5;        // pixels; the dot diameter for dots
  bool dots = false;
  int ground = 30, ink = 220; // grey values
  float shiftX = 0, shiftY = 0;  // grid centre relative to the picture centre

  // Picture position of grid point (i, j) (column i, row j, both may be
  // fractional).
  TPoint2D Truth(float i, float j) const;
  TImg Draw() const;

private:
  // Grid coordinates (i, j) of a picture position.
  void Inverse(double px, double py, double &i, double &j) const;
};
