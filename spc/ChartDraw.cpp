#include "spc/ChartDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/strtable.h"
#include "platform/textcodec.h"
#include "spc/ZeroText.h"

namespace {

constexpr int kAlignLeftTop = TA_LEFT | TA_TOP;        // 0
constexpr int kAlignRightTop = TA_RIGHT | TA_TOP;      // 2
constexpr int kAlignCentreTop = TA_CENTER | TA_TOP;    // 6
constexpr int kAlignRightBottom = TA_RIGHT | TA_BOTTOM;   // 10
constexpr int kAlignCentreBottom = TA_CENTER | TA_BOTTOM;  // 14

constexpr int kPanelTitleId = 9762;

// Item k (from 0) of a list; false when the list has none there.
bool ItemOf(const TValues &list, int k, float &v) {
  if (k < 0 || k >= list.GetCount()) return false;
  v = list.GetItems()[k];
  return true;
}

float ItemOr0(const TValues &list, int k) {
  float v = 0.0f;
  ItemOf(list, k, v);
  return v;
}

std::string Format(const char *format, double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, v);
  return WithoutNegativeZero(buffer);
}

// The value text of a feature (its decimals, angle units in their form).
std::string ValueText(float v, const TFeature &feature) {
  return WithoutNegativeZero(FormatTestValue(TTest(v, TMyTime()), feature));
}

// The face of the numbers at the axes and at the limit lines: narrow, so that
// five whole digits with their decimals fit the chart's margins.
constexpr const char *kLabelFace = "DejaVu Sans Condensed";

// Sets the label face at the largest size, up to the canvas font's, at which
// the widest of the texts fits the space; puts the canvas font back when it
// goes out of scope.
class TLabelFont {
public:
  TLabelFont(TDrawContext &dc, const std::vector<std::string> &texts, int space)
      : canvas_(dc.canvas), saved_(dc.canvas ? dc.canvas->Font : TCanvasFont()) {
    if (!canvas_) return;
    canvas_->Font.Name = kLabelFace;
    for (int size = saved_.Size; size >= 1; --size) {
      canvas_->Font.Size = size;
      int widest = 0;
      for (const std::string &t : texts) widest = std::max(widest, canvas_->TextWidth(t));
      if (widest <= space) break;
    }
  }
  ~TLabelFont() {
    if (canvas_) canvas_->Font = saved_;
  }
  TLabelFont(const TLabelFont &) = delete;
  TLabelFont &operator=(const TLabelFont &) = delete;

private:
  TCanvas *canvas_;
  TCanvasFont saved_;
};

// Pixels from x to the canvas's left or right edge, less one for the glyphs'
// overhang.
int SpaceLeftOf(TDrawContext &dc, int x) { return dc.canvas ? x - dc.canvas->ClipRect().Left - 1 : 0; }
int SpaceRightOf(TDrawContext &dc, int x) { return dc.canvas ? dc.canvas->ClipRect().Right - x - 1 : 0; }

// The three limit labels, left and top aligned at the right end of the plot,
// in one size that fits the space to the canvas's right edge.
void LimitLabels(TDrawContext &dc, float n, const float (&at)[3], const std::string (&texts)[3]) {
  if (!dc.view) return;
  const int x = WorldToPixel(*dc.view, n, at[0]).x;
  TLabelFont font(dc, {texts[0], texts[1], texts[2]}, SpaceRightOf(dc, x));
  for (int k = 0; k < 3; ++k) WorldText(dc, n, at[k], texts[k], TA_LEFT | TA_TOP);
}

// The number with d decimals (a format built as "%%.%df").
std::string FixedText(double v, int d) {
  d = std::clamp(d, 0, 20);
  char format[16];
  std::snprintf(format, sizeof format, "%%.%df", d);
  return Format(format, v);
}

// Text at a pixel with an alignment, the previous alignment restored.
void PixelText(TDrawContext &dc, int x, int y, const std::string &text, int mode) {
  const int old = SetTextAlignMode(dc, mode);
  dc.TabbedText(x, y, text.c_str(), static_cast<int>(text.size()), 0, nullptr, 0);
  SetTextAlignMode(dc, old);
}

void UsePen(TDrawContext &dc, TColor colour, int width, TPenStyle style) {
  const mTPen pen(colour, width, style);
  dc.SetPen(&pen);
}

void WorldLine(TDrawContext &dc, float x0, float y0, float x1, float y1) {
  WorldMoveTo(dc, x0, y0);
  WorldLineTo(dc, x1, y1);
  dc.EndFigure();
}

struct TFrameGeometry {
  float x0, y0, w, h;
  int pixelsX, pixelsY;
};

TFrameGeometry FrameOf(const TDrawContext &dc) {
  TFrameGeometry g{0, 0, 1, 1, 0, 0};
  if (!dc.view) return g;
  float rect[4];
  ViewWorldWindow(*dc.view, rect);
  g.x0 = rect[0];
  g.y0 = rect[1];
  g.w = rect[2];
  g.h = rect[3];
  const TScreenRect s = dc.view->GetScreen();
  g.pixelsX = s.right - s.left;
  g.pixelsY = s.bottom - s.top;
  return g;
}

// The left axis: ticks to the left, labels right and top aligned at the end
// of a labelled tick.
template <class Label>
void LeftAxis(TDrawContext &dc, const TFrameGeometry &g, int ny, int tick, Label label) {
  const float dy = g.h / static_cast<float>(ny);
  const int ky = LabelStep(ny, g.pixelsY, 16);
  // The labels in one size that fits the space left of the ticks.
  std::vector<std::string> texts;
  float y = g.y0;
  for (int j = 0; j <= ny; ++j, y += dy)
    if (j % ky == 0) texts.push_back(label(y));
  const int left = WorldToPixel(*dc.view, g.x0, g.y0).x - 2 * tick;
  TLabelFont font(dc, texts, SpaceLeftOf(dc, left));
  y = g.y0;
  for (int j = 0; j <= ny; ++j, y += dy) {
    const mTPoint p = WorldToPixel(*dc.view, g.x0, y);
    dc.MoveTo(p.x, p.y);
    if (j % ky == 0) {
      PixelText(dc, p.x - 2 * tick, p.y, label(y), kAlignRightTop);
      dc.LineTo(p.x - 2 * tick, p.y);
    } else {
      dc.LineTo(p.x - tick, p.y);
    }
    dc.EndFigure();
  }
}

// The bottom axis at x = x0 + i dx: labels left and top aligned below the
// tick's start, ticks down.
template <class Label>
void BottomAxis(TDrawContext &dc, const TFrameGeometry &g, int nx, int tick, Label label) {
  const float dx = g.w / static_cast<float>(nx);
  const int kx = LabelStep(nx, g.pixelsX, 20);
  TLabelFont font(dc, {}, 0);  // the label face at the canvas's size
  for (int i = 0; i <= nx; ++i) {
    const float x = g.x0 + static_cast<float>(i) * dx;
    const mTPoint p = WorldToPixel(*dc.view, x, g.y0);
    dc.MoveTo(p.x, p.y);
    const bool labelled = i % kx == 0;
    if (labelled) PixelText(dc, p.x, p.y + tick, label(x), kAlignLeftTop);
    dc.LineTo(p.x, p.y + (labelled ? 2 * tick : tick));
    dc.EndFigure();
  }
}

void FrameRectangle(TDrawContext &dc, const TFrameGeometry &g) {
  WorldMoveTo(dc, g.x0, g.y0);
  WorldLineTo(dc, g.x0 + g.w, g.y0);
  WorldLineTo(dc, g.x0 + g.w, g.y0 + g.h);
  WorldLineTo(dc, g.x0, g.y0 + g.h);
  WorldLineTo(dc, g.x0, g.y0);
  dc.EndFigure();
}

std::string ShareText(double share) { return "(" + Format("%.2f", share) + "%)"; }

}  // namespace

// ---------------------------------------------------------------- helpers

mTPoint WorldToPixel(const TG3DMat &view, float x, float y) {
  mTPoint p;
  ProjectToPixel(view, x, y, 0.0f, p);
  return p;
}

int SetTextAlignMode(TDrawContext &dc, int mode) { return dc.SetTextAlign(mode); }

void WorldText(TDrawContext &dc, float x, float y, const std::string &text, int mode) {
  if (!dc.view) return;
  const mTPoint p = WorldToPixel(*dc.view, x, y);
  PixelText(dc, p.x, p.y, text, mode);
}

void WorldMoveTo(TDrawContext &dc, float x, float y) {
  if (!dc.view) return;
  const mTPoint p = WorldToPixel(*dc.view, x, y);
  dc.MoveTo(p.x, p.y);
}

void WorldLineTo(TDrawContext &dc, float x, float y) {
  if (!dc.view) return;
  const mTPoint p = WorldToPixel(*dc.view, x, y);
  dc.LineTo(p.x, p.y);
}

void WorldFillRect(TDrawContext &dc, float x0, float y0, float x1, float y1) {
  if (!dc.view) return;
  const mTPoint pts[4] = {WorldToPixel(*dc.view, x0, y0), WorldToPixel(*dc.view, x0, y1),
                          WorldToPixel(*dc.view, x1, y1), WorldToPixel(*dc.view, x1, y0)};
  dc.Polygon(pts, 4);
  dc.EndFigure();
}

void CentredMarker(TDrawContext &dc, float x, float y, int w, int h) {
  if (!dc.view) return;
  const mTPoint p = WorldToPixel(*dc.view, x, y);
  const int left = p.x - w / 2, top = p.y - h / 2;
  dc.Ellipse(left, top, left + w, top + h);
  dc.EndFigure();
}

void CornerMarker(TDrawContext &dc, float x, float y, int w, int h) {
  if (!dc.view) return;
  const mTPoint p = WorldToPixel(*dc.view, x, y);
  dc.Ellipse(p.x, p.y, p.x + w, p.y + h);
  dc.EndFigure();
}

void EdgeArrow(TDrawContext &dc, float x, float y, bool up) {
  if (!dc.view) return;
  const mTPoint p = WorldToPixel(*dc.view, x, y);
  // The tip on the edge, the base inside the frame (pixels grow down).
  const int base = p.y + (up ? 5 : -5);
  const mTPoint pts[3] = {mTPoint(p.x, p.y), mTPoint(p.x - 4, base), mTPoint(p.x + 4, base)};
  dc.Polygon(pts, 3);
  dc.EndFigure();
}

int LabelStep(int n, int pixels, int threshold) {
  int k = 1;
  while (k < n && pixels / (n / k) <= threshold) ++k;
  return k;
}

int ParetoDivisions(float total) {
  // The whole part, held where an int can carry it.
  const double whole = std::floor(std::min<double>(std::fabs(total), 2e9));
  int d = static_cast<int>(whole);
  while (d >= 30) d /= 3;
  return std::max(d, 1);
}

// ----------------------------------------------------------------- frames

void DrawChartFrame(TDrawContext &dc, int nx, int ny, int tick, int decimalsX, int decimalsY) {
  if (!dc.view || nx < 1 || ny < 1) return;
  const TFrameGeometry g = FrameOf(dc);
  LeftAxis(dc, g, ny, tick, [&](float y) { return FixedText(y, decimalsY); });
  BottomAxis(dc, g, nx, tick, [&](float x) { return FixedText(x, decimalsX); });
  FrameRectangle(dc, g);
}

void DrawValueFrame(TDrawContext &dc, int nx, int ny, int tick, const TFeature &feature) {
  if (!dc.view || nx < 1 || ny < 1) return;
  const TFrameGeometry g = FrameOf(dc);
  LeftAxis(dc, g, ny, tick, [&](float y) { return ValueText(y, feature); });
  BottomAxis(dc, g, nx, tick, [&](float x) { return Format("%.0f", x); });
  FrameRectangle(dc, g);
}

void DrawAxisFrame(TDrawContext &dc, int nx, const std::vector<std::string> &labels, int ny,
                   int tick, int labelWidth, int decimalsY) {
  if (!dc.view || nx < 1 || ny < 1) return;
  const TFrameGeometry g = FrameOf(dc);
  LeftAxis(dc, g, ny, tick, [&](float y) { return FixedText(y, decimalsY); });

  // Right axis: the share of the total, counted from 0.
  const float dy = g.h / static_cast<float>(ny);
  const int ky = LabelStep(ny, g.pixelsY, 16);
  const int right = WorldToPixel(*dc.view, g.x0 + g.w, g.y0).x + 2 * tick;
  std::vector<std::string> shares;
  for (int j = 0; j <= ny; j += ky) shares.push_back(Format("%.0f", static_cast<float>(j) * dy / g.h * 100.0) + "%");
  {
  TLabelFont font(dc, shares, SpaceRightOf(dc, right));
  for (int j = 0; j <= ny; ++j) {
    const float y = static_cast<float>(j) * dy;
    const mTPoint p = WorldToPixel(*dc.view, g.x0 + g.w, y);
    dc.MoveTo(p.x, p.y);
    if (j % ky == 0) {
      PixelText(dc, p.x + 2 * tick, p.y, Format("%.0f", y / g.h * 100.0) + "%", kAlignLeftTop);
      dc.LineTo(p.x + 2 * tick, p.y);
    } else {
      dc.LineTo(p.x + tick, p.y);
    }
    dc.EndFigure();
  }
  }

  // Cause axis: one tick under each bar.
  const int kx = LabelStep(nx, g.pixelsX, (labelWidth + 1) * 16);
  for (int i = 0; i < nx; ++i) {
    const mTPoint p = WorldToPixel(*dc.view, 1.0f + static_cast<float>(i), g.y0);
    dc.MoveTo(p.x, p.y);
    const bool labelled = i % kx == 0;
    if (labelled && i < static_cast<int>(labels.size()))
      PixelText(dc, p.x, p.y + tick, labels[static_cast<std::size_t>(i)], kAlignCentreTop);
    dc.LineTo(p.x, p.y + (labelled ? 2 * tick : tick));
    dc.EndFigure();
  }
  FrameRectangle(dc, g);
}

// ----------------------------------------------------------------- charts

void DrawAttributeChart(TDrawContext &dc, TG3DMat &view, const TCounterChartData *data) {
  if (!data) return;
  const int n = data->Points.GetCount();
  if (n < 1) return;
  // The lists come from one calculation; a mismatch draws nothing.
  if (data->UCL.GetCount() < n || data->LCL.GetCount() < n || data->CL.GetCount() < 1) return;
  const float U = ItemOr0(data->UCL, 0), C = ItemOr0(data->CL, 0), L = ItemOr0(data->LCL, 0);
  float span = U - L;
  if (span < 0.00004f) span = 0.00004f;
  const float fn = static_cast<float>(n);
  const float top = U + span / 4.0f;
  view.SetWorldRect(0.0f, L - span / 4.0f, fn, top);

  LimitLabels(dc, fn, {U, C, L}, {Format("UCL(%.3f)", U), Format("CL(%.3f)", C), Format("LCL(%.3f)", L)});
  WorldText(dc, fn / 2.0f, top, SpcKindTitle(data->Kind), kAlignCentreBottom);
  DrawChartFrame(dc, n, 10, 3, 0, 3);

  // Later subgroups' limits and points may lie beyond the window: they are
  // drawn at the frame's edge, a point there with a red arrow head pointing
  // the way it lies.
  const float bottom = L - span / 4.0f;
  auto inWindow = [&](float y) { return std::clamp(y, bottom, top); };
  float px = 0.0f, py = C;
  for (int i = 1; i <= n; ++i) {
    const float v = ItemOr0(data->Points, i - 1);
    const float u = ItemOr0(data->UCL, i - 1), l = ItemOr0(data->LCL, i - 1);
    const float x = static_cast<float>(i);
    const bool out = v > u || v < l;
    const float shown = inWindow(v);
    UsePen(dc, clBlue, 0, psDot);
    WorldLine(dc, x - 1.0f, inWindow(u), x, inWindow(u));
    WorldLine(dc, x - 1.0f, C, x, C);
    WorldLine(dc, x - 1.0f, inWindow(l), x, inWindow(l));
    UsePen(dc, out ? clRed : clGreen, 0, psSolid);
    WorldLine(dc, px, py, x, shown);
    if (shown != v) {
      UsePen(dc, clRed, 1, psSolid);
      dc.SetBrush(mTBrush(clRed, bsSolid));
      EdgeArrow(dc, x, shown, v > shown);
    } else {
      UsePen(dc, out ? clRed : clBlack, out ? 2 : 1, psSolid);
      CentredMarker(dc, x, v, 4, 4);
    }
    px = x;
    py = shown;
  }
}

void DrawParetoChart(TDrawContext &dc, TG3DMat &view, const TCounterChartData *data,
                     TColor barColour, TBrushStyle barStyle, bool textMark, int penSize) {
  if (!data) return;
  const int n = data->Points.GetCount();
  if (n < 1) return;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += ItemOr0(data->Points, i);
  const float total = static_cast<float>(sum);
  if (std::fabs(total) < 0.00001f) return;

  const float fn = static_cast<float>(n);
  view.SetWorldRect(0.5f, 0.0f, fn + 0.5f, total);
  WorldText(dc, (fn + 1.0f) / 2.0f, total, SpcKindTitle(data->Kind), kAlignCentreBottom);
  const int divisions = ParetoDivisions(total);

  // Cause labels as texts of at most 255 bytes, cut at a character boundary.
  std::vector<std::string> labels(static_cast<std::size_t>(n));
  for (int i = 0; i < n && i < data->Causes.GetCount(); ++i)
    labels[static_cast<std::size_t>(i)] = CutUtf8(data->Causes.GetItems()[i], kCauseLabelSize);

  UsePen(dc, clBlack, penSize / 2, psSolid);
  DrawAxisFrame(dc, n, labels, divisions, 6, 0, 0);

  WorldMoveTo(dc, 0.5f, 0.0f);
  double running = 0.0;
  for (int i = 1; i <= n; ++i) {
    const float v = ItemOr0(data->Points, i - 1);
    running += v;
    const float x = static_cast<float>(i);
    const float r = static_cast<float>(running);

    UsePen(dc, clBlack, penSize, psSolid);
    dc.SetBrush(mTBrush(barColour, barStyle));
    WorldFillRect(dc, x - 0.5f, 0.0f, x + 0.5f, v);

    if (textMark) {
      dc.SetBrush(mTBrush(clWhite, bsClear));
      const mTPoint foot = WorldToPixel(view, x, 0.0f);
      const std::string count = Format("%.0f", v);
      const int h = dc.TextHeight(count.c_str());
      PixelText(dc, foot.x, foot.y - 2 * h, count, kAlignCentreBottom);
      PixelText(dc, foot.x, foot.y - h, ShareText(v * 100.0 / total), kAlignCentreBottom);
    }
    const float cx = x + 0.5f;
    if (textMark && i < n) {
      dc.SetBrush(mTBrush(clWhite, barStyle));
      const mTPoint c = WorldToPixel(view, cx, r);
      const std::string runText = Format("%.0f", running);
      const int h = dc.TextHeight(runText.c_str());
      PixelText(dc, c.x, c.y - h, runText, kAlignRightBottom);
      PixelText(dc, c.x, c.y, ShareText(running * 100.0 / total), kAlignRightBottom);
    }
    UsePen(dc, clBlack, penSize, psSolid);
    WorldLineTo(dc, cx, r);
    dc.EndFigure();
    dc.SetBrush(mTBrush(clRed, bsSolid));
    CornerMarker(dc, cx, r, -4, 4);
  }
}

void DrawVariablesPanel(TDrawContext &dc, TG3DMat &view, const TNumberChartData *data,
                        bool upper) {
  if (!data) return;
  const TValues &list = upper ? data->StatList : data->SpreadList;
  const int n = list.GetCount();
  if (n < 1) return;
  const int item = upper ? 0 : 1;
  float U = 0.0f, C = 0.0f, L = 0.0f;
  if (!ItemOf(data->UCL, item, U) || !ItemOf(data->CL, item, C) || !ItemOf(data->LCL, item, L))
    return;

  const std::string title =
      SpcKindTitle(data->Kind) + (upper ? "X" : ":R") + LoadStr(kPanelTitleId);
  // Points are judged against the limits as computed, the window and the
  // limit lines use the widened ones.
  const float upperLimit = U, lowerLimit = L;
  float span = U - L;
  if (span < 0.00000002f) {
    float s = std::fabs(C) * 0.1f;
    if (s < 0.00000002f) s = 0.00000002f;
    L -= s / 2.0f;
    U += s / 2.0f;
    span = s;
  }
  const float fn = static_cast<float>(n);
  const float bottom = std::min(L - span / 4.0f, FloatListMin(list));
  const float top = std::max(U + span / 4.0f, FloatListMax(list));
  view.SetWorldRect(0.0f, bottom, fn, top);

  TFeature finer = data->Feature;
  finer.Decimals += 1;
  LimitLabels(dc, fn, {U, C, L},
              {"UCL(" + ValueText(U, finer) + ")", "CL(" + ValueText(C, finer) + ")", "LCL(" + ValueText(L, finer) + ")"});
  WorldText(dc, fn / 2.0f, top, title, kAlignCentreBottom);
  DrawValueFrame(dc, n, 10, 3, data->Feature);

  UsePen(dc, clRed, 1, psDot);
  WorldLine(dc, 0.0f, U, fn, U);
  WorldLine(dc, 0.0f, C, fn, C);
  WorldLine(dc, 0.0f, L, fn, L);

  WorldMoveTo(dc, 0.0f, C);
  for (int i = 1; i <= n; ++i) {
    const float v = ItemOr0(list, i - 1);
    const float x = static_cast<float>(i);
    UsePen(dc, v > upperLimit || v < lowerLimit ? clRed : clBlack, 1, psSolid);
    WorldLineTo(dc, x, v);
    dc.EndFigure();
    UsePen(dc, clBlack, 1, psSolid);
    CentredMarker(dc, x, v, 4, 4);
  }
}
