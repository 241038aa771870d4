// File and relation managers, cascades and framed changes over several files.

#include "platform/tables/managers.h"

#include <gmock/gmock.h>

#include <thread>

#include "platform/tables/buffers.h"
#include "platform/tables/report_once.h"
#include "platform/tables/transaction.h"
#include "test_support.h"

using namespace platform::tables;
using platform::core::Err;

namespace tabletest {
namespace {

struct Sink : ErrorSink {
  struct Report {
    int msg;
    std::string file;
    int code;
  };
  std::vector<Report> reports;
  void fileError(int msgNo, std::string_view file) override {
    reports.push_back({msgNo, std::string(file), platform::core::errorNumber()});
  }
};

// PARENT with its lines in CHILDA and CHILDB, as the catalogue declares such relations.
class ManagersTest : public TablesTest {
 protected:
  ManagersTest() {
    pr.addRelation(ar, RelationDecl{"PARENT",
                                    "CHILDA",
                                    RelationMode::Cascade,
                                    RelationMode::Cascade,
                                    "KeyPARENT",
                                    {{"NUM", "NUM_PARENT"}}});
    pr.addRelation(br, RelationMode::Cascade, RelationMode::Cascade, 0, {{0, 0}});
    ar.addRelationBack(pr);
    br.addRelationBack(pr);
  }
  void family(unsigned num, int lines) {
    p.clearBuffer();
    p->NUM = num;
    p->NAME = "parent";
    ASSERT_TRUE(p.add());
    for (Child* c : {&a, &b})
      for (int i = 1; i <= lines; ++i) {
        c->clearBuffer();
        (*c)->NUM_PARENT = static_cast<int>(num);
        (*c)->LINE = i;
        ASSERT_TRUE(c->add());
      }
  }
  std::vector<int> parentsOf(Child& c) {
    std::vector<int> out;
    for (Table& r : walk(c, 0)) out.push_back(static_cast<Child&>(r)->NUM_PARENT);
    return out;
  }
  bool fetchParent(unsigned num) {
    p->NUM = num;
    return pf.fetch(0);
  }

  Sink sink;
  Parent p{kParent, reg};
  Child a{kChildA, reg}, b{kChildB, reg};
  TableFileManager pf{p, &sink}, af{a, &sink}, bf{b, &sink};
  TableRelationManager pr{pf}, ar{af}, br{bf};
};

TEST_F(ManagersTest, RelationOpenOpensRelatedTablesAndCountsPerThread) {
  ASSERT_TRUE(ar.open());  // a child opens its parent and, through it, the other child
  EXPECT_TRUE(p.isOpen() && a.isOpen() && b.isOpen());
  family(1, 2);
  family(2, 1);

  // A procedure further up stands on parent 1; a nested open keeps that for it.
  ASSERT_TRUE(fetchParent(1));
  ASSERT_TRUE(pf.open());
  EXPECT_EQ(pf.opens(), 2);
  ASSERT_TRUE(fetchParent(2));
  pf.close();
  EXPECT_EQ(p->NUM, 1u);
  EXPECT_EQ(p.position(), 1);
  EXPECT_TRUE(pf.ensureOpen());
  EXPECT_EQ(pf.opens(), 1);

  // Another thread counts its own opens; the file closes at the last close of all.
  std::thread([&] {
    EXPECT_EQ(pf.opens(), 0);
    EXPECT_TRUE(pf.open());
    pf.close();
  }).join();
  EXPECT_TRUE(p.isOpen());
  ar.close();
  EXPECT_FALSE(p.isOpen() || a.isOpen() || b.isOpen());
  EXPECT_TRUE(sink.reports.empty());
}

TEST_F(ManagersTest, FetchInsertAndTheReportedErrors) {
  EXPECT_FALSE(fetchParent(1));
  ASSERT_EQ(sink.reports.size(), 1u);
  EXPECT_EQ(sink.reports[0].msg, kMsgFileUsage);
  EXPECT_EQ(sink.reports[0].file, "PARENT.tps");

  ASSERT_TRUE(pf.open());
  pf.setAutoNumberKey(0);
  p->NAME = "premier";
  ASSERT_TRUE(pf.insert());
  EXPECT_EQ(p->NUM, 1u);
  p->NUM = 41;
  ASSERT_TRUE(p.add());
  p->NAME = "suivant";
  ASSERT_TRUE(pf.insert());  // highest + 1
  EXPECT_EQ(p->NUM, 42u);

  // A silent fetch that fails clears the buffer and keeps the error code.
  p->NAME = "reste";
  EXPECT_FALSE(fetchParent(7));
  EXPECT_EQ(err(), 35);
  EXPECT_TRUE(p->NAME.empty());
  EXPECT_EQ(p->NUM, 0u);
  ASSERT_TRUE(fetchParent(42));
  EXPECT_EQ(p->NAME.str(), "suivant");

  // Opens that fail are reported with the name in messages.
  TableOf<ItemRecord> missing(kItem, reg);
  TableFileManager mf(missing, &sink);
  mf.setCreate(false);
  mf.setMessageName("ITEMS");
  EXPECT_FALSE(mf.open());
  missing.setFileName("C:\\ABSENT\\ITEM.tps");
  mf.setCreate(true);
  EXPECT_FALSE(mf.open());
  ASSERT_EQ(sink.reports.size(), 3u);
  EXPECT_EQ(sink.reports[1].msg, kMsgFileAccess);
  EXPECT_EQ(sink.reports[1].file, "ITEMS");
  EXPECT_EQ(sink.reports[1].code, 2);
  EXPECT_EQ(sink.reports[2].msg, kMsgFileCreation);
  EXPECT_EQ(sink.reports[2].code, 3);

  // A name built the Windows way is told as the path it reaches on this machine.
  TableOf<ItemRecord> other(kItem, reg);
  TableFileManager of(other, &sink);
  other.setFileName(file("absent") + "\\ITEM.tps");
  EXPECT_FALSE(of.open());
  ASSERT_EQ(sink.reports.size(), 4u);
  EXPECT_EQ(sink.reports[3].file, file("absent") + "/ITEM.tps");
  EXPECT_EQ(sink.reports[3].file.find('\\'), std::string::npos);
}

// A missing file opened through two declarations by one procedure is told once; the next
// procedure that cannot open it tells it again.
TEST_F(ManagersTest, AFailedOpenIsToldOncePerFileWhileOneProcedureOpens) {
  TableOf<ItemRecord> first(kItem, reg), alias(kItem, reg);
  TableFileManager ff(first, &sink), af2(alias, &sink);
  for (TableFileManager* m : {&ff, &af2}) {
    m->setCreate(false);
    m->setMessageName("ITEMS");
  }
  {
    const ReportOncePerFile once;
    EXPECT_FALSE(ff.open());
    {
      const ReportOncePerFile nested;  // a rule's own opening inside the procedure's
      EXPECT_FALSE(af2.open());
    }
    EXPECT_FALSE(af2.open());
  }
  ASSERT_EQ(sink.reports.size(), 1u);
  EXPECT_EQ(sink.reports[0].msg, kMsgFileAccess);
  EXPECT_EQ(sink.reports[0].file, "ITEMS");
  EXPECT_FALSE(ff.open());
  EXPECT_EQ(sink.reports.size(), 2u);
}

TEST_F(ManagersTest, CascadeChangeAndDeleteReachEveryChild) {
  ASSERT_TRUE(pr.open());
  family(1, 3);
  family(2, 2);
  ASSERT_TRUE(fetchParent(1));
  p->NUM = 10;
  ASSERT_TRUE(pr.update());
  EXPECT_EQ(parentsOf(a), (std::vector<int>{2, 2, 10, 10, 10}));
  EXPECT_EQ(parentsOf(b), (std::vector<int>{2, 2, 10, 10, 10}));
  // A change that leaves the links alone touches no child.
  p->NAME = "renommé";
  ASSERT_TRUE(pr.update());

  ASSERT_TRUE(fetchParent(2));
  ASSERT_TRUE(pr.remove());
  EXPECT_EQ(parentsOf(a), (std::vector<int>{10, 10, 10}));
  EXPECT_EQ(parentsOf(b), (std::vector<int>{10, 10, 10}));
  EXPECT_EQ(p.records(), 1);

  // Looking up: a child's buffer names its parent.
  a.setStart(0);
  ASSERT_TRUE(a.next());
  p.clearBuffer();
  TableRelationManager lookupHolder(af);
  lookupHolder.addRelation(pr, RelationMode::None, RelationMode::None, 0, {{0, 0}});
  ASSERT_TRUE(lookupHolder.lookup(pr));
  EXPECT_EQ(p->NAME.str(), "renommé");
}

TEST_F(ManagersTest, CascadeIsAllOrNothing) {
  ASSERT_TRUE(pr.open());
  family(1, 3);
  family(2, 3);
  // Renumbering parent 2 to 1 would give its lines the key of parent 1's: nothing changes.
  ASSERT_TRUE(fetchParent(1));
  ASSERT_TRUE(p.remove());  // its lines stay behind
  p.clearBuffer();
  p->NUM = 2;
  ASSERT_TRUE(pf.fetch(0));
  p->NUM = 1;
  EXPECT_FALSE(pr.update());
  EXPECT_EQ(err(), 40);
  EXPECT_EQ(parentsOf(a), (std::vector<int>{1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(parentsOf(b), (std::vector<int>{1, 1, 1, 2, 2, 2}));
  EXPECT_TRUE(fetchParent(2));
  EXPECT_TRUE(sink.reports.empty());

  // When the transaction cannot start (another station writes CHILDB), nothing is changed and
  // notice 21 is reported.
  FileRegistry other(testOptions(dir));
  Child station(kChildB, other);
  ASSERT_TRUE(station.open());
  station.stream();
  station->NUM_PARENT = 99;
  ASSERT_TRUE(station.add());
  ASSERT_TRUE(fetchParent(2));
  p->NUM = 3;
  EXPECT_FALSE(pr.update());
  ASSERT_EQ(sink.reports.size(), 1u);
  EXPECT_EQ(sink.reports[0].msg, kMsgTransactionCancelled);
  EXPECT_EQ(sink.reports[0].code, static_cast<int>(Err::Busy));
  station.flush();
  EXPECT_TRUE(fetchParent(2));
  EXPECT_EQ(parentsOf(a), (std::vector<int>{1, 1, 1, 2, 2, 2}));
}

TEST_F(ManagersTest, FramedChangeOverSeveralFilesCommitsOrRollsBackTogether) {
  ASSERT_TRUE(pr.open());
  Child alias(kChildA, reg);
  ASSERT_TRUE(alias.open());
  {
    Transaction tx({&p, &a, &b});
    ASSERT_TRUE(tx.started());
    family(5, 1);
    // Everything of this process reading those files goes through the change.
    alias->NUM_PARENT = 5;
    alias->LINE = 1;
    EXPECT_TRUE(alias.get(0));
    {
      Transaction inner({&a});  // nested: a savepoint
      ASSERT_TRUE(inner.started());
      a->NUM_PARENT = 6;
      ASSERT_TRUE(a.add());
      inner.rollback();
    }
    EXPECT_EQ(a.records(), 1);
    tx.rollback();
  }
  EXPECT_EQ(p.records() + a.records() + b.records(), 0);
  {
    Transaction tx({&p, &a, &b});
    ASSERT_TRUE(tx.started());
    family(5, 2);
    ASSERT_TRUE(tx.commit());
  }
  EXPECT_EQ(p.records() + a.records() + b.records(), 5);
  // Left without a decision, a change is rolled back.
  {
    Transaction tx({&a});
    ASSERT_TRUE(tx.started());
    a->NUM_PARENT = 7;
    ASSERT_TRUE(a.add());
  }
  EXPECT_EQ(a.records(), 2);
}

TEST_F(ManagersTest, ExclusiveRebuildNeverAddsToATableThatWasNotEmptied) {
  ASSERT_TRUE(pf.open());
  family(1, 0);
  family(2, 0);
  FileRegistry other(testOptions(dir));
  Parent station(kParent, other);
  ASSERT_TRUE(station.open());
  EXPECT_FALSE(pf.emptyExclusive());
  EXPECT_EQ(err(), 5);
  EXPECT_TRUE(p.isOpen());  // open shared again, as before
  EXPECT_EQ(p.records(), 2);
  station.close();
  // An alias of the same process does not stand in the way.
  Parent alias(kParent, reg);
  ASSERT_TRUE(alias.open());
  ASSERT_TRUE(pf.emptyExclusive());
  EXPECT_EQ(p.records(), 0);
  EXPECT_FALSE(p.isExclusive());
}

}  // namespace
}  // namespace tabletest
