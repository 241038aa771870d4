// The counter sale's rules over a small hotel, with a card that answers as scripted.

#include "reservation/counter_sale/counter_sale.h"

#include <sys/wait.h>
#include <unistd.h>

#include <deque>

#include "data/globals.h"
#include "data/settings_record.h"
#include "reservation/billing/payments.h"
#include "reservation/card/scripted_card.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation;
using namespace reservation::counter_sale;
using platform::core::Decimal;
using pricing_test::day;
using pricing_test::dec;
using pricing_test::Line;

class ScriptedSale : public reservation_test::ScriptedCard<SaleHost> {
 public:
  CardState& card() override { return state; }
  void enableBilling() override { billingEnabled = true; }
  bool choosePart(bool previous) override {
    ++partQuestions;
    if (parts.empty()) return previous;
    const bool p = parts.front();
    parts.pop_front();
    return p;
  }
  PaymentChoice selectPayment(bool extras, const Decimal& preset) override {
    presets.push_back({extras, preset});
    if (payments.empty()) return {};
    PaymentChoice p = payments.front();
    payments.pop_front();
    if (p.amount.isZero() && p.mode != 0) p.amount = preset;
    return p;
  }
  billing::PrintOutcome printInvoice(const billing::InvoiceSheet& sheet, const billing::InvoiceForm& form) override {
    printed.push_back(sheet);
    previews.push_back(form.preview);
    return billing::PrintOutcome::Printed;
  }
  void close() override { ++closes; }

  std::deque<bool> parts;
  std::deque<PaymentChoice> payments;  // mode 0: the debtor account; amount 0: the preset
  std::vector<std::pair<bool, Decimal>> presets;
  std::vector<billing::InvoiceSheet> printed;
  std::vector<bool> previews;
  bool billingEnabled = false;
  int partQuestions = 0, closes = 0;
};

class CounterSale : public pricing_test::StayFixture {
 protected:
  CounterSale() {
    hotel();
    EXPECT_TRUE(t.HOTEL2.open());
    t.HOTEL2.clearBuffer();
    t.HOTEL2.rec.NUM_BASE = 41;
    EXPECT_TRUE(t.HOTEL2.add());
    for (auto [n, name] : {std::pair{1, "ESPECES"}, {2, "CARTE BANCAIRE"}}) {
      t.MODEREGL.clearBuffer();
      t.MODEREGL.rec.NUM_MODE = n;
      t.MODEREGL.rec.DESIGNATION = name;
      EXPECT_TRUE(t.MODEREGL.add());
    }
    setToday(day(2026, 6, 13));
    // A stay of the hotel before the sale, so that the sale's number follows it.
    stay(day(2026, 6, 10), 3, 2);
    storeResa();
  }
  // A new sale made current, with `lines` lines of breakfast (the extras flag given).
  void newSale(std::initializer_list<std::pair<const char*, int>> lines = {}) {
    const Creation c = createSale(t, g);
    ASSERT_TRUE(c.added) << c.error;
    for (auto [amount, extra] : lines) {
      chargeLine(201, 1, amount);
      t.PRESTATIONS2.rec.EXTRA = static_cast<uint8_t>(extra);
      ASSERT_TRUE(t.PRESTATIONS2.put());
    }
    refreshTotals(t, host);
  }
  void pay(const char* amount, bool extra = false) {
    // Built field by field: the optimised build takes an aggregate's string for maybe unset.
    billing::NewPayment payment;
    payment.mode.number = 1;
    payment.mode.designation = "ESPECES";
    payment.amount = dec(amount);
    payment.extra = extra;
    ASSERT_TRUE(billing::AJOUTE_REGLEMENT(t, payment));
    refreshTotals(t, host);
  }
  data::ResaRecord stored(uint32_t number) {
    t.RESA2.clearBuffer();
    t.RESA2.rec.NUM_RESA = number;
    EXPECT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA));
    return t.RESA2.rec;
  }
  bool exists(uint32_t number) {
    t.RESA2.clearBuffer();
    t.RESA2.rec.NUM_RESA = number;
    return t.RESA2.get(t.RESA2.KeyNUM_RESA);
  }
  int32_t counter() {
    EXPECT_TRUE(data::loadSettings(t.HOTEL2));
    return t.HOTEL2.rec.NUM_BASE;
  }
  size_t paymentsOf(uint32_t resa) {
    size_t n = 0;
    auto& p = t.PRE_REGL2;
    p.clearBuffer();
    p.rec.NUM_RESA = resa;
    if (p.set(p.KeyNUM_RESA))
      while (p.next() && p.rec.NUM_RESA == resa) ++n;
    return n;
  }

  data::Globals g{};
  ScriptedSale host;
};

// ---- Opening

TEST_F(CounterSale, ANewSaleIsThePassThroughClientsFromTodayToTomorrowNumberedAfterTheHighest) {
  newSale();
  const data::ResaRecord r = stored(2);
  EXPECT_EQ(r.NUM_CLIENT, kPassThroughClient);
  EXPECT_EQ(r.NUM_CLIENT_FACT, kPassThroughClient);
  EXPECT_EQ(r.NOM_CLIENT.str(), "CAISSE");
  EXPECT_EQ(r.NOM_CLIENT_FACT.str(), "CAISSE");
  EXPECT_EQ(r.NUM_CHAMBRE, 0u);
  EXPECT_TRUE(r.TYPE_CHAMBRE.empty());
  EXPECT_TRUE(r.CODE_FORFAIT.empty());
  EXPECT_EQ(r.DATE_DEBUT, day(2026, 6, 13));
  EXPECT_EQ(r.DATE_FIN, day(2026, 6, 14));
  EXPECT_EQ(r.NOMBRE_NUIT, 1u);
  EXPECT_EQ(r.NB_ADULTES, 0);
  EXPECT_EQ(r.ETAT, 0);
  EXPECT_EQ(r.PREFACTURE, 0);
  // A room handed over gives its type and its beds; the same day twice is one night.
  g.GLOBAL_NUM_CHAMBRE = 14;
  g.GLOBAL_DATE_ARRIVEE = day(2026, 6, 20);
  g.GLOBAL_DATE_DEPART = day(2026, 6, 20);
  newSale();
  const data::ResaRecord r3 = stored(3);
  EXPECT_EQ(r3.TYPE_CHAMBRE.str(), "SGL");
  EXPECT_EQ(r3.NUM_CHAMBRE, 0u);
  EXPECT_EQ(r3.DATE_FIN, day(2026, 6, 21));
}

// The number is taken and the record added in one change: while another workstation holds the
// reservations file, nothing is added and the reason is told.
TEST_F(CounterSale, ASaleThatCannotBeAddedIsNotCreated) {
  const long long before = t.RESA.records();
  whileHeldElsewhere([](data::Tables& o) -> platform::tables::Table& { return o.RESA; },
                     [&] {
                       const Creation c = createSale(t, g);
                       EXPECT_FALSE(c.added);
                       EXPECT_FALSE(c.error.empty());
                     });
  EXPECT_EQ(t.RESA.records(), before);
}

// Two workstations making sales at the same moment: each sale gets its own number and none of
// them fails, since the number is read inside the change that adds the sale.
TEST_F(CounterSale, TwoStationsMakingSalesAtOnceEachGetTheirOwnNumbers) {
  constexpr int kStations = 2, kSales = 6;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int s = 0; s < kStations; ++s) {
    const pid_t child = fork();
    if (child == 0) {
      close(go[1]);
      Station other(*this);
      bool ok = other.t.RESA.open() && other.t.RESA2.open() && other.t.PAYS.open();
      char c;
      (void)!read(go[0], &c, 1);  // every station starts together
      data::Globals none{};
      for (int i = 0; ok && i < kSales; ++i) ok = createSale(other.t, none).added;
      for (auto* table : other.t.all()) table->close();
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  close(go[0]);
  close(go[1]);  // the stations read the end of the pipe and start
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(t.RESA.records(), 1 + kStations * kSales);
  for (uint32_t n = 2; n <= 1 + kStations * kSales; ++n) EXPECT_EQ(stored(n).NUM_CLIENT, kPassThroughClient) << n;
}

TEST_F(CounterSale, OnlyANewSaleLeftUntouchedIsDeletedAtTheClose) {
  struct Case {
    const char* what;
    std::function<void()> touch;
    bool kept;
  };
  const Case cases[] = {
      {"untouched", [] {}, false},
      {"a line", [&] { chargeLine(201, 1, "8.00"); }, true},
      {"a payment", [&] { pay("5.00"); }, true},
      {"pre-billed", [&] {
         t.RESA.rec.PREFACTURE = 1;
         ASSERT_TRUE(t.RESA.put());
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newSale();
    const uint32_t number = t.RESA.rec.NUM_RESA;
    c.touch();
    EXPECT_EQ(discardUntouched(t), !c.kept);
    EXPECT_EQ(exists(number), c.kept);
  }
}

// ---- Validation and step back

TEST_F(CounterSale, TheValidationStoresTheAmountsAndAddsThePassThroughClientOnce) {
  newSale({{"8.00", 0}, {"4.50", 1}});
  pay("10.00");
  EXPECT_EQ(validateSale(t, host), SaleEnd::Done);
  EXPECT_EQ(host.closes, 1);
  const data::ResaRecord r = stored(2);
  EXPECT_EQ(r.MT_DU.value(), dec("12.50"));
  EXPECT_EQ(r.MT_RECU.value(), dec("10.00"));
  EXPECT_EQ(r.MT_SOLDE.value(), dec("2.50"));
  EXPECT_EQ(validateSale(t, host), SaleEnd::Done);
  t.CLIENTS.clearBuffer();
  t.CLIENTS.rec.NUM_CLI = 99999;
  ASSERT_TRUE(t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI));
  EXPECT_EQ(t.CLIENTS.rec.REF_CLI.str(), "CA");
  EXPECT_EQ(t.CLIENTS.rec.TITRE.str(), "*");
  EXPECT_EQ(t.CLIENTS.rec.NOM_CLI.str(), "CAISSE");
}

TEST_F(CounterSale, TheStepBackByState) {
  struct Case {
    const char* what;
    uint8_t state, transferred;
    bool withPayment;
    StepBack answer;
    bool kept;
    uint8_t after;
  };
  const Case cases[] = {
      {"reserved", 0, 0, false, StepBack::Deleted, false, 0},
      {"reserved with a payment", 0, 0, true, StepBack::KeptPayments, true, 0},
      {"billed", 3, 0, true, StepBack::Stepped, true, 0},
      {"billed and transferred", 3, 1, true, StepBack::Transferred, true, 3},
      {"cancelled", 4, 0, false, StepBack::Stepped, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newSale({{"8.00", 0}});
    if (c.withPayment) pay("8.00");
    t.RESA.rec.ETAT = c.state;
    t.RESA.rec.TRANSFERT = c.transferred;
    t.RESA.rec.REF_FACTURE = c.state == 3 ? "FAH26-7" : "";
    ASSERT_TRUE(t.RESA.put());
    const uint32_t number = t.RESA.rec.NUM_RESA;
    EXPECT_EQ(stepBackSale(t, host), c.answer);
    ASSERT_EQ(exists(number), c.kept);
    if (!c.kept) {
      t.RESA.rec.NUM_RESA = number;
      EXPECT_TRUE(lines().empty());
      continue;
    }
    const data::ResaRecord r = stored(number);
    EXPECT_EQ(r.ETAT, c.after);
    // Nothing but the state moves: the lines, the payments and the reference stay.
    EXPECT_EQ(r.REF_FACTURE.str(), c.state == 3 ? "FAH26-7" : "");
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(paymentsOf(number), c.withPayment ? 1u : 0u);
  }
}

// ---- Departure

TEST_F(CounterSale, APaidSaleIsBilledWithoutAskingAndTakesItsReferenceFromTheCounter) {
  newSale({{"8.00", 0}});
  pay("8.00");
  EXPECT_EQ(departSale(t, host), SaleEnd::Done);
  EXPECT_TRUE(host.presets.empty());
  EXPECT_EQ(host.confirmations, 1);  // no second confirmation without payments to take
  const data::ResaRecord r = stored(2);
  EXPECT_EQ(r.ETAT, 3);
  EXPECT_EQ(r.PREFACTURE, 1);
  EXPECT_EQ(r.REF_FACTURE.str(), "FAH26-41");
  EXPECT_EQ(counter(), 42);
  ASSERT_EQ(host.printed.size(), 1u);
  EXPECT_EQ(host.printed[0].reference, "FAH26-41");
  EXPECT_TRUE(host.billingEnabled);
  // Stepped back and billed again, it keeps its reference: the counter moves once.
  EXPECT_EQ(stepBackSale(t, host), StepBack::Stepped);
  EXPECT_EQ(departSale(t, host), SaleEnd::Done);
  EXPECT_EQ(stored(2).REF_FACTURE.str(), "FAH26-41");
  EXPECT_EQ(counter(), 42);
}

// The sale's charge lines or payments cannot be read: the billing writes nothing, and a billed
// sale's invoice is not printed without them.
TEST_F(CounterSale, LinesOrPaymentsThatCannotBeReadAreNeverBilledNorPrintedAsNone) {
  newSale({{"8.00", 0}});
  pay("8.00");
  const uint8_t state = stored(2).ETAT;
  t.PRESTATIONS2.close();
  EXPECT_EQ(departSale(t, host), SaleEnd::NotWritten);
  ASSERT_TRUE(t.PRESTATIONS2.open());
  EXPECT_EQ(stored(2).ETAT, state);
  EXPECT_TRUE(stored(2).REF_FACTURE.empty());
  EXPECT_EQ(counter(), 41);
  EXPECT_TRUE(host.printed.empty());

  ASSERT_EQ(departSale(t, host), SaleEnd::Done);
  ASSERT_EQ(host.printed.size(), 1u);
  const auto billed = stored(2);
  t.PRE_REGL2.close();
  EXPECT_EQ(reprintSale(t, host), SaleEnd::NotWritten);
  ASSERT_TRUE(t.PRE_REGL2.open());
  EXPECT_EQ(host.printed.size(), 1u);
  ASSERT_FALSE(host.said.empty());
  EXPECT_EQ(host.said.back().rfind("La facture n'a pas pu être préparée : ", 0), 0u) << host.said.back();
  EXPECT_EQ(stored(2).MT_DU.value(), billed.MT_DU.value());
}

TEST_F(CounterSale, TheDebtorAccountOnTheBasePartEndsTheCollectionAndBothPartsArePrinted) {
  newSale({{"20.00", 0}, {"8.00", 1}});
  host.parts = {true};
  host.payments = {{0, Decimal()}};  // the debtor account
  EXPECT_EQ(departSale(t, host), SaleEnd::Done);
  EXPECT_EQ(host.partQuestions, 1);
  ASSERT_EQ(host.presets.size(), 1u);  // the extras are not asked for
  EXPECT_EQ(host.presets[0].second, dec("20.00"));
  ASSERT_EQ(host.printed.size(), 2u);
  EXPECT_FALSE(host.printed[0].extras);
  EXPECT_TRUE(host.printed[1].extras);
  EXPECT_EQ(host.printed[0].due, dec("20.00"));
  EXPECT_EQ(host.printed[1].due, dec("8.00"));
  EXPECT_EQ(host.printed[0].client, host.printed[1].client);  // both to the billing client
  const data::ResaRecord r = stored(2);
  EXPECT_EQ(r.ETAT, 3);
  EXPECT_EQ(r.MT_DU.value(), dec("28.00"));  // the whole sale
  EXPECT_EQ(r.MT_SOLDE.value(), dec("28.00"));
  EXPECT_EQ(lines().size(), 2u);  // no line deleted for the prints
}

TEST_F(CounterSale, PaidInTwoModesThenRefusedAtTheLastConfirmationNothingIsBilled) {
  newSale({{"17.80", 0}});
  host.payments = {{1, dec("10.00")}, {2, Decimal()}};
  host.confirms = {true, false};
  EXPECT_EQ(departSale(t, host), SaleEnd::Refused);
  ASSERT_EQ(host.presets.size(), 2u);
  EXPECT_EQ(host.presets[1].second, dec("7.80"));
  const data::ResaRecord r = stored(2);
  EXPECT_EQ(r.ETAT, 0);
  EXPECT_EQ(r.PREFACTURE, 0);
  EXPECT_TRUE(r.REF_FACTURE.empty());
  EXPECT_EQ(counter(), 41);
  EXPECT_EQ(paymentsOf(2), 2u);  // the money taken stays recorded
  EXPECT_TRUE(host.printed.empty());
}

TEST_F(CounterSale, ASaleWithNothingToInvoiceIsMarkedTransferredAndTakesNoReference) {
  newSale();
  EXPECT_EQ(departSale(t, host), SaleEnd::Done);
  const data::ResaRecord r = stored(2);
  EXPECT_EQ(r.ETAT, 3);
  EXPECT_EQ(r.TRANSFERT, 1);
  EXPECT_TRUE(r.REF_FACTURE.empty());
  EXPECT_EQ(counter(), 41);
  EXPECT_TRUE(host.printed.empty());
}

TEST_F(CounterSale, TheButtonsOfABilledOrFutureSaleOnlyBeep) {
  newSale({{"8.00", 0}});
  t.RESA.rec.DATE_DEBUT = day(2026, 6, 20);
  ASSERT_TRUE(t.RESA.put());
  EXPECT_EQ(departSale(t, host), SaleEnd::Refused);
  EXPECT_EQ(printSituation(t, host), SaleEnd::Refused);
  EXPECT_EQ(reprintSale(t, host), SaleEnd::Refused);  // not billed
  EXPECT_EQ(host.beeps, 3);
  EXPECT_EQ(host.confirmations, 0);
  t.RESA.rec.DATE_DEBUT = day(2026, 6, 13);
  t.RESA.rec.ETAT = 3;
  ASSERT_TRUE(t.RESA.put());
  EXPECT_EQ(departSale(t, host), SaleEnd::Refused);
  EXPECT_EQ(printSituation(t, host), SaleEnd::Refused);
  EXPECT_EQ(host.beeps, 5);
}

// Another workstation changed the sale after this card read it: nothing is written, the card
// shows the sale as it is now.
TEST_F(CounterSale, ASaleChangedElsewhereIsNeitherBilledNorValidated) {
  newSale({{"8.00", 0}});
  pay("8.00");
  t.RESA2.clearBuffer();
  t.RESA2.rec.NUM_RESA = 2;
  ASSERT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA));
  t.RESA2.rec.ETAT = 4;  // cancelled from the reservation list meanwhile
  ASSERT_TRUE(t.RESA2.put());
  EXPECT_EQ(departSale(t, host), SaleEnd::Changed);
  EXPECT_EQ(t.RESA.rec.ETAT, 4);  // the card holds the stored sale now
  EXPECT_EQ(stored(2).ETAT, 4);
  EXPECT_TRUE(stored(2).REF_FACTURE.empty());
  EXPECT_EQ(counter(), 41);
  EXPECT_TRUE(host.printed.empty());
  ASSERT_FALSE(host.said.empty());
  EXPECT_EQ(host.said.back(), kSaleChanged);
  // Read again, the next change goes through.
  EXPECT_EQ(validateSale(t, host), SaleEnd::Done);
  // Deleted elsewhere: the card closes.
  ASSERT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA));
  ASSERT_TRUE(t.RESA2.remove());
  EXPECT_EQ(validateSale(t, host), SaleEnd::Gone);
  EXPECT_EQ(host.said.back(), kSaleGone);
}

// The same between two workstations: another process cancels the sale while this card shows it.
TEST_F(CounterSale, ASaleCancelledByAnotherProcessIsNotBilled) {
  newSale({{"8.00", 0}});
  pay("8.00");
  const pid_t child = fork();
  if (child == 0) {
    Station other(*this);
    auto& r = other.t.RESA;
    bool ok = r.open();
    r.rec.NUM_RESA = 2;
    ok = ok && r.get(r.KeyNUM_RESA);
    r.rec.ETAT = 4;
    ok = ok && r.put();
    r.close();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(departSale(t, host), SaleEnd::Changed);
  const data::ResaRecord r = stored(2);
  EXPECT_EQ(r.ETAT, 4);
  EXPECT_EQ(r.PREFACTURE, 0);
  EXPECT_TRUE(r.REF_FACTURE.empty());
  EXPECT_EQ(counter(), 41);
  EXPECT_TRUE(host.printed.empty());
}

// ---- Situation and reprint

// In the tourist-tax season: a sale with no persons gets no tax line of quantity 0; one whose
// rooming lines hold guests has their tax on the sheet only.
TEST_F(CounterSale, TheSituationPrintsTheSaleAsOfTodayAndChangesNothingShared) {
  setToday(day(2026, 7, 12));
  struct Case {
    const char* what;
    unsigned guests;
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      {"no guests", 0, {"A LA MAIN"}},
      {"two guests", 2, {"A LA MAIN", "TAXE DE SEJOUR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.GLOBAL_DATE_ARRIVEE = day(2026, 7, 10);
    g.GLOBAL_DATE_DEPART = day(2026, 7, 14);
    newSale({{"8.00", 0}});
    if (c.guests) rooming({15, "DBL", c.guests});
    const uint32_t number = t.RESA.rec.NUM_RESA;
    const auto before = lines();
    host.printed.clear();
    EXPECT_EQ(printSituation(t, host), SaleEnd::Done);
    ASSERT_EQ(host.printed.size(), 1u);
    std::vector<std::string> labels;
    for (const auto& l : host.printed[0].lines)
      if (!l.payment) labels.push_back(l.text);
    EXPECT_EQ(labels, c.printed);
    for (const auto& l : host.printed[0].lines) EXPECT_NE(l.qty, 0) << l.text;
    // 8.00, and for two guests their tax of two nights at 1.50.
    EXPECT_EQ(host.printed[0].due, dec(c.guests ? "14.00" : "8.00"));
    // The sale as it was, pre-billed, with the whole sale's amounts and no reference.
    EXPECT_EQ(lines(), before);
    const data::ResaRecord r = stored(number);
    EXPECT_EQ(r.DATE_FIN, day(2026, 7, 14));
    EXPECT_EQ(r.NOMBRE_NUIT, 4u);
    EXPECT_EQ(r.PREFACTURE, 1);
    EXPECT_EQ(r.ETAT, 0);
    EXPECT_TRUE(r.REF_FACTURE.empty());
    EXPECT_EQ(r.MT_DU.value(), dec("8.00"));
    EXPECT_EQ(counter(), 41);
    EXPECT_TRUE(host.billingEnabled);
  }
}

TEST_F(CounterSale, TheReprintOfABilledSaleAlwaysOpensThePreviewWithTheDeparturesLines) {
  newSale({{"8.00", 0}, {"3.00", 0}, {"5.00", 1}});
  host.parts = {true};
  host.payments = {{1, Decimal()}, {2, Decimal()}};
  ASSERT_EQ(departSale(t, host), SaleEnd::Done);
  ASSERT_EQ(host.printed.size(), 2u);
  const auto billed = stored(2);
  EXPECT_EQ(reprintSale(t, host), SaleEnd::Done);
  ASSERT_EQ(host.printed.size(), 4u);
  EXPECT_EQ(host.previews, (std::vector<bool>{false, false, true, true}));
  for (size_t i : {0u, 1u}) {
    EXPECT_EQ(host.printed[i + 2].lines.size(), host.printed[i].lines.size());
    EXPECT_EQ(host.printed[i + 2].due, host.printed[i].due);
    EXPECT_EQ(host.printed[i + 2].reference, "FAH26-41");
  }
  const auto after = stored(2);
  EXPECT_EQ(after.REF_FACTURE.str(), billed.REF_FACTURE.str());
  EXPECT_EQ(after.MT_DU.value(), dec("16.00"));
  EXPECT_EQ(counter(), 42);
}

}  // namespace
