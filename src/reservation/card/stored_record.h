#pragma once
// The reservation the card holds, against the reservation as stored.
//
// The card keeps the reservation it read in RESA's buffer while the user works on it; another
// workstation may meanwhile bill it, validate it, transfer it to invoicing or delete it. Every
// change the card writes over the reservation (its validation, its state steps, the departure,
// the bill-to, the prints, the room change) first asks `storedUnchanged` inside that change: the
// change holds the file's write lock, so the answer holds until it commits. When the answer is
// no, the change is given up whole and the card shows the reservation as stored
// (`showStoredReservation`), so that an older copy is never written over another station's work.

#include <memory>
#include <string_view>

#include "reservation/card/card_state.h"

namespace data {
struct Tables;
}
namespace platform::tables {
struct TableState;
}

namespace reservation::card {

inline constexpr std::string_view kChangedElsewhere =
    "Cette réservation a été modifiée sur un autre poste pendant que la fiche était ouverte : la "
    "fiche la montre telle qu'elle est maintenant.";
inline constexpr std::string_view kNothingWritten = "Rien n'a été enregistré.";
inline constexpr std::string_view kDeletedElsewhere =
    "Cette réservation a été supprimée sur un autre poste.";

// The reservation in RESA's buffer is stored as this card last read or wrote it: no other
// workstation (nor another declaration of this one) changed or deleted it since. A reading that
// fails answers no. The record the card has not read yet (none current) answers yes.
bool storedUnchanged(data::Tables& t);

// Once a change refused by storedUnchanged is given up: RESA's buffer holds the reservation as
// stored (its room type filled as at the opening), and the card is refreshed and told
// kChangedElsewhere and `outcome` (what the refused action leaves); a reservation deleted
// meanwhile closes the card. False when it was deleted.
bool showStoredReservation(data::Tables& t, CardHost& host, std::string_view outcome = kNothingWritten);

// RESA's buffer, position and version as they stand, to be put back when a change that wrote
// the reservation is given up: the version the card compares with is then the stored one again.
class KeptReservation {
 public:
  explicit KeptReservation(data::Tables& t);
  ~KeptReservation();
  KeptReservation(const KeptReservation&) = delete;
  KeptReservation& operator=(const KeptReservation&) = delete;
  void putBack();

 private:
  data::Tables& t_;
  std::shared_ptr<platform::tables::TableState> state_;
};

}  // namespace reservation::card
