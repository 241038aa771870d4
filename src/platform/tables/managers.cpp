/*
 * Opens tables, numbers new records, and carries a change or deletion on to linked tables. The
 * first class counts opens per thread and closes the table when the counts of all threads reach
 * zero; the second links such managers and goes through them to open, close and fetch. update()
 * and remove() lead into framed(), which gathers the linked tables, opens those still closed,
 * starts a transaction and reads the old record before the cascade walks down. Failures travel as
 * false plus the thread's error state, so clean-up steps save and restore it. Relations must be
 * added before the first open, because open() and close() each work out the related set anew.
 */
#include "platform/tables/managers.h"

#include <algorithm>
#include <cstring>

#include "platform/tables/buffers.h"
#include "platform/tables/internal.h"
#include "platform/tables/report_once.h"
#include "platform/tables/transaction.h"

namespace platform::tables {

using core::Err;
using detail::fail;
using detail::KeyValue;

namespace {

// Keeps the thread's error across clean-up work that may set another one.
struct KeepError {
  // Copied at construction, so the object must be created after the failure and before the
  // clean-up; nothing is put back until restore() is called.
  Err code = core::errorCode();
  std::string detail = core::errorDetail();
  std::string file = core::errorFile();
  void restore() const { core::setError(code, detail, file); }
};

std::vector<char> imageFor(const RecordLayout& L) { return std::vector<char>(L.bufferSize + 8, 0); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TableFileManager

TableFileManager::TableFileManager(Table& table, ErrorSink* errors) : table_(table), errors_(errors) {}

// Worked out at each call because the file name can change between messages. The table's label is
// the last resort, when the declaration has no file name either.
std::string TableFileManager::name() const {
  if (!messageName_.empty()) return messageName_;
  if (!table_.fileName().empty()) return table_.shownName();
  const char* f = table_.decl().fileName;
  return f ? f : std::string(table_.label());
}

namespace {
thread_local ReportOncePerFile* reportScope = nullptr;
}  // namespace

// Only the outermost scope of a thread registers itself. A nested one leaves the pointer alone, so
// messages told inside it stay remembered until the outermost scope ends.
ReportOncePerFile::ReportOncePerFile() : outer_(reportScope) {
  if (!outer_) reportScope = this;
}

ReportOncePerFile::~ReportOncePerFile() {
  if (reportScope == this) reportScope = outer_;
}

// Outside a scope this is true each time. Inside one, emplace refuses a pair already present:
// message 1 for a file passes once, while message 3 for the same file still passes.
bool ReportOncePerFile::firstTime(int msgNo, const std::string& file) {
  return !reportScope || reportScope->told_.emplace(msgNo, file).second;
}

void TableFileManager::report(int msgNo) {
  if (!errors_) return;
  const std::string file = name();
  if (ReportOncePerFile::firstTime(msgNo, file)) errors_->fileError(msgNo, file);
}

// Walks users_ without locking, so the caller must hold mu_.
int TableFileManager::total() const {
  int n = 0;
  for (const auto& [id, u] : users_) n += u.count;
  return n;
}

int TableFileManager::opens() const {
  std::lock_guard g(mu_);
  auto it = users_.find(std::this_thread::get_id());
  return it == users_.end() ? 0 : it->second.count;
}

bool TableFileManager::openFile() {
  // Each attempt sets the thread's error anew, so the message describes the last one. Only an
  // access denied earns the second attempt.
  if (table_.open(Access::Shared, true)) return true;
  if (core::errorCode() == Err::AccessDenied && table_.open(Access::Shared, true)) return true;
  report(table_.lastOpenWasCreating() ? kMsgFileCreation : kMsgFileAccess);
  return false;
}

bool TableFileManager::open() {
  std::lock_guard g(mu_);
  // This creates the thread's entry even if the open then fails; it stays at count 0, which
  // close() ignores and total() adds as nothing.
  auto& u = users_[std::this_thread::get_id()];
  if (table_.isOpen()) {
    // The state is stored with the count before the increment. A second open saves (1, state) and
    // makes the count 2; the close that brings it back to 1 finds that pair and restores it. A
    // thread's first open has nothing of its own to save.
    if (u.count > 0) u.saved.emplace_back(u.count, table_.saveState());
    ++u.count;
    core::clearError();
    return true;
  }
  if (!openFile()) return false;
  ++u.count;
  return true;
}

void TableFileManager::close() {
  std::lock_guard g(mu_);
  auto it = users_.find(std::this_thread::get_id());
  // A close without a matching open does nothing, so it cannot use up another thread's count.
  if (it == users_.end() || it->second.count == 0) return;
  auto& u = it->second;
  --u.count;
  if (!u.saved.empty() && u.saved.back().first == u.count) {
    if (table_.isOpen()) table_.restoreState(*u.saved.back().second);
    u.saved.pop_back();
  }
  if (u.count == 0) users_.erase(it);
  // Must follow the decrement, since total() has to see this thread's new count.
  if (total() == 0) table_.close();
}

bool TableFileManager::ensureOpen() {
  // opens() releases mu_ before open() takes it again; holding the non-recursive mutex across both
  // calls would deadlock.
  if (opens() > 0 && table_.isOpen()) return true;
  return open();
}

bool TableFileManager::useCheck() {
  if (table_.isOpen()) return true;
  // The error is set before the report because the sink reads the thread's code and text.
  fail(Err::FileNotOpen, table_.label(), name());
  report(kMsgFileUsage);
  return false;
}

bool TableFileManager::fetch(int key) {
  if (!useCheck()) return false;
  if (table_.get(key)) return true;
  // Clearing the buffer may set another error, and the caller needs the one from the get.
  KeepError e;
  table_.clearBuffer();
  e.restore();
  return false;
}

// Puts the next number in the first field of the auto-numbered key: a highest value of 41 gives
// 42. The lock ends on return, before the record is added, so the number is not reserved and
// insert() must be ready for a duplicate. Needs autoKey_ to be a valid key index.
bool TableFileManager::number() {
  const auto& L = table_.layout();
  const auto& k = L.keys[static_cast<size_t>(autoKey_)];
  int field = k.parts.front().field;
  long long highest = 0;
  auto* h = table_.fileHandle();
  std::lock_guard g(h->mutex());
  if (!h->maxOf(field, highest)) return false;
  access::setInteger(table_.buffer(), L.fields[static_cast<size_t>(field)], highest + 1);
  return true;
}

bool TableFileManager::insert() {
  if (!useCheck()) return false;
  if (autoKey_ < 0) return table_.add();
  // Each round reads the highest number again, so a number taken meanwhile is passed over. Errors
  // other than a duplicate end the loop at once; after 100 rounds the last duplicate error is left
  // for the caller.
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!number()) return false;
    if (table_.add()) return true;
    if (core::errorCode() != Err::DuplicateKey) return false;
  }
  return false;
}

bool TableFileManager::reserveNumber() { return insert(); }

// Works on the table directly and leaves the per-thread counts alone, so earlier opens still match
// their later closes. On success the table is left open, even if it was closed before the call.
bool TableFileManager::emptyExclusive(bool stayExclusive) {
  bool wasOpen = table_.isOpen();
  table_.close();
  // Always returns false, so a failing path can return its result directly. The reopening must not
  // hide the error that caused the failure.
  auto backAsBefore = [&] {
    KeepError e;
    if (wasOpen) table_.open(Access::Shared, true);
    e.restore();
    return false;
  };
  if (!table_.open(Access::Exclusive, true)) return backAsBefore();
  if (!table_.empty()) {
    // The close comes first because the shared reopening needs the exclusive one gone; the error
    // is kept across it.
    KeepError e;
    table_.close();
    e.restore();
    return backAsBefore();
  }
  if (stayExclusive) return true;
  table_.close();
  return table_.open(Access::Shared, true);
}

// ---------------------------------------------------------------------------------------------
// TableRelationManager

void TableRelationManager::addRelation(TableRelationManager& child, RelationMode onUpdate,
                                       RelationMode onDelete, int childKey,
                                       std::vector<std::pair<int, int>> links) {
  Relation r;
  r.other = &child;
  r.parentSide = true;
  r.onUpdate = onUpdate;
  r.onDelete = onDelete;
  r.childKey = childKey;
  r.links = std::move(links);
  relations_.push_back(std::move(r));
}

void TableRelationManager::addRelation(TableRelationManager& child, const RelationDecl& d) {
  const auto& P = table().layout();
  const auto& C = child.table().layout();
  std::vector<std::pair<int, int>> links;
  for (const auto& l : d.links) links.emplace_back(P.fieldIndex(l.parentField), C.fieldIndex(l.childField));
  // A name missing from a layout is a mistake in the declarations, so the program stops here
  // instead of running with a bad index.
  for (const auto& l : links)
    if (l.first < 0 || l.second < 0) {
      std::fprintf(stderr, "hotel: relation %s -> %s names an unknown field\n", d.parent, d.child);
      std::abort();
    }
  int key = C.keyIndex(d.childKey);
  if (key < 0) {
    std::fprintf(stderr, "hotel: relation %s -> %s names an unknown key\n", d.parent, d.child);
    std::abort();
  }
  addRelation(child, d.onUpdate, d.onDelete, key, std::move(links));
}

void TableRelationManager::addRelationBack(TableRelationManager& parent) {
  Relation r;
  r.other = &parent;
  r.parentSide = false;
  relations_.push_back(std::move(r));
}

// A breadth-first walk in which the list is also the queue: the loop runs on as tables are
// appended. Both sides of a relation are followed, so parents are reached too, and skipping tables
// already listed ends cycles.
std::vector<TableRelationManager*> TableRelationManager::related() {
  std::vector<TableRelationManager*> out{this};
  for (size_t i = 0; i < out.size(); ++i)
    for (const auto& r : out[i]->relations_)
      if (std::find(out.begin(), out.end(), r.other) == out.end()) out.push_back(r.other);
  return out;
}

bool TableRelationManager::open() {
  auto all = related();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i]->files().open()) continue;
    KeepError e;
    // Closes in reverse order what this call opened: if the table at index 3 fails, 2, 1 and 0 are
    // closed. The failed one is left out because it was not counted.
    for (size_t j = i; j-- > 0;) all[j]->files().close();
    e.restore();
    return false;
  }
  core::clearError();
  return true;
}

void TableRelationManager::close() {
  auto all = related();
  for (size_t i = all.size(); i-- > 0;) all[i]->files().close();
}

// The link values are written into the other table's buffer, then fetched by that relation's key,
// so whatever that buffer held is lost even when no record is found. The first relation declared
// towards `other` is used.
bool TableRelationManager::lookup(TableRelationManager& other) {
  for (const auto& r : cascading()) {
    if (r.other != &other || !r.parentSide) continue;
    for (const auto& [pf, cf] : r.links)
      copyValue(table().buffer(), table().layout().fields[static_cast<size_t>(pf)], other.table().buffer(),
                other.table().layout().fields[static_cast<size_t>(cf)]);
    return other.files().fetch(r.childKey);
  }
  return fail(Err::BadArgument, "aucune relation entre ces tables", files_.name());
}

namespace {

// The values a child's link fields must hold to belong to a parent record, in the child's types.
void childValues(const RecordLayout& P, const void* parent, const RecordLayout& C,
                 const TableRelationManager::Relation& r, std::vector<int>& fields,
                 std::vector<KeyValue>& values) {
  // Copying through a blank child image lets copyValue convert each value to the child's field
  // type before it is read back as a key value.
  auto probe = imageFor(C);
  fields.clear();
  for (const auto& [pf, cf] : r.links) {
    copyValue(parent, P.fields[static_cast<size_t>(pf)], probe.data(), C.fields[static_cast<size_t>(cf)]);
    fields.push_back(cf);
  }
  values.clear();
  for (int f : fields) {
    const auto& fd = C.fields[static_cast<size_t>(f)];
    KeyValue v;
    if (fd.type == FieldType::String || fd.type == FieldType::Memo) {
      v.text = true;
      v.s.assign(access::getText(probe.data(), fd));
    } else if (fd.type == FieldType::Decimal) {
      // Takes the decimal's stored bytes as they are, without passing through getInteger.
      std::memcpy(&v.i, probe.data() + fd.memberOffset, sizeof v.i);
    } else {
      v.i = access::getInteger(probe.data(), fd);
    }
    values.push_back(std::move(v));
  }
}

// Both images are of the parent's layout. When no link field differs, the children still match and
// the update cascade skips the relation.
bool sameLinks(const RecordLayout& P, const void* a, const void* b, const TableRelationManager::Relation& r) {
  for (const auto& [pf, cf] : r.links) {
    const auto& f = P.fields[static_cast<size_t>(pf)];
    if (f.type == FieldType::String || f.type == FieldType::Memo) {
      if (core::comparePadded(access::getText(a, f), access::getText(b, f)) != 0) return false;
    } else if (access::getDecimal(a, f) != access::getDecimal(b, f)) {
      return false;
    }
  }
  return true;
}

void clearField(void* image, const FieldDesc& f) {
  if (f.type == FieldType::String || f.type == FieldType::Memo) access::setText(image, f, {});
  else access::setInteger(image, f, 0);
}

// The first call has depth 0, so levels 0 to 16 run and the next one fails; this ends a chain of
// records that leads back to itself.
constexpr int kMaxDepth = 16;

}  // namespace

// Restrict relations are gathered too, since their child must be open to be searched. A table
// already in `out` is not entered again, which ends cycles.
void TableRelationManager::collect(const TableRelationManager& parent, bool isUpdate,
                                   std::vector<TableRelationManager*>& out) const {
  for (const auto& r : parent.cascading()) {
    RelationMode m = isUpdate ? r.onUpdate : r.onDelete;
    if (!r.parentSide || m == RelationMode::None) continue;
    if (std::find(out.begin(), out.end(), r.other) != out.end()) continue;
    out.push_back(r.other);
    collect(*r.other, isUpdate, out);
  }
}

bool TableRelationManager::cascadeUpdate(const TableRelationManager& parent, const void* oldImage,
                                         const void* newImage, int depth) {
  if (depth > kMaxDepth) return fail(Err::TransactionFailed, "relations en boucle", files_.name());
  const auto& P = const_cast<TableRelationManager&>(parent).table().layout();
  std::vector<int> fields;
  std::vector<KeyValue> values;
  std::vector<long long> rows;
  for (const auto& r : parent.cascading()) {
    if (!r.parentSide || r.onUpdate == RelationMode::None) continue;
    if (sameLinks(P, oldImage, newImage, r)) continue;
    Table& child = r.other->table();
    const auto& C = child.layout();
    auto* ch = child.fileHandle();
    // Children are searched by the old values, as they have not been changed yet: when a parent
    // goes from 5 to 8, the rows holding 5 are found and then given 8.
    childValues(P, oldImage, C, r, fields, values);
    {
      std::lock_guard g(ch->mutex());
      if (!ch->findByKey(r.childKey, fields, values, rows)) return false;
    }
    if (r.onUpdate == RelationMode::Restrict) {
      if (!rows.empty())
        return fail(Err::TransactionFailed, "des enregistrements liés existent", r.other->files().name());
      continue;
    }
    auto before = imageFor(C), after = imageFor(C);
    // The positions were all gathered beforehand, so rewriting a key field cannot disturb the
    // search.
    for (long long pos : rows) {
      std::lock_guard g(ch->mutex());
      if (!ch->readRow(pos, before.data(), nullptr)) return false;
      std::memcpy(after.data(), before.data(), C.bufferSize);
      for (const auto& [pf, cf] : r.links) {
        const auto& cfd = C.fields[static_cast<size_t>(cf)];
        if (r.onUpdate == RelationMode::Cascade)
          copyValue(newImage, P.fields[static_cast<size_t>(pf)], after.data(), cfd);
        else clearField(after.data(), cfd);
      }
      if (!ch->updateRow(pos, after.data(), nullptr)) return false;
      // The child's old and new images now play the parent's part, so a grandchild linked by a
      // field that just changed follows, and one linked by an untouched field is skipped.
      if (!cascadeUpdate(*r.other, before.data(), after.data(), depth + 1)) return false;
    }
  }
  return true;
}

bool TableRelationManager::cascadeDelete(const TableRelationManager& parent, const void* image, int depth) {
  if (depth > kMaxDepth) return fail(Err::TransactionFailed, "relations en boucle", files_.name());
  const auto& P = const_cast<TableRelationManager&>(parent).table().layout();
  std::vector<int> fields;
  std::vector<KeyValue> values;
  std::vector<long long> rows;
  for (const auto& r : parent.cascading()) {
    if (!r.parentSide || r.onDelete == RelationMode::None) continue;
    Table& child = r.other->table();
    const auto& C = child.layout();
    auto* ch = child.fileHandle();
    childValues(P, image, C, r, fields, values);
    {
      std::lock_guard g(ch->mutex());
      if (!ch->findByKey(r.childKey, fields, values, rows)) return false;
    }
    // Restrict refuses as soon as one linked row exists. Relations run in declared order, so
    // earlier ones may already have written; the rollback in framed() undoes that.
    if (r.onDelete == RelationMode::Restrict) {
      if (!rows.empty())
        return fail(Err::TransactionFailed, "des enregistrements liés existent", r.other->files().name());
      continue;
    }
    auto row = imageFor(C);
    for (long long pos : rows) {
      std::lock_guard g(ch->mutex());
      if (!ch->readRow(pos, row.data(), nullptr)) return false;
      if (r.onDelete == RelationMode::Cascade) {
        // Goes down before deleting the row, so a refusal further down stops before this row is
        // touched.
        if (!cascadeDelete(*r.other, row.data(), depth + 1)) return false;
        if (!ch->deleteRow(pos)) return false;
      } else {
        // The row stays but its link fields are emptied. For its own children that is a change,
        // not a deletion, so the update cascade takes over.
        auto after = row;
        for (const auto& [pf, cf] : r.links) clearField(after.data(), C.fields[static_cast<size_t>(cf)]);
        if (!ch->updateRow(pos, after.data(), nullptr)) return false;
        if (!cascadeUpdate(*r.other, row.data(), after.data(), depth + 1)) return false;
      }
    }
  }
  return true;
}

bool TableRelationManager::update(bool watched) {
  Table& t = table();
  if (!files_.useCheck()) return false;
  // Position 0 means there is no current record to write.
  if (t.position() == 0) return fail(Err::RecordNotAvailable, {}, files_.name());
  if (watched && t.changedSinceRead()) return fail(Err::RecordChanged, {}, files_.name());
  return framed(true);
}

bool TableRelationManager::remove() {
  Table& t = table();
  if (!files_.useCheck()) return false;
  if (t.position() == 0) return fail(Err::RecordNotAvailable, {}, files_.name());
  return framed(false);
}

bool TableRelationManager::framed(bool isUpdate) {
  Table& t = table();
  std::vector<TableRelationManager*> children;
  collect(*this, isUpdate, children);
  // With no linked table concerned there is a single write, so no transaction is started.
  if (children.empty()) return isUpdate ? t.put() : t.remove();

  // Children not open yet are opened for the change and closed after it.
  std::vector<TableRelationManager*> opened;
  // Runs on each way out, early returns included. It is declared before the transaction and so
  // destroyed after it: the files stay open until the transaction object is gone.
  struct CloseAfter {
    std::vector<TableRelationManager*>& v;
    ~CloseAfter() {
      KeepError e;
      for (auto* m : v) m->files().close();
      e.restore();
    }
  } closeAfter{opened};
  std::vector<Table*> tables{&t};
  for (auto* c : children) {
    if (!c->table().isOpen()) {
      if (!c->files().open()) return false;
      opened.push_back(c);
    }
    tables.push_back(&c->table());
  }

  std::unique_ptr<Transaction> tx;
  if (useTransactions_) {
    tx = std::make_unique<Transaction>(tables, 2);
    if (!tx->started()) {
      if (files_.errors()) files_.errors()->fileError(kMsgTransactionCancelled, files_.name());
      return false;
    }
  }
  const auto& L = t.layout();
  // The old values must come from the file, because on an update the buffer already holds the new
  // ones.
  auto before = imageFor(L);
  bool ok;
  {
    auto* h = t.fileHandle();
    std::lock_guard g(h->mutex());
    ok = h->readRow(t.position(), before.data(), nullptr);
  }
  if (ok) {
    // An update writes the parent first, so a failed put leaves the children untouched. A deletion
    // takes the children first, so a Restrict refusal leaves the parent in place.
    if (isUpdate) ok = t.put() && cascadeUpdate(*this, before.data(), t.buffer(), 0);
    else ok = cascadeDelete(*this, before.data(), 0) && t.remove();
  }
  // With transactions switched off, the result is returned as it is and writes made before a
  // failure remain.
  if (!tx) return ok;
  if (!ok) {
    KeepError e;
    tx->rollback();
    e.restore();
    return false;
  }
  // The change counts as done only if the commit succeeds.
  return tx->commit();
}

}  // namespace platform::tables
