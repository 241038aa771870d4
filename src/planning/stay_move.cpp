#include "planning/stay_move.h"

#include <string>

#include "data/tables.h"
#include "planning/planning_geometry.h"
#include "platform/core/errors.h"
#include "platform/tables/transaction.h"
#include "reservation/availability/availability_rules.h"

namespace planning {

namespace av = reservation::availability;

namespace {

bool fetchReservation(data::Tables& t, uint32_t number) {
  static const int kByNumber = t.RESA.KeyNUM_RESA;
  t.RESA.clearBuffer();
  t.RESA.rec.NUM_RESA = number;
  return t.RESA.get(kByNumber);
}

// Keeps what the overbooking rule says until the change it runs in has ended.
struct HeldMessages : av::AvailabilityHost {
  std::vector<std::string> texts;
  void warn(std::string_view text) override { texts.emplace_back(text); }
};

// The reservation in RESA's buffer moved to `room`, with its rooming line and charge lines.
// False when a write failed.
bool rewriteStay(data::Tables& t, uint32_t room, const MoveObserver& observer) {
  static const int kRoomingKey = t.ROOMING.KeyNUM_RESA_CHAMBRE;
  static const int kChargesKey = t.PRESTATIONS.KeyRESA;
  auto step = [&](MoveStep s) {
    if (observer) observer(s);
  };
  auto& res = t.RESA.rec;
  const uint32_t oldRoom = res.NUM_CHAMBRE;
  const uint32_t number = res.NUM_RESA;
  const uint32_t head = res.NUM_RESA_PRINCIPALE;
  res.NUM_CHAMBRE = room;
  if (!t.RESA.put()) return false;
  step(MoveStep::ReservationWritten);

  auto& pre = t.PRESTATIONS;
  // The charge lines of reservation `owner` (all of them, or only those of the old room) take
  // the new room.
  auto moveCharges = [&](uint32_t owner, bool onlyOldRoom) {
    pre.clearBuffer();
    pre.rec.NUM_RESA = owner;
    if (!pre.set(kChargesKey)) return false;
    std::vector<long long> lines;
    while (pre.next() && pre.rec.NUM_RESA == owner)
      if (!onlyOldRoom || pre.rec.NUM_CHAMBRE == oldRoom) lines.push_back(pre.position());
    for (long long p : lines) {
      if (!pre.getPosition(p)) return false;
      pre.rec.NUM_CHAMBRE = room;
      if (!pre.put()) return false;
      step(MoveStep::ChargeLineWritten);
    }
    return true;
  };

  // A group member: the head's rooming line of the old room, and the head's charge lines of
  // that room, follow. Outside a group (and for the head) there is no such line.
  if (head != 0) {
    auto& roo = t.ROOMING;
    roo.clearBuffer();
    roo.rec.NUM_RESA = head;
    roo.rec.NUM_CHAMBRE = oldRoom;
    if (roo.get(kRoomingKey)) {
      const long long line = roo.position();
      if (!moveCharges(head, true)) return false;
      if (!roo.getPosition(line)) return false;
      roo.rec.TYPE_CHAMBRE = res.TYPE_CHAMBRE.view();
      roo.rec.NUM_CHAMBRE = room;
      if (!roo.put()) return false;
      step(MoveStep::RoomingLineWritten);
    } else if (platform::core::errorCode() != platform::core::Err::RecordNotFound) {
      return false;
    }
    if (!moveCharges(number, false)) return false;
  } else {
    // A stay outside any group takes its lines of the old room along; the head of a group
    // keeps its own, one per room of its rooming list.
    static const int kHeadKey = t.ROOMING.KeyNUM_RESA;
    t.ROOMING.clearBuffer();
    t.ROOMING.rec.NUM_RESA = number;
    const bool isHead = t.ROOMING.get(kHeadKey);
    if (!isHead && platform::core::errorCode() != platform::core::Err::RecordNotFound) return false;
    if (!isHead && !moveCharges(number, true)) return false;
  }
  step(MoveStep::BeforeCommit);
  return true;
}

}  // namespace

PickUp canPickUp(data::Tables& t, uint32_t number) {
  if (!fetchReservation(t, number)) return PickUp::Missing;
  return t.RESA.rec.ETAT >= av::kInHouse ? PickUp::Settled : PickUp::Movable;
}

std::vector<DropRow> rowsUnderCopy(data::Tables& t, const LayoutConstants& k, const GridState& s, int top,
                                   int height) {
  std::vector<DropRow> rows;
  RoomWalk walk(t, s);
  const PlanningGeometry grid(k, s.firstDay);
  const auto& cha = t.CHAMBRES.rec;
  for (int i = 0; i < k.rows && walk.next(); ++i) {
    const int check = grid.dropCheckPoint(i);
    if (check < top || check > top + height) continue;
    rows.push_back({i + 1, cha.NUM_CHAMBRE, cha.DISPO_CHAMBRE});
  }
  return rows;
}

DropOutcome dropStay(data::Tables& t, MoveHost& host, uint32_t number, const std::vector<DropRow>& rows,
                     const MoveObserver& observer) {
  DropOutcome out;
  for (const DropRow& row : rows) {
    if (!fetchReservation(t, number)) continue;
    if (row.housekeeping != kRoomClean && row.housekeeping != kRoomToClean) {
      host.beep();
      continue;
    }
    HeldMessages held;
    bool accepted = false, failed = false;
    std::string failure;
    const uint32_t oldRoom = t.RESA.rec.NUM_CHAMBRE;
    {
      platform::tables::Transaction tx({&t.RESA, &t.ROOMING, &t.PRESTATIONS});
      if (!tx.started()) {
        failed = true;
        failure = platform::core::errorText();
      } else if (!fetchReservation(t, number)) {
        // Gone since it was picked up: nothing to move.
      } else {
        const auto& res = t.RESA.rec;
        const bool ruleSays = av::VERIF_MULTI_SURBOOK(t, held, res.DATE_DEBUT - av::kSearchStartOffset,
                                                      res.DATE_FIN, row.room, res.NUM_RESA) != 0;
        if (ruleSays || row.room == t.RESA.rec.NUM_CHAMBRE) {
          accepted = true;
          if (!rewriteStay(t, row.room, observer) || !tx.commit()) {
            failed = true;
            failure = platform::core::errorText();
          }
        }
      }
      if (!accepted || failed) tx.rollback();
    }
    for (const std::string& text : held.texts) host.warn(text);
    if (failed) {
      fetchReservation(t, number);  // the buffer back to what is stored
      host.warn(std::string(kMoveFailed) + failure);
      out.failed = true;
      return out;
    }
    if (accepted) {
      out.moved = true;
      out.room = row.room;
      out.oldRoom = oldRoom;
      return out;
    }
    host.beep();
  }
  return out;
}

}  // namespace planning
