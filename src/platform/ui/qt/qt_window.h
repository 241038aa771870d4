#pragma once
// One window of the model drawn with Qt: a canvas for the drawn controls and real widgets for
// the editors, both feeding the model's Input.

#include <QEventLoop>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/ui/changes.h"
#include "platform/ui/window.h"

namespace platform::ui::qt {

class QtBackend;
class Canvas;

class QtWindow : public QWidget {
 public:
  QtWindow(QtBackend& backend, Window& model);
  ~QtWindow() override;

  Window* model() const { return model_; }
  // Brings the widgets in line with the model and repaints what changed.
  void sync();
  // Repaints the part of the canvas that changed since the last call: the changed controls at
  // their old and new places, or the whole canvas at the first call and when the window
  // itself changed.
  void repaintChanges();
  // What the last repaintChanges() asked to repaint, in pixels (for tests and benchmarks).
  const QRegion& lastRepaint() const { return lastRepaint_; }
  // Repaints one control where it stands (a look the model does not hold, such as pressed).
  void repaintControl(int control);
  // The model window has closed: nothing more reaches it.
  void detach();
  // After user input: leaves the wait when the model has events queued.
  void notify();
  QEventLoop* waiting = nullptr;

  QRect toPixels(const Rect& r) const;
  QPoint toUnits(QPoint px) const;
  QWidget* editor(int control) const;
  Canvas* canvas() const { return canvas_; }
  QWidget* canvasWidget() const;
  QtBackend& backend() { return backend_; }
  // The font of a control (its own, else the window's).
  QFont fontOf(const Control& c) const;
  // Where a sheet shows the header of a tab (its place on the sheet's tab bar).
  QRect tabHeader(const Control& sheet, const Control& tab) const;
  // The height of a sheet's tab headers: 0 for a sheet without them.
  int headerHeight(const Control& sheet) const;
  // The widget that takes a control's input and the point of the control in it: an editor, a
  // sheet's tab bar for a tab, a toolbar's button, else the canvas.
  std::pair<QWidget*, QPoint> locate(int control) const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  struct Editor {
    QWidget* widget = nullptr;
    Kind kind = Kind::Entry;
    int listRevision = -1;
    int editRow = -1, editColumn = -1;  // the cell edited in place, as shown
    std::vector<int> items;             // a sheet's tabs or a toolbar's buttons, as shown
  };
  QWidget* makeEditor(const Control& c);
  void syncEditor(Editor& e, const Control& c);
  void syncCellEdit(Editor& e, const Control& c);
  void syncSheet(Editor& e, const Control& c);
  void syncToolbar(Editor& e, const Control& c);
  friend class CellDelegate;
  void placeWindow();
  QRegion regionOf(const Changes& c) const;

  QtBackend& backend_;
  Window* model_;
  Canvas* canvas_;
  std::map<int, Editor> editors_;
  ChangeTracker changes_;
  QRegion lastRepaint_;
  QTimer timer_;
  // Fonts by face, size, boldness and slant: one QFont per look keeps its resolved engine.
  mutable std::map<std::tuple<std::string, int, bool, bool>, QFont> fonts_;
  std::string shownIcon_;
  bool syncing_ = false;
  bool placed_ = false;
};

// Maps a Qt key press to the key code of the model; 0 for keys it does not know.
int keyCode(const QKeyEvent* e);

}  // namespace platform::ui::qt
