/*
 * Edits the overlay cursor: edge sensitivity, check points, pattern, pen, circles, angle and focus
 * aid. SetVideo binds a video and loads the controls from Videoproc's state; after that each
 * change goes at once to Videoproc or to the video. The handlers send nothing while no video is
 * bound. An angle that cannot be read is refused quietly while typing and reported when the edit
 * is left.
 */
#include "video/gui/SensityDlg.h"
#include "platform/qt/FormKit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/host.h"
#include "platform/numtext.h"
#include "video/Videoproc.h"
#include "video/gui/RatioSetDlg.h"
#include "video/gui/VideoVCL.h"

QPointer<TSensityDlg> SensityDlg;

namespace {

// Hands the widget back with its own type, so a new expression can be named and assigned in one
// step.
template <class W>
W *Named(W *w, const QString &name) {
  w->setObjectName(name);
  return w;
}

QSlider *TrackBar(const char *name, int lo, int hi, int pos) {
  auto *t = Named(new QSlider(Qt::Horizontal), name);
  // The range goes first, because QSlider clamps a value to the range it has at that moment, 0 to
  // 99 by default.
  t->setRange(lo, hi);
  t->setValue(pos);
  t->setTickPosition(QSlider::TicksBelow);
  return t;
}

// A track bar between its two end texts.
QWidget *WithEnds(QSlider *t, const char *left, const char *right) {
  auto *w = new QWidget;
  auto *h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  h->addWidget(new QLabel(left));
  h->addWidget(t, 1);
  h->addWidget(new QLabel(right));
  return w;
}

// The angle typed reduced into 0 .. 90 (below 90).
double ReduceAngle(double a) {
  // fmod keeps the sign: 135 gives 45, while -30 stays -30 and becomes 60 on the next line.
  a = std::fmod(a, 90.0);
  if (a < 0) a += 90.0;
  // A tiny negative remainder plus 90 can round to exactly 90, which has to become 0.
  if (a >= 90.0) a -= 90.0;
  return a;
}

}  // namespace

TSensityDlg::TSensityDlg(QWidget *parent) : QDialog(parent) {
  setObjectName("SensityDlg");
  setWindowTitle("游標感應設定");
  setWindowFlag(Qt::WindowStaysOnTopHint);
  // Not modal, so the video stays usable while the settings are changed.
  setModal(false);

  GroupBox1 = Named(new QGroupBox("動態感應"), "GroupBox1");
  Label6 = Named(new QLabel("尋邊感應度"), "Label6");
  lblSensityGray = Named(new QLabel("30"), "lblSensityGray");
  trkSensity = TrackBar("trkSensity", 0, 255, 30);
  Label5 = Named(new QLabel("線寬"), "Label5");
  lblLineWidth = Named(new QLabel("0"), "lblLineWidth");
  trkWidth = TrackBar("trkWidth", 0, 10, 0);
  Label7 = Named(new QLabel("感應範圍"), "Label7");
  lblSensityLen = Named(new QLabel("3"), "lblSensityLen");
  trkSensityLen = TrackBar("trkSensityLen", 1, 30, 3);
  Label8 = Named(new QLabel("感應點數"), "Label8");
  lblSensityNo = Named(new QLabel("3"), "lblSensityNo");
  trkSensityNo = TrackBar("trkSensityNo", 1, 8, 3);
  auto *g1 = new QGridLayout(GroupBox1);
  g1->addWidget(Label6, 0, 0);
  g1->addWidget(lblSensityGray, 0, 1);
  g1->addWidget(WithEnds(trkSensity, "強", "弱"), 0, 2);
  g1->addWidget(Label5, 1, 0);
  g1->addWidget(lblLineWidth, 1, 1);
  g1->addWidget(WithEnds(trkWidth, "細", "粗"), 1, 2);
  g1->addWidget(Label7, 2, 0);
  g1->addWidget(lblSensityLen, 2, 1);
  g1->addWidget(WithEnds(trkSensityLen, "小", "大"), 2, 2);
  g1->addWidget(Label8, 3, 0);
  g1->addWidget(lblSensityNo, 3, 1);
  g1->addWidget(WithEnds(trkSensityNo, "強", "弱"), 3, 2);

  // The check points placed like the neighbours of the centre: 1 right, then
  // counter-clockwise.
  GroupBox2 = Named(new QGroupBox("檢查點"), "GroupBox2");
  auto *g2 = new QGridLayout(GroupBox2);
  const int rows[8] = {1, 0, 0, 0, 1, 2, 2, 2}, cols[8] = {2, 2, 1, 0, 0, 0, 1, 2};
  for (int i = 0; i < 8; ++i) {
    CheckBox[i] = Named(new QCheckBox, QString("CheckBox%1").arg(i + 1));
    // The Tag, 1 to 8, is the number CheckBox1Click passes to SetCheckMask; SetVideo reads the
    // same point from Mask[i + 1].
    CheckBox[i]->setProperty("Tag", i + 1);
    CheckBox[i]->setChecked(true);
    g2->addWidget(CheckBox[i], rows[i], cols[i]);
  }
  g2->addWidget(new QLabel("+"), 1, 1, Qt::AlignCenter);

  GroupBox3 = Named(new QGroupBox("游標"), "GroupBox3");
  Label3 = Named(new QLabel("種類"), "Label3");
  cmbPattern = Named(new QComboBox, "cmbPattern");
  cmbPattern->setEditable(true);
  // A typed name must not become a new entry, because an entry's index is the pattern number.
  cmbPattern->setInsertPolicy(QComboBox::NoInsert);
  cmbPattern->addItems({"No", "Cross", "CrossDot", "CrossMix", "Rectangle", "Circle", "XCross"});
  cmbPattern->setCurrentIndex(0);
  spdColor = Named(new QToolButton, "spdColor");
  QPixmap glyph(16, 16);
  glyph.fill(Qt::red);
  spdColor->setIcon(QIcon(glyph));
  cmbnCir = Named(new QComboBox, "cmbnCir");
  for (int i = 1; i <= 9; ++i) cmbnCir->addItem(QString::number(i));
  // Index 1 is the entry "2".
  cmbnCir->setCurrentIndex(1);
  Label1 = Named(new QLabel("圈"), "Label1");
  Button1 = Named(new QPushButton("比率設定"), "Button1");
  Label2 = Named(new QLabel("角度"), "Label2");
  edtAngle = Named(new QLineEdit("0"), "edtAngle");
  Label4 = Named(new QLabel("輔助對焦"), "Label4");
  cmbFocus = Named(new QComboBox, "cmbFocus");
  cmbFocus->addItems({"None", "Variance", "Sobel"});
  auto *g3 = new QGridLayout(GroupBox3);
  g3->addWidget(Label3, 0, 0);
  g3->addWidget(cmbPattern, 0, 1);
  g3->addWidget(spdColor, 0, 2);
  g3->addWidget(cmbnCir, 1, 1);
  g3->addWidget(Label1, 1, 2);
  g3->addWidget(Button1, 1, 3);
  g3->addWidget(Label2, 2, 0);
  g3->addWidget(edtAngle, 2, 1);
  g3->addWidget(Label4, 3, 0);
  g3->addWidget(cmbFocus, 3, 1);

  BitBtn1 = Named(new QPushButton("OK"), "BitBtn1");
  ColorDialog1 = Named(new QColorDialog(this), "ColorDialog1");

  auto *v = new QVBoxLayout(this);
  v->addWidget(GroupBox1);
  v->addWidget(GroupBox2);
  v->addWidget(GroupBox3);
  v->addWidget(BitBtn1, 0, Qt::AlignRight);

  // Kept in a member so that the way of asking can be replaced. It returns false and leaves the
  // colour untouched when the user cancels.
  ChooseColor = [this](TColor &c) {
    ColorDialog1->setCurrentColor(QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)));
    if (ColorDialog1->exec() != QDialog::Accepted) return false;
    const QColor q = ColorDialog1->currentColor();
    c = RGBColor(q.red(), q.green(), q.blue());
    return true;
  };

  // Connected after the controls have their starting values, so building the dialog triggers none
  // of the handlers.
  connect(trkSensity, &QSlider::valueChanged, this, &TSensityDlg::trkSensityChange);
  connect(trkSensityLen, &QSlider::valueChanged, this, &TSensityDlg::trkSensityChange);
  connect(trkWidth, &QSlider::valueChanged, this, &TSensityDlg::trkWidthChange);
  connect(trkSensityNo, &QSlider::valueChanged, this, &TSensityDlg::trkSensityNoChange);
  for (QCheckBox *box : CheckBox) connect(box, &QCheckBox::toggled, this, &TSensityDlg::CheckBox1Click);
  connect(spdColor, &QToolButton::clicked, this, &TSensityDlg::spdColorClick);
  connect(cmbPattern, &QComboBox::activated, this, &TSensityDlg::cmbPatternChange);
  connect(cmbPattern->lineEdit(), &QLineEdit::editingFinished, this, [this] {
    // A typed name: its entry, or none.
    const QString typed = cmbPattern->currentText();
    const int i = cmbPattern->findText(typed);
    // An unknown name gives -1 and always goes on; a known one only when it is not already the
    // current entry.
    if (i != cmbPattern->currentIndex() || i < 0) {
      cmbPattern->setCurrentIndex(i);
      // Choosing index -1 empties the edit, so the typed text is put back.
      if (i < 0) cmbPattern->setEditText(typed);
      // Called by hand, because activated is sent for a user's choice and not for setCurrentIndex.
      cmbPatternChange();
    }
  });
  connect(cmbnCir, &QComboBox::activated, this, &TSensityDlg::cmbnCirChange);
  connect(edtAngle, &QLineEdit::textChanged, this, &TSensityDlg::edtAngleChange);
  connect(edtAngle, &QLineEdit::editingFinished, this, &TSensityDlg::AngleEditDone);
  connect(cmbFocus, &QComboBox::activated, this, &TSensityDlg::cmbFocusChange);
  connect(Button1, &QPushButton::clicked, this, &TSensityDlg::Button1Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TSensityDlg::BitBtn1Click);
}

// A null video is ignored and the earlier binding stays.
void TSensityDlg::SetVideo(TVideoVCL *video) {
  if (!video) return;
  // Set before the controls, since setting them runs the handlers, and some of those return early
  // without a video.
  Video = video;
  // A copy taken up front: the handlers run by the lines below write to Videoproc, and the
  // remaining controls must still get the values from before.
  const Videoproc::TState s = Videoproc::GetState();
  // If the grey level changes, its handler first sends it with the slider's old length; a changed
  // length on the next line then sends both.
  trkSensity->setValue(s.SensityGray);
  trkSensityLen->setValue(s.SensityLen);
  trkSensityNo->setValue(s.SensityNo);
  for (int i = 0; i < 8; ++i) CheckBox[i]->setChecked(s.Mask[i + 1]);
  {
    const QSignalBlocker quiet(cmbPattern);
    // A pattern number without an entry shows as no choice.
    cmbPattern->setCurrentIndex(s.Pattern >= 0 && s.Pattern < cmbPattern->count() ? s.Pattern : -1);
  }
  trkWidth->setValue(s.PenWidth);
  // Written straight into the pen, so that later width and colour changes start from the stored
  // values.
  video->OverlayPen.Width = s.PenWidth;
  video->OverlayPen.Color = s.PenColor;
  // The entries start at 1: an nCir of 3 selects index 2, and a count outside 1 to 9 selects
  // nothing.
  cmbnCir->setCurrentIndex(s.nCir >= 1 && s.nCir <= 9 ? s.nCir - 1 : -1);
  edtAngle->setText(QStr(FloatToStr(s.Angle)));
  const int focus = video->GetFocusKind();
  cmbFocus->setCurrentIndex(focus < cmbFocus->count() ? focus : -1);
}

// Serves both the grey and the length slider, since the video takes the two values together. The
// labels follow even without a video.
void TSensityDlg::trkSensityChange() {
  lblSensityGray->setText(QString::number(trkSensity->value()));
  lblSensityLen->setText(QString::number(trkSensityLen->value()));
  if (Video) Video->SetOverlaySensity(trkSensity->value(), trkSensityLen->value());
}

void TSensityDlg::trkWidthChange() {
  if (!Video) return;
  const int w = trkWidth->value();
  Videoproc::SetPenWidth(w);
  lblLineWidth->setText(QString::number(w));
  // Starts from a copy of the current pen, so that the colour is kept.
  TCanvasPen pen = Video->OverlayPen;
  pen.Width = w;
  Video->SetOverlayPen(pen);
}

void TSensityDlg::trkSensityNoChange() {
  if (!Video) return;
  lblSensityNo->setText(QString::number(trkSensityNo->value()));
  Videoproc::SetSensityCount(trkSensityNo->value());
}

void TSensityDlg::CheckBox1Click() {
  if (!Video) return;
  // The eight boxes share this slot and sender() tells which one changed; it is null when the
  // method is called directly, and then nothing happens.
  auto *box = qobject_cast<QCheckBox *>(sender());
  if (!box) return;
  Videoproc::SetCheckMask(box->property("Tag").toInt(), box->isChecked());
}

void TSensityDlg::spdColorClick() {
  if (!Video) return;
  TColor c = Video->OverlayPen.Color;
  if (!ChooseColor || !ChooseColor(c)) return;
  TCanvasPen pen = Video->OverlayPen;
  pen.Color = c;
  pen.Width = trkWidth->value();
  Video->SetOverlayPen(pen);
}

void TSensityDlg::cmbPatternChange() {
  // After an unknown typed name the index passed on is -1.
  if (Video) Video->SetOverlayPattern(cmbPattern->currentIndex());
}

void TSensityDlg::cmbnCirChange() {
  // RectX is passed back as it stands, so that only the circle count changes; index 2, the entry
  // "3", gives 3.
  if (Video) Video->SetOverlayCircle(Videoproc::GetState().RectX, cmbnCir->currentIndex() + 1);
}

void TSensityDlg::edtAngleChange() {
  if (!Video) return;
  const std::string text = StdStr(edtAngle->text());
  angleBad_ = false;
  // An emptied edit is no error; the angle in use stays while a new one is typed.
  if (text.empty()) return;
  double a;
  // Infinity and NaN are refused as well: fmod would turn an infinity into NaN, which differs from
  // every angle in the comparison below.
  if (!TryStrToFloat(text, a) || !std::isfinite(a)) {
    angleBad_ = true;  // refused; said when the edit is left
    return;
  }
  // Only the value is reduced, not the text. Typing 100 sets 1, then 10; the full 100 reduces to
  // 10 again and causes no further call.
  a = ReduceAngle(a);
  if (a != Video->GetAngle()) Video->SetAngle(a);
}

void TSensityDlg::AngleEditDone() {
  if (!angleBad_) return;
  // Cleared before the message, since losing the focus to it can finish the edit a second time.
  angleBad_ = false;
  ShowMessage(NotAFloatMessage(StdStr(edtAngle->text())));
}

void TSensityDlg::cmbFocusChange() {
  if (!Video) return;
  const int i = cmbFocus->currentIndex();
  // Negative means no entry is chosen, and a kind already in use is not set again.
  if (i >= 0 && i != Video->GetFocusKind()) Video->SetFocusKind(static_cast<tagFocusKind>(i));
}

void TSensityDlg::Button1Click() {
  // Created on first use and owned by this dialog; later clicks show the same one, with its texts
  // kept.
  if (!RatioSetDlg) RatioSetDlg = new TRatioSetDlg(this);
  RatioSetDlg->exec();
}

// Only hides: the changes are already applied, and the dialog keeps its state for the next time.
void TSensityDlg::BitBtn1Click() { hide(); }
