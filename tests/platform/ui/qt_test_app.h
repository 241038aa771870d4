#pragma once
// The one QApplication of a Qt test program, made on first use.

#include <QApplication>

namespace uitest {

inline QApplication& qtApp() {
  static int argc = 1;
  static char name[] = "hotel-qt-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace uitest
