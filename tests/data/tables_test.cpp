// The declarations through the table layer: one full record of every table added, read back by
// key, rewritten; the key walks the system relies on; the settings record and its encryption.

#include "data/tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/record_fill.h"
#include "data/settings_record.h"
#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"

namespace {

namespace fs = std::filesystem;
using platform::core::Err;
using platform::core::errorCode;
using platform::tables::FieldDesc;
using platform::tables::FieldType;
using platform::tables::Table;
using platform::tables::TableDecl;
namespace access = platform::tables::access;

// The fixture's registry gets this password, and so does the second registry that reopens the
// sealed files. Files written under it open only for a registry holding the same one.
constexpr const char* kOwner = "Pr0priO!";

// The process id and the running test's name make the folder its own for each test. Anything left
// under that name is deleted first, so a test starts with no files. The four subfolders are the
// ones namesFor points to.
fs::path freshFolder() {
  fs::path p = fs::temp_directory_path() / ("hotel-data-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(p);
  fs::create_directories(p / "gestion");
  fs::create_directories(p / "caisse");
  fs::create_directories(p / "hotel");
  fs::create_directories(p / "poste");
  return p;
}

// The fixture's registry and the ones opened later on the same folder share these options, so the
// owner password is the only thing that differs between them.
platform::tables::FileRegistryOptions optionsFor(const fs::path& dir) {
  platform::tables::FileRegistryOptions o;
  o.baseFolder = (dir / "poste").string();
  o.kdfCost = 0;
  return o;
}

// The first three folders are passed with a closing slash and the last one bare.
// FileNamesAndLabels checks what comes of it: a slash before RESA.tps, a backslash before
// CHCOPY.tps.
data::TableFileNames namesFor(const fs::path& dir) {
  return data::buildFileNames(data::TableFolders{(dir / "gestion").string() + "/",
                                                 (dir / "caisse").string() + "/",
                                                 (dir / "hotel").string() + "/"},
                              (dir / "poste").string());
}

// The establishment record's file is never created by the system: the commercial-management
// program makes it. The test makes it through a declaration of the same file that may create.
void makeMagasinFile(platform::tables::FileRegistry& files, const std::string& name) {
  // The flag is changed on a copy, so the shared declaration goes on refusing to create the file.
  // The copy is declared before the table and so outlives it.
  TableDecl maker = data::decl::MAGASIN;
  maker.createWhenMissing = true;
  platform::tables::TableOf<data::MagasinRecord> t(maker, files);
  t.setFileName(name);
  // A failed ASSERT returns from this helper only. The calling test records the failure but runs
  // on.
  ASSERT_TRUE(t.open()) << platform::core::errorText();
  t.close();
}

// Joins the bytes of every file in the folder whose name starts with the given file's name, so
// that companion files are searched too. Directory order is unspecified, so the result is good for
// searching but not for comparing.
std::string bytesOf(const std::string& path) {
  std::string all;
  for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
    // With a start position of 0, rfind can match only at index 0, which makes this a test for a
    // prefix.
    if (entry.path().filename().string().rfind(fs::path(path).filename().string(), 0) != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    all += ss.str();
  }
  return all;
}

// Dates, times and integers go through the decimal accessor, as they do in expectSameRecord. The
// descriptor is applied to both buffers, so both must have the same layout.
void copyField(void* to, const void* from, const FieldDesc& f) {
  if (f.type == FieldType::String || f.type == FieldType::Memo)
    access::setText(to, f, access::getText(from, f));
  else access::setDecimal(to, f, access::getDecimal(from, f));
}

// An owned copy of a table's whole buffer. It is taken after the fill and before the add or put,
// so it holds what was meant to be stored, and it stays intact when readBack clears the table's
// buffer.
struct Snapshot {
  std::vector<unsigned char> bytes;
  explicit Snapshot(const Table& t)
      : bytes(static_cast<const unsigned char*>(t.buffer()),
              static_cast<const unsigned char*>(t.buffer()) + t.layout().bufferSize) {}
  const void* data() const { return bytes.data(); }
};

// Reads back the record whose key-0 fields are those of `want` (the first record for a table
// without keys).
bool readBack(Table& t, const Snapshot& want) {
  // Without the clearing, a field that the read failed to bring back would still hold the filled
  // value and pass the comparison.
  t.clearBuffer();
  const auto& L = t.layout();
  // With no key to search by, this gives the right record only while the file holds a single one.
  if (L.keys.empty()) return t.setStart(-1) && t.next();
  // Key parts are indexes into the layout's field list. The second fill changes the key fields as
  // well, so finding the record afterwards also shows that the put updated the key.
  for (const auto& p : L.keys.front().parts) copyField(t.buffer(), want.data(), L.fields[p.field]);
  return t.get(0);
}

// Every test gets its own folder, registry and set of tables. The password and the file names are
// set before a test opens anything, and each test opens the tables it needs itself.
class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = freshFolder();
    files = std::make_unique<platform::tables::FileRegistry>(optionsFor(dir));
    files->setOwnerPassword(kOwner);
    tables = std::make_unique<data::Tables>(*files);
    tables->setFileNames(namesFor(dir));
  }
  void TearDown() override {
    // The tables were built on the registry, so they go first, then the registry, and the folder
    // last, when nothing uses its files any more.
    tables.reset();
    files.reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::unique_ptr<platform::tables::FileRegistry> files;
  std::unique_ptr<data::Tables> tables;
};

TEST_F(TablesTest, FileNamesAndLabels) {
  EXPECT_EQ(tables->all().size(), 47u);
  for (size_t i = 0; i < tables->all().size(); ++i) {
    Table* t = tables->all()[i];
    // The tables stand in catalogue order, so one index serves both lists. As each label must lead
    // back to its own table, two tables cannot share a label.
    EXPECT_EQ(&t->decl(), data::catalogue()[i]);
    EXPECT_EQ(tables->find(t->label()), t);
    EXPECT_EQ(t->fileName(), tables->fileNames.nameFor(t->decl()));
  }
  EXPECT_EQ(tables->RESA2.fileName(), tables->RESA.fileName());
  EXPECT_EQ(tables->RESA.fileName(), (dir / "hotel").string() + "/RESA.tps");
  EXPECT_EQ(tables->CHCOPY.fileName(), (dir / "poste").string() + "\\CHCOPY.tps");
  EXPECT_EQ(tables->CAISSEH.fileName(), "CAISSEH");
  EXPECT_EQ(tables->find("resa"), nullptr);
}

TEST_F(TablesTest, FullRecordOfEveryTableRoundTrips) {
  // This file has to exist before the loop reaches its table, whose open would otherwise fail and
  // end the test.
  makeMagasinFile(*files, tables->MAGASIN.fileName());
  for (Table* t : tables->all()) {
    // An alias shares its file with another table, so a record added through it would collide with
    // the one already there or break the count of 1 below.
    if (t->decl().aliasOf != nullptr) continue;
    SCOPED_TRACE(t->label());
    const auto& L = t->layout();
    ASSERT_TRUE(t->open()) << platform::core::errorText();

    testdata::fill(t->buffer(), L, 1);
    const Snapshot first(*t);
    ASSERT_TRUE(t->add()) << platform::core::errorText();
    ASSERT_TRUE(readBack(*t, first)) << platform::core::errorText();
    testdata::expectSameRecord(L, first.data(), t->buffer(), "after add");

    // Every field changed at once, then written back unchanged.
    testdata::fill(t->buffer(), L, 2);
    const Snapshot second(*t);
    // The put rewrites the record that readBack just fetched, although the buffer now holds other
    // key values. The count of 1 further down confirms that it replaced the record and added none.
    ASSERT_TRUE(t->put()) << platform::core::errorText();
    ASSERT_TRUE(readBack(*t, second));
    testdata::expectSameRecord(L, second.data(), t->buffer(), "after put");
    ASSERT_TRUE(t->put());
    ASSERT_TRUE(readBack(*t, second));
    testdata::expectSameRecord(L, second.data(), t->buffer(), "after unchanged put");
    EXPECT_EQ(t->records(), 1);
    t->close();
  }
  // An alias reads its file's record into a buffer of its own.
  ASSERT_TRUE(tables->RESA.open());
  ASSERT_TRUE(tables->RESA2.open());
  // The buffer is emptied so that the check on RESA's note below can tell whether reading through
  // RESA2 touched it.
  tables->RESA.clearBuffer();
  ASSERT_TRUE(tables->RESA2.setStart(-1) && tables->RESA2.next());
  const int note = data::decl::RESA.layout().fieldIndex("BLOC_NOTE");
  // fill gives field i the number i + 1 + seed and passes it to fullText. The last fill used seed
  // 2, so a note at index 5 would have been made with 8.
  EXPECT_EQ(tables->RESA2.rec.BLOC_NOTE.view(), testdata::fullText(1000, note + 1 + 2));
  EXPECT_TRUE(tables->RESA.rec.BLOC_NOTE.empty());
  // The number key is unique: a second reservation under a taken number is refused.
  EXPECT_FALSE(tables->RESA2.add());
  EXPECT_EQ(errorCode(), Err::DuplicateKey);
}

// Clears the whole buffer so nothing carries over from the previous reservation, then returns the
// live record, not a copy. Callers set further fields through it and must still call add.
data::ResaRecord& resetResa(data::Tables& t, uint32_t num) {
  t.RESA.clearBuffer();
  t.RESA.rec.NUM_RESA = num;
  return t.RESA.rec;
}

// Collects one field from each row of a key, in key order. The field need not belong to the key,
// and rows the key leaves out do not appear. A next that fails ends the walk just as the end of
// the key does, so callers compare the full list or its size.
std::vector<long long> walk(Table& t, std::string_view fieldName, int key) {
  std::vector<long long> out;
  EXPECT_TRUE(t.setStart(key));
  const auto& f = t.layout().field(fieldName);
  while (t.next()) out.push_back(access::getInteger(t.buffer(), f));
  return out;
}

TEST_F(TablesTest, NewestNumberFirstOnTheDescendingKeys) {
  auto& T = *tables;
  ASSERT_TRUE(T.RESA.open());
  // The numbers are added out of order, so neither the order of insertion nor its reverse could
  // pass for the descending order expected below.
  for (uint32_t n : {3u, 10u, 7u}) {
    resetResa(T, n);
    ASSERT_TRUE(T.RESA.add());
  }
  EXPECT_EQ(walk(T.RESA, "NUM_RESA", T.RESA.KeyDERNIER_NUM), (std::vector<long long>{10, 7, 3}));

  // Stay payments: the number key allows duplicates and leaves the rows numbered 0 out.
  ASSERT_TRUE(T.PRE_REGL.open());
  for (int32_t n : {5, 9, 0, 9, 2}) {
    T.PRE_REGL.clearBuffer();
    T.PRE_REGL.rec.NUM_REG = n;
    T.PRE_REGL.rec.NUM_RESA = 10;
    ASSERT_TRUE(T.PRE_REGL.add());
  }
  EXPECT_EQ(walk(T.PRE_REGL, "NUM_REG", T.PRE_REGL.KeyNUM_REG), (std::vector<long long>{9, 9, 5, 2}));
  // All five rows share reservation 10 and show up under this key, so the payment numbered 0 was
  // stored and is absent only from the number key.
  EXPECT_EQ(walk(T.PRE_REGL, "NUM_REG", T.PRE_REGL.KeyNUM_RESA).size(), 5u);

  ASSERT_TRUE(T.CLIENTS.open());
  for (int32_t n : {12, 99999, 100}) {
    T.CLIENTS.clearBuffer();
    T.CLIENTS.rec.NUM_CLI = n;
    T.CLIENTS.rec.NOM_CLI = n == 99999 ? "CAISSE" : "Dupré";
    ASSERT_TRUE(T.CLIENTS.add());
  }
  ASSERT_TRUE(T.CLIENTS.setStart(T.CLIENTS.KeyDERNIER));
  ASSERT_TRUE(T.CLIENTS.next());
  // The highest number comes first whatever the client's name, so the row named CAISSE stands
  // ahead of 100 and 12.
  EXPECT_EQ(T.CLIENTS.rec.NUM_CLI, 99999);
}

TEST_F(TablesTest, OptionDateKeyLeavesOutTheReservationsWithoutOption) {
  auto& T = *tables;
  ASSERT_TRUE(T.RESA.open());
  // Reservations are numbered from 1: number 2 gets 80010, 4 gets 80005 and 5 gets 80020, while 1
  // and 3 have no option.
  const int32_t options[] = {0, 80010, 0, 80005, 80020};
  for (uint32_t i = 0; i < 5; ++i) {
    resetResa(T, i + 1).DATE_OPTION = options[i];
    T.RESA.rec.ETAT = 1;
    ASSERT_TRUE(T.RESA.add());
  }
  const int key = T.RESA.KeyDATE_OPTION;
  EXPECT_EQ(walk(T.RESA, "DATE_OPTION", key), (std::vector<long long>{80005, 80010, 80020}));

  // The start-of-day expiry walks the key and clears the option of what it cancels.
  ASSERT_TRUE(T.RESA.setStart(key));
  std::vector<long long> cancelled;
  while (T.RESA.next()) {
    if (T.RESA.rec.DATE_OPTION >= 80015) continue;
    cancelled.push_back(T.RESA.rec.NUM_RESA);
    // Setting 0 takes the row out of the very key being walked, and the walk must still reach the
    // next one. It cancels 4 (80005), then 2 (80010), and passes over 5 (80020).
    T.RESA.rec.DATE_OPTION = 0;
    T.RESA.rec.ETAT = 4;
    ASSERT_TRUE(T.RESA.put());
  }
  EXPECT_EQ(cancelled, (std::vector<long long>{4, 2}));
  EXPECT_EQ(walk(T.RESA, "NUM_RESA", key), (std::vector<long long>{5}));
}

// The files written before the invoice references were kept whole: their reference fields held
// 10 (RESA) and 15 (FACTURES) characters. They are converted on open, keeping every record, and
// then hold a reference of any counter.
template <class Rec>
struct OlderLayout {
  // Must be filled before the first call of layout(), which reads it once. There is one list for
  // each record type, so a type can have only one older layout in a test run.
  static inline std::vector<std::pair<std::string, uint16_t>> narrowed;
  static const platform::tables::RecordLayout& layout() {
    // Built on the first call and kept from then on. It is a copy of the current layout in which
    // only the lengths of the named fields change, so Rec still serves as the buffer.
    static const platform::tables::RecordLayout L = [] {
      platform::tables::RecordLayout l = Rec::layout();
      for (auto& f : l.fields)
        for (const auto& [name, chars] : narrowed)
          if (f.name == name) f.chars = f.bytes = chars;
      return l;
    }();
    return L;
  }
};

// Writes one record into a file of the older layout of `current`.
template <class Rec>
void writeOlder(platform::tables::FileRegistry& files, const TableDecl& current, int layoutNumber,
                std::vector<std::pair<std::string, uint16_t>> narrowed, const std::string& fileName,
                const std::function<void(Rec&)>& fill) {
  // Set before the table is constructed, because the layout is fixed at its first use.
  OlderLayout<Rec>::narrowed = std::move(narrowed);
  TableDecl old = current;
  old.layout = &OlderLayout<Rec>::layout;
  old.layoutNumber = layoutNumber;
  platform::tables::TableOf<Rec> before(old, files);
  before.setFileName(fileName);
  ASSERT_TRUE(before.open()) << platform::core::errorText();
  before.clearBuffer();
  fill(before.rec);
  ASSERT_TRUE(before.add());
  // The file is closed here so that the test can open it again under the current declaration,
  // which is when the conversion happens.
  before.close();
}

TEST_F(TablesTest, OlderFilesWithShortReferencesAreConvertedAndThenHoldThemWhole) {
  auto& T = *tables;
  // Sixteen characters, with the largest signed 32-bit counter: too long for the older field of
  // 10.
  const std::string whole = "FAH26-2147483647";
  writeOlder<data::ResaRecord>(*files, data::decl::RESA, 16, {{"REF_FACTURE", 10}}, T.RESA.fileName(),
                               [](data::ResaRecord& r) {
                                 r.NUM_RESA = 7;
                                 // Exactly 10 characters, so the older field is full and a
                                 // conversion that lost its last character would show.
                                 r.REF_FACTURE = "FAH26-1234";
                                 r.NOM_CLIENT = "MARTIN";
                               });
  ASSERT_TRUE(T.RESA.open(platform::tables::Access::Shared, true)) << platform::core::errorText();
  T.RESA.rec.NUM_RESA = 7;
  ASSERT_TRUE(T.RESA.get(T.RESA.KeyNUM_RESA));
  EXPECT_EQ(T.RESA.rec.REF_FACTURE.str(), "FAH26-1234");
  EXPECT_EQ(T.RESA.rec.NOM_CLIENT.str(), "MARTIN");
  T.RESA.rec.REF_FACTURE = whole;
  ASSERT_TRUE(T.RESA.put());
  ASSERT_TRUE(T.RESA.get(T.RESA.KeyNUM_RESA));
  EXPECT_EQ(T.RESA.rec.REF_FACTURE.str(), whole);

  writeOlder<data::FacturesRecord>(*files, data::decl::FACTURES, 0, {{"REF_FAC", 15}, {"REF_SOURCE_AV", 15}},
                                   T.FACTURES.fileName(), [](data::FacturesRecord& f) {
                                     f.NUM_FAC = 3;
                                     f.REF_FAC = "FAH2026-1234";
                                   });
  ASSERT_TRUE(T.FACTURES.open(platform::tables::Access::Shared, true)) << platform::core::errorText();
  T.FACTURES.rec.NUM_FAC = 3;
  ASSERT_TRUE(T.FACTURES.get(T.FACTURES.KeyNUM_FAC));
  EXPECT_EQ(T.FACTURES.rec.REF_FAC.str(), "FAH2026-1234");
  // Twenty-one characters, against the 15 of the older fields. It is written to both widened
  // fields, so each is checked.
  const std::string deposit = "FAH2026-2147483647-12";  // a deposit's reference, retried
  T.FACTURES.rec.REF_FAC = deposit;
  T.FACTURES.rec.REF_SOURCE_AV = deposit;
  ASSERT_TRUE(T.FACTURES.put());
  ASSERT_TRUE(T.FACTURES.get(T.FACTURES.KeyNUM_FAC));
  EXPECT_EQ(T.FACTURES.rec.REF_FAC.str(), deposit);
  EXPECT_EQ(T.FACTURES.rec.REF_SOURCE_AV.str(), deposit);
}

TEST_F(TablesTest, TransferKeyKeepsTheValueZero) {
  auto& T = *tables;
  ASSERT_TRUE(T.RESA.open());
  const uint8_t transferred[] = {0, 1, 0, 0};
  for (uint32_t i = 0; i < 4; ++i) {
    resetResa(T, i + 1).TRANSFERT = transferred[i];
    T.RESA.rec.ETAT = 3;
    // Rooms come out as 100, 101, 0 and 103, so reservation 3 is the one with room 0.
    T.RESA.rec.NUM_CHAMBRE = i == 2 ? 0 : 100 + i;  // a counter sale has room 0
    ASSERT_TRUE(T.RESA.add());
  }
  const int key = T.RESA.KeyTRANSFERT;
  EXPECT_EQ(walk(T.RESA, "TRANSFERT", key), (std::vector<long long>{0, 0, 0, 1}));
  // The invoice transfer walks from 0 and marks what it transfers.
  T.RESA.clearBuffer();
  T.RESA.rec.TRANSFERT = 0;
  // The walk starts from the key value in the buffer, so the field has to be set before this call.
  ASSERT_TRUE(T.RESA.set(key));
  std::vector<long long> done;
  while (T.RESA.next() && T.RESA.rec.TRANSFERT == 0) {
    done.push_back(T.RESA.rec.NUM_RESA);
    // The put moves the row to the end of the key, among those already marked. The loop stops at
    // the first row holding 1, so no reservation is handled twice, and 1, 3 and 4 are each
    // reached.
    T.RESA.rec.TRANSFERT = 1;
    ASSERT_TRUE(T.RESA.put());
  }
  EXPECT_EQ(done, (std::vector<long long>{1, 3, 4}));
  // Room 0 stays in the keys that keep empty values.
  EXPECT_EQ(walk(T.RESA, "NUM_CHAMBRE", T.RESA.KeyRESA_AFFICHE).front(), 0);
  EXPECT_EQ(walk(T.RESA, "NUM_CHAMBRE", T.RESA.KeyCHAMBRE).size(), 4u);
  EXPECT_EQ(walk(T.RESA, "NUM_CHAMBRE", T.RESA.KeyCHAMBRE_ETAT).size(), 4u);
}

TEST_F(TablesTest, SingleSettingsRecord) {
  auto& T = *tables;
  ASSERT_TRUE(T.HOTEL.open()) << platform::core::errorText();
  T.HOTEL.rec.SERVEUR = "gardé";
  EXPECT_FALSE(data::loadSettings(T.HOTEL));  // empty: the buffer keeps what it held
  EXPECT_EQ(T.HOTEL.rec.SERVEUR.view(), "gardé");
  // An empty table makes loadSettings return false without an error, so a caller needs the error
  // code to tell it from a failed read.
  EXPECT_EQ(errorCode(), Err::None);

  T.HOTEL.clearBuffer();
  EXPECT_TRUE(data::createSettingsIfMissing(T.HOTEL));
  // The second call returns false because the record is already there, so false does not by itself
  // mean failure.
  EXPECT_FALSE(data::createSettingsIfMissing(T.HOTEL));
  EXPECT_EQ(T.HOTEL.records(), 1);
  T.HOTEL.rec.NUM_BASE = 1;
  T.HOTEL.rec.MEMO_RESA = "Madame, Monsieur, nous confirmons votre réservation.";
  ASSERT_TRUE(data::setPassword(T.HOTEL.rec, data::Password::General, "Général"));
  // No read comes between the creation and this put: the created record is still the current one,
  // and the put rewrites it.
  ASSERT_TRUE(T.HOTEL.put());

  ASSERT_TRUE(T.HOTEL2.open());
  ASSERT_TRUE(data::loadSettings(T.HOTEL2));
  EXPECT_EQ(T.HOTEL2.rec.NUM_BASE, 1);
  EXPECT_EQ(T.HOTEL2.rec.MEMO_RESA.view(), "Madame, Monsieur, nous confirmons votre réservation.");
  EXPECT_TRUE(data::passwordMatches(T.HOTEL2.rec, data::Password::General, "Général"));
  EXPECT_FALSE(data::passwordMatches(T.HOTEL2.rec, data::Password::General, "général"));
  // The reserved bytes are kept as written.
  T.HOTEL.rec.RESERVE1 = 7;
  T.HOTEL.rec.RESERVE2 = 123456789u;
  ASSERT_TRUE(T.HOTEL.put());
  // HOTEL2 has its own buffer, which still holds the earlier values until the record is loaded
  // again.
  ASSERT_TRUE(data::loadSettings(T.HOTEL2));
  EXPECT_EQ(T.HOTEL2.rec.RESERVE1, 7);
  EXPECT_EQ(T.HOTEL2.rec.RESERVE2, 123456789u);
}

TEST_F(TablesTest, SettingsFileUnreadableWithoutTheOwnerPassword) {
  auto& T = *tables;
  const std::string marker = "Hôtel-des-Marqueurs-42";
  ASSERT_TRUE(T.HOTEL.open());
  T.HOTEL.clearBuffer();
  T.HOTEL.rec.CONFIRM_ETABLISSEMENT = marker;
  T.HOTEL.rec.MESSAGE_CONFIRM_FORFAIT = marker + " forfait";
  T.HOTEL.rec.MOT_DE_PASSE = "EnClair1";  // a clear password of an earlier installation
  ASSERT_TRUE(T.HOTEL.add());
  // The card number of a reservation is sealed too.
  ASSERT_TRUE(T.RESA.open());
  resetResa(T, 1).NUM_CARTE_BLEUE = "4970101234567890";
  T.RESA.rec.NOM_CLIENT = "Durand-Témoin";
  ASSERT_TRUE(T.RESA.add());
  const std::string hotelPath = T.HOTEL.path(), resaPath = T.RESA.path();
  // The tables are closed before the raw bytes are read and before other registries open the same
  // files.
  T.HOTEL.close();
  T.HOTEL2.close();
  T.RESA.close();

  std::string bytes = bytesOf(hotelPath);
  // Nothing can be found in an empty string, so without this check the searches below would pass
  // on a file that was not read.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find(marker), std::string::npos);
  EXPECT_EQ(bytes.find("EnClair1"), std::string::npos);
  const std::string resaBytes = bytesOf(resaPath);
  EXPECT_NE(resaBytes.find("Durand-Témoin"), std::string::npos);  // the search does find text
  EXPECT_EQ(resaBytes.find("4970101234567890"), std::string::npos);

  for (const char* password : {"mauvais!", ""}) {
    platform::tables::FileRegistry other(optionsFor(dir));
    // With an empty entry the password is not set at all, so the loop covers both a wrong password
    // and a missing one.
    if (*password) other.setOwnerPassword(password);
    data::Tables t(other);
    t.setFileNames(namesFor(dir));
    EXPECT_FALSE(t.HOTEL.open()) << password;
    EXPECT_EQ(errorCode(), Err::WrongPassword) << password;
    EXPECT_FALSE(t.HOTEL2.open());
  }
  platform::tables::FileRegistry right(optionsFor(dir));
  right.setOwnerPassword(kOwner);
  data::Tables t(right);
  t.setFileNames(namesFor(dir));
  ASSERT_TRUE(t.HOTEL2.open());
  ASSERT_TRUE(data::loadSettings(t.HOTEL2));
  EXPECT_EQ(t.HOTEL2.rec.CONFIRM_ETABLISSEMENT.view(), marker);
  // The record was added with its password in clear and never digested, and the typed text is
  // still accepted after the reload.
  EXPECT_TRUE(data::passwordMatches(t.HOTEL2.rec, data::Password::General, "EnClair1"));
}

TEST_F(TablesTest, EstablishmentFileIsNeverCreated) {
  EXPECT_FALSE(tables->MAGASIN.open());
  EXPECT_FALSE(fs::exists(tables->MAGASIN.fileName()));
  // Once the file exists, the same table object that failed to open above opens it with no further
  // setup.
  makeMagasinFile(*files, tables->MAGASIN.fileName());
  EXPECT_TRUE(tables->MAGASIN.open());
  // Every other table is created, empty, on its first open (an alias too).
  ASSERT_TRUE(tables->MAINCOUR3.open());
  EXPECT_EQ(tables->MAINCOUR3.records(), 0);
}

}  // namespace
