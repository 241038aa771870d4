// hotel-tables: a table's records as CSV, and CSV rows added to a table.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "table_tool.h"

// Picks the command by its name and exact argument count, and answers 2 with the usage when
// nothing matches; otherwise the tool's own exit code is returned.
int main(int argc, char** argv) {
  const std::string usage =
      "Usage : hotel-tables dump TABLE [CLE]\n"
      "        hotel-tables load [--create] TABLE FICHIER.csv\n"
      "Lancé dans le dossier de démarrage de l'application. --create crée le fichier de la table\n"
      "s'il manque, même pour les fichiers que l'application ne crée jamais (MAGASIN).\n";
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) {
    std::cerr << usage;
    return 2;
  }
  std::string command = args[0], folder = std::filesystem::current_path().string();
  hotel_tables::ToolResult r;
  if (command == "dump" && args.size() <= 3) {
    // Without a third argument the key is passed as an empty string.
    r = hotel_tables::dumpTable(folder, args[1], args.size() == 3 ? args[2] : "", std::cout);
  } else if (command == "load" && args.size() == 3) {
    r = hotel_tables::loadTable(folder, args[1], args[2], std::cout);
  } else if (command == "load" && args.size() == 4 && args[1] == "--create") {
    // --create is recognised only straight after "load"; placed last, it leads to the usage text.
    r = hotel_tables::loadTable(folder, args[2], args[3], std::cout, true);
  } else {
    std::cerr << usage;
    return 2;
  }
  // Messages go to stderr, so CSV redirected from stdout does not contain them.
  if (r.exitCode != 0) std::cerr << "hotel-tables : " << r.message << "\n";
  return r.exitCode;
}
