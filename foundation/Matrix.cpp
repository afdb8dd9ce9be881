/*
 * Dense matrix arithmetic, inversion and the two stored forms, built on the row table of TMapTab.
 * Transposing in place, inverting and reading each build their result in a local matrix and
 * exchange it with the target by Swap once it is complete, so a failed inversion leaves the
 * operand as it was. Both readers free the target first and share ReadValues, so a failed read
 * leaves it empty instead. The operators answer mismatched sizes with a message through perror and
 * a matrix of zeros.
 */
#include "foundation/Matrix.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/binstream.h"
#include "platform/host.h"

namespace {

void Fill(TMatrix &m, double v) {
  for (int r = 0; r < m.GetRows(); ++r)
    for (int c = 0; c < m.GetCols(); ++c) m[r][c] = v;
}

// Gauss-Jordan elimination with partial pivoting on a square matrix.
bool InvertSquare(const TMatrix &m, TMatrix &result) {
  const int n = m.GetRows();
  TMatrix w(m);
  TMatrix r(n, n);
  r.Identity();
  // Each pass clears column p in all other rows, above and below the pivot, so w ends up diagonal.
  // Pivots are not scaled to 1 on the way; the last loop divides by them. Example: for rows (2, 1)
  // and (4, 3) the 4 is swapped up, f is -0.5 and then 6, and w ends with diagonal 4, -0.5.
  // Dividing gives the inverse with rows (1.5, -0.5) and (-2, 1).
  for (int p = 0; p < n; ++p) {
    int best = p;
    for (int k = p + 1; k < n; ++k)
      if (std::fabs(w[k][p]) > std::fabs(w[best][p])) best = k;
    // The limit is absolute, not relative to the other entries: a 1 x 1 matrix holding 0.000001 is
    // refused.
    if (std::fabs(w[best][p]) < 0.00001) return false;
    if (best != p)
      for (int c = 0; c < n; ++c) {
        // Every row operation on w must be repeated on r, because r becomes the inverse only by
        // receiving the same steps that reduce w.
        std::swap(w[p][c], w[best][c]);
        std::swap(r[p][c], r[best][c]);
      }
    for (int row = 0; row < n; ++row) {
      if (row == p) continue;
      const double f = -(w[row][p] / w[p][p]);
      if (f == 0.0) continue;
      for (int c = 0; c < n; ++c) {
        w[row][c] += f * w[p][c];
        r[row][c] += f * r[p][c];
      }
    }
  }
  for (int row = 0; row < n; ++row) {
    const double d = w[row][row];
    if (std::fabs(d) < 0.00001) return false;
    for (int c = 0; c < n; ++c) r[row][c] /= d;
  }
  // The result is touched only here, so the caller's matrix keeps its contents on failure.
  result.Swap(r);
  return true;
}

}  // namespace

TMatrix TMatrix::Transpose() const {
  TMatrix t(GetCols(), GetRows());
  for (int r = 0; r < GetRows(); ++r)
    for (int c = 0; c < GetCols(); ++c) t[c][r] = (*this)[r][c];
  return t;
}

void TMatrix::TransposeSelf() {
  if (IsEmpty()) return;
  // A non-square matrix changes its shape, so the values go through a second table instead of
  // being swapped in place.
  TMatrix t = Transpose();
  Swap(t);
}

void TMatrix::Identity() {
  // An empty or non-square matrix is left as it is, without a message.
  if (IsEmpty() || GetRows() != GetCols()) return;
  for (int r = 0; r < GetRows(); ++r)
    for (int c = 0; c < GetCols(); ++c) (*this)[r][c] = r == c ? 1.0 : 0.0;
}

bool TMatrix::Inverse() {
  if (IsEmpty()) return false;
  TMatrix result;
  if (GetRows() == GetCols()) {
    if (!InvertSquare(*this, result)) return false;
  } else if (GetRows() > GetCols()) {
    // More rows than columns: (t * m) inverted, times t. A 3 x 2 matrix gives a 2 x 2 inner matrix
    // and a 2 x 3 result. The columns must be linearly independent, or the inner inversion fails.
    const TMatrix t = Transpose();
    TMatrix inner;
    if (!InvertSquare(t * *this, inner)) return false;
    result = inner * t;
  } else {
    // More columns than rows: the small square product is m * t here, so its inverse goes on the
    // right. This needs linearly independent rows.
    const TMatrix t = Transpose();
    TMatrix inner;
    if (!InvertSquare(*this * t, inner)) return false;
    result = t * inner;
  }
  Swap(result);
  return true;
}

TMatrix TMatrix::Inv() const {
  TMatrix copy(*this);
  if (!copy.Inverse()) ShowMessage("Matrix Inverse Error !! ");
  return copy;
}

bool TMatrix::IsSingular() const {
  // Costs a full inversion. An empty matrix counts as singular, and a non-square one is judged by
  // its inner product matrix.
  TMatrix copy(*this);
  return !copy.Inverse();
}

bool TMatrix::WriteBin(std::ostream &out) const {
  TBinWriter w(out);
  w.I32(GetRows());
  w.I32(GetCols());
  for (int r = 0; r < GetRows(); ++r)
    for (int c = 0; c < GetCols(); ++c) w.F64((*this)[r][c]);
  return !out.bad();
}

namespace {

// Values are gathered as they are read, so a count that the input does not
// hold costs no more memory than the input itself.
template <class ReadOne>
bool ReadValues(TMatrix &m, long long rows, long long cols, ReadOne readOne) {
  std::vector<double> values;
  // Cannot overflow, since both callers limit the product to kMaxReadValues first.
  const long long count = rows * cols;
  values.reserve(static_cast<std::size_t>(std::min<long long>(count, 4096)));
  for (long long k = 0; k < count; ++k) {
    double v = 0;
    if (!readOne(v)) return false;
    values.push_back(v);
  }
  TMatrix t(static_cast<int>(rows), static_cast<int>(cols));
  // Catches a row table that could not be allocated, before it is indexed.
  if (t.IsEmpty()) return false;
  std::size_t k = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) t[r][c] = values[k++];
  m.Swap(t);
  return true;
}

}  // namespace

bool TMatrix::ReadBin(std::istream &in) {
  FreeMap();
  TBinReader rd(in);
  const std::int32_t rows = rd.I32();
  const std::int32_t cols = rd.I32();
  if (!rd.ok() || rows <= 0 || cols <= 0) return false;
  // Multiplied in 64 bits: 65536 x 65536 would not fit in 32.
  const long long values = static_cast<long long>(rows) * cols;
  if (values > kMaxReadValues) return false;
  if (rd.AtEnd()) return false;
  const std::uint64_t left = rd.Remaining();
  // A 3 x 2 matrix needs 48 bytes here. A remaining count of 0 does not fail, since the end of
  // input was ruled out above; a shortage is then found by ReadValues.
  if (left != 0 && left < static_cast<std::uint64_t>(values) * 8) return false;
  return ReadValues(*this, rows, cols, [&](double &v) {
    v = rd.F64();
    return rd.ok();
  });
}

TMatrix operator+(const TMatrix &a, const TMatrix &b) {
  TMatrix m(a.GetRows(), a.GetCols());
  if (a.GetRows() != b.GetRows() || a.GetCols() != b.GetCols()) {
    std::perror("Error in TMatrix Size");
    Fill(m, 0.0);
    return m;
  }
  for (int r = 0; r < a.GetRows(); ++r)
    for (int c = 0; c < a.GetCols(); ++c) m[r][c] = a[r][c] + b[r][c];
  return m;
}

TMatrix operator*(const TMatrix &m, double s) {
  TMatrix p(m.GetRows(), m.GetCols());
  for (int r = 0; r < m.GetRows(); ++r)
    for (int c = 0; c < m.GetCols(); ++c) p[r][c] = m[r][c] * s;
  return p;
}

TMatrix operator*(double s, const TMatrix &m) { return m * s; }

TMatrix operator*(const TMatrix &a, const TMatrix &b) {
  if (a.GetCols() != b.GetRows()) {
    std::perror("Error in TMatrix size : operater *");
    TMatrix m(a.GetRows(), a.GetCols());
    Fill(m, 0.0);
    return m;
  }
  TMatrix m(a.GetRows(), b.GetCols());
  for (int i = 0; i < a.GetRows(); ++i)
    for (int j = 0; j < b.GetCols(); ++j) {
      double sum = 0.0;
      for (int k = 0; k < a.GetCols(); ++k) sum += a[i][k] * b[k][j];
      m[i][j] = sum;
    }
  return m;
}

// Multiplies by the inverse. If m has none, Inv shows its message and the result is s times m
// itself.
TMatrix operator/(double s, const TMatrix &m) { return s * m.Inv(); }

TMatrix operator||(const TMatrix &a, const TMatrix &b) {
  TMatrix m(a.GetRows() + b.GetRows(), a.GetCols());
  // An empty operand does not act as neutral: its 0 columns differ from the other's. With a empty
  // the result is empty; with b empty it is zeros in the size of a.
  if (b.GetCols() != a.GetCols()) {
    std::perror("Error in TMatrix size : operater ||");
    Fill(m, 0.0);
    return m;
  }
  for (int r = 0; r < a.GetRows(); ++r)
    for (int c = 0; c < a.GetCols(); ++c) m[r][c] = a[r][c];
  for (int r = 0; r < b.GetRows(); ++r)
    for (int c = 0; c < b.GetCols(); ++c) m[a.GetRows() + r][c] = b[r][c];
  return m;
}

std::ostream &operator<<(std::ostream &out, const TMatrix &m) {
  out << m.GetRows() << ' ' << m.GetCols() << "\r\n";
  char buf[32];
  for (int r = 0; r < m.GetRows(); ++r) {
    for (int c = 0; c < m.GetCols(); ++c) {
      // Shortest text that reads back as the same double, in the C locale.
      auto res = std::to_chars(buf, buf + sizeof buf, m[r][c]);
      if (c) out << ' ';
      out.write(buf, res.ptr - buf);
    }
    out << "\r\n";
  }
  out.flush();
  return out;
}

namespace {

// Reads one white-space separated word and parses it as a number in the C
// locale.
template <class N>
bool ReadNumber(std::istream &in, N &value) {
  std::string word;
  if (!(in >> word)) return false;
  const char *b = word.data(), *e = word.data() + word.size();
  // from_chars accepts no leading plus sign, so it is skipped.
  if (*b == '+') ++b;
  auto res = std::from_chars(b, e, value);
  // The whole word must be used up: "12x", or "3.5" where a size is expected, is refused.
  return res.ec == std::errc() && res.ptr == e;
}

}  // namespace

std::istream &operator>>(std::istream &in, TMatrix &m) {
  m.FreeMap();
  long long rows = 0, cols = 0;
  constexpr long long kMax = TMatrix::kMaxReadValues;
  // Each size is checked against kMax before the product is formed, which keeps rows * cols within
  // 64 bits.
  if (!ReadNumber(in, rows) || !ReadNumber(in, cols) || rows <= 0 || cols <= 0 ||
      rows > kMax || cols > kMax || rows * cols > kMax) {
    in.setstate(std::ios::failbit);
    return in;
  }
  if (!ReadValues(m, rows, cols, [&](double &v) { return ReadNumber(in, v); }))
    in.setstate(std::ios::failbit);
  return in;
}
