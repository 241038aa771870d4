#pragma once
// The rules of the planning grid that need no table and no window: day-header colours and
// weekday letters, which reservations get a bar, the bars' geometry, colours, texts, fonts and
// tooltips, the clock texts, the roll of yearly dates and the once-a-midnight roll. Colours are
// 0x00BBGGRR values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "planning/planning_layout.h"
#include "platform/core/calendar.h"

namespace planning {

using platform::core::DayNumber;
using platform::core::TimeValue;
using Colour = uint32_t;

// ---- Day headers

struct DayColours {
  Colour background;
  Colour text;
  friend bool operator==(const DayColours&, const DayColours&) = default;
};

// Even months yellow on red text, odd months blue with yellow text; a public holiday greys the
// background, a closed day is black with yellow text, today is cyan; the later rule wins.
DayColours dayColours(DayNumber day, bool holiday, bool closed, DayNumber today);
// "L", "Ma", "Me", "J", "V", "S", "D" by the day number modulo 7.
const char* weekdayLetters(DayNumber day);
// The day of the month without a leading zero ("1" to "31").
std::string dayOfMonthText(DayNumber day);

// ---- Which reservations get a bar

// FILTRE_ETAT of the planning filter.
enum : uint8_t { kEveryState = 0, kOnlyBilled = 1, kOnlyCancelled = 2 };

struct BarFilter {
  DayNumber firstDay = 0;  // DATE_DEBUT; the grid shows firstDay .. firstDay + 30
  DayNumber today = 0;
  uint8_t arrivalsOnly = 0;  // FILTRE_ARRIVEES: 1 = only confirmed reservations
  uint8_t stateFilter = 0;   // FILTRE_ETAT
};

bool barSelected(const BarFilter& f, uint8_t state, DayNumber arrival, DayNumber departure);

// ---- Geometry of one bar

// Two stays of one room form an overlapping pair when the later one's arrival or departure
// lies within the earlier one's days, both ends included, unless the later one arrives on the
// day the earlier one leaves or leaves on the day it arrives. 0 dates (no bar drawn yet in the
// room) never overlap.
bool overlapsLast(DayNumber lastArrival, DayNumber lastDeparture, DayNumber arrival, DayNumber departure);

// The first day drawn: the arrival, or the first shown day when the stay began before. Where
// the bar stands is the grid's geometry (planning_geometry.h).
DayNumber drawnStart(DayNumber arrival, DayNumber firstDay);

// Fill of the panel by RES:ETAT; -1 for a state that has no colour (no fill is set).
long long stateFill(uint8_t state);
inline constexpr Colour kOverlapFill = 0x0000FF;
inline constexpr int kPairHeight = 11;  // both bars of an overlapping pair
inline constexpr int kPairDrop = 3;     // the earlier bar of a pair moves this far down

// The bar's text: the first 2 x (departure - drawn start) characters of the client's name.
std::string barText(std::string_view clientName, int drawnNights);
// Font size by the nights drawn: 10 above 6, 8 for 4 to 6, 7 for 0 to 3 (the later bar of an
// overlapping pair takes the layout's pair size in place of 7).
int barFontSize(const LayoutConstants& k, int drawnNights, bool laterOfPair);

inline constexpr const char* kBarFont = "ARIAL";
inline constexpr const char* kGroupMemberIcon = "GRPM1.ico";
inline constexpr const char* kGroupHeadIcon = "GRPM.ico";

// ---- Tooltip of a bar

// "RESERVE - ", "CONFIRME - ", "OCCUPE - ", "FACTURE - ", "ANNULE - "; empty for another state.
const char* stateLabel(uint8_t state);
// "TELEPHONE", "FAX", "E-MAIL", "COURRIER"; empty for 0 and unknown channels.
const char* channelWord(uint8_t channel);
// d/m/yyyy without leading zeros ("5/3/2008"); empty for 0.
std::string tooltipDate(DayNumber day);
// The client's telephone as ten digits in five pairs ("01-23-45-67-89"): a number of up to
// ten digits, blanks, dots and hyphens between the digits allowed. Any other text is shown
// trimmed, as typed; an empty text gives an empty telephone.
std::string telephoneText(std::string_view tel);

struct RoomingLine {
  uint32_t room = 0;
  std::string clientName;
};

struct TooltipData {
  uint8_t state = 0;
  std::string roomType;
  bool groupMember = false;
  uint8_t channel = 0;
  std::string clientName;
  std::string telephone;  // already as telephoneText gives it
  DayNumber booked = 0, arrival = 0, departure = 0;
  uint32_t nights = 0, room = 0;
  uint32_t adults = 0, children = 0;
  std::string billingName;
  std::vector<RoomingLine> rooming;  // the head of a group: its rooming lines
};

// Lines ending with CR LF, the last one included; rules of 26 hyphens.
std::string barTooltip(const TooltipData& d);

// ---- Clock, date and yearly dates

// "HH MM SS".
std::string clockText(TimeValue t);
// Day, abbreviated month name, four-digit year: "5 mars 2009"; empty for 0.
std::string dayText(DayNumber day);

// The same month and day in `year`; 29 February becomes 1 March in a year without it.
DayNumber rollIntoYear(DayNumber day, int year);

// The last second of the day: from 23:59:59.00 to 23:59:59.98.
bool inLastSecond(TimeValue t);

// The once-a-midnight switch (MINUIT_FAIT): tick() answers true exactly once for each stretch
// of ticks in the last second of a day.
class MidnightRoll {
 public:
  bool tick(TimeValue now);
  // The same, knowing the day: when the ticks skipped the whole last second of a day (a timer
  // that fires a little late), the first tick of the next day answers true instead, so that
  // every midnight rolls once.
  bool tick(DayNumber today, TimeValue now);
  void reset() {
    done_ = 0;
    lastDay_ = 0;
  }
  uint8_t done() const { return done_; }

 private:
  uint8_t done_ = 0;
  DayNumber lastDay_ = 0;    // the day of the previous tick
  DayNumber rolledDay_ = 0;  // the last day whose midnight was rolled
};

}  // namespace planning
