// The departure of stays with 40 charge lines and 3 payments beside the raw reads and writes it
// needs, in one run.
//
// A hotel with `stays` stays in house (one room line and 39 articles each, paid by three
// payments) is made in a temporary folder and copied. On the first copy each stay leaves
// through DEPART (the payments cover the balance, so no payment is asked; the invoice is
// "printed" by a printer that keeps nothing). On the second copy plain SQLite statements do the
// reads and writes such a departure needs: the stay's lines and payments read for the totals and
// again for the invoice, each line's article for its VAT, the VAT rates and the settings record;
// the print lines written into IMP_FAC in one transaction; the stay, the settings record's
// counter and the drawer command in one. The run prints both times and their ratio.
//
//   bench_departure [stays] [folder]

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/tables/file_registry.h"
#include "quiet_card.h"
#include "reservation/departure/departure.h"

namespace {

namespace fs = std::filesystem;
using platform::core::dayNumber;
using platform::core::Decimal;
using reservation::CardState;
using reservation::DepartureHost;
using Clock = std::chrono::steady_clock;

// Articles beside the room's own. The loops that use it include their upper bound, so they cover
// codes 101 to 140 and give each stay 40 lines.
constexpr int kArticles = 39;
const platform::core::DayNumber kArrival = dayNumber(2026, 6, 10);

using QuietCard = bench::QuietCard<>;

platform::tables::FileRegistryOptions options(const fs::path& dir) {
  platform::tables::FileRegistryOptions o;
  o.baseFolder = dir.string();
  o.kdfCost = 0;
  return o;
}

// Constructing one opens a whole hotel folder, and its end closes it again. The file names have to
// be set before the tables are opened; MAGASIN is the one table left closed.
struct Hotel {
  explicit Hotel(const fs::path& dir) : files(options(dir)), t(files) {
    files.setOwnerPassword("bench-departure");
    data::TableFolders folders{dir.string() + "/", dir.string() + "/", dir.string() + "/"};
    t.setFileNames(data::buildFileNames(folders, dir.string()));
    for (platform::tables::Table* table : t.all())
      if (table->label() != "MAGASIN" && !table->open()) std::abort();
  }
  // Declared before the tables because they are built on it: members are constructed in this order
  // and destroyed in the reverse one.
  platform::tables::FileRegistry files;
  data::Tables t;
};

// Expects an empty folder, since it adds records without looking for existing ones.
void build(data::Tables& t, int stays) {
  t.HOTEL2.clearBuffer();
  t.HOTEL2.add();
  // Set in the buffer without a put() here; departures() sets the same two fields again on the
  // tables it opens.
  t.HOTEL.rec.T_CAISSE = 1;
  t.HOTEL.rec.NO_DEPART_ANTICIPE = 1;
  t.TVA.clearBuffer();
  t.TVA.rec.C_TVA = Decimal(1);
  t.TVA.rec.TAUX = Decimal(10);
  t.TVA.add();
  t.MODEREGL.clearBuffer();
  t.MODEREGL.rec.NUM_MODE = 1;
  t.MODEREGL.rec.DESIGNATION = "ESPECES";
  t.MODEREGL.add();
  t.TYPE_CHAMBRE.clearBuffer();
  t.TYPE_CHAMBRE.rec.CODE = "DBL";
  t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION = 101;
  t.TYPE_CHAMBRE.add();
  t.ARTICLES.stream();
  for (int32_t code = 101; code <= 101 + kArticles; ++code) {
    t.ARTICLES.clearBuffer();
    t.ARTICLES.rec.CODE = code;
    t.ARTICLES.rec.DESI = "ARTICLE " + std::to_string(code);
    t.ARTICLES.rec.C_TVA = Decimal(1);
    t.ARTICLES.rec.TAUX_TVA = Decimal(10);
    t.ARTICLES.rec.P_VENTE_TTC = Decimal(5);
    t.ARTICLES.add();
  }
  t.ARTICLES.flush();
  // Rooms run from 1 to 200: stay 1 gets room 2, stay 199 room 200, stay 200 room 1. From stay 201
  // on, rooms are used a second time.
  for (int n = 1; n <= stays; ++n) {
    t.RESA.clearBuffer();
    auto& r = t.RESA.rec;
    r.NUM_RESA = static_cast<uint32_t>(n);
    r.NUM_CHAMBRE = static_cast<uint32_t>(n % 200 + 1);
    r.TYPE_CHAMBRE = "DBL";
    r.DATE_DEBUT = kArrival;
    // Three nights after the arrival, which is the day main fixes the clock at: the stays leave on
    // their planned date.
    r.DATE_FIN = kArrival + 3;
    r.NOMBRE_NUIT = 3;
    r.NB_ADULTES = 2;
    r.ETAT = 2;
    r.PREFACTURE = 1;
    r.SANS_TAXE = 1;
    t.RESA.add();
    t.PRESTATIONS.stream();
    // The room line is 240 for 3 nights and the 39 articles are 5 each, 195 together, so a stay
    // owes 435. The payments below, 200 + 50 + 185, come to the same sum. A change on one side
    // needs the same change on the other, or the stay no longer leaves with a balance of zero.
    for (int i = 0; i <= kArticles; ++i) {
      t.PRESTATIONS.clearBuffer();
      auto& p = t.PRESTATIONS.rec;
      p.NUM_RESA = static_cast<uint32_t>(n);
      p.CODE_ARTICLE = static_cast<uint32_t>(101 + i);
      p.DESI_ARTICLE = "ARTICLE " + std::to_string(101 + i);
      p.QT_ARTICLE = i == 0 ? 3 : 1;
      p.MONTANT_ARTICLE = i == 0 ? Decimal(240) : Decimal(5);
      p.TYPE_PRESTA = i == 0 ? "N" : "";
      p.DATE = kArrival;
      t.PRESTATIONS.add();
    }
    t.PRESTATIONS.flush();
    t.PRE_REGL.stream();
    for (const char* amount : {"200", "50", "185"}) {
      t.PRE_REGL.clearBuffer();
      t.PRE_REGL.rec.NUM_RESA = static_cast<uint32_t>(n);
      t.PRE_REGL.rec.MODE_REG = 1;
      t.PRE_REGL.rec.DESI_REG = "ESPECES";
      t.PRE_REGL.rec.MONTANT_RECU = *Decimal::parse(amount);
      t.PRE_REGL.add();
    }
    t.PRE_REGL.flush();
  }
}

// Returns the milliseconds for all stays together. The tables are opened before the clock starts,
// and the time is taken before they are closed.
double departures(const fs::path& dir, int stays) {
  Hotel h(dir);
  h.t.HOTEL.rec.T_CAISSE = 1;
  h.t.HOTEL.rec.NO_DEPART_ANTICIPE = 1;
  QuietCard card;
  const auto start = Clock::now();
  for (int n = 1; n <= stays; ++n) {
    h.t.RESA.rec.NUM_RESA = static_cast<uint32_t>(n);
    if (!h.t.RESA.get(h.t.RESA.KeyNUM_RESA)) std::abort();
    // One card serves every stay, so its totals must be those of the stay just read before DEPART
    // uses the card; otherwise they would still be the previous stay's.
    reservation::refreshTotals(h.t, card);
    // Any other end stops the run, so that a refused or unfinished departure is never counted as a
    // fast one.
    if (reservation::DEPART(h.t, card) != reservation::DepartureEnd::Billed) std::abort();
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Compares as if the shorter text were filled up with spaces, so "DBL" equals "DBL  ". The bytes
// are taken as unsigned, which puts accented letters after plain ones. The order has to agree with
// the one the table files were indexed with.
int padded(void*, int la, const void* a, int lb, const void* b) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  const int n = la > lb ? la : lb;
  for (int i = 0; i < n; ++i) {
    const unsigned char cx = i < la ? x[i] : ' ', cy = i < lb ? y[i] : ' ';
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  return 0;
}

// Owns its connection and every statement prepared on it, so callers never finalize one. The
// statements go first at the end, because sqlite3_close refuses to close a connection that still
// has some.
struct Db {
  explicit Db(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_create_collation(db, "PADDED", SQLITE_UTF8, nullptr, padded);
  }
  ~Db() {
    for (sqlite3_stmt* s : stmts) sqlite3_finalize(s);
    sqlite3_close(db);
  }
  sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
      std::abort();
    }
    stmts.push_back(s);
    return s;
  }
  void exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
      std::abort();
    }
  }
  sqlite3* db = nullptr;
  std::vector<sqlite3_stmt*> stmts;
};

// Asking for the byte length makes SQLite turn numbers into text as well, so every column of every
// row is really read. The reset leaves the statement ready for its next binding.
long long drain(sqlite3_stmt* s) {
  long long sum = 0;
  while (sqlite3_step(s) == SQLITE_ROW)
    for (int c = 0; c < sqlite3_column_count(s); ++c) sum += sqlite3_column_bytes(s, c);
  sqlite3_reset(s);
  return sum;
}

double raw(const fs::path& dir, int stays) {
  // Opening the files and preparing the statements comes before the clock starts, as opening the
  // tables does in departures().
  Db resa(dir / "RESA.tps"), pre(dir / "PRESTATI.tps"), prg(dir / "PRE_REGL.tps"), art(dir / "Articles.tps"),
      tva(dir / "Tva.tps"), hot(dir / "HOTEL.tps"), imp(dir / "IMP_FAC.tps"), cmd(dir / "OCXCMD.tps");
  auto* getResa = resa.prepare("SELECT * FROM rec WHERE NUM_RESA = ?");
  auto* putResa = resa.prepare(
      "UPDATE rec SET ETAT = 3, REF_FACTURE = ?, MT_DU = 48500, MT_RECU = 48500, MT_SOLDE = 0, _ver = _ver + "
      "1 WHERE _pos = ?");
  auto* lines = pre.prepare("SELECT * FROM rec WHERE NUM_RESA = ? ORDER BY NUM_RESA, _pos");
  auto* pays = prg.prepare("SELECT * FROM rec WHERE NUM_RESA = ? ORDER BY NUM_RESA, _pos");
  auto* article = art.prepare("SELECT * FROM rec WHERE CODE = ?");
  auto* rates = tva.prepare("SELECT * FROM rec WHERE C_TVA = ?");
  auto* settings = hot.prepare("SELECT _pos, _data FROM rec ORDER BY _pos LIMIT 1");
  auto* putSettings = hot.prepare("UPDATE rec SET _data = ?, _ver = _ver + 1 WHERE _pos = ?");
  auto* insertLine = imp.prepare(
      "INSERT INTO rec(NUM_RESA, DATE, PRESTATION, QT, MONTANT, HEURE_TIC) VALUES(?, ?, ?, ?, ?, 0)");
  auto* insertCmd = cmd.prepare("INSERT INTO rec(FONCTION) VALUES('OUVRE TIROIR')");
  long long sink = 0;
  const auto start = Clock::now();
  for (int n = 1; n <= stays; ++n) {
    sqlite3_bind_int(getResa, 1, n);
    long long pos = 0;
    // Column 0 is _pos, kept to find the row again in the UPDATE. The reset that follows ends the
    // read on this connection.
    if (sqlite3_step(getResa) == SQLITE_ROW) pos = sqlite3_column_int64(getResa, 0);
    sqlite3_reset(getResa);
    for (int pass = 0; pass < 2; ++pass) {  // the totals, then the invoice
      sqlite3_bind_int(lines, 1, n);
      sqlite3_bind_int(pays, 1, n);
      sink += drain(lines) + drain(pays);
    }
    for (int a = 101; a <= 101 + kArticles; ++a) {
      sqlite3_bind_int(article, 1, a);
      sink += drain(article);
    }
    // Only code 1 exists in this hotel; the searches for 2 to 5 find no row but still cost a
    // lookup.
    for (int code = 1; code <= 5; ++code) {
      sqlite3_bind_int(rates, 1, code);
      sink += drain(rates);
    }
    imp.exec("BEGIN IMMEDIATE");
    // The print table holds one invoice at a time, so the previous stay's lines are removed in the
    // same transaction that writes the new ones.
    imp.exec("DELETE FROM rec");
    // 39 + 4 = 43 rows: the 40 charge lines and the 3 payments.
    for (int i = 0; i < kArticles + 4; ++i) {
      sqlite3_bind_int(insertLine, 1, n);
      sqlite3_bind_int(insertLine, 2, kArrival);
      sqlite3_bind_text(insertLine, 3, "ARTICLE", -1, SQLITE_STATIC);
      sqlite3_bind_int(insertLine, 4, 1);
      sqlite3_bind_int(insertLine, 5, 500);
      sqlite3_step(insertLine);
      sqlite3_reset(insertLine);
    }
    imp.exec("COMMIT");
    // Both write locks are taken before the settings record is read, so it cannot change between
    // its reading and its rewriting.
    resa.exec("BEGIN IMMEDIATE");
    hot.exec("BEGIN IMMEDIATE");
    if (sqlite3_step(settings) == SQLITE_ROW) {
      const long long spos = sqlite3_column_int64(settings, 0);
      // Copied before the reset, which makes SQLite's pointer invalid. The same bytes are written
      // back: the cost of the write is wanted here, not a new counter value.
      std::string blob(static_cast<const char*>(sqlite3_column_blob(settings, 1)),
                       static_cast<size_t>(sqlite3_column_bytes(settings, 1)));
      sqlite3_reset(settings);
      sqlite3_bind_blob(putSettings, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(putSettings, 2, spos);
      sqlite3_step(putSettings);
      sqlite3_reset(putSettings);
    } else {
      sqlite3_reset(settings);
    }
    const std::string ref = "FAH26-" + std::to_string(n);
    sqlite3_bind_text(putResa, 1, ref.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(putResa, 2, pos);
    sqlite3_step(putResa);
    sqlite3_reset(putResa);
    hot.exec("COMMIT");
    resa.exec("COMMIT");
    // Outside any explicit transaction, so this insert commits by itself.
    sqlite3_step(insertCmd);
    sqlite3_reset(insertCmd);
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  // Gives the sum a visible use, so the compiler cannot treat the reading as useless.
  if (sink == 42) std::printf("\n");
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int stays = argc > 1 ? std::atoi(argv[1]) : 100;
  const fs::path base = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "hotel-bench-departure";
  // The folder is emptied here and removed at the end, with everything in it, so a folder given on
  // the command line must hold nothing worth keeping.
  fs::remove_all(base);
  const fs::path made = base / "made", system = base / "system", plain = base / "plain";
  fs::create_directories(made);
  // Fixed at 11:00 on the departure day, so the result does not depend on the day of the run. The
  // times are measured with steady_clock, which this does not touch.
  platform::core::FixedClock clock(kArrival + 3, platform::core::timeValue(11, 0));
  platform::core::setClock(&clock);
  {
    // The inner block closes the hotel before its folder is copied, so the copies are taken from
    // closed files.
    Hotel h(made);
    build(h.t, stays);
  }
  fs::copy(made, system, fs::copy_options::recursive);
  fs::copy(made, plain, fs::copy_options::recursive);
  // Each side works on its own copy, because a departure changes the stay and the second side must
  // find it still in house.
  const double ours = departures(system, stays);
  const double floor = raw(plain, stays);
  std::printf("departures of %d stays (40 charge lines, 3 payments each)\n", stays);
  std::printf("  DEPART          %8.2f ms a stay\n", ours / stays);
  std::printf("  raw SQLite      %8.2f ms a stay\n", floor / stays);
  std::printf("  ratio           %8.2f\n", ours / floor);
  // The clock is a local object known by its address, so it is taken out of use before main ends.
  platform::core::setClock(nullptr);
  fs::remove_all(base);
  return 0;
}
