// A second workstation for the two-process tests: opens the hotel of a folder and, once told
// "go" on its input, runs the individual transfer of a period on the clock of 15 June 2026.
//
//   transfer_station FOLDER FIRST LAST       (days as 2026-06-01)
//
// Prints "ready" once its tables are open, then "done <transferred> <invoices> <passed over>
// <failures>" and the messages of the failures.

#include <cstdio>
#include <iostream>
#include <string>

#include "lists/invoicing/invoicing_hotel.h"

using namespace invoicing_test;

namespace {

class Station : public ScriptedList {
 public:
  void refresh() override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  auto first = platform::core::parseDay(argv[2]);
  auto last = platform::core::parseDay(argv[3]);
  if (!first || !last) return 2;
  platform::core::FixedClock clock{day(2026, 6, 15), platform::core::timeValue(10, 30)};
  platform::core::setClock(&clock);
  InvoicingHotel hotel(argv[1], false);
  std::cout << "ready" << std::endl;
  std::string go;
  if (!std::getline(std::cin, go) || go != "go") return 3;
  Station host;
  lists::invoicing::TransferRequest rq;
  rq.first = *first;
  rq.last = *last;
  rq.listed = 1;
  auto r = lists::invoicing::TRANSFERT_EN_GESTION(hotel.t(), rq, host);
  std::cout << "done " << r.transferred << " " << r.invoices << " " << r.passedOver << " "
            << r.failures.size() << std::endl;
  for (const auto& f : r.failures) std::cout << f.resa << " " << f.reason << std::endl;
  return 0;
}
