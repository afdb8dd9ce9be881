// Every kind the factory makes is wired to its drawing: the measured kinds
// draw and mark something, the coordinate systems draw as the elements they
// are built on, and the statistics element and the origin system nothing.
#include <memory>

#include "elements/Axis.h"
#include "elements/Factory.h"
#include "elements/SolidMap.h"
#include "tests/elements/DrawFixture.h"
#include "tests/elements/DrawScene.h"

namespace {

class DrawKinds : public DrawTest {
protected:
  // Counts the cells of the map that have an owner, whichever element that is.
  int Marked(TSolidMap &map) const {
    int n = 0;
    for (int y = 0; y < map.GetHeight(); ++y)
      for (int x = 0; x < map.GetWidth(); ++x) n += map.At(x, y) != nullptr;
    return n;
  }
};

TEST_F(DrawKinds, EveryMeasuredKindDrawsAndMarks) {
  // The scene is laid out with y up, so the fixture's y-down setting is undone.
  view.SetYFlip(true);
  view.SetWorld(TDrawScene::kViewX0, TDrawScene::kViewY0, TDrawScene::kViewW, TDrawScene::kViewH);
  TSolidObj group;
  TDrawScene scene;
  scene.Build(group);
  ASSERT_TRUE(scene.failed.empty()) << scene.failed.front();
  TGLSinkScope scope(&gl);
  for (int i = 0; i < group.GetCount(); ++i) {
    TSolid *e = group.GetChild(i);
    SCOPED_TRACE(e->GetType());
    canvas.Clear();
    gl.Clear();
    // Height comes first, then width. A new map for each element keeps the marks of the one before
    // out of the count.
    TSolidMap map(480, 640, &view);
    e->Draw(dc);
    e->MarkMap(map);
    e->DrawGL();
    // Comparing with this flag checks both directions: the statistics element must leave all three
    // outputs empty, and every other kind must fill all three.
    const bool nothing = e->GetType() == stSum;
    EXPECT_EQ(canvas.Count("LineTo") == 0, nothing);
    EXPECT_EQ(Marked(map) == 0, nothing);
    EXPECT_EQ(gl.calls.empty(), nothing);
    EXPECT_EQ(ElementPen, BluePen);
  }
}

TEST_F(DrawKinds, CoordinateSystemsDrawAsTheirBase) {
  TGLSinkScope scope(&gl);
  const struct {
    int type, base;
  } kinds[] = {{stAxisTriXY, stMidPLin}, {stAxisTriOrg, stMidPLin}, {stAxisMidPP, stMidPP},
               {stAxisLinLin, stLinLin}, {stAxisTranslate, stPoint}, {stAxisRotate, stLine}};
  // Draws a factory-made element, never measured, on the canvas and in GL. Canvas lines keep their
  // coordinates and pen colours, but GL calls only their names. The result is a copy, so a second
  // recording can be compared with the first.
  auto record = [&](int type) {
    std::unique_ptr<TSolid> e(CreateSolid(type, 0));
    canvas.Clear();
    gl.Clear();
    e->Draw(dc);
    e->DrawGL();
    std::vector<std::string> out = Lines(true);
    for (const auto &c : gl.calls) out.push_back(c.op);
    return out;
  };
  for (const auto &k : kinds) {
    SCOPED_TRACE(k.type);
    const auto mine = record(k.type);
    // Two empty recordings would also be equal, so the comparison means something only after this
    // check.
    EXPECT_FALSE(mine.empty());
    EXPECT_EQ(mine, record(k.base));
  }
  std::unique_ptr<TSolid> origin(CreateSolid(stAxisOringe, 0));
  ASSERT_NE(origin, nullptr);
  // The recorders still hold the last base element drawn by the loop.
  canvas.Clear();
  gl.Clear();
  TSolidMap map(480, 640, &view);
  origin->Draw(dc);
  origin->MarkMap(map);
  origin->DrawGL();
  EXPECT_TRUE(canvas.calls.empty());
  EXPECT_EQ(Marked(map), 0);
  EXPECT_TRUE(gl.calls.empty());
}

}  // namespace
