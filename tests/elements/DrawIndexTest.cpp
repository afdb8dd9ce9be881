/*
 * Checks where DrawSolidIndex writes the number of an element, and for which elements it writes
 * none. Elements are built directly or measured from queued points, then numbered on the recording
 * canvas, whose text calls are read back as "text@x,y". One world unit is one pixel in the
 * fixture's view, so the expected places can be worked out by hand.
 */
#include "elements/Arc.h"
#include "elements/DrawIndex.h"
#include "elements/LeastCircle.h"
#include "elements/SCircle.h"
#include "elements/SIILine.h"
#include "elements/SLinLin.h"
#include "elements/SLine.h"
#include "elements/SRectangle.h"
#include "elements/SSum.h"
#include "tests/elements/DrawFixture.h"

namespace {

class DrawIndex : public DrawTest {
protected:
  // The texts written, as "text@x,y".
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto &c : canvas.Of("TabbedTextOut"))
      out.push_back(c.text + "@" + std::to_string(c.args[0]) + "," + std::to_string(c.args[1]));
    return out;
  }
  using V = std::vector<std::string>;
};

TEST_F(DrawIndex, PlaceByKind) {
  TSPoint p(10.5f, 20.5f, 0);
  DrawSolidIndex(dc, &p, 1);
  const TSLine a(TSPoint(100, 100, 0), TSPoint(200, 100, 0));
  const TSLine b(TSPoint(300, 300, 0), TSPoint(300, 150, 0));
  TSLinLin ll(a, b);  // a point kind: at its point, not as a line
  DrawSolidIndex(dc, &ll, 2);
  TSLine line(TSPoint(100, 100, 0), TSPoint(201, 301, 0));
  DrawSolidIndex(dc, &line, 3);
  TSArc arc(3);
  ASSERT_EQ(MeasureFrom(arc, {{400, 200, 0}, {370.71f, 270.71f, 0}, {300, 300, 0}}), 1);
  DrawSolidIndex(dc, &arc, 14);
  // Fractions are dropped: (10.5, 20.5) becomes 10,20 and the line's middle (150.5, 200.5) becomes
  // 150,200. The lines a and b cross at (300, 100), and the arc carries its number at its second
  // point, (370.71, 270.71).
  EXPECT_EQ(Texts(), (V{"1@10,20", "2@300,100", "3@150,200", "14@370,270"}));
  for (const auto &c : canvas.Of("TabbedTextOut")) {
    // The length passed must match the text, 2 for "14", and no tab stops are given.
    EXPECT_EQ(c.args[2], static_cast<int>(c.text.size()));
    EXPECT_EQ(c.args[3], 0);
  }
}

TEST_F(DrawIndex, RectangleAtItsCentreAndLineDistanceTwice) {
  // Two points on the side y = 100, then one on each of x = 500, y = 300 and x = 100.
  for (const TPoint3D &p : {TPoint3D(120, 100, 0), TPoint3D(400, 100, 0), TPoint3D(500, 200, 0),
                            TPoint3D(300, 300, 0), TPoint3D(100, 200, 0)})
    Queue(p.x, p.y, p.z);
  TSRectangle r;
  ASSERT_EQ(r.Measure(), 1);
  DrawSolidIndex(dc, &r, 5);
  const mTPoint c = dc.ToPixel(r.Centre.Pos());
  for (const TPoint3D &p : {TPoint3D(100, 100, 0), TPoint3D(300, 101, 0), TPoint3D(500, 99, 0),
                            TPoint3D(110, 300, 0), TPoint3D(300, 301, 0), TPoint3D(490, 299, 0)})
    Queue(p.x, p.y, p.z);
  TSIILine d;
  ASSERT_EQ(d.Measure(), 1);
  DrawSolidIndex(dc, &d, 6);
  // The ends come from fitted lines, so the expected pixels are taken from the element itself
  // instead of being written as numbers.
  const mTPoint s = dc.ToPixel(d.LineA.Start.Pos()), e = dc.ToPixel(d.LineB.End.Pos());
  EXPECT_EQ(Texts(), (V{"5@" + std::to_string(c.x) + "," + std::to_string(c.y),
                        "6@" + std::to_string(s.x) + "," + std::to_string(s.y),
                        "6@" + std::to_string(e.x) + "," + std::to_string(e.y)}));
}

TEST_F(DrawIndex, KindsWithoutANumber) {
  TSCircle plain;
  TSSum sum;
  TSolid base;
  DrawSolidIndex(dc, &plain, 1);
  DrawSolidIndex(dc, &sum, 2);
  DrawSolidIndex(dc, &base, 3);
  DrawSolidIndex(dc, nullptr, 4);
  // A fitted circle with fewer than two points has no place for its number.
  TSLeastCircle few(3);
  few.Points.Add(TSPoint(1, 2, 0));
  DrawSolidIndex(dc, &few, 5);
  TSLeastCircle none(3);
  DrawSolidIndex(dc, &none, 6);
  // The canvas is not cleared in between, so this one check covers all the calls above, the null
  // element included.
  EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
