#pragma once
// Which rooms are free for a stay, and whether a reservation may keep its room: the busy-room
// marking of the room pickers, the overbooking rule and the room-free test. Window-less rules
// over the reservation and room tables; what they show goes to the window that runs them
// through an `AvailabilityHost`.
//
//   MARQUE_CHAMBRES_OCCUPEES   the busy marks of every room for a stay, kept by the picker
//                              (the rooms file is not written: each workstation keeps its own)
//   VERIF_MULTI_SURBOOK        may the reservation in RESA's buffer keep the room? links it with
//                              the one reservation it overbooks (RES:SURBOOK, both ways)
//   VERIF_CHAMBRE_LIBRE        is a room free over a period apart from one reservation?
//
// A stay occupies its room from its arrival day up to, not including, its departure day; two
// stays overlap when each arrives before the other leaves. Only live reservations (reserved,
// confirmed, in house) occupy a room; room 0 (the counter sales) is no room.
//
// Every stay that overlaps the period is seen, however long before it arrived:
//   - the overbooking rule and the room-free test walk the live reservations of the one room
//     (RES:KeyCHAMBRE_ETAT, states 0 to 2): billed and cancelled stays, the bulk of the
//     hotel's history, are left out by the key;
//   - the marking first reads the stays that leave within a month after the period's first
//     night (RES:KeyDATE_FIN), which settles most busy rooms from a short range of the key,
//     then checks each room still free against its own live stays as above.
//
// The aliases RESA2 and RESA3 do the reading, so that RESA's buffer and position stay as the
// caller left them; each rule opens what it needs and closes what it opened.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/calendar.h"

namespace data {
struct Tables;
}

namespace reservation::availability {

using platform::core::DayNumber;

// What the rules need of the window that runs them.
class AvailabilityHost {
 public:
  virtual ~AvailabilityHost() = default;
  // A message box without title and with a single OK button.
  virtual void warn(std::string_view text) = 0;
};

inline constexpr std::string_view kMultiOverbookingRefused = "ATTENTION MULTI-SURBOOK NON AUTORISE !";

// The callers hand the rules the period's first day minus this many days as the search start
// (the rules take the first day back from it).
inline constexpr int kSearchStartOffset = 60;

// RES:ETAT 0 reserved, 1 confirmed, 2 in house; 3 billed and 4 cancelled occupy nothing.
inline constexpr uint8_t kInHouse = 2;
inline bool isLive(uint8_t state) { return state <= kInHouse; }

// [arrival1, departure1) and [arrival2, departure2) share a night.
inline bool overlaps(DayNumber arrival1, DayNumber departure1, DayNumber arrival2, DayNumber departure2) {
  return arrival1 < departure2 && arrival2 < departure1;
}

// ---- Busy-room marking

// The four room pickers and their variants of the marking.
enum class Picker : uint8_t {
  SelectionChambre,    // a room out of service or to be cleaned starts busy
  ListeDesDispo,       // a room out of service starts busy
  Affectation,         // every room starts free; the group's principal marks its room busy
  AffectationDirecte,  // as Affectation
};

// CHA:DISPO_CHAMBRE.
inline constexpr uint8_t kRoomOutOfService = 1;

// The busy marks of one picker: 1 busy, 0 free over the stay looked at. A room the marking did
// not see (added since) counts as busy.
class RoomMarks {
 public:
  uint8_t mark(uint32_t room) const {
    auto it = marks_.find(room);
    return it == marks_.end() ? 1 : it->second;
  }
  bool busy(uint32_t room) const { return mark(room) != 0; }
  bool known(uint32_t room) const { return marks_.count(room) != 0; }
  void set(uint32_t room, uint8_t mark) { marks_[room] = mark; }
  void clear() { marks_.clear(); }
  size_t rooms() const { return marks_.size(); }
  // The free rooms in ascending order.
  std::vector<uint32_t> freeRooms() const;

 private:
  std::unordered_map<uint32_t, uint8_t> marks_;
};

// MARQUE_CHAMBRES_OCCUPEES: rewrites every room's mark for the stay [first, departure): the
// picker's initial mark, then busy for every room a live reservation occupies over it. In the
// group pickers the principal reservation (its number, 0 for none) also marks its room busy
// whatever its dates. A read that fails leaves every room busy, shows the table error text and
// answers false.
bool MARQUE_CHAMBRES_OCCUPEES(data::Tables& t, AvailabilityHost& host, Picker picker, DayNumber first,
                              DayNumber departure, RoomMarks& marks, uint32_t principal = 0);

// ---- Overbooking rule

// VERIF_MULTI_SURBOOK: whether the reservation in RESA's buffer (current in RESA) may take
// `room` over [start + 60, end). `number` is the callers' and is not used: the reservation is
// the one in the buffer.
//
// The live reservations of the room that overlap the stay are counted along the chain of stays
// that overlap one another (a stay that overlaps only a counted stay counts too). None: the
// reservation keeps the room alone; its former partner's link is cleared (when it still names
// it) and its own. One, reserved or confirmed, that is linked to nothing or already to this
// reservation: the two are linked both ways. Refused, with the message, when there are more,
// when the one is in house, or when the one is linked to a third reservation; nothing is
// written then. Answers 1 after writing RESA (and the partners) in one framed change of the
// reservation file; a failed read or write answers 0 with the table error text, nothing written.
uint8_t VERIF_MULTI_SURBOOK(data::Tables& t, AvailabilityHost& host, DayNumber start, DayNumber end,
                            uint32_t room, uint32_t number);

// ---- Room-free test

// VERIF_CHAMBRE_LIBRE: 1 when no live reservation but `ignored` occupies `room` over
// [start + 60, end), else 0 (also when the reservations cannot be read). Writes nothing.
uint8_t VERIF_CHAMBRE_LIBRE(data::Tables& t, DayNumber start, DayNumber end, uint32_t room, uint32_t ignored);

}  // namespace reservation::availability
