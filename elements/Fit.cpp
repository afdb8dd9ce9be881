#include "elements/Fit.h"

#include <cmath>

#include "elements/FitMoments.h"
#include "foundation/Matrix.h"

namespace {

struct TBox {
  double minx = 1e20, miny = 1e20, minz = 1e20;
  double maxx = -1e20, maxy = -1e20, maxz = -1e20;
  double dx() const { return maxx - minx; }
  double dy() const { return maxy - miny; }
  double dz() const { return maxz - minz; }
};

// One pass over the points (FitMomentsPass): the bounding box, the sums of
// u^a v^b w^c (a + b + c up to 2) with u, v, w the offsets from the first
// point, and the radial sums u r^2, v r^2, w r^2; in double. Sums about any
// other corner follow from these exactly.
struct TMoments {
  int n = 0;
  double x0 = 0, y0 = 0, z0 = 0;
  TBox box;
  double m[4][4][4] = {};
  double radial[3] = {0, 0, 0};

  // The sum of ((x - ox) / s)^a ((y - oy) / s)^b ((z - oz) / s)^c.
  double About(int a, int b, int c, double ox, double oy, double oz, double s) const {
    static constexpr double kBinom[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
    const double tu = x0 - ox, tv = y0 - oy, tw = z0 - oz;
    double pu[4] = {1, tu, tu * tu, tu * tu * tu}, pv[4] = {1, tv, tv * tv, tv * tv * tv},
           pw[4] = {1, tw, tw * tw, tw * tw * tw};
    double sum = 0;
    for (int i = 0; i <= a; ++i)
      for (int j = 0; j <= b; ++j)
        for (int k = 0; k <= c; ++k)
          sum += kBinom[a][i] * kBinom[b][j] * kBinom[c][k] * pu[a - i] * pv[b - j] * pw[c - k] * m[i][j][k];
    return sum / std::pow(s, a + b + c);
  }
  // About the box's low corner.
  double Box(int a, int b, int c, double s) const { return About(a, b, c, box.minx, box.miny, box.minz, s); }
  // The sum of U (U^2 + V^2 (+ W^2)) for axis i (U, V, W the coordinates
  // less the box's low corner, divided by s), from the radial sums: with
  // Q = q + d, sum Q_i |Q|^2 = sum q_i |q|^2 + 2 sum q_i (d.q) + |d|^2 sum q_i
  // + d_i sum |q|^2 + 2 d_i sum d.q + n d_i |d|^2.
  double BoxRadial(int i, bool withZ, double s) const {
    const int dims = withZ ? 3 : 2;
    const double d[3] = {x0 - box.minx, y0 - box.miny, withZ ? z0 - box.minz : 0.0};
    auto second = [&](int p, int q) {
      int e[3] = {0, 0, 0};
      ++e[p], ++e[q];
      return m[e[0]][e[1]][e[2]];
    };
    auto first = [&](int p) { return p == 0 ? m[1][0][0] : p == 1 ? m[0][1][0] : m[0][0][1]; };
    double dq_i = 0, q2 = 0, dq = 0, d2 = 0;
    for (int j = 0; j < dims; ++j) {
      dq_i += d[j] * second(i, j);
      q2 += second(j, j);
      dq += d[j] * first(j);
      d2 += d[j] * d[j];
    }
    const double sum = radial[i] + 2 * dq_i + d2 * first(i) + d[i] * q2 + 2 * d[i] * dq + n * d[i] * d2;
    return sum / (s * s * s);
  }
};

template <int kDegree, bool kWithZ>
TMoments Moments(const TPoints3D &points) {
  TMoments r;
  r.n = points.GetCount();
  if (r.n == 0) return r;
  const TPoint3D *p = points.GetItems();
  r.x0 = p[0].x, r.y0 = p[0].y, r.z0 = p[0].z;
  const double ref[3] = {r.x0, r.y0, r.z0};
  TFitMoments f;
  FitMomentsPass(p, r.n, ref, kDegree, kWithZ, f);
  r.box.minx = f.lo[0], r.box.miny = f.lo[1], r.box.minz = f.lo[2];
  r.box.maxx = f.hi[0], r.box.maxy = f.hi[1], r.box.maxz = f.hi[2];
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < 4; ++c) r.m[a][b][c] = f.sum[FitMomentIndex(a, b, c)];
  for (int i = 0; i < 3; ++i) r.radial[i] = f.radial[i];
  return r;
}

// Solves m x = rhs (one column) after the singularity test; false when
// singular.
bool Solve(const TMatrix &m, const TMatrix &rhs, double *x) {
  if (m.IsSingular()) return false;
  const TMatrix s = m.Inv() * rhs;
  for (int r = 0; r < s.GetRows(); ++r) x[r] = s[r][0];
  return true;
}

// Eigenvector of the smallest eigenvalue of a symmetric 3x3 matrix (Jacobi
// rotations); the eigenvalues come back sorted in ev[0] <= ev[1] <= ev[2].
void SymmetricEigen(double a[3][3], double ev[3], double vec[3][3]) {
  double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int sweep = 0; sweep < 50; ++sweep) {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    if (off < 1e-30) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        if (std::fabs(a[p][q]) < 1e-300) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (int k = 0; k < 3; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  int order[3] = {0, 1, 2};
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      if (a[order[j]][order[j]] < a[order[i]][order[i]]) {
        const int t = order[i];
        order[i] = order[j];
        order[j] = t;
      }
  for (int i = 0; i < 3; ++i) {
    ev[i] = a[order[i]][order[i]];
    for (int k = 0; k < 3; ++k) vec[i][k] = v[k][order[i]];
  }
}

// Orthogonal least-squares plane through the centroid, for point sets whose
// normal equations are singular (a plane through the corner of the bounding
// box). False when the points do not span a plane (all on one line).
bool FitPlaneOrthogonal(const TMoments &mo, double s, float *a, float *b, float *c, float *d) {
  const double n = mo.n;
  // Centroid and covariance (of the coordinates divided by s), about the
  // first point, where the sums are small.
  const double mu = mo.m[1][0][0] / n, mv = mo.m[0][1][0] / n, mw = mo.m[0][0][1] / n;
  double cov[3][3];
  cov[0][0] = (mo.m[2][0][0] / n - mu * mu) / (s * s);
  cov[0][1] = (mo.m[1][1][0] / n - mu * mv) / (s * s);
  cov[0][2] = (mo.m[1][0][1] / n - mu * mw) / (s * s);
  cov[1][1] = (mo.m[0][2][0] / n - mv * mv) / (s * s);
  cov[1][2] = (mo.m[0][1][1] / n - mv * mw) / (s * s);
  cov[2][2] = (mo.m[0][0][2] / n - mw * mw) / (s * s);
  cov[1][0] = cov[0][1];
  cov[2][0] = cov[0][2];
  cov[2][1] = cov[1][2];
  double ev[3], vec[3][3];
  SymmetricEigen(cov, ev, vec);
  // The points must spread in two directions: the middle spread at least
  // 1e-5 of the largest (in length).
  if (!(ev[2] > 0.0) || ev[1] < 1e-10 * ev[2]) return false;
  const double nx = vec[0][0], ny = vec[0][1], nz = vec[0][2];
  // Distance of the plane from the machine origin.
  const double cx = mo.x0 + mu, cy = mo.y0 + mv, cz = mo.z0 + mw;
  const double h = nx * cx + ny * cy + nz * cz;
  if (std::fabs(h) >= 1e-5 * s) {
    *a = static_cast<float>(nx / h);
    *b = static_cast<float>(ny / h);
    *c = static_cast<float>(nz / h);
    *d = 1.0f;
  } else {
    *a = static_cast<float>(nx);
    *b = static_cast<float>(ny);
    *c = static_cast<float>(nz);
    *d = 0.0f;
  }
  return true;
}

}  // namespace

int FitPlane(const TPoints3D &points, float *a, float *b, float *c, float *d) {
  const int n = points.GetCount();
  if (n < 3) return 0;
  const TMoments mo = Moments<2, true>(points);
  const TBox &box = mo.box;
  if (box.dz() < 1e-6) {
    *a = 0, *b = 0, *c = 1, *d = static_cast<float>(box.maxz);
    return 1;
  }
  if (box.dx() < 1e-6) {
    *a = 1, *b = 0, *c = 0, *d = static_cast<float>(box.maxx);
    return 1;
  }
  if (box.dy() < 1e-6) {
    *a = 0, *b = 1, *c = 0, *d = static_cast<float>(box.maxy);
    return 1;
  }
  double s = box.dx();
  if (box.dy() > s) s = box.dy();
  if (box.dz() > s) s = box.dz();
  TMatrix m(3, 3), rhs(3, 1);
  m[0][0] = mo.Box(2, 0, 0, s), m[0][1] = mo.Box(1, 1, 0, s), m[0][2] = mo.Box(1, 0, 1, s);
  m[1][0] = m[0][1], m[1][1] = mo.Box(0, 2, 0, s), m[1][2] = mo.Box(0, 1, 1, s);
  m[2][0] = m[0][2], m[2][1] = m[1][2], m[2][2] = mo.Box(0, 0, 2, s);
  rhs[0][0] = mo.Box(1, 0, 0, s), rhs[1][0] = mo.Box(0, 1, 0, s), rhs[2][0] = mo.Box(0, 0, 1, s);
  *d = 1.0f;
  double x[3];
  if (!Solve(m, rhs, x)) return FitPlaneOrthogonal(mo, s, a, b, c, d) ? 1 : 0;
  const double k = 1.0 + (x[0] * box.minx + x[1] * box.miny + x[2] * box.minz) / s;
  if (std::fabs(k) >= 1e-5) {
    *a = static_cast<float>(x[0] / (s * k));
    *b = static_cast<float>(x[1] / (s * k));
    *c = static_cast<float>(x[2] / (s * k));
    *d = 1.0f;
  } else {
    *a = static_cast<float>(x[0]);
    *b = static_cast<float>(x[1]);
    *c = static_cast<float>(x[2]);
    *d = 0.0f;
  }
  return 1;
}

int FitCircle(const TPoints3D &points, float *cx, float *cy, float *r) {
  const int n = points.GetCount();
  if (n < 3) return 0;
  const TMoments mo = Moments<3, false>(points);
  const TBox &box = mo.box;
  if (std::fabs(box.dx()) < 1e-10 || std::fabs(box.dy()) < 1e-10) return 0;
  const double s = box.dx() > box.dy() ? box.dx() : box.dy();
  auto S = [&](int a, int b) { return mo.Box(a, b, 0, s); };
  TMatrix m(3, 3), rhs(3, 1);
  m[0][0] = S(2, 0), m[0][1] = S(1, 1), m[0][2] = S(1, 0);
  m[1][0] = S(1, 1), m[1][1] = S(0, 2), m[1][2] = S(0, 1);
  m[2][0] = S(1, 0), m[2][1] = S(0, 1), m[2][2] = n;
  rhs[0][0] = -mo.BoxRadial(0, false, s);
  rhs[1][0] = -mo.BoxRadial(1, false, s);
  rhs[2][0] = -(S(2, 0) + S(0, 2));
  double x[3];
  if (!Solve(m, rhs, x)) return 0;
  const double D = x[0], E = x[1], F = x[2];
  *cx = static_cast<float>(box.minx - 0.5 * D * s);
  *cy = static_cast<float>(box.miny - 0.5 * E * s);
  *r = static_cast<float>(s * std::sqrt(0.25 * D * D + 0.25 * E * E - F));
  return 1;
}

int FitSphere(const TPoints3D &points, float *cx, float *cy, float *cz, float *r) {
  const int n = points.GetCount();
  if (n < 3) return 0;
  const TMoments mo = Moments<3, true>(points);
  const TBox &box = mo.box;
  if (std::fabs(box.dx()) < 1e-10 || std::fabs(box.dy()) < 1e-10 || std::fabs(box.dz()) < 1e-10)
    return 0;
  double s = box.dx();
  if (box.dy() > s) s = box.dy();
  if (box.dz() > s) s = box.dz();
  auto S = [&](int a, int b, int c) { return mo.Box(a, b, c, s); };
  TMatrix m(4, 4), rhs(4, 1);
  m[0][0] = S(2, 0, 0), m[0][1] = S(1, 1, 0), m[0][2] = S(1, 0, 1), m[0][3] = S(1, 0, 0);
  m[1][0] = m[0][1], m[1][1] = S(0, 2, 0), m[1][2] = S(0, 1, 1), m[1][3] = S(0, 1, 0);
  m[2][0] = m[0][2], m[2][1] = m[1][2], m[2][2] = S(0, 0, 2), m[2][3] = S(0, 0, 1);
  m[3][0] = m[0][3], m[3][1] = m[1][3], m[3][2] = m[2][3], m[3][3] = n;
  rhs[0][0] = -mo.BoxRadial(0, true, s);
  rhs[1][0] = -mo.BoxRadial(1, true, s);
  rhs[2][0] = -mo.BoxRadial(2, true, s);
  rhs[3][0] = -(S(2, 0, 0) + S(0, 2, 0) + S(0, 0, 2));
  double x[4];
  if (!Solve(m, rhs, x)) return 0;
  const double D = x[0], E = x[1], F = x[2], G = x[3];
  *cx = static_cast<float>(box.minx - 0.5 * D * s);
  *cy = static_cast<float>(box.miny - 0.5 * E * s);
  *cz = static_cast<float>(box.minz - 0.5 * F * s);
  *r = static_cast<float>(s * std::sqrt(0.25 * (D * D + E * E + F * F) - G));
  return 1;
}
