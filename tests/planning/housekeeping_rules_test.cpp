// Housekeeping: the state buttons, the day's first opening, the pictures given at the exit and
// the lines of the room-status sheet.

#include "planning/housekeeping/housekeeping_rules.h"

#include <gtest/gtest.h>

#include "data/tables.h"
#include "planning/hotel_fixture.h"
#include "platform/ini/ini_file.h"

using namespace planning::housekeeping;
using planning::testing::FixtureHotel;
using platform::core::dayNumber;
using Stay = FixtureHotel::Stay;

namespace {

const DayNumber kToday = dayNumber(2009, 3, 10);

// Reads the row afresh by its key, so it sees what was written to the table, and replaces the
// CHAMBRES buffer in doing so. EXPECT is used because ASSERT cannot stand in a function returning
// a value; for a missing room the test fails but the value returned means nothing.
uint8_t stateOf(FixtureHotel& h, uint32_t room) {
  auto& cha = h.t().CHAMBRES;
  cha.clearBuffer();
  cha.rec.NUM_CHAMBRE = room;
  EXPECT_TRUE(cha.get(cha.KeyNUM_CHAMBRE));
  return cha.rec.DISPO_CHAMBRE;
}

}  // namespace

TEST(Housekeeping, TheStateButtons) {
  struct Case {
    StateButton button;
    uint8_t from, to;
  };
  // Dirty and Cleaned each move a room out of one state only and leave the rest alone, so neither
  // can bring a room back from out of service. OutOfService toggles: a clean room goes out, an
  // out-of-service or dirty one becomes clean, and an unknown state such as 7 is kept.
  const Case cases[] = {
      {StateButton::Dirty, kClean, kToClean},
      {StateButton::Dirty, kOutOfService, kOutOfService},
      {StateButton::Dirty, kToClean, kToClean},
      {StateButton::Cleaned, kToClean, kClean},
      {StateButton::Cleaned, kClean, kClean},
      {StateButton::Cleaned, kOutOfService, kOutOfService},
      {StateButton::OutOfService, kClean, kOutOfService},
      {StateButton::OutOfService, kOutOfService, kClean},
      {StateButton::OutOfService, kToClean, kClean},
      {StateButton::OutOfService, 7, 7},
  };
  // The casts to int make the states print as numbers; a uint8_t would print as a character.
  for (const Case& c : cases)
    EXPECT_EQ(nextState(c.button, c.from), c.to) << int(c.button) << " " << int(c.from);

  // The same rules again, now through the stored rooms, to check that the new state reaches the
  // table.
  FixtureHotel h("states");
  h.openGridTables();
  h.addRoom(101, "DBL", kToClean);
  h.addRoom(102, "DBL", kOutOfService);
  h.addRoom(103, "DBL", kToClean);
  // "Hors Service" on a room to be cleaned makes it clean; pressed again, out of service.
  ASSERT_TRUE(pressStateButton(h.t(), 101, StateButton::OutOfService));
  EXPECT_EQ(stateOf(h, 101), kClean);
  ASSERT_TRUE(pressStateButton(h.t(), 101, StateButton::OutOfService));
  EXPECT_EQ(stateOf(h, 101), kOutOfService);
  // A room that does not exist is answered with false.
  EXPECT_FALSE(pressStateButton(h.t(), 999, StateButton::Dirty));
  // "Toutes Propres" leaves the rooms out of service as they are.
  EXPECT_EQ(cleanAllRooms(h.t()), 1);
  EXPECT_EQ(stateOf(h, 101), kOutOfService);
  EXPECT_EQ(stateOf(h, 102), kOutOfService);
  EXPECT_EQ(stateOf(h, 103), kClean);
}

// What counts is a reservation leaving exactly today, whatever its state. Rooms 101 to 103 have
// one; 104 leaves tomorrow, 105 left yesterday and 106 has no stay.
TEST(Housekeeping, TheDaysFirstOpeningMarksTheRoomsOfTodaysDepartures) {
  FixtureHotel h("daily");
  h.openGridTables();
  for (uint32_t room = 101; room <= 106; ++room) h.addRoom(room, "DBL", room == 103 ? kOutOfService : kClean);
  h.addStay({.room = 101, .arrival = kToday - 3, .departure = kToday, .state = 2});
  h.addStay(
      {.room = 102, .arrival = kToday - 1, .departure = kToday, .state = 4});  // cancelled: all the same
  // The departure wins over the room's state: 103 ends up to be cleaned and is no longer out of
  // service.
  h.addStay({.room = 103, .arrival = kToday - 2, .departure = kToday, .state = 3});  // out of service
  h.addStay({.room = 104, .arrival = kToday - 2, .departure = kToday + 1, .state = 2});
  h.addStay({.room = 105, .arrival = kToday - 2, .departure = kToday - 1, .state = 3});
  h.addStay({.room = 0, .arrival = kToday - 1, .departure = kToday, .state = 3});    // a counter sale
  h.addStay({.room = 999, .arrival = kToday - 1, .departure = kToday, .state = 2});  // no such room
  // Five reservations leave today, but room 0 and room 999 match no room, so three are counted.
  EXPECT_EQ(markTodaysDepartures(h.t(), kToday), 3);
  for (auto [room, state] : std::vector<std::pair<uint32_t, uint8_t>>{
           {101, kToClean}, {102, kToClean}, {103, kToClean}, {104, kClean}, {105, kClean}, {106, kClean}})
    EXPECT_EQ(stateOf(h, room), state) << room;

  // The day is kept in the settings file by the exit only; the file read again before it is set.
  platform::ini::IniFile ini((h.dir() / "HOTEL.ini").string());
  // No settings file exists yet, and without a recorded day the pass is due.
  EXPECT_TRUE(dailyPassDue(ini, kToday));
  ini.set("CONFIG", "IMPCH", "1");
  ini.save();
  // This object is created after IMPCH was saved and is not loaded here. The exit must still keep
  // that setting when it writes its own day, which the look-ahead of 1 checks at the end.
  platform::ini::IniFile stale((h.dir() / "HOTEL.ini").string());
  ASSERT_TRUE(recordExit(stale, kToday));
  platform::ini::IniFile after((h.dir() / "HOTEL.ini").string());
  ASSERT_TRUE(after.load());
  EXPECT_FALSE(dailyPassDue(after, kToday));
  // The recorded day holds back the pass for that day alone; the next day it is due again.
  EXPECT_TRUE(dailyPassDue(after, kToday + 1));
  EXPECT_EQ(lookAheadDays(after), 1);
}

TEST(Housekeeping, TheExitGivesRoomsWithoutPicturesTheBlankPicture) {
  FixtureHotel h("pictures");
  h.openGridTables();
  h.addRoom(101, "DBL", kClean, "", "lit.ico", "");
  h.addRoom(102, "DBL", kClean, "", "lit.ico", "vue.ico");
  // Only 101 lacks a picture. Its first one must survive while the empty second is filled, and
  // 102, with both set, is not counted.
  EXPECT_EQ(fillMissingPictures(h.t()), 1);
  auto& cha = h.t().CHAMBRES;
  cha.rec.NUM_CHAMBRE = 101;
  ASSERT_TRUE(cha.get(cha.KeyNUM_CHAMBRE));
  EXPECT_EQ(cha.rec.ICONE1.str(), "lit.ico");
  EXPECT_EQ(cha.rec.ICONE2.str(), "Fantome.ico");
}

// The sheet looks at tomorrow here, so `t1` is the day on which arrivals and departures are
// judged. Fields not named in an expected line keep their defaults: a departure shows the name but
// no adults or dates, while an arrival or a guest staying on shows them all. The two adults come
// from addStay.
TEST(Housekeeping, TheLinesOfTheRoomStatusSheet) {
  // One room per case, the reservations covering tomorrow (IMPCH 1, the planning's day today).
  struct Case {
    const char* what;
    uint8_t dispo;
    std::vector<Stay> stays;
    StatusLine line;
  };
  const DayNumber t1 = kToday + 1;
  // Some cases turn on small differences. A billed guest leaving shows as "Départ" only if the
  // room is still to be cleaned, and adds nothing once an arrival is found, so that line stays
  // "Arrivée" and not "DEP/ARR". A confirmed guest due before tomorrow leaves just a name, and a
  // reservation in state 0 leaves no trace. Names are cut to 20 characters, A to T in the last
  // case.
  const std::vector<Case> cases = {
      {"none", kToClean, {}, {.state = "Sale"}},
      {"out of service", kOutOfService, {}, {.state = "HS"}},
      {"arrival",
       kClean,
       {{.arrival = t1, .departure = t1 + 2, .state = 1, .name = "ARRIVE"}},
       {.state = "Arrivée", .name = "ARRIVE", .adults = 2, .arrival = t1, .departure = t1 + 2}},
      {"departure",
       kClean,
       {{.arrival = kToday - 2, .departure = t1, .state = 2, .name = "PART"}},
       {.state = "Départ", .name = "PART"}},
      {"departure and arrival",
       kClean,
       {{.arrival = kToday - 2, .departure = t1, .state = 2, .name = "PART"},
        {.arrival = t1, .departure = t1 + 3, .state = 1, .name = "ARRIVE"}},
       {.state = "DEP/ARR", .name = "ARRIVE", .adults = 2, .arrival = t1, .departure = t1 + 3}},
      {"stays on",
       kClean,
       {{.arrival = kToday - 2, .departure = t1 + 2, .state = 2, .name = "RESTE"}},
       {.state = "Recouche", .name = "RESTE", .adults = 2, .arrival = kToday - 2, .departure = t1 + 2}},
      {"billed leaving, to be cleaned",
       kToClean,
       {{.arrival = kToday - 2, .departure = t1, .state = 3, .name = "FACT"}},
       {.state = "Départ", .name = "FACT"}},
      {"billed leaving, clean",
       kClean,
       {{.arrival = kToday - 2, .departure = t1, .state = 3, .name = "FACT"}},
       {.state = "Propre"}},
      {"billed leaving after an arrival",
       kToClean,
       {{.arrival = t1, .departure = t1 + 1, .state = 1, .name = "ARRIVE"},
        {.arrival = kToday - 2, .departure = t1, .state = 3, .name = "FACT"}},
       {.state = "Arrivée", .name = "ARRIVE", .adults = 2, .arrival = t1, .departure = t1 + 1}},
      {"confirmed, arrived before, not in house",
       kClean,
       {{.arrival = kToday - 1, .departure = t1 + 1, .state = 1, .name = "RETARD"}},
       {.state = "Propre", .name = "RETARD"}},
      {"reserved only",
       kClean,
       {{.arrival = t1, .departure = t1 + 2, .state = 0, .name = "OPTION"}},
       {.state = "Propre"}},
      {"a long name",
       kClean,
       {{.arrival = kToday - 1, .departure = t1 + 1, .state = 2, .name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}},
       {.state = "Recouche",
        .name = "ABCDEFGHIJKLMNOPQRST",
        .adults = 2,
        .arrival = kToday - 1,
        .departure = t1 + 1}},
  };
  for (const Case& c : cases) {
    // A new hotel for each case, so that room 101 holds that case's reservations and no others.
    FixtureHotel h("status");
    h.openGridTables();
    h.addRoom(101, "DBL", c.dispo);
    // Copied because the cases are const and leave the room unset.
    for (Stay s : c.stays) {
      s.room = 101;
      h.addStay(s);
    }
    auto& cha = h.t().CHAMBRES;
    cha.rec.NUM_CHAMBRE = 101;
    ASSERT_TRUE(cha.get(cha.KeyNUM_CHAMBRE));
    // Room and type are the same in every case, so they are filled in here instead of being
    // repeated in the table.
    StatusLine expected = c.line;
    expected.room = 101;
    expected.type = "DBL";
    EXPECT_EQ(statusLine(h.t(), {kToday, kToday, 1}), expected) << c.what;
  }
}

// Two days are involved. IMPCH picks the day a reservation must cover to be seen at all, today +
// IMPCH, whereas "Arrivée" and "Départ" are always judged against tomorrow.
TEST(Housekeeping, TheDayLookedAtMovesWithImpchWhileArrivalsAndDeparturesStayTomorrow) {
  FixtureHotel h("impch");
  h.openGridTables();
  h.addRoom(101, "DBL");
  h.addRoom(102, "DBL");
  h.addRoom(103, "DBL");
  h.addStay({.room = 101, .arrival = kToday + 1, .departure = kToday + 3, .state = 1, .name = "DEMAIN"});
  h.addStay({.room = 102, .arrival = kToday - 2, .departure = kToday, .state = 2, .name = "AUJOURDHUI"});
  h.addStay({.room = 103, .arrival = kToday - 2, .departure = kToday + 1, .state = 2, .name = "DEMAIN"});
  // The room must be read first, because statusLine is given no room number and works on the
  // record in the CHAMBRES buffer.
  auto line = [&](uint32_t room, long long impch) {
    auto& cha = h.t().CHAMBRES;
    cha.rec.NUM_CHAMBRE = room;
    EXPECT_TRUE(cha.get(cha.KeyNUM_CHAMBRE));
    return statusLine(h.t(), {kToday, kToday, impch}).state;
  };
  EXPECT_EQ(line(101, 0), "Propre");    // arrives tomorrow: does not cover today
  EXPECT_EQ(line(102, 0), "Recouche");  // leaves today
  // Covers today and leaves tomorrow, hence a departure, unlike 102, whose guest leaves today and
  // is still shown as staying on.
  EXPECT_EQ(line(103, 0), "Départ");
  EXPECT_EQ(line(101, 2), "Arrivée");  // covers the day after tomorrow, arrives tomorrow
  // With IMPCH 2 the stay must cover the day after tomorrow; this one ends tomorrow, so the room
  // counts as empty.
  EXPECT_EQ(line(103, 2), "Propre");
  EXPECT_TRUE(printedOn(Sheet::AllRooms, {.state = "Propre"}));
  // The shorter sheet leaves out clean rooms but keeps those out of service.
  EXPECT_FALSE(printedOn(Sheet::ToDress, {.state = "Propre"}));
  EXPECT_TRUE(printedOn(Sheet::ToDress, {.state = "HS"}));
}
