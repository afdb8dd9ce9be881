/*
 * Shows and changes the position input settings in a dialog built entirely in code. The
 * constructor creates the controls, connects their signals and then fills the kind list; binding a
 * component copies its state into the controls. User changes go straight to the component, the
 * shared axis signs or the foot switch setting, so OK has nothing left to apply. Because the same
 * handlers also run while state is being shown, they must cope with values that are already
 * current and with no component bound.
 */
#include "machine/gui/PosSetupWin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

#include "machine/Com.h"
#include "machine/MachineKind.h"
#include "machine/PosBuf.h"
#include "platform/qt/FormKit.h"
#include "machine/gui/MachineXYZ.h"

// Starts null and returns to null by itself when the dialog is deleted, for instance along with
// its owner widget.
QPointer<TPosSetupDlg> PosSetupDlg;

TPosSetupDlg::TPosSetupDlg(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("PosSetupDlg"));
  setWindowTitle(QStringLiteral("座標輸入設備"));

  auto *lblKind = new QLabel(QStringLiteral("座標輸入設備"), this);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  // Must come before setCompleter and the lineEdit() connection below, because a combo box has a
  // line edit only while it is editable.
  ComboBox1->setEditable(true);
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->setCompleter(nullptr);
  ComboBox1->setMaxVisibleItems(24);
  ComboBox1->setMinimumWidth(300);

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setDefault(true);
  Button1 = new QPushButton(QStringLiteral("通訊設定"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // An auto-default button would take over Enter when focused; without that, Enter stays with OK.
  Button1->setAutoDefault(false);

  auto *lblDecimals = new QLabel(QStringLiteral("小數位數"), this);
  trkDigNo = new QSlider(Qt::Horizontal, this);
  trkDigNo->setObjectName(QStringLiteral("trkDigNo"));
  trkDigNo->setRange(0, 10);
  trkDigNo->setSingleStep(1);
  trkDigNo->setPageStep(1);
  trkDigNo->setTickInterval(1);
  trkDigNo->setTickPosition(QSlider::TicksBelow);
  // Set before the signals are connected, so the label's "4" is written by hand. A later
  // setValue(4) emits nothing, and the label must be right by then.
  trkDigNo->setValue(4);
  lblDigNo = new QLabel(QStringLiteral("4"), this);
  lblDigNo->setObjectName(QStringLiteral("lblDigNo"));
  lblDigNo->setMinimumWidth(16);
  auto *lblUnit = new QLabel(QStringLiteral("位"), this);

  chkX = new QCheckBox(QStringLiteral("X反向"), this);
  chkX->setObjectName(QStringLiteral("chkX"));
  chkY = new QCheckBox(QStringLiteral("Y反向"), this);
  chkY->setObjectName(QStringLiteral("chkY"));
  chkZ = new QCheckBox(QStringLiteral("Z反向"), this);
  chkZ->setObjectName(QStringLiteral("chkZ"));

  radFootSwitch = new TRadioGroup(QStringLiteral("FootSwitch"),
                                  {QStringLiteral("None"), QStringLiteral("使用介面卡(IO Port 0X287)"),
                                   QStringLiteral("使用RS232外加腳踏開關")},
                                  this);
  radFootSwitch->setObjectName(QStringLiteral("radFootSwitch"));
  spdFSSetup = new QPushButton(QStringLiteral("Setup"), radFootSwitch);
  spdFSSetup->setObjectName(QStringLiteral("spdFSSetup"));
  spdFSSetup->setAutoDefault(false);
  spdFSSetup->setEnabled(false);  // no foot-switch kind shown yet
  auto *fsRow = new QHBoxLayout;
  fsRow->addStretch();
  fsRow->addWidget(spdFSSetup);
  radFootSwitch->Layout()->addLayout(fsRow);

  // Layout, in tab order.
  auto *top = new QGridLayout;
  top->addWidget(lblKind, 0, 0, 1, 2);
  top->addWidget(ComboBox1, 1, 0);
  auto *buttons = new QVBoxLayout;
  buttons->addWidget(BitBtn1);
  buttons->addWidget(Button1);
  top->addLayout(buttons, 0, 1, 2, 1);

  auto *digits = new QHBoxLayout;
  digits->addWidget(lblDecimals);
  digits->addWidget(trkDigNo, 1);
  digits->addWidget(lblDigNo);
  digits->addWidget(lblUnit);

  auto *signs = new QHBoxLayout;
  signs->addWidget(chkX);
  signs->addWidget(chkY);
  signs->addWidget(chkZ);
  signs->addStretch();

  auto *all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(digits);
  all->addLayout(signs);
  all->addWidget(radFootSwitch);

  // Events: the kind list reacts to the user only (a selection or typing);
  // the slider, the boxes and the radio group to every change of state.
  connect(ComboBox1, &QComboBox::activated, this, [this](int) {
    // Cleared before the handler runs, because ComboBox1Change reads the flag through
    // ComboBox1ItemIndex.
    comboEdited_ = false;
    ComboBox1Change();
  });
  // textEdited fires for typing only, not when the combo box sets its own text, so a selection is
  // not mistaken for typed input.
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &) {
    comboEdited_ = true;
    ComboBox1Change();
  });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button1, &QPushButton::clicked, this, &TPosSetupDlg::Button1Click);
  connect(trkDigNo, &QSlider::valueChanged, this, &TPosSetupDlg::trkDigNoChange);
  for (QCheckBox *b : {chkX, chkY, chkZ}) connect(b, &QCheckBox::toggled, this, &TPosSetupDlg::chkXClick);
  connect(radFootSwitch, &TRadioGroup::Click, this, &TPosSetupDlg::radFootSwitchClick);
  connect(spdFSSetup, &QPushButton::clicked, this, &TPosSetupDlg::spdFSSetupClick);

  FormCreate();
}

void TPosSetupDlg::FormCreate() {
  QSignalBlocker block(ComboBox1);
  ComboBox1->clear();
  // The list position is the kind number, which SetKind and GetKind rely on, so names go in
  // unsorted and without gaps until the first null.
  for (int i = 0;; ++i) {
    const char *name = GetMachineKindName(i);
    if (!name) break;
    ComboBox1->addItem(QString::fromUtf8(name));
  }
  comboEdited_ = false;
  if (machineXYZ_) SetMachineXYZ(machineXYZ_);
}

void TPosSetupDlg::SetMachineXYZ(TMachineXYZ *component) {
  // Stored before any control changes, because the handlers those changes trigger write through
  // this pointer. Null unbinds and leaves the controls as they were.
  machineXYZ_ = component;
  if (!component) return;
  {
    // Selecting the entry does not run ComboBox1Change: showing the dialog
    // never reapplies serial settings.
    QSignalBlocker block(ComboBox1);
    ComboBox1->setCurrentIndex(component->GetKind());
    comboEdited_ = false;
  }
  trkDigNo->setValue(component->DigNo());
  int signs[3];
  // Read once, before any box changes: each toggle runs chkXClick, which overwrites all three
  // signs from the boxes. With signs -1, 1, -1 and clear boxes, ticking X stores -1, 1, 1 for a
  // moment, and ticking Z then stores -1, 1, -1. A sign of 0 also counts as reversed.
  PosBufGetAxisSign(signs);
  chkX->setChecked(signs[0] < 1);
  chkY->setChecked(signs[1] < 1);
  chkZ->setChecked(signs[2] < 1);
  radFootSwitch->SetItemIndex(component->GetFSKind());
}

// The flag is needed because the combo box keeps its old index during typing: with entry 5
// selected and a letter typed, currentIndex() is still 5 but this returns -1.
int TPosSetupDlg::ComboBox1ItemIndex() const { return comboEdited_ ? -1 : ComboBox1->currentIndex(); }

void TPosSetupDlg::ComboBox1Change() {
  if (machineXYZ_) machineXYZ_->SetKind(ComboBox1ItemIndex());
}

void TPosSetupDlg::trkDigNoChange() {
  // The comparison keeps SetMachineXYZ from writing the component's own value back to it. The
  // label below follows the slider even with no component bound.
  if (machineXYZ_ && machineXYZ_->DigNo() != trkDigNo->value()) machineXYZ_->SetDigNo(trkDigNo->value());
  lblDigNo->setText(QString::number(trkDigNo->value()));
}

void TPosSetupDlg::chkXClick() {
  // One handler serves all three boxes and rewrites every sign: X ticked alone gives -1, 1, 1.
  const int signs[3] = {chkX->isChecked() ? -1 : 1, chkY->isChecked() ? -1 : 1, chkZ->isChecked() ? -1 : 1};
  PosBufSetAxisSign(signs);
}

void TPosSetupDlg::radFootSwitchClick() {
  const int index = radFootSwitch->ItemIndex();
  // Goes to the program-wide setting rather than the bound component, so it works without one.
  SetFootSwitchKind(index);
  spdFSSetup->setEnabled(index == fsRS232);
}

void TPosSetupDlg::Button1Click() {
  // Does nothing while there is no line.
  if (TCOM *line = GetMachineCom()) line->ShowSetup();
}

void TPosSetupDlg::spdFSSetupClick() {
  if (TCOM *line = GetFootSwitchCom()) line->ShowSetup();
}
