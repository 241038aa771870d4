#pragma once
// The rows a list or drop list shows: formatted cells with their icon and colours. A browse
// list fills them from its view; a simple list (the folder picker's) is filled by its window.

#include <string>
#include <vector>

#include "platform/ui/types.h"

namespace platform::ui {

struct Cell {
  std::string text;
  int icon = 0;  // 1-based index into ListData::icons, 0 for none
  Color textColor = kDefaultColor, background = kDefaultColor;
  Color selectedText = kDefaultColor, selectedBackground = kDefaultColor;
};

struct Row {
  std::vector<Cell> cells;
  long long position = 0;  // the record the row shows (browse lists)
  std::string value;       // what a drop list copies into its variable
};

// How a cell of a column is edited when its list is edited in place.
enum class CellKind : uint8_t {
  ReadOnly,  // not typed into; shown grey while its row is edited
  Entry,     // a plain entry
  Drop,      // a drop-down list of `choices`
};

struct Column {
  std::string heading;
  int width = 40;  // layout units
  bool right = false;
  std::string group;  // heading over a group of columns
  bool centred = false;
  CellKind edit = CellKind::ReadOnly;
  std::vector<std::string> choices;  // what a drop-down cell editor offers
};

// The row of a list being edited in place: one edit text per column, the cell with the caret.
struct RowEdit {
  int row = -1;  // the row edited, -1 when none
  int column = 0;
  bool inserting = false;  // a new row, not yet in the table
  std::vector<std::string> texts;
  int revision = 0;  // grows at every change of the edit, for the backends
};

struct ListData {
  std::vector<Column> columns;
  std::vector<Row> rows;
  std::vector<std::string> icons;
  int selected = -1;  // highlighted row, -1 for none
  int revision = 0;   // grows at every change of the rows, for the backends
  RowEdit edit;

  bool editing() const { return edit.row >= 0; }

  const Row* current() const {
    return selected >= 0 && selected < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(selected)]
                                                                     : nullptr;
  }
  void clear() {
    rows.clear();
    selected = -1;
    ++revision;
  }
};

}  // namespace platform::ui
