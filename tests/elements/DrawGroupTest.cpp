// Drawing of the element group: the axis cursor under the elements, the
// numbers beside them, the origin symbol over them; marking; 3D drawing.
#include <set>

#include "elements/SLine.h"
#include "elements/SPoint.h"
#include "elements/SolidMap.h"
#include "elements/SolidObj.h"
#include "foundation/Transform.h"
#include "tests/elements/DrawFixture.h"

namespace {

class GroupDraw : public DrawTest {
protected:
  void SetUp() override {
    DrawTest::SetUp();
    view.SetWorld(-100, -50, 640, 480);  // the origin at pixel (100, 50)
    group.Add(new TSPoint(200, 100, 0));
    group.Add(new TSLine(TSPoint(0, 0, 0), TSPoint(100, 200, 0)));
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto &c : canvas.Of("TabbedTextOut")) out.push_back(c.text);
    return out;
  }
  int Grey() const {
    int n = 0;
    for (const auto &c : canvas.Of("LineTo")) n += c.pen.Color == GreyPen->color;
    return n;
  }

  TSolidObj group;
};

TEST_F(GroupDraw, CursorUnderTheElementsNumbersAndOriginOver) {
  group.Draw(dc);
  // Grid and arrows, the two elements with their numbers, the origin symbol.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"X", "Y", "1", "2", "x", "y"}));
  const auto colours = LineColours();
  ASSERT_EQ(colours.size(), 4u);
  EXPECT_EQ(colours[0], kGrey);
  EXPECT_EQ(colours[1], kBlack);
  EXPECT_EQ(colours[2], kBlue);
  EXPECT_EQ(colours[3], kGreen);
  // The grid step of a 640 x 480 window: 10.
  EXPECT_EQ(group.AxisCursor.GridStep.x, 10.0f);
  EXPECT_EQ(group.AxisCursor.GridStep.y, 10.0f);
  EXPECT_EQ(group.AxisCursor.GridStep.z, 0.0f);
  const auto texts = canvas.Of("TabbedTextOut");
  EXPECT_EQ(texts[2].args[0], 300);  // the point at pixel (300, 150)
  EXPECT_EQ(texts[3].args[0], 150);  // the line's middle (50, 100) at (150, 150)
}

TEST_F(GroupDraw, SwitchesLeaveOutCursorAndNumbers) {
  AxisCursorDrawFlag = 0;
  group.Draw(dc);
  EXPECT_EQ(Grey(), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"1", "2"}));
  canvas.Clear();
  AxisCursorDrawFlag = 1;
  DrawTextFlag = 0;
  group.Draw(dc);
  EXPECT_GT(Grey(), 0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"X", "Y", "x", "y"}));
}

TEST_F(GroupDraw, DrawIndexNumbersByPlaceInTheList) {
  TSolid *line = group.GetChild(1);
  group.DrawIndex(line, dc, -1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"2"}));
  canvas.Clear();
  group.DrawIndex(line, dc, 6);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"7"}));
  // An element that is not in the list is drawn without a number.
  canvas.Clear();
  TSPoint stranger(10, 10, 0);
  group.DrawIndex(&stranger, dc, -1);
  EXPECT_EQ(canvas.Count("LineTo"), 2);
  EXPECT_TRUE(Texts().empty());
  canvas.Clear();
  group.DrawIndex(nullptr, dc, 0);
  group.DrawIndex(&stranger, dc, 0x7FFFFFFF);
  EXPECT_TRUE(Texts().empty());
  // No cursor with a single element.
  EXPECT_EQ(Grey(), 0);
}

TEST_F(GroupDraw, CursorFollowsThePartFrame) {
  // A frame turned by 90 degrees at machine (100, 0): the X arrow points up.
  group.Transform(RotateZMatrix(static_cast<float>(std::numbers::pi / 2)) * TranslateMatrix(100, 0, 0));
  canvas.Clear();
  group.AxisCursor.Draw(dc);
  const auto texts = canvas.Of("TabbedTextOut");
  ASSERT_EQ(texts.size(), 2u);
  // ax = 32, ay = 24: "X" at C(32, 0) = (100, 32), "Y" at C(0, 24) = (76, 0).
  EXPECT_EQ(texts[0].args[0], 200);
  EXPECT_EQ(texts[0].args[1], 82);
  EXPECT_EQ(texts[1].args[0], 176);
  EXPECT_EQ(texts[1].args[1], 50);
}

TEST_F(GroupDraw, CrossOfTheCursorIsWhite) {
  view.FitWorld(TPoint3D(-100, -50, -10), TPoint3D(540, 430, 10));
  view.SetWorld(-100, -50, 640, 480);
  group.AxisCursor.DrawAxes(dc);
  EXPECT_EQ(LineColours(), (std::vector<std::string>{kWhite}));
  EXPECT_EQ(canvas.Count("LineTo"), 3);
  canvas.Clear();
  group.AxisCursor.EndDraw();
  EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(GroupDraw, MarkingLeavesTheCursorOut) {
  TSolidMap map(480, 640, &view);
  group.MarkMap(map);
  std::set<const TSolid *> owners;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (map.At(x, y)) owners.insert(map.At(x, y));
  const auto *line = static_cast<TSLine *>(group.GetChild(1));
  EXPECT_EQ(owners, (std::set<const TSolid *>{group.GetChild(0), line, &line->Start, &line->End}));
}

TEST_F(GroupDraw, GLCursorFirstThenTheElements) {
  TGLSinkScope scope(&gl);
  group.AxisCursor.GLOrigin = TPoint2D(0, 0);
  group.AxisCursor.GLSize = TPoint2D(20, 10);
  group.DrawGL();
  const auto prims = gl.Primitives();
  // 32 + 17 grid lines, two arrows, the point, then the line.
  ASSERT_EQ(prims.size(), 49u + 2 + 1 + 3);
  EXPECT_EQ(prims[0], "strip 2 200,200,200");
  EXPECT_EQ(prims[50], "strip 5 0,0,0");
  EXPECT_EQ(prims[51], "points 1 0,0,0");  // the point inherits the arrows' black
  EXPECT_EQ(prims.back(), "strip 2 0,0,255");
  EXPECT_EQ(group.AxisCursor.GridStep.x, 1.0f);
  gl.Clear();
  AxisCursorDrawFlag = 0;
  group.DrawGL();
  EXPECT_EQ(gl.Primitives().size(), 4u);
  EXPECT_EQ(gl.Count("Text"), 0);
}

}  // namespace
