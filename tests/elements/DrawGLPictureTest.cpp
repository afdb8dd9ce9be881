// Elements drawn with OpenGL into an offscreen framebuffer of a
// compatibility-profile context; a measurement of every kind, drawn through
// its element group, is saved as drawing_gl.png. Skipped where no OpenGL context can be had.
#include <GL/gl.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <memory>

#include "elements/SCircle.h"
#include "elements/SLine.h"
#include "elements/SPoint.h"
#include "elements/Sphere.h"
#include "elements/gui/GLSinkGL.h"
#include "foundation/gui/GLFont.h"
#include "tests/elements/DrawFixture.h"
#include "tests/elements/DrawScene.h"

namespace {

int argc = 1;
char arg0[] = "drawing_gl_tests";
char *argv[] = {arg0, nullptr};

constexpr int kW = 960, kH = 600;

class GLPicture : public DrawTest {
protected:
  void SetUp() override {
    DrawTest::SetUp();
    // One application for the whole run, never destroyed: Qt keeps
    // global state that must outlive every test.
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    QSurfaceFormat fmt;
    fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
    fmt.setVersion(2, 1);
    context = std::make_unique<QOpenGLContext>();
    context->setFormat(fmt);
    surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(fmt);
    surface->create();
    if (!context->create() || !context->makeCurrent(surface.get()))
      GTEST_SKIP() << "no OpenGL here";
    fbo = std::make_unique<QOpenGLFramebufferObject>(kW, kH);
    fbo->bind();
    glViewport(0, 0, kW, kH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(TDrawScene::kViewX0, TDrawScene::kViewX0 + TDrawScene::kViewW, TDrawScene::kViewY0,
            TDrawScene::kViewY0 + TDrawScene::kViewH, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    Clear();
    SetGLSink(&sink);
  }
  void TearDown() override {
    SetGLSink(nullptr);
    if (context && QOpenGLContext::currentContext()) {
      FreeGLFont();
      fbo.reset();
      context->doneCurrent();
    }
    DrawTest::TearDown();
  }
  static void Clear() {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  QImage Read() {
    glFinish();
    return fbo->toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The pixel of a world point (y up in the world, down in the image).
  static QPoint Pixel(float x, float y) {
    return QPoint(static_cast<int>((x - TDrawScene::kViewX0) / TDrawScene::kViewW * kW),
                  kH - 1 - static_cast<int>((y - TDrawScene::kViewY0) / TDrawScene::kViewH * kH));
  }
  // Pixels near a world point, within r pixels, that are of the colour.
  static int Near(const QImage &img, float x, float y, int r, QRgb colour) {
    const QPoint c = Pixel(x, y);
    int n = 0;
    for (int j = c.y() - r; j <= c.y() + r; ++j)
      for (int i = c.x() - r; i <= c.x() + r; ++i)
        if (img.rect().contains(i, j) && (img.pixel(i, j) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
  }
  static int NotWhite(const QImage &img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }

  std::unique_ptr<QOpenGLContext> context;
  std::unique_ptr<QOffscreenSurface> surface;
  std::unique_ptr<QOpenGLFramebufferObject> fbo;
  TOpenGLSink sink;
};

const QRgb kGlBlue = qRgb(0, 0, 255), kGlRed = qRgb(255, 0, 0), kGlGreen = qRgb(0, 255, 0);

TEST_F(GLPicture, EveryKindDrawsInItsCell) {
  TSolidObj group;
  TDrawScene scene;
  scene.Build(group);
  ASSERT_TRUE(scene.failed.empty()) << scene.failed.front();
  for (int i = 0; i < group.GetCount(); ++i) {
    Clear();
    glColor3ub(0, 0, 0);  // what a point that sets no colour inherits
    TSolid *e = group.GetChild(i);
    e->DrawGL();
    const QImage img = Read();
    SCOPED_TRACE(e->GetType());
    if (e->GetType() == stSum) {
      EXPECT_EQ(NotWhite(img), 0);
      continue;
    }
    EXPECT_GT(NotWhite(img), 10);
    // Everything stays inside its own cell.
    const TPoint3D c = TDrawScene::Cell(i);
    const QPoint lo = Pixel(c.x, c.y + TDrawScene::kCellH), hi = Pixel(c.x + TDrawScene::kCellW, c.y);
    int outside = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if ((x < lo.x() - 3 || x > hi.x() + 3 || y < lo.y() - 3 || y > hi.y() + 3) &&
            (img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
          ++outside;
    EXPECT_EQ(outside, 0);
  }
}

TEST_F(GLPicture, SphereIsFilledAndLeavesTheModelviewAlone) {
  TSSphere s(4);
  ASSERT_EQ(MeasureFrom(s, {{90, 60, 0}, {70, 60, 0}, {80, 70, 0}, {80, 60, 10}}), 1);
  s.DrawGL();
  GLfloat m[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, m);
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
  const QImage img = Read();
  // A disc of radius 10 in blue about the centre, not a ring.
  EXPECT_GT(Near(img, 84, 64, 3, kGlBlue), 40);
  EXPECT_GT(Near(img, 76, 56, 3, kGlBlue), 40);
  EXPECT_EQ(Near(img, 80, 75, 3, kGlBlue), 0);
}

TEST_F(GLPicture, PointAfterASelectedCircleIsRedAndLineEndsGreen) {
  TSCircle c;
  c.Centre.SetPos(TPoint3D(40, 60, 0));
  c.Radius = 10;
  c.Selected = 1;
  c.DrawGL();
  TSPoint p(100, 60, 0);
  p.DrawGL();
  DrawMarkFlag = 0;  // no effect on the 3D view
  TSLine line(TSPoint(20, 20, 0), TSPoint(140, 20, 0));
  line.Selected = 1;
  line.DrawGL();
  const QImage img = Read();
  EXPECT_GT(Near(img, 50, 60, 2, kGlRed), 0);
  EXPECT_GE(Near(img, 100, 60, 2, kGlRed), 9);
  EXPECT_GT(Near(img, 80, 20, 1, kGlRed), 0);
  EXPECT_GE(Near(img, 20, 20, 2, kGlGreen) + Near(img, 140, 20, 2, kGlGreen), 4);
}

TEST_F(GLPicture, MeasurementDocumentOfEveryKind) {
  TSolidObj group;
  TDrawScene scene;
  scene.Build(group);
  ASSERT_TRUE(scene.failed.empty()) << scene.failed.front();
  group.GetChild(1)->Selected = 1;
  InitGLFont(QFont("Noto Sans CJK TC", 11));
  group.AxisCursor.GLOrigin = TPoint2D(TDrawScene::kViewX0, TDrawScene::kViewY0);
  group.AxisCursor.GLSize = TPoint2D(TDrawScene::kViewW, TDrawScene::kViewH);
  group.DrawGL();
  glColor3ub(0, 0, 0);
  sink.TextAt(162, 2, 0, "元素 Elements");
  const QImage img = Read();
  ASSERT_TRUE(img.save(QString::fromStdString(ArtefactPath("drawing_gl.png"))));
  EXPECT_EQ(group.AxisCursor.GridStep.x, 10.0f);
  // The selected line red, the plain circle blue, the fitted circle's
  // points green, a grey grid line, the caption in black.
  EXPECT_GT(Near(img, 48, 105, 2, kGlRed), 0);
  EXPECT_GT(Near(img, 64 + 26, 90 + 15, 2, kGlBlue), 0);
  const TPoint3D c3 = TDrawScene::Cell(3);
  EXPECT_GE(Near(img, c3.x + 16 + 11 * std::cos(10 * 3.14159265f / 180),
                 c3.y + 15 + 11 * std::sin(10 * 3.14159265f / 180), 2, kGlGreen),
            9);
  EXPECT_GT(Near(img, 190, 62, 2, qRgb(200, 200, 200)), 0);
  int dark = 0;
  for (int y = Pixel(0, 8).y(); y < Pixel(0, 0).y(); ++y)
    for (int x = Pixel(160, 0).x(); x < kW; ++x) dark += qGray(img.pixel(x, y)) < 100;
  EXPECT_GT(dark, 30);
}

}  // namespace
