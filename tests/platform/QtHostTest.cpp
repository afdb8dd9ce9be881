// The Qt host's Escape press as the long operations and the serial waits see
// it: the press is found before the waiting events reach the windows, and a
// progress step without message processing runs no timer and no handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

#include "foundation/Progress.h"
#include "machine/Com.h"
#include "tests/support/QtPumpHost.h"
#include "tests/support/QtApp.h"

namespace {

QApplication &App() {
  return TestApplication("qthost_tests");
}

void PostKey(QObject *to, int key, const QString &text = QString()) {
  QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
  QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

// A line that never receives anything.
struct TSilentLine : TInputDevice {
  bool IsOpen() override { return true; }
};

class QtHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    edit.show();
    edit.setFocus();
    QCoreApplication::processEvents();
    host.ClearRecord();
  }
  QApplication &app = App();
  QLineEdit edit;
  TQtPumpHost host;
};

}  // namespace

TEST_F(QtHostTest, StepWithoutMessageProcessingSeesEscapeButRunsNothingElse) {
  const TProgressHook saved = ProgressHook;
  ProgressHook.processMessages = 0;
  bool fired = false;
  QTimer poll;  // as the machine poll: a timer that is due
  poll.setSingleShot(true);
  QObject::connect(&poll, &QTimer::timeout, [&] { fired = true; });
  poll.start(1);
  QThread::msleep(5);
  PostKey(&edit, Qt::Key_A, "a");
  PostKey(&edit, Qt::Key_Escape);
  host.Answer(mrNo);
  ProgressBegin("CountTab", 3, 0);
  EXPECT_TRUE(ProgressStep(0, 3));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "ESC press ! Cancel ??");
  EXPECT_FALSE(fired);                     // no timer inside the operation
  EXPECT_EQ(edit.text(), QString());       // the typed key waits
  host.Answer(mrYes);
  PostKey(&edit, Qt::Key_Escape);
  EXPECT_FALSE(ProgressStep(1, 3));
  EXPECT_FALSE(fired);
  ProgressEnd();
  QCoreApplication::processEvents();
  EXPECT_TRUE(fired);
  EXPECT_EQ(edit.text(), QStringLiteral("a"));  // handed on after the operation
  ProgressHook = saved;
}

TEST_F(QtHostTest, SerialWaitsFindEscapeBeforeTheWindowsDo) {
  TSilentLine line;
  PostKey(&edit, Qt::Key_Escape);
  host.Answer(mrYes);
  EXPECT_FALSE(line.WaitChar('Z', 5000));
  ASSERT_GE(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "ESC press ! Read Cancel !");

  host.ClearRecord();
  PostKey(&edit, Qt::Key_Escape);
  host.Answer(mrYes);
  int n = 0;
  EXPECT_FALSE(line.ReadScanf("%d", &n));
  ASSERT_GE(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "ESC press ! Read Cancel !");
}

// Work handed to the main thread still arrives inside such a step, but it can
// tell that the handlers are held and wait for the next round.
TEST_F(QtHostTest, HandedOverWorkSeesTheHandlersHeld) {
  std::vector<bool> seen;
  QMetaObject::invokeMethod(&edit, [&] { seen.push_back(HandlersHeld()); }, Qt::QueuedConnection);
  EXPECT_FALSE(host.PeekEscapePress());
  QMetaObject::invokeMethod(&edit, [&] { seen.push_back(HandlersHeld()); }, Qt::QueuedConnection);
  QCoreApplication::processEvents();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(HandlersHeld());
}
