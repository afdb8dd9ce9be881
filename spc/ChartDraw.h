// Drawing of the SPC charts on any canvas: the attribute control chart (p, np,
// u, c), the Pareto chart and one panel of the two-panel variables charts,
// with their axis frames and the plot helpers that turn chart coordinates into
// pixels. Each chart sets the world window of the view from its data; the
// caller sets the pixel rectangle first.
#pragma once

#include <string>
#include <vector>

#include "elements/DrawContext.h"
#include "foundation/G3DMat.h"
#include "spc/ChartData.h"
#include "spc/CounterChartData.h"

// Longest cause label of the Pareto chart, in bytes.
inline constexpr std::size_t kCauseLabelSize = 255;

// The pixel of world (x, y) through the view's combined matrix, truncated.
mTPoint WorldToPixel(const TG3DMat &view, float x, float y);
// Sets the canvas's text alignment; returns the previous one.
int SetTextAlignMode(TDrawContext &dc, int mode);
// Writes the text at the pixel of world (x, y) with the alignment, then puts
// the previous alignment back.
void WorldText(TDrawContext &dc, float x, float y, const std::string &text, int mode);
void WorldMoveTo(TDrawContext &dc, float x, float y);
void WorldLineTo(TDrawContext &dc, float x, float y);
// Polygon through the pixels of the four corners, current pen and brush.
void WorldFillRect(TDrawContext &dc, float x0, float y0, float x1, float y1);
// Ellipse of w x h pixels centred on the pixel of (x, y).
void CentredMarker(TDrawContext &dc, float x, float y, int w, int h);
// Ellipse in the box from the pixel of (x, y) to that corner plus (w, h).
void CornerMarker(TDrawContext &dc, float x, float y, int w, int h);

// A point beyond the window: a triangle with its tip at the pixel of (x, y)
// on the frame's edge, pointing up (up) or down, its base 5 pixels inside.
void EdgeArrow(TDrawContext &dc, float x, float y, bool up);

// Label step of an axis of n divisions across p pixels: the smallest k from 1
// for which k reaches n or p / (n / k) exceeds the threshold.
int LabelStep(int n, int pixels, int threshold);
// Divisions of the Pareto count axis: the whole part of the total, divided by
// 3 while it is 30 or more; at least 1.
int ParetoDivisions(float total);

// Frames; each reads the world window and the pixel rectangle of dc's view.
void DrawChartFrame(TDrawContext &dc, int nx, int ny, int tick, int decimalsX, int decimalsY);
void DrawAxisFrame(TDrawContext &dc, int nx, const std::vector<std::string> &labels, int ny,
                   int tick, int labelWidth, int decimalsY);
void DrawValueFrame(TDrawContext &dc, int nx, int ny, int tick, const TFeature &feature);

// The charts; missing data draws nothing.
void DrawAttributeChart(TDrawContext &dc, TG3DMat &view, const TCounterChartData *data);
void DrawParetoChart(TDrawContext &dc, TG3DMat &view, const TCounterChartData *data,
                     TColor barColour, TBrushStyle barStyle, bool textMark, int penSize);
// upper: the statistic panel; else the spread panel.
void DrawVariablesPanel(TDrawContext &dc, TG3DMat &view, const TNumberChartData *data,
                        bool upper);
