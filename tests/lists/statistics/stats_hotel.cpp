/*
 * Builds a small hotel's tables in a folder and fills them with reference rows and a month of
 * stays. The constructor prepares the folder and opens the tables. The row helpers then share one
 * pattern: clear the table's record buffer, set its fields, add the record, and report a failed
 * add as a test failure without stopping. smallHotel runs them in turn, and its rows refer to one
 * another by plain numbers and codes, some of which match no row. Destruction or closeAll closes
 * the tables, so that the folder can be handed on.
 */
#include "lists/statistics/stats_hotel.h"

#include <gtest/gtest.h>

#include "data/file_names.h"

namespace stats_test {

namespace fs = std::filesystem;

// The body works on dir_, because dir has been moved from by then. With fresh false, the rows an
// earlier instance left in the folder are kept and can be read back.
StatsHotel::StatsHotel(fs::path dir, bool fresh) : dir_(std::move(dir)) {
  if (fresh) fs::remove_all(dir_);
  fs::create_directories(dir_);
  platform::tables::FileRegistryOptions o;
  o.baseFolder = dir_.string();
  o.kdfCost = 0;
  files_ = std::make_unique<platform::tables::FileRegistry>(o);
  files_->setOwnerPassword(kOwnerPassword);
  // The tables work on the registry, so files_ is created first; it is also declared first, which
  // makes it the last of the two to be destroyed.
  tables_ = std::make_unique<data::Tables>(*files_);
  tables_->setFileNames(data::buildFileNames(data::TableFolders{}, dir_.string()));
  for (auto* table : tables_->all()) {
    if (table->label() != "MAGASIN") {
      // EXPECT and not ASSERT: a fatal assertion returns from its function, which a constructor
      // does not allow. The label tells which table failed.
      EXPECT_TRUE(table->open()) << table->label();
    }
  }
}

StatsHotel::~StatsHotel() { closeAll(); }

void StatsHotel::closeAll() {
  // MAGASIN is never opened here, hence the isOpen test; it also lets the destructor run after an
  // explicit closeAll.
  for (auto* table : tables_->all())
    if (table->isOpen()) table->close();
}

void StatsHotel::addRoom(uint32_t number, const char* label) {
  auto& c = t().CHAMBRES;
  // The buffer still holds the previous record; without clearing it, fields not set below would be
  // carried into the new row.
  c.clearBuffer();
  c.rec.NUM_CHAMBRE = number;
  c.rec.AFF_CHAMBRE = label;
  EXPECT_TRUE(c.add());
}

void StatsHotel::addCountry(const char* code, const char* name, const char* continent) {
  auto& p = t().PAYS;
  p.clearBuffer();
  p.rec.CODE = code;
  p.rec.LIBELLE = name;
  p.rec.CONTINENT = continent;
  // A value no stay produces: a finished build must replace it (Japan, without arrivals, is
  // reported as 0), while a cancelled one must leave 77 in place.
  p.rec.NB_ARRIVE = 77;  // what an earlier build left
  EXPECT_TRUE(p.add());
}

void StatsHotel::addClient(int32_t number, const char* name, const char* country, const char* type) {
  auto& c = t().CLIENTS;
  c.clearBuffer();
  c.rec.NUM_CLI = number;
  c.rec.NOM_CLI = name;
  c.rec.CODE_PAYS = country;
  c.rec.TYPE_TARIF = type;
  EXPECT_TRUE(c.add());
}

// Writes the stay, then its charges and payments, which are tied to it only by NUM_RESA. The
// stay's number must therefore be new, or its lines would mix with those of another stay.
void StatsHotel::addStay(const Stay& s) {
  auto& r = t().RESA;
  r.clearBuffer();
  r.rec.NUM_RESA = s.number;
  r.rec.NUM_CHAMBRE = s.room;
  r.rec.NUM_CLIENT = s.client;
  r.rec.NUM_CLIENT_FACT = s.billedTo ? s.billedTo : s.client;
  r.rec.DATE_DEBUT = s.arrival;
  r.rec.DATE_FIN = s.departure;
  // Departure must not precede arrival, as the unsigned result would wrap. The 2nd to the 5th
  // gives 3 nights, a day use 0.
  r.rec.NOMBRE_NUIT = static_cast<uint32_t>(s.departure - s.arrival);
  // Only the actual departure moves back: stay 14 keeps DATE_FIN on the 24th and 4 nights, but
  // gets DATE_DEPART on the 23rd. A day use is left alone, since it would otherwise end before it
  // began.
  r.rec.DATE_DEPART = s.departure - (s.leftTheDayBefore && s.departure > s.arrival ? 1 : 0);
  r.rec.DEPART_LA_VEILLE = s.leftTheDayBefore;
  r.rec.ETAT = s.state;
  r.rec.NB_ADULTES = s.adults;
  r.rec.NB_ENFANTS = s.children;
  // The text must be a valid decimal, because amount() uses the parse result directly.
  r.rec.MT_DU = amount(s.due);
  r.rec.NUM_RESA_PRINCIPALE = s.principal;
  r.rec.NOM_CLIENT = "CLIENT " + std::to_string(s.client);
  EXPECT_TRUE(r.add()) << s.number;
  for (const Line& l : s.lines) {
    auto& p = t().PRESTATIONS;
    p.clearBuffer();
    p.rec.NUM_RESA = s.number;
    p.rec.CODE_ARTICLE = l.article;
    p.rec.MONTANT_ARTICLE = amount(l.amount);
    p.rec.IGNORE = l.ignore;
    EXPECT_TRUE(p.add());
  }
  for (const Payment& pay : s.payments) {
    auto& g = t().PRE_REGL;
    g.clearBuffer();
    g.rec.NUM_RESA = s.number;
    g.rec.MODE_REG = pay.mode;
    g.rec.MONTANT_RECU = amount(pay.amount);
    g.rec.ARRHES = pay.deposit;
    EXPECT_TRUE(g.add());
  }
}

// The tests compare reports with totals worked out from these rows, so changing one figure here
// means recomputing them. For example, the bar's 42.50 is 30.00 from stay 1 plus 12.50 from the
// counter sale; the ignored 25.00 of stay 7 is left out.
void StatsHotel::smallHotel() {
  auto& T = t();
  for (auto [n, label] :
       {std::pair{101u, "101"}, {102u, "102"}, {103u, "103"}, {104u, "SUITE"}, {105u, "SUITE"}})
    addRoom(n, label);
  addCountry("FR", "FRANCE", "EUROPE");
  addCountry("US", "ETATS-UNIS", "AMERIQUE");
  addCountry("XX", "INCONNU", "");
  addCountry("DE", "ALLEMAGNE", "EUROPE");
  // No client comes from here, so the country report must still print its line, with zeros.
  addCountry("JP", "JAPON", "ASIE");
  for (auto [code, name] : {std::pair{"IND", "INDIVIDUEL"}, {"AFF", "AFFAIRES"}, {"GRP", "GROUPE"}}) {
    T.TYPE_CLIENT.clearBuffer();
    T.TYPE_CLIENT.rec.CODE = code;
    T.TYPE_CLIENT.rec.LIBELLE = name;
    T.TYPE_CLIENT.rec.NB_JOUR = 5;  // what an earlier build left
    EXPECT_TRUE(T.TYPE_CLIENT.add());
  }
  addClient(500, "MARTIN", "FR", "IND");
  addClient(501, "MULLER", "DE", "AFF");
  addClient(502, "SMITH", "US", "IND");
  addClient(503, "PERSONNE", "XX", "GRP");
  addClient(504, "VOYAGES TOUR", "FR", "GRP");
  // Neither ZZ nor ZZZ is among the codes added above, so lookups of this client's country and
  // type find nothing.
  addClient(505, "ORPHELIN", "ZZ", "ZZZ");
  addClient(99999, "PASSAGE", "FR", "IND");
  for (auto [n, name] : {std::pair{1, "HEBERGEMENT"}, {2, "RESTAURATION"}, {3, "BAR"}}) {
    T.Sous_fam.clearBuffer();
    T.Sous_fam.rec.NUM_FAM = 1;
    T.Sous_fam.rec.NUM_SOUS_FAM = n;
    T.Sous_fam.rec.NOM_SOUS_FAM = name;
    T.Sous_fam.rec.MONTANT_C = 9;  // what the commercial program left
    EXPECT_TRUE(T.Sous_fam.add());
  }
  // Articles: room, breakfast, bar, and a tax article whose family is missing (article 999 is
  // missing altogether).
  for (auto [code, family] : {std::pair{101, 1}, {201, 2}, {301, 3}, {401, 42}}) {
    // Family 42 is not among the three added above. The 5.00 charged on article 401 and the 10.00
    // on article 999 make up the 15.00 that the summary reports apart from the families.
    T.ARTICLES.clearBuffer();
    T.ARTICLES.rec.CODE = code;
    T.ARTICLES.rec.NUM_ART = std::to_string(code);
    T.ARTICLES.rec.NUM_SOUS_FAM = family;
    EXPECT_TRUE(T.ARTICLES.add());
  }
  for (auto [n, name] : {std::pair{1, "ESPECES"}, {2, "CARTE BANCAIRE"}, {3, "CHEQUE"}}) {
    T.MODEREGL.clearBuffer();
    T.MODEREGL.rec.NUM_MODE = n;
    T.MODEREGL.rec.REF_MODE = name;
    T.MODEREGL.rec.DESIGNATION = name;
    EXPECT_TRUE(T.MODEREGL.add());
  }

  // clang-format off
  // A stay billed in the month, with a deposit.
  addStay({.number = 1, .room = 101, .client = 500, .arrival = dec(2), .departure = dec(5), .state = 3,
           .adults = 2, .children = 1, .due = "300.00",
           .lines = {{101, "240.00"}, {201, "30.00"}, {301, "30.00"}},
           .payments = {{"250.00", 1}, {"50.00", 2, 1}}});
  // In house, not billed.
  addStay({.number = 2, .room = 102, .client = 501, .arrival = dec(10), .departure = dec(12), .state = 2,
           .due = "180.00", .lines = {{101, "180.00"}}});
  // In house across the month's end.
  addStay({.number = 3, .room = 103, .client = 502, .arrival = dec(28), .departure = day(2027, 1, 3),
           .state = 2, .adults = 2, .due = "600.00"});
  // A billed day use of a client whose country has no continent.
  addStay({.number = 4, .room = 101, .client = 503, .arrival = dec(15), .departure = dec(15), .state = 3,
           .due = "40.00", .lines = {{101, "40.00"}}, .payments = {{"40.00", 3}}});
  // Cancelled: counts nowhere.
  addStay({.number = 5, .room = 102, .client = 500, .arrival = dec(20), .departure = dec(22), .state = 4,
           .adults = 2, .due = "200.00", .lines = {{101, "200.00"}}, .payments = {{"20.00", 1}}});
  // An option (reserved).
  addStay({.number = 6, .room = 104, .client = 501, .arrival = dec(24), .departure = dec(26), .state = 0,
           .adults = 2, .due = "250.00"});
  // A billed group without a room of its own, its two members in rooms 104 and 105; the
  // principal holds the charges and the payments.
  addStay({.number = 7, .room = 0, .client = 504, .arrival = dec(5), .departure = dec(8), .state = 3,
           .adults = 4, .due = "400.00",
           .lines = {{101, "360.00"}, {201, "40.00"}, {301, "25.00", 1}, {999, "10.00"}, {401, "5.00"}},
           .payments = {{"300.00", 2}, {"100.00", 1, 1}}});
  // Members have no charges and a due amount of 0, so the group's 400.00 is counted once, on stay
  // 7.
  addStay({.number = 8, .room = 104, .client = 504, .arrival = dec(5), .departure = dec(8), .state = 3,
           .adults = 2, .principal = 7});
  addStay({.number = 9, .room = 105, .client = 504, .arrival = dec(5), .departure = dec(8), .state = 3,
           .adults = 2, .principal = 7});
  // These rows tie the group to its rooms, as stay 7 itself has room 0.
  for (uint32_t room : {104u, 105u}) {
    T.ROOMING.clearBuffer();
    T.ROOMING.rec.NUM_RESA = 7;
    T.ROOMING.rec.NUM_CHAMBRE = room;
    EXPECT_TRUE(T.ROOMING.add());
  }
  // A counter sale.
  addStay({.number = 10, .room = 0, .client = 99999, .arrival = dec(18), .departure = dec(18), .state = 3,
           .due = "12.50", .lines = {{301, "12.50"}}, .payments = {{"12.50", 1}}});
  // Billed, arrived last month.
  addStay({.number = 11, .room = 105, .client = 502, .arrival = day(2026, 11, 25), .departure = dec(3),
           .state = 3, .due = "800.00", .lines = {{101, "800.00"}}, .payments = {{"800.00", 2}}});
  // Billed, leaving the day after the month.
  addStay({.number = 12, .room = 102, .client = 500, .arrival = dec(29), .departure = day(2027, 1, 1),
           .state = 3, .adults = 2, .due = "270.00", .lines = {{101, "270.00"}}, .payments = {{"270.00", 1}}});
  // Billed, a client whose country and client type are missing.
  addStay({.number = 13, .room = 103, .client = 505, .arrival = dec(6), .departure = dec(7), .state = 3,
           .due = "90.00", .lines = {{101, "90.00"}}, .payments = {{"90.00", 1}}});
  // Billed, the guest left the evening before; billed to the business client.
  addStay({.number = 14, .room = 103, .client = 500, .arrival = dec(20), .departure = dec(24), .state = 3,
           .adults = 1, .due = "320.00", .leftTheDayBefore = 1, .billedTo = 501,
           .lines = {{101, "320.00"}}, .payments = {{"320.004", 2}}});
  // clang-format on
}

}  // namespace stats_test
