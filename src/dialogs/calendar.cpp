// CALENDAR: a month grid that edits the caller's date variable in place. It runs an event
// loop of its own (no procedure protocol, no name pushed, no saved place).

#include "platform/core/calendar.h"

#include "dialogs/dialogs.h"

namespace dialogs {

using namespace platform::ui;
namespace core = platform::core;

namespace {

// The trailing blank separates month and year in the caption: "Mars " and 1987 give "Mars 1987".
// Indexed by month - 1.
const char* const kMonths[] = {"Janvier ", "Février ", "Mars ",      "Avril ",   "Mai ",      "Juin ",
                               "Juillet ", "Aout ",    "Septembre ", "Octobre ", "Novembre ", "Decembre "};
const char* const kDays[] = {"Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche"};

// The worst case is a 31-day month starting on a Sunday: 6 blank cells plus 31 days make 37.
constexpr int kCells = 37;
// Each cell k has three controls, at kPanel + k, kDayText + k and kRegion + k, so these bases must
// stay at least kCells apart.
enum : int {
  kMois = 1,
  kZoomMois = 2,
  kMonthSpin = 3,
  kAnnee = 4,
  kYearSpin = 5,
  kToday = 6,
  kHeading = 10,   // 10..16
  kPanel = 100,    // 100..136
  kDayText = 200,  // 200..236
  kRegion = 300,   // 300..336
};
constexpr int kFirstDay = 4;  // 1 January 1801
// The columns of the days: wide enough for "Dimanche" in the window's font.
constexpr int kPitch = 36;

WindowDesc calendarWindow() {
  WindowDesc d;
  d.rect = {0, 0, 8 + 7 * kPitch, 150};
  d.background = "Fond5.gif";
  d.alertKeys = {key::Esc,  key::Enter, key::PageUp, key::PageDown,  key::Up,
                 key::Down, key::Left,  key::Right,  key::MouseRight};
  // The month spin runs from 0 to 13, one past each end, so that stepping beyond December or
  // January reaches firstOfShownMonth(), which carries into the next or previous year.
  d.controls = {
      text(kMois, {4, 6, 24, 9}, "MOIS"),
      text(kZoomMois, {28, 6, 48, 9}, {}).withUse("ZOOM_MOIS").withFont({{}, 0, 700, false, kDefaultColor}),
      spin(kMonthSpin, {78, 4, 30, 12}, "MONTHNUMBER", 0, 13).withTip("Change month"),
      text(kAnnee, {118, 6, 26, 9}, "Année"),
      spin(kYearSpin, {146, 4, 42, 12}, "YEARNUMBER", 1, 9999).withTip("Change year"),
  };
  for (int c = 0; c < 7; ++c)
    d.controls.push_back(text(kHeading + c, {4 + kPitch * c, 22, kPitch, 9}, kDays[c]));
  for (int k = 0; k < kCells; ++k) {
    // Cell 8 falls in column 1 of row 1: x = 4 + 36 = 40, y = 32 + 16 = 48.
    Rect r{4 + kPitch * (k % 7), 32 + 16 * (k / 7), kPitch - 1, 15};
    d.controls.push_back(panel(kPanel + k, r, kWhite));
    d.controls.push_back(text(kDayText + k, {r.x + 2, r.y + 3, r.w - 4, 9}, {}));
    d.controls.push_back(region(kRegion + k, r));
  }
  d.controls.push_back(
      button(kToday, {(8 + 7 * kPitch - 58) / 2, 131, 58, 14}, "Aujourd'hui").withTip("Jump to today"));
  return d;
}

class Calendar : public WindowLoop {
 public:
  // Holds the caller's variable by reference, so it must outlive the loop and shows each change at
  // once.
  Calendar(Context& c, int32_t& date) : WindowLoop(c, "CALENDAR", calendarWindow()), date_(date) {
    window().names().bind("MONTHNUMBER", month_);
    window().names().bind("YEARNUMBER", year_);
    window().names().bind("ZOOM_MOIS", zoom_);
  }

  Level onWindowEvent(const Event& e) override {
    switch (e.kind) {
      case EventKind::OpenWindow:
        WindowLoop::onWindowEvent(e);
        if (date_ == 0) date_ = rt_.today();
        // Saved after an empty date has become today, so cancelling then leaves today's date, not
        // 0.
        opening_ = date_;
        follow();
        refresh();
        return Level::Continue;
      case EventKind::AlertKey: return onKey(e.key);
      default: return WindowLoop::onWindowEvent(e);
    }
  }

  Level onAccepted(const Event& e) override {
    Level a = WindowLoop::onAccepted(e);
    if (a != Level::Continue) return a;
    if (e.control >= kRegion && e.control < kRegion + kCells) {
      int day = cellDay(e.control - kRegion);
      if (day > 0) {
        date_ = core::dayNumber(year_, month_, day);
        close();
      }
    } else if (e.control == kToday) {
      date_ = rt_.today();
      follow();
      refresh();
    }
    return Level::Continue;
  }

  Level onNewSelection(const Event& e) override {
    Level a = WindowLoop::onNewSelection(e);
    if (a != Level::Continue) return a;
    if (e.control == kMonthSpin || e.control == kYearSpin) firstOfShownMonth();
    return Level::Continue;
  }

 private:
  Level onKey(int k) {
    switch (k) {
      case key::Esc:
      case key::MouseRight:
        // The date is edited in place, so cancelling must put the opening value back, while Enter
        // only has to close.
        date_ = opening_;
        close();
        break;
      case key::Enter: close(); break;
      case key::PageUp:
        year_ -= 1;
        firstOfShownMonth();
        break;
      case key::PageDown:
        year_ += 1;
        firstOfShownMonth();
        break;
      case key::Up:
        month_ -= 1;
        firstOfShownMonth();
        break;
      case key::Down:
        month_ += 1;
        firstOfShownMonth();
        break;
      case key::Left:
      case key::Right:
        // Stepping by day number crosses month ends without special care: 31 March plus 1 gives 1
        // April, and follow() then switches the shown month.
        date_ += k == key::Left ? -1 : 1;
        follow();
        refresh();
        break;
      default: break;
    }
    return Level::Continue;
  }

  // The shown month and year follow the date.
  void follow() {
    auto c = core::civil(date_);
    month_ = c.month;
    year_ = c.year;
    fill_ = true;
  }

  void firstOfShownMonth() {
    // Month 13 of 1990 becomes January 1991, and month 0 becomes December 1989. Only a single step
    // past either end is handled.
    if (month_ > 12) month_ = 1, year_ += 1;
    if (month_ < 1) month_ = 12, year_ -= 1;
    // Years up to 1800 skip dayNumber(); year_ is left as it is so that refresh() sees it and
    // shows the message.
    date_ = year_ > 1800 ? core::dayNumber(year_, month_, 1) : kFirstDay;
    fill_ = true;
    refresh();
  }

  // Turns the weekday into a Monday-based column: with Sunday as 0, Sunday gives (0 + 6) % 7 = 6
  // and Monday gives 0.
  int firstCell() const { return (core::weekday(core::dayNumber(year_, month_, 1)) + 6) % 7; }

  int cellDay(int k) const {
    int d = k - firstCell() + 1;
    return d >= 1 && d <= core::daysInMonth(year_, month_) ? d : 0;
  }

  void refresh() {
    // Must come before the drawing: follow() brings month and year back to January 1801, so the
    // month index and the cells below are valid.
    if (year_ <= 1800) {
      date_ = kFirstDay;
      follow();
      beep(Sound::Information);
      rt_.message("You can not use the calendar for|dates before the year 1801", "Ilegal date",
                  MessageIcon::Information);
    }
    auto shown = core::civil(date_);
    bool inMonth = shown.year == year_ && shown.month == month_;
    // Caption, day numbers and disabled regions depend only on the shown month, so they are redone
    // when fill_ is set; the loop after this block places the highlight on every call.
    if (fill_) {
      fill_ = false;
      window().caption = std::string(kMonths[month_ - 1]) + std::to_string(static_cast<int>(year_));
      zoom_ = kMonths[month_ - 1];
      for (int k = 0; k < kCells; ++k) {
        int day = cellDay(k);
        Control& t = at(kDayText + k);
        t.text = day ? std::to_string(day) : std::string();
        bool edited = inMonth && day == shown.day;
        t.font.weight = edited ? 700 : 400;
        t.font.color = edited ? kBlue : kBlack;
        at(kRegion + k).disabled = day == 0;
      }
    }
    for (int k = 0; k < kCells; ++k) {
      bool edited = inMonth && cellDay(k) == shown.day;
      at(kPanel + k).bevel = edited ? Bevel::RaisedSunken : Bevel::None;
      Control& t = at(kDayText + k);
      t.font.weight = edited ? 700 : 400;
      t.font.color = edited ? kBlue : kBlack;
    }
    display();
  }

  int32_t& date_;
  int32_t opening_ = 0;
  platform::tables::Long month_{}, year_{};
  platform::tables::StringField<10> zoom_{};
  bool fill_ = true;
};

}  // namespace

// The two trailing numbers are ignored, and run() returns once the window closes, with the result
// already in date.
void CALENDAR(Context& ctx, int32_t& date, long, long) { Calendar(ctx, date).run(); }

}  // namespace dialogs
