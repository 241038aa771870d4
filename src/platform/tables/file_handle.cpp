// One open table file of the process, and the registry of those files.

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/tables/buffers.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/internal.h"

namespace platform::tables {

namespace {
// A handle adds one here when it takes its file lock for the first time, not for nested locks, and
// takes it off at the last unlock or when it is destroyed. The counter is atomic because handles
// have separate mutexes.
std::atomic<int> writeHolds{0};
}  // namespace

int writeHoldsInProcess() { return writeHolds.load(); }

namespace detail {
void holdsChanged(int delta) { writeHolds += delta; }
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// FileRegistry

FileRegistry::FileRegistry(FileRegistryOptions options) : options_(std::move(options)) {
  // An empty base folder means the process's current folder. When getcwd fails, for instance
  // because the path does not fit in the 4096 bytes, names are resolved from "/".
  if (options_.baseFolder.empty()) {
    char buf[4096];
    if (getcwd(buf, sizeof buf)) options_.baseFolder = buf;
    else options_.baseFolder = "/";
  }
  // A relative folder is the current folder's, now: names never move with a later change.
  options_.baseFolder = system::absoluteFolder(options_.baseFolder);
  paths_.setDriveRoot(options_.driveRoot);
}

FileRegistry::~FileRegistry() = default;

std::string FileRegistry::resolve(std::string_view name) const {
  return paths_.resolve(name, options_.baseFolder);
}

// Replaces the password and drops the derived keys with it: keys_ is indexed by salt and cost
// alone, so a key left from the former password would be handed out for the new one. A handle that
// already has its key keeps its own copy.
void FileRegistry::setOwnerPassword(std::string_view password) {
  std::lock_guard g(mu_);
  keys_.clear();
  // An empty password means no password: the pointer is reset, which is what hasOwnerPassword
  // tests, and later key requests fail.
  if (password.empty()) {
    password_.reset();
    passwordLen_ = 0;
    return;
  }
  password_ = std::make_unique<detail::SecretBytes>(password.size());
  std::memcpy(password_->data(), password.data(), password.size());
  passwordLen_ = password.size();
}

void FileRegistry::clearOwnerPassword() { setOwnerPassword({}); }

bool FileRegistry::hasOwnerPassword() const { return password_ != nullptr; }

namespace {
// Overwrites a variable's value where the environment holds it (for the variables the program
// was started with, the block that /proc/<pid>/environ shows), then removes the variable.
void wipeVariable(const char* name) {
  // getenv returns the environment's own storage, so the zeroes land on the value itself. This has
  // to come before unsetenv, after which the value can no longer be found by name.
  if (char* v = std::getenv(name)) sodium_memzero(v, std::strlen(v));
  unsetenv(name);
}
}  // namespace

// The variable holding the password wins over the one naming a file, and an empty variable counts
// as unset. With neither set, a password given earlier stays in place and the result is false.
// With a file that cannot be read or whose first line is empty, the password is cleared and the
// result is false.
bool FileRegistry::loadOwnerPassword(bool scrubEnvironment) {
  bool ok = false;
  if (const char* v = std::getenv("HOTEL_OWNER_PASSWORD"); v && *v) {
    setOwnerPassword(v);
    ok = true;
  } else if (const char* f = std::getenv("HOTEL_OWNER_PASSWORD_FILE"); f && *f) {
    // The first line of the file, read into memory that is wiped after use.
    detail::SecretBytes buf(4096);
    size_t n = 0;
    if (int fd = ::open(f, O_RDONLY | O_CLOEXEC); fd >= 0) {
      ssize_t r;
      // A read may return fewer bytes than asked, so the loop goes on until end of file, an error
      // or a full buffer. Text beyond 4096 bytes is not read.
      while (n < buf.size() && (r = ::read(fd, buf.data() + n, buf.size() - n)) > 0)
        n += static_cast<size_t>(r);
      ::close(fd);
    }
    std::string_view text(reinterpret_cast<const char*>(buf.data()), n);
    // Cuts at the first CR or LF, so "abc\r\nxyz" gives "abc". Without a line end, find_first_of
    // returns npos and substr keeps the full text.
    text = text.substr(0, text.find_first_of("\r\n"));
    setOwnerPassword(text);
    ok = !text.empty();
  }
  // Scrubbing comes after setOwnerPassword has copied the value, since v points into the
  // environment that is wiped here. The second variable holds a path and not the password, so it
  // is removed without being overwritten.
  if (scrubEnvironment) {
    wipeVariable("HOTEL_OWNER_PASSWORD");
    unsetenv("HOTEL_OWNER_PASSWORD_FILE");
  }
  return ok;
}

// The registry holds weak pointers, so an entry can outlive its handle. Such an expired entry is
// erased when it is met, and the caller gets nullptr just as for a path that was not registered.
std::shared_ptr<detail::FileHandle> FileRegistry::find(const std::string& path) {
  auto it = files_.find(path);
  if (it == files_.end()) return nullptr;
  auto h = it->second.lock();
  if (!h) files_.erase(it);
  return h;
}

// Stores a weak reference, so the registry does not keep the file open, and replaces an entry
// already present for the path.
void FileRegistry::remember(const std::string& path, const std::shared_ptr<detail::FileHandle>& h) {
  files_[path] = h;
}

// Derives a key once per salt and cost, then serves it from keys_. The mutex stays held during the
// derivation, so a second thread asking for the same key waits and finds it ready. A failed
// derivation caches nothing. The caller's buffer must have room for kKeyBytes.
bool FileRegistry::ownerKey(const std::string& saltAndCost, const unsigned char* salt, unsigned long long ops,
                            size_t mem, detail::SecretBytes& out) {
  std::lock_guard g(mu_);
  if (!password_) return false;
  auto it = keys_.find(saltAndCost);
  if (it == keys_.end()) {
    auto k = std::make_unique<detail::SecretBytes>(detail::kKeyBytes);
    detail::KdfParams kdf;
    kdf.ops = ops;
    kdf.mem = mem;
    if (!detail::deriveKey(*password_, passwordLen_, salt, kdf, *k)) return false;
    it = keys_.emplace(saltAndCost, std::move(k)).first;
  }
  std::memcpy(out.data(), it->second->data(), detail::kKeyBytes);
  return true;
}

void FileRegistry::enterReadScope() { ++readScopes_; }

// Scopes nest: with two entered, the first leave brings the count to 1 and returns, and the second
// brings it to 0 and ends the read transactions of the handles still alive. The registry mutex is
// taken first, then each handle's own.
void FileRegistry::leaveReadScope() {
  if (--readScopes_ > 0) return;
  std::lock_guard g(mu_);
  for (auto& [path, w] : files_) {
    if (auto h = w.lock()) {
      std::lock_guard hg(h->mutex());
      h->endRead();
    }
  }
}

}  // namespace platform::tables

namespace platform::tables::detail {

namespace {

constexpr std::string_view kMagic = "hotel-table";
// Format 2: record numbers are never reused (AUTOINCREMENT). A file of format 1 is converted
// like a file of an older layout.
constexpr std::string_view kFormat = "2";
constexpr std::string_view kFormatReusingNumbers = "1";
// A known text sealed with the file's key at creation. Unsealing it at opening tells a wrong
// password apart from a damaged file before other sealed data is read.
constexpr std::string_view kCheckText = "hotel-table owner key";

// SQLite calls this for the PADDED collation. It hands over lengths and pointers in its own order,
// and the first argument is the unused user pointer.
int collatePadded(void*, int na, const void* a, int nb, const void* b) { return paddedCompare(a, na, b, nb); }

// An alias takes the label of its primary declaration, because both open the same file and the
// label stored there is compared at opening.
std::string fileLabel(const TableDecl& decl) { return decl.aliasOf ? decl.aliasOf : decl.label; }

bool layoutNeedsKey(const RecordLayout& L) {
  for (const auto& f : L.fields)
    if (f.secret) return true;
  return false;
}

// Gives "/data" for "/data/RESA.tps" and "/" for "/RESA.tps". A path without any slash also gives
// "/".
std::string parentFolder(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

// Checks what a declaration asks of the storage before any file is touched.
bool checkDeclaration(const TableDecl& decl, std::string_view file) {
  const auto& L = decl.layout();
  // An encrypted table stores its record in the single _data column, so there is no field column
  // on which an index could be built.
  if (decl.encrypted && !L.keys.empty())
    return fail(Err::BadArgument, "une table chiffrée ne peut pas avoir de clé", file);
  // A secret field is stored sealed, so an index on it would not follow the order of the field's
  // values.
  for (const auto& k : L.keys)
    for (const auto& p : k.parts)
      if (L.fields[p.field].secret)
        return fail(Err::BadArgument, "un champ secret ne peut pas être dans une clé", file);
  return true;
}

}  // namespace

// Builds the cache identifier from the raw salt followed by the cost text. The salt has a fixed
// length, so two different pairs cannot run together into the same identifier. The pointer must
// give access to kSaltBytes bytes.
bool ownerKey(FileRegistry& reg, const unsigned char* salt, const KdfParams& kdf, SecretBytes& out) {
  std::string id(reinterpret_cast<const char*>(salt), kSaltBytes);
  id += kdf.text();
  return reg.ownerKey(id, salt, kdf.ops, kdf.mem, out);
}

FileHandle::FileHandle(FileRegistry& reg, std::string path) : reg_(reg), path_(std::move(path)) {}

// The order matters: frame statements go first, then the read transaction, then the pending stream
// is committed while the connection is still open. The handle's own statements are dropped before
// the connection closes. A commit that fails here cannot be reported to a caller. db_ is null when
// opening stopped early.
FileHandle::~FileHandle() {
  frameStmts_.reset();
  endRead();
  if (ownTxn_) commitStream();
  if (fileLocks_ > 0) holdsChanged(-1);
  own_.reset();
  if (db_) sqlite3_close_v2(db_);
}

int FileHandle::busyMs() const { return reg_.options().busyTimeoutMs; }

// Inside a frame, row operations go to the frame's connection and schema; outside it, to the
// handle's own. Code that builds SQL for rows must therefore use db() and schema() and not db_.
sqlite3* FileHandle::db() const { return frame_ ? frameDb_ : db_; }
const std::string& FileHandle::schema() const { return frame_ ? frameSchema_ : mainSchema_; }
// A frame on the handle's own connection has no cache of its own, so own_ goes on serving it. A
// frame on another connection needs its own cache, because a prepared statement belongs to the
// connection that compiled it.
StmtCache& FileHandle::stmts() { return frame_ && frameStmts_ ? *frameStmts_ : *own_; }
bool FileHandle::inWriteTransaction() const { return frame_ != nullptr || ownTxn_; }

// Must run on a connection before any statement that uses the PADDED collation, since SQLite keeps
// collations per connection and not in the file.
void configureConnection(sqlite3* db, int busyMs, int cacheKiB) {
  // Result codes then carry details in their upper bits, which is why commitStream masks with 0xff
  // before comparing with SQLITE_BUSY.
  sqlite3_extended_result_codes(db, 1);
  sqlite3_create_collation_v2(db, "PADDED", SQLITE_UTF8, nullptr, collatePadded, nullptr);
  sqlite3_busy_timeout(db, busyMs);
  // Freed pages are wiped: what a record held does not stay behind in the file.
  std::string pragmas = "PRAGMA secure_delete=ON; PRAGMA cache_size=-" + std::to_string(cacheKiB);
  sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
}

// Runs on db_, the handle's own connection, even inside a frame. The copy gives sqlite3_exec the
// terminating zero that a string_view does not promise.
bool FileHandle::runSimple(std::string_view text) {
  std::string t(text);
  int rc = sqlite3_exec(db_, t.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqlFail(db_, rc, path_);
  return true;
}

// The first call loads the complete meta table into meta_, and later calls answer from memory. A
// missing entry is not an error: the result is true, found is false and v keeps what it held.
// False means the table could not be read.
bool FileHandle::metaGet(std::string_view k, std::string& v, bool& found) {
  if (!metaLoaded_) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT k, v FROM meta", -1, &s, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(s);
      return fail(Err::BadFile, "ce n'est pas un fichier de table", path_);
    }
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const char* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      const void* p = sqlite3_column_blob(s, 1);
      // SQLite returns a null pointer for an empty blob, so an empty text stands in for it. The
      // length comes from column_bytes, so sealed values containing zero bytes are kept entire.
      meta_[key ? key : ""].assign(static_cast<const char*>(p ? p : ""),
                                   static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return sqlFail(db_, rc, path_);
    // Set only once the last row has been read. After a failure the next call reads again,
    // overwriting the entries already loaded.
    metaLoaded_ = true;
  }
  auto it = meta_.find(std::string(k));
  found = it != meta_.end();
  if (found) v = it->second;
  return true;
}

// Writes the entry and mirrors it in meta_, so a later metaGet on this handle sees it without
// reading the file again. Callers run it inside their own transaction.
bool FileHandle::metaPut(std::string_view k, std::string_view v, bool blob) {
  meta_[std::string(k)] = std::string(v);
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO meta(k,v) VALUES(?1,?2)", -1, &s, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(s);
    return sqlFail(db_, rc, path_);
  }
  // SQLITE_STATIC makes SQLite use the caller's bytes without copying. That holds here because the
  // statement is finalized before the function returns.
  sqlite3_bind_text(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
  if (blob) sqlite3_bind_blob(s, 2, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
  else sqlite3_bind_text(s, 2, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
  rc = sqlite3_step(s);
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return sqlFail(db_, rc, path_);
  return true;
}

// Obtains the key for this salt and cost and gives it to the codec. It must succeed before
// anything is sealed or unsealed with key_.
bool FileHandle::ensureKey(const std::string& salt, const KdfParams& kdf) {
  // ownerKey reads kSaltBytes bytes from the pointer without knowing the string's length, so a
  // shorter salt would be read past its end.
  if (salt.size() != kSaltBytes) return fail(Err::BadFile, "sel de chiffrement invalide", path_);
  if (!reg_.hasOwnerPassword())
    return fail(Err::WrongPassword, "mot de passe du propriétaire non fourni", path_);
  auto k = std::make_unique<SecretBytes>(kKeyBytes);
  if (!ownerKey(reg_, reinterpret_cast<const unsigned char*>(salt.data()), kdf, *k))
    return fail(Err::WrongPassword, "mot de passe du propriétaire non fourni", path_);
  // codec_.key is a plain pointer into key_, so the two have to change together. They are replaced
  // only after the derivation succeeded.
  key_ = std::move(k);
  codec_.key = key_.get();
  return true;
}

// Two declarations may share the handle when their layout number, encryption and stored structure
// agree. The same layout function settles it at once; otherwise the descriptions are compared,
// which lets an alias come with a layout function of its own.
bool FileHandle::sameDeclaration(const TableDecl& decl) const {
  if (decl.layoutNumber != layoutNumber_ || decl.encrypted != codec_.encrypted) return false;
  if (decl.layout == layoutFn_) return true;
  return Descriptor::of(decl.layout()).sameStorage(Descriptor::of(*codec_.layout));
}

// Checks what it can without locks, takes the setup lock and then the open lock, and looks at the
// file again before creating it. It then opens the connection and has loadAndCheck verify or
// convert the contents. The user counts go up only at the very end, so a failed opening counts no
// user.
bool FileHandle::openFirst(const TableDecl& decl, Access access, bool convert, bool create, bool& creating) {
  creating = false;
  const bool readOnly = access == Access::ReadOnly;
  readOnly_ = readOnly;
  // A read-only opening can neither create nor convert, whatever the caller asked for.
  if (readOnly) create = convert = false;
  create_ = create;
  if (!checkDeclaration(decl, path_)) return false;
  const RecordLayout& L = decl.layout();
  bool needKey = decl.encrypted || layoutNeedsKey(L);
  struct stat st {};
  bool exists = ::stat(path_.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return fail(Err::AccessDenied, "ce n'est pas un fichier", path_);
  if (!exists) {
    if (!create_) return fail(Err::FileNotFound, {}, path_);
    creating = true;
    struct stat ds {};
    std::string dir = parentFolder(path_);
    if (::stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode))
      return fail(Err::PathNotFound, "dossier " + dir, path_);
    // Asked here so that a creation bound to fail stops before a lock file is opened or a
    // temporary file made.
    if (needKey && !reg_.hasOwnerPassword())
      return fail(Err::WrongPassword, "mot de passe du propriétaire non fourni", path_);
  } else if (::access(path_.c_str(), readOnly ? R_OK : R_OK | W_OK) != 0) {
    return fail(Err::AccessDenied, "droits du fichier", path_);
  }

  if (readOnly) lock_.openForReading(path_);
  else if (!lock_.open(path_)) return fail(Err::AccessDenied, "fichier de verrou", path_);
  // A reader waits for a creation or conversion in progress, and holds none back.
  if (!lock_.lockWait(SidecarLock::kSetup, !readOnly, reg_.options().setupTimeoutMs))
    return lockFailed("fichier en préparation sur un autre poste", Err::Busy);
  // Releases the setup lock on every way out of the function, including the failures below, so
  // that other stations do not stay waiting.
  struct SetupDone {
    SidecarLock& l;
    ~SetupDone() { l.unlock(SidecarLock::kSetup); }
  } setupDone{lock_};
  bool excl = access == Access::Exclusive;
  // This lock stays held after opening, shared for ordinary use and exclusive otherwise. It is how
  // another station's exclusive opening or conversion finds out that the file is in use.
  if (!lock_.tryLock(SidecarLock::kOpen, excl))
    return lockFailed(excl ? "fichier ouvert par un autre poste"
                           : "fichier ouvert en exclusif par un autre poste",
                      Err::AccessDenied);

  // The first look was taken before the lock. While this station waited, another may have created
  // or removed the file, so existence is decided again here.
  exists = ::stat(path_.c_str(), &st) == 0;
  if (!exists && !create_) return fail(Err::FileNotFound, {}, path_);
  creating = !exists;
  layoutFn_ = decl.layout;
  layoutNumber_ = decl.layoutNumber;
  // The codec has to be filled before createAside, which builds the columns and the stored label
  // from it.
  codec_.layout = &L;
  codec_.encrypted = decl.encrypted;
  codec_.label = fileLabel(decl);
  codec_.hasSecrets = layoutNeedsKey(L);
  // A new file is made whole beside its name and then put in place: a file at the real name is
  // never a creation in progress, so an empty or schemaless one is a damaged file.
  if (creating && !createAside(decl, needKey)) return false;
  // Opened without SQLITE_OPEN_CREATE, so a file that vanished gives an error and not a new empty
  // database. NOMUTEX leaves serialization to the callers: one connection must not be used by two
  // threads at once.
  int rc = sqlite3_open_v2(path_.c_str(), &db_,
                           (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) return sqlFail(db_, rc, path_, "ouverture");
  configureConnection(db_, busyMs(), reg_.options().cacheKiB);
  own_ = std::make_unique<StmtCache>(db_);

  sqlite3_stmt* s = nullptr;
  // sqlite3_open_v2 does not read the file, so this first query is where a file that is not a
  // database shows itself. It leaves objects at -1, while a database without any table gives 0.
  rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  long long objects = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
  sqlite3_finalize(s);
  if (objects < 0) return fail(Err::BadFile, "ce n'est pas un fichier de table", path_);
  if (objects == 0) return fail(Err::BadFile, "fichier vide", path_);
  if (!loadAndCheck(decl, access, convert)) return false;
  if (excl) ++exclusiveUsers_;
  else ++sharedUsers_;
  return true;
}

bool FileHandle::createAside(const TableDecl& decl, bool needKey) {
  // Under the setup lock: no other station creates this file meanwhile, so a file left at the
  // temporary name is what a stopped creation left behind.
  const std::string aside = path_ + ".creation";
  ::unlink(aside.c_str());
  ::unlink((aside + "-journal").c_str());
  int rc = sqlite3_open_v2(aside.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  bool ok = rc == SQLITE_OK ? true : sqlFail(db_, rc, path_, "création");
  if (ok) {
    configureConnection(db_, busyMs(), reg_.options().cacheKiB);
    ok = createSchema(decl, needKey);
  }
  // Closed before the file gets its real name. openFirst then opens it afresh, and with the cached
  // entries cleared, loadAndCheck reads what is really on disk.
  sqlite3_close_v2(db_);
  db_ = nullptr;
  meta_.clear();
  metaLoaded_ = false;
  // link() puts it in place and never replaces a file that another program put there; a file
  // system without links gets a rename, the name having been found free under the setup lock.
  if (ok && ::link(aside.c_str(), path_.c_str()) != 0 && errno != EEXIST) {
    // Kept at once because the calls that follow change errno. EEXIST does not come here: the file
    // found at the real name is then opened and checked like any other.
    int e = errno;
    if ((e == EPERM || e == ENOTSUP || e == EOPNOTSUPP) && ::rename(aside.c_str(), path_.c_str()) == 0) e = 0;
    else if (e == EPERM || e == ENOTSUP || e == EOPNOTSUPP) e = errno;
    if (e != 0) ok = fail(Err::AccessDenied, std::string("création : ") + std::strerror(e), path_);
  }
  ::unlink(aside.c_str());
  if (ok) {
    // Syncing the folder makes the new name itself survive a power cut, which syncing the file
    // does not ensure. A failure here is ignored, the file already being in place.
    const int dir = ::open(parentFolder(path_).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return ok;
}

// Creates the tables, indexes and header entries in one transaction, so a failure at any step
// leaves none of them.
bool FileHandle::createSchema(const TableDecl& decl, bool needKey) {
  if (needKey && !reg_.hasOwnerPassword())
    return fail(Err::WrongPassword, "mot de passe du propriétaire non fourni", path_);
  if (!runSimple("BEGIN IMMEDIATE")) return false;
  // Returns false so that a failing step can be written as "return undo()".
  auto undo = [&] {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  const RecordLayout& L = decl.layout();
  // The v column has no declared type, because it holds plain text for some entries and raw bytes
  // for the salt and the sealed values.
  if (!runSimple("CREATE TABLE meta(k TEXT PRIMARY KEY, v)") || !runSimple(sql::createRecords(codec_)))
    return undo();
  for (size_t k = 0; k < L.keys.size(); ++k)
    if (!runSimple(sql::createIndex(L, static_cast<int>(k)))) return undo();
  std::string desc = Descriptor::of(L).text();
  bool ok = metaPut("magic", kMagic) && metaPut("format", kFormat) && metaPut("label", codec_.label) &&
            metaPut("layout", std::to_string(decl.layoutNumber));
  if (ok && needKey) {
    unsigned char salt[kSaltBytes];
    // The salt is drawn anew for each file, so two files under the same password and cost get
    // different keys.
    randomBytes(salt, sizeof salt);
    KdfParams kdf = kdfFor(reg_.options().kdfCost);
    std::string saltText(reinterpret_cast<char*>(salt), sizeof salt);
    // The chain runs left to right: ensureKey has to set key_ before seal uses it. The salt and
    // cost are stored in clear, since they are needed to derive the key again.
    ok = ensureKey(saltText, kdf) && metaPut("salt", saltText, true) && metaPut("kdf", kdf.text()) &&
         metaPut("check", seal(*key_, kCheckText, codec_.label), true);
  }
  // In an encrypted table even the description of the fields is sealed, and the "crypt" entry is
  // what tells a reader to take the key before parsing it.
  if (ok && decl.encrypted) {
    ok = metaPut("crypt", "owner") && metaPut("fields", seal(*key_, desc, codec_.label), true);
  } else if (ok) {
    ok = metaPut("fields", desc);
  }
  if (!ok) return undo();
  if (!runSimple("COMMIT")) return undo();
  return true;
}

// Goes from the most general question to the most specific: is it a table file, is it this table,
// can it be unsealed, does its structure match, must it be converted. Each error therefore means
// that the earlier checks passed.
bool FileHandle::loadAndCheck(const TableDecl& decl, Access access, bool convert) {
  std::string v;
  bool found = false;
  if (!metaGet("magic", v, found)) return false;
  if (!found || v != kMagic) return fail(Err::BadFile, "ce n'est pas un fichier de table", path_);
  {
    // The records' table itself: without it the file has lost its records.
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='rec'", -1, &s,
                                nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return fail(Err::BadFile, "table des enregistrements absente", path_);
  }
  if (!metaGet("format", v, found)) return false;
  // Format 1 forces a conversion even when the layout number and structure are already right,
  // because its records table does not number in the way format 2 requires.
  const bool oldFormat = found && v == kFormatReusingNumbers;
  if (!found || (v != kFormat && !oldFormat))
    return fail(Err::NewerLayout, "format de fichier inconnu", path_);
  std::string label;
  if (!metaGet("label", label, found)) return false;
  if (!found || !system::sameNameNoCase(label, codec_.label))
    return fail(Err::BadFile, "fichier de la table " + label, path_);
  // The label is compared without letter case, but sealed values are tied to the spelling used
  // when they were written. The file's own spelling is therefore used from here on.
  codec_.label = label;
  if (!metaGet("layout", v, found)) return false;
  // An entry that is absent, is not a number or is too large leaves -1, which the test below
  // refuses.
  int fileLayout = -1;
  try {
    fileLayout = found ? std::stoi(v) : -1;
  } catch (...) {}
  if (fileLayout < 0) return fail(Err::BadFile, "version de structure illisible", path_);
  std::string crypt, salt, kdfText, check, fields;
  bool hasSalt = false, f2 = false;
  // The reused f2 is deliberately not looked at: a missing entry leaves its string empty, and the
  // checks below treat an empty "crypt" as a file in clear. The salt's presence is kept apart
  // because it decides whether a key can be taken.
  if (!metaGet("crypt", crypt, f2) || !metaGet("salt", salt, hasSalt) || !metaGet("kdf", kdfText, f2) ||
      !metaGet("check", check, f2) || !metaGet("fields", fields, f2))
    return false;
  bool fileEncrypted = crypt == "owner";
  if (!crypt.empty() && !fileEncrypted) return fail(Err::BadFile, "chiffrement inconnu", path_);
  auto takeKey = [&]() {
    auto kdf = KdfParams::parse(kdfText);
    if (!hasSalt || !kdf) return fail(Err::BadFile, "paramètres de chiffrement invalides", path_);
    if (!ensureKey(salt, *kdf)) return false;
    std::string plain;
    // A check text that does not open, or opens to something else, is reported as a wrong password
    // and not as a damaged file.
    if (!unseal(*key_, check, codec_.label, plain) || plain != kCheckText)
      return fail(Err::WrongPassword, {}, path_);
    return true;
  };
  if (fileEncrypted) {
    if (!takeKey()) return false;
    std::string plain;
    if (!unseal(*key_, fields, codec_.label, plain)) return fail(Err::BadFile, "structure illisible", path_);
    fields = std::move(plain);
  }
  auto desc = Descriptor::parse(fields);
  if (!desc) return fail(Err::BadFile, "structure illisible", path_);
  // For a file not encrypted as a whole, the key is taken when its stored fields include a secret
  // one, or when it has a salt and the new layout needs a key. A file without salt whose new
  // layout is the first to need one is left for convertFrom to equip.
  if (!key_) {
    bool fileSecrets = false;
    for (const auto& f : desc->fields) fileSecrets = fileSecrets || f.secret;
    if ((fileSecrets || (hasSalt && layoutNeedsKey(decl.layout()))) && !takeKey()) return false;
  }

  // A file written by a newer program is refused and not converted downwards.
  if (fileLayout > decl.layoutNumber)
    return fail(Err::NewerLayout,
                "version " + std::to_string(fileLayout) + " pour " + std::to_string(decl.layoutNumber) +
                    " déclarée",
                path_);
  if (fileEncrypted && !decl.encrypted) return fail(Err::BadFile, "fichier chiffré", path_);
  bool sameStorage = desc->sameStorage(Descriptor::of(decl.layout()));
  // The same number with different fields means that the structure changed without its number
  // changing. There is no older version to convert from, so the file is refused.
  if (fileLayout == decl.layoutNumber && !sameStorage)
    return fail(Err::BadFile, "structure différente de la version " + std::to_string(fileLayout), path_);
  if (fileLayout == decl.layoutNumber && fileEncrypted == decl.encrypted && !oldFormat) return true;
  if (!convert)
    return fail(Err::BadFile,
                oldFormat && fileLayout == decl.layoutNumber
                    ? std::string("fichier d'un format antérieur non converti")
                    : "fichier de la version " + std::to_string(fileLayout) + " non converti",
                path_);

  // Conversion needs the file to itself.
  bool excl = access == Access::Exclusive;
  // The shared open lock is raised to exclusive, which fails while another station has the file
  // open. It goes back to shared afterwards whether or not the conversion succeeded.
  if (!excl && !lock_.tryLock(SidecarLock::kOpen, true))
    return fail(Err::AccessDenied, "conversion impossible : fichier ouvert par un autre poste", path_);
  bool ok = convertFrom(*desc, fileLayout, fileEncrypted, decl);
  if (!excl) lock_.tryLock(SidecarLock::kOpen, false);
  return ok;
}

// Copies the records into rec_new under the new layout, swaps the tables, rebuilds the indexes and
// rewrites the header in a single transaction. A failure before the commit therefore leaves the
// old file as it was.
bool FileHandle::convertFrom(const Descriptor& old, int oldLayout, bool oldEncrypted, const TableDecl& decl) {
  const RecordLayout& L = decl.layout();
  // The old layout is rebuilt from the description stored in the file, so no former declaration
  // has to be kept in the program.
  RecordLayout oldL = syntheticLayout(old);
  Codec from;
  from.layout = &oldL;
  from.encrypted = oldEncrypted;
  // Null when the old file held nothing sealed. The key created further down is made only in that
  // case, so this pointer is not left aimed at a replaced key.
  from.key = key_.get();
  from.label = codec_.label;

  // A copy of the file as it was, beside it; none when the conversion seals what the file held in
  // clear, so that no clear copy stays behind.
  bool sealsMore = decl.encrypted && !oldEncrypted;
  for (const auto& f : L.fields) {
    int i = oldL.fieldIndex(f.name);
    // True for a field now secret that the old file held in clear under the same name. A field
    // that is new, or was already secret, does not prevent the backup.
    if (f.secret && i >= 0 && !oldL.fields[static_cast<size_t>(i)].secret && !oldEncrypted) sealsMore = true;
  }
  if (!sealsMore) {
    // For a file "RESA.tps" at version 3 the copy is "RESA.tps.v3.bak". It is made before the
    // transaction starts, and a failure stops the conversion with nothing changed.
    std::string backup = path_ + ".v" + std::to_string(oldLayout) + ".bak";
    ::unlink(backup.c_str());
    sqlite3* b = nullptr;
    int rc = sqlite3_open_v2(backup.c_str(), &b, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup* bk = rc == SQLITE_OK ? sqlite3_backup_init(b, "main", db_, "main") : nullptr;
    if (bk) {
      // -1 copies all the pages in one step. Its result is not tested here because
      // sqlite3_backup_finish returns the error of a failed step.
      sqlite3_backup_step(bk, -1);
      rc = sqlite3_backup_finish(bk);
    } else {
      rc = SQLITE_CANTOPEN;
    }
    sqlite3_close_v2(b);
    if (rc != SQLITE_OK) return fail(Err::ConversionFailed, "copie de sauvegarde impossible", path_);
  }

  if (!runSimple("BEGIN IMMEDIATE")) return false;
  // An empty detail keeps the error already set by the failing call, such as ensureKey's wrong
  // password, in place of a general conversion error.
  auto undo = [&](std::string_view detail) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!detail.empty()) core::setError(Err::ConversionFailed, detail, path_);
    return false;
  };
  // A key for the new layout when it is the first to need one.
  bool needKey = decl.encrypted || layoutNeedsKey(L);
  if (needKey && !key_) {
    unsigned char salt[kSaltBytes];
    randomBytes(salt, sizeof salt);
    KdfParams kdf = kdfFor(reg_.options().kdfCost);
    std::string saltText(reinterpret_cast<char*>(salt), sizeof salt);
    if (!ensureKey(saltText, kdf)) return undo({});
    if (!metaPut("salt", saltText, true) || !metaPut("kdf", kdf.text()) ||
        !metaPut("check", seal(*key_, kCheckText, codec_.label), true))
      return undo("écriture de l'en-tête");
  }
  if (!runSimple("DROP TABLE IF EXISTS rec_new") || !runSimple(sql::createRecords(codec_, "rec_new")))
    return undo("création de la nouvelle structure");

  std::string sel = "SELECT " + from.selectList() + " FROM rec ORDER BY _pos";
  // Record number and version are carried over explicitly, so references to a record number stay
  // good. Fields start at ?3: with three columns the text ends in VALUES(?1,?2,?3,?4,?5).
  std::string ins = "INSERT INTO rec_new(_pos,_ver," + codec_.columnList() + ") VALUES(?1,?2";
  for (int i = 0; i < codec_.columnCount(); ++i) ins += ",?" + std::to_string(i + 3);
  ins += ")";
  sqlite3_stmt* rs = nullptr;
  sqlite3_stmt* ws = nullptr;
  int rc = sqlite3_prepare_v2(db_, sel.c_str(), -1, &rs, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, ins.c_str(), -1, &ws, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(rs);
    sqlite3_finalize(ws);
    return undo("lecture des enregistrements");
  }
  // The highest number ever given (a file of format 1 knows only its highest record's). The
  // sequence table exists: rec_new made it.
  long long highest = 0;
  {
    sqlite3_stmt* q = nullptr;
    // With a sequence at 12 and 9 as the highest record left, this gives 12, so the numbers of
    // deleted records are not given again. With no sequence row it gives 9, and with an empty
    // table 0.
    const char* text =
        "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name='rec'), 0),"
        " coalesce((SELECT max(_pos) FROM rec), 0))";
    rc = sqlite3_prepare_v2(db_, text, -1, &q, nullptr);
    if (rc == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW) highest = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(rs);
      sqlite3_finalize(ws);
      return undo("lecture des enregistrements");
    }
  }
  std::vector<char> oldImg(oldL.bufferSize + 8), newImg(L.bufferSize + 8);
  bool ok = true;
  std::string why;
  while ((rc = sqlite3_step(rs)) == SQLITE_ROW) {
    std::memset(oldImg.data(), 0, oldImg.size());
    if (!from.decode(rs, 2, oldImg.data())) {
      ok = false;
      why = "enregistrement illisible";
      break;
    }
    // A field that the old layout did not have keeps the empty value set here, because copyByName
    // fills only what it finds by name. Clearing for each row also keeps one record's values out
    // of the next.
    access::clear(newImg.data(), L);
    copyByName(oldL, oldImg.data(), L, newImg.data());
    sqlite3_bind_int64(ws, 1, sqlite3_column_int64(rs, 0));
    sqlite3_bind_int64(ws, 2, sqlite3_column_int64(rs, 1));
    codec_.bind(ws, 3, newImg.data());
    int wrc = sqlite3_step(ws);
    // Reset makes the insert ready for the next row. The step's result is saved before it so that
    // the test below judges the insertion.
    sqlite3_reset(ws);
    if (wrc != SQLITE_DONE) {
      ok = false;
      why = "écriture des enregistrements";
      break;
    }
  }
  // The loop also ends when reading fails. Without this test a partial copy would pass for a
  // complete one and replace the records.
  if (ok && rc != SQLITE_DONE) {
    ok = false;
    why = "lecture des enregistrements";
  }
  // Both statements have to be finished before the swap: SQLite refuses to drop a table that an
  // open SELECT is still reading.
  sqlite3_finalize(rs);
  sqlite3_finalize(ws);
  if (!ok) return undo(why);
  // Dropping rec removes its indexes and its sequence row, and the rename carries over that of
  // rec_new. That row knows only the records copied, so keepSequence raises it to the former
  // highest number.
  if (!runSimple("DROP TABLE rec") || !runSimple("ALTER TABLE rec_new RENAME TO rec") ||
      !keepSequence(highest))
    return undo("remplacement des enregistrements");
  for (size_t k = 0; k < L.keys.size(); ++k) {
    // A key that is unique in the new layout fails here when existing records share its value, and
    // the complete conversion is undone.
    if (sqlite3_exec(db_, sql::createIndex(L, static_cast<int>(k)).c_str(), nullptr, nullptr, nullptr) !=
        SQLITE_OK)
      return undo("la clé " + L.keys[k].name + " aurait des doublons");
  }
  std::string desc = Descriptor::of(L).text();
  bool metaOk =
      metaPut("layout", std::to_string(decl.layoutNumber)) && metaPut("format", kFormat) &&
      (decl.encrypted ? metaPut("crypt", "owner") && metaPut("fields", seal(*key_, desc, codec_.label), true)
                      : metaPut("fields", desc));
  if (!metaOk) return undo("écriture de l'en-tête");
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return undo("validation");
  return true;
}

// After a rebuild of the records: the numbering goes on after the highest number ever given.
bool FileHandle::keepSequence(long long highest) {
  // Zero means that no number was ever given, so numbering can start at 1.
  if (highest <= 0) return true;
  std::string n = std::to_string(highest);
  // SQLite writes the sequence row only at the first insertion, so an emptied table may have none:
  // one is added at 0, then raised. With highest at 12 the next record gets 13, and a sequence
  // already higher is not lowered.
  return runSimple(
             "INSERT INTO sqlite_sequence(name, seq) SELECT 'rec', 0 WHERE NOT EXISTS "
             "(SELECT 1 FROM sqlite_sequence WHERE name = 'rec')") &&
         runSimple("UPDATE sqlite_sequence SET seq = max(seq, " + n + ") WHERE name = 'rec'");
}

bool FileHandle::lockFailed(std::string_view contention, Err contentionError) {
  // A refusal by another holder gives the caller's message and error. A failure of the lock call
  // itself, such as missing rights, is reported with the system's text.
  if (lock_.contended()) return fail(contentionError, contention, path_);
  return fail(Err::AccessDenied, "verrouillage impossible : " + core::systemErrorText(lock_.failure()),
              path_);
}

// Adds a user to a handle this process already has open, in place of a second connection. The lock
// is raised before the count, so a refusal leaves the counts unchanged.
bool FileHandle::attach(const TableDecl& decl, Access access) {
  if (!sameDeclaration(decl))
    return fail(Err::BadArgument, "deux déclarations différentes pour un même fichier", path_);
  if (readOnly_ && access != Access::ReadOnly)
    return fail(Err::AccessDenied, "fichier ouvert en lecture seule dans ce programme", path_);
  if (access == Access::Exclusive) {
    // Only the first exclusive user raises the lock; later ones find it exclusive already. Shared
    // users of this same handle do not prevent it, since the lock stands between handles and not
    // between their users.
    if (exclusiveUsers_ == 0 && !lock_.tryLock(SidecarLock::kOpen, true))
      return lockFailed("fichier ouvert par un autre poste", Err::AccessDenied);
    ++exclusiveUsers_;
  } else {
    ++sharedUsers_;
  }
  return true;
}

void FileHandle::release(Access access) {
  if (access == Access::Exclusive) {
    // When the last exclusive user leaves while shared ones remain, the lock is lowered so that
    // other stations can open the file again.
    if (--exclusiveUsers_ == 0 && sharedUsers_ > 0) lock_.tryLock(SidecarLock::kOpen, false);
  } else {
    --sharedUsers_;
  }
}

// Steps a statement that answers one number (a count, a maximum, a pragma).
bool FileHandle::oneNumber(sqlite3_stmt* s, long long& v) {
  if (!s) return false;
  StmtReset r{s};
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW) return sqlFail(db(), rc, path_);
  v = sqlite3_column_int64(s, 0);
  return true;
}

// SQLite changes this number when another connection commits to the file, but not for this
// connection's own changes. Those are counted in writes_.
bool FileHandle::dataVersion(long long& v) {
  StmtCache& c = stmts();
  sqlite3_stmt* s = c.get(
      stmtId(kDataVersion), [&] { return "PRAGMA " + quoteIdent(schema()) + ".data_version"; }, path_);
  return oneNumber(s, v);
}

bool FileHandle::beginRead() {
  // Does nothing, and reports success, outside a read scope or when a transaction already covers
  // the reads. The autocommit test also catches a transaction that these flags do not know of, in
  // which a second BEGIN would fail.
  if (readTxn_ || frame_ || ownTxn_ || !db_ || !reg_.inReadScope() || !sqlite3_get_autocommit(db_))
    return true;
  int rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqlFail(db_, rc, path_);
  readTxn_ = true;
  readDvKnown_ = false;
  // Moves at both the start and the end of a read transaction, so two equal values mean that no
  // such boundary was crossed between them.
  ++readSerial_;
  return true;
}

void FileHandle::endRead() {
  if (!readTxn_) return;
  readTxn_ = false;
  readDvKnown_ = false;
  ++readSerial_;
  // SQLite may have ended the transaction by itself after an error, and a COMMIT would then fail.
  // When a COMMIT does fail, the rollback keeps the connection from staying in a transaction.
  if (sqlite3_get_autocommit(db_)) return;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Inside one read transaction the view of the file does not move, so the version is asked once and
// reused. Outside one, it is asked at each call.
bool FileHandle::readVersion(long long& v) {
  if (readTxn_ && readDvKnown_) {
    v = readDv_;
    return true;
  }
  if (!dataVersion(v)) return false;
  if (readTxn_) {
    readDv_ = v;
    readDvKnown_ = true;
  }
  return true;
}

bool FileHandle::beforeWrite() {
  // The read transaction has to end first: BEGIN IMMEDIATE is an error inside another transaction,
  // and a write must not start from an old view of the file.
  endRead();
  // Without a streamer each write commits by itself. With one, the first write opens a transaction
  // that the following writes join until commitStream, which saves a disk commit per row.
  if (frame_ || ownTxn_ || streamers_ == 0) return true;
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return sqlFail(db_, rc, path_);
  ownTxn_ = true;
  return true;
}

bool FileHandle::commitStream(bool keepPending) {
  if (!ownTxn_) return true;
  if (sqlite3_get_autocommit(db_)) {
    // SQLite gave the transaction up (after a failed write): what it held is lost.
    ownTxn_ = false;
    ++lost_;
    return fail(Err::Busy, "écritures en attente perdues", path_);
  }
  int rc = SQLITE_BUSY;
  // Another station reading the file can keep the commit from finishing, so it is tried three
  // times, each with the busy timeout. The mask makes 517, an extended busy code, compare as 5.
  for (int attempt = 0; attempt < 3; ++attempt) {
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if ((rc & 0xff) != SQLITE_BUSY) break;
  }
  if (rc != SQLITE_OK) {
    // With keepPending the transaction stays open after a failure, so a later commit can still
    // save its writes. Without it they are rolled back and counted as lost.
    if (keepPending && !sqlite3_get_autocommit(db_))
      return sqlFail(db_, rc, path_, "écritures en attente non validées");
    sqlFail(db_, rc, path_, "écritures en attente perdues");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    ownTxn_ = false;
    // The rollback changes what the file shows compared with what was readable before, so it
    // counts as a change like a write.
    ++writes_;
    ++lost_;
    return false;
  }
  ownTxn_ = false;
  return true;
}

// The lock is counted: a second call only raises fileLocks_ to 2, and the first unlock then brings
// it back to 1 without releasing anything.
bool FileHandle::lockFile(int waitMs) {
  // An open read transaction would keep showing the file as it was before the lock was obtained,
  // hiding what the previous holder wrote.
  endRead();
  if (fileLocks_ > 0) {
    ++fileLocks_;
    return true;
  }
  if (!lock_.lockWait(SidecarLock::kFileLock, true, waitMs)) return lockFailed({}, Err::FileLocked);
  fileLocks_ = 1;
  holdsChanged(1);
  return true;
}

bool FileHandle::unlockFile() {
  if (fileLocks_ == 0) return true;
  if (--fileLocks_ > 0) return true;
  // What was written under the lock is on disk before another station gets it; when that
  // commit fails the writes stay pending in the stream, for its flush.
  bool ok = commitStream(true);
  // Released even when the commit failed, so that other stations are not blocked; the failure is
  // still returned.
  lock_.unlock(SidecarLock::kFileLock);
  holdsChanged(-1);
  return ok;
}

// After a failed write inside a stream: SQLite may have given the whole transaction up. The
// writes it held are lost (the stream's flush says so); the next write starts a new one.
void FileHandle::noteLostStream() {
  // A refused statement, such as a duplicate key, normally leaves the transaction open, and the
  // earlier writes stay pending. Only autocommit being back on shows that SQLite rolled everything
  // back.
  if (!ownTxn_ || !sqlite3_get_autocommit(db_)) return;
  ownTxn_ = false;
  ++lost_;
  ++writes_;
}

bool FileHandle::readRow(long long pos, void* image, long long* ver) {
  StmtCache& c = stmts();
  sqlite3_stmt* s = c.get(
      stmtId(kSelectPos),
      [&] {
        return "SELECT " + codec_.selectList() + " FROM " + quoteIdent(schema()) + ".rec WHERE _pos=?1";
      },
      path_);
  if (!s) return false;
  StmtReset r{s};
  sqlite3_bind_int64(s, 1, pos);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return fail(Err::RecordNotFound, {}, path_);
  if (rc != SQLITE_ROW) return sqlFail(db(), rc, path_);
  // The select list puts the record number in column 0 and the version in column 1, so the fields
  // are decoded from column 2.
  if (!codec_.decode(s, 2, image)) return fail(Err::BadFile, "enregistrement illisible", path_);
  if (ver) *ver = sqlite3_column_int64(s, 1);
  return true;
}

bool FileHandle::insertRow(const void* image, long long& pos) {
  if (!beforeWrite()) return false;
  StmtCache& c = stmts();
  sqlite3_stmt* s = c.get(
      stmtId(kInsert),
      [&] {
        std::string t = "INSERT INTO " + quoteIdent(schema()) + ".rec(" + codec_.columnList() + ") VALUES(";
        // For three columns this gives VALUES(?1,?2,?3). The record number and the version are not
        // listed, so the table supplies them.
        for (int i = 0; i < codec_.columnCount(); ++i) t += (i ? ",?" : "?") + std::to_string(i + 1);
        return t + ")";
      },
      path_);
  if (!s) return false;
  StmtReset r{s};
  codec_.bind(s, 1, image);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) {
    sqlFail(db(), rc, path_);
    noteLostStream();
    return false;
  }
  pos = sqlite3_last_insert_rowid(db());
  ++writes_;
  return true;
}

// Raises the row's version in the same statement that writes the fields, so no other write can
// come between the two, and returns the new version through ver when it is asked for.
bool FileHandle::updateRow(long long pos, const void* image, long long* ver) {
  if (!beforeWrite()) return false;
  StmtCache& c = stmts();
  sqlite3_stmt* s = c.get(
      stmtId(kUpdate),
      [&] {
        std::string t = "UPDATE " + quoteIdent(schema()) + ".rec SET _ver=_ver+1";
        if (codec_.encrypted) {
          t += ",_data=?1";
        } else {
          int i = 1;
          // Parameters follow the order of the layout's fields. With three fields they take ?1 to
          // ?3 and the record number is bound to ?4; an encrypted row uses ?1 for its data and ?2
          // for the number.
          for (const auto& f : codec_.layout->fields)
            t += "," + quoteIdent(f.name) + "=?" + std::to_string(i++);
        }
        return t + " WHERE _pos=?" + std::to_string(codec_.columnCount() + 1) + " RETURNING _ver";
      },
      path_);
  if (!s) return false;
  StmtReset r{s};
  codec_.bind(s, 1, image);
  sqlite3_bind_int64(s, codec_.columnCount() + 1, pos);
  int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW) {
    if (ver) *ver = sqlite3_column_int64(s, 0);
    // RETURNING delivers the version as a row first. The second step runs the statement to its
    // end, and an error in completing it shows up here.
    rc = sqlite3_step(s);
  } else if (rc == SQLITE_DONE) {
    return fail(Err::RecordNotAvailable, "enregistrement supprimé entre-temps", path_);
  }
  if (rc != SQLITE_DONE) {
    sqlFail(db(), rc, path_);
    noteLostStream();
    return false;
  }
  ++writes_;
  return true;
}

bool FileHandle::deleteRow(long long pos) {
  if (!beforeWrite()) return false;
  StmtCache& c = stmts();
  sqlite3_stmt* s = c.get(
      stmtId(kDelete), [&] { return "DELETE FROM " + quoteIdent(schema()) + ".rec WHERE _pos=?1"; }, path_);
  if (!s) return false;
  StmtReset r{s};
  sqlite3_bind_int64(s, 1, pos);
  int rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) {
    sqlFail(db(), rc, path_);
    noteLostStream();
    return false;
  }
  ++writes_;
  // Deleting a missing row is not an SQL error, so the count of changed rows is what reveals that
  // another station had already deleted it.
  if (sqlite3_changes(db()) == 0)
    return fail(Err::RecordNotAvailable, "enregistrement supprimé entre-temps", path_);
  return true;
}

bool FileHandle::deleteAll() {
  if (!beforeWrite()) return false;
  StmtCache& c = stmts();
  // An emptied file is numbered from 1 again (the rebuilds of the work tables and of the rooms
  // rely on it). Emptying needs exclusive use, so no other station has the file open and none
  // can hold one of its records meanwhile.
  sqlite3_stmt* s = c.get(
      stmtId(kDeleteAll), [&] { return "DELETE FROM " + quoteIdent(schema()) + ".rec"; }, path_);
  if (!s) return false;
  StmtReset r{s};
  int rc = sqlite3_step(s);
  // Counted before the result is known, because the rows may be gone even if resetting the
  // sequence fails afterwards.
  ++writes_;
  // A file of the first format (numbers reused) has no sequence to reset.
  bool hasSequence = false;
  if (rc == SQLITE_DONE) {
    sqlite3_stmt* q = nullptr;
    const std::string look =
        "SELECT 1 FROM " + quoteIdent(schema()) + ".sqlite_master WHERE name = 'sqlite_sequence'";
    if (sqlite3_prepare_v2(db(), look.c_str(), -1, &q, nullptr) == SQLITE_OK)
      hasSequence = sqlite3_step(q) == SQLITE_ROW;
    sqlite3_finalize(q);
  }
  const std::string sequence = "DELETE FROM " + quoteIdent(schema()) + ".sqlite_sequence WHERE name = 'rec'";
  // The exec result is turned back into SQLITE_DONE on success, so the single test below covers
  // both the emptying and the reset.
  if (rc == SQLITE_DONE && hasSequence)
    rc = sqlite3_exec(db(), sequence.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? SQLITE_DONE
                                                                                      : sqlite3_errcode(db());
  if (rc != SQLITE_DONE) {
    sqlFail(db(), rc, path_);
    noteLostStream();
    return false;
  }
  return true;
}

bool FileHandle::count(long long& n) {
  StmtCache& c = stmts();
  sqlite3_stmt* s = c.get(
      stmtId(kCount), [&] { return "SELECT count(*) FROM " + quoteIdent(schema()) + ".rec"; }, path_);
  return oneNumber(s, n);
}

// The field number is part of the statement's identifier, so each field has its own cached query.
// The field needs a column of its own, which an encrypted table does not have. On an empty table
// max gives NULL, read as 0.
bool FileHandle::maxOf(int field, long long& v) {
  StmtCache& c = stmts();
  sqlite3_stmt* s = c.get(
      stmtId(kMax, field),
      [&] {
        return "SELECT max(" + quoteIdent(codec_.layout->fields[static_cast<size_t>(field)].name) +
               ") FROM " + quoteIdent(schema()) + ".rec";
      },
      path_);
  return oneNumber(s, v);
}

// A missing record is a normal answer: the result is true, exists is false and ver is left as it
// was. False is kept for a failed query.
bool FileHandle::currentVersion(long long pos, long long& ver, bool& exists) {
  StmtCache& c = stmts();
  sqlite3_stmt* s = c.get(
      stmtId(kSelectVer), [&] { return "SELECT _ver FROM " + quoteIdent(schema()) + ".rec WHERE _pos=?1"; },
      path_);
  if (!s) return false;
  StmtReset r{s};
  sqlite3_bind_int64(s, 1, pos);
  int rc = sqlite3_step(s);
  exists = rc == SQLITE_ROW;
  if (exists) ver = sqlite3_column_int64(s, 0);
  else if (rc != SQLITE_DONE) return sqlFail(db(), rc, path_);
  return true;
}

// Lists the numbers of the records whose given fields equal the given values, in key order. fields
// and values go in pairs: values[i] is bound to the parameter compared with fields[i].
bool FileHandle::findByKey(int key, const std::vector<int>& fields, const std::vector<KeyValue>& values,
                           std::vector<long long>& out) {
  out.clear();
  const RecordLayout& L = *codec_.layout;
  if (key < 0 || key >= static_cast<int>(L.keys.size())) return fail(Err::BadArgument, "clé inconnue", path_);
  std::string t =
      "SELECT _pos FROM " + quoteIdent(schema()) + ".rec INDEXED BY " + sql::indexName(L, key) + " WHERE ";
  std::string ex = sql::excludeEmpty(L, key);
  // An index that leaves out empty keys is a partial one, which SQLite uses only when the query
  // repeats its condition. Records with an empty key are therefore not found through it.
  if (!ex.empty()) t += ex;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i || !ex.empty()) t += " AND ";
    t += quoteIdent(L.fields[static_cast<size_t>(fields[i])].name) + "=?" + std::to_string(i + 1);
  }
  // With neither a condition nor a field, the "1" keeps the WHERE clause valid and selects every
  // row.
  if (fields.empty() && ex.empty()) t += "1";
  t += " ORDER BY ";
  for (const auto& p : L.keys[static_cast<size_t>(key)].parts)
    t += quoteIdent(L.fields[p.field].name) + (p.descending ? " DESC," : ",");
  // Equal keys come out by record number, which makes the order of duplicates definite. It also
  // closes the list after the last comma: a key on "-NUM_RESA" orders by NUM_RESA DESC, then _pos.
  t += "_pos";
  sqlite3_stmt* s = stmts().byText(t, path_);
  if (!s) return false;
  StmtReset r{s};
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i].text)
      sqlite3_bind_text(s, static_cast<int>(i + 1), values[i].s.data(), static_cast<int>(values[i].s.size()),
                        SQLITE_STATIC);
    else sqlite3_bind_int64(s, static_cast<int>(i + 1), values[i].i);
  }
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) out.push_back(sqlite3_column_int64(s, 0));
  if (rc != SQLITE_DONE) return sqlFail(db(), rc, path_);
  return true;
}

void FileHandle::enterFrame(FrameState* f, sqlite3* db, std::string schema) {
  frame_ = f;
  frameDb_ = db;
  frameSchema_ = std::move(schema);
  // A new cache is needed only for another connection; on the handle's own, stmts() goes on with
  // own_.
  if (db != db_) frameStmts_ = std::make_unique<StmtCache>(db);
}

void FileHandle::leaveFrame() {
  // The frame's statements are dropped while its connection is still the current one, since they
  // must be finalized before it can close.
  frameStmts_.reset();
  frame_ = nullptr;
  frameDb_ = nullptr;
  frameSchema_.clear();
  // The frame may have written, or had its writes undone, without this handle counting them, so
  // leaving it counts as a change in either case.
  ++writes_;
}

}  // namespace platform::tables::detail
