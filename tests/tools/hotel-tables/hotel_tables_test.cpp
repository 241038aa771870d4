/*
 * Checks that CSV rows loaded into the hotel's tables come back unchanged from a dump, and that a
 * load or dump that fails says why and leaves the data as it was. Most tests write a CSV file into
 * a fresh data folder, call loadTable, then compare the text dumpTable produces; both answer with
 * an exit code and a French message. Later tests add forked processes, for a reader without write
 * access and a competing station, and a SQLite file layer that refuses writes on demand. That
 * layer stays registered for the rest of the process once installed, so it must be disarmed after
 * use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ini/ini_file.h"
#include "table_tool.h"

namespace fs = std::filesystem;
using hotel_tables::dumpTable;
using hotel_tables::loadTable;

namespace {

class HotelTablesTool : public ::testing::Test {
 protected:
  // The process id keeps test programs running at the same time apart. A forked child inherits the
  // finished path, so it works in its parent's folder although its own id differs.
  fs::path dir = fs::temp_directory_path() / ("hotel_tables_" + std::to_string(getpid()));
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "travail");
    setenv("HOTEL_OWNER_PASSWORD", "proprio8", 1);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Binary mode keeps the byte-order mark and line breaks exactly as the test wrote them. The
  // returned path is what loadTable takes.
  std::string write(const std::string& name, const std::string& text) {
    auto p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  // Fails the test when the dump is refused but still returns what was written, so the caller's
  // own checks run too.
  std::string dump(const std::string& table, const std::string& key = "") {
    std::ostringstream out;
    auto r = dumpTable(dir.string(), table, key, out);
    EXPECT_EQ(r.exitCode, 0) << r.message;
    return out.str();
  }
};

}  // namespace

TEST_F(HotelTablesTool, LoadThenDumpGivesTheSameRows) {
  // The tables are found through HOTEL.ini, its folder written the Windows way and in another case.
  platform::ini::IniFile ini((dir / "HOTEL.ini").string());
  ini.set("REP_TRAVAIL", "REP_TRAVAIL", (dir / "TRAVAIL").string() + "\\");
  ASSERT_TRUE(ini.save());
  // Saved by a spreadsheet: a byte-order mark before the first column's name.
  std::string csv =
      "\xEF\xBB\xBFPAY:CODE,PAY:LIBELLE\n"
      "FR,France\n"
      "DE,\"Allemagne, République fédérale\"\n";
  std::ostringstream out;
  auto r = loadTable(dir.string(), "PAYS", write("pays.csv", csv), out);
  ASSERT_EQ(r.exitCode, 0) << r.message;
  std::string dumped = dump("PAYS");
  EXPECT_NE(dumped.find("FR,France"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("\"Allemagne, République fédérale\""), std::string::npos) << dumped;
  // The file stands in the lower-case folder made by SetUp, so the upper-case path with its
  // closing backslash was matched to that folder.
  EXPECT_TRUE(fs::exists(dir / "travail" / "PAYS.tps"));
}

TEST_F(HotelTablesTool, DatesAmountsAndMemosRoundTrip) {
  std::string csv =
      "RES:NUM_RESA,RES:DATE_DEBUT,RES:DATE_FIN,RES:HEURE_AR,RES:MONTANT_ARRHES,RES:DATE_OPTION,"
      "RES:NOM_CLIENT,RES:BLOC_NOTE\n"
      "7,2026-12-24,2026-12-27,11:00:00.00,150.50,2026-12-20,Müller,\"Arrivée tardive,\nlit bébé\"\n";
  std::ostringstream out;
  auto r = loadTable(dir.string(), "RESA", write("resa.csv", csv), out);
  ASSERT_EQ(r.exitCode, 0) << r.message;
  std::string rows = dump("RESA", "KeyNUM_RESA");
  // The dump prints the table's other columns as well as the eight loaded, so each value is
  // searched for on its own instead of comparing the whole row.
  ASSERT_EQ(rows.rfind("RES:NUM_RESA,", 0), 0u) << rows;
  for (const char* expected : {"2026-12-24", "2026-12-27", "11:00:00.00", "150.50", "2026-12-20", "Müller",
                               "\"Arrivée tardive,\nlit bébé\""})
    EXPECT_NE(rows.find(expected), std::string::npos) << expected << " in " << rows;
}

TEST_F(HotelTablesTool, BadInputIsRefusedAndWritesNothing) {
  // Each case has one reason to be refused, and says is a fragment of the message expected for it.
  // 30 February is no date, 12.345 has one decimal too many for an amount, and 300 is beyond what
  // the field takes. In the duplicate case the first row is valid alone and must still not be
  // kept.
  struct Case {
    const char* table;
    const char* csv;
    const char* says;
  } cases[] = {
      {"NOPE", "X\n1\n", "inconnue"},
      {"PAYS", "PAY:CODE,PAY:NOPE\nFR,x\n", "Colonne"},
      {"RESA", "RES:NUM_RESA,RES:DATE_DEBUT\n1,2026-02-30\n", "date"},
      {"RESA", "RES:NUM_RESA,RES:MONTANT_ARRHES\n1,12.345\n", "décimales"},
      {"RESA", "RES:NUM_RESA,RES:NB_ADULTES\n1,300\n", "limites"},
      {"RESA", "RES:NUM_RESA\n5\n5\n", "existe déjà"},
      {"RESA", "RES:NUM_RESA,RES:NOM_CLIENT\n1,\"non fermé\n", "guillemet"},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    auto r = loadTable(dir.string(), c.table, write("bad.csv", c.csv), out);
    EXPECT_EQ(r.exitCode, 1) << c.csv;
    EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
  }
  std::string rows = dump("RESA");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1) << rows;  // the header alone
}

TEST_F(HotelTablesTool, SecretsAreMasked) {
  std::ostringstream out;
  auto r = loadTable(dir.string(), "RESA",
                     write("cb.csv", "RES:NUM_RESA,RES:NUM_CARTE_BLEUE\n1,4970101234567890\n"), out);
  ASSERT_EQ(r.exitCode, 0) << r.message;
  std::string rows = dump("RESA");
  // Both checks are needed: the number would also be absent if the load had dropped it, and the
  // asterisks show that the column holds something.
  EXPECT_EQ(rows.find("4970101234567890"), std::string::npos);
  EXPECT_NE(rows.find("********"), std::string::npos);
}

#include "data/catalogue.h"
#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/table.h"
#include "table_csv.h"

namespace {

// A value of every field at the edge of what it holds: texts at full length with accents,
// amounts with every digit, memos with commas, quotes and line breaks.
void fillEdge(void* buf, const platform::tables::RecordLayout& layout) {
  namespace access = platform::tables::access;
  using platform::tables::FieldType;
  using platform::tables::Holds;
  for (const auto& f : layout.fields) {
    switch (f.type) {
      case FieldType::String:
      case FieldType::Memo: {
        // Length is counted in characters, not bytes: an accented letter takes two bytes in UTF-8
        // but fills one place of f.chars.
        std::string s = f.isMemo() ? "Note, « accentuée » \"citée\"\nligne 2 " : "É";
        while (platform::core::charCount(s) < f.chars) s += f.isMemo() ? "à" : "x";
        access::setText(buf, f, s);
        break;
      }
      case FieldType::Decimal: {
        // A field of n bytes holds 2n - 1 digits. With 5 bytes and 2 places that is nine 9s with
        // the point inserted at position 7, giving -9999999.99.
        std::string digits(static_cast<size_t>(2 * f.bytes - 1), '9');
        if (f.places) digits.insert(digits.size() - f.places, ".");
        access::setDecimal(buf, f, *platform::core::Decimal::parse("-" + digits));
        break;
      }
      default:
        // What the field holds is tested before its type, because a day or a time is stored as an
        // integer too and would otherwise receive a number that is no valid date or hour. A plain
        // Long gets one more than the lowest 32-bit value.
        if (f.holds == Holds::DayNumber) access::setInteger(buf, f, platform::core::dayNumber(2026, 12, 21));
        else if (f.holds == Holds::TimeValue)
          access::setInteger(buf, f, platform::core::timeValue(23, 59, 59, 99));
        else if (f.type == FieldType::Long) access::setInteger(buf, f, -2147483647);
        else access::setInteger(buf, f, 1LL << 62);  // saturates to the field's largest value
    }
  }
}

}  // namespace

TEST_F(HotelTablesTool, EveryTableRoundTripsThroughTheTools) {
  for (const auto* d : data::catalogue()) {
    if (d->aliasOf) continue;  // an alias reads its file's rows
    const auto& layout = d->layout();
    // Made of max_align_t units so that the record starts suitably aligned for any field. The
    // division rounds down and the added unit makes up for it: with units of 32 bytes, a record of
    // 100 gets 3 + 1 units, or 128 bytes.
    std::vector<std::max_align_t> buf(layout.bufferSize / sizeof(std::max_align_t) + 1);
    platform::tables::access::clear(buf.data(), layout);
    fillEdge(buf.data(), layout);
    std::vector<std::string> header, cells, shown;
    for (const auto& f : layout.fields) {
      header.push_back(hotel_tables::fullFieldName(d->prefix, f));
      // Two versions of the row: cells holds the real values and is loaded, shown has the masked
      // fields replaced and is what the dump must print.
      cells.push_back(hotel_tables::formatCell(buf.data(), f));
      shown.push_back(hotel_tables::formatCell(buf.data(), f, data::isMaskedField(*d, f)));
    }
    std::ostringstream out;
    // The establishment file MAGASIN is the commercial-management program's: made on request.
    auto r = loadTable(dir.string(), d->label,
                       write("row.csv", hotel_tables::csvLine(header) + hotel_tables::csvLine(cells)), out,
                       std::string_view(d->label) == "MAGASIN");
    ASSERT_EQ(r.exitCode, 0) << d->label << ": " << r.message;
    // Equality of the whole text also fixes the column order and the number of rows, at the price
    // that a masked field is compared by its mask alone.
    EXPECT_EQ(dump(d->label), hotel_tables::csvLine(header) + hotel_tables::csvLine(shown)) << d->label;
  }
}

// ---------------------------------------------------------------------------------------------
// What a dump leaves on disk, the reasons the tools give, loads as one transaction.

#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names of all entries, subfolders included, but not their contents. They are sorted because
// directory iteration has no defined order and the lists are compared directly.
std::vector<std::string> filesIn(const fs::path& d) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(d)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string paysRows(int n) {
  std::string csv = "PAY:CODE,PAY:LIBELLE\n";
  for (int i = 0; i < n; ++i)
    csv += "C" + std::to_string(i) + ",Pays numéro " + std::to_string(i) + " au nom assez long\n";
  return csv;
}

// A full disk under the table layer: SQLite's file system with every write refused while armed.
struct FullDisk {
  // SQLite allocates szOsFile bytes for each open file. This header takes the start and the real
  // file system's own object follows directly, which is where real() points. base must stay first,
  // since SQLite passes the same address as a sqlite3_file.
  struct File {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static inline sqlite3_vfs* real = nullptr;
  static inline sqlite3_vfs vfs{};
  static inline sqlite3_io_methods methods{};
  static inline std::atomic<bool> armed{false};

  static sqlite3_file* r(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }
  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
    int rc = real->xOpen(real, name, r(f), flags, out);
    // The wrapper's methods are set only when the real open set its own: SQLite closes any file
    // whose pMethods is not null, even after a failed open, and xClose would then call through a
    // null pointer.
    f->pMethods = r(f)->pMethods ? &methods : nullptr;
    return rc;
  }
  static void install() {
    // real doubles as the installed mark. Without this return a second call would find the wrapper
    // itself as the default and forward to itself without end.
    if (real) return;
    real = sqlite3_vfs_find(nullptr);
    // Copying the whole structure keeps the real functions for everything that is not about an
    // open file, such as deleting or resolving a path; only opening is replaced.
    vfs = *real;
    vfs.zName = "full-disk";
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = open;
    // Version 1 tells SQLite that the shared-memory and memory-mapping methods, left null here, do
    // not exist, so it does not call them.
    methods.iVersion = 1;
    methods.xClose = [](sqlite3_file* f) { return r(f)->pMethods->xClose(r(f)); };
    methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
      return r(f)->pMethods->xRead(r(f), p, n, o);
    };
    methods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
      // Only writing fails while armed. Opening, reading and locking still work, so the error
      // appears where a full disk would cause it.
      return armed ? SQLITE_FULL : r(f)->pMethods->xWrite(r(f), p, n, o);
    };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return r(f)->pMethods->xTruncate(r(f), n); };
    methods.xSync = [](sqlite3_file* f, int fl) { return r(f)->pMethods->xSync(r(f), fl); };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return r(f)->pMethods->xFileSize(r(f), n); };
    methods.xLock = [](sqlite3_file* f, int l) { return r(f)->pMethods->xLock(r(f), l); };
    methods.xUnlock = [](sqlite3_file* f, int l) { return r(f)->pMethods->xUnlock(r(f), l); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* o) {
      return r(f)->pMethods->xCheckReservedLock(r(f), o);
    };
    methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
      return r(f)->pMethods->xFileControl(r(f), op, a);
    };
    methods.xSectorSize = [](sqlite3_file* f) { return r(f)->pMethods->xSectorSize(r(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) {
      return r(f)->pMethods->xDeviceCharacteristics(r(f));
    };
    // The 1 makes this the default file system, so connections opened from now on use it without
    // naming it; files already open keep the old one.
    sqlite3_vfs_register(&vfs, 1);
  }
};

}  // namespace

TEST_F(HotelTablesTool, ADumpChangesNothingOnDisk) {
  auto before = filesIn(dir);
  std::ostringstream out;
  auto r = dumpTable(dir.string(), "PAYS", "", out);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.message.find("Fichier introuvable"), std::string::npos) << r.message;
  EXPECT_EQ(filesIn(dir), before);

  // A folder this user may only read (a copy of the data, a backup): the dump reads it.
  ASSERT_EQ(loadTable(dir.string(), "PAYS", write("pays.csv", "PAY:CODE,PAY:LIBELLE\nFR,France\n"), out)
                .exitCode,
            0);
  fs::remove(dir / "travail" / "PAYS.tps.lck");
  before = filesIn(dir);
  for (const auto& p : {dir / "travail" / "PAYS.tps", dir / "HOTEL.ini"})
    if (fs::exists(p))
      fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (const auto& p : {dir / "travail", dir})
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  if (child == 0) {
    // A superuser writes anywhere: the dump runs as an ordinary user.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    std::ostringstream rows;
    auto d = dumpTable(dir.string(), "PAYS", "", rows);
    std::string answer = std::to_string(d.exitCode) + " " + d.message + "|" + rows.str();
    (void)!::write(pipeFds[1], answer.data(), answer.size());
    // _exit leaves without running the test framework's or the fixture's cleanup, which belongs to
    // the parent.
    _exit(0);
  }
  // The parent's copy of the writing end must go, or the read loop would never see the end of the
  // data. Reading comes before waitpid so that the child cannot block on a full pipe.
  close(pipeFds[1]);
  std::string answer;
  char buf[512];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) answer.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  waitpid(child, nullptr, 0);
  // Write access is given back before the checks, because TearDown could not empty the folders
  // without it.
  fs::permissions(dir, fs::perms::owner_all);
  fs::permissions(dir / "travail", fs::perms::owner_all);
  // The answer is the exit code, a space, the message and a bar: "0 |" means success with an empty
  // message.
  EXPECT_EQ(answer.rfind("0 |", 0), 0u) << answer;
  EXPECT_NE(answer.find("FR,France"), std::string::npos) << answer;
  EXPECT_EQ(filesIn(dir), before);
}

TEST_F(HotelTablesTool, ADamagedFileOrAFullDiskGiveTheirRealReason) {
  std::ostringstream out;
  ASSERT_EQ(loadTable(dir.string(), "PAYS", write("pays.csv", paysRows(3000)), out).exitCode, 0);
  fs::path file = dir / "PAYS.tps";
  std::string good = slurp(file);

  // Every row after the first tenth of the file scrambled: the dump stops there, saying why.
  std::string bad = good;
  // The first tenth is left intact so that the file can still be opened and the failure comes
  // while rows are being read. The pattern depends on the position alone, so each run damages the
  // file alike.
  for (size_t i = good.size() / 10; i < bad.size(); ++i) bad[i] = static_cast<char>(i * 7);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bad;
  auto r = dumpTable(dir.string(), "PAYS", "", out);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.message.find("Pas d'erreur"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("Lecture interrompue : Fichier invalide ou endommagé"), std::string::npos)
      << r.message;

  // The disk full: the load says so and writes nothing.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
  FullDisk::install();
  // Armed around the load alone: the dump below passes through the same layer and must work
  // normally.
  FullDisk::armed = true;
  r = loadTable(dir.string(), "PAYS", write("more.csv", "PAY:CODE,PAY:LIBELLE\nZZ,Nouveau\n"), out);
  FullDisk::armed = false;
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.message.find("Pas d'erreur"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("Accès refusé (disque plein)"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("rien n'a été écrit"), std::string::npos) << r.message;
  std::string rows = dump("PAYS");
  // The header and the 3000 original rows; a 3002nd line would be the refused ZZ.
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 3001);
}

// Another workstation adds reservation 7 while the load of reservations 1 to 7 runs: the load
// waits for its write lock, then finds 7 taken and writes none of its rows.
TEST_F(HotelTablesTool, ALoadRacingAnotherStationsAddWritesAllOrNothing) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    execl(TOOL_STATION, TOOL_STATION, dir.c_str(), "7", "700", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this end closed, a station that fails to start ends the reading loop at once instead of
  // after the 20-second wait, and the check on "ready 0" then fails.
  close(out[1]);
  std::string line;
  pollfd p{out[0], POLLIN, 0};
  char c;
  while (poll(&p, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  ASSERT_EQ(line, "ready 0");

  std::string csv = "RES:NUM_RESA,RES:NOM_CLIENT\n";
  for (int n = 1; n <= 7; ++n) csv += std::to_string(n) + ",Client " + std::to_string(n) + "\n";
  std::ostringstream written;
  auto r = loadTable(dir.string(), "RESA", write("resa.csv", csv), written);
  int status = 0;
  waitpid(pid, &status, 0);
  // The station must have ended well too, otherwise the refused load would not prove that its add
  // went through.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.message.find("Ligne 8 : la clé KeyNUM_RESA existe déjà ; rien n'a été écrit."),
            std::string::npos)
      << r.message;
  std::string rows = dump("RESA");
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 2) << rows;  // the header and reservation 7
}

// The files the application never creates (MAGASIN) are made by the tool on request only.
TEST_F(HotelTablesTool, LoadCreatesACompanionProgramsFileOnlyWhenAsked) {
  write("magasin.csv", "MAG:RAISON_SOC\nHôtel du Lac\n");
  // Runs the real program from inside the data folder, so the CSV name and both output files are
  // relative to it; HOTEL_TABLES must therefore be an absolute path.
  auto run = [&](const std::string& args) {
    std::string cmd = "cd " + dir.string() + " && " + HOTEL_TABLES + " " + args + " > out.txt 2> err.txt";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("load MAGASIN magasin.csv"), 1);
  EXPECT_NE(slurp(dir / "err.txt").find("Fichier introuvable"), std::string::npos) << slurp(dir / "err.txt");
  // Checked before the second run, which does create the file: a refused load must not leave an
  // empty one behind.
  EXPECT_FALSE(fs::exists(dir / "Magasin.tps"));
  EXPECT_EQ(run("load --create MAGASIN magasin.csv"), 0) << slurp(dir / "err.txt");
  EXPECT_TRUE(fs::exists(dir / "Magasin.tps"));
  EXPECT_NE(dump("MAGASIN").find("Hôtel du Lac"), std::string::npos);
}
