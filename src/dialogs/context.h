#pragma once
// The application context that every procedure receives: the window runtime (backend, error
// manager, clock, settings file, procedures by name, per-thread protocol bytes) and the
// globals of the system (data/globals.h, owned by the program), bound by their names for window
// controls and filter expressions.
// Each run (and each test) builds one; nothing here is a loose C++ global.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/globals.h"
#include "data/opened_tables.h"
#include "platform/ui/procedure.h"
#include "platform/ui/runtime.h"

namespace platform::report {
class Viewer;
}
namespace dialogs {
class MailWait;
}

namespace hotel {

// The shared globals live in data/ so that the rules read them without the window layer.
using data::Globals;

// The two passwords of the settings record, read through the alias HOTEL2.
enum class Password : uint8_t { General, Manager };

class PasswordStore {
 public:
  virtual ~PasswordStore() = default;
  // Opens HOTEL2; false when it cannot be opened (the passwords then read as empty).
  virtual bool open() = 0;
  // Reads the first record of HOTEL2 (the single settings record); an empty table leaves the
  // passwords empty.
  virtual void readFirst() = 0;
  // Whether `typed` (trailing blanks ignored) is the stored password: a digest is checked
  // against its salt, a password still kept in clear is compared exactly; an empty stored
  // password is matched by an empty entry.
  virtual bool matches(Password which, std::string_view typed) const = 0;
  virtual void close() = 0;
};

// The workstation's drives and folders, named as the settings keep them ("C:\HOTEL\").
class Folders {
 public:
  virtual ~Folders() = default;
  // 0 unknown, 1 no root, 2 removable, 3 fixed, 4 remote, 5 CD-ROM, 6 RAM disk.
  virtual int driveType(char letter) const = 0;
  // The folder as it can be entered ("C:\DATA\HOTEL\", in the letter case found on disk), or
  // nullopt when it cannot be entered.
  virtual std::optional<std::string> enter(std::string_view folder) const = 0;
  // The names of the folders inside `folder` (not "." and "..").
  virtual std::vector<std::string> subfolders(std::string_view folder) const = 0;
};

class Context : public platform::ui::Runtime {
 public:
  // The context over the globals of the program, owned by its caller.
  Context(platform::ui::Backend& backend, platform::core::ErrorManager& errors,
          const platform::core::Clock& clock, Globals& globals);
  // The context with globals of its own (the dialogs, the tools and the tests).
  Context(platform::ui::Backend& backend, platform::core::ErrorManager& errors,
          const platform::core::Clock& clock);

 private:
  std::unique_ptr<Globals> ownGlobals_;  // before `g`, which may refer to it

 public:
  Globals& g;
  PasswordStore* passwords = nullptr;          // none: no password is accepted
  Folders* folders = nullptr;                  // none: the folder picker offers no drive
  platform::report::Viewer* viewer = nullptr;  // the print preview of the reports
  dialogs::MailWait* WMAIL = nullptr;          // the please-wait window of the e-mails
};

// A procedure of the system: a window procedure with the context at hand.
class Procedure : public platform::ui::ProcedureWindow {
 public:
  Procedure(Context& c, std::string name, const platform::ui::WindowDesc& desc)
      : ProcedureWindow(c, std::move(name), desc), ctx(c), g(c.g) {}

 protected:
  // Opens the procedure's tables into `opened`; each one that cannot be opened is told.
  void openTables(data::OpenedTables& opened, data::TableManagers* managers,
                  const std::vector<platform::tables::Table*>& tables) {
    opened.open(managers, tables);
    for (const auto& f : opened.failures)
      ctx.message("Le fichier " + f.file + " ne peut pas être ouvert.|" + f.error, "Erreur",
                  platform::ui::MessageIcon::Exclamation);
  }

  Context& ctx;
  Globals& g;
};

}  // namespace hotel
