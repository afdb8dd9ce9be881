// The 3D view over an element document: presets, turning by the mouse, the
// background colour, the box fitted to the document, its picture saved and
// printed. Rendered in a real OpenGL widget; skipped where no OpenGL context
// can be had.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPrinter>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "elements/Solid.h"
#include "elements/SolidObj.h"
#include "foundation/Transform.h"
#include "machine/PointsBuf.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "workspace/gui/OpenGLObj.h"
#include "workspace/document/SolidObjVcl.h"
#include "tests/support/QtApp.h"

namespace {

// QOpenGLWidget needs a real window system: the X server of xvfb-run.
QApplication &App() {
  return TestApplication("view3d_tests", true);
}

void Line(TSolidObj &doc, TPoint3D a, TPoint3D b) {
  Points3DBuf.Add(a);
  Points3DBuf.Add(b);
  ASSERT_NE(doc.InputSolid(stLine, 0), nullptr);
}

double MaxDiff(const TMatrix &a, const TMatrix &b) {
  double d = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) d = std::max(d, std::fabs(a(i, j) - b(i, j)));
  return d;
}
bool SameMatrix(const TMatrix &a, const TMatrix &b, double tol = 1e-5) { return MaxDiff(a, b) <= tol; }

// The bounding box of the pixels that are not the background.
QRect Drawn(const QImage &img, QRgb background) {
  QRect r;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) r |= QRect(x, y, 1, 1);
  return r;
}

class View3D : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    view = std::make_unique<TOpenGLObj>();
    view->resize(200, 200);
    view->SetColor(Qt::white);
    view->SetColorUsedForBackground(true);
    view->SetSolidObj(&docVcl);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X display";
    view->show();
    if (view->GetOpenGLBmp().isNull() || !view->context() || !view->context()->isValid())
      GTEST_SKIP() << "no OpenGL here";
  }
  void DragPath(const std::vector<QPoint> &path, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, path.front(), view->mapToGlobal(path.front()), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(view.get(), &press);
    for (size_t i = 1; i < path.size(); ++i) {
      QMouseEvent move(QEvent::MouseMove, path[i], view->mapToGlobal(path[i]), Qt::NoButton, button, Qt::NoModifier);
      QApplication::sendEvent(view.get(), &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, path.back(), view->mapToGlobal(path.back()), button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &release);
  }
  void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) { DragPath({from, to}, button); }
  TRecorderHost host;
  TSolidObjVcl docVcl;
  std::unique_ptr<TOpenGLObj> view;
};

TEST_F(View3D, PresetsSetTheTransposedRotationAndFgMaxChangesNothing) {
  view->SetFigKind(Top);
  EXPECT_TRUE(SameMatrix(view->ViewMatrix(), GetFigKindMatrix(Top).Transpose()));
  view->SetFigKind(fgMax);
  EXPECT_EQ(view->glFigKind(), Top);
  EXPECT_TRUE(SameMatrix(view->ViewMatrix(), GetFigKindMatrix(Top).Transpose()));
}

TEST_F(View3D, DraggingTurnsOneDegreePerPixel) {
  struct Case {
    QPoint to;
    int steps;
    TPoint3D axis;
    float degrees;
  } cases[] = {
      {{110, 100}, 1, {0, 1, 0}, 10},       // 10 px right in one move
      {{110, 100}, 10, {0, 1, 0}, 10},      // ten moves of 1 px
      {{103, 104}, 1, {0.8f, 0.6f, 0}, 5},  // 3 right, 4 down
  };
  for (const Case &c : cases) {
    view->SetFigKind(Front);
    const TMatrix start = view->ViewMatrix();
    // One press, then the moves of equal steps to the end point, one release.
    std::vector<QPoint> path{QPoint(100, 100)};
    const QPoint step = (c.to - QPoint(100, 100)) / c.steps;  // whole pixels in every case
    for (int i = 1; i <= c.steps; ++i) path.push_back(QPoint(100, 100) + step * i);
    DragPath(path);
    const TMatrix want = start * RotateAxisMatrix(c.axis, static_cast<float>(c.degrees * M_PI / 180)).Transpose();
    EXPECT_TRUE(SameMatrix(view->ViewMatrix(), want)) << c.degrees << " degrees, " << c.steps << " steps, off by " << MaxDiff(view->ViewMatrix(), want);
  }
  // The right button does not turn.
  view->SetFigKind(Front);
  Drag({100, 100}, {150, 100}, Qt::RightButton);
  EXPECT_TRUE(SameMatrix(view->ViewMatrix(), GetFigKindMatrix(Front).Transpose()));
}

TEST_F(View3D, TheDocumentIsSeenFromThePresetAndAfterTurning) {
  Line(*docVcl.GetObj(), {0, 0, 0}, {20, 0, 0});
  Line(*docVcl.GetObj(), {0, 0, 0}, {0, 0, 20});
  view->SetFigKind(Front);
  const QImage front = view->GetOpenGLBmp();
  const QRect f = Drawn(front, qRgb(255, 255, 255));
  ASSERT_TRUE(f.isValid());
  view->SetFigKind(Top);
  const QRect t = Drawn(view->GetOpenGLBmp(), qRgb(255, 255, 255));
  ASSERT_TRUE(t.isValid());
  // One preset sees the z line end-on, the other sees it standing out.
  EXPECT_GT(std::abs(t.height() - f.height()), 20);
  view->SetFigKind(Front);
  Drag({100, 100}, {130, 100});  // 30 degrees about y: the x line shortens, the z line shows
  const QRect turned = Drawn(view->GetOpenGLBmp(), qRgb(255, 255, 255));
  EXPECT_LT(turned.width(), f.width() - 5);
  const char *artifacts = std::getenv("ORBISK_ARTIFACTS");
  const std::filesystem::path out = artifacts ? artifacts : std::filesystem::current_path();
  front.save(QString::fromStdString((out / "view3d_front.png").string()));
}

TEST_F(View3D, BackgroundStaysWhiteAndEmptyOrOnePointDocumentsDrawSafely) {
  for (int i = 0; i < 3; ++i) {
    const QImage img = view->GetOpenGLBmp();
    EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu) << "paint " << i;
    EXPECT_FALSE(Drawn(img, qRgb(255, 255, 255)).isValid());  // empty document: background only
    EXPECT_EQ(view->Color(), QColor(Qt::white));
  }
  // Two points at one place: a box of finite size, no invalid projection.
  Points3DBuf.Add(TPoint3D(5, 5, 0));
  ASSERT_NE(docVcl.GetObj()->InputSolid(stPoint, 0), nullptr);
  Points3DBuf.Add(TPoint3D(5, 5, 0));
  ASSERT_NE(docVcl.GetObj()->InputSolid(stPoint, 0), nullptr);
  view->GetOpenGLBmp();
  EXPECT_TRUE(std::isfinite(view->BoxHalfWidth()) && view->BoxHalfWidth() > 0);
  // A wide panel: the box follows the width, the viewport the panel.
  view->resize(300, 100);
  const QImage wide = view->GetOpenGLBmp();
  EXPECT_EQ(wide.size(), QSize(300, 100));
  EXPECT_FLOAT_EQ(view->BoxHalfWidth(), 3 * view->BoxHalfHeight());
  const QRect d = Drawn(wide, qRgb(255, 255, 255));
  ASSERT_TRUE(d.isValid());
  EXPECT_NEAR(d.center().x(), 150, 3);
  EXPECT_NEAR(d.center().y(), 50, 3);
}

TEST_F(View3D, SavedAsJpegOrBmpByTheExtensionAndPrinted) {
  TTempDir dir;
  auto head = [&](const std::string &name) {
    std::ifstream in(dir.file(name), std::ios::binary);
    char b[2] = {0, 0};
    in.read(b, 2);
    return std::string(b, 2);
  };
  ASSERT_TRUE(view->SaveToFile(dir.file("a.JPEG")));
  EXPECT_EQ(head("a.JPEG"), "\xFF\xD8");
  ASSERT_TRUE(view->SaveToFile(dir.file("b.jpg")));
  EXPECT_EQ(head("b.jpg"), "\xFF\xD8");
  ASSERT_TRUE(view->SaveToFile(dir.file("c.png")));
  EXPECT_EQ(head("c.png"), "BM");

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir.file("view.pdf")));
  EXPECT_TRUE(view->Print(printer));
  EXPECT_GT(std::filesystem::file_size(dir.file("view.pdf")), 500u);
}

TEST(View3DPrint, PrintRectRules) {
  App();
  TOpenGLObj view;
  view.SetPixelsPerInch(96);
  view.SetPrintScale(ps_NONE);
  EXPECT_EQ(view.PrintRect(200, 100, {4000, 6000}, 600, 600), QRect(0, 0, 200, 100));
  view.SetPrintScale(ps_PROPORTIONAL);  // the screen size on paper
  EXPECT_EQ(view.PrintRect(192, 96, {4000, 6000}, 600, 600), QRect(0, 0, 1200, 600));
  view.SetPrintScale(ps_PRINT_TO_FIT);
  EXPECT_EQ(view.PrintRect(200, 100, {4000, 6000}, 600, 600), QRect(0, 0, 4000, 2000));  // held by the width
  EXPECT_EQ(view.PrintRect(100, 400, {4000, 6000}, 600, 600), QRect(0, 0, 1500, 6000));  // held by the height
  EXPECT_EQ(view.PrintRect(0, 100, {4000, 6000}, 600, 600), QRect());
  view.SetPixelsPerInch(20);  // refused: 1 to 35
  EXPECT_EQ(view.PixelsPerInch(), 96);
  view.SetGLFlags(GLFlag(f_SUPPORT_GDI) | GLFlag(f_DOUBLEBUFFER));  // refused
  EXPECT_EQ(view.GLFlags(), GLFlag(f_DOUBLEBUFFER) | GLFlag(f_DRAW_TO_WINDOW) | GLFlag(f_SUPPORT_OPENGL));
  view.SetGLColorBits(300);  // ignored
  EXPECT_EQ(view.GLColorBits(), 32);
}

}  // namespace
