// The two passwords of the settings record: salted digests, the clear passwords of an earlier
// installation, empty passwords.

#include <gtest/gtest.h>

#include "data/settings_record.h"

namespace {

using data::HotelRecord;
using data::Password;

TEST(Passwords, DigestMatchesTheTypedTextOnly) {
  HotelRecord rec{};
  ASSERT_TRUE(data::setPassword(rec, Password::General, "Réception1  "));
  ASSERT_TRUE(data::setPassword(rec, Password::Manager, "Chef"));
  EXPECT_TRUE(data::hasPasswordDigest(rec, Password::General));
  EXPECT_TRUE(data::hasPasswordDigest(rec, Password::Manager));
  // Nothing of the clear text stays in the record's fields.
  EXPECT_TRUE(rec.MOT_DE_PASSE.empty());
  EXPECT_TRUE(rec.PASS_MANAGER.empty());
  EXPECT_EQ(rec.IMPRIMANTE_FAX.view().find("Réception1"), std::string_view::npos);
  EXPECT_EQ(rec.IMPRIMANTE_FAX.view().find("Chef"), std::string_view::npos);

  struct Case {
    Password which;
    const char* typed;
    bool match;
  };
  const Case cases[] = {
      {Password::General, "Réception1", true},  {Password::General, "Réception1   ", true},
      {Password::General, "réception1", false}, {Password::General, " Réception1", false},
      {Password::General, "", false},           {Password::General, "Chef", false},
      {Password::Manager, "Chef", true},        {Password::Manager, "CHEF", false},
      {Password::Manager, "Réception1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(data::passwordMatches(rec, c.which, c.typed), c.match) << c.typed;

  // Two digests of one text differ (salted), and both verify.
  HotelRecord other{};
  ASSERT_TRUE(data::setPassword(other, Password::General, "Réception1"));
  EXPECT_NE(other.IMPRIMANTE_FAX.view(), rec.IMPRIMANTE_FAX.view());
  EXPECT_TRUE(data::passwordMatches(other, Password::General, "Réception1"));
  // Changing one password keeps the other.
  ASSERT_TRUE(data::setPassword(rec, Password::General, "Nouveau"));
  EXPECT_TRUE(data::passwordMatches(rec, Password::General, "Nouveau"));
  EXPECT_TRUE(data::passwordMatches(rec, Password::Manager, "Chef"));
}

TEST(Passwords, ClearPasswordOfAnEarlierInstallationIsAcceptedThenDigested) {
  HotelRecord rec{};
  rec.MOT_DE_PASSE = "Hotel2003";
  rec.PASS_MANAGER = "";
  rec.IMPRIMANTE_FAX = "HP LaserJet 4";  // whatever an earlier installation left there
  EXPECT_FALSE(data::hasPasswordDigest(rec, Password::General));
  EXPECT_TRUE(data::passwordMatches(rec, Password::General, "Hotel2003"));
  EXPECT_TRUE(data::passwordMatches(rec, Password::General, "Hotel2003 "));
  EXPECT_FALSE(data::passwordMatches(rec, Password::General, "hotel2003"));
  EXPECT_FALSE(data::passwordMatches(rec, Password::General, "Hotel200"));
  EXPECT_TRUE(data::passwordMatches(rec, Password::Manager, ""));
  EXPECT_FALSE(data::passwordMatches(rec, Password::Manager, "x"));

  ASSERT_TRUE(data::digestClearPasswords(rec));
  EXPECT_TRUE(rec.MOT_DE_PASSE.empty());
  EXPECT_TRUE(data::hasPasswordDigest(rec, Password::General));
  EXPECT_TRUE(data::hasPasswordDigest(rec, Password::Manager));
  EXPECT_TRUE(data::passwordMatches(rec, Password::General, "Hotel2003"));
  EXPECT_FALSE(data::passwordMatches(rec, Password::General, "hotel2003"));
  // The empty manager password is now the digest of the empty text, matched by an empty entry.
  EXPECT_TRUE(data::passwordMatches(rec, Password::Manager, ""));
  EXPECT_FALSE(data::passwordMatches(rec, Password::Manager, "x"));
  // Both digests fit the field, with room to spare.
  EXPECT_LE(rec.IMPRIMANTE_FAX.view().size(), 255u);
  EXPECT_EQ(rec.IMPRIMANTE_FAX.view().rfind("$argon2id$", 0), 0u);

  // A second pass changes nothing.
  std::string before(rec.IMPRIMANTE_FAX.view());
  ASSERT_TRUE(data::digestClearPasswords(rec));
  EXPECT_EQ(rec.IMPRIMANTE_FAX.view(), before);
}

TEST(Passwords, BlankRecordHasEmptyPasswords) {
  HotelRecord rec{};  // an empty HOTEL table: the readers work on a blank record
  for (Password w : {Password::General, Password::Manager}) {
    EXPECT_TRUE(data::passwordMatches(rec, w, ""));
    EXPECT_TRUE(data::passwordMatches(rec, w, "   "));
    EXPECT_FALSE(data::passwordMatches(rec, w, "a"));
  }
}

}  // namespace
