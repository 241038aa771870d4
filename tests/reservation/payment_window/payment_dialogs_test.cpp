// The payment dialogs walked through the headless driver, and the payment row the card adds.

#include "reservation/payment_window/payment_dialogs.h"

#include "dialogs/dialog_fixture.h"
#include "reservation/billing/payments.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using platform::ui::Window;
using pricing_test::day;
using pricing_test::dec;

class PaymentDialogs : public pricing_test::StayFixture {
 protected:
  PaymentDialogs() {
    // The numbers 3, 1, 7 are out of order, so buttons ?R1 to ?R3 can be seen to follow storage
    // and not NUM_MODE: ?R2 answers 1 and ?R3 answers 7.
    for (auto [n, name] : {std::pair{3, "ESPECES"}, {1, "CARTE BANCAIRE"}, {7, "CHEQUE"}}) {
      t.MODEREGL.clearBuffer();
      t.MODEREGL.rec.NUM_MODE = n;
      t.MODEREGL.rec.DESIGNATION = name;
      EXPECT_TRUE(t.MODEREGL.add());
    }
  }
  dialogtest::DialogFixture d;
};

TEST_F(PaymentDialogs, ModesInStoredOrderAndTheAnswers) {
  struct Case {
    bool extras;
    const char* script;
    int mode;
    const char* amount;
  };
  // Each row gives the script, then the mode and amount left in the globals. The debtor button,
  // closing and Esc all end in mode 0, while the 80.00 set beforehand stays unless the field is
  // typed over, as with 35,50.
  const Case cases[] = {
      {false, "press ?R2", 1, "80.00"},
      {false, "set GLOBAL_MONTANT_REGL 35,50\npress ?R1", 3, "35.50"},
      {false, "press \"Client Débiteur\"", 0, "80.00"},
      {false, "close", 0, "80.00"},
      {true, "press ?R3", 7, "80.00"},
      {true, "key Esc", 0, "80.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    d.ctx.g.GLOBAL_MONTANT_REGL = dec("80");
    // Mode 9 belongs to no stored row, so a result of 0 shows that the dialog wrote it and did not
    // just leave the old value.
    d.ctx.g.GLOBAL_MODE_REGL = 9;
    d.ui.script(c.extras ? "window SELECTION_REGLEMENT_EXTRA" : "window SELECTION_REGLEMENT");
    d.ui.then([&](Window& w) {
      EXPECT_EQ(w.caption, c.extras ? "Règlement EXTRA" : "Règlement");
      EXPECT_EQ(w.find("?R1")->text, "ESPECES");
      EXPECT_EQ(w.find("?R3")->text, "CHEQUE");
      // Three modes are stored, so the fourth and fifth buttons have nothing to offer.
      EXPECT_TRUE(w.find("?R4")->disabled);
      EXPECT_TRUE(w.find("?R5")->disabled);
      EXPECT_EQ(w.find("?R5")->number, c.extras ? 10 : 16);
    });
    d.ui.script(c.script);
    if (c.extras) reservation::SELECTION_REGLEMENT_EXTRA(d.ctx, t);
    else reservation::SELECTION_REGLEMENT(d.ctx, t);
    EXPECT_TRUE(d.ui.done());
    EXPECT_EQ(d.ctx.g.GLOBAL_MODE_REGL, c.mode);
    EXPECT_EQ(d.ctx.g.GLOBAL_MONTANT_REGL.value(), dec(c.amount));
  }
}

// The answer holds one byte: a mode numbered 300 is offered on no button that could answer it,
// least of all as the debtor account (300 kept in one byte is 44, and 256 would be 0).
TEST_F(PaymentDialogs, AModeNumberedAbove255CannotBeChosen) {
  // Added after the three modes of the fixture, these two fall on ?R4 and ?R5.
  for (int n : {256, 300}) {
    t.MODEREGL.clearBuffer();
    t.MODEREGL.rec.NUM_MODE = n;
    t.MODEREGL.rec.DESIGNATION = n == 256 ? "VIREMENT" : "AVOIR";
    ASSERT_TRUE(t.MODEREGL.add());
  }
  d.ui.script("window SELECTION_REGLEMENT");
  d.ui.then([&](Window& w) {
    for (const char* name : {"?R4", "?R5"}) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(w.find(name)->disabled);
      EXPECT_EQ(w.find(name)->tooltip, reservation::billing::kModeOutOfRange);
    }
    EXPECT_EQ(w.find("?R4")->text, "VIREMENT");
    EXPECT_FALSE(w.find("?R3")->disabled);
  });
  d.ui.script("press ?R3");
  reservation::SELECTION_REGLEMENT(d.ctx, t);
  EXPECT_TRUE(d.ui.done());
  EXPECT_EQ(d.ctx.g.GLOBAL_MODE_REGL, 7);
}

TEST_F(PaymentDialogs, WhichPartIsPaid) {
  // Closing leaves the 5 set before the call, so a caller can tell it from the answers 1 and 0.
  for (auto [script, answer] : {std::pair{"press \"DE BASE\"", 1}, {"press d'EXTRA", 0}, {"close", 5}}) {
    d.ctx.g.GLOBAL_CONFIRME = 5;
    d.ui.script(std::string("window CONFIRMER_REGLEMENT\nexpect #7 \"Règler la facture...\"\n") + script);
    reservation::CONFIRMER_REGLEMENT(d.ctx);
    EXPECT_TRUE(d.ui.done());
    EXPECT_EQ(d.ctx.g.GLOBAL_CONFIRME, answer) << script;
  }
}

TEST_F(PaymentDialogs, PaymentRowsTakeTheNewestNumber) {
  hotel();
  stay(day(2026, 6, 10), 2, 2);
  // The billing client set here is the one expected in NUM_CLI of the rows.
  t.RESA.rec.NUM_CLIENT_FACT = 500;
  using reservation::billing::AJOUTE_REGLEMENT;
  const auto mode = reservation::billing::findPaymentMode(t, 7);
  ASSERT_TRUE(mode);
  EXPECT_FALSE(reservation::billing::findPaymentMode(t, 8));
  // The third value ends up in EXTRA, 0 for the first row and 1 for the second.
  ASSERT_TRUE(AJOUTE_REGLEMENT(t, {*mode, dec("50"), false}));
  ASSERT_TRUE(AJOUTE_REGLEMENT(t, {*mode, dec("20.10"), true}));
  auto& g = t.PRE_REGL2;
  // set() positions on the reservation's rows and each next() reads one, so the two payments come
  // back in the order they were added.
  g.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
  ASSERT_TRUE(g.set(g.KeyNUM_RESA));
  ASSERT_TRUE(g.next());
  EXPECT_EQ(g.rec.NUM_REG, 1);
  EXPECT_EQ(g.rec.NUM_CLI, 500);
  EXPECT_EQ(g.rec.LABEL_FAC.str(), std::to_string(t.RESA.rec.NUM_RESA.v));
  EXPECT_EQ(g.rec.DATE, platform::core::today());
  EXPECT_EQ(g.rec.DESI_REG.str(), "CHEQUE");
  EXPECT_EQ(g.rec.MONTANT_DU.value(), dec("50"));
  EXPECT_EQ(g.rec.MONTANT_RECU.value(), dec("50"));
  EXPECT_EQ(g.rec.EXTRA, 0);
  ASSERT_TRUE(g.next());
  EXPECT_EQ(g.rec.NUM_REG, 1);
  EXPECT_EQ(g.rec.EXTRA, 1);
}

}  // namespace
