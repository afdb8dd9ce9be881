// QC2000 counter family, asked with "PRINT\r". The QC2000 and QC2000 Nikon
// counters answer with axis lines, one axis per line (the X line, then the Y
// line that completes the reading); QC II, QC2000 New XY and New 3D answer
// with one field line holding every axis behind its letter.
#include <string>
#include <string_view>
#include <vector>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PointsBuf.h"
#include "machine/ReaderLine.h"
#include "machine/readers/AxisLines.h"
#include "machine/readers/Readers.h"

namespace {

TAxisLineReader qc2000Static(79, axUnitLetter, 200, true);
TAxisLineReader qc2000Move(79, axUnitLetter, 200, false);
TAxisLineReader nikonStatic(250, axSeparator, 100, true);
TAxisLineReader nikonMove(250, axSeparator, 200, false);

struct TFieldLineReader {
  TFieldLineReader(const char *l, bool s) : letters(l), isStatic(s) {}
  TReaderLine line{75, leCRorLF};
  const char *letters;  // the last one completes the reading
  bool isStatic;
};

TFieldLineReader qcII("xy", true);
TFieldLineReader newXYStatic("XY", true);
TFieldLineReader newXYMove("XY", false);
TFieldLineReader new3DStatic("XYZ", true);
TFieldLineReader new3DMove("XYZ", false);

void HandleFieldLine(const TFieldLineReader &r, std::string_view line) {
  if (!IsPlainReplyText(line)) return;
  const std::string_view letters(r.letters);
  std::string_view fields[3];
  bool found[3];
  SplitLetterFields(line, letters, fields, found);
  const size_t n = letters.size();
  float value[3] = {0, 0, 0};
  for (size_t a = 0; a < n; ++a) {
    if (!found[a]) continue;
    double v;
    if (!TryParseNumberField(fields[a], v)) return;  // a field without a number: dropped
    value[a] = static_cast<float>(v);
  }
  for (size_t a = 0; a < n; ++a)
    if (found[a]) StoreAxisIfChanged(static_cast<int>(a), value[a]);
  if (!found[n - 1]) return;  // the completing field is missing: no point
  if (r.isStatic) TakeMachinePointAndNotify();
  else RequestSent = false;
}

void ReadFieldLine(TFieldLineReader &r) {
  const int taken = r.line.Poll(MachineCom, [&r](std::string_view l) { HandleFieldLine(r, l); });
  if (!r.isStatic) RequestWhenIdle(r.line, taken, QC2000Request);
}

}  // namespace

void QC2000Request() {
  if (!(AxisPresent[0] || AxisPresent[1] || AxisPresent[2])) return;
  MachineCom.WriteString("PRINT\r", false, 60000);
  MarkRequestSent();
}

void QC2000ReadStatic() { qc2000Static.Read(QC2000Request); }
void QC2000ReadMove() { qc2000Move.Read(QC2000Request); }
void QC2000NikonReadStatic() { nikonStatic.Read(QC2000Request); }
void QC2000NikonReadMove() { nikonMove.Read(QC2000Request); }
void QCIIRead() { ReadFieldLine(qcII); }
void QC2000NewXYReadStatic() { ReadFieldLine(newXYStatic); }
void QC2000NewXYReadMove() { ReadFieldLine(newXYMove); }
void QC2000New3DReadStatic() { ReadFieldLine(new3DStatic); }
void QC2000New3DReadMove() { ReadFieldLine(new3DMove); }

// ---- axis lines, shared with the RV 7000 readers

namespace {

std::vector<TAxisLineReader *> &AxisLineReaders() {
  static std::vector<TAxisLineReader *> readers;
  return readers;
}

// The text with every '-' blanked, and whether there was one.
bool BlankMinus(std::string_view text, std::string &out) {
  out.assign(text);
  bool minus = false;
  for (char &c : out)
    if (c == '-') {
      c = ' ';
      minus = true;
    }
  return minus;
}

}  // namespace

int AxisLineAxis(std::string_view line, std::string_view &valueText) {
  size_t p = line.find('X');
  int axis = 0;
  if (p == std::string_view::npos) {
    p = line.find('Y');
    axis = 1;
  }
  if (p == std::string_view::npos) return -1;
  valueText = line.substr(p + 1);
  return axis;
}

bool AxisLineUnitValue(std::string_view valueText, float &value) {
  const std::string_view text = CutAt(CutAt(valueText, 'm'), 'i');
  std::string number;
  // The sign may stand apart from the digits; the number is negated once.
  const bool negative = BlankMinus(text, number);
  double v;
  if (!TryParseDecimal(number, v)) return false;
  value = static_cast<float>(negative ? -v : v);
  return true;
}

bool AxisLineSeparatorValue(std::string_view valueText, float &value) {
  const size_t eq = valueText.find('=');
  if (eq == std::string_view::npos) return false;  // never read outside the line
  const size_t bar = valueText.find('|');
  const bool negative = valueText.find('-') != std::string_view::npos;
  const size_t end = bar != std::string_view::npos && bar > eq ? bar : valueText.size();
  std::string number;
  BlankMinus(valueText.substr(eq + 1, end - eq - 1), number);
  double v;
  if (!TryParseDecimal(number, v)) return false;
  value = static_cast<float>(negative ? -v : v);
  return true;
}

TAxisLineReader::TAxisLineReader(int capacity, int form, int pauseMs, bool isStatic)
    : line(capacity, leCR), form_(form), pauseMs_(pauseMs), isStatic_(isStatic) {
  AxisLineReaders().push_back(this);
}

void AxisLinesResetState() {
  for (TAxisLineReader *r : AxisLineReaders()) r->ResetReading();
}

void TAxisLineReader::Handle(std::string_view l) {
  if (!IsPlainReplyText(l)) {
    broken_ = true;
    return;
  }
  std::string_view text;
  const int axis = AxisLineAxis(l, text);
  if (axis < 0) return;  // neither letter: ignored
  float v;
  const bool ok = form_ == axSeparator ? AxisLineSeparatorValue(text, v) : AxisLineUnitValue(text, v);
  if (!ok) {
    broken_ = true;
    return;
  }
  if (axis == 0) {
    broken_ = false;  // the X line begins a reading
    StoreAxisIfChanged(0, v);
    return;
  }
  StoreAxisIfChanged(1, v);
  // The Y line completes the reading; what follows it within the pause is
  // thrown away.
  ComDelay(pauseMs_);
  FlushLine(MachineCom);
  if (isStatic_) {
    if (!broken_) TakeMachinePointAndNotify();
  } else {
    RequestSent = false;
  }
  broken_ = false;
}

void TAxisLineReader::Read(void (*request)()) {
  const int taken = line.Poll(MachineCom, [this](std::string_view l, bool overlong) {
    Handle(overlong ? kOverlongLine : l);
  });
  if (!isStatic_) RequestWhenIdle(line, taken, request);
}
