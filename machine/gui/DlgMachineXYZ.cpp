/*
 * Shows five position values in large digits in a window that stays on top. PositionSet is called
 * with new values and rewrites only the fields whose value differs from the one remembered in
 * g_shown, shrinking the font where a text is too wide. While the window is hidden it does nothing
 * and remembers nothing, so the first call after showing catches up.
 */
#include "machine/gui/DlgMachineXYZ.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>

#include "platform/qt/FormKit.h"
#include "platform/numtext.h"

QPointer<TMachineXYZDlg> MachineXYZDlg;

namespace {
// The values last written, in the order X, Y, Z, R, A. They live outside the class, so they
// outlast a window. As they start at 0, a first value of 0 leaves the initial "000.000" standing.
float g_shown[5] = {0, 0, 0, 0, 0};
constexpr int kDigitPixels = 96;

// Digits 96 pixels high, smaller only when the text would not fit the field.
void FitText(QLabel *field, const QString &text) {
  QFont f = field->font();
  const int room = field->width() - 12;
  // Tries 96, 92 and so on down to 12 pixels and takes the first size that fits; at 12 the text is
  // set even if it is too wide.
  for (int px = kDigitPixels; px > 8; px -= 4) {
    f.setPixelSize(px);
    if (QFontMetrics(f).horizontalAdvance(text) <= room) break;
  }
  field->setFont(f);
  field->setText(text);
}
}  // namespace

void ResetMachineXYZDlgShown() {
  for (float &v : g_shown) v = 0;
}

TMachineXYZDlg::TMachineXYZDlg(QWidget *owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("MachineXYZDlg"));
  setWindowTitle(QStringLiteral("MachineXYZDlg"));
  setFixedSize(563, 551);

  QFont labelFont;
  labelFont.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                         QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
  labelFont.setBold(true);
  labelFont.setPixelSize(80);
  QFont valueFont;
  valueFont.setFamilies({QStringLiteral("Arabic Transparent"), QStringLiteral("Arial"),
                         QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                         QStringLiteral("sans-serif")});
  valueFont.setBold(true);
  valueFont.setPixelSize(kDigitPixels);

  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  const char *names[5] = {"X", "Y", "Z", "R", "A"};
  QLabel **fields[5] = {&edtX, &edtY, &edtZ, &edtR, &edtA};
  for (int i = 0; i < 5; ++i) {
    auto *label = new QLabel(QString::fromLatin1(names[i]), this);
    label->setFont(labelFont);
    label->setStyleSheet(QStringLiteral("color: #800000;"));
    auto *field = new QLabel(QStringLiteral("000.000"), this);
    field->setObjectName(QStringLiteral("edt") + QString::fromLatin1(names[i]));
    field->setFont(valueFont);
    field->setFixedSize(465, 97);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setStyleSheet(QStringLiteral(
        "QLabel { background-color: black; color: #00FF00; border: 2px inset #808080; padding-right: 4px; }"));
    // Needs the fixed size set above, because FitText measures against the width of the field: 465
    // - 12 leaves 453 pixels.
    FitText(field, field->text());
    *fields[i] = field;
    grid->addWidget(label, i, 0, Qt::AlignCenter);
    grid->addWidget(field, i, 1);
  }
}

void TMachineXYZDlg::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // Centred on the first showing only, so a window the user has moved stays there when shown
  // again.
  if (!centred_) {
    centred_ = true;
    CenterOnScreen(this);
  }
}

bool TMachineXYZDlg::PositionSet(float x, float y, float z, float r, float a, const std::string &Fmt) {
  if (!isVisible()) return false;
  const float values[5] = {x, y, z, r, a};
  QLabel *fields[5] = {edtX, edtY, edtZ, edtR, edtA};
  for (int i = 0; i < 5; ++i) {
    // An exact comparison saves measuring and redrawing on unchanged values. A NaN equals nothing
    // and is redrawn on every call; a different Fmt alone redraws nothing.
    if (values[i] == g_shown[i]) continue;
    FitText(fields[i], QStr(FormatFloat(Fmt, values[i])));
    g_shown[i] = values[i];
  }
  return true;
}
