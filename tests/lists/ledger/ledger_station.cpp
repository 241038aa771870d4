// A workstation for the two-process tests of the ledger, on the hotel of a folder:
//
//   ledger_station FOLDER build N    builds the ledger N times (November and December 2026 in
//                                    turn), printing "built <i>" or "failed <reason>"
//   ledger_station FOLDER read N     reads the ledger N times, each reading whole, printing
//                                    "fault <what>" for a reading that is not one whole ledger
//
// Prints "ready" once its tables are open and waits for "go" on its input; "done" at the end.

#include <iostream>
#include <string>

#include "lists/ledger/ledger.h"
#include "lists/ledger/ledger_hotel.h"
#include "platform/tables/file_registry.h"

using namespace ledger_test;

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string mode = argv[2];
  const int times = std::stoi(argv[3]);
  LedgerHotel hotel(argv[1], false);
  std::cout << "ready" << std::endl;
  std::string go;
  if (!std::getline(std::cin, go) || go != "go") return 3;
  for (int i = 0; i < times; ++i) {
    if (mode == "build") {
      const auto r = lists::ledger::CALCUL_MAIN_COURANTE(hotel.t(), day(2026, 11 + i % 2, 1));
      if (r.ok) std::cout << "built " << i << std::endl;
      else std::cout << "failed " << r.message << std::endl;
    } else {
      std::vector<data::MaincourRecord> rows;
      {
        // One reading of the whole table, as one snapshot of the file.
        platform::tables::ReadScope scope(hotel.files());
        rows = hotel.ledger();
      }
      int totals = 0;
      for (const auto& r : rows) totals += r.JOUR == lists::ledger::kTotalsDay;
      const std::string faults = ledgerFaults(rows, totals);
      if (!faults.empty() || (totals != 30 && totals != 31))
        std::cout << "fault " << totals << " " << faults << std::endl;
    }
  }
  std::cout << "done" << std::endl;
  return 0;
}
