// Record operations, their error codes, buffered writing and aliases.

#include <filesystem>
#include <functional>

#include "platform/tables/buffers.h"
#include "platform/tables/transaction.h"
#include "test_support.h"

using namespace platform::tables;
using platform::core::Decimal;
using platform::core::Err;

namespace tabletest {
namespace {

class TableTest : public TablesTest {
 protected:
  void addItem(Item& t, int num, const char* code, const char* name = "", int flag = 0, int day = 0) {
    t.clearBuffer();
    t->NUM = num;
    t->CODE = code;
    t->NAME = name;
    t->FLAG = static_cast<uint8_t>(flag);
    t->DAY = day;
    ASSERT_TRUE(t.add()) << platform::core::errorText();
  }
};

TEST_F(TableTest, CreatesWhenMissingAndKeepsEveryFieldType) {
  Item t(kItem, reg);
  ASSERT_FALSE(std::filesystem::exists(file("ITEM.tps")));
  ASSERT_TRUE(t.open()) << platform::core::errorText();
  EXPECT_TRUE(t.lastOpenWasCreating());
  t->NUM = -7;
  t->CODE = "AB   ";
  t->NAME = "Hôtel des Œillets";
  t->AMOUNT = *Decimal::parse("-1234.565");
  t->DAY = 72687;
  t->FLAG = 255;
  t->COUNT = 65535;
  t->TOTAL = 4000000000u;
  t->AT = 3960001;
  t->NOTE = "ligne 1\nligne 2";
  ASSERT_TRUE(t.add());
  EXPECT_EQ(t.position(), 1);
  t.close();

  Item u(kItem, reg);
  ASSERT_TRUE(u.open());
  EXPECT_FALSE(u.lastOpenWasCreating());
  u->NUM = -7;
  ASSERT_TRUE(u.get(kNum));
  EXPECT_EQ(u->CODE.str(), "AB");
  EXPECT_EQ(u->NAME.str(), "Hôtel des Œillets");
  EXPECT_EQ(u->AMOUNT.value().toString(2), "-1234.57");  // stored rounded half away from zero
  EXPECT_EQ(u->DAY, 72687);
  EXPECT_EQ(u->FLAG, 255);
  EXPECT_EQ(u->COUNT, 65535);
  EXPECT_EQ(u->TOTAL, 4000000000u);
  EXPECT_EQ(u->AT, 3960001);
  EXPECT_EQ(u->NOTE.str(), "ligne 1\nligne 2");
  EXPECT_EQ(u.records(), 1);
}

TEST_F(TableTest, ErrorCodesOfRecordOperations) {
  Item t(kItem, reg);
  t->NUM = 1;
  EXPECT_FALSE(t.get(kNum));
  EXPECT_EQ(platform::core::errorCode(), Err::FileNotOpen);
  ASSERT_TRUE(t.open());
  addItem(t, 1, "A");
  addItem(t, 2, "B");

  // Missing record: the buffer is left as it was and there is no current record.
  t.clearBuffer();
  t->NUM = 9;
  t->NAME = "kept";
  EXPECT_FALSE(t.get(kNum));
  EXPECT_EQ(err(), 35);
  EXPECT_EQ(t->NAME.str(), "kept");
  EXPECT_EQ(t.position(), 0);
  EXPECT_FALSE(t.put());
  EXPECT_EQ(err(), 33);
  EXPECT_FALSE(t.remove());
  EXPECT_EQ(err(), 33);
  EXPECT_EQ(t.records(), 2);

  // Duplicate key on add and on put: nothing written.
  t.clearBuffer();
  t->NUM = 1;
  t->CODE = "Z";
  EXPECT_FALSE(t.add());
  EXPECT_EQ(err(), 40);
  EXPECT_EQ(t.records(), 2);
  t->NUM = 2;
  ASSERT_TRUE(t.get(kNum));
  t->NUM = 1;
  EXPECT_FALSE(t.put());
  EXPECT_EQ(err(), 40);
  t->NUM = 1;
  ASSERT_TRUE(t.get(kNum));
  EXPECT_EQ(t->CODE.str(), "A");

  // Put rewrites the current record whatever its key values became.
  t->NUM = 2;
  ASSERT_TRUE(t.get(kNum));
  t->NUM = 20;
  t->NAME = "changé";
  ASSERT_TRUE(t.put());
  t->NUM = 20;
  ASSERT_TRUE(t.get(kNum));
  EXPECT_EQ(t->NAME.str(), "changé");
  ASSERT_TRUE(t.remove());
  EXPECT_EQ(t.records(), 1);
  EXPECT_FALSE(t.getPosition(2));
  EXPECT_EQ(err(), 35);

  // Emptying needs the file exclusively.
  EXPECT_FALSE(t.empty());
  EXPECT_EQ(err(), 5);
  EXPECT_EQ(t.records(), 1);
}

TEST_F(TableTest, CreateOffGivesFileNotFoundAndCreatesNothing) {
  Item t(kItem, reg);
  t.setCreateWhenMissing(false);
  EXPECT_FALSE(t.open());
  EXPECT_EQ(err(), 2);
  EXPECT_TRUE(std::filesystem::is_empty(dir));

  t.setFileName("C:\\NOWHERE\\ITEM.tps");
  t.setCreateWhenMissing(true);
  reg.paths().setDriveRoot(dir);
  EXPECT_FALSE(t.open());
  EXPECT_EQ(err(), 3);
  EXPECT_TRUE(t.lastOpenWasCreating());
}

TEST_F(TableTest, PositionsAreStableRecordNumbers) {
  Item t(kItem, reg);
  ASSERT_TRUE(t.open(Access::Exclusive));
  for (int i = 1; i <= 5; ++i) addItem(t, i, "P");
  ASSERT_TRUE(t.getPosition(2));
  ASSERT_TRUE(t.remove());
  t->NUM = 4;
  ASSERT_TRUE(t.get(kNum));
  EXPECT_EQ(t.position(), 4);
  // Stored order walks by position and skips the gap; setPosition starts anywhere.
  ASSERT_TRUE(t.setPosition(2));
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.position(), 3);
  std::vector<long long> seen;
  for (Table& r : walk(t, -1)) seen.push_back(r.position());
  EXPECT_EQ(seen, (std::vector<long long>{1, 3, 4, 5}));
  // A deleted number is not given again, even at the top; an emptied file (held exclusively)
  // is numbered from 1 again.
  ASSERT_TRUE(t.getPosition(5));
  ASSERT_TRUE(t.remove());
  addItem(t, 8, "Q");
  EXPECT_EQ(t.position(), 6);
  ASSERT_TRUE(t.empty());
  EXPECT_EQ(t.records(), 0);
  addItem(t, 9, "Q");
  EXPECT_EQ(t.position(), 1);
}

TEST_F(TableTest, StringKeysComparePaddedAndBinary) {
  Item t(kItem, reg);
  ASSERT_TRUE(t.open());
  const char* codes[] = {"b", "B", "A", "A\t", "AB", "Ab", "É", "E"};
  int n = 0;
  for (const char* c : codes) addItem(t, ++n, c);
  t->CODE = "AB      ";
  ASSERT_TRUE(t.get(kCode));
  EXPECT_EQ(t->NUM, 5);
  std::vector<std::string> order;
  for (Table& r : walk(t, kCode)) order.push_back(static_cast<Item&>(r)->CODE.str());
  // Blank-padded: "A\t" sorts before "A" (tab is below the blank); bytes otherwise.
  EXPECT_EQ(order, (std::vector<std::string>{"A\t", "A", "AB", "Ab", "B", "E", "b", "É"}));
}

TEST_F(TableTest, StreamIsOneTransactionSharedWithAliasesAndFailsWritesAlone) {
  Item t(kItem, reg);
  TableOf<ItemRecord> alias(kItem2, reg);
  ASSERT_TRUE(t.open());
  ASSERT_TRUE(alias.open());
  FileRegistry other(testOptions(dir));
  Item station(kItem, other);
  ASSERT_TRUE(station.open());

  t.stream();
  addItem(t, 1, "A");
  addItem(t, 2, "B");
  t.clearBuffer();
  t->NUM = 1;
  EXPECT_FALSE(t.add());  // the duplicate fails alone
  EXPECT_EQ(err(), 40);
  addItem(t, 3, "C");
  // The alias reads the unflushed rows, with its own buffer and position.
  alias->NUM = 2;
  ASSERT_TRUE(alias.get(kNum));
  EXPECT_EQ(alias->CODE.str(), "B");
  EXPECT_EQ(t->NUM, 3);
  EXPECT_EQ(alias.records(), 3);
  // Another station sees nothing before the flush.
  EXPECT_EQ(station.records(), 0);
  ASSERT_TRUE(t.flush());
  EXPECT_EQ(station.records(), 3);
  EXPECT_EQ(t.position(), 3);
}

TEST_F(TableTest, AliasClosesWithoutClosingItsPrimary) {
  Item t(kItem, reg);
  TableOf<ItemRecord> alias(kItem2, reg);
  ASSERT_TRUE(alias.open());  // an alias opened first creates the file
  addItem(alias, 1, "A");
  ASSERT_TRUE(t.open());
  alias.close();
  t->NUM = 1;
  EXPECT_TRUE(t.get(kNum));
}

// A write or a framed change over a declaration that is not open names that declaration, so
// that an alias its procedure forgot to open (while its primary is open) is told by its name.
TEST_F(TableTest, NotOpenNamesTheDeclarationInItsError) {
  Item t(kItem, reg);
  TableOf<ItemRecord> alias(kItem2, reg);
  ASSERT_TRUE(t.open());
  addItem(t, 1, "A");
  const std::vector<std::function<bool()>> changes = {
      [&] { return alias.add(); },
      [&] { return alias.put(); },
      [&] {
        Transaction tx({&t, &alias});
        return tx.started();
      },
  };
  for (const auto& change : changes) {
    EXPECT_FALSE(change());
    EXPECT_EQ(platform::core::errorCode(), Err::FileNotOpen);
    EXPECT_EQ(platform::core::errorText(), "Fichier non ouvert (ITEM2)");
  }
  EXPECT_EQ(t.records(), 1);
}

TEST_F(TableTest, ChangeSeenAndBufferCopiedByName) {
  Item t(kItem, reg);
  TableOf<ItemRecord> alias(kItem2, reg);
  ASSERT_TRUE(t.open());
  ASSERT_TRUE(alias.open());
  addItem(t, 1, "A", "un");
  t->NUM = 1;
  ASSERT_TRUE(t.get(kNum));
  EXPECT_FALSE(t.changedSinceRead());
  alias->NUM = 1;
  ASSERT_TRUE(alias.get(kNum));
  alias->NAME = "autre";
  ASSERT_TRUE(alias.put());
  EXPECT_TRUE(t.changedSinceRead());

  // Copy by field name into another layout: same names copied and converted, others kept.
  TableOf<CardRecord> card(kCard, reg);
  card->HOLDER = "garde";
  card->CARD = "x";
  t->NAME = "a name longer than the thirty characters of HOLDER";
  EXPECT_EQ(copyByName(t, card), 1);  // NUM
  t->NUM = 42;
  copyByName(t, card);
  EXPECT_EQ(card->NUM, 42);
  EXPECT_EQ(card->HOLDER.str(), "garde");
}

TEST_F(TableTest, SavedStateComesBackWithRecordAndWalk) {
  Item t(kItem, reg);
  ASSERT_TRUE(t.open());
  for (int i = 1; i <= 4; ++i) addItem(t, i, "P");
  t.setStart(kNum);
  ASSERT_TRUE(t.next());
  ASSERT_TRUE(t.next());
  auto saved = t.saveState();
  t->NUM = 4;
  ASSERT_TRUE(t.get(kNum));
  t.restoreState(*saved);
  EXPECT_EQ(t->NUM, 2);
  EXPECT_EQ(t.position(), 2);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t->NUM, 3);
}

}  // namespace
}  // namespace tabletest
