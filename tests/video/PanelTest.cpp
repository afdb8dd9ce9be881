/*
 * Drives the video panel through its public calls, with simulated drivers in place of real cards,
 * and checks what reaches the driver, the shared overlay state in Videoproc and the panel's own
 * fields. A replaced factory hands the panel a TSimVideo, which logs its calls and counts its
 * refreshes. Refreshing runs on a thread or a timer, so the tests pump events with RunUntil and
 * RunFor until a count moves. Because the factory and the overlay state are global, each test
 * starts from a restarted state and puts the former factory back.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTimer>
#include <memory>

#include "platform/inifile.h"
#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/QtApp.h"
#include "tests/video/SimVideo.h"
#include "video/VideoCap.h"
#include "video/VideoFactory.h"
#include "video/Videoproc.h"
#include "video/gui/Image.h"
#include "video/gui/VideoThread.h"
#include "video/gui/VideoVCL.h"

namespace {

// The panel creates simulated drivers; the last one made is kept at hand.
class Panel : public ::testing::Test {
protected:
  // The application object must exist before any widget is made, and the factory must be in place
  // before a test connects the panel. The former factory is kept for TearDown and for the test
  // that wants the real drivers.
  void SetUp() override {
    TestApp();
    Videoproc::Restart(3);
    previous = SetVideoFactory([this](tagCardKind kind, TVideoWindow *w, const std::string &name, int) {
      kinds.push_back(kind);
      // The panel destroys the driver on disconnecting, so last is only a borrowed pointer and is
      // valid no longer than the connection.
      last = new TSimVideo(w, name.c_str());
      return last;
    });
    panel = std::make_unique<TVideoVCL>();
    panel->resize(640, 480);
  }
  // The panel goes first: its driver and thread must be finished before the factory and the
  // overlay state are changed under them.
  void TearDown() override {
    panel.reset();
    SetVideoFactory(previous);
    Videoproc::Restart(3);
  }
  // Gives null both when nothing is connected and when the driver is not a simulated one.
  TSimVideo *sim() { return dynamic_cast<TSimVideo *>(panel->GetVideo()); }
  // Sends the event directly, so the panel has handled it when the call returns. A release reports
  // no button as still held, as Qt does for a real one.
  void Mouse(QEvent::Type type, int x, int y, Qt::KeyboardModifiers mods,
             Qt::MouseButton button = Qt::LeftButton) {
    const QPointF p(x, y);
    QMouseEvent e(type, p, panel->mapToGlobal(p), button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), mods);
    QApplication::sendEvent(panel.get(), &e);
  }

  TRecorderHost host;
  TVideoFactory previous;
  std::vector<int> kinds;
  TSimVideo *last = nullptr;
  std::unique_ptr<TVideoVCL> panel;
};

}  // namespace

TEST_F(Panel, NothingConnectsWhileLoadingUntilLoaded) {
  // Between BeginLoading and Loaded the setters only record the wish. Loaded then makes the driver
  // and the thread in one go.
  panel->BeginLoading();
  panel->SetConnected(true);
  panel->SetUseThread(true);
  EXPECT_EQ(panel->GetVideo(), nullptr);
  EXPECT_EQ(panel->Thread(), nullptr);
  panel->Loaded();
  ASSERT_NE(sim(), nullptr);
  ASSERT_NE(panel->Thread(), nullptr);
  EXPECT_FALSE(panel->Thread()->Suspended());
  // Several checks, not just one, show that the thread keeps refreshing.
  EXPECT_TRUE(RunUntil([&] { return sim()->checks > 2; }));
}

TEST_F(Panel, ConnectingConfiguresTheDriverInOrder) {
  panel->Channel = 5;
  panel->SetConnected(true);
  ASSERT_NE(sim(), nullptr);
  // Channel, standard and colour format have to be set before Open, while the overlay calls follow
  // it. Only this beginning of the log is compared, since further calls may come after it.
  const std::vector<std::string> expected = {
      "SetChannel",      "SetInputSource",   "SetColorFormat",    "Open",
      "SetOverlay",      "SetScaled",        "SetRate",           "UpdateWindowSize",
      "SetPreview",      "SetOverlayPen",    "SetOverlayPattern", "SetOverlayCircle",
      "SetOverlayCenter"};
  ASSERT_GE(sim()->calls.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(sim()->calls.begin(), sim()->calls.begin() + expected.size()),
            expected);
  EXPECT_EQ(sim()->Channel, 5);
  TSimVideo *first = sim();
  panel->SetConnected(false);
  EXPECT_EQ(panel->GetVideo(), nullptr);
  EXPECT_TRUE(first != nullptr);
  // The count of living drivers shows that disconnecting destroyed the object and did not merely
  // drop the pointer.
  EXPECT_EQ(TSimVideo::alive, 0);
}

TEST_F(Panel, UnknownCardKindGetsTheCameraAndNoCameraIsSaidOnce) {
  SetVideoFactory(previous);  // the program's drivers
  TTempDir empty;
  // An empty device folder makes the result independent of cameras on the machine running the
  // test.
  const std::string old = VideoCapSetDeviceFolder(empty.path());
  panel->SetCard(static_cast<tagCardKind>(7));
  panel->SetConnected(true);
  // Put back before the checks, so that a failing one can't leave the empty folder to later tests.
  VideoCapSetDeviceFolder(old);
  EXPECT_NE(dynamic_cast<TVideoCap *>(panel->GetVideo()), nullptr);
  EXPECT_EQ(panel->GetVideo()->Opened, 0);
  EXPECT_TRUE(panel->NoDevice());
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_NE(host.boxes[0].text.find("No camera"), std::string::npos);
}

// A driver whose Open failed stays in place: the overlay settings still
// reach it, and nothing refreshes it.
TEST_F(Panel, FailedOpenKeepsTheDriverButDoesNotRefreshIt) {
  SetVideoFactory([this](tagCardKind, TVideoWindow *w, const std::string &, int) {
    last = new TSimVideo(w);
    last->openResult = 0;
    return last;
  });
  panel->SetUseThread(true);
  panel->SetConnected(true);
  ASSERT_EQ(panel->GetVideo(), last);
  EXPECT_TRUE(panel->NoDevice());
  // SetOverlayCenter is the last step of the connecting sequence, so the whole sequence ran in
  // spite of the failed Open.
  EXPECT_EQ(last->calls.back(), "SetOverlayCenter");
  // The thread exists, as UseThread asked for it, but it sleeps because there is no open driver to
  // refresh.
  EXPECT_TRUE(panel->Thread()->Suspended());
  panel->SetConnected(false);
  EXPECT_EQ(TSimVideo::alive, 0);
}

TEST_F(Panel, TimerRefreshShowsTheMovingPicture) {
  panel->SetUseThread(false);
  panel->SetConnected(true);
  ASSERT_NE(panel->Timer(), nullptr);
  EXPECT_TRUE(panel->Timer()->isActive());
  EXPECT_EQ(panel->Timer()->interval(), 50);
  EXPECT_FALSE(panel->GetWorking());
  ASSERT_TRUE(RunUntil([&] { return sim()->checks >= 2; }));
  // The timer fires only while events are processed, so the bar can't move between reading its
  // position and copying the surface.
  const int bar = sim()->barX;
  const QImage shown = panel->Surface();
  EXPECT_GT(qGray(shown.pixel(bar + 2, 100)), 200);
  // The modulo keeps the dark sample inside the 640 columns: a bar at 550 is compared with column
  // 50.
  EXPECT_LT(qGray(shown.pixel((bar + 100) % 600, 100)), 40);
  ASSERT_TRUE(RunUntil([&] { return sim()->barX != bar; }));
}

TEST_F(Panel, PausedThreadWaitsWithoutSpinning) {
  panel->SetUseThread(true);
  panel->SetConnected(true);
  VideoThread *t = panel->Thread();
  ASSERT_TRUE(RunUntil([&] { return sim()->checks > 2; }));
  // Pauses are counted, not switched: two calls need two releases before the thread goes on.
  panel->SetWorking(true);
  panel->SetWorking(true);
  EXPECT_TRUE(panel->GetWorking());
  RunFor(30);  // a round under way ends
  const long rounds = t->Rounds();
  const int checks = sim()->checks;
  RunFor(200);
  // One round more is allowed for a round that was still ending when the count was read.
  EXPECT_LE(t->Rounds(), rounds + 1);  // asleep, not looping
  EXPECT_EQ(sim()->checks, checks);
  panel->SetWorking(false);
  // 2 - 1 = 1, so the thread is still paused here; the next release lets it run.
  EXPECT_EQ(t->PauseCount(), 1);
  panel->SetWorking(false);
  // One release too many must not be stored, otherwise the following pause would have no effect.
  panel->SetWorking(false);  // never below 0
  EXPECT_EQ(t->PauseCount(), 0);
  EXPECT_TRUE(RunUntil([&] { return sim()->checks > checks + 2; }));
}

TEST_F(Panel, WorkCalledInsideARefreshDoesNotWaitForIt) {
  panel->SetUseThread(true);
  panel->SetConnected(true);
  int inside = 0;
  // The callback runs within the refresh itself. If SetWorking(true) waited here for the running
  // refresh to end, it would wait for itself and never return.
  sim()->onCheck = [&] {
    panel->SetWorking(true);  // from within the running refresh
    panel->SetOverlayCenter(300, 200);
    panel->SetWorking(false);
    ++inside;
  };
  // Reaching three shows that the refresh survives the nested pause and goes on afterwards.
  EXPECT_TRUE(RunUntil([&] { return inside >= 3; }));
  EXPECT_EQ(panel->Thread()->PauseCount(), 0);
}

TEST_F(Panel, ConnectDisconnectDestroyRepeatedlyNeverHangs) {
  for (int round = 0; round < 15; ++round) {
    auto p = std::make_unique<TVideoVCL>();
    p->BeginLoading();
    // Every third round uses the timer, the others the thread, so both ways of refreshing are torn
    // down.
    p->UseThread = round % 3 != 2;
    // The fields are set directly, as a form loader would do; nothing happens until Loaded reads
    // them.
    p->Connected = true;
    p->Loaded();
    auto *s = dynamic_cast<TSimVideo *>(p->GetVideo());
    ASSERT_NE(s, nullptr);
    RunUntil([&] { return s->checks > 0; }, 1000);
    p->SetConnected(false);
    p->SetConnected(true);
    // Odd rounds give the new connection a moment to run, while even rounds destroy the panel
    // straight after reconnecting. The two meet the thread in different states.
    if (round % 2) RunFor(5);
    p.reset();  // destroyed while the thread may be waiting on us
  }
  EXPECT_EQ(TSimVideo::alive, 0);
}

TEST_F(Panel, IndexChangeReconnectsOnlyWhenItDiffers) {
  panel->SetConnected(true);
  // Drivers are told apart by serial number, because a new object may get the address of the
  // destroyed one.
  const int first = sim()->serial;
  panel->SetIndex(0);
  EXPECT_EQ(sim()->serial, first);
  panel->SetIndex(2);
  EXPECT_EQ(panel->Index, 2);
  ASSERT_NE(sim(), nullptr);
  EXPECT_NE(sim()->serial, first);
  panel->SetCard(ckTEKCARD);
  // With another card selected the call is ignored, and the index keeps the 2 chosen for the
  // camera.
  panel->SetIndex(4);  // only the camera has an index
  EXPECT_EQ(panel->Index, 2);
}

TEST_F(Panel, ShiftDragMovesTheCentreAndSizesTheCircle) {
  panel->OverlaynCir = 2;
  // The press fixes one end of the drag. The centre is the middle between that point and the
  // mouse, and the radius is half the distance.
  Mouse(QEvent::MouseButtonPress, 100, 100, Qt::ShiftModifier);
  EXPECT_EQ(panel->OverlayCentX, 100);
  Mouse(QEvent::MouseMove, 140, 130, Qt::ShiftModifier);
  // (100 + 140) / 2 = 120 and (100 + 130) / 2 = 115. The half distances 20 and 15 give the radius
  // 25.
  EXPECT_EQ(panel->OverlayCentX, 120);
  EXPECT_EQ(panel->OverlayCentY, 115);
  EXPECT_EQ(panel->OverlayCirR, 25);
  EXPECT_EQ(Videoproc::GetState().RectX, 25);
  Mouse(QEvent::MouseMove, 102, 102, Qt::ShiftModifier);  // 1 pixel diagonally off the centre
  EXPECT_EQ(panel->OverlayCentX, 101);
  // Half the distance is about 1.4 here, yet the radius is 2.
  EXPECT_EQ(panel->OverlayCirR, 2);
  // A release at x = 0 does not end the drag; one inside does.
  Mouse(QEvent::MouseButtonRelease, 0, 50, Qt::ShiftModifier);
  Mouse(QEvent::MouseMove, 140, 130, Qt::ShiftModifier);
  EXPECT_EQ(panel->OverlayCentX, 120);
  Mouse(QEvent::MouseButtonRelease, 140, 130, Qt::ShiftModifier);
  Mouse(QEvent::MouseMove, 200, 200, Qt::ShiftModifier);
  // Had the drag gone on, the centre would now be at (100 + 200) / 2 = 150.
  EXPECT_EQ(panel->OverlayCentX, 120);
  // Presses on the edge change nothing.
  Mouse(QEvent::MouseButtonPress, 0, 80, Qt::ShiftModifier);
  EXPECT_EQ(panel->OverlayCentX, 120);
  int docks = 0;
  QObject::connect(panel.get(), &TVideoVCL::StartDock, [&] { ++docks; });
  Mouse(QEvent::MouseButtonPress, 50, 60, Qt::ControlModifier);
  // A press with Ctrl asks for docking through the signal and leaves the overlay where it was.
  EXPECT_EQ(docks, 1);
  EXPECT_EQ(panel->OverlayCentX, 120);
}

TEST_F(Panel, GrabImageNeedsAnImage) {
  panel->SetConnected(true);
  // The unchanged number of calls shows that without an image the driver is not even asked.
  const std::size_t calls = sim()->calls.size();
  EXPECT_EQ(panel->GrabImage(), 0);
  EXPECT_EQ(sim()->calls.size(), calls);
  TImage image;
  panel->SetImage(&image);
  EXPECT_EQ(panel->GrabImage(), 1);
  ASSERT_FALSE(image.Empty());
  EXPECT_EQ(image.Picture().width, 640);
  EXPECT_TRUE(sim()->Live);  // Preview: scanning again
  {
    // The image is destroyed at the end of this block while the panel still refers to it; the
    // panel must notice, or the next grab would write into a dead object.
    TImage gone;
    panel->SetImage(&gone);
  }
  EXPECT_EQ(panel->GetImage(), nullptr);  // cleared when the image goes
  EXPECT_EQ(panel->GrabImage(), 0);
}

TEST_F(Panel, SettingsRoundTripAndSaveKeepsItConnected) {
  TTempDir dir;
  const std::string file = dir.file("video.ini");
  {
    TIniFile ini(file);
    ini.WriteInteger("Video", "Card", 0);
    ini.WriteInteger("Video", "VFWIndex", 1);
    ini.WriteInteger("Video", "Channel", 5);
    ini.WriteInteger("Video", "SourceFormat", isPAL);
    ini.WriteInteger("Video", "ColorFormat", cfRGB24);
    ini.WriteInteger("Video", "StyleofPattern", opCROSS);
    ini.WriteInteger("Video", "CentX", 250);
    ini.WriteInteger("Video", "CentY", 240);
    ini.WriteInteger("Video", "RectX", 60);
    ini.WriteInteger("Video", "FocusKind", fkVariant);
    ini.WriteBool("Video", "Connected", true);
  }
  // Setting the file name also loads it. As the file says Connected, the driver is made at once
  // with the loaded values.
  panel->SetIniFile(file);
  ASSERT_NE(sim(), nullptr);
  EXPECT_TRUE(panel->Connected);
  EXPECT_EQ(panel->Index, 1);
  EXPECT_EQ(panel->Channel, 5);
  EXPECT_EQ(sim()->Channel, 5);
  EXPECT_EQ(sim()->GetInputSource(), isPAL);
  EXPECT_EQ(sim()->BytePerPixel, 3);
  EXPECT_EQ(panel->OverlayPattern, opCROSS);
  EXPECT_EQ(panel->OverlayCentX, 250);
  EXPECT_EQ(panel->OverlayCirR, 60);
  EXPECT_EQ(panel->GetFocusKind(), fkVariant);

  const int before = sim()->serial;
  TTempDir out;
  panel->SaveIniFile(out.file("saved.ini"), "Video");
  ASSERT_NE(sim(), nullptr);
  EXPECT_TRUE(panel->Connected);
  // A new serial means that saving disconnected the panel and connected it again. Pointers to the
  // driver taken before a save are therefore stale.
  EXPECT_NE(sim()->serial, before);
  TIniFile saved(out.file("saved.ini"));
  // The defaults differ from the expected values, so a key that was not written can't pass
  // unnoticed.
  EXPECT_EQ(saved.ReadInteger("Video", "VFWIndex", -1), 1);
  EXPECT_TRUE(saved.ReadBool("Video", "Connected", false));
  EXPECT_EQ(saved.ReadInteger("Video", "StyleofPattern", -1), opCROSS);
  EXPECT_EQ(saved.ReadInteger("Video", "ColorFormat", -1), cfRGB24);

  panel->SetConnected(false);
  // A file that does not exist is accepted as the name and must not bring about a connection.
  panel->SetIniFile(dir.file("none.ini"));
  EXPECT_EQ(panel->GetIniFile(), dir.file("none.ini"));
  EXPECT_EQ(panel->GetVideo(), nullptr);
}

TEST_F(Panel, SetupSourceReadsTheDriverBack) {
  EXPECT_EQ(panel->SetupSource(), 0);
  panel->SetConnected(true);
  EXPECT_EQ(panel->SetupSource(), 1);
  // These values were never set on the panel: they come from the simulated driver and overwrite
  // the panel's fields.
  EXPECT_EQ(panel->Channel, 3);
  EXPECT_EQ(panel->InputSource, isPAL);
  EXPECT_EQ(panel->VideoColorFormat, cfGray);
}

TEST_F(Panel, EmptyPanelShowsTheOverlay) {
  panel->SetColor(clBlack);
  panel->SetOverlayPattern(opTEN);
  panel->show();
  const QImage img = panel->grab().toImage();
  // The long cross through the centre the first paint sets up.
  EXPECT_EQ(img.pixelColor(320, 100), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(100, 240), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(100, 100), QColor(0, 0, 0));
}

TEST_F(Panel, DriverThatRefreshesItselfGetsNeitherThreadNorTimer) {
  SetVideoFactory([this](tagCardKind, TVideoWindow *w, const std::string &, int) {
    last = new TSimVideo(w);
    last->RefreshItself = true;
    return last;
  });
  panel->SetUseThread(true);
  panel->SetConnected(true);
  // Asking again after connecting must not create a thread either.
  panel->SetUseThread(true);
  EXPECT_EQ(panel->Thread(), nullptr);
  EXPECT_EQ(panel->Timer(), nullptr);
}

// A sensity file saved by the panel brings the overlay back, into the overlay
// state and the panel's own fields; a file that is not one changes nothing.
TEST_F(Panel, SaveAndLoadSensityCarryTheOverlay) {
  TTempDir dir;
  // The overlay is set in the shared state and not through the panel, so SaveSensity has to take
  // it from there.
  Videoproc::SetPen(3, 0, 0x00FF00);
  Videoproc::SetPattern(opCIRCLE);
  Videoproc::SetCenter(200, 150, 640, 480);
  Videoproc::SetCircle(40, 5);
  Videoproc::SetSensity(70, 9);
  const std::string file = dir.file("cursor.sen");
  ASSERT_EQ(panel->SaveSensity(file.c_str()), 1);
  EXPECT_EQ(dir.read("cursor.sen").size(), 57u);

  // Both the shared state and the panel's pattern are reset, so the values found after loading can
  // only come from the file.
  Videoproc::Restart(3);
  panel->SetOverlayPattern(opNO);
  ASSERT_EQ(panel->LoadSensity(file.c_str()), 1);
  const Videoproc::TState s = Videoproc::GetState();
  EXPECT_EQ(s.Pattern, opCIRCLE);
  EXPECT_EQ(s.PenWidth, 3);
  EXPECT_EQ(s.SensityGray, 70);
  EXPECT_EQ(s.SensityLen, 9);
  EXPECT_EQ(panel->GetOverlayPattern(), opCIRCLE);
  EXPECT_EQ(panel->OverlayPen.Width, 3);
  EXPECT_EQ(panel->OverlayPen.Color, 0x00FF00u);
  EXPECT_EQ(panel->OverlayCentX, 200);
  EXPECT_EQ(panel->OverlayCentY, 150);
  EXPECT_EQ(panel->OverlayCirR, s.RectX);  // the file holds no radius: the state's
  EXPECT_EQ(panel->OverlaynCir, 5);

  // One byte less than the 57 of a real file is enough for a refusal, and both copies of the
  // overlay must stay as loaded before.
  dir.write("short.sen", std::string(56, '\0'));
  EXPECT_EQ(panel->LoadSensity(dir.file("short.sen").c_str()), 0);
  EXPECT_EQ(Videoproc::GetState().Pattern, opCIRCLE);
  EXPECT_EQ(panel->OverlayCentX, 200);
  EXPECT_EQ(panel->LoadSensity(dir.file("missing.sen").c_str()), 0);
  EXPECT_EQ(panel->LoadSensity(nullptr), 0);
  EXPECT_EQ(panel->SaveSensity(nullptr), 0);
  EXPECT_EQ(panel->SaveSensity(dir.file("no/such/dir.sen").c_str()), 0);
  EXPECT_EQ(panel->OverlaynCir, 5);
}
