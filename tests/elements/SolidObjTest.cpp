// The element group: element creation from the point queue, the list and
// tree operations, frames, the group stream and the DXF frame.
#include <memory>
#include <sstream>

#include "elements/SCircle.h"
#include "elements/SLine.h"
#include "platform/binstream.h"
#include "elements/MidElements.h"
#include "tests/elements/DocumentFixture.h"

namespace {

// Drives one element group through input, editing, frames and streams, and compares the results
// with figures worked out by hand. Points are put into a shared queue, an element takes its points
// from there when it is measured, and the group then owns it. Frame tests follow the same elements
// from machine coordinates into a part frame and back, while stream tests compare exact bytes. The
// counter below is shared by the fixture, which resets it, and by the counting element, which
// raises it when destroyed.
int Deaths = 0;

// An element that counts its destruction.
class TCounted : public TSolid {
public:
  ~TCounted() override { ++Deaths; }
};

class SolidObjTest : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The counter outlives a test, so deaths from an earlier test would otherwise add to the
    // totals expected here.
    Deaths = 0;
  }
  static TSPoint *Point(float x, float y, float z) { return new TSPoint(x, y, z); }
  // The index must be inside the group, because GetChild gives null outside it and the result is
  // dereferenced at once. An element that is not a point makes the reference cast throw, which
  // fails the test.
  static TSPoint &PointAt(TSolidObj &g, int i) { return dynamic_cast<TSPoint &>(*g.GetChild(i)); }

  // Expects the save to succeed and hands back the raw bytes. The stream is binary, so no byte
  // that looks like a line end is translated.
  static std::string StreamOf(TSolidObj &g) {
    std::ostringstream out(std::ios::binary);
    TBinWriter w(out);
    EXPECT_EQ(g.Save(w), 1);
    return out.str();
  }
  // The result of Load is passed on unchecked, since several callers expect a failure.
  static int LoadStream(TSolidObj &g, const std::string &bytes) {
    std::istringstream in(bytes, std::ios::binary);
    TBinReader r(in);
    return g.Load(r);
  }
  // Puts a six-byte header in front of the records: the marker 512, the length unit and the degree
  // flag, each as a 16-bit value. An empty group in default units saves exactly these bytes.
  static std::string Body(const std::string &records) { return I16(512) + I16(1) + I16(1) + records; }

  TSolidObj group;
};

TEST_F(SolidObjTest, InputSolidWaitsForEnoughPointsUnlessForced) {
  Queue(1, 0, 0);
  Queue(0, 1, 0);
  // Two points are too few for this circle and the second argument does not force it, so the call
  // returns null and both points stay queued for a later attempt.
  EXPECT_EQ(group.InputSolid(5, 0), nullptr);
  EXPECT_EQ(Points3DBufCount(), 2);

  QueueCircle(0, 0, 4, {60, 120, 180, 240, 300});
  TSolid *e = group.InputSolid(5, 1);
  ASSERT_NE(e, nullptr);
  // The forced call takes whatever is queued: the two points left from the refused attempt and the
  // five new ones make 7.
  EXPECT_EQ(dynamic_cast<TSLeastCircle &>(*e).PointCount, 7);
  EXPECT_EQ(Points3DBufCount(), 0);
  EXPECT_EQ(group.GetCount(), 1);
  EXPECT_EQ(group.GetChild(0), e);

  // An empty queue: the point finds nothing and nothing is appended.
  EXPECT_EQ(group.InputSolid(1, 1), nullptr);
  EXPECT_EQ(group.GetCount(), 1);
  EXPECT_EQ(group.InputSolid(18, 1), nullptr);
}

// Four points make two lines, y = 0 and y = 1, which have no intersection. The measure uses up
// those four, reports one box and yields no element. The fifth point (7, 7) must still be queued,
// as it belongs to whatever is measured next.
TEST_F(SolidObjTest, AFailedMeasureDeletesTheElementAndLeavesWhatItDidNotTake) {
  QueueXY({{0, 0}, {10, 0}, {0, 1}, {10, 1}, {7, 7}});  // parallel lines, one point more
  EXPECT_EQ(group.InputSolid(8, 0), nullptr);
  EXPECT_EQ(group.GetCount(), 0);
  EXPECT_EQ(host.boxes.size(), 1u);
  const auto left = TakeQueued();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_FLOAT_EQ(left[0].x, 7.0f);
}

TEST_F(SolidObjTest, NewElementTakesTheGroupUnitWithoutConversion) {
  group.SetLengthUnit(unINCH, 0);
  // The coordinate is taken as already being in inches, so 25.4 stays 25.4. Contrast this with
  // changing the unit of a filled group, where 25.4 mm becomes 1.
  Queue(25.4f, 0, 0);
  TSolid *e = group.InputSolid(1, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->LengthUnit, unINCH);
  EXPECT_EQ(e->DegUnit, 0);
  EXPECT_FLOAT_EQ(PointAt(group, 0).x, 25.4f);
  EXPECT_EQ(e->Nominal, 0.0f);
  EXPECT_EQ(e->UpperLimit, 0.0f);
}

TEST_F(SolidObjTest, ACoordinateSystemMovesTheElementsAndIsNotKept) {
  group.Add(Point(5, 3, 0));
  group.Add(Point(6, 3, 0));
  Queue(5, 3, 0);
  // The group does not keep this element, so the caller owns it and has to delete it.
  std::unique_ptr<TSolid> axis(group.InputSolid(261, 0));
  ASSERT_NE(axis, nullptr);
  EXPECT_EQ(group.GetCount(), 2);
  // The measured point (5, 3, 0) becomes the origin: (5, 3) goes to (0, 0) and (6, 3) to (1, 0).
  EXPECT_POINT_NEAR(PointAt(group, 0), 0, 0, 0, 1e-6);
  EXPECT_POINT_NEAR(PointAt(group, 1), 1, 0, 0, 1e-6);
  // The position buffer, the group and the axis cursor must hold the same matrix, otherwise newly
  // read points and existing elements would lie in different frames.
  const TMatrix m = PosBufGetMatrix();
  ExpectMatrixEq(group.GetMatrix(), m);
  ExpectMatrixEq(group.AxisCursor.Matrix, m);
  // The cursor is the machine origin seen from the part frame: 0 - 5 and 0 - 3.
  EXPECT_POINT_NEAR(group.AxisCursor, -5, -3, 0, 1e-6);
  EXPECT_EQ(group.AxisCursor.GetValueCount(), 3);

  // A turned frame measured in the first: the elements follow into it.
  QueueXY({{1, 0}, {1, 5}});  // a line along +Y through part (1, 0)
  axis.reset(group.InputSolid(262, 0));
  ASSERT_NE(axis, nullptr);
  // The new X axis runs along the old +Y. The results fit x' = y + 1 and y' = 1 - x, a quarter
  // turn about (1, 0): that point keeps its coordinates and the old origin (0, 0) goes to (1, 1).
  EXPECT_POINT_NEAR(PointAt(group, 1), 1, 0, 0, 1e-5);
  EXPECT_POINT_NEAR(PointAt(group, 0), 1, 1, 0, 1e-5);
  ExpectMatrixEq(group.GetMatrix(), PosBufGetMatrix());
  // The buffer's matrix leads from the machine frame and not from the previous part frame: (5, 3)
  // goes to (0, 0) in the first frame and on to (1, 1) in the second.
  EXPECT_POINT_NEAR(TransformPoint(TPoint3D(5, 3, 0), PosBufGetMatrix()), 1, 1, 0, 1e-5);
}

TEST_F(SolidObjTest, DeleteAndClearOwnTheElementsAndCheckTheIndex) {
  for (int i = 0; i < 3; ++i) group.Add(new TCounted);
  EXPECT_EQ(group.Delete(-1), -1);
  EXPECT_EQ(group.Delete(3), -1);
  EXPECT_EQ(group.Delete(500), -1);  // inside the capacity, past the count
  EXPECT_EQ(Deaths, 0);
  TSolid *last = group.GetChild(2);
  // Delete answers with the number of elements left. The later ones move down, so the former index
  // 2 is now found at 1 and index 2 reads as null.
  EXPECT_EQ(group.Delete(0), 2);
  EXPECT_EQ(Deaths, 1);
  EXPECT_EQ(group.GetChild(1), last);
  EXPECT_EQ(group.GetChild(2), nullptr);
  EXPECT_EQ(group.GetChild(-1), nullptr);
  // The same slot again, now stale: nothing deleted twice.
  EXPECT_EQ(group.Delete(2), -1);
  EXPECT_EQ(Deaths, 1);

  // Through the array interface the group's own operations run.
  TMapArr<TSolid *> &array = group;
  // Called through the base class reference, the deletion must still destroy the element; removing
  // just the pointer would leave the counter at 1.
  EXPECT_EQ(array.Delete(1), 1);
  EXPECT_EQ(Deaths, 2);
  array.Add(new TCounted);
  array.Clear();
  // One element was left after the second deletion and one was added, so clearing raises the
  // counter from 2 to 4.
  EXPECT_EQ(Deaths, 4);
  EXPECT_EQ(group.GetCount(), 0);
  group.Add(new TCounted);
  {
    auto *owned = new TSolidObj;
    owned->Add(new TCounted);
    delete owned;
  }
  // Destroying the second group frees its one element. The counter reads 5 and not 6, because the
  // element just added to the first group is still alive.
  EXPECT_EQ(Deaths, 5);
}

TEST_F(SolidObjTest, FindPastReadAndItemTexts) {
  group.Add(Point(1, 2, 3));
  group.Add(Point(0, 0, 0));
  group.Add(Point(0, 0, 0));
  QueueXY({{0, 0}, {10, 0}});
  auto *line = new TSLine;
  // Measuring takes both queued points, so the queue is empty before the read-back checks below
  // count what it holds.
  line->Measure();
  group.Add(line);
  EXPECT_EQ(group.Find(group.GetChild(2)), 2);
  // An item code packs the part number into the high 16 bits and the element index into the low
  // 16: part 2, the end point, of element 3. Part 0 is the element itself, which is why element 2
  // is found as plain 2.
  EXPECT_EQ(group.Find(&line->End), 0x00020003);
  TSPoint stranger;
  EXPECT_EQ(group.Find(&stranger), -1);

  EXPECT_EQ(group.PastRead(-5), -1);
  // Reading an item back puts its points into the queue: the end point alone gives (10, 0), while
  // the whole line (code 3) gives two points. The code is also remembered in LastItem.
  EXPECT_EQ(group.PastRead(0x00020003), 0x00020003);
  EXPECT_EQ(group.LastItem, 0x00020003);
  auto queued = TakeQueued();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_FLOAT_EQ(queued[0].x, 10.0f);
  EXPECT_EQ(group.PastRead(3), 3);
  EXPECT_EQ(TakeQueued().size(), 2u);
  // A code past the last element is returned unchanged, so the return value does not show that
  // nothing was queued.
  EXPECT_EQ(group.PastRead(77), 77);
  EXPECT_EQ(Points3DBufCount(), 0);

  EXPECT_EQ(group.GetItemText(0), std::string("1  點 X  1.000 Y  2.000 Z  3.000 "));
  char buffer[80] = "keep";
  // With no such item the buffer keeps its text, and the result is the length of that text: 4 for
  // "keep".
  EXPECT_EQ(group.GetItemText(9, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "keep");
  // The length counts bytes, not characters: 1 + 2 + 3 for the Chinese character + 1 + three
  // values of 9 bytes make 34.
  EXPECT_EQ(group.GetItemText(0, buffer, sizeof buffer), 34);
  char small[8];
  // A short buffer gets a cut text with its terminator, and the result is the length after
  // cutting: 7 bytes in a buffer of 8.
  EXPECT_EQ(group.GetItemText(3, small, sizeof small), 7);
  EXPECT_STREQ(small, "4  線 ");
}

TEST_F(SolidObjTest, TreeRowsAndItems) {
  EXPECT_EQ(group.RowToItem(0).GetCode(), -1);
  group.Add(Point(0, 0, 0));  // 3 values: rows 0 .. 3
  QueueXY({{0, 0}, {1, 0}});
  auto *line = new TSLine;  // 5 values: rows 4 .. 9
  line->Measure();
  group.Add(line);
  struct Case {
    int row, index, part;
  } cases[] = {{0, 0, 0}, {3, 0, 3}, {4, 1, 0}, {9, 1, 5}};
  for (const Case &c : cases) {
    const TCode item = group.RowToItem(c.row);
    EXPECT_EQ(item[0], c.index) << c.row;
    EXPECT_EQ(item[1], c.part) << c.row;
    EXPECT_EQ(group.ItemToRow(item), c.row);
  }
  // Past the last row: the element count and the excess.
  for (int row : {10, 13}) {
    EXPECT_EQ(group.RowToItem(row)[0], 2) << row;
    EXPECT_EQ(group.RowToItem(row)[1], row - 10) << row;
  }
  EXPECT_EQ(group.RowToItem(-1).GetCode(), -1);
  // This constructor takes the part first and the index second, the reverse of item[0] and
  // item[1]. Here the index is 2, past the last element, and in the next check it is -1.
  EXPECT_EQ(group.ItemToRow(TCode(short(0), short(2))), -1);
  EXPECT_EQ(group.ItemToRow(TCode(short(0), short(-1))), -1);
  // Part 7 of element 1 gives 4 + 7 = 11. The part is not checked against the line's 5 values.
  EXPECT_EQ(group.ItemToRow(TCode(short(7), short(1))), 11);
}

TEST_F(SolidObjTest, TolerancesOfOneKindAndBoundingBox) {
  // An empty group reports a fixed box from 0 to 50, not the inverted one below.
  EXPECT_POINT_NEAR(group.GetMax(), 50, 50, 50, 0);
  EXPECT_POINT_NEAR(group.GetMin(), 0, 0, 0, 0);
  group.Add(new TSolid);
  // A plain element has an inverted box, with its maximum far below its minimum. Merging it with
  // other boxes therefore changes nothing.
  EXPECT_POINT_NEAR(group.GetMax(), -1e20f, -1e20f, -1e20f, 0);
  EXPECT_POINT_NEAR(group.GetMin(), 1e20f, 1e20f, 1e20f, 0);

  group.Add(Measured(7));  // (0,0)-(10,5)
  group.Add(Measured(4));  // centre (1,1), radius 5
  group.Add(Measured(7));
  // The line supplies x = 10. The circle supplies the rest: 1 + 5 = 6, 1 - 5 = -4, and its radius
  // counts along z too, giving 5 and -5.
  EXPECT_POINT_NEAR(group.GetMax(), 10, 6, 5, 1e-6);
  EXPECT_POINT_NEAR(group.GetMin(), -4, -4, -5, 1e-6);

  TSolid *source = group.GetChild(1);
  source->Nominal = 11;
  source->UpperLimit = 11.5f;
  source->LowerLimit = 10.5f;
  group.SetToleranceAll(nullptr);
  EXPECT_EQ(group.GetChild(3)->Nominal, 0.0f);
  // The tolerance goes to elements of the source's own type: the other line at index 3 receives
  // it, the circle at index 2 does not.
  group.SetToleranceAll(source);
  EXPECT_EQ(group.GetChild(3)->Nominal, 11.0f);
  EXPECT_EQ(group.GetChild(3)->UpperLimit, 11.5f);
  EXPECT_EQ(group.GetChild(3)->LowerLimit, 10.5f);
  EXPECT_EQ(group.GetChild(2)->Nominal, 0.0f);
  EXPECT_EQ(group.GetChild(1)->Nominal, 11.0f);
}

TEST_F(SolidObjTest, UnitChangeConvertsEveryElement) {
  group.Add(Point(25.4f, 0, 0));
  group.Add(Measured(4));
  group.SetLengthUnit(unINCH, 0);
  EXPECT_EQ(group.LengthUnit, unINCH);
  EXPECT_EQ(group.DegUnit, 0);
  EXPECT_NEAR(PointAt(group, 0).x, 1.0f, 1e-6);
  EXPECT_NEAR(dynamic_cast<TSCircle &>(*group.GetChild(1)).Radius, 5 / 25.4, 1e-6);
}

TEST_F(SolidObjTest, ASingularTransformIsRefusedAndChangesNothing) {
  group.Add(Point(1, 2, 3));
  group.Transform(TranslateMatrix(1, 0, 0));
  host.ClearRecord();
  const TMatrix before = group.GetMatrix();
  // A Y scale of 0 flattens the part, so this matrix has no inverse and the way back to the
  // machine frame would be lost. The 3 by 3 matrix below is refused as well.
  group.Transform(ScaleMatrix(1, 0, 1));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "Matrix Inverse Error !! ");
  EXPECT_FALSE(group.ChangeFrame(TMatrix(3, 3)));
  ExpectMatrixEq(group.GetMatrix(), before);
  EXPECT_POINT_NEAR(PointAt(group, 0), 2, 2, 3, 0);

  // Frames replace each other: from the first into the second.
  group.Transform(RotateZMatrix(3.14159265f / 2));
  // The new frame acts on the machine point (1, 2, 3), giving (-2, 1, 3). Turning the shifted
  // point (2, 2, 3) instead would give (-2, 2, 3).
  EXPECT_POINT_NEAR(PointAt(group, 0), -2, 1, 3, 1e-5);
  group.Transform(Identity4());
  EXPECT_POINT_NEAR(PointAt(group, 0), 1, 2, 3, 1e-5);
}

TEST_F(SolidObjTest, StreamInTheMachineFrame) {
  EXPECT_EQ(StreamOf(group), std::string("\x00\x02\x01\x00\x01\x00", 6));

  group.Add(Point(1, 2, 3));
  const std::string base = StreamOf(group);
  EXPECT_EQ(base, Body(I16(1) + PointRecord(1, 1, 1, 2, 3)));

  // In a part frame the stream still holds machine coordinates, and the
  // elements stay in the part frame.
  group.Transform(TranslateMatrix(-1, -1, 0));
  EXPECT_POINT_NEAR(PointAt(group, 0), 0, 1, 3, 0);
  EXPECT_EQ(StreamOf(group), base);
  EXPECT_POINT_NEAR(PointAt(group, 0), 0, 1, 3, 0);

  // Loaded into a group in that frame, the elements arrive in it.
  TSolidObj other;
  other.Transform(TranslateMatrix(-1, -1, 0));
  EXPECT_EQ(LoadStream(other, base), 1);
  ASSERT_EQ(other.GetCount(), 1);
  EXPECT_POINT_NEAR(PointAt(other, 0), 0, 1, 3, 0);
  ExpectMatrixEq(other.GetMatrix(), TranslateMatrix(-1, -1, 0));
}

// Saving in a part frame writes turned copies: the bytes are those of the
// elements turned into the machine frame, and the elements themselves keep
// every bit, however often the document is saved.
TEST_F(SolidObjTest, SavingInAPartFrameLeavesTheElementsAsTheyWere) {
  FillWithEveryType(group, false);
  // A point on its base line: the element boxes whenever it is rebuilt.
  QueueXY({{4, 0}, {0, 0}, {10, 0}});
  auto *onLine = new TSMidPLin;
  ASSERT_EQ(onLine->Measure(), kMeasureDone);
  group.Add(onLine);
  const TMatrix frame = RotateZMatrix(0.52f) * RotateXMatrix(0.2f) * TranslateMatrix(250.3f, -180.7f, 12.1f);
  ASSERT_TRUE(group.ChangeFrame(frame));
  std::vector<std::string> records;
  // Taken after the frame change, so these are the part-frame bytes that saving must leave
  // untouched.
  for (int i = 0; i < group.GetCount(); ++i) records.push_back(RecordOf(*group.GetItems()[i]));

  // What the machine frame holds: the same elements turned there once.
  TSolidObj machine;
  // The frame is set while the group is still empty, so nothing moves. The elements added next
  // count as already lying in it, and the change to identity then turns them once.
  ASSERT_TRUE(machine.ChangeFrame(frame));
  for (int i = 0; i < group.GetCount(); ++i) {
    TSolid *e = CreateSolid(group.GetItems()[i]->GetType(), 0);
    ASSERT_EQ(LoadBytes(*e, records[i]), 1);
    machine.Add(e);
  }
  ASSERT_TRUE(machine.ChangeFrame(Identity4()));
  const std::string expected = StreamOf(machine);

  host.ClearRecord();
  // Repeating matters: turning the elements themselves out and back would add rounding errors with
  // each save.
  for (int round = 0; round < 5; ++round) EXPECT_EQ(StreamOf(group), expected) << round;
  EXPECT_EQ(host.Notices(), 0);  // copies of elements that boxed when measured stay quiet
  for (int i = 0; i < group.GetCount(); ++i)
    EXPECT_EQ(RecordOf(*group.GetItems()[i]), records[i]) << "type " << group.GetItems()[i]->GetType();
  ExpectMatrixEq(group.GetMatrix(), frame);
}

TEST_F(SolidObjTest, LoadAppendsAndStopsAtWhatItCannotRead) {
  const std::string point = I16(1) + PointRecord(1, 1, 1, 2, 3);
  // A header in the middle is read again; the unit of a record is carried
  // into the group's.
  EXPECT_EQ(LoadStream(group, Body(point) + I16(512) + I16(0) + I16(0) + I16(1) +
                                  PointRecord(1, 1, 25.4f, 0, 0)),
            1);
  ASSERT_EQ(group.GetCount(), 2);
  EXPECT_EQ(group.LengthUnit, unINCH);
  EXPECT_EQ(group.DegUnit, 0);
  // The second header switches the group to inches, but its record is marked as millimetres, so
  // 25.4 is converted to 1.
  EXPECT_NEAR(PointAt(group, 1).x, 1.0f, 1e-6);
  EXPECT_EQ(PointAt(group, 1).LengthUnit, unINCH);
  EXPECT_EQ(group.LastLoadError, TSolidObj::leNone);

  struct Case {
    std::string name, bytes;
    TSolidObj::tagLoadError error;
    // The number of elements read before the fault. They stay in the group, and LastLoadIndex
    // holds the same number.
    int read;
  } cases[] = {
      {"unknown code", Body(point + I16(18) + point), TSolidObj::leUnknownType, 1},
      {"cut record", Body(point + point.substr(0, 10)), TSolidObj::leTruncated, 1},
      {"odd byte", Body(point) + "\x07", TSolidObj::leTruncated, 1},
      {"cut header", Body("").substr(0, 4), TSolidObj::leTruncated, 0},
      {"line of one point", Body(I16(7) + I16(1) + I16(1) + I16(1) + PointRecord(1, 1, 0, 0, 0)),
       TSolidObj::leTruncated, 0},
      {"line of more points than the file",
       Body(I16(7) + I16(1) + I16(1) + I16(30000) + PointRecord(1, 1, 0, 0, 0) + PointRecord(1, 1, 1, 0, 0)),
       TSolidObj::leTruncated, 0},
  };
  for (const Case &c : cases) {
    TSolidObj g;
    EXPECT_EQ(LoadStream(g, c.bytes), 0) << c.name;
    EXPECT_EQ(g.LastLoadError, c.error) << c.name;
    EXPECT_EQ(g.GetCount(), c.read) << c.name;
    EXPECT_EQ(g.LastLoadIndex, c.read) << c.name;
  }
  TSolidObj g;
  EXPECT_EQ(LoadStream(g, Body(point + I16(19))), 0);
  EXPECT_EQ(g.LastLoadType, 19);
}

TEST_F(SolidObjTest, DxfFrame) {
  std::ostringstream empty;
  EXPECT_EQ(group.WriteDxf(empty), 1);
  // The frame is complete even without elements: the section is opened and closed, and the end
  // mark follows.
  EXPECT_EQ(empty.str(), "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n");
  group.Add(Point(1.5f, 2, 3));
  std::ostringstream one;
  group.WriteDxf(one);
  EXPECT_EQ(one.str(),
            "  0\nSECTION\n  2\nENTITIES\n  0\nPOINT\n  8\n0\n 10\n1.5\n 20\n2\n 30\n3\n"
            "  0\nENDSEC\n  0\nEOF\n");
}

}  // namespace
