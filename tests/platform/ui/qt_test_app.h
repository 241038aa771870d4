#pragma once
// The one QApplication of a Qt test program, made on first use, on the offscreen platform
// unless QT_QPA_PLATFORM names another (the screenshot test runs on a real X server).

#include <QApplication>

namespace uitest {

inline QApplication& qtApp() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "hotel-qt-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

}  // namespace uitest
