// The board input dialogs, and the live video panel driving each grabber
// board through the video setup dialog with the simulated libraries: the
// board's picture with the overlay over it, and one message when the
// library is missing. Each case saves a picture of the panel.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "tests/support/RecorderHost.h"
#include "tests/support/TempDir.h"
#include "tests/support/boards/BoardSim.h"
#include "tests/support/QtApp.h"
#include "video/Videoproc.h"
#include "video/boards/IV400.h"
#include "video/boards/PV100Card.h"
#include "video/boards/PicoloCard.h"
#include "video/boards/PicoloEZ.h"
#include "video/gui/IV400SrcWin.h"
#include "video/gui/PicoloWin.h"
#include "video/gui/SensityDlg.h"
#include "video/gui/VideoSetupDlg.h"
#include "video/gui/VideoVCL.h"

namespace {

QString Artifacts() {
  const char *env = std::getenv("ORBISK_ARTIFACTS");
  const QString dir = env && *env ? QString::fromUtf8(env) : QDir::currentPath() + "/artifacts";
  QDir().mkpath(dir);
  return dir;
}

// A driver that only records what the dialogs set.
class TSetterVideo : public TVideo {
public:
  TSetterVideo() : TVideo(nullptr, nullptr) {}
  int SetChannel(int c) override {
    calls.push_back("SetChannel " + std::to_string(c));
    return TVideo::SetChannel(c);
  }
  void SetInputSource(tagInputSource s) override {
    calls.push_back("SetInputSource " + std::to_string(s));
    TVideo::SetInputSource(s);
  }
  void SetColorFormat(tagColorFormat f) override {
    calls.push_back("SetColorFormat " + std::to_string(f));
    TVideo::SetColorFormat(f);
  }
  std::vector<std::string> calls;
};

QStringList Items(TRadioGroup *g) {
  QStringList out;
  for (int i = 0; i < g->Count(); ++i) out << g->Button(i)->text();
  return out;
}

}  // namespace

TEST(BoardDialogs, IV400ChannelDialogSelectsAtOnce) {
  TestApp();
  TSetterVideo video;
  video.Channel = 1;
  BoardDialogExecHook = [](QDialog &d) {
    auto &dlg = static_cast<TIV400SrcDlg &>(d);
    EXPECT_EQ(dlg.RadioGroup1->ItemIndex(), 1);  // the driver's channel
    dlg.RadioGroup1->Button(3)->click();
    dlg.grab().save(Artifacts() + "/IV400SrcDlg.png");
    return 1;
  };
  EXPECT_EQ(ShowBoardDialogQt(video, bdIV400Source), 1);
  BoardDialogExecHook = nullptr;
  ASSERT_TRUE(IV400SrcDlg);
  EXPECT_EQ(IV400SrcDlg->windowTitle(), QStringLiteral("頻道設定"));
  EXPECT_EQ(IV400SrcDlg->RadioGroup1->title(), "Channel");
  EXPECT_EQ(Items(IV400SrcDlg->RadioGroup1),
            QStringList({"Red         0", "Green      1", "Blue        2", "SVideo     3",
                         "Current     4", "SVideo2   5"}));
  EXPECT_EQ(video.calls.back(), "SetChannel 3");
  EXPECT_EQ(video.Channel, 3);
  // Unbound, a click does nothing.
  IV400SrcDlg->Video = nullptr;
  IV400SrcDlg->RadioGroup1->Button(0)->click();
  EXPECT_EQ(video.Channel, 3);
}

TEST(BoardDialogs, PicoloDialogShowsTheDriverAndAppliesEachChoice) {
  TestApp();
  TSetterVideo video;
  video.Channel = 2;
  video.InputSource = isPAL;
  video.ColorFormat = cfRGB24;
  BoardDialogExecHook = [](QDialog &d) {
    auto &dlg = static_cast<TPicoloDlg &>(d);
    EXPECT_EQ(dlg.RadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(dlg.RadioGroup2->ItemIndex(), isPAL);
    EXPECT_EQ(dlg.RadioGroup3->ItemIndex(), cfRGB24);
    dlg.grab().save(Artifacts() + "/PicoloDlg.png");
    return 1;
  };
  EXPECT_EQ(ShowBoardDialogQt(video, bdPicolo), 1);
  BoardDialogExecHook = nullptr;
  ASSERT_TRUE(PicoloDlg);
  EXPECT_EQ(PicoloDlg->windowTitle(), QStringLiteral("頻道設定"));
  EXPECT_EQ(Items(PicoloDlg->RadioGroup1),
            QStringList({"None   0", "SVideo MiniDin4 1", "BNC 2", "Video 2 DB9    3",
                         "Video 3 DB9    4", "SVideo DB9   5", "None           6",
                         "Luma MiniDin4 7"}));
  EXPECT_EQ(Items(PicoloDlg->RadioGroup2), QStringList({"RS170", "NTSC", "PAL"}));
  EXPECT_EQ(Items(PicoloDlg->RadioGroup3), QStringList({"Gray", "RGB24", "RGB32"}));
  video.calls.clear();
  PicoloDlg->RadioGroup3->Button(0)->click();
  PicoloDlg->RadioGroup2->Button(1)->click();
  PicoloDlg->RadioGroup1->Button(7)->click();
  EXPECT_EQ(video.calls,
            (std::vector<std::string>{"SetColorFormat 0", "SetInputSource 1", "SetChannel 7"}));
}

namespace {

// The panel with the program's drivers over the simulated libraries.
class BoardPanel : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    TestApp();
    ::setenv("ORBISK_BOARD_LIBS", BoardSimFolder().c_str(), 1);
    ::setenv("ORBISK_HOME", home.path().c_str(), 1);
    Videoproc::Restart(7);
    TPicoloEZModule::Instance().Unload();
    TPicoloModule::Instance().Unload();
    panel = std::make_unique<TVideoVCL>();
    panel->resize(640, 480);
    panel->show();
    panel->SetUseThread(false);
    panel->OverlayPen.Color = clRed;
    panel->OverlayPattern = opCIRCLE;
    panel->OverlayCentX = 320;
    panel->OverlayCentY = 240;
    panel->OverlayCirR = 120;
    panel->OverlaynCir = 3;
    panel->Channel = 1;
    panel->SetFocusKind(fkVariant);
  }
  void TearDown() override {
    panel.reset();
    TPicoloEZModule::Instance().Unload();
    TPicoloModule::Instance().Unload();
    Videoproc::Restart(7);
  }
  // Chooses the card kind in the video setup and connects.
  void Choose(int kind) {
    TVideoSetupDlg dlg;
    dlg.SetVideo(panel.get());
    dlg.chkConnected->setChecked(false);
    dlg.cmbCard->setCurrentIndex(kind);
    dlg.cmbCardChange();
    EXPECT_EQ(panel->Card, kind);
    dlg.chkConnected->setChecked(true);
  }
  static const char *LibraryFile(int kind) {
    switch (kind) {
      case ckTEKCARD: return "libtekdci32.so";
      case ckIV400: return "libIV4DLLNT.so";
      case ckPICOLO: return "libpicolo32.so";
      default: return "libBL32.so";
    }
  }

  TTempDir home;
  TRecorderHost host;
  std::unique_ptr<TVideoVCL> panel;
};

// Pixels within 8 of a colour in each channel (a board's colour conversion
// may round).
int Count(const QImage &img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb p = img.pixel(x, y);
      n += std::abs(qRed(p) - qRed(colour)) <= 8 && std::abs(qGreen(p) - qGreen(colour)) <= 8 &&
           std::abs(qBlue(p) - qBlue(colour)) <= 8;
    }
  return n;
}

}  // namespace

TEST_P(BoardPanel, ShowsTheBoardsPictureWithTheOverlay) {
  const int kind = GetParam();
  TBoardSim sim(LibraryFile(kind));
  sim.Reset();
  Choose(kind);
  TVideo *d = panel->GetVideo();
  ASSERT_NE(d, nullptr);
  switch (kind) {
    case ckTEKCARD: EXPECT_NE(dynamic_cast<PV100Card *>(d), nullptr); break;
    case ckIV400: EXPECT_NE(dynamic_cast<TIV400 *>(d), nullptr); break;
    case ckPICOLO: EXPECT_NE(dynamic_cast<TPicoloCard *>(d), nullptr); break;
    default: EXPECT_NE(dynamic_cast<TPicoloEZ *>(d), nullptr); break;
  }
  EXPECT_EQ(d->Opened, 1);
  EXPECT_EQ(d->RefreshItself, kind == ckPICOLO || kind == ckPICOLOEZ);
  EXPECT_EQ(panel->Timer() != nullptr && panel->Timer()->isActive(), !d->RefreshItself);
  // Frames arrive (on the library's thread or through the panel's timer).
  QImage shot;
  const QRgb bar2 = qRgb(192, 192, 0);  // the second colour bar (yellow)
  // and the overlay's circles and cross in the pen colour over them.
  EXPECT_TRUE(RunUntil([&] {
    shot = panel->Surface();
    return shot.width() >= 640 && Count(shot.copy(0, 0, 640, 100), bar2) > 1000 &&
           Count(shot, qRgb(255, 0, 0)) > 200;
  }, 5000));
  panel->grab().save(Artifacts() + QString("/BoardPanel_%1.png").arg(kind));
  if (kind == ckIV400) {  // the key shows the board's video, not magenta
    EXPECT_LT(Count(shot.copy(0, 0, 639, 479), qRgb(255, 0, 255)), 50);
  }
  host.RunPosted();
  EXPECT_EQ(host.Notices(), 0) << (host.boxes.empty() ? "" : host.boxes[0].text);
  panel->SetConnected(false);
  EXPECT_EQ(panel->GetVideo(), nullptr);
  EXPECT_EQ(sim.Faults(), "");
}

TEST_P(BoardPanel, AMissingLibraryIsOneMessageAndThePanelGoesOn) {
  const int kind = GetParam();
  TTempDir empty;
  ::setenv("ORBISK_BOARD_LIBS", empty.path().c_str(), 1);
  Choose(kind);
  ASSERT_NE(panel->GetVideo(), nullptr);  // kept, not open
  EXPECT_EQ(panel->GetVideo()->Opened, 0);
  EXPECT_TRUE(panel->NoDevice());
  RunFor(150);
  host.RunPosted();
  ASSERT_EQ(host.Notices(), 1);
  EXPECT_NE(host.boxes[0].text.find("LoadLibrary"), std::string::npos);
  panel->grab().save(Artifacts() + QString("/BoardPanel_%1_nolibrary.png").arg(kind));
  panel->SetConnected(false);
}

namespace {
// How many circles of the pen colour (red) are drawn round (cx, cy): pixels
// off the cross's row and column, grouped by their distance from the centre.
int Circles(const QImage &img, int cx, int cy) {
  std::vector<int> at(400, 0);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (std::abs(x - cx) <= 3 || std::abs(y - cy) <= 3) continue;
      const QRgb p = img.pixel(x, y);
      if (qRed(p) < 247 || qGreen(p) > 8 || qBlue(p) > 8) continue;
      const int d = static_cast<int>(std::lround(std::hypot(x - cx, y - cy)));
      if (d >= 10 && d < 400) ++at[static_cast<std::size_t>(d)];
    }
  int circles = 0;
  for (std::size_t d = 1; d < at.size(); ++d) circles += at[d] >= 8 && at[d - 1] < 8 && (d < 2 || at[d - 2] < 8);
  return circles;
}
}  // namespace

// Three circles are three circles on every board (the TEK board's mask is
// its pattern; it is not drawn once more over it).
TEST_P(BoardPanel, EachPatternIsDrawnOnce) {
  const int kind = GetParam();
  TBoardSim sim(LibraryFile(kind));
  sim.Reset();
  Choose(kind);
  ASSERT_NE(panel->GetVideo(), nullptr);
  ASSERT_EQ(panel->GetVideo()->Opened, 1);
  const Videoproc::TState s = Videoproc::GetState();
  int circles = 0;
  QImage shot;
  RunUntil([&] {
    shot = panel->Surface();
    circles = Circles(shot, s.CentX, s.CentY);
    return circles >= 3;
  }, 3000);
  RunFor(200);  // a few more frames: nothing is added later
  shot = panel->Surface();
  EXPECT_EQ(Circles(shot, s.CentX, s.CentY), 3);
  shot.save(Artifacts() + QString("/BoardPanel_%1_circles.png").arg(kind));
  panel->SetConnected(false);
}

// Choosing "No" in the sensitivity dialog takes the pattern off the live
// picture at once, the TEK board's mask included.
TEST_P(BoardPanel, ChoosingNoPatternClearsThePicture) {
  const int kind = GetParam();
  TBoardSim sim(LibraryFile(kind));
  sim.Reset();
  Choose(kind);
  ASSERT_NE(panel->GetVideo(), nullptr);
  const QRgb red = qRgb(255, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return Count(panel->Surface(), red) > 200; }, 3000));
  if (kind == ckTEKCARD) {
    EXPECT_EQ(sim.Get("usermask"), 1);
  }
  TSensityDlg dlg;
  dlg.SetVideo(panel.get());
  dlg.cmbPattern->setCurrentIndex(opNO);
  emit dlg.cmbPattern->activated(opNO);
  // (The IV-400's key fills all but the last column and row.)
  EXPECT_TRUE(RunUntil([&] {
    const QImage shot = panel->Surface();
    return Count(shot.copy(0, 0, shot.width() - 1, shot.height() - 1), red) == 0;
  }, 3000));
  if (kind == ckTEKCARD) {
    EXPECT_EQ(sim.Get("usermask"), 0);
  }
  panel->grab().save(Artifacts() + QString("/BoardPanel_%1_nopattern.png").arg(kind));
  panel->SetConnected(false);
  EXPECT_EQ(sim.Faults(), "");
}

namespace {
std::string CardName(const ::testing::TestParamInfo<int> &info) {
  static const char *const names[] = {"", "Tek", "IV400", "Picolo", "PicoloEZ"};
  return names[info.param];
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(Cards, BoardPanel,
                         ::testing::Values(int(ckTEKCARD), int(ckIV400), int(ckPICOLO),
                                           int(ckPICOLOEZ)),
                         CardName);

namespace {
// The Picolo boards' dialog choosing a video standard.
int g_standard = isNTSC;
int ChooseStandard(QDialog &d) {
  static_cast<TPicoloDlg &>(d).RadioGroup2->Button(g_standard)->click();
  return 1;
}

// The column of the moving white bar in row y (-1 when none).
int BarAt(const QImage &img, int y) {
  if (y >= img.height()) return -1;
  for (int x = 0; x < img.width(); ++x)
    if (img.pixel(x, y) == qRgb(255, 255, 255)) return x;
  return -1;
}

class PicoloPanel : public BoardPanel {};
}  // namespace

// A new video standard while connected: the buffers and the display take the
// standard's frame size (the simulated boards: PAL 768 x 576, NTSC 640 x 480)
// and the picture goes on moving.
TEST_P(PicoloPanel, AnotherStandardKeepsThePictureRunning) {
  const int kind = GetParam();
  TBoardSim sim(LibraryFile(kind));
  sim.Reset();
  Choose(kind);
  ASSERT_NE(panel->GetVideo(), nullptr);
  ASSERT_EQ(panel->GetVideo()->Opened, 1);
  const struct {
    int standard, width, height;
  } cases[] = {{isPAL, 768, 576}, {isNTSC, 640, 480}};
  for (const auto &c : cases) {
    g_standard = c.standard;
    BoardDialogExecHook = ChooseStandard;
    EXPECT_EQ(panel->SetupSource(), 1);
    BoardDialogExecHook = nullptr;
    EXPECT_EQ(panel->InputSource, c.standard);
    TVideo *d = panel->GetVideo();
    EXPECT_EQ(d->Width, c.width) << c.standard;
    EXPECT_EQ(d->Height, c.height) << c.standard;
    EXPECT_TRUE(RunUntil([&] { return panel->width() == c.width && panel->height() == c.height; }, 1000))
        << panel->width() << " x " << panel->height();
    // The bar moves near the bottom of the new frame size: frames fill the
    // new buffers and are shown whole.
    const int row = c.height - 20;
    std::vector<int> seen;
    EXPECT_TRUE(RunUntil([&] {
      const int x = BarAt(panel->Surface(), row);
      if (x >= 0 && (seen.empty() || seen.back() != x)) seen.push_back(x);
      return seen.size() >= 3;
    }, 3000)) << c.standard;
    const QImage shot = panel->Surface();
    shot.save(Artifacts() + QString("/BoardPanel_%1_standard%2.png").arg(kind).arg(c.standard));
  }
  host.RunPosted();
  EXPECT_EQ(host.Notices(), 0) << (host.boxes.empty() ? "" : host.boxes[0].text);
  panel->SetConnected(false);
  EXPECT_EQ(sim.Faults(), "");
}

INSTANTIATE_TEST_SUITE_P(Picolos, PicoloPanel, ::testing::Values(int(ckPICOLO), int(ckPICOLOEZ)),
                         CardName);
