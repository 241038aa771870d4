// The stays the reservation chooser offers: only the principal reservations in house, the
// newest first, with what their rows show; the callers' buffers left where they stood.

#include "reservation/stay_chooser/stay_chooser.h"

#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation::stay_chooser;
using pricing_test::day;

class StayChooser : public pricing_test::StayFixture {
 protected:
  // Reservation `number` in room `room`, in the state given, a member of `principal` (0: none).
  void reservation(uint32_t number, uint32_t room, unsigned state, uint32_t principal = 0,
                   bool depositReceived = false) {
    stay(day(2026, 6, 10), 3, state);
    resa().NUM_RESA = number;
    resa().NUM_CHAMBRE = room;
    resa().NUM_RESA_PRINCIPALE = principal;
    resa().ARRHES_RECU = depositReceived ? 1 : 0;
    resa().DATE_RESA = day(2026, 5, 1) + static_cast<int>(number);
    resa().NOM_CLIENT = ("CLIENT " + std::to_string(number)).c_str();
    storeResa();
  }
  static std::vector<uint32_t> numbers(const std::vector<OfferedStay>& rows) {
    std::vector<uint32_t> out;
    for (const auto& r : rows) out.push_back(r.number);
    return out;
  }
};

TEST_F(StayChooser, OnlyThePrincipalStaysInHouseTheNewestFirst) {
  EXPECT_TRUE(offeredStays(t).empty());
  reservation(3, 12, 2, 0, true);  // in house, its deposit received
  reservation(1, 14, 0);           // reserved
  reservation(2, 15, 1);           // confirmed
  reservation(4, 16, 2, 3);        // in house, a member of group 3
  reservation(5, 20, 3);           // billed
  reservation(6, 30, 4);           // cancelled
  reservation(9, 15, 2);           // in house, the newest
  reservation(7, 14, 2, 0);        // in house, the principal of a group whose member is 8
  reservation(8, 16, 2, 7);

  const auto rows = offeredStays(t);
  EXPECT_EQ(numbers(rows), (std::vector<uint32_t>{9, 7, 3}));
  ASSERT_EQ(rows.size(), 3u);
  const OfferedStay& s = rows[2];
  EXPECT_EQ(s.room, 12u);
  EXPECT_EQ(s.client.str(), "CLIENT 3");
  EXPECT_EQ(s.booked, day(2026, 5, 4));
  EXPECT_EQ(s.arrival, day(2026, 6, 10));
  EXPECT_EQ(s.end, day(2026, 6, 13));
  EXPECT_TRUE(s.depositReceived);
  EXPECT_FALSE(rows[0].depositReceived);
  // Each row names the record it stands for.
  for (const auto& r : rows) {
    ASSERT_TRUE(t.RESA3.getPosition(r.position));
    EXPECT_EQ(t.RESA3.rec.NUM_RESA, r.number);
  }
  // The card's own stay is left out.
  EXPECT_EQ(numbers(offeredStays(t, 7)), (std::vector<uint32_t>{9, 3}));
}

// The rule walks the alias and puts it back; the caller's reservation in RESA is not touched.
TEST_F(StayChooser, ReadingLeavesTheCallersBuffersWhereTheyStood) {
  reservation(2, 15, 2);
  reservation(1, 12, 2);  // RESA stands on it
  t.RESA2.rec.NUM_RESA = 2;
  ASSERT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA));
  t.RESA2.rec.NOM_CLIENT = "CHANGED, NOT WRITTEN";
  t.RESA.rec.NOM_CLIENT = "TYPED ON THE CARD";

  EXPECT_EQ(numbers(offeredStays(t)), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(t.RESA.rec.NUM_RESA, 1u);
  EXPECT_EQ(t.RESA.rec.NOM_CLIENT.str(), "TYPED ON THE CARD");
  EXPECT_EQ(t.RESA2.rec.NOM_CLIENT.str(), "CHANGED, NOT WRITTEN");
  // Both still stand on their records: a rewrite goes to the record each was on.
  ASSERT_TRUE(t.RESA.put());
  ASSERT_TRUE(t.RESA2.put());
  t.RESA3.rec.NUM_RESA = 1;
  ASSERT_TRUE(t.RESA3.get(t.RESA3.KeyNUM_RESA));
  EXPECT_EQ(t.RESA3.rec.NOM_CLIENT.str(), "TYPED ON THE CARD");
  t.RESA3.rec.NUM_RESA = 2;
  ASSERT_TRUE(t.RESA3.get(t.RESA3.KeyNUM_RESA));
  EXPECT_EQ(t.RESA3.rec.NOM_CLIENT.str(), "CHANGED, NOT WRITTEN");
}

}  // namespace
