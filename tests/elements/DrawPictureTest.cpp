// Element drawing on a QPainter canvas: pixels of a few elements, and the
// picture of a measurement document of every kind, saved as
// drawing_canvas.png.
#include <QGuiApplication>
#include <QImage>
#include <memory>

#include "elements/MeaFile.h"
#include "elements/SLine.h"
#include "elements/SPoint.h"
#include "platform/qt/QtCanvas.h"
#include "tests/elements/DrawFixture.h"
#include "tests/elements/DrawScene.h"
#include "tests/support/TempDir.h"

namespace {

int argc = 1;
char arg0[] = "drawing_tests";
char *argv[] = {arg0, nullptr};

class CanvasPicture : public DrawTest {
protected:
  void SetUp() override {
    DrawTest::SetUp();
    // One application for the whole run, never destroyed: Qt keeps
    // global state that must outlive every test.
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    image.fill(Qt::white);
  }
  static TColor At(QImage &img, int x, int y) {
    const QRgb c = img.pixel(x, y);
    return RGBColor(qRed(c), qGreen(c), qBlue(c));
  }
  // Pixels of one colour in a rectangle.
  static int Count(QImage &img, TColor colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, img.height()); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, img.width()); ++x) n += At(img, x, y) == colour;
    return n;
  }

  QImage image{640, 480, QImage::Format_RGB32};
  TQtCanvas qt{image};
  TDrawContext qdc{&qt, &view};
};

TEST_F(CanvasPicture, PointCrossPixels) {
  TSPoint p(100, 50, 0);
  p.Draw(qdc);
  QImage &img = qt.Image();
  for (int d = -2; d <= 2; ++d) {
    EXPECT_EQ(At(img, 100 + d, 50), clBlue) << d;
    EXPECT_EQ(At(img, 100, 50 + d), clBlue) << d;
  }
  EXPECT_EQ(At(img, 101, 51), clWhite);
  EXPECT_EQ(Count(img, clBlue, 0, 0, 640, 480), Count(img, clBlue, 96, 46, 105, 55));
}

TEST_F(CanvasPicture, SelectedLineIsRedWithBlueEnds) {
  TSLine line(TSPoint(100, 100, 0), TSPoint(300, 100, 0));
  line.Selected = 1;
  line.Draw(qdc);
  QImage &img = qt.Image();
  EXPECT_EQ(At(img, 200, 100), clRed);
  EXPECT_EQ(At(img, 150, 100), clRed);
  EXPECT_EQ(At(img, 100, 97), clBlue);
  EXPECT_EQ(At(img, 300, 103), clBlue);
  EXPECT_EQ(At(img, 200, 101), clWhite);
}

// A document of every kind, saved as a measurement file, opened again and
// drawn through its element group.
TEST_F(CanvasPicture, MeasurementDocumentOfEveryKind) {
  TTempDir dir;
  const std::string path = dir.file("every.mea");
  {
    TMeaFile doc;
    TDrawScene scene;
    scene.Build(doc.SolidObj);
    ASSERT_TRUE(scene.failed.empty()) << scene.failed.front();
    ASSERT_EQ(doc.SolidObj.GetCount(), 21);
    ASSERT_EQ(doc.Save(path.c_str()), 1) << doc.LastError;
  }
  TMeaFile doc;
  ASSERT_EQ(doc.Open(path.c_str()), 1) << doc.LastError;
  TSolidObj &group = doc.SolidObj;
  ASSERT_EQ(group.GetCount(), 21);
  group.GetChild(1)->Selected = 1;  // the line shows red

  QImage picture(960, 600, QImage::Format_RGB32);
  picture.fill(Qt::white);
  TQtCanvas canvas2(picture);
  canvas2.TextAlign = TA_LEFT | TA_BOTTOM;
  TG3DMat world;
  world.SetScreen(0, 0, 959, 599);
  world.SetWorld(TDrawScene::kViewX0, TDrawScene::kViewY0, TDrawScene::kViewW,
                 TDrawScene::kViewH);  // y up
  TDrawContext pdc(&canvas2, &world);
  group.Draw(pdc);
  QImage &img = canvas2.Image();
  ASSERT_TRUE(img.save(QString::fromStdString(ArtefactPath("drawing_canvas.png"))));

  auto count = [&](int x0, int y0, int x1, int y1, auto &&pick) {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, img.height()); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, img.width()); ++x)
        n += pick(img.pixel(x, y)) ? 1 : 0;
    return n;
  };
  auto cell = [&](int i, auto &&pick) {
    const TPoint3D c = TDrawScene::Cell(i);
    const mTPoint lo = world.ToPixel(c.x, c.y + TDrawScene::kCellH);
    const mTPoint hi = world.ToPixel(c.x + TDrawScene::kCellW, c.y);
    return count(lo.x, lo.y, hi.x, hi.y, pick);
  };
  auto is = [](TColor c) { return [c](QRgb p) { return (p & 0xFFFFFF) == (ToQColor(c).rgb() & 0xFFFFFF); }; };
  auto dark = [](QRgb p) { return qRed(p) < 140 && qGreen(p) < 140 && qBlue(p) < 140; };
  EXPECT_GT(cell(0, is(clBlue)), 8);      // the point's cross
  EXPECT_GT(cell(1, is(clRed)), 100);     // the selected line
  EXPECT_GT(cell(2, is(clBlue)), 200);    // the circle of radius 10: 50 pixels
  EXPECT_GT(cell(3, is(clLime)), 20);     // measured points of the fitted circle
  EXPECT_GT(cell(11, is(clFuchsia)), 5);  // the segments to the intersection
  EXPECT_GT(cell(14, is(clLime)), 100);   // the tangent's circle
  // The grey grid of the axis cursor lies under everything, every 10 units.
  EXPECT_GT(count(0, 0, 960, 600, is(RGBColor(200, 200, 200))), 5000);
  const mTPoint gridPoint = world.ToPixel(10.0f, 118.0f);
  EXPECT_EQ(img.pixel(gridPoint.x, gridPoint.y) & 0xFFFFFF,
            ToQColor(RGBColor(200, 200, 200)).rgb() & 0xFFFFFF);
  // The origin symbol, green arrows of 30 pixels from the world origin, and
  // the cursor's black arrows along the axes.
  const mTPoint o = world.ToPixel(0.0f, 0.0f);
  EXPECT_GT(count(o.x - 15, o.y - 1, o.x + 31, o.y + 2, is(clLime)), 40);
  EXPECT_GT(count(o.x - 1, o.y - 31, o.x + 2, o.y + 16, is(clLime)), 40);
  EXPECT_GT(count(o.x - 60, o.y - 60, o.x + 60, o.y + 60, is(clBlack)), 40);
  // Numbers beside every element but the plain circle and the statistics.
  for (int i = 0; i < 20; ++i) {
    if (i == 2) continue;
    EXPECT_GT(cell(i, dark), 10) << i;
  }
  EXPECT_EQ(cell(2, dark), 0);
  EXPECT_EQ(cell(20, dark), 0);
  EXPECT_EQ(cell(20, is(clBlue)) + cell(20, is(clLime)), 0);
}

}  // namespace
