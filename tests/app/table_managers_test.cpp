#include "data/table_managers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"

namespace fs = std::filesystem;
using platform::core::Err;

namespace {

struct Sink : platform::tables::ErrorSink {
  std::vector<std::pair<int, std::string>> seen;
  void fileError(int msgNo, std::string_view file) override { seen.emplace_back(msgNo, file); }
};

class TableManagersTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("managers_" + std::to_string(getpid()));
  std::unique_ptr<platform::tables::FileRegistry> files;
  std::unique_ptr<data::Tables> t;
  Sink sink;
  std::unique_ptr<data::TableManagers> m;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "gestion");
    files = std::make_unique<platform::tables::FileRegistry>(
        platform::tables::FileRegistryOptions{.baseFolder = dir.string(), .kdfCost = 0});
    files->setOwnerPassword("proprio8");
    t = std::make_unique<data::Tables>(*files);
    data::TableFolders folders{(dir / "gestion").string() + "\\", "", ""};
    t->setFileNames(data::buildFileNames(folders, dir.string()));
    m = std::make_unique<data::TableManagers>(*t, &sink);
  }
  void TearDown() override {
    m.reset();
    t.reset();
    files.reset();
    fs::remove_all(dir);
  }
  long long count(platform::tables::Table& table) {
    table.open();
    long long n = table.records();
    table.close();
    return n;
  }
};

}  // namespace

TEST_F(TableManagersTest, PointersExistOnlyBetweenInitAndKill) {
  EXPECT_EQ(m->relations("RESA"), nullptr);
  m->init();
  for (const auto* d : data::catalogue()) {
    ASSERT_NE(m->relations(d->label), nullptr) << d->label;
    ASSERT_NE(m->files(d->label), nullptr) << d->label;
  }
  EXPECT_FALSE(m->files("MAGASIN")->create());
  EXPECT_EQ(m->files("CAISSEH")->name(), "CAISSEH");
  EXPECT_EQ(m->relations("RESA2")->aliasOf(), m->relations("RESA"));
  EXPECT_EQ(m->relations("RESA")->relations().size(), 6u);
  EXPECT_FALSE(fs::exists(dir / "RESA.tps"));  // no file is opened by the managers' start
  m->kill();
  EXPECT_EQ(m->files("RESA"), nullptr);
  m->registerLayouts();
  ASSERT_EQ(m->registrations().size(), 47u);
  EXPECT_STREQ(m->registrations()[0].label, "ARTCOMP");
  EXPECT_EQ(m->registrations()[35].layoutNumber, 16);  // RESA
}

TEST_F(TableManagersTest, DeletingAReservationCascadesToItsDependents) {
  m->init();
  auto* resa = m->relations("RESA");
  ASSERT_TRUE(resa->open());  // opens its related tables too
  t->RESA.rec.NUM_RESA = 12;
  ASSERT_TRUE(t->RESA.add());
  for (int i = 0; i < 3; ++i) {
    t->PRESTATIONS.clearBuffer();
    t->PRESTATIONS.rec.NUM_RESA = 12;
    ASSERT_TRUE(t->PRESTATIONS.add());
  }
  t->ROOMING.clearBuffer();
  t->ROOMING.rec.NUM_RESA = 12;
  ASSERT_TRUE(t->ROOMING.add());
  t->PRE_REGL.clearBuffer();
  t->PRE_REGL.rec.NUM_RESA = 12;
  ASSERT_TRUE(t->PRE_REGL.add());
  // A change of number is carried to the children.
  t->RESA.rec.NUM_RESA = 12;
  ASSERT_TRUE(t->RESA.get(t->RESA.key("KeyNUM_RESA")));
  t->RESA.rec.NUM_RESA = 13;
  ASSERT_TRUE(resa->update());
  t->PRESTATIONS.rec.NUM_RESA = 13;
  EXPECT_TRUE(t->PRESTATIONS.get(t->PRESTATIONS.key("KeyRESA")));
  // Deleting it deletes its charge lines, rooming lines and payments.
  ASSERT_TRUE(t->RESA.get(t->RESA.key("KeyNUM_RESA")));
  ASSERT_TRUE(resa->remove());
  EXPECT_EQ(t->PRESTATIONS.records(), 0);
  EXPECT_EQ(t->ROOMING.records(), 0);
  EXPECT_EQ(t->PRE_REGL.records(), 0);
  resa->close();
  m->kill();
}

TEST_F(TableManagersTest, ClientsAreNumberedAndMissingCompanionFileIsReported) {
  m->init();
  auto* clients = m->files("CLIENTS");
  ASSERT_TRUE(clients->open());
  for (int i = 0; i < 2; ++i) {
    t->CLIENTS.clearBuffer();
    t->CLIENTS.rec.NOM_CLI = "Dupont";
    ASSERT_TRUE(clients->insert());
  }
  EXPECT_EQ(t->CLIENTS.rec.NUM_CLI, 2);
  clients->close();
  // MAGASIN is never created: its absence takes the open-failure message.
  EXPECT_FALSE(m->files("MAGASIN")->open());
  ASSERT_EQ(sink.seen.size(), 1u);
  EXPECT_EQ(sink.seen[0].first, platform::tables::kMsgFileAccess);
  EXPECT_FALSE(fs::exists(dir / "gestion" / "Magasin.tps"));
  m->kill();
}
