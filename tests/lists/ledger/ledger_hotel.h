#pragma once
// A hotel on disk for the ledger and forecast tests, the station program of the two-process
// tests and the benchmark: the reference rows, builders for stays with their charge lines and
// payments, the month of December 2026 worked out by hand, and the ledger read back as text.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/tables.h"
#include "platform/core/calendar.h"
#include "platform/tables/file_registry.h"

namespace ledger_test {

using platform::core::DayNumber;

inline DayNumber day(int y, int m, int d) { return platform::core::dayNumber(y, m, d); }

// Articles of the reference rows.
enum : uint32_t { kRoom = 101, kSuite = 102, kBreakfast = 201, kBar = 301, kPhone = 401, kTax = 501 };

class LedgerHotel {
 public:
  // The hotel in `dir` (created when missing; `fresh` empties it first), its encrypted tables
  // under `owner`.
  LedgerHotel(std::filesystem::path dir, bool fresh, const std::string& owner = "ledger tests owner");
  ~LedgerHotel();

  data::Tables& t() { return *tables_; }
  platform::tables::FileRegistry& files() { return *files_; }
  const std::filesystem::path& dir() const { return dir_; }

  // Settings (breakfast 201, telephone 401, tourist tax 501 all year, season 0, children of
  // band 1 at 50 %), articles 101 room 80.00, 102 suite 150.00, 201 breakfast 9.00, 301 bar,
  // 401 telephone, 501 tax 1.50; room types "DBL" (101) and "STE" (102); rooms 1 to 5 (3 a
  // suite); package "DP" per person at 60.00 with a composition of 9.00; payment modes 1
  // "ESPECES" and 2 "CARTE BLEUE"; clients 500 "DUPONT" and 99999 "CAISSE".
  void reference();

  struct Line {
    uint32_t article;
    const char* amount;
    DayNumber date;
    const char* type = "";
    uint8_t extra = 0;
    uint8_t ignore = 0;
    const char* package = "";
  };
  struct Pay {
    const char* amount;
    int32_t mode;
    DayNumber date;
    uint8_t deposit = 0;
  };
  struct Stay {
    uint32_t number = 0, room = 1;
    const char* name = "";
    DayNumber first = 0, end = 0;
    uint8_t state = 2;
    uint8_t adults = 2, band1 = 0, band2 = 0;
    const char* type = "DBL";
    const char* package = "";
    uint32_t principal = 0;
    uint32_t client = 500;
    const char* special = "0";
    const char* deposit = "0";
    uint8_t depositReceived = 0;
    uint8_t exempt = 0;
    std::vector<Line> lines;
    std::vector<Pay> pays;
  };
  void addStay(const Stay& s);
  void addRooming(uint32_t principal, uint32_t room, const char* package);

  // December 2026: a stay in house since November (deposit received, payments before and
  // after the month's start, an ignored line), a billed package stay (deposit not received, a
  // telephone line, an extra, a tourist-tax line marked extra), a cancelled stay, an option,
  // a stay across the month's end (special tariff, received deposit beside its deposit row,
  // a bar ticket of the breakfast article), a group of room 0 with two members through its
  // rooming rows, and a counter sale.
  void smallMonth();
  // The stay rows of that month, worked out by hand, as rowText() writes them.
  static std::vector<std::string> smallMonthRows();

  // `count` stays over the month (numbered from `firstNumber`), each with three charge lines
  // and one payment; streamed.
  void busyMonth(int count, int year, int month, uint32_t firstNumber = 1);

  // MAINCOUR read back in stored order.
  std::vector<data::MaincourRecord> ledger();

 private:
  std::filesystem::path dir_;
  std::unique_ptr<platform::tables::FileRegistry> files_;
  std::unique_ptr<data::Tables> tables_;
};

// "1 ch1 DUPONT: 80.00 3.00 ... 384.00" (day, room, name, the sixteen amounts).
std::string rowText(const data::MaincourRecord& r);

// What is wrong with a ledger as read from the file: a totals row that is not the sum of its
// day's rows, a day without its totals row, rows of days past the month. "" when it holds.
std::string ledgerFaults(const std::vector<data::MaincourRecord>& rows, int days);

}  // namespace ledger_test
