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
  TPrintLayout l;
  l.PageWidth = pageWidth;
  l.PageHeight = pageHeight;
  l.h = lineHeight;
  if (l.h <= 0) return l;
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

int PrintPageCount(const TPrintLayout &l, int itemNo) {
  if (!l.Fits()) return 0;
  return static_cast<int>(static_cast<double>(itemNo + l.P) / (l.L1 - TPrintLayout::kHeaderLines) + 1.0);
}

int PrintFirstItem(const TPrintLayout &l, int page) {
  if (page <= 0) return 0;
  const int perPage = l.L2 - TPrintLayout::kHeaderLines;
  return std::max(0, perPage * (page - 1) + (perPage - l.P));
}

std::vector<int> PrintPageOrder(int from, int to, int copies, bool collate) {
  std::vector<int> pages;
  const int outer = collate ? copies : 1, inner = collate ? 1 : copies;
  for (int c = 0; c < outer; ++c)
    for (int p = from; p <= to; ++p)
      for (int i = 0; i < inner; ++i) pages.push_back(p - 1);
  return pages;
}

void PrintPage(TCanvas &canvas, const TPrintLayout &l, TMyFile &header, TSolidObj &doc, int page) {
  if (!l.Fits()) return;
  const int h = l.h;
  canvas.Font.Size = 13;
  const int n = header.GetFieldCount();
  auto field = [&](int i, int captionX, int textX, int y) {
    if (i >= n) return;
    canvas.TextOut(captionX, y, header.GetCaption(i));
    const char *text = header.GetField(i);
    canvas.TextOut(textX, y, text ? text : "");
  };
  field(0, 2 * h, 12 * h, h);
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
    if (std::fabs(hi.x - lo.x) < 1e-5f) hi.x = lo.x + 0.5f;
    if (std::fabs(hi.y - lo.y) < 1e-5f) hi.y = lo.y + 0.5f;
    if (std::fabs(hi.z - lo.z) < 1e-5f) hi.z = lo.z + 0.5f;
    TG3DMat view;
    view.SetScreen(left, top, left + l.W, top + l.H);
    view.FitWorld(lo, hi);
    TDrawContext dc(&canvas, &view);
    const TRect frame{left, top, left + l.W, top + l.H};
    canvas.SetClipRect(&frame);  // the drawing stays inside its frame
    doc.Draw(dc);
    canvas.SetClipRect(nullptr);
    canvas.Font.Size = 10;
  }

  const int count = doc.GetCount();
  for (int i = PrintFirstItem(l, page); line < l.L2 && i < count; ++i, ++line)
    canvas.TextOut(2 * h, line * h, doc.GetItemText(i));
}
