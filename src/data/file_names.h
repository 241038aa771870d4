#pragma once
// The file name of every table, built from the three table folders of "HOTEL.ini" before any
// table is opened (the planning's initialisation).
//
// A folder text, trailing blanks removed, is glued to the file name with nothing between: a
// folder is expected to end with "\". REP_GESTION holds the commercial-management files,
// REP_CAISSE the cash-register command file, REP_TRAVAIL the hotel's own tables (an empty
// REP_TRAVAIL is the current folder followed by "\"). The per-workstation work files are the
// current folder followed by "\CHCOPY.tps", "\COPY_PRE.tps", "\IMP_FAC.tps"; the fixed names
// ("CAISSEH", "CHFORFAI", "STAT_DIS", "LGTYPCLI.TPS") stand as they are and are found in the
// current folder. An alias has its file's name.
//
// Names are Windows-style texts; the table layer maps them onto the files of this machine. The
// current folder is given by the caller, as the system sees it (this machine has no short
// form of folder names, so the folder stands as it is).

#include <string>
#include <string_view>

#include "platform/tables/declaration.h"

namespace platform::ini {
class IniFile;
}

namespace data {

struct TableFolders {
  std::string repGestion;  // [REP_GESTION] REP_GESTION
  std::string repCaisse;   // [REP_CAISSE] REP_CAISSE
  std::string repTravail;  // [REP_TRAVAIL] REP_TRAVAIL
};

// The three folders as "HOTEL.ini" holds them (empty when missing).
TableFolders readTableFolders(const platform::ini::IniFile& ini);

struct TableFileNames {
  std::string REP_GESTION;  // kept for the procedures that name the folder
  std::string REP_CAISSE;
  std::string REP_TRAVAIL;    // never empty once built: the current folder + "\" by default
  std::string currentFolder;  // trailing blanks removed

  // The file-name variable of a declaration (of its file, for an alias); a fixed name as it
  // stands.
  std::string nameFor(const platform::tables::TableDecl& d) const;
};

TableFileNames buildFileNames(const TableFolders& folders, std::string_view currentFolder);
TableFileNames buildFileNames(const platform::ini::IniFile& ini, std::string_view currentFolder);

}  // namespace data
