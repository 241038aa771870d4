// The assignment windows walked through the headless driver: a rooming list of three lines
// given its rooms one by one, and two rooms created at once.

#include "reservation/group_window/group_windows.h"

#include "dialogs/dialog_fixture.h"
#include "reservation/card/scripted_card.h"
#include "reservation/card/stay_totals.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation;
using namespace reservation::group;
using platform::ui::Window;
using pricing_test::day;

// Card whose hand-overs open the real assignment windows on the fixture's tables, so a test covers
// the path from the card's call to the stored members. The fixed answer 3 to askMultiplier gives
// the first test its three lines.
class Host : public reservation_test::ScriptedCard<GroupHost> {
 public:
  Host(hotel::Context& ctx, data::Tables& t) : ctx_(ctx), t_(t) {}
  CardState& card() override { return state; }
  uint32_t askMultiplier() override { return 3; }
  void runAffectation(const HandOver& g) override { AFFECTATION(ctx_, t_, g); }
  void runAffectationDirecte(const HandOver& g) override { AFFECTATION_DIRECTE(ctx_, t_, g); }
  void showMemberForSupplements() override {}

 private:
  hotel::Context& ctx_;
  data::Tables& t_;
};

class GroupWindows : public pricing_test::StayFixture {
 protected:
  GroupWindows() : host(d.ctx, t) {
    hotel();
    setToday(day(2026, 6, 1));
    stay(day(2026, 6, 10), 3, 1);
    resa().NOM_CLIENT = "VOYAGES DUPONT";
    storeResa();
    // Room 16 is taken over the stay by another reservation.
    const auto principal = t.RESA.rec;
    // The copy in principal is needed because stay() and the two assignments below reuse the same
    // record buffer. Reservation 9 holds room 16 for the night of 11 June, inside the principal's
    // nights of 10, 11 and 12 June.
    stay(day(2026, 6, 11), 1, 1);
    resa().NUM_RESA = 9;
    resa().NUM_CHAMBRE = 16;
    EXPECT_TRUE(t.RESA.add());
    t.RESA.rec = principal;
    EXPECT_TRUE(t.RESA.get(t.RESA.KeyNUM_RESA));
  }
  static std::vector<std::string> column(Window& w, const char* list, int col) {
    std::vector<std::string> out;
    for (const auto& r : w.at(w.number(list)).list->rows)
      out.emplace_back(platform::core::trim(r.cells[col].text));
    return out;
  }
  // Rooms and adults of the members in key order: set() positions on principal 1 and next() reads
  // on until the number changes, so an empty result means no members.
  std::vector<std::pair<uint32_t, uint8_t>> members() {
    std::vector<std::pair<uint32_t, uint8_t>> out;
    auto& r2 = t.RESA2;
    r2.clearBuffer();
    r2.rec.NUM_RESA_PRINCIPALE = 1;
    if (r2.set(r2.KeyNUM_RESA_PRINCIPALE))
      while (r2.next() && r2.rec.NUM_RESA_PRINCIPALE == 1)
        out.emplace_back(r2.rec.NUM_CHAMBRE, r2.rec.NB_ADULTES);
    return out;
  }
  using Rows = std::vector<std::string>;
  // Declared before host: members are built in this order, and host is handed d.ctx.
  dialogtest::DialogFixture d;
  Host host;
};

TEST_F(GroupWindows, ThreeLinesGivenTheirRoomsInAffectation) {
  // Script lines and checks are queued here and run in this order once creerClientsIdentiques
  // opens the window; done() at the end proves that none is left over.
  d.ui.script("window AFFECTATION\n");
  d.ui.then([&](Window& w) {
    EXPECT_EQ(w.caption, "Affectation");
    EXPECT_EQ(column(w, "?Groupe", 0), (Rows{"VOYAGES DUPONT", "VOYAGES DUPONT", "VOYAGES DUPONT"}));
    EXPECT_EQ(column(w, "?Chambres", 0), Rows{});  // no type chosen yet
  });
  d.ui.script("set TYPE_CH DBL\n");
  // 12 is the principal's own room, 16 is taken.
  d.ui.then([&](Window& w) { EXPECT_EQ(column(w, "?Chambres", 0), (Rows{"15"})); });
  d.ui.script("press ?Affecter\n");
  d.ui.then([&](Window& w) {
    EXPECT_EQ(column(w, "?Groupe", 0).size(), 2u);
    EXPECT_EQ(column(w, "?Chambres", 0), Rows{});
  });
  // The first press finds no type chosen and no room listed, so it gives nothing; had it used up a
  // line, the three members at the end could not be 15, 14 and 20.
  d.ui.script("press ?Affecter\nset TYPE_CH SGL\n");
  d.ui.then([&](Window& w) { EXPECT_EQ(column(w, "?Chambres", 0), (Rows{"14"})); });
  d.ui.script("press ?Affecter\nset TYPE_CH SEM\npress ?Affecter\n");
  d.ui.then([&](Window& w) { EXPECT_EQ(column(w, "?Groupe", 0), Rows{}); });  // every line has its room
  d.ui.script("press ?Fermer\n");
  EXPECT_EQ(creerClientsIdentiques(t, host), GroupEnd::Done);
  EXPECT_TRUE(d.ui.done());
  EXPECT_EQ(members(), (std::vector<std::pair<uint32_t, uint8_t>>{{15, 2}, {14, 2}, {20, 2}}));
}

TEST_F(GroupWindows, RoomsTickedInAffectationDirecteGiveTheirLinesAndMembers) {
  d.ui.script("window AFFECTATION_DIRECTE\n");
  d.ui.then([&](Window& w) { EXPECT_EQ(column(w, "?Chambres", 1), (Rows{"14", "15", "20", "30"})); });
  // 30 is ticked before 14, and 15 is ticked and then unticked by its second double click.
  d.ui.script(
      "choose ?Chambres 30\ndblclick ?Chambres\n"
      "choose ?Chambres 14\ndblclick ?Chambres\n"
      "choose ?Chambres 15\ndblclick ?Chambres\ndblclick ?Chambres\n");
  d.ui.then([&](Window& w) {
    const auto& rows = w.at(w.number("?Chambres")).list->rows;
    std::vector<int> marks;
    for (const auto& r : rows) marks.push_back(r.cells[0].icon);
    // Marks follow the rows 14, 15, 20, 30, so 14 and 30 are left.
    EXPECT_EQ(marks, (std::vector<int>{1, 0, 0, 1}));
  });
  d.ui.script("press ?Creer\n");
  EXPECT_EQ(creerChambres(t, host), GroupEnd::Done);
  EXPECT_TRUE(d.ui.done());
  // Members come in list order, not in the order of ticking, and with 0 adults.
  EXPECT_EQ(members(), (std::vector<std::pair<uint32_t, uint8_t>>{{14, 0}, {30, 0}}));
}

}  // namespace
