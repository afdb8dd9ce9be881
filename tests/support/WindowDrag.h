// A mouse drag through the window system, for tests that need the real
// event path (grabs, global positions) rather than a widget's handlers.
#pragma once

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QWindow>

// A left-button drag pressed at from in window w (with mods), moved in four
// steps and released at to (both in w's coordinates).
inline void Drag(QWindow *w, QPoint from, QPoint to, Qt::KeyboardModifiers mods) {
  QTest::mousePress(w, Qt::LeftButton, mods, from);
  for (int i = 1; i <= 4; ++i) {
    QTest::mouseMove(w, from + (to - from) * i / 4);
    QApplication::processEvents();
  }
  QTest::mouseRelease(w, Qt::LeftButton, {}, to);
  QApplication::processEvents();
}
