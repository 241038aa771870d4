/*
 * Runs model windows as Qt top-level widgets: opening one creates a QtWindow and appends it to
 * windows_, so the last entry is the top window, and waitInput holds a nested event loop until the
 * model has something pending. Model state reaches the widgets through sync(), called on opening,
 * waiting and polling, and on all open windows before another window or a message box appears.
 * fitScale belongs before the first window opens, because placement reads its scale and frame.
 */
#include "platform/ui/qt/qt_backend.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "platform/ui/qt/qt_window.h"

namespace platform::ui::qt {

QtBackend::QtBackend() = default;

QtBackend::~QtBackend() {
  // Windows still open here belong to the backend, not to their models. Detaching first clears the
  // model pointer, so events raised during deletion find no model to act on.
  for (QtWindow* w : windows_) {
    w->detach();
    delete w;
  }
}

QtWindow* QtBackend::find(const Window& w) const {
  for (QtWindow* q : windows_)
    if (q->model() == &w) return q;
  return nullptr;
}

void QtBackend::fitScale(int unitsW, int unitsH, bool fill) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || unitsW <= 0 || unitsH <= 0) return;
  {
    // A window manager frames a window once it is mapped: wait for it, a little.
    QWidget probe;
    probe.resize(200, 100);
    probe.show();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      // The first 100 ms are waited out even if a frame shows earlier. Without a window manager
      // the loop ends after a second and frame_ becomes 0 x 0.
      if (probe.frameGeometry().size() != probe.size() && waited.elapsed() > 100) break;
    }
    frame_ = probe.frameGeometry().size() - probe.size();
    probe.hide();
  }
  const QRect area = screen->availableGeometry();
  // A 640 x 400 unit window on an 800 x 600 area without a frame gives 1.25 and 1.5, both under
  // the defaults, so they are used. With fill the factors may exceed the defaults and are not let
  // below 1.
  const double fx = double(area.width() - frame_.width()) / unitsW;
  const double fy = double(area.height() - frame_.height()) / unitsH;
  if (fill) {
    sx_ = std::max(fx, 1.0);
    sy_ = std::max(fy, 1.0);
  } else {
    sx_ = std::min(kDefaultScaleX, fx);
    sy_ = std::min(kDefaultScaleY, fy);
  }
}

void QtBackend::syncOpenWindows() {
  for (QtWindow* q : windows_) q->sync();
}

void QtBackend::openWindow(Window& w) {
  // What the windows behind show is brought in line first: a dialog that asks about what its
  // caller just changed (a payment for a line just added) opens over that change.
  syncOpenWindows();
  auto* q = new QtWindow(*this, w);
  windows_.push_back(q);
  w.backendData = q;
  q->sync();
  q->show();
  q->activateWindow();
  // sync() gives focus to a control only in a visible window, so the pass before show() cannot do
  // it and this one does.
  q->sync();
}

void QtBackend::closeWindow(Window& w) {
  QtWindow* q = find(w);
  if (!q) return;
  // Out of the list first, so that top() already names the window beneath. deleteLater() waits for
  // the event loop, since a handler of this widget may still be on the stack.
  std::erase(windows_, q);
  w.backendData = nullptr;
  q->detach();
  q->hide();
  q->deleteLater();
}

void QtBackend::waitInput(Window& w) {
  QtWindow* q = find(w);
  if (!q) return;
  q->sync();
  // The hook runs before the pending test: input it gives directly ends the wait without entering
  // the loop.
  if (waitHook_) waitHook_(w);
  if (w.pending()) return;
  QEventLoop loop;
  q->waiting = &loop;
  // Input given to the model from outside a widget's handler (a program's own code, a test)
  // is seen within a few milliseconds.
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (w.pending()) loop.quit();
  });
  check.start(15);
  loop.exec();
  q->waiting = nullptr;
}

void QtBackend::poll(Window& w) {
  if (QtWindow* q = find(w)) q->sync();
  QCoreApplication::processEvents();
}

int QtBackend::message(const Message& m) {
  syncOpenWindows();
  QMessageBox box;
  QString text = QString::fromStdString(m.text);
  text.replace('|', '\n');
  box.setText(text);
  box.setWindowTitle(QString::fromStdString(m.title));
  switch (m.icon) {
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    default: break;
  }
  std::vector<QPushButton*> buttons;
  for (const auto& b : m.buttons)
    buttons.push_back(box.addButton(QString::fromStdString(b), QMessageBox::AcceptRole));
  // Button numbers are 1-based, as is the result: a default of 2 picks buttons[1]. 0 comes back
  // when no listed button was clicked.
  if (m.defaultButton >= 1 && m.defaultButton <= static_cast<int>(buttons.size()))
    box.setDefaultButton(buttons[static_cast<size_t>(m.defaultButton - 1)]);
  box.exec();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return static_cast<int>(i) + 1;
  return 0;
}

void QtBackend::beep(Sound) { QApplication::beep(); }

std::optional<std::string> QtBackend::fileDialog(const FileDialogRequest& request) {
  QStringList filters;
  for (const auto& [label, mask] : request.masks)
    filters << QString::fromStdString(label) + " (" + QString::fromStdString(mask) + ")";
  QString filter = filters.join(";;");
  QString title = QString::fromStdString(request.title), initial = QString::fromStdString(request.initial);
  QString f = request.save ? QFileDialog::getSaveFileName(nullptr, title, initial, filter)
                           : QFileDialog::getOpenFileName(nullptr, title, initial, filter);
  if (f.isEmpty()) return std::nullopt;
  return f.toStdString();
}

std::optional<Font> QtBackend::fontDialog(const std::string& title, const Font& initial) {
  bool ok = false;
  QFont start(QString::fromStdString(initial.face), initial.size > 0 ? initial.size : -1);
  const QFont f = QFontDialog::getFont(&ok, start, nullptr, QString::fromStdString(title));
  if (!ok) return std::nullopt;
  Font chosen = initial;
  chosen.face = f.family().toStdString();
  // pointSize() is -1 for a font sized in pixels; the initial size is kept then.
  chosen.size = f.pointSize() > 0 ? f.pointSize() : initial.size;
  return chosen;
}

void QtBackend::setClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string QtBackend::clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

QWidget* QtBackend::widget(const Window& w) const { return find(w); }

QWidget* QtBackend::target(const Window& w, int control) const {
  QtWindow* q = find(w);
  return q ? q->locate(control).first : nullptr;
}

QPoint QtBackend::centre(const Window& w, int control) const {
  QtWindow* q = find(w);
  return q ? q->locate(control).second : QPoint();
}

int QtDesktop::screenWidth() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 0;
}

int QtDesktop::screenHeight() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 0;
}

}  // namespace platform::ui::qt
