#pragma once
// What the statistics builds share: the period, their answer, the stays that hold a room, the
// buffers a build reads through (put back as the caller left them), the frame that replaces a
// build's rows under the files' locks in one transaction, and the fields' capacities.
//
// Every build computes in memory first and writes only at its end, in one framed change taken
// for that write alone: a build refused on the way writes nothing, and another station never
// sees half of it.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/tables.h"
#include "platform/core/calendar.h"
#include "platform/core/decimal.h"
#include "platform/tables/table.h"
#include "platform/tables/transaction.h"

namespace lists::statistics {

using platform::core::DayNumber;
using platform::core::Decimal;

// Both days included.
struct Period {
  DayNumber first = 0;
  DayNumber last = 0;
};

// A build's answer: done, or the reason it wrote nothing (none when it was cancelled).
struct BuildAnswer {
  bool ok = false;
  bool cancelled = false;
  std::string message;
};

// What a build tells while it reads: the records read so far, of about `total`; false asks it
// to stop, and it then writes nothing.
class BuildProgress {
 public:
  virtual ~BuildProgress() = default;
  virtual bool carryOn(long long read, long long total) = 0;
};

// The records a build reads, told to its progress at the start and every kStep records.
class ProgressCount {
 public:
  static constexpr long long kStep = 64;
  ProgressCount(BuildProgress* progress, long long total) : progress_(progress), total_(total) {}
  // False once the build is asked to stop.
  bool start() { return tell(); }
  bool step() { return ++read_ % kStep != 0 || tell(); }
  bool cancelled() const { return cancelled_; }

 private:
  bool tell() {
    if (progress_ && !cancelled_ && !progress_->carryOn(read_, total_)) cancelled_ = true;
    return !cancelled_;
  }
  BuildProgress* progress_;
  long long total_, read_ = 0;
  bool cancelled_ = false;
};

inline constexpr uint32_t kCounterClient = 99999;  // the pass-through client of the counter sales

// Whether the stay takes a room, its persons and its arrival into the counts: neither a counter
// sale nor a group's principal without a room of its own (room 0) whose members hold the rooms.
// Reads the members through RESA3.
bool holdsRoom(data::Tables& t, const data::ResaRecord& stay);

// The buffers and walks of the tables a build reads through, put back when it ends, so that the
// caller's current records (the list's reservation and client) are left as they were.
class KeptBuffers {
 public:
  explicit KeptBuffers(std::initializer_list<platform::tables::Table*> tables);
  ~KeptBuffers();
  KeptBuffers(const KeptBuffers&) = delete;
  KeptBuffers& operator=(const KeptBuffers&) = delete;

 private:
  struct Kept;
  std::vector<Kept> kept_;
};

// The write of a build: the files' locks in the order given (each waited for), then one framed
// change over them. Rolled back and unlocked when it is not committed.
class ReplaceFrame {
 public:
  explicit ReplaceFrame(std::vector<platform::tables::Table*> tables);
  ~ReplaceFrame();
  ReplaceFrame(const ReplaceFrame&) = delete;
  ReplaceFrame& operator=(const ReplaceFrame&) = delete;

  // False with the reason when a lock or the change could not be had.
  bool begin(std::string& error);
  bool commit(std::string& error);

 private:
  void release();
  std::vector<platform::tables::Table*> tables_;
  std::vector<platform::tables::Table*> locked_;
  std::optional<platform::tables::Transaction> tx_;
};

// How long a build waits for another station's lock on a file it replaces (seconds).
inline constexpr int kLockWait = 10;

// The counts fit a ULONG field; the amounts a DECIMAL(b,p) field.
inline bool fitsULong(uint64_t n) { return n <= UINT32_MAX; }
template <class Field>
bool fitsField(const Decimal& d) {
  const auto s = d.scaledTo(Field::kPlaces);
  return s <= Field::maxMantissa() && s >= -Field::maxMantissa();
}

// The answers of the builds' failures.
BuildAnswer refused(std::string_view what, std::string_view reason);
// The same as a build's own answer, which carries its results besides.
template <class Answer>
Answer refusedAs(std::string_view what, std::string_view reason) {
  Answer a;
  static_cast<BuildAnswer&>(a) = refused(what, reason);
  return a;
}
// The answer of a build stopped from its progress.
template <class Answer = BuildAnswer>
Answer cancelledAs() {
  Answer a;
  a.cancelled = true;
  return a;
}
std::string tooLarge(std::string_view figure, std::string_view of);
// Whether the walk just ended stopped on a read error rather than at its end.
bool walkFailed();
// A table's error text after a failed read or write.
std::string tableError(const platform::tables::Table& t);

}  // namespace lists::statistics
