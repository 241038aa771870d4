#pragma once
// A hotel of its own for one test case, in a fresh folder named after the test, on the clock
// of 15 June 2026 at 10:30, with the reference rows; and the transfer of June 2026 as the
// reservation list runs it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "lists/invoicing/invoicing_hotel.h"

namespace invoicing_test {

using lists::invoicing::TransferKind;
using lists::invoicing::TransferRequest;

inline std::filesystem::path testFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("hotel-invoicing-") + info->test_suite_name() + "-" + info->name() + "-" +
                     std::to_string(::getpid());
  for (char& c : name)
    if (c == '/') c = '_';
  return std::filesystem::temp_directory_path() / name;
}

// The transfer of June 2026 as the reservation list runs it.
inline lists::invoicing::TransferReport transfer(InvoicingHotel& h, ScriptedList& list, TransferKind kind,
                                                 uint32_t client = 0) {
  TransferRequest rq;
  rq.kind = kind;
  rq.first = day(2026, 6, 1);
  rq.last = day(2026, 6, 30);
  rq.listed = 1;
  rq.client = client;
  return lists::invoicing::TRANSFERT_EN_GESTION(h.t(), rq, list);
}

// A hotel of its own in a fresh folder, on the clock of 15 June 2026 at 10:30.
struct CaseHotel {
  explicit CaseHotel(int n = 0) : hotel(testFolder().string() + "-" + std::to_string(n), true) {
    platform::core::setClock(&clock);
    hotel.reference();
  }
  ~CaseHotel() {
    platform::core::setClock(nullptr);
    std::filesystem::remove_all(hotel.dir());
  }
  platform::core::FixedClock clock{day(2026, 6, 15), platform::core::timeValue(10, 30)};
  InvoicingHotel hotel;
  ScriptedList list;
};

}  // namespace invoicing_test
