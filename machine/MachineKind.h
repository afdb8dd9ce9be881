// The counter module: the 72 machine kinds (a constant table of display
// names, serial settings and read / connect / request handlers), the selected
// kind, the connect probes, one poll of the counter and the foot switch,
// pedal presses and forced reads, and the counter reset.
#pragma once

#include <cstdint>

#include "foundation/Unit.h"

class TCOM;

enum tagMachineKind {
  NOMACHINE, MUTUOYO, MUTUOYO12, MUTUOYO34, SONY, ACURITE, NIKON, RVCOUNTER, RVCOUNTER2,
  MICROTECNICA, PLOVEN, PLOVEN2, DELTRONIC, QC2000, QC20002, MPC5DELTRONIC, NIKON2,
  QC2000NIKON, QC2000NIKON2, MUTUOYOKS, MUTUOYOKS2, MUTUOYOMF, MUTUOYOMF2, ARPRECISION,
  MICROVUQ16, QD2100, RV7000, RV70002, OLYMPUS, KORVELXY, KORVELYZ, KORVELXZ, HEIDENHAIN,
  NIKONSC112NEW, NIKONSC112NEW2, NIKONSC212NEW, NIKONSC213NEW2, QCII, SONYTOPCON,
  HEIDENHAIN2, MICROVUQ16NEW, MICROVUQ16NEW2, FAGUR, QC2000NEWXY, QC2000NEWXY2,
  FIBERCOMPUTER, ES_5, VAQ12001, FAGORXY, FAGORYZ, FAGORXZ, COUNTERCARD, ES_5_3AXIS, ES_5XY,
  ES_5YZ, ES_5XZ, QD2100XZ, QD3000XZu05, QD3000XZu01, QD3000u05, QD3000u01, NIKONSC213NEW,
  QD3000STA, QD3000STAu05, QD3000u02, QD3000STAu02, OLYMPUS3D, VAQ12001STA, MUTUOYOMF3D,
  MUTUOYOMF3D2, QC2000NEW3D, QC2000NEW3D2,
  MAXRS232NO
};
static_assert(MAXRS232NO == 72);

enum tagFootSwitchKind { fsNone, fsCard, fsRS232 };

using TMachineReadFunc = void (*)();
using TMachineConnectFunc = bool (*)(int axis);
using TMachineRequestFunc = void (*)();

struct TMachineKindInfo {
  std::uint8_t IsStatic;  // 1: every complete reading is a point
  const char *Name;
  int Kind;
  int BaudRate;
  int Parity;     // 0 none, 1 even
  int DataBits;
  int StopBits;
  int FlowMode;   // 0..4
  TMachineReadFunc Read;        // none: the kind reads nothing
  TMachineConnectFunc Connect;  // none: MachineFlushConnect
  TMachineRequestFunc Request;  // none: nothing to send
};

// 72 rows indexed by tagMachineKind, then a row of zeros.
extern const TMachineKindInfo MachineKindTable[MAXRS232NO + 1];

// ---- module state (main thread)
extern std::uint8_t CurMachineKind;
extern std::uint8_t CurMachineStatic;
extern TMachineReadFunc CurMachineRead;
extern TMachineRequestFunc CurMachineRequest;
// A request went out and its reply is awaited (see MarkRequestSent).
extern bool RequestSent;
// Host tick at which RequestSent was last set.
extern std::uint64_t RequestSentTick;
// Which of X, Y, Z answered when the input was connected.
extern bool AxisPresent[3];
extern std::uint8_t CurFootSwitchKind;
extern bool MachinePollBusy;

using TLengthUnitHook = void (*)(tagUnit unit);
// Set by the main window; called when a counter reports its length unit.
extern TLengthUnitHook LengthUnitHook;

extern TCOM MachineCom;
extern TCOM FootSwitchCom;

// ---- kinds
// The row of a kind 0..71 (the zero row for any other value).
const TMachineKindInfo &GetMachineKindInfo(int kind);
// Display name; nullptr above 71.
const char *GetMachineKindName(int kind);
int GetMachineKind();
int GetFootSwitchKind();
void SetFootSwitchKind(int kind);
TCOM *GetMachineCom();
TCOM *GetFootSwitchCom();
void MachineSelectKind(int kind);
// Selects a kind 0..71 (others keep the selection) and, with applySettings,
// sets the counter line up with the row's serial settings.
bool MachineSetKind(int kind, bool applySettings);

// ---- connecting
bool MachineConnectAxis(int axis);
void MachineConnectAxes();
// The default connect handler: empties the counter line, clears RequestSent.
bool MachineFlushConnect(int axis);

// ---- polling and points
void MachinePoll();
void FootSwitchPoll();
void FootSwitchCardPoll();
void FootSwitchRS232Poll();
void MachineTrigger();
void MachineResetCounter();

// ---- for the readers
// Sets RequestSent and notes when.
void MarkRequestSent();
// True when no request is awaited, or the one awaited is older than limitMs
// (its reply is taken as lost and the counter is asked again).
bool RequestDue(int limitMs);
// Takes every byte waiting on a line (until ReadChar gives 0).
void FlushLine(TCOM &line);
// The whole module back to its start values (tests).
void MachineResetState();
