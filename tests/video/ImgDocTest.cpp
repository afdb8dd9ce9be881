// Image view document: world window and scale, ranges, rendering through the
// tables, element drawing through the group, cursor, marks, rubber
// rectangle, and sorting edge points by angle.
#include <gtest/gtest.h>

#include <climits>

#include <cmath>

#include "elements/DrawContext.h"
#include "elements/SPoint.h"
#include "elements/SolidObj.h"
#include "video/ImgDoc.h"
#include "video/ImgTab.h"

namespace {

class TRecordImage : public TDibImage {
public:
  // Each Canvas() call hands out this one canvas, so all drawing through the image ends up in a
  // single record.
  TRecordCanvas canvas{640, 480};
  TCanvas *Canvas() override { return &canvas; }
};

// An element group that records what it was asked to draw.
class TFakeGroup : public TSolidObj {
public:
  // Set by the tests and returned as they are, so the group's extent does not depend on the points
  // that SetCount adds.
  TPoint3D max{0, 0, 0}, min{0, 0, 0};
  int draws = 0;
  std::vector<std::pair<TSolid *, int>> indexed;

  // n point elements.
  void SetCount(int n) {
    Clear();
    for (int i = 0; i < n; ++i) Add(new TSPoint(float(i), 0, 0));
  }
  // Needs a group that is not empty.
  TSolid *Last() const { return GetChild(GetCount() - 1); }
  void Draw(TDrawContext &dc) override {
    ++draws;
    // The text marks a full draw, so counting TextOut on the canvas tells whether the whole group
    // was drawn.
    dc.canvas->TextOut(0, 0, "all");
  }
  // Only records the request and paints nothing, so single draws leave no trace on the canvas.
  void DrawIndex(TSolid *e, TDrawContext &, int index) override { indexed.emplace_back(e, index); }
  TPoint3D GetMax() const override { return max; }
  TPoint3D GetMin() const override { return min; }
};

void ExpectRect(const mTRect &r, float l, float t, float rt, float b) {
  EXPECT_FLOAT_EQ(r.left, l);
  EXPECT_FLOAT_EQ(r.top, t);
  EXPECT_FLOAT_EQ(r.right, rt);
  EXPECT_FLOAT_EQ(r.bottom, b);
}

}  // namespace

TEST(ImgDoc, SetViewWithoutPictureMapsOnto640By480) {
  TImgDoc doc;
  ASSERT_TRUE(doc.SetView(0, 0, 100, 75));
  const TScreenRect s = doc.View.GetScreen();
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 639);
  EXPECT_EQ(s.bottom, 479);
  // 640 pixels over 100 units are 6.4 pixels per unit, and the inverse is 0.15625 units per pixel.
  EXPECT_FLOAT_EQ(doc.View.GetSX(), 6.4f);
  EXPECT_FLOAT_EQ(doc.GetUnitsPerPixel(), 0.15625f);
  EXPECT_NEAR(doc.GetPixelsPerUnit(), 6.4, 1e-6);
  // top holds the smaller world y, although that edge is shown at the bottom of the screen.
  ExpectRect(doc.GetRangeRect(), 0, 0, 100, 75);
  // World y points up: the bottom left corner is the last row.
  const mTPoint p = doc.WorldToScreen(0, 0);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 479);
  const TPoint2D w = doc.ScreenToWorld(doc.WorldToScreen(TPoint2D(50, 25)));
  // Going through whole pixels loses up to about a pixel, 0.156 units, hence the tolerance of 0.2.
  EXPECT_NEAR(w.x, 50, 0.2);
  EXPECT_NEAR(w.y, 25, 0.2);
}

TEST(ImgDoc, ChangeScaleIsAboutTheWorldOriginAndDegenerateWindowsAreRefused) {
  TImgDoc doc;
  ASSERT_TRUE(doc.SetView(10, 10, 20, 20));
  // Both corners are multiplied by 2, so the window moves away from the origin as well as growing
  // from 10 to 20 units.
  EXPECT_EQ(doc.ChangeScale(2), 1);
  ExpectRect(doc.GetRangeRect(), 20, 20, 40, 40);
  // The result is 1 even though the window is refused, so it does not tell whether the scale
  // changed.
  EXPECT_EQ(doc.ChangeScale(0), 1);  // would be a window of no size
  ExpectRect(doc.GetRangeRect(), 20, 20, 40, 40);
  EXPECT_FALSE(doc.SetView(5, 0, 5, 10));
  EXPECT_FALSE(doc.SetView(0, 3, 10, 3));
  EXPECT_FALSE(doc.SetView(0, 0, NAN, 10));
  ExpectRect(doc.GetRangeRect(), 20, 20, 40, 40);
  // 640 pixels over the 20 units of the last window accepted.
  EXPECT_FLOAT_EQ(doc.View.GetSX(), 32);
}

TEST(ImgDoc, AllRangeOfElementsAndTables) {
  TImgDoc doc;
  TFakeGroup group;
  // With neither elements nor tables the range is inside out, left greater than right. Growing it
  // by min and max with a first point gives just that point.
  ExpectRect(doc.GetAllRange(), 1e20f, 1e20f, -1e20f, -1e20f);
  doc.Elements = &group;
  group.SetCount(1);
  group.max = group.min = TPoint3D(3, 4, 0);
  // A single point has no size, so the range grows by 1 on each side.
  ExpectRect(doc.GetAllRange(), 2, 3, 4, 5);
  group.min = TPoint3D(0, 0, 0);
  group.max = TPoint3D(0, 10, 0);
  // When only one side is zero it takes the length of the other, centred: a height of 10 gives x
  // from -5 to 5.
  ExpectRect(doc.GetAllRange(), -5, 0, 5, 10);
  group.max = TPoint3D(10, 0, 0);
  ExpectRect(doc.GetAllRange(), 0, -5, 10, 5);

  TImgTabs tabs;
  auto *t = new TImgTab;
  t->Picture = std::make_unique<TBmp24>(101, 51, 0);
  tabs.Add(t);
  ASSERT_TRUE(tabs.MakeGridTable(1, 1, 0));  // world 0 .. 100 x 0 .. 50
  doc.Tables = &tabs;
  group.SetCount(0);
  ExpectRect(doc.GetAllRange(), 0, 0, 100, 50);  // empty group: the tables
  group.SetCount(1);
  group.min = TPoint3D(-20, 10, 0);
  group.max = TPoint3D(30, 200, 0);
  ExpectRect(doc.GetAllRange(), -20, 10, 30, 200);  // background off: elements only
  doc.DrawBackground = 1;
  // With the background on, the range is the union of both: left and bottom come from the elements
  // (-20, 200), top and right from the tables (0, 100).
  ExpectRect(doc.GetAllRange(), -20, 0, 100, 200);
}

TEST(ImgDoc, RestoreImgViewRendersThroughTheTables) {
  TImgDoc doc;
  mTRect w(0, 0, 10, 5);
  doc.RestoreImgView(w, 100, 0);
  EXPECT_EQ(doc.Picture, nullptr);  // no tables: no picture, 640 x 480
  EXPECT_EQ(doc.View.GetScreen().right, 639);

  TImgTabs tabs;
  auto *t = new TImgTab;
  auto pic = std::make_unique<TBmp24>(21, 21, 0);
  // World y points up, so the last of the 21 rows is y = 0.
  pic->Rows()[20][0] = TRGBPixel(200, 100, 50);  // world (0, 0)
  t->Picture = std::move(pic);
  tabs.Add(t);
  ASSERT_TRUE(tabs.MakeGridTable(1, 1, 0));
  doc.Tables = &tabs;
  doc.DrawBackground = 1;
  mTRect r(0, 0, 20, 20);
  // The window is passed by reference and written back. At 20 units over 20 rows a pixel is 1
  // unit, so 40 columns need 40 units: the width grows about its centre 10 to -10 .. 30.
  doc.RestoreImgView(r, 40, 20);
  ASSERT_NE(doc.Picture, nullptr);
  EXPECT_EQ(doc.GetImageWidth(), 40);
  EXPECT_EQ(doc.GetImageHeight(), 20);
  EXPECT_FLOAT_EQ(doc.PixelSize, 1);
  ExpectRect(r, -10, 0, 30, 20);  // widened to the picture's proportion
  ExpectRect(doc.GetRangeRect(), -10, 0, 30, 20);
  EXPECT_EQ(doc.View.GetScreen().right, 39);
  // World x = 0 is 10 units right of the left edge at -10, and y = 0 is the last row.
  EXPECT_EQ(doc.Picture->GetPixelRGB(10, 19), TRGBPixel(200, 100, 50));
  const mTPoint p = doc.WorldToScreen(0, 0);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 19);

  mTRect r1(0, 0, 10, 10);
  // Here the pixel size is given and the picture size follows: 10 units / 0.5 = 20 pixels.
  doc.RestoreImgView1(r1, 0.5f);
  EXPECT_EQ(doc.GetImageWidth(), 20);
  EXPECT_FLOAT_EQ(doc.PixelSize, 0.5f);
  EXPECT_FLOAT_EQ(doc.GetUnitsPerPixel(), 0.5f);
  doc.RestoreImgView1(r1, 0);  // refused by the tables: no picture, size kept
  EXPECT_EQ(doc.Picture, nullptr);
  EXPECT_FLOAT_EQ(doc.PixelSize, 0.5f);
}

TEST(ImgDoc, ShowDocAndElementDrawing) {
  TImgDoc doc;
  TRecordImage image;
  TFakeGroup group;
  doc.ShowDoc(1);  // nothing linked: nothing happens
  doc.Image = &image;
  doc.Picture = std::make_unique<TBmp24>(64, 48, 0);
  // A window of 64 x 48 units on a picture of the same size makes one unit one pixel.
  doc.SetView(0, 0, 64, 48);
  doc.ShowDoc(1);
  EXPECT_EQ(image.Picture()->Bitmap()->Width(), 64);
  EXPECT_EQ(image.refreshes, 1);
  EXPECT_EQ(image.canvas.Count("TextOut"), 0);

  doc.Elements = &group;
  doc.AppendDraw();  // empty group
  EXPECT_TRUE(group.indexed.empty());
  group.SetCount(3);
  doc.AppendDraw();
  // AppendDraw asks for the last element only, by its index 3 - 1 = 2, so a newly added element
  // appears without redrawing the group.
  ASSERT_EQ(group.indexed.size(), 1u);
  EXPECT_EQ(group.indexed[0].first, group.Last());
  EXPECT_EQ(group.indexed[0].second, 2);
  TSPoint point(5, 5, 0);
  TSolid *e = &point;
  // A null element is passed over, so only the next call reaches the group. Its -1 is handed on
  // unchanged.
  doc.Draw(nullptr, 1);
  doc.Draw(e, -1);
  ASSERT_EQ(group.indexed.size(), 2u);
  EXPECT_EQ(group.indexed[1].second, -1);

  doc.DrawCursor(10, 10);
  image.canvas.Clear();
  doc.ShowDoc(1);
  EXPECT_EQ(group.draws, 1);
  EXPECT_EQ(image.canvas.Count("TextOut"), 1);
  // ShowDoc paints the picture over the cursor, so the cursor's two lines have to be drawn again.
  EXPECT_EQ(image.canvas.Count("LineTo"), 2);  // the cursor comes back

  // Without a group the element's own drawing is used: a point's cross.
  doc.Elements = nullptr;
  image.canvas.Clear();
  doc.Draw(e, 0);
  EXPECT_EQ(image.canvas.Count("LineTo"), 2);
  EXPECT_EQ(group.indexed.size(), 2u);  // the group was not asked
}

TEST(ImgDoc, RealGroupDrawsOverThePicture) {
  TImgDoc doc;
  TRecordImage image;
  TSolidObj group;
  group.Add(new TSPoint(10, 10, 0));
  group.Add(new TSPoint(20, 30, 0));
  doc.Image = &image;
  doc.Picture = std::make_unique<TBmp24>(64, 48, 0);
  doc.SetView(0, 0, 64, 48);
  doc.Elements = &group;
  image.canvas.Clear();
  doc.ShowDoc(1);
  // Each point is a cross of two lines, and the view maps world (10, 10) to
  // pixel column 10.
  EXPECT_GE(image.canvas.Count("LineTo"), 4);
  bool atTen = false;
  for (const auto &c : image.canvas.Of("LineTo"))
    if (c.args[0] == 10 - 3 && c.args[2] == 10 + 3) atTen = true;
  EXPECT_TRUE(atTen);
  const mTRect r = doc.GetAllRange();
  EXPECT_LE(r.left, 10.0f);
  EXPECT_GE(r.bottom, 30.0f);
}

TEST(ImgDoc, CursorIsPaintedInNotXorAndTakenOffAgain) {
  TImgDoc doc;
  doc.DrawCursor(1, 1);  // no image: nothing
  EXPECT_EQ(doc.CursorShown, 0);
  TRecordImage image;
  doc.Image = &image;
  doc.SetView(0, 0, 640, 480);
  // A pen colour other than the cursor's, to show that drawing puts the caller's pen back.
  image.canvas.Pen.Color = clBlue;
  doc.DrawCursor(100, 80);
  EXPECT_EQ(doc.CursorShown, 1);
  EXPECT_EQ(doc.CursorX, 100);
  // DrawCursor takes world coordinates: y = 80 becomes row 479 - 80 = 399.
  EXPECT_EQ(doc.CursorY, 399);
  doc.RestoreCursor();
  EXPECT_EQ(doc.CursorShown, 0);
  const auto lines = image.canvas.Of("LineTo");
  ASSERT_EQ(lines.size(), 4u);
  // Painted twice at the same place with not-xor: the canvas is as it was.
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(lines[k].args, lines[k + 2].args);
    EXPECT_EQ(lines[k].pen.Mode, pmNotXor);
    EXPECT_EQ(lines[k].pen.Color, clGreen);
  }
  EXPECT_EQ(lines[0].args, (std::vector<int>{0, 399, 640, 399}));
  EXPECT_EQ(lines[1].args, (std::vector<int>{100, 0, 100, 480}));
  EXPECT_EQ(image.canvas.Pen.Color, clBlue);
  EXPECT_EQ(image.canvas.Pen.Mode, pmCopy);
  doc.RestoreCursor();  // not shown: nothing painted
  EXPECT_EQ(image.canvas.Count("LineTo"), 4);

  doc.DrawMark(30, 40);
  const auto mark = image.canvas.Of("LineTo");
  ASSERT_EQ(mark.size(), 6u);
  EXPECT_EQ(mark[4].pen.Color, clRed);
  // DrawMark takes pixels, not world coordinates: row 40 stays 40, and the line reaches 5 columns
  // to each side of 30.
  EXPECT_EQ(mark[4].args, (std::vector<int>{25, 40, 35, 40}));
}

TEST(ImgDoc, RubberRectangleSavesClampsAndRestores) {
  TImgDoc doc;
  TRecordImage image;
  doc.Image = &image;
  doc.SetView(0, 0, 640, 480);
  image.canvas.FillRect(TRect{0, 0, 640, 480});
  // A yellow strip inside the coming rectangle, so that putting the saved pixels back can be seen.
  for (int x = 600; x < 640; ++x) image.canvas.SetPixel(x, 420, clYellow);
  doc.DrawCursor(5, 5);
  image.canvas.Clear();
  // Position and size are in pixels. From (600, 400) only 40 x 80 of the 100 x 100 lie in the
  // view, and only those are saved.
  doc.DrawRect(600, 400, 100, 100, 1);
  EXPECT_EQ(doc.CursorShown, 0);
  ASSERT_NE(doc.SavedPixels, nullptr);
  EXPECT_EQ(doc.SavedWidth, 40);
  EXPECT_EQ(doc.SavedHeight, 80);
  EXPECT_EQ(doc.SavedPixels->width, 40);
  const auto frames = image.canvas.Of("FrameRect");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].args, (std::vector<int>{600, 400, 640, 480}));
  EXPECT_EQ(frames[0].brush.Color, clRed);

  // The frame's pixels are painted over, then put back.
  for (int x = 600; x < 640; ++x) image.canvas.SetPixel(x, 420, clBlack);
  doc.RestoreRect();
  EXPECT_EQ(doc.SavedPixels, nullptr);
  EXPECT_EQ(image.canvas.GetPixel(610, 420), clYellow);
  EXPECT_EQ(image.canvas.Count("DrawBitmap"), 1);
  doc.RestoreRect();  // nothing saved: nothing drawn
  EXPECT_EQ(image.canvas.Count("DrawBitmap"), 1);

  // Width 1 takes off the cursor and the saved pixels and draws nothing.
  doc.DrawRect(10, 10, 50, 50, 1);
  // The cursor is drawn after the rectangle, so the next DrawRect has both to take off.
  doc.DrawCursor(5, 5);
  image.canvas.Clear();
  doc.DrawRect(10, 10, 1, 50, 1);
  EXPECT_EQ(doc.SavedPixels, nullptr);
  EXPECT_EQ(doc.CursorShown, 0);
  EXPECT_EQ(image.canvas.Count("FrameRect"), 0);
  EXPECT_EQ(image.canvas.Count("LineTo"), 2);  // the cursor taken off
  // Negative corners start at 0; without save nothing is kept.
  doc.DrawRect(-5, -5, 20, 20, 0);
  // Only the corner moves to 0; the width stays 20 and is not cut to 15.
  EXPECT_EQ(image.canvas.Of("FrameRect")[0].args, (std::vector<int>{0, 0, 20, 20}));
  EXPECT_EQ(doc.SavedPixels, nullptr);
  EXPECT_EQ(doc.GetViewWidth(), 640);
  EXPECT_EQ(doc.GetViewHeight(), 480);

  // Sizes up to what an int holds, from any corner, are cut to the view: the
  // pixels kept never exceed it.
  const struct {
    int x, y, w, h;
    // The expected left, top, right and bottom; empty where no frame is to be drawn.
    std::vector<int> frame;
  } huge[] = {
      {10, 20, INT_MAX, INT_MAX, {10, 20, 640, 480}},
      {INT_MAX - 5, 0, INT_MAX, 100, {}},
      {-INT_MAX, -INT_MAX, INT_MAX, INT_MAX, {0, 0, 640, 480}},
      {INT_MIN, 5, 100, INT_MAX, {0, 5, 100, 480}},
  };
  for (const auto &c : huge) {
    image.canvas.Clear();
    // Adding position and size as int would overflow for sizes like these, 10 + INT_MAX for one,
    // so the clamp has to come out right without such a sum.
    doc.DrawRect(c.x, c.y, c.w, c.h, 1);
    const auto f = image.canvas.Of("FrameRect");
    if (c.frame.empty()) {
      EXPECT_TRUE(f.empty()) << c.x;
      EXPECT_EQ(doc.SavedPixels, nullptr);
      continue;
    }
    ASSERT_EQ(f.size(), 1u) << c.x;
    EXPECT_EQ(f[0].args, c.frame);
    ASSERT_NE(doc.SavedPixels, nullptr);
    EXPECT_EQ(doc.SavedWidth, c.frame[2] - c.frame[0]);
    EXPECT_EQ(doc.SavedHeight, c.frame[3] - c.frame[1]);
    // Drops the saved pixels, so the next case starts with none.
    doc.RestoreRect();
  }
}

TEST(RGBPoints, SortByAngle) {
  TRGBPoints pts;
  for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {-1, 0}, {0, -1}})
    pts.Add(TRGBPoint(kWhitePixel, x, y));
  // A wrong centre on purpose: sorting works it out anew from the points, whose mean is (0, 0).
  pts.cx = pts.cy = 9;
  pts.SortByAngle();
  EXPECT_EQ(pts.cx, 0);
  EXPECT_EQ(pts.cy, 0);
  // Rising angles: -90, 0, 90 and 180 degrees. The point (-1, 0) counts as +pi, not -pi, and
  // therefore comes last.
  const int expect[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pts.At(i)->x, expect[i][0]);
    EXPECT_EQ(pts.At(i)->y, expect[i][1]);
  }
  EXPECT_FLOAT_EQ(pts.At(0)->angle, static_cast<float>(-M_PI / 2));
  EXPECT_FLOAT_EQ(pts.At(3)->angle, static_cast<float>(M_PI));

  TRGBPoints none;
  none.cx = 4;
  none.SortByAngle();
  // An empty list has no mean, so the centre keeps its old value.
  EXPECT_EQ(none.cx, 4);
  TRGBPoint a, b;
  a.angle = 1;
  b.angle = NAN;
  // A NaN angle is neither smaller nor larger, so the two compare as equal.
  EXPECT_EQ(CompareRGBPointAngle(&a, &b), 0);
  b.angle = 0;
  EXPECT_EQ(CompareRGBPointAngle(&a, &b), 1);
  EXPECT_EQ(CompareRGBPointAngle(&b, &a), -1);
}
