/*
 * Turns kinds and events into printable names and builds the controls of a window description.
 * Each builder starts from make(), which sets kind, number and rectangle and leaves the other
 * properties at the defaults of the struct, then moves its own arguments into the fields that kind
 * uses. The result is returned by value, so the caller can chain the with...() and as...() setters
 * on it. Controls refer to one another by number through `parent`, and nothing here checks that
 * such a number exists.
 */
#include "platform/ui/control.h"

#include <cstdio>

#include "platform/ui/event.h"

namespace platform::ui {

const char* kindName(Kind k) {
  // Indexed by the enum's value, so the names must stay in the order of Kind: Entry is 5 and gives
  // "entry". A kind inserted in the enum needs its name at the same place here.
  static const char* const kNames[] = {"text",  "button",   "check",   "option",  "radio",
                                       "entry", "spin",     "textbox", "list",    "droplist",
                                       "sheet", "tab",      "region",  "box",     "panel",
                                       "image", "progress", "group",   "toolbar", "toolbutton"};
  return kNames[static_cast<int>(k)];
}

const char* eventName(EventKind k) {
  // Same rule as kindName(): the order is that of EventKind, where AlertKey is 4 and Accepted 5.
  static const char* const kNames[] = {"OpenWindow", "CloseRequest", "CloseWindow", "Timer",     "AlertKey",
                                       "Accepted",   "NewSelection", "Selected",    "MouseDown", "MouseUp",
                                       "MouseMove",  "MouseIn",      "MouseOut",    "DragStart", "Drop",
                                       "Key",        "DropDown"};
  return kNames[static_cast<int>(k)];
}

// Decided by kind alone; hidden and disabled are not considered. An Option is not in the list
// although it carries the value: its radios take the focus.
bool Control::takesFocus() const {
  switch (kind) {
    case Kind::Button:
    case Kind::Check:
    case Kind::Radio:
    case Kind::Entry:
    case Kind::Spin:
    case Kind::TextBox:
    case Kind::List:
    case Kind::DropList: return true;
    default: return false;
  }
}

namespace {
Control make(Kind k, int n, Rect r) {
  Control c;
  c.kind = k;
  c.number = n;
  c.rect = r;
  return c;
}
}  // namespace

Control text(int n, Rect r, std::string s) {
  Control c = make(Kind::Text, n, r);
  c.text = std::move(s);
  return c;
}

Control button(int n, Rect r, std::string caption) {
  Control c = make(Kind::Button, n, r);
  c.text = std::move(caption);
  return c;
}

Control check(int n, Rect r, std::string caption, std::string use) {
  Control c = make(Kind::Check, n, r);
  c.text = std::move(caption);
  c.use = std::move(use);
  return c;
}

Control option(int n, Rect r, std::string caption, std::string use) {
  Control c = make(Kind::Option, n, r);
  c.text = std::move(caption);
  c.use = std::move(use);
  return c;
}

// The link runs from radio to option: a radio is drawn as chosen when its option's `value` equals
// the radio's own number, not its `choice`.
Control radio(int n, int optionNumber, Rect r, std::string caption, std::string choice) {
  Control c = make(Kind::Radio, n, r);
  c.parent = optionNumber;
  c.text = std::move(caption);
  c.choice = std::move(choice);
  return c;
}

Control entry(int n, Rect r, std::string use, std::string pic) {
  Control c = make(Kind::Entry, n, r);
  c.use = std::move(use);
  c.picture = Picture::parse(pic);
  return c;
}

Control spin(int n, Rect r, std::string use, int lo, int hi, std::string pic) {
  Control c = make(Kind::Spin, n, r);
  c.use = std::move(use);
  c.picture = Picture::parse(pic);
  // The bounds replace the default 0..100; `step` stays 1 unless withRange() changes it.
  c.minValue = lo;
  c.maxValue = hi;
  return c;
}

Control textBox(int n, Rect r, std::string use) {
  Control c = make(Kind::TextBox, n, r);
  c.use = std::move(use);
  return c;
}

// `list` is still null here, so code that reads the rows must test it, as lookOf() does.
Control list(int n, Rect r) { return make(Kind::List, n, r); }

Control dropList(int n, Rect r, std::string use) {
  Control c = make(Kind::DropList, n, r);
  c.use = std::move(use);
  return c;
}

Control dropCombo(int n, Rect r, std::string use, std::string pic) {
  Control c = make(Kind::DropList, n, r);
  c.use = std::move(use);
  c.picture = Picture::parse(pic);
  // The kind is the same as a plain drop list's; this flag alone makes isEditor() true.
  c.combo = true;
  return c;
}

Control sheet(int n, Rect r) { return make(Kind::Sheet, n, r); }

Control tab(int n, int sheetNumber, std::string caption) {
  // No rectangle of its own: placeOf() uses the sheet's, found through `parent`.
  Control c = make(Kind::Tab, n, {});
  c.parent = sheetNumber;
  c.text = std::move(caption);
  return c;
}

Control region(int n, Rect r) { return make(Kind::Region, n, r); }

Control box(int n, Rect r, Color fillColor, Color borderColor) {
  Control c = make(Kind::Box, n, r);
  c.fill = fillColor;
  c.border = borderColor;
  return c;
}

Control panel(int n, Rect r, Color fillColor, Bevel b) {
  Control c = make(Kind::Panel, n, r);
  c.fill = fillColor;
  c.bevel = b;
  return c;
}

Control image(int n, Rect r, std::string file) {
  Control c = make(Kind::Image, n, r);
  c.icon = std::move(file);
  return c;
}

Control progress(int n, Rect r) { return make(Kind::Progress, n, r); }

Control group(int n, Rect r, std::string caption) {
  Control c = make(Kind::Group, n, r);
  c.text = std::move(caption);
  return c;
}

Control toolbar(int n, Rect r) { return make(Kind::Toolbar, n, r); }

Control toolButton(int n, int toolbarNumber, Rect r, std::string icon, std::string tip) {
  Control c = make(Kind::ToolButton, n, r);
  c.parent = toolbarNumber;
  c.icon = std::move(icon);
  c.tooltip = std::move(tip);
  return c;
}

}  // namespace platform::ui
