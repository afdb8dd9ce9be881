#include "workspace/gui/TedIdleControl.h"

#include <QCoreApplication>
#include <algorithm>

#include "platform/host.h"

namespace {
TEntertainer *theEntertainer = nullptr;
bool installSwitch = true;
}  // namespace

int TEntertainer::SlowMotion = 0;

TEntertainer *TEntertainer::Instance(bool create) {
  // Lives to the end of the program, owned by the application once there.
  if (!theEntertainer && create) theEntertainer = new TEntertainer;
  return theEntertainer;
}

void TEntertainer::SetInstall(bool on) {
  installSwitch = on;
  if (theEntertainer) theEntertainer->UpdateInstall();
}

bool TEntertainer::GetInstall() { return installSwitch; }

TEntertainer::TEntertainer() : QObject(QCoreApplication::instance()) {
  idle_.setSingleShot(true);
  idle_.setInterval(0);
  connect(&idle_, &QTimer::timeout, this, &TEntertainer::RunPass);
}

void TEntertainer::Add(TTedIdleOutlet *outlet) {
  if (!outlet || std::find(outlets_.begin(), outlets_.end(), outlet) != outlets_.end()) return;
  outlets_.push_back(outlet);
  UpdateInstall();
}

void TEntertainer::Remove(TTedIdleOutlet *outlet) {
  const auto it = std::find(outlets_.begin(), outlets_.end(), outlet);
  if (it == outlets_.end()) return;
  const std::size_t at = static_cast<std::size_t>(it - outlets_.begin());
  outlets_.erase(it);
  if (turn_ > at) --turn_;
  if (turn_ >= outlets_.size()) turn_ = 0;
  UpdateInstall();
}

void TEntertainer::UpdateInstall() {
  const bool want = installSwitch && !outlets_.empty() && QCoreApplication::instance();
  if (want == installed_) return;
  installed_ = want;
  if (want) {
    QCoreApplication::instance()->installEventFilter(this);
    idle_.start();
  } else {
    QCoreApplication::instance()->removeEventFilter(this);
    idle_.stop();
  }
}

// Every event the application handles (except the scheduler's own) brings an
// idle pass once the queue is through.
bool TEntertainer::eventFilter(QObject *watched, QEvent *event) {
  if (installed_ && !inPass_ && watched != &idle_ && watched != this && event->type() != QEvent::Timer &&
      !idle_.isActive())
    idle_.start();
  return QObject::eventFilter(watched, event);
}

void TEntertainer::RunPass() {
  // A handler that pumps events must not start a pass inside its own.
  if (!installed_ || inPass_) return;
  inPass_ = true;
  const bool done = IdlePass();
  inPass_ = false;
  if (!done && installed_) idle_.start();
}

bool TEntertainer::IdlePass() {
  bool done = true;
  auto call = [&done](TTedIdleOutlet *o) {
    bool d = true;
    o->OnIdle(o->Sender, d);
    if (!d) done = false;
    if (o->Delay > 0) SleepMs(o->Delay);
  };
  // A handler may remove outlets: work on a copy and check each is still there.
  const std::vector<TTedIdleOutlet *> list = outlets_;
  auto present = [this](TTedIdleOutlet *o) {
    return std::find(outlets_.begin(), outlets_.end(), o) != outlets_.end();
  };
  for (TTedIdleOutlet *o : list)
    if (o->Priority == 0 && o->Enabled && o->OnIdle && present(o)) call(o);

  // One turn: from the turn position on, each outlet passed counts; the first
  // whose counter reaches its priority is called.
  const std::size_t n = outlets_.size();
  for (std::size_t k = 0; k < n && !outlets_.empty(); ++k) {
    if (turn_ >= outlets_.size()) turn_ = 0;
    TTedIdleOutlet *o = outlets_[turn_];
    turn_ = (turn_ + 1) % outlets_.size();
    if (o->Priority == 0 || !o->Enabled || !o->OnIdle) continue;
    if (++o->Counter < o->Priority) continue;
    o->Counter = 0;
    call(o);
    break;
  }
  if (SlowMotion > 0) SleepMs(SlowMotion);
  return done;
}

// ---------------------------------------------------------------------------

TTedIdleControl::TTedIdleControl(QObject *owner) : QObject(owner) { outlet_.Sender = this; }

TTedIdleControl::~TTedIdleControl() {
  if (TEntertainer *e = TEntertainer::Instance(false)) e->Remove(&outlet_);
}

void TTedIdleControl::SetOnIdle(TIdleEvent handler) {
  outlet_.OnIdle = std::move(handler);
  if (outlet_.OnIdle)
    TEntertainer::Instance()->Add(&outlet_);
  else if (TEntertainer *e = TEntertainer::Instance(false))
    e->Remove(&outlet_);
}

void TTedIdleControl::SetPriority(int p) {
  if (p < 0 || p > 9999) return;
  outlet_.Priority = p;
}

void TTedIdleControl::SetDelay(int ms) {
  if (ms >= 0) outlet_.Delay = ms;
}

void TTedIdleControl::SetSlowMotion(int ms) {
  if (ms >= 0) TEntertainer::SlowMotion = ms;
}
