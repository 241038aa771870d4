// The controls of a card-like window through the scripted driver: drop lists and a drop combo
// over filtered views, a sheet without tab headers chosen by an option, and the events they
// raise.

#include <gtest/gtest.h>

#include "event_text.h"
#include "memory_rows.h"
#include "platform/core/text.h"
#include "platform/ui/browse.h"
#include "test_records.h"
#include "ui_fixture.h"

namespace platform::ui {
namespace {

using uitest::Resa;
using Texts = std::vector<std::string>;

using Rows = uitest::MemoryRows<Resa>;

Resa resa(unsigned num, unsigned room, const char* name) {
  Resa r{};
  r.NUM_RESA = num;
  r.NUM_CHAMBRE = room;
  r.NOM_CLIENT = name;
  return r;
}

enum : int {
  kChoix = 1,
  kSheet = 10,
  kTab1 = 11,
  kTab2 = 12,
  kTab3 = 13,
  kForfait = 20,
  kType = 21,
  kFin = 30
};

// Three choices of an option choose the tabs of a sheet that shows no headers; the package drop
// list lies on the first tab, the room-type combo on the second.
WindowDesc cardWindow() {
  WindowDesc d;
  d.rect = {0, 0, 300, 200};
  d.controls = {option(kChoix, {5, 5, 200, 20}, "", "CHOIX"),
                radio(2, kChoix, {10, 10, 50, 10}, "Réservation", "1"),
                radio(3, kChoix, {60, 10, 50, 10}, "Groupe", "2"),
                radio(4, kChoix, {110, 10, 50, 10}, "Facturation", "3"),
                sheet(kSheet, {0, 30, 300, 150}).asHeaderless(),
                tab(kTab1, kSheet, "Réservation"),
                tab(kTab2, kSheet, "Groupe"),
                tab(kTab3, kSheet, "Facturation"),
                dropList(kForfait, {10, 40, 60, 12}, "LOCAL_FORFAIT").withParent(kTab1),
                dropCombo(kType, {10, 40, 60, 12}, "LOCAL_TYPE", "s5").withParent(kTab2),
                button(kFin, {250, 185, 40, 12}, "Fin").withAction(StdAction::Close)};
  return d;
}

class Card : public ProcedureWindow {
 public:
  explicit Card(Runtime& rt) : ProcedureWindow(rt, "CARTE", cardWindow()) {
    bindLocal("CHOIX", choix);
    choix = 1;
    bindLocal("LOCAL_FORFAIT", forfait);
    bindLocal("LOCAL_TYPE", type);
    bindLocal("LOCAL_CHAMBRE", chambre);
  }
  Level takeEvent(const Event& e) override {
    if (!e.isWindowEvent() && e.kind != EventKind::Selected) seen.push_back(uitest::eventText(e));
    return ProcedureWindow::takeEvent(e);
  }
  Level onAccepted(const Event& e) override {
    Level a = ProcedureWindow::onAccepted(e);
    if (a == Level::Continue && e.control == kChoix) window().selectTab(kTab1 + choix - 1);
    return a;
  }
  tables::Byte choix{};
  tables::StringField<40> forfait{};
  tables::StringField<5> type{};
  tables::ULong chambre{};
  Texts seen;
};

TEST(CardControls, DropListsComboAndSheetChosenByAnOption) {
  uitest::UiFixture f;
  Resa buf{};
  f.rt.names().bindRecord("RES", buf);
  Rows forfaits(buf), types(buf);
  forfaits.rows = {resa(1, 10, "DEMI-PENSION"), resa(2, 12, "PENSION"), resa(3, 10, "PETIT-DEJ")};
  types.rows = {resa(7, 0, "DBL"), resa(8, 0, "SGL")};

  Card card(f.rt);
  BrowseList packages(card, kForfait, forfaits);
  packages.addColumn("Forfait", Var::of(buf.NOM_CLIENT));
  packages.setValueField(Var::of(buf.NOM_CLIENT));
  ASSERT_TRUE(packages.setFilter("RES:NUM_CHAMBRE = LOCAL_CHAMBRE")) << packages.filterError();
  BrowseList combo(card, kType, types);
  combo.addColumn("Type", Var::of(buf.NOM_CLIENT));
  combo.setValueField(Var::of(buf.NOM_CLIENT));
  card.chambre = 10;
  packages.refresh();
  combo.refresh();

  f.ui.script(R"(
    drop #20 PETIT-DEJ
    expect #20 PETIT-DEJ
  )");
  f.ui.then([&](Window& w) {
    EXPECT_EQ(core::trim(card.forfait.view()), "PETIT-DEJ");
    EXPECT_EQ(buf.NUM_RESA, 3u);  // the chosen row is the current record of its table
    EXPECT_EQ(packages.count(), 2);
    card.chambre = 12;  // the rows follow the filter's values when the list next opens
    forfaits.rows.push_back(resa(4, 12, "ALL-IN"));
    EXPECT_FALSE(w.shown(w.at(kType)));
  });
  f.ui.script(R"(
    drop #20 2
    expect #20 ALL-IN
    press Groupe
    expect #10 Groupe
    choose #21 SGL
    expect #21 SGL
    set #21 FAM
    expect #21 FAM
    press Réservation
    expect #10 Réservation
    expect #20 ALL-IN
    tab Facturation
  )");
  EXPECT_THROW(card.run(), headless::ScriptFailure);  // no tab headers to click
  EXPECT_EQ(core::trim(card.forfait.view()), "ALL-IN");
  EXPECT_EQ(core::trim(card.type.view()), "FAM");  // a combo takes a typed text as well
  EXPECT_EQ(packages.count(), 2);
  Texts want = {"DropDown 20",     "NewSelection 20", "Accepted 20", "DropDown 20",
                "NewSelection 20", "Accepted 20",     "Accepted 1",  "NewSelection 21",
                "Accepted 21",     "Accepted 21",     "Accepted 1"};
  EXPECT_EQ(card.seen, want);
}

// A drop list that copies into a field of the very buffer it reads (the rooming tab's package
// combo over FORFAIT copies into FOR:CODE_FORFAIT): reading its rows again keeps the value.
TEST(CardControls, DropListOverTheBufferItCopiesInto) {
  uitest::UiFixture f;
  Resa buf{};
  f.rt.names().bindRecord("RES", buf);
  Rows rows(buf);
  rows.rows = {resa(1, 0, "DBL"), resa(2, 0, "SGL"), resa(3, 0, "TPL")};
  Card card(f.rt);
  card.at(kForfait).use = "RES:NOM_CLIENT";
  BrowseList drop(card, kForfait, rows);
  drop.addColumn("Type", Var::of(buf.NOM_CLIENT));
  drop.setValueField(Var::of(buf.NOM_CLIENT));
  drop.refresh();
  buf.NOM_CLIENT = "SGL";
  f.ui.script("expect #20 SGL\ndrop #20\nexpect #20 SGL\nclose");
  card.run();
  EXPECT_EQ(core::trim(buf.NOM_CLIENT.view()), "SGL");
  EXPECT_EQ(buf.NUM_RESA, 2u);  // its record is the one in the buffer
}

// The totals of a list made while it fills (the card's amounts due and counters), and the
// window's refresh of every list at once.
class TotalsList : public BrowseList {
 public:
  TotalsList(ProcedureWindow& w, int control, RowSource& rows, Resa& buf)
      : BrowseList(w, control, rows), buf_(buf) {}
  unsigned long lineCount = 0, sum = 0;

 protected:
  void beforeRefill() override { counting_ = summing_ = 0; }
  void fillRow(Row&) override {
    ++counting_;
    summing_ += buf_.NUM_CHAMBRE;
  }
  void afterRefill() override { lineCount = counting_, sum = summing_; }

 private:
  Resa& buf_;
  unsigned long counting_ = 0, summing_ = 0;
};

TEST(CardControls, TotalsMadeWhileTheListsFill) {
  uitest::UiFixture f;
  Resa buf{};
  f.rt.names().bindRecord("RES", buf);
  Rows lines(buf), packages(buf);
  lines.rows = {resa(1, 10, "A"), resa(2, 20, "B")};
  packages.rows = {resa(1, 0, "DP")};
  Card card(f.rt);
  TotalsList charges(card, kForfait, lines, buf);
  charges.addColumn("Article", Var::of(buf.NOM_CLIENT));
  BrowseList combo(card, kType, packages);
  combo.addColumn("Forfait", Var::of(buf.NOM_CLIENT));
  card.refreshLists();
  EXPECT_EQ(charges.lineCount, 2u);
  EXPECT_EQ(charges.sum, 30u);
  lines.rows.push_back(resa(3, 5, "C"));
  packages.rows.push_back(resa(2, 0, "PC"));
  card.refreshLists(false);  // redisplayed only
  EXPECT_EQ(charges.lineCount, 2u);
  card.refreshLists();
  EXPECT_EQ(charges.lineCount, 3u);
  EXPECT_EQ(charges.sum, 35u);
  EXPECT_EQ(combo.count(), 2);
}

}  // namespace
}  // namespace platform::ui
