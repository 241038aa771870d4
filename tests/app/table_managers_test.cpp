/*
 * Exercises the table managers on real files in a temporary folder, from their creation by init to
 * their release by kill. Rows are prepared directly through the tables, while the operations under
 * test go through the file and relation managers, so the effect of a manager can be told from that
 * of a plain table call. Open failures arrive in a recording sink. The managers work on the tables
 * and the tables on the file registry, which fixes the order of setting up and tearing down.
 */
#include "data/table_managers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"

namespace fs = std::filesystem;
using platform::core::Err;

namespace {

// Keeps each reported message number with its file, in order of arrival, so that a test can check
// both the number of reports and their content.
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

  // Clears what an interrupted run with the same process id may have left, then builds from the
  // bottom up: registry, file names, managers.
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "gestion");
    files = std::make_unique<platform::tables::FileRegistry>(
        platform::tables::FileRegistryOptions{.baseFolder = dir.string(), .kdfCost = 0});
    files->setOwnerPassword("proprio8");
    t = std::make_unique<data::Tables>(*files);
    // The folder ends in a backslash because building a file name adds no separator. The empty
    // third folder makes tables such as RESA fall back to the current folder, here the temporary
    // one.
    data::TableFolders folders{(dir / "gestion").string() + "\\", "", ""};
    t->setFileNames(data::buildFileNames(folders, dir.string()));
    m = std::make_unique<data::TableManagers>(*t, &sink);
  }
  void TearDown() override {
    // Released in the reverse order of construction, since the managers hold on to the tables and
    // the tables to the registry. The folder goes last, once nothing uses its files.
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
  // Before init a lookup by label gives null, and after kill it does so again, so callers must not
  // keep these pointers past kill.
  EXPECT_EQ(m->relations("RESA"), nullptr);
  m->init();
  for (const auto* d : data::catalogue()) {
    ASSERT_NE(m->relations(d->label), nullptr) << d->label;
    ASSERT_NE(m->files(d->label), nullptr) << d->label;
  }
  EXPECT_FALSE(m->files("MAGASIN")->create());
  EXPECT_EQ(m->files("CAISSEH")->name(), "CAISSEH");
  // An alias has a relation manager of its own that points back to the one of its primary table.
  EXPECT_EQ(m->relations("RESA2")->aliasOf(), m->relations("RESA"));
  EXPECT_EQ(m->relations("RESA")->relations().size(), 6u);
  EXPECT_FALSE(fs::exists(dir / "RESA.tps"));  // no file is opened by the managers' start
  m->kill();
  EXPECT_EQ(m->files("RESA"), nullptr);
  // Registration is asked for after kill on purpose: the list of layouts does not depend on the
  // managers being alive.
  m->registerLayouts();
  ASSERT_EQ(m->registrations().size(), 47u);
  EXPECT_STREQ(m->registrations()[0].label, "ARTCOMP");
  EXPECT_EQ(m->registrations()[35].layoutNumber, 17);  // RESA
}

TEST_F(TableManagersTest, DeletingAReservationCascadesToItsDependents) {
  m->init();
  auto* resa = m->relations("RESA");
  ASSERT_TRUE(resa->open());  // opens its related tables too
  t->RESA.rec.NUM_RESA = 12;
  ASSERT_TRUE(t->RESA.add());
  for (int i = 0; i < 3; ++i) {
    // Without clearing, values of the row added before would be carried into the next one.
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
  ASSERT_TRUE(t->RESA.get(t->RESA.KeyNUM_RESA));
  t->RESA.rec.NUM_RESA = 13;
  // The row was read as 12 and is saved as 13. Finding a charge line under 13 through KeyRESA then
  // shows that the update rewrote the link in the children.
  ASSERT_TRUE(resa->update());
  t->PRESTATIONS.rec.NUM_RESA = 13;
  EXPECT_TRUE(t->PRESTATIONS.get(t->PRESTATIONS.KeyRESA));
  // Deleting it deletes its charge lines, rooming lines and payments.
  ASSERT_TRUE(t->RESA.get(t->RESA.KeyNUM_RESA));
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
    // Inserted through the file manager, which numbers the client: the test never sets NUM_CLI,
    // yet the second row ends up with 2.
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

namespace {

namespace access = platform::tables::access;
using platform::tables::FieldType;

// Gives a row distinct values in every field (so that no unique key meets a duplicate), then
// the link value in its link fields.
void fillRow(platform::tables::Table& t, int row, const std::vector<std::string>& linkFields) {
  // Row 0 gets "r0" and 1, row 1 gets "r1" and 2, and so on. Memos stay as cleared.
  t.clearBuffer();
  for (const auto& f : t.layout().fields) {
    if (f.type == FieldType::String) access::setText(t.buffer(), f, "r" + std::to_string(row));
    else if (f.type != FieldType::Memo) access::setInteger(t.buffer(), f, row + 1);
  }
  // Link fields are overwritten last with "L7" or 7, so that parent and child agree on them
  // whatever their row numbers.
  for (const auto& name : linkFields) {
    const auto& f = t.layout().field(name);
    if (f.type == FieldType::String) access::setText(t.buffer(), f, "L7");
    else access::setInteger(t.buffer(), f, 7);
  }
}

}  // namespace

// Every declared relation through the managers: a cascade deletes the linked rows, a lookup
// deletes nothing on either side.
TEST_F(TableManagersTest, EveryRelationDeletesAsDeclared) {
  m->init();
  for (const auto& r : data::relations()) {
    auto& parent = *t->find(r.parent);
    auto& child = *t->find(r.child);
    std::vector<std::string> parentLinks, childLinks;
    for (const auto& l : r.links) {
      parentLinks.push_back(l.parentField);
      childLinks.push_back(l.childField);
    }
    ASSERT_TRUE(m->relations(r.parent)->open()) << r.parent;
    ASSERT_TRUE(m->relations(r.child)->open()) << r.child;
    // An earlier relation may have left rows in either table. They are removed through the tables
    // themselves, not the managers, so no cascade takes part in the cleaning.
    for (auto* table : {&parent, &child}) {
      table->setStart(-1);
      while (table->next()) table->remove();
    }
    const bool cascade = r.onDelete == platform::tables::RelationMode::Cascade;
    fillRow(parent, 0, parentLinks);
    ASSERT_TRUE(parent.add()) << r.parent << platform::core::errorText();
    // A cascade's child has two linked rows; a looked-up table has the one row referred to.
    const int rows = cascade ? 2 : 1;
    for (int row = 1; row <= rows; ++row) {
      fillRow(child, row, childLinks);
      ASSERT_TRUE(child.add()) << r.child << platform::core::errorText();
    }
    // Deleting the parent's row.
    parent.setStart(-1);
    // The manager removes the current row, so the parent's only row has to be read first.
    ASSERT_TRUE(parent.next());
    ASSERT_TRUE(m->relations(r.parent)->remove()) << r.parent << platform::core::errorText();
    EXPECT_EQ(child.records(), cascade ? 0 : 1) << r.parent << " -> " << r.child;
    if (!cascade) {
      // A lookup: deleting the looked-up row leaves the rows that refer to it.
      fillRow(parent, 0, parentLinks);
      // The same values can be added again because the first parent row was just deleted, so no
      // unique key meets a duplicate.
      ASSERT_TRUE(parent.add());
      child.setStart(-1);
      ASSERT_TRUE(child.next());
      ASSERT_TRUE(m->relations(r.child)->remove()) << r.child;
      EXPECT_EQ(parent.records(), 1) << r.child << " must not delete " << r.parent;
    }
    m->relations(r.child)->close();
    m->relations(r.parent)->close();
  }
  m->kill();
}

TEST_F(TableManagersTest, AnAliasHasItsOwnBufferAndPosition) {
  m->init();
  ASSERT_TRUE(m->relations("RESA")->open());
  for (uint32_t n : {1u, 2u}) {
    t->RESA.clearBuffer();
    t->RESA.rec.NUM_RESA = n;
    ASSERT_TRUE(t->RESA.add());
  }
  ASSERT_TRUE(m->files("RESA2")->open());
  t->RESA.setStart(t->RESA.KeyNUM_RESA);
  ASSERT_TRUE(t->RESA.next());
  t->RESA2.setStart(t->RESA2.KeyNUM_RESA);
  ASSERT_TRUE(t->RESA2.next());
  // The alias steps on to the second reservation while the primary table stays on the first.
  ASSERT_TRUE(t->RESA2.next());
  EXPECT_EQ(t->RESA.rec.NUM_RESA, 1u);
  EXPECT_EQ(t->RESA2.rec.NUM_RESA, 2u);
  m->files("RESA2")->close();
  EXPECT_TRUE(t->RESA.isOpen());  // closing the alias leaves the primary open
  // The primary goes on from its own position, from 1 to 2, as if the alias had never moved.
  ASSERT_TRUE(t->RESA.next());
  EXPECT_EQ(t->RESA.rec.NUM_RESA, 2u);
  m->relations("RESA")->close();
  m->kill();
}
