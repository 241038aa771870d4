#pragma once
// The settings-file manager of the running program: the settings file opened at start, its own
// stored list under "__Dont_Touch_Me__" / "Sectors" (written back at every stop) and the saved
// places of the windows, one section per procedure name.

#include <optional>
#include <string>

#include "platform/ini/ini_file.h"

namespace platform::ini {

struct WindowPlace {
  bool maximized = false;
  int x = 0, y = 0, width = 0, height = 0;
};

class IniManager {
 public:
  static constexpr const char* kOwnSection = "__Dont_Touch_Me__";
  static constexpr const char* kOwnKey = "Sectors";

  // Opens the settings file at `path` (already resolved to one file) and loads the stored list.
  void initialize(const std::string& path);
  // Writes the stored list back and the file to disk; false when it could not be written.
  bool shutdown();
  bool initialized() const { return initialized_; }

  IniFile& file() { return file_; }
  const IniFile& file() const { return file_; }
  const std::string& sectors() const { return sectors_; }

  // A window's saved place, when its section has one whose values all fit.
  std::optional<WindowPlace> fetchPlace(const std::string& procedure);
  // Saves a window's place (the size only when it can be resized) and writes the file.
  void updatePlace(const std::string& procedure, const WindowPlace& place, bool withSize);

 private:
  bool initialized_ = false;
  IniFile file_;
  std::string sectors_;
};

}  // namespace platform::ini
