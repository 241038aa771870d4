// LISTE_DES_ARRHES driven headless: the tabs, "RECU" through the payment dialog, "NON RECU",
// the date of tab 3, the two invoice commands, "VOIR RESA" and the delete with its refusals.

#include "lists/deposits_window/deposits_window.h"

#include <gtest/gtest.h>

#include "dialogs/dialog_fixture.h"
#include "lists/invoicing/case_hotel.h"

namespace deposits_test {
namespace {

using invoicing_test::day;
using invoicing_test::dec;
using platform::ui::Window;

// A hotel with four reservations, and a context in which the reservation form and the payment
// dialog are replaced by lambdas that log to calls. Those lambdas hold this, so the fixture must
// stay where it was built.
struct DepositsFixture {
  DepositsFixture() {
    auto& r = c.hotel.t().RESA;
    struct D {
      const char* amount;
      int32_t deadline;
      uint8_t received, state;
      uint8_t transferred;
    };
    const D list[] = {
        {"100", day(2026, 6, 10), 0, 0, 0},  // 1 overdue
        {"150", 0, 0, 1, 0},                 // 2 awaited
        {"80", day(2026, 6, 1), 0, 2, 1},    // 3 overdue, transferred
        {"40", 0, 1, 1, 0},                  // 4 received
    };
    uint32_t n = 0;
    for (const D& d : list) {
      r.clearBuffer();
      r.rec.NUM_RESA = ++n;
      // Only reservation 1 gets a room; it is the one TheDepositInvoiced bills.
      r.rec.NUM_CHAMBRE = n == 1 ? 12 : 0;
      r.rec.NUM_CLIENT_FACT = 500;
      r.rec.NOM_CLIENT_FACT = "MARTIN";
      r.rec.DATE_RESA = day(2026, 6, 1);
      r.rec.MONTANT_ARRHES = dec(d.amount);
      r.rec.DATE_LIMITE_ARRHES = d.deadline;
      r.rec.ARRHES_RECU = d.received;
      r.rec.ETAT = d.state;
      r.rec.TRANSFERT = d.transferred;
      r.add();
    }
    errors.initialize();
    ctx.passwords = &passwords;
    passwords.manager = "Chef";
    ctx.define("FICHE_RESA",
               [this] { calls.push_back("FICHE_RESA " + std::to_string(ctx.g.GLOBAL_NUM_RESA.v)); });
    // The payment dialog: the amount seen, then the one set and the mode chosen.
    ctx.define("SELECTION_REGLEMENT", [this] {
      // Logged before the amount is overwritten, so calls shows what the window proposed and not
      // what the test chose.
      calls.push_back("SELECTION_REGLEMENT " + ctx.g.GLOBAL_MONTANT_REGL.value().toString(2));
      ctx.g.GLOBAL_MONTANT_REGL = dec(amount);
      ctx.g.GLOBAL_MODE_REGL = mode;
    });
  }
  std::vector<std::string> numbers(Window& w) {
    std::vector<std::string> out;
    for (const auto& r : w.at(10).list->rows) out.emplace_back(platform::core::trim(r.cells[0].text));
    return out;
  }
  // Returns a copy, so a record held by a test does not change when another one is read.
  data::ResaRecord resa(uint32_t n) {
    auto& r = c.hotel.t().RESA2;
    r.clearBuffer();
    r.rec.NUM_RESA = n;
    // The number was put in the buffer as the search key. Without this clearing, a deleted
    // reservation would come back carrying the number asked for; with it, NUM_RESA is 0.
    if (!r.get(r.KeyNUM_RESA)) r.clearBuffer();
    return r.rec;
  }

  // Members are built in this order, and the later ones refer to the earlier: ui takes the clock
  // of c, ctx takes ui and errors, lists takes ctx and the tables.
  invoicing_test::CaseHotel c;
  platform::core::ErrorManager errors;
  platform::ui::headless::HeadlessBackend ui{&c.clock};
  hotel::Context ctx{ui, errors, c.clock};
  dialogtest::MemoryPasswords passwords;
  lists::ListsContext lists{ctx, c.hotel.t(), nullptr};
  std::vector<std::string> calls;
  // What the payment dialog answers. Both are read when it opens, so a test sets them before it
  // runs the window.
  const char* amount = "0";
  uint8_t mode = 0;
};

using S = std::vector<std::string>;

TEST(DepositsWindow, ReceivedTakenBackAndTheDateOfTab3) {
  DepositsFixture f;
  f.amount = "120";
  f.mode = 1;
  f.ui.script("window LISTE_DES_ARRHES");
  f.ui.then([&](Window& w) {
    EXPECT_EQ(w.caption, "LISTE DES ARRHES");
    // Highest number first. Reservation 3 is listed although transferred; 4 is missing because its
    // deposit is received.
    EXPECT_EQ(f.numbers(w), (S{"3", "2", "1"}));
    EXPECT_EQ(w.at(10).list->rows.back().cells[7].text, "100.00");
    EXPECT_EQ(f.ctx.g.DATE_ARRHES_RECU.v, day(2026, 5, 15));
  });
  f.ui.script("tab TAB2");
  // Deadlines of 1 and 10 June are past on the 15th; reservation 2 has none.
  f.ui.then([&](Window& w) { EXPECT_EQ(f.numbers(w), (S{"3", "1"})); });
  f.ui.script("tab TAB1\nchoose LIST 2\npress RECU");
  f.ui.then([&](Window& w) { EXPECT_EQ(f.numbers(w), (S{"3", "1"})); });
  f.ui.script("tab TAB3");
  f.ui.then([&](Window& w) { EXPECT_EQ(f.numbers(w), (S{"4", "2"})); });
  // A date after the reservations were taken empties the tab; "NON RECU" takes 4 back.
  f.ui.script("set LOCAL_DATE 02/06/2026");
  f.ui.then([&](Window& w) { EXPECT_TRUE(f.numbers(w).empty()); });
  // The reservations were taken on 1 June, so that date itself still includes them. "choose LIST
  // 4" names the reservation and not a row, as the tab has just two.
  f.ui.script("set LOCAL_DATE 01/06/2026\nchoose LIST 4\npress \"NON RECU\"");
  f.ui.then([&](Window& w) { EXPECT_EQ(f.numbers(w), (S{"2"})); });
  f.ui.script("press BUTTON4");
  lists::LISTE_DES_ARRHES(f.lists);
  EXPECT_TRUE(f.ui.done());
  // The dialog is offered the stored 150.00, and the 120 it answers is what gets saved. "NON RECU"
  // opens no dialog.
  EXPECT_EQ(f.calls, (S{"SELECTION_REGLEMENT 150.00"}));
  const auto two = f.resa(2);
  EXPECT_EQ(two.ARRHES_RECU, 1);
  EXPECT_EQ(two.MONTANT_ARRHES.value().toString(2), "120.00");
  EXPECT_EQ(two.MODE_REGL.str(), "ESPECES");
  // The single row comes from "RECU" on 2; reservation 4 was entered as received without any
  // payment row.
  EXPECT_EQ(f.c.hotel.t().PRE_REGL.records(), 1);
  EXPECT_EQ(f.resa(4).ARRHES_RECU, 0);
  EXPECT_EQ(f.errors.currentProcedure(), "");
}

// "Facturer et conserver les arrhes" on the overdue deposit: confirmed, the payment dialog, the
// invoice, the message after a beep; the reservation on tab 4, billed, its room to be cleaned.
TEST(DepositsWindow, TheDepositInvoiced) {
  DepositsFixture f;
  f.amount = "90";
  f.mode = 2;
  // This command offers the dialog whatever amount the global holds, hence 33.00 in calls and not
  // the deposit's 100.
  f.ctx.g.GLOBAL_MONTANT_REGL = dec("33");
  // The first confirmation is cancelled. One logged dialog call in total shows that cancelling
  // stops before the payment.
  f.ui.script(
      "window LISTE_DES_ARRHES\ntab TAB2\nchoose LIST 1\npress \"Facturer et conserver les arrhes\"\n"
      "window CONFIRMER\npress Annuler\n"
      "press \"Facturer et conserver les arrhes\"\nwindow CONFIRMER\npress Continuer\n"
      "message OK \"TRANSFERT EN GESTION TERMINE !\"");
  f.ui.then([&](Window& w) { EXPECT_EQ(f.numbers(w), (S{"3"})); });
  f.ui.script("tab TAB4");
  f.ui.then([&](Window& w) { EXPECT_EQ(f.numbers(w), (S{"1"})); });
  f.ui.script("press BUTTON4");
  lists::LISTE_DES_ARRHES(f.lists);
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(f.calls, (S{"SELECTION_REGLEMENT 33.00"}));
  const auto one = f.resa(1);
  EXPECT_EQ(one.ETAT, 3);
  EXPECT_EQ(one.ARRHES_CONSERVE, 1);
  EXPECT_EQ(one.MONTANT_ARRHES.value().toString(2), "90.00");
  // The text must begin with this reference, made from the clock's year and invoice number 1, the
  // hotel having no invoice yet.
  EXPECT_EQ(f.c.hotel.stay(1).find("ref FAH2026-1"), 0u) << f.c.hotel.stay(1);
  const auto books = f.c.hotel.invoices();
  ASSERT_FALSE(books.empty());
  // The invoice is for the 90 set in the dialog, neither the stored 100 nor the proposed 33.
  EXPECT_NE(books[0].find("ttc 90.00000000"), std::string::npos) << books[0];
}

TEST(DepositsWindow, ViewAndDeleteWithTheirRefusals) {
  DepositsFixture f;
  // After the wrong password the delete is pressed again without a new choice, so reservation 2
  // has to stay selected through the refusal.
  f.ui.script(
      "window LISTE_DES_ARRHES\nchoose LIST 2\npress \"VOIR RESA\"\n"
      // The transferred reservation is kept, said before any password.
      "choose LIST 3\npress BUTTON3:2\nmessage OK\n"
      "choose LIST 2\npress BUTTON3:2\nwindow CONFIRMER_PASSE_MANAGER\nset LOCAL_PASSE x\npress Continuer\n"
      "message OK \"Mot de passe incorrect.\"\n"
      "press BUTTON3:2\nwindow CONFIRMER_PASSE_MANAGER\nset LOCAL_PASSE Chef\npress Continuer");
  f.ui.then([&](Window& w) { EXPECT_EQ(f.numbers(w), (S{"3", "1"})); });
  f.ui.script("press BUTTON4");
  lists::LISTE_DES_ARRHES(f.lists);
  EXPECT_TRUE(f.ui.done());
  EXPECT_EQ(f.calls, (S{"FICHE_RESA 2"}));
  // 0 is what resa() gives for a number it cannot find.
  EXPECT_EQ(f.resa(2).NUM_RESA, 0u);
  EXPECT_EQ(f.resa(3).NUM_RESA, 3u);
}

}  // namespace
}  // namespace deposits_test
