/*
 * Creates rooms by number range, switches a room out of service and rebuilds the rooms file.
 * createRoomRange wraps createRooms in a transaction, so a cancel or failed commit leaves no room
 * behind, while a number that cannot be added is only noted. The rebuild takes both files
 * exclusively, fills the copy, then empties and refills the rooms in one transaction before
 * reopening both files shared. Failures are read from the shared error state, so they must be
 * captured before another table call replaces it.
 */
#include "settings/rules/rooms.h"

#include <algorithm>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/tables/buffers.h"
#include "platform/tables/transaction.h"

namespace settings {

namespace tables = platform::tables;
using platform::core::Err;

int createRooms(data::Tables::T<data::ChambresRecord>& rooms, uint32_t from, uint32_t to, const NewRoom& room,
                const std::function<void(uint32_t, bool)>& failed, const std::function<bool(long, long)>& step) {
  if (from == 0) return 0;
  const bool alone = to == 0;
  // 101 to 105 gives five rooms; 101 to 101 gives none, since a single room is asked for with `to`
  // at 0.
  if (!alone && from >= to) return 0;
  const uint32_t last = alone ? from : to;
  int created = 0;
  for (uint32_t n = from;; ++n) {
    auto& r = rooms.rec;
    r.NUM_CHAMBRE = n;
    r.AFF_CHAMBRE = std::to_string(n);
    r.TYPE_CHAMBRE = room.type;
    r.DISPO_CHAMBRE = 0;
    r.ETAGE = room.floor;
    r.POSTE = "";  // an extension is one room's: calls are billed to the room that has it
    r.ICONE1 = platform::core::trimRight(room.icon1);
    r.ICONE2 = platform::core::trimRight(room.icon2);
    if (rooms.add()) ++created;
    else if (failed) failed(n, alone);
    // Leaving here, before the increment, keeps `n` from wrapping when `last` is the largest
    // 32-bit number. It also means `step` is not called after the final number: for 101 to 105 it
    // hears (1, 5) up to (4, 5).
    if (n == last) break;
    if (step && !step(static_cast<long>(n - from + 1), static_cast<long>(last - from + 1))) break;
  }
  return created;
}

// Applies the same conditions as createRooms, so the count announced is the number of rooms it
// will try: 101 to 105 gives 105 - 101 + 1 = 5.
RoomRange roomRange(uint32_t from, uint32_t to) {
  if (from == 0) return {0, "Aucune chambre créée : tapez le n° de la première chambre à créer."};
  if (to == 0) return {1, {}};
  if (from >= to)
    return {0, "Aucune chambre créée : le n° de fin (" + std::to_string(to) +
                   ") doit être supérieur au n° à créer (" + std::to_string(from) + ")."};
  return {to - from + 1, {}};
}

RoomsCreated createRoomRange(data::Tables::T<data::ChambresRecord>& rooms, uint32_t from, uint32_t to,
                             const NewRoom& room, const std::function<bool(long, long)>& step) {
  RoomsCreated r;
  tables::Transaction change({&rooms});
  if (!change.started()) {
    r.error = platform::core::errorText();
    return r;
  }
  bool stopped = false;
  // createRooms returns only a count, which cannot tell a cancel from a normal end, so the flag
  // records it.
  auto steps = [&](long done, long total) {
    if (step && !step(done, total)) stopped = true;
    return !stopped;
  };
  r.created = createRooms(rooms, from, to, room, [&](uint32_t n, bool) { r.taken.push_back(n); }, steps);
  if (stopped) {
    change.rollback();
    // A fresh result drops the count and the taken numbers gathered before the cancel, as the
    // rollback has undone the rooms.
    return {0, true, {}, {}};
  }
  if (!change.commit()) {
    r.error = platform::core::errorText();
    r.created = 0;
    r.taken.clear();
  }
  return r;
}

std::string takenNumbersMessage(const std::vector<uint32_t>& taken, bool alone) {
  if (alone) return "ERREUR LORS DE LA CREATION DE LA CHAMBRE !";
  std::string text = "ERREUR LORS DE LA CREATION DE LA CHAMBRE n° ";
  constexpr size_t kListed = 20;
  // With 23 numbers, the first 20 are listed and " et 3 autres" follows.
  for (size_t i = 0; i < taken.size() && i < kListed; ++i) text += (i ? ", " : "") + std::to_string(taken[i]);
  if (taken.size() > kListed) text += " et " + std::to_string(taken.size() - kListed) + " autres";
  return text;
}

bool toggleOutOfService(data::Tables::T<data::ChambresRecord>& rooms, uint32_t number) {
  rooms.rec.NUM_CHAMBRE = number;
  if (!rooms.get(rooms.KeyNUM_CHAMBRE)) return false;
  const uint8_t d = rooms.rec.DISPO_CHAMBRE;
  // The earlier state is not remembered: a room to be cleaned (2) goes to 1, then comes back as 0.
  rooms.rec.DISPO_CHAMBRE = (d == 0 || d == 2) ? 1 : 0;
  return rooms.put();
}

namespace {

// Opens a file for this workstation alone; on refusal it is opened shared again.
bool takeAlone(tables::Table& t) {
  // This station's own handle is closed before the exclusive open. The refusal's error is copied
  // before the shared reopening and set again after it, because refused() reads it next. A table
  // that was closed on entry stays closed on refusal.
  const bool wasOpen = t.isOpen();
  t.close();
  if (t.open(tables::Access::Exclusive, true)) return true;
  const Err e = platform::core::errorCode();
  const std::string detail = platform::core::errorDetail(), file = platform::core::errorFile();
  if (wasOpen) t.open(tables::Access::Shared, true);
  platform::core::setError(e, detail, file);
  return false;
}

void giveBack(tables::Table& t) {
  t.close();
  t.open(tables::Access::Shared, true);
}

// Must be called before any other table operation, as it reads the current error. Only an access
// refusal names a busy file.
RebuildResult refused(tables::Table& t) {
  RebuildResult r;
  r.error = platform::core::errorText();
  if (platform::core::errorCode() == Err::AccessDenied) r.busyFile = std::string(t.label());
  return r;
}

}  // namespace

RebuildResult rebuildRooms(tables::TableFileManager& roomsManager, tables::TableFileManager& copyManager,
                           const std::function<bool(long, long)>& step) {
  tables::Table& rooms = roomsManager.table();
  tables::Table& copy = copyManager.table();
  if (!takeAlone(rooms)) return refused(rooms);
  if (!takeAlone(copy)) {
    // The result is built before giveBack, whose close and open could replace the error.
    RebuildResult r = refused(copy);
    giveBack(rooms);
    return r;
  }
  RebuildResult result;
  bool ok = true;
  // Both files are already held exclusively here, so a failure is not reported as a file busy
  // elsewhere.
  auto fail = [&](tables::Table& t) {
    ok = false;
    result = refused(t);
    result.busyFile.clear();
  };
  // Each room is copied twice, so 10 rooms make 20 steps; a negative record count is taken as 0.
  const long total = 2 * static_cast<long>(std::max(0LL, rooms.records()));
  long done = 0;
  // A cancel clears `ok`, which ends the running loop and then either skips the transaction or
  // rolls it back.
  auto stepped = [&] {
    if (!step || step(++done, total)) return true;
    ok = false;
    result.cancelled = true;
    return false;
  };
  const auto& layout = rooms.layout();
  const auto& icon1 = layout.field("ICONE1");
  const auto& icon2 = layout.field("ICONE2");
  // Every room into the copy, in record order.
  copy.stream();
  if (!copy.empty()) fail(copy);
  if (ok && rooms.setStart(-1)) {
    while (ok && rooms.next()) {
      // The icon is filled in the buffer only; CHAMBRES is not written in this pass and receives
      // it when refilled from the copy.
      if (tables::access::isEmpty(rooms.buffer(), icon1))
        tables::access::setText(rooms.buffer(), icon1, kNoIcon);
      if (tables::access::isEmpty(rooms.buffer(), icon2))
        tables::access::setText(rooms.buffer(), icon2, kNoIcon);
      tables::copyByName(rooms, copy);
      if (!copy.add()) fail(copy);
      else stepped();
    }
  }
  // The copy must be completely written before the rooms are emptied, since they are refilled from
  // it. The `ok` test keeps an earlier failure or cancel from being overwritten.
  if (!copy.flush() && ok) fail(copy);
  // The rooms emptied and filled again from the copy: one transaction.
  if (ok) {
    tables::Transaction tx({&rooms});
    if (!tx.started()) fail(rooms);
    if (ok && !rooms.empty()) fail(rooms);
    if (ok && copy.setStart(-1)) {
      while (ok && copy.next()) {
        tables::copyByName(copy, rooms);
        if (!rooms.add()) fail(rooms);
        else stepped();
      }
    }
    if (!ok) tx.rollback();  // every room stays as it was
    else if (!tx.commit()) fail(rooms);
  }
  // The transaction's block has ended by now, so the rooms are not closed in the middle of a
  // change.
  giveBack(rooms);
  giveBack(copy);
  result.done = ok;
  return result;
}

}  // namespace settings
