#pragma once
// The Qt 6 Widgets backend: each window of the model is a top-level widget. Texts, buttons,
// checks, radios, boxes, panels, pictures, regions and progress bars are drawn by one canvas
// per window, in creation order, and its mouse and keys go through the model's Input, so that
// a click does here what it does headless. Entries, spin boxes, text boxes, lists and drop
// lists are real widgets placed on the canvas. A modal call waits in a nested event loop.
// Layout units are scaled to pixels per window (1.5 x 1.625 at 96 dpi: a dialog unit of an
// 8-point window font).

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/system/desktop.h"
#include "platform/ui/backend.h"
#include "platform/ui/qt/qt_pictures.h"
#include "platform/ui/window.h"

namespace platform::ui::qt {

class QtWindow;

class QtBackend : public Backend {
 public:
  static constexpr double kDefaultScaleX = 1.5, kDefaultScaleY = 1.625;

  // A QApplication must exist.
  QtBackend();
  ~QtBackend() override;

  void openWindow(Window& w) override;
  void closeWindow(Window& w) override;
  void waitInput(Window& w) override;
  void poll(Window& w) override;
  int message(const Message& m) override;
  void beep(Sound s) override;
  std::optional<std::string> fileDialog(const FileDialogRequest& request) override;
  std::optional<Font> fontDialog(const std::string& title, const Font& initial) override;
  void setClipboard(const std::string& text) override;
  std::string clipboard() override;

  Pictures& pictures() { return pictures_; }
  void setScale(double sx, double sy) { sx_ = sx, sy_ = sy; }
  double scaleX() const { return sx_; }
  double scaleY() const { return sy_; }
  // Sets the scale at which a window of `unitsW` x `unitsH` layout units, inside the frame the
  // window manager gives a top-level window, fits the screen's available area: never above the
  // default scale unless `fill` (the window then fills that area). The frame is measured once,
  // on a probe window, and kept for placing the windows.
  void fitScale(int unitsW, int unitsH, bool fill);
  // The width and height the window manager's frame adds to a top-level window (0 before
  // fitScale measured it, and without a window manager).
  QSize frameExtra() const { return frame_; }

  // ---- For tests and tools
  // Called each time a window starts waiting for the user (the input is then given by the
  // hook, usually from a zero timer so that it arrives inside the nested loop).
  void setWaitHook(std::function<void(Window&)> hook) { waitHook_ = std::move(hook); }
  QWidget* widget(const Window& w) const;
  // The widget that takes a control's input (the canvas, or the control's own editor) and
  // the point of the control's centre in it.
  QWidget* target(const Window& w, int control) const;
  QPoint centre(const Window& w, int control) const;

  QtWindow* top() const { return windows_.empty() ? nullptr : windows_.back(); }

 private:
  QtWindow* find(const Window& w) const;
  // Every open window brought in line with its model (before a dialog or a message opens).
  void syncOpenWindows();
  double sx_ = kDefaultScaleX, sy_ = kDefaultScaleY;
  QSize frame_{0, 0};
  std::vector<QtWindow*> windows_;
  Pictures pictures_;
  std::function<void(Window&)> waitHook_;
};

// The screen as the program sees it: the primary screen's size in pixels.
class QtDesktop : public system::Desktop {
 public:
  int screenWidth() const override;
  int screenHeight() const override;
  bool dragFullWindows() const override { return drag_; }
  void setDragFullWindows(bool on) override { drag_ = on; }

 private:
  bool drag_ = false;
};

}  // namespace platform::ui::qt
