// Transfers by real processes on one folder: two stations at once over overlapping periods,
// and a station killed at random moments of its run.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "lists/invoicing/case_hotel.h"

namespace invoicing_test {
namespace {

// The station program on a folder, with a pipe to its input and from its output.
class Station {
 public:
  // Starts the program with its standard input and output joined to two pipes. The parent closes
  // the ends the child uses; if it kept the write end of the output, line() would not see the end
  // when the program exits.
  Station(const std::string& folder, const char* first, const char* last) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      execl(TRANSFER_STATION, TRANSFER_STATION, folder.c_str(), first, last, static_cast<char*>(nullptr));
      // Reached only when execl() fails. The output then ends without a line, and wait() returns
      // 127.
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Station() {
    // Still set only if neither kill() nor wait() has run, as when an assertion leaves the test
    // early, so the process doesn't outlive the test.
    if (pid_ > 0) kill();
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
  }
  // The next line of its output ("" when it ended or took longer than the wait).
  std::string line(int timeoutMs = 120000) {
    std::string l;
    pollfd p{out_, POLLIN, 0};
    // The timeout applies to each wait for a byte, not to the whole line. Reading one byte at a
    // time leaves the following line in the pipe for the next call.
    while (poll(&p, 1, timeoutMs) > 0) {
      char c;
      if (read(out_, &c, 1) != 1) return l;
      if (c == '\n') return l;
      l += c;
    }
    return l;
  }
  void go() {
    const char text[] = "go\n";
    // Three bytes, leaving out the string's terminating zero.
    ASSERT_EQ(write(in_, text, 3), 3);
  }
  void kill() {
    ::kill(pid_, SIGKILL);
    // Waiting for the killed process means it has ended, and its files are closed, before the test
    // opens the folder.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // A process ended by a signal has no exit code and gives -1, which can't be mistaken for
    // success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
};

// Joins the faults so that comparing with "" prints them when a check fails.
std::string faults(const InvoicingHotel::Books& b) {
  std::string s;
  for (const auto& f : b.faults) s += f + "\n";
  return s;
}

TEST(TransferStations, TwoStationsOverlappingNeverTransferAStayTwice) {
  const auto dir = testFolder();
  {
    // The inner scope closes the hotel before the stations open the same folder.
    InvoicingHotel h(dir, true);
    h.reference();
    h.billedMonth(100);
  }
  // The periods share 10 to 20 June. By end date 70 stays fall in A's period and 65 in B's, 35 of
  // them in both, which makes the 100 expected below.
  Station a(dir.string(), "2026-06-01", "2026-06-20");
  Station b(dir.string(), "2026-06-10", "2026-06-30");
  ASSERT_EQ(a.line(), "ready");
  // Both stations are ready before either is told to go, so their runs start close together.
  ASSERT_EQ(b.line(), "ready");
  a.go();
  b.go();
  const std::string da = a.line(), db = b.line();
  EXPECT_EQ(a.wait(), 0);
  EXPECT_EQ(b.wait(), 0);
  int ta = 0, tb = 0, ia = 0, ib = 0, pa = 0, pb = 0, fa = 0, fb = 0;
  ASSERT_EQ(std::sscanf(da.c_str(), "done %d %d %d %d", &ta, &ia, &pa, &fa), 4) << da;
  ASSERT_EQ(std::sscanf(db.c_str(), "done %d %d %d %d", &tb, &ib, &pb, &fb), 4) << db;
  EXPECT_EQ(ta + tb, 100);
  EXPECT_EQ(fa + fb, 0);
  std::printf("stations: A transferred %d (passed over %d), B transferred %d (passed over %d)\n", ta, pa, tb,
              pb);
  InvoicingHotel h(dir, false);
  auto books = h.audit();
  EXPECT_EQ(books.transferred, 100);
  EXPECT_EQ(books.invoices, 100);
  EXPECT_EQ(faults(books), "");
  std::filesystem::remove_all(dir);
}

TEST(TransferStations, AStationKilledAnyMomentLeavesEachStayWholeOrUntouched) {
  const auto dir = testFolder();
  // The seed fixes the sequence of draws, but the delays also depend on the measured run time.
  std::mt19937 random(20260615);
  auto fill = [&] {
    InvoicingHotel h(dir, true);
    h.reference();
    h.billedMonth(50);
  };
  // The length of a whole run, to kill within it.
  fill();
  auto start = std::chrono::steady_clock::now();
  {
    Station s(dir.string(), "2026-06-01", "2026-06-30");
    ASSERT_EQ(s.line(), "ready");
    s.go();
    // The space after 50 keeps a longer number such as 500 from matching.
    ASSERT_EQ(s.line().rfind("done 50 ", 0), 0u);
    s.wait();
  }
  const auto whole =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  int none = 0, some = 0, all = 0;
  std::string counts;
  for (int run = 0; run < 20; ++run) {
    fill();
    {
      Station s(dir.string(), "2026-06-01", "2026-06-30");
      ASSERT_EQ(s.line(), "ready");
      s.go();
      // The measured time also includes starting the program, while this delay begins at go. A
      // late draw can therefore fall after the work is done and count under `all`.
      std::this_thread::sleep_for(std::chrono::microseconds(random() % static_cast<unsigned>(whole.count())));
      s.kill();
    }
    InvoicingHotel h(dir, false);
    auto books = h.audit();
    EXPECT_EQ(faults(books), "") << "run " << run;
    EXPECT_EQ(books.invoices, books.transferred) << "run " << run;
    counts += " " + std::to_string(books.transferred);
    (books.transferred == 0 ? none : books.transferred == 50 ? all : some)++;
  }
  std::printf("killed runs: stays transferred when killed:%s (none %d, part %d, all %d)\n", counts.c_str(),
              none, some, all);
  // At least one kill must land partway; otherwise the runs would say nothing about interrupted
  // work.
  EXPECT_GT(some, 0);
  // A station started again on the last folder finishes the work.
  {
    Station s(dir.string(), "2026-06-01", "2026-06-30");
    ASSERT_EQ(s.line(), "ready");
    s.go();
    // Only the start of the line is checked, since the number left to transfer depends on where
    // the last kill fell.
    EXPECT_EQ(s.line().substr(0, 5), "done ");
    s.wait();
  }
  InvoicingHotel h(dir, false);
  auto books = h.audit();
  EXPECT_EQ(books.transferred, 50);
  EXPECT_EQ(faults(books), "");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace invoicing_test
