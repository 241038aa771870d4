// Another workstation for the tool's tests: adds one reservation in a stream of RESA, says
// "ready" once the row is written (the file's write lock held), waits, then flushes.
//   tool_station <folder> <NUM_RESA> <milliseconds>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "data/catalogue.h"
#include "data/file_names.h"
#include "platform/core/errors.h"
#include "platform/ini/ini_file.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/table.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::string folder = argv[1];
  namespace tables = platform::tables;
  tables::FileRegistry files({.baseFolder = folder});
  files.loadOwnerPassword();
  const tables::TableDecl* d = data::findDecl("RESA");
  if (!d) return 2;
  platform::ini::IniFile ini(files.resolve("HOTEL.ini"));
  ini.load();
  std::vector<std::max_align_t> storage(d->layout().bufferSize / sizeof(std::max_align_t) + 1);
  tables::Table resa(*d, storage.data(), files);
  resa.setFileName(data::buildFileNames(ini, folder).nameFor(*d));
  resa.clearBuffer();
  if (!resa.open()) return 1;
  resa.stream();
  tables::access::setInteger(resa.buffer(),
                             d->layout().fields[static_cast<size_t>(d->layout().fieldIndex("NUM_RESA"))],
                             std::atoll(argv[2]));
  if (!resa.add()) return 1;
  std::printf("ready %d\n", platform::core::errorNumber());
  std::fflush(stdout);
  std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
  return resa.flush() ? 0 : 1;
}
