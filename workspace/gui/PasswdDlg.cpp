/*
 * Asks for the setup password before a setup command may go on, and lets the operator change it.
 * SetupPasswordGate shows TDlgPasswd when the settings ask for a password; each showing reads the
 * stored value anew into Passwd, and the typed text is compared with it on every change. Changing
 * the password runs the old-password dialog once and the new-password dialog twice, then stores a
 * digest. The three dialogs are shared through global pointers and reused, so each one clears its
 * field when shown.
 */
#include "workspace/gui/PasswdDlg.h"
#include "workspace/gui/Shipped.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/inifile.h"
#include "platform/qt/QtText.h"
#include "platform/strtable.h"
#include "workspace/SetupPassword.h"

// These turn null when a parent deletes its dialogs, and CreatePasswordDialogs then makes new
// ones.
QPointer<TDlgPasswd> DlgPasswd;
QPointer<TDlgOldPasswd> DlgOldPasswd;
QPointer<TDlgNewPasswd> DlgNewPasswd;

namespace {

QLineEdit *PasswordEdit(QWidget *parent, const char *name) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setEchoMode(QLineEdit::Password);  // shown as "*"
  return e;
}

QPushButton *Button(QWidget *parent, const QString &text, const char *name, bool ok) {
  auto *b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setIcon(parent->style()->standardIcon(ok ? QStyle::SP_DialogOkButton : QStyle::SP_DialogCancelButton));
  return b;
}

}  // namespace

// ---- the password dialog

TDlgPasswd::TDlgPasswd(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgPasswd"));
  setWindowTitle(QStringLiteral("PASSWORD"));
  resize(192, 174);
  StaticText1 = new QLabel(QStringLiteral("密碼:"), this);
  edtPasswd = PasswordEdit(this, "edtPasswd");
  btnOK = Button(this, QStringLiteral("OK"), "btnOK", true);
  BitBtn2 = Button(this, QStringLiteral("Cancel"), "BitBtn2", false);
  btnChangePasswd = new QPushButton(QStringLiteral("更改密碼"), this);
  btnChangePasswd->setObjectName(QStringLiteral("btnChangePasswd"));
  lblNotice = new QLabel(this);
  lblNotice->setObjectName(QStringLiteral("lblNotice"));
  lblNotice->setWordWrap(true);
  lblNotice->hide();
  // Both buttons wait for a matching entry; edtPasswdChange enables them together.
  btnOK->setEnabled(false);
  btnChangePasswd->setEnabled(false);
  btnOK->setDefault(true);
  auto *g = new QGridLayout(this);
  g->addWidget(StaticText1, 0, 0, 1, 2);
  g->addWidget(edtPasswd, 1, 0, 1, 2);
  g->addWidget(btnOK, 2, 0);
  g->addWidget(BitBtn2, 2, 1);
  g->addWidget(btnChangePasswd, 3, 0, 1, 2);
  g->addWidget(lblNotice, 4, 0, 1, 2);
  connect(edtPasswd, &QLineEdit::textChanged, this, &TDlgPasswd::edtPasswdChange);
  connect(btnOK, &QPushButton::clicked, this, &TDlgPasswd::btnOKClick);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnChangePasswd, &QPushButton::clicked, this, &TDlgPasswd::btnChangePasswdClick);
}

// Runs for every showing, so a reused dialog picks up a store that has changed since the last
// time.
void TDlgPasswd::showEvent(QShowEvent *e) {
  FormShow();
  QDialog::showEvent(e);
}

void TDlgPasswd::FormShow() {
  const std::string file = StoreFile.empty() ? SettingsFileName() : StoreFile;
  bool damaged = false;
  Passwd = ReadStoredPassword(file, DefaultPassword.empty() ? ShippedDefaultPassword() : DefaultPassword, &damaged);
  // A damaged value is said once; OK then stores the default in its place.
  std::string value;
  if (damaged) {
    // The raw text is read again to tell one damaged value from another: the same one is not
    // announced twice, a different one is.
    TIniFile ini(file);
    value = ini.ReadString("Desktop", "Password", "");
  }
  const bool say = damaged && value != damageSaid_;
  if (say) {
    damageSaid_ = value;
    lblNotice->setText(QStr(LoadStr(9899)));
  }
  lblNotice->setVisible(say);
  if (say) {
    // The notice wraps, so its height depends on the width. heightForWidth gives -1 when the
    // layout has no such dependence, and the size hint is used then. The dialog only grows here.
    const int wanted = heightForWidth(width());
    resize(width(), std::max(height(), wanted > 0 ? wanted : sizeHint().height()));
  }
  // Every showing starts empty: one entry never leaves the lock open.
  edtPasswd->clear();
  // Called directly because clearing an already empty field emits no textChanged, while Passwd may
  // have just changed.
  edtPasswdChange();
  edtPasswd->setFocus();
}

// The change button follows the same test as OK, so the change sequence starts only from a
// matching entry.
void TDlgPasswd::edtPasswdChange() {
  const bool ok = PasswordMatches(StdStr(edtPasswd->text()), Passwd);
  btnOK->setEnabled(ok);
  btnChangePasswd->setEnabled(ok);
}

void TDlgPasswd::btnOKClick() {
  const std::string file = StoreFile.empty() ? SettingsFileName() : StoreFile;
  // Passwd is written back on every OK. A failed write is reported but does not keep the dialog
  // open, since the entry did match.
  if (!WriteStoredPassword(file, Passwd)) ShowMessage("Cannot write " + file);
  accept();
}

// Each cancelled step returns with Passwd and the store untouched. Passwd is replaced only after
// both new entries agree and a digest was made.
void TDlgPasswd::btnChangePasswdClick() {
  if (!DlgOldPasswd || !DlgNewPasswd) CreatePasswordDialogs(parentWidget());
  // Must be set before exec, because the dialog compares entries with it from its showing on.
  DlgOldPasswd->OldPasswd = Passwd;
  if (DlgOldPasswd->exec() != QDialog::Accepted) return;
  if (DlgNewPasswd->exec() != QDialog::Accepted) return;
  // Copied now because the second showing of the same dialog clears the field.
  const std::string first = StdStr(DlgNewPasswd->edtNewPasswd->text());
  if (DlgNewPasswd->exec() != QDialog::Accepted) return;
  const std::string confirm = StdStr(DlgNewPasswd->edtNewPasswd->text());
  if (confirm != first) {
    ShowMessage("Password is not changed !!");
    return;
  }
  const std::string digest = PasswordDigest(first);
  if (digest.empty()) return;
  // Replaced before the write: if that fails, this dialog goes on with the new digest, and OK
  // tries to store it again.
  Passwd = digest;
  {
    QSignalBlocker block(edtPasswd);  // the text is the password: OK stays enabled
    edtPasswd->setText(QStr(first));
  }
  // The blocked signal did not run this, so the buttons are set here against the new digest.
  edtPasswdChange();
  const std::string file = StoreFile.empty() ? SettingsFileName() : StoreFile;
  if (!WriteStoredPassword(file, Passwd)) {
    ShowMessage("Cannot write " + file);
    return;
  }
  ShowMessage("Password is changed !!");
}

// ---- old password

TDlgOldPasswd::TDlgOldPasswd(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgOldPasswd"));
  setWindowTitle(QStringLiteral("PASSWORD"));
  StaticText1 = new QLabel(QStringLiteral("請輸入舊密碼:"), this);
  edtOldPasswd = PasswordEdit(this, "edtOldPasswd");
  btnOK = Button(this, QStringLiteral("OK"), "btnOK", true);
  BitBtn2 = Button(this, QStringLiteral("Cancel"), "BitBtn2", false);
  btnOK->setEnabled(false);
  btnOK->setDefault(true);
  auto *g = new QGridLayout(this);
  g->addWidget(StaticText1, 0, 0, 1, 2);
  g->addWidget(edtOldPasswd, 1, 0, 1, 2);
  g->addWidget(btnOK, 2, 0);
  g->addWidget(BitBtn2, 2, 1);
  connect(edtOldPasswd, &QLineEdit::textChanged, this, &TDlgOldPasswd::edtOldPasswdChange);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgOldPasswd::showEvent(QShowEvent *e) {
  edtOldPasswd->clear();
  // An already empty field emits no signal when cleared, yet OldPasswd may differ from the last
  // showing, so OK is worked out again here.
  edtOldPasswdChange();
  edtOldPasswd->setFocus();
  QDialog::showEvent(e);
}

void TDlgOldPasswd::edtOldPasswdChange() { btnOK->setEnabled(PasswordMatches(StdStr(edtOldPasswd->text()), OldPasswd)); }

// ---- new password

TDlgNewPasswd::TDlgNewPasswd(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("DlgNewPasswd"));
  setWindowTitle(QStringLiteral("PASSWORD"));
  txtNewPasswd = new QLabel(QStringLiteral("請輸入新密碼:"), this);
  edtNewPasswd = PasswordEdit(this, "edtNewPasswd");
  BitBtn1 = Button(this, QStringLiteral("OK"), "BitBtn1", true);
  BitBtn2 = Button(this, QStringLiteral("Cancel"), "BitBtn2", false);
  BitBtn1->setDefault(true);
  auto *g = new QGridLayout(this);
  g->addWidget(txtNewPasswd, 0, 0, 1, 2);
  g->addWidget(edtNewPasswd, 1, 0, 1, 2);
  g->addWidget(BitBtn1, 2, 0);
  g->addWidget(BitBtn2, 2, 1);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Emptying the field makes the operator type the password a second time for the confirmation. OK
// has no condition here; TDlgPasswd compares the two entries.
void TDlgNewPasswd::showEvent(QShowEvent *e) {
  edtNewPasswd->clear();
  edtNewPasswd->setFocus();
  QDialog::showEvent(e);
}

// ---- the lock

void CreatePasswordDialogs(QWidget *parent) {
  // Makes just the dialogs that are missing, so repeated calls are harmless and existing ones keep
  // their parent.
  if (!DlgPasswd) DlgPasswd = new TDlgPasswd(parent);
  if (!DlgOldPasswd) DlgOldPasswd = new TDlgOldPasswd(parent);
  if (!DlgNewPasswd) DlgNewPasswd = new TDlgNewPasswd(parent);
}

// Returns an empty string when the temporary folder or the copy cannot be made. The folder and the
// copy in it are removed on return.
std::string ShippedDefaultPassword() {
  // The INI reader reads files: the shipped settings go through a private copy.
  QTemporaryDir dir;
  if (!dir.isValid()) return "";
  const std::string copy = StdStr(dir.filePath(QStringLiteral("ORBISK.INI")));
  if (!CopyShipped("ORBISK.INI", copy)) return "";
  TIniFile ini(copy);
  return ini.ReadString("Desktop", "Password", "");
}

// The switch is read from the settings on each call, so turning it off takes effect at the next
// command. A dialog made earlier is reused with its parent; one made here has none.
bool SetupPasswordGate() {
  if (!IsUseSetupPasswd(SettingsFileName())) return true;
  if (!DlgPasswd) CreatePasswordDialogs(nullptr);
  return DlgPasswd->exec() == QDialog::Accepted;
}
