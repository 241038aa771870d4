#pragma once
// The program body: the whole life of the process, from the start of the managers to their
// stop in reverse order, around the main procedure (the room planning).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/error_manager.h"
#include "platform/ini/ini_manager.h"
#include "platform/system/desktop.h"

namespace app {

// The table managers of the 47 declarations and the registration of their layouts for the
// conversion of older files.
class TableManagers {
 public:
  virtual ~TableManagers() = default;
  virtual void initTableManagers() = 0;  // INIT_TABLE_MANAGERS: no file is opened
  virtual void killTableManagers() = 0;  // KILL_TABLE_MANAGERS
  virtual void registerLayouts() = 0;    // the 47 layouts, in the catalogue's order
};

struct ProgramParts {
  platform::core::ErrorManager& errors;
  platform::ini::IniManager& ini;
  std::string iniPath;  // "Hotel.ini", resolved to its full path at start
  platform::system::Desktop& desktop;
  TableManagers& tables;
  std::function<void()> mainProcedure;  // OUVRIR_PLANNING
  bool layoutsRegistered = false;       // the once-flag of the registration
};

// Runs the program body in its order and answers the process exit code (always 0).
int MAIN_PROGRAM(ProgramParts& parts);

}  // namespace app
