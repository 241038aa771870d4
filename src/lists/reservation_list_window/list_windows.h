#pragma once
// The reservation list LISTE_DES_RESA, the back-office window over the reservations opened from
// the planning, and what it shares with the deposits list: the application's context, tables
// and table managers, the tables a window keeps open, and the list window's procedure.

#include <optional>
#include <string>
#include <vector>

#include "data/opened_tables.h"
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
  ListTables(const ListTables&) = delete;
  ListTables& operator=(const ListTables&) = delete;

 private:
  data::OpenedTables opened_;
};

// A list window's procedure: its tables open from init() to kill(), its list read again when
// the window opens (after opened()) and at each change of tab of its sheet.
class ListProcedure : public hotel::Procedure {
 public:
  ListProcedure(ListsContext& c, std::string name, const platform::ui::WindowDesc& desc, int sheet,
                std::vector<platform::tables::Table*> tables);

  platform::ui::Level init() override;
  void kill() override;
  platform::ui::Level onWindowEvent(const platform::ui::Event& e) override;
  platform::ui::Level onNewSelection(const platform::ui::Event& e) override;

 protected:
  virtual void opened() {}          // the window has opened: the values the first reading needs
  virtual void refreshForce() = 0;  // the list read again from its first row

 private:
  ListsContext& c_;
  int sheet_;
  std::vector<platform::tables::Table*> tableList_;
  std::optional<ListTables> tables_;
};

void LISTE_DES_RESA(ListsContext& c);

// Defines "LISTE_DES_RESA" by name, for the planning's button.
void defineReservationList(ListsContext& c);

}  // namespace lists
