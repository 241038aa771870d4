#pragma once
// A window's toolbar: a strip of buttons that move the window's current list and run its
// insert, change, delete and select actions, whichever list that is. The current list is the
// one of its targets that had the focus last, as long as it is shown (a list on another tab
// no longer is); else the first target shown. The buttons take no focus, so the list keeps it,
// and each is enabled only while the current list can do what it does. Insert, change,
// delete and select press the list's own buttons, so that the window's hooks see them. The window's alerted
// keys Insert, Ctrl+Enter and Delete, wherever the focus is, do what its insert, change and
// delete buttons do.

#include <vector>

#include "platform/ui/browse.h"

namespace platform::ui {

enum class Tool : uint8_t { First, PageUp, Up, Down, PageDown, Last, Insert, Change, Delete, Select };
inline constexpr int kToolCount = 10;

class Toolbar : public EventHandler {
 public:
  // Makes the strip `control` over `r` and its buttons, numbered from `firstButton` on in the
  // order of Tool, each as wide as the strip is high.
  Toolbar(ProcedureWindow& owner, int control, Rect r, int firstButton);
  ~Toolbar() override;
  Toolbar(const Toolbar&) = delete;
  Toolbar& operator=(const Toolbar&) = delete;

  void addTarget(BrowseList& list);
  BrowseList* target();
  int button(Tool t) const { return first_ + static_cast<int>(t); }
  // Enables the buttons that the current list can use now.
  void update();
  // What a button does: the same as its press.
  void act(Tool t);

  Level takeEvent(const Event& e) override;
  void refresh(bool) override { update(); }

 private:
  bool can(BrowseList& l, Tool t) const;
  ProcedureWindow& owner_;
  int control_, first_;
  std::vector<BrowseList*> targets_;
  int current_ = 0;  // the control of the list that had the focus last
};

}  // namespace platform::ui
