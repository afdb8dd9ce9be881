/*
 * Turns data sets, code lists and their headers into text with one field per line, and reads them
 * back. Writers build the whole text in a TSpcOut before a file is touched; readers draw lines
 * from a TSpcIn that remembers a failure, so a run of records can be read and checked once at the
 * end. Lines carry no field names, so each Read must take the fields in exactly the order its
 * Write puts them. Open and Load read into temporaries and merge only after that check, so a
 * damaged file leaves the data already held as it was. Merging appends to the features, tests and
 * codes present and replaces the texts.
 */
#include "spc/SpcFile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <utility>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/numtext.h"
#include "platform/strtable.h"
#include "platform/textcodec.h"

namespace {
// Fewest lines each record takes, for checking counts against the file.
constexpr int kTimeLines = 6;
constexpr int kRightLines = 2;
constexpr int kFeatureLines = 11;
constexpr int kConDataLines = 1 + 3;
constexpr int kTestLines = kTimeLines + 1;
constexpr int kCountLines = kTimeLines + 5;
// 18 lines for a test without values: the name, 11 for the feature, Kind and three list counts,
// then the value count and the row count. A new field in a record must be added here too, or the
// check in TSpcIn::Count becomes looser than it could be.
constexpr int kSpcTestLines = 1 + kFeatureLines + kConDataLines + 2;
}

// ------------------------------------------------------------------ lines

void TSpcOut::Line(const std::string &s) {
  // Nothing is filtered here: a line end inside s would shift every later field by one line. Free
  // text therefore goes through Text.
  text_ += s;
  text_ += "\r\n";
}

void TSpcOut::Text(const std::string &s, std::size_t limit) {
  std::string t = s;
  std::replace(t.begin(), t.end(), '\r', ' ');
  std::replace(t.begin(), t.end(), '\n', ' ');
  Line(CutUtf8(t, limit));
}

void TSpcOut::Int(long long v) { Line(Format("%lld", v)); }

// %g keeps six significant digits, so 123.45678 is stored as 123.457 and reads back as that.
void TSpcOut::Float(double v) { Line(Format("%g", v)); }

TSpcIn::TSpcIn(std::string bytes) : bytes_(std::move(bytes)) {
  // The encoding is judged once for all the bytes, so a single invalid sequence makes every text
  // of the file be treated as CP950.
  utf8_ = IsValidUtf8(bytes_);
  linesLeft_ = static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.end(), '\n'));
  // A last line without a line end counts as well: "a\nb" holds one '\n' but two lines.
  if (!bytes_.empty() && bytes_.back() != '\n') ++linesLeft_;
}

namespace {
// The longest start of a CP950 text within n bytes that splits no two-byte
// character.
std::string CutCp950(const std::string &s, std::size_t n) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // A lead byte takes the next byte with it; one that ends the text counts as a single byte.
    // With two double-byte characters and n = 3, the second would reach byte 4, so the result is
    // the first 2 bytes.
    const std::size_t w = c >= 0x81 && c <= 0xFE && i + 1 < s.size() ? 2 : 1;
    if (i + w > n) break;
    i += w;
  }
  return s.substr(0, i);
}
}  // namespace

// Returns the next line without its carriage returns, cut to limit bytes at a character border.
// Reading past the end gives an empty string and sets the failure, which nothing here resets.
std::string TSpcIn::Line(std::size_t limit) {
  std::string s;
  if (pos_ >= bytes_.size()) {
    failed_ = true;
    return s;
  }
  std::size_t end = bytes_.find('\n', pos_);
  if (end == std::string::npos) end = bytes_.size();
  // A few bytes past the limit show whether a character is cut there.
  for (std::size_t p = pos_; p < end && s.size() <= limit + 3; ++p)
    if (bytes_[p] != '\r') s += bytes_[p];
  if (s.size() > limit) s = utf8_ ? CutUtf8(s, limit) : CutCp950(s, limit);
  // The position moves past the whole line even when its text was cut, which keeps the following
  // fields aligned.
  pos_ = end < bytes_.size() ? end + 1 : end;
  --linesLeft_;
  return s;
}

// The cut comes before the conversion, so limit counts bytes as stored in the file; a converted
// CP950 text can be longer than that.
std::string TSpcIn::Text(std::size_t limit) {
  std::string s = Line(limit);
  return utf8_ ? s : Cp950ToUtf8(s);
}

int TSpcIn::Int(std::size_t limit) {
  const std::string s = Line(limit);
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  // Text without a leading number gives 0 and no failure; 99999999999 becomes INT_MAX instead of
  // wrapping.
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

float TSpcIn::Float(std::size_t limit) {
  const std::string s = Line(limit);
  double v = 0.0;
  // An unreadable number becomes 0 and does not mark the input as failed.
  if (Scan(s.c_str(), "%lf", &v) != 1) v = 0.0;
  return static_cast<float>(v);
}

// Reads an item count and refuses one the rest of the file can't hold: 100 items of 7 lines need
// 700 lines, so with 650 left the input fails and 0 is returned. Callers can then reserve room for
// the result, as its size is bounded by the file. Zero and negative counts give 0 without a
// failure.
int TSpcIn::Count(std::size_t limit, int linesPerItem) {
  const int n = Int(limit);
  if (failed_ || n <= 0) return 0;
  if (static_cast<unsigned long long>(n) * static_cast<unsigned long long>(linesPerItem) >
      linesLeft_) {
    failed_ = true;
    return 0;
  }
  return n;
}

// ---------------------------------------------------------------- records

TSpcOut &Write(TSpcOut &out, const TMyTime &) {
  for (int i = 0; i < kTimeLines; ++i) out.Int(0);
  return out;
}

TSpcIn &Read(TSpcIn &in, TMyTime &t) {
  // The six lines are consumed only to reach the next field; whatever they hold, the stamp becomes
  // the zero stamp.
  for (int i = 0; i < kTimeLines; ++i) in.Line(256);
  t = TMyTime();
  return in;
}

TSpcOut &Write(TSpcOut &out, const TMyUser &u) {
  out.Text(u.UserName, 256);
  out.Text(u.Detail1, 256);
  out.Text(u.Detail2, 256);
  // Detail4 stands before Detail3 in the file. The reader has the same order; changing one side
  // alone would swap the two texts.
  out.Text(u.Detail4, 256);
  out.Text(u.Detail3, 256);
  out.Int(u.Rights.GetCount());
  for (int i = 0; i < u.Rights.GetCount(); ++i) {
    out.Int(u.Rights.At(i)->Bits);
    out.Text(u.Rights.At(i)->Name, 80);
  }
  return out;
}

TSpcIn &Read(TSpcIn &in, TMyUser &u) {
  u.UserName = in.Text(256);
  u.Detail1 = in.Text(256);
  u.Detail2 = in.Text(256);
  u.Detail4 = in.Text(256);
  u.Detail3 = in.Text(256);
  const int n = in.Count(20, kRightLines);
  u.Rights.ReInitArr(n, u.Rights.GetBase(), u.Rights.GetStep(), 0);
  for (int i = 0; i < n && !in.Failed(); ++i) {
    TRight r("Test", 0);
    r.Bits = in.Int(80);
    r.Name = in.Text(80);
    // The item is added even if the input ended within it. That does no harm as long as callers
    // drop the whole record on failure.
    u.Rights.AddMoved(std::move(r));
  }
  return in;
}

TSpcOut &Write(TSpcOut &out, const TFeature &f) {
  out.Text(f.Name, 256);
  out.Float(f.Nominal);
  out.Float(f.Upper);
  out.Float(f.Lower);
  out.Int(f.Tag);
  out.Text(f.Unit, 256);
  out.Int(f.Decimals);
  out.Text(f.Note1, 256);
  out.Text(f.Note2, 256);
  out.Text(f.Note3, 256);
  out.Text(f.Note4, 256);
  return out;
}

TSpcIn &Read(TSpcIn &in, TFeature &f) {
  f.Name = in.Text(256);
  f.Nominal = in.Float(256);
  f.Upper = in.Float(256);
  f.Lower = in.Float(256);
  f.Tag = in.Int(256);
  f.Unit = in.Text(256);
  f.Decimals = in.Int(256);
  f.Note1 = in.Text(256);
  f.Note2 = in.Text(256);
  f.Note3 = in.Text(256);
  f.Note4 = in.Text(256);
  return in;
}

namespace {
void WriteFloats(TSpcOut &out, const TValues &list) {
  out.Int(list.GetCount());
  for (int i = 0; i < list.GetCount(); ++i) out.Float(*list.At(i));
}

// The list emptied and sized to what the file holds.
void ReadFloats(TSpcIn &in, TValues &list) {
  const int n = in.Count(20, 1);
  // A new TConData already has two 0.0 items in each list; unless emptied, they would stay in
  // front of the values read.
  list.ReInitArr(n, list.GetBase(), list.GetStep(), 0);
  for (int i = 0; i < n && !in.Failed(); ++i) list.Add(in.Float(20));
}

// Room for n more items, so that a long list is read in one allocation.
template <class T>
void Presize(TMapArr<T> &list, int n) {
  // Reserving only saves allocations, so it is skipped when the sum would pass INT_MAX.
  if (n > 0 && list.GetCount() <= INT_MAX - n) list.Reserve(list.GetCount() + n);
}
}

TSpcOut &Write(TSpcOut &out, const TConData &c) {
  out.Int(c.Kind);
  WriteFloats(out, c.Values1);
  WriteFloats(out, c.Values2);
  WriteFloats(out, c.Values3);
  return out;
}

TSpcIn &Read(TSpcIn &in, TConData &c) {
  c.Kind = in.Int(20);
  ReadFloats(in, c.Values1);
  ReadFloats(in, c.Values2);
  ReadFloats(in, c.Values3);
  return in;
}

TSpcOut &Write(TSpcOut &out, const TTest &t) {
  // The cast selects the stamp's overload. Without it the call would resolve to this same function
  // and never end.
  Write(out, static_cast<const TMyTime &>(t));
  out.Float(t.Value);
  return out;
}

TSpcIn &Read(TSpcIn &in, TTest &t) {
  Read(in, static_cast<TMyTime &>(t));
  t.Value = in.Float(256);
  return in;
}

TSpcOut &Write(TSpcOut &out, const TCount &c) {
  Write(out, static_cast<const TMyTime &>(c));
  out.Float(c.Count);
  out.Float(c.SampleSize);
  out.Float(c.Ratio);
  out.Text(c.Note, 256);
  out.Text(c.Name, 256);
  return out;
}

TSpcIn &Read(TSpcIn &in, TCount &c) {
  Read(in, static_cast<TMyTime &>(c));
  c.Count = in.Float(256);
  c.SampleSize = in.Float(256);
  c.Ratio = in.Float(256);
  c.Note = in.Text(256);
  c.Name = in.Text(256);
  return in;
}

TSpcOut &Write(TSpcOut &out, const TSpcTest &t) {
  out.Text(t.Name, 256);
  Write(out, t.Feature);
  Write(out, t.ConData);
  out.Int(t.GetCount());
  for (int i = 0; i < t.GetCount(); ++i) Write(out, *t.At(i));
  out.Int(t.Counts.GetCount());
  for (int i = 0; i < t.Counts.GetCount(); ++i) Write(out, *t.Counts.At(i));
  return out;
}

// Values and count rows are added to those t already holds, so callers pass a fresh test to get
// just what the file has.
TSpcIn &Read(TSpcIn &in, TSpcTest &t) {
  t.Name = in.Text(256);
  Read(in, t.Feature);
  Read(in, t.ConData);
  const int n = in.Count(256, kTestLines);
  Presize(t.Values(), n);
  for (int i = 0; i < n && !in.Failed(); ++i) {
    TTest v;
    Read(in, v);
    t.AddMoved(std::move(v));
  }
  const int m = in.Count(256, kCountLines);
  Presize(t.Counts, m);
  for (int i = 0; i < m && !in.Failed(); ++i) {
    TCount c;
    Read(in, c);
    t.Counts.AddMoved(std::move(c));
  }
  return in;
}

TSpcOut &Write(TSpcOut &out, const TSpcObj &o) {
  out.Text(o.Name, 256);
  out.Text(o.Note1, 256);
  out.Text(o.Note2, 256);
  out.Int(o.Features.GetCount());
  for (int i = 0; i < o.Features.GetCount(); ++i) Write(out, *o.Features.At(i));
  out.Int(o.Tests.GetCount());
  for (int i = 0; i < o.Tests.GetCount(); ++i) Write(out, *o.Tests.At(i));
  return out;
}

// The three texts are overwritten while features and tests are appended; ReadCodes relies on this
// when it notes the feature count beforehand. The two lists have separate counts, and CodeFeatures
// is not touched.
TSpcIn &Read(TSpcIn &in, TSpcObj &o) {
  o.Name = in.Text(256);
  o.Note1 = in.Text(256);
  o.Note2 = in.Text(256);
  const int nf = in.Count(256, kFeatureLines);
  Presize(o.Features, nf);
  for (int i = 0; i < nf && !in.Failed(); ++i) {
    TFeature f;
    Read(in, f);
    o.Features.AddMoved(std::move(f));
  }
  const int nt = in.Count(256, kSpcTestLines);
  Presize(o.Tests, nt);
  for (int i = 0; i < nt && !in.Failed(); ++i) {
    TSpcTest t;
    Read(in, t);
    o.Tests.AddMoved(std::move(t));
  }
  return in;
}

// The :: is needed in these forwarders: inside the class, a plain Write or Read finds the static
// member itself and would recurse.
TSpcOut &TMyTime::Write(TSpcOut &out, const TMyTime &t) { return ::Write(out, t); }
TSpcIn &TMyTime::Read(TSpcIn &in, TMyTime &t) { return ::Read(in, t); }
TSpcOut &TMyUser::Write(TSpcOut &out, const TMyUser &u) { return ::Write(out, u); }
TSpcIn &TMyUser::Read(TSpcIn &in, TMyUser &u) { return ::Read(in, u); }
TSpcOut &TSpcObj::Write(TSpcOut &out, const TSpcObj &o) { return ::Write(out, o); }
TSpcIn &TSpcObj::Read(TSpcIn &in, TSpcObj &o) { return ::Read(in, o); }

namespace {
// Moves the items of src to the end of dst (an empty dst takes the block).
template <class T>
void MoveItems(TMapArr<T> &dst, TMapArr<T> &src) {
  if (dst.GetCount() == 0) {
    dst = std::move(src);
    return;
  }
  Presize(dst, src.GetCount());
  for (int i = 0; i < src.GetCount(); ++i) dst.AddMoved(std::move(*src.At(i)));
  // Moved-out items still count as items of src until it is cleared.
  src.Clear();
}
}  // namespace

// The texts of src win even when they are empty, and features or tests of equal names are not
// merged. CodeFeatures stays in src, where TSpcPrg::Open still reads it afterwards.
void AppendSpcObj(TSpcObj &dst, TSpcObj &&src) {
  dst.Name = std::move(src.Name);
  dst.Note1 = std::move(src.Note1);
  dst.Note2 = std::move(src.Note2);
  MoveItems(dst.Features, src.Features);
  MoveItems(dst.Tests, src.Tests);
}

void ShowSpcFileError() { ShowErrorBox(LoadStr(9802), LoadStr(9800)); }

namespace {
// The header shared by both formats: signature, creator, first and last time.
void WriteHead(TSpcOut &out, const TMyUser &creator, const TMyTime &first, const TMyTime &last) {
  out.Line(kSpcSignature);
  Write(out, creator);
  Write(out, first);
  Write(out, last);
}
}

// ---------------------------------------------------------------- program

namespace {
// A cycle length held plus one read still an int.
bool SumFitsInt(int held, long long read) {
  // The held length is moved to the other side so that no sum can overflow. With 2000000000 held,
  // at most 147483647 more is accepted.
  return read <= static_cast<long long>(INT_MAX) - held && read >= static_cast<long long>(INT_MIN) - held;
}

// An element position moved by a cycle length, as the code's 16 bits keep it.
int ShiftedPosition(int position, int by) {
  // Positions past 32767 wrap: 32000 moved by 1000 gives 33000, kept as -32536. The sum is made in
  // long long so that it can't overflow first.
  return static_cast<int>(static_cast<std::int16_t>(static_cast<long long>(position) + by));
}
}  // namespace

void TSpcPrg::WriteCodes(TSpcOut &out) const {
  Write(out, SpcObj);
  out.Int(CycleLength);
  out.Int(GetCount());
  for (int i = 0; i < GetCount(); ++i) out.Int(At(i)->GetCode());
  // Codes that share a feature: the feature index of every code follows the
  // codes (readers that stop after the codes never see it).
  bool byIndex = true;
  // Code i using feature i is what ReadCodes assumes by default, so the extra block is written
  // only when some code differs. Two codes sharing feature 0 add the marker line, the count 2, and
  // then 0 and 0.
  for (int i = 0; i < GetCount(); ++i) byIndex = byIndex && SpcObj.FeatureOfCode(i) == i;
  if (byIndex) return;
  out.Line(kSprCodeFeatures);
  out.Int(GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    const int fi = SpcObj.FeatureOfCode(i);
    out.Int(fi == kMapArrNotFound ? -1 : fi);
  }
}

// Appends the data, cycle length and codes of a file to this program. On false the program may be
// partly filled, so the caller has to discard it.
bool TSpcPrg::ReadCodes(TSpcIn &in) {
  const int f0 = SpcObj.Features.GetCount();
  const int k0 = GetCount();
  Read(in, SpcObj);
  const int c = CycleLength;
  const long long length = std::strtoll(in.Line(256).c_str(), nullptr, 10);
  if (!SumFitsInt(c, length)) in.Fail();
  if (in.Failed()) return false;
  CycleLength = static_cast<int>(c + length);
  const int n = in.Count(256, 1);
  for (int j = 0; j < n && !in.Failed(); ++j) {
    TSpcCode code(in.Int(80));
    // New codes follow the cycle already held: with c = 4, position 1 in the file becomes 5.
    code.SetHigh(ShiftedPosition(code.GetHigh(), c));
    Add(code);
  }
  if (in.Failed()) return false;
  // Feature j of the file belongs to code j, unless the file lists the
  // feature of every code.
  const int nf = SpcObj.Features.GetCount() - f0;
  std::vector<int> feature(static_cast<std::size_t>(n));
  // With 3 codes and 2 features this gives 0, 1 and -1, the last code having no feature.
  for (int j = 0; j < n; ++j) feature[j] = j < nf ? j : -1;
  // AtEnd is asked first because reading a line at the end would mark a file that stops after the
  // codes as failed.
  if (!in.AtEnd() && in.Line(256) == kSprCodeFeatures) {
    const int m = in.Count(256, 1);
    for (int j = 0; j < m && !in.Failed(); ++j) {
      const int fi = in.Int(20);
      // Entries beyond the last code are read but ignored, codes without an entry keep the
      // default, and an index outside the file's features means none.
      if (j < n) feature[j] = fi >= 0 && fi < nf ? fi : -1;
    }
    if (in.Failed()) return false;
  }
  // The file's indexes count from its own first feature, hence f0. Each code gets an entry, also
  // those without a feature, so CodeFeatures stays in step with the codes.
  for (int j = 0; j < n; ++j)
    SpcObj.AttachCode(k0 + j, feature[j] >= 0 ? SpcObj.Features.At(f0 + feature[j])->Name
                                               : std::string(kCodeWithoutFeature));
  return true;
}

int TSpcPrg::SaveAs(const std::string &fileName) const {
  TBusyCursor busy;
  TSpcOut out;
  // A program is saved under the guest user and with zero stamps, since the shared header needs
  // these fields.
  WriteHead(out, GuestUser(), TMyTime(), TMyTime());
  out.Line(kSprTitle);
  WriteCodes(out);
  return SafeWriteFile(fileName, out.str()) ? 1 : 0;
}

int TSpcPrg::Open(const std::string &fileName) {
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes)) return slCannotOpen;
  TSpcIn in(std::move(bytes));
  if (in.Line(80) != kSpcSignature) {
    ShowSpcFileError();
    return slNotSpcFile;
  }
  // ReadCodes returns false only after a failure of the input, so its result is not needed:
  // in.Failed() below covers it and the header fields as well.
  TSpcPrg file("");
  {
    TBusyCursor busy;
    TMyUser user;
    TMyTime first, last;
    Read(in, user);
    Read(in, first);
    Read(in, last);
    // The title line is skipped without being compared.
    in.Line(80);
    file.ReadCodes(in);
  }
  if (in.Failed()) {
    ShowSpcFileError();
    return slDamaged;
  }
  const int c = CycleLength;
  // The file's length was valid by itself; added to the one held here it may still leave the range
  // of int.
  if (!SumFitsInt(c, file.CycleLength)) {
    ShowSpcFileError();
    return slDamaged;
  }
  const int k0 = GetCount();
  CycleLength += file.CycleLength;
  // The code features are attached by name below, not moved.
  AppendSpcObj(SpcObj, std::move(file.SpcObj));
  Presize(*this, file.GetCount());
  for (int j = 0; j < file.GetCount(); ++j) {
    TSpcCode code = *file.At(j);
    // c is the cycle length before the addition above; using the new one would move the codes too
    // far.
    code.SetHigh(ShiftedPosition(code.GetHigh(), c));
    Add(code);
    SpcObj.AttachCode(k0 + j, *file.SpcObj.CodeFeatures.At(j));
  }
  return slLoaded;
}

// --------------------------------------------------------------- documents

TBnkFile::TBnkFile() : Creator("guest", "", "") {}

// owned_ is set only for an object made by NewSpcObj; one given to SetSpcObj belongs to the caller
// and is left alone.
TBnkFile::~TBnkFile() {
  if (owned_) delete SpcObj;
}

void TBnkFile::EnsureSpcObj() {
  // The empty file name keeps NewSpcObj from reading, so this just creates an empty data set.
  if (!SpcObj) NewSpcObj("", "");
}

// Replaces the data set by a new one, so pointers to a previously owned one end here. The object
// must be in place before Read, because loading appends to it; if reading fails, it stays as an
// empty data set.
bool TBnkFile::NewSpcObj(const std::string &, const std::string &fileName) {
  if (owned_) delete SpcObj;
  SpcObj = new TSpcObj("");
  owned_ = true;
  if (!fileName.empty()) Read(fileName);
  return GetFlag() != 0;
}

// Unlike the getters below, this creates no data set: without one, or with an index out of range,
// the result is null.
TSpcTest *TBnkFile::GetTest(int i) {
  if (!SpcObj || i < 0 || i >= SpcObj->Tests.GetCount()) return nullptr;
  return SpcObj->Tests.At(i);
}

TSpcObj *TBnkFile::GetSpcObj() {
  EnsureSpcObj();
  return SpcObj;
}

TMyUser &TBnkFile::GetUser() {
  EnsureSpcObj();
  return Creator;
}

TMyTime &TBnkFile::GetFirstTime() {
  EnsureSpcObj();
  return FirstTime;
}

TMyTime &TBnkFile::GetLastTime() {
  EnsureSpcObj();
  return LastTime;
}

std::string TBnkFile::GetCompany() {
  EnsureSpcObj();
  return ::GetCompany(this);
}

// The caller keeps ownership and must keep obj alive while it is in use here. An owned data set is
// deleted first, so obj has to be a different object.
void TBnkFile::SetSpcObj(TSpcObj *obj) {
  if (owned_) delete SpcObj;
  SpcObj = obj;
  owned_ = false;
}

TSpcFile::TSpcFile(const std::string &fileName) {
  if (!fileName.empty()) NewSpcObj("", fileName);
}

int TSpcFile::Read(const std::string &fileName) {
  std::string bytes;
  if (!ReadFileBytes(fileName, bytes)) return slCannotOpen;
  TSpcIn in(std::move(bytes));
  return Load(in);
}

int TSpcFile::Save(const std::string &fileName) {
  // Loaded doubles as the result of saving: 1 only once the file has been written.
  Loaded = 0;
  TSpcOut out;
  Write(out);
  if (SafeWriteFile(fileName, out.str())) Loaded = 1;
  return Loaded;
}

void TSpcFile::Write(TSpcOut &out) {
  TBusyCursor busy;
  WriteHead(out, Creator, FirstTime, LastTime);
  // The name stops at the first comma when read: commas and line ends become
  // blanks, and the line stays within its 80-byte limit.
  const std::string number = "," + IntToStr(Number);
  std::string name = DocName;
  std::replace(name.begin(), name.end(), ',', ' ');
  std::replace(name.begin(), name.end(), '\r', ' ');
  std::replace(name.begin(), name.end(), '\n', ' ');
  // Only the name is shortened: for Number 12 the suffix ",12" takes 3 bytes and leaves 77 for the
  // name.
  out.Line(CutUtf8(name, 80 - number.size()) + number);
  // Without a data set an empty one is written, so the reader still finds its three texts and two
  // zero counts.
  if (SpcObj)
    ::Write(out, *SpcObj);
  else
    ::Write(out, TSpcObj(""));
}

int TSpcFile::Load(TSpcIn &in) {
  Loaded = 0;
  if (in.Line(256) != kSpcSignature) {
    ShowSpcFileError();
    return slNotSpcFile;
  }
  TMyUser creator;
  TMyTime first, last;
  TSpcObj data("");
  std::string line;
  {
    TBusyCursor busy;
    ::Read(in, creator);
    ::Read(in, first);
    ::Read(in, last);
    line = in.Text(80);
    ::Read(in, data);
  }
  if (in.Failed()) {
    ShowSpcFileError();
    return slDamaged;
  }
  // From here on nothing can fail, and the members are changed for the first time apart from
  // Loaded.
  Creator = creator;
  if (!line.empty()) {
    // "Shaft,12" gives DocName "Shaft" and Number 12. Without a comma the whole line is the name
    // and Number stays; an empty line changes neither.
    const std::size_t comma = line.find(',');
    DocName = line.substr(0, comma);
    if (comma != std::string::npos) Number = static_cast<int>(std::strtol(line.c_str() + comma + 1, nullptr, 10));
  }
  EnsureSpcObj();
  AppendSpcObj(*SpcObj, std::move(data));
  // The stamps in the header were read only to get past them; the range is taken from the merged
  // data set.
  SpcObj->GetTimeRange(FirstTime, LastTime);
  Loaded = 1;
  return slLoaded;
}

std::string GetCompany(TBnkFile *) {
  // Only the start of the first line is read: a few bytes past the limit
  // show whether a character is cut there.
  constexpr std::size_t kLimit = 80;
  std::ifstream file(HomeFile("company.txt"), std::ios::binary);
  if (!file) return std::string();
  char head[kLimit + 4];
  file.read(head, sizeof head);
  std::string line(head, static_cast<std::size_t>(file.gcount()));
  const std::size_t end = line.find('\n');
  // A UTF-8 character split by the 84-byte read would make TSpcIn take the whole line for CP950
  // and convert it wrongly, so a full buffer without a line end is cut to at most 83 bytes.
  if (end != std::string::npos)
    line.resize(end);
  else if (line.size() == sizeof head)
    line = CutUtf8(line, sizeof head - 1);  // no character cut at the end
  TSpcIn in(std::move(line));
  // An empty file or first line gives an empty string, the same as a file that can't be opened.
  return in.Text(kLimit);
}
