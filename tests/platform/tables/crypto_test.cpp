// Tables kept under the owner password: whole records, or one secret field.

#include <filesystem>

#include "platform/tables/buffers.h"
#include "test_support.h"

using namespace platform::tables;

namespace tabletest {
namespace {

using Settings = TableOf<SettingsRecord>;
using Card = TableOf<CardRecord>;

// Reading through a table gives decrypted values, so these tests also search the raw files for
// text that must not be there.
class CryptoTest : public TablesTest {
 protected:
  // Every file of the table (with journal, lock and copies) as one text.
  std::string allBytes(const std::string& stem) {
    std::string out;
    // Matching on the start of the name takes in whatever lies beside the table, such as a backup
    // copy. The folder's order is not fixed, so the result is fit for searching but not for
    // comparing.
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().filename().string().rfind(stem, 0) == 0) out += bytesOf(e.path().filename().string());
    return out;
  }
};

TEST_F(CryptoTest, EncryptedTableHoldsNoClearTextAndReadsBack) {
  {
    // The block ends this table object before the raw files are searched and a second object reads
    // them back.
    Settings s(kSettings, reg);
    ASSERT_TRUE(s.open());
    s->NAME = "Hotel Belle-Vue Etretat";
    s->COUNTER = 4242;
    s->TEMPLATE = "Madame, Monsieur, nous confirmons votre reservation";
    ASSERT_TRUE(s.add());
    s->NAME = "Grand Hotel des Bains";
    // Replaces the first name in the same record, so the search for Belle-Vue below also covers
    // the value that was overwritten.
    ASSERT_TRUE(s.put());
    // A second record added and deleted leaves nothing readable behind.
    s->NAME = "Ephemere Palace";
    ASSERT_TRUE(s.add());
    ASSERT_TRUE(s.remove());
  }
  std::string bytes = allBytes("SETTINGS");
  // With no file found, every search below would succeed without proving anything.
  ASSERT_FALSE(bytes.empty());
  // The last two are field names: the description of the layout must be unreadable as well as the
  // values.
  for (const char* clear :
       {"Belle-Vue", "Grand Hotel", "Ephemere", "Madame", "reservation", "TEMPLATE", "COUNTER"})
    EXPECT_EQ(bytes.find(clear), std::string::npos) << clear;

  Settings s(kSettings, reg);
  ASSERT_TRUE(s.open());
  s.setStart(-1);
  ASSERT_TRUE(s.next());
  EXPECT_EQ(s->NAME.str(), "Grand Hotel des Bains");
  EXPECT_EQ(s->COUNTER, 4242);
  EXPECT_EQ(s->TEMPLATE.str(), "Madame, Monsieur, nous confirmons votre reservation");
  // One record is left; the deleted one must not come back.
  EXPECT_FALSE(s.next());
}

TEST_F(CryptoTest, ClearFileOfAnEncryptedTableIsSealedOnOpenLeavingNoClearCopy) {
  {
    // kSettingsClear declares the same file as kSettings but without encryption, which gives a
    // readable file to start from.
    Settings clear(kSettingsClear, reg);
    ASSERT_TRUE(clear.open());
    clear->NAME = "Relais du Vieux Port";
    ASSERT_TRUE(clear.add());
  }
  // Proves that the search does find the name in a clear file, so its absence later means that it
  // was sealed.
  ASSERT_NE(allBytes("SETTINGS").find("Vieux Port"), std::string::npos);
  Settings s(kSettings, reg);
  // The second argument allows the file to be converted while it is opened.
  ASSERT_TRUE(s.open(Access::Shared, true)) << platform::core::errorText();
  s.setStart(-1);
  ASSERT_TRUE(s.next());
  EXPECT_EQ(s->NAME.str(), "Relais du Vieux Port");
  s.close();
  // Copies count too: a clear backup left by the conversion would be found here.
  EXPECT_EQ(allBytes("SETTINGS").find("Vieux Port"), std::string::npos);
  Settings back(kSettingsClear, reg);
  EXPECT_FALSE(back.open());  // never back to clear
  EXPECT_EQ(err(), 46);
}

TEST_F(CryptoTest, WrongOrMissingPasswordIsRefusedOnOpen) {
  {
    Settings s(kSettings, reg);
    ASSERT_TRUE(s.open());
    s->NAME = "x";
    ASSERT_TRUE(s.add());
  }
  // A registry carries its own password, so a second one on the same folder acts as a station set
  // up differently, while reg keeps the right one.
  FileRegistry wrong(testOptions(dir));
  wrong.setOwnerPassword("proprio9");
  Settings a(kSettings, wrong);
  EXPECT_FALSE(a.open());
  // A wrong password and a missing one give the same code, 49, distinct from the 46 of a file that
  // does not fit its declaration.
  EXPECT_EQ(err(), 49);

  FileRegistry none(testOptions(dir));
  Settings b(kSettings, none);
  EXPECT_FALSE(b.open());
  EXPECT_EQ(err(), 49);
  // Without a password no encrypted file is made either.
  std::filesystem::remove(file("SETTINGS.tps"));
  // The file is gone, so this open would have to create it. The refusal must come first, leaving
  // no empty file behind.
  EXPECT_FALSE(b.open());
  EXPECT_EQ(err(), 49);
  EXPECT_FALSE(std::filesystem::exists(file("SETTINGS.tps")));
}

TEST_F(CryptoTest, SecretFieldIsSealedInAClearTable) {
  {
    Card c(kCard, reg);
    ASSERT_TRUE(c.open());
    c->NUM = 1;
    c->HOLDER = "Dupont";
    c->CARD = "4970101234567890";
    ASSERT_TRUE(c.add());
  }
  std::string bytes = allBytes("CARD");
  EXPECT_NE(bytes.find("Dupont"), std::string::npos);  // the rest of the table stays clear
  EXPECT_EQ(bytes.find("4970101234567890"), std::string::npos);
  // The first eight digits alone: a number sealed only in part would pass the search above but not
  // this one.
  EXPECT_EQ(bytes.find("49701012"), std::string::npos);

  Card c(kCard, reg);
  ASSERT_TRUE(c.open());
  c->NUM = 1;
  // Key 0 looks the record up by the NUM set just before.
  ASSERT_TRUE(c.get(0));
  EXPECT_EQ(c->CARD.str(), "4970101234567890");
  c.close();

  FileRegistry wrong(testOptions(dir));
  wrong.setOwnerPassword("autre mot");
  Card d(kCard, wrong);
  // One secret field is enough to refuse the whole table, and at the open rather than when the
  // field is read.
  EXPECT_FALSE(d.open());
  EXPECT_EQ(err(), 49);
}

// A blank secret is stored empty (nothing to decrypt when reading it); a number typed later is
// sealed, and taken away again reads back blank.
TEST_F(CryptoTest, BlankSecretStoredEmptyAndANumberTypedLaterSealed) {
  Card c(kCard, reg);
  ASSERT_TRUE(c.open());
  // The two records cross over: 1 goes from blank to a number, 2 from a number to blank, so both
  // changes are covered.
  for (uint32_t n : {1u, 2u}) {
    c->NUM = n;
    c->HOLDER = "Martin";
    c->CARD = n == 1 ? "" : "4970109876543210";
    ASSERT_TRUE(c.add());
  }
  c->NUM = 1;
  ASSERT_TRUE(c.get(0));
  EXPECT_EQ(c->CARD.str(), "");
  c->CARD = "4970101111222233";
  ASSERT_TRUE(c.put());
  c->NUM = 2;
  ASSERT_TRUE(c.get(0));
  EXPECT_EQ(c->CARD.str(), "4970109876543210");
  c->CARD = "";
  ASSERT_TRUE(c.put());
  c.close();
  const std::string bytes = allBytes("CARD");
  EXPECT_EQ(bytes.find("4970101111222233"), std::string::npos);
  EXPECT_EQ(bytes.find("49701011"), std::string::npos);
  // Opened again so that the values come from the file as written.
  ASSERT_TRUE(c.open());
  for (auto [n, card] : {std::pair{1u, "4970101111222233"}, {2u, ""}}) {
    c->NUM = n;
    ASSERT_TRUE(c.get(0));
    EXPECT_EQ(c->CARD.str(), card);
  }
}

TEST_F(CryptoTest, PasswordComesFromTheInstallationSetting) {
  FileRegistry r(testOptions(dir));
  // The environment belongs to the whole process; a password set outside the tests would make the
  // first load succeed.
  unsetenv("HOTEL_OWNER_PASSWORD");
  unsetenv("HOTEL_OWNER_PASSWORD_FILE");
  EXPECT_FALSE(r.loadOwnerPassword());
  EXPECT_FALSE(r.hasOwnerPassword());

  // The line ending must not become part of the password, or the table made under the fixture's
  // password would not open below.
  std::ofstream(file("owner.key")) << "proprio8\r\n";
  setenv("HOTEL_OWNER_PASSWORD_FILE", file("owner.key").c_str(), 1);
  ASSERT_TRUE(r.loadOwnerPassword());
  {
    Settings s(kSettings, reg);  // made under the fixture's "proprio8"
    ASSERT_TRUE(s.open());
  }
  Settings s(kSettings, r);
  EXPECT_TRUE(s.open()) << platform::core::errorText();
  // Closed so that the next open checks the password afresh.
  s.close();

  setenv("HOTEL_OWNER_PASSWORD", "proprio9", 1);
  // The key file is still named and still holds the right password, so the refusal below shows
  // that the variable wins over it. The variable must also be gone from the environment after this
  // load.
  ASSERT_TRUE(r.loadOwnerPassword(true));
  EXPECT_EQ(std::getenv("HOTEL_OWNER_PASSWORD"), nullptr);
  EXPECT_FALSE(s.open());
  EXPECT_EQ(err(), 49);
  // Later tests in the same process would otherwise find this file's setting.
  unsetenv("HOTEL_OWNER_PASSWORD_FILE");
}

}  // namespace
}  // namespace tabletest
