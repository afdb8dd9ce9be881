/*
 * Fits two polynomials in x and y by least squares, one giving r and one giving z, and evaluates
 * them to map a point. SetPoints feeds AddPoint, which fills two point sets with the same x and y;
 * FitFunction then normalises each set, solves it with FitPolynomial2D and keeps the coefficients
 * with the origins and scales that Map needs. LoadFile fills the same state from two coefficient
 * files instead. Both routes work on locals and store them only when both functions have
 * succeeded, because coefficients, origins and scales are of use only together.
 */
#include "video/FunTable.h"

#include "platform/numtext.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/host.h"

namespace {

using LD = long double;

// The monomials B0 to B27 run by rising degree and, within a degree, by falling power of x.
// Degrees up to d take (d + 1)(d + 2) / 2 terms: 10 for a cubic, 28 for degree six. The first
// factor is widened so that the product is not formed in float.
LD B0(const TPoint2D &) { return 1.0L; }
LD B1(const TPoint2D &p) { return LD(p.x); }
LD B2(const TPoint2D &p) { return LD(p.y); }
LD B3(const TPoint2D &p) { return LD(p.x) * p.x; }
LD B4(const TPoint2D &p) { return LD(p.x) * p.y; }
LD B5(const TPoint2D &p) { return LD(p.y) * p.y; }
LD B6(const TPoint2D &p) { return LD(p.x) * p.x * p.x; }
LD B7(const TPoint2D &p) { return LD(p.x) * p.x * p.y; }
LD B8(const TPoint2D &p) { return LD(p.x) * p.y * p.y; }
LD B9(const TPoint2D &p) { return LD(p.y) * p.y * p.y; }
LD B10(const TPoint2D &p) { return LD(p.x) * p.x * p.x * p.x; }
LD B11(const TPoint2D &p) { return LD(p.x) * p.x * p.x * p.y; }
LD B12(const TPoint2D &p) { return LD(p.x) * p.x * p.y * p.y; }
LD B13(const TPoint2D &p) { return LD(p.x) * p.y * p.y * p.y; }
LD B14(const TPoint2D &p) { return LD(p.y) * p.y * p.y * p.y; }
LD B15(const TPoint2D &p) { return LD(p.x) * p.x * p.x * p.x * p.x; }
LD B16(const TPoint2D &p) { return LD(p.x) * p.x * p.x * p.x * p.y; }
LD B17(const TPoint2D &p) { return LD(p.x) * p.x * p.x * p.y * p.y; }
LD B18(const TPoint2D &p) { return LD(p.x) * p.x * p.y * p.y * p.y; }
LD B19(const TPoint2D &p) { return LD(p.x) * p.y * p.y * p.y * p.y; }
LD B20(const TPoint2D &p) { return LD(p.y) * p.y * p.y * p.y * p.y; }
LD B21(const TPoint2D &p) { return LD(p.x) * p.x * p.x * p.x * p.x * p.x; }
LD B22(const TPoint2D &p) { return LD(p.x) * p.x * p.x * p.x * p.x * p.y; }
LD B23(const TPoint2D &p) { return LD(p.x) * p.x * p.x * p.x * p.y * p.y; }
LD B24(const TPoint2D &p) { return LD(p.x) * p.x * p.x * p.y * p.y * p.y; }
LD B25(const TPoint2D &p) { return LD(p.x) * p.x * p.y * p.y * p.y * p.y; }
LD B26(const TPoint2D &p) { return LD(p.x) * p.y * p.y * p.y * p.y * p.y; }
LD B27(const TPoint2D &p) { return LD(p.y) * p.y * p.y * p.y * p.y * p.y; }

// Number text as the report writes it: six significant digits, C locale.
struct TReportStream : std::ostringstream {
  // Fields are separated by commas, so a locale with a decimal comma or digit grouping would make
  // the numbers unreadable for ReadFields.
  TReportStream() { imbue(std::locale::classic()); }
};

// The line end stays in buf; ReadFields strips it.
bool ReadLine(std::FILE *f, char *buf, int size) {
  if (!std::fgets(buf, size, f)) return false;
  return true;
}

// The comma-separated numbers at the start of a line: a whole number, then
// `count` numbers with or without a fraction. Every field must be a number in
// range; fields after them are ignored, as the earlier files may carry some.
bool ReadFields(const char *line, int &whole, double *values, int count) {
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  std::vector<std::string> fields;
  std::size_t from = 0;
  // Stops after count + 1 fields: with count = 1, "3,0.5,7" gives "3" and "0.5", and the rest is
  // not looked at.
  while (static_cast<int>(fields.size()) <= count) {
    const std::size_t comma = text.find(',', from);
    fields.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (static_cast<int>(fields.size()) < count + 1) return false;
  const std::string &w = fields[0];
  // The character test limits the whole number to signs, decimal digits and blanks, whatever other
  // notation TryStrToInt may accept.
  if (w.find_first_not_of("+-0123456789 \t") != std::string::npos || !TryStrToInt(w, whole))
    return false;
  for (int k = 0; k < count; ++k)
    if (!TryStrToFloat(fields[k + 1], values[k])) return false;
  return true;
}

}  // namespace

// EvalMonomials builds the same order without reading this table, and the index in a coefficient
// file is a position here. Reordering the entries would pair coefficients with the wrong terms.
const TBasisFunction MonomialBasis[kBasisCount] = {
    B0,  B1,  B2,  B3,  B4,  B5,  B6,  B7,  B8,  B9,  B10, B11, B12, B13,
    B14, B15, B16, B17, B18, B19, B20, B21, B22, B23, B24, B25, B26, B27};

// Solves the normal equations: a sums the products of the basis values over the points, b sums the
// basis values times p.z, and the coefficients are the inverse of a times b. Fewer points than
// terms make a singular in exact arithmetic. An empty matrix means failure, and FitFunction tests
// for it.
TMatrix FitPolynomial2D(const TBasisFunction *basis, int n, TPoints3D &points) {
  if (!basis || n < 1 || n > kBasisCount || points.GetCount() == 0) return TMatrix();
  TMatrix a(n, n), b(n, 1);
  for (int i = 0; i < n; ++i) {
    b[i][0] = 0;
    for (int j = 0; j < n; ++j) a[i][j] = 0;
  }
  double f[kBasisCount];
  for (int k = 0; k < points.GetCount(); ++k) {
    const TPoint3D &p = *points.At(points.GetBase() + k);
    const TPoint2D q(p.x, p.y);
    for (int i = 0; i < n; ++i) f[i] = static_cast<double>(basis[i](q));
    for (int i = 0; i < n; ++i) {
      // The matrix is symmetric, so only the upper half is summed; the lower half is mirrored from
      // it before the inversion.
      for (int j = i; j < n; ++j) a[i][j] += f[j] * f[i];
      b[i][0] += f[i] * static_cast<double>(p.z);
    }
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < i; ++j) a[i][j] = a[j][i];
  // Inverse works in place: from here on a holds the inverse.
  if (!a.Inverse()) {
    ShowMessage("Matrix Inverse Error !! ");
    return TMatrix();
  }
  return a * b;
}

// Evaluates through the basis table, so it suits any basis, and does not normalise: p must be in
// the coordinates the coefficients were fitted in. The sum is kept in double in spite of the wider
// return type.
long double EvalPolynomial2D(const TBasisFunction *basis, const TMatrix &coef, const TPoint2D &p) {
  double sum = 0;
  const int n = coef.GetRows() < kBasisCount ? coef.GetRows() : kBasisCount;
  for (int k = 0; k < n; ++k) sum += coef[k][0] * static_cast<double>(basis[k](p));
  return sum;
}

// y runs fastest: with nx = 2, ny = 3, a pitch of 10 and a start at (0, 0), row 4 is i = 1, j = 1,
// the point (10, 10).
TMatrix MakeNominalGrid(int nx, int ny, float x0, float y0, float pitch) {
  if (nx <= 0 || ny <= 0) return TMatrix();
  TMatrix m(nx * ny, 2);
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      const float x = x0 + static_cast<float>(i) * pitch;
      const float y = y0 + static_cast<float>(j) * pitch;
      m[i * ny + j][0] = x;
      m[i * ny + j][1] = y;
    }
  return m;
}

// ---------------------------------------------------------------- TMapTable

TMapTable::TMapTable()
    : range(EmptyRange()), region(4, 2), axis(4, 4), setR(50, 0, 50, 0), setZ(50, 0, 50, 0) {
  // SetAxis inverts the current axis, so it has to be invertible from the start.
  axis.Identity();
  RegionFromRange();
}

TMapTable::~TMapTable() = default;

// The base class has no function to evaluate: r and z stay as they were.
bool TMapTable::Map(float, float, float &, float &) { return false; }

// The corners go round the rectangle: left top, left bottom, right bottom, right top.
void TMapTable::RegionFromRange() {
  region[0][0] = range.left;
  region[0][1] = range.top;
  region[1][0] = range.left;
  region[1][1] = range.bottom;
  region[2][0] = range.right;
  region[2][1] = range.bottom;
  region[3][0] = range.right;
  region[3][1] = range.top;
}

// The third coordinate carries the target value, r in one set and z in the other. Adding to both
// keeps index k the same source point in each, which Report relies on when it compares them.
int TMapTable::AddPoint(float x, float y, float r, float z) {
  setR.Add(TPoint3D(x, y, r));
  setZ.Add(TPoint3D(x, y, z));
  // Four separate tests, since one point may move both the left and the right limit.
  if (x < range.left) range.left = x;
  if (y < range.top) range.top = y;
  if (x > range.right) range.right = x;
  if (y > range.bottom) range.bottom = y;
  RegionFromRange();
  return setR.GetCount();
}

// The region keeps its corners until the next AddPoint, and a fitted function stays in force.
void TMapTable::ClearPoints() {
  setR.Clear();
  setZ.Clear();
  range = EmptyRange();
}

bool TMapTable::SetPointSets(const TPoints3D &r, const TPoints3D &z) {
  setR = r;
  setZ = z;
  range = EmptyRange();
  return true;
}

bool TMapTable::Report(const char *) { return fitted; }

bool TMapTable::IsValid() const { return fitted; }

// Row i of src is paired with row i of dst; further rows of dst are ignored. Wrong shapes are
// refused before anything changes. An empty src replaces both matrices but returns false with the
// point sets and the fitted function kept.
bool TMapTable::SetPoints(const TMatrix &src, const TMatrix &dst) {
  const int n = src.GetRows();
  if (n > 0 && (src.GetCols() != 2 || dst.GetCols() != 2 || dst.GetRows() < n)) return false;
  range = EmptyRange();
  destination = dst;
  source = src;
  if (n == 0) return false;
  ClearPoints();
  for (int i = 0; i < n; ++i)
    AddPoint(static_cast<float>(src[i][0]), static_cast<float>(src[i][1]),
             static_cast<float>(dst[i][0]), static_cast<float>(dst[i][1]));
  return Fit();
}

// Points become row vectors (x, y, 0, 1), so matrices multiply from the right and a shift sits in
// the fourth row of the 4 x 4 matrix.
TMatrix TMapTable::ToHomogeneous(const TMatrix &m) {
  TMatrix h(m.GetRows(), 4);
  for (int i = 0; i < m.GetRows(); ++i) {
    h[i][0] = m[i][0];
    h[i][1] = m.GetCols() > 1 ? m[i][1] : 0.0;
    h[i][2] = 0.0;
    h[i][3] = 1.0;
  }
  return h;
}

// Takes x and y without dividing by the fourth component, so the matrix applied must leave that at
// 1.
TMatrix TMapTable::FromHomogeneous(const TMatrix &m) {
  TMatrix r(m.GetRows(), 2);
  for (int i = 0; i < m.GetRows(); ++i) {
    r[i][0] = m[i][0];
    r[i][1] = m[i][1];
  }
  return r;
}

// Moves the source points from the old axis to the new one: inv undoes the old, t applies the new.
// With an old shift of 5 in x and a new one of 8, x = 12 goes to 7 and then to 15. The old axis is
// inverted in a copy first, so a refusal changes nothing.
bool TMapTable::SetAxis(const TMatrix &t) {
  if (t.GetRows() != 4 || t.GetCols() != 4) return false;
  TMatrix inv(axis);
  if (!inv.Inverse()) return false;
  axis = t;
  TMatrix moved = source.IsEmpty() ? TMatrix() : FromHomogeneous(ToHomogeneous(source) * inv * t);
  // Worked out before SetPoints, whose AddPoint calls overwrite region with the upright bounding
  // box; the moved corners, which may form a turned rectangle, are put back afterwards.
  TMatrix corners = FromHomogeneous(ToHomogeneous(region) * inv * t);
  ClearPoints();
  // A copy, because SetPoints takes its argument by reference and assigns it to destination.
  const TMatrix dst = destination;
  SetPoints(moved, dst);
  region = corners;
  return true;
}

// ---------------------------------------------------------------- TFunTable

TFunTable::TFunTable(const char *fileR, const char *fileZ) { LoadFile(fileR, fileZ); }

TFunTable::~TFunTable() = default;

namespace {

// sum_k c_k m_k(x, y) over n coefficients, the monomials m_k in the order of
// MonomialBasis made degree by degree (x times every term of the degree
// below, then y times its last term). The complete cubic is written out.
double EvalMonomials(const double *c, int n, float fx, float fy) {
  const double x = fx, y = fy;
  // Ten terms are exactly the complete cubic; the result must follow the same term order as the
  // loop below.
  if (n == 10) {
    const double x2 = x * x, xy = x * y, y2 = y * y;
    return c[0] + c[1] * x + c[2] * y + c[3] * x2 + c[4] * xy + c[5] * y2 + c[6] * x2 * x +
           c[7] * x2 * y + c[8] * x * y2 + c[9] * y2 * y;
  }
  if (n <= 0) return 0;
  double m[kBasisCount];
  m[0] = 1;
  double sum = c[0];
  int k = 1, prev = 0;  // first index of the degree below
  // For d = 2, prev is 1 and first is 3: m[3] = m[1] * x and m[4] = m[2] * x give x * x and x * y,
  // then m[5] = m[2] * y gives y * y. The tests against n let the sum stop inside a degree.
  for (int d = 1; k < n; ++d) {
    const int first = k;
    for (int i = 0; i < d && k < n; ++i, ++k) m[k] = m[prev + i] * x;
    if (k < n) m[k++] = m[first - 1] * y;
    for (int i = first; i < k; ++i) sum += c[i] * m[i];
    prev = first;
  }
  return sum;
}

// flat must have room for kBasisCount values; rows beyond that are dropped.
int Flatten(const TMatrix &coef, double *flat) {
  const int n = coef.GetRows() < kBasisCount ? coef.GetRows() : kBasisCount;
  for (int k = 0; k < n; ++k) flat[k] = coef[k][0];
  return n;
}

}  // namespace

// Map reads only the flat copies, so the matrices must be changed through here to keep the two in
// step.
void TFunTable::SetCoefficients(const TMatrix &r, const TMatrix &z) {
  coefR = r;
  coefZ = z;
  termsR = Flatten(coefR, flatR);
  termsZ = Flatten(coefZ, flatZ);
}

// Applies the normalisation of the fit to x and y, then undoes that of the result. With an x
// origin of 200 and scale of 100, x = 250 enters as 0.5; a polynomial value of 0.25 with a result
// scale of 40 and origin of 60 comes out as 70. Without a valid function r and z are untouched.
bool TFunTable::Map(float x, float y, float &r, float &z) {
  if (!IsValid()) return false;
  r = static_cast<float>(
      EvalMonomials(flatR, termsR, (x - originR.x) / scaleR.x, (y - originR.y) / scaleR.y) *
          scaleR.z +
      originR.z);
  z = static_cast<float>(
      EvalMonomials(flatZ, termsZ, (x - originZ.x) / scaleZ.x, (y - originZ.y) / scaleZ.y) *
          scaleZ.z +
      originZ.z);
  return true;
}

bool TFunTable::Fit() { return FitFunction(); }

bool TFunTable::SetPointSets(const TPoints3D &r, const TPoints3D &z) {
  TMapTable::SetPointSets(r, z);
  Fit();
  return true;
}

// Finds the centre and half the extent of each coordinate, so that the points come to lie between
// -1 and 1: x from 100 to 300 gives origin 200 and scale 100. This keeps high powers of large
// coordinates from swamping the low terms in the normal equations.
void TFunTable::Normalize(const TPoints3D &points, TPoint3D &origin, TPoint3D &scale) {
  float lo[3] = {1e20f, 1e20f, 1e20f}, hi[3] = {-1e20f, -1e20f, -1e20f};
  for (int k = 0; k < points.GetCount(); ++k) {
    const TPoint3D &p = *points.At(points.GetBase() + k);
    const float v[3] = {p.x, p.y, p.z};
    for (int c = 0; c < 3; ++c) {
      if (v[c] < lo[c]) lo[c] = v[c];
      if (v[c] > hi[c]) hi[c] = v[c];
    }
  }
  float o[3], s[3];
  for (int c = 0; c < 3; ++c) {
    o[c] = (hi[c] + lo[c]) / 2;
    s[c] = (hi[c] - lo[c]) / 2;
    // The scale is a divisor, so it must not be 0. Without points it would be negative, and the
    // negated test catches that as well as a NaN.
    if (!(s[c] > 0)) s[c] = 1;  // does not vary (or no points)
  }
  origin = TPoint3D(o[0], o[1], o[2]);
  scale = TPoint3D(s[0], s[1], s[2]);
}

namespace {

// Works on a copy so that the original sets stay in their own units, in which Report compares
// them.
TPoints3D NormalisedCopy(const TPoints3D &points, const TPoint3D &o, const TPoint3D &s) {
  TPoints3D out(points.GetCount() > 0 ? points.GetCount() : 1, 0, 50, 0);
  for (int k = 0; k < points.GetCount(); ++k) {
    const TPoint3D &p = *points.At(points.GetBase() + k);
    out.Add(TPoint3D((p.x - o.x) / s.x, (p.y - o.y) / s.y, (p.z - o.z) / s.z));
  }
  return out;
}

}  // namespace

// Each set has its own origin and scale, as r and z differ in range. When either fit fails, the
// earlier function and its flag remain as they were.
bool TFunTable::FitFunction() {
  TPoint3D oR, sR, oZ, sZ;
  Normalize(setR, oR, sR);
  Normalize(setZ, oZ, sZ);
  TPoints3D nR = NormalisedCopy(setR, oR, sR);
  TMatrix cR = FitPolynomial2D(MonomialBasis, terms, nR);
  if (cR.IsEmpty()) return false;
  TPoints3D nZ = NormalisedCopy(setZ, oZ, sZ);
  TMatrix cZ = FitPolynomial2D(MonomialBasis, terms, nZ);
  if (cZ.IsEmpty()) return false;
  SetCoefficients(cR, cZ);
  originR = oR;
  scaleR = sR;
  originZ = oZ;
  scaleZ = sZ;
  fitted = true;
  return true;
}

// The first line holds the number of terms, three origins and three scales, as in
// "3,200,150,0,100,50,1"; then come n lines of index and coefficient, such as "0,0.5". origin and
// scale are written only on success; an empty matrix means failure.
TMatrix TFunTable::ReadFunction(const char *fileName, TPoint3D &origin, TPoint3D &scale) {
  if (!fileName || !*fileName) return TMatrix();
  std::FILE *f = std::fopen(fileName, "r");
  if (!f) return TMatrix();
  char line[250];
  int n = 0;
  double head[6];
  float v[6];
  TMatrix coef;
  bool ok = ReadLine(f, line, sizeof line) && ReadFields(line, n, head, 6) && n >= 1 &&
            n <= kBasisCount;
  for (int c = 0; ok && c < 6; ++c) {
    // Converting a double beyond the float range is undefined, so the range is tested first; a NaN
    // fails this test too.
    ok = std::fabs(head[c]) <= FLT_MAX;
    if (ok) v[c] = static_cast<float>(head[c]);
  }
  ok = ok && v[3] != 0 && v[4] != 0;  // the point coordinates are divided by these
  if (ok) {
    coef = TMatrix(n, 1);
    // The index lines may come in any order, and a repeated index keeps its last value; an index
    // that is then left out counts as 0.
    for (int k = 0; k < n; ++k) coef[k][0] = 0;
    for (int i = 0; ok && i < n; ++i) {
      int k = -1;
      double c = 0;
      ok = ReadLine(f, line, sizeof line) && ReadFields(line, k, &c, 1) && k >= 0 &&
           k < n && std::isfinite(c);
      if (ok) coef[k][0] = c;
    }
  }
  std::fclose(f);
  if (!ok) return TMatrix();
  origin = TPoint3D(v[0], v[1], v[2]);
  scale = TPoint3D(v[3], v[4], v[5]);
  return coef;
}

// Nothing is stored until both files have been read, so a bad second file leaves the earlier
// function whole. The point sets are not touched.
bool TFunTable::LoadFile(const char *fileR, const char *fileZ) {
  if (!fileR || !fileZ) return false;
  TPoint3D oR, sR, oZ, sZ;
  TMatrix cR = ReadFunction(fileR, oR, sR);
  if (cR.IsEmpty()) return false;
  TMatrix cZ = ReadFunction(fileZ, oZ, sZ);
  if (cZ.IsEmpty()) return false;
  fileNameR = fileR;
  fileNameZ = fileZ;
  SetCoefficients(cR, cZ);
  originR = oR;
  scaleR = sR;
  originZ = oZ;
  scaleZ = sZ;
  fitted = true;
  return true;
}

// The order goes between name and extension: "table.txt" with order 3 becomes "table3.ERR".
std::string TFunTable::ReportFileName(const std::string &fileName, int order) {
  const std::string ext = ExtractFileExt(fileName);
  return fileName.substr(0, fileName.size() - ext.size()) + std::to_string(order) + ".ERR";
}

namespace {

// Below the title, the lines have the layout that ReadFunction reads.
void WriteFunction(std::ostream &out, const char *title, const TMatrix &coef, const TPoint3D &o,
                   const TPoint3D &s) {
  out << title << "\n";
  out << coef.GetRows() << "," << o.x << "," << o.y << "," << o.z << "," << s.x << "," << s.y
      << "," << s.z << "\n";
  for (int k = 0; k < coef.GetRows(); ++k) out << k << "," << coef[k][0] << "\n";
}

}  // namespace

// Maps each source point and sums the absolute and squared differences from its targets. Without
// points the coefficients are still written, with errors of 0.
bool TFunTable::Report(const char *fileName) {
  if (!IsValid() || !fileName || !*fileName) return false;
  float count = 0, sumR = 0, sumZ = 0, sqR = 0, sqZ = 0;
  // The smaller count keeps k valid in both sets, which SetPointSets may fill with different
  // lengths.
  const int n = setR.GetCount() < setZ.GetCount() ? setR.GetCount() : setZ.GetCount();
  for (int k = 0; k < n; ++k) {
    const TPoint3D &pr = *setR.At(setR.GetBase() + k);
    const TPoint3D &pz = *setZ.At(setZ.GetBase() + k);
    float r = 0, z = 0;
    Map(pr.x, pr.y, r, z);
    const float dr = r - pr.z, dz = z - pz.z;
    count += 1;
    sumR += std::fabs(dr);
    sumZ += std::fabs(dz);
    sqR += dr * dr;
    sqZ += dz * dz;
  }
  auto mean = [count](float sum) { return (count == 0 || sum <= 1e-5f) ? sum : sum / count; };
  auto rms = [count](float sum) {
    return (count == 0 || sum <= 1e-5f) ? sum : std::sqrt(sum / count);
  };
  TReportStream out;
  WriteFunction(out, "Function R:", coefR, originR, scaleR);
  WriteFunction(out, "Function Z:", coefZ, originZ, scaleZ);
  out << n << " Points' Absolute Average Erroe is (" << mean(sumR) << "," << mean(sumZ)
      << ") !\n";
  out << order << " Order, RMS Erroe is (" << rms(sqR) << "," << rms(sqZ) << ") !\n";
  // The whole text is built in memory first, so the file is written in one call.
  return SafeWriteFile(ReportFileName(fileName, order), out.str());
}
