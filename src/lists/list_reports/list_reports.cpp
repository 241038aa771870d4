/*
 * Finds a print's title, tab and heading by its procedure name and reads the lines it holds.
 * reportLines walks one tab of the reservations, or the stays in house for tab 0, while
 * depositLines walks the records that carry a deposit amount; both copy each accepted record into
 * a ReportLine and add the room type on the way. Lines are held in memory, so the sort and the
 * totals need no second reading. A stopped walk answers no lines, not a part of them. The walks
 * move the buffers and positions of the tables they are given.
 */
#include "lists/list_reports/list_reports.h"

#include <algorithm>

#include "lists/deposits/deposit_tabs.h"

namespace lists::list_reports {

using R = data::ResaRecord;
namespace rl = lists::reservation_list;

// The tab number is the one resaTab knows, not the row's place here: the fifth row prints tab 6.
// Tabs 5, 11 and 14 have no print.
const std::array<ListReport, 12> kListReports = {{
    {"IMPRIME_LISTE_RESA_GENERALE", "Liste générale des réservations du :", 1, HeadingDates::Period, true, false},
    {"IMPRIME_LISTE_RESA_GROUPE", "Liste des réservations de groupe du :", 2, HeadingDates::Period, false, false},
    {"IMPRIME_LISTE_RESA_PRINCIPALE", "Liste des réservations principales du :", 3, HeadingDates::Period, true,
     false},
    {"IMPRIME_LISTE_RESA_FACTUREE", "Liste des réservations facturées du :", 4, HeadingDates::Period, false, false},
    {"IMPRIME_LISTE_RESA_ANNULEES", "Liste des réservations annulées du :", 6, HeadingDates::Period, false, false},
    {"IMPRIME_LISTE_RESA_AR_DEP", "Liste des arrivées et départs du :", 7, HeadingDates::Today, false, false},
    {"IMPRIME_LISTE_RESA_DEP", "Liste des départs du :", 8, HeadingDates::Today, false, false},
    {"IMPRIME_LISTE_RESA_OCCUPEE", "Liste des réservations occupées du :", 9, HeadingDates::Period, false, false},
    {"IMPRIME_LISTE_RESA_OCCUPEE_SOLDE", "Liste des notes en cours du :", 0, HeadingDates::DayOfPlan, false, true},
    {"IMPRIME_LISTE_RESA_CLIENT", "Liste des réservations client du :", 10, HeadingDates::Period, true, false},
    {"IMPRIME_LISTE_RESA_DATE_DEPASSEE", "Liste des réservations date dépassée", 12, HeadingDates::None, false,
     false},
    {"IMPRIME_LISTE_RESA_DEBITEUR", "Liste des réservations débiteur du :", 13, HeadingDates::Period, false, false},
}};

const ListReport* listReport(std::string_view procedure) {
  for (const ListReport& r : kListReports)
    if (r.procedure == procedure) return &r;
  // Null is an ordinary answer: runListReport then looks among the deposit prints.
  return nullptr;
}

const std::array<DepositReport, 3> kDepositReports = {{
    {"IMPRIME_LISTE_ARRHES_NON_RECU", "Liste des arrhes non reçu le :", 1},
    {"IMPRIME_LISTE_ARRHES_DATE_DEPASSEE", "Liste des arrhes dépassés le :", 2},
    {"IMPRIME_LISTE_ARRHES_RECU", "Liste des arrhes reçus depuis le :", 3},
}};

const DepositReport* depositReport(std::string_view procedure) {
  for (const DepositReport& r : kDepositReports)
    if (r.procedure == procedure) return &r;
  return nullptr;
}

namespace {

// The room type of each room, looked up once per room: the room's type code when both the
// room and its type exist, else blank.
class RoomTypes {
 public:
  explicit RoomTypes(ReportTables& t) : t_(t) {}
  // The reference points into known_, which may move when a later call adds a room. Copy the type
  // before asking for another room, as lineOf does.
  const platform::tables::StringField<5>& of(uint32_t room) {
    auto it = std::find_if(known_.begin(), known_.end(), [&](const Known& k) { return k.room == room; });
    if (it != known_.end()) return it->type;
    // A blank type is remembered too, so a room without a record or a type is searched once and
    // not again for each of its reservations.
    Known k{room, {}};
    t_.rooms.clearBuffer();
    t_.rooms.rec.NUM_CHAMBRE = room;
    if (t_.rooms.get(t_.rooms.KeyNUM_CHAMBRE)) {
      t_.types.clearBuffer();
      t_.types.rec.CODE = t_.rooms.rec.TYPE_CHAMBRE;
      if (t_.types.get(t_.types.KeyCODE_TCH)) k.type = t_.types.rec.CODE;
    }
    known_.push_back(k);
    return known_.back().type;
  }

 private:
  struct Known {
    uint32_t room;
    platform::tables::StringField<5> type;
  };
  ReportTables& t_;
  std::vector<Known> known_;  // a hotel has a few hundred rooms at most
};

ReportLine lineOf(const R& r, RoomTypes& types) {
  ReportLine l;
  l.number = r.NUM_RESA;
  l.room = r.NUM_CHAMBRE;
  l.type = types.of(r.NUM_CHAMBRE);
  l.name = r.NOM_CLIENT;
  l.booked = r.DATE_RESA;
  l.arrival = r.DATE_DEBUT;
  l.end = r.DATE_FIN;
  l.deadline = r.DATE_LIMITE_ARRHES;
  l.adults = r.NB_ADULTES;
  l.children = r.NB_ENFANTS;
  l.due = r.MT_DU;
  l.received = r.MT_RECU;
  l.balance = r.MT_SOLDE;
  l.deposit = r.MONTANT_ARRHES;
  return l;
}

// Every stay in house, whatever its dates.
bool walkInHouse(ReportTables& t, const std::function<bool(const R&)>& each) {
  static const int etat = R::layout().fieldIndex("ETAT");
  const platform::tables::ScopedWalkConditions walk(t.resa, {{etat, platform::tables::Table::WalkCondition::Op::Eq, 2}});
  // Failing to position counts as a complete walk with no lines; false is kept for a stop asked by
  // `each`.
  if (!t.resa.setStart(t.resa.KeyNUM_RESA)) return true;
  while (t.resa.next())
    if (t.resa.rec.ETAT == 2 && !each(t.resa.rec)) return false;
  return true;
}

// Both sorts are stable: stays arriving on the same day keep the order in which the walk met them.
void sortLines(std::vector<ReportLine>& lines, bool byArrival) {
  if (byArrival)
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ReportLine& a, const ReportLine& b) { return a.arrival < b.arrival; });
  else
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ReportLine& a, const ReportLine& b) { return a.number < b.number; });
}

}  // namespace

std::vector<ReportLine> reportLines(ReportTables t, const ListReport& report, const rl::TabValues& v,
                                    const Cancelled& cancelled, bool* stopped) {
  std::vector<ReportLine> lines;
  RoomTypes types(t);
  auto take = [&](const R& r) {
    // The default Cancelled is an empty function, and calling one throws, hence the first test.
    if (cancelled && cancelled()) return false;
    lines.push_back(lineOf(r, types));
    return true;
  };
  // Tab 0 must not reach walkTab: resaTab answers the first tab for a number out of range, so the
  // open folios would come out as the general list.
  const bool whole = report.tab == 0 ? walkInHouse(t, take)
                                     : rl::walkTab(t.resa, t.clients, report.tab, v,
                                                   [&](const R& r, long long) { return take(r); });
  // Written on both outcomes, so a flag left set by an earlier reading is cleared.
  if (stopped) *stopped = !whole;
  if (!whole) return {};
  sortLines(lines, report.byArrival);
  return lines;
}

Totals totals(const std::vector<ReportLine>& lines) {
  Totals s;
  for (const ReportLine& l : lines) {
    s.due = s.due + l.due.value();
    s.received = s.received + l.received.value();
    s.balance = s.balance + l.balance.value();
  }
  return s;
}

std::vector<ReportLine> depositLines(ReportTables t, const DepositReport& report, DayNumber today,
                                     DayNumber since, const Cancelled& cancelled, bool* stopped) {
  std::vector<ReportLine> lines;
  RoomTypes types(t);
  static const int amount = R::layout().fieldIndex("MONTANT_ARRHES");
  bool whole = true;
  {
    const platform::tables::ScopedWalkConditions walk(
        t.resa, {{amount, platform::tables::Table::WalkCondition::Op::Ne, 0}});
    // Walking by KeyNUM_RESA gives the lines in the print's order, so no sort follows.
    if (t.resa.setStart(t.resa.KeyNUM_RESA))
      while (t.resa.next()) {
        // Asked before the tab's test, so a cancel is noticed even during a long run of records
        // that do not show.
        if (cancelled && cancelled()) {
          whole = false;
          break;
        }
        if (deposits::showsOn(report.tab, t.resa.rec, today, since)) lines.push_back(lineOf(t.resa.rec, types));
      }
  }
  if (stopped) *stopped = !whole;
  if (!whole) return {};
  return lines;
}

std::vector<GroupMember> groupMembers(platform::tables::TableOf<R>& resa, uint32_t principal) {
  std::vector<GroupMember> members;
  resa.clearBuffer();
  resa.rec.NUM_RESA_PRINCIPALE = principal;
  if (!resa.set(resa.KeyNUM_RESA_PRINCIPALE)) return members;
  while (resa.next()) {
    const R& r = resa.rec;
    // The key runs on into the next group. For principal 120 and stored values 120, 120, 125, the
    // walk stops at 125 with two members.
    if (r.NUM_RESA_PRINCIPALE != principal) break;
    GroupMember m;
    m.position = resa.position();
    m.number = r.NUM_RESA;
    m.room = r.NUM_CHAMBRE;
    m.principal = r.NUM_RESA_PRINCIPALE;
    m.name = r.NOM_CLIENT;
    m.booked = r.DATE_RESA;
    m.arrival = r.DATE_DEBUT;
    m.end = r.DATE_FIN;
    m.depositReceived = r.ARRHES_RECU;
    members.push_back(m);
  }
  return members;
}

}  // namespace lists::list_reports
