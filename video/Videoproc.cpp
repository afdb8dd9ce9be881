/*
 * Draws the cross hair, figures and focus bar over a live frame and measures edges and focus at
 * points round the centre. One TUnit holds the settings, pens and point tables under gLock, a
 * mutex that does not nest. Routines therefore copy what they need in a locked scope and leave it
 * before calling another routine that locks, such as SetCenter; those ending in Locked expect the
 * lock to be held. SetPattern installs a draw hook, which VideoprocDraw runs for a frame. The
 * measures read pixels through byte offsets that AdoptFrame rebuilds when the frame layout
 * changes.
 */
#include "video/Videoproc.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <random>
#include <sstream>

#include "platform/binstream.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/inifile.h"
#include "platform/numtext.h"

std::atomic<TVideoprocDrawHook> VideoprocDrawHook{nullptr};

void VideoprocDraw(TCanvas &dc, const TBitmapView *frame, int width, int height) {
  // The hook is loaded once and tested in the same step, so a change to null by another thread
  // cannot come between the test and the call.
  if (TVideoprocDrawHook hook = VideoprocDrawHook.load()) hook(dc, frame, width, height);
}

namespace {

std::mutex gLock;
// Mirrors the state of gLock, because a mutex cannot be asked whether it is held without trying to
// take it.
std::atomic<bool> gHeld{false};

// Holds the overlay lock for a scope.
struct TLocked {
  TLocked() { VideoprocLock(); }
  ~TLocked() { VideoprocUnlock(); }
  TLocked(const TLocked &) = delete;
  TLocked &operator=(const TLocked &) = delete;
};

// The centre, then its eight neighbours counter-clockwise on the screen
// starting at the right (y grows downward).
constexpr int kUnitDx[Videoproc::kChecks] = {0, 1, 1, 0, -1, -1, -1, 0, 1};
constexpr int kUnitDy[Videoproc::kChecks] = {0, 0, -1, -1, -1, 0, 1, 1, 1};

// Where the byte offsets point into: the frame last seen, or until one is
// seen the stored picture size with the stored bytes per pixel.
struct TGeometry {
  int width = 0, height = 0, bpp = 4;
  long long stride = 0;
  bool operator==(const TGeometry &) const = default;
};

struct TPens {
  TCanvasPen normalSolid, invSolid, normalStyled, invStyled;
};

// The Dx/Dy tables are distances from the centre and the Off tables are the byte offsets made from
// them. A change of centre, picture size, distances or geo must be followed by ByteOffsets, or the
// measures read the old places.
struct TUnit {
  Videoproc::TState s;
  TPens pens;
  long long checkDx[Videoproc::kChecks] = {}, checkDy[Videoproc::kChecks] = {};
  long checkOff[Videoproc::kChecks] = {};
  int sampleDx[Videoproc::kSamples] = {}, sampleDy[Videoproc::kSamples] = {};
  long sampleOff[Videoproc::kSamples] = {};
  TGeometry geo;
  std::minstd_rand rng;
};

TUnit &U() {
  static TUnit unit;
  return unit;
}

// Truncation toward zero, kept inside a range that no sum of coordinates can
// overflow.
int ToInt(double v) {
  // Only NaN differs from itself; it becomes 0 because converting it to int is undefined.
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

int Random(TUnit &u, int n) {
  return n > 0 ? static_cast<int>(u.rng() % static_cast<unsigned>(n)) : 0;
}

TCanvasPen MakePen(int style, int width, TColor colour) {
  TCanvasPen p;
  // A style outside the enumeration falls back to solid, so callers may pass a stored number
  // unchecked.
  p.Style = (style >= psSolid && style <= psInsideFrame) ? static_cast<TPenStyle>(style) : psSolid;
  p.Width = width;
  p.Color = colour & 0xFFFFFF;
  return p;
}

// Flips the three colour bytes and leaves the top byte clear: 0x0000FF becomes 0xFFFF00.
TColor Inverted(TColor c) { return (c ^ 0xFFFFFFu) & 0xFFFFFFu; }

// The pens are copies of the settings, so a new colour, style or width shows only after this has
// run.
void MakePens(TUnit &u) {
  const auto &s = u.s;
  u.pens.normalSolid = MakePen(psSolid, s.PenWidth, s.PenColor);
  u.pens.invSolid = MakePen(psSolid, s.PenWidth, Inverted(s.PenColor));
  u.pens.normalStyled = MakePen(s.PenStyle, s.PenWidth, s.PenColor);
  u.pens.invStyled = MakePen(s.PenStyle, s.PenWidth, Inverted(s.PenColor));
}

// --- checks of values that come from a settings file or the sensity file
bool ValidBpp(int n) { return n == 1 || n == 3 || n == 4; }
bool ValidPenStyle(int s) { return s >= psSolid && s <= psInsideFrame; }
bool ValidPenWidth(int w) { return w >= 0 && w <= 100; }
bool ValidGridNo(int n) { return n >= 1 && n <= 1000; }
bool ValidSensityLen(int n) { return n >= 0 && n <= 1000; }
bool ValidCentre(int c) { return c >= 0 && c <= 100000; }
bool ValidHalfSize(int c) { return c >= -100000 && c <= 100000; }
bool ValidRatio(double r) { return std::isfinite(r) && std::fabs(r) <= 1000.0; }
bool ValidFocusKind(int k) { return k >= fkNone && k <= fkMax; }

// Scales the unit directions by SensityLen: with a length of 20, point 2 lies at (20, -20), up and
// to the right. ByteOffsets must follow to carry the change into the offsets.
void CheckOffsets(TUnit &u) {
  for (int i = 0; i < Videoproc::kChecks; ++i) {
    u.checkDx[i] = static_cast<long long>(kUnitDx[i]) * u.s.SensityLen;
    u.checkDy[i] = static_cast<long long>(kUnitDy[i]) * u.s.SensityLen;
  }
}

// The byte offset of a point of the picture in a frame of the current
// geometry; 0 for a point outside the picture or the frame.
long ByteOffset(const TUnit &u, long long x, long long y) {
  // With 640 x 480 at 3 bytes per pixel and a stride of 1920, the point (10, 2) gives 2 * 1920 +
  // 10 * 3 = 3870. The 0 for an outside point is still a readable offset, that of the top left
  // pixel.
  const auto &g = u.geo;
  if (x < 0 || y < 0 || x >= u.s.Width || y >= u.s.Height || x >= g.width || y >= g.height)
    return 0;
  return static_cast<long>(y * g.stride + x * g.bpp);
}

void ByteOffsets(TUnit &u) {
  const long long cx = u.s.CentX, cy = u.s.CentY;
  for (int i = 0; i < Videoproc::kChecks; ++i)
    u.checkOff[i] = ByteOffset(u, cx + u.checkDx[i], cy + u.checkDy[i]);
  for (int i = 0; i < Videoproc::kSamples; ++i)
    u.sampleOff[i] = ByteOffset(u, cx + u.sampleDx[i], cy + u.sampleDy[i]);
}

// Offsets for the stored picture size and bytes per pixel, until a frame
// tells its own.
void AssumeGeometry(TUnit &u) {
  u.geo.width = u.s.Width;
  u.geo.height = u.s.Height;
  u.geo.bpp = u.s.BytePerPixel;
  u.geo.stride = static_cast<long long>(u.s.Width) * u.s.BytePerPixel;
}

// A stride below the bytes of one row, which includes a negative one, is refused; the offsets rely
// on rows that follow each other downward without overlap.
bool UsableFrame(const TBitmapView *f) {
  return f && f->bits && f->width > 0 && f->height > 0 && ValidBpp(f->bytesPerPixel) &&
         f->stride >= f->width * f->bytesPerPixel;
}

// Rebuilds the offsets when the frame is laid out otherwise than the tables
// assume. False for no usable frame.
bool AdoptFrame(TUnit &u, const TBitmapView *f) {
  // The measures must pass here before they read: the offsets are bounded by geo, so they fit this
  // frame only once geo describes it.
  if (!UsableFrame(f)) return false;
  TGeometry g{f->width, f->height, f->bytesPerPixel, f->stride};
  if (!(g == u.geo)) {
    u.geo = g;
    ByteOffsets(u);
  }
  return true;
}

// The fourth byte of a 4-byte pixel takes no part in the measures.
int Channels(const TBitmapView &f) { return std::min(3, f.bytesPerPixel); }

int Grey(const TBitmapView &f, long off) {
  const int ch = Channels(f);
  int sum = 0;
  for (int k = 0; k < ch; ++k) sum += f.bits[off + k];
  // Whole-number mean, rounded down: 10, 20 and 31 give 61 / 3 = 20.
  return sum / ch;
}

// Counts the masked-in points whose grey differs from the centre by more than SensityGray and
// stops at SensityNo of them. With a centre of 100, SensityGray 30 and SensityNo 2, neighbours of
// 140 and 60 both differ by 40, and the second one gives true.
bool SenseEdgeLocked(TUnit &u, const TBitmapView *frame) {
  if (!AdoptFrame(u, frame)) return false;
  const int g0 = Grey(*frame, u.checkOff[0]);
  int count = 0;
  for (int i = 0; i < Videoproc::kChecks; ++i) {
    if (!u.s.Mask[i]) continue;
    if (std::abs(Grey(*frame, u.checkOff[i]) - g0) > u.s.SensityGray) ++count;
    // Tested after each masked-in point, even one that did not count, so a SensityNo of 0 or less
    // gives true at the first such point. With the whole mask off the result is false.
    if (count >= u.s.SensityNo) return true;
  }
  return false;
}

// Variance of the sample points, taken for each channel about its own mean and then averaged over
// the channels. If half the samples are 100 and half 110, the mean is 105 and the result 25.
double FocusVarianceLocked(TUnit &u, const TBitmapView *frame) {
  if (!AdoptFrame(u, frame)) return 0.0;
  const int ch = Channels(*frame);
  double total = 0.0;
  for (int k = 0; k < ch; ++k) {
    double mean = 0.0;
    for (int i = 0; i < Videoproc::kSamples; ++i) mean += frame->bits[u.sampleOff[i] + k];
    mean /= Videoproc::kSamples;
    for (int i = 0; i < Videoproc::kSamples; ++i) {
      const double d = frame->bits[u.sampleOff[i] + k] - mean;
      total += d * d;
    }
  }
  return total * (1.0 / ch) / Videoproc::kSamples;
}

double FocusGradientLocked(TUnit &u, const TBitmapView *frame) {
  if (!AdoptFrame(u, frame)) return 0.0;
  // A last sample with offset 0 lies outside the picture or on its first pixel; the gradient is
  // then given as 0.
  if (u.sampleOff[Videoproc::kSamples - 1] == 0) return 0.0;
  const int ch = Channels(*frame);
  double sum = 0.0;
  for (int i = 0; i < 40; ++i)
    for (int k = 0; k < ch; ++k) sum += Videoproc::SobelMagnitude(u.sampleOff[i], *frame, k);
  // 0.025 is 1 / 40, the mean over the 40 samples of the loop above; the two numbers must change
  // together.
  return sum * (1.0 / ch) * 0.025;
}

// Cross holds two lines as x1, y1, x2, y2 each: first the horizontal through the centre, then the
// vertical.
void AxisCross(TUnit &u) {
  auto &s = u.s;
  s.Cross[0] = 0, s.Cross[1] = s.CentY, s.Cross[2] = s.Width, s.Cross[3] = s.CentY;
  s.Cross[4] = s.CentX, s.Cross[5] = 0, s.Cross[6] = s.CentX, s.Cross[7] = s.Height;
}

// Brings the whole unit back to its defaults. The order matters: the distances and the geometry
// must be set before ByteOffsets combines them. A seed always yields the same sample points, and 0
// counts as 1.
void Reset(TUnit &u, unsigned seed) {
  u.s = Videoproc::TState();
  u.rng.seed(seed ? seed : 1);
  // The start-up pens: solid, width 1, red and its inverse.
  u.pens.normalSolid = u.pens.normalStyled = MakePen(psSolid, 1, 0x0000FF);
  u.pens.invSolid = u.pens.invStyled = MakePen(psSolid, 1, 0xFFFF00);
  for (int i = 0; i < Videoproc::kSamples; ++i) {
    // Gives -50 to 49 pixels from the centre.
    u.sampleDx[i] = Random(u, 100) - 50;
    u.sampleDy[i] = Random(u, 100) - 50;
  }
  CheckOffsets(u);
  AssumeGeometry(u);
  ByteOffsets(u);
  AxisCross(u);
}

// Fills the tables during static initialisation, so that the first draw or measure finds valid
// offsets and pens.
struct TStartup {
  TStartup() { Reset(U(), 1); }
} gStartup;

// Hooks of the patterns with figures.
void HookRectangle(TCanvas &dc, const TBitmapView *f, int w, int h) {
  Videoproc::DrawRectangle(dc);
  Videoproc::DrawOverlayAt(dc, f, w, h);
}
void HookCircles(TCanvas &dc, const TBitmapView *f, int w, int h) {
  Videoproc::DrawCircles(dc);
  Videoproc::DrawOverlayAt(dc, f, w, h);
}
void HookLines(TCanvas &dc, const TBitmapView *f, int w, int h) {
  Videoproc::DrawLines(dc);
  Videoproc::DrawOverlayAt(dc, f, w, h);
}

// What the figures need, taken under the lock.
struct TFigure {
  TCanvasPen pen;
  int cx, cy, rectX, rectY, count;
  double ratio[Videoproc::kRatios];
  int cross[8];
};

// Takes a snapshot, so the lock is free again while the canvas is drawn on. A stored count below 1
// is raised to 1 for good, and the count handed out is capped at the size of the ratio table.
TFigure FigureState() {
  TLocked lock;
  auto &u = U();
  if (u.s.nCir < 1) u.s.nCir = 1;
  TFigure f;
  // The figures stay inverted for as long as Blink is not 0, whereas the cross in DrawOverlay
  // alternates with odd and even.
  f.pen = u.s.Blink != 0 ? u.pens.invStyled : u.pens.normalStyled;
  f.cx = u.s.CentX, f.cy = u.s.CentY, f.rectX = u.s.RectX, f.rectY = u.s.RectY;
  f.count = std::min(u.s.nCir, Videoproc::kRatios);
  std::copy(std::begin(u.s.CirRate), std::end(u.s.CirRate), f.ratio);
  std::copy(std::begin(u.s.Cross), std::end(u.s.Cross), f.cross);
  return f;
}

// Pen and brush of the canvas, restored at the end of a drawing routine.
struct TKeepPen {
  TCanvas &dc;
  TCanvasPen pen;
  TCanvasBrush brush;
  explicit TKeepPen(TCanvas &c) : dc(c), pen(c.Pen), brush(c.Brush) {}
  ~TKeepPen() {
    dc.Pen = pen;
    dc.Brush = brush;
  }
};

void Line(TCanvas &dc, int x1, int y1, int x2, int y2) {
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);
}

}  // namespace

// A second call by the thread that already holds the lock is not allowed, as std::mutex is not
// recursive. Each call needs its VideoprocUnlock on the same thread.
void VideoprocLock() {
  gLock.lock();
  gHeld.store(true);
}

void VideoprocUnlock() {
  // Cleared while the mutex is still held; the other way round, this false could overwrite the
  // true of a thread that took the lock in between.
  gHeld.store(false);
  gLock.unlock();
}

// A snapshot only: the answer may be out of date before the caller acts on it. It is also true
// when the caller itself holds the lock.
bool VideoprocIsBusy() { return gHeld.load(); }

namespace Videoproc {

TState GetState() {
  TLocked lock;
  return U().s;
}

void Restart(unsigned seed) {
  // Removed before the reset, so that new draws stop first; a hook already running still goes on
  // to its end.
  VideoprocDrawHook.store(nullptr);
  TLocked lock;
  Reset(U(), seed);
}

void GetSamplePoints(int dx[kSamples], int dy[kSamples]) {
  TLocked lock;
  std::copy(std::begin(U().sampleDx), std::end(U().sampleDx), dx);
  std::copy(std::begin(U().sampleDy), std::end(U().sampleDy), dy);
}

// Stores the pattern and installs its hook. The three cross patterns also replace the pen style,
// while the figure patterns draw with the style already set. An unknown number is stored but
// leaves the hook as it was.
void SetPattern(int pattern) {
  int width, colour;
  {
    TLocked lock;
    U().s.Pattern = pattern;
    width = U().s.PenWidth;
    colour = static_cast<int>(U().s.PenColor);
  }
  switch (pattern) {
    case opNO: VideoprocDrawHook.store(nullptr); break;
    case opTEN:
    case opTENDOT:
    case opTENMIX:
      SetPen(width, pattern == opTEN ? psSolid : pattern == opTENDOT ? psDot : psDashDot,
             static_cast<TColor>(colour));
      VideoprocDrawHook.store(&DrawOverlayAt);
      break;
    case opRECTANGLE: VideoprocDrawHook.store(&HookRectangle); break;
    case opCIRCLE: VideoprocDrawHook.store(&HookCircles); break;
    case opCROSS: VideoprocDrawHook.store(&HookLines); break;
    default: MessageBox("Pattern no error !", "", mbOK, miNone); break;
  }
}

void SetPen(int width, int style, TColor colour) {
  TLocked lock;
  auto &u = U();
  u.s.PenWidth = width;
  u.s.PenStyle = style;
  u.s.PenColor = colour;
  MakePens(u);
}

// Stores the number alone; the pens take it at the next MakePens, for instance when SetPattern
// chooses a cross pattern.
void SetPenWidth(int width) {
  TLocked lock;
  U().s.PenWidth = width;
}

void SetSensityCount(int count) {
  TLocked lock;
  U().s.SensityNo = count;
}

void SetCheckMask(int index, bool on) {
  if (index < 0 || index >= kChecks) return;
  TLocked lock;
  U().s.Mask[index] = on;
}

// Equal half sizes make the ellipses of DrawCircles circles.
void SetCircle(int radius, int count) { SetRectangle(radius, radius, count); }

void SetRectangle(int halfWidth, int halfHeight, int count) {
  int x, y, w, h;
  {
    TLocked lock;
    auto &s = U().s;
    s.RectX = halfWidth;
    s.RectY = halfHeight;
    s.nCir = count;
    x = s.CentX, y = s.CentY, w = s.Width, h = s.Height;
  }
  // The centre stays where it is; the call is made because the spread of the focus samples depends
  // on the half sizes just stored.
  SetCenter(x, y, w, h);
}

void SetCircleCount(int count) {
  TLocked lock;
  U().s.nCir = count;
}

int SetCircleRatio(int index, double ratio) {
  // A bad index or ratio is ignored, and the result is 1 either way.
  if (index >= 0 && index < kRatios && ValidRatio(ratio)) {
    TLocked lock;
    U().s.CirRate[index] = ratio;
  }
  return 1;
}

// Stores centre and picture size and rebuilds what depends on them: sample points, offsets and
// cross lines. A size below 1 changes nothing, which also covers callers that pass back a size not
// yet known.
void SetCenter(int x, int y, int width, int height) {
  if (width < 1 || height < 1) return;
  double angle;
  {
    TLocked lock;
    auto &u = U();
    auto &s = u.s;
    // A centre within 10 pixels of an edge goes to the middle: for a width of 640, 11 to 629 is
    // kept and 5 becomes 320.
    if (!(x > 10 && x < width - 10)) x = width / 2;
    if (!(y > 10 && y < height - 10)) y = height / 2;
    s.CentX = x, s.CentY = y, s.Width = width, s.Height = height;
    // The samples spread over half the figure's size: RectX 100 gives -50 to 49. A half below 10,
    // as from RectX 18 or a negative one, would crowd them, so -25 to 24 is used instead.
    int hx = s.RectX / 2, wx = s.RectX;
    if (hx < 10) hx = 25, wx = 50;
    int hy = s.RectY / 2, wy = s.RectY;
    if (hy < 10) hy = 25, wy = 50;
    for (int i = 0; i < kSamples; ++i) {
      u.sampleDx[i] = Random(u, wx) - hx;
      u.sampleDy[i] = Random(u, wy) - hy;
    }
    AssumeGeometry(u);
    ByteOffsets(u);
    angle = s.Angle;
  }
  // The ends of a turned cross depend on the centre and size, so they are computed again, after
  // the lock is released.
  SetPatternAngle(angle);
}

void SetSensity(int grey, int length) {
  int x, y, w, h;
  {
    TLocked lock;
    auto &u = U();
    u.s.SensityGray = grey;
    // A length out of range keeps the old one, but the new grey limit has already been taken.
    if (length != u.s.SensityLen && ValidSensityLen(length)) {
      u.s.SensityLen = length;
      CheckOffsets(u);
      ByteOffsets(u);
    }
    x = u.s.CentX, y = u.s.CentY, w = u.s.Width, h = u.s.Height;
  }
  SetCenter(x, y, w, h);
}

// Computes the ends of two perpendicular lines through the centre, each reaching the longer
// picture side both ways. For 640 x 480 centred at (320, 240) and 30 degrees, the first runs from
// (-234, -80) to (874, 560), so a positive angle turns clockwise on the screen.
void SetPatternAngle(double a) {
  TLocked lock;
  auto &s = U().s;
  if (!std::isfinite(a)) a = 0.0;
  s.Angle = a;
  if (std::fabs(a) < 0.001) {
    // Set to exactly 0, because DrawOverlay compares with 0.0 to leave out the turned cross.
    s.Angle = 0.0;
    AxisCross(U());
    return;
  }
  const double t = a * M_PI / 180.0, sn = std::sin(t), cs = std::cos(t);
  const double r = std::max(s.Width, s.Height), cx = s.CentX, cy = s.CentY;
  s.Cross[0] = ToInt(cx - r * cs - 0.5);
  s.Cross[1] = ToInt(cy - r * sn - 0.5);
  s.Cross[2] = ToInt(cx + r * cs + 0.5);
  s.Cross[3] = ToInt(cy + r * sn + 0.5);
  s.Cross[4] = ToInt(cx - r * sn - 0.5);
  s.Cross[5] = ToInt(cy + r * cs + 0.5);
  s.Cross[6] = ToInt(cx + r * sn + 0.5);
  s.Cross[7] = ToInt(cy - r * cs - 0.5);
}

int SetBytePerPixel(int n) {
  int x, y, w, h;
  {
    TLocked lock;
    auto &u = U();
    if (ValidBpp(n)) u.s.BytePerPixel = n;
    AssumeGeometry(u);
    ByteOffsets(u);
    x = u.s.CentX, y = u.s.CentY, w = u.s.Width, h = u.s.Height;
  }
  SetCenter(x, y, w, h);
  return 1;
}

void SetFocusKind(tagFocusKind kind) {
  TLocked lock;
  U().s.FocusKind = ValidFocusKind(kind) ? kind : fkNone;
}

void FocusReset() {
  TLocked lock;
  // Starting the maxima at 1 rather than 0 keeps the division in DrawFocusAssist away from 0.
  U().s.FocusMax[0] = U().s.FocusMax[1] = 1.0;
}

// An x beyond the picture keeps the old one, and the width is cut at the right edge. The height
// lasts until DrawFocusBar replaces it with one that suits its cells.
void SetFocusArea(int x, int y, int width, int height) {
  TLocked lock;
  auto &s = U().s;
  if (x < s.Width) s.FocusX = x;
  s.FocusY = y < s.Height - s.FocusH ? y : s.Height - s.FocusH;
  s.FocusW = std::min(width, s.Width - s.FocusX);
  s.FocusH = height;
}

// --- the sensity file: 57 bytes, little-endian, no header
int SaveSensityFile(const std::string &file) {
  const TState s = GetState();
  std::ostringstream out;
  TBinWriter w(out);
  w.I32(s.Pattern);
  w.I32(s.PenWidth);
  w.I32(s.PenStyle);
  w.I32(static_cast<std::int32_t>(s.PenColor));
  w.I32(s.CentX);
  w.I32(s.CentY);
  w.I32(s.nCir);
  w.I32(s.SensityLen);
  w.I32(s.SensityGray);
  w.I32(s.SensityNo);
  for (bool m : s.Mask) w.U8(m ? 1 : 0);
  w.F64(s.Angle);
  return SafeWriteFile(file, out.str()) ? 1 : 0;
}

// A missing or unreadable file gives 0 silently; one of the wrong size also shows a message.
// Everything is read before the lock is taken.
int LoadSensityFile(const std::string &file) {
  std::string bytes;
  if (!FileExists(file) || !ReadFileBytes(file, bytes)) return 0;
  if (bytes.size() != 57) {
    ShowErrorBox("Not a sensity file (57 bytes expected): " + file, "Error");
    return 0;
  }
  std::istringstream in(bytes);
  TBinReader r(in);
  // Initialisers in one declaration run from left to right, so the reads follow the order of the
  // file.
  const int pattern = r.I32(), penWidth = r.I32(), penStyle = r.I32();
  const TColor colour = static_cast<TColor>(r.I32());
  const int cx = r.I32(), cy = r.I32(), nCir = r.I32(), len = r.I32(), grey = r.I32(),
            count = r.I32();
  bool mask[kChecks];
  for (bool &m : mask) m = r.U8() != 0;
  const double angle = r.F64();
  int x, y, w, h;
  {
    TLocked lock;
    auto &u = U();
    auto &s = u.s;
    // A value out of its range keeps the current one.
    if (ValidPenWidth(penWidth)) s.PenWidth = penWidth;
    if (ValidPenStyle(penStyle)) s.PenStyle = penStyle;
    s.PenColor = colour & 0xFFFFFF;
    if (ValidCentre(cx)) s.CentX = cx;
    if (ValidCentre(cy)) s.CentY = cy;
    // Taken unchecked, since FigureState limits the count when it is used.
    s.nCir = nCir;
    if (ValidSensityLen(len)) s.SensityLen = len;
    s.SensityGray = grey;
    s.SensityNo = count;
    std::copy(std::begin(mask), std::end(mask), s.Mask);
    if (std::isfinite(angle)) s.Angle = angle;
    MakePens(u);
    CheckOffsets(u);
    ByteOffsets(u);
    x = s.CentX, y = s.CentY, w = s.Width, h = s.Height;
  }
  SetCenter(x, y, w, h);
  // SetCenter returns early while no picture size is known, so the loaded angle is applied here in
  // its own right.
  SetPatternAngle(GetState().Angle);
  // Comes last because a cross pattern builds its pen from the width and colour just loaded.
  SetPattern(pattern);
  return 1;
}

// --- the [Video] keys of the overlay
int SaveVideoIni(TIniFile &ini) {
  const TState s = GetState();
  const std::string sec = "Video";
  ini.BeginUpdate();
  ini.WriteInteger(sec, "FocusGridNo", s.FocusGridNo);
  ini.WriteInteger(sec, "FocusKind", s.FocusKind);
  ini.WriteInteger(sec, "StyleofPattern", s.Pattern);
  ini.WriteInteger(sec, "PenWidth", s.PenWidth);
  ini.WriteInteger(sec, "PenStyle", s.PenStyle);
  ini.WriteInteger(sec, "PenColor", static_cast<int>(s.PenColor));
  ini.WriteInteger(sec, "CentX", s.CentX);
  ini.WriteInteger(sec, "CentY", s.CentY);
  ini.WriteInteger(sec, "RectX", s.RectX);
  ini.WriteInteger(sec, "RectY", s.RectY);
  ini.WriteInteger(sec, "nCir", s.nCir);
  ini.WriteInteger(sec, "SensityLen", s.SensityLen);
  ini.WriteInteger(sec, "SensityGray", s.SensityGray);
  ini.WriteInteger(sec, "SensityNo", s.SensityNo);
  ini.WriteInteger(sec, "BytePerPixel", s.BytePerPixel);
  ini.WriteFloat(sec, "SensityAngle", s.Angle);
  for (int i = 0; i < kChecks; ++i) ini.WriteBool(sec, "SensityMask" + IntToStr(i), s.Mask[i]);
  // Only the ratios in use are written. The space at the end of the key belongs to it and must be
  // the same in LoadVideoIni.
  for (int i = 0; i < std::min(s.nCir, kRatios); ++i)
    ini.WriteFloat(sec, "CirRate " + IntToStr(i), s.CirRate[i]);
  return ini.EndUpdate() ? 1 : 0;
}

int LoadVideoIni(TIniFile &ini) {
  const std::string sec = "Video";
  int x, y, w, h;
  {
    TLocked lock;
    // No overlay is drawn from half-loaded settings; SetPattern installs the hook again further
    // down.
    VideoprocDrawHook.store(nullptr);
    auto &u = U();
    auto &s = u.s;
    // Every key defaults to the current value; a value out of its range
    // keeps it too.
    auto readInt = [&](const char *key, int &field, bool (*valid)(int)) {
      const int v = ini.ReadInteger(sec, key, field);
      if (!valid || valid(v)) field = v;
    };
    readInt("PenWidth", s.PenWidth, ValidPenWidth);
    readInt("PenStyle", s.PenStyle, ValidPenStyle);
    // Goes through an int because readInt works on int fields; the mask then drops all but the
    // three colour bytes.
    int colour = static_cast<int>(s.PenColor);
    readInt("PenColor", colour, nullptr);
    s.PenColor = static_cast<TColor>(colour) & 0xFFFFFF;
    readInt("CentX", s.CentX, ValidCentre);
    readInt("CentY", s.CentY, ValidCentre);
    readInt("RectX", s.RectX, ValidHalfSize);
    readInt("RectY", s.RectY, ValidHalfSize);
    readInt("nCir", s.nCir, nullptr);
    readInt("SensityLen", s.SensityLen, ValidSensityLen);
    readInt("SensityGray", s.SensityGray, nullptr);
    readInt("SensityNo", s.SensityNo, nullptr);
    readInt("BytePerPixel", s.BytePerPixel, ValidBpp);
    const double angle = ini.ReadFloat(sec, "SensityAngle", s.Angle);
    if (std::isfinite(angle)) s.Angle = angle;
    for (int i = 0; i < kChecks; ++i)
      s.Mask[i] = ini.ReadBool(sec, "SensityMask" + IntToStr(i), s.Mask[i]);
    // Needs nCir as read above, which sets how many ratio keys are looked up; a negative count
    // reads none.
    for (int i = 0; i < std::min(s.nCir, kRatios); ++i) {
      const double r = ini.ReadFloat(sec, "CirRate " + IntToStr(i), s.CirRate[i]);
      if (ValidRatio(r)) s.CirRate[i] = r;
    }
    MakePens(u);
    CheckOffsets(u);
    AssumeGeometry(u);
    ByteOffsets(u);
    x = s.CentX, y = s.CentY, w = s.Width, h = s.Height;
  }
  SetCenter(x, y, w, h);
  SetPatternAngle(GetState().Angle);
  int pattern;
  {
    TLocked lock;
    pattern = ini.ReadInteger(sec, "StyleofPattern", U().s.Pattern);
  }
  // Called outside the lock, which SetPattern and SetPen take themselves. A cross pattern
  // overrides the PenStyle read above.
  SetPattern(pattern);
  {
    TLocked lock;
    auto &s = U().s;
    const int grid = ini.ReadInteger(sec, "FocusGridNo", s.FocusGridNo);
    if (ValidGridNo(grid)) s.FocusGridNo = grid;
    const int kind = ini.ReadInteger(sec, "FocusKind", s.FocusKind);
    if (ValidFocusKind(kind)) s.FocusKind = static_cast<tagFocusKind>(kind);
  }
  return 1;
}

// --- drawing
void DrawOverlayAt(TCanvas &dc, const TBitmapView *frame, int width, int height) {
  int x, y;
  bool unknown;
  {
    TLocked lock;
    unknown = U().s.Width == 0 || U().s.Height == 0;
    x = U().s.CentX, y = U().s.CentY;
  }
  if (unknown) SetCenter(x, y, width, height);
  DrawOverlay(dc, frame, width, height);
}

// Shows the current focus measure as a share of the best one seen: 150 after a best of 200 gives
// 75 percent. Each of the two kinds keeps its own best. Without a usable frame the bar stands at
// 50, and for the other kinds percent stays -1 and nothing is drawn.
void DrawFocusAssist(TCanvas &dc, const TBitmapView *frame) {
  int percent = -1;
  {
    TLocked lock;
    auto &u = U();
    const tagFocusKind kind = u.s.FocusKind;
    if (kind == fkVariant || kind == fkSobel) {
      const int k = kind == fkVariant ? 0 : 1;
      if (UsableFrame(frame)) {
        const double v =
            kind == fkVariant ? FocusVarianceLocked(u, frame) : FocusGradientLocked(u, frame);
        const double m = std::max(v, u.s.FocusMax[k]);
        u.s.FocusMax[k] = m;
        percent = ToInt(v / m * 100.0);
      } else {
        percent = 50;
      }
    }
  }
  if (percent >= 0) DrawFocusBar(dc, percent);
}

// Draws the focus bar, the short solid cross and the full-length styled cross, using the stored
// picture size rather than the one passed in.
void DrawOverlay(TCanvas &dc, const TBitmapView *frame, int, int) {
  TKeepPen keep(dc);
  DrawFocusAssist(dc, frame);

  TCanvasPen solid, styled;
  int cx, cy, len, w, h;
  double angle;
  int cross[8];
  {
    TLocked lock;
    auto &u = U();
    // While an edge is sensed, both crosses switch together: the first draw picks the inverted
    // solid pen at Blink 0 and the inverted styled pen at Blink 1, the next picks the two normal
    // pens. Without an edge, Blink returns to 0 and both are normal.
    if (SenseEdgeLocked(u, frame)) {
      solid = u.s.Blink % 2 == 0 ? u.pens.invSolid : u.pens.normalSolid;
      ++u.s.Blink;
    } else {
      solid = u.pens.normalSolid;
      u.s.Blink = 0;
    }
    styled = u.s.Blink % 2 != 0 ? u.pens.invStyled : u.pens.normalStyled;
    cx = u.s.CentX, cy = u.s.CentY, len = u.s.SensityLen, w = u.s.Width, h = u.s.Height;
    angle = u.s.Angle;
    std::copy(std::begin(u.s.Cross), std::end(u.s.Cross), cross);
  }
  dc.Pen = solid;
  // The arms are SensityLen long, so they end at the check points right, left, above and below the
  // centre.
  Line(dc, cx - len, cy, cx + len, cy);
  Line(dc, cx, cy - len, cx, cy + len);
  dc.Pen = styled;
  Line(dc, cx, 0, cx, h);
  Line(dc, 0, cy, w, cy);
  if (angle != 0.0) {
    Line(dc, cross[0], cross[1], cross[2], cross[3]);
    Line(dc, cross[4], cross[5], cross[6], cross[7]);
  }
}

// One rectangle for each ratio, all about the centre: RectX 100 with a ratio of 0.5 reaches 50
// pixels to either side. The clear brush keeps the picture visible inside.
void DrawRectangle(TCanvas &dc) {
  const TFigure f = FigureState();
  TKeepPen keep(dc);
  dc.Pen = f.pen;
  dc.Brush.Style = bsClear;
  for (int i = 0; i < f.count; ++i) {
    const int rx = ToInt(f.rectX * f.ratio[i]), ry = ToInt(f.rectY * f.ratio[i]);
    dc.Rectangle(f.cx - rx, f.cy - ry, f.cx + rx, f.cy + ry);
  }
}

void DrawCircles(TCanvas &dc) {
  const TFigure f = FigureState();
  TKeepPen keep(dc);
  dc.Pen = f.pen;
  dc.Brush.Style = bsClear;
  for (int i = 0; i < f.count; ++i) {
    const int rx = ToInt(f.rectX * f.ratio[i]), ry = ToInt(f.rectY * f.ratio[i]);
    dc.Ellipse(f.cx - rx, f.cy - ry, f.cx + rx, f.cy + ry);
  }
}

void DrawLines(TCanvas &dc) {
  const TFigure f = FigureState();
  TKeepPen keep(dc);
  dc.Pen = f.pen;
  dc.Brush.Style = bsClear;
  const int *c = f.cross;
  for (int i = 0; i < f.count; ++i) {
    const int rx = ToInt(f.rectX * f.ratio[i]), ry = ToInt(f.rectY * f.ratio[i]);
    // Line 1 then line 2 shifted by (-,-) and (+,+), then by (-,+) and (+,-).
    const int sx[4] = {-rx, rx, -rx, rx}, sy[4] = {-ry, ry, ry, -ry};
    for (int pair = 0; pair < 2; ++pair)
      for (int line = 0; line < 2; ++line)
        for (int k = 0; k < 2; ++k) {
          const int j = pair * 2 + k;
          const int *l = c + line * 4;
          Line(dc, l[0] + sx[j], l[1] + sy[j], l[2] + sx[j], l[3] + sy[j]);
        }
  }
}

// Draws a row of boxes, the first ones filled. With FocusW 200, 10 boxes and 75 percent, a cell is
// 10, a box is 15 wide and 20 high at every 20 pixels, and 75 / 10 + 0.5 gives 8 filled boxes.
void DrawFocusBar(TCanvas &dc, int percent) {
  int grid, cell, filled, fx, fy, fh;
  {
    TLocked lock;
    auto &s = U().s;
    grid = s.FocusGridNo;
    if (grid < 1) return;  // nothing to show
    cell = ToInt(s.FocusW / (grid * 2.0));
    const double step = 100.0 / grid;
    // Written back to the settings, so the stored height follows the width and the number of
    // boxes.
    s.FocusH = 2 * cell;
    filled = std::clamp(ToInt(percent / step + 0.5), 0, grid);
    fx = s.FocusX, fy = s.FocusY, fh = s.FocusH;
  }
  TKeepPen keep(dc);
  dc.Pen = MakePen(psSolid, 1, 0x00FF00);
  dc.Brush.Color = 0x00FF00;
  dc.Brush.Style = bsSolid;
  const int wide = ToInt(1.5 * cell);
  for (int i = 0; i < filled; ++i)
    dc.Rectangle(fx + 2 * i * cell, fy, fx + 2 * i * cell + wide, fy + fh);
  dc.Brush.Style = bsClear;
  for (int i = filled; i < grid; ++i)
    dc.Rectangle(fx + 2 * i * cell, fy, fx + 2 * i * cell + wide, fy + fh);
}

// The texts say that dragging with the left button moves the cross, dragging with the right button
// sizes the outer frame and a right click thickens the line a little. While an edge is sensed, the
// three overlay draws advance Blink by three.
void DrawEditHints(TCanvas &dc, const TBitmapView *frame, int width, int height) {
  DrawOverlayAt(dc, frame, width, height);
  DrawCircles(dc);
  DrawOverlayAt(dc, frame, width, height);
  DrawRectangle(dc);
  DrawOverlayAt(dc, frame, width, height);
  const int cy = GetState().CentY;
  dc.TextOut(0, cy - 20, "滑鼠左鍵按著再移動滑鼠可移動十字");
  dc.TextOut(0, cy, "滑鼠右鍵按著再移動滑鼠可移動外框大小");
  dc.TextOut(0, cy + 20, "滑鼠右鍵按一下加粗一點");
}

// --- measures
bool SenseEdge(const TBitmapView *frame) {
  if (!frame) return false;
  TLocked lock;
  return SenseEdgeLocked(U(), frame);
}

double FocusVariance(const TBitmapView *frame) {
  if (!frame) return 0.0;
  TLocked lock;
  return FocusVarianceLocked(U(), frame);
}

double FocusGradient(const TBitmapView *frame) {
  if (!frame) return 0.0;
  TLocked lock;
  return FocusGradientLocked(U(), frame);
}

// Gradient strength of channel k at the pixel with byte offset o. It takes no lock, so
// FocusGradientLocked can call it while holding one.
double SobelMagnitude(long o, const TBitmapView &f, int k) {
  if (!UsableFrame(&f) || k < 0 || k >= f.bytesPerPixel) return 0.0;
  const long long r = f.stride, b = f.bytesPerPixel;
  const long long size = r * f.height, p = static_cast<long long>(o) + k;
  // Leaves out the top two rows and the last one, so a sample with offset 0 adds nothing to the
  // focus sum.
  if (o < 2 * r || o >= (f.height - 1) * r) return 0.0;
  if (p - r - b < 0 || p + r + b >= size) return 0.0;
  const std::uint8_t *x = f.bits;
  const int a = x[p - r - b], bb = x[p - r], c = x[p - r + b], d = x[p - b], e = x[p + b],
            g = x[p + r - b], h = x[p + r], i = x[p + r + b];
  // The nearest neighbours count double. With 0 in the left column and 100 in the right, gx is 2 *
  // 100 + 100 + 100 = 400, gy is 0 and the result is 400.
  const double gx = 2.0 * (e - d) + (c - a) + (i - g);
  const double gy = 2.0 * (bb - h) + (a - g) + (c - i);
  const double m = gx * gx + gy * gy;
  return m > 1e-5 ? std::sqrt(m) : m;
}

}  // namespace Videoproc
