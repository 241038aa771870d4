/*
 * Builds a throwaway hotel on disk and fills it with known rows. The constructor makes a private
 * folder and sets up the tables over it, but the tables must then be opened with openGridTables
 * before an add helper is used; both fill functions do this themselves. The add helpers share one
 * pattern: clear the table's single record buffer, set the fields, add the row, and throw if that
 * fails. The two fill functions work only through these helpers, so their rooms, stays and groups
 * follow the same defaults as a hand-written test.
 */
#include "planning/hotel_fixture.h"

#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "platform/core/errors.h"

namespace planning::testing {

namespace {
// Counts fixtures within the process, so two with the same name still get separate folders; the
// process id separates test programs running side by side.
std::atomic<int> gSerial{0};
}

FixtureHotel::FixtureHotel(const std::string& name, bool keep) : keep_(keep) {
  dir_ = std::filesystem::temp_directory_path() /
         ("hotel_" + name + "_" + std::to_string(getpid()) + "_" + std::to_string(gSerial++));
  // A kept folder from an earlier process with the same id could still be here, and its rows would
  // mix with the new ones.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  platform::tables::FileRegistryOptions o;
  o.baseFolder = dir_.string();
  o.kdfCost = 0;
  o.busyTimeoutMs = 300;  // another station's write lock is given up on quickly
  files_ = std::make_unique<platform::tables::FileRegistry>(o);
  files_->setOwnerPassword("fixture owner password");
  tables_ = std::make_unique<data::Tables>(*files_);
  tables_->setFileNames(
      data::buildFileNames(data::TableFolders{folderText(), folderText(), folderText()}, dir_.string()));
}

// The order matters: tables are closed first, then destroyed before the registry they were built
// on, and the folder goes last, when nothing in it is in use.
FixtureHotel::~FixtureHotel() {
  closeAll();
  tables_.reset();
  files_.reset();
  if (!keep_) {
    // The error_code form keeps a failed removal from throwing out of the destructor; the folder
    // is then simply left behind.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

// Tables already open are skipped, so calling this twice is harmless. The first one that cannot be
// opened stops the test with its label and the error text.
void FixtureHotel::openGridTables() {
  auto& t = *tables_;
  platform::tables::Table* grid[] = {&t.CHAMBRES, &t.TYPE_CHAMBRE, &t.CLIENTS,     &t.FERIE, &t.FERME,
                                     &t.HOTEL,    &t.PERIODE,      &t.PRESTATIONS, &t.RESA,  &t.ROOMING};
  for (platform::tables::Table* table : grid)
    if (!table->isOpen() && !table->open())
      throw std::runtime_error("cannot open " + std::string(table->label()) + ": " +
                               platform::core::errorText());
}

// Goes through every table the set lists, not just those of the grid, since a test may have opened
// others itself.
void FixtureHotel::closeAll() {
  if (!tables_) return;
  for (platform::tables::Table* table : tables_->all())
    if (table->isOpen()) table->close();
}

namespace {
// Turns a refused add into an exception, so a test stops at the bad row instead of running on a
// half-filled hotel.
void mustAdd(platform::tables::Table& table) {
  if (!table.add())
    throw std::runtime_error("cannot add to " + std::string(table.label()) + ": " +
                             platform::core::errorText());
}
}  // namespace

void FixtureHotel::addType(const std::string& code, const std::string& icon) {
  auto& tch = tables_->TYPE_CHAMBRE;
  // The buffer still holds the last record used; without clearing, fields not set here would carry
  // over into the new row.
  tch.clearBuffer();
  tch.rec.CODE = code;
  tch.rec.LIBELLE = code;
  tch.rec.ICONE = icon;
  mustAdd(tch);
}

void FixtureHotel::addRoom(uint32_t number, const std::string& type, uint8_t dispo, const std::string& label,
                           const std::string& icon1, const std::string& icon2) {
  auto& cha = tables_->CHAMBRES;
  cha.clearBuffer();
  cha.rec.NUM_CHAMBRE = number;
  cha.rec.TYPE_CHAMBRE = type;
  cha.rec.DISPO_CHAMBRE = dispo;
  cha.rec.AFF_CHAMBRE = label;
  cha.rec.ICONE1 = icon1;
  cha.rec.ICONE2 = icon2;
  // The floor is the number without its last two digits: 117 gives 1, 206 gives 2. It is kept in
  // one byte, so numbers from 25600 on would wrap.
  cha.rec.ETAGE = static_cast<uint8_t>(number / 100);
  mustAdd(cha);
}

void FixtureHotel::addClient(int32_t number, const std::string& tel) {
  auto& cli = tables_->CLIENTS;
  cli.clearBuffer();
  cli.rec.NUM_CLI = number;
  cli.rec.TEL = tel;
  mustAdd(cli);
}

// Only the dates, room, names and state come from the caller's Stay along with its few options;
// the rest is fixed: room type DBL whatever the room's real type, booked 20 days before arrival,
// two adults, and the guest also as the billed client.
uint32_t FixtureHotel::addStay(const Stay& s) {
  auto& res = tables_->RESA;
  res.clearBuffer();
  // Numbers start at 1 and are taken before the add, so a refused add still uses one up.
  res.rec.NUM_RESA = ++lastResa_;
  res.rec.NUM_CHAMBRE = s.room;
  res.rec.TYPE_CHAMBRE = "DBL";
  res.rec.DATE_RESA = s.arrival - 20;
  res.rec.DATE_DEBUT = s.arrival;
  res.rec.DATE_FIN = s.departure;
  // A day use, or a departure before the arrival, counts 0 nights; converting a negative
  // difference to unsigned would give a huge number.
  res.rec.NOMBRE_NUIT = static_cast<uint32_t>(s.departure > s.arrival ? s.departure - s.arrival : 0);
  res.rec.NB_ADULTES = 2;
  res.rec.NUM_CLIENT = s.client;
  res.rec.NOM_CLIENT = s.name;
  res.rec.NUM_CLIENT_FACT = s.client;
  res.rec.NOM_CLIENT_FACT = s.name;
  res.rec.ETAT = s.state;
  res.rec.NUM_RESA_PRINCIPALE = s.principal;
  res.rec.TYPE_CONFIRMATION = s.channel;
  res.rec.DATE_OPTION = s.option;
  res.rec.ARRHES_RECU = s.depositReceived;
  mustAdd(res);
  return lastResa_;
}

// The list hangs on the group head's reservation number, with one line per room, the head's own
// room included.
void FixtureHotel::addRooming(uint32_t head, uint32_t room, const std::string& name) {
  auto& roo = tables_->ROOMING;
  roo.clearBuffer();
  roo.rec.NUM_RESA = head;
  roo.rec.NUM_CHAMBRE = room;
  roo.rec.NOM_CLIENT = name;
  roo.rec.TYPE_CHAMBRE = "DBL";
  mustAdd(roo);
}

void FixtureHotel::addCharge(uint32_t resa, uint32_t room, DayNumber day, uint32_t article) {
  auto& pre = tables_->PRESTATIONS;
  pre.clearBuffer();
  pre.rec.NUM_RESA = resa;
  pre.rec.NUM_CHAMBRE = room;
  pre.rec.DATE = day;
  pre.rec.CODE_ARTICLE = article;
  pre.rec.QT_ARTICLE = 1;
  mustAdd(pre);
}

void FixtureHotel::addHoliday(DayNumber d) {
  tables_->FERIE.clearBuffer();
  tables_->FERIE.rec.DATE = d;
  mustAdd(tables_->FERIE);
}

void FixtureHotel::addClosedDay(DayNumber d) {
  tables_->FERME.clearBuffer();
  tables_->FERME.rec.DATE = d;
  mustAdd(tables_->FERME);
}

void FixtureHotel::addPeriod(DayNumber d, uint32_t code, const std::string& client) {
  auto& per = tables_->PERIODE;
  per.clearBuffer();
  per.rec.DATE_PERIODE = d;
  per.rec.CODE_TARIF = code;
  per.rec.NOM_CLIENT = client;
  mustAdd(per);
}

// Covers just the three tables that get many rows. They must be open already, and endBulk must
// follow to flush what was streamed.
void FixtureHotel::beginBulk() {
  tables_->RESA.stream();
  tables_->CHAMBRES.stream();
  tables_->CLIENTS.stream();
}

void FixtureHotel::endBulk() {
  tables_->RESA.flush();
  tables_->CHAMBRES.flush();
  tables_->CLIENTS.flush();
}

// Every date is an offset from `f`, and `today` only decides the states of the generated stays, so
// the same two days give the same hotel.
void fillShowHotel(FixtureHotel& h, DayNumber f, DayNumber today) {
  h.openGridTables();
  h.addType("SGL", "single.ico");
  h.addType("DBL", "double.ico");
  h.addType("TWN", "twin.ico");
  h.addType("SUI", "suite.ico");
  const char* types[4] = {"SGL", "DBL", "TWN", "SUI"};
  // Rooms 101-117 and 201-217: 34 rooms.
  int n = 0;
  // `n` runs on across both floors, so the four types rotate without restarting: 117 is the 17th
  // room and gets SGL, 201 follows with DBL.
  for (uint32_t floor : {100u, 200u})
    for (uint32_t i = 1; i <= 17; ++i, ++n) {
      const uint32_t room = floor + i;
      uint8_t dispo = 0;
      if (room == 109) dispo = 1;
      if (room == 104 || room == 206) dispo = 2;
      h.addRoom(room, types[n % 4], dispo, room == 117 ? "SUITE 117" : "", "", "");
    }
  // Every fifth client has no telephone. The others get nine digits, such as 100001111 for client
  // 1, the length to which telephoneText adds a leading zero.
  for (int32_t c = 1; c <= 40; ++c) h.addClient(c, c % 5 == 0 ? "" : std::to_string(100000000 + c * 1111));

  static const char* const kNames[] = {"MARTIN",   "BERNARD",  "DUBOIS",  "THOMAS",   "ROBERT",   "RICHARD",
                                       "PETIT",    "DURAND",   "LEROY",   "MOREAU",   "SIMON",    "LAURENT",
                                       "LEFEBVRE", "MICHEL",   "GARCIA",  "DAVID",    "BERTRAND", "ROUX",
                                       "VINCENT",  "FOURNIER", "MOREL",   "GIRARD",   "ANDRE",    "LEFEVRE",
                                       "MERCIER",  "DUPONT",   "LAMBERT", "BONNET",   "FRANCOIS", "MARTINEZ",
                                       "LEGRAND",  "GARNIER",  "FAURE",   "ROUSSEAU", "BLANC"};
  using Stay = FixtureHotel::Stay;
  int name = 0;
  // Names repeat after 35, the length of the list; the two must be changed together.
  auto next = [&] { return std::string(kNames[name++ % 35]); };

  // Back-to-back stays of every state in most rooms, over the month shown.
  for (uint32_t floor : {100u, 200u})
    for (uint32_t i = 1; i <= 17; ++i) {
      const uint32_t room = floor + i;
      // 109 is out of service and stays empty; the other four get their stays by hand below, where
      // generated ones would collide with them.
      if (room == 109 || room == 101 || room == 102 || room == 103 || room == 105) continue;
      // Starts each room 0 to 8 days before `f`, so that the bars are not aligned: room 104 starts
      // at f - 8, room 108 at f.
      DayNumber d = f - static_cast<int>((room * 7) % 9);
      int k = static_cast<int>(room % 5);
      while (d < f + 34) {
        const int nights = 1 + static_cast<int>((room + static_cast<uint32_t>(d)) % 6);
        // Past stays are in house or billed, future ones reserved or confirmed.
        uint8_t state;
        // A stay leaving today already counts as billed (3), and one arriving today as in house
        // (2). Later ones alternate between reserved (0) and confirmed (1) with `k`.
        if (d + nights <= today) state = 3;
        else if (d <= today) state = 2;
        else state = static_cast<uint8_t>(k % 2);
        // Overrides the state chosen from the dates with cancelled. Room 104 starts with k = 4, so
        // its fourth stay, k = 7, is the first one cancelled.
        if (k % 11 == 7) state = 4;
        h.addStay(Stay{.room = room,
                       .arrival = d,
                       .departure = d + nights,
                       .state = state,
                       .name = next(),
                       .channel = static_cast<uint8_t>(k % 5),
                       .client = static_cast<uint32_t>(1 + k % 40)});
        // The next guest arrives the day this one leaves, except that each stay whose `k` is a
        // multiple of 3 is followed by one free night.
        d += nights + (k % 3 == 0 ? 1 : 0);
        ++k;
      }
    }
  // A group of three rooms: the head in 101 owns the rooming list, members in 102 and 103.
  const uint32_t head = h.addStay(Stay{.room = 101,
                                       .arrival = f + 3,
                                       .departure = f + 10,
                                       .state = 1,
                                       .name = "SEMINAIRE AXIS",
                                       .channel = 4,
                                       .client = 7});
  h.addStay(Stay{.room = 102,
                 .arrival = f + 3,
                 .departure = f + 10,
                 .state = 1,
                 .name = "AXIS BOREL",
                 .principal = head,
                 .channel = 4,
                 .client = 8});
  h.addStay(Stay{.room = 103,
                 .arrival = f + 3,
                 .departure = f + 10,
                 .state = 1,
                 .name = "AXIS CHAUVIN",
                 .principal = head,
                 .channel = 4,
                 .client = 9});
  h.addRooming(head, 101, "AXIS DIRECTION");
  h.addRooming(head, 102, "AXIS BOREL");
  h.addRooming(head, 103, "AXIS CHAUVIN");
  // Stubs at both edges and a day use.
  h.addStay(Stay{.room = 101, .arrival = f - 4, .departure = f, .state = 3, .name = "AVANT", .client = 3});
  // Arrives at f + 30, the last of the 31 days shown, so only the start of the bar fits.
  h.addStay(
      Stay{.room = 102, .arrival = f + 30, .departure = f + 33, .state = 0, .name = "APRES", .client = 4});
  h.addStay(
      Stay{.room = 103, .arrival = f + 14, .departure = f + 14, .state = 0, .name = "JOUR", .client = 5});
  h.addStay(Stay{.room = 101,
                 .arrival = f + 12,
                 .departure = f + 40,
                 .state = 1,
                 .name = "LONG SEJOUR",
                 .channel = 1,
                 .client = 6});
  // An overlapping pair and a triple in 105.
  h.addStay(
      Stay{.room = 105, .arrival = f + 1, .departure = f + 6, .state = 1, .name = "PREMIER", .client = 10});
  h.addStay(
      Stay{.room = 105, .arrival = f + 3, .departure = f + 8, .state = 0, .name = "SURBOOK", .client = 11});
  h.addStay(
      Stay{.room = 105, .arrival = f + 12, .departure = f + 16, .state = 0, .name = "UN", .client = 12});
  // Overlaps both neighbours, UN until f + 16 and TROIS from f + 17, while those two never meet: a
  // chain rather than three bars on one day.
  h.addStay(
      Stay{.room = 105, .arrival = f + 14, .departure = f + 18, .state = 1, .name = "DEUX", .client = 13});
  h.addStay(
      Stay{.room = 105, .arrival = f + 17, .departure = f + 21, .state = 0, .name = "TROIS", .client = 14});

  h.addHoliday(f + 9);
  h.addHoliday(f + 20);
  // The same day as the second holiday, which gives the case where both marks fall together; f +
  // 25 is closed only.
  h.addClosedDay(f + 20);
  h.addClosedDay(f + 25);
}

// With 200 rooms and five years, a stay takes 3.75 days on average (3.5 nights plus a free night
// one time in four), so 1825 days give about 487 stays a room and 97 000 in all.
void fillLargeHotel(FixtureHotel& h, int rooms, int years, DayNumber today) {
  h.openGridTables();
  h.beginBulk();
  h.addType("SGL", "single.ico");
  h.addType("DBL", "double.ico");
  const char* types[2] = {"SGL", "DBL"};
  for (int i = 0; i < rooms; ++i)
    h.addRoom(static_cast<uint32_t>(100 + i), types[i % 2], static_cast<uint8_t>(i % 17 == 5 ? 2 : 0));
  for (int32_t c = 1; c <= 500; ++c) h.addClient(c, std::to_string(140000000 + c));
  // A fixed seed makes each run produce the same hotel. Adding, removing or reordering a draw
  // changes all the data after it.
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto rnd = [&seed](int n) {
    // The multiplication wraps at 64 bits by design. The shift keeps the top 31 bits, which vary
    // better than the low ones and always fit a non-negative int; `n` must be above zero.
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((seed >> 33) % static_cast<uint64_t>(n));
  };
  const DayNumber end = today + 365;
  // The year after `today` is included in `years`: five years start 1460 days before today.
  const DayNumber start = end - 365 * years;
  for (int i = 0; i < rooms; ++i) {
    DayNumber d = start + rnd(3);
    // Only the arrival is held before `end`; a last stay can leave up to five days after it.
    while (d < end) {
      const int nights = 1 + rnd(6);
      uint8_t state = d + nights <= today ? 3 : d <= today ? 2 : static_cast<uint8_t>(rnd(2));
      // About one stay in twenty is cancelled, whatever its dates.
      if (rnd(20) == 0) state = 4;
      h.addStay(FixtureHotel::Stay{.room = static_cast<uint32_t>(100 + i),
                                   .arrival = d,
                                   .departure = d + nights,
                                   .state = state,
                                   .name = "CLIENT " + std::to_string(rnd(100000)),
                                   .channel = static_cast<uint8_t>(rnd(5)),
                                   .client = static_cast<uint32_t>(1 + rnd(500))});
      d += nights + (rnd(4) == 0 ? 1 : 0);
    }
  }
  h.endBulk();
}

}  // namespace planning::testing
