// The element factory: the type-code table, construction defaults, input
// counts and names; the value lists of every class and the two classes that
// only the factory makes.
#include <memory>

#include "elements/Arc.h"
#include "elements/SIILine.h"
#include "elements/SLinLin.h"
#include "elements/Sphere.h"
#include "platform/strtable.h"
#include "tests/elements/DocumentFixture.h"

namespace {

using Ptr = std::unique_ptr<TSolid>;

class FactoryTest : public DocumentTest {};

// Goes through 30 codes: the 22 element codes, the 7 axis codes and 512, the group. GetType must
// give back the code asked for, so a class that serves several codes has to keep the one it was
// made with.
TEST_F(FactoryTest, EveryListedCodeMakesItsClassAndNoOtherCodeMakesAnything) {
  std::vector<int> listed = kElementTypes;
  listed.insert(listed.end(), kAxisTypes.begin(), kAxisTypes.end());
  listed.push_back(512);
  for (int type : listed) {
    Ptr e(CreateSolid(type, 0));
    ASSERT_NE(e, nullptr) << type;
    EXPECT_EQ(e->GetType(), type);
  }
  // These codes sit just outside the listed ranges: -1 below 0, 18 and 19 in the gap before 20, 24
  // after 23, 256 and 264 around 257 to 263, 511 and 513 around 512. A new code next to a range
  // has to leave this list.
  for (int type : {-1, 18, 19, 24, 255, 256, 264, 511, 513, 65535}) EXPECT_EQ(CreateSolid(type, 3), nullptr) << type;
  // The temporary Ptr lives until the end of the full expression, so the cast looks at a live
  // element that is deleted right afterwards.
  EXPECT_NE(dynamic_cast<TSPoint1 *>(Ptr(CreateSolid(1, 0)).get()), nullptr);
  EXPECT_NE(dynamic_cast<TSolidObj *>(Ptr(CreateSolid(512, 0)).get()), nullptr);
}

// A count of 0 selects the default of the kind, 3 for types 5 and 10 and 4 for type 17, while the
// other counts given are taken as they are. Type 15 stays at 3 even when 9 is asked for. The
// reference cast throws if one of these kinds stops deriving from TSLeastCircle.
TEST_F(FactoryTest, PointCountsOfTheFittedKinds) {
  struct Case {
    int type, n, count;
  } cases[] = {{5, 0, 3}, {5, 12, 12}, {10, 0, 3}, {10, 7, 7}, {17, 0, 4}, {17, 9, 9}, {15, 9, 3}};
  for (const Case &c : cases) {
    Ptr e(CreateSolid(c.type, c.n));
    EXPECT_EQ(dynamic_cast<TSLeastCircle &>(*e).PointCount, c.count) << c.type << " " << c.n;
  }
  // Both spline kinds fall back to 5 points, not to the 3 of the circle and arc.
  for (int type : {14, 16}) {
    Ptr d(CreateSolid(type, 0)), n(CreateSolid(type, 8));
    EXPECT_EQ(dynamic_cast<TSBSpline &>(*d).PointCount, 5);
    EXPECT_EQ(dynamic_cast<TSBSpline &>(*n).PointCount, 8);
    EXPECT_EQ(dynamic_cast<TSBSpline &>(*n).SegmentCount, 200);
  }
  // The curve takes the module's method; the multi-point line its own.
  SetCurveMethod(1);
  // Method and parameter are set before the elements are created, because a new curve is expected
  // to start with them.
  SetCurveParam(30);
  Ptr curve(CreateSolid(14, 0)), line(CreateSolid(16, 0));
  EXPECT_EQ(dynamic_cast<TSBSpline &>(*curve).Method, 1);
  EXPECT_EQ(dynamic_cast<TSBSpline &>(*curve).Param, 30);
  EXPECT_TRUE(dynamic_cast<TSBSpline &>(*line).IsStraight());
}

TEST_F(FactoryTest, InputCountsFollowTheSettingsWhenAsked) {
  // Kinds built from two figures need the sum of their points: type 9 takes 2 for the line and 3
  // for the circle, 5 in all. Codes without a class, such as 18 and 99, give 0 and not an error.
  struct Case {
    int type, count;
  } fixed[] = {{0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 2},   {6, 6},   {7, 2},
               {8, 4},   {9, 5},   {11, 0},  {12, 5},  {15, 3},  {20, 4},  {21, 5},
               {23, 4},  {257, 3}, {258, 3}, {259, 2}, {260, 4}, {261, 1}, {262, 2},
               {263, 0}, {512, 0}, {18, 0},  {99, 0}};
  for (const Case &c : fixed) EXPECT_EQ(InputCountOfType(c.type), c.count) << c.type;
  // Four different minimums show which setting a code follows. Kinds with two fitted figures
  // double theirs: type 13 gives 2 x 5 = 10 and type 22 gives 2 x 7 = 14.
  MinInputNoCircle = 5;
  MinInputNoArc = 6;
  MinInputNoLine = 7;
  MinInputNoSphere = 8;
  EXPECT_EQ(InputCountOfType(5), 5);
  EXPECT_EQ(InputCountOfType(13), 10);
  EXPECT_EQ(InputCountOfType(10), 6);
  EXPECT_EQ(InputCountOfType(14), 7);
  EXPECT_EQ(InputCountOfType(16), 7);
  EXPECT_EQ(InputCountOfType(22), 14);
  EXPECT_EQ(InputCountOfType(17), 8);
}

// The expected names are the Chinese texts, so the test depends on that language being set.
TEST_F(FactoryTest, MethodNamesOfTypeCodes) {
  EXPECT_EQ(MethodNameOfType(5), "迴歸圓");
  EXPECT_EQ(MethodNameOfType(1), "直接輸入");
  EXPECT_EQ(MethodNameOfType(15), "三點圓");
  EXPECT_EQ(MethodNameOfType(257), "點加線座標");
  EXPECT_EQ(MethodNameOfType(263), "原始絕對座標");
  // Codes without a class have no method name, even where a string exists.
  for (int type : {18, 19, 25, 256, 264}) EXPECT_EQ(MethodNameOfType(type), "") << type;
  // A coordinate system has a method name but an empty kind name.
  Ptr axis(CreateSolid(262, 0));
  EXPECT_EQ(axis->GetMethodName(), "線座標");
  EXPECT_EQ(axis->GetKindName(), "");
}

// A class that does not define its own Clone inherits that of a base class, and the copy then has
// the base's type. The measured data survives, but the type code and the value list can change, so
// callers can't count on a clone to keep its kind.
TEST_F(FactoryTest, InheritedClonesMakeTheDefiningClass) {
  Ptr sphere(Measured(17));
  Ptr sc(sphere->Clone());
  EXPECT_EQ(sc->GetType(), stLeastCircle);
  EXPECT_FLOAT_EQ(dynamic_cast<TSLeastCircle &>(*sc).Radius, dynamic_cast<TSSphere &>(*sphere).Radius);
  EXPECT_EQ(dynamic_cast<TSLeastCircle &>(*sc).Points.GetCount(), 5);

  Ptr p3(Measured(15));
  Ptr pc(p3->Clone());
  // The copy lists the 10 values of a fitted circle where its source lists 6.
  EXPECT_EQ(pc->GetType(), stLeastCircle);
  EXPECT_EQ(pc->GetValueCount(), 10);

  Ptr sum(Measured(11));
  Ptr s(sum->Clone());
  EXPECT_EQ(s->GetType(), stSolid);
  EXPECT_EQ(s->GetValueCount(), 1);

  Ptr point(Measured(1));
  Ptr pp(point->Clone());
  EXPECT_EQ(pp->GetType(), stPoint);
  EXPECT_EQ(pp->GetValueCount(), 3);
  EXPECT_EQ(dynamic_cast<TSPoint1 *>(pp.get()), nullptr);

  // An own copy shares nothing with its source.
  Ptr arc(Measured(10));
  Ptr ac(arc->Clone());
  auto &a = dynamic_cast<TSArc &>(*arc);
  auto &c = dynamic_cast<TSArc &>(*ac);
  EXPECT_STREQ(std::string(c.GetAllText()).c_str(), std::string(a.GetAllText()).c_str());
  // Emptying the source's points shows that the copy holds its own: its 4 points must remain.
  a.Points.Clear();
  EXPECT_EQ(c.Points.GetCount(), 4);
}

// --- value lists -------------------------------------------------------------

std::string S(int id) { return LoadStr(id); }

// What one type code should list. Names and formats run parallel, one entry for each value;
// verdict tells whether the last value's text carries the pass or fail word.
struct ValueList {
  int type;
  std::vector<std::string> names;
  std::vector<std::string> formats;  // "vf" for the value format
  bool verdict;
};

// Built anew on each call, because the names come from the string table and one of them from the
// current curve method. Longer lists grow from shared beginnings: least is 3 coordinates, 3 circle
// values and 4 more, and so needs the 10 entries of leastFormats.
std::vector<ValueList> ValueLists() {
  const std::string vf = "vf";
  const std::vector<std::string> xyz = {"X ", "Y ", "Z "};
  auto cat = [](std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  auto all = [&](std::size_t n) { return std::vector<std::string>(n, vf); };
  const auto line = cat(xyz, {S(9450), S(9451)});
  const auto circle = cat(xyz, {S(9445), S(9446), S(9447)});
  const auto least = cat(circle, {S(9511), S(9512), S(9513), S(9514)});
  const auto leastFormats = cat(all(6), {"%.0f", vf, vf, vf});
  const auto midPLin = cat(xyz, {S(9480), S(9481), S(9482)});
  const auto linLin = cat(xyz, {S(9470), S(9471), S(9472)});
  return {
      {0, {"Test "}, {"%7.3f"}, false},
      {1, cat(xyz, {"R ", "A ", "T "}), all(6), false},
      {2, cat(xyz, {S(9500)}), all(4), true},
      {3, midPLin, all(6), true},
      {4, circle, all(6), true},
      {5, least, leastFormats, true},
      {6, xyz, all(3), false},
      {7, line, all(5), true},
      {8, linLin, all(6), true},
      {9, xyz, all(3), false},
      {10, cat(circle, {S(9530), S(9531)}), all(8), true},
      {11, {S(9430), S(9431), S(9432), S(9433), S(9434)}, {"%.0f", vf, vf, vf, "%+.5f"}, false},
      {12, cat(linLin, {S(9520), S(9521)}), all(8), true},
      {13, cat(line, {S(9460), S(9461)}), all(7), true},
      {14,
       {S(9540), S(9541), S(9542), CurveMethodName(), S(9544), S(9545), S(9546), S(9547)},
       {"%.0f", vf, "%.0f%%", "%.0f", "%lf", "%f", "%f", "%f"},
       true},
      {15, circle, all(6), true},
      {16, cat(line, {S(9533)}), all(6), true},
      {17, least, leastFormats, true},
      {20, line, all(5), true},
      {21, cat(midPLin, {S(9490), S(9491)}), all(8), false},
      {22, {S(9545), S(9546), S(9547)}, all(3), true},
      {23, line, all(5), true},
      {257, midPLin, all(6), true},
      {258, midPLin, all(6), true},
      {259, cat(xyz, {S(9500)}), all(4), true},
      {260, linLin, all(6), true},
      {261, xyz, all(3), false},
      {262, line, all(5), true},
      {263, {"Test "}, {"%7.3f"}, false},
  };
}

// Names, formats and order of every class's values, and where the verdict
// stands: only at the last value, and only while a nominal is set.
TEST_F(FactoryTest, ValueListsOfEveryClass) {
  for (const ValueList &list : ValueLists()) {
    SCOPED_TRACE("type " + std::to_string(list.type));
    Ptr e(Measured(list.type));
    ASSERT_NE(e, nullptr);
    const int n = e->GetValueCount();
    ASSERT_EQ(n, static_cast<int>(list.names.size()));
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(e->GetValueName(i), list.names[i]) << i;
      const std::string f = list.formats[i] == "vf" ? std::string(ValueFormat) : list.formats[i];
      EXPECT_STREQ(e->GetValueFormat(i), f.c_str()) << i;
      ASSERT_NE(e->GetValueText(i), nullptr) << i;
    }
    // One index past the end must give a null text and the value 0.0.
    EXPECT_EQ(e->GetValueText(n), nullptr);
    EXPECT_EQ(e->GetValue(n), 0.0);

    // No nominal: no verdict however narrow the band.
    e->UpperLimit = e->LowerLimit = 1e29f;
    for (int i = 0; i < n; ++i) EXPECT_EQ(std::string(e->GetValueText(i)).find(S(9420)), std::string::npos);
    e->Nominal = 1.0f;
    // The band is now so wide that a measured value falls inside it, so a kind with a verdict must
    // pass.
    e->UpperLimit = 1e30f;
    e->LowerLimit = -1e30f;
    for (int i = 0; i < n; ++i) {
      const std::string text = e->GetValueText(i);
      // The pass word must stand at the very end of the text. The size test comes first because
      // the unsigned subtraction would wrap round for a shorter text.
      const bool passes = text.size() >= S(9420).size() &&
                          text.compare(text.size() - S(9420).size(), std::string::npos, S(9420)) == 0;
      EXPECT_EQ(passes, list.verdict && i == n - 1) << i << " " << text;
      EXPECT_EQ(text.find(S(9421)), std::string::npos) << i;
    }
    // With the band moved to 1e29 .. 1e30 the measured value lies below it, and the verdict turns
    // to fail.
    e->LowerLimit = 1e29f;
    const std::string last = e->GetValueText(n - 1);
    EXPECT_EQ(last.find(S(9421)) != std::string::npos, list.verdict) << last;
  }
}

// Values 3 to 5 are R, A and T. A new point at the origin gives 0, 0 and 90. Lengths have a
// padding space after the name that angles lack.
TEST_F(FactoryTest, ThePointOfTypeOneListsSphericalValues) {
  Ptr e(CreateSolid(1, 0));
  auto &p = dynamic_cast<TSPoint &>(*e);
  EXPECT_DOUBLE_EQ(e->GetValue(3), 0.0);
  EXPECT_DOUBLE_EQ(e->GetValue(4), 0.0);
  EXPECT_NEAR(e->GetValue(5), 90.0, 1e-4);
  EXPECT_STREQ(e->GetValueText(3), "R  0.000");
  EXPECT_STREQ(e->GetValueText(4), "A 0.000");
  EXPECT_STREQ(e->GetValueText(5), "T 90.000");

  // So close to the z axis A is taken as exactly 0, although atan2 of these coordinates would give
  // about 5.7 degrees.
  p.SetPos(TPoint3D(0.00005f, 0.000005f, 1.0f));
  EXPECT_DOUBLE_EQ(e->GetValue(4), 0.0);
  p.SetPos(TPoint3D(0.0f, 1.0f, 0.0f));
  EXPECT_NEAR(e->GetValue(4), 90.0, 1e-4);
  EXPECT_STREQ(e->GetValueText(4), "A 90.000");

  // R is the root of 9 + 9, about 4.243, and A keeps its sign: -45, not 315.
  p.SetPos(TPoint3D(3.0f, -3.0f, 0.0f));
  EXPECT_NEAR(e->GetValue(3), std::sqrt(18.0), 1e-5);
  EXPECT_NEAR(e->GetValue(4), -45.0, 1e-4);
  // DegUnit 0 changes the text of the angles to degrees, minutes and seconds.
  e->DegUnit = 0;
  EXPECT_STREQ(e->GetValueText(4), "A -45.00'00\"");
  EXPECT_STREQ(e->GetValueText(5), "T 90.00'00\"");

  p.SetPos(TPoint3D(1.0f, 2.0f, 3.0f));
  // The text follows the decimals set at the time of the call, also for an element that already
  // exists.
  SetValueDecimals(4);
  EXPECT_STREQ(e->GetValueText(0), "X  1.0000");
  SetValueDecimals(3);
  EXPECT_STREQ(e->GetValueText(0), "X  1.000");
}

TEST_F(FactoryTest, TheThreePointCircleListsTheCircleValues) {
  QueueCircle(1, 1, 5, {0, 90, 200});
  Queue(9, 9, 9);
  TSolidObj group;
  TSolid *e = group.InputSolid(15, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(Points3DBufCount(), 1);  // three points whatever is queued
  EXPECT_NEAR(e->GetValue(4), 5.0, 1e-4);
  EXPECT_NEAR(e->GetValue(5), 3.14159265 * 25.0, 1e-3);
  EXPECT_EQ(e->GetValueCount(), 6);
  // The verdict is not about the value it is printed with: value 5 is the area, about 78.54, yet
  // the band 9.9 .. 10.1 passes. What fits is twice the radius, 10, which then fails against 9.9
  // .. 9.95.
  e->Nominal = 10.0f;
  e->UpperLimit = 10.1f;
  e->LowerLimit = 9.9f;
  EXPECT_NE(std::string(e->GetValueText(5)).find("合格"), std::string::npos);
  // The pass word is part of the fail word, so finding it proves a pass only together with this
  // check.
  EXPECT_EQ(std::string(e->GetValueText(5)).find("不合格"), std::string::npos);
  e->UpperLimit = 9.95f;
  EXPECT_NE(std::string(e->GetValueText(5)).find("不合格"), std::string::npos);
}

}  // namespace
