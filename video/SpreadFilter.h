// The spread filters (dilate, erode) of the pictures: every centre at least
// k from each edge spreads its value over the (2k+1) x (2k+1) square around
// it where it is better than what lies there; of several equally good
// centres the first in scan order (top to bottom, left to right) wins, and a
// pixel keeps its own value against centres that are only as good.
//
// Computed separably, in place, with a ring of rows: the best centre along
// each row, then down the columns.
#pragma once

#include "video/RGBPixel.h"

// Grey: the largest (dilate) or smallest value. Nothing happens when
// k <= 0, 2k >= w or 2k >= h.
void SpreadGreyRows(unsigned char *const *rows, int w, int h, int k, bool dilate);
// Colour by brightness: a centre replaces a pixel only when strictly brighter
// (dilate) or darker (erode).
void SpreadColourRows(TRGBPixel *const *rows, int w, int h, int k, bool dilate);
