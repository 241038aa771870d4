/*
 * Builds a small hotel on disk for the ledger tests and turns the resulting ledger into text that
 * can be compared. The constructor opens the tables in one folder, reference() fills the settings,
 * articles, rooms and package that the stays refer to, and the month builders then add stays
 * through addStay(). Once a ledger has been computed, ledger() reads its rows back, rowText()
 * prints them for comparison with smallMonthRows(), and ledgerFaults() checks the totals rows
 * against the detail. All the writers share the record buffers of the same tables, so each clears
 * a buffer before filling it.
 */
#include "lists/ledger/ledger_hotel.h"

#include <map>
#include <stdexcept>

#include "data/file_names.h"
#include "lists/ledger/ledger.h"
#include "platform/core/errors.h"

namespace ledger_test {

namespace fs = std::filesystem;
using platform::core::Decimal;

namespace {

// Throws instead of using a test assertion, so that a failed write stops the set-up at once, even
// inside the constructor, and no test runs on half its data. The error text is read right after
// the failing call.
void must(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("fixture: " + what + ": " + platform::core::errorText());
}

// The text must be a valid decimal: the parse result is dereferenced without a check.
Decimal dec(const char* text) { return *Decimal::parse(text); }

}  // namespace

// With fresh set, the folder is wiped first; otherwise the existing files are opened with their
// content. The body must use dir_, because the parameter has already been moved from.
LedgerHotel::LedgerHotel(fs::path dir, bool fresh, const std::string& owner) : dir_(std::move(dir)) {
  if (fresh) fs::remove_all(dir_);
  fs::create_directories(dir_);
  platform::tables::FileRegistryOptions o;
  o.baseFolder = dir_.string();
  o.kdfCost = 0;
  files_ = std::make_unique<platform::tables::FileRegistry>(o);
  files_->setOwnerPassword(owner);
  tables_ = std::make_unique<data::Tables>(*files_);
  auto& t = *tables_;
  const std::string folder = dir_.string() + "/";
  // The three table folders are one and the same here, so everything a test writes stays under
  // dir_. The names must be set before the opening loop below, which relies on them.
  t.setFileNames(data::buildFileNames(data::TableFolders{folder, folder, folder}, dir_.string()));
  using TablePtr = platform::tables::Table*;
  for (TablePtr table :
       std::initializer_list<TablePtr>{&t.RESA,        &t.RESA2,          &t.ROOMING,  &t.ROOMING2,
                                       &t.PRESTATIONS, &t.PRESTATIONS2,   &t.PRE_REGL, &t.PRE_REGL2,
                                       &t.HOTEL,       &t.HOTEL2,         &t.CHAMBRES, &t.TYPE_CHAMBRE,
                                       &t.FORFAIT,     &t.LG_FORFAIT,     &t.ARTCOMP,  &t.ARTICLES,
                                       &t.CLIENTS,     &t.LG_TYPE_CLIENT, &t.PERIODE,  &t.MAINCOUR,
                                       &t.PREVISION,   &t.MODEREGL})
    must(table->open(), std::string(table->label()));
}

// The order matters: the tables were built on the registry, so they are closed and destroyed
// before it. The loop goes through all() rather than the constructor's list, which also covers
// tables opened later.
LedgerHotel::~LedgerHotel() {
  for (platform::tables::Table* table : tables_->all()) table->close();
  tables_.reset();
  files_.reset();
}

// Call it once on a fresh folder, before the ledger is computed: it adds its rows without looking
// for existing ones. The prices chosen here are the source of the amounts in smallMonthRows(), so
// changing one means working those rows out again.
void LedgerHotel::reference() {
  auto& t = *tables_;
  t.HOTEL.clearBuffer();
  auto& h = t.HOTEL.rec;
  h.CODE_PDEJ = kBreakfast;
  h.CODE_ART_TEL = kPhone;
  h.TAXE_SEJOUR = kTax;
  // The tax season runs from 1 January to 31 December, so the tax applies in whatever month a test
  // picks. At 1.50 per adult, a room with two adults shows 3.00 a night.
  h.JOUR_DEBUT_TAXE = 1;
  h.MOIS_DEBUT_TAXE = 1;
  h.JOUR_FIN_TAXE = 31;
  h.MOIS_FIN_TAXE = 12;
  h.AGE1_REMISE = dec("50");
  h.AGE2_REMISE = dec("25");
  must(t.HOTEL.add(), "settings");
  struct Art {
    uint32_t code;
    const char* desi;
    const char* price;
  };
  // Bar and telephone have a price of 0: what they show in the ledger comes from the amounts of
  // the charge lines.
  for (Art a :
       {Art{kRoom, "CHAMBRE", "80"}, Art{kSuite, "SUITE", "150"}, Art{kBreakfast, "PETIT DEJEUNER", "9"},
        Art{kBar, "BAR", "0"}, Art{kPhone, "TELEPHONE", "0"}, Art{kTax, "TAXE DE SEJOUR", "1.50"}}) {
    t.ARTICLES.clearBuffer();
    t.ARTICLES.rec.CODE = static_cast<int32_t>(a.code);
    t.ARTICLES.rec.NUM_ART = std::to_string(a.code);
    t.ARTICLES.rec.DESI = a.desi;
    t.ARTICLES.rec.P_VENTE_TTC = dec(a.price);
    must(t.ARTICLES.add(), "article");
  }
  // A room type leads to its price through an article: DBL points to the room article at 80, STE
  // to the suite at 150.
  for (auto [code, article] : {std::pair{"DBL", kRoom}, std::pair{"STE", kSuite}}) {
    t.TYPE_CHAMBRE.clearBuffer();
    t.TYPE_CHAMBRE.rec.CODE = code;
    t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION = article;
    must(t.TYPE_CHAMBRE.add(), "room type");
  }
  for (uint32_t room = 1; room <= 5; ++room) {
    t.CHAMBRES.clearBuffer();
    t.CHAMBRES.rec.NUM_CHAMBRE = room;
    t.CHAMBRES.rec.TYPE_CHAMBRE = room == 3 ? "STE" : "DBL";
    must(t.CHAMBRES.add(), "room");
  }
  t.FORFAIT.clearBuffer();
  t.FORFAIT.rec.CODE_FORFAIT = "DP";
  t.FORFAIT.rec.DESI_FORFAIT = "DEMI-PENSION";
  t.FORFAIT.rec.FORFAIT_PERSO = 1;
  must(t.FORFAIT.add(), "package");
  // The DP package prices the room at 60, and the composition below takes breakfast out of it. Its
  // 9 works as an amount per adult, not as a percentage: one adult gives 60 - 9 = 51.00 for the
  // room and 9.00 for breakfast, and two adults on a 120 line give 120 - 18 = 102.00.
  t.LG_FORFAIT.clearBuffer();
  t.LG_FORFAIT.rec.CODE_FORFAIT = "DP";
  t.LG_FORFAIT.rec.CODE_ART = kRoom;
  t.LG_FORFAIT.rec.HORS_SAISON = dec("60");
  must(t.LG_FORFAIT.add(), "package line");
  t.ARTCOMP.clearBuffer();
  t.ARTCOMP.rec.CODE_FORFAIT = "DP";
  t.ARTCOMP.rec.CODE_ART = kBreakfast;
  t.ARTCOMP.rec.PCENT = dec("9");
  must(t.ARTCOMP.add(), "composition");
  for (auto [mode, name] : {std::pair{1, "ESPECES"}, std::pair{2, "CARTE BLEUE"}}) {
    t.MODEREGL.clearBuffer();
    t.MODEREGL.rec.NUM_MODE = mode;
    t.MODEREGL.rec.DESIGNATION = name;
    t.MODEREGL.rec.REF_MODE = std::to_string(mode);
    must(t.MODEREGL.add(), "payment mode");
  }
  for (auto [number, name] : {std::pair{500, "DUPONT"}, std::pair{99999, "CAISSE"}}) {
    t.CLIENTS.clearBuffer();
    t.CLIENTS.rec.NUM_CLI = number;
    t.CLIENTS.rec.NOM_CLI = name;
    t.CLIENTS.rec.REF_CLI = std::to_string(number);
    must(t.CLIENTS.add(), "client");
  }
}

// Writes the reservation, then its charge lines and payments, tied together by the stay's number
// and room. Nothing is undone if a later write throws. The same client serves as guest and as
// billed client, and the package, rooming and principal codes are stored as given, without a check
// that they exist.
void LedgerHotel::addStay(const Stay& s) {
  auto& t = *tables_;
  auto& r = t.RESA;
  r.clearBuffer();
  r.rec.NUM_RESA = s.number;
  r.rec.NUM_CHAMBRE = s.room;
  r.rec.DATE_DEBUT = s.first;
  r.rec.DATE_FIN = s.end;
  // The end is the day of departure, so it is not a night: 5 to 8 December makes 3 nights.
  r.rec.NOMBRE_NUIT = static_cast<uint32_t>(s.end - s.first);
  r.rec.ETAT = s.state;
  r.rec.NB_ADULTES = s.adults;
  r.rec.NB_ENF_AGE1 = s.band1;
  r.rec.NB_ENF_AGE2 = s.band2;
  r.rec.NUM_CLIENT = s.client;
  r.rec.NUM_CLIENT_FACT = s.client;
  r.rec.NOM_CLIENT = s.name;
  r.rec.NOM_CLIENT_FACT = s.name;
  r.rec.TYPE_CHAMBRE = s.type;
  r.rec.CODE_FORFAIT = s.package;
  r.rec.NUM_RESA_PRINCIPALE = s.principal;
  r.rec.TARIF_SPECIAL = dec(s.special);
  r.rec.MONTANT_ARRHES = dec(s.deposit);
  r.rec.ARRHES_RECU = s.depositReceived;
  r.rec.SANS_TAXE = s.exempt;
  // A stay in state 1 gets an option date two days before arrival: for 10 December, the 8th.
  if (s.state == 1) r.rec.DATE_OPTION = s.first - 2;
  must(r.add(), "reservation");
  for (const Line& l : s.lines) {
    auto& p = t.PRESTATIONS;
    p.clearBuffer();
    p.rec.NUM_RESA = s.number;
    p.rec.NUM_CHAMBRE = s.room;
    p.rec.DATE = l.date;
    p.rec.CODE_ARTICLE = l.article;
    p.rec.QT_ARTICLE = 1;
    // The amount is the total of the line, not a unit price: breakfast for two is entered as 18
    // with a quantity of 1.
    p.rec.MONTANT_ARTICLE = dec(l.amount);
    p.rec.TYPE_PRESTA = l.type;
    p.rec.EXTRA = l.extra;
    p.rec.IGNORE = l.ignore;
    p.rec.CODE_FORFAIT = l.package;
    must(p.add(), "charge line");
  }
  for (const Pay& y : s.pays) {
    auto& g = t.PRE_REGL;
    g.clearBuffer();
    g.rec.NUM_RESA = s.number;
    g.rec.NUM_CLI = static_cast<int32_t>(s.client);
    g.rec.DATE = y.date;
    g.rec.MODE_REG = y.mode;
    g.rec.MONTANT_RECU = dec(y.amount);
    g.rec.MONTANT_DU = dec(y.amount);
    g.rec.ARRHES = y.deposit;
    must(g.add(), "payment");
  }
}

// Ties a room to a group's head reservation. An empty package is meaningful: that room is then
// priced without one, whatever the member's own reservation says.
void LedgerHotel::addRooming(uint32_t principal, uint32_t room, const char* package) {
  auto& ro = tables_->ROOMING;
  ro.clearBuffer();
  ro.rec.NUM_RESA = principal;
  ro.rec.NUM_CHAMBRE = room;
  ro.rec.CODE_FORFAIT = package;
  ro.rec.NB_ADULTE = 2;
  must(ro.add(), "rooming line");
}

// Fills December 2026 with stays that each bring one rule of the ledger into play. The expected
// result is written by hand in smallMonthRows(), so the two must change together.
void LedgerHotel::smallMonth() {
  const auto nov = [](int d) { return day(2026, 11, d); };
  const auto dec_ = [](int d) { return day(2026, 12, d); };
  Stay a{.number = 1, .room = 1, .name = "DUPONT", .first = nov(26), .end = dec_(3), .state = 2};
  a.deposit = "50";
  a.depositReceived = 1;
  // The loop stops before the departure day, giving seven nights of which five fall in November.
  // They produce no December row and only feed the amount brought forward on the 1st.
  for (DayNumber d = nov(26); d < dec_(3); ++d) a.lines.push_back({kRoom, "80", d, "N"});
  a.lines.push_back({kBreakfast, "18", nov(28)});
  a.lines.push_back({kBreakfast, "18", dec_(1)});
  a.lines.push_back({kBreakfast, "18", dec_(2)});
  a.lines.push_back({kBar, "12.50", dec_(2)});
  a.lines.push_back({kBar, "99", dec_(1), "", 0, 1});  // a copy already billed elsewhere
  // The second payment is dated 3 December, the departure day, which has no row for this stay. It
  // is expected on the row of the last night, the 2nd, where it brings 497.50 down to 0.00.
  a.pays = {{"100", 1, nov(30)}, {"497.50", 2, dec_(3)}};
  addStay(a);

  Stay b{.number = 2, .room = 2, .name = "MARTIN", .first = dec_(5), .end = dec_(8), .state = 3, .adults = 1};
  b.package = "DP";
  b.deposit = "30";  // asked, never received
  for (int d = 5; d <= 7; ++d) b.lines.push_back({kRoom, "60", dec_(d), "F", 0, 0, "DP"});
  b.lines.push_back({kBreakfast, "9", dec_(5), "C", 0, 0, "DP"});  // the composition's own line
  b.lines.push_back({kPhone, "4.20", dec_(6)});
  b.lines.push_back({kBar, "7", dec_(7), "", 1});
  // This line must not be counted again: on the 7th the tax column keeps its computed 1.50, and
  // the extras column shows only the 7.00 of the bar line above.
  b.lines.push_back({kTax, "4.50", dec_(7), "", 1});  // a professional's tax line, marked extra
  b.pays = {{"200", 1, dec_(8)}};
  addStay(b);

  // Neither this stay in state 4 nor the next one in state 1 has an expected row. Their charges
  // and their unreceived deposit are there to show up if the ledger took them in.
  Stay c{.number = 3, .room = 3, .name = "ANNULE", .first = dec_(10), .end = dec_(12), .state = 4};
  c.type = "STE";
  c.lines.push_back({kSuite, "150", dec_(10), "N"});
  c.lines.push_back({kBar, "10", dec_(10)});
  addStay(c);
  Stay d{.number = 4, .room = 4, .name = "OPTION", .first = dec_(10), .end = dec_(12), .state = 1};
  d.deposit = "40";
  addStay(d);

  Stay e{.number = 5, .room = 5, .name = "LEROY", .first = dec_(29), .end = day(2027, 1, 2), .state = 2};
  // The special tariff of 70 replaces the room type's price of 80.
  e.special = "70";
  e.deposit = "100";
  e.depositReceived = 1;
  for (DayNumber x = dec_(29); x < day(2027, 1, 2); ++x) e.lines.push_back({kRoom, "70", x, "N"});
  e.lines.push_back({kBreakfast, "6", dec_(30), "0"});  // a bar ticket
  e.lines.push_back({kBreakfast, "18", day(2027, 1, 1)});
  // The deposit is recorded twice, on the reservation and as this payment flagged as a deposit. It
  // must count once, as 100.00 on the arrival day, the 29th, and not on the 15th when it was paid.
  e.pays = {{"100", 1, dec_(15), 1}};
  addStay(e);

  Stay g{.number = 6, .room = 0, .name = "GROUPE ALPHA", .first = dec_(15), .end = dec_(17), .state = 2};
  for (int x = 15; x <= 16; ++x) {
    // The head carries one room line per member for each night: the 120 package line prices room
    // 1, whose rooming line has DP, and the plain 80 line prices room 2, whose rooming line has no
    // package.
    g.lines.push_back({kRoom, "120", dec_(x), "F", 0, 0, "DP"});
    g.lines.push_back({kRoom, "80", dec_(x), "N"});
  }
  g.lines.push_back({kBar, "25", dec_(16)});
  g.pays = {{"300", 2, dec_(16)}};
  addStay(g);
  addStay({.number = 7, .room = 1, .name = "ALPHA 1", .first = dec_(15), .end = dec_(17), .principal = 6});
  Stay m2{.number = 8, .room = 2, .name = "ALPHA 2", .first = dec_(15), .end = dec_(17), .adults = 1};
  m2.package = "DP";  // its rooming line has none
  m2.principal = 6;
  m2.pays = {{"20", 1, dec_(15)}};
  addStay(m2);
  addRooming(6, 1, "DP");
  addRooming(6, 2, "");

  Stay k{
      .number = 9, .room = 0, .name = "CAISSE", .first = dec_(20), .end = dec_(21), .state = 3, .adults = 1};
  // The till's sales hang on a reservation without a room: its row shows no room price and no tax
  // in spite of its one adult, just 15 sold and 15 paid.
  k.client = 99999;
  k.lines.push_back({kBar, "15", dec_(20)});
  k.pays = {{"15", 1, dec_(20)}};
  addStay(k);
}

std::vector<std::string> LedgerHotel::smallMonthRows() {
  // Read the amounts as room, tax, breakfast, bar, telephone, extras, total of the day, brought
  // forward, running total, deposit, then the payments by mode, and last the balance. On the 7th
  // MARTIN has 68.50 + 127.20 = 195.70, less 200.00 in cash, hence -4.30. A stay's balance is what
  // its next row brings forward.
  return {
      // DUPONT: 5 nights of November at 80.00 + 3.00 tax, 18.00 of breakfast, less the
      // received deposit 50.00 and the payment of 30/11 (100.00): 283.00 brought forward.
      "1 ch1 DUPONT: 80.00 3.00 18.00 0.00 0.00 0.00 101.00 283.00 384.00 0.00 0.00 0.00 0.00 0.00 0.00 "
      "384.00",
      "2 ch1 DUPONT: 80.00 3.00 18.00 12.50 0.00 0.00 113.50 384.00 497.50 0.00 0.00 497.50 0.00 0.00 0.00 "
      "0.00",
      // MARTIN: package 60.00 for 1 adult less 9.00 of composition, shown with breakfast.
      "5 ch2 MARTIN: 51.00 1.50 9.00 0.00 0.00 0.00 61.50 0.00 61.50 0.00 0.00 0.00 0.00 0.00 0.00 61.50",
      "6 ch2 MARTIN: 51.00 1.50 9.00 0.00 4.20 0.00 65.70 61.50 127.20 0.00 0.00 0.00 0.00 0.00 0.00 127.20",
      "7 ch2 MARTIN: 51.00 1.50 9.00 0.00 0.00 7.00 68.50 127.20 195.70 0.00 200.00 0.00 0.00 0.00 0.00 "
      "-4.30",
      // The group: its head of room 0 shows its money only; the members price their rooms from
      // the head's lines and their rooming lines' packages.
      "15 ch0 GROUPE ALPHA: 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00",
      "15 ch1 ALPHA 1: 102.00 3.00 18.00 0.00 0.00 0.00 123.00 0.00 123.00 0.00 0.00 0.00 0.00 0.00 0.00 "
      "123.00",
      "15 ch2 ALPHA 2: 80.00 1.50 0.00 0.00 0.00 0.00 81.50 0.00 81.50 0.00 20.00 0.00 0.00 0.00 0.00 61.50",
      "16 ch0 GROUPE ALPHA: 0.00 0.00 0.00 25.00 0.00 0.00 25.00 0.00 25.00 0.00 0.00 300.00 0.00 0.00 0.00 "
      "-275.00",
      "16 ch1 ALPHA 1: 102.00 3.00 18.00 0.00 0.00 0.00 123.00 123.00 246.00 0.00 0.00 0.00 0.00 0.00 0.00 "
      "246.00",
      "16 ch2 ALPHA 2: 80.00 1.50 0.00 0.00 0.00 0.00 81.50 61.50 143.00 0.00 0.00 0.00 0.00 0.00 0.00 "
      "143.00",
      "20 ch0 CAISSE: 0.00 0.00 0.00 15.00 0.00 0.00 15.00 0.00 15.00 0.00 15.00 0.00 0.00 0.00 0.00 0.00",
      // LEROY: its special tariff, its received deposit on the arrival day, its ticket at the bar.
      "29 ch5 LEROY: 70.00 3.00 0.00 0.00 0.00 0.00 73.00 0.00 73.00 100.00 0.00 0.00 0.00 0.00 0.00 -27.00",
      "30 ch5 LEROY: 70.00 3.00 0.00 6.00 0.00 0.00 79.00 -27.00 52.00 0.00 0.00 0.00 0.00 0.00 0.00 52.00",
      "31 ch5 LEROY: 70.00 3.00 0.00 0.00 0.00 0.00 73.00 52.00 125.00 0.00 0.00 0.00 0.00 0.00 0.00 125.00",
  };
}

// Adds many stays by formula, so that the same arguments always give the same data. The numbers
// run on from firstNumber, and two calls on one folder need ranges that do not overlap. Rooms are
// given out without regard to overlapping dates.
void LedgerHotel::busyMonth(int count, int year, int month, uint32_t firstNumber) {
  auto& t = *tables_;
  // The three tables that addStay() writes are put in streaming mode for the bulk load; the flush
  // at the end completes it and must succeed before the data is used.
  t.RESA.stream();
  t.PRESTATIONS.stream();
  t.PRE_REGL.stream();
  const int days = platform::core::daysInMonth(year, month);
  for (int i = 0; i < count; ++i) {
    // Arrivals run from two days before the 1st, so some stays start in the previous month. In a
    // month of 30 days, i = 0 arrives two days before the 1st, and i = 5 gives 35 % 30 = 5, hence
    // the 4th.
    const DayNumber first = day(year, month, 1) + (i * 7) % days - 2;
    const int nights = 1 + i % 5;
    Stay s{.number = firstNumber + static_cast<uint32_t>(i),
           .room = 1 + static_cast<uint32_t>(i % 5),
           .name = "CLIENT",
           .first = first,
           .end = first + nights,
           .state = static_cast<uint8_t>(i % 7 == 0 ? 3 : 2)};
    if (i % 3 == 0) s.package = "DP";
    s.lines.push_back({kRoom, "80", first, s.package[0] ? "F" : "N", 0, 0, s.package});
    // For a stay of one night this breakfast falls on the departure day, while the bar line below
    // is on the last night.
    s.lines.push_back({kBreakfast, "9", first + 1});
    s.lines.push_back({kBar, "4.50", first + nights - 1});
    s.pays.push_back({"50", 1 + i % 2, first + nights});
    addStay(s);
  }
  must(t.RESA.flush() && t.PRESTATIONS.flush() && t.PRE_REGL.flush(), "busy month");
}

// Copies every row in the table's own order, the totals rows included. If the walk cannot start
// the result is empty, just as for an empty ledger.
std::vector<data::MaincourRecord> LedgerHotel::ledger() {
  std::vector<data::MaincourRecord> rows;
  auto& m = tables_->MAINCOUR;
  if (m.setStart(-1))
    while (m.next()) rows.push_back(m.rec);
  return rows;
}

std::string rowText(const data::MaincourRecord& r) {
  std::string s = std::to_string(r.JOUR) + " ch" + std::to_string(r.CHAMBRE) + " " + r.NOM.str() + ":";
  for (const Decimal& a : lists::ledger::amountsOf(r)) s += " " + a.toString(2);
  return s;
}

// Returns an empty string when each day from 1 to days has one totals row equal to the sum of its
// detail rows, and otherwise one line per fault. The first pass separates totals from detail, and
// the second compares them amount by amount, exactly, since decimals need no tolerance.
std::string ledgerFaults(const std::vector<data::MaincourRecord>& rows, int days) {
  std::map<int, std::array<Decimal, 16>> sums;
  std::map<int, const data::MaincourRecord*> totals;
  std::string faults;
  for (const auto& r : rows) {
    if (r.JOUR == lists::ledger::kTotalsDay) {
      if (totals.count(static_cast<int>(r.CHAMBRE)))
        faults += "two totals rows for day " + std::to_string(r.CHAMBRE) + "\n";
      // In a totals row JOUR holds a marker and CHAMBRE the day it sums up. The pointer refers
      // into rows, which stays unchanged throughout; a second totals row for a day replaces the
      // first after being reported.
      totals[static_cast<int>(r.CHAMBRE)] = &r;
      continue;
    }
    if (r.JOUR < 1 || r.JOUR > days) faults += "a row of day " + std::to_string(r.JOUR) + "\n";
    auto& s = sums[r.JOUR];
    const auto a = lists::ledger::amountsOf(r);
    for (size_t i = 0; i < 16; ++i) s[i] += a[i];
  }
  for (int n = 1; n <= days; ++n) {
    auto it = totals.find(n);
    if (it == totals.end()) {
      faults += "no totals row for day " + std::to_string(n) + "\n";
      continue;
    }
    const auto a = lists::ledger::amountsOf(*it->second);
    // A day without any detail row gets sums of zero here, so its totals row must exist and be all
    // zeros.
    if (a != sums[n]) faults += "day " + std::to_string(n) + " totals " + rowText(*it->second) + "\n";
  }
  // Catches totals rows for days outside the month, which the loop above never looks up: a row for
  // day 31 in a month of 30 makes 31 totals.
  if (static_cast<int>(totals.size()) != days) faults += std::to_string(totals.size()) + " totals rows\n";
  return faults;
}

}  // namespace ledger_test
