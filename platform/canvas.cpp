/*
 * Provides a pixel lookup and a rectangle copy for canvases, and TRecordCanvas, which draws into
 * memory and keeps a log. Its drawing calls append an entry to calls through Record, with the pen,
 * brush and text alignment of that moment. Rectangle fills and bitmaps also change pixels, while
 * lines, outlines, shapes and text are only logged. SetPixel and GetPixel do the bounds checks
 * that the bitmap methods rely on, and log nothing themselves.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cstring>

TCanvas::~TCanvas() = default;

TColor BitmapPixel(const TBitmapView &b, int x, int y) {
  // x and y must lie inside the view, as nothing is checked here. A one-byte pixel is a palette
  // index, or a grey level without a palette; wider pixels start with blue, green, red.
  const std::uint8_t *p = b.bits + static_cast<std::ptrdiff_t>(y) * b.stride +
                          static_cast<std::ptrdiff_t>(x) * b.bytesPerPixel;
  if (b.bytesPerPixel == 1) return b.palette ? b.palette[*p] : RGBColor(*p, *p, *p);
  return RGBColor(p[2], p[1], p[0]);
}

// Generic copy through a pixel read-back; implementations may do better.
void TCanvas::CopyRect(const TRect &dst, TCanvas &src, const TRect &srcRect) {
  // The pixels pass through a buffer of their own, so source and target may overlap on one canvas.
  TRgbPixels px;
  if (!src.ReadPixels(srcRect, px)) return;
  if (dst.Width() == srcRect.Width() && dst.Height() == srcRect.Height())
    DrawBitmap(dst.Left, dst.Top, px.View());
  else
    StretchDraw(dst, px.View());
}

// ------------------------------------------------------------ TRecordCanvas

TRecordCanvas::TRecordCanvas(int w, int h)
    : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
      pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), clWhite) {}

void TRecordCanvas::Record(const char *op, std::vector<int> args, std::string text) {
  Call c;
  c.op = op;
  c.args = std::move(args);
  c.text = std::move(text);
  // These are copies, so later changes of Pen or Brush do not alter calls already logged.
  c.pen = Pen;
  c.brush = Brush;
  c.textAlign = TextAlign;
  calls.push_back(std::move(c));
}

int TRecordCanvas::Count(const std::string &op) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const Call &c) { return c.op == op; }));
}

std::vector<TRecordCanvas::Call> TRecordCanvas::Of(const std::string &op) const {
  std::vector<Call> out;
  for (const Call &c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

void TRecordCanvas::MoveTo(int x, int y) {
  TCanvas::MoveTo(x, y);
  Record("MoveTo", {x, y});
}

void TRecordCanvas::LineTo(int x, int y) {
  // The start point is logged too, so PenPos may only move afterwards: LineTo(5, 6) and then
  // LineTo(9, 6) logs 5, 6, 9, 6 for the second.
  Record("LineTo", {PenPos.x, PenPos.y, x, y});
  PenPos = mTPoint(x, y);
}

void TRecordCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  Record("Rectangle", {x1, y1, x2, y2});
}

void TRecordCanvas::Ellipse(int x1, int y1, int x2, int y2) { Record("Ellipse", {x1, y1, x2, y2}); }

void TRecordCanvas::Polygon(const mTPoint *points, int count) {
  std::vector<int> a;
  for (int i = 0; i < count; ++i) {
    a.push_back(points[i].x);
    a.push_back(points[i].y);
  }
  Record("Polygon", std::move(a));
}

void TRecordCanvas::Polyline(const mTPoint *points, int count) {
  std::vector<int> a;
  for (int i = 0; i < count; ++i) {
    a.push_back(points[i].x);
    a.push_back(points[i].y);
  }
  Record("Polyline", std::move(a));
  // Unlike Polygon, a polyline leaves the pen at its last point; without points the pen stays.
  if (count > 0) PenPos = points[count - 1];
}

void TRecordCanvas::FillRect(const TRect &r) {
  Record("FillRect", {r.Left, r.Top, r.Right, r.Bottom});
  // Right and bottom are exclusive and the loops are clipped to the canvas: Left -2 and Right 3
  // fill columns 0 to 2.
  for (int y = std::max(r.Top, 0); y < std::min(r.Bottom, height); ++y)
    for (int x = std::max(r.Left, 0); x < std::min(r.Right, width); ++x)
      pixels[static_cast<std::size_t>(y) * width + x] = Brush.Color;
}

void TRecordCanvas::FrameRect(const TRect &r) {
  Record("FrameRect", {r.Left, r.Top, r.Right, r.Bottom});
}

void TRecordCanvas::TextOut(int x, int y, const std::string &text) {
  Record("TextOut", {x, y}, text);
}

int TRecordCanvas::TabbedTextOut(int x, int y, const char *text, int count, int tabCount,
                                 const int *tabStops, int tabOrigin) {
  std::string s = text && count > 0 ? std::string(text, static_cast<std::size_t>(count)) : "";
  std::vector<int> a{x, y, count, tabCount, tabOrigin};
  for (int i = 0; tabStops && i < tabCount; ++i) a.push_back(tabStops[i]);
  Record("TabbedTextOut", std::move(a), s);
  // Height goes in the upper 16 bits, width in the lower: "abc" gives 16 * 65536 + 24 = 1048600. A
  // tab counts as one cell; the stops do not widen the result.
  return (TextHeight(s) << 16) | (TextWidth(s) & 0xFFFF);
}

// A fixed cell of 8 x 16 pixels per byte.
int TRecordCanvas::TextWidth(const std::string &text) { return static_cast<int>(text.size()) * 8; }
int TRecordCanvas::TextHeight(const std::string &) { return 16; }

void TRecordCanvas::SetPixel(int x, int y, TColor c) {
  if (x >= 0 && y >= 0 && x < width && y < height)
    pixels[static_cast<std::size_t>(y) * width + x] = c;
}

TColor TRecordCanvas::GetPixel(int x, int y) {
  if (x >= 0 && y >= 0 && x < width && y < height)
    return pixels[static_cast<std::size_t>(y) * width + x];
  return clBlack;
}

TRect TRecordCanvas::ClipRect() { return TRect{0, 0, width, height}; }

void TRecordCanvas::DrawBitmap(int x, int y, const TBitmapView &b) {
  Record("DrawBitmap", {x, y, b.width, b.height});
  for (int j = 0; j < b.height; ++j)
    for (int i = 0; i < b.width; ++i) SetPixel(x + i, y + j, BitmapPixel(b, i, j));
}

void TRecordCanvas::StretchDraw(const TRect &dst, const TBitmapView &b) {
  Record("StretchDraw", {dst.Left, dst.Top, dst.Right, dst.Bottom, b.width, b.height});
  if (b.width <= 0 || b.height <= 0 || dst.Width() <= 0 || dst.Height() <= 0) return;
  // Each target pixel takes the source pixel at its scaled position, rounded down: 2 columns
  // stretched to 4 are read as 0, 0, 1, 1.
  for (int j = 0; j < dst.Height(); ++j)
    for (int i = 0; i < dst.Width(); ++i)
      SetPixel(dst.Left + i, dst.Top + j,
               BitmapPixel(b, i * b.width / dst.Width(), j * b.height / dst.Height()));
}

bool TRecordCanvas::ReadPixels(const TRect &r, TRgbPixels &out) {
  if (r.Width() <= 0 || r.Height() <= 0) return false;
  out.Resize(r.Width(), r.Height());
  for (int j = 0; j < r.Height(); ++j)
    for (int i = 0; i < r.Width(); ++i) {
      // Places outside the canvas come back black. The bytes are stored in the order BitmapPixel
      // reads them, so a copy keeps its colours.
      const TColor c = GetPixel(r.Left + i, r.Top + j);
      std::uint8_t *p = out.bits.data() + static_cast<std::size_t>(j) * out.stride + i * 3;
      p[0] = static_cast<std::uint8_t>(ColorBlue(c));
      p[1] = static_cast<std::uint8_t>(ColorGreen(c));
      p[2] = static_cast<std::uint8_t>(ColorRed(c));
    }
  return true;
}
