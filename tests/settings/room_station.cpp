// Another workstation for the tests: opens a table of a hotel folder (the rooms file unless
// named), says "ready" and keeps it open until its standard input closes.

#include <iostream>
#include <string>

#include "data/tables.h"
#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string folder = argv[1];
  platform::tables::FileRegistryOptions o;
  o.baseFolder = folder;
  o.kdfCost = 0;
  platform::tables::FileRegistry files(o);
  data::Tables t(files);
  t.setFileNames(data::buildFileNames(data::TableFolders{folder + "/", folder + "/", folder + "/"}, folder));
  platform::tables::Table* table = t.find(argc > 2 ? argv[2] : "CHAMBRES");
  if (!table || !table->open()) {
    std::cout << "failed " << platform::core::errorText() << std::endl;
    return 1;
  }
  std::cout << "ready" << std::endl;
  std::string line;
  while (std::getline(std::cin, line)) {}
  table->close();
  return 0;
}
