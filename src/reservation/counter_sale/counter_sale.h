#pragma once
// The counter sale: articles sold at the reception desk to someone who is not staying, billed on
// the spot. A sale is a reservation of the pass-through client 99999 ("CAISSE") in room 0, with
// no room type and no package; its charge lines, payments, invoice reference and invoices are
// those of a stay. FICHE_CAISSE (counter_sale_window/) calls these rules:
//
//   createSale        a new sale: its number taken and its record added in one change
//   openSale          an existing sale, with its billing client's name
//   discardUntouched  a new sale the card created and nothing was done to, deleted at the close
//   validateSale      "Validation et fermeture": the amounts written, the pass-through client there
//   stepBackSale      the step back by state
//   departSale        the departure: payments collected part by part, the sale billed, invoiced
//   printSituation    what the sale owes so far, printed
//   reprintSale       the invoices of a billed sale printed again
//
// Every change that writes the sale reads it again inside the change: when another workstation
// changed it since the card read it, nothing is written, the card is told and shows the sale as
// it is now. The invoices are printed after the change, from sheets computed aside: a print
// never changes a charge line, the billing client or the persons.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/decimal.h"
#include "reservation/billing/invoice_sheet.h"
#include "reservation/card/card_state.h"
#include "reservation/departure/departure.h"

namespace data {
struct Tables;
struct Globals;
}  // namespace data

namespace reservation::counter_sale {

using platform::core::Decimal;

// The pass-through client of every counter sale.
inline constexpr uint32_t kPassThroughClient = 99999;
inline constexpr std::string_view kPassThroughName = "CAISSE";

// What the sale's rules ask of FICHE_CAISSE.
class SaleHost : public CardHost {
 public:
  using PaymentChoice = DepartureHost::PaymentChoice;
  // The card's values (its totals and counters); the rules keep them up to date.
  virtual CardState& card() = 0;
  // The departure and the invoice print enabled.
  virtual void enableBilling() = 0;
  // CONFIRMER_REGLEMENT: true for "DE BASE", false for "d'EXTRA"; `previous` when closed.
  virtual bool choosePart(bool previous) = 0;
  // SELECTION_REGLEMENT (or _EXTRA) with the amount preset: the mode (0: the debtor account or
  // no choice) and the amount typed.
  virtual PaymentChoice selectPayment(bool extras, const Decimal& preset) = 0;
  // Prints one invoice or situation.
  virtual billing::PrintOutcome printInvoice(const billing::InvoiceSheet& sheet,
                                             const billing::InvoiceForm& form) = 0;
};

// How a button of the sale ended.
enum class SaleEnd : uint8_t {
  Refused,     // a beep or a refusal: nothing written
  Done,        // written (and printed, when the printer worked)
  Changed,     // another workstation changed the sale meanwhile: nothing written, the host told
  Gone,        // the sale was deleted meanwhile: nothing written, the card closes
  NotWritten,  // the change could not be written: nothing of it stays, the host told
};

inline constexpr std::string_view kSaleChanged =
    "Cette vente a été modifiée sur un autre poste : rien n'a été enregistré.|La fiche montre "
    "maintenant la vente telle qu'elle est.";
inline constexpr std::string_view kSaleGone = "Cette vente a été supprimée sur un autre poste.";
inline constexpr std::string_view kSaleNotWritten =
    "La vente n'a pas pu être enregistrée : elle est restée telle qu'elle était.";
inline constexpr std::string_view kSaleNotCreated = "La vente n'a pas pu être créée : ";
inline constexpr std::string_view kKeptPayments =
    "Cette vente a des règlements : elle n'est pas supprimée.|Supprimez d'abord ses règlements.";
inline constexpr std::string_view kTooMuchPaid = "ATTENTION TROP DE REGLEMENTS PERCUS !";

// ---- Opening

struct Creation {
  bool added = false;
  std::string error;  // the table's error text when it could not be added
};

// A new sale in RESA's buffer and file, in one change of RESA: the number after the highest
// (read inside the change, a number another workstation took skipped to the next), the
// pass-through client as principal and billing client, room 0, the room type and its beds of
// GLOBAL_NUM_CHAMBRE when that room and its type exist, "FR" when the country exists, taken now,
// expected at 11:00, from GLOBAL_DATE_ARRIVEE to GLOBAL_DATE_DEPART when both are set (one
// night when they are the same day), else from today to tomorrow; state 0, not pre-billed.
Creation createSale(data::Tables& t, const data::Globals& g);

// The sale `number` fetched into RESA's buffer; a blank room type becomes that of the room
// `room` when both exist. The billing client's name (cut to its field) and title from CLIENTS
// into the buffer and the card. False when there is no such sale.
bool openSale(data::Tables& t, uint32_t number, uint32_t room, CardState& card);

// Opening of the card: the settings and the establishment records loaded (their first record),
// then the sale opened or created as GLOBAL_NUM_RESA says.
struct Opening {
  bool found = true;      // false: the sale to open is missing
  bool created = false;   // the card created the sale
  Creation creation;      // when it tried to
};
Opening openCounterSale(data::Tables& t, const data::Globals& g, CardState& card);

// The card closes on the sale it created: when the stored sale is still untouched (state 0,
// not pre-billed, no charge line, no payment, no rooming line), it is deleted. True when it was.
bool discardUntouched(data::Tables& t);

// ---- Buttons

// "Validation et fermeture": RES:MT_DU, MT_RECU, MT_SOLDE from the sale's lines and payments,
// and the pass-through client added when it is missing (an existing one is kept), in one
// change. The card closes when it is Done.
SaleEnd validateSale(data::Tables& t, SaleHost& host);

// The step back by state: 0 deletes the sale with its lines (CONFIRMER; refused while it holds
// payments); billed (not transferred), confirmed or in house go back to 0 and keep their lines,
// payments and reference; cancelled goes back to billed (the manager password for all but 0).
enum class StepBack : uint8_t { Refused, Deleted, Stepped, Transferred, KeptPayments, Changed, Gone, Failed };
StepBack stepBackSale(data::Tables& t, SaleHost& host);

// The departure: the sale billed (state 3 for a sale that is not a group member), pre-billed,
// its reference taken once from the invoice counter (a sale with nothing to invoice takes none
// and is marked transferred), the whole sale's amounts and the last part's VAT totals and rates,
// in one change after the last confirmation; then one invoice per part to the billing client,
// every line under its article group or its own label (never as a ticket).
SaleEnd departSale(data::Tables& t, SaleHost& host);

// The situation: the sale as if it ended today (cut to today, the season adjustment, the tourist
// tax when it has persons to tax) computed inside a change that is given up; the sale is then
// pre-billed and keeps the whole sale's amounts and the last part's VAT totals and rates. It
// takes no reference.
SaleEnd printSituation(data::Tables& t, SaleHost& host);

// The invoices of a billed sale again, with the departure's lines, always through the preview.
SaleEnd reprintSale(data::Tables& t, SaleHost& host);

// The card's totals read again for the sale in RESA's buffer and the window refreshed.
void refreshTotals(data::Tables& t, SaleHost& host);

}  // namespace reservation::counter_sale
