// TMapTab: a two-dimensional table of separately allocated rows.
// TMatrix: the dense matrix of doubles on it, with arithmetic, inversion and a
// binary and a text form.
#pragma once

#include <cstdio>
#include <istream>
#include <new>
#include <ostream>

template <class T>
class TMapTab {
public:
  TMapTab() = default;
  TMapTab(int rows, int cols) { InitMap(rows, cols); }
  TMapTab(const TMapTab &src) {
    if (src.table_) {
      InitMap(src.rows_, src.cols_);
      CopyRows(src);
    }
  }
  TMapTab &operator=(const TMapTab &src) {
    if (this == &src) return *this;
    FreeMap();
    if (src.table_) {
      InitMap(src.rows_, src.cols_);
      CopyRows(src);
    }
    return *this;
  }
  ~TMapTab() { FreeMap(); }

  // Expects an empty table.
  void InitMap(int rows, int cols) {
    if (rows <= 0 || cols <= 0) return;
    table_ = new (std::nothrow) T *[rows];
    if (!table_) {
      std::perror("Error in Init Map. ");
      return;
    }
    rows_ = rows;
    cols_ = cols;
    for (int r = 0; r < rows; ++r) {
      table_[r] = new (std::nothrow) T[cols];
      if (!table_[r]) std::perror("Error in Map 1. ");
    }
  }

  void FreeMap() {
    if (!table_) return;
    for (int r = 0; r < rows_; ++r) delete[] table_[r];
    delete[] table_;
    table_ = nullptr;
    rows_ = cols_ = 0;
  }

  T *operator[](int r) { return table_[r]; }
  const T *operator[](int r) const { return table_[r]; }

  int GetRows() const { return rows_; }
  int GetCols() const { return cols_; }
  bool IsEmpty() const { return table_ == nullptr; }

  // Swaps the contents of two tables.
  void Swap(TMapTab &other) noexcept {
    T **t = table_;
    table_ = other.table_;
    other.table_ = t;
    int c = cols_;
    cols_ = other.cols_;
    other.cols_ = c;
    int r = rows_;
    rows_ = other.rows_;
    other.rows_ = r;
  }

private:
  void CopyRows(const TMapTab &src) {
    for (int r = 0; r < rows_; ++r)
      if (table_[r] && src.table_[r])
        for (int c = 0; c < cols_; ++c) table_[r][c] = src.table_[r][c];
  }

  T **table_ = nullptr;
  int cols_ = 0;
  int rows_ = 0;
};

class TMatrix : public TMapTab<double> {
public:
  TMatrix() = default;
  TMatrix(int rows, int cols) : TMapTab<double>(rows, cols) {}

  double &operator()(int r, int c) { return (*this)[r][c]; }
  double operator()(int r, int c) const { return (*this)[r][c]; }

  TMatrix Transpose() const;
  void TransposeSelf();
  // Square matrices only: 0 everywhere, 1.0 on the diagonal.
  void Identity();
  // Inverse (square) or pseudo-inverse (non-square), by Gauss-Jordan
  // elimination with partial pivoting; a chosen pivot below 0.00001 in
  // absolute value fails. On failure the matrix is unchanged and the result
  // is false.
  bool Inverse();
  // The inverse of a copy; shows "Matrix Inverse Error !! " and returns the
  // copy unchanged when it fails.
  TMatrix Inv() const;
  bool IsSingular() const;

  // Binary form: int32 rows, int32 cols, rows x cols doubles, little-endian.
  // ReadBin releases the old values first; it fails (false, matrix left
  // empty) on a truncated stream or sizes that are not positive or exceed
  // what the stream holds.
  bool WriteBin(std::ostream &out) const;
  bool ReadBin(std::istream &in);

  // Largest number of values a matrix read from a file may have.
  static constexpr long long kMaxReadValues = 16LL * 1024 * 1024;
};

TMatrix operator+(const TMatrix &a, const TMatrix &b);
TMatrix operator*(const TMatrix &m, double s);
TMatrix operator*(double s, const TMatrix &m);
TMatrix operator*(const TMatrix &a, const TMatrix &b);
TMatrix operator/(double s, const TMatrix &m);
// Rows of a followed by the rows of b.
TMatrix operator||(const TMatrix &a, const TMatrix &b);

// Text form: "rows cols", then one line per row, values separated by one
// space, CR LF line ends. Values are written with the fewest digits that read
// back as the same double. Reading accepts any white space and precision;
// sizes that are not positive or too large, or values missing, leave the
// matrix empty and set the stream's fail state.
std::ostream &operator<<(std::ostream &out, const TMatrix &m);
std::istream &operator>>(std::istream &in, TMatrix &m);
