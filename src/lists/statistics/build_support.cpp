/*
 * Decides which stays take a room, saves and restores table buffers by scope, and carries a
 * build's rewrite from file locks to commit. ReplaceFrame locks its tables one by one, then opens
 * one transaction over them; a failure, or destruction without a commit, goes through release().
 * walkFailed() and tableError() read the last platform error, so they belong right after the
 * operation they judge.
 */
#include "lists/statistics/build_support.h"

#include "platform/core/errors.h"

namespace lists::statistics {

using platform::core::Err;
using platform::core::errorCode;
using platform::core::errorText;
using platform::tables::Table;

// Without a room number a stay still counts, unless a RESA3 row names it as principal: stay 120 in
// room 0 stops counting once a member carries NUM_RESA_PRINCIPALE 120.
bool holdsRoom(data::Tables& t, const data::ResaRecord& stay) {
  if (stay.NUM_CLIENT == kCounterClient) return false;
  if (stay.NUM_CHAMBRE != 0 || stay.NUM_RESA == 0) return true;
  auto& r3 = t.RESA3;
  r3.clearBuffer();
  r3.rec.NUM_RESA_PRINCIPALE = stay.NUM_RESA;
  return !r3.get(r3.KeyNUM_RESA_PRINCIPALE);
}

struct KeptBuffers::Kept {
  Table* table;
  std::shared_ptr<platform::tables::TableState> state;
};

KeptBuffers::KeptBuffers(std::initializer_list<Table*> tables) {
  for (Table* t : tables) kept_.push_back({t, t->saveState()});
}

KeptBuffers::~KeptBuffers() {
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) it->table->restoreState(*it->state);
}

ReplaceFrame::ReplaceFrame(std::vector<Table*> tables) : tables_(std::move(tables)) {}

ReplaceFrame::~ReplaceFrame() { release(); }

bool ReplaceFrame::begin(std::string& error) {
  for (Table* t : tables_) {
    if (!t->lock(kLockWait)) {
      error = errorCode() == Err::FileLocked
                  ? "le fichier " + t->fileName() + " est en cours d'écriture sur un autre poste"
                  : errorText();
      release();
      return false;
    }
    locked_.push_back(t);
  }
  tx_.emplace(tables_, kLockWait);
  if (!tx_->started()) {
    error = errorText();
    release();
    return false;
  }
  return true;
}

bool ReplaceFrame::commit(std::string& error) {
  const bool ok = tx_ && tx_->commit();
  if (!ok) error = errorText();
  // Dropped first, so that release() only unlocks and does not roll back what was just committed.
  tx_.reset();
  release();
  return ok;
}

// Rolls back before unlocking, so that no other station gets the files while uncommitted rows are
// in them. Both members end empty, which makes a second call harmless.
void ReplaceFrame::release() {
  if (tx_) tx_->rollback();
  tx_.reset();
  for (auto it = locked_.rbegin(); it != locked_.rend(); ++it) (*it)->unlock();
  locked_.clear();
}

BuildAnswer refused(std::string_view what, std::string_view reason) {
  BuildAnswer a;
  a.message = std::string(what) + " : " + std::string(reason);
  return a;
}

std::string tooLarge(std::string_view figure, std::string_view of) {
  std::string s = std::string(figure);
  if (!of.empty()) s += " de « " + std::string(of) + " »";
  return s + " dépasse la capacité de son champ";
}

bool walkFailed() {
  const Err e = errorCode();
  return e != Err::None && e != Err::RecordNotAvailable && e != Err::RecordNotFound;
}

std::string tableError(const Table& t) { return t.fileName() + " : " + errorText(); }

}  // namespace lists::statistics
