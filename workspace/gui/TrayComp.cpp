/*
 * Keeps a tray icon in step with a main window and turns clicks on the icon into actions. Setters
 * store their value in a record, and Update copies that record to the Qt icon. Activations pass
 * through WndProc and the button methods to Clicked, which restores the window, opens the menu or
 * calls the handler. An event filter on the main window sends its minimising through Minimize,
 * which hides the window only while the icon is visible.
 */
#include "workspace/gui/TrayComp.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include "platform/host.h"

std::function<void()> TTrayComp::TerminateHook = [] { QCoreApplication::quit(); };

TTrayComp::TTrayComp(QObject *owner) : QObject(owner) {
  record_.Id = reinterpret_cast<std::uintptr_t>(this);
  SetDefaultIcon();
  timer_.setInterval(Interval);
  connect(&timer_, &QTimer::timeout, this, &TTrayComp::AnimateTick);
  connect(&tray_, &QSystemTrayIcon::activated, this, &TTrayComp::Activated);
  // A plain QCoreApplication has no session signal, so the cast yields null and nothing is
  // connected.
  if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::commitDataRequest, this, [this] { EndSession(); });
}

TTrayComp::~TTrayComp() {
  timer_.stop();
  tray_.hide();
  if (mainForm_) mainForm_->removeEventFilter(this);
}

void TTrayComp::SetMainForm(QWidget *form) {
  // The old window loses its filter first, so one window at most is watched; a null form ends the
  // watching.
  if (mainForm_) mainForm_->removeEventFilter(this);
  mainForm_ = form;
  if (mainForm_) mainForm_->installEventFilter(this);
}

void TTrayComp::SetDefaultIcon() {
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setBrush(QColor(0, 90, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 14, 14);
    icon = QIcon(pm);
  }
  record_.Icon = icon;
}

// A part whose flag is off is cleared on the icon, not left at its last value.
void TTrayComp::Update() {
  tray_.setIcon((record_.Flags & TNotifyIconRecord::kIcon) ? record_.Icon : QIcon());
  tray_.setToolTip((record_.Flags & TNotifyIconRecord::kTip) ? record_.Tip : QString());
}

void TTrayComp::SetVisible(bool on) {
  if (on == Visible) return;
  if (on) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
      // Visible is still false here, so a later call can try again.
      MessageBox("Cannot Create System Shell Notification Icon", "Application Error", mbOK, miStop);
      if (TerminateHook) TerminateHook();
      return;
    }
    Visible = true;
    Update();
    tray_.show();
    // A form set earlier is kept. The type test passes over dialogs, popups and tool tips.
    if (!mainForm_) {
      const auto tops = QApplication::topLevelWidgets();
      for (QWidget *w : tops)
        if (w->windowType() == Qt::Window) {
          SetMainForm(w);
          break;
        }
    }
  } else {
    tray_.hide();
    Visible = false;
  }
}

void TTrayComp::SetHint(const QString &hint) {
  // A text of 64 or more is dropped whole, not cut, and the previous hint stays; 63 is the longest
  // accepted.
  if (hint.size() >= 64) return;
  Hint = hint;
  record_.Tip = hint;
  // An empty hint drops the tip alone; icon and message stay in force.
  if (hint.isEmpty())
    record_.Flags &= ~TNotifyIconRecord::kTip;
  else
    record_.Flags |= TNotifyIconRecord::kTip;
  Update();
}

void TTrayComp::SetIcons(const QList<QIcon> &icons) {
  Icons = icons;
  // Index 4 with a new list of 3 icons falls back to 0. An empty list leaves the last icon
  // showing.
  if (IconIndex >= Icons.size()) IconIndex = 0;
  if (!Icons.isEmpty()) {
    record_.Icon = Icons[IconIndex];
    Update();
  }
}

void TTrayComp::SetIconIndex(int i) {
  // While the list is empty any index from 0 up is stored; SetIcons checks it against the list
  // later.
  if (i < 0 || (!Icons.isEmpty() && i >= Icons.size())) return;
  IconIndex = i;
  if (!Icons.isEmpty()) {
    record_.Icon = Icons[IconIndex];
    Update();
  }
}

void TTrayComp::SetInterval(int ms) {
  if (ms < 1) return;
  Interval = ms;
  timer_.setInterval(ms);
}

void TTrayComp::SetAnimate(bool on) {
  Animate = on;
  if (on)
    timer_.start();
  else
    timer_.stop();
}

void TTrayComp::AnimateTick() {
  if (Icons.isEmpty()) return;
  // With 3 icons the index runs 0, 1, 2, 0.
  IconIndex = IconIndex + 1 < Icons.size() ? IconIndex + 1 : 0;
  record_.Icon = Icons[IconIndex];
  Update();
}

void TTrayComp::Minimize() {
  if (mainForm_) {
    if (!mainForm_->isMinimized()) mainForm_->showMinimized();
    // Without a visible icon the window stays merely minimised, as the user would have no icon to
    // restore it from.
    if (Hide && Visible) mainForm_->hide();
  }
  if (OnMinimize) OnMinimize(this);
}

void TTrayComp::Restore() {
  if (mainForm_) {
    mainForm_->showNormal();
    if (Hide && Visible) {
      mainForm_->show();
      mainForm_->raise();
      mainForm_->activateWindow();
    }
  }
  if (OnRestore) OnRestore(this);
}

void TTrayComp::ShowMenu() {
  if (PopupMenu) PopupMenu->popup(QCursor::pos());
}

void TTrayComp::Clicked(TTrayCompButtonClick which, const std::function<void(TTrayComp *)> &event) {
  // The handler comes last, so it finds the window already restored. The menu's popup does not
  // block, so the handler runs while the menu is still open.
  if (RestoreOn == which) Restore();
  if (PopupMenuOn == which) ShowMenu();
  if (event) event(this);
}

void TTrayComp::LButtonDown() { Clicked(arLeftClick, OnLButtonDown); }
void TTrayComp::LButtonUp() { Clicked(arLeftClickUp, OnLButtonUp); }
void TTrayComp::LButtonDblClick() { Clicked(arLeftDblClick, OnLButtonDblClick); }
void TTrayComp::RButtonDown() { Clicked(arRightClick, OnRButtonDown); }
void TTrayComp::RButtonUp() { Clicked(arRightClickUp, OnRButtonUp); }
void TTrayComp::RButtonDblClick() { Clicked(arRightDblClick, OnRButtonDblClick); }

void TTrayComp::WndProc(int mouseMessage) {
  switch (mouseMessage) {
    case wmLButtonDown: LButtonDown(); break;
    case wmLButtonUp: LButtonUp(); break;
    case wmLButtonDblClk: LButtonDblClick(); break;
    case wmRButtonDown: RButtonDown(); break;
    case wmRButtonUp: RButtonUp(); break;
    case wmRButtonDblClk: RButtonDblClick(); break;
    default: break;
  }
}

void TTrayComp::Activated(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      // Qt reports a click as one activation, so press and release are both replayed; settings for
      // either one then work.
      WndProc(wmLButtonDown);
      WndProc(wmLButtonUp);
      break;
    case QSystemTrayIcon::DoubleClick: WndProc(wmLButtonDblClk); break;
    case QSystemTrayIcon::Context:
      WndProc(wmRButtonDown);
      WndProc(wmRButtonUp);
      break;
    default: break;
  }
}

void TTrayComp::EndSession() {
  tray_.hide();
  // With Visible off, a later Minimize no longer hides the window.
  Visible = false;
}

bool TTrayComp::eventFilter(QObject *watched, QEvent *event) {
  // A window already hidden is skipped, so its state changes do not run Minimize again.
  if (watched == mainForm_ && event->type() == QEvent::WindowStateChange && mainForm_->isMinimized() &&
      !mainForm_->isHidden())
    Minimize();
  return QObject::eventFilter(watched, event);
}
