// One QCoreApplication for a test program.
#pragma once

#include <QCoreApplication>

inline QCoreApplication &TestApp() {
  static int argc = 1;
  static char name[] = "machine_gui_tests";
  static char *argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}
