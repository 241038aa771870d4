#pragma once
// Browse lists: a list (or drop list) control showing a view of a table: the records of one
// sort order, limited to a range and a filter, one row per record with formatted columns.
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
  void addColumn(std::string heading, Var field, std::string picture = {}, int width = 40, std::string group = {});
  // What a drop list copies into its variable: this field of the chosen row.
  void setValueField(Var field) { valueField_ = field; }
  // A typed locator on a column: typed keys find the first row whose cell starts with them.
  void setLocator(int column) { locatorColumn_ = column; }
  // Insert, change, delete and select buttons (0 for none) and the update form they run.
  void setButtons(int insert, int change, int remove, int select = 0);
  void setForm(int form) { form_ = form; }

  // ---- Reading
  // Force: read the view again; otherwise redisplay only.
  void refresh(bool force = true);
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
  // After the columns of a row are filled: icons and colours.
  virtual void fillRow(Row&) {}
  // The select button or a double click of a chooser.
  virtual void onSelect() {}
  // After an update form returned.
  virtual void afterUpdateForm(uint8_t /*request*/, uint8_t /*response*/) {}
  // Keys on the list; the base runs the locator.
  virtual Level onKey(const Event& e);

  ProcedureWindow& owner_;

 private:
  struct Order {
    int key;
    std::vector<Var> thenBy;
  };
  void walk(const std::function<void()>& fn);
  void ask(uint8_t request);
  void locate(const std::string& typed);

  int control_;
  RowSource& source_;
  View view_;
  std::vector<Order> orders_;
  int order_ = 0;
  struct Col {
    Var field;
    Picture picture;
  };
  std::vector<Col> cols_;
  Var valueField_;
  int locatorColumn_ = -1;
  std::string typed_;
  int insert_ = 0, change_ = 0, remove_ = 0, select_ = 0, form_ = 0;
  ListData data_;
};

}  // namespace platform::ui
