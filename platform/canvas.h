// TCanvas: the drawing surface of the engines (elements over the picture, the
// element group, the charts, the overlay, pictures drawn and read back). It is
// Qt-free: the GUI layer draws it with QPainter over a QImage or a widget
// (platform/qt), tests use TRecordCanvas, which records every call.
//
// As the class library's canvas it keeps a pen, a brush, a font, a text
// alignment and a current pen position; each drawing call uses what they hold
// at that moment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/pixelpoint.h"

// The class library's colour value: red in the low byte, then green, then blue.
using TColor = std::uint32_t;
constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ColorRed(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int ColorGreen(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ColorBlue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr TColor clBlack = 0x000000, clWhite = 0xFFFFFF, clRed = 0x0000FF, clLime = 0x00FF00,
                 clGreen = 0x008000, clBlue = 0xFF0000, clYellow = 0x00FFFF,
                 clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clMaroon = 0x000080, clNavy = 0x800000;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmCopy, pmNotXor, pmXor, pmNot, pmMask, pmMerge };
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal,
                   bsCross, bsDiagCross };

// Text alignment flags as the platform's: horizontal and vertical reference.
enum : int {
  TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
  TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24,
};

struct TCanvasPen {
  TColor Color = clBlack;
  int Width = 1;  // 0 is the thinnest line
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
};

struct TCanvasBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

struct TCanvasFont {
  std::string Name = "Sans";
  int Size = 9;  // points
  TColor Color = clBlack;
  bool Bold = false, Italic = false;
};

// A rectangle of pixels: right and bottom are exclusive, as the platform's.
struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// Pixels handed to or read from a canvas: top-down rows of stride bytes, 1
// byte per pixel (an index into palette, grey when palette is null), 3 (blue,
// green, red) or 4 (blue, green, red, unused).
struct TBitmapView {
  int width = 0, height = 0, stride = 0, bytesPerPixel = 3;
  const std::uint8_t *bits = nullptr;
  const TColor *palette = nullptr;  // 256 entries for 1 byte per pixel
};

// A 24-bit top-down copy of canvas pixels (blue, green, red; rows padded to 4
// bytes as a bitmap's).
struct TRgbPixels {
  int width = 0, height = 0, stride = 0;
  std::vector<std::uint8_t> bits;
  void Resize(int w, int h) {
    width = w;
    height = h;
    stride = (w * 3 + 3) & ~3;
    bits.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0);
  }
  TBitmapView View() const { return {width, height, stride, 3, bits.data(), nullptr}; }
};

class TCanvas {
public:
  virtual ~TCanvas();

  TCanvasPen Pen;
  TCanvasBrush Brush;
  TCanvasFont Font;
  int TextAlign = TA_LEFT | TA_TOP;
  mTPoint PenPos;

  virtual void MoveTo(int x, int y) { PenPos = mTPoint(x, y); }
  // Draws from the pen position to (x, y), not including the end pixel, and
  // moves the pen position there.
  virtual void LineTo(int x, int y) = 0;
  // Outline with the pen, inside with the brush (unless bsClear).
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void Polygon(const mTPoint *points, int count) = 0;
  virtual void Polyline(const mTPoint *points, int count) = 0;
  // With the brush colour, no outline.
  virtual void FillRect(const TRect &r) = 0;
  // One-pixel frame in the brush colour.
  virtual void FrameRect(const TRect &r) = 0;

  virtual void TextOut(int x, int y, const std::string &text) = 0;
  // Text with tab stops (pixels, relative to tabOrigin); returns the extent:
  // height in the high 16 bits, width in the low 16 bits.
  virtual int TabbedTextOut(int x, int y, const char *text, int count, int tabCount,
                            const int *tabStops, int tabOrigin) = 0;
  virtual int TextWidth(const std::string &text) = 0;
  virtual int TextHeight(const std::string &text) = 0;

  virtual void SetPixel(int x, int y, TColor c) = 0;
  virtual TColor GetPixel(int x, int y) = 0;
  // The drawable area (the whole surface unless clipped).
  virtual TRect ClipRect() = 0;

  virtual void DrawBitmap(int x, int y, const TBitmapView &bitmap) = 0;
  virtual void StretchDraw(const TRect &dst, const TBitmapView &bitmap) = 0;
  // A 24-bit copy of a rectangle of the canvas; parts outside read as black.
  virtual bool ReadPixels(const TRect &r, TRgbPixels &out) = 0;
  // Copies a rectangle of another canvas (or of this one) onto dst,
  // stretching when the sizes differ.
  virtual void CopyRect(const TRect &dst, TCanvas &src, const TRect &srcRect);
};

// A canvas that records every call, for tests. It also keeps pixels of its
// own (white at start) that SetPixel, FillRect and DrawBitmap change, so that
// reading a canvas back can be tested; lines and shapes are only recorded.
class TRecordCanvas : public TCanvas {
public:
  struct Call {
    std::string op;          // "MoveTo", "LineTo", "Rectangle", "TextOut" ...
    std::vector<int> args;   // the integer arguments in order
    std::string text;        // for text calls
    TCanvasPen pen;          // state at the call
    TCanvasBrush brush;
    int textAlign = 0;
  };

  TRecordCanvas(int width = 640, int height = 480);

  std::vector<Call> calls;
  int width, height;
  std::vector<TColor> pixels;  // width x height

  // Number of calls of one operation.
  int Count(const std::string &op) const;
  // The calls of one operation.
  std::vector<Call> Of(const std::string &op) const;
  void Clear() { calls.clear(); }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Polygon(const mTPoint *points, int count) override;
  void Polyline(const mTPoint *points, int count) override;
  void FillRect(const TRect &r) override;
  void FrameRect(const TRect &r) override;
  void TextOut(int x, int y, const std::string &text) override;
  int TabbedTextOut(int x, int y, const char *text, int count, int tabCount,
                    const int *tabStops, int tabOrigin) override;
  int TextWidth(const std::string &text) override;
  int TextHeight(const std::string &text) override;
  void SetPixel(int x, int y, TColor c) override;
  TColor GetPixel(int x, int y) override;
  TRect ClipRect() override;
  void DrawBitmap(int x, int y, const TBitmapView &bitmap) override;
  void StretchDraw(const TRect &dst, const TBitmapView &bitmap) override;
  bool ReadPixels(const TRect &r, TRgbPixels &out) override;

private:
  void Record(const char *op, std::vector<int> args, std::string text = {});
};

// The colour of pixel (x, y) of a bitmap view (no bounds check).
TColor BitmapPixel(const TBitmapView &b, int x, int y);
