/*
 * Keeps a table of counter kinds and runs the one that is selected. MachineSelectKind copies a row
 * into the Cur variables, MachineSetKind can also put its line settings on MachineCom, and
 * MachineConnectAxes tries the three axes. From then on each MachinePoll runs the kind's reader,
 * then looks at the foot switch. A press goes to MachineTrigger, which calls a static kind's
 * request function or takes the point at once. The state is global, and kind numbers double as row
 * indices, so the table order must match the kind constants.
 */
#include "machine/MachineKind.h"

#include "machine/Com.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"
#include "platform/host.h"
#include "platform/portio.h"

// Rows: IsStatic, Name, Kind, BaudRate, Parity, DataBits, StopBits, FlowMode,
// Read, Connect, Request.
const TMachineKindInfo MachineKindTable[MAXRS232NO + 1] = {
    {1, "No Machine", NOMACHINE, 9600, 0, 8, 1, 0, nullptr, MachineFlushConnect, nullptr},
    {0, "Mitutoyo MUX-10(123 Channel)", MUTUOYO, 9600, 0, 8, 1, 0, MuxRead123, MuxConnect123, MuxRequest123},
    {0, "Mitutoyo MUX-10(12 Channel)", MUTUOYO12, 9600, 0, 8, 1, 0, MuxRead12, MuxConnect12, MuxRequest12},
    {0, "Mitutoyo MUX-10(34 Channel)", MUTUOYO34, 9600, 0, 8, 1, 0, MuxRead34, MuxConnect34, MuxRequest34},
    {1, "Topcon (Sony liner)", SONY, 1200, 1, 7, 2, 0, TopconRead, MachineFlushConnect, nullptr},
    {0, "Acurite", ACURITE, 9600, 0, 8, 1, 0, AcuriteRead, MachineFlushConnect, AcuriteRequest},
    {0, "Nikon SC112,113 Move(PIN 5 ON)", NIKON, 4800, 0, 8, 2, 3, NikonReadCommaMove, NikonConnectQuery, NikonQueryXY},
    {1, "RV 7000 Static", RVCOUNTER, 600, 0, 8, 1, 0, RV7000ReadStatic, MachineFlushConnect, RV7000Request},
    {0, "RV 7000 Move", RVCOUNTER2, 600, 0, 8, 1, 0, RV7000ReadMove, MachineFlushConnect, RV7000Request},
    {1, "Microtecnica", MICROTECNICA, 1200, 0, 8, 1, 0, MicrotecnicaRead, MachineFlushConnect, nullptr},
    {0, "Korvel", PLOVEN, 9600, 0, 8, 1, 0, AcuriteRead, MachineFlushConnect, AcuriteRequest},
    {1, "Korvel Static", PLOVEN2, 9600, 0, 8, 1, 0, AcuriteReadStatic, MachineFlushConnect, AcuriteRequest},
    {1, "Deltronic 612R", DELTRONIC, 600, 0, 8, 1, 0, Deltronic612Read, MachineFlushConnect, nullptr},
    {1, "QC2000 Static", QC2000, 4800, 0, 8, 2, 1, QC2000ReadStatic, MachineFlushConnect, QC2000Request},
    {0, "QC2000 Move", QC20002, 4800, 0, 8, 2, 1, QC2000ReadMove, MachineFlushConnect, QC2000Request},
    {1, "Detronic MPC-5", MPC5DELTRONIC, 9600, 0, 8, 1, 0, MPC5Read, MachineFlushConnect, nullptr},
    {1, "Nikon SC112,113 Static(PIN 5 ON)", NIKON2, 4800, 0, 8, 2, 3, NikonReadCommaStatic, NikonConnectSend, NikonQueryXY},
    {1, "OC2000 Nikon Static", QC2000NIKON, 4800, 0, 8, 2, 2, QC2000NikonReadStatic, MachineFlushConnect, QC2000Request},
    {0, "QC2000 Nikon Move", QC2000NIKON2, 4800, 0, 8, 2, 2, QC2000NikonReadMove, MachineFlushConnect, QC2000Request},
    {0, "Mitutoyo KS Counter Move", MUTUOYOKS, 4800, 1, 7, 1, 0, MitutoyoKSReadMove, MachineFlushConnect, MitutoyoKSRequest},
    {1, "Mitutoyo KS Counter Static", MUTUOYOKS2, 4800, 1, 7, 1, 0, MitutoyoKSReadStatic, MachineFlushConnect, MitutoyoKSRequest},
    {0, "Mitutoyo MF Counter Move", MUTUOYOMF, 1200, 1, 7, 1, 0, MitutoyoMFReadMove, MachineFlushConnect, MitutoyoKSRequest},
    {1, "Mitutoyo MF Counter Static", MUTUOYOMF2, 1200, 1, 7, 1, 0, MitutoyoMFReadStatic, MachineFlushConnect, MitutoyoKSRequest},
    {1, "A&C Precision", ARPRECISION, 2400, 0, 8, 1, 0, ACPrecisionRead, MachineFlushConnect, nullptr},
    {1, "Micro Vu Q16 PRINT Static", MICROVUQ16, 2400, 0, 8, 1, 0, MicroVuReadPrintStatic, MachineFlushConnect, nullptr},
    {0, "QD 3000 Move", QD2100, 9600, 0, 8, 1, 0, QD3000ReadMove, MachineFlushConnect, QD3000Request},
    {1, "new RV 7000 Static", RV7000, 9600, 0, 8, 1, 2, NewRV7000ReadStatic, MachineFlushConnect, RV7000Request},
    {0, "new RV 7000 Move", RV70002, 9600, 0, 8, 1, 2, NewRV7000ReadMove, MachineFlushConnect, RV7000Request},
    {0, "Olympus", OLYMPUS, 9600, 0, 8, 1, 0, OlympusRead, MachineFlushConnect, OlympusRequestXY},
    {0, "Korvel XY", KORVELXY, 9600, 0, 8, 1, 0, KorvelXYRead, MachineFlushConnect, KorvelBoxRequest},
    {0, "Korvel YZ", KORVELYZ, 9600, 0, 8, 1, 0, KorvelYZRead, MachineFlushConnect, KorvelBoxRequest},
    {0, "Korvel XZ", KORVELXZ, 9600, 0, 8, 1, 0, KorvelXZRead, MachineFlushConnect, KorvelBoxRequest},
    {1, "HEIDENHAIN Static", HEIDENHAIN, 9600, 1, 7, 2, 0, HeidenhainReadStatic, MachineFlushConnect, HeidenhainRequest},
    {0, "Nikon SC112,113 Move(PIN 5 OFF)", NIKONSC112NEW, 4800, 0, 8, 2, 2, NikonReadLetterMove, NikonConnectQuery, NikonQueryXY},
    {1, "Nikon SC112,113 Static(PIN 5 OFF)", NIKONSC112NEW2, 4800, 0, 8, 2, 2, NikonReadLetterStatic, NikonConnectSend, NikonSendXY},
    {0, "Nikon New SC212 Move", NIKONSC212NEW, 4800, 0, 8, 2, 2, NikonReadCommaMove, NikonConnectQuery, NikonQueryXY},
    {1, "Nikon New SC213 Static", NIKONSC213NEW2, 4800, 0, 8, 2, 2, NikonReadComma3Static, NikonConnectSend3, NikonQueryXYZ},
    {1, "QC II", QCII, 4800, 0, 8, 1, 4, QCIIRead, MachineFlushConnect, nullptr},
    {1, "New Topcon (Sony)", SONYTOPCON, 4800, 0, 7, 2, 2, TopconRead, MachineFlushConnect, nullptr},
    {0, "HEIDENHAIN Move", HEIDENHAIN2, 9600, 1, 7, 2, 0, HeidenhainReadMove, MachineFlushConnect, HeidenhainRequest},
    {1, "Micro Vu Q16 XMIT", MICROVUQ16NEW, 2400, 0, 8, 1, 0, MicroVuReadXmit, MachineFlushConnect, MicroVuRequest},
    {0, "Micro Vu Q16 PRINT Move", MICROVUQ16NEW2, 2400, 0, 8, 1, 0, MicroVuReadPrintMove, MachineFlushConnect, MicroVuRequest},
    {1, "FAGUR", FAGUR, 9600, 0, 8, 1, 0, FagurRead, MachineFlushConnect, nullptr},
    {1, "QC2000 New XY Static", QC2000NEWXY, 9600, 0, 8, 1, 0, QC2000NewXYReadStatic, MachineFlushConnect, QC2000Request},
    {0, "QC2000 New XY Move", QC2000NEWXY2, 9600, 0, 8, 1, 0, QC2000NewXYReadMove, MachineFlushConnect, QC2000Request},
    {0, "Fiber Computer", FIBERCOMPUTER, 9600, 0, 8, 1, 0, FiberRead, MachineFlushConnect, FiberRequest},
    {1, "Easson ES-5 2 Axis", ES_5, 9600, 0, 8, 1, 0, Easson2AxisRead, MachineFlushConnect, nullptr},
    {0, "VAQ120001 Counter Card(IOPort 300)", VAQ12001, 9600, 0, 8, 1, 0, VAQCardReadMove, VAQCardConnect, VAQCardStoreCounts},
    {1, "Fagor XY", FAGORXY, 9600, 1, 7, 2, 0, FagorXYRead, MachineFlushConnect, nullptr},
    {1, "Fagor YZ", FAGORYZ, 9600, 1, 7, 2, 0, FagorYZRead, MachineFlushConnect, nullptr},
    {1, "Fagor XZ", FAGORXZ, 9600, 1, 7, 2, 0, FagorXZRead, MachineFlushConnect, nullptr},
    {0, "Korvel Counter Card(IOPort 286)", COUNTERCARD, 9600, 0, 8, 1, 0, Card286Read, Card286Connect, nullptr},
    {1, "Easson ES-5 3 Axis", ES_5_3AXIS, 9600, 0, 8, 1, 2, Easson3AxisRead, MachineFlushConnect, nullptr},
    {1, "Easson XY", ES_5XY, 9600, 0, 8, 1, 2, EassonXYRead, MachineFlushConnect, nullptr},
    {1, "Easson YZ", ES_5YZ, 9600, 0, 8, 1, 2, EassonYZRead, MachineFlushConnect, nullptr},
    {1, "Easson XZ", ES_5XZ, 9600, 0, 8, 1, 2, EassonXZRead, MachineFlushConnect, nullptr},
    {0, "QD 3000 XZ 2 Axis", QD2100XZ, 9600, 0, 8, 1, 0, QD3000ReadXZ, MachineFlushConnect, QD3000Request},
    {0, "QD 3000 XZ 2 Axis 0.5 u", QD3000XZu05, 9600, 0, 8, 1, 0, QD3000ReadXZ05u, MachineFlushConnect, QD3000Request},
    {0, "QD 3000 XZ 2 Axis 0.1 u", QD3000XZu01, 9600, 0, 8, 1, 0, QD3000ReadXZ01u, MachineFlushConnect, QD3000Request},
    {0, "QD 3000 0.5 u", QD3000u05, 9600, 0, 8, 1, 0, QD3000Read05u, MachineFlushConnect, QD3000Request},
    {0, "QD 3000 0.1 u", QD3000u01, 9600, 0, 8, 1, 0, QD3000Read01u, MachineFlushConnect, QD3000Request},
    {0, "Nikon New SC213 Move", NIKONSC213NEW, 4800, 0, 8, 2, 2, NikonReadComma3Move, NikonConnectQuery3, NikonQueryXYZ},
    {1, "QD 3000 Static", QD3000STA, 9600, 0, 8, 1, 0, QD3000ReadStatic, MachineFlushConnect, QD3000Request},
    {1, "QD 3000 Static 0.5 u", QD3000STAu05, 9600, 0, 8, 1, 0, QD3000ReadStatic05u, MachineFlushConnect, QD3000Request},
    {0, "QD 3000 0.2 u", QD3000u02, 9600, 0, 8, 1, 0, QD3000Read02u, MachineFlushConnect, QD3000Request},
    {1, "QD 3000 Static 0.2 u", QD3000STAu02, 9600, 0, 8, 1, 0, QD3000ReadStatic02u, MachineFlushConnect, QD3000Request},
    {0, "Olympus3D", OLYMPUS3D, 9600, 0, 8, 1, 0, Olympus3DRead, MachineFlushConnect, OlympusRequestXYZ},
    {1, "VAQ120001 Static(IOPort 300)", VAQ12001STA, 9600, 0, 8, 1, 0, VAQCardReadStatic, VAQCardConnect, VAQCardRequestStatic},
    {0, "Mitutoyo MF 3 Axis Move", MUTUOYOMF3D, 1200, 1, 7, 1, 0, MitutoyoMF3DReadMove, MachineFlushConnect, MitutoyoKSRequest},
    {1, "Mitutoyo MF 3 Axis Static", MUTUOYOMF3D2, 1200, 1, 7, 1, 0, MitutoyoMF3DReadStatic, MachineFlushConnect, MitutoyoKSRequest},
    {1, "QC2000 New 3D Static", QC2000NEW3D, 9600, 0, 8, 1, 0, QC2000New3DReadStatic, MachineFlushConnect, QC2000Request},
    {0, "QC2000 New 3D Move", QC2000NEW3D2, 9600, 0, 8, 1, 0, QC2000New3DReadMove, MachineFlushConnect, QC2000Request},
    {0, nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

// These four mirror one table row and change together in MachineSelectKind; the starting values
// are those of the "No Machine" row.
std::uint8_t CurMachineKind = NOMACHINE;
std::uint8_t CurMachineStatic = 1;
TMachineReadFunc CurMachineRead = nullptr;
TMachineRequestFunc CurMachineRequest = nullptr;
// RequestSent and its tick belong together: MarkRequestSent sets both, and RequestDue looks at the
// tick only while the flag is set.
bool RequestSent = false;
std::uint64_t RequestSentTick = 0;
// Filled by MachineConnectAxes with each axis's connect result; MachineResetCounter sends nothing
// to a Korvel counter when all three are false.
bool AxisPresent[3] = {true, true, true};
std::uint8_t CurFootSwitchKind = fsNone;
// Held during a poll, so a poll started from inside a reader returns at once.
bool MachinePollBusy = false;
TLengthUnitHook LengthUnitHook = nullptr;
TCOM MachineCom;
TCOM FootSwitchCom;

// A kind out of range gets the closing row, whose fields are all null or 0, so callers can use the
// reference without a test but must check its pointers.
const TMachineKindInfo &GetMachineKindInfo(int kind) {
  return kind >= 0 && kind < MAXRS232NO ? MachineKindTable[kind] : MachineKindTable[MAXRS232NO];
}

const char *GetMachineKindName(int kind) {
  return kind >= 0 && kind < MAXRS232NO ? MachineKindTable[kind].Name : nullptr;
}

int GetMachineKind() { return CurMachineKind; }
int GetFootSwitchKind() { return CurFootSwitchKind; }

void SetFootSwitchKind(int kind) {
  // A kind that is not one of the three keeps the selection.
  if (kind >= fsNone && kind <= fsRS232) CurFootSwitchKind = static_cast<std::uint8_t>(kind);
}

TCOM *GetMachineCom() { return &MachineCom; }
TCOM *GetFootSwitchCom() { return &FootSwitchCom; }

// A kind out of range changes nothing. Neither the port nor RequestSent is touched; MachineSetKind
// applies the line settings and MachineConnectAxes runs the new kind's connect step.
void MachineSelectKind(int kind) {
  if (kind < 0 || kind >= MAXRS232NO) return;
  const TMachineKindInfo &row = MachineKindTable[kind];
  CurMachineKind = static_cast<std::uint8_t>(kind);
  CurMachineStatic = row.IsStatic;
  CurMachineRead = row.Read;
  CurMachineRequest = row.Request;
}

// The result is true on every path and so says nothing about the port. With a kind out of range
// and applySettings set, the current kind's settings are put on the port again.
bool MachineSetKind(int kind, bool applySettings) {
  if (kind >= 0 && kind < MAXRS232NO) MachineSelectKind(kind);
  if (!applySettings || kind == NOMACHINE) return true;
  // The port number in use is kept, as a table row has none; 0 means no port is bound, so there is
  // nothing to set.
  const int port = MachineCom.GetPortNo();
  if (port == 0) return true;
  const TMachineKindInfo &row = MachineKindTable[CurMachineKind];
  // SetParams takes data bits last, while the table has them right after parity; all are plain
  // numbers, so a mix-up would still compile. Mitutoyo KS passes 4800, parity 1, stop bits 1, flow
  // mode 0 and data bits 7, which become parity index 2, stop index 0 and data index 2.
  MachineCom.SetParams(port, row.BaudRate, row.Parity, row.StopBits, row.FlowMode, row.DataBits);
  return true;
}

// Stops at the first 0 from ReadChar, which is its answer for an empty ring.
void FlushLine(TCOM &line) {
  while (line.ReadChar() != 0) {
  }
}

// Sends nothing and reports any axis as present. Events run before the flush, so bytes stored
// while they run are dropped too. Clearing RequestSent makes the next RequestDue true at once.
bool MachineFlushConnect(int) {
  ProcessMessages();
  FlushLine(MachineCom);
  RequestSent = false;
  return true;
}

bool MachineConnectAxis(int axis) {
  const TMachineKindInfo &row = MachineKindTable[CurMachineKind];
  return row.Connect ? row.Connect(axis) : MachineFlushConnect(axis);
}

void MachineConnectAxes() {
  // The reset comes once, before the first axis, so it cannot wipe what connecting an axis may
  // leave there.
  ResetAllReaderLines();
  for (int axis = 0; axis < 3; ++axis) AxisPresent[axis] = MachineConnectAxis(axis);
}

void MarkRequestSent() {
  RequestSent = true;
  RequestSentTick = TickMs();
}

// Tells whether a new request may go out. With a limit of 500 and a request marked at tick 1000,
// it is false at 1499 and true from 1500. A limit of 0 or less never times out: the answer stays
// false until RequestSent is cleared.
bool RequestDue(int limitMs) {
  if (!RequestSent) return true;
  return limitMs > 0 && TickMs() - RequestSentTick >= static_cast<std::uint64_t>(limitMs);
}

void MachinePoll() {
  if (MachinePollBusy) return;
  MachinePollBusy = true;
  if (CurMachineRead) CurMachineRead();
  FootSwitchPoll();
  MachinePollBusy = false;
}

void FootSwitchPoll() {
  switch (CurFootSwitchKind) {
    case fsCard: FootSwitchCardPoll(); break;
    case fsRS232: FootSwitchRS232Poll(); break;
    default: break;
  }
}

void FootSwitchCardPoll() {
  // Without the right to use the ports the card is not read (one message).
  if (!IOPortCheckAccess()) return;
  // 4 is written before every read and 6 only after a press has been handled. Only bit 0 of the
  // byte read counts, so 5 triggers and 4 does not.
  IOPortWriteUchar(kFootSwitchCardPort, 4);
  if (IOPortReadUchar(kFootSwitchCardPort) & 1) {
    MachineTrigger();
    IOPortWriteUchar(kFootSwitchCardPort, 6);
  }
}

// Empties the foot switch line in one call. Each CR is one press and other bytes are skipped: the
// letter A followed by two CRs triggers twice.
void FootSwitchRS232Poll() {
  for (;;) {
    const unsigned char c = FootSwitchCom.ReadChar();
    if (!c) break;
    if (c == '\r') MachineTrigger();
  }
}

// A static kind with a request function calls it and takes no point here. A moving kind takes the
// point directly, even if it has a request function, and so does a static kind without one, such
// as Microtecnica.
void MachineTrigger() {
  if (CurMachineStatic == 1 && CurMachineRequest)
    CurMachineRequest();
  else
    TakeMachinePointAndNotify();
}

void MachineResetCounter() {
  switch (CurMachineKind) {
    case PLOVEN:
    case PLOVEN2:
    case KORVELXY:
    case KORVELYZ:
    case KORVELXZ:
      if (AxisPresent[0] || AxisPresent[1] || AxisPresent[2]) {
        MachineCom.WriteString("0X\r\n", false, 60000);
        SleepMs(200);
        MachineCom.WriteString("0Y\r\n", false, 60000);
        // The pauses after both commands make the call last at least 400 ms. The flush comes last,
        // so bytes received during the pauses are not left for the reader.
        SleepMs(200);
        FlushLine(MachineCom);
      }
      break;
    case VAQ12001:
    case VAQ12001STA:
      VAQCardReset();
      break;
    default:
      break;
  }
}

// Puts the globals back to their starting values, the selection through MachineSelectKind so that
// its four variables stay in step. MachineCom and FootSwitchCom are not touched here: this
// function neither unbinds their ports nor empties their rings.
void MachineResetState() {
  MachineSelectKind(NOMACHINE);
  RequestSent = false;
  RequestSentTick = 0;
  for (bool &a : AxisPresent) a = true;
  CurFootSwitchKind = fsNone;
  MachinePollBusy = false;
  LengthUnitHook = nullptr;
  ResetAllReaderLines();
  ReadersResetState();
}
