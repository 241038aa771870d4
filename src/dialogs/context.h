#pragma once
// The application context that every procedure receives: the window runtime (backend, error
// manager, clock, settings file, procedures by name, per-thread protocol bytes) and the
// globals of the system, bound by their names for window controls and filter expressions.
// Each run (and each test) builds one; nothing here is a loose C++ global.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tables/declaration.h"
#include "platform/ui/procedure.h"
#include "platform/ui/runtime.h"

// The shared globals of the system, with their types. Dates are day numbers.
#define HOTEL_GLOBALS_FIELDS(F)             \
  F(GLOBAL_CONFIRME, HF_BYTE)               \
  F(GLOBAL_MULT, HF_BYTE)                   \
  F(GLOBAL_DATE, HF_LONG)                   \
  F(GLOBAL_NUM_RESA, HF_ULONG)              \
  F(GLOBAL_NUM_CHAMBRE, HF_ULONG)           \
  F(GLOBAL_DATE_ARRIVEE, HF_LONG)           \
  F(GLOBAL_DATE_DEPART, HF_LONG)            \
  F(GLOBAL_DATE_PLANNING, HF_LONG)          \
  F(GLOBAL_SEJOUR_DEBUT, HF_LONG)           \
  F(GLOBAL_SEJOUR_FIN, HF_LONG)             \
  F(GLOBAL_NUM_CLI, HF_ULONG)               \
  F(GLOBAL_MONTANT_REGL, HF_DECIMAL(5, 2))  \
  F(GLOBAL_TARIF, HF_DECIMAL(5, 2))         \
  F(GLOBAL_MODE_REGL, HF_BYTE)              \
  F(GLOBAL_CODE_ART, HF_ULONG)              \
  F(GLOBAL_CODE_TVA, HF_ULONG)              \
  F(GLOBAL_RESA_CHOISIE, HF_ULONG)          \
  F(GLOBAL_NUM_GROUPE, HF_ULONG)            \
  F(GLOBAL_NUM_FAC, HF_ULONG)               \
  F(GLOBAL_RESA_CONFIRMATION, HF_ULONG)     \
  F(GLOBAL_CHAMBRE_CONFIRMATION, HF_ULONG)  \
  F(GLOBAL_NOM_CLIENT, HF_STRING(40))       \
  F(DATE_DU_JOUR, HF_LONG)                  \
  F(DATE_DEBUT_RESA, HF_LONG)               \
  F(DATE_FIN_RESA, HF_LONG)                 \
  F(SHEET_SELECTED, HF_BYTE)                \
  F(DATE_ARRHES_RECU, HF_DATE)              \
  F(CODE_FILTRE, HF_STRING(20))             \
  F(TYPE_FILTRE, HF_STRING(100))            \
  F(FILTRE_ARRIVEES, HF_BYTE)               \
  F(FILTRE_ETAT, HF_BYTE)                   \
  F(ETAGE_ETAT, HF_BYTE)                    \
  F(LEDGER_MOIS, HF_BYTE)                   \
  F(MODE_SUPPLEMENTS, HF_BYTE)              \
  F(REP_GESTION, HF_STRING(255))            \
  F(REP_CAISSE, HF_STRING(255))             \
  F(REP_TRAVAIL, HF_STRING(255))

namespace platform::report {
class Viewer;
}
namespace dialogs {
class MailWait;
}

namespace hotel {

HOTEL_DECLARE_RECORD(Globals, HOTEL_GLOBALS_FIELDS)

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
  Context(platform::ui::Backend& backend, platform::core::ErrorManager& errors, const platform::core::Clock& clock);

  Globals g{};
  PasswordStore* passwords = nullptr;  // none: no password is accepted
  Folders* folders = nullptr;          // none: the folder picker offers no drive
  platform::report::Viewer* viewer = nullptr;  // the print preview of the reports
  dialogs::MailWait* WMAIL = nullptr;          // the please-wait window of the e-mails
};

// A procedure of the system: a window procedure with the context at hand.
class Procedure : public platform::ui::ProcedureWindow {
 public:
  Procedure(Context& c, std::string name, const platform::ui::WindowDesc& desc)
      : ProcedureWindow(c, std::move(name), desc), ctx(c), g(c.g) {}

 protected:
  Context& ctx;
  Globals& g;
};

}  // namespace hotel
