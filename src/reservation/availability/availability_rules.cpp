#include "reservation/availability/availability_rules.h"

#include <algorithm>
#include <string>

#include "data/tables.h"
#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/transaction.h"

namespace reservation::availability {

namespace {

using platform::core::Err;
using platform::core::errorCode;
using platform::core::errorText;
using Resa = platform::tables::TableOf<data::ResaRecord>;

struct ResaKeys {
  int byNumber, byDeparture, byRoomState;
};
const ResaKeys& keys() {
  static const ResaKeys k{data::ResaRecord::layout().keyIndex("KeyNUM_RESA"),
                          data::ResaRecord::layout().keyIndex("KeyDATE_FIN"),
                          data::ResaRecord::layout().keyIndex("KeyCHAMBRE_ETAT")};
  return k;
}

// A declaration opened for the routine when the caller had not opened it, closed again at the
// routine's end.
class OpenedHere {
 public:
  explicit OpenedHere(platform::tables::Table& t) : t_(t) {
    if (t_.isOpen()) return;
    ok_ = t_.open();
    opened_ = ok_;
  }
  ~OpenedHere() {
    if (opened_) t_.close();
  }
  OpenedHere(const OpenedHere&) = delete;
  OpenedHere& operator=(const OpenedHere&) = delete;
  bool ok() const { return ok_; }

 private:
  platform::tables::Table& t_;
  bool ok_ = true;
  bool opened_ = false;
};

// A walk that stopped on its own answers false with RecordNotAvailable; anything else failed.
bool walkEndedCleanly() { return errorCode() == Err::RecordNotAvailable || errorCode() == Err::None; }

// The table error of a failed operation, for the message box.
std::string failureText() {
  std::string text = errorText();
  return text.empty() ? std::string("Le fichier des réservations ne peut pas être lu ou écrit.") : text;
}

// The departures the marking reads by date before it checks the rooms still free one by one.
constexpr int kDepartureWindow = 31;

struct StayOfRoom {
  uint32_t number = 0;
  DayNumber arrival = 0, departure = 0;
  uint8_t state = 0;
  uint32_t link = 0;
  long long position = 0;
};

// Walks the live reservations of a room (states 0 to 2: one range of RES:KeyCHAMBRE_ETAT, in
// key order) with each in the alias's buffer until `each` answers false. Room 0 holds none.
// False when a read failed.
template <class Fn>
bool walkLiveStaysOfRoom(Resa& r, uint32_t room, Fn each) {
  if (room == 0) return true;
  r.clearBuffer();
  r.rec.NUM_CHAMBRE = room;
  r.rec.ETAT = 0;
  if (!r.set(keys().byRoomState)) return false;
  while (r.next())
    if (r.rec.NUM_CHAMBRE != room || !isLive(r.rec.ETAT) || !each()) return true;
  return walkEndedCleanly();
}

// The live reservations of a room in arrival order (ties by record number).
bool liveStaysOfRoom(Resa& r, uint32_t room, std::vector<StayOfRoom>& out) {
  out.clear();
  const bool ok = walkLiveStaysOfRoom(r, room, [&] {
    out.push_back(
        {r.rec.NUM_RESA, r.rec.DATE_DEBUT, r.rec.DATE_FIN, r.rec.ETAT, r.rec.SURBOOK, r.position()});
    return true;
  });
  std::stable_sort(out.begin(), out.end(), [](const StayOfRoom& a, const StayOfRoom& b) {
    return a.arrival != b.arrival ? a.arrival < b.arrival : a.position < b.position;
  });
  return ok;
}

uint8_t initialMark(Picker p, uint8_t dispo) {
  switch (p) {
    case Picker::SelectionChambre: return dispo != 0 ? 1 : 0;
    case Picker::ListeDesDispo: return dispo == kRoomOutOfService ? 1 : 0;
    case Picker::Affectation:
    case Picker::AffectationDirecte: return 0;
  }
  return 1;
}

}  // namespace

std::vector<uint32_t> RoomMarks::freeRooms() const {
  std::vector<uint32_t> out;
  for (const auto& [room, mark] : marks_)
    if (mark == 0) out.push_back(room);
  std::sort(out.begin(), out.end());
  return out;
}

// ------------------------------------------------------------------------ Busy-room marking

bool MARQUE_CHAMBRES_OCCUPEES(data::Tables& t, AvailabilityHost& host, Picker picker, DayNumber first,
                              DayNumber departure, RoomMarks& marks, uint32_t principal) {
  marks.clear();
  const bool group = picker == Picker::Affectation || picker == Picker::AffectationDirecte;
  Resa& resa = group ? t.RESA3 : t.RESA2;
  auto& rooms = t.CHAMBRES2;
  bool ok = true;
  std::string failure;
  {
    OpenedHere roomsOpen(rooms), resaOpen(resa);
    ok = roomsOpen.ok() && resaOpen.ok();
    platform::tables::ReadScope reading(rooms.files());

    // Every room with the picker's initial mark.
    if (ok && rooms.setStart(-1)) {
      while (rooms.next()) marks.set(rooms.rec.NUM_CHAMBRE, initialMark(picker, rooms.rec.DISPO_CHAMBRE));
      ok = walkEndedCleanly();
    } else {
      ok = false;
    }

    // First the stays that leave within a month after the first night, in departure order:
    // those that arrive before the departure day occupy their room. This settles most busy
    // rooms from a short range of the departure-day key; it ends early once no room is free.
    std::vector<uint32_t> free = marks.freeRooms();
    size_t stillFree = free.size();
    auto occupy = [&](uint32_t room) {
      if (room != 0 && marks.known(room) && !marks.busy(room)) {
        marks.set(room, 1);
        --stillFree;
      }
    };
    if (ok && stillFree > 0) {
      resa.clearBuffer();
      resa.rec.DATE_FIN = first + 1;
      ok = resa.set(keys().byDeparture);
      bool read = true;
      while (ok && stillFree > 0 && (read = resa.next())) {
        if (resa.rec.DATE_FIN > first + kDepartureWindow) break;
        if (isLive(resa.rec.ETAT) && resa.rec.DATE_DEBUT < departure) occupy(resa.rec.NUM_CHAMBRE);
      }
      if (!read) ok = walkEndedCleanly();
    }
    // Then every room still free is checked against all its live stays, however long ago they
    // arrived and however late they leave.
    for (uint32_t room : free) {
      if (!ok || stillFree == 0) break;
      if (marks.busy(room)) continue;
      ok = walkLiveStaysOfRoom(resa, room, [&] {
        if (!overlaps(resa.rec.DATE_DEBUT, resa.rec.DATE_FIN, first, departure)) return true;
        occupy(room);
        return false;
      });
    }

    // The group's principal keeps its room whatever its dates.
    if (ok && group && principal != 0) {
      resa.clearBuffer();
      resa.rec.NUM_RESA = principal;
      if (resa.get(keys().byNumber)) {
        if (isLive(resa.rec.ETAT)) occupy(resa.rec.NUM_CHAMBRE);
      } else {
        ok = errorCode() == Err::RecordNotFound;
      }
    }
    if (!ok) failure = failureText();
  }
  if (ok) return true;
  marks.clear();  // nothing is offered that could not be checked
  host.warn(failure);
  return false;
}

// ------------------------------------------------------------------------ Overbooking rule

namespace {

// Clears the link of reservation `number` when it names `self`. False when a write failed.
bool clearLinkTo(Resa& r, uint32_t number, uint32_t self) {
  r.clearBuffer();
  r.rec.NUM_RESA = number;
  if (!r.get(keys().byNumber)) return errorCode() == Err::RecordNotFound;  // gone: nothing to clear
  if (r.rec.SURBOOK != self) return true;
  r.rec.SURBOOK = 0;
  return r.put();
}

// Sets the link of reservation `number` to `self`, from its stored record.
bool linkTo(Resa& r, uint32_t number, uint32_t self) {
  r.clearBuffer();
  r.rec.NUM_RESA = number;
  if (!r.get(keys().byNumber)) return false;
  r.rec.SURBOOK = self;
  return r.put();
}

}  // namespace

uint8_t VERIF_MULTI_SURBOOK(data::Tables& t, AvailabilityHost& host, DayNumber start, DayNumber end,
                            uint32_t room, uint32_t /*number*/) {
  const DayNumber arrival = start + kSearchStartOffset;
  auto& tested = t.RESA.rec;
  const uint32_t self = tested.NUM_RESA;
  const uint32_t formerLink = tested.SURBOOK;

  enum class Outcome { Accepted, Refused, Failed } outcome = Outcome::Failed;
  std::string failure;
  {
    OpenedHere open2(t.RESA2), open3(t.RESA3);
    platform::tables::Transaction tx({&t.RESA});
    std::vector<StayOfRoom> stays;
    if (open2.ok() && open3.ok() && tx.started() && liveStaysOfRoom(t.RESA2, room, stays)) {
      // The chain: a stay counts when it overlaps the tested stay, or a counted stay that
      // leaves after it.
      int count = 0;
      DayNumber limit = end;
      const StayOfRoom* partner = nullptr;
      for (const StayOfRoom& r : stays) {
        if (r.number == self) continue;
        if (r.arrival >= limit) break;
        if (r.departure <= arrival) continue;
        if (++count == 1) partner = &r;
        limit = std::max(limit, r.departure);
      }
      const bool refused =
          count > 1 ||
          (partner && (partner->state == kInHouse || (partner->link != 0 && partner->link != self)));
      if (refused) {
        outcome = Outcome::Refused;
      } else {
        const uint32_t newLink = partner ? partner->number : 0;
        bool ok = true;
        if (formerLink != 0 && formerLink != newLink) ok = clearLinkTo(t.RESA3, formerLink, self);
        if (ok && partner && partner->link != self) ok = linkTo(t.RESA3, partner->number, self);
        tested.SURBOOK = newLink;
        ok = ok && t.RESA.put() && tx.commit();
        outcome = ok ? Outcome::Accepted : Outcome::Failed;
      }
    }
    if (outcome == Outcome::Failed) {
      failure = failureText();
      tested.SURBOOK = formerLink;
    }
    if (outcome != Outcome::Accepted) tx.rollback();
  }
  switch (outcome) {
    case Outcome::Accepted: return 1;
    case Outcome::Refused: host.warn(kMultiOverbookingRefused); return 0;
    case Outcome::Failed: host.warn(failure); return 0;
  }
  return 0;
}

// ------------------------------------------------------------------------ Room-free test

uint8_t VERIF_CHAMBRE_LIBRE(data::Tables& t, DayNumber start, DayNumber end, uint32_t room,
                            uint32_t ignored) {
  const DayNumber first = start + kSearchStartOffset;
  OpenedHere open3(t.RESA3);
  std::vector<StayOfRoom> stays;
  if (!open3.ok() || !liveStaysOfRoom(t.RESA3, room, stays)) return 0;
  for (const StayOfRoom& r : stays)
    if (r.number != ignored && overlaps(r.arrival, r.departure, first, end)) return 0;
  return 1;
}

}  // namespace reservation::availability
