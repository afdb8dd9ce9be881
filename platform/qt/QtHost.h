// The program's host: message boxes, beeps, event pumping, the busy cursor and
// the Escape key through Qt.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

#include "platform/host.h"

class TQtHost final : public QObject, public THost {
public:
  TQtHost();
  ~TQtHost() override;

  void ShowMessage(const std::string &text) override;
  int MessageBox(const std::string &text, const std::string &caption, int buttons,
                 int icon) override;
  void Beep(int kind) override;
  void ProcessMessages() override;
  void Sleep(int ms) override;
  std::uint64_t TickMs() override;
  void BusyCursor(bool on) override;
  bool TakeEscapePress() override;
  bool PeekEscapePress() override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool armed_ = false;    // Escape presses are taken from the events
  bool holding_ = false;  // other input is held back for the next pump
  int escapes_ = 0;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held_;
};
