// The 3D page of the main window, which needs an OpenGL context: runs on the
// X display (xvfb-run in ./test.sh), skips without one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <cstdlib>

#include "elements/Solid.h"
#include "machine/PointsBuf.h"
#include "platform/host.h"
#include "platform/strtable.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "workspace/gui/DataToolDlg.h"
#include "workspace/gui/MapImgDocVCL.h"
#include "workspace/gui/OpenGLObj.h"
#include "workspace/document/SolidObjVcl.h"
#include "tests/support/QtApp.h"

namespace {

QApplication &App() {
  return TestApplication("workspace_main_window_gl_tests", true);
}

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
}

// The main window on an X display with OpenGL, in an empty home folder.
class MainWindow3D : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "no X display";
    QOpenGLContext probe;
    if (!probe.create()) GTEST_SKIP() << "no OpenGL here";
    setenv("ORBISK_HOME", home.path().c_str(), 1);
    SetHost(&host);
    SetSoundEcho(0);
  }
  void TearDown() override {
    SetHost(nullptr);
    unsetenv("ORBISK_HOME");
  }
  // A picture of the window among the test's artifacts.
  static void Keep(QWidget &w, const char *name) {
    const char *env = std::getenv("ORBISK_ARTIFACTS");
    const QString dir = env && *env ? QString::fromUtf8(env) : QStringLiteral(ORBISK_TEST_OUTPUT_DIR);
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")));
  }

  TTempDir home;
  TRecorderHost host;
};

TEST_F(MainWindow3D, TheDirectionButtonsTurnTheViewOfThe3DPage) {
  {
    TDataToolDlg w;
    w.resize(1280, 800);
    w.show();
    Pump(200);
    w.Doc->SetInputData(17);  // a sphere of four points
    const float pts[4][3] = {{10, 0, 0}, {-10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    for (const auto &p : pts) SetPositionAndTakePoint(p[0], p[1], p[2]);
    w.Doc->CheckInput(0);
    w.Doc->SetInputData(1);
    w.Doc->PushPoint2D(TPoint2D(3, 4));
    w.Doc->CheckInput(0);
    w.Button("ToolButton8")->click();  // before the page shows
    w.PageControlLeft->setCurrentWidget(w.Tab3D);
    Pump(300);
    ASSERT_NE(w.OpenGLObj1, nullptr);
    EXPECT_EQ(w.OpenGLObj1->SolidObj(), w.SolidObjVcl1);
    EXPECT_EQ(static_cast<int>(w.OpenGLObj1->glFigKind()), 7);
    w.Button("ToolButton15")->click();
    EXPECT_EQ(static_cast<int>(w.OpenGLObj1->glFigKind()), 14);
    Pump(200);
    Keep(w, "main_window_3d");
  }
}

// What the operator sees on the 3D page: the view fills the page above the
// direction bar, and all eighteen buttons show on the bar itself, none
// behind its extension.
TEST_F(MainWindow3D, TheViewFillsThePageAndAllDirectionButtonsShow) {
  {
    TDataToolDlg w;
    w.resize(1280, 800);
    w.show();
    Pump(200);
    w.PageControlLeft->setCurrentWidget(w.Tab3D);
    Pump(300);
    ASSERT_NE(w.OpenGLObj1, nullptr);
    const QRect page = w.Tab3D->rect();
    const QRect view = w.OpenGLObj1->geometry(), bar = w.ToolBar3->geometry();
    EXPECT_TRUE(w.OpenGLObj1->isVisible());
    EXPECT_TRUE(w.ToolBar3->isVisible());
    EXPECT_GT(view.height(), page.height() - bar.height() - 40) << "view " << view.height() << " of " << page.height();
    EXPECT_GT(view.width(), page.width() - 40);
    EXPECT_LE(view.bottom(), bar.top());  // the bar below the view
    EXPECT_GT(bar.bottom(), page.bottom() - 30);
    for (int i = 1; i <= 18; ++i) {
      QToolButton *b = w.Button("ToolButton" + std::to_string(i));
      ASSERT_NE(b, nullptr);
      EXPECT_TRUE(b->isVisible()) << i;
      EXPECT_EQ(b->parentWidget(), w.ToolBar3) << i << " sits in the bar's extension";
      EXPECT_TRUE(w.ToolBar3->rect().contains(b->geometry())) << i;
    }
    for (QToolButton *ext : w.ToolBar3->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
      EXPECT_FALSE(ext->isVisible());
    Keep(w, "main_window_3d_page");
  }
}

}  // namespace
