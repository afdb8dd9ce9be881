// Correction maps from one plane to another: (x, y) to (r, z), fitted by
// least squares to corresponding point pairs.
//
// TMapTable holds the pairs, the area they cover and an axis transform of
// the source plane; TFunTable fits one two-variable polynomial for r and one
// for z over the first terms of the monomial basis, after normalising every
// coordinate of each point set into -1 .. 1. It can also read its two
// polynomials from coefficient files and write a fit report.
#pragma once

#include <string>

#include "foundation/MapArr.h"
#include "foundation/Matrix.h"
#include "foundation/Point3D.h"

// One basis function: the monomial x^i y^j of a point, in extended precision.
using TBasisFunction = long double (*)(const TPoint2D &p);

// The 28 monomials up to degree 6, graded by total degree and, within a
// degree, by falling power of x: 1, x, y, x², xy, y², x³, x²y, ...
inline constexpr int kBasisCount = 28;
extern const TBasisFunction MonomialBasis[kBasisCount];

// Least-squares coefficients (N x 1) of sum_k c_k f_k(x, y) = v over the
// points (x, y, v), from the normal equations. An empty matrix when the
// normal matrix cannot be inverted (after the notice "Matrix Inverse Error !! "),
// when N is not within 1 .. 28 or when there are no points.
TMatrix FitPolynomial2D(const TBasisFunction *basis, int n, TPoints3D &points);
// sum_k c_k f_k(p) over the rows of the coefficient matrix.
long double EvalPolynomial2D(const TBasisFunction *basis, const TMatrix &coef, const TPoint2D &p);
// nx * ny rows (x0 + i pitch, y0 + j pitch), row i * ny + j.
TMatrix MakeNominalGrid(int nx, int ny, float x0, float y0, float pitch);

class TMapTable {
public:
  TMapTable();
  virtual ~TMapTable();

  // The mapped point of (x, y); false (outputs unchanged) when not fitted.
  virtual bool Map(float x, float y, float &r, float &z);
  // Adds a pair and widens the range; the number of pairs.
  virtual int AddPoint(float x, float y, float r, float z);
  // Fits the pairs; false when they cannot be fitted, the map then keeps its
  // former fit (or stays unfitted).
  virtual bool Fit() = 0;
  // Empties the pairs (the fit stays).
  virtual void ClearPoints();
  virtual bool SetPointSets(const TPoints3D &setR, const TPoints3D &setZ);
  virtual bool Report(const char *fileName);
  virtual bool IsValid() const;
  // New pairs (source n x 2, destination at least n x 2) and a fit. False for
  // an empty source (pairs kept, range emptied), for a destination of fewer
  // rows or either matrix not 2 columns wide (nothing changed), and when the
  // fit fails.
  virtual bool SetPoints(const TMatrix &source, const TMatrix &destination);
  // Moves the source side from the current axis transform to t and refits;
  // false (nothing changed) when t is not 4 x 4 or the current transform
  // cannot be inverted.
  virtual bool SetAxis(const TMatrix &t);

  static TMatrix ToHomogeneous(const TMatrix &m);
  static TMatrix FromHomogeneous(const TMatrix &m);

  const mTRect &GetRange() const { return range; }
  const TMatrix &GetSource() const { return source; }
  const TMatrix &GetDestination() const { return destination; }
  const TMatrix &GetRegion() const { return region; }
  const TMatrix &GetAxis() const { return axis; }
  const TPoints3D &GetSetR() const { return setR; }
  const TPoints3D &GetSetZ() const { return setZ; }
  int GetPointCount() const { return setR.GetCount(); }

  static mTRect EmptyRange() { return mTRect(1e20f, 1e20f, -1e20f, -1e20f); }

protected:
  void RegionFromRange();

  mTRect range;
  bool fitted = false;
  TMatrix source;
  TMatrix destination;
  TMatrix region;  // 4 x 2
  TMatrix axis;    // 4 x 4
  TPoints3D setR;  // (x, y, r)
  TPoints3D setZ;  // (x, y, z)
};

class TFunTable : public TMapTable {
public:
  // Order 3 with 10 terms (complete cubic); reads the coefficient files when
  // both names are given.
  explicit TFunTable(const char *fileR = nullptr, const char *fileZ = nullptr);
  ~TFunTable() override;
  TFunTable(const TFunTable &) = default;
  TFunTable &operator=(const TFunTable &) = default;

  bool Map(float x, float y, float &r, float &z) override;
  bool Fit() override;
  bool SetPointSets(const TPoints3D &setR, const TPoints3D &setZ) override;
  // "<name without its extension><order>.ERR"; false when not fitted, the
  // name is empty, or the file cannot be written.
  bool Report(const char *fileName) override;

  // Reads both polynomials. False, and nothing changed, when a name is
  // missing or either file cannot be read or is damaged.
  bool LoadFile(const char *fileR, const char *fileZ);
  // One coefficient file: the coefficients (empty when the file cannot be
  // read, its first line does not parse, n is not within 1 .. 28, an index
  // lies outside 0 .. n - 1, a line is missing or the x or y scale is 0);
  // origin and scale are set only on success.
  static TMatrix ReadFunction(const char *fileName, TPoint3D &origin, TPoint3D &scale);
  // Centre and half-extent of (x, y, value); a coordinate that does not vary
  // gets the scale 1.
  static void Normalize(const TPoints3D &points, TPoint3D &origin, TPoint3D &scale);
  // Fits both polynomials; false (coefficients and flag kept) on failure.
  bool FitFunction();

  // The name of the report file written for fileName.
  static std::string ReportFileName(const std::string &fileName, int order);

  const TMatrix &GetCoefR() const { return coefR; }
  const TMatrix &GetCoefZ() const { return coefZ; }
  const TPoint3D &GetOriginR() const { return originR; }
  const TPoint3D &GetScaleR() const { return scaleR; }
  const TPoint3D &GetOriginZ() const { return originZ; }
  const TPoint3D &GetScaleZ() const { return scaleZ; }
  const std::string &GetFileR() const { return fileNameR; }
  const std::string &GetFileZ() const { return fileNameZ; }
  int GetOrder() const { return order; }
  int GetTerms() const { return terms; }

private:
  void SetCoefficients(const TMatrix &r, const TMatrix &z);

  TMatrix coefR;
  TMatrix coefZ;
  double flatR[kBasisCount] = {}, flatZ[kBasisCount] = {};  // the same, for Map
  int termsR = 0, termsZ = 0;
  std::string fileNameR;
  std::string fileNameZ;
  TPoint3D originR{0, 0, 0}, scaleR{1, 1, 1}, originZ{0, 0, 0}, scaleZ{1, 1, 1};
  int order = 3;
  int terms = 10;
};
