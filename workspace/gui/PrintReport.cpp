/*
 * Prints a measurement report on the printer it is given. PrintMeasurement breaks the element
 * lines with the printer's own font metrics, counts the pages, lets the dialog choose range and
 * copies, then paints page after page with the same layout and lines, so the page count offered
 * matches what is drawn. UsePdfWhenNoPrinter redirects the printer to a file and has effect only
 * when called before the painting starts.
 */
#include "workspace/gui/PrintReport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "elements/SolidObj.h"
#include "platform/host.h"
#include "platform/qt/Automation.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtText.h"
#include "platform/strtable.h"
#include "workspace/PrintLayout.h"

std::function<bool(QPrintDialog &, QPrinter &)> PrintDialogHook;

std::string UsePdfWhenNoPrinter(QPrinter &printer) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) return "";
  const QString folder = QStr(OfficeFolder());
  QDir().mkpath(folder);
  // A name of its own for every print, also for two in the same second.
  const QString stem = folder + QStringLiteral("/Report-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString name = stem + QStringLiteral(".pdf");
  // The plain name is tried first, then -2, -3 and so on until no such file exists.
  for (int i = 2; QFileInfo::exists(name); ++i) name = stem + QStringLiteral("-%1.pdf").arg(i);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(name);
  return StdStr(name);
}

std::string PrintFontName() {
  const QString ming = QStringLiteral("AR PL UMing TW");
  return QFontDatabase::hasFamily(ming) ? StdStr(ming) : TCanvasFont().Name;
}

bool PrintMeasurement(QWidget *owner, QPrinter &printer, TMyFile &header, TSolidObj &doc, int overviewWidth,
                      int overviewHeight) {
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  TCanvasFont font;
  font.Name = PrintFontName();
  font.Size = 10;
  // One line's height is the font's height at the printer's resolution plus 10 device pixels of
  // spacing.
  const int h = QFontMetrics(QFont(QStr(font.Name), font.Size), &printer).height() + 10;
  const TPrintLayout layout = MakePrintLayout(h, page.width(), page.height(), overviewWidth, overviewHeight);
  // The element lines as they break on the printer, for the count and the pages.
  const QFontMetrics metrics(QFont(QStr(font.Name), font.Size), &printer);
  const std::vector<std::string> lines = PrintLines(
      [&metrics](const std::string &text) { return metrics.horizontalAdvance(QStr(text)); }, layout, doc);
  const int count = PrintPageCount(layout, static_cast<int>(lines.size()));
  if (count < 1) {
    ShowMessage(LoadStr(9895));
    return false;
  }

  QPrintDialog dialog(&printer, owner);
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
                    QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintToFile);
  dialog.setMinMax(1, count);
  dialog.setFromTo(1, count);
  const bool ok = PrintDialogHook ? PrintDialogHook(dialog, printer) : dialog.exec() == QDialog::Accepted;
  if (!ok) return false;

  // Pages count from 1 and both ends are printed. With 5 pages, a request for 2 to 9 gives from =
  // 2 and to = min(9, 5) = 5.
  int from = 1, to = count;
  if (printer.printRange() != QPrinter::AllPages && printer.fromPage() > 0) {
    from = printer.fromPage();
    to = std::max(from, std::min(printer.toPage(), count));
  }
  // The copies are made here, page by page or range by range.
  const int copies = std::max(1, printer.copyCount());
  const bool collate = printer.collateCopies();
  // Read the count first, then reset it: PrintPageOrder already repeats the pages, so a driver
  // still set to 3 copies would print 9.
  printer.setCopyCount(1);

  printer.setDocName(QStringLiteral("Veltrix 2000"));
  QPainter painter;
  if (!painter.begin(&printer)) {
    const QString name = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    ShowMessage(LoadMessage(9886, {StdStr(name)}));
    return false;
  }
  TQtCanvas canvas(painter);
  canvas.Font.Name = font.Name;
  bool first = true;
  for (int p : PrintPageOrder(from, to, copies, collate)) {
    // The painter's begin has already opened the first page; a newPage before it would put out a
    // blank sheet.
    if (!first) printer.newPage();
    first = false;
    PrintPage(canvas, layout, header, doc, lines, p);
  }
  return painter.end();
}
