// The statistics builds over the small hotel's December, checked row by row against the
// figures worked out by hand (stats_hotel.cpp tells each stay).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "lists/statistics/financial_summary.h"
#include "lists/statistics/period_figures.h"
#include "lists/statistics/stats_hotel.h"
#include "lists/statistics/stay_statistics.h"
#include "lists/statistics/weekly_availability.h"

namespace fs = std::filesystem;
namespace st = lists::statistics;
using namespace stats_test;

namespace {

const st::Period kDecember{dec(1), dec(31)};

class Statistics : public ::testing::Test {
 protected:
  Statistics() : h(fs::temp_directory_path() / ("stats_" + std::to_string(getpid())), true) {
    h.smallHotel();
  }
  ~Statistics() override {
    h.closeAll();
    fs::remove_all(h.dir());
  }
  data::Tables& t() { return h.t(); }

  // Every country as name -> (arrivals, nights).
  std::map<std::string, std::pair<uint32_t, uint32_t>> countries() {
    std::map<std::string, std::pair<uint32_t, uint32_t>> m;
    auto& p = t().PAYS;
    p.setStart(-1);
    while (p.next()) m[p.rec.LIBELLE.str()] = {p.rec.NB_ARRIVE, p.rec.NB_NUITS};
    return m;
  }
  struct TypeCounts {
    uint32_t arrivals, nights, days;
    std::string turnover;
    bool operator==(const TypeCounts&) const = default;
  };
  std::map<std::string, TypeCounts> clientTypes() {
    std::map<std::string, TypeCounts> m;
    auto& c = t().TYPE_CLIENT;
    c.setStart(-1);
    while (c.next())
      m[c.rec.CODE.str()] = {c.rec.NB_ARRIVEE, c.rec.NB_NUIT, c.rec.NB_JOUR,
                             c.rec.CA_TTC.value().toString(2)};
    return m;
  }

  StatsHotel h;
};

}  // namespace

// Arrivals in the month, in house or billed, each counted whole (the stay across the month's
// end with its six nights); a day use one night by country and one day by client type; the
// cancelled stay, the option, the group's roomless principal, the counter sale, the stay that
// arrived in November and the guest without a country or a client type count nowhere.
TEST_F(Statistics, CountsTheMonthsArrivalsByCountryAndByClientType) {
  const auto built = st::CALCUL_STAT_INSEE(t(), kDecember);
  ASSERT_TRUE(built.ok);
  using P = std::pair<uint32_t, uint32_t>;
  const std::map<std::string, P> want{{"FRANCE", P{5, 16}},
                                      {"ALLEMAGNE", P{1, 2}},
                                      {"ETATS-UNIS", P{1, 6}},
                                      {"INCONNU", P{1, 1}},
                                      {"JAPON", P{0, 0}}};
  EXPECT_EQ(countries(), want);

  ASSERT_TRUE(st::CALCUL_STAT_TYPE_CLIENT(t(), kDecember).ok);
  const std::map<std::string, TypeCounts> types{{"IND", {4, 16, 0, "0.00"}},
                                                {"AFF", {1, 2, 0, "0.00"}},
                                                {"GRP", {3, 6, 1, "0.00"}}};
  EXPECT_EQ(clientTypes(), types);

  // The countries print by continent, the one without a continent last.
  std::vector<std::string> order;
  for (long long pos : st::countryPrintOrder(t())) {
    ASSERT_TRUE(t().PAYS.getPosition(pos));
    order.push_back(t().PAYS.rec.CODE.str());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"US", "JP", "FR", "DE", "XX"}));
  // The build hands its rows over in that order, for its own station's report.
  std::string rows;
  for (const auto& r : built.rows)
    rows += r.group + "/" + r.name + " " + std::to_string(r.arrivals) + " " + std::to_string(r.nights) + "; ";
  EXPECT_EQ(
      rows,
      "AMERIQUE/ETATS-UNIS 1 6; ASIE/JAPON 0 0; EUROPE/FRANCE 5 16; EUROPE/ALLEMAGNE 1 2; /INCONNU 1 1; ");
}

// The edges of the arrival window: the first and the last day of the period count, the day
// before and the day after do not, whatever the departure.
TEST_F(Statistics, TheArrivalDecidesThePeriod) {
  struct Case {
    DayNumber arrival, departure;
    uint32_t counted;
  };
  const Case cases[] = {{dec(1), dec(2), 1},
                        {dec(31), day(2027, 1, 20), 1},
                        {day(2026, 11, 30), dec(2), 0},
                        {day(2027, 1, 1), day(2027, 1, 1), 0}};
  uint32_t number = 100;
  for (const Case& c : cases) {
    h.addStay({.number = ++number,
               .room = 101,
               .client = 502,
               .arrival = c.arrival,
               .departure = c.departure,
               .state = 3});
    ASSERT_TRUE(st::CALCUL_STAT_INSEE(t(), kDecember).ok);
    EXPECT_EQ(countries()["ETATS-UNIS"].first, 1 + c.counted) << number;
    t().RESA.rec.NUM_RESA = number;
    ASSERT_TRUE(t().RESA.get(t().RESA.KeyNUM_RESA));
    ASSERT_TRUE(t().RESA.remove());
  }
}

// The caller's current records are left as they were, and a second build gives the same rows.
TEST_F(Statistics, BuildsLeaveTheCallersRecordsAlone) {
  t().RESA2.rec.NUM_RESA = 3;
  ASSERT_TRUE(t().RESA2.get(t().RESA2.KeyNUM_RESA));
  t().CLIENTS.rec.NUM_CLI = 501;
  ASSERT_TRUE(t().CLIENTS.get(t().CLIENTS.KeyNUM_CLI));
  ASSERT_TRUE(st::CALCUL_STAT_INSEE(t(), kDecember).ok);
  ASSERT_TRUE(st::CALCUL_RECAP_FINANCIER(t(), kDecember).ok);
  EXPECT_EQ(t().RESA2.rec.NUM_RESA, 3u);
  EXPECT_EQ(t().CLIENTS.rec.NOM_CLI.str(), "MULLER");
  const auto once = countries();
  ASSERT_TRUE(st::CALCUL_STAT_INSEE(t(), kDecember).ok);
  EXPECT_EQ(countries(), once);
}

// A count too large for its field is refused with a message and nothing is written.
TEST_F(Statistics, ACountTooLargeIsRefusedAndWritesNothing) {
  for (uint32_t n : {200u, 201u, 202u})
    h.addStay({.number = n,
               .room = 101,
               .client = 501,
               .arrival = dec(3),
               .departure = dec(3) + 2000000000,
               .state = 3});
  const auto a = st::CALCUL_STAT_INSEE(t(), kDecember);
  EXPECT_FALSE(a.ok);
  EXPECT_NE(a.message.find("ALLEMAGNE"), std::string::npos) << a.message;
  EXPECT_NE(a.message.find("capacité"), std::string::npos) << a.message;
  EXPECT_EQ(countries()["FRANCE"].first, 77u);  // as the earlier build left it
}

// The period figures: stays by overlap (the November arrival counts its two December nights,
// the stay across the month's end its three), the day use dated in the month, every state but
// cancelled; the group's roomless principal and the counter sale bring their amount due alone.
TEST_F(Statistics, PeriodFiguresOfTheMonth) {
  const auto a = st::CALCUL_STAT_GLOBALE(t(), kDecember);
  ASSERT_TRUE(a.ok) << a.message;
  const auto& f = a.figures;
  EXPECT_EQ(f.toLet, 150u);
  EXPECT_EQ(f.dayUses, 1u);
  EXPECT_EQ(f.nights, 25u);
  EXPECT_EQ(f.roomsSold, 26u);
  EXPECT_EQ(f.adults, 17u);
  EXPECT_EQ(f.children, 1u);
  EXPECT_EQ(f.persons, 18u);
  EXPECT_EQ(f.occupancy.toString(2), "17.33");
  EXPECT_EQ(f.frequency.toString(2), "0.65");
  EXPECT_EQ(f.turnoverPerRoom.toString(2), "125.48");
}

// Short periods: a day use on the first day counts; a period of one day lets no room-day, so
// its percentage is 0.00 rather than a failure; nothing sold gives 0.00 everywhere.
TEST_F(Statistics, PeriodFiguresOfShortPeriods) {
  auto one = st::CALCUL_STAT_GLOBALE(t(), {dec(15), dec(15)});
  ASSERT_TRUE(one.ok);
  EXPECT_EQ(one.figures.toLet, 0u);
  EXPECT_EQ(one.figures.dayUses, 1u);
  EXPECT_EQ(one.figures.occupancy.toString(2), "0.00");
  EXPECT_EQ(one.figures.turnoverPerRoom.toString(2), "40.00");
  auto none = st::CALCUL_STAT_GLOBALE(t(), {day(2027, 6, 1), day(2027, 6, 8)});
  ASSERT_TRUE(none.ok);
  EXPECT_EQ(none.figures.toLet, 35u);
  EXPECT_EQ(none.figures.roomsSold, 0u);
  EXPECT_EQ(none.figures.frequency.toString(2), "0.00");
  EXPECT_EQ(none.figures.turnoverPerRoom.toString(2), "0.00");
}

// The week from Saturday the 5th, and the week from Sunday the 20th with the guest who left the
// evening before (the 23rd is free), the cancelled stay (room 102 free) and the option.
TEST_F(Statistics, WeeklyAvailability) {
  // A room taken all week by a stay that began long before: not listed.
  h.addRoom(106, "106");
  h.addStay({.number = 300,
             .room = 106,
             .client = 500,
             .arrival = day(2026, 10, 1),
             .departure = day(2027, 2, 1),
             .state = 2});
  auto text = [](const st::WeekAnswer& a) {
    std::string s;
    for (const auto& r : a.rows) {
      s += r.room + ":";
      for (uint8_t d : r.taken) s += d ? "1" : "0";
      s += " ";
    }
    return s;
  };
  auto w = st::CALCUL_DISPO_SEMAINE(t(), dec(5));
  ASSERT_TRUE(w.ok) << w.message;
  EXPECT_EQ(w.titles, (std::array<std::string, 7>{"S 5", "D 6", "L 7", "Ma 8", "Me 9", "J 10", "V 11"}));
  EXPECT_EQ(text(w), "101:0000000 102:0000011 103:0100000 SUITE #104:1110000 SUITE #105:1110000 ");
  // The rows stored in the workstation's table, in room order.
  std::string stored;
  auto& sd = t().STAT_DISPO;
  sd.setStart(-1);
  while (sd.next()) stored += sd.rec.CHAMBRE.str() + (sd.rec.J7 ? "=1 " : "=0 ");
  EXPECT_EQ(stored, "101=0 102=1 103=0 SUITE #104=0 SUITE #105=0 ");

  w = st::CALCUL_DISPO_SEMAINE(t(), dec(20));
  ASSERT_TRUE(w.ok);
  EXPECT_EQ(text(w), "101:0000000 102:0000000 103:1110000 SUITE #104:0000110 SUITE #105:0000000 ");
  EXPECT_EQ(t().STAT_DISPO.records(), 5);

  EXPECT_EQ(st::CALCUL_DISPO_SEMAINE(t(), day(2026, 9, 30)).titles,
            (std::array<std::string, 7>{"Me 30", "J 1", "V 2", "S 3", "D 4", "L 5", "Ma 6"}));
}

// The financial summary of the billed stays leaving in the month, line by line; the
// accumulators keep the client types' turnover (their counts at 0), the families' amounts and
// the deposits by mode.
TEST_F(Statistics, FinancialSummaryOfTheMonth) {
  ASSERT_TRUE(st::CALCUL_STAT_TYPE_CLIENT(t(), kDecember).ok);
  const auto a = st::CALCUL_RECAP_FINANCIER(t(), kDecember);
  ASSERT_TRUE(a.ok) << a.message;
  std::vector<std::string> lines;
  auto& imp = t().IMP_FAC;
  imp.setStart(-1);
  while (imp.next()) lines.push_back(imp.rec.PRESTATION.str() + "|" + imp.rec.MONTANT.value().toString(2));
  const std::vector<std::string> want{
      "DETAIL DES CLIENTS :|0.00",
      "|0.00",
      "  INDIVIDUEL|1112.50",
      "  AFFAIRES|320.00",
      "  GROUPE|455.00",
      "|0.00",
      "DETAIL DES FAMILLES :|0.00",
      "|0.00",
      "  HEBERGEMENT|1850.00",
      "  RESTAURATION|70.00",
      "  BAR|42.50",
      "|0.00",
      "***** TOTAL TTC :|1962.50",
      "***** TOTAL N/AF :|15.00",
      "|0.00",
      "DETAIL DES REGLEMENTS :|0.00",
      "(sauf arrhes)|0.00",
      "ESPECES|352.50",
      "CARTE BANCAIRE|1420.00",
      "CHEQUE|40.00",
      "|0.00",
      "DETAIL DES ARRHES :|0.00",
      "|0.00",
      "ESPECES|100.00",
      "CARTE BANCAIRE|50.00",
      "CHEQUE|0.00",
  };
  EXPECT_EQ(lines, want);
  ASSERT_EQ(a.lines.size(), want.size());

  const std::map<std::string, TypeCounts> types{{"IND", {0, 0, 0, "1112.50"}},
                                                {"AFF", {0, 0, 0, "320.00"}},
                                                {"GRP", {0, 0, 0, "455.00"}}};
  EXPECT_EQ(clientTypes(), types);
  std::string families, modes;
  for (t().Sous_fam.setStart(-1); t().Sous_fam.next();)
    families += t().Sous_fam.rec.MONTANT.value().toString(2) + "/" +
                t().Sous_fam.rec.MONTANT_C.value().toString(2) + " ";
  for (t().MODEREGL.setStart(-1); t().MODEREGL.next();)
    modes += t().MODEREGL.rec.MONTANT.value().toString(2) + " ";
  EXPECT_EQ(families, "1850.00/0.00 70.00/0.00 42.50/0.00 ");
  EXPECT_EQ(modes, "100.00 50.00 0.00 ");

  // A stay numbered far from the others (its lines read stay by stay) adds its own.
  h.addStay({.number = 5000,
             .room = 101,
             .client = 502,
             .arrival = dec(26),
             .departure = dec(27),
             .state = 3,
             .lines = {{101, "10.00"}},
             .payments = {{"10.00", 3}}});
  const auto b = st::CALCUL_RECAP_FINANCIER(t(), kDecember);
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.lines[2].amount.toString(2), "1122.50");  // INDIVIDUEL
  EXPECT_EQ(b.lines[8].amount.toString(2), "1860.00");  // HEBERGEMENT
  EXPECT_EQ(b.lines[19].amount.toString(2), "50.00");   // CHEQUE
}

// With no billed stay in the period: the headings, the totals at 0 and every payment mode.
TEST_F(Statistics, FinancialSummaryOfAnEmptyPeriod) {
  const auto a = st::CALCUL_RECAP_FINANCIER(t(), {day(2027, 3, 1), day(2027, 3, 31)});
  ASSERT_TRUE(a.ok);
  std::vector<std::string> texts;
  for (const auto& l : a.lines) {
    texts.push_back(l.text);
    EXPECT_TRUE(l.amount.isZero()) << l.text;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"DETAIL DES CLIENTS :",
                                             "",
                                             "",
                                             "DETAIL DES FAMILLES :",
                                             "",
                                             "",
                                             "***** TOTAL TTC :",
                                             "***** TOTAL N/AF :",
                                             "",
                                             "DETAIL DES REGLEMENTS :",
                                             "(sauf arrhes)",
                                             "ESPECES",
                                             "CARTE BANCAIRE",
                                             "CHEQUE",
                                             "",
                                             "DETAIL DES ARRHES :",
                                             "",
                                             "ESPECES",
                                             "CARTE BANCAIRE",
                                             "CHEQUE"}));
}

// An amount too large for the summary's fields refuses the build; the lines and the
// accumulators of the last build stay whole.
TEST_F(Statistics, FinancialSummaryTooLargeWritesNothing) {
  ASSERT_TRUE(st::CALCUL_RECAP_FINANCIER(t(), kDecember).ok);
  for (uint32_t n : {400u, 401u})
    h.addStay({.number = n,
               .room = 101,
               .client = 500,
               .arrival = dec(9),
               .departure = dec(10),
               .state = 3,
               .lines = {{101, "9000000.00"}}});
  const auto a = st::CALCUL_RECAP_FINANCIER(t(), kDecember);
  EXPECT_FALSE(a.ok);
  EXPECT_NE(a.message.find("capacité"), std::string::npos) << a.message;
  EXPECT_EQ(t().IMP_FAC.records(), 26);
  t().Sous_fam.setStart(-1);
  ASSERT_TRUE(t().Sous_fam.next());
  EXPECT_EQ(t().Sous_fam.rec.MONTANT.value().toString(2), "1850.00");
}

// Another workstation (its own open files on the same folder) with the tables open, as its
// reservation list holds them, does not stop a build; while it holds the lock of a table the
// build replaces, the build waits, then gives up with the reason and writes nothing.
TEST_F(Statistics, AnotherStationsOpenTablesAndLock) {
  StatsHotel other(h.dir(), false);
  ASSERT_TRUE(st::CALCUL_STAT_INSEE(t(), kDecember).ok);
  ASSERT_TRUE(st::CALCUL_DISPO_SEMAINE(t(), dec(5)).ok);
  ASSERT_TRUE(st::CALCUL_RECAP_FINANCIER(t(), kDecember).ok);
  // The other station sees the whole build.
  other.t().PAYS.clearBuffer();
  other.t().PAYS.rec.CODE = "FR";
  ASSERT_TRUE(other.t().PAYS.get(other.t().PAYS.KeyCODE_PAYS));
  EXPECT_EQ(other.t().PAYS.rec.NB_NUITS, 16u);

  ASSERT_TRUE(other.t().TYPE_CLIENT.lock(0));
  const auto a = st::CALCUL_STAT_TYPE_CLIENT(t(), kDecember);
  EXPECT_FALSE(a.ok);
  EXPECT_NE(a.message.find("autre poste"), std::string::npos) << a.message;
  other.t().TYPE_CLIENT.unlock();
  EXPECT_EQ(clientTypes()["IND"], (TypeCounts{0, 0, 0, "1112.50"}));  // as the summary left it
}

// A build stopped from its progress, at its start or on the way, writes nothing and says
// nothing.
TEST_F(Statistics, ABuildStoppedFromItsProgressWritesNothing) {
  struct StopAt : st::BuildProgress {
    int calls = 0, stopAt;
    explicit StopAt(int n) : stopAt(n) {}
    bool carryOn(long long, long long) override { return ++calls < stopAt; }
  };
  ASSERT_TRUE(st::CALCUL_RECAP_FINANCIER(t(), kDecember).ok);
  for (uint32_t n = 600; n < 700; ++n)  // enough records for a second look at the progress
    h.addStay({.number = n,
               .room = 101,
               .client = 500,
               .arrival = dec(9),
               .departure = dec(10),
               .state = 3,
               .lines = {{101, "1.00"}}});
  for (int stop : {1, 2}) {
    StopAt progress(stop);
    const auto a = st::CALCUL_RECAP_FINANCIER(t(), kDecember, &progress);
    EXPECT_TRUE(a.cancelled && !a.ok && a.message.empty()) << stop;
    EXPECT_EQ(progress.calls, stop);
    StopAt first(1);
    EXPECT_TRUE(st::CALCUL_STAT_INSEE(t(), kDecember, &first).cancelled);
  }
  t().Sous_fam.setStart(-1);
  ASSERT_TRUE(t().Sous_fam.next());
  EXPECT_EQ(t().Sous_fam.rec.MONTANT.value().toString(2), "1850.00");
  EXPECT_EQ(countries()["FRANCE"].first, 77u);
}

// A long stay that began months before the period counts its nights in it, however long ago it
// arrived.
TEST_F(Statistics, PeriodFiguresCountALongStayThatBeganLongBefore) {
  h.addStay({.number = 300, .room = 101, .client = 500, .arrival = day(2026, 9, 1), .departure = day(2027, 2, 1),
             .state = 2, .adults = 1, .due = "100.00"});
  const auto a = st::CALCUL_STAT_GLOBALE(t(), kDecember);
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.figures.nights, 25u + 30u);
  EXPECT_EQ(a.figures.adults, 18u);
  EXPECT_EQ(a.figures.turnoverPerRoom.toString(2), "60.04");  // 3362.50 / 56 rooms sold
}
