// The record completion of the forms, the client defaults and the article marks.

#include <gtest/gtest.h>

#include "data/table_managers.h"
#include "planning/hotel_fixture.h"
#include "platform/core/error_manager.h"
#include "platform/core/errors.h"
#include "settings/rules/articles.h"
#include "settings/rules/clients.h"
#include "settings/rules/record_store.h"

namespace settings {
namespace {

using planning::testing::FixtureHotel;
using platform::core::ErrorManager;

// Runs the settings rules on the real tables of a fixture hotel and checks both the outcome
// returned and what the record or file holds afterwards. The rules work on a table's current
// record buffer, so a test fills the buffer, or reads a row by its key, before it calls one.
// Errors raised by the managers go to a sink that drops them, so a provoked failure shows in the
// returned outcome alone. The managers are initialised before each test and killed after the
// tables are closed.
struct NoReports : platform::tables::ErrorSink {
  void fileError(int, std::string_view) override {}
};

struct Reference : ::testing::Test {
  FixtureHotel hotel{"reference_rules"};
  NoReports sink;
  data::TableManagers managers{hotel.t(), &sink};
  data::Tables& t = hotel.t();
  void SetUp() override { managers.init(); }
  void TearDown() override {
    hotel.closeAll();
    managers.kill();
  }
};

TEST_F(Reference, CompletionAnswersTheStandardMessageOfEachFailure) {
  auto& tch = t.TYPE_CHAMBRE;
  ASSERT_TRUE(managers.relations(tch)->open());
  auto& files = *managers.files(tch);
  tch.clearBuffer();
  tch.rec.CODE = "DBL";
  EXPECT_EQ(insertRecord(files).result, Stored::Done);
  tch.clearBuffer();
  tch.rec.CODE = "SGL";
  EXPECT_EQ(insertRecord(files).result, Stored::Done);
  // A second DBL breaks the unique code key, named for message 13.
  tch.clearBuffer();
  tch.rec.CODE = "DBL";
  StoreOutcome dup = insertRecord(files);
  EXPECT_EQ(dup.result, Stored::Failed);
  EXPECT_EQ(dup.message, ErrorManager::kDuplicateKey);
  EXPECT_EQ(dup.key, "KeyCODE_TCH");
  EXPECT_EQ(platform::core::errorCode(), platform::core::Err::DuplicateKey);
  // A change: unchanged, changed, and changed into a code another row holds.
  tch.rec.CODE = "SGL";
  ASSERT_TRUE(tch.get(tch.key("KeyCODE_TCH")));
  // The copy of the row as read is what a change is compared with: a buffer equal to it gives
  // Unchanged, a different one is written.
  const data::TypeChambreRecord read = tch.rec;
  EXPECT_EQ(changeRecord(*managers.relations(tch), &read).result, Stored::Unchanged);
  tch.rec.LIBELLE = "Simple";
  EXPECT_EQ(changeRecord(*managers.relations(tch), &read).result, Stored::Done);
  // The copy is taken again after the write, because the row on file now has the label "Simple"
  // and the first copy no longer matches it.
  const data::TypeChambreRecord written = tch.rec;
  tch.rec.CODE = "DBL";
  StoreOutcome clash = changeRecord(*managers.relations(tch), &written);
  EXPECT_EQ(clash.message, ErrorManager::kDuplicateKey);
  EXPECT_EQ(clash.key, "KeyCODE_TCH");
  // Changed meanwhile by another declaration of the file.
  tch.rec.CODE = "SGL";
  ASSERT_TRUE(tch.get(tch.key("KeyCODE_TCH")));
  const data::TypeChambreRecord mine = tch.rec;
  {
    // A second registry with its own tables on the same files acts as another workstation: its
    // write changes the row on disk but not the buffer or the copy held here.
    platform::tables::FileRegistryOptions o;
    o.baseFolder = hotel.dir().string();
    o.kdfCost = 0;
    platform::tables::FileRegistry other(o);
    data::Tables station(other);
    station.setFileNames(t.fileNames);
    ASSERT_TRUE(station.TYPE_CHAMBRE.open());
    station.TYPE_CHAMBRE.rec.CODE = "SGL";
    ASSERT_TRUE(station.TYPE_CHAMBRE.get(station.TYPE_CHAMBRE.key("KeyCODE_TCH")));
    station.TYPE_CHAMBRE.rec.LIBELLE = "Individuelle";
    ASSERT_TRUE(station.TYPE_CHAMBRE.put());
  }
  // The two changes touch different fields, DIVERS here and LIBELLE there, yet this one is refused
  // instead of merged.
  tch.rec.DIVERS = "vue mer";
  EXPECT_EQ(changeRecord(*managers.relations(tch), &mine).message, ErrorManager::kRecordNotUpdated);
  managers.relations(tch)->close();
}

TEST_F(Reference, ANewClientGetsItsReferenceNoTitleAndFrance) {
  auto& pays = t.PAYS;
  ASSERT_TRUE(pays.open());
  data::ClientsRecord cli{};
  cli.NUM_CLI = 152;
  applyClientDefaults(cli, pays);  // no "FR" yet: the country stays blank
  EXPECT_EQ(cli.REF_CLI.str(), "CL152");
  EXPECT_EQ(cli.TITRE.str(), "*");
  EXPECT_TRUE(cli.CODE_PAYS.empty());
  pays.clearBuffer();
  pays.rec.CODE = "FR";
  pays.rec.LIBELLE = "FRANCE METROPOLITAINE ET DEPARTEMENTS D'OUTRE-MER";
  ASSERT_TRUE(pays.add());
  // The second call fills the country the first one had to leave blank, and the 49-character label
  // is cut to the 30 that the client keeps.
  applyClientDefaults(cli, pays);
  EXPECT_EQ(cli.CODE_PAYS.str(), "FR");
  EXPECT_EQ(cli.PAYS.str(), "FRANCE METROPOLITAINE ET DEPAR");
  // A client already set keeps its title and country; its reference follows its number.
  cli.NUM_CLI = 7;
  cli.REF_CLI = "ANCIEN";
  cli.TITRE = "Mme";
  cli.CODE_PAYS = "BE";
  cli.PAYS = "BELGIQUE";
  applyClientDefaults(cli, pays);
  EXPECT_EQ(cli.REF_CLI.str(), "CL7");
  EXPECT_EQ(cli.TITRE.str(), "Mme");
  EXPECT_EQ(cli.CODE_PAYS.str(), "BE");
  EXPECT_TRUE(clientTypeMissing(cli));
  cli.TYPE_TARIF = "PRO";
  EXPECT_FALSE(clientTypeMissing(cli));
}

TEST_F(Reference, ArticleMarksAreSwitchedCountedAndCleared) {
  auto& art = t.ARTICLES;
  ASSERT_TRUE(art.open());
  for (int code : {1, 2, 3}) {
    art.clearBuffer();
    art.rec.CODE = code;
    art.rec.DESI = "ARTICLE " + std::to_string(code);
    ASSERT_TRUE(art.add());
  }
  EXPECT_TRUE(toggleMark(art, 1));
  EXPECT_TRUE(setMark(art, 3));
  // Marking article 3 again still succeeds and does not count twice: 1 and 3 make two marks.
  EXPECT_TRUE(setMark(art, 3));
  EXPECT_EQ(countMarks(art), 2);
  EXPECT_TRUE(toggleMark(art, 1));  // a marked article unmarked
  EXPECT_EQ(countMarks(art), 1);
  // Article 9 was not added, so there is nothing to switch and the answer is false.
  EXPECT_FALSE(toggleMark(art, 9));
  EXPECT_TRUE(clearMarks(art));
  EXPECT_EQ(countMarks(art), 0);
}

}  // namespace
}  // namespace settings
