#pragma once
// The managers through which procedures reach their tables: one file manager and one relation
// manager per table declaration.
//
// The file manager opens and closes the table for the procedures (counted per thread, create when
// missing, conversion of an older layout, one more try after an access denied), fetches silently
// and numbers new records of an auto-numbered key. The relation manager opens a table together
// with every table related to it, and changes or deletes a record through the declared relations
// (cascades), each such change framed in one transaction over all the files it touches.
//
// Reporting. The managers report to the user only what the system has them report: a failed open
// (File Access Error / File Creation Error), a use before the open (File Usage Error) and a
// cascade whose transaction could not start (notice 21). They report through an ErrorSink that
// the program's error manager implements. Every other failure (a duplicate key, a record changed
// by another station, a failed write inside a cascade) only leaves the thread's error code and
// text set (platform/core/errors.h), for the caller to test or to show with its own message.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/tables/declaration.h"
#include "platform/tables/table.h"

namespace platform::tables {

// Numbers of the messages the managers report.
enum FileMsg : int {
  kMsgFileAccess = 1,    // "File Access Error": "File %File could not be opened.  Error: %ErrorText."
  kMsgFileCreation = 2,  // "File Creation Error": "Error: (%ErrorText) creating %File."
  kMsgFileUsage = 3,     // "File Usage Error": "Attempt to use file (%File) before it was opened"
  kMsgTransactionCancelled =
      21,  // "Transaction cancelled": "Error: (%ErrorText) attempting to frame the transaction on %File."
};

// What the managers report through. `file` is the table's name in messages ("%File"); the error
// code and text of the failure ("%ErrorCode", "%ErrorText") are the thread's when it is called.
struct ErrorSink {
  virtual ~ErrorSink() = default;
  virtual void fileError(int msgNo, std::string_view file) = 0;
};

class TableFileManager {
 public:
  explicit TableFileManager(Table& table, ErrorSink* errors = nullptr);
  TableFileManager(const TableFileManager&) = delete;
  TableFileManager& operator=(const TableFileManager&) = delete;

  Table& table() { return table_; }
  const Table& table() const { return table_; }
  void setErrors(ErrorSink* errors) { errors_ = errors; }
  ErrorSink* errors() const { return errors_; }

  // The name in messages: a fixed text ("CAISSEH"); left empty, the table's file-name variable
  // as it stands at the time of the message, or else the declaration's file name.
  void setMessageName(std::string name) { messageName_ = std::move(name); }
  std::string name() const;

  void setCreate(bool on) { table_.setCreateWhenMissing(on); }
  bool create() const { return table_.createWhenMissing(); }
  // Kept for the declarations; a lock left by a station that stopped dies with it, so the retry
  // after an access denied needs no recovery wait.
  void setLockRecover(int seconds) { lockRecover_ = seconds; }
  int lockRecover() const { return lockRecover_; }
  // The key whose first field numbers new records (highest + 1) on insert().
  void setAutoNumberKey(int key) { autoKey_ = key; }
  int autoNumberKey() const { return autoKey_; }

  // Opens the table for the calling thread. The file is opened at the first open; an open made
  // while a procedure further up the same thread uses the table saves its current record and
  // position, and the matching close() puts them back. The file closes at the last close of all
  // threads. A failure is reported (File Access Error / File Creation Error).
  bool open();
  void close();
  bool ensureOpen();  // open() when the calling thread has not opened the table
  int opens() const;  // the calling thread's count
  // True when the table is open; otherwise reports File Usage Error.
  bool useCheck();

  // Silent get by key: on failure the buffer is cleared (memos too) and the error code stays.
  bool fetch(int key);
  // Adds the buffer as a new record, numbered first when the table has an auto-numbered key
  // (another number is taken when a station took this one meanwhile).
  bool insert();
  // Adds the record with the next number at once (the number is kept from the start of an
  // insert): it becomes the current record, to be completed by a put or removed on cancel.
  bool reserveNumber();
  // The rebuild of a work table: exclusive re-open (with conversion), emptied, and opened
  // shared again unless `stayExclusive`. On failure the table stays as it was (open shared when
  // it was open) and the error code tells why: nothing may then be added to it.
  bool emptyExclusive(bool stayExclusive = false);

 private:
  struct ThreadUse {
    int count = 0;
    std::vector<std::pair<int, std::shared_ptr<TableState>>> saved;  // (count when saved, state)
  };
  bool openFile();
  bool number();
  int total() const;
  void report(int msgNo);

  Table& table_;
  ErrorSink* errors_;
  std::string messageName_;
  int lockRecover_ = 10;
  int autoKey_ = -1;
  mutable std::mutex mu_;
  std::map<std::thread::id, ThreadUse> users_;
};

class TableRelationManager {
 public:
  struct Relation {
    TableRelationManager* other = nullptr;
    bool parentSide = false;  // declared by this table (the parent, or the holder of a lookup)
    RelationMode onUpdate = RelationMode::None;
    RelationMode onDelete = RelationMode::None;
    int childKey = -1;                       // the other table's key that finds the linked records
    std::vector<std::pair<int, int>> links;  // (field of the parent, field of the child)
  };

  explicit TableRelationManager(TableFileManager& files) : files_(files) {}
  TableRelationManager(const TableRelationManager&) = delete;
  TableRelationManager& operator=(const TableRelationManager&) = delete;

  TableFileManager& files() { return files_; }
  Table& table() { return files_.table(); }

  // The table whose file an alias opens. An alias has no relations (none are declared for it,
  // and its primary's do not apply to it): a change or deletion through it cascades nowhere.
  void setAliasOf(TableRelationManager* primary) { aliasOf_ = primary; }
  TableRelationManager* aliasOf() const { return aliasOf_; }
  void setUseTransactions(bool on) { useTransactions_ = on; }

  // A relation declared by the parent (or by the table that holds a lookup's reference).
  void addRelation(TableRelationManager& child, RelationMode onUpdate, RelationMode onDelete, int childKey,
                   std::vector<std::pair<int, int>> links);
  // The same from a catalogue entry: field and key names resolved in the two layouts.
  void addRelation(TableRelationManager& child, const RelationDecl& decl);
  // The relation declared back by the child (or the looked-up table), naming the parent alone.
  void addRelationBack(TableRelationManager& parent);
  const std::vector<Relation>& relations() const { return relations_; }

  // This table and every table related to it, directly or through others, each opened through
  // its file manager; on a failure the tables opened so far are closed again.
  bool open();
  void close();
  void setQuickScan(bool) {}  // a read-ahead hint: walks read ahead in any case

  bool insert() { return files_.insert(); }
  // Rewrites the current record; the linked records of every relation that cascades on change
  // take the new values of the link fields (recursively). One transaction; when it cannot start,
  // nothing is written and notice 21 is reported. With `watched`, a record changed by another
  // station since it was read is not written (RecordChanged).
  bool update(bool watched = false);
  // Deletes the current record and, first, the linked records of every relation that cascades on
  // delete (recursively). One transaction, as update().
  bool remove();
  // Fetches the record of `other` that this table's buffer refers to through a declared relation.
  bool lookup(TableRelationManager& other);

 private:
  // An alias has no relations: what is changed or deleted through it touches its record alone.
  const std::vector<Relation>& cascading() const { return relations_; }
  std::vector<TableRelationManager*> related();
  bool framed(bool isUpdate);
  bool cascadeUpdate(const TableRelationManager& parent, const void* oldImage, const void* newImage,
                     int depth);
  bool cascadeDelete(const TableRelationManager& parent, const void* image, int depth);
  void collect(const TableRelationManager& parent, bool isUpdate,
               std::vector<TableRelationManager*>& out) const;

  TableFileManager& files_;
  TableRelationManager* aliasOf_ = nullptr;
  bool useTransactions_ = true;
  std::vector<Relation> relations_;
};

}  // namespace platform::tables
