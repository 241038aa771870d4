// The room change during a stay on a hotel of 200 rooms with five years of stays (about
// 100 000): a guest in house with 30 charge lines moves to a room of another type on a night of
// the stay; the first part is billed up to today and a follow-up takes the rest, in one framed
// change. Beside it, its floor in the same run: the raw SQLite reads and writes the same work
// needs, each row read whole as the table layer reads its records, in one transaction over the
// same files attached to one connection (the atomic commit the change needs).
//
// Each room change moves a stay that was not moved yet, to a room of its own: the hotel gets
// free single rooms for the guests to move to, and the floor works on a copy of the hotel so
// that both sides move the same stays.
//
//   bench_room_change [google benchmark options]
// At the end it prints the medians and the ratio.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "data/settings_record.h"
#include "data/tables.h"
#include "large_hotel.h"
#include "quiet_card.h"
#include "platform/core/clock.h"
#include "reservation/card/stay_totals.h"
#include "reservation/room_change/room_change.h"

namespace {

namespace fs = std::filesystem;
using bench::benchHotel;
using bench::kToday;
using platform::core::DayNumber;
using platform::core::Decimal;
using reservation::CardState;

constexpr int kRepetitions = 9;
constexpr int kIterations = 5;
constexpr uint32_t kFreeRooms = 1000;  // the first of the rooms the guests move to

class BenchCard : public bench::QuietCard<reservation::room_change::RoomChangeHost> {
 public:
  uint32_t chooseRoom(DayNumber, DayNumber) override { return room; }
  uint32_t choosePartner(uint32_t) override { return 0; }
  uint32_t room = 0;
};

std::vector<platform::tables::Table*> cardTables(data::Tables& t) {
  return {&t.ARTCOMP,  &t.ARTICLES,       &t.CHAMBRES, &t.CHAMBRES2,   &t.CHFORFAIT,    &t.CLIENTS,
          &t.FERME,    &t.FORFAIT,        &t.LG_FORFAIT, &t.LG_TYPE_CLIENT, &t.PAYS,     &t.PERIODE,
          &t.PRESTATIONS, &t.PRESTATIONS2, &t.PRE_REGL, &t.PRE_REGL2,   &t.RESA,         &t.RESA2,
          &t.RESA3,    &t.ROOMING,        &t.ROOMING2, &t.STANDARD,    &t.TITRE,        &t.TYPE_CHAMBRE,
          &t.TYPE_CLIENT, &t.HOTEL,       &t.HOTEL2,   &t.TVA};
}

// The stays that move: in house today since an earlier day, each given 30 charge lines (its
// room nights and 29 articles added by hand); the free single rooms they move to; the settings
// record with its invoice counter; and the copy of the hotel the floor works on.
struct Moves {
  std::vector<uint32_t> stays;
  size_t ours = 0, raw = 0;  // the next stay each side moves
  fs::path copy;
  Moves() {
    auto& h = benchHotel().h;
    auto& t = h.t();
    for (auto* table : cardTables(t))
      if (!table->isOpen() && !table->open()) std::abort();
    for (const char* type : {"SGL", "DBL"}) {
      t.TYPE_CHAMBRE.rec.CODE = type;
      if (!t.TYPE_CHAMBRE.get(t.TYPE_CHAMBRE.KeyCODE_TCH)) std::abort();
      t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION = type[0] == 'S' ? 102 : 101;
      t.TYPE_CHAMBRE.put();
    }
    for (int32_t code : {101, 102, 201}) {
      t.ARTICLES.clearBuffer();
      t.ARTICLES.rec.CODE = code;
      t.ARTICLES.rec.DESI = code == 201 ? "BAR" : "CHAMBRE";
      t.ARTICLES.rec.C_TVA = Decimal(1);
      t.ARTICLES.rec.TAUX_TVA = Decimal(10);
      t.ARTICLES.rec.P_VENTE_TTC = Decimal(code == 101 ? 80 : code == 102 ? 60 : 4);
      t.ARTICLES.add();
    }
    t.TVA.clearBuffer();
    t.TVA.rec.C_TVA = Decimal(1);
    t.TVA.rec.TAUX = Decimal(10);
    t.TVA.add();
    if (!data::loadSettings(t.HOTEL2)) {
      t.HOTEL2.clearBuffer();
      t.HOTEL2.add();
    }
    t.HOTEL.rec = t.HOTEL2.rec;
    auto& r = t.RESA2;
    r.clearBuffer();
    r.rec.DATE_DEBUT = kToday - 7;
    std::vector<data::ResaRecord> found;
    if (r.set(r.keyDATE))
      while (r.next() && r.rec.DATE_DEBUT < kToday)
        if (r.rec.ETAT == 2 && r.rec.DATE_FIN > kToday && r.rec.NUM_CHAMBRE != 0 && r.rec.NUM_RESA_PRINCIPALE == 0)
          found.push_back(r.rec);
    const size_t wanted = static_cast<size_t>(kRepetitions * kIterations + 10);
    if (found.size() < wanted) {
      std::fprintf(stderr, "only %zu stays in house\n", found.size());
      std::abort();
    }
    found.resize(wanted);
    t.CHAMBRES.stream();
    for (size_t i = 0; i < found.size(); ++i) {
      t.CHAMBRES.clearBuffer();
      t.CHAMBRES.rec.NUM_CHAMBRE = kFreeRooms + static_cast<uint32_t>(i);
      t.CHAMBRES.rec.TYPE_CHAMBRE = "SGL";
      t.CHAMBRES.add();
    }
    if (!t.CHAMBRES.flush()) std::abort();
    auto& pre = t.PRESTATIONS;
    pre.stream();
    for (const data::ResaRecord& s : found) {
      stays.push_back(s.NUM_RESA);
      for (int i = 0; i < 30; ++i) {
        pre.clearBuffer();
        pre.rec.NUM_RESA = s.NUM_RESA;
        pre.rec.NUM_CHAMBRE = s.NUM_CHAMBRE;
        pre.rec.DATE = s.DATE_DEBUT;
        pre.rec.CODE_ARTICLE = i == 0 ? 101 : 201;
        pre.rec.TYPE_PRESTA = i == 0 ? "N" : "";
        pre.rec.QT_ARTICLE = i == 0 ? s.NOMBRE_NUIT.v : 1;
        pre.rec.MONTANT_ARTICLE = Decimal(i == 0 ? 80 * static_cast<int>(s.NOMBRE_NUIT) : 4);
        pre.add();
      }
    }
    if (!pre.flush()) std::abort();
    copy = h.dir().string() + "-floor";
    fs::remove_all(copy);
    fs::copy(h.dir(), copy, fs::copy_options::recursive);
  }
  // A stay's room as stored.
  static const data::ResaRecord& stay(uint32_t number) {
    auto& t = benchHotel().h.t();
    t.RESA3.clearBuffer();
    t.RESA3.rec.NUM_RESA = number;
    if (!t.RESA3.get(t.RESA3.KeyNUM_RESA)) std::abort();
    return t.RESA3.rec;
  }
};

Moves& moves() {
  static Moves m;
  return m;
}

void BM_RoomChange(benchmark::State& state) {
  auto& t = benchHotel().h.t();
  Moves& m = moves();
  BenchCard card;
  for (auto _ : state) {
    state.PauseTiming();
    const uint32_t number = m.stays.at(m.ours);
    card.room = kFreeRooms + static_cast<uint32_t>(m.ours++);
    t.RESA.clearBuffer();
    t.RESA.rec.NUM_RESA = number;
    if (!t.RESA.get(t.RESA.KeyNUM_RESA)) std::abort();
    reservation::readStayTotals(t, number, card.state);  // the card opened on the stay
    state.ResumeTiming();
    if (reservation::room_change::TRANSFERT_EN_COURS_SEJOUR(t, card) != reservation::room_change::RoomChangeEnd::Split)
      std::abort();
  }
  state.counters["due"] = static_cast<double>(card.state.TOTAL_DU.m) / 100;
}

// The floor: inside one transaction over the reservations, their lines, the call records and the
// settings (attached to one connection), the stay read, the new room and its type, the room's
// live stays, the highest number, the follow-up added as a copy of the stay, the old room's
// calls, the 30 lines read and the room line repriced, the lines and payments read again for the
// totals with each line's article and the VAT rates, the settings record's counter rewritten, the
// first part rewritten, its 30 lines copied onto the follow-up, the follow-up's room line added,
// the new room's calls, the follow-up's lines read for its totals and the follow-up rewritten.
void BM_RawRoomChange(benchmark::State& state) {
  auto& t = benchHotel().h.t();
  auto& files = benchHotel().h.files();
  Moves& m = moves();
  auto path = [&](platform::tables::Table& table) {
    return (m.copy / fs::path(files.resolve(table.fileName())).filename()).string();
  };
  bench::Raw db(path(t.RESA), true), cha(path(t.CHAMBRES)), tch(path(t.TYPE_CHAMBRE)), art(path(t.ARTICLES)),
      tva(path(t.TVA)), prg(path(t.PRE_REGL)), roo(path(t.ROOMING));
  for (auto [file, as] : {std::pair{path(t.PRESTATIONS), "pre"}, {path(t.STANDARD), "sta"}, {path(t.HOTEL), "hot"}})
    if (sqlite3_exec(db.db, ("ATTACH '" + file + "' AS " + as).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      std::abort();
  const auto& RL = t.RESA.layout();
  const auto& PL = t.PRESTATIONS.layout();
  std::string resaColumns, resaCopy, lineColumns, lineCopy;
  const std::map<std::string, std::string> followUpFields = {
      {"NUM_RESA", "?2"}, {"NUM_CHAMBRE", "?3"}, {"TYPE_CHAMBRE", "'SGL'"}, {"DATE_DEBUT", "?4"},
      {"NOMBRE_NUIT", "?5"}, {"ETAT", "2"},  {"REF_FACTURE", "''"},       {"PREFACTURE", "0"}};
  for (size_t i = 0; i < RL.fields.size(); ++i) {
    const std::string& f = RL.fields[i].name;
    auto it = followUpFields.find(f);
    resaColumns += (i ? ", " : "") + f;
    resaCopy += std::string(i ? ", " : "") + (it == followUpFields.end() ? f : it->second);
  }
  for (size_t i = 0; i < PL.fields.size(); ++i) {
    const std::string& f = PL.fields[i].name;
    lineColumns += (i ? ", " : "") + f;
    lineCopy += std::string(i ? ", " : "") + (f == "NUM_RESA" ? "?2" : f == "IGNORE" ? "1" : f);
  }
  sqlite3_stmt* byNumber = db.prepare("SELECT * FROM main.rec INDEXED BY " + bench::indexOf(RL, "KeyNUM_RESA") +
                                      " WHERE NUM_RESA = ?1 AND NUM_RESA <> 0");
  sqlite3_stmt* roomStays = db.prepare("SELECT * FROM main.rec INDEXED BY " + bench::indexOf(RL, "KeyCHAMBRE_ETAT") +
                                       " WHERE NUM_CHAMBRE = ?1 AND ETAT <= 2 AND (NUM_CHAMBRE <> 0 OR ETAT <> 0)");
  sqlite3_stmt* highest = db.prepare("SELECT * FROM main.rec INDEXED BY " + bench::indexOf(RL, "KeyDERNIER_NUM") +
                                     " WHERE NUM_RESA <> 0 ORDER BY NUM_RESA DESC LIMIT 1");
  sqlite3_stmt* addFollowUp = db.prepare("INSERT INTO main.rec(_ver, " + resaColumns + ") SELECT 1, " + resaCopy +
                                         " FROM main.rec WHERE _pos = ?1");
  sqlite3_stmt* closeFirst = db.prepare(
      "UPDATE main.rec SET DATE_FIN = ?1, NOMBRE_NUIT = ?2, ETAT = 3, PREFACTURE = 1, REF_FACTURE = ?3, "
      "MT_DU = ?4, MT_SOLDE = ?4, TOT_TVA1 = ?5, TAUX1 = 1000, _ver = _ver + 1 WHERE _pos = ?6");
  sqlite3_stmt* totalsOf = db.prepare("UPDATE main.rec SET MT_DU = ?1, MT_SOLDE = ?1, _ver = _ver + 1 WHERE _pos = ?2");
  sqlite3_stmt* calls = db.prepare("SELECT * FROM sta.rec WHERE POSTE = ?1 AND POSTE <> 0");
  sqlite3_stmt* lines = db.prepare("SELECT * FROM pre.rec INDEXED BY " + bench::indexOf(PL, "KeyRESA") +
                                   " WHERE NUM_RESA = ?1 AND NUM_RESA <> 0 ORDER BY NUM_RESA, _pos");
  sqlite3_stmt* reprice =
      db.prepare("UPDATE pre.rec SET QT_ARTICLE = ?1, MONTANT_ARTICLE = ?2, _ver = _ver + 1 WHERE _pos = ?3");
  sqlite3_stmt* copyLines = db.prepare("INSERT INTO pre.rec(_ver, " + lineColumns + ") SELECT 1, " + lineCopy +
                                       " FROM pre.rec INDEXED BY " + bench::indexOf(PL, "KeyRESA") + " WHERE NUM_RESA = ?1 AND NUM_RESA <> 0 ORDER BY NUM_RESA, _pos");
  sqlite3_stmt* addLine = db.prepare(
      "INSERT INTO pre.rec(_ver, NUM_RESA, NUM_CHAMBRE, CODE_ARTICLE, TYPE_PRESTA, QT_ARTICLE, MONTANT_ARTICLE, "
      "DATE) VALUES(1, ?1, ?2, 102, 'N', ?3, ?4, ?5)");
  sqlite3_stmt* settings = db.prepare("SELECT _pos, _data FROM hot.rec ORDER BY _pos LIMIT 1");
  sqlite3_stmt* putSettings = db.prepare("UPDATE hot.rec SET _data = ?1, _ver = _ver + 1 WHERE _pos = ?2");
  sqlite3_stmt* room = cha.prepare("SELECT * FROM rec WHERE NUM_CHAMBRE = ?1");
  sqlite3_stmt* type = tch.prepare("SELECT * FROM rec WHERE CODE = ?1");
  sqlite3_stmt* article = art.prepare("SELECT * FROM rec WHERE CODE = ?1");
  sqlite3_stmt* rate = tva.prepare("SELECT * FROM rec WHERE C_TVA = ?1");
  sqlite3_stmt* payments = prg.prepare("SELECT * FROM rec WHERE NUM_RESA = ?1 ORDER BY NUM_RESA, _pos");
  sqlite3_stmt* rooming = roo.prepare("SELECT * FROM rec WHERE NUM_RESA = ?1 ORDER BY NUM_RESA, _pos");
  const int colDebut = bench::columnOf(RL, "DATE_DEBUT"), colFin = bench::columnOf(RL, "DATE_FIN");
  const int colRoom = bench::columnOf(RL, "NUM_CHAMBRE"), colNumber = bench::columnOf(RL, "NUM_RESA");
  const int colType = bench::columnOf(PL, "TYPE_PRESTA"), colAmount = bench::columnOf(PL, "MONTANT_ARTICLE");
  auto all = [](sqlite3_stmt* s, long long& sum) { sum += bench::readAll(s); };
  auto step = [&](sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE) {
      std::fprintf(stderr, "%s: %s\n", sqlite3_sql(s), sqlite3_errmsg(db.db));
      std::abort();
    }
    sqlite3_reset(s);
  };
  auto exec = [&](const char* sql) {
    if (sqlite3_exec(db.db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  };
  for (auto _ : state) {
    const uint32_t number = m.stays.at(m.raw);
    const uint32_t target = kFreeRooms + static_cast<uint32_t>(m.raw++);
    long long sum = 0;
    exec("BEGIN IMMEDIATE");
    sqlite3_bind_int64(byNumber, 1, number);
    if (sqlite3_step(byNumber) != SQLITE_ROW) std::abort();
    sum += bench::readRow(byNumber);
    const long long arrival = sqlite3_column_int64(byNumber, colDebut);
    const long long departure = sqlite3_column_int64(byNumber, colFin);
    const long long oldRoom = sqlite3_column_int64(byNumber, colRoom);
    const long long pos = sqlite3_column_int64(byNumber, 0);
    sqlite3_reset(byNumber);
    sqlite3_bind_int64(rooming, 1, number);
    all(rooming, sum);
    for (long long r : {static_cast<long long>(target), oldRoom}) {
      sqlite3_bind_int64(room, 1, r);
      all(room, sum);
    }
    sqlite3_bind_text(type, 1, "SGL", -1, SQLITE_STATIC);
    all(type, sum);
    sqlite3_bind_int64(roomStays, 1, target);
    all(roomStays, sum);
    long long next = 0;
    if (sqlite3_step(highest) != SQLITE_ROW) std::abort();
    next = sqlite3_column_int64(highest, colNumber) + 1;
    sqlite3_reset(highest);
    sqlite3_bind_int64(addFollowUp, 1, pos);
    sqlite3_bind_int64(addFollowUp, 2, next);
    sqlite3_bind_int64(addFollowUp, 3, target);
    sqlite3_bind_int64(addFollowUp, 4, kToday);
    sqlite3_bind_int64(addFollowUp, 5, departure - kToday);
    step(addFollowUp);
    const long long followUp = sqlite3_last_insert_rowid(db.db);
    sqlite3_bind_int64(calls, 1, 100 + oldRoom);
    all(calls, sum);
    // The first part: its room line repriced for the nights up to today.
    sqlite3_bind_int64(lines, 1, number);
    long long roomLine = 0;
    while (sqlite3_step(lines) == SQLITE_ROW) {
      sum += bench::readRow(lines);
      const unsigned char* kind = sqlite3_column_text(lines, colType);
      if (kind && kind[0] == 'N') roomLine = sqlite3_column_int64(lines, 0);
    }
    sqlite3_reset(lines);
    sqlite3_bind_int64(reprice, 1, kToday - arrival);
    sqlite3_bind_int64(reprice, 2, 8000LL * (kToday - arrival));
    sqlite3_bind_int64(reprice, 3, roomLine);
    step(reprice);
    // Its totals and VAT: the lines with their articles, the payments, the rates.
    long long due = 0;
    sqlite3_bind_int64(lines, 1, number);
    while (sqlite3_step(lines) == SQLITE_ROW) {
      sum += bench::readRow(lines);
      due += sqlite3_column_int64(lines, colAmount);
    }
    sqlite3_reset(lines);
    sqlite3_bind_int64(payments, 1, number);
    all(payments, sum);
    for (int code : {101, 201}) {
      sqlite3_bind_int64(article, 1, code);
      all(article, sum);
    }
    for (int code = 1; code <= 5; ++code) {
      sqlite3_bind_int64(rate, 1, code);
      all(rate, sum);
    }
    if (sqlite3_step(settings) != SQLITE_ROW) std::abort();
    const long long spos = sqlite3_column_int64(settings, 0);
    const std::string blob(static_cast<const char*>(sqlite3_column_blob(settings, 1)),
                           static_cast<size_t>(sqlite3_column_bytes(settings, 1)));
    sqlite3_reset(settings);
    sqlite3_bind_blob(putSettings, 1, blob.data(), static_cast<int>(blob.size()), SQLITE_STATIC);
    sqlite3_bind_int64(putSettings, 2, spos);
    step(putSettings);
    const std::string ref = "FAH12-" + std::to_string(m.raw);
    sqlite3_bind_int64(closeFirst, 1, kToday);
    sqlite3_bind_int64(closeFirst, 2, kToday - arrival);
    sqlite3_bind_text(closeFirst, 3, ref.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(closeFirst, 4, due);
    sqlite3_bind_int64(closeFirst, 5, due / 11);
    sqlite3_bind_int64(closeFirst, 6, pos);
    step(closeFirst);
    // The follow-up: the copies, its own room line, the new room's calls, its totals.
    sqlite3_bind_int64(copyLines, 1, number);
    sqlite3_bind_int64(copyLines, 2, next);
    step(copyLines);
    sqlite3_bind_int64(article, 1, 102);
    all(article, sum);
    sqlite3_bind_int64(addLine, 1, next);
    sqlite3_bind_int64(addLine, 2, target);
    sqlite3_bind_int64(addLine, 3, departure - kToday);
    sqlite3_bind_int64(addLine, 4, 6000LL * (departure - kToday));
    sqlite3_bind_int64(addLine, 5, kToday);
    step(addLine);
    sqlite3_bind_int64(calls, 1, 100 + target);
    all(calls, sum);
    sqlite3_bind_int64(lines, 1, next);
    all(lines, sum);
    sqlite3_bind_int64(totalsOf, 1, 6000LL * (departure - kToday));
    sqlite3_bind_int64(totalsOf, 2, followUp);
    step(totalsOf);
    exec("COMMIT");
    benchmark::DoNotOptimize(sum);
  }
  for (sqlite3_stmt* s : {byNumber, roomStays, highest, addFollowUp, closeFirst, totalsOf, calls, lines,
                          reprice, copyLines, addLine, settings, putSettings, room, type, article, rate, payments,
                          rooming})
    sqlite3_finalize(s);
}

BENCHMARK(BM_RoomChange)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RawRoomChange)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kIterations)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  bench::initializeInterleaved(argc, argv);
  platform::core::FixedClock clock(kToday, platform::core::timeValue(11, 0));
  platform::core::setClock(&clock);
  std::printf("Bench hotel: %d rooms, %lld stays over %d years; %zu stays in house with 30 lines move\n",
              bench::kRooms, benchHotel().stays, bench::kYears, moves().stays.size());
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nMedians (room change / floor):\n");
  reporter.ratio("room change, 30 lines / raw SQLite", "BM_RoomChange", "BM_RawRoomChange");
  benchmark::Shutdown();
  fs::remove_all(moves().copy);
  std::fflush(stdout);
  std::_Exit(0);
}
