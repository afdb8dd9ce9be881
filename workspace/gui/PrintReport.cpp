#include "workspace/gui/PrintReport.h"

#include <QDateTime>
#include <QDir>
#include <QFont>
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
  const QString name = folder + QStringLiteral("/Report-") +
                       QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                       QStringLiteral(".pdf");
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(name);
  return StdStr(name);
}

bool PrintMeasurement(QWidget *owner, QPrinter &printer, TMyFile &header, TSolidObj &doc, int overviewWidth,
                      int overviewHeight) {
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  TCanvasFont font;
  font.Size = 10;
  const int h = QFontMetrics(QFont(QStr(font.Name), font.Size), &printer).height() + 10;
  const TPrintLayout layout = MakePrintLayout(h, page.width(), page.height(), overviewWidth, overviewHeight);
  const int count = PrintPageCount(layout, doc.GetCount());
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

  int from = 1, to = count;
  if (printer.printRange() != QPrinter::AllPages && printer.fromPage() > 0) {
    from = printer.fromPage();
    to = std::max(from, std::min(printer.toPage(), count));
  }
  // The copies are made here, page by page or range by range.
  const int copies = std::max(1, printer.copyCount());
  const bool collate = printer.collateCopies();
  printer.setCopyCount(1);

  printer.setDocName(QStringLiteral("Veltrix 2000"));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  TQtCanvas canvas(painter);
  bool first = true;
  for (int p : PrintPageOrder(from, to, copies, collate)) {
    if (!first) printer.newPage();
    first = false;
    PrintPage(canvas, layout, header, doc, p);
  }
  return painter.end();
}
