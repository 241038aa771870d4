#pragma once
// The printed lists of the reservation list and the deposits list: what each print lists, in
// which order, and the dates its heading names. A print lists what its tab shows (the tab's
// own test, read through the tab's narrowest key), in the print's own order (the earliest
// arrival, or the lowest number first); each line carries the room type of its room.
//
// The readings go through the tables they are given, so that a print run as a job reads
// through buffers of its own and never moves the record a card or a list is working on.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "data/tables.h"
#include "lists/reservation_list/reservation_tabs.h"
#include "platform/core/decimal.h"

namespace lists::list_reports {

using platform::core::DayNumber;

// The dates a heading names.
enum class HeadingDates : uint8_t {
  Period,     // the list's period: first day "Au :" last day
  Today,      // the day the tab tested (arrivals, departures)
  DayOfPlan,  // DATE_DU_JOUR, alone (the open folios)
  None,       // none (the overdue reservations)
};

struct ListReport {
  std::string_view procedure;  // IMPRIME_LISTE_RESA_...
  std::string_view title;
  int tab;  // the tab it prints; 0: every stay in house (the open folios)
  HeadingDates dates;
  bool byArrival;  // the earliest arrival first; else the lowest number first
  bool amounts;    // the amount columns and the total line (the open folios)
};

extern const std::array<ListReport, 12> kListReports;
// The print of that procedure name, or null.
const ListReport* listReport(std::string_view procedure);

// One printed line.
struct ReportLine {
  uint32_t number = 0, room = 0;
  platform::tables::StringField<5> type{};  // TCH:CODE of the room's type; blank when either is missing
  platform::tables::StringField<40> name{};
  DayNumber booked = 0, arrival = 0, end = 0, deadline = 0;
  uint8_t adults = 0, children = 0;
  platform::tables::DecimalField<5, 2> due{}, received{}, balance{}, deposit{};
};

// The tables a print reads: RESA, CLIENTS (the tabs that test the billing client), CHAMBRES
// and TYPE_CHAMBRE (the room type), all open.
struct ReportTables {
  platform::tables::TableOf<data::ResaRecord>& resa;
  platform::tables::TableOf<data::ClientsRecord>& clients;
  platform::tables::TableOf<data::ChambresRecord>& rooms;
  platform::tables::TableOf<data::TypeChambreRecord>& types;
};

// Asked between records; true stops the reading (the print is cancelled, nothing printed).
using Cancelled = std::function<bool()>;

// The lines of the print over the list's values (period, today, GLOBAL_NUM_CLI), in its order;
// an empty answer and `*stopped` set when `cancelled` stopped it.
std::vector<ReportLine> reportLines(ReportTables t, const ListReport& report,
                                    const reservation_list::TabValues& v, const Cancelled& cancelled = {},
                                    bool* stopped = nullptr);

struct Totals {
  platform::core::Decimal due, received, balance;
};
Totals totals(const std::vector<ReportLine>& lines);

// ---- The deposit prints (the deposits list's tabs 1 to 3), the lowest number first.
struct DepositReport {
  std::string_view procedure;  // IMPRIME_LISTE_ARRHES_...
  std::string_view title;
  int tab;
};
extern const std::array<DepositReport, 3> kDepositReports;
const DepositReport* depositReport(std::string_view procedure);

// The lines of the deposit print: what its tab shows on `today` (`since`: DATE_ARRHES_RECU).
std::vector<ReportLine> depositLines(ReportTables t, const DepositReport& report, DayNumber today,
                                     DayNumber since, const Cancelled& cancelled = {}, bool* stopped = nullptr);

// ---- The group detail (LISTE_DES_RESA_GROUPE): the members of one principal reservation.
struct GroupMember {
  long long position = 0;
  uint32_t number = 0, room = 0, principal = 0;
  platform::tables::StringField<40> name{};
  DayNumber booked = 0, arrival = 0, end = 0;
  uint8_t depositReceived = 0;
};
// The reservations whose RES:NUM_RESA_PRINCIPALE is `principal`, in that key's order (equal
// keys in the stored order), through `resa` (open).
std::vector<GroupMember> groupMembers(platform::tables::TableOf<data::ResaRecord>& resa, uint32_t principal);

}  // namespace lists::list_reports
