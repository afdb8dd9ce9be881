// The drawing layer of the elements, the element group, the image view and
// the charts: TDrawContext pairs a canvas with the view that maps world points
// to pixels; mTPen and mTBrush are the pen and brush records. It also holds
// the process-wide pens, the pen slots through which element drawing picks its
// colour, and the display switches.
#pragma once

#include <cstdint>

#include "foundation/G3DMat.h"
#include "foundation/Point3D.h"
#include "platform/canvas.h"

class TSolid;

struct mTPen {
  TColor color = clBlack;
  int width = 0;  // 0 is the thinnest line
  TPenStyle style = psSolid;
  constexpr mTPen() = default;
  constexpr mTPen(TColor color_, int width_, TPenStyle style_)
      : color(color_), width(width_), style(style_) {}
};

struct mTBrush {
  TColor color = clWhite;
  TBrushStyle style = bsSolid;
  constexpr mTBrush() = default;
  constexpr mTBrush(TColor color_, TBrushStyle style_) : color(color_), style(style_) {}
};

// The pixel of a world point: the point times the view's combined matrix, x
// and y truncated toward zero (defined with the pick map).
void ProjectToPixel(const TG3DMat &view, float x, float y, float z, mTPoint &pixel);

// A canvas and a view for one drawing pass; neither is owned. The context
// keeps no state of its own: pen, brush, font, alignment and pen position are
// the canvas's.
class TDrawContext {
public:
  TDrawContext(TCanvas *canvas_, TG3DMat *view_) : canvas(canvas_), view(view_) {}

  // Style, then width, then colour of the canvas pen; a null pen changes
  // nothing.
  void SetPen(const mTPen *pen);
  // Style, then colour of the canvas brush.
  void SetBrush(const mTBrush &brush);
  // The canvas's text alignment (TA_ flags); returns the previous one.
  int SetTextAlign(int mode);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  // The world point through the view, then move or draw to its pixel.
  void MoveTo3D(float x, float y, float z);
  void LineTo3D(float x, float y, float z);
  void MoveTo3D(const TPoint3D &p) { MoveTo3D(p.x, p.y, p.z); }
  void LineTo3D(const TPoint3D &p) { LineTo3D(p.x, p.y, p.z); }
  // The pixel of a world point in this context's view ((0, 0) without one).
  mTPoint ToPixel(float x, float y, float z) const;
  mTPoint ToPixel(const TPoint3D &p) const { return ToPixel(p.x, p.y, p.z); }

  // Ends a polyline or a group of lines; draws nothing.
  void EndFigure() {}

  // Text with tab stops at (x, y) in the canvas's font, colour and
  // alignment; returns the extent (height high, width low 16 bits).
  int TabbedText(int x, int y, const char *text, int count, int tabCount, const int *tabStops,
                 int tabOrigin);
  int TextWidth(const char *text);
  int TextHeight(const char *text);

  // Figures with the canvas's pen (outline) and brush (inside).
  void Polygon(const mTPoint *points, int count);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Rectangle(int x1, int y1, int x2, int y2);

  TCanvas *canvas;
  TG3DMat *view;
};

// The process-wide pens (width 0, solid); they live as long as the process.
extern mTPen *GreenPen, *RedPen, *BluePen, *BlackPen, *GreyPen, *WhitePen, *MagentaPen;
// The pen slots: the pen of an unselected element (a compound element points
// it elsewhere while it draws its members), the colour of end points and
// measured points in the 3D view, and the pen of a selected element.
extern mTPen *ElementPen, *EndPointPen, *SelectedPen;
// Display switches, non-zero means on: point marks, index numbers, the axis
// cursor, and the construction parts of compound elements.
extern int DrawMarkFlag, DrawTextFlag, AxisCursorDrawFlag, ConstructionDrawFlag;

// Puts the pen slots to their start pens (ElementPen blue, EndPointPen green,
// SelectedPen red); the pens themselves exist from program start.
void InitDrawPens();

// The pen an element draws with: SelectedPen when it is selected, else the
// pen ElementPen points at.
mTPen *PenOf(const TSolid &e);

// Points ElementPen at another pen for its lifetime and restores it after.
class TElementPenSwap {
public:
  explicit TElementPenSwap(mTPen *pen) : saved_(ElementPen) { ElementPen = pen; }
  ~TElementPenSwap() { ElementPen = saved_; }
  TElementPenSwap(const TElementPenSwap &) = delete;
  TElementPenSwap &operator=(const TElementPenSwap &) = delete;

private:
  mTPen *saved_;
};

// Writes the text at the pixel of the world point (count = its length, no tab
// stops, tab origin 0); an empty or null text writes nothing.
void WorldTextAt(TDrawContext &dc, TPoint3D p, const char *text);
// The two points the view's projection was last fitted to.
void GetViewVectors(const TG3DMat *view, TPoint3D &first, TPoint3D &second);
// The first two values of a four-value record into first, the last two into
// second.
void SplitRect(const float rect[4], TPoint2D &first, TPoint2D &second);
void SplitRect(const mTRect &rect, TPoint2D &first, TPoint2D &second);
// The world window of a view as (origin x, origin y, width, height).
void ViewWorldWindow(const TG3DMat &view, float rect[4]);
// The power of ten not above v (37 -> 10, 0.37 -> 0.1); 1 for zero, negative
// or non-finite v. The powers are exact (10, 100, ...; 0.1 as the nearest
// double).
double DecadeStep(double v);
