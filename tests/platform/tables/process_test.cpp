// Two stations as two real processes on one folder.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

#include "platform/tables/buffers.h"
#include "platform/tables/managers.h"
#include "platform/tables/transaction.h"
#include "test_support.h"

using namespace platform::tables;

namespace tabletest {
namespace {

// The helper program on this folder, with a pipe to its stdin and from its stdout.
class Station {
 public:
  explicit Station(std::vector<std::string> args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::vector<char*> argv{const_cast<char*>(TABLES_HELPER)};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(TABLES_HELPER, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Station() {
    if (pid_ > 0) kill();
    if (out_ >= 0) close(out_);
  }
  // The error number the helper reports once it stands where asked; -1 when it does not.
  int ready(int timeoutMs = 20000) {
    std::string line;
    pollfd p{out_, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0) {
      char c;
      if (read(out_, &c, 1) != 1) return -1;
      if (c == '\n') return line.rfind("ready ", 0) == 0 ? std::atoi(line.c_str() + 6) : -1;
      line += c;
    }
    return -1;
  }
  // Lets it end on its own (stdin closed).
  void release() {
    if (in_ >= 0) close(in_);
    in_ = -1;
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    if (in_ >= 0) close(in_);
    in_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
};

class ProcessTest : public TablesTest {};

TEST_F(ProcessTest, ExclusiveOpenIsRefusedWhileAnotherProcessHasTheFile) {
  Item t(kItem, reg);
  {
    Station s({"hold", dir, "shared"});
    ASSERT_EQ(s.ready(), 0);
    EXPECT_FALSE(t.open(Access::Exclusive));
    EXPECT_EQ(err(), 5);
    ASSERT_TRUE(t.open(Access::Shared));
    t.close();
    s.release();
  }
  ASSERT_TRUE(t.open(Access::Exclusive));
  t.close();
  {
    Station s({"hold", dir, "exclusive"});
    ASSERT_EQ(s.ready(), 0);
    EXPECT_FALSE(t.open(Access::Shared));
    EXPECT_EQ(err(), 5);
    s.kill();  // its locks die with it
  }
  EXPECT_TRUE(t.open(Access::Shared));
}

// A station stopped at any moment of a file's creation leaves no file, or a whole one, at the
// file's name: an open never finds a creation in progress there (an empty file is damaged).
TEST_F(ProcessTest, AStationStoppedWhileCreatingAFileLeavesNoneOrAWholeOne) {
  Item t(kItem, reg);
  // How long a station takes to start and create the file on this machine now: the stops are
  // spread over that time.
  auto began = std::chrono::steady_clock::now();
  {
    Station s({"hold", dir, "shared"});
    ASSERT_EQ(s.ready(), 0);
    s.kill();
  }
  const auto full = std::chrono::steady_clock::now() - began;
  for (int i = 0; i < 40; ++i) {
    std::filesystem::remove(file("ITEM.tps"));
    {
      Station s({"hold", dir, "shared"});
      std::this_thread::sleep_for(full * i / 36);
      s.kill();
    }
    if (!std::filesystem::exists(file("ITEM.tps"))) continue;
    ASSERT_TRUE(t.open(Access::Shared)) << "try " << i << ": " << platform::core::errorText();
    EXPECT_EQ(t.records(), 0);
    t.close();
  }
  // The next creation clears what a stopped one left aside.
  std::filesystem::remove(file("ITEM.tps"));
  ASSERT_TRUE(t.open(Access::Shared));
  EXPECT_FALSE(std::filesystem::exists(file("ITEM.tps.creation")));
  t.close();

  // Four stations opening the missing file at once: one creates it, the others open it whole.
  std::filesystem::remove(file("ITEM.tps"));
  std::vector<std::unique_ptr<Station>> stations;
  for (int i = 0; i < 4; ++i)
    stations.push_back(std::make_unique<Station>(std::vector<std::string>{"hold", dir, "shared"}));
  for (auto& s : stations) EXPECT_EQ(s->ready(), 0);
  EXPECT_TRUE(t.open(Access::Shared));
}

TEST_F(ProcessTest, LockWithWaitAnswers32WhileAnotherProcessHoldsIt) {
  Item t(kItem, reg);
  ASSERT_TRUE(t.open());
  Station s({"lock", dir});
  ASSERT_EQ(s.ready(), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(t.lock(1));
  EXPECT_EQ(err(), 32);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  s.kill();
  EXPECT_TRUE(t.lock(1));
  t.unlock();
}

TEST_F(ProcessTest, DuplicateAddInAnotherProcessAnswers40) {
  Item t(kItem, reg);
  ASSERT_TRUE(t.open());
  t->NUM = 5;
  ASSERT_TRUE(t.add());
  Station dup({"add", dir, "5"});
  EXPECT_EQ(dup.ready(), 40);
  Station other({"add", dir, "6"});
  EXPECT_EQ(other.ready(), 0);
  EXPECT_EQ(t.records(), 2);
}

// Inside a read scope the reads see one state of the file: another station's write waits for the
// scope to end and is seen after it.
TEST_F(ProcessTest, ReadScopeSeesOneStateAndAnotherStationsWriteLandsAfterIt) {
  Item t(kItem, reg);
  ASSERT_TRUE(t.open());
  for (int n : {1, 2, 3}) {
    t->NUM = n;
    ASSERT_TRUE(t.add());
  }
  std::unique_ptr<Station> writer;
  {
    ReadScope scope(reg);
    ASSERT_EQ(t.records(), 3);
    writer = std::make_unique<Station>(std::vector<std::string>{"add", dir, "7"});
    EXPECT_EQ(writer->ready(400), -1) << "a write landed inside the read scope";
    EXPECT_EQ(t.records(), 3);
    t->NUM = 7;
    EXPECT_FALSE(t.get(kNum));
    int seen = 0;
    t.setStart(kNum);
    while (t.next()) ++seen;
    EXPECT_EQ(seen, 3);
  }
  EXPECT_EQ(writer->ready(), 0);
  EXPECT_EQ(t.records(), 4);
  t->NUM = 7;
  EXPECT_TRUE(t.get(kNum));
}

// Writes of every kind inside a read scope: each ends the file's read transaction first, is on
// disk for another station at once, and the scope's later reads see it.
TEST_F(ProcessTest, WritesInsideAReadScopeReachAnotherStationAtOnce) {
  Item t(kItem, reg), alias(kItem2, reg);
  ASSERT_TRUE(t.open() && alias.open());
  t->NUM = 1;
  ASSERT_TRUE(t.add());
  ReadScope scope(reg);
  ReadScope nested(reg);
  auto seenElsewhere = [&](int num) { return Station({"has", dir, std::to_string(num)}).ready(); };

  ASSERT_EQ(t.records(), 1);  // takes the read transaction
  t->NUM = 2;
  ASSERT_TRUE(t.add());
  EXPECT_EQ(seenElsewhere(2), 0);

  alias->NUM = 2;
  ASSERT_TRUE(alias.get(kNum));
  alias->NUM = 3;
  ASSERT_TRUE(alias.put());
  EXPECT_EQ(seenElsewhere(3), 0);
  EXPECT_NE(seenElsewhere(2), 0);

  t->NUM = 1;
  ASSERT_TRUE(t.get(kNum));
  t.stream();
  t->NUM = 4;
  ASSERT_TRUE(t.add());
  ASSERT_TRUE(t.flush());
  EXPECT_EQ(seenElsewhere(4), 0);

  // A framed change over one file runs on the file's own connection, over two files on one of
  // its own: either way the read transactions of the files end before it.
  ASSERT_EQ(t.records(), 3);
  {
    Transaction tx({&t});
    ASSERT_TRUE(tx.started());
    ASSERT_TRUE(tx.commit());
  }
  Parent parent(kParent, reg);
  ASSERT_TRUE(parent.open());
  ASSERT_EQ(t.records(), 3);
  ASSERT_EQ(parent.records(), 0);
  {
    Transaction tx({&t, &parent});
    ASSERT_TRUE(tx.started());
    t->NUM = 5;
    ASSERT_TRUE(t.add());
    parent->NUM = 1;
    ASSERT_TRUE(parent.add());
    ASSERT_TRUE(tx.commit());
  }
  EXPECT_EQ(seenElsewhere(5), 0);
  EXPECT_EQ(parent.records(), 1);

  ASSERT_EQ(t.records(), 4);
  ASSERT_TRUE(t.lock(0));
  t->NUM = 6;
  ASSERT_TRUE(t.add());
  t.unlock();
  EXPECT_EQ(seenElsewhere(6), 0);

  t->NUM = 4;
  ASSERT_TRUE(t.get(kNum));
  ASSERT_TRUE(t.remove());
  EXPECT_NE(seenElsewhere(4), 0);
  EXPECT_EQ(t.records(), 4);
}

TEST_F(ProcessTest, ProcessKilledInACascadeLeavesTheChildrenAllChangedOrAllUnchanged) {
  constexpr int kLines = 1500;
  {
    Parent p(kParent, reg);
    Child a(kChildA, reg), b(kChildB, reg);
    ASSERT_TRUE(p.open() && a.open() && b.open());
    p->NUM = 1;
    ASSERT_TRUE(p.add());
    for (Child* c : {&a, &b}) {
      c->stream();
      for (int i = 1; i <= kLines; ++i) {
        (*c)->NUM_PARENT = 1;
        (*c)->LINE = i;
        ASSERT_TRUE(c->add());
      }
      ASSERT_TRUE(c->flush());
    }
  }
  int midTransaction = 0;
  for (int delayMs : {15, 40, 75, 120, 200, 333}) {
    Station s({"cascade", dir});
    ASSERT_EQ(s.ready(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    s.kill();
    for (const char* j : {"PARENT.tps-journal", "CHILDA.tps-journal", "CHILDB.tps-journal"})
      if (std::filesystem::exists(file(j))) ++midTransaction;

    Parent p(kParent, reg);
    Child a(kChildA, reg), b(kChildB, reg);
    ASSERT_TRUE(p.open() && a.open() && b.open());
    p.setStart(0);
    ASSERT_TRUE(p.next());
    for (Child* c : {&a, &b}) {
      int n = 0;
      for (Table& r : walk(*c, -1)) {
        ++n;
        ASSERT_EQ(static_cast<Child&>(r)->NUM_PARENT, static_cast<int>(p->NUM))
            << "after " << delayMs << " ms";
      }
      EXPECT_EQ(n, kLines);
    }
  }
  EXPECT_GT(midTransaction, 0) << "no kill landed inside a cascade";
}

// Station A holds record 3, the highest; station B deletes it and adds another: the new record
// gets a number of its own, and A's watched update of its stale copy is refused as a change.
TEST_F(ProcessTest, ARecordDeletedAndReplacedElsewhereIsNeverOverwritten) {
  Item t(kItem, reg);
  TableFileManager files(t);
  TableRelationManager relations(files);
  ASSERT_TRUE(relations.open());
  for (int n : {1, 2, 3}) {
    t->NUM = n;
    ASSERT_TRUE(t.add());
  }
  t->NUM = 3;
  ASSERT_TRUE(t.get(kNum));
  ASSERT_EQ(t.position(), 3);
  EXPECT_EQ(Station({"replace", dir, "3", "9"}).ready(), 0);

  t->NAME = "changé sur le poste A";
  EXPECT_FALSE(relations.update(true));
  EXPECT_EQ(err(), 89);
  Item check(kItem, reg);
  ASSERT_TRUE(check.open());
  check->NUM = 9;
  ASSERT_TRUE(check.get(kNum));
  EXPECT_EQ(check.position(), 4);
  EXPECT_TRUE(check->NAME.empty());
  EXPECT_FALSE(check.getPosition(3));
}

// The commit that unlock() makes fails while another station reads: the failure is the
// caller's to see, nothing is lost, and the stream's flush commits every record once the
// reader is gone.
TEST_F(ProcessTest, UnlockWhoseCommitFailsReportsItAndTheFlushKeepsEveryRecord) {
  auto o = testOptions(dir);
  o.busyTimeoutMs = 150;
  FileRegistry quick(o);
  Item t(kItem, quick);
  ASSERT_TRUE(t.open());
  Station reader({"read", dir});
  ASSERT_EQ(reader.ready(), 0);

  t.stream();
  ASSERT_TRUE(t.lock(0));
  for (int n = 1; n <= 5; ++n) {
    t->NUM = n;
    ASSERT_TRUE(t.add());
  }
  EXPECT_FALSE(t.unlock());
  EXPECT_EQ(err(), 50);
  EXPECT_NE(platform::core::errorText().find("Fichier occupé par un autre poste"), std::string::npos)
      << platform::core::errorText();
  reader.release();
  EXPECT_TRUE(t.flush()) << platform::core::errorText();
  EXPECT_EQ(t.records(), 5);
  EXPECT_EQ(Station({"has", dir, "5"}).ready(), 0);

  // Writes a failed commit did roll back are never reported as written.
  Station again({"read", dir});
  ASSERT_EQ(again.ready(), 0);
  t.stream();
  t->NUM = 6;
  ASSERT_TRUE(t.add());
  EXPECT_FALSE(t.flush());
  EXPECT_EQ(err(), 50);
  again.release();
  EXPECT_TRUE(t.flush());
  EXPECT_EQ(t.records(), 5);
}

// The owner password is wiped from the process's own environment block (what /proc shows) and
// neither it nor the name of its file reaches a program started afterwards.
TEST_F(ProcessTest, TheOwnerPasswordLeavesNoTraceInTheEnvironments) {
  std::string secretFile = file("owner-password");
  std::ofstream(secretFile) << "mot-de-passe-du-fichier\n";
  struct Case {
    const char* variable;
    std::string value;
    std::string secret;
  } cases[] = {
      {"HOTEL_OWNER_PASSWORD", "mot-de-passe-en-clair", "mot-de-passe-en-clair"},
      {"HOTEL_OWNER_PASSWORD_FILE", secretFile, "mot-de-passe-du-fichier"},
  };
  auto slurp = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (const auto& c : cases) {
    setenv(c.variable, c.value.c_str(), 1);
    Station s({"environ", dir, file("self.env"), file("child.env")});
    unsetenv(c.variable);
    ASSERT_EQ(s.ready(), 0) << c.variable;
    std::string self = slurp(file("self.env")), child = slurp(file("child.env"));
    EXPECT_NE(child.find("PATH="), std::string::npos) << "the child's environment was not read";
    EXPECT_EQ(self.find(c.secret), std::string::npos) << c.variable;
    EXPECT_EQ(child.find(c.secret), std::string::npos) << c.variable;
    EXPECT_EQ(child.find("HOTEL_OWNER_PASSWORD"), std::string::npos) << c.variable;
  }
}

}  // namespace
}  // namespace tabletest
