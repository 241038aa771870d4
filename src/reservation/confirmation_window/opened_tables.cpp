/*
 * Opens a list of tables and, on destruction, closes just those it opened, each by the way it was
 * opened: file manager or the table itself.
 */
#include "reservation/confirmation_window/opened_tables.h"

#include "data/table_managers.h"
#include "platform/tables/managers.h"

namespace reservation::confirmation {

OpenedTables::OpenedTables(WindowsContext& c, std::vector<platform::tables::Table*> tables) : c_(c) {
  const bool managers = c.managers && c.managers->initialized();
  for (auto* t : tables) {
    if (managers) {
      // A table that fails to open is not listed, so the destructor leaves it alone.
      if (auto* f = c.managers->files(*t); f && f->open()) managed_.push_back(t);
    } else if (!t->isOpen() && t->open()) {
      direct_.push_back(t);
    }
  }
}

OpenedTables::~OpenedTables() {
  for (auto* t : managed_)
    if (auto* f = c_.managers->files(*t)) f->close();
  for (auto* t : direct_) t->close();
}

}  // namespace reservation::confirmation
