#include "app/application.h"

#include <cstdlib>

#include "data/hotel_ini.h"
#include "data/opened_tables.h"
#include "data/settings_record.h"
#include "dialogs/dialogs.h"
#include "lists/deposits_window/deposits_window.h"
#include "lists/list_reports_window/list_reports_window.h"
#include "lists/statistics_window/statistics_windows.h"
#include "platform/system/paths.h"
#include "platform/system/programs.h"
#include "reservation/availability_window/availability_windows.h"
#include "reservation/card_window/card_window.h"
#include "reservation/counter_sale_window/counter_sale_window.h"
#include "reservation/payment_window/payment_dialogs.h"
#include "reservation/stay_chooser_window/stay_chooser_window.h"

namespace app {

// The table managers report through the error manager.
struct Application::Sink : platform::tables::ErrorSink {
  explicit Sink(platform::core::ErrorManager& em) : errors(em) {}
  void fileError(int msgNo, std::string_view file) override { errors.throwFile(msgNo, file); }
  platform::core::ErrorManager& errors;
};

struct Application::Managers : TableManagers {
  explicit Managers(data::TableManagers& m) : managers(m) {}
  void initTableManagers() override { managers.init(); }
  void killTableManagers() override { managers.kill(); }
  void registerLayouts() override { managers.registerLayouts(); }
  data::TableManagers& managers;
};

// The password dialogs read the settings record through the alias HOTEL2, opened for the
// dialog when no procedure has it open, and closed again only then: the card keeps it open for
// its billing across a step back asked with the manager's password.
struct Application::Passwords : hotel::PasswordStore {
  explicit Passwords(data::Tables& t) : tables(t) {}
  bool open() override {
    own.open(nullptr, {&tables.HOTEL2});
    return tables.HOTEL2.isOpen();
  }
  void readFirst() override {
    tables.HOTEL2.clearBuffer();
    data::loadSettings(tables.HOTEL2);
  }
  bool matches(hotel::Password which, std::string_view typed) const override {
    return data::passwordMatches(tables.HOTEL2.rec,
                                 which == hotel::Password::General ? data::Password::General
                                                                   : data::Password::Manager,
                                 typed);
  }
  void close() override { own.close(); }
  data::Tables& tables;
  data::OpenedTables own;
};

Application::Application(StartOptions o) : options_(std::move(o)) {
  // The folder the program starts in, as an absolute path: every fixed name resolves against it.
  options_.folder = platform::system::absoluteFolder(options_.folder);
  platform::tables::FileRegistryOptions fo;
  fo.baseFolder = options_.folder;
  fo.kdfCost = options_.kdfCost;
  files_ = std::make_unique<platform::tables::FileRegistry>(fo);
  // The owner password of the encrypted tables: from the installation's setting, kept out of
  // the environment of the programs started later.
  files_->loadOwnerPassword(true);
  tables_ = std::make_unique<data::Tables>(*files_);
  sink_ = std::make_unique<Sink>(errors_);
  managers_ = std::make_unique<data::TableManagers>(*tables_, sink_.get());
  const platform::core::Clock& clock = options_.clock ? *options_.clock : systemClock_;
  context_ = std::make_unique<hotel::Context>(*options_.backend, errors_, clock, globals_);
  context_->setIni(&ini_);
  // A fatal message ends the program once acknowledged; the exit code is always 0.
  errors_.setFatalHandler([] { std::exit(0); });
  passwords_ = std::make_unique<Passwords>(*tables_);
  context_->passwords = passwords_.get();
  dialogs::defineDialogs(*context_);
  reservation::availability::defineAvailabilityWindows(*context_, *tables_, managers_.get());
  folders_.map('C', "/");
  context_->folders = &folders_;
  context_->WMAIL = &mailWait_;
  context_->viewer = options_.viewer;
  if (!options_.startProgram) {
    // The folder and the program are named the Windows way ("C:\\DOVRANT\\DOVRANT.EXE").
    options_.startProgram = [this](const std::string& folder, const std::string& command) {
      auto words = platform::system::splitCommandLine(command);
      if (words.empty()) return;
      words[0] = files_->resolve(words[0]);
      auto r = platform::system::runProgram(std::move(words), files_->resolve(folder), false);
      if (!r.started) context_->message(r.error, {}, platform::ui::MessageIcon::Exclamation);
    };
  }
  planning_ = std::make_unique<planning::PlanningContext>(
      planning::PlanningContext{*context_, *tables_, *options_.desktop, options_.folder,
                                options_.startProgram, managers_.get()});
  planning::definePlanningProcedures(*planning_);
  housekeeping_ = std::make_unique<planning::housekeeping::HousekeepingContext>(
      planning::housekeeping::HousekeepingContext{*context_, *tables_, managers_.get()});
  planning::housekeeping::defineHousekeepingProcedures(*housekeeping_);
  confirmation_ = std::make_unique<reservation::confirmation::WindowsContext>(
      reservation::confirmation::WindowsContext{*context_, *tables_, managers_.get(), options_.folder});
  reservation::confirmation::defineConfirmationProcedures(*confirmation_);
  // The reservation card, with the confirmation windows of the application.
  reservation::card_window::CardRules cardRules;
  cardRules.confirmation = confirmation_.get();
  cardRules.printer = options_.printer;
  reservation::definePaymentDialogs(*context_, *tables_);
  reservation::card_window::defineCardWindow(*context_, *tables_, managers_.get(), cardRules);
  // The counter-sale card, opened from the reservation list, on the same invoice printer.
  reservation::counter_sale_window::defineCounterSaleWindow(*context_, *tables_, managers_.get(),
                                                            options_.printer);
  // The in-house stays the card bills a line or a whole stay to.
  reservation::stay_chooser::defineStayChooser(*context_, *tables_, managers_.get());
  managerSteps_ = std::make_unique<Managers>(*managers_);
  settings_ =
      std::make_unique<settings::SettingsContext>(settings::SettingsContext{*context_, *tables_, *managers_});
  settings::defineSettingsProcedures(*settings_);
  // The reservation list and the deposits list, opened by the planning's buttons (the deposits
  // list calls the payment dialogs defined with the card).
  lists_ = std::make_unique<lists::ListsContext>(lists::ListsContext{*context_, *tables_, managers_.get()});
  lists::defineReservationList(*lists_);
  lists::defineDepositsList(*lists_);
  lists::defineListReports(*lists_);
  ledger_ = std::make_unique<lists::LedgerContext>(lists::LedgerContext{*lists_, {}});
  lists::defineLedgerProcedures(*ledger_);
  forecast_ = std::make_unique<lists::ForecastContext>(lists::ForecastContext{*lists_, {}});
  lists::defineForecastProcedures(*forecast_);
  lists::statistics_window::defineStatistics(*lists_);
}

Application::~Application() = default;

int Application::run() {
  // "HOTEL.ini" and "Hotel.ini" name one file, resolved once here to its full path.
  ProgramParts parts{errors_,           ini_,           data::settingsFilePath(options_.folder).string(),
                     *options_.desktop, *managerSteps_, [this] { planning::OUVRIR_PLANNING(*planning_); },
                     layoutsRegistered_};
  int code = MAIN_PROGRAM(parts);
  layoutsRegistered_ = parts.layoutsRegistered;
  return code;
}

int Application::runProcedure(const std::function<void(hotel::Context&)>& procedure) {
  ProgramParts parts{errors_,
                     ini_,
                     data::settingsFilePath(options_.folder).string(),
                     *options_.desktop,
                     *managerSteps_,
                     [this, &procedure] {
                       const data::TableFileNames names = data::buildFileNames(ini_.file(), options_.folder);
                       context_->g.REP_GESTION = names.REP_GESTION;
                       context_->g.REP_TRAVAIL = names.REP_TRAVAIL;
                       tables_->setFileNames(names);
                       procedure(*context_);
                     },
                     layoutsRegistered_};
  int code = MAIN_PROGRAM(parts);
  layoutsRegistered_ = parts.layoutsRegistered;
  return code;
}

}  // namespace app
