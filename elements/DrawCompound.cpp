// Canvas drawing of the constructed elements: members first (in the pens the
// construction asks for, only while construction drawing is on), then the
// element itself.
#include "elements/DrawContext.h"
#include "elements/SCirCir.h"
#include "elements/SCirCirL.h"
#include "elements/SIILine.h"
#include "elements/SLinCir.h"
#include "elements/SLinLinMid.h"
#include "elements/SPointCir.h"
#include "elements/SRectangle.h"

void TSLinLinMid::Draw(TDrawContext &dc) {
  if (ConstructionDrawFlag) {
    // The swap ends with this block, so the line itself is drawn below in the pen that was in
    // force on entry.
    TElementPenSwap green(GreenPen);
    Line1.Draw(dc);
    Line2.Draw(dc);
  }
  TSLine::Draw(dc);
}

void TSIILine::Draw(TDrawContext &dc) {
  // The two lines are all this element draws, so with construction off nothing appears.
  if (!ConstructionDrawFlag) return;
  // PenOf reads each line's own flag, so it has to be set before the drawing; the lines keep it
  // afterwards.
  LineA.Selected = Selected;
  LineB.Selected = Selected;
  LineA.Draw(dc);
  LineB.Draw(dc);
}

void TSPointCir::Draw(TDrawContext &dc) {
  if (ConstructionDrawFlag) {
    {
      // The inner block drops green before the second tangent, item 1, is drawn; item 0 is not
      // drawn here.
      TElementPenSwap green(GreenPen);
      Point.Draw(dc);
      Circle.Draw(dc);
    }
    if (Tangents.GetCount() > 1) Tangents.GetItems()[1].Draw(dc);
  }
  TSLine::Draw(dc);
}

void TSLinCir::Draw(TDrawContext &dc) {
  if (ConstructionDrawFlag) {
    {
      TElementPenSwap green(GreenPen);
      Line.Draw(dc);
      Circle.Draw(dc);
    }
    if (Cross.GetCount() > 1) Cross.GetItems()[1].Draw(dc);
  }
  TSPoint::Draw(dc);
}

void TSCirCir::Draw(TDrawContext &dc) {
  if (ConstructionDrawFlag) {
    // Unlike in TSLinCir, the swap lasts through the second crossing, so that one is drawn under
    // green as well.
    TElementPenSwap green(GreenPen);
    Circle1.Draw(dc);
    Circle2.Draw(dc);
    if (Cross.GetCount() > 1) Cross.GetItems()[1].Draw(dc);
  }
  TSPoint::Draw(dc);
}

void TSLinCir1::Draw(TDrawContext &dc) {
  if (ConstructionDrawFlag) {
    TElementPenSwap green(GreenPen);
    BaseLine.Draw(dc);
    Circle.Draw(dc);
  }
  TSMidPLin::Draw(dc);
  // This stands outside the switch, so the crossings are drawn even with construction off.
  for (int i = 0; i < Cross.GetCount(); ++i) Cross.GetItems()[i].Draw(dc);
}

void TSRectangle::Draw(TDrawContext &dc) {
  Centre.SetSelected(Selected);
  if (ConstructionDrawFlag) {
    {
      TElementPenSwap blue(BluePen);
      for (int i = 0; i < Sides.GetCount(); ++i) Sides.GetItems()[i].Draw(dc);
    }
    {
      TElementPenSwap green(GreenPen);
      for (int i = 0; i < Points.GetCount(); ++i) Points.GetItems()[i].Draw(dc);
    }
    Centre.Draw(dc);
  }
  // The qualified call bypasses an override of Draw in the centre's class and puts only the point
  // mark, whether construction is on or off.
  Centre.TSPoint::Draw(dc);
}

void TSCirCirL::Draw(TDrawContext &dc) {
  if (ConstructionDrawFlag) {
    TElementPenSwap green(GreenPen);
    for (int i = 0; i < Circles.GetCount(); ++i) Circles.GetItems()[i].Draw(dc);
  }
  TSLine::Draw(dc);
}
