// Element drawing on a QPainter canvas: pixels of a few elements, and the
// picture of a measurement of every kind, saved as drawing_canvas.png.
#include <QGuiApplication>
#include <QImage>
#include <memory>

#include "elements/DrawIndex.h"
#include "platform/qt/QtCanvas.h"
#include "tests/elements/DrawFixture.h"
#include "tests/elements/DrawScene.h"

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

TEST_F(CanvasPicture, EveryKindOfElement) {
  QImage picture(800, 600, QImage::Format_RGB32);
  picture.fill(Qt::white);
  TQtCanvas canvas2(picture);
  TG3DMat world;
  world.SetScreen(0, 0, 799, 599);
  world.SetWorld(0, 0, TDrawScene::kWidth, TDrawScene::kHeight);  // y up
  TDrawContext pdc(&canvas2, &world);

  TDrawScene scene;
  scene.Build();
  EXPECT_TRUE(scene.failed.empty()) << scene.failed.front();
  ASSERT_EQ(scene.elements.size(), 20u);
  scene.elements[1]->Selected = 1;  // the line shows red
  canvas2.TextAlign = TA_LEFT | TA_BOTTOM;
  for (std::size_t i = 0; i < scene.elements.size(); ++i) {
    scene.elements[i]->Draw(pdc);
    DrawSolidIndex(pdc, scene.elements[i].get(), static_cast<int>(i) + 1);
  }
  QImage &img = canvas2.Image();
  ASSERT_TRUE(img.save(QString::fromStdString(ArtefactPath("drawing_canvas.png"))));

  // Cell i spans 160 x 150 pixels.
  auto cell = [&](int i, TColor colour) {
    const int x = (i % 5) * 160, y = (i / 5) * 150;
    return Count(img, colour, x, y, x + 160, y + 150);
  };
  EXPECT_GT(cell(0, clBlue), 8);     // the point's cross
  EXPECT_GT(cell(1, clRed), 100);    // the selected line
  EXPECT_GT(cell(2, clBlue), 200);   // the circle of radius 10: 50 pixels
  EXPECT_GT(cell(3, clLime), 20);    // measured points of the fitted circle
  EXPECT_GT(cell(10, clFuchsia), 5);  // the segments to the intersection
  EXPECT_GT(cell(13, clLime), 100);  // the tangent's circle
  EXPECT_EQ(cell(19, clWhite), 160 * 150);  // the statistics element draws nothing
  // Index numbers in black (smoothed to grey) beside the elements.
  auto dark = [&](int i) {
    int n = 0;
    for (int y = (i / 5) * 150; y < (i / 5) * 150 + 150; ++y)
      for (int x = (i % 5) * 160; x < (i % 5) * 160 + 160; ++x) {
        const QRgb c = img.pixel(x, y);
        n += qRed(c) < 140 && qGreen(c) < 140 && qBlue(c) < 140;
      }
    return n;
  };
  for (int i = 0; i < 19; ++i) {
    if (i == 2) continue;
    EXPECT_GT(dark(i), 10) << i;
  }
  // A plain circle and the statistics element have no number.
  EXPECT_EQ(dark(2), 0);
  EXPECT_EQ(dark(19), 0);
}

}  // namespace
