/*
 * Tests a browse list: which records it shows, in what order and colour, and what buttons, keys
 * and script steps do with the highlighted one. Rows come from an in-memory source that copies one
 * record at a time into a shared buffer, and the filter, columns and ranges read that same buffer
 * through names and fields bound to it. Tests that look at rows build the window, then the list on
 * it, add columns and orders, and refresh before checking. The window and list subclasses write
 * down what they were asked to do. The last test runs the same kind of list over a table file.
 */
#include "platform/ui/browse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/table.h"
#include "platform/ui/table_rows.h"
#include "test_records.h"
#include "ui_fixture.h"

namespace platform::ui {
namespace {

using core::dayNumber;
using uitest::Resa;

// Records kept in memory, read in the order of the test layout's keys.
class MemoryRows : public RowSource {
 public:
  explicit MemoryRows(Resa& buffer) : buf_(buffer) {}
  std::vector<Resa> rows;         // position = index + 1
  std::vector<unsigned> removed;  // numbers of deleted records

  // Sorts indexes rather than the records, so a record keeps its position whatever the order.
  // Removed records are left out here, so a deletion shows once the list reads again from the
  // start.
  bool first(int order) override {
    order_ = order;
    sorted_.clear();
    for (size_t i = 0; i < rows.size(); ++i)
      if (!isRemoved(rows[i])) sorted_.push_back(i);
    // For an order that less() does not know, all rows compare equal, and the stable sort leaves
    // them as stored.
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [&](size_t a, size_t b) { return less(rows[a], rows[b]); });
    at_ = 0;
    return true;
  }
  // Works for order 1 alone, the one keyLeadsWith() accepts: the value goes into the buffer's room
  // through a copy of the field reference, then rows with a lower room are skipped. With the
  // fixture's rows and room 11, three rows of room 10 are passed and next() gives PETIT.
  bool seek(int order, const Var& field, const Value& value) override {
    ++seeks;
    first(order);
    Var f = field;
    f.set(value);
    while (at_ < sorted_.size() && rows[sorted_[at_]].NUM_CHAMBRE < buf_.NUM_CHAMBRE) ++at_;
    return true;
  }
  bool keyLeadsWith(int order, const Var& field) const override {
    return order == 1 && field.address() == &buf_.NUM_CHAMBRE;
  }
  // At the end the buffer is left as it was, holding the last record read.
  bool next() override {
    if (at_ >= sorted_.size()) return false;
    cur_ = sorted_[at_++];
    buf_ = rows[cur_];
    ++reads;
    return true;
  }
  long long position() const override { return static_cast<long long>(cur_) + 1; }
  // Leaves at_ alone, so a reading in progress goes on where it was. The bounds are tested before
  // the row is indexed, since position 0 would wrap to a huge index.
  bool fetch(long long pos) override {
    if (pos < 1 || pos > static_cast<long long>(rows.size()) || isRemoved(rows[static_cast<size_t>(pos - 1)]))
      return false;
    cur_ = static_cast<size_t>(pos - 1);
    buf_ = rows[cur_];
    return true;
  }
  int reads = 0, seeks = 0;

 private:
  // Goes by record number, not by index: rows sharing a number would disappear together.
  bool isRemoved(const Resa& r) const {
    return std::find(removed.begin(), removed.end(), r.NUM_RESA) != removed.end();
  }
  bool less(const Resa& a, const Resa& b) const {
    switch (order_) {
      case 0: return a.NUM_RESA < b.NUM_RESA;
      case 1:
        return a.NUM_CHAMBRE != b.NUM_CHAMBRE ? a.NUM_CHAMBRE < b.NUM_CHAMBRE : a.DATE_DEBUT < b.DATE_DEBUT;
      case 2: return a.NOM_CLIENT.view() < b.NOM_CLIENT.view();
      default: return false;
    }
  }
  Resa& buf_;
  int order_ = -1;
  std::vector<size_t> sorted_;
  size_t at_ = 0, cur_ = 0;
};

// The stay lasts two days, so a day up to 29 keeps both dates in May.
Resa resa(unsigned num, unsigned room, int day, const char* name, int etat) {
  Resa r{};
  r.NUM_RESA = num;
  r.NUM_CHAMBRE = room;
  r.DATE_DEBUT = dayNumber(2024, 5, day);
  r.DATE_FIN = dayNumber(2024, 5, day + 2);
  r.NOM_CLIENT = name;
  r.ETAT = static_cast<uint8_t>(etat);
  return r;
}

enum : int { kList = 10, kInsert = 11, kChange = 12, kDelete = 13, kChoose = 14, kFin = 15 };

WindowDesc listWindow() {
  WindowDesc d;
  d.controls = {list(kList, {5, 5, 200, 100}),
                button(kInsert, {5, 110, 40, 14}, "Insérer"),
                button(kChange, {50, 110, 40, 14}, "Changer"),
                button(kDelete, {95, 110, 40, 14}, "Supprimer"),
                button(kChoose, {140, 110, 40, 14}, "Choisir"),
                button(kFin, {185, 110, 40, 14}, "Fin").withAction(StdAction::Close)};
  return d;
}

// A list window: its form records each request with the record it found in the buffer.
class ListWindow : public ProcedureWindow {
 public:
  ListWindow(Runtime& rt, Resa& buffer, MemoryRows& rows)
      : ProcedureWindow(rt, "LISTE", listWindow()), buf(buffer), rows_(rows) {}
  // An entry reads form:request:record, so "7:2:3" is form 7 asked to change record 3. Insert and
  // delete alter the row source itself, and the list shows the effect when it reads again.
  void updateForm(int form) override {
    uint8_t req = rt_.thread().PROCEDURE_REQUEST;
    forms.push_back(std::to_string(form) + ":" + std::to_string(req) + ":" + std::to_string(buf.NUM_RESA));
    if (req == request::Insert) rows_.rows.push_back(resa(99, 5, 20, "NOUVEAU", 0));
    if (req == request::Delete) rows_.removed.push_back(buf.NUM_RESA);
    rt_.thread().PROCEDURE_RESPONSE = response::Completed;
  }
  Resa& buf;
  std::vector<std::string> forms;

 private:
  MemoryRows& rows_;
};

class Browse : public BrowseList {
 public:
  using BrowseList::BrowseList;
  // Counts from 1 in the sequence of the addOrder() calls: after orders 0, 1 and 2 are added, 3
  // picks order 2, by name.
  int chosenOrder = 1;
  unsigned selectedNum = 0;

 protected:
  int chooseSortOrder() override { return chosenOrder; }
  void fillRow(Row& r) override {
    if (static_cast<ListWindow&>(owner_).buf.ETAT == 4) r.cells[0].textColor = 0x0000FF;
  }
  // The number is taken from the buffer before the window closes, so a test can check it after
  // run().
  void onSelect() override {
    selectedNum = static_cast<ListWindow&>(owner_).buf.NUM_RESA;
    owner_.close();
  }
};

class BrowseTest : public ::testing::Test {
 protected:
  // The five rows come out differently in each order: 1 2 3 4 5 by number, 3 2 5 4 1 by room and
  // arrival, 3 2 1 4 5 by name.
  void SetUp() override {
    f.rt.names().bindRecord("RES", buf);
    f.rt.names().bind("LOCAL_DATE_DEBUT", debut);
    f.rt.names().bind("LOCAL_DATE_FIN", fin);
    rows.rows = {resa(1, 12, 10, "MARTIN", 1), resa(2, 10, 3, "DURAND", 3), resa(3, 10, 1, "BERNARD", 4),
                 resa(4, 11, 25, "PETIT", 1), resa(5, 10, 28, "ROBERT", 2)};
    debut = dayNumber(2024, 5, 1);
    fin = dayNumber(2024, 5, 15);
  }
  std::vector<std::string> column(const Browse& b, size_t col = 0) {
    std::vector<std::string> r;
    for (const auto& row : const_cast<Browse&>(b).data().rows) r.push_back(row.cells[col].text);
    return r;
  }
  void columns(Browse& b) {
    b.addColumn("Client", Var::of(buf.NOM_CLIENT));
    b.addColumn("Arrivée", Var::of(buf.DATE_DEBUT), "d6", 44);
    b.addColumn("N°", Var::of(buf.NUM_RESA), "N6_", 30);
  }

  uitest::UiFixture f;
  Resa buf{};
  tables::Long debut{}, fin{};
  MemoryRows rows{buf};
};

using Names = std::vector<std::string>;

TEST_F(BrowseTest, OrdersRangeFilterAndBoundValues) {
  ListWindow w(f.rt, buf, rows);
  Browse b(w, kList, rows);
  columns(b);
  b.addOrder(0);
  b.addOrder(1);
  b.addOrder(2);
  // Of the five rows, PETIT (25 May) and ROBERT (28 May) arrive after the 15th, and BERNARD is
  // within the dates but has state 4.
  ASSERT_TRUE(b.setFilter("INRANGE(RES:DATE_DEBUT,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND RES:ETAT <> 4"));
  b.refresh();
  EXPECT_EQ(column(b), (Names{"MARTIN", "DURAND"}));
  EXPECT_EQ(b.data().columns[2].right, true);
  EXPECT_EQ(column(b, 1), (Names{"10/05/2024", "03/05/2024"}));
  EXPECT_EQ(buf.NUM_RESA, 1u);  // the highlighted row's record is in the buffer

  fin = dayNumber(2024, 5, 31);  // a bound value changed: seen at the next forced refresh
  b.refresh(false);
  EXPECT_EQ(b.count(), 2);
  b.refresh();
  EXPECT_EQ(column(b), (Names{"MARTIN", "DURAND", "PETIT", "ROBERT"}));

  b.chosenOrder = 3;
  b.refresh();
  EXPECT_EQ(column(b), (Names{"DURAND", "MARTIN", "PETIT", "ROBERT"}));
  EXPECT_EQ(b.data().rows[1].position, 1);  // the highlight stays on the same record
  EXPECT_EQ(b.selected(), 1);

  b.chosenOrder = 2;
  // The limit is the very buffer field that reading overwrites, so the room is set just before the
  // refresh. The single seek counted below shows that the list went straight to room 10 instead of
  // reading from the first row.
  b.setRange(Var::of(buf.NUM_CHAMBRE), Var::of(buf.NUM_CHAMBRE));
  buf.NUM_CHAMBRE = 10;
  EXPECT_TRUE(b.setFilter(""));
  b.refresh();
  EXPECT_EQ(column(b), (Names{"BERNARD", "DURAND", "ROBERT"}));
  EXPECT_EQ(rows.seeks, 1);

  // The callback finds each listed record in the buffer in turn; states 4, 3 and 2 belong to
  // BERNARD, DURAND and ROBERT.
  int counted = 0;
  b.forEach([&] { counted += buf.ETAT; });
  EXPECT_EQ(counted, 4 + 3 + 2);
}

TEST_F(BrowseTest, SecondarySortAndRowColours) {
  ListWindow w(f.rt, buf, rows);
  Browse b(w, kList, rows);
  columns(b);
  // ALAIN arrives on 2 May, after BERNARD on the 1st, so the key alone would put BERNARD first;
  // only the added sort by name brings ALAIN to the top.
  rows.rows.push_back(resa(6, 10, 2, "ALAIN", 1));
  b.addOrder(1, {Var::of(buf.NOM_CLIENT)});  // by room, then by name within the room's rows
  b.setRange(Var::of(buf.NUM_CHAMBRE), Var::of(buf.NUM_CHAMBRE));
  buf.NUM_CHAMBRE = 10;
  b.refresh();
  EXPECT_EQ(column(b), (Names{"ALAIN", "BERNARD", "DURAND", "ROBERT"}));
  EXPECT_EQ(b.data().rows[1].cells[0].textColor, 0x0000FF);
  EXPECT_EQ(b.data().rows[0].cells[0].textColor, kDefaultColor);
}

TEST_F(BrowseTest, MalformedFilterIsRefused) {
  ListWindow w(f.rt, buf, rows);
  Browse b(w, kList, rows);
  columns(b);
  b.addOrder(0);
  EXPECT_FALSE(b.setFilter("RES:ETAT = = 3"));
  EXPECT_NE(b.filterError().find("Filtre incorrect"), std::string::npos);
  // The refused filter takes no part in the reading, so all five rows are listed.
  b.refresh();
  EXPECT_EQ(b.count(), 5);
}

TEST_F(BrowseTest, ButtonsRunTheFormOnTheHighlightedRecord) {
  ListWindow w(f.rt, buf, rows);
  Browse b(w, kList, rows);
  columns(b);
  b.addOrder(0);
  b.setButtons(kInsert, kChange, kDelete);
  b.setForm(7);
  // Row 3 is record 3. Once it is deleted, PETIT (record 4) takes the highlight, which is why the
  // insert is logged with record 4 still in the buffer. One row removed and one added leave the
  // count at five.
  f.ui.script(R"(
    choose #10 3
    press Changer
    press Supprimer
    expect #10 PETIT
    press Insérer
    choose #10 NOUVEAU
    show
    press Fin
  )");
  b.refresh();
  w.run();
  EXPECT_EQ(w.forms, (Names{"7:2:3", "7:3:3", "7:1:4"}));
  EXPECT_EQ(b.count(), 5);
  EXPECT_EQ(buf.NUM_RESA, 99u);
}

// The window has to run before the list is made, because setButtons() goes by the request the
// window took. A change asked for directly is cancelled without reaching updateForm().
TEST_F(BrowseTest, ViewRequestRemovesTheUpdateButtons) {
  f.rt.thread().PROCEDURE_REQUEST = request::View;
  ListWindow w(f.rt, buf, rows);
  f.ui.script("close");
  w.run();  // takes the request
  Browse b(w, kList, rows);
  b.setButtons(kInsert, kChange, kDelete);
  EXPECT_TRUE(w.at(kInsert).hidden);
  EXPECT_TRUE(w.at(kDelete).hidden);
  EXPECT_EQ(w.runUpdateProcedure(1, request::Change), response::Cancelled);
  EXPECT_TRUE(w.forms.empty());
}

TEST_F(BrowseTest, ChooserSelectsByDoubleClickOrButtonAndLocates) {
  for (const char* way : {"dblclick #10", "press Choisir", "key Enter"}) {
    ListWindow w(f.rt, buf, rows);
    Browse b(w, kList, rows);
    columns(b);
    b.addOrder(2);
    b.chosenOrder = 1;
    b.setButtons(0, 0, 0, kChoose);
    b.setLocator(0);
    b.refresh();
    // Typed letters build up a search on the name: "pe" finds PETIT, and two Backspaces empty it
    // so that "r" finds ROBERT, record 5. Each way of choosing must then return that record.
    f.ui.script(std::string("choose #10 1\nkey p\nkey e\nexpect #10 PETIT\nkey Backspace\nkey Backspace\nkey "
                            "r\nexpect #10 ROBERT\n") +
                way);
    w.run();
    EXPECT_EQ(b.selectedNum, 5u) << way;
  }
  EXPECT_TRUE(f.ui.done());
}

// The same list over a table of the platform.
TEST_F(BrowseTest, OverAPlatformTable) {
  auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "browse-table";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  tables::FileRegistryOptions o;
  o.baseFolder = dir.string();
  o.kdfCost = 0;
  tables::FileRegistry reg(o);
  const tables::TableDecl decl{"RESA", "RES", &Resa::layout, 1, tables::Folder::Travail, "RESA.tps"};
  tables::TableOf<Resa> t(decl, reg);
  t.setFileName((dir / "RESA.tps").string());
  ASSERT_TRUE(t.open()) << core::errorText();
  for (const auto& r : rows.rows) {
    t.rec = r;
    ASSERT_TRUE(t.add()) << core::errorText();
  }
  // SetUp bound RES to the memory buffer; the filter must now read the table's own record.
  f.rt.names().bindRecord("RES", t.rec);
  TableRows source(t);
  ListWindow w(f.rt, t.rec, rows);
  Browse b(w, kList, source);
  b.addColumn("Client", Var::of(t.rec.NOM_CLIENT));
  b.addOrder(t.key("KeyCHAMBRE"));
  // The limit lives in a different buffer from the records read, so it survives the reading and
  // can be changed between refreshes.
  b.setRange(Var::of(t.rec.NUM_CHAMBRE), Var::of(buf.NUM_CHAMBRE));
  ASSERT_TRUE(b.setFilter("RES:ETAT <= 3"));
  buf.NUM_CHAMBRE = 10;
  b.refresh();
  EXPECT_EQ(column(b), (Names{"DURAND", "ROBERT"}));
  b.select(1);
  EXPECT_EQ(t.rec.NUM_RESA, 5u);
  buf.NUM_CHAMBRE = 12;
  b.refresh();
  EXPECT_EQ(column(b), (Names{"MARTIN"}));
  t.close();
}

}  // namespace
}  // namespace platform::ui
