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

// A choice list of a form read again, with the row of the field's value highlighted (none when
// the value is not there), so that choosing any row copies it.
inline void showChoice(platform::ui::BrowseList& l, std::string_view value) {
  l.refresh(true);
  auto& data = l.data();
  data.selected = -1;
  for (size_t i = 0; i < data.rows.size(); ++i)
    if (platform::core::trimRight(data.rows[i].value) == platform::core::trimRight(value))
      data.selected = static_cast<int>(i);
  ++data.revision;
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
