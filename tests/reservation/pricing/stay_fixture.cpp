/*
 * Builds a small hotel in real table files inside a temporary folder, so pricing code runs against
 * the same table layer as the program. The constructor opens the files, installs a fixed clock and
 * fills the settings buffer; hotel() adds the reference rows, stay() fills the reservation buffer
 * and storeResa() writes it. Rooming rows and charge lines take their reservation number from that
 * buffer, so the stay must come before them. After the code under test has run, records(), lines()
 * and total() read the charge lines back.
 */
#include "reservation/pricing/stay_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/tables/transaction.h"
#include "reservation/card/stay_totals.h"

namespace pricing_test {

namespace fs = std::filesystem;

namespace {

// Needs a running test, since the folder is named after it. The process id keeps parallel runs
// apart.
fs::path freshFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("hotel-pricing-") + info->test_suite_name() + "-" + info->name() + "-" +
                     std::to_string(::getpid());
  // Parameterised tests have a slash in their names, which would otherwise create nested folders.
  for (char& c : name)
    if (c == '/') c = '_';
  fs::path p = fs::temp_directory_path() / name;
  // Removes what an earlier run with the same name may have left, so each test starts with no
  // rows.
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// The work files with fixed names are found in the folder the program started in.
platform::tables::FileRegistryOptions registryOptions(const fs::path& dir) {
  platform::tables::FileRegistryOptions o;
  o.baseFolder = dir.string();
  o.kdfCost = 0;
  return o;
}

}  // namespace

// The card's totals as its lists compute them.
reservation::StayBalances RecordingCard::balances() {
  // Totals are read for whichever reservation is in the RESA buffer at the time of the call.
  reservation::CardState card{};
  reservation::readStayTotals(t_, t_.RESA.rec.NUM_RESA, card);
  return reservation::balancesOf(card);
}

// Each initialiser relies on an earlier one: folder, registry, tables, the reference t, then the
// card. C++ follows the declaration order in the class, so the members must stay declared in this
// order.
StayFixture::StayFixture()
    : dir_(freshFolder()),
      files_(std::make_unique<platform::tables::FileRegistry>(registryOptions(dir_))),
      tables_(std::make_unique<data::Tables>(*files_)),
      t(*tables_),
      clock_(day(2026, 6, 1), platform::core::timeValue(10, 30)),
      card(t) {
  // Must precede the opening of the tables; Station sets the same password to reach the same
  // files.
  files_->setOwnerPassword("pricing-tests");
  data::TableFolders folders{dir_.string() + "/", dir_.string() + "/", dir_.string() + "/"};
  t.setFileNames(data::buildFileNames(folders, dir_.string()));
  // The settings record is read from its buffer: its encrypted file is not needed here.
  for (platform::tables::Table* table : t.all()) {
    std::string_view label = table->label();
    if (label == "MAGASIN" || label == "HOTEL" || label == "HOTEL2") continue;
    EXPECT_TRUE(table->open()) << label;
  }
  // The clock is global and points at a member of this fixture, so the destructor has to detach
  // it.
  platform::core::setClock(&clock_);
  // Settings: tax article and season, children's discounts, adjustment articles.
  auto& hot = t.HOTEL.rec;
  hot.HAUTE_BASSE_SAISON = 0;
  hot.AGE1_REMISE = dec("50");
  hot.AGE2_REMISE = dec("30");
  // 801, 802 and 301 below are articles that hotel() creates; changing a number here means
  // changing it there.
  hot.CODE_MINOR = 801;
  hot.CODE_MAJOR = 802;
  hot.TAXE_SEJOUR = 301;
  // The tax season runs from 1 July to 31 August, so the June stays used in most pricing tests
  // fall outside it.
  hot.JOUR_DEBUT_TAXE = 1;
  hot.MOIS_DEBUT_TAXE = 7;
  hot.JOUR_FIN_TAXE = 31;
  hot.MOIS_FIN_TAXE = 8;
}

// The expected amounts in the tests derive from these rows: a double in season 1 costs 80, so 3
// nights make 240.00.
void StayFixture::hotel() {
  roomType("DBL", 101);
  roomType("SGL", 102);
  // Rented by periods of 7 nights: 21 nights are 3 periods at 100, or 300.00.
  roomType("SEM", 103, 7);
  // A type with billing article 0, for which no article row exists.
  roomType("NOA", 0);
  for (uint32_t n : {12u, 15u, 16u}) room(n, "DBL");
  room(14, "SGL");
  room(20, "SEM");
  room(30, "NOA");
  article(101, "CHAMBRE DOUBLE", {"70", "80", "95", "110", "120"});
  article(102, "CHAMBRE SIMPLE", {"50", "60", "65", "70", "75"});
  article(103, "STUDIO SEMAINE", {"90", "100", "120", "130", "140"});
  article(201, "PETIT DEJEUNER", {"8"});
  article(301, "TAXE DE SEJOUR", {"1.50"});
  article(801, "MINORATION SAISON", {"0"});
  article(802, "MAJORATION SAISON", {"0"});
  client(500, "MARTIN", false);
  // A single period from 1 January puts every later date in season 1 until a test adds or clears
  // periods.
  period(day(2026, 1, 1), 1);
  package("DP", "DEMI-PENSION", 0);
  package("PP", "PENSION PAR PERSONNE", 1);
  package("MOIS", "LOCATION AU MOIS", 2);
  package("REM", "REMISE 10 POUR CENT", 0);
  package("XX", "SANS LIGNE", 0);
}

// Order matters: the clock is detached before it is destroyed, tables are closed, then destroyed
// before the registry they were built on, and the folder goes last.
StayFixture::~StayFixture() {
  platform::core::setClock(nullptr);
  for (platform::tables::Table* table : t.all()) table->close();
  tables_.reset();
  files_.reset();
  fs::remove_all(dir_);
}

// Like the other row helpers, it clears the buffer first so that no field of the previous row
// carries over. A failed ASSERT leaves only the helper; the test itself goes on.
void StayFixture::room(uint32_t number, const char* type) {
  t.CHAMBRES.clearBuffer();
  t.CHAMBRES.rec.NUM_CHAMBRE = number;
  t.CHAMBRES.rec.TYPE_CHAMBRE = type;
  ASSERT_TRUE(t.CHAMBRES.add());
}

void StayFixture::roomType(const char* code, uint32_t article, unsigned rentalDays) {
  t.TYPE_CHAMBRE.clearBuffer();
  t.TYPE_CHAMBRE.rec.CODE = code;
  t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION = article;
  // The field is one byte, so values above 255 would wrap.
  t.TYPE_CHAMBRE.rec.NB_JOUR_LOC = static_cast<uint8_t>(rentalDays);
  ASSERT_TRUE(t.TYPE_CHAMBRE.add());
}

void StayFixture::article(uint32_t code, const char* desi, Prices prices) {
  t.ARTICLES.clearBuffer();
  auto& a = t.ARTICLES.rec;
  a.CODE = static_cast<int32_t>(code);
  a.DESI = desi;
  a.P_VENTE_TTC = dec(prices.p0);
  a.TARIF1_TTC = dec(prices.p1);
  a.TARIF2_TTC = dec(prices.p2);
  a.TARIF3_TTC = dec(prices.p3);
  a.TARIF4_TTC = dec(prices.p4);
  ASSERT_TRUE(t.ARTICLES.add());
}

// Mode 0 bills per night, 1 per person and night, 2 once per stay.
void StayFixture::package(const char* code, const char* desi, unsigned mode) {
  t.FORFAIT.clearBuffer();
  t.FORFAIT.rec.CODE_FORFAIT = code;
  t.FORFAIT.rec.DESI_FORFAIT = desi;
  t.FORFAIT.rec.FORFAIT_PERSO = static_cast<uint8_t>(mode);
  ASSERT_TRUE(t.FORFAIT.add());
}

// The five prices run from off season to season 4. A negative one is a percentage off the room
// price: -10 on 240.00 gives 216.00.
void StayFixture::packageLine(const char* code, uint32_t article, Prices prices) {
  t.LG_FORFAIT.clearBuffer();
  auto& l = t.LG_FORFAIT.rec;
  l.CODE_FORFAIT = code;
  l.CODE_ART = article;
  l.HORS_SAISON = dec(prices.p0);
  l.SAISON1 = dec(prices.p1);
  l.SAISON2 = dec(prices.p2);
  l.SAISON3 = dec(prices.p3);
  l.SAISON4 = dec(prices.p4);
  ASSERT_TRUE(t.LG_FORFAIT.add());
}

void StayFixture::composition(const char* code, uint32_t article, const char* desi, const char* perPerson) {
  t.ARTCOMP.clearBuffer();
  t.ARTCOMP.rec.CODE_FORFAIT = code;
  t.ARTCOMP.rec.CODE_ART = article;
  t.ARTCOMP.rec.DESIGNATION = desi;
  // An amount per person and night: 18 person-nights at 8 make 144.00.
  t.ARTCOMP.rec.PCENT = dec(perPerson);
  ASSERT_TRUE(t.ARTCOMP.add());
}

void StayFixture::client(uint32_t number, const char* name, bool professional, const char* tariffType) {
  t.CLIENTS.clearBuffer();
  t.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(number);
  t.CLIENTS.rec.NOM_CLI = name;
  // With this flag, periods entered under the client's name replace the general ones.
  t.CLIENTS.rec.PROF = professional ? 1 : 0;
  t.CLIENTS.rec.TYPE_TARIF = tariffType;
  ASSERT_TRUE(t.CLIENTS.add());
}

// Applies to clients whose tariff type equals this code: 70 in place of 80 makes 3 nights 210.00.
void StayFixture::clientTariff(const char* type, uint32_t article, const char* amount) {
  t.LG_TYPE_CLIENT.clearBuffer();
  t.LG_TYPE_CLIENT.rec.CODE_TYPE = type;
  t.LG_TYPE_CLIENT.rec.CODE_ART = article;
  t.LG_TYPE_CLIENT.rec.MONTANT_ART = dec(amount);
  ASSERT_TRUE(t.LG_TYPE_CLIENT.add());
}

void StayFixture::period(DayNumber first, uint32_t code, const char* clientName) {
  t.PERIODE.clearBuffer();
  t.PERIODE.rec.DATE_PERIODE = first;
  t.PERIODE.rec.CODE_TARIF = code;
  t.PERIODE.rec.DESI_PERIODE = "PERIODE";
  // Periods are tied to a client by name, not by number.
  t.PERIODE.rec.NOM_CLIENT = clientName;
  ASSERT_TRUE(t.PERIODE.add());
}

void StayFixture::clearPeriods() {
  auto& p = t.PERIODE;
  if (p.setStart(-1))
    while (p.next()) p.remove();
  // Rows are removed while the file is being read, so the count proves none was skipped.
  ASSERT_EQ(p.records(), 0);
}

void StayFixture::rooming(RoomingRow row) {
  t.ROOMING.clearBuffer();
  auto& r = t.ROOMING.rec;
  // Taken from the reservation buffer, so call stay() first and set a different number before
  // this.
  r.NUM_RESA = t.RESA.rec.NUM_RESA;
  r.NUM_CHAMBRE = row.room;
  r.TYPE_CHAMBRE = row.type;
  r.NB_ADULTE = static_cast<uint8_t>(row.adults);
  r.CODE_FORFAIT = row.package;
  r.GRATUITE = row.free ? 1 : 0;
  r.TARIF = dec(row.tarif);
  r.SANS_TAXE = row.noTax ? 1 : 0;
  ASSERT_TRUE(t.ROOMING.add());
}

// The amount is the line's total, not a unit price: 3 nights at 80 are passed as 240.00.
void StayFixture::chargeLine(uint32_t article, uint32_t qty, const char* amount, const char* type,
                             const char* package, uint32_t room) {
  auto& p = t.PRESTATIONS2;
  p.clearBuffer();
  p.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
  // Room 0 stands for the stay's own room; another number makes the line belong to a rooming room.
  p.rec.NUM_CHAMBRE = room != 0 ? room : t.RESA.rec.NUM_CHAMBRE.v;
  p.rec.CODE_ARTICLE = article;
  p.rec.DESI_ARTICLE = "A LA MAIN";
  p.rec.QT_ARTICLE = qty;
  p.rec.MONTANT_ARTICLE = dec(amount);
  p.rec.TYPE_PRESTA = type;
  p.rec.CODE_FORFAIT = package;
  p.rec.DATE = t.RESA.rec.DATE_DEBUT;
  p.rec.COUVERTS = 3;
  ASSERT_TRUE(p.add());
}

// A second registry over the same folder, with the same password and file names, acts as another
// workstation. Its tables are not opened here.
StayFixture::Station::Station(const StayFixture& f) : files(registryOptions(f.dir_)), t(files) {
  files.setOwnerPassword("pricing-tests");
  t.setFileNames(f.t.fileNames);
}

// Runs the callback while another process holds a transaction on the chosen table. One pipe tells
// the parent that the hold is in place, the other tells the child to let go, so the overlap does
// not depend on timing.
void StayFixture::whileHeldElsewhere(const std::function<platform::tables::Table&(data::Tables&)>& which,
                                     const std::function<void()>& during) {
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  if (child == 0) {
    // Created after the fork, so the child works through its own file handles and not the copies
    // inherited from the parent.
    Station other(*this);
    platform::tables::Table& held = which(other.t);
    bool ok = held.open();
    platform::tables::Transaction hold({&held});
    ok = ok && hold.started();
    // Reports 'y' only when the table opened and the transaction started; the child then blocks on
    // its read with the hold still in scope.
    char c = ok ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(go[0], &c, 1);
    // Leaves without running destructors; a normal return would run the fixture's teardown and
    // delete the folder the parent is still using.
    _exit(ok ? 0 : 1);
  }
  char c = 0;
  // Blocks until the child has reported, so the callback cannot start before the hold was
  // attempted.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_EQ(c, 'y');
  during();
  (void)!write(go[1], &c, 1);
  int status = 0;
  // Collects the child before its exit code is checked, leaving no process behind for the next
  // test.
  waitpid(child, &status, 0);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Reads the row back by its number after adding it, so the buffer holds the stored record and
// later put() calls update that row.
void StayFixture::storeResa() {
  auto saved = t.RESA.rec;
  ASSERT_TRUE(t.RESA.add());
  t.RESA.rec.NUM_RESA = saved.NUM_RESA;
  ASSERT_TRUE(t.RESA.get(t.RESA.KeyNUM_RESA));
}

// Fills the buffer only; nothing is on file until storeResa(). State 2 is in house, 3 billed and 4
// cancelled.
void StayFixture::stay(DayNumber arrival, uint32_t nights, unsigned state) {
  t.RESA.clearBuffer();
  auto& r = t.RESA.rec;
  r.NUM_RESA = 1;
  r.NUM_CHAMBRE = 12;
  r.TYPE_CHAMBRE = "DBL";
  r.DATE_DEBUT = arrival;
  r.NOMBRE_NUIT = nights;
  // 10 June plus 3 nights is 13 June. A test that later changes NOMBRE_NUIT does not move this
  // date.
  r.DATE_FIN = arrival + static_cast<DayNumber>(nights);
  r.NB_ADULTES = 2;
  r.NUM_CLIENT = 500;
  r.NOM_CLIENT = "MARTIN";
  r.ETAT = static_cast<uint8_t>(state);
}

void StayFixture::setToday(DayNumber d) { clock_.set(d, platform::core::timeValue(10, 30)); }

// Positions on the reservation's first line by key and stops at the first line of another number.
// This moves the PRESTATIONS2 buffer, so a record a test was editing there is lost.
std::vector<data::PrestationsRecord> StayFixture::records() {
  std::vector<data::PrestationsRecord> out;
  const uint32_t resa = t.RESA.rec.NUM_RESA;
  auto& p = t.PRESTATIONS2;
  p.rec.NUM_RESA = resa;
  if (p.set(p.KeyRESA))
    while (p.next() && p.rec.NUM_RESA == resa) out.push_back(p.rec);
  return out;
}

// Amounts become text with two decimals, which is why expected values are written as "240.00".
std::vector<Line> StayFixture::lines() {
  std::vector<Line> out;
  for (const auto& r : records())
    out.push_back({r.TYPE_PRESTA.str(), r.CODE_ARTICLE, r.QT_ARTICLE, r.MONTANT_ARTICLE.value().toString(2)});
  return out;
}

// Adds lines marked IGNORE too, unlike the balance due on the card.
Decimal StayFixture::total() {
  Decimal sum;
  for (const auto& r : records()) sum += r.MONTANT_ARTICLE.value();
  return sum;
}

}  // namespace pricing_test
