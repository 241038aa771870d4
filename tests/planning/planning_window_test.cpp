// The planning window run headless through the scripted driver.

#include "planning/planning_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "planning/planning_harness.h"
#include "planning/start_of_day.h"
#include "platform/core/text.h"

using namespace planning;
using planning::testing::FixtureHotel;
using planning::testing::PlanningHarness;
using platform::core::dayNumber;
using platform::core::timeValue;
using platform::ui::Control;
using platform::ui::Kind;
using platform::ui::Window;
using Stay = FixtureHotel::Stay;

namespace {

// With the grid starting on this date, day box n stands for 10 March plus n days, so box 22 is 1
// April.
const DayNumber kToday = dayNumber(2009, 3, 10);

// The bar is found by the reservation number in its user value. Room labels use the same field for
// their room number, so the button test must come with it, or reservation 2 could match the label
// of room 2. The result points into the window's own controls and is null when the stay has no
// bar.
const Control* barOf(const Window& w, const LayoutConstants& k, uint32_t resa) {
  for (const Control& c : w.controls())
    if (k.isBarButton(c.number) && c.userValue == resa) return &c;
  return nullptr;
}

}  // namespace

// The hotel is filled before the run, the window is checked by a queued callback while it stands
// open, and the settings and tables are checked once it has closed. The rooms are stored as 2, 1,
// 3 on purpose, so that number order and stored order give different results.
TEST(PlanningWindow, OpensInTheScreensLayoutAndRunsTheStartOfDayJobs) {
  PlanningHarness p("open", kToday, timeValue(9, 30, 5), 1366, 768);
  auto& h = p.hotel;
  h.openGridTables();
  h.addType("DBL", "double.ico");
  h.addRoom(2, "DBL", 0, "", "vue.ico");
  h.addRoom(1, "DBL", 1);
  h.addRoom(3, "DBL", 2, "TROIS");
  h.addClient(1, "0145678901");
  // The option ended yesterday although the arrival is still two days ahead, so it is the option
  // date and not the stay's dates that cancels it.
  const uint32_t expired = h.addStay({.room = 2,
                                      .arrival = kToday + 2,
                                      .departure = kToday + 5,
                                      .state = 0,
                                      .name = "EXPIRE",
                                      .option = kToday - 1});
  // The boundary case: an option whose last day is today is still valid at the start of that day.
  const uint32_t kept = h.addStay({.room = 3,
                                   .arrival = kToday,
                                   .departure = kToday + 3,
                                   .state = 1,
                                   .name = "GARDE",
                                   .client = 1,
                                   .option = kToday});
  h.addHoliday(dayNumber(2008, 3, 12));  // rolled into 2009: grey
  // Four days after the first day, so it shows in day box 4; the holiday of the 12th shows in box
  // 2.
  h.addClosedDay(dayNumber(2009, 3, 14));
  const LayoutConstants& k = layoutConstants(PlanningLayout::Planning1280);
  // This only queues the check. It runs inside the run call below, so the locals it captures by
  // reference must live until then.
  p.backend.then([&](Window& w) {
    EXPECT_EQ(w.name(), "Planning1280");
    EXPECT_EQ(w.caption, "Korvel hotel v5.2");
    EXPECT_EQ(w.at(ctl::HEURE_DU_JOUR).text, "09 30 05");
    EXPECT_EQ(w.at(ctl::DATE_DU_JOUR).text, "10 mars 2009");
    EXPECT_EQ(w.at(ctl::DATE_DEBUT).text, "10/03/09");
    // The end date is the start plus 31 days: 10 March gives 10 April.
    EXPECT_EQ(w.at(ctl::DATE_FIN).text, "10/04/09");
    EXPECT_EQ(w.at(ctl::TYPE_FILTRE).text, "TOUTES LES CHAMBRES");
    // Room rows in number order; the unnamed rooms took their numbers as labels.
    EXPECT_EQ(w.at(k.label(1)).text, "1");
    EXPECT_TRUE(w.at(k.label(1)).disabled);
    // For a room in state 1 the lock replaces the picture of its type, which room 2 in state 0
    // still shows.
    EXPECT_EQ(w.at(k.label(1)).icon, "Lockfac.ico");
    EXPECT_EQ(w.at(k.label(2)).text, "2");
    EXPECT_EQ(w.at(k.label(2)).icon, "double.ico");
    EXPECT_EQ(w.at(k.label(2)).tooltip, "2");
    // The label carries the room number as a value, apart from the text, which can be a name such
    // as TROIS.
    EXPECT_EQ(w.at(k.label(2)).userValue, 2);
    EXPECT_EQ(w.at(k.picture1(2)).icon, "vue.ico");
    EXPECT_EQ(w.at(k.label(3)).text, "TROIS");
    EXPECT_EQ(w.at(k.label(3)).icon, "Sale.ico");
    EXPECT_EQ(w.find(k.label(4)), nullptr);
    // Row pictures: the rooms from the lowest-numbered one in stored order (the second record).
    EXPECT_NE(w.find(k.rowPictureBase + 1), nullptr);
    // Starting from room 1 in the stored order 2, 1, 3 leaves two records, 1 and 3, hence two row
    // pictures and no third.
    EXPECT_NE(w.find(k.rowPictureBase + 2), nullptr);
    EXPECT_EQ(w.find(k.rowPictureBase + 3), nullptr);
    // The expired option lost its bar's state; the option of today is kept.
    const Control* eb = barOf(w, k, expired);
    const Control* kb = barOf(w, k, kept);
    // Both bars are dereferenced below, so a missing one has to end the test here. The expired
    // stay is expected to keep a bar, in another colour.
    ASSERT_NE(eb, nullptr);
    ASSERT_NE(kb, nullptr);
    EXPECT_EQ(w.at(k.panelOfButton(eb->number)).fill, 0xC0C0C0);  // cancelled
    EXPECT_EQ(w.at(k.panelOfButton(kb->number)).fill, 0xFF8080);
    EXPECT_EQ(kb->text, "GARDE");
    // Three nights at 24 a day make the width of 72. The top is two rows of 18 below the first row
    // at 27, since room 3 is on the third row.
    EXPECT_EQ(kb->rect, (platform::ui::Rect{105, 27 + 36, 72, 18}));
    EXPECT_TRUE(kb->transparent);
    // The number comes from client 1, to whom the stay is linked, and is regrouped in pairs of
    // digits.
    EXPECT_NE(kb->tooltip.find("TEL.: 01-45-67-89-01\r\n"), std::string::npos);
    EXPECT_EQ(kb->font.face, "ARIAL");
    // Day headers: today cyan, the rolled holiday grey, the closed day black.
    EXPECT_EQ(w.at(ctl::dayBox(0)).text, "10");
    // Colours hold blue in the high byte and red in the low one, so 0xFFFF00 is cyan and 0x0000FF
    // further down is red.
    EXPECT_EQ(w.at(ctl::dayBox(0)).background, 0xFFFF00);
    EXPECT_EQ(w.at(ctl::dayBox(2)).background, 0xC0C0C0);
    EXPECT_EQ(w.at(ctl::dayBox(4)).background, 0x000000);
    EXPECT_EQ(w.at(ctl::dayBox(22)).text, "1");  // 1 April: an even month
    EXPECT_EQ(w.at(ctl::dayBox(22)).background, 0x00FFFF);
    EXPECT_EQ(w.at(ctl::dayBox(22)).textColor, 0x0000FF);
    EXPECT_EQ(w.at(k.weekday(0)).text, "Ma");  // 10 March 2009 was a Tuesday
    EXPECT_EQ(w.at(k.weekday(0)).rect, (platform::ui::Rect{94, 2, 24, 8}));
    // Both modes off: the creation area and the selection text hidden.
    EXPECT_TRUE(w.at(ctl::CRESA).hidden);
    EXPECT_TRUE(w.at(ctl::OLD_FILTRE).hidden);
    EXPECT_TRUE(w.at(ctl::MOVEBOX).disabled);
  });
  p.run("press BUTTON13\n");
  // Without this check, a run that ended before reaching the queued callback would pass with none
  // of its expectations tested.
  EXPECT_TRUE(p.backend.done());
  EXPECT_TRUE(p.started.empty());
  EXPECT_TRUE(p.sink.reports.empty());
  // The file names come from the settings file; the window's place is kept under its name.
  EXPECT_EQ(p.g.REP_TRAVAIL.str(), h.folderText());
  EXPECT_EQ(h.t().RESA.fileName(), h.folderText() + "RESA.tps");
  // Only the presence of the position is checked, not its value.
  EXPECT_TRUE(p.ini.file().find("Planning1280", "XPos"));
  // The tables are closed again.
  EXPECT_FALSE(h.t().RESA.isOpen());
  EXPECT_FALSE(h.t().CHAMBRES.isOpen());
}

TEST(PlanningWindow, SmallLayoutsAndTheirPlaces) {
  struct Case {
    int w, h;
    const char* name;
    // Whether closing the window leaves its position in the settings file. The 800 case expects
    // that it does not.
    bool saved;
  } cases[] = {{800, 600, "Planning800", false}, {1024, 768, "Planning1024", true}};
  for (const Case& c : cases) {
    PlanningHarness p("small", kToday, timeValue(10, 0), c.w, c.h);
    p.backend.then([&](Window& w) {
      EXPECT_EQ(w.name(), c.name);
      // The layout is worked out again from the screen size, while the name above is a literal, so
      // a wrong choice of layout cannot agree with itself.
      const LayoutConstants& k = layoutConstants(choosePlanningLayout(c.w, c.h));
      EXPECT_EQ(w.rect.w, k.windowWidth);
      EXPECT_EQ(w.at(ctl::dayBox(5)).rect.x, k.dayBoxX[5]);
    });
    p.run("close\n");
    // The comparison works both ways: a position that is missing at 1024 fails, and so does one
    // that is present at 800.
    EXPECT_EQ(p.ini.file().find(c.name, "XPos").has_value(), c.saved) << c.name;
  }
}

// The roll happens on a tick during the last second of the day, not on the first tick after
// midnight. It adds one day to whatever start date the grid has, and must happen once however many
// ticks fall within that second.
TEST(PlanningWindow, MidnightRollOncePerMidnight) {
  PlanningHarness p("midnight", dayNumber(2009, 12, 30), timeValue(23, 59, 58));
  auto& h = p.hotel;
  h.openGridTables();
  // One date lies in the year before and the next one in the year after. Both must end in 2009,
  // which shows that the year is set to the current one and not merely raised by one.
  h.addHoliday(dayNumber(2008, 6, 1));
  h.addPeriod(dayNumber(2010, 5, 1), 2);
  // The clock moves only by these lines. Opening at 23:59:58 leaves one second to the first roll,
  // from 30 to 31 December. The tick at 00:00:00 changes nothing. The second roll starts from the
  // typed 1 December and gives the 2nd. The last tick is already in 2010 and must not move the
  // stored dates into that year.
  p.run(
      "expect DATE_DEBUT 30/12/09\n"
      "clock +1\n"  // 23:59:59
      "tick\n"
      "expect DATE_DEBUT 31/12/09\n"
      "expect DATE_FIN 31/01/10\n"
      "expect D1 31\n"
      "clock 30/12/2009 23:59:59.50\n"
      "tick\n"  // a second tick within the same last second: no second roll
      "expect DATE_DEBUT 31/12/09\n"
      "clock 31/12/2009 00:00:00\n"
      "tick\n"
      "expect DATE_DEBUT 31/12/09\n"
      // The user scrolls back; the next midnight moves the grid one day on from there.
      "set DATE_DEBUT 01/12/09\n"
      "clock 31/12/2009 23:59:59\n"
      "tick\n"
      "expect DATE_DEBUT 02/12/09\n"
      "tick\n"
      "expect DATE_DEBUT 02/12/09\n"
      "clock 01/01/2010 00:00:01\n"
      "tick\n"
      "close\n");
  EXPECT_TRUE(p.backend.done());
  // The rolls of 31 December used the ending year: the dates stand in 2009.
  auto& t = h.t();
  // The records are read back from the table after the run, so this checks what was stored and not
  // what the window showed.
  t.FERIE.open();
  t.FERIE.setStart(-1);
  // Reading must succeed first, because the record buffer says nothing about the table when no
  // record was found.
  ASSERT_TRUE(t.FERIE.next());
  EXPECT_EQ(t.FERIE.rec.DATE, dayNumber(2009, 6, 1));
  t.PERIODE.open();
  t.PERIODE.setStart(-1);
  ASSERT_TRUE(t.PERIODE.next());
  // The year went back from 2010 to 2009, while the day and month stayed.
  EXPECT_EQ(t.PERIODE.rec.DATE_PERIODE, dayNumber(2009, 5, 1));
}

// The exit button asks a plain confirmation when HOT:REP_CAISSE is empty and a choice of exits
// when it is set. BUTTON14:3 asks the plain confirmation even with the folder set.
TEST(PlanningWindow, ExitsAndTheCompanionPrograms) {
  struct Case {
    const char* caisse;  // HOT:REP_CAISSE
    const char* button;
    const char* dialog;  // the dialog that must be asked
    // 0 keeps the planning open and 1 closes it. 2, used with CHOIX_SORTIE, closes it and starts
    // the program in the HOT:REP_CAISSE folder.
    uint8_t answer;
    bool closes;
    // The folder given with trailing blanks must still yield a path without them: the blanks go
    // before the program name is appended.
    const char* command;  // what is started, empty for nothing
  } cases[] = {
      {"", "BUTTON13", "CONFIRMER", 0, false, ""},
      {"", "BUTTON13", "CONFIRMER", 1, true, ""},
      {"C:\\CAISSE\\  ", "BUTTON13", "CHOIX_SORTIE", 0, false, ""},
      {"C:\\CAISSE\\  ", "BUTTON13", "CHOIX_SORTIE", 1, true, ""},
      {"C:\\CAISSE\\  ", "BUTTON13", "CHOIX_SORTIE", 2, true, "C:\\CAISSE\\BRUNAX.EXE"},
      {"C:\\CAISSE\\", "BUTTON14:3", "CONFIRMER", 0, false, ""},
      {"C:\\CAISSE\\", "BUTTON14:3", "CONFIRMER", 1, true, "C:\\GESTION\\DOVRANT.EXE"},
  };
  for (const Case& c : cases) {
    PlanningHarness p("exit", kToday, timeValue(10, 0));
    p.hotel.openGridTables();
    p.addSettings("C:\\GESTION\\", c.caisse);
    std::vector<std::string> asked;
    // A copy that can change during the run: the dialogs read it when they are called, so a
    // refusal can be followed by an acceptance.
    uint8_t answer = c.answer;
    // Both dialogs are defined in each case, so asking the wrong one shows up in the list. The
    // name is captured by value because the loop variable changes before the dialog runs.
    for (const char* dialog : {"CONFIRMER", "CHOIX_SORTIE"})
      p.rt.define(dialog, [&, dialog] {
        asked.push_back(dialog);
        p.g.GLOBAL_CONFIRME = answer;
      });
    // Esc never closes the planning.
    p.backend.script("key Esc\nwindow Planning1280\n");
    p.backend.script(std::string("press ") + c.button + "\n");
    std::vector<std::string> expected{c.dialog};
    // After a refusal the window is still there and something must end the run. The answer turns
    // to 1 only after the button's own question has been answered.
    if (!c.closes) {
      // Still open: the window system's close box asks the exit question too, and goes on.
      p.backend.then([&](Window&) { answer = 1; });
      // The close box follows the folder setting, not the button pressed before: BUTTON14:3
      // refused with a folder set gives CONFIRMER, then CHOIX_SORTIE.
      expected.push_back(*c.caisse ? "CHOIX_SORTIE" : "CONFIRMER");
    }
    // When the button has already closed the window, there is nothing left for a close line to act
    // on.
    p.run(c.closes ? "" : "close\n");
    EXPECT_EQ(asked, expected) << c.button << " " << int(c.answer);
    if (*c.command) {
      ASSERT_EQ(p.started.size(), 1u) << c.button;
      EXPECT_EQ(p.started[0].second, c.command);
      // The first member of the pair is the folder the program is started in. It must end with its
      // separator, so that folder and program name together give the command.
      EXPECT_EQ(p.started[0].first + (c.button == std::string("BUTTON13") ? "BRUNAX.EXE" : "DOVRANT.EXE"),
                c.command);
    } else {
      EXPECT_TRUE(p.started.empty()) << c.button << " " << int(c.answer);
    }
  }
}

TEST(PlanningWindow, RightClickHidesTheFeedbackBoxes) {
  PlanningHarness p("alert", kToday, timeValue(10, 0));
  // The boxes are shown by hand, so that finding them hidden afterwards can only come from the
  // click.
  p.backend.then([](Window& w) {
    w.at(ctl::BOX1).hidden = false;
    w.at(ctl::BOX2).hidden = false;
  });
  p.backend.script("click 845 300 right\n");
  p.backend.then([](Window& w) {
    EXPECT_TRUE(w.at(ctl::BOX1).hidden);
    EXPECT_TRUE(w.at(ctl::BOX2).hidden);
  });
  p.run("close\n");
  EXPECT_TRUE(p.backend.done());
}

namespace {

// The grid's controls, one line each in number order: what the day headers, the room rows and
// the bars show.
std::string gridListing(const Window& w, const LayoutConstants& k) {
  // Pointers into the window's controls, valid while the window stands; the listing itself is text
  // and can outlive it.
  std::vector<const Control*> grid;
  for (const Control& c : w.controls()) {
    // Row pictures are numbered from one above their base, so the base itself is left out, while
    // the day boxes start at index 0. A negative bar index means that the control is not part of a
    // bar.
    const bool inGrid = (c.number >= ctl::dayBox(0) && c.number <= ctl::dayBox(kDays - 1)) ||
                        (c.number > k.rowPictureBase && c.number <= k.rowPictureBase + k.rows) ||
                        (c.number >= k.roomFirst && c.number <= k.roomLast) || k.barIndex(c.number) >= 0 ||
                        (c.number >= k.weekdayFirst && c.number <= k.weekdayLast);
    if (inGrid) grid.push_back(&c);
  }
  // Sorting by number keeps the listing independent of the order in which the controls were
  // created.
  std::sort(grid.begin(), grid.end(),
            [](const Control* a, const Control* b) { return a->number < b->number; });
  auto hex = [](long long v) {
    char b[16];
    // At least six digits, padded with zeros: 255 gives 0000FF.
    std::snprintf(b, sizeof b, "%06llX", v);
    return std::string(b);
  };
  std::string out;
  for (const Control* c : grid) {
    char head[96];
    std::snprintf(head, sizeof head, "#%d %s %d,%d %dx%d", c->number, platform::ui::kindName(c->kind),
                  c->rect.x, c->rect.y, c->rect.w, c->rect.h);
    out += head;
    // From here on an attribute is written only when it differs from its default, so a new
    // property on a control shows up as an added word in the expected list.
    if (!c->text.empty()) out += " \"" + c->text + "\"";
    if (!c->icon.empty()) out += " icon=" + c->icon;
    if (c->background != platform::ui::kDefaultColor) out += " bg=" + hex(c->background);
    if (c->textColor != platform::ui::kDefaultColor) out += " fg=" + hex(c->textColor);
    if (c->fill != platform::ui::kDefaultColor) out += " fill=" + hex(c->fill);
    if (!c->font.face.empty()) out += " font=" + c->font.face + ":" + std::to_string(c->font.size);
    if (c->font.bold()) out += " bold";
    if (c->font.italic) out += " italic";
    if (c->disabled) out += " disabled";
    if (c->userValue) out += " value=" + std::to_string(c->userValue);
    if (!c->tooltip.empty()) {
      std::string tip = c->tooltip;
      // A tooltip of several lines is folded so that a control keeps to one line: two lines A and
      // B become A|B. Each pass removes one line break, so the search from the start comes to an
      // end.
      for (size_t i; (i = tip.find("\r\n")) != std::string::npos;) tip.replace(i, 2, "|");
      out += " tip=" + tip;
    }
    out += "\n";
  }
  return out;
}

}  // namespace

// The show hotel (34 rooms, a month of stays in every state, a group, overlapping stays) in
// Planning1280, against the expected control list kept with the tests.
TEST(PlanningWindow, ShowHotelGridMatchesTheExpectedControls) {
  const DayNumber today = dayNumber(2025, 9, 8);
  PlanningHarness p("show", today, timeValue(16, 45, 30));
  planning::testing::fillShowHotel(p.hotel, today, today);
  const LayoutConstants& k = layoutConstants(PlanningLayout::Planning1280);
  std::string listing;
  // The listing is taken while the window is open and compared after it has closed.
  p.backend.then([&](Window& w) { listing = gridListing(w, k); });
  p.run("close\n");
  const std::string golden = std::string(HOTEL_SOURCE_DIR) + "/tests/planning/golden/show_hotel_1280.txt";
  std::ifstream in(golden);
  std::stringstream expected;
  expected << in.rdbuf();
  // The stream is false here when the file could not be opened. With the variable set, the file is
  // rewritten, but the comparison below still uses the text read before, so a changed grid fails
  // in this run and passes in the next.
  if (!in || std::getenv("HOTEL_UPDATE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    std::ofstream(golden) << listing;
    // This leaves the test, so a list that has just been written is never taken as its own proof.
    if (!in) FAIL() << "expected control list written to " << golden << ": check it and run again";
  }
  EXPECT_EQ(listing, expected.str());
}

TEST(PlanningButtons, RowAndDaySteps) {
  PlanningHarness p("steps", dayNumber(2009, 3, 15), timeValue(10, 0));
  auto& h = p.hotel;
  h.openGridTables();
  h.addType("DBL");
  // More rooms than the 29 rows of this layout, so that the last page differs from the first.
  for (uint32_t r = 1; r <= 40; ++r) h.addRoom(r, "DBL");
  // A stay wholly before the first day shown, which comes into view only when the grid goes back
  // far enough.
  const uint32_t early = h.addStay({.room = 1,
                                    .arrival = dayNumber(2009, 2, 14),
                                    .departure = dayNumber(2009, 2, 16),
                                    .state = 1,
                                    .name = "FEVRIER"});
  const LayoutConstants& k = layoutConstants(PlanningLayout::Planning1280);
  // Past the last room the first row has no label at all, and looking it up directly would fail,
  // hence the word in its place.
  auto firstRow = [&](Window& w) { return w.find(k.label(1)) ? w.at(k.label(1)).text : std::string("none"); };
  std::vector<std::string> rows;
  // Reading the row is queued between the presses. Reading it directly would happen before the
  // script has run.
  auto note = [&] { p.backend.then([&](Window& w) { rows.push_back(firstRow(w)); }); };
  note();                               // 1
  p.backend.script("press BUTTON4\n");  // one up at the first rooms: stays at 0
  note();                               // 1
  p.backend.script("press BUTTON4:3\npress BUTTON4:3\npress BUTTON4:3\npress BUTTON4:3\n");
  note();                                 // 5
  p.backend.script("press BUTTON4:5\n");  // ten up from 4: 0
  note();                                 // 1
  // Four steps of ten from the first room give an offset of 40, one beyond the last of the 40
  // rooms, which stand at offsets 0 to 39.
  p.backend.script("press BUTTON4:6\npress BUTTON4:6\npress BUTTON4:6\npress BUTTON4:6\n");
  note();  // none: past the last room
  p.backend.script("press BUTTON4\n");
  note();                                 // 40: one room at a time back
  // 40 rooms less 29 rows gives an offset of 11, so room 12 comes first.
  p.backend.script("press BUTTON4:4\n");  // the last page: 29 rows ending with room 40
  note();                                 // 12
  p.backend.then([&](Window& w) { EXPECT_EQ(w.at(k.label(29)).text, "40"); });
  p.backend.script("press BUTTON4:2\n");
  note();  // 1
  // Day steps move the bars and the days, not the rows.
  p.backend.script(
      "press BUTTON4:7\n"
      "expect DATE_DEBUT 13/02/09\n"
      "expect DATE_FIN 16/03/09\n"
      "expect D1 13\n");
  // The grid went back 30 days, from 15 March to 13 February, so the stay of 14 to 16 February is
  // now inside it.
  p.backend.then([&](Window& w) {
    EXPECT_EQ(firstRow(w), "1");
    bool shown = false;
    for (const Control& c : w.controls()) shown |= k.isBarButton(c.number) && c.userValue == early;
    EXPECT_TRUE(shown);
  });
  // The steps are tried in pairs that cancel out: 30 days forward undoes the step above, then 15
  // forward and back, then one forward and back.
  p.backend.script(
      "press BUTTON4:12\nexpect DATE_DEBUT 15/03/09\n"
      "press BUTTON4:11\nexpect DATE_DEBUT 30/03/09\n"
      "press BUTTON4:8\nexpect DATE_DEBUT 15/03/09\n"
      "press BUTTON4:10\nexpect DATE_DEBUT 16/03/09\n"
      "press BUTTON4:9\nexpect DATE_DEBUT 15/03/09\n"
      // A date typed into the second field of the first day moves the grid.
      "set DATE_DEBUT:3 01/05/09\nexpect DATE_FIN 01/06/09\nexpect D1 1\n");
  p.run("close\n");
  EXPECT_EQ(rows, (std::vector<std::string>{"1", "1", "5", "1", "none", "40", "12", "1"}));
}

// Each switch is pressed twice to see its mode come and go. Creation mode hides the filter and the
// dates and blocks the move switch; move mode leaves the dates visible but blocks the day steps.
TEST(PlanningButtons, ModeSwitches) {
  PlanningHarness p("modes", kToday, timeValue(10, 0));
  p.backend.script("press DRAG_ON\n");
  p.backend.then([](Window& w) {
    EXPECT_FALSE(w.at(ctl::CRESA).hidden);
    EXPECT_FALSE(w.at(ctl::OLD_FILTRE).hidden);
    for (int n : {ctl::FILTRE_PROMPT, ctl::TYPE_FILTRE, ctl::PERIODE_PROMPT, ctl::DATE_DEBUT, ctl::AU_PROMPT,
                  ctl::DATE_FIN})
      EXPECT_TRUE(w.at(n).hidden) << n;
    EXPECT_TRUE(w.at(ctl::MT_DESC).disabled);
  });
  // Creation mode has to be left first, because the move switch is disabled while it is on.
  p.backend.script("press DRAG_ON\npress MT_DESC\n");
  p.backend.then([](Window& w) {
    EXPECT_TRUE(w.at(ctl::CRESA).hidden);
    EXPECT_FALSE(w.at(ctl::DATE_DEBUT).hidden);
    // The loop relies on the six day step buttons having consecutive numbers.
    for (int n = ctl::BUTTON4_7; n <= ctl::BUTTON4_12; ++n) EXPECT_TRUE(w.at(n).disabled) << n;
    EXPECT_TRUE(w.at(ctl::DATEBUTTON).disabled);
    EXPECT_FALSE(w.at(ctl::DRAG_ON).disabled);  // move mode leaves the creation switch alone
    EXPECT_FALSE(w.at(ctl::DATE_DEBUT).disabled);
  });
  p.backend.script("press MT_DESC\n");
  p.backend.then([](Window& w) { EXPECT_FALSE(w.at(ctl::BUTTON4_7).disabled); });
  p.run("close\n");
  EXPECT_TRUE(p.backend.done());
}

TEST(PlanningButtons, OtherWindowsAndThePassword) {
  struct Case {
    const char* button;
    const char* procedure;
    // 0 refuses and 1 accepts; 9 is a mark of this table and is never given as an answer by a
    // button that asks.
    uint8_t password;  // the password dialog's answer; 9 = no password asked
  } cases[] = {
      {"BUTTON20:3", "LISTE_ETAT_CHAMBRE", 9}, {"BUTTON20:2", "FILTRE", 9},
      {"BUTTON14:4", "LISTE_CLIENTS_STAT", 9}, {"BUTTON14:5", "LISTE_DES_ARRHES", 9},
      {"BUTTON14:6", "LISTE_DES_RESA", 9},     {"BUTTON14:2", "LISTE_CHAMBRE", 1},
      {"BUTTON14:2", "LISTE_CHAMBRE", 0},      {"BUTTON14", "CONFIGURATION", 1},
      {"BUTTON14", "CONFIGURATION", 0},
  };
  for (const Case& c : cases) {
    PlanningHarness p("others", kToday, timeValue(10, 0));
    std::vector<std::string> called;
    // Every procedure of the table is defined in each case, so a button that opens the wrong one
    // is caught by name.
    for (const char* name : {"LISTE_ETAT_CHAMBRE", "FILTRE", "LISTE_CLIENTS_STAT", "LISTE_DES_ARRHES",
                             "LISTE_DES_RESA", "LISTE_CHAMBRE", "CONFIGURATION"})
      p.rt.define(name, [&, name] { called.push_back(name); });
    p.rt.define("CONFIRMER_PASSE", [&] {
      called.push_back("CONFIRMER_PASSE");
      p.g.GLOBAL_CONFIRME = c.password;
    });
    p.run(std::string("press ") + c.button + "\nclose\n");
    std::vector<std::string> expected;
    if (c.password != 9) expected.push_back("CONFIRMER_PASSE");
    // With 1 the list is the password dialog, then the procedure; with 0 the dialog alone; with 9
    // the procedure alone.
    if (c.password != 0) expected.push_back(c.procedure);
    EXPECT_EQ(called, expected) << c.button << " " << int(c.password);
  }
  // Without the password dialog nothing opens, and the missing dialog is told (a strict debug
  // build stops at it instead).
#if !defined(HOTEL_STRICT_PROCEDURES) || defined(NDEBUG)
  PlanningHarness p("nopass", kToday, timeValue(10, 0));
  bool opened = false;
  // The target window does exist here, so only the missing password dialog can keep it from
  // opening.
  p.rt.define("CONFIGURATION", [&] { opened = true; });
  p.run("press BUTTON14\nmessage OK \"Cette fonction n'est pas disponible : CONFIRMER_PASSE\"\nclose\n");
  EXPECT_FALSE(opened);
#endif
}

// A window the running program does not hold says so, and the planning stays as it was (a
// strict debug build stops there instead).
#if !defined(HOTEL_STRICT_PROCEDURES) || defined(NDEBUG)
TEST(PlanningButtons, AWindowNotThereSaysSo) {
  PlanningHarness p("absent", kToday, timeValue(10, 0));
  p.run(
      "press BUTTON14:6\n"
      "message OK \"Cette fonction n'est pas disponible : LISTE_DES_RESA\"\n"
      "expect DATE_DEBUT 10/03/09\n"
      "close\n");
  EXPECT_TRUE(p.backend.done());
}
#endif

TEST(PlanningButtons, AvailabilitySearchAndFilterReturn) {
  PlanningHarness p("dispo", kToday, timeValue(10, 0));
  auto& h = p.hotel;
  h.openGridTables();
  h.addType("DBL");
  h.addType("SGL");
  // Odd rooms are SGL and even ones DBL, so the filter has to leave 2, 4 and 6.
  for (uint32_t r = 1; r <= 6; ++r) h.addRoom(r, r % 2 ? "SGL" : "DBL");
  // Zero stands for a search closed without a choice. The procedure reads this variable when it is
  // called, so the queued change below takes effect between the two presses.
  DayNumber planning = 0;
  p.rt.define("LISTE_DES_DISPO", [&] { p.g.GLOBAL_DATE_PLANNING = planning; });
  p.rt.define("FILTRE", [&] {
    p.g.CODE_FILTRE = "DBL";
    p.g.TYPE_FILTRE = "TYPE DBL";
  });
  const LayoutConstants& k = layoutConstants(PlanningLayout::Planning1280);
  p.backend.script("press BUTTON20:4\nexpect DATE_DEBUT 10/03/09\n");  // closed without booking
  p.backend.then([&](Window&) { planning = dayNumber(2009, 7, 1); });
  p.backend.script("press BUTTON20:4\nexpect DATE_DEBUT 01/07/09\nexpect DATE_FIN 01/08/09\n");
  // The grid is first moved one room down. If the filter kept that offset, its first row would
  // show room 4 instead of 2.
  p.backend.script("press BUTTON4:3\npress BUTTON20:2\nexpect TYPE_FILTRE TYPE DBL\n");
  p.backend.then([&](Window& w) {
    EXPECT_EQ(w.at(k.label(1)).text, "2");  // the filter's first room, from the first row
    EXPECT_EQ(w.at(k.label(3)).text, "6");
    EXPECT_EQ(w.find(k.label(4)), nullptr);
  });
  p.run("close\n");
  // The date is cleared once used, so a later search closed without a choice cannot move the grid
  // to it again.
  EXPECT_EQ(p.g.GLOBAL_DATE_PLANNING, 0);
}
