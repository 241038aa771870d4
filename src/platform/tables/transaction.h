#pragma once
// A framed change over several tables: one SQLite transaction over every file the tables live
// in, so that a crash (even a killed process) leaves all of the change or none of it.
//
//   Transaction tx({&FACTURES, &LG_FACT, &REGLEMENTS});
//   if (!tx.started()) { ... errorCode() tells why: another station holds a write lock ... }
//   ... ordinary table operations on those tables (and their aliases) ...
//   if (!ok) tx.rollback(); else if (!tx.commit()) { ... }
//
// While it runs, every declaration of those files in this process reads and writes through
// the transaction (an alias sees what its primary wrote). Several files are attached to one
// dedicated connection in rollback-journal mode, whose commit is atomic over all of them; at most
// 11 files take part. The write locks are asked for at the start, with a wait of `waitSeconds`;
// buffered writes pending on those files are flushed first. A framed change started over files
// that all take part in the running one nests inside it (a savepoint); over other files
// that already take part in another change, it does not start.

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/tables/table.h"

namespace platform::tables {

namespace detail {
struct FrameState;
}

class Transaction {
 public:
  Transaction(std::initializer_list<Table*> tables, int waitSeconds = 2);
  explicit Transaction(const std::vector<Table*>& tables, int waitSeconds = 2);
  ~Transaction();  // rolls back when neither commit() nor rollback() was called
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool started() const { return started_; }
  bool commit();  // false when the change could not be committed: it is then rolled back
  void rollback();

 private:
  void begin(const std::vector<Table*>& tables, int waitSeconds);
  void finish();

  std::shared_ptr<detail::FrameState> frame_;
  int depth_ = 0;  // 0: outermost; n: savepoint n
  bool started_ = false;
};

}  // namespace platform::tables
