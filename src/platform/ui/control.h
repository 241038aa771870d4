#pragma once
// The controls of a window: one plain struct of properties per control, numbered, with the
// name of its layout ("DRAG_ON", "?Continuer", "CRESA") and the variable it shows.

#include <string>
#include <vector>

#include "platform/ui/names.h"
#include "platform/ui/picture.h"
#include "platform/ui/types.h"

namespace platform::ui {

enum class Kind : uint8_t {
  Text,  // a string or prompt
  Button,
  Check,   // check box, or check button when it has an icon
  Option,  // a group of radios; its variable takes the chosen radio's `choice`
  Radio,
  Entry,
  Spin,
  TextBox,  // multi-line text
  List,
  DropList,  // drop list or drop combo
  Sheet,
  Tab,     // a page of a sheet; controls on it have the tab as parent
  Region,  // an invisible area that takes the mouse
  Box,     // a filled rectangle with a border
  Panel,   // a filled panel with a bevel
  Image,
  Progress,
  Group,       // a frame with a caption
  Toolbar,     // a strip of tool buttons (its ToolButtons have it as parent)
  ToolButton,  // a button of a toolbar: it acts on the window's current list, takes no focus
};
const char* kindName(Kind k);

// Mouse behaviour of a control.
namespace mouse {
inline constexpr uint8_t Immediate = 0x01;   // raises MouseDown/Up/Move/In/Out
inline constexpr uint8_t Drag = 0x02;        // raises DragStart on a move with the button held
inline constexpr uint8_t DropTarget = 0x04;  // raises Drop when a drag ends over it
inline constexpr uint8_t AlertRight = 0x08;  // a right click is accepted with key::MouseRight
}  // namespace mouse

// What a button does in the standard handling of its accepted event.
enum class StdAction : uint8_t { None, Close, Ok, Cancel };

enum class Bevel : uint8_t { None, Raised, Sunken, RaisedSunken };

struct ListData;  // list_data.h

struct Control {
  int number = 0;
  Kind kind = Kind::Text;
  std::string name;
  Rect rect;
  std::string text;  // caption, shown text, or an entry's edit text
  std::string use;   // name of the variable shown
  Picture picture;
  Font font;
  Color textColor = kDefaultColor;
  Color background = kDefaultColor;
  Color fill = kDefaultColor;    // panels and boxes
  Color border = kDefaultColor;  // boxes
  std::string icon;              // icon or picture file ("~NAME.ICO": one carried with the program)
  std::string tooltip;
  bool hidden = false;
  bool disabled = false;
  bool readOnly = false;
  bool isDefault = false;     // the button Enter presses
  bool password = false;      // an entry that hides what is typed
  bool lastFourOnly = false;  // an entry of a card number: only its last four digits are shown
                              // anywhere but in the entry itself (the driver's output, logs)
  bool transparent = false;   // a button that draws only its text and icon
  bool edited = false;        // an entry typed into since it was last shown or accepted
  uint8_t mouse = 0;
  StdAction action = StdAction::None;
  Bevel bevel = Bevel::None;
  int parent = 0;  // the option of a radio, the sheet of a tab, the tab of a control
  int value = 0;   // check 0/1, chosen radio of an option, spin value, sheet's tab, progress
  int minValue = 0, maxValue = 100, step = 1;
  std::string choice;        // the value a radio or a check (when set) stands for
  long long userValue = 0;   // a number the program keeps with the control
  ListData* list = nullptr;  // the rows of a list or drop list
  Var var;                   // the variable named by `use`, once resolved
  bool combo = false;        // a drop combo: its text is typed as well as chosen from the rows
  bool headerless = false;   // a sheet without tab headers: the program chooses its tab

  // Fluent setters for window descriptions.
  Control& withName(std::string n) {
    name = std::move(n);
    return *this;
  }
  Control& withUse(std::string n) {
    use = std::move(n);
    return *this;
  }
  Control& withIcon(std::string f) {
    icon = std::move(f);
    return *this;
  }
  Control& withTip(std::string t) {
    tooltip = std::move(t);
    return *this;
  }
  Control& withFont(Font f) {
    font = std::move(f);
    return *this;
  }
  Control& withColors(Color text, Color back = kDefaultColor) {
    textColor = text;
    background = back;
    return *this;
  }
  Control& withFill(Color f, Color b = kDefaultColor) {
    fill = f;
    border = b;
    return *this;
  }
  Control& withAction(StdAction a) {
    action = a;
    return *this;
  }
  Control& withMouse(uint8_t m) {
    mouse = m;
    return *this;
  }
  Control& withParent(int p) {
    parent = p;
    return *this;
  }
  Control& withChoice(std::string c) {
    choice = std::move(c);
    return *this;
  }
  Control& withRange(int lo, int hi, int st = 1) {
    minValue = lo;
    maxValue = hi;
    step = st;
    return *this;
  }
  Control& asDefault() {
    isDefault = true;
    return *this;
  }
  Control& asPassword() {
    password = true;
    return *this;
  }
  Control& asLastFourOnly() {
    lastFourOnly = true;
    return *this;
  }
  Control& asTransparent() {
    transparent = true;
    return *this;
  }
  Control& asHidden() {
    hidden = true;
    return *this;
  }
  Control& asDisabled() {
    disabled = true;
    return *this;
  }
  Control& asReadOnly() {
    readOnly = true;
    return *this;
  }
  Control& asHeaderless() {
    headerless = true;
    return *this;
  }

  bool takesFocus() const;
  // Controls with a typed text taken into their variable (a drop combo among them).
  bool isEditor() const {
    return kind == Kind::Entry || kind == Kind::Spin || kind == Kind::TextBox ||
           (kind == Kind::DropList && combo);
  }
};

// Helpers for window descriptions.
Control text(int n, Rect r, std::string s);
Control button(int n, Rect r, std::string caption);
Control check(int n, Rect r, std::string caption, std::string use = {});
Control option(int n, Rect r, std::string caption, std::string use);
Control radio(int n, int optionNumber, Rect r, std::string caption, std::string choice);
Control entry(int n, Rect r, std::string use, std::string picture = {});
Control spin(int n, Rect r, std::string use, int lo, int hi, std::string picture = {});
Control textBox(int n, Rect r, std::string use);
Control list(int n, Rect r);
Control dropList(int n, Rect r, std::string use = {});
Control dropCombo(int n, Rect r, std::string use = {}, std::string picture = {});
Control sheet(int n, Rect r);
Control tab(int n, int sheetNumber, std::string caption);
Control region(int n, Rect r);
Control box(int n, Rect r, Color fillColor, Color borderColor = kDefaultColor);
Control panel(int n, Rect r, Color fillColor = kDefaultColor, Bevel b = Bevel::None);
Control image(int n, Rect r, std::string file);
Control progress(int n, Rect r);
Control group(int n, Rect r, std::string caption);
Control toolbar(int n, Rect r);
Control toolButton(int n, int toolbarNumber, Rect r, std::string icon, std::string tip);

}  // namespace platform::ui
