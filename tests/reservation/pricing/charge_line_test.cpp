/*
 * Fills a charge record with leftovers, runs startChargeLine over it once for each way of dating,
 * and checks that the given client, room, article and type go in while the rest is cleared, under
 * a fixed clock so that date and time are exact.
 */
#include "reservation/pricing/charge_line.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"

namespace {

using platform::core::dayNumber;
using platform::core::timeValue;
using reservation::LineDate;

// A new line starts from an empty record: nothing of the line the buffer held before stays,
// whichever way it is dated.
TEST(ChargeLine, StartsFromAnEmptyRecordDatedOnTheArrivalOrNow) {
  platform::core::FixedClock clock(dayNumber(2026, 6, 3), timeValue(14, 5));
  // The clock is a local object passed by address, so it has to be taken out again before the test
  // returns; the last statement does that.
  platform::core::setClock(&clock);
  data::ResaRecord res{};
  res.NUM_RESA = 41;
  res.DATE_DEBUT = dayNumber(2026, 6, 1);

  for (LineDate date : {LineDate::Arrival, LineDate::Now}) {
    data::PrestationsRecord pre{};
    pre.NUM_RESA = 7;
    pre.EXTRA = 1;
    pre.IGNORE = 1;
    pre.COUVERTS = 3;
    pre.QT_ARTICLE = 9;
    pre.MONTANT_ARTICLE = 12;
    pre.CODE_FORFAIT = "DP";
    pre.DATE_TIC = dayNumber(2026, 5, 1);
    pre.HEURE_TIC = timeValue(9, 0);
    reservation::startChargeLine(pre, res, {500, 12, 101, "", "CHAMBRE DOUBLE", "N"}, date);

    EXPECT_EQ(pre.NUM_RESA, 41u);
    EXPECT_EQ(pre.NUM_CLI, 500u);
    EXPECT_EQ(pre.NUM_CHAMBRE, 12u);
    EXPECT_EQ(pre.CODE_ARTICLE, 101u);
    EXPECT_EQ(pre.DESI_ARTICLE.view(), "CHAMBRE DOUBLE");
    EXPECT_EQ(pre.TYPE_PRESTA.view(), "N");
    EXPECT_TRUE(pre.CODE_FORFAIT.empty());
    EXPECT_EQ(pre.EXTRA, 0);
    EXPECT_EQ(pre.IGNORE, 0);
    EXPECT_EQ(pre.COUVERTS, 0);
    EXPECT_EQ(pre.QT_ARTICLE, 0u);
    EXPECT_TRUE(pre.MONTANT_ARTICLE.isZero());
    EXPECT_EQ(pre.DATE_TIC, 0);
    // An arrival date comes with time 0, while Now takes both day and time, 3 June at 14:05, from
    // the clock.
    if (date == LineDate::Arrival) {
      EXPECT_EQ(pre.DATE, dayNumber(2026, 6, 1));
      EXPECT_EQ(pre.HEURE_TIC, 0);
    } else {
      EXPECT_EQ(pre.DATE, dayNumber(2026, 6, 3));
      EXPECT_EQ(pre.HEURE_TIC, timeValue(14, 5));
    }
  }
  platform::core::setClock(nullptr);
}

}  // namespace
