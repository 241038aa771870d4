// SELECTION_RESA walked through the headless driver: the principal stays in house listed with
// their columns and colours, the typed locator, "Sélection", the second button, the close box
// and Esc; the caller's reservation found again in RESA's buffer afterwards.

#include "reservation/stay_chooser_window/stay_chooser_window.h"

#include "dialogs/dialog_fixture.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation::stay_chooser;
using platform::ui::Window;
using pricing_test::day;

class StayChooserWindow : public pricing_test::StayFixture {
 protected:
  StayChooserWindow() { defineStayChooser(d.ctx, t); }

  void reservation(uint32_t number, uint32_t room, unsigned state, const char* client,
                   bool depositReceived = false, uint32_t principal = 0) {
    stay(day(2026, 6, 10), 3, state);
    resa().NUM_RESA = number;
    resa().NUM_CHAMBRE = room;
    resa().NOM_CLIENT = client;
    resa().DATE_RESA = day(2026, 5, 20);
    resa().ARRHES_RECU = depositReceived ? 1 : 0;
    resa().NUM_RESA_PRINCIPALE = principal;
    storeResa();
  }
  // The standard hotel's stays: three principals in house (one with its deposit received), a
  // member in house, a confirmed and a billed reservation; RESA then stands on the confirmed
  // one, as a card's would, with a name typed but not yet written.
  void stays() {
    reservation(2, 15, 2, "DURAND", true);
    reservation(3, 16, 2, "PETIT", false, 2);  // a member of group 2
    reservation(4, 20, 3, "LEROY");            // billed
    reservation(12, 14, 2, "BERNARD");
    reservation(17, 30, 2, "MOREAU");
    reservation(1, 12, 1, "MARTIN");  // the caller's
    resa().NOM_CLIENT = "MARTIN-TYPED";
  }
  static std::vector<std::string> column(Window& w, int col) {
    std::vector<std::string> out;
    for (const auto& r : w.at(w.number("?List")).list->rows)
      out.emplace_back(platform::core::trim(r.cells[static_cast<size_t>(col)].text));
    return out;
  }
  // The caller's reservation is where the card left it: the buffer as typed, and a rewrite
  // goes to its own record.
  void callerFoundAgain() {
    EXPECT_EQ(resa().NUM_RESA, 1u);
    EXPECT_EQ(resa().NOM_CLIENT.str(), "MARTIN-TYPED");
    ASSERT_TRUE(t.RESA.put());
    for (auto [number, name] : {std::pair{1u, "MARTIN-TYPED"}, {17u, "MOREAU"}, {2u, "DURAND"}}) {
      t.RESA3.rec.NUM_RESA = number;
      ASSERT_TRUE(t.RESA3.get(t.RESA3.KeyNUM_RESA));
      EXPECT_EQ(t.RESA3.rec.NOM_CLIENT.str(), name) << number;
    }
  }

  dialogtest::DialogFixture d;
};

TEST_F(StayChooserWindow, ListsThePrincipalStaysInHouseAndAnswersTheRowSelected) {
  stays();
  d.ui.script("window SELECTION_RESA\n");
  d.ui.then([&](Window& w) {
    EXPECT_EQ(w.caption, "LISTE DES RESERVATIONS");
    EXPECT_EQ(w.background, "Fond5.gif");
    const auto& list = *w.at(w.number("?List")).list;
    std::vector<std::string> headings, groups;
    for (const auto& c : list.columns) headings.push_back(c.heading), groups.push_back(c.group);
    EXPECT_EQ(headings,
              (std::vector<std::string>{"N°RESA", "CHAMBRE", "CLIENT", "DATE RESA", "DEBUT", "FIN"}));
    EXPECT_EQ(groups, (std::vector<std::string>{"", "", "", "", "SEJOUR", "SEJOUR"}));
    EXPECT_EQ(column(w, 0), (std::vector<std::string>{"17", "12", "2"}));
    EXPECT_EQ(column(w, 1), (std::vector<std::string>{"30", "14", "15"}));
    EXPECT_EQ(column(w, 2), (std::vector<std::string>{"MOREAU", "BERNARD", "DURAND"}));
    EXPECT_EQ(column(w, 3)[0], "20/05/2026");
    EXPECT_EQ(column(w, 4)[0], "10/06/2026");
    EXPECT_EQ(column(w, 5)[0], "13/06/2026");
    // The deposit received shows on the number alone, yellow on green.
    const auto& paid = list.rows[2].cells;
    EXPECT_EQ(paid[0].textColor, 0x00FFFF);
    EXPECT_EQ(paid[0].background, 0x008000);
    EXPECT_EQ(paid[0].selectedText, 0x80FFFF);
    EXPECT_EQ(paid[0].selectedBackground, static_cast<platform::ui::Color>(0x80080500u));
    EXPECT_EQ(paid[1].background, platform::ui::kDefaultColor);
    EXPECT_EQ(list.rows[0].cells[0].background, platform::ui::kDefaultColor);
  });
  d.ui.script("choose ?List BERNARD\npress &Sélection\n");
  d.ctx.call("SELECTION_RESA");
  EXPECT_TRUE(d.ui.done());
  EXPECT_EQ(d.ctx.g.GLOBAL_RESA_CHOISIE, 12u);
  callerFoundAgain();
}

// The locator finds a number as it is typed; a double click takes the row.
TEST_F(StayChooserWindow, TheTypedNumberFindsItsRow) {
  stays();
  d.ui.script("window SELECTION_RESA\nfocus ?List\nkey 1\n");
  d.ui.then([&](Window& w) { EXPECT_EQ(w.at(w.number("?List")).list->selected, 0); });
  d.ui.script("key 2\n");
  d.ui.then([&](Window& w) { EXPECT_EQ(w.at(w.number("?List")).list->selected, 1); });
  d.ui.script("dblclick ?List\n");
  d.ctx.call("SELECTION_RESA");
  EXPECT_TRUE(d.ui.done());
  EXPECT_EQ(d.ctx.g.GLOBAL_RESA_CHOISIE, 12u);
}

// Any way out but "Sélection" answers no reservation, and the caller stands where it stood.
TEST_F(StayChooserWindow, TheSecondButtonTheCloseBoxAndEscChooseNothing) {
  stays();
  for (const char* out : {"press ?Close", "close", "key Esc"}) {
    SCOPED_TRACE(out);
    d.ctx.g.GLOBAL_RESA_CHOISIE = 99;  // left by an earlier choice
    d.ui.script(std::string("window SELECTION_RESA\nchoose ?List DURAND\n") + out + "\n");
    d.ctx.call("SELECTION_RESA");
    EXPECT_TRUE(d.ui.done());
    EXPECT_EQ(d.ctx.g.GLOBAL_RESA_CHOISIE, 0u);
    callerFoundAgain();
  }
}

// With no stay in house, "Sélection" has nothing to take: a beep, and the chooser stays open.
TEST_F(StayChooserWindow, AnEmptyListOffersNothingToSelect) {
  reservation(1, 12, 1, "MARTIN");
  d.ui.script("window SELECTION_RESA\npress &Sélection\nwindow SELECTION_RESA\npress ?Close\n");
  d.ctx.call("SELECTION_RESA");
  EXPECT_TRUE(d.ui.done());
  EXPECT_EQ(d.ui.beeps(), 1);
  EXPECT_EQ(d.ctx.g.GLOBAL_RESA_CHOISIE, 0u);
  EXPECT_EQ(resa().NUM_RESA, 1u);
}

}  // namespace
