// The program's host: message boxes, beeps, event pumping, the busy cursor and
// the Escape key through Qt.
#pragma once

#include <QObject>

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
  void RunOnMainThread(std::function<void()> fn) override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool armed_ = false;
  int escapes_ = 0;
};
