// The splash: shipped picture and sound copied into the home folder, shown
// centred for its time, texts hidden when empty, input to other windows
// ignored while it shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdlib>

#include "platform/files.h"
#include "tests/support/TempDir.h"
#include "workspace/gui/Logo.h"

namespace {

// Shows the splash from a temporary home folder and looks at it through OnShowing, which runs
// while the dialog is up. The dialog is gone once Loaded or Show returns, so the hooks copy what
// they see into locals that are checked afterwards. Loaded is the path that is tested against
// Enabled, while Show is called directly for the picture cases.
void App() {
  static int argc = 1;
  static char name[] = "splash_tests";
  static char *argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

class Splash : public ::testing::Test {
protected:
  void SetUp() override {
    App();
    setenv("ORBISK_HOME", home.path().c_str(), 1);
    logo.FileName = "desktop.bmp";
    logo.WavName = "Head.wav";
    logo.Enabled = true;
  }
  // Runs before the members are destroyed, so the variable never names a folder already deleted.
  void TearDown() override { unsetenv("ORBISK_HOME"); }
  TTempDir home;
  TLogo logo;
};

TEST_F(Splash, DisabledShowsNothing) {
  logo.Enabled = false;
  bool shown = false;
  logo.OnShowing = [&](THeadDlg *) { shown = true; };
  logo.Loaded();
  EXPECT_FALSE(shown);
  EXPECT_FALSE(FileExists(home.file("desktop.bmp")));
}

TEST_F(Splash, ShippedPictureAndSoundForItsTimeWithInputIgnored) {
  QPushButton other(QStringLiteral("other"));
  other.show();
  int clicks = 0;
  QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
  QSize picture;
  bool textsHidden = false, sound = false;
  logo.OnShowing = [&](THeadDlg *d) {
    picture = d->Image1->pixmap().size();
    textsHidden = !d->txtVer->isVisible() && !d->txtProductID->isVisible() && !d->txtDescript->isVisible();
    sound = d->SoundPlayed;
    // Sent while the splash is up; the button must not count it.
    QTest::mouseClick(&other, Qt::LeftButton);
  };
  QElapsedTimer t;
  t.start();
  logo.Loaded();
  EXPECT_GE(t.elapsed(), 1500);
  EXPECT_EQ(HeadDlg, nullptr);
  EXPECT_EQ(picture, QSize(480, 270));
  EXPECT_TRUE(textsHidden);
  EXPECT_TRUE(sound);
  EXPECT_EQ(clicks, 0);  // the main window under construction saw no input
  EXPECT_TRUE(FileExists(home.file("desktop.bmp")));
  EXPECT_TRUE(FileExists(home.file("Head.wav")));
  // The same click after the splash must count, which proves that the earlier zero came from the
  // blocking and not from an unconnected button.
  QTest::mouseClick(&other, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Splash, APictureOfTheComponentWinsAndAMissingFileShowsNone) {
  QImage own(40, 30, QImage::Format_RGB32);
  own.fill(Qt::green);
  logo.SetPicture(&own);
  // Shortens the showing, as the duration is not under test here.
  logo.DurationMs = 50;
  logo.VerShow = true;
  logo.VerMsg = "5.0";
  QSize picture;
  bool ver = false;
  logo.OnShowing = [&](THeadDlg *d) {
    picture = d->Image1->pixmap().size();
    ver = d->txtVer->isVisible() && d->txtVer->text() == QStringLiteral("5.0");
  };
  logo.Show();
  EXPECT_EQ(picture, QSize(40, 30));
  EXPECT_TRUE(ver);
  EXPECT_FALSE(FileExists(home.file("desktop.bmp")));  // not read, so not copied

  // With its own picture cleared, the component falls back to FileName, and no such file exists.
  logo.SetPicture(nullptr);
  logo.FileName = "none.bmp";
  logo.Show();
  EXPECT_TRUE(picture.isEmpty() || picture == QSize(40, 30));
  logo.OnShowing = [&](THeadDlg *d) { picture = d->Image1->pixmap().size(); };
  logo.Show();
  // A label without a picture has a null pixmap of size 0 x 0, which counts as empty.
  EXPECT_TRUE(picture.isEmpty());
}

}  // namespace
