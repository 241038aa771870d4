// Another workstation for the tests: takes invoice numbers from the settings record of a hotel
// folder, as the invoice numbering takes them (field by field, under the file's lock), prints
// each one and ends. The owner password comes from the installation's setting.

#include <iostream>
#include <string>

#include "data/settings_record.h"
#include "data/tables.h"
#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string folder = argv[1];
  const int count = std::stoi(argv[2]);
  platform::tables::FileRegistryOptions o;
  o.baseFolder = folder;
  o.kdfCost = 0;
  platform::tables::FileRegistry files(o);
  if (!files.loadOwnerPassword()) return 3;
  data::Tables t(files);
  t.setFileNames(data::buildFileNames(data::TableFolders{}, folder));
  if (!t.HOTEL2.open()) {
    std::cout << "failed " << platform::core::errorText() << std::endl;
    return 1;
  }
  for (int i = 0; i < count; ++i) {
    int32_t taken = 0;
    if (!data::updateSettings(t.HOTEL2, [&](data::HotelRecord& r) {
          taken = r.NUM_BASE;
          r.NUM_BASE = r.NUM_BASE + 1;
        })) {
      std::cout << "failed " << platform::core::errorText() << std::endl;
      return 1;
    }
    std::cout << taken << std::endl;
  }
  t.HOTEL2.close();
  return 0;
}
