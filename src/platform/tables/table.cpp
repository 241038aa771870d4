// A table declaration at run time: buffer, current record, walk and read-ahead.

#include "platform/tables/table.h"

#include <cstring>
#include <iterator>
#include <string>

#include "platform/tables/file_registry.h"
#include "platform/tables/internal.h"

namespace platform::tables {

using core::Err;
using detail::fail;
using detail::FileHandle;
using detail::KeyValue;
using detail::StmtReset;

namespace {
// Start and End stand outside the records. Value stands at a key or position, and a record found
// exactly there is read. Record stands on one already read, so the walk goes strictly beyond it.
enum class Anchor : uint8_t { Start, End, Value, Record };
constexpr int kForward = 0, kBackward = 1;
// Numbered parameters share one space in a walk query: ?1 onward for the anchor, ?90 for LIMIT,
// ?91 onward for the conditions. A key of n parts uses up to ?n+1, which has to stay below 90.
constexpr int kLimitParam = 90;
// Small first reads keep a lookup of a few records cheap, while long walks soon reach larger
// batches.
constexpr int kBatch[] = {8, 16, 64, 256};
constexpr int kLastBatch = static_cast<int>(std::size(kBatch)) - 1;
bool isSet(Table::WalkCondition::Op op) {
  return op == Table::WalkCondition::Op::In || op == Table::WalkCondition::Op::NotIn;
}
}  // namespace

// What a caller needs to come back to a place later. The rows read ahead are left out, so
// restoring costs one new read.
struct TableState {
  std::vector<char> buffer;
  long long cur = 0, curVer = 0;
  int wkey = -1;
  Anchor anchor = Anchor::Start;
  std::vector<KeyValue> avals;
  long long apos = 0;
};

namespace {
// A name with folders as the path it reaches on this machine; a bare name as it is.
std::string shownPath(const FileRegistry& reg, const std::string& name) {
  if (name.find_first_of("\\/") == std::string::npos) return name;
  return reg.resolve(name);
}
}  // namespace

struct Table::Impl {
  Impl(const TableDecl& d, void* b, FileRegistry& r)
      : decl(d), L(d.layout()), buf(b), reg(r), create(d.createWhenMissing) {}

  // The declaration, its layout, the buffer and the registry are borrowed, not owned, and must
  // outlive the table.
  const TableDecl& decl;
  const RecordLayout& L;
  void* buf;
  FileRegistry& reg;
  std::string fileName, path;
  std::shared_ptr<FileHandle> h;
  Access access = Access::Shared;
  bool creating = false;
  bool create;

  // Current record.
  long long cur = 0, curVer = 0;
  // Walk: the order, and where it stands.
  int wkey = -1;
  Anchor anchor = Anchor::Start;
  std::vector<KeyValue> avals;
  long long apos = 0;
  int lazy = -1;  // the anchor is row `lazy` of the read-ahead (its values not yet taken)
  // Read-ahead.
  std::vector<char> img;
  // Row i of the read-ahead is spread over three arrays: its record image at img + i * bs(), its
  // position in bpos[i] and its version in bver[i].
  std::vector<long long> bpos, bver;
  // bnext is the next row to hand out. bdir is the direction the rows were read in; -1 matches
  // neither direction and so means no usable rows.
  int bcount = 0, bnext = 0, bdir = -1;
  bool bend = false;
  uint64_t bwrites = 0;
  long long bdv = 0;
  uint64_t bread = 0;  // the read transaction the rows were read in (0: none)
  std::chrono::steady_clock::time_point bchecked;
  int growth = 0;
  std::vector<char> tmp;
  // Key values for get, apart from `avals`, so that a lookup that finds nothing leaves the walk's
  // place as it was.
  std::vector<KeyValue> scratch;
  bool streaming = false;
  uint64_t lostSeen = 0;  // the file's count of lost writes when this stream began
  int locks = 0;
  std::vector<Table::WalkCondition> wconds;  // tested by the walk queries
  std::vector<std::string> wsets;            // the sets of In / NotIn as JSON arrays, by condition

  size_t bs() const { return L.bufferSize; }
  const std::string& file() const { return path.empty() ? fileName : path; }

  bool needOpen() const {
    if (h) return true;
    return fail(Err::FileNotOpen, decl.label, fileName.empty() ? std::string(decl.label) : shownPath(reg, fileName));
  }
  bool validKey(int key) const {
    // -1 is valid and means the order of record positions. get needs a real key and refuses it on
    // its own.
    if (key >= -1 && key < static_cast<int>(L.keys.size())) return true;
    return fail(Err::BadArgument, "clé inconnue", file());
  }
  void dropBatch() {
    // Must come first: the anchor may still be just a row number in the read-ahead, and forgetting
    // the rows before its key values are taken would lose the walk's place.
    materialize();
    bcount = bnext = 0;
    bdir = -1;
    bend = false;
  }
  // Turns a lazy anchor into real key values and a position. A plain walk forward seldom needs
  // them, so serve puts the work off until the rows are to be replaced or the state is saved.
  void materialize() {
    if (lazy < 0) return;
    detail::keyValuesOf(L, wkey, img.data() + static_cast<size_t>(lazy) * bs(), avals);
    apos = bpos[static_cast<size_t>(lazy)];
    lazy = -1;
  }
  // The old anchor is about to be replaced, so lazy is cleared first to spare dropBatch the work
  // of taking its values. cur becomes 0: put and remove are refused until a record is current
  // again.
  void placeWalk(int key, Anchor a) {
    lazy = -1;
    dropBatch();
    wkey = key;
    anchor = a;
    growth = 0;
    cur = 0;
  }
  // After a read outside the walk (get, getPosition): the walk goes on from that record.
  void anchorOn(const void* image, long long pos) {
    lazy = -1;
    dropBatch();
    // The key of the walk stays the same even when the record was found through another key, so
    // next() goes on from this record in the walk's own order.
    detail::keyValuesOf(L, wkey, image, avals);
    apos = pos;
    anchor = Anchor::Record;
    growth = 0;
  }

  bool batchValid() {
    // A change in the handle's write count voids the rows at once. It is tested before the time
    // limit below, so this program's own writes do not wait for it.
    if (bwrites != h->writes()) return false;
    if (h->inWriteTransaction()) return true;
    if (h->inReadTransaction()) {
      // Rows of this read transaction hold; older ones are checked once against it.
      if (bread == h->readSerial()) return true;
      long long v = 0;
      if (!h->readVersion(v) || v != bdv) return false;
      bread = h->readSerial();
      return true;
    }
    auto now = std::chrono::steady_clock::now();
    // Within this time of the last check the rows are served without asking the file. With 200 ms,
    // for instance, a change by another program may stay unseen for up to that long; larger values
    // cost less and show older data.
    if (now - bchecked < std::chrono::milliseconds(reg.options().freshnessMs)) return true;
    long long v = 0;
    if (!h->dataVersion(v) || v != bdv) return false;
    bchecked = now;
    return true;
  }

  // A part is DESC when exactly one of "descending key" and "backward walk" holds. For A ascending
  // and B descending, forward gives A, B DESC and backward gives A DESC, B.
  std::string orderBy(int dir) const {
    std::string o = " ORDER BY ";
    bool back = dir == kBackward;
    if (wkey >= 0) {
      const auto& k = L.keys[static_cast<size_t>(wkey)];
      for (const auto& p : k.parts)
        o += detail::quoteIdent(L.fields[p.field].name) + ((p.descending != back) ? " DESC," : ",");
      // A unique key leaves no ties, so the position is not needed to settle the order; pop_back
      // takes off the comma left by the last part. Other keys end with _pos, which runLevel's
      // position test relies on.
      if (k.unique()) {
        o.pop_back();
        return o;
      }
    }
    return o + (back ? "_pos DESC" : "_pos");
  }

  // One query of a walk. level -1: from the start; 0..n-1: equal on the first `level` components
  // and beyond the anchor on component `level` (at or beyond with `incl`); n: equal on all and
  // beyond the anchor's position.
  std::string walkSql(int dir, int level, bool incl) const {
    const auto& codec = h->codec();
    std::string t = "SELECT " + codec.selectList() + " FROM " + detail::quoteIdent(h->schema()) + ".rec";
    std::vector<std::string> conds;
    bool back = dir == kBackward;
    if (wkey >= 0) {
      t += " INDEXED BY " + detail::sql::indexName(L, wkey);
      // The index may be partial, and INDEXED BY makes the preparation fail when SQLite cannot use
      // it. Repeating the index's own condition lets SQLite see that it applies.
      std::string ex = detail::sql::excludeEmpty(L, wkey);
      if (!ex.empty()) conds.push_back(ex);
      const auto& k = L.keys[static_cast<size_t>(wkey)];
      int n = static_cast<int>(k.parts.size());
      for (int i = 0; i < level && i < n; ++i)
        conds.push_back(detail::quoteIdent(L.fields[k.parts[static_cast<size_t>(i)].field].name) + " = ?" +
                        std::to_string(i + 1));
      // For key (A, B) standing at (1, 2), forward: level 2 asks A = 1, B = 2 and a greater _pos;
      // level 1 asks A = 1 and B > 2; level 0 asks A > 1. Together they cover what follows,
      // without overlap.
      if (level >= 0 && level < n) {
        const auto& p = k.parts[static_cast<size_t>(level)];
        // An ascending part walked forward, or a descending one walked backward, goes toward
        // greater values; the two other cases go toward smaller ones.
        bool greater = p.descending == back;
        std::string op = greater ? ">" : "<";
        if (incl) op += "=";
        conds.push_back(detail::quoteIdent(L.fields[p.field].name) + " " + op + " ?" +
                        std::to_string(level + 1));
      } else if (level == n) {
        conds.push_back(std::string("_pos ") + (back ? "<" : ">") + " ?" + std::to_string(n + 1));
      }
    } else if (level >= 0) {
      conds.push_back(std::string("_pos ") + (back ? "<" : ">") + (incl ? "=" : "") + " ?1");
    }
    // A set is one bound JSON array, read by SQLite's json_each: the statement's text does not
    // depend on the set, however large.
    static constexpr const char* kOps[] = {" = ",
                                           " <> ",
                                           " < ",
                                           " <= ",
                                           " > ",
                                           " >= ",
                                           " IN (SELECT value FROM json_each(",
                                           " NOT IN (SELECT value FROM json_each("};
    for (size_t i = 0; i < wconds.size(); ++i) {
      // kOps is indexed by the operator's number, so its entries must keep the order of
      // WalkCondition::Op. The two set forms open two brackets, which the end of this expression
      // closes.
      const auto op = wconds[i].op;
      conds.push_back(detail::quoteIdent(L.fields[static_cast<size_t>(wconds[i].field)].name) +
                      kOps[static_cast<size_t>(op)] + "?" +
                      std::to_string(kLimitParam + 1 + static_cast<int>(i)) + (isSet(op) ? "))" : ""));
    }
    // AND joins all the conditions, and excludeEmpty brings its own brackets, so its OR does not
    // spread to the others.
    for (size_t i = 0; i < conds.size(); ++i) t += (i ? " AND " : " WHERE ") + conds[i];
    return t + orderBy(dir) + " LIMIT ?" + std::to_string(kLimitParam);
  }

  // Runs one walk query, appending up to `want` rows to the read-ahead.
  bool runLevel(int dir, int level, bool incl, int want) {
    using namespace detail;
    // Without conditions, a small id made of key, level, direction and inclusion finds the
    // statement without building its text. Level is passed plus one, because -1 is a valid level.
    auto& cache = h->stmts();
    // A walk with conditions keeps its statements by their text.
    sqlite3_stmt* s = wconds.empty() ? cache.get(
                                           stmtId(kWalkLevel, wkey, level + 1, dir, incl ? 1 : 0),
                                           [&] { return walkSql(dir, level, incl); }, file())
                                     : cache.byText(walkSql(dir, level, incl), file());
    if (!s) return false;
    StmtReset r{s};
    for (size_t i = 0; i < wconds.size(); ++i) {
      const int param = kLimitParam + 1 + static_cast<int>(i);
      if (isSet(wconds[i].op))
        sqlite3_bind_text(s, param, wsets[i].data(), static_cast<int>(wsets[i].size()), SQLITE_STATIC);
      else sqlite3_bind_int64(s, param, wconds[i].value);
    }
    if (level >= 0) {
      if (wkey < 0) {
        sqlite3_bind_int64(s, 1, apos);
      } else {
        int n = static_cast<int>(avals.size());
        for (int i = 0; i <= level && i < n; ++i) {
          const auto& v = avals[static_cast<size_t>(i)];
          if (v.text) sqlite3_bind_text(s, i + 1, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
          else sqlite3_bind_int64(s, i + 1, v.i);
        }
        // Level n alone has a position to compare, in the parameter after the n key values. The
        // strings bound above are not copied, so `avals` must stay still while the statement runs.
        if (level == n) sqlite3_bind_int64(s, n + 1, apos);
      }
    }
    // One row more than is missing, as the loop below may skip one. With 8 wanted and none read
    // yet the limit is 9; otherwise a skipped row would leave 7 and look like the end of the file.
    sqlite3_bind_int64(s, kLimitParam, want - bcount + 1);
    int rc = SQLITE_DONE;
    // The count is tested before the step, so a full batch stops without reading the spare row.
    while (bcount < want && (rc = sqlite3_step(s)) == SQLITE_ROW) {
      long long pos = sqlite3_column_int64(s, 0);
      // The record last read, moved forward by its own change, is not read again at once.
      if (anchor == Anchor::Record && bcount == 0 && pos == apos) continue;
      if (!h->codec().decode(s, 2, img.data() + static_cast<size_t>(bcount) * bs()))
        return fail(Err::BadFile, "enregistrement illisible", file());
      bpos[static_cast<size_t>(bcount)] = pos;
      bver[static_cast<size_t>(bcount)] = sqlite3_column_int64(s, 1);
      ++bcount;
    }
    // DONE before the batch is full just means that this level has no more rows; fetch then tries
    // the next one.
    if (bcount < want && rc != SQLITE_DONE && rc != SQLITE_ROW) return detail::sqlFail(h->db(), rc, file());
    return true;
  }

  bool fetch(int dir) {
    using namespace detail;
    // The rows about to be read overwrite img, where a lazy anchor still has its values.
    materialize();
    // Rows read ahead: a few at first, more as the walk goes on, within about a megabyte.
    int want = kBatch[growth];
    if (growth < kLastBatch) ++growth;
    // Rows of 10,000 bytes give 104, so a batch of 256 is cut to 104. Rows of 200,000 bytes give
    // 5, but a batch does not go below 8, even past the megabyte.
    int fit = static_cast<int>((1u << 20) / (bs() ? bs() : 1));
    if (want > fit) want = fit < kBatch[0] ? kBatch[0] : fit;
    if (img.size() < static_cast<size_t>(want) * bs()) img.resize(static_cast<size_t>(want) * bs());
    if (bpos.size() < static_cast<size_t>(want)) {
      bpos.resize(static_cast<size_t>(want));
      bver.resize(static_cast<size_t>(want));
    }
    bcount = bnext = 0;
    bdir = dir;
    bend = false;
    if ((dir == kForward && anchor == Anchor::End) || (dir == kBackward && anchor == Anchor::Start)) {
      // Nothing lies beyond in this direction, so no query is run. The empty batch is still
      // stamped like a full one, so that repeated calls at the end are answered from it until the
      // file changes.
      bend = true;
      bwrites = h->writes();
      bchecked = std::chrono::steady_clock::now();
      bread = h->inReadTransaction() ? h->readSerial() : 0;
      return h->readVersion(bdv);
    }
    // One read transaction for the queries of this read-ahead.
    sqlite3* db = h->db();
    // SQLite is in autocommit mode when no transaction is open. If one is open already, the
    // queries simply run inside it, and it is not ended here.
    bool wrap = sqlite3_get_autocommit(db) != 0;
    auto& cache = h->stmts();
    if (wrap) {
      sqlite3_stmt* b = cache.get(
          stmtId(kBegin), [] { return std::string("BEGIN"); }, file());
      if (!b) return false;
      StmtReset r{b};
      int rc = sqlite3_step(b);
      if (rc != SQLITE_DONE) return sqlFail(db, rc, file());
    }
    bool ok = true;
    if (anchor == Anchor::Start || anchor == Anchor::End) {
      // Start or End needs one query with no comparison. In record order one comparison on the
      // position is enough. With a key, the levels below are run in turn.
      ok = runLevel(dir, -1, false, want);
    } else if (wkey < 0) {
      ok = runLevel(dir, 0, anchor == Anchor::Value, want);
    } else {
      const auto& k = L.keys[static_cast<size_t>(wkey)];
      int n = static_cast<int>(k.parts.size());
      // Record on a unique key starts at n-1, as no other record can have the same values; on
      // other keys it starts at n to finish the records with equal keys. Value starts at n-1 and
      // includes equality there, so level n would repeat rows.
      int top = anchor == Anchor::Value ? n - 1 : (k.unique() ? n - 1 : n);
      for (int level = top; ok && level >= 0 && bcount < want; --level)
        ok = runLevel(dir, level, anchor == Anchor::Value && level == n - 1, want);
    }
    // Read inside the same transaction, the version belongs to the very rows just fetched. Read
    // after COMMIT, it could already include another program's change and make stale rows look
    // fresh.
    if (ok) ok = h->readVersion(bdv);
    // Issued after a failed query as well, so the transaction begun above does not stay open and
    // hold its view of the file.
    if (wrap) {
      sqlite3_stmt* c = cache.get(
          stmtId(kCommit), [] { return std::string("COMMIT"); }, file());
      if (c) {
        StmtReset r{c};
        sqlite3_step(c);
      }
    }
    if (!ok) {
      // With no rows and bend false, the next step in this direction fetches again, from the same
      // anchor: a failed read does not move the walk.
      bcount = 0;
      return false;
    }
    // Fewer rows than wanted means the end was reached. When the count comes out exact, the end is
    // not known yet, and the next fetch finds nothing and lets step report it.
    bend = bcount < want;
    bread = h->inReadTransaction() ? h->readSerial() : 0;
    bwrites = h->writes();
    bchecked = std::chrono::steady_clock::now();
    return true;
  }

  bool serve(int i) {
    std::memcpy(buf, img.data() + static_cast<size_t>(i) * bs(), bs());
    cur = bpos[static_cast<size_t>(i)];
    curVer = bver[static_cast<size_t>(i)];
    anchor = Anchor::Record;
    // Just the row number is noted; img keeps the values the record had when read. A change to the
    // key in the buffer therefore does not shift the place the walk goes on from.
    lazy = i;
    bnext = i + 1;
    core::clearError();
    return true;
  }

  // Serves from the read-ahead while it matches the direction and is still valid, otherwise
  // fetches from the anchor. beginRead comes before batchValid, which looks at the read
  // transaction.
  bool step(int dir) {
    if (!needOpen()) return false;
    std::lock_guard g(h->mutex());
    if (!h->beginRead()) return false;
    // On a change of direction the remaining rows are given up. The anchor is the record last
    // served, so after records 1, 2, 3 a call to previous() gives 2, even though later rows were
    // waiting.
    if (bdir == dir && batchValid()) {
      if (bnext < bcount) return serve(bnext);
      if (bend) return atEnd(dir);
    }
    if (!fetch(dir)) return false;
    if (bcount == 0) return atEnd(dir);
    return serve(0);
  }

  // The walk now stands past the last record, so turning round reads that record again: after 1,
  // 2, 3 and a failed next(), previous() gives 3. The buffer keeps its content, but no record is
  // current.
  bool atEnd(int dir) {
    lazy = -1;
    anchor = dir == kForward ? Anchor::End : Anchor::Start;
    cur = 0;
    return fail(Err::RecordNotAvailable, {}, file());
  }

  // Reads one record into the buffer through a statement that selects it.
  bool readInto(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) {
      // The record is no longer current, but the buffer and the walk's place are left alone: a
      // failed get does not disturb a walk.
      cur = 0;
      return fail(Err::RecordNotFound, {}, file());
    }
    if (rc != SQLITE_ROW) return detail::sqlFail(h->db(), rc, file());
    // decode may fail halfway, so it works on a copy and the program's buffer changes once the
    // record is complete. The copy starts from the buffer, which keeps bytes that belong to no
    // field.
    if (tmp.size() < bs()) tmp.resize(bs());
    std::memcpy(tmp.data(), buf, bs());
    if (!h->codec().decode(s, 2, tmp.data())) return fail(Err::BadFile, "enregistrement illisible", file());
    std::memcpy(buf, tmp.data(), bs());
    cur = sqlite3_column_int64(s, 0);
    curVer = sqlite3_column_int64(s, 1);
    // After the copy into buf, since the anchor's key values are taken from there. The walk then
    // continues from this record.
    anchorOn(buf, cur);
    core::clearError();
    return true;
  }
};

Table::Table(const TableDecl& decl, void* buffer, FileRegistry& files)
    : impl_(std::make_unique<Impl>(decl, buffer, files)) {}

Table::~Table() { closeFile(); }

const TableDecl& Table::decl() const { return impl_->decl; }
const RecordLayout& Table::layout() const { return impl_->L; }
std::string_view Table::label() const { return impl_->decl.label; }
std::string_view Table::prefix() const { return impl_->decl.prefix; }
void Table::setFileName(std::string name) { impl_->fileName = std::move(name); }
const std::string& Table::fileName() const { return impl_->fileName; }
const std::string& Table::path() const { return impl_->path; }
std::string Table::shownName() const {
  const auto& m = *impl_;
  if (!m.path.empty()) return m.path;
  return shownPath(m.reg, m.fileName.empty() ? std::string(m.decl.fileName ? m.decl.fileName : m.decl.label)
                                             : m.fileName);
}
FileRegistry& Table::files() const { return impl_->reg; }
void* Table::buffer() { return impl_->buf; }
const void* Table::buffer() const { return impl_->buf; }
void Table::clearBuffer() { access::clear(impl_->buf, impl_->L); }
bool Table::isOpen() const { return impl_->h != nullptr; }
bool Table::isExclusive() const { return impl_->h && impl_->access == Access::Exclusive; }
bool Table::lastOpenWasCreating() const { return impl_->creating; }
void Table::setCreateWhenMissing(bool on) { impl_->create = on; }
bool Table::createWhenMissing() const { return impl_->create; }
detail::FileHandle* Table::fileHandle() const { return impl_->h.get(); }
int Table::key(std::string_view name) const { return impl_->L.keyIndex(name); }

// Asking again for the same access changes nothing, not even the walk. Another access closes the
// file first, so when the new open fails, the table is left closed.
bool Table::open(Access access, bool convert) {
  auto& m = *impl_;
  if (m.h) {
    if (m.access == access) {
      core::clearError();
      return true;
    }
    close();
  }
  std::string name =
      m.fileName.empty() ? std::string(m.decl.fileName ? m.decl.fileName : m.decl.label) : m.fileName;
  std::string path = m.reg.resolve(name);
  // The registry stays locked from the search to the end of the open, so two threads cannot each
  // create a handle for the same path.
  std::lock_guard g(m.reg.mutex());
  auto h = m.reg.find(path);
  bool ok;
  m.creating = false;
  if (h) {
    std::lock_guard hg(h->mutex());
    // Tables on one file share its handle, and attach joins this declaration to it. `convert` and
    // `create` count for the first opening alone.
    ok = h->attach(m.decl, access);
  } else {
    h = std::make_shared<FileHandle>(m.reg, path);
    ok = h->openFirst(m.decl, access, convert, m.create, m.creating);
    // Remembered after success, so a handle that failed to open is not found by the next table
    // that asks for the path.
    if (ok) m.reg.remember(path, h);
  }
  if (!ok) return false;
  m.h = std::move(h);
  m.path = path;
  m.access = access;
  m.placeWalk(-1, Anchor::Start);
  core::clearError();
  return true;
}

void Table::close() {
  if (closeFile()) core::clearError();
}

// Closes without touching the thread's error when all goes well: a table destroyed at the end of
// the program may outlive the thread's error storage. False (the error set) when the writes of
// an unflushed stream could not be committed.
bool Table::closeFile() {
  // Pending work is settled under the handle's mutex, which is then let go and taken again after
  // the registry's. open() locks in that order too; keeping the handle locked while waiting for
  // the registry could deadlock the two.
  auto& m = *impl_;
  if (!m.h) return true;
  bool ok = true;
  {
    std::lock_guard g(m.h->mutex());
    if (m.streaming) {
      m.streaming = false;
      detail::holdsChanged(-1);
      m.h->removeStreamer();
      ok = m.h->commitStream();
      // A commit can succeed although earlier writes of the stream were lost. The count taken when
      // the stream began shows it, and the loss is reported here at the latest.
      if (ok && m.h->lostWrites() != m.lostSeen)
        ok = fail(Err::Busy, "écritures en attente perdues", m.file());
    }
    // One unlock for each lock() still held by this table, so that closing does not leave the
    // shared handle locked for other tables.
    for (; m.locks > 0; --m.locks) m.h->unlockFile();
  }
  std::lock_guard g(m.reg.mutex());
  {
    std::lock_guard hg(m.h->mutex());
    m.h->release(m.access);
  }
  m.placeWalk(-1, Anchor::Start);
  m.h.reset();
  m.path.clear();
  return ok;
}

// Takes the key values from the buffer, so the program fills those fields first. On success the
// buffer holds the whole record, which also becomes the place the current walk goes on from.
bool Table::get(int key) {
  auto& m = *impl_;
  if (!m.needOpen() || !m.validKey(key)) return false;
  if (key < 0) return fail(Err::BadArgument, "lecture par clé sans clé", m.file());
  std::lock_guard g(m.h->mutex());
  if (!m.h->beginRead()) return false;
  using namespace detail;
  sqlite3_stmt* s = m.h->stmts().get(
      stmtId(kGet, key),
      [&] {
        std::string t = "SELECT " + m.h->codec().selectList() + " FROM " + quoteIdent(m.h->schema()) +
                        ".rec INDEXED BY " + sql::indexName(m.L, key) + " WHERE ";
        std::string ex = sql::excludeEmpty(m.L, key);
        // With a key that excludes empty values, a search with nothing filled in finds no record,
        // since such records are not in the index.
        if (!ex.empty()) t += ex + " AND ";
        const auto& k = m.L.keys[static_cast<size_t>(key)];
        for (size_t i = 0; i < k.parts.size(); ++i)
          t += (i ? " AND " : "") + quoteIdent(m.L.fields[k.parts[i].field].name) + " = ?" +
               std::to_string(i + 1);
        // Among records with equal values, the one with the lowest position is given; next() on
        // the same key then reaches the others.
        return t + (k.unique() ? " LIMIT 1" : " ORDER BY _pos LIMIT 1");
      },
      m.file());
  if (!s) return false;
  StmtReset r{s};
  // The strings are bound without a copy, so `scratch` must not change before readInto has stepped
  // the statement.
  keyValuesOf(m.L, key, m.buf, m.scratch);
  for (size_t i = 0; i < m.scratch.size(); ++i) {
    const auto& v = m.scratch[i];
    if (v.text)
      sqlite3_bind_text(s, static_cast<int>(i + 1), v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
    else sqlite3_bind_int64(s, static_cast<int>(i + 1), v.i);
  }
  return m.readInto(s);
}

bool Table::getPosition(long long pos) {
  auto& m = *impl_;
  if (!m.needOpen()) return false;
  std::lock_guard g(m.h->mutex());
  if (!m.h->beginRead()) return false;
  using namespace detail;
  // The statement does not depend on a key, so one id serves for all positions. The walk keeps its
  // order and goes on from the record found.
  sqlite3_stmt* s = m.h->stmts().get(
      stmtId(kSelectPos),
      [&] {
        return "SELECT " + m.h->codec().selectList() + " FROM " + quoteIdent(m.h->schema()) +
               ".rec WHERE _pos=?1";
      },
      m.file());
  if (!s) return false;
  StmtReset r{s};
  sqlite3_bind_int64(s, 1, pos);
  return m.readInto(s);
}

// Reads nothing; it marks where the walk begins. With 5 in the key field, next() gives the first
// record at or after 5 and previous() the first at or before it. A negative key starts at the
// beginning in record order.
bool Table::set(int key) {
  auto& m = *impl_;
  if (!m.needOpen() || !m.validKey(key)) return false;
  std::lock_guard g(m.h->mutex());
  if (key < 0) {
    m.placeWalk(-1, Anchor::Start);
  } else {
    m.placeWalk(key, Anchor::Value);
    // Copied now, so later changes to the buffer do not move the start of the walk.
    detail::keyValuesOf(m.L, key, m.buf, m.avals);
  }
  core::clearError();
  return true;
}

bool Table::setStart(int key) {
  auto& m = *impl_;
  if (!m.needOpen() || !m.validKey(key)) return false;
  std::lock_guard g(m.h->mutex());
  m.placeWalk(key, Anchor::Start);
  core::clearError();
  return true;
}

bool Table::setEnd(int key) {
  auto& m = *impl_;
  if (!m.needOpen() || !m.validKey(key)) return false;
  std::lock_guard g(m.h->mutex());
  m.placeWalk(key, Anchor::End);
  core::clearError();
  return true;
}

bool Table::setPosition(long long pos) {
  auto& m = *impl_;
  if (!m.needOpen()) return false;
  std::lock_guard g(m.h->mutex());
  // A Value anchor includes the position itself: after setPosition(7), next() reads record 7 if it
  // exists, otherwise the next higher one. This also switches the walk to record order.
  m.placeWalk(-1, Anchor::Value);
  m.avals.clear();
  m.apos = pos;
  core::clearError();
  return true;
}

bool Table::setWalkConditions(std::vector<WalkCondition> conditions) {
  auto& m = *impl_;
  // The whole list is checked before a member changes, so a refused call leaves the earlier
  // conditions in force. Text fields are refused because condition values are bound as integers.
  for (const auto& c : conditions) {
    if (c.field < 0 || c.field >= static_cast<int>(m.L.fields.size()))
      return fail(Err::BadArgument, "champ inconnu", m.file());
    const auto type = m.L.fields[static_cast<size_t>(c.field)].type;
    if (type == FieldType::String || type == FieldType::Memo)
      return fail(Err::BadArgument, "champ texte", m.file());
  }
  // The rows at hand were chosen under the old conditions. dropBatch keeps the walk's place, so
  // the new conditions apply from the current record on.
  m.dropBatch();
  m.wsets.assign(conditions.size(), {});
  for (size_t i = 0; i < conditions.size(); ++i) {
    if (!isSet(conditions[i].op)) continue;
    std::string& j = m.wsets[i];
    // The values 3 and 5 become [3,5]. An empty set gives [], with which In accepts no record and
    // NotIn refuses none.
    j = "[";
    for (long long v : conditions[i].values) j += (j.size() > 1 ? "," : "") + std::to_string(v);
    j += "]";
  }
  m.wconds = std::move(conditions);
  core::clearError();
  return true;
}

bool Table::next() { return impl_->step(kForward); }
bool Table::previous() { return impl_->step(kBackward); }
long long Table::position() const { return impl_->cur; }

bool Table::add() {
  auto& m = *impl_;
  if (!m.needOpen()) return false;
  std::lock_guard g(m.h->mutex());
  long long pos = 0;
  if (!m.h->insertRow(m.buf, pos)) return false;
  // The new record is the current one, so put() or remove() may follow. The walk does not move to
  // it, and next() goes on from where it stood.
  m.cur = pos;
  // Matches the default of _ver in createRecords, so changedSinceRead has the right version to
  // compare with.
  m.curVer = 0;
  core::clearError();
  return true;
}

bool Table::put() {
  auto& m = *impl_;
  if (!m.needOpen()) return false;
  if (m.cur == 0) return fail(Err::RecordNotAvailable, {}, m.file());
  std::lock_guard g(m.h->mutex());
  // The version goes in by address, so updateRow can use the one last read and bring it up to
  // date. The walk's anchor is not touched here.
  if (!m.h->updateRow(m.cur, m.buf, &m.curVer)) return false;
  core::clearError();
  return true;
}

bool Table::remove() {
  auto& m = *impl_;
  if (!m.needOpen()) return false;
  if (m.cur == 0) return fail(Err::RecordNotAvailable, {}, m.file());
  std::lock_guard g(m.h->mutex());
  bool ok = m.h->deleteRow(m.cur);
  // Cleared even when the deletion failed, so the record has to be read again before another try.
  // The anchor stays, and next() goes on to the record that followed.
  m.cur = 0;
  if (ok) core::clearError();
  return ok;
}

bool Table::empty() {
  auto& m = *impl_;
  if (!m.needOpen()) return false;
  std::lock_guard g(m.h->mutex());
  if (!m.h->exclusive())
    return fail(Err::AccessDenied, "le fichier doit être ouvert en exclusif pour être vidé", m.file());
  if (!m.h->deleteAll()) return false;
  // The order is kept, but the walk goes back to its start, as the old place and the rows read
  // ahead belong to deleted records.
  m.placeWalk(m.wkey, Anchor::Start);
  core::clearError();
  return true;
}

// Returns 0 for an empty file and for a failure alike; success clears the thread's error, which
// tells the two apart.
long long Table::records() {
  auto& m = *impl_;
  if (!m.needOpen()) return 0;
  std::lock_guard g(m.h->mutex());
  if (!m.h->beginRead()) return 0;
  long long n = 0;
  if (!m.h->count(n)) return 0;
  core::clearError();
  return n;
}

void Table::stream() {
  auto& m = *impl_;
  if (!m.needOpen()) return;
  std::lock_guard g(m.h->mutex());
  m.h->endRead();
  // A second call while streaming keeps the first count of lost writes, so flush covers the whole
  // stream, and the handle counts this table as one streamer.
  if (!m.streaming) {
    m.streaming = true;
    detail::holdsChanged(1);
    m.lostSeen = m.h->lostWrites();
    m.h->addStreamer();
  }
  core::clearError();
}

bool Table::flush() {
  auto& m = *impl_;
  if (!m.needOpen()) return false;
  std::lock_guard g(m.h->mutex());
  if (!m.streaming) {
    core::clearError();
    return true;
  }
  // The table leaves the stream before the commit is tried, so whatever its result, the streamer
  // count and the holds are given back once, and closeFile does not do it again.
  m.streaming = false;
  detail::holdsChanged(-1);
  m.h->removeStreamer();
  if (!m.h->commitStream()) return false;
  if (m.h->lostWrites() != m.lostSeen) return fail(Err::Busy, "écritures en attente perdues", m.file());
  core::clearError();
  return true;
}

bool Table::lock(int waitSeconds) {
  auto& m = *impl_;
  if (!m.needOpen()) return false;
  std::lock_guard g(m.h->mutex());
  // Seconds become milliseconds, and a negative wait counts as 0. Locks add up: each success needs
  // its own unlock(), or closeFile gives it back.
  if (!m.h->lockFile(waitSeconds < 0 ? 0 : waitSeconds * 1000)) return false;
  ++m.locks;
  core::clearError();
  return true;
}

bool Table::unlock() {
  auto& m = *impl_;
  // With nothing locked this is a success, so a cleanup path may call it without knowing whether
  // lock() worked.
  if (!m.h || m.locks == 0) {
    core::clearError();
    return true;
  }
  std::lock_guard g(m.h->mutex());
  --m.locks;
  if (!m.h->unlockFile()) return false;
  core::clearError();
  return true;
}

bool Table::changedSinceRead() {
  auto& m = *impl_;
  if (!m.h || m.cur == 0) return false;
  std::lock_guard g(m.h->mutex());
  // When the file cannot be asked, the answer is true: the caller then rereads instead of
  // overwriting what may be someone else's change. A deleted record counts as changed too.
  if (!m.h->beginRead()) return true;
  long long ver = 0;
  bool exists = false;
  if (!m.h->currentVersion(m.cur, ver, exists)) return true;
  return !exists || ver != m.curVer;
}

std::shared_ptr<TableState> Table::saveState() const {
  auto& m = *impl_;
  // The read-ahead is not saved, so a lazy anchor must first become real values, or the saved
  // state would hold those of an older place.
  m.materialize();
  auto s = std::make_shared<TableState>();
  s->buffer.assign(static_cast<const char*>(m.buf), static_cast<const char*>(m.buf) + m.bs());
  s->cur = m.cur;
  s->curVer = m.curVer;
  s->wkey = m.wkey;
  s->anchor = m.anchor;
  s->avals = m.avals;
  s->apos = m.apos;
  return s;
}

void Table::restoreState(const TableState& s) {
  auto& m = *impl_;
  // Copies bs() bytes, so the state must come from a table with the same layout.
  std::memcpy(m.buf, s.buffer.data(), m.bs());
  m.lazy = -1;
  // The rows at hand belong to the place being left. The next step reads again from the restored
  // anchor, and thus sees changes made to the file since the state was saved.
  m.dropBatch();
  m.cur = s.cur;
  m.curVer = s.curVer;
  m.wkey = s.wkey;
  m.anchor = s.anchor;
  m.avals = s.avals;
  m.apos = s.apos;
  m.growth = 0;
}

}  // namespace platform::tables
