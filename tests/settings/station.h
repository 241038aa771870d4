#pragma once
// Another workstation for the tests: the room_station program, a real process that keeps a
// table of the hotel's folder open until it is released.

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace settings::testing {

class Station {
 public:
  explicit Station(const std::string& folder, const char* table = "CHAMBRES") {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      for (int fd = 3; fd < 1024; ++fd) close(fd);
      execl(ROOM_STATION, ROOM_STATION, folder.c_str(), table, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~Station() {
    if (pid_ > 0) release();
    close(out_);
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
  void release() {
    close(in_);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
};

}  // namespace settings::testing
