#pragma once
// The reservation list's tabs (LISTE_DES_RESA): each tab's caption, sort order and filter as
// data, the rows a tab shows over the period, the period's own rules and the card a row opens.
//
// The filter texts are the list's own, the ones the printed lists name; `showsOn` is the same
// test over a record. A tab is read through the narrowest key its filter allows (the arrival
// key for the tabs over the whole stay, the end key for the billed tabs, the departure key for
// "Départs", the transferred key for "Débiteurs") and its rows are then put in the tab's order.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "data/tables.h"
#include "platform/core/calendar.h"
#include "platform/core/decimal.h"

namespace lists::reservation_list {

using platform::core::DayNumber;

inline constexpr int kTabCount = 14;

// What the tab asks of the period: the whole stay in it, only its end, or nothing.
enum class PeriodTest : uint8_t { WholeStay, EndOnly, None };

struct ResaTab {
  int number;  // 1..14, the tab's place on the sheet
  std::string_view caption;
  data::ResaRecord::Key order;  // KeyDERNIER_NUM (newest first) or keyDATE (earliest arrival)
  PeriodTest period;
  bool needsClient;         // the filter tests CLI:PROF of the billing client
  std::string_view filter;  // empty: every reservation
};

extern const std::array<ResaTab, kTabCount> kResaTabs;

// The tab of that number; tab 1 for any other value.
const ResaTab& resaTab(int number);

// What the filters name besides the record: LOCAL_DATE_DEBUT, LOCAL_DATE_FIN, TODAY() and
// GLOBAL_NUM_CLI.
struct TabValues {
  DayNumber first = 0;
  DayNumber last = 0;
  DayNumber today = 0;
  uint32_t client = 0;
};

// Whether the reservation shows on the tab; `prof` is CLI:PROF of its billing client (0 when
// the client is missing, as a view joined to no client row reads it).
bool showsOn(int tab, const data::ResaRecord& r, uint8_t prof, const TabValues& v);

// A row of the list: the columns, the fields it carries unseen, and the record it stands for.
struct ListedResa {
  long long position = 0;
  uint32_t number = 0, room = 0;
  uint32_t client = 0, billingClient = 0, principal = 0;
  uint8_t state = 0, transferred = 0;
  uint32_t overbooked = 0;
  DayNumber booked = 0, arrival = 0, end = 0, leaving = 0;
  platform::tables::StringField<40> name{}, billingName{};
  platform::tables::StringField<24> invoice{};
  platform::tables::DecimalField<5, 2> due{}, received{}, balance{};
};

// Copies a record into a row and back: the list's buffer holds every column of the row (the
// whole record is read again for the highlighted row).
ListedResa listed(const data::ResaRecord& r, long long position);
void putListed(const ListedResa& row, data::ResaRecord& r);

// Reads the rows of the tab, in its order, through RESA (its buffer and position move) and
// CLIENTS for the professional flag. Both tables open.
std::vector<ListedResa> readTab(data::Tables& t, int tab, const TabValues& v);
// The same reservations, in the order of the key the tab is read through, given one by one to
// `each` (false stops the walk, and walkTab answers false). Through any RESA and CLIENTS
// tables (aliases of a job that must not move the list's buffers), both open.
bool walkTab(platform::tables::TableOf<data::ResaRecord>& resa,
             platform::tables::TableOf<data::ClientsRecord>& clients, int tab, const TabValues& v,
             const std::function<bool(const data::ResaRecord&, long long)>& each);

// ---- The period (inclusive at both ends)
struct Period {
  DayNumber first = 0;
  DayNumber last = 0;
  friend bool operator==(const Period&, const Period&) = default;
};

// When the window opens: the first day of the current month to today.
Period openingPeriod(DayNumber today);
// The start typed (or picked): an end before it moves to it.
Period startChanged(Period p);
// The end typed (or picked): a start after it moves back to it.
Period endChanged(Period p);
// The shortcuts: "-15", the day itself, "15", "Mois" (the month's first day to 31 days on).
Period minus15(DayNumber today);
Period todayOnly(DayNumber today);
Period plus15(DayNumber today);
Period month(DayNumber today);

// ---- The card a row opens
inline constexpr uint32_t kCounterSaleClient = 99999;  // the pass-through client of counter sales
// "FICHE_CAISSE" for a counter sale (its principal client 99999), else "FICHE_RESA".
std::string_view cardOf(uint32_t client);

}  // namespace lists::reservation_list
