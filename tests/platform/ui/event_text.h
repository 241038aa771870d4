#pragma once
// An event as the window tests write it: "MouseDown 3 130,63 right".

#include <string>

#include "platform/ui/event.h"
#include "platform/ui/types.h"

namespace uitest {

inline std::string eventText(const platform::ui::Event& e) {
  using platform::ui::EventKind;
  std::string s = platform::ui::eventName(e.kind);
  if (e.control) s += " " + std::to_string(e.control);
  if (e.kind >= EventKind::MouseDown && e.kind <= EventKind::Drop)
    s += " " + std::to_string(e.x) + "," + std::to_string(e.y);
  if (e.key == platform::ui::key::MouseRight) s += " right";
  return s;
}

}  // namespace uitest
