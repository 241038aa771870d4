#pragma once
// Inside the table layer: the storage of one table file on SQLite. Not for use outside
// src/platform/tables.
//
// A table file is one SQLite database:
//   meta(k TEXT PRIMARY KEY, v)   magic, format, label, layout number, stored layout, keys' salt
//   rec(_pos INTEGER PRIMARY KEY, _ver INTEGER, <one column per field>)
//                                 _pos is the record's position (its stable record number),
//                                 _ver counts the writes of the row (change detection)
//   one index per key, "kNN_<key name>", partial when the key leaves out empty records.
// An encrypted table keeps rec(_pos, _ver, _data BLOB) where _data seals the whole record.

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/errors.h"
#include "platform/tables/declaration.h"
#include "platform/tables/table.h"

namespace platform::tables {
class FileRegistry;
class Transaction;
}  // namespace platform::tables

namespace platform::tables::detail {

using core::Err;

// ---------------------------------------------------------------------------------------------
// Errors

// Sets the thread's error from a SQLite result code and answers false.
bool sqlFail(sqlite3* db, int rc, std::string_view file, std::string_view what = {});
Err errFromSqlite(int rc);
bool fail(Err e, std::string_view detail, std::string_view file);
std::string quoteIdent(std::string_view name);

// ---------------------------------------------------------------------------------------------
// Owner key (libsodium): the key of encrypted tables and secret fields.

// A fixed-size secret kept in guarded memory, wiped when released.
class SecretBytes {
 public:
  explicit SecretBytes(size_t n);
  ~SecretBytes();
  SecretBytes(const SecretBytes&) = delete;
  SecretBytes& operator=(const SecretBytes&) = delete;
  unsigned char* data() { return p_; }
  const unsigned char* data() const { return p_; }
  size_t size() const { return n_; }

 private:
  unsigned char* p_;
  size_t n_;
};

constexpr size_t kKeyBytes = 32;
constexpr size_t kSaltBytes = 16;

struct KdfParams {
  unsigned long long ops = 0;
  size_t mem = 0;
  std::string text() const;  // "argon2id13 <ops> <mem>"
  static std::optional<KdfParams> parse(std::string_view s);
};
KdfParams kdfFor(int cost);  // FileRegistryOptions::kdfCost
void randomBytes(unsigned char* p, size_t n);
bool deriveKey(const SecretBytes& password, size_t passwordLen, const unsigned char* salt,
               const KdfParams& kdf, SecretBytes& out);
// nonce || ciphertext of `plain`, bound to `ad`.
std::string seal(const SecretBytes& key, std::string_view plain, std::string_view ad);
bool unseal(const SecretBytes& key, std::string_view sealed, std::string_view ad, std::string& plain);

// ---------------------------------------------------------------------------------------------
// Inter-process locks: OFD locks on a sidecar file "<table file>.lck". They belong to the open
// file description, so they die with the process and never touch SQLite's own locks.

class SidecarLock {
 public:
  enum Byte : int { kOpen = 0, kFileLock = 1, kSetup = 2 };
  SidecarLock() = default;
  ~SidecarLock();
  SidecarLock(const SidecarLock&) = delete;
  SidecarLock& operator=(const SidecarLock&) = delete;
  bool open(const std::string& tablePath);
  // For reading only: the lock file opened for reading, or no lock at all when it cannot be
  // (a read-only folder where no station ever made it: every lock call then succeeds).
  void openForReading(const std::string& tablePath);
  bool tryLock(Byte b, bool write);
  bool lockWait(Byte b, bool write, int timeoutMs);
  void unlock(Byte b);
  // After a failed tryLock/lockWait: whether another process holds the byte (contention), and
  // else the system's reason (an errno value: no lock support on that file system, ...).
  bool contended() const { return contended_; }
  int failure() const { return errno_; }

 private:
  int fd_ = -1;
  bool none_ = false;
  bool contended_ = false;
  int errno_ = 0;
};

// The lock call of SidecarLock (fcntl F_OFD_SETLK); replaced by tests to make it fail.
using OfdLockCall = int (*)(int fd, void* flock);
extern OfdLockCall ofdLockCall;

// Streams, framed changes and file locks open in this process (writeHoldsInProcess()).
void holdsChanged(int delta);

// ---------------------------------------------------------------------------------------------
// The layout as stored in a file: what conversion and checks work from.

struct StoredKey {
  std::string name;
  std::vector<KeyPart> parts;
  uint8_t attrs = 0;
};

struct Descriptor {
  std::vector<FieldDesc> fields;  // memberOffset/recordOffset as in the layout they came from
  std::vector<StoredKey> keys;
  std::string text() const;
  static std::optional<Descriptor> parse(std::string_view text);
  static Descriptor of(const RecordLayout& layout);
  bool sameStorage(const Descriptor& other) const;
};

// A layout over a buffer laid out by the field types alone, for a stored descriptor that no
// record struct declares (the older layout of a file being converted).
RecordLayout syntheticLayout(const Descriptor& d);

// ---------------------------------------------------------------------------------------------
// Rows: record buffers to and from SQLite columns.

struct Codec {
  const RecordLayout* layout = nullptr;
  bool encrypted = false;  // whole record sealed in _data
  const SecretBytes* key = nullptr;
  std::string label;  // the file's label, bound into every sealed value
  bool hasSecrets = false;

  // The select list "_pos,_ver,<columns>".
  std::string selectList() const;
  std::string columnList() const;  // the field columns (or _data)
  int columnCount() const;         // number of field columns (1 when encrypted)
  // Decodes columns starting at `col` into the buffer image; false (BadFile) when a value cannot
  // be read (a sealed value that does not open).
  bool decode(sqlite3_stmt* s, int col, void* image) const;
  // Binds the buffer's values to parameters first..first+columnCount()-1.
  void bind(sqlite3_stmt* s, int first, const void* image) const;
};

// ---------------------------------------------------------------------------------------------
// Key values as a walk keeps them.

struct KeyValue {
  bool text = false;
  long long i = 0;
  std::string s;
};

void keyValuesOf(const RecordLayout& L, int key, const void* image, std::vector<KeyValue>& out);
int compareKeyValues(const KeyValue& a, const KeyValue& b);  // padded for texts
// The collation of STRING columns: blank-padded, binary.
int paddedCompare(const void* a, int na, const void* b, int nb);

// ---------------------------------------------------------------------------------------------
// SQL text of a file's statements.

namespace sql {
std::string createRecords(const Codec& c, std::string_view table = "rec");
std::string createIndex(const RecordLayout& L, int key, std::string_view schema = {});
std::string indexName(const RecordLayout& L, int key);
std::string excludeEmpty(const RecordLayout& L, int key);  // "" when the key keeps empties
}  // namespace sql

// ---------------------------------------------------------------------------------------------
// Prepared statements of one connection, kept reset between uses.

class StmtCache {
 public:
  explicit StmtCache(sqlite3* db) : db_(db) {}
  ~StmtCache();
  StmtCache(const StmtCache&) = delete;
  StmtCache& operator=(const StmtCache&) = delete;
  sqlite3* db() const { return db_; }
  // The statement with this id, prepared from build() the first time; nullptr on error (the
  // thread's error is set).
  template <class F>
  sqlite3_stmt* get(uint32_t id, F&& build, std::string_view file) {
    auto it = map_.find(id);
    if (it != map_.end()) return it->second;
    return prepare(id, build(), file);
  }
  sqlite3_stmt* prepare(uint32_t id, const std::string& text, std::string_view file);
  // A statement kept by its text (rarely used statements such as the cascades' finds).
  sqlite3_stmt* byText(const std::string& text, std::string_view file);

 private:
  sqlite3* db_;
  std::unordered_map<uint32_t, sqlite3_stmt*> map_;
  std::unordered_map<std::string, sqlite3_stmt*> texts_;
};

// Resets a statement (and its bindings) when leaving a scope, so that no statement stays open.
struct StmtReset {
  sqlite3_stmt* s;
  ~StmtReset() {
    if (s) {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  }
};

// Statement ids.
enum StmtKind : uint32_t {
  kSelectPos = 1,
  kSelectVer,
  kInsert,
  kUpdate,
  kDelete,
  kDeleteAll,
  kCount,
  kMax,
  kDataVersion,
  kGet,
  kWalkStart,
  kWalkLevel,
  kBegin,
  kCommit,
  kRollback,
  kFind,
};
inline uint32_t stmtId(StmtKind k, int key = -1, int level = 0, int dir = 0, int incl = 0) {
  return static_cast<uint32_t>(k) | (static_cast<uint32_t>(key + 1) << 5) |
         (static_cast<uint32_t>(level) << 14) | (static_cast<uint32_t>(dir) << 20) |
         (static_cast<uint32_t>(incl) << 21);
}

// ---------------------------------------------------------------------------------------------
// One open table file of the process, shared by its declarations (a table and its aliases).

struct FrameState;

class FileHandle {
 public:
  FileHandle(FileRegistry& reg, std::string path);
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // First open of the file in this process.
  bool openFirst(const TableDecl& decl, Access access, bool convert, bool create, bool& creating);
  bool createAside(const TableDecl& decl, bool needKey);
  // A further declaration opening the same file.
  bool attach(const TableDecl& decl, Access access);
  void release(Access access);

  const std::string& path() const { return path_; }
  const std::string& label() const { return codec_.label; }
  const RecordLayout& layout() const { return *codec_.layout; }
  const Codec& codec() const { return codec_; }
  int layoutNumber() const { return layoutNumber_; }
  bool exclusive() const { return exclusiveUsers_ > 0; }
  std::recursive_mutex& mutex() { return mu_; }

  // The connection that reads and writes this file now: its own, or that of the framed change
  // it takes part in.
  sqlite3* db() const;
  sqlite3* ownDb() const { return db_; }
  const std::string& schema() const;
  StmtCache& stmts();
  FrameState* frame() const { return frame_; }
  bool inWriteTransaction() const;  // a stream or a frame holds the write lock

  // Counter of the writes made through this process; read-ahead rows are valid while it holds.
  uint64_t writes() const { return writes_; }
  void wrote() { ++writes_; }
  bool dataVersion(long long& v);

  // Buffered writing: a transaction from the first write to the flush.
  void addStreamer() { ++streamers_; }
  void removeStreamer() { --streamers_; }
  bool beforeWrite();  // starts the stream's transaction at its first write
  // Commits the stream's transaction when one is open. On failure the writes are rolled back and
  // counted lost, unless `keepPending` and SQLite kept the transaction (another station still
  // reading): they then stay pending for the next commit.
  bool commitStream(bool keepPending = false);
  bool ownTransactionOpen() const { return ownTxn_; }
  // Counts the times pending stream writes were lost (rolled back without being committed).
  uint64_t lostWrites() const { return lost_; }

  // The read transaction of a ReadScope: taken at the first read of the file inside a scope
  // (not while a stream or a framed change holds the file), ended before any write.
  bool beginRead();
  void endRead();
  bool inReadTransaction() const { return readTxn_; }
  // Changes at each start and end of a read transaction.
  uint64_t readSerial() const { return readSerial_; }
  // PRAGMA data_version, asked once per read transaction.
  bool readVersion(long long& v);

  // The whole-file lock of Table::lock(), counted for the process. The last unlock commits the
  // stream's pending writes first; false when that commit failed (the writes stay pending).
  bool lockFile(int waitMs);
  bool unlockFile();

  // Row operations on the current connection (image = a record buffer of the layout).
  bool readRow(long long pos, void* image, long long* ver);
  bool insertRow(const void* image, long long& pos);
  bool updateRow(long long pos, const void* image, long long* ver);
  bool deleteRow(long long pos);
  bool deleteAll();
  bool count(long long& n);
  bool maxOf(int field, long long& v);
  bool currentVersion(long long pos, long long& ver, bool& exists);
  // Positions of the records of `key` whose fields equal the values, in the key's order: found
  // through the key, so that records the key leaves out are never among them.
  bool findByKey(int key, const std::vector<int>& fields, const std::vector<KeyValue>& values,
                 std::vector<long long>& out);

  // Joining and leaving a framed change.
  void enterFrame(FrameState* f, sqlite3* db, std::string schema);
  void leaveFrame();

  FileRegistry& registry() { return reg_; }
  const std::string& messageFile() const { return path_; }
  int busyMs() const;

 private:
  bool oneNumber(sqlite3_stmt* s, long long& v);
  bool lockFailed(std::string_view contention, Err contentionError);
  void noteLostStream();
  bool createSchema(const TableDecl& decl, bool needKey);
  bool create_ = true;
  bool metaLoaded_ = false;
  std::unordered_map<std::string, std::string> meta_;
  bool loadAndCheck(const TableDecl& decl, Access access, bool convert);
  bool ensureKey(const std::string& salt, const KdfParams& kdf);
  bool convertFrom(const Descriptor& old, int oldLayout, bool oldEncrypted, const TableDecl& decl);
  bool keepSequence(long long highest);
  bool runSimple(std::string_view sqlText);
  bool metaGet(std::string_view k, std::string& v, bool& found);
  bool metaPut(std::string_view k, std::string_view v, bool blob = false);
  bool sameDeclaration(const TableDecl& decl) const;

  FileRegistry& reg_;
  std::string path_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<StmtCache> own_;
  SidecarLock lock_;
  std::recursive_mutex mu_;
  Codec codec_;
  std::unique_ptr<SecretBytes> key_;
  const RecordLayout& (*layoutFn_)() = nullptr;
  int layoutNumber_ = 0;
  int sharedUsers_ = 0;
  bool readOnly_ = false;
  int exclusiveUsers_ = 0;
  int fileLocks_ = 0;
  int streamers_ = 0;
  bool ownTxn_ = false;
  uint64_t lost_ = 0;
  bool readTxn_ = false;
  bool readDvKnown_ = false;
  long long readDv_ = 0;
  uint64_t readSerial_ = 0;
  uint64_t writes_ = 0;
  FrameState* frame_ = nullptr;
  sqlite3* frameDb_ = nullptr;
  std::string frameSchema_;
  std::unique_ptr<StmtCache> frameStmts_;
  std::string mainSchema_ = "main";
};

// Collation, busy wait and cache of a connection to table files.
void configureConnection(sqlite3* db, int busyMs, int cacheKiB);

// Derives (or takes from the registry's cache) the owner key for a salt; false with
// WrongPassword when no owner password is set.
bool ownerKey(FileRegistry& reg, const unsigned char* salt, const KdfParams& kdf, SecretBytes& out);

}  // namespace platform::tables::detail
