#pragma once
// Starting another program: the companion programs at the exit, the invoice printer.
//
// A command line is split into the program and its arguments on blanks and run directly, never
// through a shell, so nothing in it is interpreted. The program's name is looked for in the
// working folder given (without letter case, as the system names programs the Windows way,
// "DOVRANT.EXE") and then on the PATH.

#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

std::vector<std::string> splitCommandLine(std::string_view commandLine);

struct ProgramResult {
  bool started = false;
  int exitCode = -1;  // when waited for
  std::string error;  // French text when it could not be started
};

// Runs the command line with `workingFolder` as its working folder (empty: the current one);
// with `wait`, returns once it has ended.
ProgramResult runProgram(std::string_view commandLine, const std::string& workingFolder, bool wait);
// The same with the program and its arguments already apart.
ProgramResult runProgram(std::vector<std::string> words, const std::string& workingFolder, bool wait);

}  // namespace platform::system
