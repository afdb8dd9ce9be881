// The application's icon in the notification area of the desktop, with a
// menu, restore on a chosen click, hiding the window while minimised, and
// icon animation.
#pragma once

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdint>
#include <functional>

class QWidget;

enum TTrayCompButtonClick {
  arLeftClick,
  arLeftDblClick,
  arLeftClickUp,
  arRightClick,
  arRightDblClick,
  arRightClickUp,
  arNone
};

// The notification record: what the icon shows. The flags say which parts
// of it are in force.
struct TNotifyIconRecord {
  static constexpr std::uint32_t kMessage = 1, kIcon = 2, kTip = 4;
  static constexpr std::uint32_t kCallbackMessage = 0x400 + 100;
  std::uint32_t Size = 488;
  std::uintptr_t Id = 0;
  std::uint32_t Flags = kMessage | kIcon;
  std::uint32_t CallbackMessage = kCallbackMessage;
  QIcon Icon;
  QString Tip;
};

class TTrayComp : public QObject {
  Q_OBJECT
public:
  // The mouse messages that the callback message carries.
  enum : int {
    wmLButtonDown = 0x201,
    wmLButtonUp = 0x202,
    wmLButtonDblClk = 0x203,
    wmRButtonDown = 0x204,
    wmRButtonUp = 0x205,
    wmRButtonDblClk = 0x206,
  };

  explicit TTrayComp(QObject *owner = nullptr);
  ~TTrayComp() override;

  // The window minimised and restored; by default the application's first
  // top-level window when Visible is set. Its minimising goes through
  // Minimize.
  void SetMainForm(QWidget *form);
  QWidget *GetMainForm() const { return mainForm_; }

  // Shows or removes the icon; when the desktop has no notification area a
  // message box says so and the application is asked to end.
  void SetVisible(bool on);
  bool GetVisible() const { return Visible; }
  // Texts of 64 characters or more are ignored; an empty text clears the
  // tip (only the tip); another becomes the tip.
  void SetHint(const QString &hint);
  QString GetHint() const { return Hint; }
  void SetPopupMenu(QMenu *menu) { PopupMenu = menu; }
  QMenu *GetPopupMenu() const { return PopupMenu; }
  void SetIcons(const QList<QIcon> &icons);
  const QList<QIcon> &GetIcons() const { return Icons; }
  void SetIconIndex(int i);
  int GetIconIndex() const { return IconIndex; }
  void SetInterval(int ms);
  int GetInterval() const { return Interval; }
  void SetAnimate(bool on);
  bool GetAnimate() const { return Animate; }

  bool Hide = true;  // hide the window while minimised
  TTrayCompButtonClick RestoreOn = arLeftDblClick;
  TTrayCompButtonClick PopupMenuOn = arNone;

  std::function<void(TTrayComp *)> OnMinimize, OnRestore;
  std::function<void(TTrayComp *)> OnLButtonDblClick, OnLButtonDown, OnLButtonUp;
  std::function<void(TTrayComp *)> OnRButtonDblClick, OnRButtonDown, OnRButtonUp;

  void Minimize();
  void Restore();
  // The popup menu at the cursor.
  void ShowMenu();
  // Applies the record to the icon shown.
  void Update();
  // The application's icon (or a drawn one) as the icon of the record.
  void SetDefaultIcon();
  void LButtonDown();
  void LButtonUp();
  void LButtonDblClick();
  void RButtonDown();
  void RButtonUp();
  void RButtonDblClick();
  // The callback message with its mouse message.
  void WndProc(int mouseMessage);
  // The end of the session: the icon goes.
  void EndSession();
  // One step of the animation: the next icon of Icons.
  void AnimateTick();

  const TNotifyIconRecord &Record() const { return record_; }
  QSystemTrayIcon &TrayIcon() { return tray_; }
  // Asks the application to end after a failure of the notification area.
  static std::function<void()> TerminateHook;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Clicked(TTrayCompButtonClick which, const std::function<void(TTrayComp *)> &event);
  void Activated(QSystemTrayIcon::ActivationReason reason);

  bool Visible = false;
  QString Hint;
  QPointer<QMenu> PopupMenu;
  QList<QIcon> Icons;
  int IconIndex = 0;
  int Interval = 1000;
  bool Animate = false;

  TNotifyIconRecord record_;
  QSystemTrayIcon tray_;
  QTimer timer_;
  QPointer<QWidget> mainForm_;
};
