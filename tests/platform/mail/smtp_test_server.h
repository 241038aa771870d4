#pragma once
// The loopback SMTP server of the mail tests (smtp_server.py on Debian's aiosmtpd), started on
// a free port, and a self-signed certificate for 127.0.0.1 made with openssl.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace mailtest {

// Starts a program with its arguments apart: its stdout to `out` (-1: nowhere), its stderr
// nowhere.
inline pid_t startProgram(std::vector<std::string> args, int out = -1) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(out >= 0 ? out : null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

inline int runProgram(std::vector<std::string> args) {
  int status = 0;
  waitpid(startProgram(std::move(args)), &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A key and a self-signed certificate for the address 127.0.0.1, in `dir`.
struct Certificate {
  std::string cert, key;
  explicit Certificate(const std::filesystem::path& dir) {
    cert = (dir / "server.pem").string();
    key = (dir / "server.key").string();
    runProgram({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
  }
  bool made() const { return std::filesystem::exists(cert) && std::filesystem::exists(key); }
};

// One message as the server received it: its header lines by name, and the decoded text.
struct Received {
  std::map<std::string, std::string> h;
  std::string text;
};

class SmtpServer {
 public:
  // mode: "plain", "starttls" (with a certificate), "stall".
  SmtpServer(const std::filesystem::path& dir, std::string mode, const Certificate* cert = nullptr)
      : out_(dir / "mail") {
    std::filesystem::create_directories(out_);
    std::vector<std::string> args{"/usr/bin/python3",
                                  std::string(HOTEL_SOURCE_DIR) + "/tests/platform/mail/smtp_server.py",
                                  out_.string(), mode};
    if (cert) {
      args.push_back(cert->cert);
      args.push_back(cert->key);
    }
    int p[2];
    if (pipe(p) != 0) return;
    pid_ = startProgram(args, p[1]);
    close(p[1]);
    std::string line;
    pollfd pf{p[0], POLLIN, 0};
    while (poll(&pf, 1, 15000) > 0) {
      char c;
      if (read(p[0], &c, 1) != 1) break;
      if (c == '\n') break;
      line += c;
    }
    close(p[0]);
    if (line.rfind("ready ", 0) == 0) port_ = std::stoi(line.substr(6));
  }
  ~SmtpServer() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;

  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

  // The messages received so far, in order.
  std::vector<Received> received() const {
    std::vector<Received> all;
    for (int n = 1;; ++n) {
      std::ifstream f(out_ / (std::to_string(n) + ".txt"), std::ios::binary);
      if (!f) break;
      std::stringstream ss;
      ss << f.rdbuf();
      std::string s = ss.str();
      Received r;
      size_t sep = s.find("\n---\n");
      std::istringstream head(s.substr(0, sep));
      for (std::string line; std::getline(head, line);) {
        size_t eq = line.find('=');
        if (eq != std::string::npos) r.h[line.substr(0, eq)] = line.substr(eq + 1);
      }
      if (sep != std::string::npos) r.text = s.substr(sep + 5);
      all.push_back(std::move(r));
    }
    return all;
  }

 private:
  std::filesystem::path out_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A port on the loopback where nothing listens.
inline int closedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  int port = ntohs(a.sin_port);
  close(s);
  return port;
}

}  // namespace mailtest
