// The room change during a stay and the permutation of two stays' rooms over a small hotel, with
// a card that answers as scripted; two workstations at once, and one killed in the middle.

#include "reservation/room_change/room_change.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>

#include "data/settings_record.h"
#include "reservation/card/stay_totals.h"
#include "reservation/departure/prints.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation;
using namespace reservation::room_change;
using platform::core::Decimal;
using pricing_test::day;
using pricing_test::dec;
using pricing_test::Line;
using pricing_test::StayFixture;

class ScriptedCard : public RoomChangeHost {
 public:
  // PricingHost
  void warn(std::string_view text) override { said.emplace_back(text); }
  void refresh() override {}
  StayBalances balances() override { return balancesOf(state); }
  void scrollChargesToEnd() override {}
  // CardHost
  void beep() override { ++beeps; }
  void message(std::string_view text) override { said.emplace_back(text); }
  bool confirm() override {
    ++confirmations;
    return confirms;
  }
  bool confirmManagerPassword() override { return true; }
  void markMissing(std::string_view) override {}
  void showTab(int) override {}
  void close() override {}
  // DepartureHost
  CardState& card() override { return state; }
  bool askSameBillingClient() override { return true; }
  bool askEarlyDeparture() override { return false; }
  void showSupplementsToBill() override { said.emplace_back("FACTURER LES SUPPLEMENTS !"); }
  void enableBilling(bool) override {}
  void disableInHouseState() override {}
  bool choosePart(bool previous) override { return previous; }
  PaymentChoice selectPayment(bool, const Decimal&) override { return {}; }
  uint32_t chooseStayToBillTo() override { return 0; }
  billing::PrintOutcome printInvoice(const billing::InvoiceSheet& sheet, const billing::InvoiceForm&) override {
    ++prints;
    printedTotal = sheet.due;
    return billing::PrintOutcome::Printed;
  }
  // RoomChangeHost
  uint32_t chooseRoom(DayNumber first, DayNumber departure) override {
    asked.push_back({first, departure});
    return room;
  }
  uint32_t choosePartner(uint32_t own) override {
    excluded = own;
    return partner;
  }

  CardState state{};
  bool confirms = true;
  uint32_t room = 14, partner = 0, excluded = 0;
  std::vector<std::pair<DayNumber, DayNumber>> asked;
  std::vector<std::string> said;
  int beeps = 0, confirmations = 0, prints = 0;
  Decimal printedTotal;
};

class RoomChange : public StayFixture {
 public:
  RoomChange() {
    hotel();
    EXPECT_TRUE(t.HOTEL2.open());
    t.HOTEL2.clearBuffer();
    EXPECT_TRUE(t.HOTEL2.add());
    t.HOTEL.rec.CODE_ART_TEL = 401;
    article(401, "TELEPHONE", {"0"});
    t.CHAMBRES.rec.NUM_CHAMBRE = 14;
    EXPECT_TRUE(t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE));
    t.CHAMBRES.rec.POSTE = "114";
    EXPECT_TRUE(t.CHAMBRES.put());
    t.CHAMBRES.rec.NUM_CHAMBRE = 12;
    EXPECT_TRUE(t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE));
    t.CHAMBRES.rec.POSTE = "112";
    EXPECT_TRUE(t.CHAMBRES.put());
  }
  // Stay 1 in room 12 (double) from 10 July for five nights, in house with its room nights
  // generated at the arrival; today its third night, the 12th.
  void inHouse(uint32_t number = 1, uint32_t room = 12, const char* name = "MARTIN") {
    stay(day(2026, 7, 10), 5, 2);
    resa().NUM_RESA = number;
    resa().NUM_CHAMBRE = room;
    resa().NOM_CLIENT = name;
    resa().NUM_CLIENT_FACT = 500;
    storeResa();
    setToday(day(2026, 7, 10));
    GENERE_PRESTATIONS_SEJOUR(t, card);
    setToday(day(2026, 7, 12));
    readStayTotals(t, number, host.state);
  }
  void call(uint32_t extension, DayNumber date, const char* price) {
    t.STANDARD.clearBuffer();
    t.STANDARD.rec.POSTE = extension;
    t.STANDARD.rec.DATE = date;
    t.STANDARD.rec.HEURE = "101500";
    t.STANDARD.rec.TEMP = "0:01:00";
    t.STANDARD.rec.TARIF = dec(price);
    ASSERT_TRUE(t.STANDARD.add());
  }
  data::ResaRecord stored(uint32_t number) {
    t.RESA2.clearBuffer();
    t.RESA2.rec.NUM_RESA = number;
    EXPECT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA)) << number;
    return t.RESA2.rec;
  }
  bool exists(uint32_t number) {
    t.RESA2.clearBuffer();
    t.RESA2.rec.NUM_RESA = number;
    return t.RESA2.get(t.RESA2.KeyNUM_RESA);
  }
  struct Shown {
    std::string type;
    uint32_t article, qty, room;
    std::string amount;
    bool copy;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Shown& l) {
      return os << "{\"" << l.type << "\", " << l.article << ", " << l.qty << ", " << l.room << ", \""
                << l.amount << "\", " << l.copy << "}";
    }
  };
  std::vector<Shown> linesOf(uint32_t resa) {
    std::vector<Shown> out;
    auto& p = t.PRESTATIONS2;
    p.clearBuffer();
    p.rec.NUM_RESA = resa;
    if (p.set(p.KeyRESA))
      while (p.next() && p.rec.NUM_RESA == resa)
        out.push_back({p.rec.TYPE_PRESTA.str(), p.rec.CODE_ARTICLE, p.rec.QT_ARTICLE, p.rec.NUM_CHAMBRE,
                       p.rec.MONTANT_ARTICLE.value().toString(2), p.rec.IGNORE == 1});
    std::sort(out.begin(), out.end(), [](const Shown& a, const Shown& b) {
      return std::tie(a.copy, a.article, a.qty) < std::tie(b.copy, b.article, b.qty);
    });
    return out;
  }
  int32_t counter() {
    EXPECT_TRUE(data::loadSettings(t.HOTEL2));
    return t.HOTEL2.rec.NUM_BASE;
  }

  ScriptedCard host;
};

// The third night of five: the first part billed up to today, the follow-up in house in a
// single room for the three nights left, holding the first part's lines as copies.
TEST_F(RoomChange, MovedOnTheThirdNightTheFirstPartIsBilledAndTheFollowUpTakesTheRest) {
  inHouse();
  call(112, day(2026, 7, 11), "2.40");  // made from the old room, still waiting
  call(114, day(2026, 7, 12), "1.20");  // made from the new room since this morning
  ASSERT_EQ(TRANSFERT_EN_COURS_SEJOUR(t, host), RoomChangeEnd::Split);
  EXPECT_EQ(host.asked, (std::vector<std::pair<DayNumber, DayNumber>>{{day(2026, 7, 12), day(2026, 7, 15)}}));
  EXPECT_EQ(host.confirmations, 1);
  EXPECT_EQ(host.prints, 0);
  EXPECT_TRUE(host.said.empty()) << host.said.front();

  const data::ResaRecord first = stored(1);
  EXPECT_EQ(first.ETAT, 3);
  EXPECT_EQ(first.DATE_FIN, day(2026, 7, 12));
  EXPECT_EQ(first.NOMBRE_NUIT, 2u);
  EXPECT_EQ(first.PREFACTURE, 1);
  EXPECT_EQ(first.TRANSFERT, 0);
  EXPECT_EQ(first.REF_FACTURE.str(), "FAH26-1");  // from the invoice counter
  EXPECT_EQ(first.MT_DU.value(), dec("168.40"));  // 2 x 80.00, tax 4 x 1.50, the old room's call
  EXPECT_EQ(first.MT_SOLDE.value(), dec("168.40"));
  const std::vector<Shown> billed = {
      {"", 301, 4, 12, "6.00", false}, {"", 401, 1, 12, "2.40", false}, {"N", 101, 2, 12, "160.00", false}};
  auto sorted = [](std::vector<Shown> v) {
    std::sort(v.begin(), v.end(), [](const Shown& a, const Shown& b) {
      return std::tie(a.copy, a.article, a.qty) < std::tie(b.copy, b.article, b.qty);
    });
    return v;
  };
  EXPECT_EQ(linesOf(1), sorted(billed));

  const data::ResaRecord next = stored(2);
  EXPECT_EQ(t.RESA.rec.NUM_RESA, 2u);  // the card now stands on the follow-up
  EXPECT_EQ(next.ETAT, 2);
  EXPECT_EQ(next.NUM_CHAMBRE, 14u);
  EXPECT_EQ(next.TYPE_CHAMBRE.str(), "SGL");
  EXPECT_EQ(next.DATE_DEBUT, day(2026, 7, 12));
  EXPECT_EQ(next.DATE_FIN, day(2026, 7, 15));
  EXPECT_EQ(next.NOMBRE_NUIT, 3u);
  EXPECT_TRUE(next.REF_FACTURE.empty());
  EXPECT_EQ(next.PREFACTURE, 0);
  EXPECT_EQ(next.OLD_ARTICLE, 0u);
  EXPECT_EQ(next.NOM_CLIENT.str(), "MARTIN");
  std::vector<Shown> follow = {{"N", 102, 3, 14, "180.00", false}, {"", 401, 1, 14, "1.20", false}};
  for (Shown s : billed) {
    s.copy = true;
    follow.push_back(s);
  }
  EXPECT_EQ(linesOf(2), sorted(follow));
  EXPECT_EQ(next.MT_DU.value(), dec("181.20"));  // the copies count no more
  EXPECT_EQ(host.state.TOTAL_DU.value(), dec("181.20"));
  EXPECT_EQ(t.STANDARD.records(), 0);
  EXPECT_EQ(counter(), 2);

  // The first part, opened again on its own card, prints its invoice with the reprint button:
  // its own lines alone, under its reference.
  t.RESA.rec.NUM_RESA = 1;
  ASSERT_TRUE(t.RESA.get(t.RESA.KeyNUM_RESA));
  readStayTotals(t, 1, host.state);
  EXPECT_EQ(REIMPRIME_FACTURE(t, host), DepartureEnd::Billed);
  EXPECT_EQ(host.prints, 1);
  EXPECT_EQ(host.printedTotal, dec("168.40"));
  EXPECT_EQ(counter(), 2);
}

// What stops a room change before anything is written, and what it asks first.
TEST_F(RoomChange, RefusalsWriteNothing) {
  struct Case {
    const char* what;
    std::function<void(RoomChange&)> setUp;
    int beeps;
    const char* said;  // nullptr: no message
    int confirmations;
  };
  const Case cases[] = {
      {"a group member", [](RoomChange& f) { f.resa().NUM_RESA_PRINCIPALE = 9; }, 1, nullptr, 0},
      {"a stay not in house", [](RoomChange& f) { f.resa().ETAT = 1; }, 1, nullptr, 0},
      {"on the departure day", [](RoomChange& f) { f.setToday(day(2026, 7, 15)); }, 1, nullptr, 0},
      {"before the arrival", [](RoomChange& f) { f.setToday(day(2026, 7, 9)); }, 1, nullptr, 0},
      {"a group with its rooming", [](RoomChange& f) { f.rooming({.room = 15, .type = "DBL"}); }, 0,
       kGroupWithRooming.data(), 0},
      {"supplements to bill", [](RoomChange& f) { f.host.state.NB_SUPPLEMENTS = 1; }, 0,
       "FACTURER LES SUPPLEMENTS !", 0},
      {"no room chosen", [](RoomChange& f) { f.host.room = 0; }, 0, nullptr, 0},
      {"the confirmation refused", [](RoomChange& f) { f.host.confirms = false; }, 0, nullptr, 1},
      {"the room taken meanwhile",
       [](RoomChange& f) {
         const data::ResaRecord mine = f.resa();
         f.t.RESA2.rec = mine;
         f.t.RESA2.rec.NUM_RESA = 7;
         f.t.RESA2.rec.NUM_CHAMBRE = 14;
         f.t.RESA2.rec.ETAT = 1;
         ASSERT_TRUE(f.t.RESA2.add());
       },
       0, kRoomNoLongerFree.data(), 1},
      {"the stay changed on another workstation",
       [](RoomChange& f) {
         f.t.RESA2.rec.NUM_RESA = 1;
         ASSERT_TRUE(f.t.RESA2.get(f.t.RESA2.KeyNUM_RESA));
         f.t.RESA2.rec.NB_ADULTES = 3;
         ASSERT_TRUE(f.t.RESA2.put());
       },
       0, kChangedElsewhere.data(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (uint32_t n = 1; n <= 7; ++n)
      if (exists(n)) {
        ASSERT_TRUE(t.RESA2.remove());
      }
    auto& p = t.PRESTATIONS2;
    while (p.setStart(p.KeyRESA) && p.next()) ASSERT_TRUE(p.remove());
    while (t.ROOMING.setStart(-1) && t.ROOMING.next()) ASSERT_TRUE(t.ROOMING.remove());
    host = ScriptedCard{};
    inHouse();
    c.setUp(*this);
    const data::ResaRecord before = stored(1);
    const auto lines = linesOf(1);
    EXPECT_EQ(TRANSFERT_EN_COURS_SEJOUR(t, host), RoomChangeEnd::Refused);
    EXPECT_EQ(host.beeps, c.beeps);
    EXPECT_EQ(host.confirmations, c.confirmations);
    if (c.said) {
      ASSERT_EQ(host.said.size(), 1u);
      EXPECT_EQ(host.said[0], c.said);
    } else {
      EXPECT_TRUE(host.said.empty());
    }
    EXPECT_EQ(stored(1).ETAT, before.ETAT);
    EXPECT_EQ(stored(1).DATE_FIN, before.DATE_FIN);
    EXPECT_EQ(stored(1).NB_ADULTES, before.NB_ADULTES);
    EXPECT_TRUE(stored(1).REF_FACTURE.empty());
    EXPECT_EQ(linesOf(1), lines);
    EXPECT_FALSE(exists(2));
    EXPECT_EQ(t.RESA.rec.NUM_RESA, 1u);
    EXPECT_EQ(counter(), 0);
  }
}

// Another workstation holds the settings file (the invoice counter) longer than the change
// waits: nothing is written, and the card stays on its stay with the reason.
TEST_F(RoomChange, AChangeThatCannotBeWrittenLeavesEverythingAsItWas) {
  inHouse();
  const auto lines = linesOf(1);
  whileHeldElsewhere([](data::Tables& other) -> platform::tables::Table& { return other.HOTEL2; },
                     [&] { EXPECT_EQ(TRANSFERT_EN_COURS_SEJOUR(t, host), RoomChangeEnd::NotWritten); });
  ASSERT_EQ(host.said.size(), 1u);
  EXPECT_EQ(host.said[0].rfind(kRoomChangeNotWritten, 0), 0u) << host.said[0];
  EXPECT_EQ(t.RESA.rec.NUM_RESA, 1u);
  EXPECT_EQ(t.RESA.rec.DATE_FIN, day(2026, 7, 15));
  EXPECT_EQ(stored(1).ETAT, 2);
  EXPECT_EQ(stored(1).DATE_FIN, day(2026, 7, 15));
  EXPECT_EQ(linesOf(1), lines);
  EXPECT_FALSE(exists(2));
  EXPECT_EQ(counter(), 0);
}

// A room let by the week changes only at the end of a week: then the first part is billed for
// its whole weeks.
TEST_F(RoomChange, ARoomLetByPeriodsChangesOnlyAtTheEndOfAPeriod) {
  stay(day(2026, 7, 10), 14, 2);
  resa().NUM_CHAMBRE = 20;
  resa().TYPE_CHAMBRE = "SEM";
  storeResa();
  setToday(day(2026, 7, 10));
  GENERE_PRESTATIONS_SEJOUR(t, card);
  host.room = 15;
  setToday(day(2026, 7, 12));
  EXPECT_EQ(TRANSFERT_EN_COURS_SEJOUR(t, host), RoomChangeEnd::Refused);
  ASSERT_EQ(host.said.size(), 1u);
  EXPECT_FALSE(exists(2));
  setToday(day(2026, 7, 17));
  host.said.clear();
  ASSERT_EQ(TRANSFERT_EN_COURS_SEJOUR(t, host), RoomChangeEnd::Split);
  EXPECT_EQ(stored(1).NOMBRE_NUIT, 7u);
  EXPECT_EQ(stored(2).NOMBRE_NUIT, 7u);
  EXPECT_EQ(stored(2).TYPE_CHAMBRE.str(), "DBL");
}

// On the arrival day the stay itself takes the new room: its type, its lines made again.
TEST_F(RoomChange, OnTheArrivalDayTheStayItselfTakesTheNewRoom) {
  inHouse();
  setToday(day(2026, 7, 10));
  chargeLine(201, 1, "8.00");  // breakfast added by hand in room 12
  readStayTotals(t, 1, host.state);
  ASSERT_EQ(TRANSFERT_EN_COURS_SEJOUR(t, host), RoomChangeEnd::InPlace);
  EXPECT_FALSE(exists(2));
  const data::ResaRecord r = stored(1);
  EXPECT_EQ(r.ETAT, 2);
  EXPECT_EQ(r.NUM_CHAMBRE, 14u);
  EXPECT_EQ(r.TYPE_CHAMBRE.str(), "SGL");
  EXPECT_EQ(r.DATE_FIN, day(2026, 7, 15));
  EXPECT_TRUE(r.REF_FACTURE.empty());
  EXPECT_EQ(linesOf(1), (std::vector<Shown>{{"N", 102, 5, 14, "300.00", false}, {"", 201, 1, 14, "8.00", false}}));
  EXPECT_EQ(r.MT_DU.value(), dec("308.00"));
  EXPECT_EQ(counter(), 0);
}

// On the arrival day, lines that cannot be read are no stay without lines: the stay keeps its
// room and its lines, and the card is told.
TEST_F(RoomChange, OnTheArrivalDayUnreadableLinesChangeNothing) {
  inHouse();
  setToday(day(2026, 7, 10));
  readStayTotals(t, 1, host.state);
  const auto lines = linesOf(1);
  t.PRESTATIONS2.close();
  EXPECT_EQ(TRANSFERT_EN_COURS_SEJOUR(t, host), RoomChangeEnd::NotWritten);
  ASSERT_TRUE(t.PRESTATIONS2.open());
  ASSERT_FALSE(host.said.empty());
  EXPECT_EQ(host.said.back().rfind(kRoomChangeNotWritten, 0), 0u) << host.said.back();
  EXPECT_EQ(stored(1).NUM_CHAMBRE, 12u);
  EXPECT_EQ(stored(1).TYPE_CHAMBRE.str(), "DBL");
  EXPECT_EQ(linesOf(1), lines);
}

// A stay with no line and no payment: the first part has nothing to invoice, takes no
// reference and goes to no invoice.
TEST_F(RoomChange, AFirstPartWithNothingToInvoiceTakesNoReference) {
  inHouse();
  auto& p = t.PRESTATIONS2;
  while (p.setStart(p.KeyRESA) && p.next()) ASSERT_TRUE(p.remove());
  t.HOTEL.rec.TAXE_SEJOUR = 0;
  resa().CODE_FORFAIT = "XX";  // a package without lines: nothing is repriced into being
  ASSERT_TRUE(t.RESA.put());
  readStayTotals(t, 1, host.state);
  ASSERT_EQ(TRANSFERT_EN_COURS_SEJOUR(t, host), RoomChangeEnd::Split);
  EXPECT_EQ(stored(1).TRANSFERT, 1);
  EXPECT_TRUE(stored(1).REF_FACTURE.empty());
  EXPECT_EQ(counter(), 0);
}

// Two stays in house exchange their rooms: each room's waiting call goes to the stay that had
// the room, then each stay's own lines and own rooming line follow it.
TEST_F(RoomChange, APermutationSwapsTheRoomsWithTheirOwnLines) {
  inHouse(2, 15, "DURAND");
  inHouse(1, 12, "MARTIN");
  t.ROOMING.clearBuffer();
  t.ROOMING.rec.NUM_RESA = 1;
  t.ROOMING.rec.NUM_CHAMBRE = 12;
  ASSERT_TRUE(t.ROOMING.add());
  call(112, day(2026, 7, 11), "2.40");
  host.partner = 2;
  ASSERT_EQ(PERMUTER(t, host), SwapEnd::Swapped);
  EXPECT_EQ(host.excluded, 1u);
  EXPECT_EQ(t.RESA.rec.NUM_RESA, 2u);  // the card shows the partner
  EXPECT_EQ(stored(1).NUM_CHAMBRE, 15u);
  EXPECT_EQ(stored(2).NUM_CHAMBRE, 12u);
  EXPECT_EQ(linesOf(1), (std::vector<Shown>{{"N", 101, 5, 15, "400.00", false}, {"", 401, 1, 15, "2.40", false}}));
  EXPECT_EQ(linesOf(2), (std::vector<Shown>{{"N", 101, 5, 12, "400.00", false}}));
  t.ROOMING.rec.NUM_RESA = 1;
  t.ROOMING.rec.NUM_CHAMBRE = 15;
  EXPECT_TRUE(t.ROOMING.get(t.ROOMING.KeyNUM_RESA_CHAMBRE));
  EXPECT_EQ(t.STANDARD.records(), 0);
  EXPECT_EQ(stored(1).ETAT, 2);
  EXPECT_EQ(stored(2).ETAT, 2);
}

TEST_F(RoomChange, APermutationThatDoesNotFitChangesNothing) {
  inHouse(2, 15, "DURAND");
  // Room 12 is booked from the 14th: the partner, staying to the 15th, does not fit in it.
  stay(day(2026, 7, 14), 2, 1);
  resa().NUM_RESA = 3;
  storeResa();
  inHouse(1, 12, "MARTIN");
  host.partner = 2;
  EXPECT_EQ(PERMUTER(t, host), SwapEnd::Refused);
  EXPECT_TRUE(host.said.empty());
  EXPECT_EQ(stored(1).NUM_CHAMBRE, 12u);
  EXPECT_EQ(stored(2).NUM_CHAMBRE, 15u);
  EXPECT_EQ(t.RESA.rec.NUM_RESA, 1u);
  host.partner = 0;
  EXPECT_EQ(PERMUTER(t, host), SwapEnd::Refused);
  resa().NUM_RESA_PRINCIPALE = 4;
  EXPECT_EQ(PERMUTER(t, host), SwapEnd::Refused);
  EXPECT_EQ(host.beeps, 1);
}

// "Modifier" on a stay in house; a departure then typed before today is refused.
TEST_F(RoomChange, ModifyUnlocksOnlyAStayInHouseAndRefusesADepartureBeforeToday) {
  inHouse();
  EXPECT_TRUE(modifyAllowed(t, host));
  resa().DATE_FIN = day(2026, 7, 11);
  EXPECT_TRUE(departureBeforeTodayRefused(t, host));
  EXPECT_EQ(resa().DATE_FIN, day(2026, 7, 15));
  EXPECT_EQ(host.said.back(), kDepartureBeforeToday);
  resa().DATE_FIN = day(2026, 7, 13);
  EXPECT_FALSE(departureBeforeTodayRefused(t, host));
  resa().NUM_RESA_PRINCIPALE = 3;
  EXPECT_FALSE(modifyAllowed(t, host));
  EXPECT_EQ(host.beeps, 1);
}

// Another workstation on the same folder, its tables open, its card on stay `number`.
struct OtherStation {
  explicit OtherStation(StayFixture& f, uint32_t number) : station(f) {
    for (platform::tables::Table* table : station.t.all())
      if (table->label() != "MAGASIN" && !table->open()) _exit(3);
    station.t.HOTEL.rec = f.t.HOTEL.rec;
    station.t.RESA.rec.NUM_RESA = number;
    if (!station.t.RESA.get(station.t.RESA.KeyNUM_RESA)) _exit(4);
    readStayTotals(station.t, number, card.state);
  }
  StayFixture::Station station;
  ScriptedCard card;
};

// Two workstations move two guests at the same moment: two follow-ups, two numbers, two
// references.
TEST_F(RoomChange, TwoWorkstationsAtOnceGiveTwoFollowUpsWithDistinctNumbers) {
  inHouse(2, 15, "DURAND");
  inHouse(1, 12, "MARTIN");
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (auto [number, room] : {std::pair{1u, 14u}, std::pair{2u, 16u}}) {
    const pid_t pid = fork();
    if (pid == 0) {
      OtherStation other(*this, number);
      other.card.room = room;
      char c;
      if (read(go[0], &c, 1) != 1) _exit(5);
      _exit(TRANSFERT_EN_COURS_SEJOUR(other.station.t, other.card) == RoomChangeEnd::Split ? 0 : 6);
    }
    children.push_back(pid);
  }
  ASSERT_EQ(write(go[1], "xx", 2), 2);
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(stored(1).ETAT, 3);
  EXPECT_EQ(stored(2).ETAT, 3);
  EXPECT_NE(stored(1).REF_FACTURE.str(), stored(2).REF_FACTURE.str());
  std::map<std::string, uint32_t> followUps;  // guest -> follow-up
  for (uint32_t n : {3u, 4u}) followUps[stored(n).NOM_CLIENT.str()] = n;
  ASSERT_EQ(followUps.size(), 2u);
  EXPECT_EQ(stored(followUps["MARTIN"]).NUM_CHAMBRE, 14u);
  EXPECT_EQ(stored(followUps["DURAND"]).NUM_CHAMBRE, 16u);
  for (auto [name, n] : followUps) {
    int copies = 0;
    for (const Shown& l : linesOf(n)) copies += l.copy;
    EXPECT_EQ(copies, 2) << name;  // the room nights and the tax line of its own first part
  }
  EXPECT_FALSE(exists(5));
  EXPECT_EQ(counter(), 3);
}

// A workstation killed at any moment of its room changes leaves each stay untouched or split
// whole: the first part billed with its reference, one follow-up holding its copies.
TEST_F(RoomChange, AWorkstationKilledDuringRoomChangesLeavesEachStayWholeOrSplit) {
  const uint32_t stays = 24;
  for (uint32_t n = 1; n <= stays; ++n) {
    room(100 + n, "DBL");
    room(200 + n, "SGL");
  }
  for (uint32_t n = stays; n >= 1; --n) inHouse(n, 100 + n, ("S" + std::to_string(n)).c_str());
  std::srand(20261227);
  for (int run = 0; run < 5; ++run) {
    const pid_t pid = fork();
    if (pid == 0) {
      OtherStation other(*this, 1);
      auto& ot = other.station.t;
      for (uint32_t n = 1; n <= stays; ++n) {
        ot.RESA.rec.NUM_RESA = n;
        if (!ot.RESA.get(ot.RESA.KeyNUM_RESA) || ot.RESA.rec.ETAT != 2) continue;
        readStayTotals(ot, n, other.card.state);
        other.card.room = 200 + n;
        TRANSFERT_EN_COURS_SEJOUR(ot, other.card);
      }
      _exit(0);
    }
    usleep(static_cast<useconds_t>(20000 + std::rand() % 150000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::map<std::string, std::vector<data::ResaRecord>> byGuest;
    t.RESA2.clearBuffer();
    if (t.RESA2.setStart(t.RESA2.KeyNUM_RESA))
      while (t.RESA2.next()) byGuest[t.RESA2.rec.NOM_CLIENT.str()].push_back(t.RESA2.rec);
    int split = 0;
    for (uint32_t n = 1; n <= stays; ++n) {
      const auto& parts = byGuest["S" + std::to_string(n)];
      ASSERT_FALSE(parts.empty()) << n;
      const data::ResaRecord& first = parts[0];
      if (parts.size() == 1) {
        EXPECT_EQ(first.ETAT, 2) << n;
        EXPECT_EQ(first.NUM_CHAMBRE, 100 + n);
        EXPECT_TRUE(first.REF_FACTURE.empty()) << n;
        EXPECT_EQ(linesOf(n).size(), 1u) << n;
        continue;
      }
      ++split;
      ASSERT_EQ(parts.size(), 2u) << n;
      const data::ResaRecord& next = parts[1];
      EXPECT_EQ(first.ETAT, 3) << n;
      EXPECT_FALSE(first.REF_FACTURE.empty()) << n;
      EXPECT_EQ(next.ETAT, 2) << n;
      EXPECT_EQ(next.NUM_CHAMBRE, 200 + n) << n;
      const auto billed = linesOf(first.NUM_RESA);
      int copies = 0, own = 0;
      for (const Shown& l : linesOf(next.NUM_RESA)) (l.copy ? copies : own) += 1;
      EXPECT_EQ(copies, static_cast<int>(billed.size())) << n;
      EXPECT_EQ(own, 1) << n;
    }
    EXPECT_EQ(counter(), split == 0 ? 0 : split + 1) << "run " << run;
    std::printf("after kill %d: %d of %u stays moved\n", run + 1, split, stays);
  }
}

}  // namespace
