#pragma once
// The benchmark hotel the procedures' benchmarks share: 200 rooms and stays of 1 to 7 nights
// back to back over five years ending a year after "today" (about 100 000), written once per
// run to a temporary folder.

#include "planning/hotel_fixture.h"
#include "platform/core/calendar.h"

namespace bench {

inline constexpr int kRooms = 200;
inline constexpr int kYears = 5;
inline const platform::core::DayNumber kToday = platform::core::dayNumber(2012, 6, 15);

struct LargeHotel {
  planning::testing::FixtureHotel h{"bench", false};
  long long stays = 0;
  LargeHotel() {
    planning::testing::fillLargeHotel(h, kRooms, kYears, kToday);
    stays = h.t().RESA.records();
    h.closeAll();
  }
};

inline LargeHotel& benchHotel() {
  static LargeHotel f;
  return f;
}

}  // namespace bench
