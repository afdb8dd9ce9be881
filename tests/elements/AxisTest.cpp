// The coordinate-system elements measured through the element group: the
// frame each kind builds, its composition with the frame in force, and the
// failures that leave the frame alone.
#include <memory>

#include "tests/elements/DocumentFixture.h"

namespace {

class AxisTest : public DocumentTest {
protected:
  // Measures a coordinate system through the group; the returned element is
  // the caller's.
  std::unique_ptr<TSolid> Apply(int type) {
    QueueInputOf(type);
    return std::unique_ptr<TSolid>(group.InputSolid(type, 0));
  }
  static TPoint3D Part(float x, float y, float z) {
    return TransformPoint(TPoint3D(x, y, z), PosBufGetMatrix());
  }

  TSolidObj group;
};

#define EXPECT_PART(mx, my, mz, px, py, pz) EXPECT_POINT_NEAR(Part(mx, my, mz), px, py, pz, 1e-4)

TEST_F(AxisTest, PointAndLineFrames) {
  // Point (5, 3, 0), line (0, 0, 0) - (10, 0, 0): the foot is the origin.
  auto e = Apply(257);
  ASSERT_NE(e, nullptr);
  auto &xy = dynamic_cast<TSAxisTriXY &>(*e);
  EXPECT_POINT_NEAR(static_cast<TSAxis &>(xy).Origin, 5, 0, 0, 1e-5);
  EXPECT_FLOAT_EQ(static_cast<TSAxis &>(xy).Angle, 0.0f);
  EXPECT_PART(5, 3, 0, 0, 3, 0);

  // The origin-and-line kind takes the point itself.
  PosBufSetMatrix(Identity4());
  e = Apply(258);
  EXPECT_POINT_NEAR(dynamic_cast<TSAxis &>(*e).Origin, 5, 3, 0, 1e-5);
  EXPECT_PART(5, 3, 0, 0, 0, 0);

  // A point at either end of the line is the origin itself, with no box
  // about coincident points.
  struct Case {
    int type;
    float px, py;
  } cases[] = {{257, 10, 0}, {257, 0, 0}};
  for (const Case &c : cases) {
    PosBufSetMatrix(Identity4());
    host.ClearRecord();
    Queue(c.px, c.py, 0);
    QueueXY({{0, 0}, {10, 0}});
    e.reset(group.InputSolid(c.type, 0));
    ASSERT_NE(e, nullptr) << c.type << " at " << c.px;
    EXPECT_TRUE(host.boxes.empty()) << c.type << " at " << c.px << ": " << host.boxes[0].text;
    EXPECT_POINT_NEAR(dynamic_cast<TSAxis &>(*e).Origin, c.px, c.py, 0, 1e-5);
    EXPECT_PART(c.px, c.py, 0, 0, 0, 0);
  }
}

TEST_F(AxisTest, MidpointFrameFollowsTheAxisSetting) {
  auto e = Apply(259);
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(dynamic_cast<TSAxis &>(*e).Angle, 3.14159265 / 2, 1e-6);
  EXPECT_POINT_NEAR(dynamic_cast<TSAxis &>(*e).Origin, 0, 5, 0, 1e-6);
  EXPECT_PART(0, 10, 0, 5, 0, 0);

  PosBufSetMatrix(Identity4());
  AxisCountKind = 1;
  e = Apply(259);
  EXPECT_NEAR(dynamic_cast<TSAxis &>(*e).Angle, 0.0, 1e-6);
  EXPECT_PART(0, 10, 0, 0, 5, 0);
}

TEST_F(AxisTest, MidpointFrameOfTwoEqualPointsFails) {
  PosBufSetMatrix(TranslateMatrix(1, 2, 0));
  group.Add(Measured(1));
  host.ClearRecord();
  Queue(4, 4, 0);
  Queue(4, 4, 0);
  EXPECT_EQ(group.InputSolid(259, 0), nullptr);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "兩點相同");
  EXPECT_EQ(host.boxes[0].caption, "ERROR");
  EXPECT_PART(0, 0, 0, 1, 2, 0);
  EXPECT_POINT_NEAR(dynamic_cast<TSPoint &>(*group.GetChild(0)), 1, 2, 3, 0);
}

TEST_F(AxisTest, LineIntersectionTranslationAndRotation) {
  auto e = Apply(260);  // (0,0)-(10,0) and (5,-5)-(5,5)
  ASSERT_NE(e, nullptr);
  EXPECT_PART(5, 0, 0, 0, 0, 0);
  EXPECT_PART(6, 1, 0, 1, 1, 0);

  PosBufSetMatrix(Identity4());
  e = Apply(261);  // (5, 3, 0)
  EXPECT_PART(5, 3, 0, 0, 0, 0);
  EXPECT_PART(6, 3, 0, 1, 0, 0);

  PosBufSetMatrix(Identity4());
  e = Apply(262);  // (2, 2) - (3, 3): turns about (2, 2)
  EXPECT_POINT_NEAR(dynamic_cast<TSAxis &>(*e).Origin, 0, 0, 0, 0);
  EXPECT_PART(2, 2, 0, 2, 2, 0);
  EXPECT_PART(3, 3, 0, 2 + std::sqrt(2.0f), 2, 0);
}

TEST_F(AxisTest, LineTakenRightToLeftTurnsTheFrameRound) {
  Queue(5, 3, 0);
  QueueXY({{10, 0}, {0, 0}});
  auto e = std::unique_ptr<TSolid>(group.InputSolid(258, 0));
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(std::fabs(dynamic_cast<TSAxis &>(*e).Angle), 3.14159265, 1e-6);
  EXPECT_PART(6, 3, 0, -1, 0, 0);
}

TEST_F(AxisTest, FramesComposeAndTheOriginKindReturnsToTheMachine) {
  auto first = Apply(261);  // origin (5, 3)
  Queue(1, 1, 0);           // in the part frame: machine (6, 4)
  auto second = std::unique_ptr<TSolid>(group.InputSolid(261, 0));
  ASSERT_NE(second, nullptr);
  EXPECT_PART(6, 4, 0, 0, 0, 0);

  // Needs no point, even without force.
  ASSERT_EQ(Points3DBufCount(), 0);
  auto origin = std::unique_ptr<TSolid>(group.InputSolid(263, 0));
  ASSERT_NE(origin, nullptr);
  EXPECT_EQ(origin->GetType(), stAxisOringe);
  EXPECT_PART(6, 4, 0, 6, 4, 0);
  EXPECT_EQ(group.GetCount(), 0);
}

TEST_F(AxisTest, AFailedPartMeasureKeepsTheFrame) {
  PosBufSetMatrix(TranslateMatrix(-1, 0, 0));
  QueueXY({{0, 0}, {10, 0}, {0, 1}, {10, 1}});  // parallel lines
  EXPECT_EQ(group.InputSolid(260, 0), nullptr);
  EXPECT_EQ(host.boxes.size(), 1u);
  QueueXY({{3, 3}, {3, 3}});
  EXPECT_EQ(group.InputSolid(262, 0), nullptr);
  EXPECT_PART(1, 0, 0, 0, 0, 0);
  ExpectMatrixEq(group.GetMatrix(), Identity4());
}

}  // namespace
