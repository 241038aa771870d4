#include "lists/list_reports/list_reports.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "lists/invoicing/invoicing_hotel.h"
#include "lists/reservation_list/list_hotel.h"

namespace lr = lists::list_reports;
namespace rl = lists::reservation_list;
using invoicing_test::day;
using invoicing_test::dec;

namespace {

struct ReportsHotel {
  invoicing_test::InvoicingHotel h{std::filesystem::temp_directory_path() / ("list_reports_" + std::to_string(getpid())),
                                   true};
  rl::TabValues v{day(2026, 6, 1), day(2026, 6, 15), day(2026, 6, 15), 710};
  ReportsHotel() {
    h.reference();
    list_test::addListStays(h);
    auto& t = h.t();
    // Room 14 (stay 2) is a double; room 15 (stay 3) names a type that does not exist.
    t.TYPE_CHAMBRE.open();
    t.TYPE_CHAMBRE.clearBuffer();
    t.TYPE_CHAMBRE.rec.CODE = "DBL";
    EXPECT_TRUE(t.TYPE_CHAMBRE.add());
    for (auto [room, type] : {std::pair{14u, "DBL"}, std::pair{15u, "XXX"}}) {
      t.CHAMBRES.clearBuffer();
      t.CHAMBRES.rec.NUM_CHAMBRE = room;
      EXPECT_TRUE(t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE));
      t.CHAMBRES.rec.TYPE_CHAMBRE = type;
      EXPECT_TRUE(t.CHAMBRES.put());
    }
  }
  lr::ReportTables tables() { return {h.t().RESA, h.t().CLIENTS, h.t().CHAMBRES, h.t().TYPE_CHAMBRE}; }
  void addResa(uint32_t n, uint8_t state, const char* due, const char* received, const char* balance,
               const char* deposit = "0", uint8_t depositReceived = 0, platform::core::DayNumber deadline = 0,
               platform::core::DayNumber booked = day(2026, 6, 1)) {
    auto& r = h.t().RESA;
    r.clearBuffer();
    r.rec.NUM_RESA = n;
    r.rec.NUM_CHAMBRE = 12;
    r.rec.DATE_RESA = booked;
    r.rec.DATE_DEBUT = day(2026, 7, 1);
    r.rec.DATE_FIN = day(2026, 7, 20);
    r.rec.ETAT = state;
    r.rec.NOM_CLIENT = "CLIENT " + std::to_string(n);
    r.rec.MT_DU = dec(due);
    r.rec.MT_RECU = dec(received);
    r.rec.MT_SOLDE = dec(balance);
    r.rec.MONTANT_ARRHES = dec(deposit);
    r.rec.ARRHES_RECU = depositReceived;
    r.rec.DATE_LIMITE_ARRHES = deadline;
    ASSERT_TRUE(r.add());
  }
};

std::vector<uint32_t> numbers(const std::vector<lr::ReportLine>& lines) {
  std::vector<uint32_t> n;
  for (const auto& l : lines) n.push_back(l.number);
  return n;
}

}  // namespace

// Each print lists what its tab shows, in its own order: the earliest arrival first for the
// general, principal and client lists, the lowest number first for the others (the tabs show
// the newest first). The arrivals and departures prints list the tab's day; the billed print
// keeps the stays that still owe (as its tab); the open folios are every stay in house.
TEST(ListReports, EachPrintListsItsTabInItsOwnOrder) {
  ReportsHotel r;
  r.addResa(40, 2, "123.45", "100", "23.45");  // in house in July: on the open folios only
  const struct {
    const char* procedure;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"IMPRIME_LISTE_RESA_GENERALE", {1, 2, 3, 6, 12, 13, 7, 8, 11, 5}},
      {"IMPRIME_LISTE_RESA_GROUPE", {2, 12, 13}},
      {"IMPRIME_LISTE_RESA_PRINCIPALE", {1, 2, 6, 12, 13, 7, 8, 11, 5}},
      {"IMPRIME_LISTE_RESA_FACTUREE", {1, 10, 11}},
      {"IMPRIME_LISTE_RESA_ANNULEES", {6}},
      {"IMPRIME_LISTE_RESA_AR_DEP", {4}},
      {"IMPRIME_LISTE_RESA_DEP", {5}},
      {"IMPRIME_LISTE_RESA_OCCUPEE", {5}},
      {"IMPRIME_LISTE_RESA_OCCUPEE_SOLDE", {5, 40}},
      {"IMPRIME_LISTE_RESA_CLIENT", {12, 13}},
      {"IMPRIME_LISTE_RESA_DATE_DEPASSEE", {7, 8, 12, 13}},
      {"IMPRIME_LISTE_RESA_DEBITEUR", {1}},
  };
  for (const auto& c : cases) {
    const lr::ListReport* report = lr::listReport(c.procedure);
    ASSERT_NE(report, nullptr) << c.procedure;
    EXPECT_EQ(numbers(lr::reportLines(r.tables(), *report, r.v)), c.expected) << c.procedure;
  }
  EXPECT_EQ(lr::listReport("IMPRIME_LISTE_RESA_INCONNUE"), nullptr);
}

// The room type comes from the room's type when both exist; the open folios' totals add every
// printed line's amounts to the cent; a cancelled reading prints nothing.
TEST(ListReports, RoomTypesTotalsAndCancel) {
  ReportsHotel r;
  r.addResa(40, 2, "123.45", "100", "23.45");
  r.addResa(41, 2, "0.10", "0.20", "-0.10");
  const auto general = lr::reportLines(r.tables(), *lr::listReport("IMPRIME_LISTE_RESA_GENERALE"), r.v);
  ASSERT_GE(general.size(), 3u);
  EXPECT_EQ(general[1].number, 2u);
  EXPECT_EQ(general[1].type.view(), "DBL");
  EXPECT_EQ(general[2].number, 3u);
  EXPECT_EQ(general[2].type.view(), "");  // its room names a type that does not exist
  EXPECT_EQ(general[0].type.view(), "");  // room 13 does not exist

  const auto folios = lr::reportLines(r.tables(), *lr::listReport("IMPRIME_LISTE_RESA_OCCUPEE_SOLDE"), r.v);
  const lr::Totals s = lr::totals(folios);
  EXPECT_EQ(s.due.toString(2), "123.55");
  EXPECT_EQ(s.received.toString(2), "100.20");
  EXPECT_EQ(s.balance.toString(2), "23.35");

  int asked = 0;
  bool stopped = false;
  const auto none = lr::reportLines(
      r.tables(), *lr::listReport("IMPRIME_LISTE_RESA_GENERALE"), r.v, [&] { return ++asked > 2; }, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(none.empty());
}

// The deposit prints list what their tabs show, the lowest number first: the awaited deposits
// leave out the cancelled stays, the past-due ones the deposits received (not the cancelled) and the deadlines of
// today or none, the received ones the stays booked before the date of the tab.
TEST(ListReports, DepositPrintsListTheirTabs) {
  ReportsHotel r;
  const auto today = day(2026, 6, 15);
  r.addResa(52, 1, "0", "0", "0", "20", 0, today - 1);                         // past due
  r.addResa(51, 1, "0", "0", "0", "50", 0, today + 3);                         // awaited
  r.addResa(53, 4, "0", "0", "0", "30", 0, today - 5);                         // cancelled
  r.addResa(54, 1, "0", "0", "0", "40", 1, today - 2, day(2026, 6, 10));       // received, past its deadline
  r.addResa(55, 1, "0", "0", "0", "25", 0, today);                             // due today: not yet past
  r.addResa(56, 1, "0", "0", "0", "0", 0, today - 9);                          // no deposit asked
  r.addResa(57, 2, "0", "0", "0", "15", 1, 0, day(2026, 5, 1));                // received, booked long ago
  const auto of = [&](const char* name, platform::core::DayNumber since) {
    return numbers(lr::depositLines(r.tables(), *lr::depositReport(name), today, since));
  };
  EXPECT_EQ(of("IMPRIME_LISTE_ARRHES_NON_RECU", 0), (std::vector<uint32_t>{51, 52, 55}));
  EXPECT_EQ(of("IMPRIME_LISTE_ARRHES_DATE_DEPASSEE", 0), (std::vector<uint32_t>{52, 53}));
  EXPECT_EQ(of("IMPRIME_LISTE_ARRHES_RECU", day(2026, 6, 1)), (std::vector<uint32_t>{54}));
  EXPECT_EQ(of("IMPRIME_LISTE_ARRHES_RECU", day(2026, 4, 1)), (std::vector<uint32_t>{54, 57}));
  const auto lines = lr::depositLines(r.tables(), *lr::depositReport("IMPRIME_LISTE_ARRHES_NON_RECU"), today, 0);
  EXPECT_EQ(lines[0].deposit.value().toString(2), "50.00");
  EXPECT_EQ(lines[0].deadline, today + 3);
}

// The group detail lists the members of one principal in the key's order; a principal without
// members lists none.
TEST(ListReports, GroupMembersOfOnePrincipal) {
  ReportsHotel r;
  auto members = lr::groupMembers(r.h.t().RESA, 2);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].number, 3u);
  EXPECT_EQ(members[0].room, 15u);
  EXPECT_TRUE(lr::groupMembers(r.h.t().RESA, 1).empty());
}
