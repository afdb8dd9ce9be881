/*
 * Turns polled machine data into a published position. In timer mode a tick polls the machine and
 * then calls UpdateCounter; in thread mode the thread calls UpdateCounter through OnDisplay.
 * UpdateCounter copies the position buffer into x_, y_ and z_, derives the spherical values and
 * emits OnPositionSet, while the setters write the other way, into the buffer. Changes of kind and
 * the setup and entry dialogs share one pattern: switch the input off, act under a TWorking pause,
 * then restore the earlier state. The pause is counted, so these calls may nest.
 */
#include "machine/gui/MachineXYZ.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>
#include <filesystem>

#include "foundation/Point3D.h"
#include "machine/Com.h"
#include "machine/MachineThread.h"
#include "machine/PointsBuf.h"
#include "machine/PosBuf.h"
#include "platform/host.h"
#include "platform/inifile.h"
#include "platform/portio.h"
#include "platform/serialport.h"
#include "platform/strtable.h"

namespace {

// Brackets the port I/O layer for the program's life.
struct TIOPortModule {
  TIOPortModule() { IOPortLoad(); }
  ~TIOPortModule() { IOPortFree(); }
};
TIOPortModule IOPortModule;

constexpr double kOneByPi = 0.318309886183790671537767526745028724;

// Replaces the first occurrence only; a text without the key comes back unchanged.
std::string Replace(std::string text, const std::string &key, const std::string &value) {
  const size_t p = text.find(key);
  if (p != std::string::npos) text.replace(p, key.size(), value);
  return text;
}

// RAII pause of the polling.
class TWorking {
public:
  explicit TWorking(TMachineXYZ *m) : m_(m) { m_->SetWorking(true); }
  ~TWorking() { m_->SetWorking(false); }
  TWorking(const TWorking &) = delete;
  TWorking &operator=(const TWorking &) = delete;

private:
  TMachineXYZ *m_;
};

}  // namespace

TMachineXYZ::TDialogHook TMachineXYZ::ShowPosSetupDlg;
TMachineXYZ::TDialogHook TMachineXYZ::ShowNumDspDlg;
TMachineXYZ::TDialogHook TMachineXYZ::ShowMachineLookupDlg;

TMachineXYZ::TMachineXYZ(QObject *owner) : QObject(owner), syncContext_(new QObject(this)) {
  SetDigNo(4);
}

// The order matters: the input is switched off and the thread ended while syncContext_ still
// exists, because the thread's steps are posted to it. As a child object it is deleted only later,
// by the QObject base.
TMachineXYZ::~TMachineXYZ() {
  Terminate();
  DestroyThread();
  delete timer_;
  timer_ = nullptr;
  if (comPort_) comPort_->RemoveRemoveListener(this);
  if (comPortFootSwitch_) comPortFootSwitch_->RemoveRemoveListener(this);
}

// The thread may be blocked on a step queued to this thread. Waiting without processing events
// would leave both sides waiting for each other.
void TMachineXYZ::DestroyThread() {
  if (!thread_) return;
  thread_->Terminate();
  // A step the thread is waiting for is still served while it ends.
  thread_->WaitFor([] { QCoreApplication::processEvents(); });
  thread_.reset();
}

// ---------------------------------------------------------------- life

void TMachineXYZ::Loaded() {
  // Cleared first, because SetUseThread returns early while loading_ is set.
  loading_ = false;
  if (comPort_) {
    comPort_->SetRxHandler(this, [this](TSerialPort *s, int n) { MachineXYZRxChar(s, n); });
    GetMachineCom()->SetComPort(comPort_);
  }
  if (comPortFootSwitch_) {
    comPortFootSwitch_->SetRxHandler(this,
                                     [this](TSerialPort *s, int n) { FootSwitchRxChar(s, n); });
    GetFootSwitchCom()->SetComPort(comPortFootSwitch_);
  }
  SetConnectedType(enabled_);
  SetUseThread(useThread_);
}

void TMachineXYZ::Notification(TSerialPort *component, bool removing) {
  if (!removing || !component) return;
  if (component == comPort_) {
    GetMachineCom()->SetComPort(nullptr);
    SetComm(nullptr);
  } else if (component == comPortFootSwitch_) {
    GetFootSwitchCom()->SetComPort(nullptr);
    SetFootSwitchComm(nullptr);
  }
}

void TMachineXYZ::SetComm(TSerialPort *port) {
  // Listeners are registered under this object, not per role. A port that also serves as the foot
  // switch therefore keeps its listener when only the counter role ends.
  if (comPort_ && comPort_ != port && comPort_ != comPortFootSwitch_)
    comPort_->RemoveRemoveListener(this);
  comPort_ = port;
  if (port)
    port->AddRemoveListener(this, [this](TSerialPort *p) { Notification(p, true); });
}

void TMachineXYZ::SetFootSwitchComm(TSerialPort *port) {
  if (comPortFootSwitch_ && comPortFootSwitch_ != port && comPortFootSwitch_ != comPort_)
    comPortFootSwitch_->RemoveRemoveListener(this);
  comPortFootSwitch_ = port;
  if (port)
    port->AddRemoveListener(this, [this](TSerialPort *p) { Notification(p, true); });
}

// ---------------------------------------------------------------- connecting

void TMachineXYZ::SetEnabled(bool b) {
  if (b == enabled_) return;
  // Set before connecting, because SetConnectedType may put it back to false when a line does not
  // open, and that result must stand.
  enabled_ = b;
  if (!loading_) SetConnectedType(enabled_);
}

bool TMachineXYZ::OpenLine(TCOM *line, TSerialPort *port) {
  if (line->GetComPort() != port) line->SetComPort(port);
  if (line->Open()) return true;
  // One clear message; the input stays off.
  std::string text = LoadStr(9860);
  if (text.empty()) text = "Serial port COM%1 (%2) cannot be opened: %3\nThe position input stays off.";
  // The port number is stored from zero, so a Port of 2 is shown as COM3.
  text = Replace(text, "%1", std::to_string(port->Settings().Port + 1));
  text = Replace(text, "%2", port->DevicePath().empty() ? "-" : port->DevicePath());
  text = Replace(text, "%3", port->LastError());
  ShowErrorBox(text, "Error");
  return false;
}

// Opens or closes the lines and starts or stops the polling to match. If a line fails to open,
// both ports are closed and enabled_ drops to false, so callers must read Enabled() afterwards
// rather than assume that on was reached.
void TMachineXYZ::SetConnectedType(bool on) {
  TWorking w(this);
  if (comPortFootSwitch_ && comPortFootSwitch_->Connected()) comPortFootSwitch_->Close();
  if (on) {
    bool ok = true;
    // NOMACHINE opens no counter line but is no failure: ok stays true, so the foot switch can
    // still be opened and the polling resumed.
    if (GetKind() != NOMACHINE) {
      if (comPort_ && !comPort_->Connected()) ok = OpenLine(GetMachineCom(), comPort_);
      if (ok) {
        SleepMs(200);
        if (comPort_) MachineConnectAxes();
      }
    }
    if (ok && comPortFootSwitch_ && GetFSKind() == fsRS232)
      ok = OpenLine(GetFootSwitchCom(), comPortFootSwitch_);
    if (ok) {
      Resume();
    } else {
      enabled_ = false;
      if (comPort_ && comPort_->Connected()) comPort_->Close();
      if (comPortFootSwitch_ && comPortFootSwitch_->Connected()) comPortFootSwitch_->Close();
    }
  } else {
    // Polling stops before the ports close, with a delay between, so that a round does not meet a
    // port being closed.
    Suspend();
    SleepMs(200);
    if (comPort_ && comPort_->Connected()) comPort_->Close();
    if (comPortFootSwitch_ && comPortFootSwitch_->Connected()) comPortFootSwitch_->Close();
  }
  // Reports enabled_ rather than on, so listeners see false after a failed open. The pause w is
  // still held while they run.
  emit OnConnected(this, enabled_);
}

// Swaps the polling source, removing the old one before the new one is made. During loading the
// choice is only stored, and Loaded calls this again. A new timer is created stopped; Resume
// starts it.
void TMachineXYZ::SetUseThread(bool b) {
  useThread_ = b;
  if (loading_) return;
  if (b) {
    if (timer_) {
      timer_->stop();
      SleepMs(interval_);
      SleepMs(interval_);
      delete timer_;
      timer_ = nullptr;
    }
    if (!thread_) {
      QObject *ctx = syncContext_;
      // The step runs on the thread of syncContext_, so polling and the handlers it calls need no
      // locks of their own against the main thread. The blocking call also keeps the captured
      // reference to step valid until the step has run.
      thread_ = std::make_unique<TMachineThread>(true, [ctx](const std::function<void()> &step) {
        // Inside a long operation that holds the handlers the round is skipped.
        QMetaObject::invokeMethod(ctx, [&step] { if (!HandlersHeld()) step(); }, Qt::BlockingQueuedConnection);
      });
      thread_->OnDisplay = [this](TMachineThread *sender) { UpdateCounter(sender); };
    }
  } else {
    if (thread_) {
      thread_->Terminate();
      SleepMs(interval_);
      DestroyThread();
    }
    if (!timer_) {
      timer_ = new QTimer(this);
      timer_->setInterval(interval_);
      connect(timer_, &QTimer::timeout, this, [this] { Timer(timer_); });
    }
  }
}

// The value is stored as given, but an existing timer gets at least 1 ms: 0 is passed on as 1,
// since a QTimer at 0 fires on every pass of the event loop.
void TMachineXYZ::SetInterval(int ms) {
  interval_ = ms;
  if (timer_) timer_->setInterval(ms < 1 ? 1 : ms);
}

void TMachineXYZ::Resume() {
  if (useThread_) {
    if (thread_ && thread_->Suspended()) thread_->Resume();
  } else if (timer_ && !timer_->isActive()) {
    timer_->start();
  }
}

void TMachineXYZ::Suspend() {
  if (useThread_) {
    if (thread_ && !thread_->Suspended()) thread_->Suspend();
  } else if (timer_ && timer_->isActive()) {
    timer_->stop();
  }
}

// Switches the input off first, which closes the ports, then stops the polling source. The closing
// half-second sleep blocks the caller and is skipped when there is no source to stop.
void TMachineXYZ::Terminate() {
  if (enabled_) SetEnabled(false);
  if (useThread_) {
    if (!thread_) return;
    thread_->Terminate();
  } else {
    if (!timer_) return;
    if (timer_->isActive()) timer_->stop();
  }
  SleepMs(500);
}

// The count is kept here as well as in the thread, so it is also right in timer mode, where no
// thread exists. GetWorking asks the thread whenever there is one.
void TMachineXYZ::SetWorking(bool b) {
  if (thread_) thread_->SetWorking(b);
  if (b)
    ++working_;
  else if (working_ > 0)
    --working_;  // never below zero: one stray release must not stop polling
}

bool TMachineXYZ::GetWorking() const {
  return thread_ ? thread_->GetWorking() : working_ != 0;
}

// A tick that arrives during a pause is dropped, not queued; the next tick reads the position
// afresh. The pause taken here also keeps a tick delivered during the poll from starting a second
// round.
void TMachineXYZ::Timer(QObject *sender) {
  if (GetWorking()) return;
  TWorking w(this);
  MachinePoll();
  UpdateCounter(sender);
}

// ToSpherical gives the radius in x and two angles in radians in y and z. They are stored in
// degrees: 1.5707964 * (1 / pi) * 180 gives 90.
void TMachineXYZ::Spherical() {
  const TPoint3D s = ToSpherical(TPoint3D(x_, y_, z_));
  r_ = s.x;
  a_ = static_cast<float>(s.y * kOneByPi * 180.0);
  az_ = static_cast<float>(s.z * kOneByPi * 180.0);
}

// Reads the position buffer and never writes it, so a round cannot alter the position. The signal
// goes out each time, even when nothing moved; receivers must filter repeats themselves.
void TMachineXYZ::UpdateCounter(void *) {
  const TPoint3D p = PosBufGetPosition();
  x_ = p.x;
  y_ = p.y;
  z_ = p.z;
  Spherical();
  emit OnPositionSet(this, x_, y_, z_, r_, a_, format_);
}

void TMachineXYZ::MachineXYZRxChar(TSerialPort *sender, int count) {
  emit OnMachineXYZRx(sender, count);
}

void TMachineXYZ::FootSwitchRxChar(TSerialPort *sender, int count) {
  emit OnFootSwitchRx(sender, count);
}

// ---------------------------------------------------------------- position

void TMachineXYZ::SetX(float v) {
  if (std::fabs(v - x_) < 0.00001f) return;
  PosBufSetUserAxis(0, v);
  x_ = v;
  Spherical();
}

void TMachineXYZ::SetY(float v) {
  if (std::fabs(v - y_) < 0.00001f) return;
  PosBufSetUserAxis(1, v);
  y_ = v;
  Spherical();
}

void TMachineXYZ::SetZ(float v) {
  if (std::fabs(v - z_) < 0.00001f) return;
  PosBufSetUserAxis(2, v);
  z_ = v;
  Spherical();
}

// Writes the three axes without the threshold test and emits once, after the spherical values
// match, so receivers do not see a half-updated position.
void TMachineXYZ::SetPosition(float x, float y, float z) {
  PosBufSetUserAxis(0, x);
  PosBufSetUserAxis(1, y);
  PosBufSetUserAxis(2, z);
  x_ = x;
  y_ = y;
  z_ = z;
  Spherical();
  emit OnPositionSet(this, x_, y_, z_, r_, a_, format_);
}

// Takes r_ and a_ from the members and the polar angle in radians from the caller. a_ is in
// degrees and converted here, so 90 becomes about 1.5708. The spherical members are not
// recomputed.
void TMachineXYZ::FromSpherical(float polar) {
  const double pi = 3.14159265358979323846;
  const TPoint3D c =
      ToCartesian(TPoint3D(r_, static_cast<float>(a_ * (1.0 / 180.0) * pi), polar));
  PosBufSetMachineAxis(0, c.x);
  PosBufSetMachineAxis(1, c.y);
  PosBufSetMachineAxis(2, c.z);
  x_ = c.x;
  y_ = c.y;
  z_ = c.z;
}

void TMachineXYZ::SetR(float v) {
  if (std::fabs(v - r_) < 0.00001f) return;
  r_ = v;
  // 1.5707964 is pi / 2, a polar angle of 90 degrees, so the point lands in the X-Y plane.
  FromSpherical(1.5707964f);
}

void TMachineXYZ::SetA(float v) {
  if (std::fabs(v - a_) < 0.00001f) return;
  a_ = v;
  FromSpherical(1.5707964f);
}

void TMachineXYZ::SetAZ(float v) {
  az_ = v;
  const double pi = 3.14159265358979323846;
  FromSpherical(static_cast<float>(az_ * (1.0 / 180.0) * pi));
}

// Builds the display format from the number of decimals: 4 gives "##0.0000", 0 or less gives
// "##0.", and 20 is cut to 15 zeros. digNo_ keeps the number as given.
void TMachineXYZ::SetDigNo(int n) {
  digNo_ = n;
  const int zeros = n <= 0 ? 0 : (n > kMaxDigNo ? kMaxDigNo : n);
  format_ = "##0." + std::string(static_cast<size_t>(zeros), '0');
}

// ---------------------------------------------------------------- kinds

void TMachineXYZ::SetKind(int kind) {
  machineKind_ = kind;
  if (loading_) return;
  const bool was = enabled_;
  if (was) SetEnabled(false);
  {
    TWorking w(this);
    MachineSetKind(kind, true);
  }
  if (was) SetEnabled(true);
}

// The selected kind is held outside this object; machineKind_ is a copy refreshed at each call.
int TMachineXYZ::GetKind() {
  TWorking w(this);
  machineKind_ = GetMachineKind();
  return machineKind_;
}

void TMachineXYZ::SetFSKind(int kind) {
  if (kind == footSwitchKind_) return;
  if (kind < fsNone || kind > fsRS232) return;  // not a foot-switch kind
  const bool was = enabled_;
  if (was) SetEnabled(false);
  footSwitchKind_ = kind;
  SetFootSwitchKind(kind);
  if (was) SetEnabled(true);
}

int TMachineXYZ::GetFSKind() {
  TWorking w(this);
  footSwitchKind_ = GetFootSwitchKind();
  return footSwitchKind_;
}

std::string TMachineXYZ::GetName() {
  const char *n = GetMachineKindName(GetKind());
  return n ? n : "";
}

// ---------------------------------------------------------------- commands

void TMachineXYZ::ForceRead() {
  TWorking w(this);
  if (enabled_)
    MachineTrigger();
  else
    TakeMachinePointAndNotify();
}

void TMachineXYZ::ResetCounter() {
  TWorking w(this);
  MachineResetCounter();
}

// The lines are closed while the dialog is open. Afterwards the earlier state is restored in both
// directions: if the input was off, it ends off even if the dialog switched it on. Without an
// installed hook the result is 0.
int TMachineXYZ::Setup() {
  const bool was = enabled_;
  SetEnabled(false);
  int result = 0;
  {
    TWorking w(this);
    if (ShowPosSetupDlg) result = ShowPosSetupDlg(this);
  }
  SetEnabled(was);
  return result;
}

int TMachineXYZ::KeyInShow() {
  const bool was = enabled_;
  if (was) SetEnabled(false);
  int result = 0;
  {
    TWorking w(this);
    if (ShowNumDspDlg) result = ShowNumDspDlg(this);
  }
  if (was) SetEnabled(true);
  return result;
}

// Unlike the other two dialogs, this one leaves the lines open and only pauses the polling.
int TMachineXYZ::SetLookupTableDlg() {
  TWorking w(this);
  return ShowMachineLookupDlg ? ShowMachineLookupDlg(this) : 0;
}

void TMachineXYZ::ShowRS232Monitor() {
  if (TCOM *line = GetMachineCom()) line->ShowMonitor();
}

// ---------------------------------------------------------------- settings

namespace {
// Builds the key of one table cell, such as "NewM(0,2)" for row 0, column 2. Loading and saving
// must share it.
std::string CellKey(const char *m, int r, int c) {
  return std::string(m) + "(" + std::to_string(r) + "," + std::to_string(c) + ")";
}
}  // namespace

// Applies the settings with the input off and switches it on last, so the connection is made with
// the new port, kind and foot-switch values.
void TMachineXYZ::LoadSetupIni(TIniFile *ini, const std::string &section) {
  if (!ini) return;
  TWorking w(this);
  if (enabled_) SetEnabled(false);

  int dig = ini->ReadInteger(section, "FloatDigNo", 4);
  // More than 15 digits falls back to 4 here, whereas SetDigNo alone would cut to 15.
  if (dig > kMaxDigNo) dig = 4;
  SetDigNo(dig);

  const int signs[3] = {ini->ReadInteger(section, "IOXSign", 1),
                        ini->ReadInteger(section, "IOYSign", 1),
                        ini->ReadInteger(section, "IOZSign", 1)};
  PosBufSetAxisSign(signs);

  if (comPort_) LoadComPortIni(comPort_, ini, "RS232");
  if (comPortFootSwitch_) LoadComPortIni(comPortFootSwitch_, ini, "FootSwitchRS232");

  // Only the low byte counts, so 258 is read as 2 before the range check.
  const int kind = ini->ReadInteger(section, "MachineKind", GetMachineKind()) & 0xFF;
  // A kind outside the table keeps the one selected.
  machineKind_ = kind < MAXRS232NO ? kind : GetMachineKind();
  MachineSetKind(machineKind_, false);

  SetFSKind(ini->ReadInteger(section, "FootSwitchKind", GetFootSwitchKind()));

  if (ini->ReadBool("LookupTable", "Enabled", false)) {
    auto size = [&](const char *key, int max) {
      const int v = ini->ReadInteger("LookupTable", key, 0);
      // With a limit of 199 columns, 200 becomes 0 rather than 199: a cut table would pair the
      // wrong cells.
      return v >= 0 && v <= max ? v : 0;  // out of range: no table
    };
    const int oRows = size("OldM Row", kMaxLookupRows), oCols = size("OldM Col", kMaxLookupCols);
    const int nRows = size("NewM Row", kMaxLookupRows), nCols = size("NewM Col", kMaxLookupCols);
    TMatrix measured(oRows, oCols), standard(nRows, nCols);
    for (int r = 0; r < nRows && nCols > 0; ++r)
      for (int c = 0; c < nCols; ++c) standard(r, c) = ini->ReadFloat("LookupTable", CellKey("NewM", r, c), 0);
    for (int r = 0; r < oRows && oCols > 0; ++r)
      for (int c = 0; c < oCols; ++c) measured(r, c) = ini->ReadFloat("LookupTable", CellKey("OldM", r, c), 0);
    PosBufSetLookupTable(measured, standard);
  }

  SetEnabled(ini->ReadBool(section, "Enabled", false));
}

void TMachineXYZ::SaveSetupIni(TIniFile *ini, const std::string &section) {
  if (!ini) return;
  ini->BeginUpdate();
  ini->WriteInteger(section, "FloatDigNo", digNo_);
  ini->WriteBool(section, "Enabled", enabled_);
  ini->WriteInteger(section, "MachineKind", GetKind());
  int signs[3];
  PosBufGetAxisSign(signs);
  ini->WriteInteger(section, "IOXSign", signs[0]);
  ini->WriteInteger(section, "IOYSign", signs[1]);
  ini->WriteInteger(section, "IOZSign", signs[2]);
  ini->WriteInteger(section, "FootSwitchKind", GetFSKind());
  if (comPort_) SaveComPortIni(comPort_, ini, "RS232");
  if (comPortFootSwitch_) SaveComPortIni(comPortFootSwitch_, ini, "FootSwitchRS232");
  // Without a table only the flag is written. Sizes and cells from an earlier save may stay in the
  // file, but loading skips them while the flag is false.
  const bool table = PosBufHasLookupTable();
  ini->WriteBool("LookupTable", "Enabled", table);
  if (table) {
    TMatrix measured, standard;
    PosBufGetLookupTable(measured, standard);
    ini->WriteInteger("LookupTable", "OldM Row", measured.GetRows());
    ini->WriteInteger("LookupTable", "OldM Col", measured.GetCols());
    ini->WriteInteger("LookupTable", "NewM Row", standard.GetRows());
    ini->WriteInteger("LookupTable", "NewM Col", standard.GetCols());
    for (int r = 0; r < standard.GetRows(); ++r)
      for (int c = 0; c < standard.GetCols(); ++c)
        ini->WriteFloat("LookupTable", CellKey("NewM", r, c), standard(r, c));
    for (int r = 0; r < measured.GetRows(); ++r)
      for (int c = 0; c < measured.GetCols(); ++c)
        ini->WriteFloat("LookupTable", CellKey("OldM", r, c), measured(r, c));
  }
  ini->EndUpdate();
}

// Returns true whatever the file holds; absent keys take the defaults given in LoadSetupIni.
bool TMachineXYZ::LoadIniFile(const std::string &fileName, const std::string &section) {
  TIniFile ini(fileName);
  LoadSetupIni(&ini, section);
  return true;
}

bool TMachineXYZ::SaveIniFile(const std::string &fileName, const std::string &section) {
  TIniFile ini(fileName);
  SaveSetupIni(&ini, section);
  return true;
}

// The name is kept even when no such file exists, so it can serve for a later save. The error_code
// form of exists() reports a failure as false instead of throwing.
void TMachineXYZ::SetIniFile(const std::string &name) {
  iniFile_ = name;
  if (loading_ || name.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(name, ec)) return;
  TIniFile ini(name);
  LoadSetupIni(&ini, "MachineXYZ");
}
