/*
 * Runs a change over the files of several tables as one SQLite transaction. The outermost
 * Transaction builds a FrameState, begins on a single connection and makes each file handle enter
 * the frame; a later Transaction over files of that frame finds it through its handles and becomes
 * a savepoint in it. Nested objects only move the shared depth, while the outermost one ends the
 * frame and makes the handles leave. Savepoints are named after the depth reached at their start,
 * so nested changes have to end in the reverse order of their start.
 */
#include "platform/tables/transaction.h"

#include <algorithm>

#include "platform/tables/file_registry.h"
#include "platform/tables/internal.h"

namespace platform::tables {

namespace detail {

// The handles are given a bare pointer to the frame, and begin() turns it back into a shared one
// for a nested change. This works only because the frame is created by make_shared.
struct FrameState : std::enable_shared_from_this<FrameState> {
  sqlite3* db = nullptr;
  bool ownsDb = false;
  std::vector<std::shared_ptr<FileHandle>> handles;
  int depth = 0;  // savepoints open inside
  bool open = false;

  ~FrameState() {
    if (open) end(false);
  }

  bool exec(const std::string& text) {
    int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return sqlFail(db, rc, handles.front()->path());
    return true;
  }

  // Commits (or rolls back) and lets the files go back to their own connections.
  bool end(bool commit) {
    bool ok = true;
    if (commit) {
      // Starting at SQLITE_BUSY makes the loop run at least once. The mask reduces an extended
      // code to its primary one: 517 & 0xff is 5, SQLITE_BUSY. A COMMIT refused as busy leaves the
      // transaction open, so it can be tried again.
      int rc = SQLITE_BUSY;
      for (int attempt = 0; attempt < 3 && (rc & 0xff) == SQLITE_BUSY; ++attempt)
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        sqlFail(db, rc, handles.front()->path(), "transaction annulée");
        ok = false;
      }
    }
    // A failed COMMIT may leave the transaction open, and a file's own connection lives on after
    // the frame. The result is ignored, since SQLite may already have rolled back by itself.
    if (!commit || !ok) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    for (auto& h : handles) {
      std::lock_guard g(h->mutex());
      h->leaveFrame();
    }
    if (ownsDb) sqlite3_close_v2(db);
    db = nullptr;
    open = false;
    holdsChanged(-1);
    return ok;
  }
};

}  // namespace detail

using core::Err;
using detail::fail;
using detail::FileHandle;
using detail::FrameState;

Transaction::Transaction(std::initializer_list<Table*> tables, int waitSeconds) {
  begin(std::vector<Table*>(tables), waitSeconds);
}

Transaction::Transaction(const std::vector<Table*>& tables, int waitSeconds) { begin(tables, waitSeconds); }

Transaction::~Transaction() {
  if (started_) rollback();
}

void Transaction::begin(const std::vector<Table*>& tables, int waitSeconds) {
  std::vector<std::shared_ptr<FileHandle>> handles;
  for (Table* t : tables) {
    if (!t) continue;
    FileHandle* h = t->fileHandle();
    if (!h) {
      // The declaration's label names the table, an alias apart from its primary.
      fail(Err::FileNotOpen, t->label(), t->fileName().empty() ? std::string(t->label()) : t->shownName());
      return;
    }
    // Tables sharing a file share its handle, which must count once: three tables over two files
    // give two handles, and the file is not attached twice.
    bool seen = std::any_of(handles.begin(), handles.end(), [&](const auto& x) { return x.get() == h; });
    if (seen) continue;
    std::lock_guard g(t->files().mutex());
    handles.push_back(t->files().find(h->path()));
  }
  if (handles.empty()) {
    fail(Err::BadArgument, "aucune table", {});
    return;
  }

  // Inside a change already running over the same files: a savepoint.
  FrameState* running = handles.front()->frame();
  bool allIn =
      std::all_of(handles.begin(), handles.end(), [&](const auto& h) { return h->frame() == running; });
  if (running) {
    if (!allIn) {
      fail(Err::TransactionFailed, "fichiers engagés dans une autre transaction", handles.front()->path());
      return;
    }
    frame_ = running->shared_from_this();
    // The first nested change gets depth 1 and savepoint s1, one inside it s2. The depth is taken
    // back when the savepoint cannot be made.
    depth_ = ++frame_->depth;
    if (!frame_->exec("SAVEPOINT s" + std::to_string(depth_))) {
      --frame_->depth;
      frame_.reset();
      return;
    }
    started_ = true;
    core::clearError();
    return;
  }
  for (const auto& h : handles) {
    if (h->frame()) {
      fail(Err::TransactionFailed, "fichiers engagés dans une autre transaction", h->path());
      return;
    }
  }
  // The first file is the connection's main database and the others are attached, 10 at most,
  // which is SQLite's default limit.
  if (handles.size() > 11) {
    fail(Err::BadArgument, "trop de fichiers dans une transaction", handles.front()->path());
    return;
  }
  // Buffered writes pending on these files go first.
  for (auto& h : handles) {
    std::lock_guard g(h->mutex());
    h->endRead();
    if (!h->commitStream()) return;
  }

  auto f = std::make_shared<FrameState>();
  f->handles = handles;
  const auto& opts = handles.front()->registry().options();
  int waitMs = waitSeconds < 0 ? 0 : waitSeconds * 1000;
  if (handles.size() == 1) {
    f->db = handles.front()->ownDb();
  } else {
    // SQLite usually hands back a connection even when opening fails: it carries the error message
    // and still has to be closed.
    int rc = sqlite3_open_v2(handles.front()->path().c_str(), &f->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
      detail::sqlFail(f->db, rc, handles.front()->path(), "ouverture de la transaction");
      sqlite3_close_v2(f->db);
      return;
    }
    f->ownsDb = true;
    detail::configureConnection(f->db, waitMs, opts.cacheKiB);
    for (size_t i = 1; i < handles.size(); ++i) {
      sqlite3_stmt* s = nullptr;
      // The path is bound, so quotes in it need no escaping. The names f1, f2 and so on must match
      // those given to enterFrame() below.
      std::string text = "ATTACH ?1 AS f" + std::to_string(i);
      rc = sqlite3_prepare_v2(f->db, text.c_str(), -1, &s, nullptr);
      if (rc == SQLITE_OK) {
        sqlite3_bind_text(s, 1, handles[i]->path().c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
      }
      sqlite3_finalize(s);
      if (rc != SQLITE_OK) {
        detail::sqlFail(f->db, rc, handles[i]->path(), "ouverture de la transaction");
        sqlite3_close_v2(f->db);
        f->db = nullptr;
        f->ownsDb = false;
        return;
      }
    }
  }
  // The caller's wait, 2 seconds giving 2000 ms, covers only the start; the configured timeout
  // then applies to the statements that follow. IMMEDIATE takes the write locks now, so a
  // competing writer is met here and not halfway through the change.
  sqlite3_busy_timeout(f->db, waitMs);
  int rc = sqlite3_exec(f->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(f->db, opts.busyTimeoutMs);
  if (rc != SQLITE_OK) {
    detail::sqlFail(f->db, rc, handles.front()->path(), "début de la transaction");
    if (f->ownsDb) sqlite3_close_v2(f->db);
    f->db = nullptr;
    f->ownsDb = false;
    return;
  }
  f->open = true;
  detail::holdsChanged(1);
  for (size_t i = 0; i < handles.size(); ++i) {
    std::lock_guard g(handles[i]->mutex());
    handles[i]->enterFrame(f.get(), f->db, f->ownsDb && i > 0 ? "f" + std::to_string(i) : "main");
  }
  frame_ = std::move(f);
  depth_ = 0;
  started_ = true;
  core::clearError();
}

void Transaction::finish() {
  started_ = false;
  frame_.reset();
}

bool Transaction::commit() {
  if (!started_) return fail(Err::TransactionFailed, "transaction non commencée", {});
  bool ok;
  // Releasing a savepoint only merges its changes into the enclosing change; they reach the files
  // for good when the outermost one commits.
  if (depth_ > 0) {
    ok = frame_->exec("RELEASE s" + std::to_string(depth_));
    --frame_->depth;
  } else {
    ok = frame_->end(true);
  }
  // Also runs after a failure, so that the destructor does not roll back a change that has already
  // ended.
  finish();
  if (ok) core::clearError();
  return ok;
}

void Transaction::rollback() {
  if (!started_) return;
  if (depth_ > 0) {
    std::string n = "s" + std::to_string(depth_);
    // ROLLBACK TO undoes the changes but keeps the savepoint on SQLite's stack; RELEASE then takes
    // it off.
    frame_->exec("ROLLBACK TO " + n);
    frame_->exec("RELEASE " + n);
    --frame_->depth;
    for (auto& h : frame_->handles) h->wrote();
  } else {
    frame_->end(false);
  }
  finish();
}

}  // namespace platform::tables
