// SELECT_DIRECTORY: a folder chosen among the drives and folders of the workstation, changed in
// place in the caller's variable after "&OK". It runs an event loop of its own (no procedure
// protocol, no name pushed, no saved place).

#include <algorithm>

#include "dialogs/dialogs.h"
#include "platform/core/text.h"

namespace dialogs {

using namespace platform::ui;
namespace core = platform::core;

namespace {

enum : int { kRetval = 1, kDirs = 2, kDriveIcon = 3, kPrevious = 4, kDrives = 5, kOk = 6, kCancel = 7 };
constexpr size_t kMaxFolder = 125;

// Drive icons by drive type 2..6; the icon number of a drive is its type - 1.
const char* const kDriveIcons[] = {"~SMDSKET.ICO", "~SMDISK.ICO", "~SMNETWRK.ICO", "~SMCD.ICO", "~SMRAM.ICO"};

WindowDesc folderWindow() {
  WindowDesc d;
  d.caption = "Select Directory";
  d.rect = {20, 20, 230, 146};
  d.controls = {
      text(kRetval, {6, 4, 218, 10}, {}).withUse("RETVAL"),
      list(kDirs, {6, 18, 150, 122}),
      image(kDriveIcon, {164, 18, 16, 16}, {}),
      button(kPrevious, {164, 40, 60, 14}, "Previous level").withIcon("DIRPREV.ICO"),
      dropList(kDrives, {164, 60, 60, 14}).withTip("Select drive"),
      button(kOk, {164, 108, 60, 14}, "&OK").asDefault(),
      button(kCancel, {164, 126, 60, 14}, "Cancel"),
  };
  return d;
}

// The state is current_, an upper-case folder ending in "\", or empty when there is no drive to
// show. The drive list, the "Previous level" button and the folder list change it, then call
// listFolder to refresh the window. The caller's string is written only on "&OK", so "Cancel"
// leaves it untouched.
class FolderPicker : public WindowLoop {
 public:
  FolderPicker(Context& c, std::string& folder, long hint)
      : WindowLoop(c, "SELECT_DIRECTORY", folderWindow()), ctx_(c), folder_(folder), hint_(hint) {
    window().names().bind("RETVAL", retval_);
    // The controls point at the lists held in this object, so rows changed later need no copying
    // into the window.
    at(kDirs).list = &dirs_;
    at(kDrives).list = &drives_;
    dirs_.columns = {{"", 150, false, {}}};
    dirs_.icons = {"~SMOPEN.ICO", "~SMCLOSE.ICO"};
    drives_.columns = {{"", 60, false, {}}};
    drives_.icons.assign(std::begin(kDriveIcons), std::end(kDriveIcons));
  }

  Level init() override {
    // types_ and drives_.rows grow together, so one index serves both. Types outside 2 to 6 are
    // left out, which keeps the icon lookup in chooseDrive within its five entries. Without a
    // Folders object each letter counts as type 1 and the list stays empty.
    for (char l = 'A'; l <= 'Z'; ++l) {
      int type = ctx_.folders ? ctx_.folders->driveType(l) : 1;
      if (type < 2 || type > 6) continue;
      Row r;
      r.cells.push_back(Cell{std::string(1, l), type - 1});
      r.value = std::string(1, l);
      drives_.rows.push_back(std::move(r));
      types_.push_back(type);
    }
    // With a height of 146, a hint of 100 puts the top at 130, and a hint of -300 puts it at 300 -
    // 146 - 5 = 149, so the bottom is at 295. Centring is turned off, as it would compete with the
    // given position.
    if (hint_ > 0) {
      window().centred = false;
      window().rect.y = static_cast<int>(hint_ + 30);
    } else if (hint_ < 0) {
      window().centred = false;
      window().rect.y = static_cast<int>(-hint_ - window().rect.h - 5);
    }
    return WindowLoop::init();
  }

  Level onWindowEvent(const Event& e) override {
    Level a = WindowLoop::onWindowEvent(e);
    if (e.kind != EventKind::OpenWindow) return a;
    std::optional<std::string> start;
    std::string given(core::trim(folder_));
    // The caller's folder is the starting point only if it can be entered; otherwise the picker
    // starts at the root of a drive.
    if (!given.empty() && ctx_.folders) start = ctx_.folders->enter(given);
    if (start && !start->empty()) {
      // Moving up and down relies on the closing backslash, so it is added if enter left it out.
      if (start->back() != '\\') *start += '\\';
      current_ = core::upperFrench(*start);
      chooseDrive(current_[0]);
    } else {
      // The first fixed drive (type 3) is taken, which passes over removable drives such as a
      // diskette in A. With no fixed drive current_ stays empty and so does the folder list.
      current_.clear();
      for (size_t i = 0; i < types_.size(); ++i)
        if (types_[i] == 3) {
          current_ = drives_.rows[i].value + ":\\";
          chooseDrive(current_[0]);
          break;
        }
    }
    listFolder();
    return a;
  }

  Level onAccepted(const Event& e) override {
    Level a = WindowLoop::onAccepted(e);
    if (a != Level::Continue) return a;
    switch (e.control) {
      case kDirs:
        // A single click only moves the selection; a double click or Enter opens the folder.
        if (e.key == key::MouseDouble || e.key == key::Enter) openRow(dirs_.selected);
        break;
      case kPrevious: openRow(0); break;
      case kOk:
        folder_ = current_;
        close();
        break;
      case kCancel: close(); break;
      default: break;
    }
    return Level::Continue;
  }

  Level onNewSelection(const Event& e) override {
    if (e.control == kDrives && drives_.current()) {
      // Choosing a drive goes to its root; the folder last visited on it is not remembered.
      current_ = drives_.current()->value + ":\\";
      chooseDrive(current_[0]);
      listFolder();
      return Level::Continue;
    }
    return WindowLoop::onNewSelection(e);
  }

 private:
  // A letter that is not in the list leaves the selection and the icon as they were.
  void chooseDrive(char letter) {
    for (size_t i = 0; i < drives_.rows.size(); ++i)
      if (drives_.rows[i].value[0] == letter) {
        drives_.selected = static_cast<int>(i);
        at(kDriveIcon).icon = kDriveIcons[types_[i] - 2];
      }
    ++drives_.revision;
  }

  // "C:\" has three characters; an empty current_ also counts as a root, so there is nothing above
  // it.
  bool isRoot() const { return current_.size() <= 3; }

  // Row 0 is the current folder itself, and opening it means going up, which is why "Previous
  // level" calls this with 0. A selection of -1 or an empty list is ignored.
  void openRow(int row) {
    if (row < 0 || row >= static_cast<int>(dirs_.rows.size())) return;
    if (row == 0) {
      if (isRoot()) return;
      // The closing backslash is removed so that rfind meets the one before it: "C:\HOTEL\DATA\"
      // becomes "C:\HOTEL\DATA", then "C:\HOTEL\".
      std::string s = current_.substr(0, current_.size() - 1);
      current_ = s.substr(0, s.rfind('\\') + 1);
    } else {
      std::string next = current_ + dirs_.rows[static_cast<size_t>(row)].cells[0].text + "\\";
      // The limit counts the closing backslash and equals the size of retval_. A longer path is
      // refused with a beep and the current folder stays.
      if (next.size() > kMaxFolder) {
        beep();
        select(kDirs);
        return;
      }
      current_ = next;
    }
    listFolder();
  }

  void listFolder() {
    dirs_.rows.clear();
    if (!current_.empty()) {
      // A root keeps its backslash ("C:\") while a deeper folder is shown without it ("C:\HOTEL").
      // Icon 1 is the open folder, icon 2 below the closed one.
      dirs_.rows.push_back(
          Row{{Cell{isRoot() ? current_ : current_.substr(0, current_.size() - 1), 1}}, 0, {}});
      std::vector<std::string> names;
      if (ctx_.folders)
        for (auto& n : ctx_.folders->subfolders(current_)) names.push_back(core::upperFrench(n));
      // Sorting follows the change to upper case, so the case found on disk does not affect the
      // order.
      std::sort(names.begin(), names.end());
      for (auto& n : names) dirs_.rows.push_back(Row{{Cell{std::move(n), 2}}, 0, {}});
    }
    dirs_.selected = dirs_.rows.empty() ? -1 : 0;
    ++dirs_.revision;
    // The text control shows the folder through RETVAL, so the field is filled before the window
    // is drawn.
    retval_ = current_;
    display();
  }

  Context& ctx_;
  // Refers to the caller's variable, which outlives the picker because SELECT_DIRECTORY returns
  // only after run.
  std::string& folder_;
  long hint_;
  std::string current_;
  platform::tables::StringField<kMaxFolder> retval_{};
  ListData dirs_, drives_;
  std::vector<int> types_;
};

}  // namespace

void SELECT_DIRECTORY(Context& ctx, std::string& folder, long positionHint, long) {
  FolderPicker(ctx, folder, positionHint).run();
}

}  // namespace dialogs
