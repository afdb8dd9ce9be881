// Drawing of the element group and its axis cursor: on the canvas with the
// element numbers, into the pick map, and in 3D.
#include "elements/AxisGrid.h"
#include "elements/DrawContext.h"
#include "elements/DrawIndex.h"
#include "elements/SolidObj.h"

void TSAxisCursor::Draw(TDrawContext &dc) {
  if (!dc.view) return;
  float window[4];
  ViewWorldWindow(*dc.view, window);
  TPoint2D origin, size;
  SplitRect(window, origin, size);
  const TAxisGrid grid = AxisGrid(origin.x, origin.y, size.x, size.y, Matrix);
  GridStep = TPoint3D(static_cast<float>(grid.step), static_cast<float>(grid.step), 0.0f);
  DrawAxisGrid(dc, grid);
}

void TSAxisCursor::DrawGL() {
  const TAxisGrid grid = AxisGrid(GLOrigin.x, GLOrigin.y, GLSize.x, GLSize.y, Matrix);
  GridStep = TPoint3D(static_cast<float>(grid.step), static_cast<float>(grid.step), 0.0f);
  DrawAxisGridGL(grid);
}

void TSAxisCursor::DrawOrigin(TDrawContext &dc) { DrawAxisOrigin(dc); }

void TSAxisCursor::DrawAxes(TDrawContext &dc) { DrawAxisCross(dc, Pos()); }

void TSAxisCursor::EndDraw() {}

void TSolidObj::Draw(TDrawContext &dc) {
  if (AxisCursorDrawFlag) AxisCursor.Draw(dc);
  for (int i = 0; i < GetCount(); ++i) {
    TSolid *e = GetChild(i);
    if (!e) continue;
    e->Draw(dc);
    if (DrawTextFlag) DrawSolidIndex(dc, e, i + 1);
  }
  if (AxisCursorDrawFlag) AxisCursor.DrawOrigin(dc);
}

void TSolidObj::DrawIndex(TSolid *e, TDrawContext &dc, int index) {
  if (!e) return;
  e->Draw(dc);
  if (!DrawTextFlag) return;
  if (index < 0) {
    // Its place in the list; an element that is not in it gets no number.
    index = -1;
    for (int i = 0; i < GetCount(); ++i)
      if (GetChild(i) == e) {
        index = i;
        break;
      }
    if (index < 0) return;
  }
  if (index == 0x7FFFFFFF) return;  // the array's answer for "not in the list"
  DrawSolidIndex(dc, e, index + 1);
}

void TSolidObj::MarkMap(TSolidMap &map) {
  for (int i = 0; i < GetCount(); ++i)
    if (TSolid *e = GetChild(i)) e->MarkMap(map);
}

void TSolidObj::DrawGL() {
  if (AxisCursorDrawFlag) AxisCursor.DrawGL();
  for (int i = 0; i < GetCount(); ++i)
    if (TSolid *e = GetChild(i)) e->DrawGL();
  if (AxisCursorDrawFlag) AxisCursor.EndDraw();
}
