#pragma once
// The reservation list LISTE_DES_RESA, the back-office window over the reservations opened from
// the planning, and what it shares with the deposits list: the application's context, tables
// and table managers, and the tables a window keeps open.

#include <vector>

#include "dialogs/context.h"
#include "platform/tables/table.h"

namespace data {
struct Tables;
class TableManagers;
}  // namespace data

namespace lists {

struct ListsContext {
  hotel::Context& app;
  data::Tables& tables;
  data::TableManagers* managers = nullptr;
};

// The tables of a window, open for the object's life: through their file managers when the
// application has them (so the open counts are shared), else directly, and then only those
// that were not open already are closed again.
class ListTables {
 public:
  ListTables(ListsContext& c, std::vector<platform::tables::Table*> tables);
  ~ListTables();
  ListTables(const ListTables&) = delete;
  ListTables& operator=(const ListTables&) = delete;

 private:
  ListsContext& c_;
  std::vector<platform::tables::Table*> managed_, direct_;
};

void LISTE_DES_RESA(ListsContext& c);

// Defines "LISTE_DES_RESA" by name, for the planning's button.
void defineReservationList(ListsContext& c);

}  // namespace lists
