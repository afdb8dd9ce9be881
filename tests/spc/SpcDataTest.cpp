// SPC data model, test statistics, data-set operations and value texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "elements/Solid.h"
#include "spc/SpcData.h"
#include "spc/SpcPrg.h"
#include "spc/SpcUser.h"

namespace {

// With no feature given, values are judged against the limits 0.5 to 1.5. Values keep the order of
// the list, so t.At(i) is the i-th value passed.
TSpcTest TestOf(const std::vector<float> &values, const TFeature &f = TFeature("f", 1, 1.5f, 0.5f, 1)) {
  TSpcTest t(f.Name, f);
  for (float v : values) t.Add(TTest(v, TMyTime()));
  return t;
}

// An element whose value i is base + i.
class TValueSolid : public TSolid {
public:
  explicit TValueSolid(double base) : base_(base) {}
  // The result tells both which element and which index was read: base 40 with index 2 gives 42.
  double GetValue(int i) const override { return base_ + i; }
  int GetValueCount() const override { return 3; }

private:
  double base_;
};

}  // namespace

TEST(SpcCode, PacksPositionHighAndValueIndexLow) {
  struct Case {
    int pos, idx, packed;
  };
  // The packed form is position times 65536 plus index, so (2, 3) gives 131075. Position -1 fills
  // the high half with FFFF and must come back as -1, not 65535, which means the halves are read
  // as signed 16-bit numbers.
  for (const Case &c : std::vector<Case>{{1, 0, 65536}, {2, 3, 131075}, {0, 0, 0}, {-1, 1, int(0xFFFF0001u)}}) {
    TSpcCode code(c.pos, c.idx);
    EXPECT_EQ(code.GetCode(), c.packed) << c.pos << "," << c.idx;
    TSpcCode back(c.packed);
    EXPECT_EQ(back.GetHigh(), c.pos);
    EXPECT_EQ(back.GetLow(), c.idx);
  }
  // Each setter must leave the other half alone. A low half of -2 has its upper bits set when
  // widened to an int, and without masking it would overwrite the 7 stored above it.
  TSpcCode code(3, 4);
  code.SetHigh(7);
  code.SetLow(-2);
  EXPECT_EQ(code.GetHigh(), 7);
  EXPECT_EQ(code.GetLow(), -2);
  code.SetCode(65536 * 5 + 1);
  EXPECT_EQ(code.GetHigh(), 5);
  EXPECT_EQ(code.GetLow(), 1);
}

TEST(SpcCode, CollectTestsStepsThroughTheElements) {
  std::vector<TValueSolid> solids;
  // The vector is filled completely before any address is taken. A later emplace_back could move
  // the elements and leave the list with dangling pointers.
  for (int i = 0; i < 7; ++i) solids.emplace_back(10.0 * i);
  PTSolids list(2, 0, 2, 0);
  for (auto &s : solids) list.Add(&s);

  TSpcTest t = TestOf({});
  // The position is the first element and the step leads to the next: 1, 4, then 7, which is past
  // the last index 6. Index 2 of bases 10 and 40 gives 12 and 42. The result is 1 and not the
  // number collected; it is also 1 below, where nothing is collected, so callers have to look at
  // the test's count.
  EXPECT_EQ(TSpcCode(1, 2).CollectTests(list, 3, &t), 1);
  ASSERT_EQ(t.GetCount(), 2);  // elements 1 and 4
  EXPECT_FLOAT_EQ(t.At(0)->Value, 12.0f);
  EXPECT_FLOAT_EQ(t.At(1)->Value, 42.0f);

  // A step below 1 collects nothing (and ends).
  for (int step : {0, -1}) {
    TSpcTest e = TestOf({});
    EXPECT_EQ(TSpcCode(1, 0).CollectTests(list, step, &e), 1);
    EXPECT_EQ(e.GetCount(), 0);
  }
}

TEST(SpcFeature, PassesFromLowerToUpperInclusive) {
  const TFeature f("d", 1.0f, 1.5f, 0.5f, 1);
  struct Case {
    float v;
    int pass;
  };
  // nextafter gives the float directly beyond each limit, so the limits pass exactly and without a
  // tolerance. NaN compares false with everything: a check written as "not below and not above"
  // would let it pass, while "at least lower and at most upper" refuses it.
  for (const Case &c : std::vector<Case>{{0.5f, 1},
                                         {1.5f, 1},
                                         {1.0f, 1},
                                         {std::nextafter(1.5f, 2.0f), 0},
                                         {std::nextafter(0.5f, 0.0f), 0},
                                         {std::numeric_limits<float>::quiet_NaN(), 0}})
    EXPECT_EQ(f.IsPass(c.v), c.pass) << c.v;
}

TEST(SpcModel, DefaultsOfNewAndArrayItems) {
  const TFeature f;
  EXPECT_EQ(f.Name, "");
  EXPECT_EQ(f.Tag, 1);
  EXPECT_FLOAT_EQ(f.Nominal, 1.0f);
  EXPECT_FLOAT_EQ(f.Upper, 1.5f);
  EXPECT_FLOAT_EQ(f.Lower, 0.5f);
  EXPECT_EQ(f.Decimals, 3);
  EXPECT_EQ(f.Unit, "mm");
  // The numbers run nominal, upper, lower, tag, with upper before lower. Swapping the two limits
  // makes a feature that no value can pass. Decimals and unit are not arguments and stay at their
  // defaults.
  const TFeature g("g", 2, 3, 1, 7);
  EXPECT_EQ(g.Tag, 7);
  EXPECT_EQ(g.Decimals, 3);
  EXPECT_EQ(g.Unit, "mm");

  TCounts rows(2, 0, 2, 1);  // array items as the array makes them
  EXPECT_FLOAT_EQ(rows.At(0)->Count, 0.0f);
  // A sample size of 1 keeps count divided by size defined for a fresh row; 0 / 0 would be NaN.
  EXPECT_FLOAT_EQ(rows.At(0)->SampleSize, 1.0f);
  EXPECT_EQ(rows.At(0)->Name, "");

  TSpcTests tests(2, 0, 2, 1);
  EXPECT_EQ(tests.At(1)->Name, "");
  EXPECT_FLOAT_EQ(tests.At(1)->Feature.Upper, 1.5f);
  EXPECT_EQ(tests.At(1)->GetCount(), 0);

  const TConData c;
  EXPECT_EQ(c.Kind, 0);
  // Each control list is born with two zeros, so a value added later lands at index 2, and a file
  // holds a count of 2 even for untouched lists.
  for (const TValues *l : {&c.Values1, &c.Values2, &c.Values3}) {
    ASSERT_EQ(l->GetCount(), 2);
    EXPECT_EQ(*l->At(0), 0.0f);
    EXPECT_EQ(*l->At(1), 0.0f);
  }
  EXPECT_EQ(TSpcObj("PrgSpcVcl").Name, "PrgSpcVcl");
  EXPECT_EQ(TSpcPrg().SpcObj.Name, "PrgSpcVcl");
  EXPECT_EQ(IsSigmaFromBase(), 1);
  EXPECT_EQ(IsRoundLimits(), 1);
}

TEST(SpcModel, CountRowRatioIsFloatDivision) {
  // The constructor works out the ratio. Integer division would make 2 / 10 zero. A sample size of
  // 0 is accepted: 3 / 0 gives infinity and 0 / 0 gives NaN, so whoever shows or sums ratios must
  // expect both.
  EXPECT_FLOAT_EQ(TCount(2, 10, TMyTime(), "a").Ratio, 0.2f);
  EXPECT_TRUE(std::isinf(TCount(3, 0, TMyTime(), "a").Ratio));
  EXPECT_TRUE(std::isnan(TCount(0, 0, TMyTime(), "a").Ratio));
}

TEST(SpcModel, TimeStampsAreZeroAndCompareBothWays) {
  TMyTime t;
  t.SetDate(2024, 5, 6);
  t.SetTime(12, 30, 1);
  EXPECT_EQ(t.Year() + t.Month() + t.Day() + t.Hour() + t.Minute() + t.Second(), 0);
  EXPECT_EQ(t.DateWord(), 0u);
  EXPECT_EQ(t.TimeWord(), 0u);
  const TMyTime u;
  // Any two stamps are both earlier and later than each other here, so neither comparison is a
  // strict ordering, and neither meets what std::sort asks of its comparison.
  EXPECT_TRUE(TMyTime::IsEarlier(t, u) && TMyTime::IsLater(t, u));
  EXPECT_TRUE(TMyTime::IsEarlier(u, t) && TMyTime::IsLater(u, t));
}

// What the arrays rely on: Find compares by each type's own equality.
TEST(SpcModel, ArraysFindByTheTypesEquality) {
  TFeatures fs(2, 0, 2, 0);
  fs.Add(TFeature("a", 1, 2, 0, 1));
  fs.Add(TFeature("b", 1, 2, 0, 1));
  // Only the name decides: all the numbers differ and the feature is still found. The comparison
  // is exact, so "B" does not match "b".
  EXPECT_EQ(fs.Find(TFeature("b", 9, 9, 9, 9)), 1);
  EXPECT_EQ(fs.Find(TFeature("B", 1, 2, 0, 1)), kMapArrNotFound);

  TCounts cs(2, 0, 2, 0);
  cs.Add(TCount(1, 5, TMyTime(), "scratch"));
  EXPECT_EQ(cs.Find(TCount(4, 8, TMyTime(), "scratch")), 0);  // counts differ, names equal

  TTests ts(2, 0, 2, 0);
  ts.Add(TTest(1.5f, TMyTime()));
  // Values are matched by identity, so a copy is not found even with the same number and time.
  // Pass the stored item itself to get its index.
  const TTest same(1.5f, TMyTime());
  EXPECT_EQ(ts.Find(same), kMapArrNotFound);  // equal values, other object
  EXPECT_EQ(ts.Find(*ts.At(0)), 0);

  TSpcTests tt(2, 0, 2, 0);
  tt.Add(TestOf({1}, TFeature("x", 1, 2, 0, 1)));
  // The test's name and its feature's name may differ, which happens when SetFeature replaces the
  // feature of an existing test. A search by test therefore ignores the feature's name.
  TSpcTest other("x", TFeature("renamed", 1, 2, 0, 1));
  EXPECT_EQ(tt.Find(other), 0);  // by the test's own name

  TSpcCodes codes(5, 0, 5, 0);
  codes.Add(TSpcCode(1, 2));
  // 65538 is 1 * 65536 + 2, the same packed code as (1, 2). The swapped pair (2, 1) packs to
  // 131073 and is a different code.
  EXPECT_EQ(codes.Find(TSpcCode(65538)), 0);
  EXPECT_EQ(codes.Find(TSpcCode(2, 1)), kMapArrNotFound);

  // Rights, users and groups also match by name alone: differing bits, details and members do not
  // prevent a match.
  TRights rs(4, 0, 4, 0);
  rs.Add(TRight("r", 1));
  EXPECT_EQ(rs.Find(TRight("r", 0xFFFF)), 0);
  TUsers us(5, 0, 5, 0);
  us.Add(TMyUser("u", "d1", ""));
  EXPECT_EQ(us.Find(TMyUser("u", "", "x")), 0);
  TGroups gs(1, 0, 1, 0);
  TGroup g;
  g.GroupName = "g";
  gs.Add(g);
  TGroup h;
  h.GroupName = "g";
  h.Members.Add("m");
  EXPECT_EQ(gs.Find(h), 0);
}

TEST(SpcStatistics, OfValueLists) {
  struct Case {
    std::vector<float> v;
    int n;
    float max, min;
    double sum, mean, sample, population;
  };
  // An empty list gives 0 throughout, and a single value gives a sample sigma of 0 instead of
  // dividing by n - 1 = 0. For 1 to 4 the squared deviations add up to 5, so the sample sigma is
  // sqrt(5 / 3) = 1.29099 and the population sigma sqrt(5 / 4) = 1.11803. In the last row a
  // deviation of 1e20 squares to 1e40, beyond the range of a float, so the sums need a wider type.
  const std::vector<Case> cases = {
      {{}, 0, 0, 0, 0, 0, 0, 0},
      {{1.25f}, 1, 1.25f, 1.25f, 1.25, 1.25, 0, 0},
      {{1, 2, 3, 4}, 4, 4, 1, 10, 2.5, 1.2909944, 1.1180340},
      {{0.7f, 0.7f, 0.7f, 0.7f}, 4, 0.7f, 0.7f, 4 * double(0.7f), double(0.7f), 0, 0},
      {{-3e20f, -5e20f}, 2, -1e20f, -5e20f, -8e20, -4e20, 1.4142136e20, 1e20},
  };
  for (const Case &c : cases) {
    const TSpcTest t = TestOf(c.v);
    SCOPED_TRACE(c.n);
    EXPECT_EQ(t.ValueCount(), c.n);
    EXPECT_FLOAT_EQ(t.MaxValue(), c.max);
    EXPECT_FLOAT_EQ(t.MinValue(), c.min);
    EXPECT_NEAR(t.SumValue(), c.sum, std::abs(c.sum) * 1e-7);
    EXPECT_NEAR(t.MeanValue(), c.mean, std::abs(c.mean) * 1e-7);
    // The tolerance scales with the expected value and is 0 where 0 is expected. Four equal values
    // of 0.7f must therefore give exactly 0, with no rounding residue under the root.
    EXPECT_NEAR(t.SampleSigma(), c.sample, c.sample * 1e-6);
    EXPECT_NEAR(t.PopulationSigma(), c.population, c.population * 1e-6);
  }
  // Passing values count by the test's own feature; limits pass.
  EXPECT_EQ(TestOf({0.5f, 1.5f, 1.6f, 0.4f, 1.0f}).PassCount(), 3);
}

TEST(SpcStatistics, MergeCountAddsOrAppends) {
  TSpcTest t = TestOf({});
  t.AddCount(TCount(3, 10, TMyTime(), "scratch"));
  // With 1 as second argument the row of the same name takes up the new one: 3 + 2 of 10 + 10, and
  // the ratio is worked out again as 5 / 20 = 0.25. With 0, or when the name is new, the row is
  // appended and the result is the new number of rows. Equal names can thus occur more than once.
  EXPECT_EQ(t.MergeCount(TCount(2, 10, TMyTime(), "scratch"), 1), 0);
  ASSERT_EQ(t.Counts.GetCount(), 1);
  EXPECT_FLOAT_EQ(t.Counts.At(0)->Count, 5);
  EXPECT_FLOAT_EQ(t.Counts.At(0)->SampleSize, 20);
  EXPECT_FLOAT_EQ(t.Counts.At(0)->Ratio, 0.25f);
  EXPECT_EQ(t.MergeCount(TCount(2, 10, TMyTime(), "scratch"), 0), 2);
  EXPECT_EQ(t.MergeCount(TCount(1, 4, TMyTime(), "dent"), 1), 3);
  EXPECT_EQ(t.Counts.At(2)->Name, "dent");
}

TEST(SpcStatistics, TimeRanges) {
  TMyTime first, last;
  // A test has a time range once it holds a value or a count row; either is enough.
  EXPECT_EQ(TestOf({}).TimeRange(first, last), 0);
  EXPECT_EQ(TestOf({1, 2}).TimeRange(first, last), 1);
  TSpcTest rows = TestOf({});
  rows.AddCount(TCount(1, 1, TMyTime(), "a"));
  EXPECT_EQ(rows.TimeRange(first, last), 1);
  TSpcObj o;
  EXPECT_EQ(o.GetTimeRange(first, last), 0);
  // The whole data set answers 1 as soon as it holds a test, even an empty one, although that test
  // alone answers 0.
  o.Tests.Add(TestOf({}));
  EXPECT_EQ(o.GetTimeRange(first, last), 1);
  EXPECT_EQ(first.DateWord() + last.TimeWord(), 0u);
}

namespace {
// A program whose codes carry features A, B, B, C (B shared by two codes).
TSpcPrg SharedFeatureProgram() {
  TSpcPrg p;
  const char *names[] = {"A", "B", "B", "C"};
  for (int i = 0; i < 4; ++i) {
    // The second "B" adds neither a feature nor a test, so four codes share three of each. From
    // code 2 on, code index and feature index differ: code 2 belongs to feature 1 and code 3 to
    // feature 2.
    TFeature f(names[i], 1, 10, 0, 1);
    p.AddSpcCode(TSpcCode(i, 0).GetCode(), TSpcTest(f.Name, f));
  }
  return p;
}
}

TEST(SpcDataSet, ValuesGoToTheFeatureOfTheirCode) {
  TSpcPrg p = SharedFeatureProgram();
  TSpcObj &o = p.SpcObj;
  ASSERT_EQ(o.Features.GetCount(), 3);
  ASSERT_EQ(o.Tests.GetCount(), 3);
  struct Case {
    int code;
    float v;
    const char *feature;
  };
  for (const Case &c : std::vector<Case>{{0, 1, "A"}, {1, 2, "B"}, {2, 3, "B"}, {3, 4, "C"}}) {
    // The result packs where the value went: the test index in the high half and the value's index
    // within that test in the low half. A negative result means the value was refused.
    const int r = o.AddTest(TTest(c.v, TMyTime()), c.code);
    ASSERT_GE(r, 0) << c.code;
    EXPECT_EQ(o.Tests.At(r >> 16)->Feature.Name, c.feature) << c.code;
  }
  EXPECT_EQ(o.Tests.At(1)->GetCount(), 2);
  // Test 1 already holds the values of codes 1 and 2, so this third one gets index 2 and the
  // result is 65536 + 2.
  EXPECT_EQ(o.AddTest(TTest(5, TMyTime()), 1), (1 << 16) | 2);
  // A code index that belongs to no code is refused, not filed under feature 0.
  EXPECT_EQ(o.AddTest(TTest(5, TMyTime()), 5), -1);
  EXPECT_EQ(o.AddTest(TTest(5, TMyTime()), -1), -1);
  EXPECT_EQ(o.Tests.At(0)->GetCount(), 1);
}

TEST(SpcDataSet, AddTestByValueAndWithoutFeatures) {
  TSpcObj o;
  EXPECT_EQ(o.AddTest(TTest(1, TMyTime()), 0), -1);
  // kMapArrNotFound in place of a code asks for the feature whose limits contain the value; with
  // no features there is nothing to match.
  EXPECT_EQ(o.AddTest(TTest(1, TMyTime()), kMapArrNotFound), -1);
  o.Features.Add(TFeature("low", 1, 2, 0, 1));
  o.Features.Add(TFeature("high", 11, 12, 10, 1));
  // Codes without an attached feature use the feature at their index; the
  // missing test is made from the feature.
  EXPECT_EQ(o.AddTest(TTest(11, TMyTime()), 1), 0 << 16);
  EXPECT_EQ(o.Tests.At(0)->Name, "high");
  // 1.5 lies within 0 to 2, so feature 0 takes it. Its test is made only now and gets index 1:
  // tests stand in the order of first use, not in the order of the features.
  EXPECT_EQ(o.AddTest(TTest(1.5f, TMyTime()), kMapArrNotFound), 1 << 16);
  EXPECT_EQ(o.Tests.At(1)->Feature.Name, "low");
  EXPECT_EQ(o.AddTest(TTest(50, TMyTime()), kMapArrNotFound), -1);
  // The lower limit 10 itself belongs to "high", as limits are inclusive here too.
  EXPECT_EQ(o.FindFeatureOfValue(TTest(10, TMyTime())), 1);
  EXPECT_EQ(o.FindTestOfFeature(TFeature("none", 1, 1, 1, 1)), kMapArrNotFound);
}

TEST(SpcDataSet, AddSpcTestMergesValuesByName) {
  TSpcObj o;
  TSpcTest a = TestOf({1, 2}, TFeature("a", 1, 2, 0, 1));
  a.AddCount(TCount(1, 1, TMyTime(), "r"));
  // The result is the index of the test that was there before, so the first call reports not found
  // although it has just added the test.
  EXPECT_EQ(o.AddSpcTest(a), kMapArrNotFound);
  EXPECT_EQ(o.Features.GetCount(), 1);
  ASSERT_EQ(o.Tests.At(0)->Counts.GetCount(), 1);
  EXPECT_EQ(o.AddSpcTest(a), 0);
  EXPECT_EQ(o.Tests.At(0)->GetCount(), 4);
  EXPECT_EQ(o.Tests.At(0)->Counts.GetCount(), 1);  // count rows are not merged
  EXPECT_EQ(o.Features.GetCount(), 1);
}

TEST(SpcDataSet, SetFeatureConvertsUnitsAndKeepsTheTestName) {
  TSpcPrg p;
  TFeature mm("len", 25.4f, 50.8f, 12.7f, 1);
  p.AddSpcCode(0, TSpcTest(mm.Name, mm));
  p.SpcObj.AddTest(TTest(25.4f, TMyTime()), 0);
  p.SpcObj.AddTest(TTest(50.8f, TMyTime()), 0);

  // The new feature carries the new unit but still has its numbers in the old one. SetFeature
  // scales the numbers, in the caller's object as well, and the stored values with them: 50.8 mm
  // becomes 2 inches. Numbers already converted by the caller would be scaled twice.
  TFeature inch("len-in", 25.4f, 50.8f, 12.7f, 1);
  inch.Unit = "inch";
  p.SpcObj.SetFeature(0, inch);
  EXPECT_NEAR(inch.Nominal, 1.0f, 1e-6);  // the caller's feature is scaled
  const TSpcTest &t = *p.SpcObj.Tests.At(0);
  EXPECT_EQ(t.Name, "len");
  EXPECT_EQ(t.Feature.Name, "len-in");
  EXPECT_NEAR(t.At(0)->Value, 1.0f, 1e-6);
  EXPECT_NEAR(t.At(1)->Value, 2.0f, 1e-6);
  EXPECT_NEAR(p.SpcObj.Features.At(0)->Upper, 2.0f, 1e-6);
  EXPECT_EQ(p.SpcObj.FindTestOfFeature(inch), 0);
  // The code follows its renamed feature.
  EXPECT_EQ(p.SpcObj.AddTest(TTest(1.5f, TMyTime()), 0) >> 16, 0);

  struct Case {
    const char *from, *to;
    float k;
  };
  // k is the factor from one unit to the other; 2 radians become 114.59 degrees, since values in
  // 度分秒 are held as decimal degrees. Units with no conversion between them, such as mm and deg,
  // change only the label and keep the numbers.
  for (const Case &c : std::vector<Case>{{"mm", "mm", 1.0f},
                                         {"inch", "mm", 25.4f},
                                         {"deg", "rad", 0.017453292f},
                                         {"弳度", "度分秒", 57.29578f},
                                         {"mm", "deg", 1.0f}}) {
    TSpcPrg q;
    TFeature f("x", 2, 3, 1, 1);
    f.Unit = c.from;
    q.AddSpcCode(0, TSpcTest(f.Name, f));
    q.SpcObj.AddTest(TTest(2, TMyTime()), 0);
    TFeature g = f;
    g.Unit = c.to;
    q.SpcObj.SetFeature(0, g);
    EXPECT_FLOAT_EQ(q.SpcObj.Tests.At(0)->At(0)->Value, 2 * c.k) << c.from << "->" << c.to;
    EXPECT_FLOAT_EQ(g.Nominal, 2 * c.k);
    EXPECT_EQ(q.SpcObj.Features.At(0)->Unit, c.to);
  }
  // A code with no feature changes nothing.
  TFeature other("o", 1, 1, 1, 1);
  p.SpcObj.SetFeature(9, other);
  EXPECT_EQ(p.SpcObj.Features.At(0)->Name, "len-in");
}

TEST(SpcDataSet, ClearDataKeepsFeaturesAndTests) {
  TSpcPrg p = SharedFeatureProgram();
  p.SpcObj.AddTest(TTest(1, TMyTime()), 0);
  p.SpcObj.Tests.At(0)->AddCount(TCount(1, 1, TMyTime(), "r"));
  p.ClearData();
  EXPECT_EQ(p.SpcObj.Features.GetCount(), 3);
  ASSERT_EQ(p.SpcObj.Tests.GetCount(), 3);
  EXPECT_EQ(p.SpcObj.Tests.At(0)->GetCount(), 0);
  EXPECT_EQ(p.SpcObj.Tests.At(0)->Counts.GetCount(), 0);
  EXPECT_EQ(p.SpcObj.Tests.At(0)->Name, "A");
  // New also drops the codes, features and tests. Open appends to what is held, so New comes first
  // when a file is to replace the program.
  p.New();
  EXPECT_EQ(p.GetCount(), 0);
  EXPECT_EQ(p.SpcObj.Features.GetCount(), 0);
  EXPECT_EQ(p.SpcObj.Tests.GetCount(), 0);
  EXPECT_EQ(p.CycleLength, 0);
}

TEST(SpcValueText, FloatLists) {
  TValues l(2, 0, 2, 0);
  // An empty list returns the starting bounds, which leaves the maximum below the minimum. Check
  // the count before using either.
  EXPECT_FLOAT_EQ(FloatListMax(l), -1e10f);
  EXPECT_FLOAT_EQ(FloatListMin(l), 1e10f);
  for (float v : {3.f, -2.f, 7.f}) l.Add(v);
  EXPECT_FLOAT_EQ(FloatListMax(l), 7.f);
  EXPECT_FLOAT_EQ(FloatListMin(l), -2.f);
}

TEST(SpcValueText, FormatsByDecimalsAndAngleUnit) {
  // Degrees give 10, radians 11 and degrees with minutes and seconds 12. The text must match
  // exactly: "Deg" and a unit without its closing quote both give 0, no angle.
  EXPECT_EQ(AngleUnitOfText("角度"), 10);
  EXPECT_EQ(AngleUnitOfText("deg"), 10);
  EXPECT_EQ(AngleUnitOfText("弳度"), 11);
  EXPECT_EQ(AngleUnitOfText("rad"), 11);
  EXPECT_EQ(AngleUnitOfText("度分秒"), 12);
  EXPECT_EQ(AngleUnitOfText("deg.min'sec\""), 12);
  for (const char *u : {"mm", "inch", "Deg", "deg.min'sec", ""}) EXPECT_EQ(AngleUnitOfText(u), 0) << u;

  struct Case {
    float v;
    int decimals;
    const char *unit;
    const char *text;
  };
  // In 度分秒 the decimals are ignored: the fraction 0.25 becomes 15 minutes and 00 seconds. The sign
  // is written once in front and the magnitude is split, so -30.25 does not turn into -31 and 45
  // minutes. Negative decimals count as 0, which prints 2.5 as "2".
  for (const Case &c : std::vector<Case>{{1.5f, 3, "mm", "1.500"},
                                         {30.25f, 3, "度分秒", "30.15'00\""},
                                         {-30.25f, 3, "度分秒", "-30.15'00\""},
                                         {45.0f, 2, "deg", "45.00"},
                                         {0.5f, 4, "rad", "0.5000"},
                                         {2.5f, -3, "mm", "2"}}) {
    TFeature f;
    f.Decimals = c.decimals;
    f.Unit = c.unit;
    EXPECT_EQ(FormatTestValue(TTest(c.v, TMyTime()), f), c.text) << c.v << " " << c.unit;
  }
  // The largest float with many decimals stays inside the buffer.
  char buf[kValueTextSize + 8];
  std::fill(std::begin(buf), std::end(buf), 'x');
  // Written in full this needs 39 digits, a point and 40 decimals. The x at kValueTextSize must
  // survive, which shows that nothing was written past the end. The float nearest to 3.4e38 is
  // slightly smaller, hence the digits 3399999952.
  FormatValue(TTest(3.4e38f, TMyTime()), buf, 40, 0);
  EXPECT_LT(std::string(buf).size(), kValueTextSize);
  EXPECT_EQ(buf[kValueTextSize], 'x');
  EXPECT_EQ(std::string(buf).substr(0, 10), "3399999952");
}
