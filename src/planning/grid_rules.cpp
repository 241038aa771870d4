/*
 * Works out how the planning grid looks and when its midnight roll falls, from plain values alone.
 * For a bar the order is barSelected, then overlapsLast against the last drawn stay of the room,
 * then drawnStart, from which come the nights that barText and barFontSize take. telephoneText has
 * to run before barTooltip, which prints the telephone as it receives it. Only MidnightRoll keeps
 * state between calls.
 */
#include "planning/grid_rules.h"

#include <cstdio>

#include "platform/core/text.h"

namespace planning {

using platform::core::civil;
using platform::core::CivilDate;
using platform::core::trim;
using platform::core::trimRight;

DayColours dayColours(DayNumber day, bool holiday, bool closed, DayNumber today) {
  const CivilDate c = civil(day);
  DayColours out = c.month % 2 == 0 ? DayColours{0x00FFFF, 0x0000FF} : DayColours{0xFF0000, 0x00FFFF};
  if (holiday) out.background = 0xC0C0C0;
  // Replaces both colours, whereas the holiday and today rules touch the background alone. A
  // closed day that is also today therefore keeps yellow text on cyan.
  if (closed) out = {0x000000, 0x00FFFF};
  if (day == today) out.background = 0xFFFF00;
  return out;
}

const char* weekdayLetters(DayNumber day) {
  // Sunday comes first because weekday() gives 0 for it; the order must follow that numbering.
  static const char* const kLetters[7] = {"D", "L", "Ma", "Me", "J", "V", "S"};
  return kLetters[platform::core::weekday(day)];
}

std::string dayOfMonthText(DayNumber day) { return std::to_string(civil(day).day); }

bool barSelected(const BarFilter& f, uint8_t state, DayNumber arrival, DayNumber departure) {
  if (arrival > f.firstDay + 30 || departure < f.firstDay) return false;
  // Combines with the state filter below: together with kOnlyBilled it selects nothing, since no
  // state is both 1 and 3.
  if (f.arrivalsOnly == 1 && state != 1) return false;
  switch (f.stateFilter) {
    case kOnlyBilled: return state == 3;
    // States 0 to 2 are drawn whatever their dates within the grid; from state 3 on, a stay
    // disappears the day after its departure.
    case kEveryState: return state <= 2 || departure >= f.today;
    case kOnlyCancelled: return state >= 4;
    default: return true;
  }
}

bool overlapsLast(DayNumber lastA, DayNumber lastE, DayNumber a, DayNumber e) {
  // Relies on arrival order: a stay that began before the last one and ended after it would have
  // neither end within. With a last stay of 10 to 14, one of 12 to 16 pairs, while one of 14 to 16
  // is let through by the next line.
  const bool within = (a >= lastA && a <= lastE) || (e >= lastA && e <= lastE);
  return within && a != lastE && e != lastA;
}

DayNumber drawnStart(DayNumber a, DayNumber f) { return a < f ? f : a; }

long long stateFill(uint8_t state) {
  switch (state) {
    case 0: return 0x8080FF;
    case 1: return 0xFF8080;
    case 2: return 0xB7C596;
    case 3: return 0x8CC6FF;
    case 4: return 0xC0C0C0;
    default: return -1;
  }
}

std::string barText(std::string_view name, int drawnNights) {
  // Reached when a stay leaves on the first shown day. It also keeps a negative count from
  // becoming a huge length in the cast below.
  if (drawnNights <= 0) return {};
  return std::string(platform::core::leftChars(trimRight(name), 2 * static_cast<size_t>(drawnNights)));
}

int barFontSize(const LayoutConstants& k, int n, bool laterOfPair) {
  if (n > 6) return 10;
  if (n >= 4) return 8;
  return laterOfPair ? k.pairFontSize : 7;
}

const char* stateLabel(uint8_t state) {
  switch (state) {
    case 0: return "RESERVE - ";
    case 1: return "CONFIRME - ";
    case 2: return "OCCUPE - ";
    case 3: return "FACTURE - ";
    case 4: return "ANNULE - ";
    default: return "";
  }
}

const char* channelWord(uint8_t channel) {
  switch (channel) {
    case 1: return "TELEPHONE";
    case 2: return "FAX";
    case 3: return "E-MAIL";
    case 4: return "COURRIER";
    default: return "";
  }
}

std::string tooltipDate(DayNumber day) {
  if (day <= 0) return {};
  const CivilDate c = civil(day);
  return std::to_string(c.day) + "/" + std::to_string(c.month) + "/" + std::to_string(c.year);
}

std::string telephoneText(std::string_view tel) {
  const std::string_view t = trim(tel);
  if (t.empty()) return {};
  std::string digits;
  bool plain = true;
  for (char ch : t) {
    if (ch >= '0' && ch <= '9') digits += ch;
    else if (ch != ' ' && ch != '.' && ch != '-') plain = false;
  }
  // The limit of ten also protects the padding below, where 10 - size is unsigned and would wrap
  // round.
  if (!plain || digits.empty() || digits.size() > 10) return std::string(t);
  // "1 23 45 67 89" has nine digits, so one zero goes in front and the result is "01-23-45-67-89".
  digits.insert(0, 10 - digits.size(), '0');
  std::string out;
  for (int i = 0; i < 5; ++i) {
    if (i) out += '-';
    out += digits.substr(2 * i, 2);
  }
  return out;
}

std::string barTooltip(const TooltipData& d) {
  static const std::string kRule(26, '-');
  std::string s;
  auto line = [&s](std::string_view text) {
    s += text;
    s += "\r\n";
  };
  // A state above 4 has no label, so the room type and the rule beneath it are left out too.
  if (d.state <= 4) {
    line(std::string(stateLabel(d.state)) + std::string(trimRight(d.roomType)));
    line(kRule);
  }
  if (!d.groupMember && d.channel >= 1 && d.channel <= 4) {
    line(channelWord(d.channel));
    line(kRule);
  }
  line(trimRight(d.clientName));
  line("TEL.: " + d.telephone);
  line("RESERVE: " + tooltipDate(d.booked));
  line("ARRIVE : " + tooltipDate(d.arrival));
  line("DEPART : " + tooltipDate(d.departure));
  line("NUITS  : " + std::to_string(d.nights));
  line("CHAMBRE: " + std::to_string(d.room));
  line("ADULTE : " + std::to_string(d.adults));
  line("ENFANT : " + std::to_string(d.children));
  line("CLIFACT: " + std::string(trimRight(d.billingName)));
  if (!d.rooming.empty()) {
    line(kRule);
    for (const RoomingLine& r : d.rooming)
      line(std::to_string(r.room) + " - " + std::string(trimRight(r.clientName)));
  }
  return s;
}

std::string clockText(TimeValue t) {
  const auto c = platform::core::clockTime(t);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d %02d %02d", c.hours, c.minutes, c.seconds);
  return buf;
}

std::string dayText(DayNumber day) {
  static const char* const kMonths[12] = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                          "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
  if (day <= 0) return {};
  const CivilDate c = civil(day);
  return std::to_string(c.day) + " " + kMonths[c.month - 1] + " " + std::to_string(c.year);
}

DayNumber rollIntoYear(DayNumber day, int year) {
  const CivilDate c = civil(day);
  if (c.year == 0) return day;
  if (c.month == 2 && c.day == 29 && !platform::core::isLeapYear(year))
    return platform::core::dayNumber(year, 3, 1);
  return platform::core::dayNumber(year, c.month, c.day);
}

// Times count hundredths of a second, 8640000 to the day. Both bounds are exclusive: 8639901 to
// 8639999 pass.
bool inLastSecond(TimeValue t) { return t > 8639900 && t < 8640000; }

bool MidnightRoll::tick(TimeValue now) {
  // Leaving the last second re-arms the switch for the next midnight.
  if (!inLastSecond(now)) {
    done_ = 0;
    return false;
  }
  if (done_) return false;
  done_ = 1;
  return true;
}

bool MidnightRoll::tick(DayNumber today, TimeValue now) {
  const DayNumber previous = lastDay_;
  lastDay_ = today;
  // Called on each tick, even outside the last second, because it also re-arms done_.
  if (tick(now)) {
    rolledDay_ = today;
    return true;
  }
  // If day 100 went by without a tick in its last second, the first tick of day 101 finds
  // rolledDay_ other than 100 and rolls. Had day 100 rolled in time, rolledDay_ would be 100 and
  // nothing happens. The first tick after a reset has no previous day and cannot roll this way.
  if (previous != 0 && today > previous && rolledDay_ != previous && !inLastSecond(now)) {
    rolledDay_ = previous;
    return true;
  }
  return false;
}

}  // namespace planning
