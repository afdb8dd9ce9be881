// The handlers of the counter families, one file per family in this folder.
// Each reader keeps its own TReaderLine for the program's lifetime.
#pragma once

// Acurite readout and Korvel box: request "O", reply lines with X, Y, Z
// fields and an optional point marker T.
void AcuriteRequest();
void AcuriteRead();
void AcuriteReadStatic();
