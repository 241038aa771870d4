// Lists edited in place over a platform table, with a drop-down cell editor: the keys of the
// editing, the writes and their failures, the delete question, and the toolbar over two lists.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/table.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"
#include "platform/ui/toolbar.h"
#include "test_records.h"
#include "ui_fixture.h"

namespace platform::ui {
namespace {

using uitest::Resa;
using Texts = std::vector<std::string>;

enum : int { kList = 10, kInsert = 11, kChange = 12, kDelete = 13, kFin = 14, kNote = 15 };

WindowDesc roomingWindow() {
  WindowDesc d;
  d.rect = {0, 0, 260, 160};
  d.controls = {list(kList, {5, 5, 250, 100}),
                button(kInsert, {5, 110, 40, 14}, "Insérer"),
                button(kChange, {50, 110, 40, 14}, "Changer"),
                button(kDelete, {95, 110, 40, 14}, "Supprimer"),
                button(kFin, {185, 110, 40, 14}, "Fin").withAction(StdAction::Close),
                entry(kNote, {5, 130, 60, 12}, "LOCAL_NOTE")};
  return d;
}

// A drop-down cell whose entries are given each time a row starts being edited, as the
// rooming list's room-type cell takes the rows of the card's combo.
class StateCell : public DropCellEditor {
 public:
  // The entries are set before the base class prepares the cell. They also bound what can be
  // chosen: a state of 7 is refused in a later test.
  void initialize(Column& c) override {
    setEntries({"0", "1", "2"});
    ++initialized;
    DropCellEditor::initialize(c);
  }
  int initialized = 0;
};

class RoomingList : public BrowseList {
 public:
  using BrowseList::BrowseList;
  Texts after;  // request:response of every afterUpdateForm

 protected:
  // Called for abandoned edits as well as saved ones: "2:1" is a change that was saved, "2:2" one
  // that was given up.
  void afterUpdateForm(uint8_t req, uint8_t resp) override {
    after.push_back(std::to_string(req) + ":" + std::to_string(resp));
  }
};

class EditInPlaceTest : public ::testing::Test {
 protected:
  // Also called by hand between the cases of a test, so it must cope with objects left from an
  // earlier call. The folder bears the test's name, which keeps tests from sharing a table file.
  void SetUp() override {
    dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "edit-in-place" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    tables::FileRegistryOptions o;
    o.baseFolder = dir.string();
    o.kdfCost = 0;
    // Taken down in reverse order of making: the rows were built on the table and the table on the
    // registry, which emplace() below destroys and replaces. On the first call both resets do
    // nothing.
    source.reset();
    table.reset();
    reg.emplace(o);
    table.emplace(decl, *reg);
    source.emplace(*table);
    table->setFileName((dir / "RESA.tps").string());
    ASSERT_TRUE(table->open()) << core::errorText();
    int n = 1;
    for (const char* name : {"MARTIN", "DURAND", "PETIT"}) add(n++, 10, name, 1);
    add(9, 12, "AUTRE", 0);  // another room: outside the list's range
    // The fixture's names outlive a second SetUp, so the earlier binding is dropped before the new
    // table's record is bound.
    f.rt.names().unbindRecord("RES");
    f.rt.names().bindRecord("RES", table->rec);
    f.rt.names().bind("LOCAL_NOTE", note);
    room = 10;
  }
  void TearDown() override { table->close(); }
  void add(unsigned num, unsigned ch, const char* name, int etat) {
    // Clears what the previous add() left, so fields not set here do not carry over from one
    // record to the next.
    table->clearBuffer();
    table->rec.NUM_RESA = num;
    table->rec.NUM_CHAMBRE = ch;
    table->rec.NOM_CLIENT = name;
    table->rec.ETAT = static_cast<uint8_t>(etat);
    ASSERT_TRUE(table->add()) << core::errorText();
  }
  // The table's rows of room 10 in number order, as "number name state".
  Texts stored() {
    Texts out;
    table->setStart(table->key("KeyNUM_RESA"));
    while (table->next())
      if (table->rec.NUM_CHAMBRE == 10)
        out.push_back(std::to_string(table->rec.NUM_RESA) + " " +
                      std::string(core::trim(table->rec.NOM_CLIENT.view())) + " " +
                      std::to_string(table->rec.ETAT));
    return out;
  }
  // A rooming-like list: number, room (read-only), name, state (drop-down cell).
  void columns(RoomingList& b) {
    Resa& r = table->rec;
    b.addColumn("N°", Var::of(r.NUM_RESA), "n6_");
    b.addColumn("Ch.", Var::of(r.NUM_CHAMBRE), "n3_");
    b.addColumn("Client", Var::of(r.NOM_CLIENT));
    b.addColumn("Etat", Var::of(r.ETAT), "n1_");
    // With no editor the room column is read-only: Tab passes over it and a script cannot edit it.
    // A new row still gets its room from the range set below, which is how it ends up among the
    // rows of room 10.
    b.setCellEditor(1, nullptr);
    b.setCellEditor(3, &stateCell);
    b.addOrder(table->key("KeyNUM_RESA"));
    b.setRange(Var::of(r.NUM_CHAMBRE), Var::of(room));
    b.setButtons(kInsert, kChange, kDelete);
    b.setEditInPlace();
  }

  uitest::UiFixture f;
  std::filesystem::path dir;
  // Declaration order matters: members are destroyed from the last to the first, so the rows go
  // before the table and the table before the registry.
  std::optional<tables::FileRegistry> reg;
  const tables::TableDecl decl{"RESA", "RES", &Resa::layout, 1, tables::Folder::Travail, "RESA.tps"};
  std::optional<tables::TableOf<Resa>> table;
  std::optional<TableRows> source;
  // The range's limit, kept apart from the table's buffer so that reading records does not change
  // it.
  tables::ULong room{};
  tables::StringField<20> note{};
  // One editor serves every list a test makes, so its counter adds up over all the cases.
  StateCell stateCell;
};

TEST_F(EditInPlaceTest, KeysOfTheEditingSaveMoveAndAbandon) {
  // Requests are 1 insert, 2 change, 3 delete; responses are 1 completed, 2 cancelled. "3:2" is
  // therefore a delete answered with No.
  struct Case {
    const char* what;
    const char* script;
    Texts rows;   // the stored rows of room 10 afterwards
    Texts after;  // afterUpdateForm calls
    int beeps = 0;
  };
  // In the case for Down, that key saves MARTINE and opens row 2, Up saves DURANDE and opens row 1
  // again, and Esc gives up this third edit: two "2:1" and one "2:2". In the case for Tab, the
  // moves go from number to name to state, and the last one saves the row once. Renumbered rows
  // move in the expected list, since stored() reads by number: MARTIN as 8 comes after 3.
  const Case cases[] = {
      {"insert primed with the range, saved by Enter",
       "choose #10 1\npress Insérer\nedit #10 N° 4\nedit #10 Client NOUVEAU\nedit #10 Etat 2\nexpect #10 "
       "2\nkey Enter\n"
       "expect #10 4\nexpect #10 4",
       {"1 MARTIN 1", "2 DURAND 1", "3 PETIT 1", "4 NOUVEAU 2"},
       {"1:1"}},
      {"Esc abandons a new row and a change",
       "press Insérer\nedit #10 N° 5\nkey Esc\nchoose #10 2\nkey Ctrl+Enter\nedit #10 Client X\nkey "
       "Esc\nexpect #10 2",
       {"1 MARTIN 1", "2 DURAND 1", "3 PETIT 1"},
       {"1:2", "2:2"}},
      {"Down saves and edits the next row in the same column",
       "choose #10 1\ndblclick #10\nedit #10 Client MARTINE\nkey Down\nedit #10 Client DURANDE\nkey Up\nkey "
       "Esc",
       {"1 MARTINE 1", "2 DURANDE 1", "3 PETIT 1"},
       {"2:1", "2:1", "2:2"}},
      {"Tab goes over the read-only column and saves after the last cell",
       "choose #10 3\nkey Ctrl+Enter\nedit #10 N° 7\nkey Tab\nedit #10 Client PETITE\nkey Tab\nedit #10 Etat "
       "0\nkey Tab",
       {"1 MARTIN 1", "2 DURAND 1", "7 PETITE 0"},
       {"2:1"}},
      {"a cell that does not read beeps and keeps the row edited",
       "choose #10 1\nkey Ctrl+Enter\nedit #10 N° abc\nkey Enter\nexpect #10 abc\nedit #10 N° 8\nkey Enter",
       {"2 DURAND 1", "3 PETIT 1", "8 MARTIN 1"},
       {"2:1"},
       1},
      {"leaving the list saves the row",
       "choose #10 2\npress Changer\nedit #10 Client DUPONT\nfocus LOCAL_NOTE\nexpect #10 2",
       {"1 MARTIN 1", "2 DUPONT 1", "3 PETIT 1"},
       {"2:1"}},
      {"choosing another row saves the edited one first",
       "choose #10 1\npress Changer\nedit #10 Etat 0\nchoose #10 3\nexpect #10 3",
       {"1 MARTIN 0", "2 DURAND 1", "3 PETIT 1"},
       {"2:1"}},
      {"Delete asks first; No keeps the row",
       "choose #10 2\nkey Delete\nmessage Non\nkey Delete\nmessage Oui \"Are you sure you want to delete the "
       "highlighted record?\"",
       {"1 MARTIN 1", "3 PETIT 1"},
       {"3:2", "3:1"}},
  };
  for (const Case& c : cases) {
    // Every case starts from a fresh table with the same four records. The first pass closes the
    // table opened by the framework's own SetUp, and the framework's TearDown closes the one from
    // the last pass.
    TearDown();
    SetUp();
    ProcedureWindow w(f.rt, "ROOMING", roomingWindow());
    RoomingList b(w, kList, *source);
    columns(b);
    b.refresh();
    // The driver is shared by all cases and its count keeps growing, so only the difference
    // belongs to this case.
    int beeps = f.ui.beeps();
    // Every script ends by pressing Fin, which closes the window so that run() returns.
    f.ui.script(std::string(c.script) + "\npress Fin");
    w.run();
    EXPECT_TRUE(f.ui.done()) << c.what;
    EXPECT_EQ(stored(), c.rows) << c.what;
    EXPECT_EQ(b.after, c.after) << c.what;
    EXPECT_EQ(f.ui.beeps() - beeps, c.beeps) << c.what;
    EXPECT_FALSE(b.editing()) << c.what;
  }
  EXPECT_GT(stateCell.initialized, 0);
}

// Number 2 is already DURAND's, so the write fails with a message and the new row stays open with
// its typed name. Only the number has to be corrected to 6. The failed attempt does not reach
// afterUpdateForm(), hence a single "1:1".
TEST_F(EditInPlaceTest, AFailedWriteSaysSoAndKeepsTheRow) {
  ProcedureWindow w(f.rt, "ROOMING", roomingWindow());
  RoomingList b(w, kList, *source);
  columns(b);
  b.refresh();
  f.ui.script(R"(
    press Insérer
    edit #10 N° 2
    edit #10 Client DOUBLON
    key Enter
    message OK "duplicate entry"
    expect #10 DOUBLON
    edit #10 N° 6
    key Enter
    press Fin
  )");
  w.run();
  EXPECT_EQ(stored(), (Texts{"1 MARTIN 1", "2 DURAND 1", "3 PETIT 1", "6 DOUBLON 0"}));
  EXPECT_EQ(b.after, (Texts{"1:1"}));
}

TEST_F(EditInPlaceTest, WhatTheScriptRefuses) {
  // Three refusals: a cell edited while no row is being edited, a cell of the read-only room
  // column, and a state that is not among the entries 0, 1 and 2. In each the script's last line
  // throws out of run(), and the table must be unchanged after all three.
  for (const char* line :
       {"edit #10 Client X", "press Changer\nedit #10 Ch. 12", "press Changer\nedit #10 Etat 7"}) {
    ProcedureWindow w(f.rt, "ROOMING", roomingWindow());
    RoomingList b(w, kList, *source);
    columns(b);
    b.refresh();
    f.ui.script(line);
    EXPECT_THROW(w.run(), headless::ScriptFailure) << line;
  }
  EXPECT_EQ(stored(), (Texts{"1 MARTIN 1", "2 DURAND 1", "3 PETIT 1"}));
}

// Two lists on two tabs under one toolbar: the buttons and the window's alerted keys act on
// the list shown and focused last, and the buttons are enabled only for what it can do.
TEST_F(EditInPlaceTest, ToolbarActsOnTheCurrentList) {
  WindowDesc d = roomingWindow();
  d.controls.push_back(sheet(20, {0, 0, 260, 108}));
  d.controls.push_back(tab(21, 20, "Groupe"));
  d.controls.push_back(tab(22, 20, "Autres"));
  d.controls.push_back(list(23, {5, 20, 250, 80}).withParent(22));
  // The first control is the main list, so this line depends on the order in roomingWindow().
  d.controls[0].parent = 21;
  ProcedureWindow w(f.rt, "ROOMING", d);
  RoomingList b(w, kList, *source);
  columns(b);
  b.refresh();
  // This list has no range and no update buttons: it shows the other room too, so its last row is
  // AUTRE where the first list ends at PETIT.
  BrowseList o(w, 23, *source);
  o.addColumn("Client", Var::of(table->rec.NOM_CLIENT));
  o.addOrder(table->key("KeyNUM_RESA"));
  o.refresh();
  Toolbar bar(w, 30, {0, 145, 120, 12}, 31);
  bar.addTarget(b);
  bar.addTarget(o);
  // Looks the button up at each call, so it gives the state at that moment of the script.
  auto enabled = [&](Tool t) { return !w.at(bar.button(t)).disabled; };
  f.ui.script(R"(
    choose #10 1
    toolbar Dernier
    expect #10 3
    toolbar Précédent
    expect #10 2
    toolbar Ajouter
    edit #10 N° 4
    edit #10 Client TOOL
  )");
  // Checks queued with then() run between the script parts around them, so this one sees the new
  // row before Enter saves it.
  f.ui.then([&](Window&) { EXPECT_FALSE(enabled(Tool::Delete)); });  // not while a row is edited
  f.ui.script(R"(
    key Enter
  )");
  f.ui.then([&](Window&) {
    EXPECT_TRUE(enabled(Tool::Insert));
    EXPECT_TRUE(enabled(Tool::Delete));
    EXPECT_FALSE(enabled(Tool::Down));  // the new row is the last
    EXPECT_FALSE(enabled(Tool::Select));
  });
  f.ui.script(R"(
    tab Autres
    toolbar Dernier
    expect #23 AUTRE
    toolbar Premier
    expect #23 MARTIN
    toolbar Suivant
    expect #23 DURAND
  )");
  f.ui.then([&](Window&) {
    EXPECT_EQ(bar.target(), &o);
    EXPECT_FALSE(enabled(Tool::Insert));  // the other list has no update buttons
    EXPECT_FALSE(enabled(Tool::Delete));
  });
  // Back on the first tab the highlight is still on the new record 4, so this deletes TOOL and
  // leaves 1, 2 and 3.
  f.ui.script("tab Groupe\ntoolbar Supprimer\nmessage Oui");
  // An alerted key acts on the current list wherever the focus is.
  f.ui.then([&](Window& win) { win.alertKeys = {key::Insert, key::Delete}; });
  f.ui.script(R"(
    focus LOCAL_NOTE
    key Delete
    message Non
    key Insert
    edit #10 N° 5
    edit #10 Client CLAVIER
    key Enter
    press Fin
  )");
  w.run();
  EXPECT_EQ(stored(), (Texts{"1 MARTIN 1", "2 DURAND 1", "3 PETIT 1", "5 CLAVIER 0"}));
  // In order: TOOL inserted, TOOL deleted, the Delete key answered with No, CLAVIER inserted.
  EXPECT_EQ(b.after, (Texts{"1:1", "3:1", "3:2", "1:1"}));
}

// The keys and the toolbar press the list's buttons: a window that refuses a button's press
// (the card's payment delete without the manager's password) refuses its key and tool too.
TEST_F(EditInPlaceTest, ARefusedButtonRefusesItsKeyAndTool) {
  class Guarded : public ProcedureWindow {
   public:
    using ProcedureWindow::ProcedureWindow;
    // Stops before the base class sees the press, so the list never gets to ask its delete
    // question.
    Level onAccepted(const Event& e) override {
      if (e.control == kDelete) {
        beep();
        return Level::Stop;
      }
      return ProcedureWindow::onAccepted(e);
    }
  };
  Guarded w(f.rt, "ROOMING", roomingWindow());
  RoomingList b(w, kList, *source);
  columns(b);
  b.refresh();
  Toolbar bar(w, 30, {0, 145, 120, 12}, 31);
  bar.addTarget(b);
  int beeps = f.ui.beeps();
  f.ui.script("choose #10 1\nkey Delete\ntoolbar Supprimer\npress Supprimer\npress Fin");
  w.run();
  // One beep each for the key, the tool and the button itself: all three arrive as a press of the
  // same control. A key or tool that deleted directly would skip the beep and bring up a question
  // the script does not answer.
  EXPECT_EQ(f.ui.beeps() - beeps, 3);
  EXPECT_EQ(stored(), (Texts{"1 MARTIN 1", "2 DURAND 1", "3 PETIT 1"}));
  EXPECT_TRUE(b.after.empty());
}

}  // namespace
}  // namespace platform::ui
