#pragma once
// A table declaration at run time: its record buffer, its file and its position.
//
// Every operation sets the runtime's error code (platform/core/errors.h) and answers true on
// success, so that procedures test the error right after the operations the system tests.
//
// Reads and walks. get() takes the first record (in key order, ties by position) whose key
// fields equal the buffer's; set() places the walk on the buffer's key value: next() then reads
// the first record at or after it, previous() the last at or before it. A walk keeps the key value
// and the position of the record it last read and goes on from there, whatever the program did
// to that record meanwhile: a record changed to another key value, deleted, or left out of a key
// that leaves out empty records, is followed by the record that followed it. Equal key values
// are walked by position. A walk holds nothing open between calls (other stations are never
// blocked by it): it reads a few rows ahead, and those are dropped at any write of this process
// to the file and, after FileRegistryOptions::freshnessMs, when another station wrote.
//
// Positions are record numbers, stable for the life of a record and kept by conversion, and
// never given twice while the file holds records: a deleted record leaves a gap (even the
// highest one), so a record held elsewhere can never be mistaken for another. empty(), which
// needs exclusive use, numbers the file from 1 again.
//
// Writing. add() makes the new record the current one; put() rewrites the current record and
// remove() deletes it; both fail with RecordNotAvailable when there is no current record (after
// a failed read). A unique key that would be duplicated fails with DuplicateKey (40) and writes
// nothing. Between stream() and flush() the writes of the file are one transaction (the table
// and its aliases share it and read each other's writes); one failed write inside it fails alone.
//
// Opening. A table and its aliases share one open file in a process. Exclusive means no other
// process: an alias of the same process stays usable beside it. A file written under an older
// layout is converted on open (keeping its records and positions) when `convert` is on: the
// managers' opens and the exclusive re-open of a rebuild convert, the direct shared open does
// not (it refuses such a file with BadFile). A newer one is refused with NewerLayout, a file
// that is not a table (or of another table) with BadFile, an encrypted one without the right
// owner password with WrongPassword.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/tables/declaration.h"

namespace platform::tables {

class FileRegistry;  // the process's open files: one connection per file, shared by aliases (file_registry.h)
namespace detail {
class FileHandle;
}
struct TableState;

enum class Access : uint8_t {
  Shared,     // read and write, others may read and write (access code 66)
  Exclusive,  // read and write, no other process (access code 18)
  ReadOnly,   // reading only, others may read and write; works in a folder this user cannot write
};

class Table {
 public:
  Table(const TableDecl& decl, void* buffer, FileRegistry& files);
  virtual ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const TableDecl& decl() const;
  const RecordLayout& layout() const;
  std::string_view label() const;
  std::string_view prefix() const;

  // The file-name variable (Windows style: "C:\HOTEL\RESA.tps"); set before the first open.
  // Left empty, the declaration's file name is used (resolved against the registry's folder).
  void setFileName(std::string name);
  const std::string& fileName() const;
  // The path on this machine of the open file (empty while closed).
  const std::string& path() const;
  // The name for messages: a name with folders as the path it reaches on this machine (never
  // "/data\RESA.tps"), a bare name as it is.
  std::string shownName() const;
  FileRegistry& files() const;

  void* buffer();
  const void* buffer() const;
  void clearBuffer();

  // Opens the file, creating it when missing (unless the declaration says not to) and
  // converting a file of an older layout when `convert` is on. Without it, the shared open
  // converts nothing and the exclusive one converts (the rebuild's re-open).
  bool open(Access access = Access::Shared) { return open(access, access == Access::Exclusive); }
  bool open(Access access, bool convert);
  // Flushes (the error is left set when that fails), releases this declaration's locks.
  void close();
  bool isOpen() const;
  bool isExclusive() const;            // opened with Access::Exclusive
  bool lastOpenWasCreating() const;    // the last open made (or tried to make) a new file
  void setCreateWhenMissing(bool on);  // default: the declaration's
  bool createWhenMissing() const;

  int key(std::string_view name) const;  // index of a key by name ("KeyNUM_RESA"), -1 if none

  bool get(int key);                // the first record whose key fields equal the buffer's
  bool set(int key);                // position on the buffer's key value; next()/previous() read on
  bool setStart(int key);           // before the first record in key order (-1: stored order)
  bool setEnd(int key);             // after the last record in key order (-1: stored order)
  bool setPosition(long long pos);  // stored order, next() reading from that record number on
  bool next();
  bool previous();
  long long position() const;       // record number of the current record, 0 when none
  bool getPosition(long long pos);  // the record with that number; a walk goes on from it
  bool add();                       // the buffer as a new record; it becomes the current record
  bool put();                       // rewrites the current record with the buffer
  bool remove();                    // deletes the current record
  bool empty();  // removes every record (only while this process holds the file exclusively)
  long long records();

  void stream();  // buffered writing until flush(): one transaction
  // False when the writes could not be committed (they are then lost: Busy), and when writes of
  // this stream were lost earlier (a failed commit that rolled them back).
  bool flush();
  // Whole-file advisory lock among the stations that lock; FileLocked (32) when another station
  // still holds it after the wait, another error when the lock itself failed (no lock support).
  // unlock() first commits what the stream wrote under the lock and then releases it; when that
  // commit fails (Busy: another station still reading) it answers false and the writes stay
  // pending, for the stream's flush() to commit.
  bool lock(int waitSeconds);
  bool unlock();

  // Conditions the walks of this declaration (next, previous) test in the file itself, so that
  // the records failing one of them are passed over without being read: a field of a number
  // type (dates and times included; a DECIMAL as stored, scaled by its places) against a
  // number, or in (not in) a set of numbers. get(), getPosition() and the other declarations
  // are not touched. False, with nothing changed, for a text or memo field or an unknown one.
  // Cleared by an empty list.
  struct WalkCondition {
    enum class Op : uint8_t { Eq, Ne, Lt, Le, Gt, Ge, In, NotIn };
    int field;  // index in the layout's fields
    Op op;
    long long value;                  // Eq .. Ge
    std::vector<long long> values{};  // In, NotIn: the set (an empty one: no record is in it)
    static WalkCondition in(int field, std::vector<long long> set) {
      return {field, Op::In, 0, std::move(set)};
    }
    static WalkCondition notIn(int field, std::vector<long long> set) {
      return {field, Op::NotIn, 0, std::move(set)};
    }
  };
  bool setWalkConditions(std::vector<WalkCondition> conditions);

  // The current record was changed or deleted by another declaration or station since it was read.
  bool changedSinceRead();

  // The buffer and the walk as they stand, to put back later (the managers' nested opens).
  std::shared_ptr<TableState> saveState() const;
  void restoreState(const TableState& s);

  // For the table layer itself (managers, framed changes).
  detail::FileHandle* fileHandle() const;

 protected:
  struct Impl;
  std::unique_ptr<Impl> impl_;

 private:
  bool closeFile();
};

// Walk conditions set on a declaration for one reading, cleared when the scope ends.
class ScopedWalkConditions {
 public:
  ScopedWalkConditions(Table& table, std::vector<Table::WalkCondition> conditions) : t_(table) {
    t_.setWalkConditions(std::move(conditions));
  }
  ~ScopedWalkConditions() { t_.setWalkConditions({}); }
  ScopedWalkConditions(const ScopedWalkConditions&) = delete;
  ScopedWalkConditions& operator=(const ScopedWalkConditions&) = delete;

 private:
  Table& t_;
};

// A declaration with its typed buffer and its record's key identifiers:
// `RESA.rec.NUM_RESA = 5; RESA.get(RESA.KeyNUM_RESA);`. A key of another record does not compile.
template <class Rec>
class TableOf : public Table, public Rec::Keys {
 public:
  using Key = typename Rec::Keys::Key;
  TableOf(const TableDecl& decl, FileRegistry& files) : Table(decl, &rec, files) {}

  using Table::get;
  using Table::set;
  using Table::setEnd;
  using Table::setStart;
  template <class E>
  requires RecordKey<E> &&(!std::is_same_v<E, Key>)bool get(E) = delete;
  template <class E>
  requires RecordKey<E> &&(!std::is_same_v<E, Key>)bool set(E) = delete;
  template <class E>
  requires RecordKey<E> &&(!std::is_same_v<E, Key>)bool setStart(E) = delete;
  template <class E>
  requires RecordKey<E> &&(!std::is_same_v<E, Key>)bool setEnd(E) = delete;

  Rec rec{};
  Rec* operator->() { return &rec; }
  const Rec* operator->() const { return &rec; }
};

}  // namespace platform::tables
