#include "app/main_program.h"

namespace app {

int MAIN_PROGRAM(ProgramParts& p) {
  p.errors.initialize();
  p.tables.initTableManagers();
  p.ini.initialize(p.iniPath);
  if (!p.layoutsRegistered) {
    p.layoutsRegistered = true;  // set before the first registration
    p.tables.registerLayouts();
  }
  // Whole window contents are not dragged while the program runs.
  const bool dragWasOn = p.desktop.dragFullWindows();
  if (dragWasOn) p.desktop.setDragFullWindows(false);

  if (p.mainProcedure) p.mainProcedure();

  if (dragWasOn) p.desktop.setDragFullWindows(true);
  p.ini.shutdown();
  p.tables.killTableManagers();
  p.errors.shutdown();
  return 0;
}

}  // namespace app
