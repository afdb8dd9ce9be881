/*
 * Computes m curve points from n given points by one of six methods. CountCurve picks the method
 * from a table by the current number and passes it flat arrays of x, y, z triples; the caller
 * supplies room for m triples in out. A method returns 0 when it cannot produce a curve, and out
 * may then be partly written. The method number and the parameter are shared by the whole program,
 * and the polynomial and the B-spline read the parameter while they run, so both must be set
 * before the call.
 */
#include "elements/CurveMethods.h"

#include <cmath>
#include <vector>

namespace {

int CurveMethod = cmBSpline;
// A percentage from 0 to 100 that sets the degree of the polynomial and the order of the B-spline.
int CurveParam = 10;

// The limits start the wrong way round, so the first point replaces them.
struct TBounds {
  float maxX = -1e10f, maxY = -1e10f, maxZ = -1e10f;
  float minX = 1e10f, minY = 1e10f, minZ = 1e10f;
};

TBounds PointsBounds(int n, const float *p) {
  TBounds b;
  for (int k = 0; k < n; ++k, p += 3) {
    if (p[0] > b.maxX) b.maxX = p[0];
    if (p[1] > b.maxY) b.maxY = p[1];
    if (p[2] > b.maxZ) b.maxZ = p[2];
    if (p[0] < b.minX) b.minX = p[0];
    if (p[1] < b.minY) b.minY = p[1];
    if (p[2] < b.minZ) b.minZ = p[2];
  }
  return b;
}

// Sample i of m equal steps from first to last, taken from its index so that
// the last sample is the last value itself.
double SampleAt(double first, double last, int i, int m) {
  // Also covers m = 1, where the division below would be by zero. From 0 to 10 with m = 5 the
  // samples are 0, 2.5, 5, 7.5 and 10.
  if (i >= m - 1) return last;
  return first + (last - first) * i / (m - 1);
}

// Catches overflow and NaN after the narrowing to float, so that a method reports failure instead
// of handing such points on.
bool AllFinite(const float *out, int m) {
  for (int k = 0; k < 3 * m; ++k)
    if (!std::isfinite(out[k])) return false;
  return true;
}

void Put(float *out, int i, double x, double y, double z) {
  out[3 * i] = static_cast<float>(x);
  out[3 * i + 1] = static_cast<float>(y);
  out[3 * i + 2] = static_cast<float>(z);
}

// --- cubic spline -----------------------------------------------------------

// The moments M1 .. Mn-2 of the interior points (index 0 .. n-3); false when
// neighbouring x values meet or a pivot is too small. The system is
// tridiagonal, so the elimination runs on the three diagonals.
bool SplineMoments(int n, const float *p, std::vector<double> &moments) {
  const int r = n - 2;
  std::vector<double> sub(r, 0.0), diag(r, 0.0), sup(r, 0.0), rhs(r, 0.0);
  for (int i = 1; i <= n - 2; ++i) {
    const double x0 = p[3 * (i - 1)], x1 = p[3 * i], x2 = p[3 * (i + 1)];
    const double y0 = p[3 * (i - 1) + 1], y1 = p[3 * i + 1], y2 = p[3 * (i + 1) + 1];
    const double h0 = x1 - x0, h1 = x2 - x1;
    if (std::fabs(h1) < 1e-10 || std::fabs(h0) < 1e-10) return false;
    const int row = i - 1;
    // The first row has no unknown to its left and the last none to its right, so those entries
    // stay 0.
    if (i > 1) sub[row] = h0;
    diag[row] = 2.0 * (x2 - x0);
    if (i < n - 2) sup[row] = h1;
    // Six times the change of slope at the point. For (0,0), (1,1), (2,0) this is -6 - 6 = -12 and
    // the diagonal is 4, so the moment is -3.
    rhs[row] = 6.0 * (y0 - y1) / h0 + 6.0 * (y2 - y1) / h1;
  }
  for (int i = 0; i < r; ++i) {
    if (i > 0 && sub[i] != 0.0) {
      diag[i] -= sub[i] * sup[i - 1];
      rhs[i] -= sub[i] * rhs[i - 1];
    }
    const double pivot = diag[i];
    if (std::fabs(pivot) < 1e-6) return false;
    // Dividing the row by its pivot leaves 1 on the diagonal, which is why the back substitution
    // below needs no division.
    sup[i] /= pivot;
    rhs[i] /= pivot;
  }
  for (int i = r - 2; i >= 0; --i) rhs[i] -= sup[i] * rhs[i + 1];
  moments = rhs;
  return true;
}

// y at x on the spline; false when x lies in no step between neighbours.
bool SplineAt(double x, int n, const float *p, const std::vector<double> &M, double &y) {
  int k = -1;
  for (int j = 0; j <= n - 2; ++j) {
    const double a = p[3 * j], b = p[3 * (j + 1)];
    // Ordering the two ends lets the points run toward smaller x as well. The first step that
    // contains x is taken, with a small tolerance at its ends.
    const double lo = a < b ? a : b, hi = a < b ? b : a;
    if (x - lo > -1e-5 && x - hi < 1e-5) {
      k = j;
      break;
    }
  }
  if (k < 0) return false;
  const double left = k >= 1 ? M[k - 1] : 0.5 * M[0];
  const double right = k < n - 2 ? M[k] : -0.5 * M[n - 3];
  const double xk = p[3 * k], xk1 = p[3 * (k + 1)];
  const double yk = p[3 * k + 1], yk1 = p[3 * (k + 1) + 1];
  const double h = xk1 - xk;
  if (std::fabs(h) < 1e-10) return false;
  const double a = xk1 - x, b = x - xk;
  // At x = xk, b is 0 and a is h, so the two moment terms cancel and y is yk. The same holds at
  // xk1, so the curve meets the given points whatever the moments are.
  y = left * a * a * a / (6.0 * h) + right * b * b * b / (6.0 * h) +
      (yk / h - left * h / 6.0) * a + (yk1 / h - right * h / 6.0) * b;
  return true;
}

// --- polynomial -------------------------------------------------------------

// Least-squares y(x) of degree d, on x centred on its mean and scaled into
// -1 .. 1 and y centred on its mean, accumulated and solved in double.
struct TPolyFit {
  // Fit adds to these starting values, so an object serves for one fit.
  double meanX = 0.0, scaleX = 1.0, meanY = 0.0;
  std::vector<double> c;

  bool Fit(int n, const float *p, int d) {
    // n points determine a polynomial of degree n - 1 at most.
    if (d < 0 || d >= n) return false;
    for (int k = 0; k < n; ++k) {
      meanX += p[3 * k];
      meanY += p[3 * k + 1];
    }
    meanX /= n;
    meanY /= n;
    double spread = 0.0;
    for (int k = 0; k < n; ++k) spread = std::fmax(spread, std::fabs(p[3 * k] - meanX));
    // All x are equal, so y cannot be a function of x, and the scaling would divide by zero.
    if (!(spread > 0.0)) return false;
    scaleX = spread;
    const int rows = d + 1, cols = d + 2;
    // The normal equations need the sums of u to the powers 0 to 2d. Degree 1 takes three sums and
    // a matrix of 2 rows by 3 columns, the last being the right-hand side.
    std::vector<double> powerSums(2 * d + 1, 0.0), a(static_cast<std::size_t>(rows) * cols, 0.0);
    for (int k = 0; k < n; ++k) {
      const double u = (p[3 * k] - meanX) / scaleX, v = p[3 * k + 1] - meanY;
      double up = 1.0;
      for (int j = 0; j <= 2 * d; ++j) {
        powerSums[j] += up;
        if (j <= d) a[static_cast<std::size_t>(j) * cols + d + 1] += up * v;
        up *= u;
      }
    }
    for (int i = 0; i <= d; ++i)
      for (int j = 0; j <= d; ++j) a[static_cast<std::size_t>(i) * cols + j] = powerSums[i + j];
    // The pivot limit grows with n because the matrix entries are sums over n points.
    if (!GaussJordanSolve(rows, cols, a.data(), 1e-12 * n, 0.0)) return false;
    c.resize(rows);
    for (int i = 0; i <= d; ++i) c[i] = a[static_cast<std::size_t>(i) * cols + d + 1];
    return true;
  }

  double At(double x) const {
    // Must repeat the centring and scaling of Fit, since the coefficients belong to u and not to
    // x.
    const double u = (x - meanX) / scaleX;
    double y = 0.0;
    for (int j = static_cast<int>(c.size()) - 1; j >= 0; --j) y = y * u + c[j];
    return meanY + y;
  }
};

// --- B-spline ---------------------------------------------------------------

// The point at t of the clamped uniform B-spline of order k.
bool BSplineAt(double t, int n, const float *p, int k, std::vector<double> &N,
               std::vector<double> &left, std::vector<double> &right, double out[3]) {
  // Order k means degree k - 1, and k control points act on any one place of the curve, so n must
  // be at least k.
  if (k < 2 || n < k) return false;
  const int top = n - k + 1;
  // The end knots are repeated k times, which makes the curve start at the first control point and
  // end at the last. For n = 5 and k = 3 the knots are 0, 0, 0, 1, 2, 3, 3, 3.
  auto knot = [&](int j) -> double {
    if (j < k) return 0.0;
    if (j < n) return j - k + 1;
    return top;
  };
  int whole = static_cast<int>(std::floor(t));
  if (whole < 0) whole = 0;
  if (whole > top) whole = top;
  // s is the knot span that holds t. At the very end it steps back to the last span of nonzero
  // length; without that the weights would reach for a control point past the last. With n = 5 and
  // k = 3, t = 1.5 gives s = 3, and t = 3 gives s = 4 instead of 5.
  const int s = whole == top ? whole + k - 2 : whole + k - 1;
  const int deg = k - 1;
  N.assign(k, 0.0);
  left.assign(k, 0.0);
  right.assign(k, 0.0);
  N[0] = 1.0;
  // Raises the degree by one in each round and updates the weights in place; saved carries the
  // share that passes to the next weight.
  for (int j = 1; j <= deg; ++j) {
    left[j] = t - knot(s + 1 - j);
    right[j] = knot(s + j) - t;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      const double denom = right[r + 1] + left[j - r];
      const double temp = denom != 0.0 ? N[r] / denom : 0.0;
      N[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    N[j] = saved;
  }
  out[0] = out[1] = out[2] = 0.0;
  for (int j = 0; j < k; ++j) {
    // The k weights belong to the control points s - k + 1 to s; for s = 3 and k = 3 these are
    // points 1 to 3.
    const float *q = p + 3 * (s - k + 1 + j);
    out[0] += N[j] * q[0];
    out[1] += N[j] * q[1];
    out[2] += N[j] * q[2];
  }
  return true;
}

}  // namespace

// Solves in place and leaves the solution in the columns after the square part: rows (2, 1, 5) and
// (1, 3, 10) end with 1 and 3. Rows are not exchanged, so a pivot that is zero or too small on the
// diagonal means failure, and the matrix is then left partly reduced. Factors below minEntry are
// skipped; 0 turns that off.
bool GaussJordanSolve(int rows, int cols, double *a, double minPivot, double minEntry) {
  auto at = [&](int r, int c) -> double & { return a[static_cast<std::size_t>(r) * cols + c]; };
  for (int i = 0; i < rows; ++i) {
    const double p = at(i, i);
    // The negated comparison also rejects a NaN pivot.
    if (!(std::fabs(p) >= minPivot) || p == 0.0) return false;
    for (int c = i; c < cols; ++c) at(i, c) /= p;
    for (int k = i + 1; k < rows; ++k) {
      const double f = at(k, i);
      if (f == 0.0 || std::fabs(f) < minEntry) continue;
      for (int c = i; c < cols; ++c) at(k, c) -= f * at(i, c);
    }
  }
  // The square part is now upper triangular with ones on the diagonal; this pass clears the
  // entries above it, starting from the last column.
  for (int i = rows - 1; i >= 1; --i)
    for (int k = i - 1; k >= 0; --k) {
      const double f = at(k, i);
      if (f == 0.0 || std::fabs(f) < minEntry) continue;
      for (int c = i; c < cols; ++c) at(k, c) -= f * at(i, c);
    }
  return true;
}

int CurveLagrange(int n, const float *in, int m, float *out) {
  if (m < 3 || n < 1) return 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j && std::fabs(double(in[3 * i]) - in[3 * j]) < 1e-10) return 0;
  const TBounds b = PointsBounds(n, in);
  // This method works in x and y, and the whole curve takes the z of the first point.
  const double z = in[2];
  for (int s = 0; s < m; ++s) {
    const double x = SampleAt(b.minX, b.maxX, s, m);
    double y = 0.0;
    for (int i = 0; i < n; ++i) {
      const double xi = in[3 * i];
      double prod = 1.0;
      // The weight is 1 at point i and 0 at the other points, so the curve passes through them
      // all. Once a factor is 0 the rest cannot change the product.
      for (int j = 0; j < n && prod != 0.0; ++j)
        if (j != i) prod *= (x - in[3 * j]) / (xi - in[3 * j]);
      y += in[3 * i + 1] * prod;
    }
    if (!std::isfinite(y)) return 0;
    Put(out, s, x, y, z);
  }
  return m;
}

int CurveSpline(int n, const float *in, int m, float *out) {
  // At least one interior point is needed, since the moments are solved for those.
  if (n < 3 || m < 1) return 0;
  std::vector<double> moments;
  if (!SplineMoments(n, in, moments)) return 0;
  const TBounds b = PointsBounds(n, in);
  const double z = in[2];
  for (int s = 0; s < m; ++s) {
    const double x = SampleAt(b.minX, b.maxX, s, m);
    double y;
    if (!SplineAt(x, n, in, moments, y)) return 0;
    Put(out, s, x, y, z);
  }
  return AllFinite(out, m) ? m : 0;
}

int CurvePolynomial(int n, const float *in, int m, float *out) {
  int dmax = n - 2;
  if (dmax > 10) dmax = 10;
  if (dmax < 0 || m < 2) return 0;
  // The parameter picks a degree from 1 to dmax + 1. With n = 8 and parameter 50, dmax is 6 and
  // the degree 4. Parameter 0 always gives degree 1, the straight line. The degree never exceeds n
  // - 1, which Fit requires.
  const int d = static_cast<int>(dmax * CurveParam * 0.01 + 1);
  if (d < 1) return 0;
  const TBounds b = PointsBounds(n, in);
  const float stepX = (b.maxX - b.minX) / (m - 1), stepY = (b.maxY - b.minY) / (m - 1);
  // y is fitted over x while the points extend at least as far in x as in y. Otherwise the two are
  // swapped, so that steep or vertical rows of points can be fitted too.
  if (stepX >= stepY) {
    TPolyFit fit;
    if (!fit.Fit(n, in, d)) return 0;
    const double z = in[2];
    for (int s = 0; s < m; ++s) {
      const double x = SampleAt(b.minX, b.maxX, s, m);
      Put(out, s, x, fit.At(x), z);
    }
    return AllFinite(out, m) ? m : 0;
  }
  std::vector<float> swapped(static_cast<std::size_t>(3) * n), result(static_cast<std::size_t>(3) * m);
  for (int k = 0; k < n; ++k) {
    swapped[3 * k] = in[3 * k + 1];
    swapped[3 * k + 1] = in[3 * k];
    swapped[3 * k + 2] = in[3 * k + 2];
  }
  // The recursion goes one level deep, because after the swap the extent in x is the larger one.
  if (!CurvePolynomial(n, swapped.data(), m, result.data())) return 0;
  for (int s = 0; s < m; ++s) {
    out[3 * s] = result[3 * s + 1];
    out[3 * s + 1] = result[3 * s];
    out[3 * s + 2] = result[3 * s + 2];
  }
  return 1;
}

int CurveGauss(int n, const float *in, int m, float *out) {
  // The curve reads the two points either side of the middle one.
  if (n < 5 || m < 1) return 0;
  // For n = 5 the middle index is 2, and the reads below run from 0 to 4.
  const int c = n / 2;
  const double yc = in[3 * c + 1];
  const double d1 = double(in[3 * (c + 1) + 1]) - in[3 * (c - 1) + 1];
  const double d2 = double(in[3 * (c + 2) + 1]) - in[3 * (c - 2) + 1];
  const TBounds b = PointsBounds(n, in);
  const double z = in[2];
  for (int s = 0; s < m; ++s) {
    const double x = SampleAt(b.minX, b.maxX, s, m);
    const double y = std::exp(-x * x / 2.0) * yc + std::exp(-0.5) * x * d1 + std::exp(-2.0) * 2.0 * x * d2;
    Put(out, s, x, y, z);
  }
  return AllFinite(out, m) ? m : 0;
}

int CurveBSpline(int n, const float *in, int m, float *out) {
  if (m < 1) return 0;
  // The order runs from 2 at parameter 0, which gives straight pieces between the points, to n at
  // 100, where every point acts on the whole curve. With n = 10 and parameter 50 it is 6. A single
  // point is rejected by the next test.
  const int k = static_cast<int>(CurveParam * 0.01 * (n - 2) + 2);
  if (k < 2 || n < k) return 0;
  const double top = n - k + 1;
  std::vector<double> N, left, right;
  for (int s = 0; s < m; ++s) {
    // SampleAt would return the end value for a single sample, so the start is chosen here.
    const double t = m == 1 ? 0.0 : SampleAt(0.0, top, s, m);
    double p[3];
    if (!BSplineAt(t, n, in, k, N, left, right, p)) return 0;
    Put(out, s, p[0], p[1], p[2]);
  }
  return AllFinite(out, m) ? m : 0;
}

int CurveBezier(int n, const float *in, int m, float *out) {
  if (n < 1 || m < 1) return 0;
  const int q = n - 1;
  // The Bernstein weights are formed as logarithms, so that many control
  // points neither overflow the binomials nor underflow the powers.
  std::vector<double> lnC(n), lnW(n);
  const double lnQ = std::lgamma(q + 1.0);
  for (int i = 0; i <= q; ++i) lnC[i] = lnQ - std::lgamma(i + 1.0) - std::lgamma(q - i + 1.0);
  for (int s = 0; s < m; ++s) {
    const double t = m == 1 ? 0.0 : SampleAt(0.0, 1.0, s, m);
    double p[3] = {0.0, 0.0, 0.0};
    // The ends are copied directly: the logarithm of 0 is infinite, and multiplying it by an index
    // of 0 would give NaN.
    if (t <= 0.0 || t >= 1.0 || q == 0) {
      const float *e = t >= 1.0 ? in + 3 * q : in;
      p[0] = e[0];
      p[1] = e[1];
      p[2] = e[2];
    } else {
      const double lt = std::log(t), l1t = std::log1p(-t);
      double top = -INFINITY;
      for (int i = 0; i <= q; ++i) {
        lnW[i] = lnC[i] + i * lt + (q - i) * l1t;
        if (lnW[i] > top) top = lnW[i];
      }
      double sum = 0.0;
      for (int i = 0; i <= q; ++i) {
        // Dividing by the largest weight makes that one exactly 1, so they cannot all vanish. The
        // division by sum then takes the scale out again: for three points at t = 0.5 the weights
        // 0.25, 0.5, 0.25 become 0.5, 1, 0.5 with the sum 2.
        const double w = std::exp(lnW[i] - top);
        sum += w;
        p[0] += w * in[3 * i];
        p[1] += w * in[3 * i + 1];
        p[2] += w * in[3 * i + 2];
      }
      p[0] /= sum;
      p[1] /= sum;
      p[2] /= sum;
    }
    Put(out, s, p[0], p[1], p[2]);
  }
  return AllFinite(out, m) ? m : 0;
}

// The position is the method number, so the order must match CurveMethodNames and the numbers kept
// in saved elements. A new entry also needs the limit 5 in SetCurveMethod raised.
const TCurveMethod CurveMethodTable[6] = {CurveLagrange, CurveSpline,  CurvePolynomial,
                                          CurveGauss,    CurveBSpline, CurveBezier};

const char *const CurveMethodNames[7] = {"Lagrange",   "三次雲行曲線", "真直線", "高斯曲線",
                                         "B-Spline",   "貝集爾曲線",   nullptr};

int CountCurve(int n, const float *in, int m, float *out) {
  if (n < 1 || m < 1 || !in || !out) return 0;
  // The index stays within the table because SetCurveMethod is the one place that changes it, and
  // it wraps the number into 0 to 5.
  return CurveMethodTable[CurveMethod](n, in, m, out);
}

// Any number above 5 becomes 0 and any below 0 becomes 5. The previous method is returned so that
// a caller can put it back afterwards.
int SetCurveMethod(int method) {
  const int old = CurveMethod;
  if (method > 5) method = 0;
  if (method < 0) method = 5;
  CurveMethod = method;
  return old;
}

int GetCurveMethod() { return CurveMethod; }

// Wraps in the same manner between 0 and 100 and returns the previous parameter for restoring.
int SetCurveParam(int param) {
  const int old = CurveParam;
  if (param > 100) param = 0;
  if (param < 0) param = 100;
  CurveParam = param;
  return old;
}

int GetCurveParam() { return CurveParam; }

const char *CurveMethodName() { return CurveMethodNames[CurveMethod]; }
