// The transfer of a month of billed stays beside the raw writes it needs, in one run.
//
// A hotel with `stays` billed stays of June (two charge lines and one payment each) is made
// in a temporary folder and copied. On the first copy the individual transfer hands every stay
// over (one invoice file lock and one framed change per stay). On the second copy the same
// rows are written by plain SQLite statements: per stay one transaction over the same ten
// files attached to one connection, with the reads the invoice needs (the stay, its client,
// charge lines, articles and payments, the highest invoice and payment numbers, the settings
// record) and the writes it makes (the header, the lines, the payment, the stay, the settings
// record), the rows taken from what the transfer wrote. The run prints both times and their
// ratio.
//
//   bench_invoicing [stays] [folder]

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "lists/invoicing/invoicing_hotel.h"
#include "lists/invoicing/transfer.h"

namespace {

namespace fs = std::filesystem;
using namespace invoicing_test;
using Clock = std::chrono::steady_clock;

// Handed to the timed transfer in place of a list that redraws, so a call to refresh costs nothing
// in the measured time.
class QuietList : public ScriptedList {
 public:
  void refresh() override {}
};

// One test serves opening, preparing and stepping, because the row and done codes pass as well as
// OK. Anything else ends the whole process with status 1, so callers carry no error path, and the
// benchmark folder then stays on disk.
void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

// The blank-padded binary comparison the table files' STRING keys are built with.
int padded(void*, int la, const void* a, int lb, const void* b) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  // The walk covers the longer length and reads the shorter text as if it went on in spaces. "AB"
  // and "AB  " are therefore equal, while "AB" sorts after "AB" plus a tab, since a space (32) is
  // greater than a tab (9).
  int n = la > lb ? la : lb;
  for (int i = 0; i < n; ++i) {
    unsigned char cx = i < la ? x[i] : ' ', cy = i < lb ? y[i] : ' ';
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  return 0;
}

using Value = std::variant<std::monostate, long long, double, std::string, std::vector<unsigned char>>;
using Row = std::vector<Value>;

// Every row holds its values in the order of `columns`, so an index found by columnOf fits each
// row of the same Rows.
struct Rows {
  std::vector<std::string> columns;
  std::vector<Row> rows;
};

// Loads the whole table in `_pos` order over a read-only connection of its own, closed before
// returning. `where` goes into the SQL as it stands, so it must be a complete WHERE clause or
// empty.
Rows readAll(const fs::path& file, const char* where = "") {
  sqlite3* db = nullptr;
  check(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), db, "open");
  sqlite3_stmt* s = nullptr;
  std::string sql = std::string("SELECT * FROM rec ") + where + " ORDER BY _pos";
  check(sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr), db, "select");
  Rows r;
  for (int i = 0; i < sqlite3_column_count(s); ++i) r.columns.emplace_back(sqlite3_column_name(s, i));
  while (sqlite3_step(s) == SQLITE_ROW) {
    Row row;
    for (int i = 0; i < sqlite3_column_count(s); ++i) {
      // The type is asked for each value and not for each column, so bind can later write the
      // value back in the storage class it was read in.
      switch (sqlite3_column_type(s, i)) {
        case SQLITE_INTEGER: row.emplace_back(static_cast<long long>(sqlite3_column_int64(s, i))); break;
        case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(s, i)); break;
        case SQLITE_TEXT:
          row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, i))));
          break;
        case SQLITE_BLOB: {
          const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(s, i));
          // The bytes are copied because SQLite's pointer holds only until the next step.
          row.emplace_back(std::vector<unsigned char>(p, p + sqlite3_column_bytes(s, i)));
          break;
        }
        default: row.emplace_back(std::monostate{});
      }
    }
    r.rows.push_back(std::move(row));
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
  return r;
}

// The name must match exactly. A missing column ends the run, so callers use the result as an
// index without a test.
int columnOf(const Rows& r, const char* name) {
  for (size_t i = 0; i < r.columns.size(); ++i)
    if (r.columns[i] == name) return static_cast<int>(i);
  std::fprintf(stderr, "no column %s\n", name);
  std::exit(1);
}

// Parameters count from 1. Text and blobs are bound without a copy, so the Value must stay alive
// and unchanged until the statement has run; the rows bound here belong to tables main keeps to
// its end.
void bind(sqlite3_stmt* s, int i, const Value& v) {
  if (auto* n = std::get_if<long long>(&v)) sqlite3_bind_int64(s, i, *n);
  else if (auto* d = std::get_if<double>(&v)) sqlite3_bind_double(s, i, *d);
  else if (auto* t = std::get_if<std::string>(&v))
    sqlite3_bind_text(s, i, t->c_str(), static_cast<int>(t->size()), SQLITE_STATIC);
  else if (auto* b = std::get_if<std::vector<unsigned char>>(&v))
    sqlite3_bind_blob(s, i, b->data(), static_cast<int>(b->size()), SQLITE_STATIC);
  else sqlite3_bind_null(s, i);
}

// The persistent flag tells SQLite that the statement will be kept and reused for long. The caller
// must finalize it.
sqlite3_stmt* prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* s = nullptr;
  check(sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), db, sql.c_str());
  return s;
}

// Parameter i + 1 takes column i of `r`. With schema lgf and columns A and B the result is INSERT
// INTO lgf.rec("A","B") VALUES(?,?).
std::string insertInto(const char* schema, const Rows& r) {
  std::string cols, marks;
  for (size_t i = 0; i < r.columns.size(); ++i) {
    cols += (i ? "," : "") + ("\"" + r.columns[i] + "\"");
    marks += (i ? ",?" : "?");
  }
  return std::string("INSERT INTO ") + schema + ".rec(" + cols + ") VALUES(" + marks + ")";
}

// Steps a statement to its end (reading every column of every row), then resets it.
void run(sqlite3* db, sqlite3_stmt* s) {
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    for (int i = 0; i < sqlite3_column_count(s); ++i) (void)sqlite3_column_value(s, i);
  check(rc, db, sqlite3_sql(s));
  // The reset lets the statement be bound and run again. Clearing the bindings drops the uncopied
  // pointers bind left, and it means that every parameter must be bound anew before each run, even
  // one whose value never changes.
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
}

}  // namespace

int main(int argc, char** argv) {
  const int stays = argc > 1 ? std::atoi(argv[1]) : 1000;
  const fs::path root =
      argc > 2 ? fs::path(argv[2])
               : fs::temp_directory_path() / ("hotel-bench-invoicing-" + std::to_string(getpid()));
  const fs::path layerDir = root / "layer", rawDir = root / "raw";
  // Whatever is in the folder is deleted here and again at the end of a successful run, including
  // a folder named on the command line.
  fs::remove_all(root);
  // A fixed time keeps the run independent of the day it is started on.
  platform::core::FixedClock clock{day(2026, 6, 15), platform::core::timeValue(10, 30)};
  platform::core::setClock(&clock);
  {
    // The block ends this hotel's life before its folder is copied.
    InvoicingHotel h(layerDir, true);
    h.reference();
    h.billedMonth(stays);
  }
  // Copied before the transfer runs, so the raw side starts from the same stays, none of them
  // handed over yet.
  fs::copy(layerDir, rawDir, fs::copy_options::recursive);

  // The transfer through the tables.
  double layerSeconds = 0;
  int transferred = 0;
  // Filled from the first folder but used for both, as the copy keeps the file names.
  std::map<std::string, std::string> fileOf;  // the file name of each table
  {
    InvoicingHotel h(layerDir, false);
    for (platform::tables::Table* table : h.t().all())
      if (table->isOpen()) fileOf[std::string(table->label())] = fs::path(table->path()).filename().string();
    QuietList list;
    lists::invoicing::TransferRequest rq;
    rq.first = day(2026, 6, 1);
    rq.last = day(2026, 6, 30);
    rq.listed = 1;
    // Only the transfer call is timed: the hotel is opened before it and audited after it.
    auto start = Clock::now();
    auto r = lists::invoicing::TRANSFERT_EN_GESTION(h.t(), rq, list);
    layerSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    transferred = r.transferred;
    auto books = h.audit();
    // A partial or faulty transfer stops the run, since its rows are what the raw side writes.
    if (!books.faults.empty() || transferred != stays) {
      std::fprintf(stderr, "transfer: %d of %d stays, %zu faults\n", transferred, stays, books.faults.size());
      return 1;
    }
  }

  // What the transfer wrote, grouped by invoice.
  const Rows fac = readAll(layerDir / fileOf["FACTURES"]), lgf = readAll(layerDir / fileOf["LG_FACT"]),
             reg = readAll(layerDir / fileOf["REGLEMENTS"]), resa = readAll(layerDir / fileOf["RESA"]),
             hotel = readAll(layerDir / fileOf["HOTEL"]);
  const int facNum = columnOf(fac, "NUM_FAC"), facRef = columnOf(fac, "REF_FAC");
  const int lgfNum = columnOf(lgf, "NUM_FAC"), regNum = columnOf(reg, "NUM_FAC");
  const int resaRef = columnOf(resa, "REF_FACTURE"), resaNum = columnOf(resa, "NUM_RESA");
  // The pointers lead into the Rows read above, which are const and so never move their rows.
  struct Invoice {
    const Row* head = nullptr;
    std::vector<const Row*> lines, payments;
    const Row* stay = nullptr;
  };
  // The map's order makes the raw side write the invoices by rising number.
  std::map<long long, Invoice> invoices;
  // A stay carries its invoice's reference and not its number, so this leads from one to the
  // other.
  std::map<std::string, long long> numberOfRef;
  for (const Row& r : fac.rows) {
    invoices[std::get<long long>(r[facNum])].head = &r;
    numberOfRef[std::get<std::string>(r[facRef])] = std::get<long long>(r[facNum]);
  }
  for (const Row& r : lgf.rows) invoices[std::get<long long>(r[lgfNum])].lines.push_back(&r);
  for (const Row& r : reg.rows) invoices[std::get<long long>(r[regNum])].payments.push_back(&r);
  // A stay whose reference matches no invoice makes `at` throw and ends the run.
  for (const Row& r : resa.rows) invoices[numberOfRef.at(std::get<std::string>(r[resaRef]))].stay = &r;

  // The same rows by plain statements.
  sqlite3* db = nullptr;
  check(sqlite3_open_v2((rawDir / fileOf["FACTURES"]).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db,
        "open");
  // Registered before any statement is prepared, because SQLite needs the collation to use keys
  // declared with it.
  sqlite3_create_collation(db, "PADDED", SQLITE_UTF8, nullptr, padded);
  sqlite3_busy_timeout(db, 10000);
  // Each pair is a table's label and the schema name the statements below use. With the invoice
  // file as main, the nine make ten files on one connection.
  const char* attached[][2] = {{"LG_FACT", "lgf"},     {"REGLEMENTS", "reg"}, {"RESA", "resa"},
                               {"CHAMBRES", "cha"},    {"HOTEL", "hot"},      {"CLIENTS", "cli"},
                               {"PRESTATIONS", "pre"}, {"PRE_REGL", "prg"},   {"ARTICLES", "art"}};
  for (auto& a : attached) {
    std::string sql = "ATTACH '" + (rawDir / fileOf[a[0]]).string() + "' AS " + a[1];
    check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db, "attach");
  }
  // Its rows are read and dropped: the loop below takes its stays from `invoices`, and this adds
  // only the cost of finding them.
  sqlite3_stmt* walk = prepare(db, "SELECT * FROM resa.rec WHERE TRANSFERT = 0 ORDER BY TRANSFERT, _pos");
  sqlite3_stmt* readStay = prepare(db, "SELECT * FROM resa.rec WHERE NUM_RESA = ?1");
  sqlite3_stmt* readClient = prepare(db, "SELECT * FROM cli.rec WHERE NUM_CLI = ?1");
  sqlite3_stmt* readSettings = prepare(db, "SELECT * FROM hot.rec ORDER BY _pos LIMIT 1");
  sqlite3_stmt* readCharges = prepare(db, "SELECT * FROM pre.rec WHERE NUM_RESA = ?1 ORDER BY _pos");
  sqlite3_stmt* readArticle = prepare(db, "SELECT * FROM art.rec WHERE CODE = ?1");
  sqlite3_stmt* readPayments = prepare(db, "SELECT * FROM prg.rec WHERE NUM_RESA = ?1 ORDER BY _pos");
  sqlite3_stmt* highestInvoice = prepare(db, "SELECT NUM_FAC FROM main.rec ORDER BY NUM_FAC DESC LIMIT 1");
  sqlite3_stmt* highestPayment = prepare(db, "SELECT NUM_REG FROM reg.rec ORDER BY NUM_REG DESC LIMIT 1");
  sqlite3_stmt* addHead = prepare(db, insertInto("main", fac));
  sqlite3_stmt* addLine = prepare(db, insertInto("lgf", lgf));
  sqlite3_stmt* addPayment = prepare(db, insertInto("reg", reg));
  sqlite3_stmt* putSettings = prepare(db, "UPDATE hot.rec SET _data = ?1, _ver = _ver + 1 WHERE _pos = ?2");
  // The loop numbers the fields from 1, giving TRANSFERT = ?1, REF_FACTURE = ?2 and so on to
  // TOT_TVA5 = ?7, which leaves ?8 for the position.
  std::string stayUpdate = "UPDATE resa.rec SET _ver = _ver + 1";
  const char* stayFields[] = {"TRANSFERT", "REF_FACTURE", "TOT_TVA1", "TOT_TVA2",
                              "TOT_TVA3",  "TOT_TVA4",    "TOT_TVA5"};
  for (int i = 0; i < 7; ++i)
    stayUpdate += std::string(", ") + stayFields[i] + " = ?" + std::to_string(i + 1);
  stayUpdate += " WHERE _pos = ?8";
  sqlite3_stmt* putStay = prepare(db, stayUpdate);
  // IMMEDIATE takes the write locks at the start, so the reads and writes of a stay run under one
  // hold.
  sqlite3_stmt* begin = prepare(db, "BEGIN IMMEDIATE");
  sqlite3_stmt* commit = prepare(db, "COMMIT");
  const int hotData = columnOf(hotel, "_data"), hotPos = columnOf(hotel, "_pos"),
            resaPos = columnOf(resa, "_pos");

  // Opening, attaching and preparing are already done, so they stay out of the raw time.
  auto start = Clock::now();
  run(db, walk);
  for (auto& [number, inv] : invoices) {
    // An invoice with a stay also has a header, because `numberOfRef` and `head` are filled from
    // the same rows.
    if (!inv.stay) continue;
    const Row& stay = *inv.stay;
    run(db, begin);
    sqlite3_bind_int64(readStay, 1, std::get<long long>(stay[resaNum]));
    run(db, readStay);
    sqlite3_bind_int64(readClient, 1, 500);
    run(db, readClient);
    run(db, readSettings);
    sqlite3_bind_int64(readCharges, 1, std::get<long long>(stay[resaNum]));
    run(db, readCharges);
    for (int code : {101, 201}) {
      sqlite3_bind_int64(readArticle, 1, code);
      run(db, readArticle);
    }
    sqlite3_bind_int64(readPayments, 1, std::get<long long>(stay[resaNum]));
    run(db, readPayments);
    run(db, highestInvoice);
    for (size_t i = 0; i < inv.head->size(); ++i) bind(addHead, static_cast<int>(i + 1), (*inv.head)[i]);
    run(db, addHead);
    // The record is the one left at the end of the transfer, so each stay writes the same bytes
    // again and only `_ver` moves on.
    bind(putSettings, 1, hotel.rows[0][hotData]);
    bind(putSettings, 2, hotel.rows[0][hotPos]);
    run(db, putSettings);
    for (int i = 0; i < 7; ++i) bind(putStay, i + 1, stay[columnOf(resa, stayFields[i])]);
    bind(putStay, 8, stay[resaPos]);
    run(db, putStay);
    for (const Row* l : inv.lines) {
      for (size_t i = 0; i < l->size(); ++i) bind(addLine, static_cast<int>(i + 1), (*l)[i]);
      run(db, addLine);
    }
    for (const Row* p : inv.payments) {
      // Read before each payment, whereas the highest invoice number is read once a stay.
      run(db, highestPayment);
      for (size_t i = 0; i < p->size(); ++i) bind(addPayment, static_cast<int>(i + 1), (*p)[i]);
      run(db, addPayment);
    }
    run(db, commit);
  }
  const double rawSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  // sqlite3_close refuses a connection that still has open statements, so a statement added above
  // must be added to this list too.
  for (sqlite3_stmt* s :
       {walk, readStay, readClient, readSettings, readCharges, readArticle, readPayments, highestInvoice,
        highestPayment, addHead, addLine, addPayment, putSettings, putStay, begin, commit})
    sqlite3_finalize(s);
  sqlite3_close(db);
  // Only the row counts of lines and invoices are compared, not their contents.
  if (readAll(rawDir / fileOf["LG_FACT"]).rows.size() != lgf.rows.size() ||
      readAll(rawDir / fileOf["FACTURES"]).rows.size() != fac.rows.size()) {
    std::fprintf(stderr, "raw writes differ from the transfer's\n");
    return 1;
  }
  std::printf("transfer of %d billed stays: %.3f s (%.2f ms a stay)\n", transferred, layerSeconds,
              1000 * layerSeconds / transferred);
  std::printf("raw writes of the same rows: %.3f s (%.2f ms a stay)\n", rawSeconds,
              1000 * rawSeconds / transferred);
  // Above 1 the transfer is the slower side: 3.0 s against 1.5 s prints 2.00x.
  std::printf("ratio transfer / raw: %.2fx\n", layerSeconds / rawSeconds);
  // The clock is a local of main, so the global pointer to it is dropped before it goes.
  platform::core::setClock(nullptr);
  fs::remove_all(root);
  return 0;
}
