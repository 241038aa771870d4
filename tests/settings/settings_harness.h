#pragma once
// The reference-data windows on a fixture hotel: the tables with their managers, a fixed
// clock, the headless backend, the shared dialogs and every procedure of the reference data
// defined by name.

#include <string>
#include <string_view>

#include "data/table_managers.h"
#include "dialogs/context.h"
#include "dialogs/dialogs.h"
#include "planning/hotel_fixture.h"
#include "platform/core/clock.h"
#include "platform/core/error_manager.h"
#include "platform/ui/headless/headless.h"
#include "settings/windows/settings_context.h"

namespace settings::testing {

struct NoReports : platform::tables::ErrorSink {
  void fileError(int, std::string_view) override {}
};

struct SettingsHarness {
  planning::testing::FixtureHotel hotel;
  platform::core::FixedClock clock{platform::core::dayNumber(2025, 3, 10), platform::core::timeValue(9, 0)};
  platform::core::ErrorManager errors;
  platform::ui::headless::HeadlessBackend ui{&clock};
  hotel::Context ctx{ui, errors, clock};
  NoReports sink;
  data::TableManagers managers{hotel.t(), &sink};
  SettingsContext sc{ctx, hotel.t(), managers};
  data::Tables& t = hotel.t();
  hotel::Globals& g() { return ctx.g; }

  explicit SettingsHarness(const std::string& name) : hotel(name) {
    errors.initialize();
    managers.init();
    dialogs::defineDialogs(ctx);
    defineSettingsProcedures(sc);
  }
  ~SettingsHarness() { managers.kill(); }

  // Runs a procedure by name on the script (the tables closed first, as a procedure finds them).
  void run(const char* procedure, std::string_view script) {
    hotel.closeAll();
    ui.script(script);
    ctx.call(procedure);
    ASSERT_TRUE(ui.done()) << "line " << ui.lineNumber() << " of the script was not played";
  }
  // Runs a form on the request, with the table open and its buffer as a list would leave them.
  uint8_t form(const char* name, uint8_t request, std::string_view script) {
    ui.script(script);
    ctx.thread().PROCEDURE_REQUEST = request;
    ctx.call(name);
    EXPECT_TRUE(ui.done()) << name << ": line " << ui.lineNumber() << " of the script was not played";
    return ctx.thread().PROCEDURE_RESPONSE;
  }
  // Opens a table for a check or a fill, creating its file.
  template <class T>
  T& open(T& table) {
    if (!table.isOpen()) table.open();
    return table;
  }
  // The messages shown, in order.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& m : ui.messages()) out.push_back(m.message.title + ": " + m.message.text);
    return out;
  }
};

}  // namespace settings::testing
