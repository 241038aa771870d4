// The daily ledger's rebuild over a hotel on disk: a month worked out by hand, the edge cases
// of its days, prices and balances, and what a failed or cancelled build leaves.

#include "lists/ledger/ledger.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>

#include "lists/ledger/ledger_hotel.h"
#include "platform/tables/transaction.h"

namespace ledger_test {
namespace {

namespace fs = std::filesystem;
using lists::ledger::CALCUL_MAIN_COURANTE;
using lists::ledger::computeLedger;
using lists::ledger::Row;

fs::path folder(const char* name) {
  return fs::temp_directory_path() / ("ledger_" + std::string(name) + "_" + std::to_string(getpid()));
}

std::vector<std::string> stayRows(const std::vector<Row>& rows) {
  std::vector<std::string> s;
  for (const Row& r : rows)
    if (r.JOUR != lists::ledger::kTotalsDay) s.push_back(rowText(r));
  return s;
}

std::string totalsOf(const std::vector<Row>& rows, int day) {
  for (const Row& r : rows)
    if (r.JOUR == lists::ledger::kTotalsDay && r.CHAMBRE == static_cast<uint32_t>(day)) return rowText(r);
  return "none";
}

struct Hotel {
  explicit Hotel(const char* name) : dir(folder(name)), p(std::make_unique<LedgerHotel>(dir, true)), h(*p) {
    h.reference();
  }
  ~Hotel() {
    p.reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::unique_ptr<LedgerHotel> p;
  LedgerHotel& h;
};

}  // namespace

// The month of a small hotel, row by row, written to MAINCOUR with its 31 totals rows.
TEST(Ledger, SmallMonthRowByRowAgainstTheFiguresWorkedOutByHand) {
  Hotel x("month");
  x.h.smallMonth();
  // The list's period starts in December 2026; the build is made in January of the next year.
  const auto r = CALCUL_MAIN_COURANTE(x.h.t(), day(2026, 12, 1));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.ledger.month, 12);
  EXPECT_EQ(r.ledger.year, 2026);
  const auto rows = x.h.ledger();
  EXPECT_EQ(stayRows(rows), LedgerHotel::smallMonthRows());
  EXPECT_EQ(rows.size(), LedgerHotel::smallMonthRows().size() + 31);
  EXPECT_EQ(ledgerFaults(rows, 31), "");
  EXPECT_EQ(
      totalsOf(rows, 16),
      "32 ch16 Total: 182.00 4.50 18.00 25.00 0.00 0.00 229.50 184.50 414.00 0.00 0.00 300.00 0.00 0.00 0.00 "
      "114.00");
  EXPECT_EQ(totalsOf(rows, 10),
            "32 ch10 Total: 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00");

  // A second build replaces every row: nothing survives from the first.
  ASSERT_TRUE(CALCUL_MAIN_COURANTE(x.h.t(), day(2026, 11, 15)).ok);
  const auto november = x.h.ledger();
  EXPECT_EQ(november.size(), 5u + 30u);  // DUPONT on 26..30 November
  EXPECT_EQ(ledgerFaults(november, 30), "");
}

// The days a stay shows on and the days its lines and payments count on.
TEST(Ledger, DaysOfAStayAndOfItsLinesAndPayments) {
  Hotel x("days");
  const auto mar = [](int d) { return day(2027, 3, d); };
  LedgerHotel::Stay s{.number = 1, .room = 1, .name = "A", .first = mar(10), .end = mar(13), .adults = 1};
  s.lines = {{kRoom, "80", mar(10), "N"}, {kBar, "5", mar(14)}, {kBar, "3", mar(9)}};
  s.pays = {{"10", 1, mar(20)}, {"7", 2, mar(8)}, {"4", 6, mar(11)}, {"99", 1, mar(11), 1}};
  x.h.addStay(s);
  LedgerHotel::Stay u{.number = 2, .room = 2, .name = "B", .first = mar(20), .end = mar(20), .adults = 1};
  u.lines = {{kRoom, "80", mar(20), "N"}, {kBar, "2", mar(22)}};
  u.pays = {{"1", 1, mar(25)}};
  x.h.addStay(u);
  // Arrived 40 days before the 1st and still in house: seen on every day of the month.
  LedgerHotel::Stay l{.number = 3, .room = 3, .name = "C", .first = mar(1) - 40, .end = mar(3), .adults = 0};
  l.type = "STE";
  l.lines = {{kSuite, "150", mar(1) - 40, "N"}};
  x.h.addStay(l);
  const auto r = computeLedger(x.h.t(), mar(5));
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(
      stayRows(r.ledger.rows),
      (std::vector<std::string>{
          // 40 nights of the suite at 150.00 brought forward.
          "1 ch3 C: 150.00 0.00 0.00 0.00 0.00 0.00 150.00 6000.00 6150.00 0.00 0.00 0.00 0.00 0.00 0.00 "
          "6150.00",
          "2 ch3 C: 150.00 0.00 0.00 0.00 0.00 0.00 150.00 6150.00 6300.00 0.00 0.00 0.00 0.00 0.00 0.00 "
          "6300.00",
          // The line and the payment dated before the arrival count on the arrival day.
          "10 ch1 A: 80.00 1.50 0.00 3.00 0.00 0.00 84.50 0.00 84.50 0.00 0.00 7.00 0.00 0.00 0.00 77.50",
          // A payment of mode 6 and a deposit row count in no column.
          "11 ch1 A: 80.00 1.50 0.00 0.00 0.00 0.00 81.50 77.50 159.00 0.00 0.00 0.00 0.00 0.00 0.00 159.00",
          // The last night takes what is dated later.
          "12 ch1 A: 80.00 1.50 0.00 5.00 0.00 0.00 86.50 159.00 245.50 0.00 10.00 0.00 0.00 0.00 0.00 "
          "235.50",
          "20 ch2 B: 80.00 1.50 0.00 2.00 0.00 0.00 83.50 0.00 83.50 0.00 1.00 0.00 0.00 0.00 0.00 82.50",
      }));
  EXPECT_EQ(ledgerFaults(r.ledger.rows, 31), "");
}

// Room charges: packages with children and a composition, a negative package price, a special
// tariff, a once-per-stay package, a rental period, missing reference rows; the tourist tax.
TEST(Ledger, RoomChargesAndTouristTax) {
  Hotel x("prices");
  auto& t = x.h.t();
  auto package = [&](const char* code, uint8_t mode, const char* price, uint32_t article = kRoom) {
    t.FORFAIT.clearBuffer();
    t.FORFAIT.rec.CODE_FORFAIT = code;
    t.FORFAIT.rec.FORFAIT_PERSO = mode;
    ASSERT_TRUE(t.FORFAIT.add());
    t.LG_FORFAIT.clearBuffer();
    t.LG_FORFAIT.rec.CODE_FORFAIT = code;
    t.LG_FORFAIT.rec.CODE_ART = article;
    t.LG_FORFAIT.rec.HORS_SAISON = *platform::core::Decimal::parse(price);
    ASSERT_TRUE(t.LG_FORFAIT.add());
  };
  package("RED", 0, "-10");         // 10 % off the room's price
  package("MOIS", 2, "900");        // once for the stay
  package("SEM", 0, "420");         // a week's price
  package("NOL", 0, "50", kSuite);  // no line of the double room's article
  t.TYPE_CHAMBRE.clearBuffer();
  t.TYPE_CHAMBRE.rec.CODE = "SEM";
  t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION = kRoom;
  t.TYPE_CHAMBRE.rec.NB_JOUR_LOC = 7;
  ASSERT_TRUE(t.TYPE_CHAMBRE.add());
  const auto jun = [](int d) { return day(2027, 6, d); };
  struct Case {
    const char* name;
    const char* package;
    const char* type;
    uint8_t adults, band1;
    const char* special;
    uint8_t exempt;
    const char* day1;  // LOCATION TX PDEJ of the 1st
    const char* day2;  // of the 2nd
  };
  const Case cases[] = {
      // (60 x 2 - 9 x 3) + (60 - 50 %); breakfast 9 x 3.
      {"ENFANT", "DP", "DBL", 2, 1, "0", 0, "123.00 3.00 27.00", "123.00 3.00 27.00"},
      {"REMISE", "RED", "DBL", 1, 0, "0", 0, "72.00 1.50 0.00", "72.00 1.50 0.00"},
      {"SPECIAL", "", "DBL", 1, 0, "65", 1, "65.00 0.00 0.00", "65.00 0.00 0.00"},
      {"SPECIAL FORFAIT", "RED", "DBL", 1, 0, "65", 0, "72.00 1.50 0.00", "72.00 1.50 0.00"},
      {"MOIS", "MOIS", "DBL", 1, 0, "0", 0, "900.00 1.50 0.00", "0.00 1.50 0.00"},
      {"SEMAINE", "SEM", "SEM", 1, 0, "0", 0, "60.00 1.50 0.00", "60.00 1.50 0.00"},
      {"SANS LIGNE", "NOL", "DBL", 1, 0, "0", 0, "0.00 1.50 4.00", "0.00 1.50 0.00"},
      {"SANS TYPE", "", "XXX", 1, 0, "0", 0, "0.00 1.50 4.00", "0.00 1.50 0.00"},
  };
  uint32_t n = 0;
  for (const Case& c : cases) {
    ++n;
    LedgerHotel::Stay s{.number = n,
                        .room = 1,
                        .name = c.name,
                        .first = jun(1),
                        .end = jun(8),
                        .adults = c.adults};
    s.band1 = c.band1;
    s.package = c.package;
    s.type = c.type;
    s.special = c.special;
    s.exempt = c.exempt;
    s.lines = {{kRoom, "1", jun(1), c.package[0] ? "F" : "N"}, {kBreakfast, "4", jun(1)}};
    x.h.addStay(s);
  }
  const auto r = computeLedger(t, jun(1));
  ASSERT_TRUE(r.ok) << r.message;
  auto figures = [](const Row& row) {
    return row.LOCATION.value().toString(2) + " " + row.TX.value().toString(2) + " " +
           row.PDEJ.value().toString(2);
  };
  for (const Row& row : r.ledger.rows) {
    if (row.JOUR > 2 || row.NUM_RESA == 0) continue;
    const Case& c = cases[row.NUM_RESA - 1];
    const std::string want = row.JOUR == 1 ? c.day1 : c.day2;
    // The breakfast line of the 1st is in PDEJ beside the composition, except for "ENFANT".
    std::string got = figures(row);
    if (row.JOUR == 1 && std::string(c.name) != "SANS LIGNE" && std::string(c.name) != "SANS TYPE") {
      const auto extra = row.PDEJ.value() - platform::core::Decimal(4);
      got = row.LOCATION.value().toString(2) + " " + row.TX.value().toString(2) + " " + extra.toString(2);
    }
    EXPECT_EQ(got, want) << c.name << " day " << int(row.JOUR);
  }

  // A tax season that ends before it begins in the year taxes no day.
  t.HOTEL.setStart(-1);
  ASSERT_TRUE(t.HOTEL.next());
  t.HOTEL.rec.JOUR_DEBUT_TAXE = 1;
  t.HOTEL.rec.MOIS_DEBUT_TAXE = 11;
  t.HOTEL.rec.JOUR_FIN_TAXE = 31;
  t.HOTEL.rec.MOIS_FIN_TAXE = 3;
  ASSERT_TRUE(t.HOTEL.put());
  const auto again = computeLedger(t, jun(1));
  for (const Row& row : again.ledger.rows) EXPECT_TRUE(row.TX.value().isZero()) << rowText(row);
}

// February of a common year has 28 days and 28 totals rows; the rows of a tab come by room.
TEST(Ledger, FebruaryOfACommonYearAndTheTabs) {
  Hotel x("february");
  x.h.addStay({.number = 1, .room = 4, .name = "D", .first = day(2027, 2, 27), .end = day(2027, 3, 2)});
  x.h.addStay({.number = 2, .room = 2, .name = "E", .first = day(2027, 2, 28), .end = day(2027, 3, 1)});
  const auto r = computeLedger(x.h.t(), day(2027, 2, 14));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(ledgerFaults(r.ledger.rows, 28), "");
  const auto tab28 = lists::ledger::tabRows(r.ledger, 28);
  ASSERT_EQ(tab28.size(), 2u);
  EXPECT_EQ(tab28[0].CHAMBRE, 2u);
  EXPECT_EQ(lists::ledger::tabRows(r.ledger, 32).size(), 28u);
  EXPECT_TRUE(lists::ledger::tabRows(r.ledger, 29).empty());
  EXPECT_EQ(lists::ledger::ledgerTitle(r.ledger.month, r.ledger.year), "MAIN COURANTE DU 2 / 2027");
}

// A figure too large for its field stops the build with a message and writes nothing; a
// cancelled build writes nothing either; the caller's reservation buffer is left as it was.
TEST(Ledger, TooLargeACancelledBuildAndTheCallersBuffers) {
  Hotel x("refused");
  x.h.smallMonth();
  auto& t = x.h.t();
  ASSERT_TRUE(CALCUL_MAIN_COURANTE(t, day(2026, 12, 1)).ok);
  const auto before = x.h.ledger();

  LedgerHotel::Stay rich{.number = 20,
                         .room = 3,
                         .name = "RICHE",
                         .first = day(2026, 12, 3),
                         .end = day(2026, 12, 5)};
  rich.special = "9999999.99";  // and its tourist tax on top
  rich.lines = {{kRoom, "1", day(2026, 12, 3), "N"}};
  x.h.addStay(rich);
  t.RESA.clearBuffer();
  t.RESA.rec.NUM_RESA = 2;
  ASSERT_TRUE(t.RESA.get(t.RESA.KeyNUM_RESA));
  t.RESA2.clearBuffer();
  t.RESA2.rec.NUM_RESA = 5;
  ASSERT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA));
  const auto refused = CALCUL_MAIN_COURANTE(t, day(2026, 12, 1));
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.message.find("dépasse 9 999 999,99"), std::string::npos) << refused.message;
  EXPECT_EQ(stayRows(x.h.ledger()), stayRows(before));
  EXPECT_EQ(t.RESA.rec.NUM_RESA, 2u);
  EXPECT_EQ(t.RESA2.rec.NUM_RESA, 5u);
  EXPECT_EQ(t.RESA2.rec.NOM_CLIENT.str(), "LEROY");

  const auto cancelled = CALCUL_MAIN_COURANTE(t, day(2026, 11, 1), [](int day, int) { return day < 10; });
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_FALSE(cancelled.ok);
  EXPECT_EQ(x.h.ledger().size(), before.size());
}

// While another change holds the ledger file, the build says so and the old ledger stays.
TEST(Ledger, AWriteThatCannotStartLeavesTheOldLedger) {
  Hotel x("busy");
  x.h.smallMonth();
  ASSERT_TRUE(CALCUL_MAIN_COURANTE(x.h.t(), day(2026, 12, 1)).ok);
  // A second registry stands for another process on the same folder.
  LedgerHotel other(x.h.dir(), false);
  platform::tables::Transaction hold({&other.t().MAINCOUR}, 1);
  ASSERT_TRUE(hold.started());
  other.t().MAINCOUR.setStart(-1);
  ASSERT_TRUE(other.t().MAINCOUR.next());
  ASSERT_TRUE(other.t().MAINCOUR.put());
  const auto r = CALCUL_MAIN_COURANTE(x.h.t(), day(2026, 11, 1));
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("main courante"), std::string::npos) << r.message;
  hold.rollback();
  EXPECT_EQ(stayRows(x.h.ledger()), LedgerHotel::smallMonthRows());
}

}  // namespace ledger_test

namespace ledger_test {

// The room's price by the tariff season of each day: a professional billing client's own
// periods when it has some, else the general ones; a client-type price before any season.
TEST(Ledger, SeasonsOfTheBillingClientAndClientTypePrices) {
  const fs::path dir = folder("seasons");
  {
    LedgerHotel h(dir, true);
    h.reference();
    auto& t = h.t();
    t.ARTICLES.clearBuffer();
    t.ARTICLES.rec.CODE = static_cast<int32_t>(kRoom);
    ASSERT_TRUE(t.ARTICLES.get(t.ARTICLES.KEYCODE));
    t.ARTICLES.rec.TARIF1_TTC = *platform::core::Decimal::parse("90");
    t.ARTICLES.rec.TARIF2_TTC = *platform::core::Decimal::parse("100");
    ASSERT_TRUE(t.ARTICLES.put());
    struct Client {
      int32_t number;
      const char* name;
      uint8_t pro;
      const char* type;
    };
    for (Client c : {Client{700, "SOCIETE X", 1, ""}, Client{701, "AUTRE", 1, ""},
                     Client{702, "SOCIETE X", 0, ""}, Client{703, "AGENCE", 0, "TO"}}) {
      t.CLIENTS.clearBuffer();
      t.CLIENTS.rec.NUM_CLI = c.number;
      t.CLIENTS.rec.NOM_CLI = c.name;
      t.CLIENTS.rec.REF_CLI = std::to_string(c.number);
      t.CLIENTS.rec.PROF = c.pro;
      t.CLIENTS.rec.TYPE_TARIF = c.type;
      ASSERT_TRUE(t.CLIENTS.add());
    }
    t.LG_TYPE_CLIENT.clearBuffer();
    t.LG_TYPE_CLIENT.rec.CODE_TYPE = "TO";
    t.LG_TYPE_CLIENT.rec.CODE_ART = kRoom;
    t.LG_TYPE_CLIENT.rec.MONTANT_ART = *platform::core::Decimal::parse("55");
    ASSERT_TRUE(t.LG_TYPE_CLIENT.add());
    struct Period {
      DayNumber first;
      uint32_t code;
      const char* client;
    };
    for (Period p : {Period{day(2027, 6, 3), 1, ""}, Period{day(2027, 6, 2), 2, "SOCIETE X"},
                     Period{day(2027, 6, 4), 0, ""}}) {
      t.PERIODE.clearBuffer();
      t.PERIODE.rec.DATE_PERIODE = p.first;
      t.PERIODE.rec.CODE_TARIF = p.code;
      t.PERIODE.rec.NOM_CLIENT = p.client;
      ASSERT_TRUE(t.PERIODE.add());
    }
    uint32_t n = 0;
    for (uint32_t client : {700u, 701u, 702u, 703u}) {
      ++n;
      LedgerHotel::Stay s{.number = n,
                          .room = n,
                          .name = "S",
                          .first = day(2027, 6, 1),
                          .end = day(2027, 6, 5)};
      s.client = client;
      s.lines = {{kRoom, "1", day(2027, 6, 1), "N"}};
      h.addStay(s);
      // The billing client's name is the one the periods are looked up by.
      t.RESA.rec.NOM_CLIENT_FACT = client == 703 ? "AGENCE" : client == 701 ? "AUTRE" : "SOCIETE X";
      ASSERT_TRUE(t.RESA.put());
    }
    const auto r = computeLedger(t, day(2027, 6, 1));
    ASSERT_TRUE(r.ok);
    std::map<uint32_t, std::string> prices;
    for (const Row& row : r.ledger.rows)
      if (row.JOUR <= 4 && row.NUM_RESA != 0) prices[row.NUM_RESA] += row.LOCATION.value().toString(2) + " ";
    EXPECT_EQ(prices[1], "80.00 100.00 100.00 100.00 ");  // its own period from the 2nd
    EXPECT_EQ(prices[2], "80.00 80.00 90.00 80.00 ");     // a professional without periods
    EXPECT_EQ(prices[3], "80.00 80.00 90.00 80.00 ");     // not professional: the general periods
    EXPECT_EQ(prices[4], "55.00 55.00 55.00 55.00 ");     // its client type's price
  }
  fs::remove_all(dir);
}

}  // namespace ledger_test
