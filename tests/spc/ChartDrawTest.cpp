// Chart drawing on a recording canvas: label steps, the window rules of the
// three charts, their limit labels, colours of points out of limits, the
// Pareto count and share axes, and the charts that draw nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/strtable.h"
#include "spc/ChartDraw.h"
#include "tests/spc/ChartDataFixture.h"

namespace {

// A canvas of 611 x 320 with the view's pixel rectangle set to r.
struct TChartCanvas {
  explicit TChartCanvas(int left = 40, int top = 20, int right = 541, int bottom = 290)
      : canvas(611, 320), dc(&canvas, &view) {
    view.SetScreen(left, top, right, bottom);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto &c : canvas.Of("TabbedTextOut")) out.push_back(c.text);
    return out;
  }
  const TRecordCanvas::Call *Text(const std::string &s) const {
    for (const auto &c : canvas.calls)
      if (c.op == "TabbedTextOut" && c.text == s) return &c;
    return nullptr;
  }
  bool HasText(const std::string &s) const { return Text(s) != nullptr; }
  mTPoint Px(float x, float y) const { return WorldToPixel(view, x, y); }
  // Lines drawn between two pixels (either direction) in a pen colour.
  int LinesBetween(mTPoint a, mTPoint b, TColor colour) const {
    int k = 0;
    for (const auto &c : canvas.Of("LineTo"))
      if (c.pen.Color == colour && ((c.args[0] == a.x && c.args[1] == a.y && c.args[2] == b.x &&
                                     c.args[3] == b.y)))
        ++k;
    return k;
  }
  TRecordCanvas canvas;
  TG3DMat view;
  TDrawContext dc;
};

TSpcTest CountTest(std::initializer_list<std::pair<float, float>> rows,
                   std::initializer_list<const char *> names = {}) {
  TSpcTest t("t", TFeature());
  auto name = names.begin();
  for (auto [count, size] : rows) {
    t.AddCount(TCount(count, size, TMyTime(), name != names.end() ? *name++ : ""));
  }
  return t;
}

void SetLimits(TControlChartData &d, int item, float u, float c, float l) {
  *d.UCL.At(item) = u;
  *d.CL.At(item) = c;
  *d.LCL.At(item) = l;
}

class ChartDraw : public ::testing::Test {
protected:
  void SetUp() override { SetLanguage(lgChinese); }
};

}  // namespace

TEST(ChartDrawSteps, LabelStepAndParetoDivisions) {
  struct {
    int n, pixels, threshold, step;
  } steps[] = {
      {100, 500, 20, 5},  // every 4th gives exactly 20 pixels, not more
      {10, 500, 20, 1},  {10, 100, 16, 2}, {1, 10, 20, 1},
      {7, 10, 20, 7},    // never beyond the divisions
  };
  for (const auto &s : steps)
    EXPECT_EQ(LabelStep(s.n, s.pixels, s.threshold), s.step) << s.n << " over " << s.pixels;

  struct {
    float total;
    int divisions;
  } counts[] = {{100, 11}, {29, 29}, {30, 10}, {1000, 12}, {0.5f, 1}, {0.00002f, 1}};
  for (const auto &c : counts) EXPECT_EQ(ParetoDivisions(c.total), c.divisions) << c.total;
}

TEST_F(ChartDraw, AttributeChartWindowLabelsAndColours) {
  // p chart: 2 of 50 and 4 of 50, then 20 of 50 far above the limits.
  TSpcTest t = CountTest({{2, 50}, {4, 50}});
  TPChartData d(&t);
  d.Calc(5, &t);
  TChartCanvas c;
  DrawAttributeChart(c.dc, c.view, &d);

  const float U = *d.UCL.At(0), L = *d.LCL.At(0), span = U - L;
  EXPECT_NEAR(c.view.GetX0(), 0.0f, 1e-6f);
  EXPECT_NEAR(c.view.GetW(), 2.0f, 1e-6f);
  EXPECT_NEAR(c.view.GetY0(), -0.0911f, 1e-4f);
  EXPECT_NEAR(c.view.GetY0() + c.view.GetH(), 0.2111f, 1e-4f);
  EXPECT_NEAR(c.view.GetH(), span * 1.5f, 1e-6f);
  for (const char *s : {"UCL(0.161)", "CL(0.060)", "LCL(-0.041)"}) {
    const auto *call = c.Text(s);
    ASSERT_NE(call, nullptr) << s;
    EXPECT_EQ(call->textAlign, 0);
    EXPECT_EQ(call->args[0], c.Px(2.0f, 0.0f).x);  // at the right end
  }
  const auto *title = c.Text(LoadStr(9407));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->textAlign, 14);
  EXPECT_EQ(title->args[0], c.Px(1.0f, 0.0f).x);
  EXPECT_EQ(title->args[1], c.Px(1.0f, c.view.GetY0() + c.view.GetH()).y);
  EXPECT_NEAR(title->args[1], 20, 2);  // the top of the pixel rectangle
  // y labels with three decimals, x labels without.
  EXPECT_TRUE(c.HasText("-0.091"));
  EXPECT_TRUE(c.HasText("0") && c.HasText("1") && c.HasText("2"));

  // The path from (0, CL) is green inside the limits; markers 4 x 4, black.
  EXPECT_EQ(c.LinesBetween(c.Px(0.0f, 0.06f), c.Px(1.0f, 0.04f), clGreen), 1);
  EXPECT_EQ(c.LinesBetween(c.Px(1.0f, 0.04f), c.Px(2.0f, 0.08f), clGreen), 1);
  const auto markers = c.canvas.Of("Ellipse");
  ASSERT_EQ(markers.size(), 2u);
  const mTPoint p1 = c.Px(1.0f, 0.04f);
  EXPECT_EQ(markers[0].args, (std::vector<int>{p1.x - 2, p1.y - 2, p1.x + 2, p1.y + 2}));
  EXPECT_EQ(markers[0].pen.Color, clBlack);
  EXPECT_EQ(markers[0].pen.Width, 1);
  // Limit steps: blue dotted over [0, 1] at UCL, CL and LCL.
  EXPECT_EQ(c.LinesBetween(c.Px(0.0f, U), c.Px(1.0f, U), clBlue), 1);
  EXPECT_EQ(c.LinesBetween(c.Px(0.0f, L), c.Px(1.0f, L), clBlue), 1);
}

TEST_F(ChartDraw, AttributeChartPerRowLimitsAndPointsOutside) {
  // u chart: 3 in 10 and 1 in 30 have different limits; 9 in 10 lies above.
  TSpcTest t = CountTest({{3, 10}, {1, 30}, {9, 10}});
  TUChartData d(&t);
  d.Calc(5, &t);
  TChartCanvas c;
  DrawAttributeChart(c.dc, c.view, &d);
  const float u1 = *d.UCL.At(1);
  ASSERT_NE(u1, *d.UCL.At(0));
  EXPECT_EQ(c.LinesBetween(c.Px(1.0f, u1), c.Px(2.0f, u1), clBlue), 1);
  const float v3 = *d.Points.At(2);
  ASSERT_GT(v3, *d.UCL.At(2));
  EXPECT_EQ(c.LinesBetween(c.Px(2.0f, *d.Points.At(1)), c.Px(3.0f, v3), clRed), 1);
  const auto markers = c.canvas.Of("Ellipse");
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(markers[2].pen.Color, clRed);
  EXPECT_EQ(markers[2].pen.Width, 2);
  // The window follows the first row's limits.
  const float U = *d.UCL.At(0), L = *d.LCL.At(0);
  EXPECT_NEAR(c.view.GetY0(), L - (U - L) / 4.0f, 1e-5f);
}

TEST_F(ChartDraw, AttributeChartEqualLimitsAndNoData) {
  TSpcTest t = CountTest({{2, 50}, {2, 50}});
  TCChartData d(&t);
  d.Calc(5, &t);
  for (TValues *l : {&d.UCL, &d.LCL})
    for (int i = 0; i < l->GetCount(); ++i) *l->At(i) = 2.0f;
  TChartCanvas c;
  DrawAttributeChart(c.dc, c.view, &d);
  EXPECT_NEAR(c.view.GetH(), 0.00002f, 1e-7f);
  EXPECT_NEAR(c.view.GetY0(), 2.0f - 0.00001f, 1e-6f);

  TChartCanvas none;
  TSpcTest empty = CountTest({});
  TPChartData e(&empty);
  e.Calc(5, &empty);
  DrawAttributeChart(none.dc, none.view, &e);
  DrawAttributeChart(none.dc, none.view, nullptr);
  EXPECT_TRUE(none.canvas.calls.empty());
}

TEST_F(ChartDraw, FrameLabelsEveryFifthOfHundredAcrossFiveHundred) {
  TChartCanvas c(40, 20, 540, 290);
  c.view.SetWorldRect(0.0f, 0.0f, 100.0f, 1.0f);
  DrawChartFrame(c.dc, 100, 10, 3, 0, 3);
  const auto lines = c.canvas.Of("LineTo");
  // 11 y ticks, 101 x ticks, 4 frame sides.
  ASSERT_EQ(lines.size(), 11u + 101u + 4u);
  int labelled = 0;
  for (int i = 0; i <= 100; ++i) {
    const auto &tick = lines[11 + static_cast<std::size_t>(i)];
    const int length = tick.args[3] - tick.args[1];
    EXPECT_EQ(length, i % 5 == 0 ? 6 : 3) << i;
    if (i % 5 == 0) {
      ++labelled;
      EXPECT_TRUE(c.HasText(std::to_string(i))) << i;
    }
  }
  EXPECT_EQ(labelled, 21);
  EXPECT_FALSE(c.HasText("4"));
  // Labels of the y axis: right and top aligned at the end of a long tick.
  const auto *top = c.Text("1.000");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->textAlign, 2);
  EXPECT_EQ(top->args[0], c.Px(0.0f, 1.0f).x - 6);
}

TEST_F(ChartDraw, ParetoAxesBarsAndRunningTotals) {
  // Causes C 50, B 30, A 20: total 100, so 11 count divisions.
  TSpcTest t = CountTest({{20, 1}, {30, 1}, {50, 1}}, {"A", "B", "C"});
  TPoLaChartData d(&t);
  d.Calc(5, &t);
  TChartCanvas c(40, 20, 571, 290);
  DrawParetoChart(c.dc, c.view, &d, clBlue, bsSolid, true, 2);

  EXPECT_NEAR(c.view.GetX0(), 0.5f, 1e-6f);
  EXPECT_NEAR(c.view.GetW(), 3.0f, 1e-6f);
  EXPECT_NEAR(c.view.GetH(), 100.0f, 1e-4f);
  // Left axis 0, 9.09.. 100 (one division in each label step); right axis
  // shares as whole percents.
  EXPECT_TRUE(c.HasText("0") && c.HasText("100"));
  EXPECT_TRUE(c.HasText("0%") && c.HasText("100%"));
  EXPECT_TRUE(c.HasText("C") && c.HasText("B") && c.HasText("A"));
  EXPECT_EQ(c.Text("C")->textAlign, 6);
  // Bars touch: polygons from i - 0.5 to i + 0.5, outlined with penSize.
  const auto bars = c.canvas.Of("Polygon");
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].brush.Color, clBlue);
  EXPECT_EQ(bars[0].pen.Width, 2);
  const mTPoint foot = c.Px(0.5f, 0.0f), top = c.Px(1.5f, 50.0f);
  EXPECT_EQ(bars[0].args, (std::vector<int>{foot.x, foot.y, foot.x, top.y, top.x, top.y, top.x, foot.y}));
  EXPECT_EQ(bars[1].args[0], top.x);
  // Counts and shares at the bars, running totals except at the last cause.
  for (const char *s : {"50", "(50.00%)", "30", "(30.00%)", "20", "(20.00%)", "80", "(80.00%)"})
    EXPECT_TRUE(c.HasText(s)) << s;
  EXPECT_FALSE(c.HasText("(100.00%)"));
  // The cumulative line ends in the top right corner of the window.
  const auto lines = c.canvas.Of("LineTo");
  const mTPoint corner = c.Px(3.5f, 100.0f);
  int ends = 0;
  for (const auto &l : lines)
    if (l.args[2] == corner.x && l.args[3] == corner.y && l.pen.Width == 2) ++ends;
  EXPECT_GE(ends, 1);
  // Corner markers: from the point 4 left and 4 down, red.
  const auto markers = c.canvas.Of("Ellipse");
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(markers[2].args, (std::vector<int>{corner.x, corner.y, corner.x - 4, corner.y + 4}));
  EXPECT_EQ(markers[2].brush.Color, clRed);
}

TEST_F(ChartDraw, ParetoCountAxisOfHundredHasElevenDivisions) {
  TSpcTest t = CountTest({{100, 1}}, {"only"});
  TPoLaChartData d(&t);
  d.Calc(5, &t);
  TChartCanvas c(40, 20, 571, 290);
  DrawParetoChart(c.dc, c.view, &d, clBlack, bsSolid, false, 0);
  // Left ticks point left from x0: one per division boundary.
  const int left = c.Px(0.5f, 0.0f).x;
  int ticks = 0;
  for (const auto &l : c.canvas.Of("LineTo"))
    if (l.args[0] == left && l.args[2] < left) ++ticks;
  EXPECT_EQ(ticks, 12);
  EXPECT_FALSE(c.HasText("(100.00%)"));  // no text marks
}

TEST_F(ChartDraw, ParetoSmallTotalLongCauseAndNothingToDraw) {
  // A total below 1 still gets one division; the frame divides by it.
  const std::string longCause(300, 'x');
  const std::string chinese = std::string(84, 'y') + "柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖柏拉圖";
  TSpcTest t = CountTest({{0.25f, 1}, {0.25f, 1}}, {longCause.c_str(), chinese.c_str()});
  TPoLaChartData d(&t);
  d.Calc(5, &t);
  ASSERT_EQ(d.Causes.GetCount(), 2);
  TChartCanvas c(40, 20, 571, 290);
  DrawParetoChart(c.dc, c.view, &d, clBlack, bsSolid, false, 0);
  EXPECT_TRUE(c.HasText("0%") && c.HasText("100%"));
  EXPECT_TRUE(c.HasText(std::string(255, 'x')));
  EXPECT_FALSE(c.HasText(longCause));
  // 84 + 3 x 57 = 255 bytes: the cut falls after whole characters only.
  bool cutChinese = false;
  for (const std::string &s : c.Texts())
    if (s.size() <= 255 && s.rfind(std::string(84, 'y'), 0) == 0) {
      cutChinese = true;
      EXPECT_EQ((s.size() - 84) % 3, 0u);
      EXPECT_LE(s.size(), 255u);
    }
  EXPECT_TRUE(cutChinese);

  TChartCanvas none;
  TSpcTest zero = CountTest({{0, 1}, {0, 1}}, {"a", "b"});
  TPoLaChartData z(&zero);
  z.Calc(5, &zero);
  DrawParetoChart(none.dc, none.view, &z, clBlack, bsSolid, true, 1);
  TPoLaChartData empty;
  DrawParetoChart(none.dc, none.view, &empty, clBlack, bsSolid, true, 1);
  DrawParetoChart(none.dc, none.view, nullptr, clBlack, bsSolid, true, 1);
  EXPECT_TRUE(none.canvas.calls.empty());
}

TEST_F(ChartDraw, VariablesPanelWindowLabelsAndOutOfLimitLines) {
  TFeature f("d", 10.0f, 10.1f, 9.9f, 1);
  f.Decimals = 2;
  TSpcTest t = MakeTest({10.0f}, f);
  TXRChartData d(&t);
  d.Feature = f;
  for (float v : {10.0f, 10.02f, 10.5f}) d.StatList.Add(v);
  for (float v : {0.1f, 0.2f, 0.15f}) d.SpreadList.Add(v);
  SetLimits(d, 0, 10.06f, 10.01f, 9.96f);
  SetLimits(d, 1, 0.3f, 0.15f, 0.0f);

  TChartCanvas upper(65, 20, 541, 130);
  DrawVariablesPanel(upper.dc, upper.view, &d, true);
  // The value far above stretches the window; the limits stay where they are.
  EXPECT_NEAR(upper.view.GetY0(), 9.96f - 0.025f, 1e-4f);
  EXPECT_NEAR(upper.view.GetY0() + upper.view.GetH(), 10.5f, 1e-4f);
  for (const char *s : {"UCL(10.060)", "CL(10.010)", "LCL(9.960)"}) EXPECT_TRUE(upper.HasText(s)) << s;
  EXPECT_TRUE(upper.HasText(LoadStr(9400) + "X" + LoadStr(9762)));
  EXPECT_TRUE(upper.HasText("10.50"));  // frame labels in the feature's own decimals
  EXPECT_EQ(upper.LinesBetween(upper.Px(0.0f, 10.06f), upper.Px(3.0f, 10.06f), clRed), 1);
  EXPECT_EQ(upper.LinesBetween(upper.Px(2.0f, 10.02f), upper.Px(3.0f, 10.5f), clRed), 1);
  EXPECT_EQ(upper.LinesBetween(upper.Px(1.0f, 10.0f), upper.Px(2.0f, 10.02f), clBlack), 1);
  EXPECT_EQ(upper.canvas.Count("Ellipse"), 3);

  TChartCanvas lower(65, 160, 541, 290);
  DrawVariablesPanel(lower.dc, lower.view, &d, false);
  EXPECT_TRUE(lower.HasText(LoadStr(9400) + ":R" + LoadStr(9762)));
  EXPECT_TRUE(lower.HasText("UCL(0.300)"));
  EXPECT_NEAR(lower.view.GetY0(), -0.075f, 1e-5f);
}

TEST_F(ChartDraw, VariablesPanelEqualLimitsWidenAndEmptyListDrawsNothing) {
  struct {
    float centre, bottom, top;
  } cases[] = {
      {10.0f, 10.0f - 0.5f - 0.25f, 10.0f + 0.5f + 0.25f},  // s = 1: widened by 0.5 each way
      {0.0f, -1e-8f - 0.5e-8f, 1e-8f + 0.5e-8f},            // s raised to 2e-8
  };
  for (const auto &k : cases) {
    TXRChartData d;
    d.StatList.Add(k.centre);
    SetLimits(d, 0, k.centre, k.centre, k.centre);
    TChartCanvas c(65, 20, 541, 130);
    DrawVariablesPanel(c.dc, c.view, &d, true);
    EXPECT_NEAR(c.view.GetY0(), k.bottom, 1e-9f + std::abs(k.centre) * 1e-6f) << k.centre;
    EXPECT_NEAR(c.view.GetY0() + c.view.GetH(), k.top, 1e-9f + std::abs(k.centre) * 1e-6f);
  }
  // Equal limits: a value off the centre is outside them, also one on the
  // widened limit.
  TXRChartData on;
  on.StatList.Add(10.5f);
  SetLimits(on, 0, 10.0f, 10.0f, 10.0f);
  TChartCanvas c(65, 20, 541, 130);
  DrawVariablesPanel(c.dc, c.view, &on, true);
  EXPECT_EQ(c.LinesBetween(c.Px(0.0f, 10.0f), c.Px(1.0f, 10.5f), clRed), 1);

  TXRChartData empty;
  TChartCanvas none;
  DrawVariablesPanel(none.dc, none.view, &empty, true);
  DrawVariablesPanel(none.dc, none.view, &empty, false);
  DrawVariablesPanel(none.dc, none.view, nullptr, true);
  EXPECT_TRUE(none.canvas.calls.empty());
}

TEST_F(ChartDraw, AttributePointsBeyondTheWindowStayOnTheFrame) {
  // c chart with limits 5, 3, 1 for every subgroup (window 0 to 6): one
  // count far above, one far below, and a later limit beyond the top.
  TSpcTest t = CountTest({{2, 50}, {3, 50}, {100, 50}, {2, 50}, {4, 50}});
  TCChartData d(&t);
  d.Calc(5, &t);
  for (int i = 0; i < d.UCL.GetCount(); ++i) {
    *d.UCL.At(i) = 5.0f;
    *d.LCL.At(i) = 1.0f;
  }
  *d.CL.At(0) = 3.0f;
  *d.Points.At(3) = -50.0f;
  *d.UCL.At(4) = 40.0f;
  TChartCanvas c;
  DrawAttributeChart(c.dc, c.view, &d);
  ASSERT_NEAR(c.view.GetY0(), 0.0f, 1e-6f);
  ASSERT_NEAR(c.view.GetH(), 6.0f, 1e-6f);
  const mTPoint topOf3 = c.Px(3.0f, 6.0f), bottomOf4 = c.Px(4.0f, 0.0f);
  const int top = topOf3.y, bottom = bottomOf4.y;

  // Nothing but the title above the frame, nothing below it but the x axis.
  for (const char *op : {"LineTo", "Ellipse", "Polygon"})
    for (const auto &call : c.canvas.Of(op))
      for (std::size_t k = 1; k < call.args.size(); k += 2) {
        EXPECT_GE(call.args[k], top) << op;
        if (call.pen.Color != clBlack) {
          EXPECT_LE(call.args[k], bottom) << op;
        }
      }
  // The two points outside: red arrow heads with their tips on the edges,
  // reached by red lines; the others keep their round markers.
  const auto arrows = c.canvas.Of("Polygon");
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_EQ(arrows[0].pen.Color, clRed);
  EXPECT_EQ(arrows[0].brush.Color, clRed);
  EXPECT_EQ(arrows[0].args[0], topOf3.x);
  EXPECT_EQ(arrows[0].args[1], topOf3.y);
  EXPECT_GT(arrows[0].args[3], topOf3.y);  // the base lies inside
  EXPECT_EQ(arrows[1].args[0], bottomOf4.x);
  EXPECT_EQ(arrows[1].args[1], bottomOf4.y);
  EXPECT_LT(arrows[1].args[3], bottomOf4.y);
  EXPECT_EQ(c.LinesBetween(c.Px(2.0f, 3.0f), topOf3, clRed), 1);
  EXPECT_EQ(c.LinesBetween(topOf3, bottomOf4, clRed), 1);
  EXPECT_EQ(c.canvas.Count("Ellipse"), 3);
  // The limit beyond the top runs along it.
  EXPECT_EQ(c.LinesBetween(c.Px(4.0f, 6.0f), c.Px(5.0f, 6.0f), clBlue), 1);
}

TEST_F(ChartDraw, EqualValuesWriteNoNegativeZero) {
  // All values equal: the spread panel's limits are all 0 and are widened
  // round it; nothing reads "-0.000".
  TSpcTest t("t", TFeature("f", 10.0f, 11.0f, 9.0f, 3));
  for (int k = 0; k < 25; ++k) t.Add(TTest(10.0f, TMyTime()));
  TXRChartData d(&t);
  d.Calc(5, &t);
  TChartCanvas c(65, 160, 541, 290);
  DrawVariablesPanel(c.dc, c.view, &d, false);
  const std::vector<std::string> texts = c.Texts();
  for (const std::string &s : texts) EXPECT_EQ(s.find("-0.0"), std::string::npos) << s;
  EXPECT_TRUE(c.HasText("LCL(0.0000)"));
  EXPECT_TRUE(c.HasText("UCL(0.0000)"));
  EXPECT_TRUE(c.HasText("0.000"));
  // The attribute chart's labels as well.
  TSpcTest counts = CountTest({{0, 50}, {0, 50}});
  TCChartData a(&counts);
  a.Calc(5, &counts);
  TChartCanvas ca;
  DrawAttributeChart(ca.dc, ca.view, &a);
  for (const std::string &s : ca.Texts()) EXPECT_EQ(s.find("-0.0"), std::string::npos) << s;
  EXPECT_TRUE(ca.HasText("LCL(0.000)"));
}
