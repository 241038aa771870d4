/*
 * Splits a command line into words, settles which file the first word means, and spawns it
 * directly with a filtered environment. The text form of runProgram only splits and passes on to
 * the word form. Failures come back in the result's error text with started left false, while
 * exitCode is filled only after a wait.
 */
#include "platform/system/programs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/errors.h"
#include "platform/system/paths.h"

extern char** environ;

namespace platform::system {

// Quotes are dropped and only protect blanks, even inside a word: "C:\My Dir\A.EXE" /p, with its
// quotes, gives two words. An empty pair of quotes adds no word.
std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

ProgramResult runProgram(std::string_view commandLine, const std::string& workingFolder, bool wait) {
  return runProgram(splitCommandLine(commandLine), workingFolder, wait);
}

ProgramResult runProgram(std::vector<std::string> words, const std::string& workingFolder, bool wait) {
  ProgramResult r;
  if (words.empty()) {
    r.error = "Aucun programme à lancer.";
    return r;
  }
  std::string folder = workingFolder.empty() ? std::filesystem::current_path().string() : workingFolder;
  // The program as named, found in its folder without letter case.
  PathMap map;
  std::string program = words[0];
  std::string local = map.resolve(program, folder);
  // A name with a separator always takes the resolved path, even if nothing exists there, and the
  // spawn then reports the error. A bare name absent from the folder stays bare, so that
  // posix_spawnp searches the PATH.
  if (program.find_first_of("/\\") != std::string::npos || std::filesystem::exists(local)) program = local;

  // These pointers borrow from `words` and `program`, which must stay unchanged until the spawn
  // returns.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv[0] = program.data();
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
#endif
  // The environment, less the owner password's settings: a started program never gets them.
  std::vector<char*> env;
  // Comparing 20 characters tests a prefix, so variables whose names continue after it are left
  // out too.
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "HOTEL_OWNER_PASSWORD", 20) != 0) env.push_back(*e);
  env.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    r.error = "Impossible de lancer « " + words[0] + " » : " + core::systemErrorText(rc) + ".";
    return r;
  }
  r.started = true;
  if (wait) {
    int status = 0;
    // A signal handled during the wait interrupts waitpid, so the wait is taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return r;
}

}  // namespace platform::system
