/*
 * Serves the program's host calls from Qt's application-wide event loop, cursor and message boxes.
 * One event filter on the application does the Escape work: the two polling calls raise flags,
 * pump events, then read the count the filter built up meanwhile. Outside those pumps the flags
 * are down and the filter lets events through. Button and icon codes are translated to Qt's on the
 * way in, and the answer back on the way out.
 */
#include "platform/qt/QtHost.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QThread>

// A filter on the application object sees events before their receivers do, so the QApplication
// must exist before the host.
TQtHost::TQtHost() { qApp->installEventFilter(this); }

// qApp is null once the application object is gone, so the host may be destroyed after it.
TQtHost::~TQtHost() {
  if (qApp) qApp->removeEventFilter(this);
}


void TQtHost::ShowMessage(const std::string &text) {
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QStr(text),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

int TQtHost::MessageBox(const std::string &text, const std::string &caption, int buttons,
                        int icon) {
  QMessageBox::Icon qi = QMessageBox::NoIcon;
  switch (icon) {
    case miInformation: qi = QMessageBox::Information; break;
    case miWarning: qi = QMessageBox::Warning; break;
    case miStop: qi = QMessageBox::Critical; break;
    case miQuestion: qi = QMessageBox::Question; break;
    default: break;
  }
  // An unknown button set falls back to a single OK button.
  QMessageBox::StandardButtons b = QMessageBox::Ok;
  switch (buttons) {
    case mbOKCancel: b = QMessageBox::Ok | QMessageBox::Cancel; break;
    case mbYesNo: b = QMessageBox::Yes | QMessageBox::No; break;
    case mbYesNoCancel: b = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case mbAbortRetryIgnore: b = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    case mbRetryCancel: b = QMessageBox::Retry | QMessageBox::Cancel; break;
    default: break;
  }
  QMessageBox box(qi, QStr(caption), QStr(text), b, QApplication::activeWindow());
  switch (box.exec()) {
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Abort: return mrAbort;
    case QMessageBox::Retry: return mrRetry;
    case QMessageBox::Ignore: return mrIgnore;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    default: return mrCancel;  // closed with the window's close button or Escape
  }
}

void TQtHost::Beep(int) { QApplication::beep(); }

void TQtHost::ProcessMessages() { QCoreApplication::processEvents(); }

void TQtHost::Sleep(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

std::uint64_t TQtHost::TickMs() {
  // Started by the first call, which returns about 0; only differences between two values mean
  // something.
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<std::uint64_t>(clock.elapsed());
}

// Qt stacks override cursors, so each call with true needs its own call with false.
void TQtHost::BusyCursor(bool on) {
  if (on)
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QApplication::restoreOverrideCursor();
}

// Handles what is waiting; an Escape key press among it is taken out and
// counted. Presses made while nobody asks are left to the windows.
bool TQtHost::TakeEscapePress() {
  armed_ = true;
  QCoreApplication::processEvents();
  armed_ = false;
  if (escapes_ == 0) return false;
  // Several presses in one pump count as one answer.
  escapes_ = 0;
  return true;
}

// Handles only what is neither a timer nor input: an Escape press is taken,
// other input is held back and posted again afterwards, in its order.
bool TQtHost::PeekEscapePress() {
  armed_ = holding_ = true;
  {
    const THandlersHeld held;
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
  }
  armed_ = holding_ = false;
  auto held = std::move(held_);
  held_.clear();
  // The QPointer is null if the receiver died while its event was held; that event is then freed
  // with the local list. Otherwise release() hands it to Qt, which deletes it after delivery.
  for (auto &h : held)
    if (h.first) QCoreApplication::postEvent(h.first, h.second.release());
  if (escapes_ == 0) return false;
  escapes_ = 0;
  return true;
}

bool TQtHost::eventFilter(QObject *watched, QEvent *event) {
  if (armed_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
    ++escapes_;
    return true;
  }
  if (holding_ && event->isInputEvent()) {
    // Qt still owns the original event, so a clone is kept.
    held_.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
    return true;
  }
  return QObject::eventFilter(watched, event);
}
