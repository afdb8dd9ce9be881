/*
 * Gives each serial line a window that shows its traffic, sends typed text and saves what was
 * recorded. InstallRS232Monitor registers a factory; the adapter it makes forwards the line's
 * calls to a dialog and ends the link when the line goes away. The dialog keeps the history twice,
 * as raw entries for saving and as readable text in the memo. Line and window can each disappear
 * first, so the adapter watches the window through a QPointer and the window's line pointer is
 * cleared on detach.
 */
#include "machine/gui/RS232Monitor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "machine/Com.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/strtable.h"
#include "platform/textcodec.h"

TRS232MonitorDlg::TRS232MonitorDlg(QWidget *owner, TCOM *line)
    : QDialog(owner, Qt::Window | Qt::WindowStaysOnTopHint), line_(line) {
  setObjectName(QStringLiteral("RS232MonitorDlg"));
  setWindowTitle(QStringLiteral("RS232MonitorDlg"));
  // Not modal, so the rest of the program stays usable while the traffic is watched.
  setModal(false);
  resize(520, 360);

  memHistory = new QPlainTextEdit(this);
  memHistory->setObjectName(QStringLiteral("memHistory"));
  memHistory->setReadOnly(true);
  memHistory->setLineWrapMode(QPlainTextEdit::NoWrap);
  memHistory->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  auto button = [&](const char *name, const char *caption) {
    auto *b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // Otherwise Enter in one of the edits could press a button such as SaveInput.
    b->setAutoDefault(false);
    return b;
  };
  auto edit = [&](const char *name) {
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    return e;
  };
  auto check = [&](const char *name, const char *caption) {
    auto *c = new QCheckBox(QString::fromLatin1(caption), this);
    c->setObjectName(QString::fromLatin1(name));
    return c;
  };
  Button1 = button("Button1", "SaveInput");
  edtInput = edit("edtInput");
  Button2 = button("Button2", "SaveOutput");
  edtOutput = edit("edtOutput");
  Button3 = button("Button3", "SaveHistory");
  btnSendOut = button("btnSendOut", "Send");
  btnSendIn = button("btnSendIn", "Send");
  chkCROut = check("chkCROut", "CR");
  chkLFOut = check("chkLFOut", "LF");
  chkCRIn = check("chkCRIn", "CR");
  chkLFIn = check("chkLFIn", "LF");

  // The three save buttons share this one dialog, and with it the file name.
  SaveDialog1.FileName = QStringLiteral("rs232io.txt");
  SaveDialog1.Filter = QStringLiteral("Text(*.txt)|*.txt");

  // Bottom bar: the input row, the output row, the history button.
  auto *bar = new QGridLayout;
  bar->addWidget(Button1, 0, 0);
  bar->addWidget(edtInput, 0, 1);
  bar->addWidget(btnSendIn, 0, 2);
  bar->addWidget(chkCRIn, 0, 3);
  bar->addWidget(chkLFIn, 0, 4);
  bar->addWidget(Button2, 1, 0);
  bar->addWidget(edtOutput, 1, 1);
  bar->addWidget(btnSendOut, 1, 2);
  bar->addWidget(chkCROut, 1, 3);
  bar->addWidget(chkLFOut, 1, 4);
  bar->addWidget(Button3, 2, 0);
  bar->setColumnStretch(1, 1);
  auto *all = new QVBoxLayout(this);
  all->addWidget(memHistory, 1);
  all->addLayout(bar);

  connect(Button1, &QPushButton::clicked, this, &TRS232MonitorDlg::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TRS232MonitorDlg::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TRS232MonitorDlg::Button3Click);
  connect(btnSendOut, &QPushButton::clicked, this, &TRS232MonitorDlg::btnSendOutClick);
}

// Collects printable bytes into runs and decodes each run as a whole, so that a character of
// several bytes is not split. Control bytes become marks: "AB", 13, 10 gives AB<CR><LF>, and 0x1B
// gives <1B>.
QString HistoryText(const std::string &line) {
  QString out;
  std::string plain;
  auto flush = [&] {
    if (plain.empty()) return;
    out += QString::fromUtf8(FileTextToUtf8(plain));
    plain.clear();
  };
  // Unsigned, because bytes from 0x80 up could be negative as plain char and would fail the test
  // for text.
  for (unsigned char c : line) {
    if (c >= 0x20 && c != 0x7F) {
      plain += static_cast<char>(c);
      continue;
    }
    // The text collected so far has to go out before the mark, or the order would change.
    flush();
    if (c == 13)
      out += QStringLiteral("<CR>");
    else if (c == 10)
      out += QStringLiteral("<LF>");
    else
      out += QStringLiteral("<%1>").arg(c, 2, 16, QLatin1Char('0')).toUpper();
  }
  flush();
  return out;
}

void TRS232MonitorDlg::AddHistory(const std::string &line) {
  // The raw bytes are kept as well, since the memo's marks cannot be turned back reliably: a
  // received text "<CR>" looks the same as a CR byte.
  history_.push_back(line);
  memHistory->appendPlainText(HistoryText(line));
}

void TRS232MonitorDlg::ClearHistory() {
  // Both copies are cleared together, so a saved history matches the window.
  history_.clear();
  memHistory->clear();
}

void TRS232MonitorDlg::AddInput(const char *bytes, int count) {
  for (int i = 0; i < count; ++i) {
    // Boxes are only ever ticked here; a tick stays until the user removes it.
    if (bytes[i] == 13) chkCRIn->setChecked(true);
    if (bytes[i] == 10) chkLFIn->setChecked(true);
  }
}

void TRS232MonitorDlg::AddOutput(const char *bytes, int count) {
  for (int i = 0; i < count; ++i) {
    // These boxes also steer btnSendOutClick: once the line has sent a CR, typed text gets one too
    // until the box is cleared.
    if (bytes[i] == 13) chkCROut->setChecked(true);
    if (bytes[i] == 10) chkLFOut->setChecked(true);
  }
}

void TRS232MonitorDlg::SaveFailed(const std::string &fileName) {
  std::string text = LoadStr(9872);
  if (text.empty()) text = "The file %1 cannot be written. The old file is unchanged.";
  // Only the first %1 is replaced, and a text without one is shown as it stands.
  const size_t p = text.find("%1");
  if (p != std::string::npos) text.replace(p, 2, fileName);
  ShowErrorBox(text, "Error");
}

void TRS232MonitorDlg::Button1Click() {
  // The line is tested after the dialog closes, so one that was detached while it was open is not
  // used.
  if (!SaveDialog1.Execute(this) || !line_) return;
  const std::string name = StdStr(SaveDialog1.FileName);
  if (!line_->SaveInput(name)) SaveFailed(name);
}

void TRS232MonitorDlg::Button2Click() {
  // Same order as in Button1Click, for the send log.
  if (!SaveDialog1.Execute(this) || !line_) return;
  const std::string name = StdStr(SaveDialog1.FileName);
  if (!line_->SaveOutput(name)) SaveFailed(name);
}

void TRS232MonitorDlg::Button3Click() {
  // Needs no line: the history lives in this window and can still be saved after a detach.
  if (!SaveDialog1.Execute(this)) return;
  const std::string name = StdStr(SaveDialog1.FileName);
  std::string text;
  // Writes the raw entries, not the memo's marks, and ends each with CR LF.
  for (const std::string &l : history_) text += l + "\r\n";
  if (!SafeWriteFile(name, text)) SaveFailed(name);
}

void TRS232MonitorDlg::btnSendOutClick() {
  std::string text = StdStr(edtOutput->text());
  // CR goes before LF: "AB" with both boxes ticked is sent as four bytes, 65, 66, 13, 10.
  if (chkCROut->isChecked()) text += '\r';
  if (chkLFOut->isChecked()) text += '\n';
  if (line_) line_->WriteString(text, false, 60000);
}

// ---------------------------------------------------------------- the line's monitor

namespace {

// The line owns this adapter. The window belongs to the owner widget, or,
// without one, to the adapter. A window can only be deleted while the
// application runs: once the process exits (static lines are destroyed then)
// it is left to the exit.
bool g_exiting = false;
void MarkExiting() { g_exiting = true; }

class TRS232Monitor final : public TComMonitor {
public:
  // Without an owner widget nothing else would delete the window, so the adapter takes it over.
  TRS232Monitor(QWidget *owner, TCOM *line) : dlg_(new TRS232MonitorDlg(owner, line)), owned_(!owner) {}
  ~TRS232Monitor() override {
    // dlg_ is null here when the owner widget has already deleted the window.
    if (g_exiting || !QCoreApplication::instance() || !dlg_) return;
    // Needed above all for a window that outlives the line: it is only hidden, and its buttons
    // must not reach a destroyed line.
    dlg_->DetachLine();
    if (owned_)
      delete dlg_.data();
    else
      dlg_->hide();
  }
  bool IsVisible() override { return dlg_ && dlg_->isVisible(); }
  void Show() override {
    if (!dlg_) return;
    dlg_->show();
    dlg_->raise();
  }
  void AddHistory(const std::string &line) override {
    if (dlg_) dlg_->AddHistory(line);
  }
  void ClearHistory() override {
    if (dlg_) dlg_->ClearHistory();
  }
  void AddInput(const char *data, int n) override {
    if (dlg_) dlg_->AddInput(data, n);
  }
  void AddOutput(const std::string &text) override {
    if (dlg_) dlg_->AddOutput(text.data(), static_cast<int>(text.size()));
  }
  TRS232MonitorDlg *Dialog() const { return dlg_.data(); }

private:
  // Becomes null when the window is deleted elsewhere, which is why each call tests it first.
  QPointer<TRS232MonitorDlg> dlg_;
  bool owned_;
};

// If the owner is deleted before a line first makes its monitor, this reads null and the new
// window belongs to its adapter.
QPointer<QWidget> g_monitorOwner;

}  // namespace

void InstallRS232Monitor(QWidget *owner) {
  g_monitorOwner = owner;
  // Registered once, however often this function is called. Exit handlers and static destructors
  // run in reverse order, so the flag is set before lines constructed earlier than this call are
  // destroyed.
  static const bool registered = [] { return std::atexit(MarkExiting) == 0; }();
  (void)registered;
  SetComMonitorFactory([](TCOM *line) -> std::unique_ptr<TComMonitor> {
    // The owner is read when a window is made, not at installation. A second call therefore
    // affects later windows only.
    return std::make_unique<TRS232Monitor>(g_monitorOwner.data(), line);
  });
}

TRS232MonitorDlg *RS232MonitorOf(TCOM *line) {
  // Null for no line, for a line without a monitor and for a monitor of another class.
  auto *m = line ? dynamic_cast<TRS232Monitor *>(line->Monitor()) : nullptr;
  return m ? m->Dialog() : nullptr;
}
