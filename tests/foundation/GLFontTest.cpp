/*
 * Draws text with an OpenGL bitmap font into an offscreen framebuffer and counts the lit pixels.
 * The fixture makes a context and a projection of one unit per pixel for each test, so text
 * positions read as pixel columns. Tests set up the font, draw, then check where pixels appear and
 * that the list base is back at 0. Where no context can be made, the tests are skipped.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <memory>

#include "foundation/gui/GLFont.h"

namespace {

// Qt keeps references to argc and argv, so they must live as long as the application object.
int argc = 1;
char arg0[] = "test";
char *argv[] = {arg0, nullptr};

// A compatibility-profile context rendering into a 200 x 60 framebuffer.
// The application is made before any surface and lives for the whole run.
void EnsureApp() {
  if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
}

struct GLScene : ::testing::Test {
  std::unique_ptr<QOffscreenSurface> surfaceHolder;
  std::unique_ptr<QOpenGLContext> contextHolder;
  std::unique_ptr<QOpenGLFramebufferObject> fbo;

  void SetUp() override {
    EnsureApp();
    QSurfaceFormat fmt;
    // Matrix modes and display lists do not exist in a core profile.
    fmt.setProfile(QSurfaceFormat::CompatibilityProfile);
    fmt.setVersion(2, 1);
    surfaceHolder = std::make_unique<QOffscreenSurface>();
    contextHolder = std::make_unique<QOpenGLContext>();
    QOpenGLContext &context = *contextHolder;
    QOffscreenSurface &surface = *surfaceHolder;
    context.setFormat(fmt);
    surface.setFormat(fmt);
    surface.create();
    // A skip here leaves fbo null and the test body does not run, but TearDown still does.
    if (!context.create() || !context.makeCurrent(&surface)) GTEST_SKIP() << "no OpenGL here";
    fbo = std::make_unique<QOpenGLFramebufferObject>(200, 60);
    fbo->bind();
    glViewport(0, 0, 200, 60);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 200, 0, 60, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Clear();
  }
  void TearDown() override {
    // The font's lists and the framebuffer are freed while their context is current, before the
    // context and then its surface go.
    if (contextHolder && contextHolder->isValid() && QOpenGLContext::currentContext()) {
      FreeGLFont();
      fbo.reset();
      contextHolder->doneCurrent();
    }
    contextHolder.reset();
    surfaceHolder.reset();
  }
  void Clear() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Lit pixels in the columns [x0, x1).
  int Lit(int x0 = 0, int x1 = 200) {
    glFinish();
    const QImage img = fbo->toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = x0; x < x1 && x < img.width(); ++x)
        if (qRed(img.pixel(x, y)) > 128) ++n;
    return n;
  }
};

}  // namespace

TEST_F(GLScene, FreeBeforeInitAndEmptyTextDoNothing) {
  EXPECT_EQ(FreeGLFont(), 1);
  EXPECT_EQ(GLFontListBase(), 0u);
  QFont font("Sans", 14);
  InitGLFont(font);
  ASSERT_NE(GLFontListBase(), 0u);
  glColor3f(1, 1, 1);
  GLTextAt(5, 20, 0, "");
  // Starting from -1, a 0 afterwards proves that the query wrote it.
  GLint listBase = -1;
  glGetIntegerv(GL_LIST_BASE, &listBase);
  EXPECT_EQ(listBase, 0);
  EXPECT_EQ(Lit(), 0);
}

TEST_F(GLScene, TextIsDrawnAtTheRasterPosition) {
  InitGLFont(QFont("Sans", 14));
  glColor3f(1, 1, 1);
  GLTextAt(110, 20, 0, "AB");
  // Text placed at column 110 must leave the columns before 105 dark.
  EXPECT_EQ(Lit(0, 105), 0);
  EXPECT_GT(Lit(105, 200), 20);
  GLint listBase = -1;
  glGetIntegerv(GL_LIST_BASE, &listBase);
  EXPECT_EQ(listBase, 0);
}

TEST_F(GLScene, ChineseAndBig5Texts) {
  InitGLFont(QFont("Noto Sans CJK TC", 14));
  glColor3f(1, 1, 1);
  GLTextAt(5, 20, 0, "錯誤");
  const int chinese = Lit();
  EXPECT_GT(chinese, 20);
  // Otherwise the pixels of the first text would satisfy the next count.
  Clear();
  // Bytes that are not UTF-8 (Big5 "合格") are drawn byte by byte.
  GLTextAt(5, 20, 0, "\xA6\x58\xAE\xE6");
  EXPECT_GT(Lit(), 0);
  FreeGLFont();
  EXPECT_EQ(GLFontListBase(), 0u);
}
