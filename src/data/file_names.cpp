/*
 * Reads the three folder texts from the ini file, settles the REP_TRAVAIL default once, and leaves
 * the rest to nameFor, which joins folder and file name at each call.
 */
#include "data/file_names.h"

#include "data/catalogue.h"
#include "data/hotel_ini.h"
#include "platform/core/text.h"
#include "platform/ini/ini_file.h"

namespace data {

using platform::core::trimRight;
using platform::tables::Folder;

TableFolders readTableFolders(const platform::ini::IniFile& file) {
  // Section and entry bear the same name, so one constant serves for both arguments.
  return {file.get(ini::kRepGestion, ini::kRepGestion), file.get(ini::kRepCaisse, ini::kRepCaisse),
          file.get(ini::kRepTravail, ini::kRepTravail)};
}

TableFileNames buildFileNames(const TableFolders& folders, std::string_view currentFolder) {
  TableFileNames n;
  n.currentFolder = trimRight(currentFolder);
  n.REP_GESTION = folders.repGestion;
  n.REP_CAISSE = folders.repCaisse;
  n.REP_TRAVAIL = folders.repTravail;
  // With "C:\HOTEL" as current folder, an empty entry becomes "C:\HOTEL\"; left empty, it would
  // yield bare file names.
  if (n.REP_TRAVAIL.empty()) n.REP_TRAVAIL = n.currentFolder + "\\";
  return n;
}

TableFileNames buildFileNames(const platform::ini::IniFile& file, std::string_view currentFolder) {
  return buildFileNames(readTableFolders(file), currentFolder);
}

std::string TableFileNames::nameFor(const platform::tables::TableDecl& decl) const {
  // Resolved before the folder is chosen, so an alias takes both parts from the file it opens.
  const auto& d = fileDecl(decl);
  std::string_view folder;
  switch (d.folder) {
    case Folder::Gestion: folder = REP_GESTION; break;
    case Folder::Caisse: folder = REP_CAISSE; break;
    case Folder::Travail: folder = REP_TRAVAIL; break;
    case Folder::CurrentFolder: folder = currentFolder; break;
    case Folder::Fixed: break;
  }
  std::string name(trimRight(folder));
  name += d.fileName;
  return name;
}

}  // namespace data
