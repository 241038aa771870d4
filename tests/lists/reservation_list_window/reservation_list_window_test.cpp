// LISTE_DES_RESA driven headless: the fourteen tabs over the hotel of stays in every state,
// the filter texts against the tabs' rule, the period, the cards, and the cancel and the
// delete with their refusals.

#include <gtest/gtest.h>

#include "lists/invoicing/reservation_commands.h"
#include "lists/reservation_list/reservation_tabs.h"
#include "lists/reservation_list_window/list_window_fixture.h"
#include "platform/ui/filter.h"

namespace list_test {
namespace {

namespace rl = lists::reservation_list;
using platform::ui::Window;

std::vector<std::string> texts(const std::vector<uint32_t>& numbers) {
  std::vector<std::string> out;
  for (uint32_t n : numbers) out.push_back(std::to_string(n));
  return out;
}

TEST(ReservationListWindow, EachTabShowsItsRows) {
  ListWindowFixture f;
  f.ui.script("window LISTE_DES_RESA");
  f.ui.then([&](Window& w) {
    EXPECT_EQ(w.caption, "LISTE DES RESERVATIONS");
    EXPECT_EQ(w.at(21 + 1).text, "01/06/2026");  // LOCAL_DATE_DEBUT
    EXPECT_EQ(w.at(21 + 4).text, "15/06/2026");  // LOCAL_DATE_FIN
    EXPECT_EQ(f.ctx.g.DATE_DEBUT_RESA.v, day(2026, 6, 1));
    EXPECT_EQ(f.ctx.g.DATE_FIN_RESA.v, day(2026, 6, 15));
    const auto& row = w.at(20).list->rows.front().cells;
    EXPECT_EQ(row[0].text, "13");
    EXPECT_EQ(row[3].text, "FACT 710");
    EXPECT_EQ(row[5].text, "07/06/26");
  });
  for (int tab = 1; tab <= rl::kTabCount; ++tab) {
    if (tab == 10) f.ui.script("tab TAB10\npress \"Choix client facturation\"");
    else f.ui.script("tab TAB" + std::to_string(tab));
    f.ui.then([&, tab](Window& w) {
      SCOPED_TRACE(rl::resaTab(tab).caption);
      EXPECT_EQ(f.numbers(w), texts(expectedTabs()[static_cast<size_t>(tab - 1)]));
    });
  }
  f.ui.script("press BUTTON1");
  lists::LISTE_DES_RESA(f.lists);
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(f.calls, (std::vector<std::string>{"LISTE_CLIENTS"}));
  EXPECT_EQ(f.errors.currentProcedure(), "");
}

// The filter texts the printed lists name decide as the tabs' rule does, record by record.
TEST(ReservationListWindow, TheFilterTextsAgreeWithTheTabs) {
  ListWindowFixture f;
  auto& t = f.c.hotel.t();
  platform::tables::Date first{day(2026, 6, 1)}, last{day(2026, 6, 15)};
  platform::tables::ULong client{710};
  platform::ui::Names names;
  names.bindRecord("RES", t.RESA.rec);
  names.bindRecord("CLI", t.CLIENTS.rec);
  names.bind("LOCAL_DATE_DEBUT", first);
  names.bind("LOCAL_DATE_FIN", last);
  names.bind("GLOBAL_NUM_CLI", client);
  for (const auto& tab : rl::kResaTabs) {
    SCOPED_TRACE(tab.caption);
    platform::ui::Filter filter;
    ASSERT_TRUE(filter.compile(tab.filter, names)) << filter.error();
    int shown = 0;
    ASSERT_TRUE(t.RESA.setStart(-1));
    while (t.RESA.next()) {
      t.CLIENTS.clearBuffer();
      t.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(t.RESA.rec.NUM_CLIENT_FACT.v);
      if (!t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI)) t.CLIENTS.clearBuffer();
      const bool rule =
          rl::showsOn(tab.number, t.RESA.rec, t.CLIENTS.rec.PROF, {first, last, day(2026, 6, 15), client});
      EXPECT_EQ(filter.matches(), rule) << "reservation " << t.RESA.rec.NUM_RESA.v;
      shown += rule;
    }
    EXPECT_EQ(shown, static_cast<int>(expectedTabs()[static_cast<size_t>(tab.number - 1)].size()));
  }
}

TEST(ReservationListWindow, ThePeriodAndItsShortcuts) {
  ListWindowFixture f;
  auto period = [&](Window& w) { return w.at(22).text + " " + w.at(25).text; };
  f.ui.script("window LISTE_DES_RESA\nset LOCAL_DATE_FIN 30/05/2026");
  f.ui.then([&](Window& w) {
    EXPECT_EQ(period(w), "30/05/2026 30/05/2026");
    EXPECT_TRUE(f.numbers(w).empty());
  });
  f.ui.script("set LOCAL_DATE_DEBUT 02/06/2026");
  f.ui.then([&](Window& w) { EXPECT_EQ(period(w), "02/06/2026 02/06/2026"); });
  f.ui.script("press -15");
  f.ui.then([&](Window& w) {
    EXPECT_EQ(period(w), "31/05/2026 15/06/2026");
    EXPECT_EQ(f.ctx.g.DATE_DEBUT_RESA.v, day(2026, 5, 31));
  });
  f.ui.script("press BUTTON22");
  f.ui.then([&](Window& w) { EXPECT_EQ(period(w), "15/06/2026 15/06/2026"); });
  f.ui.script("press 15");
  f.ui.then([&](Window& w) { EXPECT_EQ(period(w), "15/06/2026 30/06/2026"); });
  f.ui.script("press Mois");
  f.ui.then([&](Window& w) {
    EXPECT_EQ(period(w), "01/06/2026 02/07/2026");
    EXPECT_EQ(f.numbers(w),
              (std::vector<std::string>{"13", "12", "11", "8", "7", "6", "5", "4", "3", "2", "1"}));
  });
  f.ui.script("press BUTTON1");
  lists::LISTE_DES_RESA(f.lists);
  EXPECT_TRUE(f.ui.done());
}

// Open takes a counter sale to its own card; new and "Caisse" hand over 0; a tab listing
// nothing opens, cancels and deletes nothing and asks no password.
TEST(ReservationListWindow, TheCards) {
  ListWindowFixture f;
  f.chosenClient = 0;
  f.ui.script(
      "window LISTE_DES_RESA\nchoose LIST 11\npress BUTTON3:3\n"  // 11, the counter sale
      "choose LIST 13\npress BUTTON3:3\n"
      "choose LIST 13\ndblclick LIST\nfocus LIST\nkey Enter\n"  // a row opened as by the button
      "press BUTTON3\npress Caisse\n"
      "tab TAB10\npress BUTTON3:3\npress BUTTON3:2\n"
      "tab TAB14\nchoose LIST 1\npress BUTTON1");
  f.ctx.g.GLOBAL_NUM_CHAMBRE = 14;
  lists::LISTE_DES_RESA(f.lists);
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(f.calls,
            (std::vector<std::string>{"FICHE_CAISSE 11", "FICHE_RESA 13", "FICHE_RESA 13", "FICHE_RESA 13",
                                      "FICHE_RESA 0", "FICHE_CAISSE 0"}));
  EXPECT_EQ(f.ctx.g.GLOBAL_NUM_CHAMBRE.v, 0u);
  EXPECT_EQ(f.ui.beeps(), 2);  // open and delete on the empty tab cannot act
}

TEST(ReservationListWindow, CancelAndDeleteWithTheirRefusals) {
  ListWindowFixture f;
  f.ui.script(
      "window LISTE_DES_RESA\ntab TAB14\n"
      // The transferred stay: said at once, no password asked.
      "choose LIST 9\npress ANNUL\nmessage OK\n"
      "press BUTTON3:2\nmessage OK\n"
      // A wrong password changes nothing; the right one cancels the stay in house.
      "choose LIST 5\npress ANNUL\nwindow CONFIRMER_PASSE_MANAGER\nset LOCAL_PASSE chef\npress Continuer\n"
      "message OK \"Mot de passe incorrect.\"\n"
      "press ANNUL\nwindow CONFIRMER_PASSE_MANAGER\nset LOCAL_PASSE Chef\npress Continuer\n"
      "tab TAB6");
  f.ui.then([&](Window& w) { EXPECT_EQ(f.numbers(w), (std::vector<std::string>{"6", "5"})); });
  // The principal 2 deleted with its member 3; a refused password first.
  f.ui.script(
      "tab TAB3\nchoose LIST 2\npress BUTTON3:2\nwindow CONFIRMER_PASSE_MANAGER\npress Continuer\n"
      "message OK \"Mot de passe incorrect.\"\n"
      "press BUTTON3:2\nwindow CONFIRMER_PASSE_MANAGER\nset LOCAL_PASSE Chef\npress Continuer\n"
      "tab TAB14");
  f.ui.then([&](Window& w) {
    EXPECT_EQ(f.numbers(w),
              (std::vector<std::string>{"13", "12", "11", "10", "9", "8", "7", "6", "5", "4", "1"}));
  });
  f.ui.script("press BUTTON1");
  lists::LISTE_DES_RESA(f.lists);
  EXPECT_TRUE(f.ui.done());
  std::vector<std::string> said;
  for (const auto& l : f.ui.log())
    if (l.find("transférée") != std::string::npos) said.push_back(l);
  EXPECT_EQ(said.size(), 2u);
  EXPECT_EQ(f.state(9), 3);
  EXPECT_EQ(f.state(5), 4);
  EXPECT_EQ(f.state(2), 255);
  EXPECT_EQ(f.state(3), 255);
  EXPECT_EQ(f.state(1), 3);
}

// "TRANSFERT EN GESTION" on "Facturées" and "Facturées PRO": the stays of the period leave the
// tab; the professional run leaves its invoice in GLOBAL_NUM_FAC.
TEST(ReservationListWindow, TheTransfersFromTheBilledTabs) {
  ListWindowFixture f(false);
  auto& h = f.c.hotel;
  h.addStay({.number = 1,
             .client = 700,
             .name = "SOCIETE ALPHA",
             .end = day(2026, 6, 14),
             .charges = {{.article = 101, .qty = 1, .amount = "70"}}});
  h.addStay({.number = 2,
             .room = 14,
             .client = 700,
             .name = "SOCIETE ALPHA",
             .end = day(2026, 6, 14),
             .charges = {{.article = 101, .qty = 1, .amount = "80"}}});
  h.addStay({.number = 3,
             .room = 15,
             .client = 500,
             .name = "MARTIN",
             .end = day(2026, 6, 12),
             .charges = {{.article = 101, .qty = 1, .amount = "60"}}});
  f.ui.script("window LISTE_DES_RESA\ntab TAB5");
  f.ui.then([&](Window& w) { EXPECT_EQ(f.numbers(w), (std::vector<std::string>{"2", "1"})); });
  f.ui.script(
      "press BUTTON28:2\nwindow CONFIRMER\npress Continuer\n"
      "window SELECTION_CLI_PRO\npress \"NOUVELLE FACTURE\"\nmessage OK \"TRANSFERT EN GESTION TERMINE !\"");
  f.ui.then([&](Window& w) {
    EXPECT_TRUE(f.numbers(w).empty());
    EXPECT_EQ(f.ctx.g.GLOBAL_NUM_FAC.v, 1u);
  });
  f.ui.script("tab TAB4");
  f.ui.then([&](Window& w) { EXPECT_EQ(f.numbers(w), (std::vector<std::string>{"3"})); });
  f.ui.script(
      "press BUTTON28\nwindow CONFIRMER\npress Continuer\nmessage OK \"TRANSFERT EN GESTION TERMINE !\"");
  f.ui.then([&](Window& w) { EXPECT_TRUE(f.numbers(w).empty()); });
  f.ui.script("press BUTTON1");
  lists::LISTE_DES_RESA(f.lists);
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(h.invoices().size(), 5u);  // invoice 1 with two lines, invoice 2 with one
  // The individual run leaves the professional client and invoice as they were.
  EXPECT_EQ(f.ctx.g.GLOBAL_NUM_CLI.v, 700u);
  EXPECT_EQ(f.ctx.g.GLOBAL_NUM_FAC.v, 1u);
}

}  // namespace
}  // namespace list_test
