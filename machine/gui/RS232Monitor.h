// The serial monitor: watches and tests one serial line. It shows the line's
// traffic as a history (one line per receive, ">" and the text per send),
// marks CR and LF going out and coming in, sends a typed text, and saves the
// receive ring, the send log or the history. Closing only hides it.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "platform/qt/FormKit.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TCOM;

class TRS232MonitorDlg : public QDialog {
  Q_OBJECT
public:
  TRS232MonitorDlg(QWidget *owner, TCOM *line);

  TCOM *Line() const { return line_; }
  // The line is going away: the window no longer reaches it.
  void DetachLine() { line_ = nullptr; }

  void Button1Click();
  void Button2Click();
  void Button3Click();
  void btnSendOutClick();
  // Echoes of the line: each CR ticks the CR box, each LF the LF box.
  void AddInput(const char *bytes, int count);
  void AddOutput(const char *bytes, int count);

  // The history as the line wrote it (raw bytes, one entry per line); the
  // memo shows CR as <CR>, LF as <LF> and other control bytes as <hex>.
  void AddHistory(const std::string &line);
  void ClearHistory();
  const std::vector<std::string> &History() const { return history_; }

  QPlainTextEdit *memHistory;
  QPushButton *Button1;
  QLineEdit *edtInput;
  QPushButton *Button2;
  QLineEdit *edtOutput;
  QPushButton *Button3;
  QPushButton *btnSendOut;
  QPushButton *btnSendIn;
  QCheckBox *chkCROut;
  QCheckBox *chkLFOut;
  QCheckBox *chkCRIn;
  QCheckBox *chkLFIn;
  TFileDialog SaveDialog1{TFileDialog::fdSave};

private:
  void SaveFailed(const std::string &fileName);

  TCOM *line_;
  std::vector<std::string> history_;
};

// Installs the monitor windows of the serial lines (TCOM::ShowMonitor):
// made on first use, owned by owner when one is given.
void InstallRS232Monitor(QWidget *owner = nullptr);
// The monitor window of a line, once TCOM::ShowMonitor has made it.
TRS232MonitorDlg *RS232MonitorOf(TCOM *line);
// The text a history line shows (bytes that are no UTF-8 read as Big5).
QString HistoryText(const std::string &line);
