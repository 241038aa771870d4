#pragma once
// A window drawn by the Qt backend, as a picture: taken from the screen on a real X server (the
// tests run under Xvfb), else grabbed from the window's widget (offscreen).

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include "platform/ui/qt/qt_backend.h"

namespace uitest {

inline bool onScreen() { return QGuiApplication::platformName() == "xcb"; }

// Null while the window has no widget yet.
inline QImage windowPicture(platform::ui::qt::QtBackend& qt, platform::ui::Window& w) {
  QWidget* widget = qt.widget(w);
  if (!widget) return {};
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  QImage shot;
  if (onScreen() && QGuiApplication::primaryScreen())
    shot = QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage();
  if (shot.isNull()) shot = widget->grab().toImage();
  return shot;
}

}  // namespace uitest
