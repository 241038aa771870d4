// The two room pickers walked through the headless driver over a small hotel.

#include "reservation/availability_window/availability_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/table_managers.h"
#include "planning/hotel_fixture.h"
#include "platform/core/calendar.h"
#include "platform/core/clock.h"
#include "platform/core/error_manager.h"
#include "platform/core/text.h"
#include "platform/ui/headless/headless.h"

using namespace reservation::availability;
using planning::testing::FixtureHotel;
using platform::core::dayNumber;
using platform::core::DayNumber;
using platform::ui::Window;
using Stay = FixtureHotel::Stay;

namespace {

const DayNumber kToday = dayNumber(2024, 6, 10);

std::string dateText(DayNumber d) {
  const auto c = platform::core::civil(d);
  char s[16];
  std::snprintf(s, sizeof s, "%02d/%02d/%04d", c.day, c.month, c.year);
  return s;
}

struct NoSink : platform::tables::ErrorSink {
  void fileError(int, std::string_view) override {}
};

struct Pickers : ::testing::Test {
  FixtureHotel h{"pickers"};
  platform::core::FixedClock clock{kToday, platform::core::timeValue(9, 30)};
  platform::core::ErrorManager errors;
  platform::ui::headless::HeadlessBackend ui{&clock};
  hotel::Context ctx{ui, errors, clock};
  NoSink sink;
  data::TableManagers managers{h.t(), &sink};

  void SetUp() override {
    errors.initialize();
    h.openGridTables();
    h.addType("DBL", "double.ico");
    h.addType("SGL", "single.ico");
    h.addRoom(12, "DBL", 0, {}, "vue.ico", "bain.ico");
    h.addRoom(14, "SGL");
    h.addRoom(16, "DBL", 2);  // to be cleaned
    h.addRoom(18, "DBL", 1);  // out of service
    h.addRoom(20, "SGL");
    // A stale mark left in the rooms file is never read: each picker keeps its own.
    auto& cha = h.t().CHAMBRES;
    cha.rec.NUM_CHAMBRE = 20;
    ASSERT_TRUE(cha.get(cha.key("KeyNUM_CHAMBRE")));
    cha.rec.AFFICHE = 1;
    ASSERT_TRUE(cha.put());
    h.addStay(Stay{.room = 14, .arrival = kToday - 90, .departure = kToday + 5, .state = 2});  // a long stay
    h.addStay(Stay{.room = 20, .arrival = kToday - 3, .departure = kToday, .state = 2});       // leaves today
    h.addStay(Stay{.room = 12, .arrival = kToday + 2, .departure = kToday + 5, .state = 1});
    h.addStay(Stay{.room = 16, .arrival = kToday, .departure = kToday + 2, .state = 4});  // cancelled
    h.closeAll();
    managers.init();
    defineAvailabilityWindows(ctx, h.t(), &managers);
  }
  void TearDown() override { managers.kill(); }

  static std::vector<std::string> rooms(Window& w) {
    std::vector<std::string> out;
    for (const auto& r : w.at(w.number("LISTE")).list->rows)
      out.emplace_back(platform::core::trim(r.cells[0].text));
    return out;
  }
  using Rooms = std::vector<std::string>;
};

TEST_F(Pickers, ListeDesDispoSearchesAPeriodAndReservesTheChosenRoom) {
  struct Handed {
    int32_t arrival, departure;
    uint32_t room, resa;
  };
  std::vector<Handed> handed;
  ctx.define("FICHE_RESA", [&] {
    handed.push_back({ctx.g.GLOBAL_DATE_ARRIVEE, ctx.g.GLOBAL_DATE_DEPART, ctx.g.GLOBAL_NUM_CHAMBRE,
                      ctx.g.GLOBAL_NUM_RESA});
  });
  ctx.g.GLOBAL_DATE_ARRIVEE = kToday - 5;  // left by an earlier caller
  ctx.g.GLOBAL_NUM_RESA = 41;

  ui.script(
      "window LISTE_DES_DISPO\n"
      "expect LOCAL_DATE_DEBUT " +
      dateText(kToday) +
      "\n"
      "expect LOCAL_DATE_FIN " +
      dateText(kToday + 1) +
      "\n"
      "expect SANS_TYPE 1\n");
  // Today and tomorrow, every type: the long stay's room and the room out of service are busy;
  // the room left today, the one to be cleaned and the cancelled stay's are free.
  ui.then([&](Window& w) {
    EXPECT_EQ(w.caption, "Sélection ");
    EXPECT_EQ(rooms(w), (Rooms{"12", "16", "20"}));
    EXPECT_EQ(ctx.g.GLOBAL_DATE_ARRIVEE, 0);
  });
  ui.script(
      "press SANS_TYPE\n"
      "expect SANS_TYPE 0\n");
  ui.then([&](Window& w) { EXPECT_EQ(rooms(w), Rooms{}); });  // no type chosen yet
  ui.script("choose TYPE_CH DBL\n");
  ui.then([&](Window& w) { EXPECT_EQ(rooms(w), (Rooms{"12", "16"})); });
  // Up to the fourth day: room 12 is reserved from the second.
  ui.script("set LOCAL_DATE_FIN " + dateText(kToday + 4) + "\n");
  ui.then([&](Window& w) { EXPECT_EQ(rooms(w), (Rooms{"16"})); });
  // A first night after the departure day moves the departure to the next day.
  ui.script("set LOCAL_DATE_DEBUT " + dateText(kToday + 6) +
            "\n"
            "expect LOCAL_DATE_FIN " +
            dateText(kToday + 7) + "\n");
  ui.then([&](Window& w) { EXPECT_EQ(rooms(w), (Rooms{"12", "16"})); });
  ui.script("choose LISTE 12\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(w.at(w.number("ICONE_TYPE")).icon, "double.ico");
    EXPECT_EQ(w.at(w.number("ICONE1")).icon, "vue.ico");
    EXPECT_EQ(w.at(w.number("ICONE2")).icon, "bain.ico");
  });
  ui.script("press RESERVER\n");
  LISTE_DES_DISPO(ctx, h.t(), &managers);

  EXPECT_TRUE(ui.done());
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].arrival, kToday + 6);
  EXPECT_EQ(handed[0].departure, kToday + 7);
  EXPECT_EQ(handed[0].room, 12u);
  EXPECT_EQ(handed[0].resa, 0u);
  EXPECT_EQ(ctx.g.GLOBAL_DATE_PLANNING, kToday + 6);
  EXPECT_EQ(ctx.g.GLOBAL_DATE_ARRIVEE, 0);
  EXPECT_EQ(ctx.g.GLOBAL_DATE_DEPART, 0);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_FALSE(h.t().CHAMBRES2.isOpen());  // the picker closed what it opened
}

// The calendar buttons: a first night chosen after the departure day moves the departure to it
// (a period of 0 nights, searched as it is); a departure chosen before the first night moves the
// first night. " ANNULER" hands nothing over.
TEST_F(Pickers, ListeDesDispoCalendarsAndCancel) {
  bool called = false;
  ctx.define("FICHE_RESA", [&] { called = true; });
  ctx.g.GLOBAL_NUM_CHAMBRE = 12;
  ui.script(
      "window LISTE_DES_DISPO\n"
      "press CALENDRIER_DEBUT\n"
      "window CALENDAR\n"
      "key Right\n"
      "key Right\n"
      "key Right\n"
      "key Enter\n"
      "window LISTE_DES_DISPO\n"
      "expect LOCAL_DATE_DEBUT " +
      dateText(kToday + 3) +
      "\n"
      "expect LOCAL_DATE_FIN " +
      dateText(kToday + 3) + "\n");
  // No night: the stays running over the third day keep their rooms (the long stay's, and 12's
  // from the second day).
  ui.then([&](Window& w) { EXPECT_EQ(rooms(w), (Rooms{"16", "20"})); });
  ui.script(
      "press CALENDRIER_FIN\n"
      "window CALENDAR\n"
      "key Left\n"
      "key Left\n"
      "key Enter\n"
      "window LISTE_DES_DISPO\n"
      "expect LOCAL_DATE_DEBUT " +
      dateText(kToday + 1) +
      "\n"
      "expect LOCAL_DATE_FIN " +
      dateText(kToday + 1) +
      "\n"
      "press ANNULER\n");
  LISTE_DES_DISPO(ctx, h.t(), &managers);
  EXPECT_TRUE(ui.done());
  EXPECT_FALSE(called);
  EXPECT_EQ(ctx.g.GLOBAL_NUM_CHAMBRE, 0u);
  EXPECT_EQ(ctx.g.GLOBAL_DATE_ARRIVEE, 0);
  EXPECT_EQ(ctx.g.GLOBAL_DATE_PLANNING, 0);
}

TEST_F(Pickers, SelectionChambreOffersTheFreeRoomsOfOneType) {
  ctx.g.GLOBAL_SEJOUR_DEBUT = kToday;
  ctx.g.GLOBAL_SEJOUR_FIN = kToday + 3;
  ctx.g.GLOBAL_NUM_CHAMBRE = 99;
  ui.script(
      "window SELECTION_CHAMBRE\n"
      "press CHOISIR\n"  // nothing listed before a type is chosen: nothing taken
      "window SELECTION_CHAMBRE\n"
      "choose TYPE_CH DBL\n");
  // Room 12 is reserved from the second day, 16 waits to be cleaned, 18 is out of service.
  ui.then([&](Window& w) { EXPECT_EQ(rooms(w), Rooms{}); });
  ui.script("choose TYPE_CH SGL\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(rooms(w), Rooms{"20"});
    EXPECT_EQ(ctx.g.GLOBAL_NUM_CHAMBRE, 99u);
  });
  ui.script("press CHOISIR\n");
  ASSERT_TRUE(ctx.call("SELECTION_CHAMBRE"));
  EXPECT_TRUE(ui.done());
  EXPECT_EQ(ctx.g.GLOBAL_NUM_CHAMBRE, 20u);
  EXPECT_TRUE(ui.messages().empty());
}

}  // namespace
