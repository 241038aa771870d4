#pragma once
// A hotel in a temporary folder for the pricing tests: the tables a stay is priced from, small
// builders for the reference rows and the reservation, a card that records what the routines
// show, and the charge lines read back in key order.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/tables/file_registry.h"
#include "reservation/pricing/charges.h"

namespace pricing_test {

using platform::core::DayNumber;
using platform::core::Decimal;

inline DayNumber day(int y, int m, int d) { return platform::core::dayNumber(y, m, d); }
inline Decimal dec(const char* text) { return *Decimal::parse(text); }

// One charge line as the tests compare it.
struct Line {
  std::string type;
  uint32_t article = 0;
  uint32_t qty = 0;
  std::string amount;  // two places, "216.00"
  friend bool operator==(const Line&, const Line&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{\"" << l.type << "\", " << l.article << ", " << l.qty << ", \"" << l.amount << "\"}";
  }
};

// The card as the routines see it: warnings kept, refreshes counted, totals from the tables by
// the card's own rule.
class RecordingCard : public reservation::PricingHost {
 public:
  explicit RecordingCard(data::Tables& t) : t_(t) {}
  // A warning is a message box: no stream or lock of the routine may be open while it waits.
  void warn(std::string_view text) override {
    EXPECT_EQ(platform::tables::writeHoldsInProcess(), 0) << "« " << text << " » shown inside a stream";
    warnings.emplace_back(text);
  }
  void refresh() override { ++refreshes; }
  reservation::StayBalances balances() override;
  void scrollChargesToEnd() override { ++scrolls; }

  std::vector<std::string> warnings;
  int refreshes = 0;
  int scrolls = 0;

 private:
  data::Tables& t_;
};

struct Prices {
  const char* p0 = "0";
  const char* p1 = "0";
  const char* p2 = "0";
  const char* p3 = "0";
  const char* p4 = "0";
};

class StayFixture : public ::testing::Test {
 public:
  StayFixture();
  ~StayFixture() override;

  // The hotel most cases start from: rooms 12, 15, 16 (double, article 101), 14 (single,
  // article 102), 20 (weekly let, article 103, rental period 7), 30 (type without billing
  // article); client 500 "MARTIN"; general period from 1 January 2026 in season 1; packages
  // "DP" per room, "PP" per person, "MOIS" once per stay, "REM" a discount, "XX" without lines;
  // breakfast 201, tourist tax 301 at 1.50, adjustment articles 801 (minus) and 802 (plus).
  void hotel();

  // Reference rows.
  void room(uint32_t number, const char* type);
  void roomType(const char* code, uint32_t article, unsigned rentalDays = 0);
  void article(uint32_t code, const char* desi, Prices prices);
  void package(const char* code, const char* desi, unsigned mode);
  void packageLine(const char* code, uint32_t article, Prices prices);
  void composition(const char* code, uint32_t article, const char* desi, const char* perPerson);
  void client(uint32_t number, const char* name, bool professional, const char* tariffType = "");
  void clientTariff(const char* type, uint32_t article, const char* amount);
  void period(DayNumber first, uint32_t code, const char* clientName = "");
  void clearPeriods();
  struct RoomingRow {
    uint32_t room = 0;
    const char* type = "";
    unsigned adults = 2;
    const char* package = "";
    bool free = false;
    const char* tarif = "0";
    bool noTax = false;
  };
  void rooming(RoomingRow row);
  // A line added by hand or imported (blank type unless given).
  void chargeLine(uint32_t article, uint32_t qty, const char* amount, const char* type = "",
                  const char* package = "", uint32_t room = 0);

  // The reservation: RESA's buffer is filled by the test, then stored and made current.
  data::ResaRecord& resa() { return t.RESA.rec; }
  void storeResa();
  // A typical reservation: number 1, room 12 of type "DBL", arrival and nights, 2 adults.
  void stay(DayNumber arrival, uint32_t nights, unsigned state = 0);

  void setToday(DayNumber d);

  // Another workstation on the same folder (for a forked process): its own files and tables,
  // none of them opened yet.
  struct Station {
    explicit Station(const StayFixture& f);
    platform::tables::FileRegistry files;
    data::Tables t;
  };

  // The reservation's charge lines in key order (read through the alias, buffers left alone).
  std::vector<data::PrestationsRecord> records();
  std::vector<Line> lines();
  Decimal total();

  std::filesystem::path dir_;
  std::unique_ptr<platform::tables::FileRegistry> files_;
  std::unique_ptr<data::Tables> tables_;
  data::Tables& t;
  platform::core::FixedClock clock_;
  RecordingCard card;
};

}  // namespace pricing_test
