// Two workstations preparing confirmations at the same moment, as two real processes, while a
// third writes other settings: every other setting stays as last written.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "confirmation_fixture.h"
#include "data/settings_record.h"

namespace confirmation_test {
namespace {

using pricing_test::day;

class StationProcess {
 public:
  StationProcess(const std::string& folder, uint32_t resa, int count) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      std::string r = std::to_string(resa), n = std::to_string(count);
      execl(CONFIRMATION_STATION, CONFIRMATION_STATION, folder.c_str(), r.c_str(), n.c_str(), nullptr);
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~StationProcess() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool ready() {
    std::string line;
    pollfd p{out_, POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
      char c;
      if (read(out_, &c, 1) != 1) return false;
      if (c == '\n') return line == "ready";
      line += c;
    }
    return false;
  }
  void go() {
    if (write(in_, "go\n", 3) != 3) std::abort();
  }
  // The station's exit code, once it has ended.
  int finish() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
};

class TwoStations : public ConfirmationFixture {};

TEST_F(TwoStations, PreparingAtTheSameMomentLeavesEveryOtherSetting) {
  hotel();
  for (uint32_t n : {1u, 2u}) {
    stay(day(2026, 7, 1), 3);
    resa().NUM_RESA = n;
    resa().NOM_CLIENT = n == 1 ? "DURAND" : "MARTIN";
    storeResa();
  }
  const std::string tmpl = "**NCLI** **BREAK** fin";
  ASSERT_TRUE(data::updateSettings(t.HOTEL, [&](data::HotelRecord& h) {
    h.MEMO_RESA = tmpl;
    h.NUM_BASE = 0;
    h.CONFIRM_ETABLISSEMENT = "avant";
  }));

  constexpr int kRounds = 25;
  StationProcess a(dir_.string(), 1, kRounds), b(dir_.string(), 2, kRounds);
  ASSERT_TRUE(a.ready());
  ASSERT_TRUE(b.ready());
  // Both stations hold their copy of the settings; this station changes one setting since.
  ASSERT_TRUE(data::updateSettings(t.HOTEL, [](data::HotelRecord& h) { h.CONFIRM_ETABLISSEMENT = "après"; }));
  a.go();
  b.go();
  // A counter kept in the record, written meanwhile field by field.
  for (int i = 0; i < kRounds; ++i)
    ASSERT_TRUE(data::updateSettings(t.HOTEL, [](data::HotelRecord& h) { h.NUM_BASE = h.NUM_BASE + 1; }));
  EXPECT_EQ(a.finish(), 0);
  EXPECT_EQ(b.finish(), 0);

  data::HotelRecord s = storedSettings();
  EXPECT_EQ(s.NUM_BASE, kRounds);
  EXPECT_EQ(s.CONFIRM_ETABLISSEMENT.str(), "après");
  EXPECT_EQ(s.MEMO_RESA.str(), tmpl);
  const std::string result = s.MEMO_RESA_RESULT.str();
  const std::string lines = "3 CHAMBRE DOUBLE au prix de 240 Euros \r\n fin";
  EXPECT_TRUE(result == "DURAND " + lines || result == "MARTIN " + lines) << result;
  EXPECT_EQ(t.HOTEL.records(), 1);
}

}  // namespace
}  // namespace confirmation_test
