// The departure and the bill-to over a small hotel, with a card that answers as scripted.

#include "reservation/departure/departure.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <string>

#include "data/globals.h"
#include "data/settings_record.h"
#include "platform/tables/transaction.h"
#include "reservation/billing/payments.h"
#include "reservation/card/stay_totals.h"
#include "reservation/card/stored_record.h"
#include "reservation/card/validation.h"
#include "reservation/departure/prints.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation;
using platform::core::Decimal;
using pricing_test::day;
using pricing_test::dec;
using pricing_test::Line;
using pricing_test::StayFixture;

class ScriptedCard : public DepartureHost {
 public:
  explicit ScriptedCard(data::Tables& t) : t_(t) {}
  // PricingHost
  void warn(std::string_view text) override { said.emplace_back(text); }
  void refresh() override { ++refreshes; }
  StayBalances balances() override { return balancesOf(state); }
  void scrollChargesToEnd() override {}
  // CardHost
  void beep() override { ++beeps; }
  void message(std::string_view text) override { said.emplace_back(text); }
  bool confirm() override { return next(confirms, true); }
  bool confirmManagerPassword() override { return true; }
  void markMissing(std::string_view) override {}
  void showTab(int) override {}
  void close() override {}
  // DepartureHost
  CardState& card() override { return state; }
  bool askSameBillingClient() override { return true; }
  bool askEarlyDeparture() override {
    ++earlyQuestions;
    return next(early, false);
  }
  void showSupplementsToBill() override { said.emplace_back("FACTURER LES SUPPLEMENTS !"); }
  void enableBilling(bool on) override { billingEnabled = on; }
  void disableInHouseState() override { inHouseDisabled = true; }
  bool choosePart(bool previous) override {
    ++partQuestions;
    return next(parts, previous);
  }
  PaymentChoice selectPayment(bool extras, const Decimal& preset) override {
    presets.push_back({extras, preset});
    if (payments.empty()) return {};
    PaymentChoice p = payments.front();
    payments.pop_front();
    if (p.amount.isZero() && p.mode != 0) p.amount = preset;
    return p;
  }
  uint32_t chooseStayToBillTo() override { return billTo; }
  billing::PrintOutcome printInvoice(const billing::InvoiceSheet& sheet,
                                     const billing::InvoiceForm&) override {
    printed.push_back(sheet);
    return printerWorks ? billing::PrintOutcome::Printed : billing::PrintOutcome::Failed;
  }

  CardState state{};
  std::deque<bool> confirms, early, parts;
  std::deque<PaymentChoice> payments;  // mode 0: the debtor account; amount 0: the preset
  std::vector<std::pair<bool, Decimal>> presets;
  std::vector<billing::InvoiceSheet> printed;
  std::vector<std::string> said;
  uint32_t billTo = 0;
  bool printerWorks = true, billingEnabled = false, inHouseDisabled = false;
  int beeps = 0, refreshes = 0, earlyQuestions = 0, partQuestions = 0;

 private:
  template <class T>
  static T next(std::deque<T>& q, T otherwise) {
    if (q.empty()) return otherwise;
    T v = q.front();
    q.pop_front();
    return v;
  }
  data::Tables& t_;
};

class Departure : public StayFixture {
 protected:
  Departure() : host(t) {
    hotel();
    EXPECT_TRUE(t.HOTEL2.open());
    t.HOTEL2.clearBuffer();
    EXPECT_TRUE(t.HOTEL2.add());
    for (auto [n, name] : {std::pair{1, "ESPECES"}, {2, "CARTE BANCAIRE"}}) {
      t.MODEREGL.clearBuffer();
      t.MODEREGL.rec.NUM_MODE = n;
      t.MODEREGL.rec.DESIGNATION = name;
      EXPECT_TRUE(t.MODEREGL.add());
    }
    setToday(day(2026, 6, 13));
    stay(day(2026, 6, 10), 3, 2);
    t.RESA.rec.NUM_CLIENT_FACT = 500;
    t.RESA.rec.NOM_CLIENT_FACT = "MARTIN";
    storeResa();
    chargeLine(101, 3, "240.00", "N");
    host.state.TITRE_CLIENT = "M.";
    refreshTotals(t, host);
  }
  data::ResaRecord stored() {
    t.RESA2.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
    EXPECT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA));
    return t.RESA2.rec;
  }
  std::vector<std::pair<std::string, bool>> paymentRows(uint32_t resa) {
    std::vector<std::pair<std::string, bool>> rows;
    auto& g = t.PRE_REGL2;
    g.rec.NUM_RESA = resa;
    if (g.set(g.KeyNUM_RESA))
      while (g.next() && g.rec.NUM_RESA == resa)
        rows.emplace_back(g.rec.MONTANT_RECU.value().toString(2), g.rec.EXTRA != 0);
    return rows;
  }
  // Stay 2 in room 15, a copy of the stay: the one a bill-to bills to.
  bool addPayer() {
    auto& payer = t.RESA2;
    payer.rec = t.RESA.rec;
    payer.rec.NUM_RESA = 2;
    payer.rec.NUM_CHAMBRE = 15;
    return payer.add();
  }
  // A payment row in cash of the stay in RESA's buffer, built field by field.
  bool cashPayment(const char* amount) {
    reservation::billing::NewPayment p;
    p.mode.number = 1;
    p.mode.designation = "ESPECES";
    p.amount = dec(amount);
    return reservation::billing::AJOUTE_REGLEMENT(t, p);
  }
  ScriptedCard host;
};

TEST_F(Departure, OnTheDayPaidAtOnceAndPrinted) {
  t.HOTEL.rec.T_CAISSE = 1;
  host.payments = {{2, {}}};
  ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
  EXPECT_EQ(host.earlyQuestions, 0);
  const auto r = stored();
  EXPECT_EQ(r.ETAT, 3);
  EXPECT_EQ(r.REF_FACTURE.str(), "FAH26-1");
  EXPECT_EQ(r.MT_DU.value(), dec("240.00"));
  EXPECT_EQ(r.MT_RECU.value(), dec("240.00"));
  EXPECT_TRUE(r.MT_SOLDE.isZero());
  EXPECT_EQ(r.NB_ADULTES, 2);
  EXPECT_EQ(paymentRows(1), (std::vector<std::pair<std::string, bool>>{{"240.00", false}}));
  ASSERT_EQ(host.printed.size(), 1u);
  EXPECT_EQ(host.printed[0].reference, "FAH26-1");
  EXPECT_EQ(host.printed[0].balance, Decimal());
  EXPECT_TRUE(host.inHouseDisabled);
  ASSERT_TRUE(t.OCXCMD.open());
  EXPECT_EQ(t.OCXCMD.records(), 1);
}

TEST_F(Departure, OnlyAStayInHouseOnOrAfterItsArrivalLeaves) {
  for (auto [state, today] :
       {std::pair{1, day(2026, 6, 13)}, {0, day(2026, 6, 13)}, {3, day(2026, 6, 13)}, {2, day(2026, 6, 9)}}) {
    t.RESA.rec.ETAT = static_cast<uint8_t>(state);
    setToday(today);
    const int beeps = host.beeps;
    EXPECT_EQ(DEPART(t, host), DepartureEnd::Refused);
    EXPECT_EQ(host.beeps, beeps + 1) << state;
  }
  EXPECT_TRUE(host.printed.empty());
  EXPECT_EQ(stored().ETAT, 2);
}

TEST_F(Departure, EarlyDepartureShortensTheStayOrBillsItWhole) {
  setToday(day(2026, 6, 12));
  host.early = {true};
  host.payments = {{1, {}}};
  ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
  EXPECT_EQ(host.earlyQuestions, 1);
  auto r = stored();
  EXPECT_EQ(r.DATE_FIN, day(2026, 6, 12));
  EXPECT_EQ(r.NOMBRE_NUIT, 2u);
  EXPECT_EQ(r.PREFACTURE, 1);
  EXPECT_EQ(r.MT_DU.value(), dec("160.00"));  // the room nights repriced for two nights
}

TEST_F(Departure, ARoomLetByPeriodsKeepsItsDayOnAnEarlyDepartureButIsPreBilled) {
  t.RESA.rec.NUM_CHAMBRE = 20;
  t.RESA.rec.TYPE_CHAMBRE = "SEM";
  ASSERT_TRUE(t.RESA.put());
  setToday(day(2026, 6, 12));
  host.early = {true};
  host.payments = {{1, {}}};
  ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
  EXPECT_EQ(host.earlyQuestions, 1);
  const auto r = stored();
  EXPECT_EQ(r.DATE_FIN, day(2026, 6, 13));
  EXPECT_EQ(r.NOMBRE_NUIT, 3u);
  EXPECT_EQ(r.PREFACTURE, 1);
  EXPECT_EQ(r.ETAT, 3);
}

TEST_F(Departure, AZeroBalanceTakesNoPaymentAndTheRoomingGuestsCountOnlyOnTheInvoice) {
  ASSERT_TRUE(cashPayment("240"));
  rooming({.room = 15, .type = "DBL", .adults = 3});
  refreshTotals(t, host);
  ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
  EXPECT_TRUE(host.presets.empty());
  ASSERT_EQ(host.printed.size(), 1u);
  EXPECT_EQ(host.printed[0].adults, 5u);
  const auto r = stored();
  EXPECT_EQ(r.NB_ADULTES, 2);
  EXPECT_TRUE(r.MT_SOLDE.isZero());
  EXPECT_EQ(paymentRows(1).size(), 1u);
}

TEST_F(Departure, NoEarlyDepartureQuestionWhenTheSettingsSaySo) {
  setToday(day(2026, 6, 12));
  t.HOTEL.rec.NO_DEPART_ANTICIPE = 1;
  host.payments = {{1, {}}};
  ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
  EXPECT_EQ(host.earlyQuestions, 0);
  EXPECT_EQ(stored().MT_DU.value(), dec("240.00"));
}

TEST_F(Departure, ExtrasArePaidAndInvoicedApart) {
  t.HOTEL.rec.T_CAISSE = 1;
  chargeLine(201, 2, "16.00");
  t.PRESTATIONS2.rec.EXTRA = 1;
  ASSERT_TRUE(t.PRESTATIONS2.put());
  refreshTotals(t, host);
  // Both parts unpaid: the part is asked; the base paid in two payments, then the extras
  // without a question.
  host.parts = {true, true};
  host.payments = {{1, dec("100")}, {2, {}}, {1, {}}};
  ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
  EXPECT_EQ(host.partQuestions, 2);  // asked again while both parts still owe something
  ASSERT_EQ(host.presets.size(), 3u);
  EXPECT_EQ(host.presets[1], (std::pair<bool, Decimal>{false, dec("140")}));  // the remainder preset
  EXPECT_EQ(host.presets[2], (std::pair<bool, Decimal>{true, dec("16")}));
  EXPECT_EQ(paymentRows(1), (std::vector<std::pair<std::string, bool>>{{"100.00", false},
                                                                       {"140.00", false},
                                                                       {"16.00", true}}));
  ASSERT_EQ(host.printed.size(), 2u);
  EXPECT_EQ(host.printed[0].due, dec("240.00"));
  EXPECT_EQ(host.printed[1].due, dec("16.00"));
  EXPECT_TRUE(host.printed[1].extras);
  const auto r = stored();
  EXPECT_EQ(r.MT_DU.value(), dec("256.00"));  // the whole stay, not the last part printed
  EXPECT_EQ(r.NUM_CLIENT_FACT, 500u);
  EXPECT_EQ(t.OCXCMD.records(), 2);
}

TEST_F(Departure, DebtorAccountOnTheBaseStillAsksForTheExtras) {
  chargeLine(201, 2, "16.00");
  t.PRESTATIONS2.rec.EXTRA = 1;
  ASSERT_TRUE(t.PRESTATIONS2.put());
  refreshTotals(t, host);
  host.parts = {true};
  host.payments = {{0, {}}, {1, {}}};
  ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
  EXPECT_EQ(paymentRows(1), (std::vector<std::pair<std::string, bool>>{{"16.00", true}}));
  EXPECT_EQ(stored().MT_SOLDE.value(), dec("240.00"));
}

// The night of 12 June falls in season 2 (95.00 instead of 80.00): the situation print and the
// departure add the season adjustment, but not to a stay exempt from the tax.
TEST_F(Departure, TheSeasonAdjustmentOnlyForAStayNotExemptFromTheTax) {
  period(day(2026, 6, 12), 2);
  struct Case {
    uint32_t resa;
    uint8_t exempt;
    const char* due;
  };
  for (const Case& c : {Case{2, 0, "255.00"}, Case{3, 1, "240.00"}}) {
    SCOPED_TRACE(c.resa);
    stay(day(2026, 6, 10), 3, 2);
    t.RESA.rec.NUM_RESA = c.resa;
    t.RESA.rec.NUM_CLIENT_FACT = 500;
    t.RESA.rec.SANS_TAXE = c.exempt;
    storeResa();
    chargeLine(101, 3, "240.00", "N");
    refreshTotals(t, host);
    host.printed.clear();
    ASSERT_EQ(IMPRIME_SITUATION(t, host), DepartureEnd::Billed);
    ASSERT_EQ(host.printed.size(), 1u);
    EXPECT_EQ(host.printed[0].due, dec(c.due));
    host.payments = {{1, {}}};
    ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
    EXPECT_EQ(stored().MT_DU.value(), dec(c.due));
    EXPECT_EQ(lines().size(), c.exempt ? 1u : 2u);
  }
}

TEST_F(Departure, NothingToInvoiceIsMarkedTransferred) {
  t.PRESTATIONS2.rec.NUM_RESA = 1;
  ASSERT_TRUE(t.PRESTATIONS2.get(t.PRESTATIONS2.KeyRESA));
  ASSERT_TRUE(t.PRESTATIONS2.remove());
  refreshTotals(t, host);
  ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
  EXPECT_EQ(stored().TRANSFERT, 1);
}

TEST_F(Departure, APrinterThatFailsOpensNoDrawer) {
  t.HOTEL.rec.T_CAISSE = 1;
  host.printerWorks = false;
  host.payments = {{1, {}}};
  ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
  EXPECT_FALSE(t.OCXCMD.isOpen() && t.OCXCMD.records() > 0);
}

TEST_F(Departure, SupplementsStillToBillStopTheDeparture) {
  host.state.NB_SUPPLEMENTS = 1;
  EXPECT_EQ(DEPART(t, host), DepartureEnd::Refused);
  EXPECT_FALSE(host.billingEnabled);
  EXPECT_EQ(stored().ETAT, 2);
  EXPECT_EQ(stored().PREFACTURE, 0);
}

// The bill-to of a principal whose members still owe supplements: the early departure and the
// pre-billing flag are written, nothing is billed or moved, and the message comes after.
TEST_F(Departure, SupplementsStillToBillStopTheBillTo) {
  setToday(day(2026, 6, 12));
  host.state.NB_SUPPLEMENTS = 1;
  host.early = {true};
  host.billTo = 2;
  EXPECT_EQ(FACTURER_A(t, host), DepartureEnd::Refused);
  EXPECT_EQ(host.said.back(), "FACTURER LES SUPPLEMENTS !");
  EXPECT_FALSE(host.billingEnabled);
  const auto r = stored();
  EXPECT_EQ(r.ETAT, 2);
  EXPECT_EQ(r.PREFACTURE, 0);
  EXPECT_EQ(r.DATE_FIN, day(2026, 6, 12));
  EXPECT_TRUE(r.REF_FACTURE.empty());
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 2, "160.00"}}));
}

// The situation print and the reprint of a stay another station changed since the card read
// it print nothing and write nothing over it.
TEST_F(Departure, ThePrintsOfAStayChangedElsewhereWriteNothing) {
  for (int state : {2, 3}) {
    SCOPED_TRACE(state);
    t.RESA.rec.ETAT = static_cast<uint8_t>(state);
    ASSERT_TRUE(t.RESA.put());
    auto& other = t.RESA3;
    other.rec.NUM_RESA = 1;
    ASSERT_TRUE(other.get(other.KeyNUM_RESA));
    other.rec.NOM_CLIENT = "DURAND";
    ASSERT_TRUE(other.put());
    EXPECT_EQ(state == 2 ? IMPRIME_SITUATION(t, host) : REIMPRIME_FACTURE(t, host), DepartureEnd::ChangedElsewhere);
    EXPECT_TRUE(host.printed.empty());
    EXPECT_EQ(host.said.back().rfind(std::string(card::kChangedElsewhere), 0), 0u) << host.said.back();
    EXPECT_EQ(stored().NOM_CLIENT.str(), "DURAND");
    EXPECT_EQ(stored().MT_DU.value(), Decimal());
    EXPECT_EQ(t.RESA.rec.NOM_CLIENT.str(), "DURAND");  // shown as stored
  }
}

// The situation and the reprint of a stay whose payments cannot be read print no invoice
// without them and write nothing.
TEST_F(Departure, ThePrintsOfAStayWhosePaymentsCannotBeReadPrintNothing) {
  ASSERT_TRUE(cashPayment("50"));
  for (int state : {2, 3}) {
    SCOPED_TRACE(state);
    t.RESA.rec.ETAT = static_cast<uint8_t>(state);
    ASSERT_TRUE(t.RESA.put());
    refreshTotals(t, host);
    t.PRE_REGL2.close();
    EXPECT_EQ(state == 2 ? IMPRIME_SITUATION(t, host) : REIMPRIME_FACTURE(t, host), DepartureEnd::NotWritten);
    ASSERT_TRUE(t.PRE_REGL2.open());
    EXPECT_TRUE(host.printed.empty());
    ASSERT_FALSE(host.said.empty());
    EXPECT_EQ(host.said.back().rfind("La facture n'a pas pu être préparée : ", 0), 0u) << host.said.back();
    EXPECT_EQ(stored().PREFACTURE, 0);
    EXPECT_EQ(stored().MT_DU.value(), Decimal());
  }
}

TEST_F(Departure, BilledWholeOrNotAtAll) {
  // Another workstation holds the settings file (the invoice counter) for longer than the
  // billing waits.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    Station other(*this);
    if (!other.t.HOTEL2.open()) _exit(3);
    platform::tables::Transaction hold({&other.t.HOTEL2});
    if (!hold.started()) _exit(4);
    (void)write(ready[1], "x", 1);
    sleep(4);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  host.payments = {{0, {}}};
  EXPECT_EQ(DEPART(t, host), DepartureEnd::NotWritten);
  // The table's reason is told, and that nothing of the stay was written.
  EXPECT_EQ(host.said.back().rfind("La facturation n'a pas pu être enregistrée : ", 0), 0u) << host.said.back();
  EXPECT_NE(host.said.back().find(" Le séjour n'est pas facturé."), std::string::npos) << host.said.back();
  EXPECT_EQ(t.RESA.rec.ETAT, 2);
  EXPECT_TRUE(t.RESA.rec.REF_FACTURE.empty());
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(stored().ETAT, 2);
  EXPECT_TRUE(stored().REF_FACTURE.empty());
  EXPECT_TRUE(data::loadSettings(t.HOTEL2));
  EXPECT_EQ(t.HOTEL2.rec.NUM_BASE, 0);  // no reference was taken
  EXPECT_TRUE(host.printed.empty());
}

TEST_F(Departure, BillToMovesEverythingOntoTheOtherStay) {
  ASSERT_TRUE(addPayer());
  ASSERT_TRUE(cashPayment("50"));
  refreshTotals(t, host);
  host.billTo = 2;
  ASSERT_EQ(FACTURER_A(t, host), DepartureEnd::Billed);
  const auto r = stored();
  EXPECT_EQ(r.ETAT, 3);
  EXPECT_EQ(r.REF_FACTURE.str(), "FAH26-1");
  EXPECT_TRUE(host.printed.empty());
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(paymentRows(1).empty());
  EXPECT_EQ(paymentRows(2).size(), 1u);
  t.RESA.rec.NUM_RESA = 2;
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 3, "240.00"}}));
}

TEST_F(Departure, BillToDoesNothingWithoutLinesOrChoice) {
  host.billTo = 0;
  EXPECT_EQ(FACTURER_A(t, host), DepartureEnd::Refused);
  EXPECT_EQ(stored().ETAT, 2);
  t.RESA.rec.NUM_RESA_PRINCIPALE = 7;  // a member
  host.billTo = 2;
  EXPECT_EQ(FACTURER_A(t, host), DepartureEnd::Refused);
  EXPECT_EQ(stored().ETAT, 2);
}

TEST_F(Departure, SituationTheDayBeforePrintsTheStayUpToTodayAndChangesNothing) {
  t.HOTEL.rec.T_CAISSE = 1;
  setToday(day(2026, 6, 12));
  const auto lineCount = lines().size();
  ASSERT_EQ(IMPRIME_SITUATION(t, host), DepartureEnd::Billed);
  ASSERT_EQ(host.printed.size(), 1u);
  EXPECT_TRUE(host.printed[0].situation);
  EXPECT_EQ(host.printed[0].nights, 2u);
  EXPECT_EQ(host.printed[0].due, dec("160.00"));  // two nights repriced
  const auto r = stored();
  EXPECT_EQ(r.DATE_FIN, day(2026, 6, 13));  // the planned departure kept
  EXPECT_EQ(r.NOMBRE_NUIT, 3u);
  EXPECT_EQ(r.ETAT, 2);
  EXPECT_EQ(r.PREFACTURE, 1);
  EXPECT_EQ(r.MT_DU.value(), dec("160.00"));  // the amounts of the part printed
  EXPECT_EQ(lines().size(), lineCount);
  EXPECT_EQ(lines().front(), (Line{"N", 101, 3, "240.00"}));
  EXPECT_TRUE(host.billingEnabled);
  EXPECT_EQ(t.OCXCMD.records(), 1);
}

TEST_F(Departure, SituationWithoutEarlyDeparturePrintsThePlannedStay) {
  t.HOTEL.rec.NO_DEPART_ANTICIPE = 1;
  setToday(day(2026, 6, 12));
  chargeLine(201, 2, "16.00");
  t.PRESTATIONS2.rec.EXTRA = 1;
  ASSERT_TRUE(t.PRESTATIONS2.put());
  ASSERT_EQ(IMPRIME_SITUATION(t, host), DepartureEnd::Billed);
  ASSERT_EQ(host.printed.size(), 2u);  // the base part and the extras
  EXPECT_EQ(host.printed[0].due, dec("240.00"));
  EXPECT_EQ(host.printed[1].due, dec("16.00"));
  EXPECT_EQ(stored().MT_DU.value(), dec("16.00"));
}

TEST_F(Departure, ReprintOnlyOfABilledOrCancelledStay) {
  EXPECT_EQ(REIMPRIME_FACTURE(t, host), DepartureEnd::Refused);  // only in house: a beep
  EXPECT_EQ(host.beeps, 1);
  host.payments = {{1, {}}};
  ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
  host.printed.clear();
  t.HOTEL.rec.T_CAISSE = 1;
  const auto billed = stored();
  ASSERT_EQ(REIMPRIME_FACTURE(t, host), DepartureEnd::Billed);
  ASSERT_EQ(host.printed.size(), 1u);
  EXPECT_EQ(host.printed[0].reference, billed.REF_FACTURE.str());
  const auto r = stored();
  EXPECT_EQ(r.ETAT, 3);
  EXPECT_EQ(r.REF_FACTURE.str(), billed.REF_FACTURE.str());
  EXPECT_EQ(r.DATE_FIN, billed.DATE_FIN);
  EXPECT_FALSE(t.OCXCMD.isOpen() && t.OCXCMD.records() > 0);  // no drawer for a reprint
  t.RESA.rec.ETAT = 4;
  EXPECT_EQ(REIMPRIME_FACTURE(t, host), DepartureEnd::Billed);
}

// The settings file decides how the cash tickets print, at the departure, the situation print
// and the reprint alike.
TEST_F(Departure, TicketsPrintDetailedWhenTheSettingsFileSaysSo) {
  chargeLine(201, 1, "8.00");
  t.PRESTATIONS2.rec.DESI_ARTICLE = "CAFE";
  t.PRESTATIONS2.rec.DATE_TIC = day(2026, 6, 12);
  t.PRESTATIONS2.rec.HEURE_TIC = platform::core::timeValue(9, 5, 7);
  ASSERT_TRUE(t.PRESTATIONS2.put());
  refreshTotals(t, host);
  auto ticketText = [&] {
    for (const auto& l : host.printed.back().lines)
      if (l.ticketTime != 0) return l.text;
    return std::string("(none)");
  };
  auto writeIni = [&](const char* text) { std::ofstream(dir_ / "HOTEL.ini") << text; };
  struct Case {
    const char* ini;
    const char* want;
  };
  const Case cases[] = {{"[CONFIG]\nDTICKET=1\n", "CAFE"},
                        {"[CONFIG]\nDTICKET=0\n", "TICKET DU 12/6/2026 A 09:05:07"},
                        {"[CONFIG]\nDTICKET=oui\n", "TICKET DU 12/6/2026 A 09:05:07"},
                        {"", "TICKET DU 12/6/2026 A 09:05:07"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    writeIni(c.ini);
    ASSERT_EQ(IMPRIME_SITUATION(t, host), DepartureEnd::Billed);
    EXPECT_EQ(ticketText(), c.want);
  }
  writeIni("[CONFIG]\nDTICKET=2\n");
  host.payments = {{1, {}}};
  ASSERT_EQ(DEPART(t, host), DepartureEnd::Billed);
  EXPECT_EQ(ticketText(), "CAFE");
  ASSERT_EQ(REIMPRIME_FACTURE(t, host), DepartureEnd::Billed);
  EXPECT_EQ(ticketText(), "CAFE");
}

// A workstation killed at any moment of departures leaves each stay as it was before the final
// confirmation or billed whole, and takes no reference it did not bill.
TEST_F(Departure, AWorkstationKilledDuringDeparturesLeavesEachStayWholeOrUntouched) {
  const int stays = 30;
  for (uint32_t n = 2; n <= stays; ++n) {
    t.RESA2.rec = t.RESA.rec;
    t.RESA2.rec.NUM_RESA = n;
    ASSERT_TRUE(t.RESA2.add());
    t.PRESTATIONS2.clearBuffer();
    t.PRESTATIONS2.rec.NUM_RESA = n;
    t.PRESTATIONS2.rec.CODE_ARTICLE = 101;
    t.PRESTATIONS2.rec.QT_ARTICLE = 3;
    t.PRESTATIONS2.rec.MONTANT_ARTICLE = dec("240");
    t.PRESTATIONS2.rec.TYPE_PRESTA = "N";
    ASSERT_TRUE(t.PRESTATIONS2.add());
  }
  std::srand(20261226);
  int billedInAll = 0;
  for (int run = 0; run < 5; ++run) {
    pid_t pid = fork();
    if (pid == 0) {
      Station other(*this);
      for (platform::tables::Table* table : other.t.all()) {
        const std::string_view l = table->label();
        if (l == "MAGASIN") continue;
        if (!table->open()) _exit(3);
      }
      other.t.HOTEL.rec = t.HOTEL.rec;
      ScriptedCard card(other.t);
      for (uint32_t n = 1; n <= stays; ++n) {
        other.t.RESA.rec.NUM_RESA = n;
        if (!other.t.RESA.get(other.t.RESA.KeyNUM_RESA) || other.t.RESA.rec.ETAT != 2) continue;
        refreshTotals(other.t, card);
        card.payments = {{1, dec("100")}, {0, {}}};
        DEPART(other.t, card);
      }
      _exit(0);
    }
    usleep(static_cast<useconds_t>(30000 + std::rand() % 120000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    billedInAll = 0;
    for (uint32_t n = 1; n <= stays; ++n) {
      t.RESA2.rec.NUM_RESA = n;
      ASSERT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA));
      const auto& r = t.RESA2.rec;
      if (r.ETAT == 3) {
        ++billedInAll;
        EXPECT_FALSE(r.REF_FACTURE.empty()) << n;
        EXPECT_EQ(r.MT_DU.value(), dec("240.00")) << n;
      } else {
        EXPECT_EQ(r.ETAT, 2) << n;
        EXPECT_TRUE(r.REF_FACTURE.empty()) << n;
      }
    }
    ASSERT_TRUE(data::loadSettings(t.HOTEL2));
    EXPECT_EQ(t.HOTEL2.rec.NUM_BASE, billedInAll == 0 ? 0 : billedInAll + 1) << "run " << run;
    std::printf("after kill %d: %d of %d stays billed\n", run + 1, billedInAll, stays);
  }
}


// ------------------------------------------------------------ Two workstations on one stay

// Another workstation's card on the same stay: a forked process opens the tables, reads the
// stay and runs `work` on it inside one change over the stay and the settings; it says so,
// stays inside that change for a while, then commits. `meanwhile` runs here as soon as it has
// said so, with this station's card still holding the stay as it read it before.
class TwoCards : public Departure {
 protected:
  void elsewhereInsideItsChange(const std::function<bool(data::Tables&, ScriptedCard&)>& work,
                                const std::function<void()>& meanwhile) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      Station other(*this);
      for (platform::tables::Table* table : other.t.all())
        if (table->label() != "MAGASIN" && !table->open()) _exit(3);
      other.t.HOTEL.rec = t.HOTEL.rec;
      other.t.RESA.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
      if (!other.t.RESA.get(other.t.RESA.KeyNUM_RESA)) _exit(4);
      ScriptedCard card(other.t);
      card.state.TITRE_CLIENT = "M.";
      refreshTotals(other.t, card);
      // The files of the billing's own change: the departure's changes nest inside it.
      platform::tables::Transaction change({&other.t.RESA, &other.t.HOTEL2});
      if (!change.started() || !work(other.t, card)) _exit(5);
      (void)!write(ready[1], "x", 1);
      usleep(300 * 1000);
      _exit(change.commit() ? 0 : 6);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    meanwhile();
    int status = 0;
    waitpid(pid, &status, 0);
    close(ready[0]), close(ready[1]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // The other station's departure, paid in cash.
  static bool departs(data::Tables& other, ScriptedCard& card) {
    card.payments = {{1, {}}};
    return DEPART(other, card) == DepartureEnd::Billed;
  }
  // The card was told the stay changed elsewhere, and shows it as stored now.
  void toldChangedElsewhere() {
    ASSERT_FALSE(host.said.empty());
    EXPECT_EQ(host.said.back().rfind(std::string(card::kChangedElsewhere), 0), 0u) << host.said.back();
    EXPECT_EQ(t.RESA.rec.ETAT, stored().ETAT);
    EXPECT_EQ(t.RESA.rec.REF_FACTURE.str(), stored().REF_FACTURE.str());
    EXPECT_EQ(t.RESA.rec.TRANSFERT, stored().TRANSFERT);
  }
};

class AllowAll : public card::OverbookingRule {
 public:
  bool allows(data::Tables&, platform::core::DayNumber, platform::core::DayNumber, uint32_t, uint32_t,
              std::string&) override {
    return true;
  }
};

// Two cards open on one stay both leave: the second waits for the first, then finds the stay
// billed and bills nothing, prints nothing and takes no second reference.
TEST_F(TwoCards, TwoDeparturesOfOneStayBillItOnce) {
  elsewhereInsideItsChange(departs, [&] {
    host.payments = {{2, {}}};
    EXPECT_EQ(DEPART(t, host), DepartureEnd::ChangedElsewhere);
  });
  toldChangedElsewhere();
  EXPECT_TRUE(host.printed.empty());
  const auto r = stored();
  EXPECT_EQ(r.ETAT, 3);
  EXPECT_EQ(r.REF_FACTURE.str(), "FAH26-1");
  EXPECT_EQ(paymentRows(1), (std::vector<std::pair<std::string, bool>>{{"240.00", false}}));
  ASSERT_TRUE(data::loadSettings(t.HOTEL2));
  EXPECT_EQ(t.HOTEL2.rec.NUM_BASE, 2);  // one reference taken
}

// "OK" on a card that read the stay in house, while another station bills it: the stay stays
// billed with its reference and its amounts.
TEST_F(TwoCards, ALaterValidationLeavesTheBilledStayAsBilled) {
  data::Globals g{};
  g.GLOBAL_NUM_RESA = 1;
  AllowAll overbooking;
  card::GroupRules group;
  card::ValidationAnswer answer;
  elsewhereInsideItsChange(departs, [&] { answer = card::VALIDATION(t, g, host.state, host, overbooking, group); });
  EXPECT_EQ(answer.outcome, card::Validation::ChangedElsewhere) << (host.said.empty() ? "" : host.said.back());
  toldChangedElsewhere();
  const auto r = stored();
  EXPECT_EQ(r.ETAT, 3);
  EXPECT_EQ(r.REF_FACTURE.str(), "FAH26-1");
  EXPECT_EQ(r.MT_RECU.value(), dec("240.00"));
  // Shown as stored, the card validates the billed stay as it now is.
  host.said.clear();
  EXPECT_EQ(card::VALIDATION(t, g, host.state, host, overbooking, group).outcome, card::Validation::Closed);
  EXPECT_EQ(stored().REF_FACTURE.str(), "FAH26-1");
  EXPECT_EQ(stored().ETAT, 3);
}

// A billed stay the invoicing transfers from another station while a card holds it: neither the
// card's step back nor its validation puts it back untransferred.
TEST_F(TwoCards, ACardOverATransferredStayWritesNothing) {
  t.RESA.rec.ETAT = 3;
  t.RESA.rec.REF_FACTURE = "FAH26-7";
  ASSERT_TRUE(t.RESA.put());
  const auto transfers = [](data::Tables& other, ScriptedCard&) {
    other.RESA.rec.TRANSFERT = 1;
    return other.RESA.put();
  };
  elsewhereInsideItsChange(transfers, [&] { EXPECT_EQ(card::RETOUR_ETAT(t, host), card::StepBack::ChangedElsewhere); });
  toldChangedElsewhere();
  EXPECT_EQ(stored().ETAT, 3);
  EXPECT_EQ(stored().TRANSFERT, 1);
  EXPECT_EQ(lines().size(), 1u);
  // Shown as stored, the step back of a transferred stay does nothing.
  EXPECT_EQ(card::RETOUR_ETAT(t, host), card::StepBack::Transferred);
}

// -------------------------------------------------------------- Failures told as they are

// The billing cannot be written after an early departure: the stay's end and its lines are put
// back as before the departure, and the message says so with the table's reason.
TEST_F(Departure, AnEarlyDepartureIsPutBackWhenTheBillingCannotBeWritten) {
  setToday(day(2026, 6, 12));
  const auto linesBefore = lines();
  whileHeldElsewhere([](data::Tables& other) -> platform::tables::Table& { return other.HOTEL2; },
                     [&] {
                       host.early = {true};
                       host.payments = {{0, {}}};
                       EXPECT_EQ(DEPART(t, host), DepartureEnd::NotWritten);
                     });
  const auto r = stored();
  EXPECT_EQ(r.ETAT, 2);
  EXPECT_TRUE(r.REF_FACTURE.empty());
  EXPECT_EQ(r.DATE_FIN, day(2026, 6, 13));
  EXPECT_EQ(r.NOMBRE_NUIT, 3u);
  EXPECT_EQ(lines(), linesBefore);
  ASSERT_FALSE(host.said.empty());
  const std::string& said = host.said.back();
  EXPECT_EQ(said.rfind("La facturation n'a pas pu être enregistrée : ", 0), 0u) << said;
  EXPECT_NE(said.find("ses dates et ses lignes sont remises comme avant le départ"), std::string::npos) << said;
  EXPECT_EQ(t.RESA.rec.DATE_FIN, day(2026, 6, 13));
}

// The bill-to's early departure is part of its billing: a billing that cannot be written leaves
// the stay whole, as the message says.
TEST_F(Departure, TheBillToCutsTheStayOnlyInsideItsBilling) {
  ASSERT_TRUE(addPayer());
  setToday(day(2026, 6, 12));
  const auto linesBefore = lines();
  whileHeldElsewhere([](data::Tables& other) -> platform::tables::Table& { return other.HOTEL2; },
                     [&] {
                       host.early = {true};
                       host.billTo = 2;
                       EXPECT_EQ(FACTURER_A(t, host), DepartureEnd::NotWritten);
                     });
  const auto r = stored();
  EXPECT_EQ(r.ETAT, 2);
  EXPECT_EQ(r.DATE_FIN, day(2026, 6, 13));
  EXPECT_EQ(r.PREFACTURE, 0);
  EXPECT_EQ(lines(), linesBefore);
  ASSERT_FALSE(host.said.empty());
  EXPECT_EQ(host.said.back().rfind("La facturation n'a pas pu être enregistrée : ", 0), 0u) << host.said.back();
  EXPECT_NE(host.said.back().find("Le séjour est resté tel qu'il était."), std::string::npos);
}

// The stay is billed but its payments cannot be read for the invoice: no invoice is printed
// without them, and the card says how to print it.
TEST_F(Departure, ABilledStayWhosePaymentsCannotBeReadPrintsNoInvoice) {
  ASSERT_TRUE(cashPayment("50"));
  refreshTotals(t, host);
  t.PRE_REGL2.close();
  host.payments = {{0, {}}};
  EXPECT_EQ(DEPART(t, host), DepartureEnd::Billed);
  ASSERT_TRUE(t.PRE_REGL2.open());
  EXPECT_TRUE(host.printed.empty());
  EXPECT_EQ(stored().ETAT, 3);
  ASSERT_FALSE(host.said.empty());
  EXPECT_EQ(host.said.back().rfind("La facture n'a pas pu être préparée : ", 0), 0u) << host.said.back();
}

// The early departure keeps the stay's lines aside to put them back: lines that cannot be read
// stop it before anything is written.
TEST_F(Departure, AnEarlyDepartureWhoseLinesCannotBeReadWritesNothing) {
  setToday(day(2026, 6, 12));
  const auto linesBefore = lines();
  t.PRESTATIONS2.close();
  host.early = {true};
  host.payments = {{0, {}}};
  EXPECT_EQ(DEPART(t, host), DepartureEnd::NotWritten);
  ASSERT_TRUE(t.PRESTATIONS2.open());
  ASSERT_FALSE(host.said.empty());
  EXPECT_EQ(host.said.back().rfind("Le départ anticipé n'a pas pu être enregistré : ", 0), 0u) << host.said.back();
  const auto r = stored();
  EXPECT_EQ(r.DATE_FIN, day(2026, 6, 13));
  EXPECT_EQ(r.PREFACTURE, 0);
  EXPECT_EQ(r.ETAT, 2);
  EXPECT_EQ(lines(), linesBefore);
}

// A payment row that cannot be written stops the payments and the departure, says why, and
// the stay is not billed with its balance due.
TEST_F(Departure, APaymentThatCannotBeWrittenStopsTheDeparture) {
  t.PRE_REGL2.close();
  host.payments = {{1, {}}, {1, {}}};
  EXPECT_EQ(DEPART(t, host), DepartureEnd::NotWritten);
  EXPECT_EQ(host.presets.size(), 1u);
  ASSERT_FALSE(host.said.empty());
  EXPECT_EQ(host.said.back().rfind("Le règlement n'a pas pu être enregistré : ", 0), 0u) << host.said.back();
  EXPECT_NE(host.said.back().find("Le séjour n'est pas facturé."), std::string::npos) << host.said.back();
  EXPECT_EQ(stored().ETAT, 2);
  EXPECT_TRUE(stored().REF_FACTURE.empty());
  EXPECT_TRUE(host.printed.empty());
}

// The stay's charge lines or payments cannot be read (their file not open, or refused as
// damaged): that is no stay without lines. The billing fails with the table's reason and
// writes nothing; the bill-to moves nothing.
TEST_F(Departure, LinesOrPaymentsThatCannotBeReadAreNeverBilledAsNone) {
  struct Case {
    const char* what;
    bool billTo;
    platform::tables::Table& (*table)(data::Tables&);
  };
  const Case cases[] = {
      {"departure, charges", false, [](data::Tables& x) -> platform::tables::Table& { return x.PRESTATIONS2; }},
      {"bill-to, payments", true, [](data::Tables& x) -> platform::tables::Table& { return x.PRE_REGL2; }},
  };
  ASSERT_TRUE(addPayer());
  ASSERT_TRUE(cashPayment("50"));
  const auto linesBefore = lines();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    refreshTotals(t, host);
    k.table(t).close();
    host.said.clear();
    host.billTo = 2;
    host.payments = {{0, {}}};
    EXPECT_EQ(k.billTo ? FACTURER_A(t, host) : DEPART(t, host), DepartureEnd::NotWritten);
    ASSERT_TRUE(k.table(t).open());
    ASSERT_FALSE(host.said.empty());
    EXPECT_EQ(host.said.back().rfind("La facturation n'a pas pu être enregistrée : ", 0), 0u) << host.said.back();
    const auto r = stored();
    EXPECT_EQ(r.ETAT, 2);
    EXPECT_TRUE(r.REF_FACTURE.empty());
    EXPECT_EQ(r.TRANSFERT, 0);
    EXPECT_EQ(lines(), linesBefore);
    EXPECT_EQ(paymentRows(1).size(), 1u);
    EXPECT_TRUE(paymentRows(2).empty());
    EXPECT_TRUE(host.printed.empty());
  }
}

}  // namespace
