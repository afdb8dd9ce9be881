// RV 7000 counters (7, 8 at 600 baud; 26, 27 the newer ones at 9600 baud),
// asked with "P". They answer with axis lines in the unit-letter form of the
// QC2000 counters: an X line, then the Y line that completes the reading.
#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/readers/AxisLines.h"
#include "machine/readers/Readers.h"

namespace {

TAxisLineReader rvStatic(79, axUnitLetter, 200, true);
TAxisLineReader rvMove(79, axUnitLetter, 200, false);
TAxisLineReader newRvStatic(79, axUnitLetter, 200, true);
TAxisLineReader newRvMove(79, axUnitLetter, 200, false);

}  // namespace

void RV7000Request() {
  if (!(AxisPresent[0] || AxisPresent[1] || AxisPresent[2])) return;
  MachineCom.WriteString("P", false, 60000);
  MarkRequestSent();
}

void RV7000ReadStatic() { rvStatic.Read(RV7000Request); }
void RV7000ReadMove() { rvMove.Read(RV7000Request); }
void NewRV7000ReadStatic() { newRvStatic.Read(RV7000Request); }
void NewRV7000ReadMove() { newRvMove.Read(RV7000Request); }
