// hotel-tables: a table's records as CSV, and CSV rows added to a table.
#include <filesystem>
#include <iostream>

#include "table_tool.h"

int main(int argc, char** argv) {
  const std::string usage =
      "Usage : hotel-tables dump TABLE [CLE]\n"
      "        hotel-tables load TABLE FICHIER.csv\n"
      "Lancé dans le dossier de démarrage de l'application.\n";
  if (argc < 3) {
    std::cerr << usage;
    return 2;
  }
  std::string command = argv[1], folder = std::filesystem::current_path().string();
  hotel_tables::ToolResult r;
  if (command == "dump" && argc <= 4) {
    r = hotel_tables::dumpTable(folder, argv[2], argc == 4 ? argv[3] : "", std::cout);
  } else if (command == "load" && argc == 4) {
    r = hotel_tables::loadTable(folder, argv[2], argv[3], std::cout);
  } else {
    std::cerr << usage;
    return 2;
  }
  if (r.exitCode != 0) std::cerr << "hotel-tables : " << r.message << "\n";
  return r.exitCode;
}
