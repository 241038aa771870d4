#pragma once
// A small hotel on disk for the statistics: five rooms (two share the label "SUITE"),
// countries, client types, article families, articles, payment modes, clients, and a month
// of stays (December 2026) whose figures are worked out by hand in the tests.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/tables.h"
#include "platform/core/calendar.h"
#include "platform/tables/file_registry.h"

namespace stats_test {

using platform::core::DayNumber;
using platform::core::Decimal;

inline DayNumber day(int y, int m, int d) { return platform::core::dayNumber(y, m, d); }
inline DayNumber dec(int d) { return day(2026, 12, d); }
inline Decimal amount(const char* text) { return *Decimal::parse(text); }

inline constexpr const char* kOwnerPassword = "installation";

class StatsHotel {
 public:
  // The hotel's tables in `dir`, named as the application names them (every folder empty: the
  // folder itself); `fresh` empties the folder first.
  StatsHotel(std::filesystem::path dir, bool fresh);
  ~StatsHotel();
  data::Tables& t() { return *tables_; }
  const std::filesystem::path& dir() const { return dir_; }

  struct Line {
    uint32_t article;
    const char* amount;
    uint8_t ignore = 0;
  };
  struct Payment {
    const char* amount;
    int32_t mode;
    uint8_t deposit = 0;
  };
  struct Stay {
    uint32_t number;
    uint32_t room;
    uint32_t client;
    DayNumber arrival, departure;
    uint8_t state;
    uint8_t adults = 1, children = 0;
    const char* due = "0";
    uint32_t principal = 0;
    uint8_t leftTheDayBefore = 0;
    uint32_t billedTo = 0;  // 0: the client
    std::vector<Line> lines{};
    std::vector<Payment> payments{};
  };
  void addStay(const Stay& s);
  void addRoom(uint32_t number, const char* label);
  void addCountry(const char* code, const char* name, const char* continent);
  void addClient(int32_t number, const char* name, const char* country, const char* type);

  // The reference rows and the month of stays.
  void smallHotel();
  void closeAll();

 private:
  std::filesystem::path dir_;
  std::unique_ptr<platform::tables::FileRegistry> files_;
  std::unique_ptr<data::Tables> tables_;
};

}  // namespace stats_test
