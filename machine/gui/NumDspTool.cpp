/*
 * Keeps the rectangular fields, the polar fields and the bound component in step while the
 * operator types. A change in X, Y or Z moves that axis in the component and then refreshes R and
 * A from it. A key released in R or A is converted to X and Y and written into those fields, whose
 * change handler moves the component. Two guards stop the loop: blocked signals when the dialog
 * fills its own fields, and polarUpdate_ while the polar fields are the source.
 */
#include "machine/gui/NumDspTool.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "foundation/Point3D.h"
#include "machine/PointsBuf.h"
#include "platform/qt/FormKit.h"
#include "machine/gui/MachineXYZ.h"
#include "platform/numtext.h"

QPointer<TNumDspDlg> NumDspDlg;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A text on its way to a number while the operator types ("-", "1e", "-.")
// is not yet one: the handlers wait for the next key instead of reporting it.
bool IncompleteNumber(const QString &t) {
  static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d*\\.?\\d*([eE][+-]?)?)?$"));
  if (!re.match(t).hasMatch()) return false;
  double v;
  return !TryStrToFloat(StdStr(t), v);
}

// The number of a field; false when it holds none (an incomplete number
// quietly, anything else after the conversion error).
bool FieldNumber(const QLineEdit *field, double &v) {
  if (IncompleteNumber(field->text())) return false;
  return FieldToFloat(field->text(), v);
}

}  // namespace

TNumDspDlg::TNumDspDlg(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("NumDspDlg"));
  setWindowTitle(QStringLiteral("手動輸入"));
  setFixedSize(250, 176);

  auto *panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);

  spdForceRead = new QToolButton(panel);
  spdForceRead->setObjectName(QStringLiteral("spdForceRead"));
  spdForceRead->setText(QStringLiteral("輸入"));
  spdForceRead->setToolTip(QStringLiteral("將座標值輸入"));
  spdForceRead->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  spdForceRead->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  spdForceRead->setMinimumSize(56, 56);

  auto makeEdit = [&](const char *name, const char *hint) {
    auto *e = new QLineEdit(QStringLiteral("0.00"), panel);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(QString::fromUtf8(hint));
    e->setAlignment(Qt::AlignRight);
    return e;
  };
  edtX = makeEdit("edtX", "直角座標(X軸)");
  edtY = makeEdit("edtY", "直角座標(Y軸)");
  edtZ = makeEdit("edtZ", "直角座標(Z軸)");
  edtR = makeEdit("edtR", "極座標(長度)");
  edtA = makeEdit("edtA", "極座標(角度)");

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("EXIT"), panel);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // In a QDialog, Enter would otherwise press this button and close the dialog in the middle of an
  // entry.
  BitBtn1->setAutoDefault(false);

  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(4);
  const char *labels[5] = {"X", "Y", "Z", "R", "A"};
  QLineEdit *edits[5] = {edtX, edtY, edtZ, edtR, edtA};
  for (int i = 0; i < 3; ++i) {
    grid->addWidget(new QLabel(QString::fromLatin1(labels[i]), panel), i, 0);
    grid->addWidget(edits[i], i, 1);
  }
  for (int i = 3; i < 5; ++i) {
    grid->addWidget(new QLabel(QString::fromLatin1(labels[i]), panel), i - 3, 2);
    grid->addWidget(edits[i], i - 3, 3);
  }
  grid->addWidget(spdForceRead, 2, 2, 2, 2, Qt::AlignCenter);
  grid->addWidget(BitBtn1, 3, 0, 1, 2);
  auto *inner = new QVBoxLayout(panel);
  inner->setContentsMargins(6, 6, 6, 6);
  inner->addLayout(grid);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);

  // textChanged also fires for setText, unlike textEdited. edtRKeyUp relies on this to carry its
  // computed X and Y to the component.
  for (QLineEdit *e : {edtX, edtY, edtZ})
    connect(e, &QLineEdit::textChanged, this, [this, e](const QString &) { edtYChange(e); });
  // R and A are watched by key release, not by text change, so the values edtYChange writes into
  // them do not come back as input.
  edtR->installEventFilter(this);
  edtA->installEventFilter(this);
  connect(spdForceRead, &QToolButton::clicked, this, &TNumDspDlg::spdForceReadClick);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

// Releases from auto-repeat are skipped, so a held key is converted once, when it is let go. The
// event is still passed on to the base class.
bool TNumDspDlg::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyRelease && (watched == edtR || watched == edtA)) {
    if (!static_cast<QKeyEvent *>(event)->isAutoRepeat()) edtRKeyUp(watched);
  }
  return QDialog::eventFilter(watched, event);
}

// Null when nothing is bound, the component has been deleted or it is of another class; callers
// must test it.
TMachineXYZ *TNumDspDlg::Machine() const { return qobject_cast<TMachineXYZ *>(component_.data()); }

void TNumDspDlg::ShowText(QLineEdit *field, double v) { field->setText(QStr(FloatToStrF(v, ffFixed, 10, 3))); }

void TNumDspDlg::SetMachineXYZ(QObject *component) {
  component_ = component;
  SetPosText();
}

bool TNumDspDlg::SetPosText() {
  TMachineXYZ *m = Machine();
  if (!m) return false;
  const double values[5] = {m->GetX(), m->GetY(), m->GetZ(), m->GetR(), m->GetA()};
  QLineEdit *fields[5] = {edtX, edtY, edtZ, edtR, edtA};
  for (int i = 0; i < 5; ++i) {
    // Without the block, the rounded text would be written back: 1.23456 is shown as 1.235, and
    // the difference of 0.00044 exceeds the 0.00001 threshold in edtYChange.
    QSignalBlocker block(fields[i]);
    ShowText(fields[i], values[i]);
  }
  return true;
}

void TNumDspDlg::edtYChange(QObject *Sender) {
  auto *field = qobject_cast<QLineEdit *>(Sender);
  if (!field || edtX->text().isEmpty() || edtY->text().isEmpty() || edtZ->text().isEmpty()) return;
  TMachineXYZ *m = Machine();
  if (!m) return;
  // Only the field that changed moves its axis: the others are not read, so
  // an old text never lands in the position.
  double v = 0;
  if (!FieldNumber(field, v)) return;
  const float f = static_cast<float>(v);
  if (field == edtX && std::fabs(v - m->GetX()) > 0.00001) m->SetX(f);
  if (field == edtY && std::fabs(v - m->GetY()) > 0.00001) m->SetY(f);
  if (field == edtZ && std::fabs(v - m->GetZ()) > 0.00001) m->SetZ(f);
  // The operator is typing in R or A, so rewriting them here would replace the text under the
  // cursor.
  if (polarUpdate_) return;
  // A polar field that holds no number (empty included) gives the conversion
  // error and stops here; it is not overwritten.
  double shown = 0;
  if (!FieldToFloat(edtR->text(), shown)) return;
  if (std::fabs(m->GetR() - shown) > 0.00001) ShowText(edtR, m->GetR());
  if (!FieldToFloat(edtA->text(), shown)) return;
  if (std::fabs(m->GetA() - shown) > 0.00001) ShowText(edtA, m->GetA());
}

// Converts R and A to a point in the X-Y plane; Z is left alone. R 10 with A 90 gives X near 0 and
// Y 10, so the Y field shows 10.000 and its change handler calls SetY(10).
void TNumDspDlg::edtRKeyUp(QObject *) {
  if (edtR->text().isEmpty() || edtA->text().isEmpty()) return;
  double r = 0, a = 0;
  if (!FieldNumber(edtR, r) || !FieldNumber(edtA, a)) return;
  TMachineXYZ *m = Machine();
  if (!m) return;
  const TPoint3D c = ToCartesian(
      TPoint3D(static_cast<float>(r), static_cast<float>(a * (1.0 / 180.0) * kPi), 1.5707964f));
  // The X write reaches the component before the Y write, so R and A are briefly computed from the
  // new X and the old Y. The flag keeps those interim values out of the polar fields.
  polarUpdate_ = true;
  if (std::fabs(m->GetX() - c.x) > 0.00001) ShowText(edtX, c.x);
  if (std::fabs(m->GetY() - c.y) > 0.00001) ShowText(edtY, c.y);
  polarUpdate_ = false;
}

// The three fields must convert before anything is written, so a bad Z does not leave X and Y
// moved. The position is set first because the point is then taken from it.
void TNumDspDlg::spdForceReadClick() {
  if (edtX->text().isEmpty() || edtY->text().isEmpty() || edtZ->text().isEmpty()) return;
  double x = 0, y = 0, z = 0;
  if (!FieldToFloat(edtX->text(), x) || !FieldToFloat(edtY->text(), y) || !FieldToFloat(edtZ->text(), z))
    return;
  if (TMachineXYZ *m = Machine()) {
    m->SetPosition(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    TakeMachinePointAndNotify();
  }
}
