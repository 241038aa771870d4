// The statistics by country (CALCUL_STAT_INSEE) and the financial summary
// (CALCUL_RECAP_FINANCIER) of a year of about 100 000 stays, each beside its floor in the same
// run: the same work by plain SQLite statements on the same files.
//
//   statistics  the stays arriving in the year, in house or billed, read whole by the arrival's
//               index; each new guest read whole by its number and its country looked up; the
//               counts written back into every country in one transaction
//   summary     the billed stays leaving in the year, read whole by the departure's index; their
//               charge lines and payments read whole over the stays' numbers; each new
//               article, family, billing client, client type and payment mode looked up; the
//               client types, families and payment modes written back and the summary's lines
//               put in place of the old ones, in one transaction
//
// The builds tell their progress as they do behind their progress window (every 64 records).
// Before each repetition the written fields are set back to 0, so that both sides write them.
// The hotel: 420 rooms, stays of one or two nights back to back over 2012 (one in twenty
// cancelled, one in twenty in house, the others billed), 5 000 clients in 30 countries and 6
// client types, two charge lines and one payment a stay, a deposit every tenth.
//
//   bench_statistics [google benchmark options]
// It first checks that both sides find the same figures; at the end it prints the medians and
// the ratios.

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "bench_support.h"
#include "data/file_names.h"
#include "data/tables.h"
#include "lists/statistics/financial_summary.h"
#include "lists/statistics/stay_statistics.h"
#include "platform/core/calendar.h"
#include "platform/tables/file_registry.h"

namespace {

namespace st = lists::statistics;
namespace fs = std::filesystem;
using platform::core::dayNumber;
using platform::core::Decimal;

constexpr int kRooms = 420, kClients = 5000, kCountries = 30, kTypes = 6;
const st::Period kYear{dayNumber(2012, 1, 1), dayNumber(2012, 12, 31)};

// Owns the files both sides work on. The table layer goes through files and t, the floor through
// path(). t is built on *files, so files is declared before it and is destroyed after it.
struct Hotel {
  // The process number in the folder's name keeps two runs at the same time apart; the constructor
  // still empties the folder first, in case an earlier process with the same number left one
  // behind.
  fs::path dir = fs::temp_directory_path() / ("bench_statistics_" + std::to_string(getpid()));
  std::unique_ptr<platform::tables::FileRegistry> files;
  std::unique_ptr<data::Tables> t;
  long long stays = 0;

  Hotel() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::tables::FileRegistryOptions o;
    o.baseFolder = dir.string();
    o.kdfCost = 0;
    files = std::make_unique<platform::tables::FileRegistry>(o);
    files->setOwnerPassword("bench");
    t = std::make_unique<data::Tables>(*files);
    t->setFileNames(data::buildFileNames(data::TableFolders{}, dir.string()));
    fill();
  }
  ~Hotel() {
    // The tables are closed before the folder that holds their files is deleted. An abort skips
    // this destructor and leaves the folder in place.
    close();
    fs::remove_all(dir);
  }
  // The one list that open() and close() both walk: a table missing from it would stay closed
  // during the builds.
  std::vector<platform::tables::Table*> used() {
    return {&t->RESA,        &t->RESA2,    &t->RESA3,    &t->CLIENTS,  &t->PAYS,     &t->TYPE_CLIENT,
            &t->PRESTATIONS, &t->PRE_REGL, &t->ARTICLES, &t->Sous_fam, &t->MODEREGL, &t->IMP_FAC};
  }
  // Tables already open are passed over, so it can be called in any state; a table that does not
  // open ends the run rather than letting a build be timed without it.
  void open() {
    for (auto* table : used())
      if (!table->isOpen() && !table->open()) std::abort();
  }
  void close() {
    for (auto* table : used())
      if (table->isOpen()) table->close();
  }
  std::string path(platform::tables::Table& table) { return files->resolve(table.fileName()); }

  // Writes the whole hotel through the table layer, the looked-up tables first, then the clients,
  // then the stays with their lines and payments. The figures depend only on the counters, with no
  // random source, so every run gets the same hotel. It leaves the tables closed.
  void fill() {
    open();
    auto& T = *t;
    for (int c = 0; c < kCountries; ++c) {
      T.PAYS.clearBuffer();
      T.PAYS.rec.CODE = "P" + std::to_string(c);
      T.PAYS.rec.LIBELLE = "PAYS " + std::to_string(c);
      // One country in five (indexes 4, 9, 14 and so on) has an empty continent.
      T.PAYS.rec.CONTINENT = c % 5 == 4 ? "" : "CONTINENT " + std::to_string(c % 5);
      T.PAYS.add();
    }
    for (int c = 0; c < kTypes; ++c) {
      T.TYPE_CLIENT.clearBuffer();
      T.TYPE_CLIENT.rec.CODE = "T" + std::to_string(c);
      T.TYPE_CLIENT.rec.LIBELLE = "TYPE " + std::to_string(c);
      T.TYPE_CLIENT.add();
    }
    // Family, article and payment mode share the index f: article 102 belongs to family 2. Stays
    // are charged only articles 101 and 102, so family 3 ends with no amount and gets no line in
    // the summary.
    for (int f = 1; f <= 3; ++f) {
      T.Sous_fam.clearBuffer();
      T.Sous_fam.rec.NUM_FAM = 1;
      T.Sous_fam.rec.NUM_SOUS_FAM = f;
      T.Sous_fam.rec.NOM_SOUS_FAM = "FAMILLE " + std::to_string(f);
      T.Sous_fam.add();
      T.ARTICLES.clearBuffer();
      T.ARTICLES.rec.CODE = 100 + f;
      T.ARTICLES.rec.NUM_ART = std::to_string(100 + f);
      T.ARTICLES.rec.NUM_SOUS_FAM = f;
      T.ARTICLES.add();
      T.MODEREGL.clearBuffer();
      T.MODEREGL.rec.NUM_MODE = f;
      T.MODEREGL.rec.REF_MODE = "MODE " + std::to_string(f);
      T.MODEREGL.rec.DESIGNATION = "MODE " + std::to_string(f);
      T.MODEREGL.add();
    }
    T.CLIENTS.stream();
    for (int c = 0; c < kClients; ++c) {
      T.CLIENTS.clearBuffer();
      T.CLIENTS.rec.NUM_CLI = 1000 + c;
      T.CLIENTS.rec.NOM_CLI = "CLIENT " + std::to_string(c);
      // Country and client type come from the same counter, and 6 divides 30, so all the clients
      // of a country have one type. Client 1037 (c = 37) gets P7 and T1.
      T.CLIENTS.rec.CODE_PAYS = "P" + std::to_string(c % kCountries);
      T.CLIENTS.rec.TYPE_TARIF = "T" + std::to_string(c % kTypes);
      T.CLIENTS.add();
    }
    T.CLIENTS.flush();
    T.RESA.stream();
    T.PRESTATIONS.stream();
    T.PRE_REGL.stream();
    uint32_t n = 0;
    for (int room = 1; room <= kRooms; ++room) {
      // The loop has no step of its own: d moves on by the stay's nights at the end of the body,
      // so each stay arrives the day the one before it leaves. The last stays of a room can leave
      // in January 2013; the statistics count them by their arrival, the summary leaves them out
      // by their departure.
      for (int d = kYear.first; d <= kYear.last;) {
        // The product wraps at 32 bits and the shift keeps its top bit, 0 or 1, so a stay has one
        // or two nights in a scattered but repeatable order. n = 0 gives 0, one night; n = 1 gives
        // 2654435761, above 2^31, so two nights. n must stay unsigned and 32 bits wide for this to
        // hold.
        const int nights = 1 + static_cast<int>((n * 2654435761u) >> 31);
        ++n;
        // r refers to the table's own record buffer, which clearBuffer() empties; the fields must
        // therefore be set after that call and before add().
        auto& r = T.RESA.rec;
        T.RESA.clearBuffer();
        r.NUM_RESA = n;
        r.NUM_CHAMBRE = static_cast<uint32_t>(room);
        r.DATE_DEBUT = d;
        r.DATE_FIN = d + nights;
        r.DATE_DEPART = d + nights;
        r.NOMBRE_NUIT = static_cast<uint32_t>(nights);
        // With n % 20 = 0 the state is 4, read by neither side of the floor's statements; 1 gives
        // 2, which the statistics count and the summary does not; the other eighteen give 3, which
        // both count.
        r.ETAT = n % 20 == 0 ? 4 : n % 20 == 1 ? 2 : 3;
        // 7919 has no common factor with 5000, so any 5000 stays in a row reach 5000 different
        // clients; n = 1 gives client 3919. As 5000 is a multiple of 20, the client also settles
        // the state: the stays with n % 20 = 0 all fall on clients 1000, 1020, 1040 and so on. The
        // product stays below 2^32 for the stays made here.
        r.NUM_CLIENT = 1000 + (n * 7919u) % kClients;
        r.NUM_CLIENT_FACT = r.NUM_CLIENT;
        r.NB_ADULTES = 2;
        // 39 a night is the sum of the two lines below, 30 and 9, and the payment takes the same
        // amount: a stay of two nights owes 78, is charged 60 and 18, and is paid 78.
        r.MT_DU = Decimal(39 * nights);
        T.RESA.add();
        for (auto [article, price] : {std::pair{101, 30}, std::pair{102, 9}}) {
          T.PRESTATIONS.clearBuffer();
          T.PRESTATIONS.rec.NUM_RESA = n;
          T.PRESTATIONS.rec.CODE_ARTICLE = static_cast<uint32_t>(article);
          T.PRESTATIONS.rec.MONTANT_ARTICLE = Decimal(price * nights);
          T.PRESTATIONS.add();
        }
        T.PRE_REGL.clearBuffer();
        T.PRE_REGL.rec.NUM_RESA = n;
        T.PRE_REGL.rec.MODE_REG = static_cast<int32_t>(1 + n % 3);
        T.PRE_REGL.rec.MONTANT_RECU = Decimal(39 * nights);
        // Half of these deposits belong to stays with n % 20 = 0, which are cancelled, so the
        // summary's deposits come from the stays with n % 20 = 10 alone.
        T.PRE_REGL.rec.ARRHES = n % 10 == 0 ? 1 : 0;
        T.PRE_REGL.add();
        d += nights;
      }
    }
    // The outcome of the streamed records is tested here, before anything is measured on them: a
    // hotel with missing rows would make the timings meaningless.
    if (!T.RESA.flush() || !T.PRESTATIONS.flush() || !T.PRE_REGL.flush()) std::abort();
    stays = n;
    close();
  }
};

// Built on the first call, which main makes before any benchmark runs, so filling it is never
// timed. It is destroyed when main returns, on the failing path as well.
Hotel& hotel() {
  static Hotel h;
  return h;
}

// For statements without parameters or rows to read, including BEGIN and COMMIT. An error ends the
// run, so a transaction that could not start or commit is never timed as if it had worked.
void exec(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
    std::abort();
  }
}

// The written fields set back to 0 (outside the measure).
void resetWritten() {
  // Called in every iteration with the timer stopped. Without it rawStatistics would find its own
  // counts from the iteration before, skip every country and time no writes. The summary's lines
  // need no reset, as they are deleted and inserted again each time.
  auto& h = hotel();
  bench::Raw db(h.path(h.t->PAYS), true);
  exec(db.db, "UPDATE rec SET NB_ARRIVE = 0, NB_NUITS = 0");
  bench::Raw tcl(h.path(h.t->TYPE_CLIENT), true);
  exec(tcl.db, "UPDATE rec SET CA_TTC = 0, NB_ARRIVEE = 0, NB_NUIT = 0, NB_JOUR = 0");
  bench::Raw sou(h.path(h.t->Sous_fam), true);
  exec(sou.db, "UPDATE rec SET MONTANT = 0");
  bench::Raw mod(h.path(h.t->MODEREGL), true);
  exec(mod.db, "UPDATE rec SET MONTANT = 0");
}

// What the progress window does at each look, without a screen: the bar's figures and texts.
struct ShownProgress : st::BuildProgress {
  std::string line, percent;
  bool carryOn(long long read, long long total) override {
    // Whole percent, cut down rather than rounded: 6 464 of 100 000 gives 6. An empty total gives
    // 0 instead of a division by zero, and the cap keeps the figure at 100 if more records are
    // read than announced.
    const long long p = total > 0 ? std::min<long long>(100, read * 100 / total) : 0;
    line = std::to_string(read) + " / " + std::to_string(total);
    percent = std::to_string(p) + "%";
    benchmark::DoNotOptimize(line.data());
    // Carrying on is the only answer given, so the build is not stopped halfway.
    return true;
  }
};

// ------------------------------------------------------------------------ The statistics

void BM_Statistics(benchmark::State& state) {
  // The tables are opened once, before the loop, so opening them is not in the measured time. A
  // build that does not report ok ends the run instead of leaving a short time in the medians.
  auto& h = hotel();
  h.open();
  for (auto _ : state) {
    state.PauseTiming();
    resetWritten();
    state.ResumeTiming();
    ShownProgress progress;
    if (!st::CALCUL_STAT_INSEE(*h.t, kYear, &progress).ok) std::abort();
  }
  h.close();
}

// The floor's counts by country position.
std::map<long long, std::pair<long long, long long>> rawStatistics(bool write) {
  // One connection holds the stays with the clients and countries attached, so a single
  // transaction can cover them all. The result maps a country's position to its arrivals and
  // nights, and holds only countries with at least one counted stay. With write false the files
  // keep their contents and only the counts are returned.
  auto& h = hotel();
  bench::Raw db(h.path(h.t->RESA), true);
  sqlite3_stmt* a = db.prepare("ATTACH DATABASE ?1 AS cli");
  // The path is a temporary string gone at the end of this statement, before the step below, so
  // SQLite has to take its own copy (SQLITE_TRANSIENT).
  sqlite3_bind_text(a, 1, h.path(h.t->CLIENTS).c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(a);
  sqlite3_finalize(a);
  a = db.prepare("ATTACH DATABASE ?1 AS pays");
  sqlite3_bind_text(a, 1, h.path(h.t->PAYS).c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(a);
  sqlite3_finalize(a);
  const auto& L = h.t->RESA.layout();
  // INDEXED BY makes the statement fail to prepare if that index cannot serve it, instead of
  // quietly scanning the table. DATE_DEBUT <> 0 repeats the index's own condition, which SQLite
  // needs before it uses a partial index.
  sqlite3_stmt* stays =
      db.prepare("SELECT * FROM main.rec INDEXED BY " + bench::indexOf(L, "keyDATE") +
                 " WHERE DATE_DEBUT <> 0 AND DATE_DEBUT BETWEEN ?1 AND ?2 AND ETAT IN (2, 3)"
                 " ORDER BY DATE_DEBUT, _pos");
  sqlite3_stmt* client =
      db.prepare("SELECT * FROM cli.rec WHERE NUM_CLI <> 0 AND NUM_CLI = ?1 ORDER BY _pos LIMIT 1");
  sqlite3_stmt* country =
      db.prepare("SELECT _pos FROM pays.rec WHERE CODE <> '' AND CODE = ?1 ORDER BY _pos LIMIT 1");
  const int cNum = bench::columnOf(L, "NUM_CLIENT"), cFrom = bench::columnOf(L, "DATE_DEBUT"),
            cTo = bench::columnOf(L, "DATE_FIN"), cRoom = bench::columnOf(L, "NUM_CHAMBRE");
  const int cPays = bench::columnOf(h.t->CLIENTS.layout(), "CODE_PAYS");
  // Two caches: client number to country position, and country code to country position. A 0 means
  // nothing was found, and is kept as well, so a missing client or country is looked up only once.
  std::unordered_map<long long, long long> byClient;
  std::unordered_map<std::string, long long> byCode;
  std::map<long long, std::pair<long long, long long>> counts;
  long long sum = 0;
  // One transaction around the reading keeps the lock for all the statements; otherwise each
  // client or country lookup could be a transaction of its own.
  exec(db.db, "BEGIN");
  sqlite3_bind_int64(stays, 1, kYear.first);
  sqlite3_bind_int64(stays, 2, kYear.last);
  while (sqlite3_step(stays) == SQLITE_ROW) {
    sum += bench::readRow(stays);
    const long long number = sqlite3_column_int64(stays, cNum);
    // The row has been read whole by then, so stays left out here still cost their reading. fill()
    // numbers rooms from 1, so the room test drops none of its stays.
    if (number == st::kCounterClient || sqlite3_column_int64(stays, cRoom) == 0) continue;
    auto [it, fresh] = byClient.try_emplace(number, 0);
    if (fresh) {
      sqlite3_bind_int64(client, 1, number);
      if (sqlite3_step(client) == SQLITE_ROW) {
        sum += bench::readRow(client);
        // The code is copied out of the row, because SQLite's text pointer is no longer good once
        // the statement is reset.
        const std::string code = reinterpret_cast<const char*>(sqlite3_column_text(client, cPays));
        auto [ct, newCode] = byCode.try_emplace(code, 0);
        if (newCode) {
          sqlite3_bind_text(country, 1, code.c_str(), -1, SQLITE_TRANSIENT);
          if (sqlite3_step(country) == SQLITE_ROW) ct->second = sqlite3_column_int64(country, 0);
          sqlite3_reset(country);
        }
        it->second = ct->second;
      }
      // The reset is needed before the next client: SQLite refuses to bind a value to a statement
      // that has been stepped and not reset.
      sqlite3_reset(client);
    }
    if (it->second == 0) continue;
    const long long nights = sqlite3_column_int64(stays, cTo) - sqlite3_column_int64(stays, cFrom);
    auto& c = counts[it->second];
    ++c.first;
    // A stay that arrives and leaves on the same day counts as one night; otherwise the nights are
    // the difference of the two dates, so the 3rd to the 5th gives 2.
    c.second += nights > 0 ? nights : 1;
  }
  sqlite3_reset(stays);
  exec(db.db, "COMMIT");
  benchmark::DoNotOptimize(sum);
  if (write) {
    exec(db.db, "BEGIN IMMEDIATE");
    sqlite3_stmt* rows = db.prepare("SELECT _pos, NB_ARRIVE, NB_NUITS FROM pays.rec ORDER BY _pos");
    sqlite3_stmt* put =
        db.prepare("UPDATE pays.rec SET NB_ARRIVE = ?2, NB_NUITS = ?3, _ver = _ver + 1 WHERE _pos = ?1");
    // Goes over every country, not only those in counts, so one without stays is brought to 0.
    // Rows that already hold the right figures are skipped; the update touches neither _pos nor
    // the order of the rows being read.
    while (sqlite3_step(rows) == SQLITE_ROW) {
      const long long pos = sqlite3_column_int64(rows, 0);
      const auto c = counts.count(pos) ? counts[pos] : std::pair<long long, long long>{0, 0};
      if (sqlite3_column_int64(rows, 1) == c.first && sqlite3_column_int64(rows, 2) == c.second) continue;
      sqlite3_bind_int64(put, 1, pos);
      sqlite3_bind_int64(put, 2, c.first);
      sqlite3_bind_int64(put, 3, c.second);
      sqlite3_step(put);
      sqlite3_reset(put);
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(put);
    exec(db.db, "COMMIT");
  }
  sqlite3_finalize(stays);
  sqlite3_finalize(client);
  sqlite3_finalize(country);
  return counts;
}

// Each timed call opens its connection, attaches the files and prepares its statements, which
// BM_Statistics does not have to do as its tables are opened before the loop.
void BM_RawStatistics(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    resetWritten();
    state.ResumeTiming();
    benchmark::DoNotOptimize(rawStatistics(true));
  }
}

// ------------------------------------------------------------------- The financial summary

void BM_Summary(benchmark::State& state) {
  auto& h = hotel();
  h.open();
  for (auto _ : state) {
    state.PauseTiming();
    resetWritten();
    state.ResumeTiming();
    ShownProgress progress;
    if (!st::CALCUL_RECAP_FINANCIER(*h.t, kYear, &progress).ok) std::abort();
  }
  h.close();
}

// The floor's lines: text and amount in cents.
std::vector<std::pair<std::string, long long>> rawSummary() {
  // Works in three steps: read the stays, lines and payments into sums by record position; build
  // the summary's lines from those sums; write the sums and the lines. The sums are all in cents.
  auto& h = hotel();
  auto& T = *h.t;
  bench::Raw db(h.path(T.RESA), true);
  // Eight files are attached beside the reservations; SQLite's default limit is ten for one
  // connection. The short names become the schema names used in the statements below.
  for (auto [table, name] :
       std::initializer_list<std::pair<platform::tables::Table*, const char*>>{{&T.PRESTATIONS, "pre"},
                                                                               {&T.PRE_REGL, "prg"},
                                                                               {&T.ARTICLES, "art"},
                                                                               {&T.Sous_fam, "sou"},
                                                                               {&T.CLIENTS, "cli"},
                                                                               {&T.TYPE_CLIENT, "tcl"},
                                                                               {&T.MODEREGL, "mode"},
                                                                               {&T.IMP_FAC, "imp"}}) {
    sqlite3_stmt* a = db.prepare(std::string("ATTACH DATABASE ?1 AS ") + name);
    sqlite3_bind_text(a, 1, h.path(*table).c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(a);
    sqlite3_finalize(a);
  }
  const auto& L = T.RESA.layout();
  sqlite3_stmt* stays = db.prepare("SELECT * FROM main.rec INDEXED BY " + bench::indexOf(L, "KeyDATE_FIN") +
                                   " WHERE DATE_FIN <> 0 AND DATE_FIN BETWEEN ?1 AND ?2 AND ETAT = 3"
                                   " ORDER BY DATE_FIN, _pos");
  // The rows of the stays, as the build reads them: over the stays' range when their numbers lie
  // close together, else stay by stay.
  sqlite3_stmt* lines =
      db.prepare("SELECT * FROM pre.rec WHERE NUM_RESA <> 0 AND NUM_RESA = ?1 ORDER BY _pos");
  sqlite3_stmt* lineRange = db.prepare(
      "SELECT * FROM pre.rec WHERE NUM_RESA <> 0 AND NUM_RESA BETWEEN ?1 AND ?2 ORDER BY NUM_RESA, _pos");
  sqlite3_stmt* pays = db.prepare("SELECT * FROM prg.rec WHERE NUM_RESA = ?1 ORDER BY _pos");
  sqlite3_stmt* payRange =
      db.prepare("SELECT * FROM prg.rec WHERE NUM_RESA BETWEEN ?1 AND ?2 ORDER BY NUM_RESA, _pos");
  // The LEFT JOIN still gives a row for an article without a family, with a NULL that reads as 0,
  // while an unknown article gives no row and so -1 from lookup. Either way the position is not
  // above 0 and the amount goes to the unassigned total.
  sqlite3_stmt* article = db.prepare(
      "SELECT s._pos FROM art.rec a LEFT JOIN sou.rec s ON s.NUM_SOUS_FAM <> 0 AND s.NUM_SOUS_FAM = "
      "a.NUM_SOUS_FAM "
      "WHERE a.CODE <> 0 AND a.CODE = ?1 "
      "ORDER BY a._pos, s._pos LIMIT 1");
  sqlite3_stmt* type = db.prepare(
      "SELECT t._pos FROM cli.rec c JOIN tcl.rec t ON t.CODE <> '' AND t.CODE = c.TYPE_TARIF "
      "WHERE c.NUM_CLI <> 0 AND c.NUM_CLI = ?1 "
      "ORDER BY c._pos, t._pos LIMIT 1");
  sqlite3_stmt* mode =
      db.prepare("SELECT _pos FROM mode.rec WHERE NUM_MODE <> 0 AND NUM_MODE = ?1 ORDER BY _pos LIMIT 1");
  const int cNum = bench::columnOf(L, "NUM_RESA"), cBill = bench::columnOf(L, "NUM_CLIENT_FACT");
  const auto& PL = T.PRESTATIONS.layout();
  const int cIgnore = bench::columnOf(PL, "IGNORE"), cArt = bench::columnOf(PL, "CODE_ARTICLE"),
            cAmount = bench::columnOf(PL, "MONTANT_ARTICLE");
  const auto& GL = T.PRE_REGL.layout();
  const int cMode = bench::columnOf(GL, "MODE_REG"), cRecu = bench::columnOf(GL, "MONTANT_RECU"),
            cDeposit = bench::columnOf(GL, "ARRHES");
  auto lookup = [](sqlite3_stmt* s, long long key) {
    sqlite3_bind_int64(s, 1, key);
    long long pos = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_reset(s);
    return pos;
  };
  // families, types and modes are caches from a key to a record's position; the by... maps add up
  // cents under that position.
  std::unordered_map<long long, long long> families, types, modes, byType, byFamily, byMode, byDeposit;
  long long total = 0, unassigned = 0, sum = 0;
  exec(db.db, "BEGIN");
  sqlite3_bind_int64(stays, 1, kYear.first);
  sqlite3_bind_int64(stays, 2, kYear.last);
  std::unordered_map<long long, long long> stayType;
  std::vector<long long> numbers;
  while (sqlite3_step(stays) == SQLITE_ROW) {
    sum += bench::readRow(stays);
    const long long stay = sqlite3_column_int64(stays, cNum), bill = sqlite3_column_int64(stays, cBill);
    auto [tt, freshType] = types.try_emplace(bill, 0);
    if (freshType) tt->second = std::max(0LL, lookup(type, bill));
    // A number enters the list once, even if two records carry it, so its lines are not added
    // twice; the first record's client type is kept.
    if (stayType.emplace(stay, tt->second).second) numbers.push_back(stay);
  }
  // The sort puts the lowest and highest numbers at the two ends, which rowsOf relies on to find
  // the range.
  std::sort(numbers.begin(), numbers.end());
  const int cLineStay = bench::columnOf(PL, "NUM_RESA"), cPayStay = bench::columnOf(GL, "NUM_RESA");
  // Each row of `one` (one stay) or `range` (the stays' range) whose stay is one of them.
  auto rowsOf = [&](sqlite3_stmt* one, sqlite3_stmt* range, int cStay, auto each) {
    if (numbers.empty()) return;
    // The range is read when it spans at most four numbers for each stay wanted. Ten stays from 1
    // to 40 are read as a range; from 1 to 41 they are read one by one. Here about nine numbers in
    // ten are billed, so the range is taken, and rows of other stays are read and then dropped by
    // the find below.
    if (numbers.back() - numbers.front() + 1 <= 4 * static_cast<long long>(numbers.size())) {
      sqlite3_bind_int64(range, 1, numbers.front());
      sqlite3_bind_int64(range, 2, numbers.back());
      while (sqlite3_step(range) == SQLITE_ROW) {
        sum += bench::readRow(range);
        auto it = stayType.find(sqlite3_column_int64(range, cStay));
        if (it != stayType.end()) each(range, it->second);
      }
      sqlite3_reset(range);
      return;
    }
    for (long long stay : numbers) {
      sqlite3_bind_int64(one, 1, stay);
      while (sqlite3_step(one) == SQLITE_ROW) {
        sum += bench::readRow(one);
        each(one, stayType[stay]);
      }
      sqlite3_reset(one);
    }
  };
  rowsOf(lines, lineRange, cLineStay, [&](sqlite3_stmt* row, long long stayTypePos) {
    if (sqlite3_column_int64(row, cIgnore) != 0) return;
    const long long amount = sqlite3_column_int64(row, cAmount), art = sqlite3_column_int64(row, cArt);
    auto [ft, freshArt] = families.try_emplace(art, 0);
    if (freshArt) ft->second = lookup(article, art);
    if (ft->second > 0) {
      // The total holds only amounts with a family. The client type below takes the amount in both
      // cases, so the types can add up to more than the total, by what is unassigned.
      byFamily[ft->second] += amount;
      total += amount;
    } else {
      unassigned += amount;
    }
    if (stayTypePos != 0) byType[stayTypePos] += amount;
  });
  rowsOf(pays, payRange, cPayStay, [&](sqlite3_stmt* row, long long) {
    const long long m = sqlite3_column_int64(row, cMode);
    auto [mt, freshMode] = modes.try_emplace(m, 0);
    if (freshMode) mt->second = std::max(0LL, lookup(mode, m));
    // A payment whose mode is not found is left out of both the payments and the deposits.
    if (mt->second == 0) return;
    // The stored amount has eight decimals, so dividing by a million gives cents, and half a
    // million added first rounds to the nearest: 78 is stored as 7 800 000 000 and gives 7800.
    // Each payment is rounded before it is added. A payment marked ARRHES then counts as a
    // deposit, any other as an ordinary payment.
    const long long cents = (sqlite3_column_int64(row, cRecu) + 500000) / 1000000;
    (sqlite3_column_int64(row, cDeposit) ? byDeposit : byMode)[mt->second] += cents;
  });
  sqlite3_reset(stays);
  exec(db.db, "COMMIT");
  benchmark::DoNotOptimize(sum);

  // The lines, then the writes in one transaction.
  std::vector<std::pair<std::string, long long>> out;
  auto rows = [&](const char* sql, auto each) {
    sqlite3_stmt* s = db.prepare(sql);
    while (sqlite3_step(s) == SQLITE_ROW)
      each(sqlite3_column_int64(s, 0), reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
  };
  // Looks up without the [] operator, which would insert an entry for every position asked about.
  auto at = [](std::unordered_map<long long, long long>& m, long long pos) {
    auto it = m.find(pos);
    return it == m.end() ? 0LL : it->second;
  };
  // sameFigures compares these lines by index, text and amount, so their order, wording, leading
  // spaces and blank lines have to match the build's exactly.
  out.push_back({"DETAIL DES CLIENTS :", 0});
  out.push_back({"", 0});
  rows("SELECT _pos, LIBELLE FROM tcl.rec ORDER BY _pos", [&](long long pos, const char* name) {
    // Client types, and families further down, are listed only when their sum is not 0; payment
    // modes are listed even at 0.
    if (long long v = at(byType, pos)) out.push_back({std::string("  ") + name, v});
  });
  out.push_back({"", 0});
  out.push_back({"DETAIL DES FAMILLES :", 0});
  out.push_back({"", 0});
  rows("SELECT _pos, NOM_SOUS_FAM FROM sou.rec ORDER BY _pos", [&](long long pos, const char* name) {
    if (long long v = at(byFamily, pos)) out.push_back({std::string("  ") + name, v});
  });
  out.push_back({"", 0});
  out.push_back({"***** TOTAL TTC :", total});
  out.push_back({"***** TOTAL N/AF :", unassigned});
  out.push_back({"", 0});
  out.push_back({"DETAIL DES REGLEMENTS :", 0});
  out.push_back({"(sauf arrhes)", 0});
  // The modes are needed three times, for both lists and for the writes, so their names are
  // copied; the pointer given by rows lasts only until its next step.
  std::vector<std::pair<long long, std::string>> modeRows;
  rows("SELECT _pos, DESIGNATION FROM mode.rec ORDER BY _pos",
       [&](long long pos, const char* name) { modeRows.emplace_back(pos, name); });
  for (const auto& [pos, name] : modeRows) out.push_back({name, at(byMode, pos)});
  out.push_back({"", 0});
  out.push_back({"DETAIL DES ARRHES :", 0});
  out.push_back({"", 0});
  for (const auto& [pos, name] : modeRows) out.push_back({name, at(byDeposit, pos)});

  exec(db.db, "BEGIN IMMEDIATE");
  sqlite3_stmt* putType = db.prepare(
      "UPDATE tcl.rec SET NB_ARRIVEE = 0, NB_NUIT = 0, NB_JOUR = 0, CA_TTC = ?2, _ver = _ver + 1 WHERE _pos "
      "= ?1");
  sqlite3_stmt* putFamily =
      db.prepare("UPDATE sou.rec SET MONTANT = ?2, MONTANT_C = 0, _ver = _ver + 1 WHERE _pos = ?1");
  sqlite3_stmt* putMode = db.prepare("UPDATE mode.rec SET MONTANT = ?2, _ver = _ver + 1 WHERE _pos = ?1");
  auto put = [](sqlite3_stmt* s, long long pos, long long v) {
    sqlite3_bind_int64(s, 1, pos);
    sqlite3_bind_int64(s, 2, v);
    sqlite3_step(s);
    sqlite3_reset(s);
  };
  rows("SELECT _pos, '' FROM tcl.rec ORDER BY _pos",
       [&](long long pos, const char*) { put(putType, pos, at(byType, pos)); });
  rows("SELECT _pos, '' FROM sou.rec ORDER BY _pos",
       [&](long long pos, const char*) { put(putFamily, pos, at(byFamily, pos)); });
  // The amount stored in a payment mode is its deposits; the ordinary payments appear only in the
  // summary's lines.
  for (const auto& [pos, name] : modeRows) put(putMode, pos, at(byDeposit, pos));
  exec(db.db, "DELETE FROM imp.rec");
  sqlite3_stmt* add = db.prepare("INSERT INTO imp.rec (PRESTATION, MONTANT) VALUES (?1, ?2)");
  for (const auto& [text, cents] : out) {
    sqlite3_bind_text(add, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(add, 2, cents);
    sqlite3_step(add);
    sqlite3_reset(add);
  }
  exec(db.db, "COMMIT");
  // All are finalized before db, the connection they belong to, is destroyed on return.
  for (auto* s :
       {stays, lines, lineRange, pays, payRange, article, type, mode, putType, putFamily, putMode, add})
    sqlite3_finalize(s);
  return out;
}

void BM_RawSummary(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    resetWritten();
    state.ResumeTiming();
    benchmark::DoNotOptimize(rawSummary());
  }
}

// Both sides find the same figures.
bool sameFigures() {
  // The table layer runs first and is closed before the floor reads the files. Its country figures
  // are taken straight after its statistics build, and the floor's statistics run without writing.
  // rawSummary does write, replacing the lines the build has just left.
  auto& h = hotel();
  h.open();
  const bool stats = st::CALCUL_STAT_INSEE(*h.t, kYear).ok;
  std::map<long long, std::pair<long long, long long>> layer;
  // Countries without arrivals are skipped because the floor's map has no entry for them; with
  // them in, the two maps would differ even when the figures agree.
  for (h.t->PAYS.setStart(-1); h.t->PAYS.next();)
    if (h.t->PAYS.rec.NB_ARRIVE != 0)
      layer[h.t->PAYS.position()] = {h.t->PAYS.rec.NB_ARRIVE, h.t->PAYS.rec.NB_NUITS};
  const auto summary = st::CALCUL_RECAP_FINANCIER(*h.t, kYear);
  h.close();
  bool same = stats && summary.ok && layer == rawStatistics(false);
  if (!same) std::fprintf(stderr, "the statistics differ\n");
  const auto raw = rawSummary();
  // The sizes are compared first, so the loop never indexes past the shorter list, and it stops at
  // the first line that differs. The floor's cents become a decimal with two places: 7800 is
  // compared as 78.00.
  bool lines = raw.size() == summary.lines.size();
  for (size_t i = 0; lines && i < raw.size(); ++i)
    lines = raw[i].first == summary.lines[i].text &&
            Decimal::fromScaled(raw[i].second, 2) == summary.lines[i].amount;
  if (!lines) std::fprintf(stderr, "the summaries differ\n");
  return same && lines;
}

// An odd number, so the median is the time of one repetition and not the mean of two.
constexpr int kRepetitions = 9;

}  // namespace

int main(int argc, char** argv) {
  bench::initializeInterleaved(argc, argv);
  std::printf("Bench hotel: %d rooms, %lld stays over 2012\n", kRooms, hotel().stays);
  // Nothing is timed when the two sides disagree, since a ratio between different pieces of work
  // would mean nothing.
  if (!sameFigures()) return 1;
  // These names are the keys the ratio calls below use, so a benchmark renamed here must be
  // renamed there too.
  for (auto [name, fn] : {std::pair{"BM_Statistics", &BM_Statistics},
                          {"BM_RawStatistics", &BM_RawStatistics},
                          {"BM_Summary", &BM_Summary},
                          {"BM_RawSummary", &BM_RawSummary}})
    benchmark::RegisterBenchmark(name, fn)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nMedians (the build / the same work by plain SQLite statements):\n");
  reporter.ratio("statistics by country, a year", "BM_Statistics", "BM_RawStatistics");
  reporter.ratio("financial summary, a year", "BM_Summary", "BM_RawSummary");
  benchmark::Shutdown();
  return 0;
}
