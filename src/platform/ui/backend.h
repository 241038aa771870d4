#pragma once
// What a window backend does for the model: show windows, wait for the user's input into the
// top window, message boxes, sounds, the file dialog and the clipboard. The headless backend
// takes the input from a script; the Qt backend from the real mouse and keyboard.

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace platform::ui {

class Window;

struct Message {
  std::string text;   // "|" breaks a line
  std::string title;  // empty: no title
  MessageIcon icon = MessageIcon::None;
  std::vector<std::string> buttons{"OK"};
  int defaultButton = 1;  // 1-based
};

struct FileDialogRequest {
  std::string title;
  std::vector<std::pair<std::string, std::string>> masks;  // {"Icônes", "*.ico"}
  std::string initial;                                     // a file name or pattern offered first ("*.ico")
  bool save = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void openWindow(Window& w) = 0;
  virtual void closeWindow(Window& w) = 0;
  // Returns once the window has events queued: the user's input or its timer.
  virtual void waitInput(Window& w) = 0;
  // Lets the user act on the window without waiting (progress windows).
  virtual void poll(Window& w) = 0;
  // The 1-based number of the button pressed; 0 when the box was closed without one.
  virtual int message(const Message& m) = 0;
  virtual void beep(Sound s) = 0;
  // The chosen file, or nullopt when cancelled.
  virtual std::optional<std::string> fileDialog(const FileDialogRequest& request) = 0;
  // The font dialog, opened on `initial` (its face and size); the chosen face and size, or
  // nullopt when cancelled. A backend without one answers nullopt.
  virtual std::optional<Font> fontDialog(const std::string& /*title*/, const Font& /*initial*/) {
    return std::nullopt;
  }
  virtual void setClipboard(const std::string& text) = 0;
  virtual std::string clipboard() = 0;
};

}  // namespace platform::ui
