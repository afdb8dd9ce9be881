// The number of an element written beside it on the canvas.
#pragma once

class TDrawContext;
class TSolid;

// Writes the decimal number at the element's place: a point kind at its
// point; a fitted circle kind at its second measured point (no number with
// fewer than two); a line kind at the middle of its start and end; a
// rectangle at its centre; the distance of two lines twice, at the first
// line's start and the second line's end. Other kinds and a null element get
// no number.
void DrawSolidIndex(TDrawContext &dc, TSolid *e, int number);
