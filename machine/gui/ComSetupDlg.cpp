/*
 * Lets the user edit the settings of a serial port and puts the confirmed ones into force.
 * InstallComSetupDlg remembers an owner window and registers a handler that ends in ShowComSetup.
 * That function creates the one shared dialog when there is none, hands it a copy of the port's
 * settings through Execute, and on OK closes an open port, stores the new values and opens it
 * again. SetSettings and Settings are the two directions between a settings value and the
 * controls. Most combo boxes trade list positions rather than the numbers they show, so the order
 * of their items is part of the meaning of the stored settings.
 */
#include "machine/gui/ComSetupDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/FormKit.h"
#include "platform/host.h"
#include "platform/strtable.h"

// Becomes null by itself when the owner window destroys the dialog, so the next ShowComSetup
// builds a new one instead of using a dead pointer.
QPointer<TComSetupDlg> ComSetupDlg;

namespace {

// Read when the dialog is created. If the window is gone by then, this is null and the dialog gets
// no parent.
QPointer<QWidget> g_owner;

// Serves as tooltip and, behind an asterisk, as the footnote of the form.
const char *kNotApplied = "Kept in the settings; not applied on Linux.";

QComboBox *Combo(QWidget *parent, const char *name, const QStringList &items) {
  auto *c = new QComboBox(parent);
  c->setObjectName(QString::fromLatin1(name));
  c->addItems(items);
  return c;
}

QCheckBox *Check(QWidget *parent, const char *name, const char *caption) {
  auto *c = new QCheckBox(QString::fromLatin1(caption), parent);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

// Ignores a position outside the list, so the combo keeps its selection. Passing -1 on to Qt would
// deselect everything, and Settings() would then return -1.
void SetIndex(QComboBox *c, int i) {
  if (i >= 0 && i < c->count()) c->setCurrentIndex(i);
}

}  // namespace

TComSetupDlg::TComSetupDlg(QWidget *owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ComSetupDlg"));
  setWindowTitle(QStringLiteral("Serial Port Setup"));

  QStringList ports;
  // Item i must stand for port i, because the list position is stored as Port. Only the caption
  // counts from one: position 0 reads COM1. A port without a device path is still listed, with
  // "-", to keep the positions aligned.
  for (int i = 0; i < kSerialPortCount; ++i) {
    const std::string dev = SerialDevicePath(i);
    ports << QStringLiteral("COM%1 (%2)").arg(i + 1).arg(dev.empty() ? QStringLiteral("-") : QStr(dev));
  }
  QStringList rates;
  // Added in table order, so the stored BaudRate is an index into kSerialBaudRates and not a
  // speed.
  for (int r : kSerialBaudRates) rates << QString::number(r);
  cmbPort = Combo(this, "cmbPort", ports);
  cmbBaudRate = Combo(this, "cmbBaudRate", rates);
  // The position is what gets stored here as well: choosing "8" gives DataBits 3. Inserting or
  // reordering items would change what existing settings mean.
  cmbDataBits = Combo(this, "cmbDataBits", {"5", "6", "7", "8"});
  cmbStopBits = Combo(this, "cmbStopBits", {"1", "1.5", "2"});
  cmbParity = Combo(this, "cmbParity", {"None", "Odd", "Even", "Mark", "Space"});

  auto *parity = new QGroupBox(QStringLiteral("Parity errors"), this);
  chkParityCheck = Check(parity, "chkParityCheck", "Check parity *");
  chkParityReplace = Check(parity, "chkParityReplace", "Replace errors *");
  spnReplaceChar = new QSpinBox(parity);
  spnReplaceChar->setObjectName(QStringLiteral("spnReplaceChar"));
  spnReplaceChar->setRange(0, 255);
  auto *parityRow = new QHBoxLayout(parity);
  parityRow->addWidget(chkParityCheck);
  parityRow->addWidget(chkParityReplace);
  parityRow->addWidget(new QLabel(QStringLiteral("Char *"), parity));
  parityRow->addWidget(spnReplaceChar);

  auto *flow = new QGroupBox(QStringLiteral("Flow control"), this);
  chkOutCtsFlow = Check(flow, "chkOutCtsFlow", "CTS output flow");
  chkOutDsrFlow = Check(flow, "chkOutDsrFlow", "DSR output flow *");
  chkXonXoffOut = Check(flow, "chkXonXoffOut", "XON/XOFF output");
  chkXonXoffIn = Check(flow, "chkXonXoffIn", "XON/XOFF input");
  cmbControlDtr = Combo(flow, "cmbControlDtr", {"Disable", "Enable", "Handshake"});
  cmbControlRts = Combo(flow, "cmbControlRts", {"Disable", "Enable", "Handshake", "Toggle"});
  auto *flowForm = new QFormLayout(flow);
  auto *flowChecks = new QHBoxLayout;
  flowChecks->addWidget(chkOutCtsFlow);
  flowChecks->addWidget(chkOutDsrFlow);
  auto *flowXon = new QHBoxLayout;
  flowXon->addWidget(chkXonXoffOut);
  flowXon->addWidget(chkXonXoffIn);
  flowForm->addRow(flowChecks);
  flowForm->addRow(flowXon);
  flowForm->addRow(QStringLiteral("DTR"), cmbControlDtr);
  flowForm->addRow(QStringLiteral("RTS"), cmbControlRts);

  // These are the four controls whose captions carry an asterisk; keep this list and the captions
  // in step.
  for (QWidget *w : {static_cast<QWidget *>(chkParityCheck), static_cast<QWidget *>(chkParityReplace),
                     static_cast<QWidget *>(spnReplaceChar), static_cast<QWidget *>(chkOutDsrFlow)})
    w->setToolTip(QString::fromLatin1(kNotApplied));
  cmbStopBits->setToolTip(QStringLiteral("1.5 stop bits are set as 2 on Linux."));
  cmbControlRts->setToolTip(QStringLiteral("Toggle is set as Enable on Linux."));
  cmbControlDtr->setToolTip(QStringLiteral("Handshake is set as Enable on Linux."));

  lblNotApplied = new QLabel(QStringLiteral("* ") + QString::fromLatin1(kNotApplied), this);
  lblNotApplied->setObjectName(QStringLiteral("lblNotApplied"));

  btnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  // Cancel cannot take over the default role, so Enter means OK even while Cancel has the focus.
  btnCancel->setAutoDefault(false);

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("Port"), cmbPort);
  form->addRow(QStringLiteral("Baud rate"), cmbBaudRate);
  form->addRow(QStringLiteral("Data bits"), cmbDataBits);
  form->addRow(QStringLiteral("Stop bits"), cmbStopBits);
  form->addRow(QStringLiteral("Parity"), cmbParity);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto *all = new QVBoxLayout(this);
  all->addLayout(form);
  all->addWidget(parity);
  all->addWidget(flow);
  all->addWidget(lblNotApplied);
  all->addLayout(buttons);

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Must come after all controls exist, since it writes to each of the setting controls. It also
  // gives shown_ its first value.
  SetSettings(TSerialSettings());
}

void TComSetupDlg::SetSettings(const TSerialSettings &s) {
  // Kept as the base from which Settings() starts.
  shown_ = s;
  SetIndex(cmbPort, s.Port);
  SetIndex(cmbBaudRate, s.BaudRate);
  SetIndex(cmbDataBits, s.DataBits);
  SetIndex(cmbStopBits, s.StopBits);
  SetIndex(cmbParity, s.ParityBits);
  chkParityCheck->setChecked(s.ParityCheck);
  chkParityReplace->setChecked(s.ParityReplace);
  // Unlike the combos, which keep their selection, the spin box pulls a value outside 0 to 255 to
  // the nearer end.
  spnReplaceChar->setValue(s.ParityReplaceChar);
  chkOutCtsFlow->setChecked(s.OutCtsFlow);
  chkOutDsrFlow->setChecked(s.OutDsrFlow);
  chkXonXoffOut->setChecked(s.XonXoffOut);
  chkXonXoffIn->setChecked(s.XonXoffIn);
  SetIndex(cmbControlDtr, s.ControlDtr);
  SetIndex(cmbControlRts, s.ControlRts);
}

TSerialSettings TComSetupDlg::Settings() const {
  // Starting from the last settings shown lets a field without a control pass through unchanged. A
  // position that SetIndex refused is not restored from here: the combo's current selection
  // replaces it.
  TSerialSettings s = shown_;
  s.Port = cmbPort->currentIndex();
  s.BaudRate = cmbBaudRate->currentIndex();
  s.DataBits = cmbDataBits->currentIndex();
  s.StopBits = cmbStopBits->currentIndex();
  s.ParityBits = cmbParity->currentIndex();
  s.ParityCheck = chkParityCheck->isChecked();
  s.ParityReplace = chkParityReplace->isChecked();
  s.ParityReplaceChar = spnReplaceChar->value();
  s.OutCtsFlow = chkOutCtsFlow->isChecked();
  s.OutDsrFlow = chkOutDsrFlow->isChecked();
  s.XonXoffOut = chkXonXoffOut->isChecked();
  s.XonXoffIn = chkXonXoffIn->isChecked();
  s.ControlDtr = cmbControlDtr->currentIndex();
  s.ControlRts = cmbControlRts->currentIndex();
  return s;
}

// Blocks in a modal event loop until the form is closed. On Cancel s is left as it was passed in.
bool TComSetupDlg::Execute(TSerialSettings &s) {
  SetSettings(s);
  if (exec() != QDialog::Accepted) return false;
  s = Settings();
  return true;
}

bool ShowComSetup(TSerialPort *port) {
  if (!port) return false;
  if (!ComSetupDlg) ComSetupDlg = new TComSetupDlg(g_owner.data());
  // A copy, so nothing reaches the port until the user has confirmed.
  TSerialSettings s = port->Settings();
  if (!ComSetupDlg->Execute(s)) return false;
  // Remembered before closing, because it decides below whether the port is opened again. A port
  // that was closed only gets the new values stored.
  const bool was = port->Connected();
  // The settings include the port number, so the old connection is ended before they are replaced.
  if (was) port->Close();
  port->Settings() = s;
  // When opening fails, the port stays closed with the new settings in it. The result is still
  // true, as it tells that the user confirmed and not that the port is open.
  if (was && !port->Open()) {
    std::string text = LoadStr(9874);
    if (text.empty()) text = "Serial port COM%1 (%2) cannot be opened with the new settings: %3";
    // Replaces the first occurrence of a two-character key; a text without that key is left alone.
    auto put = [&](const char *key, const std::string &v) {
      const size_t p = text.find(key);
      if (p != std::string::npos) text.replace(p, 2, v);
    };
    put("%1", std::to_string(s.Port + 1));
    put("%2", port->DevicePath().empty() ? "-" : port->DevicePath());
    put("%3", port->LastError());
    ShowErrorBox(text, "Error");
  }
  return true;
}

void InstallComSetupDlg(QWidget *owner) {
  // Affects only a dialog created later; one that already exists keeps its parent.
  g_owner = owner;
  SetSerialSetupForm([](TSerialPort *port) { return ShowComSetup(port); });
}
