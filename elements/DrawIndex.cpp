/*
 * Chooses where an element's number goes by its run-time class and hands that world point to
 * WorldTextAt. The casts also match derived classes, so a derived kind is numbered where its base
 * is.
 */
#include "elements/DrawIndex.h"

#include <string>

#include "elements/DrawContext.h"
#include "elements/LeastCircle.h"
#include "elements/SIILine.h"
#include "elements/SLine.h"
#include "elements/SPoint.h"
#include "elements/SRectangle.h"

void DrawSolidIndex(TDrawContext &dc, TSolid *e, int number) {
  if (!e || e->GetType() == stAxisOringe) return;
  const std::string text = std::to_string(number);
  if (const auto *p = dynamic_cast<const TSPoint *>(e)) {
    WorldTextAt(dc, p->Pos(), text.c_str());
  } else if (const auto *c = dynamic_cast<const TSLeastCircle *>(e)) {
    // A circle read from a damaged record may hold fewer points.
    if (c->Points.GetCount() >= 2) WorldTextAt(dc, c->Points.GetItems()[1].Pos(), text.c_str());
  } else if (const auto *l = dynamic_cast<const TSLine *>(e)) {
    // Ends (0, 0, 0) and (10, 4, 0) put the number at (5, 2, 0). A B-spline is a TSLine too, so
    // its number sits mid-chord, perhaps off the curve.
    WorldTextAt(dc, (l->Start.Pos() + l->End.Pos()) / 2.0f, text.c_str());
  } else if (const auto *r = dynamic_cast<const TSRectangle *>(e)) {
    WorldTextAt(dc, r->Centre.Pos(), text.c_str());
  } else if (const auto *d = dynamic_cast<const TSIILine *>(e)) {
    WorldTextAt(dc, d->LineA.Start.Pos(), text.c_str());
    WorldTextAt(dc, d->LineB.End.Pos(), text.c_str());
  }
}
