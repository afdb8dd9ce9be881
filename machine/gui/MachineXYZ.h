// The machine reader component: runs the position input for the main window.
// It owns the polling (a timer, or the polling thread), connects and
// disconnects the counter line and the foot-switch line, publishes the
// position in part coordinates (X, Y, Z and the spherical R, A, AZ), fires one
// OnPositionSet per poll, loads and saves its settings, and opens the
// subsystem's dialogs through hooks. Everything runs on the main thread.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "machine/MachineKind.h"

class QTimer;
class TIniFile;
class TMachineThread;
class TSerialPort;

class TMachineXYZ : public QObject {
  Q_OBJECT
public:
  explicit TMachineXYZ(QObject *owner = nullptr);
  ~TMachineXYZ() override;

  // Form loading: between BeginLoad and Loaded the setters only store
  // (as while the stored properties of a form are read).
  void BeginLoad() { loading_ = true; }
  void Loaded();
  bool Loading() const { return loading_; }
  // A port component is going away.
  void Notification(TSerialPort *component, bool removing);

  void SetComm(TSerialPort *port);
  void SetFootSwitchComm(TSerialPort *port);
  TSerialPort *ComPort() const { return comPort_; }
  TSerialPort *ComPortFootSwitch() const { return comPortFootSwitch_; }

  // ---- connection and polling
  void SetEnabled(bool b);
  bool Enabled() const { return enabled_; }
  void SetConnectedType(bool on);
  virtual void SetUseThread(bool b);
  bool UseThread() const { return useThread_; }
  void SetInterval(int ms);
  int Interval() const { return interval_; }
  void Resume();
  void Suspend();
  void Terminate();
  void SetWorking(bool b);
  bool GetWorking() const;
  int WorkingCount() const { return working_; }
  void Timer(QObject *sender);
  void UpdateCounter(void *sender);
  void MachineXYZRxChar(TSerialPort *sender, int count);
  void FootSwitchRxChar(TSerialPort *sender, int count);
  QTimer *PollTimer() const { return timer_; }
  TMachineThread *PollThread() const { return thread_.get(); }

  // ---- position
  void SetX(float v);
  void SetY(float v);
  void SetZ(float v);
  void SetR(float v);
  void SetA(float v);
  void SetAZ(float v);
  void SetPosition(float x, float y, float z);
  float GetX() const { return x_; }
  float GetY() const { return y_; }
  float GetZ() const { return z_; }
  float GetR() const { return r_; }
  float GetA() const { return a_; }
  float GetAZ() const { return az_; }
  void SetDigNo(int n);
  int DigNo() const { return digNo_; }
  const std::string &DisplayFormat() const { return format_; }

  // ---- kinds
  void SetKind(int kind);
  int GetKind();
  void SetFSKind(int kind);
  int GetFSKind();
  std::string GetName();

  // ---- commands
  void ForceRead();
  void ResetCounter();
  int Setup();
  int KeyInShow();
  int SetLookupTableDlg();
  void ShowRS232Monitor();

  // ---- settings
  void LoadSetupIni(TIniFile *ini, const std::string &section);
  void SaveSetupIni(TIniFile *ini, const std::string &section);
  bool LoadIniFile(const std::string &fileName, const std::string &section);
  bool SaveIniFile(const std::string &fileName, const std::string &section);
  void SetIniFile(const std::string &name);
  const std::string &GetIniFile() const { return iniFile_; }

  // The dialogs of the subsystem, installed by their module: each shows its
  // dialog modally for this component and returns the modal result.
  using TDialogHook = std::function<int(TMachineXYZ *)>;
  static TDialogHook ShowPosSetupDlg;
  static TDialogHook ShowNumDspDlg;
  static TDialogHook ShowMachineLookupDlg;

  // Largest compensation table the settings may hold (the dialog's grid).
  static constexpr int kMaxLookupRows = 3;
  static constexpr int kMaxLookupCols = 199;
  static constexpr int kMaxDigNo = 15;

signals:
  void OnConnected(QObject *sender, bool connected);
  void OnMachineXYZRx(TSerialPort *sender, int inQue);
  void OnFootSwitchRx(TSerialPort *sender, int inQue);
  void OnPositionSet(QObject *sender, float x, float y, float z, float r, float a,
                     const std::string &fmt);

private:
  void Spherical();
  void FromSpherical(float polar);
  bool OpenLine(TCOM *line, TSerialPort *port);
  void DestroyThread();

  TSerialPort *comPort_ = nullptr;
  TSerialPort *comPortFootSwitch_ = nullptr;
  bool enabled_ = false;
  float r_ = 0, a_ = 0, az_ = 90;
  float x_ = 0, y_ = 0, z_ = 0;
  int digNo_ = 4;
  int machineKind_ = 0;
  int footSwitchKind_ = 0;
  std::unique_ptr<TMachineThread> thread_;
  QTimer *timer_ = nullptr;
  QObject *syncContext_ = nullptr;
  bool useThread_ = false;
  int interval_ = 300;
  std::string iniFile_;
  int working_ = 0;
  std::string format_;
  bool loading_ = false;
};
