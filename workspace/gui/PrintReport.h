// The print command of a measurement: the print dialog asks for the pages and
// copies, then the report is printed page by page through the print layout.
// With no printer installed the report goes to a PDF file.
#pragma once

#include <functional>
#include <string>

class QPrintDialog;
class QPrinter;
class QWidget;
class TMyFile;
class TSolidObj;

// Tests answer the print dialog here instead of showing it: false cancels.
extern std::function<bool(QPrintDialog &dialog, QPrinter &printer)> PrintDialogHook;

// Shows the dialog (pages 1 to the page count, page range and selection
// allowed), prints the chosen pages and copies as "Veltrix 2000"; false when
// cancelled, when the page cannot hold the header (one message) or when the
// printer could not be started (one message).
bool PrintMeasurement(QWidget *owner, QPrinter &printer, TMyFile &header, TSolidObj &doc, int overviewWidth,
                      int overviewHeight);
// Sets a printer without an installed printer to write a PDF into the office
// folder (a name with the date and time); returns the file name, or "" when a
// real printer is there.
std::string UsePdfWhenNoPrinter(QPrinter &printer);
// The report's font: a TrueType Ming face the PDF writer embeds with its
// character map (printed Chinese can be searched and copied), where
// installed.
std::string PrintFontName();
