#pragma once
// Small helpers shared by the windows of the reference data.

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/tables/table.h"
#include "platform/ui/browse.h"
#include "platform/ui/names.h"
#include "platform/ui/window.h"
#include "settings/windows/settings_context.h"

namespace settings {

// A field of a table's record buffer as a window variable.
inline platform::ui::Var fieldVar(platform::tables::Table& t, const char* name) {
  return platform::ui::Var(t.buffer(), &t.layout().field(name));
}

// The record buffers of the tables bound in a window by their prefixes ("CHA:NUM_CHAMBRE").
inline void bindTables(platform::ui::Window& w, std::initializer_list<platform::tables::Table*> tables) {
  for (platform::tables::Table* t : tables) w.names().bindRecord(t->prefix(), t->buffer(), t->layout());
}

// The entry of a generated form made a drop list over the same field, at `rect`; a BrowseList
// on that control gives its rows and the field of the row it copies.
inline void dropListField(platform::ui::WindowDesc& d, int control, platform::ui::Rect rect) {
  for (auto& c : d.controls)
    if (c.number == control) c = platform::ui::dropList(control, rect, c.use);
}

// A procedure's tables, opened through their relation managers (with the tables related to
// them) and closed again, in reverse order, when it ends.
class OpenTables {
 public:
  OpenTables(SettingsContext& sc, const std::vector<platform::tables::Table*>& tables) {
    for (platform::tables::Table* t : tables)
      if (auto* r = sc.managers.relations(*t); r && r->open()) opened_.push_back(r);
  }
  ~OpenTables() {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->close();
  }
  OpenTables(const OpenTables&) = delete;
  OpenTables& operator=(const OpenTables&) = delete;

 private:
  std::vector<platform::tables::TableRelationManager*> opened_;
};

// A procedure of the reference data that opens its tables when it starts (before its window
// opens) and closes them when it ends.
class SettingsProcedure : public hotel::Procedure {
 public:
  SettingsProcedure(SettingsContext& sc, std::string name, const platform::ui::WindowDesc& desc,
                    std::vector<platform::tables::Table*> tables)
      : Procedure(sc.app, std::move(name), desc), sc_(sc), tables_(std::move(tables)) {}

  platform::ui::Level init() override {
    opened_.emplace(sc_, tables_);
    return Procedure::init();
  }
  void kill() override {
    opened_.reset();
    Procedure::kill();
  }

 protected:
  SettingsContext& sc_;

 private:
  std::vector<platform::tables::Table*> tables_;
  std::optional<OpenTables> opened_;
};

}  // namespace settings
