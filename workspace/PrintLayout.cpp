/*
 * Turns the element texts and a page size into printed pages. MakePrintLayout fixes the measures
 * in printer pixels, PrintLines breaks the texts to that width, and PrintPageCount and
 * PrintFirstLine divide the resulting lines over the pages. PrintPage then draws one page from the
 * same layout and lines. The count, the first line and the drawing share P, L2 and the 12 header
 * lines, so a change to one of these has to be carried through all three.
 */
#include "workspace/PrintLayout.h"

#include <algorithm>
#include <cmath>

#include "elements/DrawContext.h"
#include "elements/MyFile.h"
#include "elements/SolidObj.h"
#include "foundation/G3DMat.h"
#include "platform/canvas.h"

TPrintLayout MakePrintLayout(TCanvas &canvas, int pageWidth, int pageHeight, int overviewWidth,
                             int overviewHeight) {
  canvas.Font.Size = 10;
  return MakePrintLayout(canvas.TextHeight("Hi") + 10, pageWidth, pageHeight, overviewWidth, overviewHeight);
}

TPrintLayout MakePrintLayout(int lineHeight, int pageWidth, int pageHeight, int overviewWidth, int overviewHeight) {
  // Starts with zero measures, so the early return for a line height of 0 or less gives a layout
  // whose Fits() is false, and the drawing and counting functions test that before dividing or
  // drawing.
  TPrintLayout l;
  l.PageWidth = pageWidth;
  l.PageHeight = pageHeight;
  l.h = lineHeight;
  if (l.h <= 0) return l;
  // Four fifths of the page width: 1000 pixels give W = 800. H follows from the overview's
  // proportions, or is 0 when the overview has no width.
  l.W = static_cast<int>(pageWidth * 0.2 * 4.0);
  l.H = overviewWidth > 0 ? static_cast<int>(static_cast<double>(overviewHeight) / overviewWidth * l.W) : 0;
  // The picture starts at line 13 and must end above the page's last line.
  const int room = pageHeight - 14 * l.h;
  if (l.H > room && room > 0) {
    l.W = static_cast<int>(static_cast<double>(l.W) * room / l.H);
    l.H = room;
  }
  l.P = (l.h + l.H) / l.h + 1;
  l.L1 = (pageHeight - 2 * l.h) / l.h;
  // Whole lines only: the last one is never clipped by the page's end.
  l.L2 = pageHeight / l.h;
  return l;
}

int PrintPageCount(const TPrintLayout &l, int lineNo) {
  if (!l.Fits()) return 0;
  // The picture counts as P further lines. With P = 17, L1 = 48 and 60 lines, 77 / 36 + 1 = 3.14
  // gives 3 pages. L1 is two lines below L2, so the count leans towards an extra page rather than
  // a lost line. lineNo has to be the number of broken lines, not of elements.
  return static_cast<int>(static_cast<double>(lineNo + l.P) / (l.L1 - TPrintLayout::kHeaderLines) + 1.0);
}

int PrintFirstLine(const TPrintLayout &l, int page) {
  if (page <= 0) return 0;
  const int perPage = l.L2 - TPrintLayout::kHeaderLines;
  return perPage * (page - 1) + std::max(0, perPage - l.P);
}

namespace {

// Bytes of the UTF-8 character that starts at text[i].
std::size_t CharLength(const std::string &text, std::size_t i) {
  // Continuation bytes have the form 10xxxxxx; taking them along with the first byte keeps a break
  // from splitting a character.
  std::size_t n = 1;
  while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// The longest head of text that is at most width wide: up to a blank where
// one fits, else as many whole characters as fit (one at least).
std::size_t FittingHead(const std::function<int(const std::string &)> &textWidth, const std::string &text,
                        int width) {
  std::size_t fit = 0, blank = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = i + CharLength(text, i);
    if (textWidth(text.substr(0, next)) > width) break;
    // The break position lies behind the blank, so it is never 0 and 0 can mean that no blank was
    // found.
    if (text[i] == ' ') blank = next;
    fit = next;
    i = next;
  }
  if (fit == text.size()) return fit;
  if (blank > 0) return blank;
  // Even a character wider than the room is taken, because the callers loop until the text is used
  // up and a result of 0 would never end.
  return fit > 0 ? fit : CharLength(text, 0);
}

}  // namespace

std::vector<std::string> PrintLines(TCanvas &canvas, const TPrintLayout &l, TSolidObj &doc) {
  canvas.Font.Size = 10;
  return PrintLines([&canvas](const std::string &text) { return canvas.TextWidth(text); }, l, doc);
}

std::vector<std::string> PrintLines(const std::function<int(const std::string &)> &textWidth,
                                    const TPrintLayout &l, TSolidObj &doc) {
  std::vector<std::string> lines;
  // Two line heights are left free on both sides; continuation pieces lose two more to their
  // indent, so they are measured against a smaller room.
  const int width = l.PageWidth - 4 * l.h, indent = 2 * l.h;
  for (int i = 0; i < doc.GetCount(); ++i) {
    std::string rest = doc.GetItemText(i);
    bool first = true;
    do {
      const int room = first ? width : width - indent;
      // A page too narrow for any text gets the rest unbroken. An empty element text also ends
      // here and still takes one line, which keeps the lines in step with the elements.
      if (room <= 0 || textWidth(rest) <= room) {
        // The leading tab is a marker for PrintPage, which removes it and indents the piece; it is
        // not part of the measured width.
        lines.push_back(first ? rest : std::string(1, '\t') + rest);
        break;
      }
      const std::size_t n = FittingHead(textWidth, rest, room);
      std::string head = rest.substr(0, n);
      while (!head.empty() && head.back() == ' ') head.pop_back();
      lines.push_back(first ? head : std::string(1, '\t') + head);
      rest.erase(0, n);
      while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
      first = false;
    } while (!rest.empty());
  }
  return lines;
}

std::vector<int> PrintPageOrder(int from, int to, int copies, bool collate) {
  std::vector<int> pages;
  // One of the two counts is always 1. Pages 1 to 2 in two copies give 0, 1, 0, 1 with collation
  // and 0, 0, 1, 1 without.
  const int outer = collate ? copies : 1, inner = collate ? 1 : copies;
  for (int c = 0; c < outer; ++c)
    for (int p = from; p <= to; ++p)
      for (int i = 0; i < inner; ++i) pages.push_back(p - 1);
  return pages;
}

void PrintPage(TCanvas &canvas, const TPrintLayout &l, TMyFile &header, TSolidObj &doc, int page) {
  if (!l.Fits()) return;
  PrintPage(canvas, l, header, doc, PrintLines(canvas, l, doc), page);
}

void PrintPage(TCanvas &canvas, const TPrintLayout &l, TMyFile &header, TSolidObj &doc,
               const std::vector<std::string> &lines, int page) {
  if (!l.Fits()) return;
  const int h = l.h;
  canvas.Font.Size = 13;
  const int n = header.GetFieldCount();
  // A field's text that would run into the right margin continues on the
  // free line below it.
  const auto width = [&canvas](const std::string &t) { return canvas.TextWidth(t); };
  auto field = [&](int i, int captionX, int textX, int y) {
    if (i >= n) return;
    canvas.TextOut(captionX, y, header.GetCaption(i));
    const char *text = header.GetField(i);
    std::string rest = text ? text : "";
    const int room = l.PageWidth - 2 * h - textX;
    for (int k = 0;; ++k) {
      if (room <= 0 || canvas.TextWidth(rest) <= room) {
        canvas.TextOut(textX, y + k * h, rest);
        break;
      }
      // Measured at size 13, which must still be the canvas font here; the cut is at least one
      // character, so the loop ends.
      const std::size_t cut = FittingHead(width, rest, room);
      canvas.TextOut(textX, y + k * h, rest.substr(0, cut));
      rest.erase(0, cut);
      if (rest.empty()) break;
    }
  };
  field(0, 2 * h, 12 * h, h);
  // Field 0 has a row to itself and the others go in pairs. The step of two lines leaves the free
  // line that a long field continues on.
  for (int i = 1, y = 3 * h; i < n; i += 2, y += 2 * h) {
    field(i, 2 * h, 12 * h, y);
    field(i + 1, 27 * h, 37 * h, y);
  }
  int line = TPrintLayout::kHeaderLines;
  canvas.Font.Size = 10;

  if (page == 0) {
    const int left = 2 * h, top = 13 * h;
    canvas.Rectangle(left, top, left + l.W, top + l.H);
    line += l.P;
  }
  if (page == 0 && doc.GetCount() > 0) {
    const int left = 2 * h, top = 13 * h;
    TPoint3D lo = doc.GetMin(), hi = doc.GetMax();
    // An extent that is flat on an axis is widened to 0.5 so that the view is not fitted to an
    // empty range: elements all at z = 2 get 2 to 2.5.
    if (std::fabs(hi.x - lo.x) < 1e-5f) hi.x = lo.x + 0.5f;
    if (std::fabs(hi.y - lo.y) < 1e-5f) hi.y = lo.y + 0.5f;
    if (std::fabs(hi.z - lo.z) < 1e-5f) hi.z = lo.z + 0.5f;
    // The world window is square: a square of the frame's shorter side,
    // centred in it, keeps one scale for x and y.
    const int side = std::min(l.W, l.H);
    // With W = 800 and H = 300 the side is 300, and the square starts 250 pixels right of the
    // frame's left edge.
    const int sx = left + (l.W - side) / 2, sy = top + (l.H - side) / 2;
    TG3DMat view;
    view.SetScreen(sx, sy, sx + side, sy + side);
    view.FitWorld(lo, hi);
    TDrawContext dc(&canvas, &view);
    const TRect frame{left, top, left + l.W, top + l.H};
    canvas.SetClipRect(&frame);  // the drawing stays inside its frame
    doc.Draw(dc);
    // The clip has to go before the element lines are drawn, since they lie below the frame.
    canvas.SetClipRect(nullptr);
    canvas.Font.Size = 10;
  }

  const int count = static_cast<int>(lines.size());
  // On page 0 line already stands below the picture, so the loop draws just the lines that
  // PrintFirstLine assigns to this page.
  for (int i = PrintFirstLine(l, page); line < l.L2 && i < count; ++i, ++line) {
    const std::string &text = lines[static_cast<std::size_t>(i)];
    if (!text.empty() && text[0] == '\t') canvas.TextOut(4 * h, line * h, text.substr(1));
    else canvas.TextOut(2 * h, line * h, text);
  }
}
