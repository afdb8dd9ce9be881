// The curve module: n input points become m curve points by one of six
// methods, chosen by a module-wide method index and shaped by a module-wide
// parameter 0 .. 100. Points are arrays of three floats (x, y, z) per point.
#pragma once

enum tagCurveMethod {
  cmLagrange = 0,
  cmSpline = 1,
  cmPolynomial = 2,
  cmGauss = 3,
  cmBSpline = 4,
  cmBezier = 5,
};

using TCurveMethod = int (*)(int n, const float *in, int m, float *out);

// The six methods in index order, and their names ending with a null entry.
extern const TCurveMethod CurveMethodTable[6];
extern const char *const CurveMethodNames[7];

// Each method answers m when it wrote m points, 0 on failure (the output then
// holds what was written before); the polynomial method answers 1 when it
// worked on swapped axes. A method whose points are not finite fails.
int CurveLagrange(int n, const float *in, int m, float *out);
int CurveSpline(int n, const float *in, int m, float *out);
int CurvePolynomial(int n, const float *in, int m, float *out);
int CurveGauss(int n, const float *in, int m, float *out);
int CurveBSpline(int n, const float *in, int m, float *out);
int CurveBezier(int n, const float *in, int m, float *out);

// m curve points through the n input points by the current method; non-zero
// on success. Asks for n >= 3 and m >= 2.
int CountCurve(int n, const float *in, int m, float *out);

// The current method (0 .. 5, 4 at start): above 5 becomes 0, below 0
// becomes 5. Returns the previous one.
int SetCurveMethod(int method);
int GetCurveMethod();
// The current parameter (0 .. 100, 10 at start): above 100 becomes 0, below
// 0 becomes 100. Returns the previous one.
int SetCurveParam(int param);
int GetCurveParam();
const char *CurveMethodName();

// Gauss-Jordan elimination without row exchange on a rows x cols matrix
// stored row by row, the last column the right-hand side: a pivot whose
// absolute value is below minPivot fails; entries whose absolute value is
// below minEntry are not eliminated. The solution is left in the last column.
bool GaussJordanSolve(int rows, int cols, double *a, double minPivot = 1e-6,
                      double minEntry = 1e-6);
