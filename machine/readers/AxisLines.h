// The reader of axis lines (one axis per line, the Y line completing the
// reading), shared by the QC2000 and RV 7000 families.
#pragma once

#include <string_view>

#include "machine/ReaderLine.h"

enum tagAxisLineForm { axUnitLetter, axSeparator };

class TAxisLineReader {
public:
  // pauseMs: the wait after a Y line, after which the line is emptied.
  TAxisLineReader(int capacity, int form, int pauseMs, bool isStatic);
  // One poll; a move reader sends request when idle.
  void Read(void (*request)());
  void Handle(std::string_view line);
  void ResetReading() { broken_ = false; }

  TReaderLine line;

private:
  int form_;
  int pauseMs_;
  bool isStatic_;
  bool broken_ = false;  // a line of the reading was dropped
};

// Every axis-line reader's reading state back to its start (tests).
void AxisLinesResetState();
