#pragma once
// A hotel on disk for the planning's tests, screenshots and benchmarks: its own folder with
// the tables of the grid, filled by small helpers, and two ready-made hotels (the show hotel
// of the screenshot and the large hotel of the benchmark).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "data/tables.h"
#include "platform/core/calendar.h"
#include "platform/tables/file_registry.h"

namespace planning::testing {

using platform::core::DayNumber;

class FixtureHotel {
 public:
  // A fresh folder under the temporary folder (removed with the fixture unless `keep`).
  explicit FixtureHotel(const std::string& name, bool keep = false);
  ~FixtureHotel();

  const std::filesystem::path& dir() const { return dir_; }
  // The folder as the tables name it, ending with a separator.
  std::string folderText() const { return dir_.string() + "/"; }
  platform::tables::FileRegistry& files() { return *files_; }
  data::Tables& t() { return *tables_; }

  // Opens the tables the grid reads (and HOTEL), creating their files.
  void openGridTables();
  void closeAll();

  void addType(const std::string& code, const std::string& icon = {});
  void addRoom(uint32_t number, const std::string& type, uint8_t dispo = 0, const std::string& label = {},
               const std::string& icon1 = {}, const std::string& icon2 = {});
  void addClient(int32_t number, const std::string& tel);
  struct Stay {
    uint32_t room = 0;
    DayNumber arrival = 0, departure = 0;
    uint8_t state = 0;
    std::string name = "CLIENT";
    uint32_t principal = 0;  // group head's number for a member
    uint8_t channel = 0;
    uint32_t client = 0;
    DayNumber option = 0;
    uint8_t depositReceived = 0;
  };
  // Adds a reservation numbered after the highest so far; answers its number.
  uint32_t addStay(const Stay& s);
  void addRooming(uint32_t head, uint32_t room, const std::string& name);
  // A charge line of reservation `resa` kept under `room`.
  void addCharge(uint32_t resa, uint32_t room, DayNumber day, uint32_t article = 1);
  void addHoliday(DayNumber d);
  void addClosedDay(DayNumber d);
  void addPeriod(DayNumber d, uint32_t code, const std::string& client = {});

  // Streams the writes of a large fill into one transaction per table.
  void beginBulk();
  void endBulk();

 private:
  std::filesystem::path dir_;
  bool keep_;
  std::unique_ptr<platform::tables::FileRegistry> files_;
  std::unique_ptr<data::Tables> tables_;
  uint32_t lastResa_ = 0;
};

// The show hotel: 34 rooms of four types (one out of service, two to be cleaned), a month of
// stays from `firstDay` in every state, a group of three rooms with its rooming list, an
// overlapping pair, stubs at both edges, a day use, two holidays and a closed day.
void fillShowHotel(FixtureHotel& h, DayNumber firstDay, DayNumber today);

// The benchmark hotel: `rooms` rooms and stays of 1 to 7 nights back to back in every room
// over `years` years ending a year after `today` (about 100 000 stays for 200 rooms and five
// years).
void fillLargeHotel(FixtureHotel& h, int rooms, int years, DayNumber today);

}  // namespace planning::testing
