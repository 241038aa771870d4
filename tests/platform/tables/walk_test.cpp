// Walks: key orders, positioning, and what a walk does when records change under it.

#include "platform/tables/buffers.h"
#include "test_support.h"

using namespace platform::tables;

namespace tabletest {
namespace {

struct Row {
  int num;
  const char* code;
  const char* name;
  int day;
  int flag;
};

class WalkTest : public TablesTest {
 protected:
  void SetUp() override { ASSERT_TRUE(t.open()); }
  void fill(std::initializer_list<Row> rows) {
    for (const auto& r : rows) {
      t.clearBuffer();
      t->NUM = r.num;
      t->CODE = r.code;
      t->NAME = r.name;
      t->DAY = r.day;
      t->FLAG = static_cast<uint8_t>(r.flag);
      ASSERT_TRUE(t.add()) << platform::core::errorText();
    }
  }
  void fillNumbers(int n) {
    t.stream();
    for (int i = 1; i <= n; ++i) fill({{i, "C", "", 0, i % 3}});
    ASSERT_TRUE(t.flush());
  }
  std::vector<int> nums(int key, Walk::From from = Walk::Start, Walk::Direction dir = Walk::Forward) {
    std::vector<int> out;
    for (Table& r : walk(t, key, from, dir)) out.push_back(static_cast<Item&>(r)->NUM);
    return out;
  }
  Item t{kItem, reg};
};

using V = std::vector<int>;

TEST_F(WalkTest, KeyOrdersAscendingDescendingAndTiesByPosition) {
  fill({{1, "B", "x", 10, 0},
        {2, "A", "y", 30, 0},
        {3, "B", "a", 30, 0},
        {4, "A", "z", 20, 0},
        {5, "B", "m", 10, 0}});
  EXPECT_EQ(nums(kNum), (V{1, 2, 3, 4, 5}));
  EXPECT_EQ(nums(kNum, Walk::Start, Walk::Backward), (V{5, 4, 3, 2, 1}));
  EXPECT_EQ(nums(kCode), (V{2, 4, 1, 3, 5}));  // duplicates by position
  EXPECT_EQ(nums(kCode, Walk::Start, Walk::Backward), (V{5, 3, 1, 4, 2}));
  EXPECT_EQ(nums(kDayDesc), (V{3, 2, 4, 5, 1}));  // DAY descending, then NAME ascending
  EXPECT_EQ(nums(kCodeNum), (V{4, 2, 5, 3, 1}));  // CODE ascending, NUM descending
  EXPECT_EQ(nums(kCodeNum, Walk::Start, Walk::Backward), (V{1, 3, 5, 2, 4}));
  EXPECT_EQ(nums(-1), (V{1, 2, 3, 4, 5}));
}

// Walk conditions pass over the records that fail them, in every order and from a position,
// forward and backward, across read-ahead batches; get() ignores them; a text field is refused.
TEST_F(WalkTest, ConditionsPassOverTheRecordsThatFailThem) {
  fillNumbers(40);  // FLAG = NUM % 3
  using C = Table::WalkCondition;
  const int flag = t.layout().fieldIndex("FLAG"), num = t.layout().fieldIndex("NUM");
  ASSERT_TRUE(t.setWalkConditions({{flag, C::Op::Eq, 1}, {num, C::Op::Gt, 20}}));
  EXPECT_EQ(nums(kNum), (V{22, 25, 28, 31, 34, 37, 40}));
  EXPECT_EQ(nums(-1, Walk::Start, Walk::Backward), (V{40, 37, 34, 31, 28, 25, 22}));
  t->NUM = 30;
  EXPECT_EQ(nums(kNum, Walk::BufferValue), (V{31, 34, 37, 40}));
  t.clearBuffer();
  t->NUM = 3;
  EXPECT_TRUE(t.get(kNum));  // not a walk: found although FLAG is 0
  ASSERT_TRUE(t.setWalkConditions({{flag, C::Op::Ne, 0}, {num, C::Op::Le, 5}}));
  EXPECT_EQ(nums(kNum), (V{1, 2, 4, 5}));
  EXPECT_FALSE(t.setWalkConditions({{t.layout().fieldIndex("CODE"), C::Op::Eq, 1}}));
  EXPECT_EQ(nums(kNum), (V{1, 2, 4, 5}));  // the refused list changed nothing
  ASSERT_TRUE(t.setWalkConditions({}));
  EXPECT_EQ(nums(kNum).size(), 40u);
}

// A field in (or not in) a set of numbers, beside the other conditions and across batches; an
// empty set lets nothing in, and nothing out.
TEST_F(WalkTest, ConditionsOnASetOfNumbers) {
  fillNumbers(300);  // FLAG = NUM % 3
  using C = Table::WalkCondition;
  const int flag = t.layout().fieldIndex("FLAG"), num = t.layout().fieldIndex("NUM");
  std::vector<long long> many;
  for (long long n = 2; n <= 300; n += 2) many.push_back(n);
  ASSERT_TRUE(t.setWalkConditions({C::in(num, many), {flag, C::Op::Eq, 0}}));
  V sixes;
  for (int n = 6; n <= 300; n += 6) sixes.push_back(n);
  EXPECT_EQ(nums(kNum), sixes);
  ASSERT_TRUE(t.setWalkConditions({C::notIn(num, many), {num, C::Op::Le, 9}}));
  EXPECT_EQ(nums(kNum, Walk::Start, Walk::Backward), (V{9, 7, 5, 3, 1}));
  t->NUM = 4;
  EXPECT_EQ(nums(kNum, Walk::BufferValue), (V{5, 7, 9}));
  ASSERT_TRUE(t.setWalkConditions({C::in(num, {})}));
  EXPECT_TRUE(nums(kNum).empty());
  ASSERT_TRUE(t.setWalkConditions({C::notIn(num, {}), {num, C::Op::Gt, 297}}));
  EXPECT_EQ(nums(-1), (V{298, 299, 300}));
  EXPECT_FALSE(t.setWalkConditions({C::in(t.layout().fieldIndex("NAME"), {1})}));
  EXPECT_EQ(nums(-1), (V{298, 299, 300}));
}

TEST_F(WalkTest, SetPositionsAtOrAfterAndPreviousAtOrBefore) {
  fill({{10, "A", "", 5, 0}, {20, "B", "", 5, 0}, {30, "B", "", 5, 0}, {40, "C", "", 5, 0}});
  t->NUM = 20;
  EXPECT_EQ(nums(kNum, Walk::BufferValue), (V{20, 30, 40}));
  t->NUM = 25;
  EXPECT_EQ(nums(kNum, Walk::BufferValue), (V{30, 40}));
  t->NUM = 25;
  EXPECT_EQ(nums(kNum, Walk::BufferValue, Walk::Backward), (V{20, 10}));
  t->NUM = 30;
  EXPECT_EQ(nums(kNum, Walk::BufferValue, Walk::Backward), (V{30, 20, 10}));
  // On a key with a descending component: at or after in that key's order.
  t->CODE = "B";
  t->NUM = 25;
  EXPECT_EQ(nums(kCodeNum, Walk::BufferValue), (V{20, 40}));
  // Past the end, previous() reads the last record; then next() fails at the end again.
  t.setStart(kNum);
  while (t.next()) {}
  EXPECT_EQ(err(), 33);
  EXPECT_EQ(t.position(), 0);
  ASSERT_TRUE(t.previous());
  EXPECT_EQ(t->NUM, 40);
  ASSERT_TRUE(t.previous());
  EXPECT_EQ(t->NUM, 30);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t->NUM, 40);
  // A get places the walk on the record it read.
  t->NUM = 20;
  ASSERT_TRUE(t.get(kNum));
  t.setStart(kCode);
  t->NUM = 30;
  ASSERT_TRUE(t.get(kNum));
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t->NUM, 40);
}

TEST_F(WalkTest, ExcludeEmptyKeysLeaveOutEmptyRecords) {
  fill({{1, "", "", 0, 0}, {2, "", "", 0, 2}, {3, "", "", 0, 0}, {4, "", "", 0, 1}});
  EXPECT_EQ(nums(kFlag), (V{4, 2}));
  t->FLAG = 0;
  EXPECT_FALSE(t.get(kFlag));
  EXPECT_EQ(err(), 35);
  // A key that keeps empty values holds them (the TOTAL key holds every record at 0).
  EXPECT_EQ(nums(kTotal), (V{1, 2, 3, 4}));
}

TEST_F(WalkTest, WalkGoesOnAfterTheCurrentRecordLeavesOrMovesInItsKey) {
  fill({{1, "", "", 0, 2}, {2, "", "", 0, 1}, {3, "", "", 0, 3}, {4, "", "", 0, 1}, {5, "", "", 0, 0}});
  // Each record met leaves the exclude-empty key: every one is treated once.
  std::vector<int> treated;
  t.setStart(kFlag);
  while (t.next()) {
    treated.push_back(t->NUM);
    t->FLAG = 0;
    ASSERT_TRUE(t.put());
  }
  EXPECT_EQ(treated, (V{2, 4, 1, 3}));
  EXPECT_EQ(nums(kFlag), V{});

  // Walking a kept-empty key from 0 and setting each record to 1: the walk ends at the first
  // record that was 1 already, having treated every 0.
  treated.clear();
  t->TOTAL = 0;
  t.set(kTotal);
  while (t.next() && t->TOTAL == 0) {
    treated.push_back(t->NUM);
    t->TOTAL = 1;
    ASSERT_TRUE(t.put());
  }
  EXPECT_EQ(treated, (V{1, 2, 3, 4, 5}));

  // A record whose key moved to just before its follower is not read again at once.
  for (int n = 1; n <= 5; ++n) {
    t->NUM = n;
    ASSERT_TRUE(t.get(kNum));
    t->CODE = n == 1 ? "A" : "C";
    ASSERT_TRUE(t.put());
  }
  t.setStart(kCode);
  ASSERT_TRUE(t.next());
  ASSERT_EQ(t->NUM, 1);
  t->CODE = "B";
  ASSERT_TRUE(t.put());
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t->NUM, 2);
}

TEST_F(WalkTest, DeletionsDuringAWalk) {
  fillNumbers(12);
  Item alias(kItem2, reg);
  ASSERT_TRUE(alias.open());
  std::vector<int> seen;
  t.setStart(kNum);
  while (t.next()) {
    seen.push_back(t->NUM);
    if (t->NUM % 4 == 1) {
      ASSERT_TRUE(t.remove());  // the current record
    }
    if (t->NUM == 5) {  // records ahead, through an alias
      for (int n : {6, 8}) {
        alias->NUM = n;
        ASSERT_TRUE(alias.get(kNum));
        ASSERT_TRUE(alias.remove());
      }
    }
  }
  EXPECT_EQ(seen, (V{1, 2, 3, 4, 5, 7, 9, 10, 11, 12}));
  EXPECT_EQ(t.records(), 7);
}

TEST_F(WalkTest, LongWalkReadsAheadAndSeesWritesOfThisProcess) {
  fillNumbers(600);
  int n = 0, last = 0;
  t.setStart(kNum);
  while (t.next()) {
    ++n;
    EXPECT_GT(t->NUM, last);
    last = t->NUM;
    if (t->NUM == 100) {  // a record added ahead in the middle of the walk is met
      Item alias(kItem2, reg);
      ASSERT_TRUE(alias.open());
      alias->NUM = 150;
      alias->CODE = "new";
      ASSERT_FALSE(alias.add());  // 150 exists: duplicate
      alias->NUM = 1000;
      ASSERT_TRUE(alias.add());
    }
  }
  EXPECT_EQ(n, 601);
  EXPECT_EQ(last, 1000);
}

TEST_F(WalkTest, WalkSeesAnotherStationsCommitsAfterTheFreshnessWindow) {
  fillNumbers(50);
  auto opts = testOptions(dir);
  opts.freshnessMs = 0;
  FileRegistry other(opts);
  Item b(kItem, other);
  ASSERT_TRUE(b.open());
  b.setStart(kNum);
  ASSERT_TRUE(b.next());
  ASSERT_TRUE(b.next());  // rows 3.. are read ahead by now
  t->NUM = 3;
  ASSERT_TRUE(t.get(kNum));
  ASSERT_TRUE(t.remove());
  t->NUM = 4;
  ASSERT_TRUE(t.get(kNum));
  t->NAME = "changé ailleurs";
  ASSERT_TRUE(t.put());
  ASSERT_TRUE(b.next());
  EXPECT_EQ(b->NUM, 4);
  EXPECT_EQ(b->NAME.str(), "changé ailleurs");
}

}  // namespace
}  // namespace tabletest
