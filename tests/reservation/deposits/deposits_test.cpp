// The deposit of a reservation: its deadline, its receipt with the payment row, the card number.

#include "reservation/deposits/deposits.h"

#include "reservation/card/scripted_card.h"
#include "reservation/card/stored_record.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation;
using pricing_test::day;
using pricing_test::dec;
using pricing_test::StayFixture;

// Plays the user at the reservation card: it answers the payment window from preset fields and
// records what arrhesRecues asked and announced. The tests set mode and amount before the call and
// read the recorded values after it.
class Card : public reservation_test::ScriptedCard<DepositHost> {
 public:
  // Keeps the amount proposed, then answers with the scripted one. A test that leaves amount empty
  // accepts the proposal as it is, so 150 asked gives 150 received.
  PaymentChoice selectPayment(const Decimal& preset) override {
    presets.push_back(preset);
    return {mode, amount ? *amount : preset};
  }
  void depositReceived() override { ++received; }
  void enableArrival() override { arrivalEnabled = true; }

  // 2 is the CHEQUE row the fixture adds to MODEREGL. 0 stands for the debtor account, and 9 in
  // the cases below is a number without a row.
  uint8_t mode = 2;
  std::optional<Decimal> amount;
  std::vector<Decimal> presets;
  int received = 0;
  bool arrivalEnabled = false;
};

// Booking of three nights from 20 June 2026 in state 0, with 150 asked as deposit and 1 June as
// today. resa() is the card's own buffer, while stored() and payments() read the files through
// separate ones, so a test can tell what was written from what is only in memory.
class Deposit : public StayFixture {
 protected:
  Deposit() {
    hotel();
    for (auto [n, name] : {std::pair{1, "ESPECES"}, {2, "CHEQUE"}}) {
      // Emptied before each row so that nothing of ESPECES is carried into CHEQUE.
      t.MODEREGL.clearBuffer();
      t.MODEREGL.rec.NUM_MODE = n;
      t.MODEREGL.rec.DESIGNATION = name;
      EXPECT_TRUE(t.MODEREGL.add());
    }
    setToday(day(2026, 6, 1));
    stay(day(2026, 6, 20), 3, 0);
    resa().NUM_CLIENT_FACT = 500;
    resa().MONTANT_ARRHES = dec("150");
    storeResa();
  }
  data::ResaRecord stored() {
    // Read through RESA2 so that the card's buffer in RESA keeps its contents and can still be
    // compared with the file.
    t.RESA2.rec.NUM_RESA = resa().NUM_RESA;
    EXPECT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA));
    return t.RESA2.rec;
  }
  std::vector<data::PreReglRecord> payments() {
    std::vector<data::PreReglRecord> rows;
    auto& g = t.PRE_REGL2;
    // Walks the whole file in reservation order, not only this booking's rows, so the counts in
    // the tests include the row of olderPayment. An empty vector comes back when there is nothing
    // to start on.
    if (g.setStart(g.KeyNUM_RESA))
      while (g.next()) rows.push_back(g.rec);
    return rows;
  }
  void olderPayment(int32_t number) {
    t.PRE_REGL2.clearBuffer();
    t.PRE_REGL2.rec.NUM_REG = number;
    // Belongs to another reservation, to tell it from the row the receipt writes. A failing ASSERT
    // here leaves only this helper, and the calling test goes on.
    t.PRE_REGL2.rec.NUM_RESA = 77;
    ASSERT_TRUE(t.PRE_REGL2.add());
  }
  Card host;
};

TEST(DepositDeadline, TheBookingDayPlusTheDaysAllowedButNotAfterTheArrival) {
  struct Case {
    const char* what;
    DayNumber arrival;
    DayNumber want;
  };
  // 1 June plus 10 days is 11 June. An arrival on 5 June brings the deadline forward to that day,
  // but an arrival of 0 means no date and must not count as an earlier one.
  const Case cases[] = {
      {"arrival later", day(2026, 6, 20), day(2026, 6, 11)},
      {"arrival sooner", day(2026, 6, 5), day(2026, 6, 5)},
      {"arrival on the deadline", day(2026, 6, 11), day(2026, 6, 11)},
      {"no arrival yet", 0, day(2026, 6, 11)},
  };
  for (const Case& c : cases) EXPECT_EQ(depositDeadline(day(2026, 6, 1), 10, c.arrival), c.want) << c.what;
}

TEST_F(Deposit, TheAmountAcceptedSetsTheDeadline) {
  resa().DATE_RESA = day(2026, 6, 1);
  t.HOTEL.rec.NB_JOUR_ARRHES = 10;
  // Works on the current hotel and reservation buffers: neither is written first, and the result
  // is read straight from resa(). The arrival of 20 June is too late to shorten the ten days.
  montantArrhesAccepte(t);
  EXPECT_EQ(resa().DATE_LIMITE_ARRHES, day(2026, 6, 11));
}

TEST_F(Deposit, ReceivingItConfirmsTheBookingAndWritesItsPaymentRow) {
  olderPayment(41);
  resa().ARRHES_CONSERVE = 1;
  // Less than the 150 asked, so the checks below can tell the amount received from the amount
  // proposed: both the reservation and the payment row must end with 140.
  host.amount = dec("140");
  EXPECT_EQ(arrhesRecues(t, host), DepositEnd::Received);
  EXPECT_EQ(host.presets, std::vector<Decimal>{dec("150")});
  const data::ResaRecord r = stored();
  EXPECT_EQ(r.ARRHES_RECU, 1);
  EXPECT_EQ(r.ARRHES_CONSERVE, 0);
  EXPECT_EQ(r.ETAT, 1);
  EXPECT_EQ(r.MONTANT_ARRHES.value(), dec("140"));
  EXPECT_EQ(r.CODE_REGL, 2);
  EXPECT_EQ(r.MODE_REGL.str(), "CHEQUE");
  const auto rows = payments();
  ASSERT_EQ(rows.size(), 2u);
  // The fixture's booking is reservation 1 and the older row belongs to 77, so this finds the new
  // row in either order.
  const data::PreReglRecord& p = rows[1].NUM_RESA == 1 ? rows[1] : rows[0];
  EXPECT_EQ(p.NUM_REG, 41);  // the newest row's number, unchanged
  EXPECT_EQ(p.ARRHES, 1);
  EXPECT_EQ(p.EXTRA, 0);
  EXPECT_EQ(p.MONTANT_DU.value(), dec("140"));
  EXPECT_EQ(p.MONTANT_RECU.value(), dec("140"));
  // The payer is the billing client, NUM_CLIENT_FACT.
  EXPECT_EQ(p.NUM_CLI, 500);
  EXPECT_EQ(p.MODE_REG, 2);
  EXPECT_EQ(p.DATE, day(2026, 6, 1));
  EXPECT_EQ(host.received, 1);
  EXPECT_TRUE(host.arrivalEnabled);
}

// The presses that receive nothing, and the debtor account.
TEST_F(Deposit, TheCasesOfTheReceipt) {
  // One press of the receipt button: what is changed beforehand, then how it ends, what the files
  // hold and what the user hears or reads.
  struct Case {
    const char* what;
    std::function<void(StayFixture&, Card&)> setup;
    DepositEnd end;
    uint8_t state;     // RES:ETAT afterwards
    uint8_t received;  // RES:ARRHES_RECU afterwards
    size_t rows;       // payment rows
    int beeps;
    std::vector<std::string> said;
  };
  // A deposit already received beeps with a message, a group member beeps without one, and a zero
  // deposit or a refused question ends silently. Modes 0 and 9 both fall back to the debtor
  // account: the deposit counts as received, yet no payment row is written. State 0 becomes 1 on
  // receipt, while state 2 is kept.
  const Case cases[] = {
      {"already received",
       [](StayFixture& f, Card&) { f.resa().ARRHES_RECU = 1; },
       DepositEnd::Refused,
       0,
       1,
       0,
       1,
       {std::string(kDepositAlreadyReceived)}},
      {"a group member",
       [](StayFixture& f, Card&) { f.resa().NUM_RESA_PRINCIPALE = 9; },
       DepositEnd::Refused,
       0,
       0,
       0,
       1,
       {}},
      {"no deposit asked",
       [](StayFixture& f, Card&) { f.resa().MONTANT_ARRHES = 0; },
       DepositEnd::Refused,
       0,
       0,
       0,
       0,
       {}},
      {"the question refused",
       [](StayFixture&, Card& h) { h.confirms = {false}; },
       DepositEnd::Refused,
       0,
       0,
       0,
       0,
       {}},
      {"the debtor account", [](StayFixture&, Card& h) { h.mode = 0; }, DepositEnd::Received, 1, 1, 0, 0, {}},
      {"a mode no longer there",
       [](StayFixture&, Card& h) { h.mode = 9; },
       DepositEnd::Received,
       1,
       1,
       0,
       0,
       {}},
      {"a stay already in house keeps its state",
       [](StayFixture& f, Card&) { f.resa().ETAT = 2; },
       DepositEnd::Received,
       2,
       1,
       1,
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh card for each case, so beeps and messages do not add up from one to the next.
    Card h;
    c.setup(*this, h);
    // The set-up changes the buffer only. Without this write, stored() would still find
    // ARRHES_RECU at 0 in the first case, where 1 is expected.
    ASSERT_TRUE(t.RESA.put());
    EXPECT_EQ(arrhesRecues(t, h), c.end);
    const data::ResaRecord r = stored();
    EXPECT_EQ(r.ETAT, c.state);
    EXPECT_EQ(r.ARRHES_RECU, c.received);
    EXPECT_EQ(payments().size(), c.rows);
    EXPECT_EQ(h.beeps, c.beeps);
    EXPECT_EQ(h.said, c.said);
    // Received without a row singles out the two debtor cases, whose reservation must carry the
    // debtor label as its mode.
    if (c.end == DepositEnd::Received && c.rows == 0) {
      EXPECT_EQ(r.MODE_REGL.str(), kDebtorMode);
    }
    // Back to the reserved booking with its deposit asked.
    stay(day(2026, 6, 20), 3, 0);
    resa().NUM_CLIENT_FACT = 500;
    resa().MONTANT_ARRHES = dec("150");
    ASSERT_TRUE(t.RESA.put());
    // Starts again from the first row after each removal, so it never has to step on from a
    // deleted row, and stops once the file is empty.
    for (auto& g = t.PRE_REGL2; g.setStart(g.KeyNUM_RESA) && g.next();) ASSERT_TRUE(g.remove());
  }
}

// Another workstation holds the payments file: neither the deposit nor its row is written.
// Another station received the deposit (and confirmed the booking) since the card read the
// reservation: the card's receipt writes nothing, so the deposit is not recorded twice.
TEST_F(Deposit, AReceiptOverAReservationChangedElsewhereWritesNothing) {
  // RESA3 plays the other station: it changes the stored reservation while the card's buffer in
  // RESA still says that no deposit was received.
  auto& other = t.RESA3;
  other.rec.NUM_RESA = resa().NUM_RESA;
  ASSERT_TRUE(other.get(other.KeyNUM_RESA));
  other.rec.ARRHES_RECU = 1;
  other.rec.ETAT = 1;
  ASSERT_TRUE(other.put());
  host.mode = 1;
  host.amount = dec("150");
  EXPECT_EQ(arrhesRecues(t, host), DepositEnd::ChangedElsewhere);
  EXPECT_TRUE(payments().empty());
  EXPECT_EQ(resa().ARRHES_RECU, 1);  // shown as stored
  ASSERT_FALSE(host.said.empty());
  // rfind from position 0 is a "starts with" test, so the text after the fixed opening is left
  // free.
  EXPECT_EQ(host.said.back().rfind(std::string(reservation::card::kChangedElsewhere), 0), 0u);
}

TEST_F(Deposit, AReceiptThatCannotBeWrittenChangesNothing) {
  // The first function picks the table to hold and the second runs while it is held. Only the
  // payments file is blocked, so the reservation could be written alone; the checks below require
  // that it is not, either in the file or in the card's buffer.
  whileHeldElsewhere([](data::Tables& o) -> platform::tables::Table& { return o.PRE_REGL; },
                     [&] { EXPECT_EQ(arrhesRecues(t, host), DepositEnd::NotWritten); });
  EXPECT_EQ(stored().ARRHES_RECU, 0);
  EXPECT_EQ(stored().ETAT, 0);
  EXPECT_EQ(resa().ARRHES_RECU, 0);
  EXPECT_TRUE(payments().empty());
  ASSERT_EQ(host.said.size(), 1u);
  // The table's own reason follows.
  EXPECT_EQ(host.said[0].rfind(std::string(kDepositNotWritten), 0), 0u) << host.said[0];
  // Checks that a reason of some length was added without tying the test to its wording.
  EXPECT_GT(host.said[0].size(), kDepositNotWritten.size() + 40) << host.said[0];
}

TEST(CardNumber, SixteenDigitsPassingTheLuhnCheckTurnGreenAnythingElseRed) {
  struct Case {
    const char* number;
    bool good;
  };
  // Every second digit is doubled, starting with the first: 4111111111111111 gives 8+1+2+1+...+1 =
  // 30, a multiple of 10, and ending in 2 it gives 31. Trailing spaces are dropped before the
  // length is checked, but inner spaces count as characters. In the last case the letter counts 0
  // where a 1 stood, so the sum falls short of 30.
  const Case cases[] = {
      {"4111111111111111", true},
      {"4111111111111112", false},     // the last digit changed
      {"4111 1111 1111 1111", false},  // 19 characters
      {"4111111111111111   ", true},   // clipped
      {"411111111111111", false},      // 15 digits
      {"41111111111111111", false},    // 17 digits
      {"", false},
      {"A111111111111119", true},  // a letter counts 0: 0+1+2+1+...+9
      {"4111111111111A11", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(checkCardNumber(c.number), c.good) << "« " << c.number << " »";
    // Red sits in the lowest byte of the colour, so 0x0000FF is red, not blue.
    EXPECT_EQ(cardNumberColour(c.number), c.good ? 0x00FF00u : 0x0000FFu) << c.number;
  }
}

TEST(CardNumber, ShownOutsideItsFieldWithItsLastFourDigitsOnly) {
  EXPECT_EQ(maskedCardNumber("4111111111111111"), "•••• 1111");
  // The trailing spaces go before the last four characters are taken; otherwise this would show
  // "21" and two blanks. A number shorter than four is shown whole, and a blank one gives no dots
  // at all.
  EXPECT_EQ(maskedCardNumber("4111 1111 1111 4321  "), "•••• 4321");
  EXPECT_EQ(maskedCardNumber("12"), "•••• 12");
  EXPECT_EQ(maskedCardNumber("   "), "");
}

}  // namespace
