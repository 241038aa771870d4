#pragma once
// Browse lists: a list (or drop list) control showing a view of a table: the records of one
// sort order, limited to a range and a filter, one row per record with formatted columns.
//
// A list edited in place inserts, changes and deletes its rows in the list itself: the row's
// cells become editors (plain entries, or drop-down lists given by a DropCellEditor), Enter
// saves the row, Esc abandons it, Tab moves to the next cell, the arrows save the row and go on
// editing the neighbouring row in the same column, and leaving the list saves the row.
//
// The view reads its table through RowSource, so that the list runs over a platform table
// (TableRows, table_rows.h) or over any other source of records. A forced refresh reads the
// whole view again with the current order, range, filter and bound values; a plain refresh
// only redisplays. The highlighted row's whole record is read back into the table's buffer
// whenever the highlight changes and after every forced refresh.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/filter.h"
#include "platform/ui/list_data.h"
#include "platform/ui/picture.h"
#include "platform/ui/procedure.h"

namespace platform::ui {

// Records read one at a time into a record buffer.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // How many records the source holds, 0 when it cannot tell (progress windows).
  virtual long long size() { return 0; }
  // Before the first record of the order (a key number; -1 is the order the rows were added).
  virtual bool first(int order) = 0;
  // Before the first record of the order whose leading key field equals `value`.
  virtual bool seek(int order, const Var& field, const Value& value) = 0;
  // Whether the order's key starts with that field (so seek() can serve a range).
  virtual bool keyLeadsWith(int order, const Var& field) const = 0;
  // Reads the next record into the buffer; false at the end.
  virtual bool next() = 0;
  virtual long long position() const = 0;
  // Reads the record with that position into the buffer.
  virtual bool fetch(long long position) = 0;

  // Writes, for the lists edited in place: clear() empties the buffer for a new record; add()
  // adds the buffer as a new record (it becomes the current one), put() rewrites the current
  // record, remove() deletes it. False, with the runtime's error set, when it was not done; a
  // source that cannot write refuses every write.
  virtual void clear() {}
  virtual bool add();
  virtual bool put();
  virtual bool remove();
};

// A view: the records of one key order, limited to a range and a filter. Browse lists and
// reports read their tables through one.
class View {
 public:
  explicit View(RowSource& source) : source_(source) {}
  RowSource& source() { return source_; }
  void setKey(int key) { key_ = key; }
  int key() const { return key_; }
  // Only the records whose `field` equals the current value of `value` (read at each walk).
  void setRange(Var field, Var value) {
    rangeField_ = field;
    rangeValue_ = value;
  }
  void clearRange() { rangeField_ = Var(); }
  const Var& rangeField() const { return rangeField_; }
  const Var& rangeValue() const { return rangeValue_; }
  bool setFilter(std::string_view text, const Names& names) { return filter_.compile(text, names); }
  const Filter& filter() const { return filter_; }
  // Reads the view: for each record, afterRead (lookups), then the filter, then accept; each
  // is called with the records that pass. afterRead and each answer false to stop.
  void walk(const std::function<bool()>& afterRead, const std::function<bool()>& accept,
            const std::function<bool()>& each);

 private:
  RowSource& source_;
  int key_ = -1;
  Var rangeField_, rangeValue_;
  Filter filter_;
};

// The editor of one column of a list edited in place. createControl() makes the editor over
// the cell each time a row starts being edited (the base: a plain entry), initialize() then
// gives it what it offers (the base: nothing).
class CellEditor {
 public:
  virtual ~CellEditor() = default;
  virtual void createControl(Column& c) { c.edit = CellKind::Entry; }
  virtual void initialize(Column&) {}
};

// A drop-down list over the cell: the user chooses one of its entries.
class DropCellEditor : public CellEditor {
 public:
  void createControl(Column& c) override { c.edit = CellKind::Drop; }
  // The base gives the list the entries set last.
  void initialize(Column& c) override { c.choices = entries_; }
  void setEntries(std::vector<std::string> entries) { entries_ = std::move(entries); }
  // The values of another list's rows: the rows of a drop combo of the window.
  void setEntries(const ListData& rows);

 protected:
  std::vector<std::string> entries_;
};

class BrowseList : public EventHandler {
 public:
  // The list registers itself with the window for the window's life.
  BrowseList(ProcedureWindow& owner, int control, RowSource& source);
  ~BrowseList() override;
  BrowseList(const BrowseList&) = delete;
  BrowseList& operator=(const BrowseList&) = delete;

  // ---- The view
  // Sort orders, numbered from 1 in the order they are added: a key, then fields that order
  // the rows of equal key values.
  int addOrder(int key, std::vector<Var> thenBy = {});
  void setOrder(int order);
  int order() const { return order_; }
  // Only the records whose `field` equals the current value of `value` (read at each reset).
  void setRange(Var field, Var value) { view_.setRange(field, value); }
  void clearRange() { view_.clearRange(); }
  // Compiles a filter text against the window's names; false with filterError() when it is
  // malformed (the list then keeps no filter).
  bool setFilter(std::string_view text);
  const std::string& filterError() const { return view_.filter().error(); }
  void addColumn(std::string heading, Var field, std::string picture = {}, int width = 40,
                 std::string group = {});
  // A column whose cells are centred (numbers are right-aligned, texts left-aligned otherwise).
  void setCentred(int column);
  // What a drop list copies into its variable: this field of the chosen row.
  void setValueField(Var field) { valueField_ = field; }
  // A typed locator on a column: typed keys find the first row whose cell starts with them.
  void setLocator(int column) { locatorColumn_ = column; }
  // Insert, change, delete and select buttons (0 for none) and the update form they run.
  void setButtons(int insert, int change, int remove, int select = 0);
  void setForm(int form) { form_ = form; }

  // ---- Editing in place
  // The insert, change and delete buttons (and the keys Insert, Ctrl+Enter and Delete, Enter
  // or a double click on a row) edit the rows in the list instead of running the form.
  void setEditInPlace(bool on = true) { inPlace_ = on; }
  bool editInPlace() const { return inPlace_; }
  // The editor of a column (every column has a plain entry until told otherwise); nullptr
  // makes the column read-only. The editor must live as long as the list.
  void setCellEditor(int column, CellEditor* editor);
  bool editing() const { return data_.editing(); }
  // A new row after the highlighted one, primed by primeRecord(), edited from `column` (-1:
  // the first editable one). An edit under way is saved first; false when that failed.
  bool beginInsert(int column = -1);
  // The highlighted row edited; false when the list is empty.
  bool beginChange(int column = -1);
  // Saves the row edited: the cells are read through their pictures into the record (read
  // again first, so that what else moved the buffer meanwhile is not written), then the record
  // is added or rewritten. A cell that does not read beeps and keeps the caret; a failed write
  // is reported; both leave the row edited and answer false.
  bool saveEdit();
  // Abandons the row edited: a new one disappears, a changed one shows its record again.
  void cancelEdit();

  // ---- What the buttons, keys and the toolbar do: through the form, or in place (no delete
  // while a row is edited).
  bool canInsert() const;
  bool canChange() const;
  bool canDelete() const;
  bool canSelect() const;
  void insert();
  void change();
  // In place: asks "Are you sure you want to delete the highlighted record?" first.
  void remove();
  void choose();
  // From a key, a double click or the toolbar: presses the button, so that the window's hooks
  // see the press as a click's (and may refuse it, as the card refuses a payment's delete
  // without the manager's password).
  void pressInsert(int keyCode = key::MouseLeft) { press(insert_, keyCode); }
  void pressChange(int keyCode = key::MouseLeft) { press(change_, keyCode); }
  void pressDelete(int keyCode = key::MouseLeft) { press(remove_, keyCode); }
  void pressSelect(int keyCode = key::MouseLeft) { press(select_, keyCode); }

  // ---- Reading
  // Force: read the view again; otherwise redisplay only.
  void refresh(bool force = true) override;
  int count() const { return static_cast<int>(data_.rows.size()); }
  // Calls fn for every record of the view, in order, with the record in the buffer (for
  // counts and totals). The highlighted record is read back afterwards.
  void forEach(const std::function<void()>& fn);
  int selected() const { return data_.selected; }
  // Highlights a row (0-based) and reads its record.
  void select(int row);
  bool fetchSelected();
  ListData& data() { return data_; }
  int control() const { return control_; }

  Level takeEvent(const Event& e) override;

 protected:
  // ---- Hooks
  // The order to read at each forced refresh (base: the current one).
  virtual int chooseSortOrder() { return order_; }
  // After a record is read and before the filter: lookups of joined tables.
  virtual void afterRead() {}
  // After the filter passed: false leaves the record out.
  virtual bool validateRecord() { return true; }
  // Before a forced refresh reads the view, and after it read it: with fillRow, which sees
  // every row read with its record in the buffer, the totals of the rows are made in the same
  // pass that fills the list.
  virtual void beforeRefill() {}
  virtual void afterRefill() {}
  // After the columns of a row are filled: icons and colours.
  virtual void fillRow(Row&) {}
  // The select button or a double click of a chooser.
  virtual void onSelect() {}
  // After an update form returned, and after a row was saved, deleted or abandoned in place.
  virtual void afterUpdateForm(uint8_t /*request*/, uint8_t /*response*/) {}
  // Keys and double clicks on the list (Key events, and Accepted with MouseDouble or Enter);
  // the base runs the locator, Insert, Ctrl+Enter and Delete, and the select or change of a
  // double click or Enter.
  virtual Level onKey(const Event& e);
  // The new record of an insert in place: the base clears the buffer and gives the range
  // field the range's value.
  virtual void primeRecord();
  // The writes of the in-place editing (the base: the row source's); a list whose table has
  // relations to keep overrides them.
  virtual bool addRecord() { return source_.add(); }
  virtual bool putRecord() { return source_.put(); }
  virtual bool removeRecord() { return source_.remove(); }

  ProcedureWindow& owner_;

 private:
  struct Order {
    int key;
    std::vector<Var> thenBy;
  };
  void walk(const std::function<void()>& fn);
  void ask(uint8_t request);
  void locate(const std::string& typed);
  bool buttonActive(int button) const;
  void press(int button, int keyCode);
  Level takeEditKey(const Event& e);
  void startEdit(int row, bool inserting, int column);
  void endEdit();
  int editableColumn(int from, int step) const;
  void selectPosition(long long position);

  int control_;
  RowSource& source_;
  View view_;
  std::vector<Order> orders_;
  int order_ = 0;
  struct Col {
    Var field;
    Picture picture;
    CellEditor* editor;
  };
  std::vector<Col> cols_;
  Var valueField_;
  int locatorColumn_ = -1;
  std::string typed_;
  int insert_ = 0, change_ = 0, remove_ = 0, select_ = 0, form_ = 0;
  bool inPlace_ = false;
  long long editPosition_ = 0;  // the record of the row changed in place
  int selectedBefore_ = -1;     // the highlight before an insert in place
  ListData data_;
};

}  // namespace platform::ui
