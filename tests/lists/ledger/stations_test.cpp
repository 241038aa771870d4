// The ledger built by real processes on one folder: two stations building at once, one building
// while the other reads the ledger, and a station killed at random moments of its builds.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "lists/ledger/ledger.h"
#include "lists/ledger/ledger_hotel.h"

namespace ledger_test {
namespace {

namespace fs = std::filesystem;

// Runs the station program as a child process and talks to it over two pipes. The caller reads
// "ready" with line(), calls go(), then either reads rest() and calls wait(), or calls kill().
// Both of those reap the child and set pid_ to -1, so the destructor kills only a child that has
// not been reaped yet.
class Station {
 public:
  Station(const fs::path& folder, const char* mode, int times) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      const std::string n = std::to_string(times);
      execl(LEDGER_STATION, LEDGER_STATION, folder.c_str(), mode, n.c_str(), static_cast<char*>(nullptr));
      // Reached only when execl fails. The child's end of the pipe then closes and line() returns
      // "" in place of "ready".
      _exit(127);
    }
    // The parent gives up the child's ends. While it still held out[1], read() would never report
    // the end of the output after the child's death.
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Station() {
    if (pid_ > 0) kill();
    close(in_);
    close(out_);
  }
  // Reads byte by byte so that nothing after the newline is lost to the next call. The timeout
  // applies to each byte, not to the line. A blank line, the end of the output and a silent
  // station with nothing pending all give "".
  std::string line(int timeoutMs = 120000) {
    std::string l;
    pollfd p{out_, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0) {
      char c;
      if (read(out_, &c, 1) != 1 || c == '\n') return l;
      l += c;
    }
    return l;
  }
  // Every line up to "done" (or the end of its output).
  std::vector<std::string> rest() {
    std::vector<std::string> lines;
    for (std::string l = line(); !l.empty() && l != "done"; l = line()) lines.push_back(l);
    return lines;
  }
  void go() { ASSERT_EQ(write(in_, "go\n", 3), 3); }
  void kill() {
    ::kill(pid_, SIGKILL);
    // Waits until the process is really gone, so that the next reader of the folder does not
    // overlap with it.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
};

struct Folder {
  fs::path dir = fs::temp_directory_path() / ("ledger_stations_" + std::to_string(getpid()));
  Folder() {
    LedgerHotel h(dir, true);
    h.reference();
    h.smallMonth();
    h.busyMonth(400, 2026, 12, 100);
    // Puts a whole ledger on file first, so whole() finds its 31 totals rows even if a station
    // dies before finishing any build.
    EXPECT_TRUE(lists::ledger::CALCUL_MAIN_COURANTE(h.t(), day(2026, 12, 1)).ok);
  }
  ~Folder() { fs::remove_all(dir); }
  // The ledger on file: one whole month, November's or December's.
  std::string whole() {
    LedgerHotel h(dir, false);
    const auto rows = h.ledger();
    int totals = 0;
    for (const auto& r : rows) totals += r.JOUR == lists::ledger::kTotalsDay;
    if (totals != 30 && totals != 31) return std::to_string(totals) + " totals rows";
    return ledgerFaults(rows, totals);
  }
};

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

}  // namespace

TEST(LedgerStations, TwoBuildAtOnceAndAReaderNeverSeesAHalfBuiltLedger) {
  Folder f;
  Station a(f.dir, "build", 6), b(f.dir, "build", 6), reader(f.dir, "read", 300);
  for (Station* s : {&a, &b, &reader}) ASSERT_EQ(s->line(), "ready");
  for (Station* s : {&a, &b, &reader}) s->go();
  // The outputs are drained in turn; meanwhile the other stations' lines wait in their pipes.
  const auto la = a.rest(), lb = b.rest(), lr = reader.rest();
  EXPECT_EQ(la.size(), 6u) << joined(la);
  EXPECT_EQ(lb.size(), 6u) << joined(lb);
  // A "failed" line also counts towards the six, so each line's prefix is checked too.
  for (const auto& l : la) EXPECT_EQ(l.rfind("built", 0), 0u) << l;
  for (const auto& l : lb) EXPECT_EQ(l.rfind("built", 0), 0u) << l;
  EXPECT_TRUE(lr.empty()) << joined(lr);
  EXPECT_EQ(a.wait(), 0);
  EXPECT_EQ(b.wait(), 0);
  EXPECT_EQ(reader.wait(), 0);
  EXPECT_EQ(f.whole(), "");
}

TEST(LedgerStations, AStationKilledInTheMiddleOfABuildLeavesTheOldLedgerWhole) {
  Folder f;
  std::mt19937 random(20261227);
  for (int round = 0; round < 8; ++round) {
    // The kill proves something only during a build, so the count has to outlast the longest
    // sleep, 600 ms. Each round starts from the folder as the previous kill left it.
    Station s(f.dir, "build", 1000);
    ASSERT_EQ(s.line(), "ready");
    s.go();
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 600)(random)));
    s.kill();
    EXPECT_EQ(f.whole(), "") << "round " << round;
  }
}

}  // namespace ledger_test
