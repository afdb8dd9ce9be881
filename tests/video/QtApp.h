// One QApplication for a widget test program, and waiting on its events.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>

inline QApplication &TestApp() {
  static int argc = 1;
  static char name[] = "live_gui_tests";
  static char *argv[] = {name, nullptr};
  // Never destroyed: Qt's input devices must not outlive it at exit.
  static QApplication *app = new QApplication(argc, argv);
  return *app;
}

// Handles events until done() or ms milliseconds have passed; done() then.
inline bool RunUntil(const std::function<bool()> &done, int ms = 3000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

inline void RunFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}
