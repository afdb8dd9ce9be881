// The main window's video panel over the simulated Picolo board: docked on
// the picture page at start, dragged out with Ctrl held into a window of its
// own where the picture runs on and the window's commands (grab, setup,
// switching the video off and on around long work) still reach it, then
// dragged back onto the page. On the X display when there is one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QAction>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <functional>

#include "machine/PointsBuf.h"
#include "platform/host.h"
#include "platform/qt/FormKit.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/boards/BoardSim.h"
#include "video/Video.h"
#include "video/gui/Image.h"
#include "video/gui/VideoDock.h"
#include "video/gui/VideoSetupDlg.h"
#include "video/gui/VideoVCL.h"
#include "workspace/gui/DataToolDlg.h"
#include "tests/support/QtApp.h"
#include "tests/support/WindowDrag.h"

namespace {

QApplication &App() {
  return TestApplication("main_window_video_dock_tests", true);
}

bool PumpUntil(const std::function<bool()> &done, int ms = 4000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

// The column of the board's moving white bar in row y of the panel's picture.
int BarAt(TVideoVCL *v, int y) {
  const QImage img = v->Surface();
  if (y >= img.height()) return -1;
  for (int x = 0; x < img.width(); ++x)
    if (img.pixel(x, y) == qRgb(255, 255, 255)) return x;
  return -1;
}

// The picture moves on: the bar is seen at three places.
bool Runs(TVideoVCL *v) {
  std::vector<int> seen;
  return PumpUntil([&] {
    const int x = BarAt(v, 460);
    if (x >= 0 && (seen.empty() || seen.back() != x)) seen.push_back(x);
    return seen.size() >= 3;
  }, 4000);
}


}  // namespace

TEST(MainWindowVideo, ThePanelFloatsOffThePicturePageAndTheCommandsStillReachIt) {
  App();
  TTempDir home;
  setenv("ORBISK_HOME", home.path().c_str(), 1);
  setenv("ORBISK_BOARD_LIBS", ORBISK_TEST_BOARD_DIR, 1);
  home.write("ORBISK.INI", "[Desktop]\nIsUseSetupPasswd=0\n[Video]\nCard=3\nConnected=1\n");
  TRecorderHost host;
  SetHost(&host);
  SetSoundEcho(0);
  TBoardSim sim("libpicolo32.so");
  sim.Reset();
  {
    TDataToolDlg w;
    w.resize(1280, 800);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    PumpUntil([&] { return w.IsIdleDone; }, 3000);
    w.PageControlLeft->setCurrentWidget(w.tabCapVideo);
    TVideoVCL *v = w.Video;
    ASSERT_TRUE(PumpUntil([&] { return v->GetVideo() && v->GetVideo()->Opened; }));
    auto *dock = w.ScrollBox4->findChild<TVideoDock *>();
    ASSERT_NE(dock, nullptr);
    // Docked at every start.
    EXPECT_FALSE(dock->Floating());
    EXPECT_EQ(w.ScrollBox4->widget(), v);
    ASSERT_TRUE(Runs(v));

    // Out with Ctrl held, dropped over the right of the window.
    Drag(w.windowHandle(), v->mapTo(&w, QPoint(100, 100)), QPoint(w.width() - 100, 400),
         Qt::ControlModifier);
    ASSERT_TRUE(PumpUntil([&] { return dock->Floating(); }));
    QWidget *f = dock->FloatWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    EXPECT_EQ(v->window(), f);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(w.ScrollBox4->widget(), nullptr);
    EXPECT_TRUE(Runs(v));

    // The grab command takes a still from the floating panel.
    w.spdGrabClick();
    ASSERT_NE(v->GetImage(), nullptr);
    EXPECT_EQ(v->GetImage()->Picture().width, 640);
    EXPECT_EQ(v->GetImage()->Picture().height, 480);

    // The setup command opens the setup dialog on it.
    bool seen = false;
    std::function<void()> answer = [&] {
      auto *d = qobject_cast<TVideoSetupDlg *>(QApplication::activeModalWidget());
      if (!d) {
        QTimer::singleShot(10, answer);
        return;
      }
      seen = true;
      EXPECT_EQ(d->GetVideo(), v);
      EXPECT_EQ(d->cmbCard->currentIndex(), ckPICOLO);
      EXPECT_TRUE(d->chkConnected->isChecked());
      EXPECT_TRUE(d->BitBtn2->isEnabled());
      d->BitBtn4->click();
    };
    QTimer::singleShot(0, answer);
    w.Action("SetupVideo")->trigger();
    EXPECT_TRUE(seen);

    // Long work switches the video off and on again: it comes back floating.
    const std::size_t starts = sim.Calls("PicoloStart").size();
    TFileDialog::ExecuteHook = [](TFileDialog &) { return false; };
    w.TranDxfExecute();
    TFileDialog::ExecuteHook = nullptr;
    EXPECT_TRUE(v->GetConnected());
    EXPECT_EQ(sim.Calls("PicoloStart").size(), starts + 1);  // a new connection
    EXPECT_TRUE(dock->Floating());
    EXPECT_TRUE(Runs(v));
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
      QDir().mkpath(ORBISK_TEST_OUTPUT_DIR);
      QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral(ORBISK_TEST_OUTPUT_DIR) +
                                                           "/main_window_video_floating.png");
    }

    // Back onto the picture page.
    QWindow *fw = f->windowHandle();
    Drag(fw, QPoint(100, 100), fw->mapFromGlobal(w.ScrollBox4->viewport()->mapToGlobal(QPoint(60, 60))),
         Qt::ControlModifier);
    ASSERT_TRUE(PumpUntil([&] { return !dock->Floating(); }));
    EXPECT_EQ(w.ScrollBox4->widget(), v);
    EXPECT_EQ(v->window(), &w);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Runs(v));
    v->SetConnected(false);
  }
  SetHost(nullptr);
  unsetenv("ORBISK_BOARD_LIBS");
  unsetenv("ORBISK_HOME");
}
