#pragma once
// A table declaration at run time: its record buffer, its file and its position.
//
// Every operation sets the runtime's error code (platform/core/errors.h) and answers true on
// success, so that procedures test the error right after the operations the system tests.

#include <memory>
#include <string>
#include <string_view>

#include "platform/tables/declaration.h"

namespace platform::tables {

class FileRegistry;  // the process's open files: one connection per file, shared by aliases

enum class Access : uint8_t {
  Shared,     // read and write, others may read and write (access code 66)
  Exclusive,  // read and write, no other process (access code 18)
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
  void setFileName(std::string name);
  const std::string& fileName() const;

  void* buffer();
  const void* buffer() const;
  void clearBuffer();

  // Opens the file, creating it when missing (unless the declaration says not to) and
  // converting a file of an older layout when `convert` is on.
  bool open(Access access = Access::Shared, bool convert = true);
  void close();
  bool isOpen() const;

  int key(std::string_view name) const;  // index of a key by name ("KeyNUM_RESA"), -1 if none

  bool get(int key);        // the first record whose key fields equal the buffer's
  bool set(int key);        // position on the buffer's key value; next()/previous() read on
  bool setStart(int key);   // before the first record in key order (-1: stored order)
  bool setEnd(int key);     // after the last record in key order (-1: stored order)
  bool next();
  bool previous();
  long long position() const;       // record number of the current record, 0 when none
  bool getPosition(long long pos);  // the record with that number, in stored order
  bool add();     // the buffer as a new record; it becomes the current record
  bool put();     // rewrites the current record with the buffer
  bool remove();  // deletes the current record
  bool empty();   // removes every record (only while this process holds the file exclusively)
  long long records();

  void stream();  // buffered writing until flush(): one transaction
  void flush();
  bool lock(int waitSeconds);  // whole-file advisory lock; FileLocked (32) while another has it
  void unlock();

 protected:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A declaration with its typed buffer: `RESA.rec.NUM_RESA = 5; RESA.get(RESA.key("KeyNUM_RESA"));`
template <class Rec>
class TableOf : public Table {
 public:
  TableOf(const TableDecl& decl, FileRegistry& files) : Table(decl, &rec, files) {}
  Rec rec{};
  Rec* operator->() { return &rec; }
};

}  // namespace platform::tables
