// The printed report of a measurement: every page the report header, the
// first page a top view of the elements in a frame, then one line per
// element. The layout in printer pixels, the page count, the order of the
// pages over copies, and one page drawn on a canvas.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TCanvas;
class TMyFile;
class TSolidObj;

struct TPrintLayout {
  int PageWidth = 0, PageHeight = 0;
  int h = 0;      // line height: "Hi" at size 10, plus 10
  int W = 0;      // picture width
  int H = 0;      // picture height, in the overview's proportions
  int P = 0;      // lines the picture takes
  int L1 = 0;     // lines per page the page count works with
  int L2 = 0;     // lines a page holds
  static constexpr int kHeaderLines = 12;
  // False when a page cannot hold the header and one line more.
  bool Fits() const { return h > 0 && L1 > kHeaderLines && L2 > kHeaderLines; }
};

// The layout on the canvas (its font is set to size 10) for a printable page
// of the given size and an overview of the given size in pixels. A picture
// taller than the page leaves below its header is scaled down to fit.
TPrintLayout MakePrintLayout(TCanvas &canvas, int pageWidth, int pageHeight, int overviewWidth,
                             int overviewHeight);
// The same from a line height already measured.
TPrintLayout MakePrintLayout(int lineHeight, int pageWidth, int pageHeight, int overviewWidth, int overviewHeight);
// The element lines as printed (font size 10 on the canvas): each element's
// text (its number, two blanks and its description), broken where it would
// run into the right margin, which is as wide as the left one (2 x h); the
// pieces after the first are indented by 2 x h. A break falls after a blank
// where one fits, else between two characters.
std::vector<std::string> PrintLines(TCanvas &canvas, const TPrintLayout &layout, TSolidObj &doc);
// The same with the width of a text at size 10 measured by textWidth.
std::vector<std::string> PrintLines(const std::function<int(const std::string &)> &textWidth,
                                    const TPrintLayout &layout, TSolidObj &doc);
// Pages for lineNo element lines; 0 when the page is too short for the header.
int PrintPageCount(const TPrintLayout &layout, int lineNo);
// The first element line (from 0) printed on page p (from 0): page 0 holds
// the lines below its picture (none when the picture takes the page), each
// later page L2 - 12 lines, so no line is printed twice.
int PrintFirstLine(const TPrintLayout &layout, int page);
// The pages (from 0) in printing order: pages from .. to (from 1), each copy
// of the whole range in turn with collation, else each page repeated.
std::vector<int> PrintPageOrder(int from, int to, int copies, bool collate);
// Draws page p (from 0): header fields at size 13, on page 0 the frame and the
// document seen from above (one scale for x and y, centred in the frame),
// then the element lines at size 10. The second form takes the lines of
// PrintLines made once for all pages (a piece after an element's first
// starts with a tab).
void PrintPage(TCanvas &canvas, const TPrintLayout &layout, TMyFile &header, TSolidObj &doc, int page);
void PrintPage(TCanvas &canvas, const TPrintLayout &layout, TMyFile &header, TSolidObj &doc,
               const std::vector<std::string> &lines, int page);
