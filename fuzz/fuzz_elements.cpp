// Element records as the measurement file holds them (type code, record,
// ...), read into a group in the machine frame or a turned part frame: every
// element read gives its texts and bounds and draws on a canvas and on the
// pick map; the group saves a stream that reads back whole, and from the
// third save on (in the machine frame) every value text stays the same (the
// first two may carry elements and their parts into the group's unit).
#include <cmath>
#include <sstream>
#include <string>

#include "elements/DrawContext.h"
#include "elements/SolidMap.h"
#include "elements/SolidObj.h"
#include "foundation/Matrix.h"
#include "fuzz/FuzzSupport.h"
#include "platform/binstream.h"

namespace {

std::string SaveGroup(TSolidObj &group) {
  std::ostringstream out(std::ios::binary);
  TBinWriter w(out);
  FUZZ_CHECK(group.Save(w) == 1);
  return out.str();
}

// A turn of 30 degrees about Z and a move.
TMatrix PartFrame() {
  TMatrix m(4, 4);
  m.Identity();
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  m[0][0] = c, m[0][1] = -s, m[1][0] = s, m[1][1] = c;
  m[3][0] = 10, m[3][1] = -5, m[3][2] = 1;
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  FuzzHost();
  if (size < 1) return 0;
  const bool turned = data[0] & 1;
  std::istringstream in(std::string(reinterpret_cast<const char *>(data) + 1, size - 1),
                        std::ios::binary);
  TSolidObj group;
  if (turned) group.Transform(PartFrame());
  TBinReader r(in);
  group.Load(r);
  for (int i = 0; i < group.GetCount(); ++i) {
    TSolid *e = group.GetChild(i);
    e->GetAllText();
    for (int v = 0; v < e->GetValueCount(); ++v) e->GetValueText(v);
    group.GetItemText(i);
  }
  group.GetMax();
  group.GetMin();
  std::ostringstream dxf;
  group.WriteDxf(dxf);
  TG3DMat view;
  TRecordCanvas canvas(64, 48);
  TDrawContext dc(&canvas, &view);
  group.Draw(dc);
  TSolidMap map(48, 64, &view);
  group.MarkMap(map);

  std::string saved = SaveGroup(group), texts;
  for (int round = 0; round < 3; ++round) {
    std::istringstream again(saved, std::ios::binary);
    TSolidObj back;
    if (turned) back.Transform(PartFrame());
    TBinReader r2(again);
    FUZZ_CHECK(back.Load(r2) == 1);
    FUZZ_CHECK(back.GetCount() == group.GetCount());
    if (round == 2 && !turned) FUZZ_CHECK(ItemTexts(back) == texts);
    texts = ItemTexts(back);
    saved = SaveGroup(back);
  }
  return 0;
}
