// The tray component: the tip and its flags, the animation, the clicks, and
// a desktop without notification area.
#include <gtest/gtest.h>

#include <QMenu>
#include <QPixmap>
#include <QWidget>

#include "tests/support/RecorderHost.h"
#include "tests/support/QtApp.h"
#include "workspace/gui/TrayComp.h"

namespace {
// One solid colour per icon lets a test tell from a single pixel which icon is shown.
QIcon Plain(Qt::GlobalColor c) {
  QPixmap p(16, 16);
  p.fill(c);
  return QIcon(p);
}

class TrayCompTest : public ::testing::Test {
protected:
  // Members are constructed in the order of their declaration, so the application has to stay
  // above the tray.
  QApplication &app = TestApp();  // before the tray icon
  TRecorderHost host;
  TTrayComp tray;
};
}  // namespace

TEST_F(TrayCompTest, HintsBelow64CharactersBecomeTheTip) {
  const QString h63(63, QLatin1Char('a')), h64(64, QLatin1Char('b'));
  tray.SetHint(h63);
  EXPECT_EQ(tray.TrayIcon().toolTip(), h63);
  EXPECT_TRUE(tray.Record().Flags & TNotifyIconRecord::kTip);
  // A hint of 64 characters is refused whole, not cut to 63: the earlier hint and its tip both
  // stay.
  tray.SetHint(h64);
  EXPECT_EQ(tray.GetHint(), h63);
  EXPECT_EQ(tray.TrayIcon().toolTip(), h63);
}

TEST_F(TrayCompTest, AnEmptyHintClearsOnlyTheTip) {
  tray.SetHint("Orbisk");
  tray.SetHint("");
  // The comparison is exact: kTip has to be gone while the other two flags remain.
  EXPECT_EQ(tray.Record().Flags, TNotifyIconRecord::kMessage | TNotifyIconRecord::kIcon);
  EXPECT_TRUE(tray.TrayIcon().toolTip().isEmpty());
  // Later updates still carry the icon.
  tray.SetIcons({Plain(Qt::green)});
  EXPECT_FALSE(tray.TrayIcon().icon().isNull());
  EXPECT_EQ(tray.Record().CallbackMessage, 0x464u);
  EXPECT_EQ(tray.Record().Size, 488u);
}

TEST_F(TrayCompTest, ThreeIconsAnimateRoundAndRound) {
  tray.SetIcons({Plain(Qt::red), Plain(Qt::green), Plain(Qt::blue)});
  EXPECT_EQ(tray.GetIconIndex(), 0);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    tray.AnimateTick();
    seen.push_back(tray.GetIconIndex());
  }
  // Each tick moves one icon on and wraps after the last: from 0 to 1, 2 and back to 0, which is
  // why the icon checked next is red again.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(tray.TrayIcon().icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));

  tray.SetInterval(5);
  tray.SetAnimate(true);
  // The timer starts from index 0, so two ticks of its own reach index 2; no AnimateTick is called
  // here.
  EXPECT_TRUE(RunUntil([&] { return tray.GetIconIndex() == 2; }));
  tray.SetAnimate(false);
}

TEST_F(TrayCompTest, ClicksRestoreShowTheMenuAndFireTheirEvents) {
  QWidget form;
  form.showMinimized();
  tray.SetMainForm(&form);
  QMenu menu;
  menu.addAction("Exit");
  tray.SetPopupMenu(&menu);
  tray.PopupMenuOn = arRightClickUp;
  std::vector<std::string> fired;
  tray.OnLButtonDown = [&](TTrayComp *) { fired.push_back("LDown"); };
  tray.OnLButtonDblClick = [&](TTrayComp *) { fired.push_back("LDbl"); };
  tray.OnRButtonUp = [&](TTrayComp *) { fired.push_back("RUp"); };
  tray.OnRestore = [&](TTrayComp *) { fired.push_back("Restore"); };

  // The messages are handed to WndProc directly, so the test needs no real notification area or
  // mouse.
  tray.WndProc(TTrayComp::wmLButtonDown);
  EXPECT_TRUE(form.isMinimized());
  tray.WndProc(TTrayComp::wmLButtonDblClk);  // RestoreOn: the double click
  EXPECT_FALSE(form.isMinimized());
  EXPECT_FALSE(menu.isVisible());
  tray.WndProc(TTrayComp::wmRButtonUp);
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
  tray.WndProc(0x200);  // a mouse move: nothing
  // The order matters too: on the double click OnRestore fires before OnLButtonDblClick. The left
  // clicks leave the menu closed because PopupMenuOn names the right button's release.
  EXPECT_EQ(fired, (std::vector<std::string>{"LDown", "Restore", "LDbl", "RUp"}));
}

TEST_F(TrayCompTest, NoNotificationAreaSaysSoAndEndsTheApplication) {
  if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "this desktop has a notification area";
  int terminated = 0;
  // The hook is shared by all tray components. It is replaced so that the test process is not
  // ended, and put back before the checks so that a failing ASSERT cannot leave it pointing at a
  // dead local.
  auto saved = TTrayComp::TerminateHook;
  TTrayComp::TerminateHook = [&] { ++terminated; };
  tray.SetVisible(true);
  TTrayComp::TerminateHook = saved;
  EXPECT_FALSE(tray.GetVisible());
  EXPECT_EQ(terminated, 1);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Cannot Create System Shell Notification Icon");
  EXPECT_EQ(host.boxes[0].caption, "Application Error");
}
