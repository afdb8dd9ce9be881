// The coordinate-system elements. Each measures an ordinary element (a point,
// a line, a midpoint or an intersection) and builds from it the 4x4 transform
// that maps machine coordinates into the new part coordinates; Apply makes
// that transform the part transform of the position buffer. They are never
// kept in a document: the element group applies them and hands them back.
#pragma once

#include "elements/MidElements.h"
#include "elements/SLinLin.h"
#include "foundation/Matrix.h"

// 0: the measured line becomes the X axis; 1: it becomes the Y axis. Set by
// the main window's setting and by the replay of a part program.
extern int AxisCountKind;

// The direction the measured line is turned onto: (1, 0, 0), or (0, 1, 0)
// while AxisCountKind is 1.
TPoint3D AxisReference();
// The signed angle of the line's direction against the reference direction.
float AngleToReference(const TSLine &line);

class TSAxis {
public:
  TSAxis();
  TSAxis(const TSAxis &) = default;
  TSAxis &operator=(const TSAxis &) = default;
  virtual ~TSAxis();

  // Makes Matrix the part transform of the position buffer; 1.
  virtual int Apply();

  // matrix := M0 x T(-origin) x Rz(-angle), M0 the part transform in force.
  void BuildMatrix(const TPoint3D &origin, float angle);

  TMatrix Matrix;  // machine -> new part coordinates, row vectors
  TSPoint Origin;  // in the frame in force when measured
  float Angle = 0.0f;
};

// Origin: the foot of the perpendicular from P on L (P itself when P is an
// end point of L); axis: L.
class TSAxisTriXY : public TSMidPLin, public TSAxis {
public:
  ~TSAxisTriXY() override;
  int GetType() const override;
  int Measure() override;
  int MakeMatrix();
  // P equals the start or the end of L within 1e-5 on every axis.
  bool IsEndPoint() const;
};

// Origin: P; axis: L.
class TSAxisTriOrg : public TSMidPLin, public TSAxis {
public:
  ~TSAxisTriOrg() override;
  int GetType() const override;
  int Measure() override;
  int MakeMatrix();
};

// Origin: the midpoint of P1 and P2; axis: from P1 to P2. Two equal points
// give no frame.
class TSAxisMidPP : public TSMidPP, public TSAxis {
public:
  ~TSAxisMidPP() override;
  int GetType() const override;
  int Measure() override;
  int MakeMatrix();
};

// Origin: the intersection of two lines; axis: the first line.
class TSAxisLinLin : public TSLinLin, public TSAxis {
public:
  ~TSAxisLinLin() override;
  int GetType() const override;
  int Measure() override;
  int MakeMatrix();
};

// Origin: the point; the axes keep their direction.
class TSAxisTranslate : public TSPoint, public TSAxis {
public:
  ~TSAxisTranslate() override;
  int GetType() const override;
  int Measure() override;
  int MakeMatrix();
};

// The frame turns about the line's first point, which keeps its coordinates,
// until the line lies along the axis.
class TSAxisRotate : public TSLine, public TSAxis {
public:
  ~TSAxisRotate() override;
  int GetType() const override;
  int Measure() override;
  int MakeMatrix();
};

// Back to the machine's own coordinates; needs no point.
class TSAxisOringe : public TSolid, public TSAxis {
public:
  ~TSAxisOringe() override;
  int GetType() const override;
  int Measure() override;
  int MakeMatrix();
};
