#include "elements/Fit.h"

#include <cmath>

#include "foundation/Matrix.h"

namespace {

struct TBox {
  double minx = 1e20, miny = 1e20, minz = 1e20;
  double maxx = -1e20, maxy = -1e20, maxz = -1e20;
  double dx() const { return maxx - minx; }
  double dy() const { return maxy - miny; }
  double dz() const { return maxz - minz; }
};

TBox BoundingBox(const TPoints3D &points) {
  TBox b;
  const TPoint3D *p = points.GetItems();
  for (int k = 0, n = points.GetCount(); k < n; ++k) {
    const double x = p[k].x, y = p[k].y, z = p[k].z;
    if (x > b.maxx) b.maxx = x;
    if (y > b.maxy) b.maxy = y;
    if (z > b.maxz) b.maxz = z;
    if (x < b.minx) b.minx = x;
    if (y < b.miny) b.miny = y;
    if (z < b.minz) b.minz = z;
  }
  return b;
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
bool FitPlaneOrthogonal(const TPoints3D &points, const TBox &box, double s, float *a, float *b,
                        float *c, float *d) {
  const int n = points.GetCount();
  const TPoint3D *p = points.GetItems();
  double mu = 0, mv = 0, mw = 0;
  for (int k = 0; k < n; ++k) {
    mu += (p[k].x - box.minx) / s;
    mv += (p[k].y - box.miny) / s;
    mw += (p[k].z - box.minz) / s;
  }
  mu /= n;
  mv /= n;
  mw /= n;
  double cov[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (int k = 0; k < n; ++k) {
    const double u = (p[k].x - box.minx) / s - mu, v = (p[k].y - box.miny) / s - mv,
                 w = (p[k].z - box.minz) / s - mw;
    cov[0][0] += u * u;
    cov[0][1] += u * v;
    cov[0][2] += u * w;
    cov[1][1] += v * v;
    cov[1][2] += v * w;
    cov[2][2] += w * w;
  }
  cov[1][0] = cov[0][1];
  cov[2][0] = cov[0][2];
  cov[2][1] = cov[1][2];
  for (auto &row : cov)
    for (double &x : row) x /= n;
  double ev[3], vec[3][3];
  SymmetricEigen(cov, ev, vec);
  // The points must spread in two directions: the middle spread at least
  // 1e-5 of the largest (in length).
  if (!(ev[2] > 0.0) || ev[1] < 1e-10 * ev[2]) return false;
  const double nx = vec[0][0], ny = vec[0][1], nz = vec[0][2];
  // Distance of the plane from the machine origin.
  const double cx = box.minx + mu * s, cy = box.miny + mv * s, cz = box.minz + mw * s;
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
  const TBox box = BoundingBox(points);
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
  double Suu = 0, Suv = 0, Suw = 0, Svv = 0, Svw = 0, Sww = 0, Su = 0, Sv = 0, Sw = 0;
  const TPoint3D *p = points.GetItems();
  for (int k = 0; k < n; ++k) {
    const double u = (p[k].x - box.minx) / s, v = (p[k].y - box.miny) / s,
                 w = (p[k].z - box.minz) / s;
    Suu += u * u;
    Suv += u * v;
    Suw += u * w;
    Svv += v * v;
    Svw += v * w;
    Sww += w * w;
    Su += u;
    Sv += v;
    Sw += w;
  }
  TMatrix m(3, 3), rhs(3, 1);
  m[0][0] = Suu, m[0][1] = Suv, m[0][2] = Suw;
  m[1][0] = Suv, m[1][1] = Svv, m[1][2] = Svw;
  m[2][0] = Suw, m[2][1] = Svw, m[2][2] = Sww;
  rhs[0][0] = Su, rhs[1][0] = Sv, rhs[2][0] = Sw;
  *d = 1.0f;
  double x[3];
  if (!Solve(m, rhs, x)) return FitPlaneOrthogonal(points, box, s, a, b, c, d) ? 1 : 0;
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
  const TBox box = BoundingBox(points);
  if (std::fabs(box.dx()) < 1e-10 || std::fabs(box.dy()) < 1e-10) return 0;
  const double s = box.dx() > box.dy() ? box.dx() : box.dy();
  double Suu = 0, Suv = 0, Su = 0, Svv = 0, Sv = 0, Suuu = 0, Suuv = 0, Suvv = 0, Svvv = 0;
  const TPoint3D *p = points.GetItems();
  for (int k = 0; k < n; ++k) {
    const double u = (p[k].x - box.minx) / s, v = (p[k].y - box.miny) / s;
    const double uu = u * u, vv = v * v;
    Suu += uu;
    Suv += u * v;
    Su += u;
    Svv += vv;
    Sv += v;
    Suuu += uu * u;
    Suuv += uu * v;
    Suvv += u * vv;
    Svvv += vv * v;
  }
  TMatrix m(3, 3), rhs(3, 1);
  m[0][0] = Suu, m[0][1] = Suv, m[0][2] = Su;
  m[1][0] = Suv, m[1][1] = Svv, m[1][2] = Sv;
  m[2][0] = Su, m[2][1] = Sv, m[2][2] = n;
  rhs[0][0] = -(Suuu + Suvv);
  rhs[1][0] = -(Suuv + Svvv);
  rhs[2][0] = -(Suu + Svv);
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
  const TBox box = BoundingBox(points);
  if (std::fabs(box.dx()) < 1e-10 || std::fabs(box.dy()) < 1e-10 || std::fabs(box.dz()) < 1e-10)
    return 0;
  double s = box.dx();
  if (box.dy() > s) s = box.dy();
  if (box.dz() > s) s = box.dz();
  double Suu = 0, Suv = 0, Su = 0, Svv = 0, Sv = 0, Sww = 0, Suw = 0, Svw = 0, Sw = 0;
  double Suuu = 0, Suuv = 0, Suvv = 0, Svvv = 0, Suww = 0, Svww = 0, Suuw = 0, Svvw = 0, Swww = 0;
  const TPoint3D *p = points.GetItems();
  for (int k = 0; k < n; ++k) {
    const double u = (p[k].x - box.minx) / s, v = (p[k].y - box.miny) / s,
                 w = (p[k].z - box.minz) / s;
    const double uu = u * u, vv = v * v, ww = w * w;
    Suu += uu;
    Suv += u * v;
    Su += u;
    Svv += vv;
    Sv += v;
    Sww += ww;
    Suw += u * w;
    Svw += v * w;
    Sw += w;
    Suuu += uu * u;
    Suuv += uu * v;
    Suvv += u * vv;
    Svvv += vv * v;
    Suww += u * ww;
    Svww += v * ww;
    Suuw += uu * w;
    Svvw += vv * w;
    Swww += ww * w;
  }
  TMatrix m(4, 4), rhs(4, 1);
  m[0][0] = Suu, m[0][1] = Suv, m[0][2] = Suw, m[0][3] = Su;
  m[1][0] = Suv, m[1][1] = Svv, m[1][2] = Svw, m[1][3] = Sv;
  m[2][0] = Suw, m[2][1] = Svw, m[2][2] = Sww, m[2][3] = Sw;
  m[3][0] = Su, m[3][1] = Sv, m[3][2] = Sw, m[3][3] = n;
  rhs[0][0] = -(Suuu + Suvv + Suww);
  rhs[1][0] = -(Suuv + Svvv + Svww);
  rhs[2][0] = -(Suuw + Svvw + Swww);
  rhs[3][0] = -(Suu + Svv + Sww);
  double x[4];
  if (!Solve(m, rhs, x)) return 0;
  const double D = x[0], E = x[1], F = x[2], G = x[3];
  *cx = static_cast<float>(box.minx - 0.5 * D * s);
  *cy = static_cast<float>(box.miny - 0.5 * E * s);
  *cz = static_cast<float>(box.minz - 0.5 * F * s);
  *r = static_cast<float>(s * std::sqrt(0.25 * (D * D + E * E + F * F) - G));
  return 1;
}
