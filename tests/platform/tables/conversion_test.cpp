// Layout numbers, conversion of older files, and files that are not (or not this) table.

#include <sqlite3.h>

#include <filesystem>

#include "platform/tables/buffers.h"
#include "test_support.h"

using namespace platform::tables;
using platform::core::Decimal;

namespace tabletest {
namespace {

using Old = TableOf<V1Record>;
using New = TableOf<V2Record>;

class ConversionTest : public TablesTest {
 protected:
  // Six records of the old layout; position 3 deleted.
  void writeOld(bool duplicateNumber = false) {
    Old t(kV1, reg);
    ASSERT_TRUE(t.open());
    for (int i = 1; i <= 6; ++i) {
      t.clearBuffer();
      t->NUM = duplicateNumber && i == 6 ? 5 : i;
      t->NAME = "Nom numéro " + std::to_string(i);
      t->PRICE = *Decimal::parse(i == 2 ? "-0.05" : "12.35");
      t->GONE = "xx";
      t->QTY = " " + std::to_string(i * 10) + " ";
      ASSERT_TRUE(t.add());
    }
    ASSERT_TRUE(t.getPosition(3));
    ASSERT_TRUE(t.remove());
  }
};

TEST_F(ConversionTest, OlderFileIsConvertedOnOpenKeepingRecordsAndPositions) {
  writeOld();
  New t(kV2, reg);
  ASSERT_TRUE(t.open(Access::Shared, true)) << platform::core::errorText();  // as the managers open
  EXPECT_TRUE(std::filesystem::exists(file("OLDV.tps.v1.bak")));
  EXPECT_EQ(t.records(), 5);
  std::vector<long long> positions;
  for (Table& r : walk(t, -1)) positions.push_back(r.position());
  EXPECT_EQ(positions, (std::vector<long long>{1, 2, 4, 5, 6}));

  t->num = 2;
  ASSERT_TRUE(t.get(t.key("KeyNUM")));
  EXPECT_EQ(t.position(), 2);
  EXPECT_EQ(t->NAME.str(), "Nom numé");             // cut to the new length
  EXPECT_EQ(t->PRICE.value().toString(1), "-0.1");  // rounded half away from zero
  EXPECT_EQ(t->QTY, 20);                            // text read as a number
  EXPECT_TRUE(t->ADDED.empty());
  EXPECT_TRUE(t->MEMO.empty());
  t->num = 5;
  ASSERT_TRUE(t.get(t.key("KeyNUM")));
  EXPECT_EQ(t->PRICE.value().toString(1), "12.4");
  // The new keys are there: QTY descending.
  std::vector<int> order;
  for (Table& r : walk(t, t.key("KeyQTY"))) order.push_back(static_cast<New&>(r)->num);
  EXPECT_EQ(order, (std::vector<int>{6, 5, 4, 2, 1}));
  t.close();

  // Once converted it opens as it stands; the older declaration is refused, never converted down.
  ASSERT_TRUE(t.open());
  t.close();
  Old old(kV1, reg);
  EXPECT_FALSE(old.open());
  EXPECT_EQ(err(), 47);
}

TEST_F(ConversionTest, FailedOrRefusedConversionLeavesTheFileAsItWas) {
  writeOld(true);  // two records numbered 5: the new unique key cannot hold them
  New t(kV2, reg);
  EXPECT_FALSE(t.open(Access::Shared, true));
  EXPECT_EQ(err(), 48);
  EXPECT_FALSE(t.open());  // the direct shared open converts nothing
  EXPECT_EQ(err(), 46);

  FileRegistry other(testOptions(dir));
  Old station(kV1, other);
  ASSERT_TRUE(station.open());
  EXPECT_FALSE(t.open(Access::Shared, true));
  EXPECT_EQ(err(), 5);  // conversion needs the file to itself
  station.close();

  Old old(kV1, reg);
  ASSERT_TRUE(old.open());
  EXPECT_EQ(old.records(), 5);
}

TEST_F(ConversionTest, CorruptOrForeignFilesGiveBadFileNeverACrash) {
  auto write = [&](const std::string& bytes) {
    std::ofstream(file("ITEM.tps"), std::ios::binary | std::ios::trunc) << bytes;
  };
  auto sqliteFile = [&](const char* sql) {
    std::filesystem::remove(file("ITEM.tps"));
    sqlite3* db = nullptr;
    sqlite3_open(file("ITEM.tps").c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
  };
  Item t(kItem, reg);

  write("tOpS\x01\x02 not a table file at all, written by another program" + std::string(5000, 'z'));
  std::string before = bytesOf("ITEM.tps");
  EXPECT_FALSE(t.open());
  EXPECT_EQ(err(), 46);
  EXPECT_EQ(bytesOf("ITEM.tps"), before);  // untouched

  sqliteFile("CREATE TABLE clients(id INTEGER, name TEXT)");
  EXPECT_FALSE(t.open());
  EXPECT_EQ(err(), 46);

  sqliteFile(
      "CREATE TABLE meta(k TEXT PRIMARY KEY, v); INSERT INTO meta VALUES('magic','hotel-table'),"
      "('format','1'),('label','ITEM'),('layout','3'),('fields','F\tNUM\tNOPE\t4\t0\t0\t0\n')");
  EXPECT_FALSE(t.open());
  EXPECT_EQ(err(), 46);

  // An emptied file, a database without tables and one that lost its records' table are
  // damaged files, never made again empty.
  write("");
  EXPECT_FALSE(t.open());
  EXPECT_EQ(err(), 46);
  EXPECT_EQ(bytesOf("ITEM.tps"), "");
  sqliteFile("PRAGMA user_version = 1");
  EXPECT_FALSE(t.open());
  EXPECT_EQ(err(), 46);
  std::filesystem::remove(file("ITEM.tps"));
  ASSERT_TRUE(t.open());
  t.close();
  {
    sqlite3* db = nullptr;
    sqlite3_open(file("ITEM.tps").c_str(), &db);
    sqlite3_exec(db, "DROP TABLE rec", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  EXPECT_FALSE(t.open());
  EXPECT_EQ(err(), 46);

  // The file of another table under this name.
  std::filesystem::remove(file("ITEM.tps"));
  {
    Parent p(kParent, reg);
    ASSERT_TRUE(p.open());
  }
  std::filesystem::copy_file(file("PARENT.tps"), file("ITEM.tps"));
  EXPECT_FALSE(t.open());
  EXPECT_EQ(err(), 46);

  // A damaged table file: whatever is read fails with the file error.
  std::filesystem::remove(file("ITEM.tps"));
  ASSERT_TRUE(t.open());
  t.stream();
  for (int i = 0; i < 3000; ++i) {
    t->NUM = i;
    t->CODE = "C";
    t->NAME = "un nom de client assez long " + std::to_string(i);
    ASSERT_TRUE(t.add());
  }
  ASSERT_TRUE(t.flush());
  t.close();
  std::string good = bytesOf("ITEM.tps");
  for (size_t cut : {good.size() / 2, good.size() - 16384}) {
    std::string bad = good;
    for (size_t i = cut; i < cut + 16384 && i < bad.size(); ++i) bad[i] = static_cast<char>(i * 7);
    write(bad);
    bool ok = t.open();
    int walked = 0;
    if (ok) {
      for (int key = -1; key < static_cast<int>(t.layout().keys.size()); ++key) {
        t.setStart(key);
        while (t.next()) ++walked;
        if (err() != 33) break;
      }
    }
    EXPECT_EQ(err(), 46) << "open " << ok << ", " << walked << " read";
    t.close();
  }
}

}  // namespace
}  // namespace tabletest
