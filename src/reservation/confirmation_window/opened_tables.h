#pragma once
// The tables a window or report of the confirmation uses, open for the object's life: through
// their file managers when the application has them (so that the open counts are shared), else
// opened directly, and then only those that were not open already are closed again.

#include <vector>

#include "platform/tables/table.h"
#include "reservation/confirmation_window/confirmation_windows.h"

namespace reservation::confirmation {

class OpenedTables {
 public:
  OpenedTables(WindowsContext& c, std::vector<platform::tables::Table*> tables);
  ~OpenedTables();
  OpenedTables(const OpenedTables&) = delete;
  OpenedTables& operator=(const OpenedTables&) = delete;

 private:
  WindowsContext& c_;
  std::vector<platform::tables::Table*> managed_, direct_;
};

}  // namespace reservation::confirmation
