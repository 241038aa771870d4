// The occupancy forecast over a hotel on disk: the days a stay occupies, the months of the
// columns and their comparison months, the percentages.

#include "lists/forecast/forecast.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "lists/ledger/ledger_hotel.h"

namespace ledger_test {
namespace {

namespace fs = std::filesystem;
using lists::forecast::occupancy;
using platform::core::Decimal;

}  // namespace

TEST(Forecast, DaysOccupiedColumnsAndPercentages) {
  const fs::path dir = fs::temp_directory_path() / ("forecast_" + std::to_string(getpid()));
  {
    LedgerHotel h(dir, true);
    h.reference();
    auto& t = h.t();
    for (uint32_t room = 6; room <= 10; ++room) {
      t.CHAMBRES.clearBuffer();
      t.CHAMBRES.rec.NUM_CHAMBRE = room;
      t.CHAMBRES.rec.TYPE_CHAMBRE = "DBL";
      ASSERT_TRUE(t.CHAMBRES.add());
    }
    const auto nov = [](int d) { return day(2026, 11, d); };
    uint32_t n = 0;
    auto stay = [&](DayNumber first, DayNumber end, uint8_t state, uint32_t room = 1, uint32_t client = 500) {
      h.addStay({.number = ++n,
                 .room = room,
                 .name = "X",
                 .first = first,
                 .end = end,
                 .state = state,
                 .client = client});
    };
    stay(nov(10), nov(13), 0);                    // the 10th, 11th and 12th
    stay(nov(5), nov(5), 1);                      // a day use on the 5th
    stay(nov(6), nov(6), 4);                      // a cancelled day use: nowhere
    stay(nov(20), nov(25), 4);                    // cancelled: nowhere
    stay(day(2026, 10, 31), nov(3), 2, 2);        // arrived last month: the 1st and the 2nd
    stay(nov(8), nov(9), 3, 0, 99999);            // a counter sale: nowhere
    stay(day(2027, 1, 20), day(2027, 1, 22), 1);  // column 3
    stay(day(2025, 11, 1), day(2025, 11, 4), 3);  // a year earlier: 3 room-days
    stay(nov(29), day(2026, 12, 2), 0, 3);        // the 29th, 30th; 1st of December
    for (uint32_t room = 6; room <= 8; ++room)
      stay(day(2026, 12, 1), day(2027, 1, 1), 2, room);  // 93 room-days

    const auto r = lists::forecast::CALCUL_PREVISION(t, nov(15));
    ASSERT_TRUE(r.ok) << r.message;
    const auto& f = r.forecast;
    auto cell = [&](int dayOfMonth, int column) {
      return f.cells[size_t(dayOfMonth - 1)][size_t(column - 1)];
    };
    EXPECT_EQ(f.rooms, 10u);
    for (int d : {1, 2, 5, 10, 11, 12, 29, 30}) EXPECT_EQ(cell(d, 1), 1u) << d;
    for (int d : {3, 4, 6, 8, 13, 20}) EXPECT_EQ(cell(d, 1), 0u) << d;
    EXPECT_EQ(cell(31, 1), 0u);  // November has 30 days
    EXPECT_EQ(f.total[0], 8u);
    EXPECT_EQ(f.to[0], *Decimal::parse("2.67"));  // 8 / 300
    EXPECT_EQ(cell(1, 2), 4u);
    EXPECT_EQ(f.total[1], 94u);
    EXPECT_EQ(cell(20, 3), 1u);
    EXPECT_EQ(cell(21, 3), 1u);
    EXPECT_EQ(cell(22, 3), 0u);
    EXPECT_EQ(f.tn[0], 3u);
    EXPECT_EQ(f.ton[0], *Decimal::parse("1.00"));  // 3 / 300
    EXPECT_EQ(f.tn[1], 0u);
    // Columns from the current month, January after December; their comparison months are
    // those of the year before (October 2026 for the last column, whose stays count there).
    const auto titles = lists::forecast::monthTitles(f);
    EXPECT_EQ(titles[0], "Novembre");
    EXPECT_EQ(titles[2], "Janvier");
    EXPECT_EQ(titles[11], "Octobre");
    EXPECT_EQ(f.tn[11], 1u);  // the stay of 31 October 2026

    // The table holds the 31 rows of the build.
    std::vector<std::string> rows;
    t.PREVISION.setStart(-1);
    while (t.PREVISION.next())
      rows.push_back(t.PREVISION.rec.JOUR.str() + ":" + std::to_string(t.PREVISION.rec.M1.v) + "," +
                     std::to_string(t.PREVISION.rec.M2.v));
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[0], "1:1,4");
    EXPECT_EQ(rows[30], "31:0,3");
  }
  fs::remove_all(dir);
}

TEST(Forecast, PercentagesWithoutRoomsAndAtTheFieldsLimit) {
  EXPECT_EQ(occupancy(93, 10, 31), *Decimal::parse("30.00"));
  EXPECT_EQ(occupancy(5, 0, 31), Decimal());
  EXPECT_EQ(occupancy(1, 3, 31), *Decimal::parse("1.08"));  // 1.0752.. rounded
  EXPECT_EQ(occupancy(400000, 1, 28), *Decimal::parse("999.99"));
}

}  // namespace ledger_test
