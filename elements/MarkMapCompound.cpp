// Pick-map marking of the constructed elements: the members mark with their
// own pointers (only while construction drawing is on), then the element.
#include "elements/DrawContext.h"
#include "elements/SCirCir.h"
#include "elements/SCirCirL.h"
#include "elements/SIILine.h"
#include "elements/SLinCir.h"
#include "elements/SLinLinMid.h"
#include "elements/SPointCir.h"
#include "elements/SRectangle.h"
#include "elements/SolidMap.h"

void TSLinLinMid::MarkMap(TSolidMap &map) {
  if (ConstructionDrawFlag) {
    Line1.MarkMap(map);
    Line2.MarkMap(map);
  }
  TSLine::MarkMap(map);
}

// Only the member lines: a pick finds one of them, never the element.
void TSIILine::MarkMap(TSolidMap &map) {
  if (!ConstructionDrawFlag) return;
  LineA.MarkMap(map);
  LineB.MarkMap(map);
}

void TSPointCir::MarkMap(TSolidMap &map) {
  if (ConstructionDrawFlag) {
    Point.MarkMap(map);
    Circle.MarkMap(map);
  }
  TSLine::MarkMap(map);
  if (Tangents.GetCount() > 1) Tangents.GetItems()[1].MarkMap(map);
}

void TSLinCir::MarkMap(TSolidMap &map) {
  if (ConstructionDrawFlag) {
    Line.MarkMap(map);
    Circle.MarkMap(map);
  }
  TSPoint::MarkMap(map);
  if (Cross.GetCount() > 1) Cross.GetItems()[1].MarkMap(map);
}

void TSCirCir::MarkMap(TSolidMap &map) {
  if (ConstructionDrawFlag) {
    Circle1.MarkMap(map);
    Circle2.MarkMap(map);
  }
  TSPoint::MarkMap(map);
  if (Cross.GetCount() > 1) Cross.GetItems()[1].MarkMap(map);
}

void TSLinCir1::MarkMap(TSolidMap &map) {
  if (ConstructionDrawFlag) {
    BaseLine.MarkMap(map);
    Circle.MarkMap(map);
  }
  TSMidPLin::MarkMap(map);
  for (int i = 0; i < Cross.GetCount(); ++i) Cross.GetItems()[i].MarkMap(map);
}

// The members only: the centre's point when construction drawing is off.
void TSRectangle::MarkMap(TSolidMap &map) {
  if (ConstructionDrawFlag) {
    for (int i = 0; i < Sides.GetCount(); ++i) Sides.GetItems()[i].MarkMap(map);
    for (int i = 0; i < Points.GetCount(); ++i) Points.GetItems()[i].MarkMap(map);
    Centre.MarkMap(map);
  } else {
    Centre.TSPoint::MarkMap(map);
  }
}

void TSCirCirL::MarkMap(TSolidMap &map) {
  if (ConstructionDrawFlag)
    for (int i = 0; i < Circles.GetCount(); ++i) Circles.GetItems()[i].MarkMap(map);
  TSLine::MarkMap(map);
}
