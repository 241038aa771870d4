// Two stations as two real processes on one folder.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/tables/buffers.h"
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
        ASSERT_EQ(static_cast<Child&>(r)->NUM_PARENT, static_cast<int>(p->NUM)) << "after " << delayMs << " ms";
      }
      EXPECT_EQ(n, kLines);
    }
  }
  EXPECT_GT(midTransaction, 0) << "no kill landed inside a cascade";
}

}  // namespace
}  // namespace tabletest
