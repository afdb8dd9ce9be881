// SPC data model: codes, features, time stamps, collected values, count rows,
// control data, tests and data sets; their statistics, the list operations of
// a data set and the value texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/Code.h"
#include "foundation/MapArr.h"

class TSpcIn;
class TSpcOut;
class TSpcTest;

// Global SPC options read by the chart data; both 1 and changed by nothing.
int IsSigmaFromBase();
int IsRoundLimits();

// An SPC code: the high half is the element position within the measuring
// cycle, the low half the value index of that element.
class TSpcCode : public TCode {
public:
  TSpcCode() : TCode() {}
  TSpcCode(int position, int valueIndex)
      : TCode(static_cast<short>(position), static_cast<short>(valueIndex)) {}
  explicit TSpcCode(int packed) : TCode(packed) {}
  virtual ~TSpcCode() = default;
  TSpcCode(const TSpcCode &) = default;
  TSpcCode &operator=(const TSpcCode &) = default;

  virtual int GetHigh() const { return (*this)[1]; }
  virtual void SetHigh(int v) { (*this)[1] = static_cast<std::int16_t>(v); }
  virtual int GetLow() const { return (*this)[0]; }
  virtual void SetLow(int v) { (*this)[0] = static_cast<std::int16_t>(v); }
  virtual int GetCode() const { return TCode::GetCode(); }
  virtual void SetCode(int packed) { static_cast<TCode &>(*this) = TCode(packed); }
  // Appends value GetLow of elements GetHigh, GetHigh + step, ... to the
  // test. A step below 1 collects nothing. Returns 1.
  virtual int CollectTests(PTSolids &elements, int step, TSpcTest *test);

  bool operator==(const TSpcCode &o) const { return TCode::GetCode() == o.TCode::GetCode(); }
};

// A controlled characteristic.
class TFeature {
public:
  TFeature() = default;
  TFeature(const std::string &name, float nominal, float upper, float lower, int tag);
  virtual ~TFeature() = default;
  TFeature(const TFeature &) = default;
  TFeature &operator=(const TFeature &) = default;
  TFeature(TFeature &&) = default;
  TFeature &operator=(TFeature &&) = default;

  // 1 when Lower <= v <= Upper; a value that is not a number fails.
  virtual int IsPass(float v) const;

  bool operator==(const TFeature &o) const { return Name == o.Name; }

  std::string Name;
  int Tag = 1;
  float Nominal = 1.0f;
  float Upper = 1.5f;
  float Lower = 0.5f;
  int Decimals = 3;
  std::string Unit = "mm";
  std::string Note1, Note2, Note3, Note4;
};

// Time stamp of values, count rows and files. Every stamp of the system is
// the zero stamp.
class TMyTime {
public:
  TMyTime() = default;
  virtual ~TMyTime() = default;
  TMyTime(const TMyTime &) = default;
  TMyTime &operator=(const TMyTime &o) {
    date_ = o.date_;
    time_ = o.time_;
    return *this;
  }

  int Year() const { return 0; }
  int Month() const { return 0; }
  int Day() const { return 0; }
  int Hour() const { return 0; }
  int Minute() const { return 0; }
  int Second() const { return 0; }
  void SetDate(int, int, int) {}
  void SetTime(int, int, int) {}
  std::uint32_t DateWord() const { return date_; }
  // File record: six lines of 0 (SpcFile.h).
  static TSpcOut &Write(TSpcOut &out, const TMyTime &t);
  static TSpcIn &Read(TSpcIn &in, TMyTime &t);
  std::uint32_t TimeWord() const { return time_; }

  // The ordering tests of the range scans: true for any two stamps.
  static bool IsEarlier(const TMyTime &, const TMyTime &) { return true; }
  static bool IsLater(const TMyTime &, const TMyTime &) { return true; }

private:
  std::uint32_t date_ = 0;
  std::uint32_t time_ = 0;
};

// One collected value. Two values are equal only when they are the same
// object (no operator==: the arrays compare by identity).
class TTest : public TMyTime {
public:
  TTest() = default;
  TTest(float value, const TMyTime &stamp) : TMyTime(stamp), Value(value) {}

  float Value = 0.0f;
};

// One attribute count row; rows are equal when their names are equal.
class TCount : public TMyTime {
public:
  TCount() = default;
  // Ratio = count / sampleSize in float arithmetic (sample size 0 gives
  // infinity, or not a number for a count of 0).
  TCount(float count, float sampleSize, const TMyTime &stamp, const std::string &name);

  bool operator==(const TCount &o) const { return Name == o.Name; }

  float Count = 0.0f;
  float SampleSize = 1.0f;
  float Ratio = 0.0f;
  std::string Note;
  std::string Name;
};

using TTests = TMapArr<TTest>;
using TCounts = TMapArr<TCount>;
using TFeatures = TMapArr<TFeature>;
using TSpcCodes = TMapArr<TSpcCode>;

// Control data stored with each test; each list starts with two items 0.0.
class TConData {
public:
  TConData();

  int Kind = 0;
  TValues Values1, Values2, Values3;
  // No feature of its own: nothing reads one, and every test read from a
  // file would pay for it.
};

// The values collected for one feature: the value list (the base) and the
// count rows (Counts). Tests are equal when their names are equal.
class TSpcTest : public TTests {
public:
  // An array element or a test about to be read: the value list and the
  // count rows hold no block until something is added.
  TSpcTest();
  TSpcTest(const std::string &name, const TFeature &feature);
  TSpcTest(const TSpcTest &) = default;
  TSpcTest &operator=(const TSpcTest &) = default;
  TSpcTest(TSpcTest &&) = default;
  TSpcTest &operator=(TSpcTest &&) = default;
  ~TSpcTest() override = default;

  bool operator==(const TSpcTest &o) const { return Name == o.Name; }

  // Value list and count rows.
  TTests &Values() { return *this; }
  const TTests &Values() const { return *this; }
  virtual int AddCount(const TCount &row) { return Counts.Add(row); }
  // With merge non-zero and a row of the same name present, adds the counts
  // and sample sizes into it, averages the ratios and returns its index;
  // otherwise appends the row and returns the new row count.
  virtual int MergeCount(const TCount &row, int merge);
  virtual int Reserved() { return 0; }

  // Statistics of the value list.
  int ValueCount() const { return GetCount(); }
  int PassCount() const;
  float MaxValue() const;
  float MinValue() const;
  double SumValue() const;
  double MeanValue() const;
  double SampleSigma() const;
  double PopulationSigma() const;
  // 1 with the stamps of the first and last value (or count row); 0 and the
  // outputs untouched when the test holds neither.
  int TimeRange(TMyTime &first, TMyTime &last) const;

  const TTest &ValueAt(int i) const { return *At(i); }

  TCounts Counts;
  std::string Name;
  TFeature Feature;
  TConData ConData;
};

using TSpcTests = TMapArr<TSpcTest>;

// No feature name holds a line end.
inline constexpr const char *kCodeWithoutFeature = "\n";

// A data set: three texts, the features and their tests.
class TSpcObj {
public:
  explicit TSpcObj(const std::string &name = std::string());

  // Files value t under the feature of code index i (0x7fffffff: the first
  // feature that accepts the value). The code's feature is the one whose name
  // was attached to the code when it was made (AttachCode); a code without
  // one uses feature i. Returns (test index << 16) |
  // (value count before), or -1 when no feature takes the value.
  int AddTest(const TTest &t, int codeIndex);
  // Merges the values of T into the test of the same name, or appends a copy
  // of T; appends T's feature when none has its name. Returns the merged
  // test's index or 0x7fffffff when T was appended.
  int AddSpcTest(const TSpcTest &T);
  // Attaches a feature name to code i (codes before it without a name get the
  // feature at their own index).
  void AttachCode(int codeIndex, const std::string &featureName);
  // Gives the feature of code index i the fields of f, converting the stored
  // values of its test when the unit changes (f's numbers are scaled too).
  void SetFeature(int codeIndex, TFeature &f);
  int FindTestOfFeature(const TFeature &f) const;
  int FindFeatureOfValue(const TTest &t) const;
  // Index of the feature that code i belongs to, 0x7fffffff when none.
  int FeatureOfCode(int codeIndex) const;
  void Clear();
  void ClearData();
  int GetTimeRange(TMyTime &first, TMyTime &last) const;
  // File record (SpcFile.h); reading appends the features and tests.
  static TSpcOut &Write(TSpcOut &out, const TSpcObj &o);
  static TSpcIn &Read(TSpcIn &in, TSpcObj &o);

  std::string Name, Note1, Note2;
  TFeatures Features;
  TSpcTests Tests;
  // The feature name of each code, in code order (not stored in files);
  // kCodeWithoutFeature for a code that belongs to no feature.
  TMapArr<std::string> CodeFeatures;
};

// Float lists.
float FloatListMax(const TMapArr<float> &list);
float FloatListMin(const TMapArr<float> &list);

// Value texts. The buffer holds kValueTextSize bytes; longer texts are cut.
inline constexpr std::size_t kValueTextSize = 64;
int AngleUnitOfText(const std::string &unit);
char *FormatValue(const TTest &t, char *buffer, int decimals, int angleCode);
char *FormatTestValue(const TTest &t, char *buffer, const TFeature &feature);
// The same as a string.
std::string FormatTestValue(const TTest &t, const TFeature &feature);
