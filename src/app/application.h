#pragma once
// The running application: every object of the program body, built for one folder and one
// window backend, and the start of the program body over them.

#include <functional>
#include <memory>
#include <string>

#include "app/main_program.h"
#include "data/table_managers.h"
#include "data/tables.h"
#include "dialogs/context.h"
#include "dialogs/folders.h"
#include "dialogs/mail_sender.h"
#include "lists/forecast_window/forecast_window.h"
#include "lists/ledger_window/ledger_window.h"
#include "lists/reservation_list_window/list_windows.h"
#include "planning/housekeeping/housekeeping_windows.h"
#include "planning/planning_window.h"
#include "platform/core/clock.h"
#include "platform/core/error_manager.h"
#include "platform/ini/ini_manager.h"
#include "platform/system/desktop.h"
#include "platform/tables/file_registry.h"
#include "reservation/confirmation_window/confirmation_windows.h"
#include "settings/windows/settings_context.h"

namespace platform::report {
class Printer;
class Viewer;
}  // namespace platform::report

namespace app {

struct StartOptions {
  std::string folder;                        // the folder the program starts in
  platform::ui::Backend* backend = nullptr;  // the windows
  platform::system::Desktop* desktop = nullptr;
  const platform::core::Clock* clock = nullptr;  // the machine's clock when none
  // Starts a companion program; the default runs it without waiting, in its folder.
  std::function<void(const std::string& folder, const std::string& command)> startProgram;
  // The printer of the invoices and the print preview of the reports; none: the invoices are
  // kept by the card and not sent anywhere, and the reports have no preview.
  platform::report::Printer* printer = nullptr;
  platform::report::Viewer* viewer = nullptr;
  // Test setting: the cost of the owner key derivation for new files (see FileRegistryOptions).
  int kdfCost = 1;
};

class Application {
 public:
  explicit Application(StartOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // MAIN_PROGRAM: the program body, until the planning closes; the exit code (0).
  int run();
  // The program body with `procedure` in place of the planning: the table file names built
  // from "HOTEL.ini" as the planning builds them, then the procedure (hotel-play --run).
  int runProcedure(const std::function<void(hotel::Context&)>& procedure);

  hotel::Context& context() { return *context_; }
  data::Tables& tables() { return *tables_; }
  data::TableManagers& managers() { return *managers_; }
  platform::tables::FileRegistry& files() { return *files_; }
  platform::core::ErrorManager& errors() { return errors_; }
  platform::ini::IniManager& ini() { return ini_; }
  // Whether the installation gave the owner password of the encrypted tables.
  bool hasOwnerPassword() const { return files_->hasOwnerPassword(); }

 private:
  struct Sink;
  struct Managers;
  struct Passwords;

  StartOptions options_;
  platform::core::SystemClock systemClock_;
  platform::core::ErrorManager errors_;
  platform::ini::IniManager ini_;
  std::unique_ptr<platform::tables::FileRegistry> files_;
  std::unique_ptr<data::Tables> tables_;
  std::unique_ptr<Sink> sink_;
  std::unique_ptr<data::TableManagers> managers_;
  data::Globals globals_{};
  std::unique_ptr<hotel::Context> context_;
  std::unique_ptr<Passwords> passwords_;
  dialogs::MappedFolders folders_;
  dialogs::MailWait mailWait_;  // $WMAIL, built once for the run
  std::unique_ptr<planning::PlanningContext> planning_;
  std::unique_ptr<planning::housekeeping::HousekeepingContext> housekeeping_;
  std::unique_ptr<settings::SettingsContext> settings_;
  // The confirmation's windows and letters, defined by name (MEMO_RESA_CONFIG, IMPRIME_...).
  std::unique_ptr<reservation::confirmation::WindowsContext> confirmation_;
  std::unique_ptr<lists::ListsContext> lists_;
  std::unique_ptr<lists::LedgerContext> ledger_;
  std::unique_ptr<lists::ForecastContext> forecast_;
  std::unique_ptr<Managers> managerSteps_;
  bool layoutsRegistered_ = false;
};

}  // namespace app
