/*
 * Turns a picture into runs of set pixels, links runs that touch between neighbouring rows, and
 * builds an object with its own mask from each linked group whose area is in range. The object
 * lists scan the picture into a temporary run list and hand it to Build, which relies on the
 * scan's order: rows downwards, runs left to right. The objects copy their runs' pixels into
 * masks, so the run list can be freed as soon as Build returns. Painting and area counting then
 * work from the mask alone.
 */
#include "video/RunLength.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "video/Bmp24.h"
#include "video/Img.h"

bool TRunLength::IsConnected(const TRunLength &a, const TRunLength &b) {
  const int dy = a.y - b.y;
  if (dy > 1 || dy < -1) return false;
  return (a.x1 >= b.x0 && a.x1 <= b.x1) || (b.x1 >= a.x0 && b.x1 <= a.x1) ||
         (a.x0 <= b.x0 && a.x1 >= b.x1) || (b.x0 <= a.x0 && b.x1 >= a.x1);
}

namespace {

// Appends the runs of a picture whose pixel test is set(row, x).
template <class T, class Set>
void ScanRuns(PTRunLengths &list, T *const *rows, int w, int h, Set set) {
  for (int y = 0; y < h; ++y) {
    const T *r = rows[y];
    int x = 0;
    while (x < w) {
      if (!set(r[x])) {
        ++x;
        continue;
      }
      // x stops one past the run, hence x - 1 as its end: the row 0 1 1 0 1 gives the runs 1..2
      // and 4..4.
      const int start = x;
      while (x < w && set(r[x])) ++x;
      list.Add(new TRunLength(y, start, x - 1));
    }
  }
}

int RunStep(int height) { return height > 0 ? 5 * height : 1024; }

}  // namespace

PTRunLengths::PTRunLengths() : TMapArr<TRunLength *>(1024, 0, 1024, 0) {}

PTRunLengths::PTRunLengths(const TImg &img)
    : TMapArr<TRunLength *>(RunStep(img.GetHeight()), 0, RunStep(img.GetHeight()), 0) {
  if (img.IsEmpty()) return;
  ScanRuns(*this, img.Rows(), img.GetWidth(), img.GetHeight(),
           [](unsigned char v) { return v != 0; });
}

PTRunLengths::PTRunLengths(const TBmp24 &pic)
    : TMapArr<TRunLength *>(RunStep(pic.GetHeight()), 0, RunStep(pic.GetHeight()), 0) {
  if (pic.IsEmpty()) return;
  // The division truncates, so a channel sum of 2 has brightness 0 and is left out, while a sum of
  // 3 counts as set.
  ScanRuns(*this, pic.Rows(), pic.GetWidth(), pic.GetHeight(),
           [](const TRGBPixel &p) { return RGBBrightness(p) >= 1; });
}

PTRunLengths::~PTRunLengths() { DeleteAll(); }

int PTRunLengths::FindConnected(const TRunLength &run) const {
  for (int i = 0; i < GetCount(); ++i)
    if (TRunLength::IsConnected(**At(i), run)) return i;
  return -1;
}

TRunRect PTRunLengths::GetBoundRect() const {
  TRunRect r;
  for (int i = 0; i < GetCount(); ++i) {
    const TRunLength &run = **At(i);
    // The first run seeds the box, since the zeros of a default rectangle would pull left and top
    // to 0. An empty list returns those zeros, which look the same as a box around pixel (0, 0).
    if (i == 0) {
      r = TRunRect{run.x0, run.y, run.x1, run.y};
      continue;
    }
    r.left = std::min(r.left, run.x0);
    r.top = std::min(r.top, run.y);
    r.right = std::max(r.right, run.x1);
    r.bottom = std::max(r.bottom, run.y);
  }
  return r;
}

int PTRunLengths::GetArea() const {
  int area = 0;
  for (int i = 0; i < GetCount(); ++i) area += (*At(i))->GetLength();
  return area;
}

bool PTRunLengths::GetFirst(TRunLength &first) const {
  if (GetCount() == 0) return false;
  first = **At(0);
  return true;
}

// Runs move one at a time, and each then serves as a seed itself. The search restarts after every
// removal, because indices shift, and it ends because each hit shortens this list. A seed still in
// the list connects to itself and is moved too. Ownership passes to group, which must be another
// list; runs it already held are included in the returned count.
int PTRunLengths::CollectConnected(const TRunLength &seed, PTRunLengths &group) {
  // A work list in place of nested calls: only the collected set matters.
  std::vector<TRunLength> work{seed};
  while (!work.empty()) {
    const TRunLength from = work.back();
    work.pop_back();
    for (int i; (i = FindConnected(from)) >= 0;) {
      TRunLength *run = *At(i);
      group.Add(run);
      Delete(i);
      work.push_back(*run);
    }
  }
  return group.GetCount();
}

void PTRunLengths::DeleteAll() {
  for (int i = 0; i < GetCount(); ++i) delete *At(i);
  Clear();
}

// ------------------------------------------------------------ objects

TImgObject::TImgObject(const PTRunLengths &group) : TImgObject(group.GetItems(), group.GetCount()) {}

// The runs are only read and stay the caller's. With no runs the object keeps a null mask and an
// area of -1.
TImgObject::TImgObject(TRunLength *const *runs, int count) {
  if (count <= 0) return;
  TRunRect b{runs[0]->x0, runs[0]->y, runs[0]->x1, runs[0]->y};
  for (int i = 1; i < count; ++i) {
    b.left = std::min(b.left, runs[i]->x0);
    b.top = std::min(b.top, runs[i]->y);
    b.right = std::max(b.right, runs[i]->x1);
    b.bottom = std::max(b.bottom, runs[i]->y);
  }
  // Both box edges are inclusive, hence the + 1: columns 3..7 need a mask 5 wide.
  auto mask = std::make_unique<TImg>(b.right - b.left + 1, b.bottom - b.top + 1, 0);
  if (!mask->IsEmpty()) {
    unsigned char *const *rows = mask->Rows();
    for (int i = 0; i < count; ++i) {
      unsigned char *r = rows[runs[i]->y - b.top];
      std::fill(r + (runs[i]->x0 - b.left), r + (runs[i]->x1 - b.left) + 1, 255);
    }
  }
  mask_ = std::move(mask);
  left_ = b.left;
  top_ = b.top;
  area_ = -1;
}

TImgObject::~TImgObject() { FreeMask(); }

void TImgObject::FreeMask() { mask_.reset(); }

const TImg *TImgObject::GetMask() const { return static_cast<const TImg *>(mask_.get()); }

// A negative area_ means not counted yet. Once counted, the area survives FreeMask; if the mask is
// freed first, the result stays -1.
int TImgObject::GetArea() const {
  if (area_ < 0 && mask_) area_ = mask_->CountNonZero();
  return area_;
}

// Does nothing once the mask is freed. There is no clipping, so the picture must reach at least as
// far as the object's box.
void TImgObject::PaintGray(TImg *img, int value) const {
  const TImg *m = GetMask();
  if (!m || !img || m->IsEmpty() || img->IsEmpty()) return;
  unsigned char *const *src = m->Rows();
  unsigned char *const *dst = img->Rows();
  const auto v = static_cast<unsigned char>(value);
  for (int y = 0; y < m->GetHeight(); ++y)
    for (int x = 0; x < m->GetWidth(); ++x)
      if (src[y][x]) dst[top_ + y][left_ + x] = v;
}

void TImgObject::PaintRGB(TBmp24 *pic, TRGBPixel color) const {
  const TImg *m = GetMask();
  if (!m || !pic || m->IsEmpty() || pic->IsEmpty()) return;
  unsigned char *const *src = m->Rows();
  TRGBPixel *const *dst = pic->Rows();
  for (int y = 0; y < m->GetHeight(); ++y)
    for (int x = 0; x < m->GetWidth(); ++x)
      if (src[y][x]) dst[top_ + y][left_ + x] = color;
}

namespace {

// Each step points an entry at its grandparent, shortening the path for later calls: with 3 -> 2
// -> 1 -> 0, a search from 3 leaves 3 pointing at 1 and returns 0.
int FindRoot(std::vector<int> &parent, int i) {
  while (parent[static_cast<std::size_t>(i)] != i) {
    int &p = parent[static_cast<std::size_t>(i)];
    p = parent[static_cast<std::size_t>(p)];
    i = p;
  }
  return i;
}

// The smaller index becomes the root, so a group's root is its first run.
void Join(std::vector<int> &parent, int a, int b) {
  a = FindRoot(parent, a);
  b = FindRoot(parent, b);
  if (a == b) return;
  if (a < b)
    parent[static_cast<std::size_t>(b)] = a;
  else
    parent[static_cast<std::size_t>(a)] = b;
}

}  // namespace

PTImgObjects::PTImgObjects(const TImg &img, int minArea, int maxArea)
    : TMapArr<TImgObject *>(img.GetHeight() > 0 ? img.GetHeight() : 1, 0, img.GetHeight(), 0) {
  PTRunLengths runs(img);
  Build(runs, minArea, maxArea);
}

PTImgObjects::PTImgObjects(const TBmp24 &pic, int minArea, int maxArea)
    : TMapArr<TImgObject *>(pic.GetHeight() > 0 ? pic.GetHeight() : 1, 0, pic.GetHeight(), 0) {
  PTRunLengths runs(pic);
  Build(runs, minArea, maxArea);
}

// Groups the runs as collecting them one object at a time from the first
// remaining run would, in one sweep over pairs of adjacent rows.
void PTImgObjects::Build(PTRunLengths &runs, int minArea, int maxArea) {
  const int n = runs.GetCount();
  if (n == 0) return;
  TRunLength *const *item = runs.GetItems();
  std::vector<int> parent(static_cast<std::size_t>(n));
  std::iota(parent.begin(), parent.end(), 0);
  // [rowStart, rowEnd) is the current row, [prevStart, prevEnd) the one above.
  int prevStart = 0, prevEnd = 0;
  for (int rowStart = 0; rowStart < n;) {
    const int y = item[rowStart]->y;
    int rowEnd = rowStart;
    while (rowEnd < n && item[rowEnd]->y == y) ++rowEnd;
    // Rows without runs do not appear in the list, so the previous group of runs may lie more than
    // one row above.
    if (prevEnd > prevStart && item[prevStart]->y == y - 1) {
      int j = prevStart;
      for (int i = rowStart; i < rowEnd; ++i) {
        while (j < prevEnd && item[j]->x1 < item[i]->x0) ++j;
        // k looks ahead without moving j, since one upper run can touch several lower ones. With
        // 0..2 and 5..9 above, run 2..6 joins both; run 8..8 then skips 0..2 and still finds 5..9.
        for (int k = j; k < prevEnd && item[k]->x0 <= item[i]->x1; ++k) Join(parent, i, k);
      }
    }
    prevStart = rowStart;
    prevEnd = rowEnd;
    rowStart = rowEnd;
  }
  // Runs of each group in list order; groups in the order of their first run.
  const auto at = [](int i) { return static_cast<std::size_t>(i); };
  std::vector<int> root(at(n)), count(at(n), 0), start(at(n) + 1, 0);
  for (int i = 0; i < n; ++i) ++count[at(root[at(i)] = FindRoot(parent, i))];
  // Counting sort by root: roots 0, 1, 0 give counts 2, 1, 0 and starts 0, 2, 3, 3, so the runs
  // are ordered 0, 2, 1. next is a separate copy because start is needed again to locate each
  // group.
  for (int i = 0; i < n; ++i) start[at(i + 1)] = start[at(i)] + count[at(i)];
  std::vector<TRunLength *> sorted(at(n));
  std::vector<int> next(start.begin(), start.end() - 1);
  for (int i = 0; i < n; ++i) sorted[at(next[at(root[at(i)])]++)] = item[i];
  for (int r = 0; r < n; ++r) {
    const int c = count[at(r)];
    if (c == 0) continue;
    TRunLength *const *group = sorted.data() + start[at(r)];
    // The area is summed from run lengths, so groups out of range never get a mask allocated.
    long long area = 0;
    for (int i = 0; i < c; ++i) area += group[i]->GetLength();
    if (area >= minArea && area <= maxArea) Add(new TImgObject(group, c));
  }
}

PTImgObjects::~PTImgObjects() {
  for (int i = 0; i < GetCount(); ++i) delete *At(i);
}

void PTImgObjects::SortByArea() {
  TImgObject **first = GetItems();
  std::sort(first, first + GetCount(),
            [](const TImgObject *a, const TImgObject *b) { return a->GetArea() > b->GetArea(); });
}

void DrawCrossMark(TCanvas *canvas, int x, int y) {
  if (!canvas) return;
  canvas->MoveTo(static_cast<int>(x + 0.5 - 5), y);
  canvas->LineTo(static_cast<int>(x + 0.5 + 5), y);
  canvas->MoveTo(x, static_cast<int>(y + 0.5 - 5));
  canvas->LineTo(x, static_cast<int>(y + 0.5 + 5));
}

void DrawCrossMark(TDibImage *image, int x, int y) {
  if (image) DrawCrossMark(image->Canvas(), x, y);
}
