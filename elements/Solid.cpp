/*
 * Supplies the default behaviour of every element, plus the shared services its subclasses draw
 * on: unit factors, value formatting, error boxes, number input and names by type code. The text
 * calls build on one another: GetDescription uses GetAllText, which joins the results of
 * GetValueText, which formats the virtual name, format and value of one index. Each of these three
 * levels returns a pointer into its own static buffer, so a result has to be copied before the
 * same call is made again. The default unit, the value format and the error-box counter are also
 * global state shared by all elements.
 */
#include "elements/Solid.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "elements/InputHooks.h"
#include "foundation/AngleText.h"
#include "platform/binstream.h"
#include "platform/host.h"
#include "platform/numtext.h"
#include "platform/strtable.h"

int MinInputNoCircle = 3;
int MinInputNoArc = 3;
int MinInputNoLine = 3;
int MinInputNoSphere = 4;
int MinInputNoPlane = 3;

// Rewritten in place by SetValueDecimals; its longest result, "%.10f", fits easily.
char ValueFormat[20] = "%.3f";

namespace {

tagUnit DefaultUnit = unMM;

// Units per inch, indexed by the unit code, so the order must match tagUnit.
const double kUnitFactor[4] = {1.0, 25.4, 1000.0, 25400.0};

// The shared text buffers: one per operation, as the callers expect.
std::string &ValueTextBuffer() {
  // Separate buffers let GetAllText call GetValueText for each value, and GetDescription call
  // GetAllText, without one overwriting the text of another.
  static std::string s;
  return s;
}
std::string &AllTextBuffer() {
  static std::string s;
  return s;
}
std::string &DescriptionBuffer() {
  static std::string s;
  return s;
}

// "%f"-style reading: leading blanks, an optional sign, then the longest
// number; false when no number starts the text.
bool ScanFloat(const char *text, float &value) {
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
  // The sign is read by hand because std::from_chars accepts no leading plus and skips no blanks.
  bool negative = false;
  if (*text == '+' || *text == '-') {
    negative = *text == '-';
    ++text;
  }
  double v = 0.0;
  const char *end = text + std::strlen(text);
  const auto r = std::from_chars(text, end, v);
  // Text after the number is ignored, so "12.5 mm" reads as 12.5. A number out of double range
  // fails like a missing one and leaves value alone.
  if (r.ec != std::errc() || r.ptr == text) return false;
  value = static_cast<float>(negative ? -v : v);
  return true;
}

}  // namespace

double LengthUnitFactor(int from, int to) {
  // Going from the 25.4 entry to the 1000 entry gives 1000 / 25.4 = 39.37. An unknown unit gives
  // 1.0, which leaves lengths unscaled.
  if (from == to || from < unINCH || from > unUM || to < unINCH || to > unUM) return 1.0;
  return kUnitFactor[to] / kUnitFactor[from];
}

tagUnit SetDefaultUnit(tagUnit unit) {
  const tagUnit old = DefaultUnit;
  DefaultUnit = unit;
  return old;
}

tagUnit GetDefaultUnit() { return DefaultUnit; }

int SetValueDecimals(int n) {
  if (n < 0) n = 0;
  if (n > 10) n = 10;
  // The doubled percent sign yields a literal one: n = 2 makes "%.2f".
  std::snprintf(ValueFormat, sizeof ValueFormat, "%%.%df", n);
  return n;
}

namespace {
// A counter rather than a flag, so nested TQuietErrors objects work and boxes return only when the
// last one is gone.
int g_quietErrors = 0;
}  // namespace

TQuietErrors::TQuietErrors() { ++g_quietErrors; }
TQuietErrors::~TQuietErrors() { --g_quietErrors; }

void ShowError(const std::string &caption, const std::string &text) {
  if (g_quietErrors > 0) return;
  ShowErrorBox(text, caption);
}

int InputNumber(float *value, const std::string &caption) {
  if (!value) return 0;
  char buffer[50];
  const std::string text = Format("%.3f", double(*value));
  std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
  // Without a hook the answer is 0 and the number stays as it was.
  const int answer = TextInputHook ? TextInputHook(caption, "輸入數字:", buffer, 50) : 0;
  if (answer == 1) {
    // Ends the text inside the buffer even if the hook filled all 50 bytes. Text that holds no
    // number keeps the old value, yet the answer is still 1.
    buffer[sizeof buffer - 1] = '\0';
    float v;
    if (ScanFloat(buffer, v)) *value = v;
  }
  return answer;
}

std::string KindNameOfType(int type) {
  // Only codes 0 to 23 have kind names; coordinate systems, from 257 up, get an empty string here.
  if (type < 0 || type > stLinLinMid) return std::string();
  return LoadStr(sidKindName + type);
}

// The method name string of a type code (MethodNameOfType, with the factory,
// gives "" for a code without a class).
static std::string MethodNameById(int type) {
  if (type < 0) return std::string();
  // The high byte picks the table and the low byte the entry: stAxisMidPP is 259, or 0x103, so it
  // loads sidAxisName + 3.
  if (((type >> 8) & 0xFF) == 1) return LoadStr(sidAxisName + (type & 0xFF));
  return LoadStr(sidMethodName + (type & 0xFF));
}

void DxfLine(std::ostream &out, const char *text) { out << text << '\n'; }

void DxfNumber(std::ostream &out, double v) { out << Format("%g", v) << '\n'; }

// ---------------------------------------------------------------------------

TSolid::TSolid() : LengthUnit(DefaultUnit) {}

TSolid::~TSolid() = default;

int TSolid::GetType() const { return stSolid; }

std::string TSolid::GetKindName() const { return KindNameOfType(GetType()); }

std::string TSolid::GetMethodName() const { return MethodNameById(GetType()); }

int TSolid::Measure() { return kMeasureDone; }

int TSolid::GetInputCount() const { return 0; }

const char *TSolid::GetAllText() const {
  std::string text;
  const int n = GetValueCount();
  for (int i = 0; i < n; ++i) {
    // Appended at once, since the next GetValueText call reuses the buffer behind this pointer. A
    // null text still adds its blank.
    const char *v = GetValueText(i);
    if (v) text += v;
    text += ' ';
  }
  AllTextBuffer() = text;
  return AllTextBuffer().c_str();
}

const char *TSolid::GetValueText(int i) const {
  if (i < 0 || i >= GetValueCount()) return nullptr;
  return ValueTextResult(GenericValueText(i));
}

std::string TSolid::GetValueName(int) const { return "Test "; }

const char *TSolid::GetValueFormat(int) const { return "%7.3f"; }

double TSolid::GetValue(int) const { return 0.0; }

int TSolid::GetValueCount() const { return 1; }

void TSolid::Draw(TDrawContext &) {}

void TSolid::MarkMap(TSolidMap &) {}

void TSolid::DrawGL() {}

TSolid *TSolid::Clone() const { return new TSolid(); }

int TSolid::Save(TBinWriter &out) {
  WriteHeader(out, LengthUnit, DegUnit);
  return 1;
}

int TSolid::Load(TBinReader &in) {
  // Read into locals first, so a failed header leaves the element unchanged.
  tagUnit unit;
  std::int16_t flag;
  if (!ReadHeader(in, unit, flag)) return 0;
  LengthUnit = unit;
  DegUnit = flag;
  return 1;
}

void TSolid::Transform(const TMatrix &) {}

void TSolid::SetLengthUnit(tagUnit unit, std::int16_t degUnit) {
  LengthUnit = unit;
  DegUnit = degUnit;
}

int TSolid::WriteDxf(std::ostream &) const { return 0; }

// An inverted box: the maximum lies far below and the minimum far above, so an element without
// extent does not widen a box merged from several elements.
TPoint3D TSolid::GetMax() const { return TPoint3D(-1e20f, -1e20f, -1e20f); }

TPoint3D TSolid::GetMin() const { return TPoint3D(1e20f, 1e20f, 1e20f); }

// With a source the band is copied and nothing is asked. Otherwise the hook edits the limits as
// offsets from the nominal: nominal 10 with limits 9.9 and 10.2 is shown as -0.1 and +0.2, and
// changing only the nominal to 12 gives 11.9 and 12.2.
int TSolid::EditTolerance(const TSolid *source) {
  if (source) {
    Nominal = source->Nominal;
    UpperLimit = source->UpperLimit;
    LowerLimit = source->LowerLimit;
    return 1;
  }
  float nominal = Nominal;
  float upper = UpperLimit - Nominal;
  float lower = LowerLimit - Nominal;
  const int answer = ToleranceInputHook ? ToleranceInputHook(&nominal, &upper, &lower) : 0;
  if (answer == 1) {
    Nominal = nominal;
    UpperLimit = nominal + upper;
    LowerLimit = nominal + lower;
  }
  return answer;
}

// Returns the previous flag, so a caller can restore it.
std::int16_t TSolid::SetSelected(std::int16_t flag) {
  const std::int16_t old = Selected;
  Selected = flag;
  return old;
}

int TSolid::PastRead(int) { return 0; }

int TSolid::FindPart(const TSolid *) { return 0; }

int TSolid::GetPartCount() const { return 0; }

const char *TSolid::GetDescription() const {
  const std::string kind = GetKindName();
  const std::string all = GetAllText();
  DescriptionBuffer() = kind + " " + all;
  return DescriptionBuffer().c_str();
}

int TSolid::ChangeDegUnit() {
  // Goes through the virtual SetLengthUnit with the unit unchanged, so an override that scales by
  // LengthUnitFactor uses 1.0 and only the flag flips.
  SetLengthUnit(LengthUnit, DegUnit == 0 ? 1 : 0);
  return 1;
}

void TSolid::WriteHeader(TBinWriter &out, tagUnit unit, std::int16_t degUnit) {
  out.I16(static_cast<std::int16_t>(static_cast<signed char>(unit)));
  out.I16(degUnit);
}

bool TSolid::ReadHeader(TBinReader &in, tagUnit &unit, std::int16_t &degUnit) {
  const std::int16_t u = in.I16();
  const std::int16_t f = in.I16();
  if (!in.ok()) return false;
  // Only the low byte holds the unit. Masking makes it non-negative, so one upper bound is enough,
  // and the outputs are set only after that check.
  const int low = u & 0xFF;
  if (low > unUM) return false;
  unit = static_cast<tagUnit>(low);
  degUnit = f;
  return true;
}

std::string TSolid::GenericValueText(int i) const {
  // The name is text, never part of the format.
  return GetValueName(i) + " " + Format(GetValueFormat(i), GetValue(i));
}

std::string TSolid::AngleValueText(int i, float radians) const {
  char text[kAngleTextSize];
  text[0] = '\0';
  // A nonzero DegUnit selects decimal degrees, zero selects D-M-S. No blank is put between name
  // and angle, unlike in GenericValueText.
  AngleToText(&radians, text, 3, DegUnit != 0 ? amDegree : amDMS);
  return GetValueName(i) + text;
}

// A nominal of exactly 0 means that no band is set, so such an element shows no verdict.
bool TSolid::HasVerdict(int i) const { return Nominal != 0.0f && i == GetValueCount() - 1; }

std::string TSolid::VerdictText(double quantity) const {
  // The limits themselves belong to the band: a quantity equal to either one passes.
  const bool fail = quantity > double(UpperLimit) || quantity < double(LowerLimit);
  return LoadStr(fail ? sidFail : sidPass);
}

const char *TSolid::ValueTextResult(const std::string &text) {
  ValueTextBuffer() = text;
  return ValueTextBuffer().c_str();
}
