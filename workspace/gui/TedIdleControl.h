// Idle-time sharing: every TTedIdleControl with a handler is an outlet of one
// process-wide scheduler (TEntertainer), which runs when the application has
// handled its events. Outlets of priority 0 are called on every idle pass;
// the others take turns, one call per pass, an outlet of priority p being
// called on every p-th turn that reaches it.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

class TTedIdleControl;

// The idle event: the sender and the Done flag (true when the handler needs
// no further idle pass before the next event).
using TIdleEvent = std::function<void(QObject *sender, bool &done)>;

// One outlet: a handler with its switches and turn counter.
struct TTedIdleOutlet {
  TIdleEvent OnIdle;
  bool Enabled = true;
  int Priority = 1;
  int Delay = 0;
  int Counter = 0;
  QObject *Sender = nullptr;
};

class TEntertainer : public QObject {
  Q_OBJECT
public:
  // The scheduler, made on first use; null when none was made.
  static TEntertainer *Instance(bool create = true);
  // Process-wide switch: while off the scheduler is not installed.
  static void SetInstall(bool on);
  static bool GetInstall();
  // Sleep after every idle pass (ms; one value for all outlets).
  static int SlowMotion;

  void Add(TTedIdleOutlet *outlet);
  void Remove(TTedIdleOutlet *outlet);
  int OutletCount() const { return static_cast<int>(outlets_.size()); }
  // Installed as the application's idle handler.
  bool Installed() const { return installed_; }

  // One idle pass: every enabled outlet of priority 0, then the next outlet
  // in turn whose counter reaches its priority. Returns Done: false while a
  // handler called in this pass asked for more idle time.
  bool IdlePass();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TEntertainer();
  void UpdateInstall();
  void RunPass();

  std::vector<TTedIdleOutlet *> outlets_;
  std::size_t turn_ = 0;
  bool installed_ = false;
  bool inPass_ = false;
  QTimer idle_;
};

class TTedIdleControl : public QObject {
  Q_OBJECT
public:
  explicit TTedIdleControl(QObject *owner = nullptr);
  ~TTedIdleControl() override;

  // Setting a handler makes the control an outlet of the scheduler; a null
  // handler takes it out.
  void SetOnIdle(TIdleEvent handler);
  const TIdleEvent &GetOnIdle() const { return outlet_.OnIdle; }
  void SetEnabled(bool on) { outlet_.Enabled = on; }
  bool GetEnabled() const { return outlet_.Enabled; }
  // 0 .. 9999; other values are ignored.
  void SetPriority(int p);
  int GetPriority() const { return outlet_.Priority; }
  // Sleep after each call (ms); negative values are ignored.
  void SetDelay(int ms);
  int GetDelay() const { return outlet_.Delay; }
  static void SetSlowMotion(int ms);
  static int GetSlowMotion() { return TEntertainer::SlowMotion; }

private:
  TTedIdleOutlet outlet_;
};
