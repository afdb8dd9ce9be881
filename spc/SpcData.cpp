/*
 * Stores measured values and count rows per feature, derives their statistics and turns values
 * into text. TSpcObj keeps the features, the tests and a list of feature names by code index.
 * These are linked by feature name rather than by pointer, so a rename has to reach the places
 * that hold the name, as SetFeature does. AddTest goes from code to feature to test and creates
 * the test with its first value. Text output takes its form from the unit and decimals of the
 * feature.
 */
#include "spc/SpcData.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "elements/Solid.h"
#include "foundation/AngleText.h"
#include "platform/numtext.h"

int IsSigmaFromBase() { return 1; }
int IsRoundLimits() { return 1; }

// ---------------------------------------------------------------- codes

int TSpcCode::CollectTests(PTSolids &elements, int step, TSpcTest *test) {
  // A step below 1 would never move the loop forward. The result is 1 in every case, so it does
  // not tell whether values were added.
  if (step < 1 || !test) return 1;
  const int n = elements.GetCount();
  // High is the first element index and Low selects the value read from each element. The 64-bit
  // index keeps p += step from overflowing near the end of the int range.
  for (long long p = GetHigh(); p < n; p += step) {
    // A negative start is stepped over, not clamped, so the stride keeps its phase: start -3 with
    // step 2 reads elements 1, 3, 5.
    if (p < 0) continue;
    const TSolid *e = *elements.At(static_cast<int>(p));
    if (!e) continue;
    test->Add(TTest(static_cast<float>(e->GetValue(GetLow())), TMyTime()));
  }
  return 1;
}

// ------------------------------------------------------------- features

TFeature::TFeature(const std::string &name, float nominal, float upper, float lower, int tag)
    : Name(name), Tag(tag), Nominal(nominal), Upper(upper), Lower(lower) {}

int TFeature::IsPass(float v) const {
  if (v > Upper) return 0;
  // Both limits count as inside. A NaN value passes neither comparison as true and so fails.
  return v >= Lower ? 1 : 0;
}

// The division is unguarded: a sample size of 0 gives an infinite or NaN Ratio, so readers must
// test SampleSize before using it, as the chart calculations do.
TCount::TCount(float count, float sampleSize, const TMyTime &stamp, const std::string &name)
    : TMyTime(stamp), Count(count), SampleSize(sampleSize), Ratio(count / sampleSize), Name(name) {}

namespace {
// A float list created holding two zeros.
void ZeroTwo(TValues &list) {
  for (int i = 0; i < list.GetCount(); ++i) *list.At(i) = 0.0f;
}
}

TConData::TConData() : Values1(2, 0, 2, 1), Values2(2, 0, 2, 1), Values3(2, 0, 2, 1) {
  ZeroTwo(Values1);
  ZeroTwo(Values2);
  ZeroTwo(Values3);
}

// ----------------------------------------------------------------- tests

TSpcTest::TSpcTest()
    : TTests(0, 0, 50, 0), Counts(0, 0, 50, 0), Feature(std::string(), 1.0f, 1.5f, 0.5f, 1) {}

TSpcTest::TSpcTest(const std::string &name, const TFeature &feature)
    : TTests(10, 0, 50, 0), Counts(10, 0, 50, 0), Name(name), Feature(feature) {}

int TSpcTest::MergeCount(const TCount &row, int merge) {
  if (merge) {
    const int i = Counts.Find(row);
    if (i != kMapArrNotFound) {
      TCount &r = *Counts.At(i);
      r.Count += row.Count;
      r.SampleSize += row.SampleSize;
      r.Ratio = (r.Ratio + row.Ratio) * 0.5f;
      return i;
    }
  }
  // The result is the row's index after a merge, but whatever Counts.Add returns for an appended
  // row.
  return Counts.Add(row);
}

int TSpcTest::PassCount() const {
  int n = 0;
  for (int i = 0; i < GetCount(); ++i)
    if (Feature.IsPass(At(i)->Value) == 1) ++n;
  return n;
}

float TSpcTest::MaxValue() const {
  // An empty test answers 0, which keeps the start value of the search from getting out.
  if (GetCount() < 1) return 0.0f;
  float m = -1e20f;
  for (int i = 0; i < GetCount(); ++i)
    if (At(i)->Value > m) m = At(i)->Value;
  return m;
}

float TSpcTest::MinValue() const {
  if (GetCount() < 1) return 0.0f;
  float m = 1e20f;
  for (int i = 0; i < GetCount(); ++i)
    if (At(i)->Value < m) m = At(i)->Value;
  return m;
}

double TSpcTest::SumValue() const {
  double s = 0.0;
  for (int i = 0; i < GetCount(); ++i) s += At(i)->Value;
  return s;
}

double TSpcTest::MeanValue() const {
  const int n = GetCount();
  return n < 1 ? 0.0 : SumValue() / n;
}

namespace {
// Sum of squared deviations from the mean (the mean narrowed to float), over
// the divisor; a sum not above 1e-10 is answered as it is.
double Spread(const TSpcTest &t, int divisor) {
  const float m = static_cast<float>(t.MeanValue());
  double s = 0.0;
  for (int i = 0; i < t.GetCount(); ++i) {
    const double d = static_cast<double>(t.At(i)->Value) - static_cast<double>(m);
    s += d * d;
  }
  return s > 1e-10 ? std::sqrt(s / divisor) : s;
}
}

double TSpcTest::SampleSigma() const {
  const int n = GetCount();
  // One value would make the divisor 0, so it has no spread by rule. Values 1, 2, 3 have a squared
  // sum of 2, giving sqrt(2 / 2) = 1 here and sqrt(2 / 3), about 0.816, in PopulationSigma.
  return n <= 1 ? 0.0 : Spread(*this, n - 1);
}

double TSpcTest::PopulationSigma() const {
  const int n = GetCount();
  return n <= 1 ? 0.0 : Spread(*this, n);
}

int TSpcTest::TimeRange(TMyTime &first, TMyTime &last) const {
  // Generic because it runs over both test values and count rows, which are both times. It reads
  // entry 0 at once, so the list must not be empty.
  auto scan = [&](const auto &list) {
    first = *list.At(0);
    last = *list.At(0);
    for (int i = 1; i < list.GetCount(); ++i) {
      if (TMyTime::IsEarlier(*list.At(i), first)) first = *list.At(i);
      if (TMyTime::IsLater(*list.At(i), last)) last = *list.At(i);
    }
  };
  // Measured values take precedence; count rows are looked at only when there are none. With
  // neither, first and last are left untouched.
  if (GetCount() > 0)
    scan(Values());
  else if (Counts.GetCount() > 0)
    scan(Counts);
  else
    return 0;
  return 1;
}

// -------------------------------------------------------------- data set

TSpcObj::TSpcObj(const std::string &name)
    : Name(name), Features(2, 0, 2, 0), Tests(2, 0, 2, 0), CodeFeatures(2, 0, 2, 0) {}

int TSpcObj::FeatureOfCode(int i) const {
  if (i < 0) return kMapArrNotFound;
  // Codes inside the list are resolved by name and do not fall back when no feature has that name.
  // Codes past its end stand for the feature of the same index: with 2 entries and 4 features,
  // code 3 means feature 3.
  if (i < CodeFeatures.GetCount()) {
    const std::string &name = *CodeFeatures.At(i);
    for (int k = 0; k < Features.GetCount(); ++k)
      if (Features.At(k)->Name == name) return k;
    return kMapArrNotFound;
  }
  return i < Features.GetCount() ? i : kMapArrNotFound;
}

void TSpcObj::AttachCode(int codeIndex, const std::string &featureName) {
  if (codeIndex < 0) return;
  // Codes skipped over would lose their implicit feature once the list covers them, so each gap is
  // filled with the name it stood for. Attaching code 3 to a list of one entry first writes
  // entries 1 and 2.
  while (CodeFeatures.GetCount() < codeIndex) {
    const int k = CodeFeatures.GetCount();
    CodeFeatures.Add(k < Features.GetCount() ? Features.At(k)->Name : kCodeWithoutFeature);
  }
  if (codeIndex < CodeFeatures.GetCount())
    *CodeFeatures.At(codeIndex) = featureName;
  else
    CodeFeatures.Add(featureName);
}

int TSpcObj::FindTestOfFeature(const TFeature &f) const {
  for (int k = 0; k < Tests.GetCount(); ++k)
    if (Tests.At(k)->Feature.Name == f.Name) return k;
  return kMapArrNotFound;
}

int TSpcObj::FindFeatureOfValue(const TTest &t) const {
  // Where tolerances overlap, the feature with the lowest index wins.
  for (int k = 0; k < Features.GetCount(); ++k)
    if (Features.At(k)->IsPass(t.Value) == 1) return k;
  return kMapArrNotFound;
}

int TSpcObj::AddTest(const TTest &t, int codeIndex) {
  if (codeIndex < 0) return -1;
  const int fi = codeIndex == kMapArrNotFound ? FindFeatureOfValue(t) : FeatureOfCode(codeIndex);
  if (fi == kMapArrNotFound) return -1;
  const TFeature &f = *Features.At(fi);
  int ti = FindTestOfFeature(f);
  if (ti == kMapArrNotFound) {
    ti = Tests.GetCount();
    // Add is expected to answer the new count; any other result is treated as failure and the
    // value is not stored.
    if (Tests.Add(TSpcTest(f.Name, f)) != ti + 1) return -1;
  }
  TSpcTest &test = *Tests.At(ti);
  const int before = test.GetCount();
  test.Add(t);
  // Test index in the upper 16 bits, position of the value in the lower: the sixth value of test 2
  // gives 2 * 65536 + 5 = 131077. The parts stay separate only while the position is below 65536.
  return (ti << 16) | before;
}

int TSpcObj::AddSpcTest(const TSpcTest &T) {
  const int i = Tests.Find(T);
  if (i == kMapArrNotFound) {
    Tests.Add(T);
  } else {
    TSpcTest &dst = *Tests.At(i);
    // Merging takes over the values only; the stored test keeps its own feature.
    for (int k = 0; k < T.GetCount(); ++k) dst.Add(*T.At(k));
  }
  if (Features.Find(T.Feature) == kMapArrNotFound) Features.Add(T.Feature);
  // Tells the two cases apart: the index of the test that was extended, or kMapArrNotFound when T
  // was added as a new one.
  return i;
}

namespace {
bool UnitIn(const std::string &u, std::initializer_list<const char *> names) {
  for (const char *n : names)
    if (u == n) return true;
  return false;
}

// The factor that turns values of unit `from` into unit `to`; 0 when the
// units need no conversion.
float UnitFactor(const std::string &to, const std::string &from) {
  // The named lists keep their arrays alive until the return, so passing them to UnitIn by value
  // is valid.
  const auto rad = {"弳度", "rad"};
  const auto deg = {"角度", "度分秒", "deg", "d-m-s"};
  const auto inch = {"inch", "英吋"};
  const auto mm = {"mm", "公釐"};
  if (UnitIn(to, rad) && UnitIn(from, deg)) return 0.017453292f;
  if (UnitIn(to, deg) && UnitIn(from, rad)) return 57.29578f;
  if (UnitIn(to, inch) && UnitIn(from, mm)) return 0.03937008f;
  if (UnitIn(to, mm) && UnitIn(from, inch)) return 25.4f;
  // Also the answer for unrelated units such as mm and rad, and for deg against d-m-s, which share
  // a group; SetFeature then leaves the numbers as they are.
  return 0.0f;
}
}

void TSpcObj::SetFeature(int codeIndex, TFeature &f) {
  const int fi = FeatureOfCode(codeIndex);
  if (fi == kMapArrNotFound) return;
  // A copy, because the slot is overwritten below while the old name is still needed to rename the
  // code entries.
  const TFeature old = *Features.At(fi);
  const int ti = FindTestOfFeature(old);
  if (ti == kMapArrNotFound) return;
  TSpcTest &test = *Tests.At(ti);
  const float k = UnitFactor(f.Unit, old.Unit);
  if (k != 0.0f) {
    // Nominal and limits in f are taken to be in the old unit still, so they are scaled with the
    // stored values, and the caller's f changes too. From mm to inch, 25.4 becomes about 1.
    for (int i = 0; i < test.GetCount(); ++i) test.At(i)->Value *= k;
    f.Nominal *= k;
    f.Upper *= k;
    f.Lower *= k;
  }
  *Features.At(fi) = f;
  test.Feature = f;
  for (int i = 0; i < CodeFeatures.GetCount(); ++i)
    if (*CodeFeatures.At(i) == old.Name) *CodeFeatures.At(i) = f.Name;
}

void TSpcObj::Clear() {
  Features.Clear();
  Tests.Clear();
  CodeFeatures.Clear();
}

void TSpcObj::ClearData() {
  for (int k = 0; k < Tests.GetCount(); ++k) {
    // Tests, features and code links stay, so new values find their way to the same tests; Clear
    // drops those as well.
    Tests.At(k)->Values().Clear();
    Tests.At(k)->Counts.Clear();
  }
}

int TSpcObj::GetTimeRange(TMyTime &first, TMyTime &last) const {
  if (Tests.GetCount() == 0) return 0;
  for (int k = 0; k < Tests.GetCount(); ++k) {
    TMyTime f, l;
    Tests.At(k)->TimeRange(f, l);
    // The first test sets the range, later ones can only widen it.
    if (k == 0) {
      first = f;
      last = l;
    } else {
      if (TMyTime::IsLater(first, f)) first = f;
      if (TMyTime::IsEarlier(last, l)) last = l;
    }
  }
  return 1;
}

// ------------------------------------------------------------ float lists

float FloatListMax(const TMapArr<float> &list) {
  // An empty list answers this start value, not 0 as MaxValue does; FloatListMin likewise answers
  // 1e10.
  float m = -1e10f;
  for (int i = 0; i < list.GetCount(); ++i)
    if (*list.At(i) > m) m = *list.At(i);
  return m;
}

float FloatListMin(const TMapArr<float> &list) {
  float m = 1e10f;
  for (int i = 0; i < list.GetCount(); ++i)
    if (*list.At(i) < m) m = *list.At(i);
  return m;
}

// ------------------------------------------------------------ value texts

int AngleUnitOfText(const std::string &unit) {
  if (unit == "角度" || unit == "deg") return amDegree;
  if (unit == "弳度" || unit == "rad") return amRadian;
  if (unit == "度分秒" || unit == "deg.min'sec\"") return amDMS;
  // 0 means the unit is no angle, which makes FormatValue print a plain decimal number.
  return 0;
}

// FormatTestValue hands AngleToText a buffer of kValueTextSize, so that size must cover the
// longest angle text.
static_assert(kValueTextSize >= static_cast<std::size_t>(kAngleTextSize));

char *FormatValue(const TTest &t, char *buffer, int decimals, int angleCode) {
  // Clamping to 0..20 also bounds the format text: at most "%.20f", which fits the 16 bytes below.
  if (decimals < 0) decimals = 0;
  if (decimals > 20) decimals = 20;
  buffer[0] = '\0';
  if (angleCode == 0) {
    char fmt[16];
    std::snprintf(fmt, sizeof fmt, "%%.%df", decimals);
    const std::string s = Format(fmt, static_cast<double>(t.Value));
    // Longer text is cut to leave room for the terminating zero, so the caller's buffer must hold
    // kValueTextSize bytes.
    const std::size_t n = s.size() < kValueTextSize - 1 ? s.size() : kValueTextSize - 1;
    std::memcpy(buffer, s.data(), n);
    buffer[n] = '\0';
    return buffer;
  }
  const float a = AngleFromUnit(t.Value, angleCode);
  return AngleToText(&a, buffer, decimals, angleCode);
}

char *FormatTestValue(const TTest &t, char *buffer, const TFeature &feature) {
  return FormatValue(t, buffer, feature.Decimals, AngleUnitOfText(feature.Unit));
}

std::string FormatTestValue(const TTest &t, const TFeature &feature) {
  char buffer[kValueTextSize];
  // The text is copied into the returned string before the local buffer goes out of scope.
  return FormatTestValue(t, buffer, feature);
}
