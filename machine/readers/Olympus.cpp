// Olympus stages (28 two axes, 66 three axes), asked with "READ X,Y\r\n" or
// "READ X,Y,Z\r\n". The answer is one CR-ended line of values separated by
// commas; the LF of CR LF begins the next line. Every line answers the
// request; a line whose values are not numbers stores nothing.
#include <string_view>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/ReaderLine.h"
#include "machine/readers/Readers.h"

namespace {

TReaderLine xyLine(79, leCR);
TReaderLine xyzLine(79, leCR);

void HandleLine(std::string_view line, bool threeAxes) {
  RequestSent = false;
  if (!IsPlainReplyText(line)) return;
  std::string_view texts[3];
  int count = 1;
  const size_t c1 = line.find(',');
  if (c1 == std::string_view::npos) {
    texts[0] = line;
  } else {
    texts[0] = line.substr(0, c1);
    const size_t c2 = threeAxes ? line.find(',', c1 + 1) : std::string_view::npos;
    if (c2 == std::string_view::npos) {
      texts[1] = line.substr(c1 + 1);
      count = 2;
    } else {
      texts[1] = line.substr(c1 + 1, c2 - c1 - 1);
      texts[2] = line.substr(c2 + 1);
      count = 3;
    }
  }
  float value[3] = {0, 0, 0};
  for (int a = 0; a < count; ++a) {
    double v;
    if (!TryParseDecimal(texts[a], v)) return;
    value[a] = static_cast<float>(v);
  }
  for (int a = 0; a < count; ++a) StoreAxisIfChanged(a, value[a]);
}

}  // namespace

void OlympusRequestXY() {
  if (!(AxisPresent[0] || AxisPresent[1] || AxisPresent[2])) return;
  MachineCom.WriteString("READ X,Y\r\n", false, 60000);
  MarkRequestSent();
}

void OlympusRequestXYZ() {
  if (!(AxisPresent[0] || AxisPresent[1] || AxisPresent[2])) return;
  MachineCom.WriteString("READ X,Y,Z\r\n", false, 60000);
  MarkRequestSent();
}

void OlympusRead() {
  const int taken = xyLine.Poll(MachineCom, [](std::string_view l) { HandleLine(l, false); });
  RequestWhenIdle(xyLine, taken, OlympusRequestXY);
}

void Olympus3DRead() {
  const int taken = xyzLine.Poll(MachineCom, [](std::string_view l) { HandleLine(l, true); });
  RequestWhenIdle(xyzLine, taken, OlympusRequestXYZ);
}
