// Start values of the families' lifetime state.
#include "machine/readers/AxisLines.h"
#include "machine/readers/Readers.h"

// Declared here because Readers.h does not offer them; a name that differs from the definition in
// its family's source shows up only when linking.
void MuxResetState();
void MicroVuResetState();
void ColonLineResetState();
void LetterFieldResetState();
void HeidenhainResetState();
void FagorResetState();
void VAQCardResetState();

void ReadersResetState() {
  MuxResetState();
  MicroVuResetState();
  ColonLineResetState();
  LetterFieldResetState();
  HeidenhainResetState();
  FagorResetState();
  VAQCardResetState();
  AxisLinesResetState();
}
