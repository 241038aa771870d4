#pragma once
// The stay's totals, balances and counters that the card shows and that the departure, the
// payments and the group steps read: one pass over the stay's charge lines (PRESTATIONS), its
// payments (PRE_REGL) and its rooming lines (ROOMING).
//
//   TOTAL_DU, DU_BASE, DU_EXTRA   sum of PRE:MONTANT_ARTICLE over every line, the lines with
//                                 PRE:EXTRA = 0, the lines with PRE:EXTRA = 1
//   NB_PRESTATIONS, NB_EXTRAS     lines, lines with PRE:EXTRA = 1
//   TOTAL_RECU, RECU_BASE,        sum of PRG:MONTANT_RECU the same way (PRG:EXTRA), kept with
//   RECU_EXTRA                    two places after each addition
//   NB_REGLEMENTS                 payments
//   LOC_ADULTES, LOC_ENFANTS,     sums of ROO:NB_ADULTE and ROO:NB_ENFANT, rooming lines
//   NB_ROOMING
//   SOLDE, SOLDE_BASE,            due less received, in all, for the base part, for the extras
//   SOLDE_EXTRA
//
// A line or payment whose extras flag is neither 0 nor 1 counts in the total only. A copied line
// (PRE:IGNORE = 1, billed with the first part of a room change) is shown and counts nowhere. Each list
// adds its rows as it refills and stores its totals at the end, so that a refill that fails
// half-way leaves the card's totals as they were.

#include <cstdint>
#include <span>

#include "data/stay_tables.h"
#include "platform/tables/fields.h"
#include "reservation/card/card_state.h"

namespace data {
struct Tables;
}

namespace reservation {

// A total of the card: DECIMAL(5,2), rounded to its places at each addition.
using CardAmount = platform::tables::DecimalField<5, 2>;

// The charges list's share.
struct ChargeTotals {
  CardAmount due{}, dueBase{}, dueExtra{};
  uint32_t lines = 0, extras = 0;

  void add(const data::PrestationsRecord& line);
  void storeInto(CardState& card) const;  // TOTAL_DU, DU_BASE, DU_EXTRA, NB_PRESTATIONS, NB_EXTRAS
};

// The payments list's share.
struct PaymentTotals {
  CardAmount received{}, receivedBase{}, receivedExtra{};
  uint32_t payments = 0;

  void add(const data::PreReglRecord& payment);
  void storeInto(CardState& card) const;  // TOTAL_RECU, RECU_BASE, RECU_EXTRA, NB_REGLEMENTS
};

// The rooming list's share.
struct RoomingTotals {
  int32_t adults = 0, children = 0;
  uint32_t rows = 0;

  void add(const data::RoomingRecord& row);
  void storeInto(CardState& card) const;  // LOC_ADULTES, LOC_ENFANTS, NB_ROOMING
};

// SOLDE, SOLDE_BASE and SOLDE_EXTRA from the totals the card holds (its refresh and the taking
// of the window's values).
void storeBalances(CardState& card);

// The totals, counters and balances of a stay from its rows.
void computeStayTotals(CardState& card, std::span<const data::PrestationsRecord> charges,
                       std::span<const data::PreReglRecord> payments,
                       std::span<const data::RoomingRecord> rooming = {});

// The same, read from the tables for the reservation `resa` through the aliases PRESTATIONS2,
// PRE_REGL2 and ROOMING2 (open), so that the card's lists keep their current rows.
void readStayTotals(data::Tables& t, uint32_t resa, CardState& card);

}  // namespace reservation
