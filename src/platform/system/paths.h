#pragma once
// File names as the system builds them, resolved on this machine.
//
// The system writes names the Windows way: "C:\HOTEL\RESA.tps", a folder text glued to
// "\CHCOPY.tps", a bare "HOTEL.ini" or "Hotel.ini" for one settings file. On this machine:
//   - "\" separates folders like "/"; doubled separators count once; "." and ".." are folded;
//   - a drive prefix "X:" stands for the root folder configured for that drive (by default "/"
//     for every drive), so "C:\HOTEL\" is "/HOTEL/" by default;
//   - a name starting with "\" (no drive) starts at the root of the drive, i.e. the default drive
//     root; a name starting with "/" is already a path of this machine;
//   - any other name is relative to a base folder (the folder the program started in);
//   - each component that exists is matched without letter case (ASCII and the accented letters
//     of French): when several entries differ only by case, the first in byte order is taken, so
//     that one name always reaches one file; components that do not exist keep the name's case,
//     and a new file therefore takes the case the name gives it.

#include <array>
#include <string>
#include <string_view>

namespace platform::system {

class PathMap {
 public:
  PathMap() { driveRoots_.fill("/"); }

  // The folder of this machine that stands for the root of every drive ("C:\", "D:\", ...).
  void setDriveRoot(std::string root);
  // The folder that stands for the root of one drive letter.
  void setDriveRoot(char letter, std::string root);
  const std::string& driveRoot(char letter) const;

  // The absolute path of this machine for a Windows-style name, lexically only: separators,
  // drive, base folder, "." and "..". Letter case is left as written.
  std::string lexical(std::string_view name, std::string_view baseFolder) const;

  // lexical() followed by matchCase(): the path that the name reaches on this machine.
  std::string resolve(std::string_view name, std::string_view baseFolder) const;

 private:
  std::array<std::string, 26> driveRoots_;
};

// For an absolute path, each component that exists on disk is replaced by the entry of its
// folder that matches it without letter case (see above); the rest is kept as written.
std::string matchCase(std::string_view absolutePath);

// A folder given to a tool or the program (a command-line option, a start option) as an
// absolute path of this machine: a relative one is taken against the current folder, "." and
// ".." are folded, no separator at the end. Empty stays empty.
std::string absoluteFolder(std::string_view folder);

// True when the two names are equal without letter case (ASCII and French accented letters).
bool sameNameNoCase(std::string_view a, std::string_view b);

}  // namespace platform::system
