// One QApplication for a widget test program, and waiting on its events.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <cstdlib>
#include <functional>
#include <string>

// The program's one application, made on first use with name as its
// argv[0]. Never destroyed: Qt keeps its font and GL caches and its input
// devices until the process ends. With onDisplay a set DISPLAY puts the
// program on that X server (for GL views and real window geometry);
// otherwise the platform stays what QT_QPA_PLATFORM says.
inline QApplication &TestApplication(const char *name, bool onDisplay = false) {
  static std::string argv0 = name;
  static int argc = 1;
  static char *argv[] = {argv0.data(), nullptr};
  static QApplication *app = [onDisplay] {
    if (onDisplay && std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "xcb", 1);
    return new QApplication(argc, argv);
  }();
  return *app;
}

inline QApplication &TestApp() { return TestApplication("live_gui_tests"); }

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
