/*
 * Checks the texts of an SPC data set, builds a fixed sample program and turns a program into
 * bytes that can be compared. The sample mixes Chinese and ASCII texts and puts values under both
 * of its codes. SprBytes collects its output in memory, without a file.
 */
#include "fuzz/SpcFuzz.h"

#include "platform/textcodec.h"

namespace {
bool FeatureUtf8(const TFeature &f) {
  for (const std::string *s : {&f.Name, &f.Unit, &f.Note1, &f.Note2, &f.Note3, &f.Note4})
    if (!IsValidUtf8(*s)) return false;
  return true;
}
}  // namespace

bool SpcTextsAreUtf8(const TSpcObj &o) {
  if (!IsValidUtf8(o.Name) || !IsValidUtf8(o.Note1) || !IsValidUtf8(o.Note2)) return false;
  for (int i = 0; i < o.Features.GetCount(); ++i)
    if (!FeatureUtf8(*o.Features.At(i))) return false;
  for (int i = 0; i < o.Tests.GetCount(); ++i) {
    const TSpcTest &t = *o.Tests.At(i);
    if (!IsValidUtf8(t.Name) || !FeatureUtf8(t.Feature)) return false;
    for (int k = 0; k < t.Counts.GetCount(); ++k)
      if (!IsValidUtf8(t.Counts.At(k)->Name) || !IsValidUtf8(t.Counts.At(k)->Note)) return false;
  }
  return true;
}

TSpcPrg SpcSampleProgram() {
  TSpcPrg p;
  TFeature a("內徑", 10, 10.05f, 9.95f, 3);
  a.Note1 = "lot";
  TFeature b("angle", 90, 90.5f, 89.5f, 1);
  b.Unit = "度分秒";
  p.AddSpcCode(TSpcCode(0, 1).GetCode(), TSpcTest(a.Name, a));
  p.AddSpcCode(TSpcCode(2, 0).GetCode(), TSpcTest(b.Name, b));
  p.CycleLength = 3;
  // The last argument is the index of the test: three values go to the first, 90.25 to the second.
  // 1e-7 lies far below the 9.95 given to the feature.
  for (float v : {10.01f, 9.9987f, 1e-7f}) p.SpcObj.AddTest(TTest(v, TMyTime()), 0);
  p.SpcObj.AddTest(TTest(90.25f, TMyTime()), 1);
  TCount row(2, 10, TMyTime(), "scratch");
  row.Note = "甲";
  p.SpcObj.Tests.At(1)->AddCount(row);
  p.SpcObj.Tests.At(0)->ConData.Values2.Add(2.5f);
  return p;
}

std::string SprBytes(const TSpcPrg &p) {
  TSpcOut out;
  out.Line(kSprTitle);
  p.WriteCodes(out);
  // The cycle length is appended so that programs differing only there give different strings; the
  // sample ends in "cycle 3".
  return out.str() + "cycle " + std::to_string(p.CycleLength);
}
