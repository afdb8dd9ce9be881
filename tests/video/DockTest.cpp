// The live video panel dragged out of its host with Ctrl held and docked back,
// through the window system's mouse events (on the X display when there is
// one): it floats in a window of its own, goes on showing frames and editing
// its overlay, and is the host's widget again after docking.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "tests/video/SimVideo.h"
#include "video/VideoFactory.h"
#include "video/Videoproc.h"
#include "video/gui/VideoDock.h"
#include "video/gui/VideoVCL.h"
#include "tests/support/QtApp.h"
#include "tests/support/WindowDrag.h"

namespace {

QApplication &App() {
  return TestApplication("video_dock_tests", true);
}

QString Artifacts() {
  const char *env = std::getenv("ORBISK_ARTIFACTS");
  const QString dir = env && *env ? QString::fromUtf8(env) : QDir::currentPath() + "/artifacts";
  QDir().mkpath(dir);
  return dir;
}

// The column of the simulated driver's bright bar in the panel's picture.
int BarColumn(TVideoVCL &panel) {
  const QImage img = panel.Surface();
  const int y = img.height() / 3;  // off the overlay's cross
  for (int x = 0; x < img.width(); ++x)
    if (qGray(img.pixel(x, y)) > 200) return x;
  return -1;
}


class Dock : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    Videoproc::Restart(3);
    previous = SetVideoFactory([](tagCardKind, TVideoWindow *w, const std::string &, int) {
      return new TSimVideo(w);
    });
    main = std::make_unique<QWidget>();
    main->setWindowTitle("host");
    auto *lay = new QHBoxLayout(main.get());
    lay->addWidget(new QLabel("elsewhere"), 1);
    host = new QScrollArea;
    host->setFixedWidth(400);
    lay->addWidget(host);
    panel = new TVideoVCL;
    panel->setObjectName("Video");
    panel->setMinimumSize(640, 480);
    panel->SetUseThread(false);
    host->setWidget(panel);
    dock = new TVideoDock(panel, host);
    main->setGeometry(0, 0, 780, 560);  // within the smallest screen (800 x 600)
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    panel->OverlayPattern = opCROSS;
    panel->OverlayPen.Color = clRed;
    panel->SetConnected(true);
    ASSERT_NE(panel->GetVideo(), nullptr);
  }
  void TearDown() override {
    main.reset();
    SetVideoFactory(previous);
    Videoproc::Restart(3);
  }
  TSimVideo *Sim() { return dynamic_cast<TSimVideo *>(panel->GetVideo()); }
  // The panel's picture moves on (frames keep arriving and are shown).
  bool ShowsFrames() {
    const int checks = Sim()->checks, bar = BarColumn(*panel);
    return RunUntil([&] { return Sim()->checks > checks + 3 && BarColumn(*panel) != bar; }, 2000);
  }
  // A point of the main window left of the host, in the main window (a
  // panel dropped there fits on the screen).
  QPoint Elsewhere() const { return QPoint(150, 200); }
  QPoint InMain(QPoint panelPoint) const { return panel->mapTo(main.get(), panelPoint); }

  TVideoFactory previous;
  std::unique_ptr<QWidget> main;
  QScrollArea *host = nullptr;
  TVideoVCL *panel = nullptr;
  TVideoDock *dock = nullptr;
};

}  // namespace

TEST_F(Dock, ACtrlDragFloatsThePanelWhichShowsItsPictureAndDocksBack) {
  EXPECT_FALSE(dock->Floating());
  ASSERT_TRUE(ShowsFrames());
  QWindow *w = main->windowHandle();
  const QPoint from = InMain(QPoint(100, 100)), to = Elsewhere();
  // While the button is held a frame shows where the panel will go.
  QTest::mousePress(w, Qt::LeftButton, Qt::ControlModifier, from);
  QTest::mouseMove(w, from + QPoint(30, 10));
  QTest::mouseMove(w, to);
  QApplication::processEvents();
  ASSERT_NE(dock->DragFrame(), nullptr);
  EXPECT_TRUE(dock->DragFrame()->isVisible());
  EXPECT_EQ(dock->DragFrame()->geometry(), QRect(main->mapToGlobal(to) - QPoint(100, 100), panel->size()));
  QTest::mouseRelease(w, Qt::LeftButton, {}, to);
  ASSERT_TRUE(RunUntil([&] { return dock->Floating(); }));

  QWidget *f = dock->FloatWindow();
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  EXPECT_TRUE(f->isWindow());
  EXPECT_EQ(panel->window(), f);
  EXPECT_EQ(f->windowTitle(), "Video");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(f->size(), panel->size());
  EXPECT_EQ(host->widget(), nullptr);
  // Dropped where the frame was: the panel's point under the pointer stays.
  EXPECT_TRUE(RunUntil([&] { return panel->mapToGlobal(QPoint(100, 100)) == main->mapToGlobal(to); }))
      << panel->mapToGlobal(QPoint(0, 0)).x() << "," << panel->mapToGlobal(QPoint(0, 0)).y();
  EXPECT_FALSE(dock->DragFrame());

  // Floating, the picture goes on and the overlay is edited as before.
  EXPECT_TRUE(ShowsFrames());
  QTest::mouseClick(f->windowHandle(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 150));
  EXPECT_EQ(panel->OverlayCentX, 200);
  EXPECT_EQ(panel->OverlayCentY, 150);
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    RunFor(200);
    QGuiApplication::primaryScreen()->grabWindow(0).save(Artifacts() + "/video_dock_floating.png");
  }

  // Dragged back over the host, it docks there.
  QWindow *fw = f->windowHandle();
  const QPoint back = fw->mapFromGlobal(host->viewport()->mapToGlobal(QPoint(80, 80)));
  Drag(fw, QPoint(100, 100), back, Qt::ControlModifier);
  ASSERT_TRUE(RunUntil([&] { return !dock->Floating(); }));
  EXPECT_EQ(host->widget(), panel);
  EXPECT_EQ(panel->window(), main.get());
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FALSE(f->isVisible());
  EXPECT_TRUE(ShowsFrames());
}

// Only a drag with Ctrl undocks: a plain drag, a Shift drag (the overlay's
// circle) and a Ctrl click leave the panel where it is.
TEST_F(Dock, OnlyACtrlDragUndocks) {
  QWindow *w = main->windowHandle();
  const QPoint from = InMain(QPoint(100, 100));
  const struct {
    Qt::KeyboardModifiers mods;
    QPoint to;
  } cases[] = {{Qt::NoModifier, Elsewhere()},
               {Qt::ShiftModifier, Elsewhere()},
               {Qt::ControlModifier, from},
               {Qt::ControlModifier | Qt::ShiftModifier, Elsewhere()}};
  for (const auto &c : cases) {
    Drag(w, from, c.to, c.mods);
    RunFor(50);
    EXPECT_FALSE(dock->Floating()) << c.mods;
    EXPECT_EQ(host->widget(), panel);
  }
}

// Closing the floating window puts the panel back into its host.
TEST_F(Dock, ClosingTheFloatingWindowDocksThePanel) {
  dock->Float(main->mapToGlobal(Elsewhere()));
  ASSERT_TRUE(dock->Floating());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dock->FloatWindow()));
  dock->FloatWindow()->close();
  EXPECT_FALSE(dock->Floating());
  EXPECT_EQ(host->widget(), panel);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(ShowsFrames());
}

// A panel dropped near the edge of the screen floats whole on it.
TEST_F(Dock, AFloatingPanelStaysOnTheScreen) {
  const QRect room = main->screen()->availableGeometry();
  for (QPoint at : {room.bottomRight() - QPoint(10, 10), room.topLeft() - QPoint(300, 200)}) {
    dock->Float(at);
    ASSERT_TRUE(dock->Floating());
    ASSERT_TRUE(RunUntil([&] { return dock->FloatWindow()->isVisible(); }));
    const QRect shown(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    EXPECT_TRUE(room.contains(shown)) << shown.x() << "," << shown.y();
  }
  // The host window closes with the panel floating: the panel and its
  // driver go with it.
  main.reset();
  EXPECT_EQ(TSimVideo::alive, 0);
}
