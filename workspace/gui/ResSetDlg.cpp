/*
 * Lets the operator type the camera's pixel size in whichever form is known and keeps the other
 * forms of that axis in step. A key release passes through eventFilter to a handler, which calls
 * the shared routine for that form; Row supplies the boxes and the pixel count of one axis. The
 * box being typed in is not rewritten, and the others change only beyond a tolerance. Setting a
 * text raises no key event, so the updates do not set each other off.
 */
#include "workspace/gui/ResSetDlg.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

#include "platform/numtext.h"
#include "platform/qt/QtText.h"

// A QPointer turns null by itself when the dialog is deleted, so test it before use.
QPointer<TResSetDlg> ResSetDlg;

QString ResText(double v, int digits) { return QStr(FloatToStrF(v, ffFixed, 10, digits)); }

namespace {

constexpr double kMmPerInch = 25.4;

// A box's number; false for an empty box or text that is no number.
bool BoxValue(const QLineEdit *e, double &v) {
  const std::string text = StdStr(e->text());
  return !text.empty() && TryStrToFloat(text, v);
}

// Rewrites a box when its value differs from v by more than tol (at least
// tol when inclusive); a box that holds no number is rewritten.
bool Update(QLineEdit *e, double v, double tol, bool inclusive) {
  // The comparison is with the number in the box, not its text, so 0.254 and 0.25400 count as
  // equal and the box keeps what was typed.
  double cur = 0;
  if (BoxValue(e, cur)) {
    const double d = std::fabs(v - cur);
    if (inclusive ? d < tol : d <= tol) return false;
  }
  e->setText(ResText(v));
  return true;
}

}  // namespace

TResSetDlg::TResSetDlg(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ResSetDlg"));
  setWindowTitle(QStringLiteral("手動設定點大小"));
  resize(479, 206);
  auto *grid = new QGridLayout;
  const QString heads[] = {QStringLiteral("影像大小(pixels)"), QStringLiteral("影像大小(mm)"),
                           QStringLiteral("影像大小(inch)"), QStringLiteral("DPI(dots/inch)"),
                           QStringLiteral("點大小(mm/dot)")};
  for (int c = 0; c < 5; ++c) grid->addWidget(new QLabel(heads[c], this), 0, c + 1);
  grid->addWidget(new QLabel(QStringLiteral("水平"), this), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("垂直"), this), 2, 0);
  auto box = [&](const char *name, const char *text, int row, int col) {
    auto *e = new QLineEdit(QString::fromLatin1(text), this);
    e->setObjectName(QString::fromLatin1(name));
    e->installEventFilter(this);
    grid->addWidget(e, row, col);
    return e;
  };
  edtImgWidth = box("edtImgWidth", "640", 1, 1);
  edtImgHeight = box("edtImgHeight", "480", 2, 1);
  // The pixel boxes are for display: the handlers compute with ImgWidth and ImgHeight, so changing
  // these texts alone changes no result.
  edtImgWidth->setReadOnly(true);
  edtImgHeight->setReadOnly(true);
  edtWidth = box("edtWidth", "162.56", 1, 2);
  edtHeight = box("edtHeight", "121.92", 2, 2);
  edtWidthInch = box("edtWidthInch", "162.56", 1, 3);
  edtHeightInch = box("edtHeightInch", "121.92", 2, 3);
  edtXDpi = box("edtXDpi", "100", 1, 4);
  edtYDpi = box("edtYDpi", "100", 2, 4);
  edtXRes = box("edtXRes", "0.254", 1, 5);
  edtYRes = box("edtYRes", "0.254", 2, 5);

  auto *lay = new QVBoxLayout(this);
  lay->addLayout(grid);
  lay->addStretch();
  lay->addLayout(OkCancelRow(this, BitBtn1, BitBtn2));
}

// The buttons belong to the dialog, but the returned row has no parent yet: the caller must add it
// to a layout, which then owns it.
QHBoxLayout *OkCancelRow(QDialog *d, QPushButton *&ok, QPushButton *&cancel) {
  ok = new QPushButton(d->style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), d);
  ok->setObjectName(QStringLiteral("BitBtn1"));
  ok->setDefault(true);
  cancel = new QPushButton(d->style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), d);
  cancel->setObjectName(QStringLiteral("BitBtn2"));
  QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
  auto *row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

// The text has already changed on the key press, so the handler reads the new value at release.
// Auto-repeat releases are skipped, and the event still goes on to the base class.
bool TResSetDlg::eventFilter(QObject *watched, QEvent *e) {
  if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(e)->isAutoRepeat()) {
    if (watched == edtXRes) edtXResKeyUp();
    else if (watched == edtYRes) edtYResKeyUp();
    else if (watched == edtXDpi) edtXDpiKeyUp();
    else if (watched == edtYDpi) edtYDpiKeyUp();
    else if (watched == edtWidth || watched == edtImgWidth) edtWidthKeyUp();
    else if (watched == edtHeight || watched == edtImgHeight) edtHeightKeyUp();
    else if (watched == edtWidthInch) edtWidthInchKeyUp();
    else if (watched == edtHeightInch) edtHeightInchKeyUp();
  }
  return QDialog::eventFilter(watched, e);
}

TResSetDlg::TRow TResSetDlg::Row(bool x) const {
  if (x) return {edtWidth, edtWidthInch, edtXDpi, edtXRes, ImgWidth};
  return {edtHeight, edtHeightInch, edtYDpi, edtYRes, ImgHeight};
}

// Millimetres per dot was typed. With 640 pixels, 0.254 gives 25.4 / 0.254 = 100 DPI and 640 *
// 0.254 = 162.56 mm. A value of 1e-5 or less, as while "0.0" is being typed, is ignored and keeps
// the division valid.
void TResSetDlg::ResKeyUp(bool x) {
  const TRow row = Row(x);
  double r = 0;
  if (!BoxValue(row.res, r) || r <= 1e-5) return;
  // The mm box follows only together with the DPI box.
  if (Update(row.dpi, kMmPerInch / r, 1.0, true)) row.mm->setText(ResText(row.pixels * r));
}

// DPI was typed: 200 gives 25.4 / 200 = 0.127 mm per dot and, over 640 pixels, 81.28 mm.
void TResSetDlg::DpiKeyUp(bool x) {
  const TRow row = Row(x);
  double d = 0;
  if (!BoxValue(row.dpi, d) || d <= 0) return;
  const double r = kMmPerInch / d;
  if (Update(row.res, r, 0.0001, false)) row.mm->setText(ResText(row.pixels * r));
}

// The size in mm was typed: 81.28 over 640 pixels gives 0.127 mm per dot, 200 DPI and 3.2 inch.
// The pixel count is a divisor, so zero or less ends the update.
void TResSetDlg::SizeKeyUp(bool x) {
  const TRow row = Row(x);
  double s = 0;
  if (!BoxValue(row.mm, s) || s <= 1e-5 || row.pixels <= 0) return;
  const double r = s / row.pixels;
  Update(row.dpi, kMmPerInch / r, 1.0, true);
  Update(row.res, r, 0.0001, false);
  Update(row.inch, s / kMmPerInch, 0.0001, false);
}

// The size in inches was typed: 6.4 over 640 pixels gives 100 DPI, 0.254 mm per dot and 162.56 mm.
void TResSetDlg::InchKeyUp(bool x) {
  const TRow row = Row(x);
  double i = 0;
  if (!BoxValue(row.inch, i) || i <= 1e-5 || row.pixels <= 0) return;
  Update(row.dpi, row.pixels / i, 1.0, true);
  Update(row.res, kMmPerInch * i / row.pixels, 0.0001, false);
  Update(row.mm, kMmPerInch * i, 0.0001, false);
}

void TResSetDlg::edtXResKeyUp() { ResKeyUp(true); }
void TResSetDlg::edtYResKeyUp() { ResKeyUp(false); }
void TResSetDlg::edtXDpiKeyUp() { DpiKeyUp(true); }
void TResSetDlg::edtYDpiKeyUp() { DpiKeyUp(false); }
void TResSetDlg::edtWidthKeyUp() { SizeKeyUp(true); }
void TResSetDlg::edtHeightKeyUp() { SizeKeyUp(false); }
void TResSetDlg::edtWidthInchKeyUp() { InchKeyUp(true); }
void TResSetDlg::edtHeightInchKeyUp() { InchKeyUp(false); }
