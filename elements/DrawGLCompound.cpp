// 3D drawing of the constructed elements, members as on the canvas.
#include "elements/DrawContext.h"
#include "elements/DrawGL.h"
#include "elements/SCirCir.h"
#include "elements/SCirCirL.h"
#include "elements/SIILine.h"
#include "elements/SLinCir.h"
#include "elements/SLinLinMid.h"
#include "elements/SPointCir.h"
#include "elements/SRectangle.h"

void TSLinLinMid::DrawGL() {
  if (ConstructionDrawFlag) {
    // The swap only redirects the ElementPen slot; it sets no GL colour, and its end does not put
    // an earlier one back.
    TElementPenSwap green(GreenPen);
    Line1.DrawGL();
    Line2.DrawGL();
  }
  TSLine::DrawGL();
}

void TSIILine::DrawGL() {
  if (!ConstructionDrawFlag) return;
  // Copied on each call, so this pass does not depend on the canvas Draw having set the flags
  // first.
  LineA.Selected = Selected;
  LineB.Selected = Selected;
  LineA.DrawGL();
  LineB.DrawGL();
}

void TSPointCir::DrawGL() {
  if (ConstructionDrawFlag) {
    {
      // Green must end before the second tangent, which belongs to the element's own pen as in the
      // canvas version.
      TElementPenSwap green(GreenPen);
      Point.DrawGL();
      Circle.DrawGL();
    }
    if (Tangents.GetCount() > 1) Tangents.GetItems()[1].DrawGL();
  }
  TSLine::DrawGL();
}

void TSLinCir::DrawGL() {
  if (ConstructionDrawFlag) {
    {
      TElementPenSwap green(GreenPen);
      Line.DrawGL();
      Circle.DrawGL();
    }
    if (Cross.GetCount() > 1) Cross.GetItems()[1].DrawGL();
  }
  TSPoint::DrawGL();
}

void TSCirCir::DrawGL() {
  if (ConstructionDrawFlag) {
    // Here the swap stays alive for the second crossing too, while the element's own point comes
    // after it has ended.
    TElementPenSwap green(GreenPen);
    Circle1.DrawGL();
    Circle2.DrawGL();
    if (Cross.GetCount() > 1) Cross.GetItems()[1].DrawGL();
  }
  TSPoint::DrawGL();
}

void TSLinCir1::DrawGL() {
  if (ConstructionDrawFlag) {
    TElementPenSwap green(GreenPen);
    BaseLine.DrawGL();
    Circle.DrawGL();
  }
  // Called outside the green block, so the base class starts from the pen in force on entry.
  TSMidPLin::DrawGL();
  for (int i = 0; i < Cross.GetCount(); ++i) Cross.GetItems()[i].DrawGL();
}

void TSRectangle::DrawGL() {
  // Done before the switch is tested, because the centre is drawn in both cases; sides and corner
  // points keep their own flags.
  Centre.SetSelected(Selected);
  if (ConstructionDrawFlag) {
    {
      TElementPenSwap blue(BluePen);
      for (int i = 0; i < Sides.GetCount(); ++i) Sides.GetItems()[i].DrawGL();
    }
    {
      TElementPenSwap green(GreenPen);
      for (int i = 0; i < Points.GetCount(); ++i) Points.GetItems()[i].DrawGL();
    }
    Centre.DrawGL();
  }
  // Naming TSPoint skips the centre's own DrawGL, so with construction off only its point part is
  // drawn.
  Centre.TSPoint::DrawGL();
}

void TSCirCirL::DrawGL() {
  if (ConstructionDrawFlag) {
    TElementPenSwap green(GreenPen);
    for (int i = 0; i < Circles.GetCount(); ++i) Circles.GetItems()[i].DrawGL();
  }
  TSLine::DrawGL();
}
