#pragma once
// The end of a stay at the card: the departure (control 179), which completes the charges,
// collects the payments part by part, bills the stay and prints its invoices, and the bill-to
// (control 167), which bills the stay to another stay in house.
//
// The billing itself (the state, the invoice reference, the amounts, the transferred flag; for
// the bill-to the charge lines and payments moved) is one change of the tables: a failure or a
// crash leaves the stay as it was before the last confirmation, or billed whole. The invoices
// are printed after that change, from a sheet computed aside (invoice_sheet.h): nothing the
// other workstations share is altered for a print.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reservation/billing/invoice_sheet.h"
#include "reservation/card/card_state.h"

namespace data {
struct Tables;
struct ResaRecord;
}  // namespace data
namespace platform::tables {
class Table;
}

namespace reservation {

// The tables the departure, the bill-to, the situation print and the reprint read and write,
// for the window that calls them to open for its life: among them the settings record as stored
// (the alias HOTEL2), whose invoice counter the billing's change takes.
std::vector<platform::tables::Table*> departureTables(data::Tables& t);

// What the departure and the bill-to ask of the card's window.
class DepartureHost : public CardHost {
 public:
  // The card's values: its client copies (the title), NB_SUPPLEMENTS; the rules keep its totals.
  virtual CardState& card() = 0;
  // "ATTENTION CLIENT DE FACTURATION IDENTIQUE !": true for "CONTINUER".
  virtual bool askSameBillingClient() = 0;
  // "DEPART ANTICIPE ?": true for "OUI".
  virtual bool askEarlyDeparture() = 0;
  // "FACTURER LES SUPPLEMENTS !".
  virtual void showSupplementsToBill() = 0;
  // The invoice-print and departure buttons (controls 191 and 179) enabled or disabled.
  virtual void enableBilling(bool on) = 0;
  // The state option's " Occupée" (control 210) disabled once the stay is billed.
  virtual void disableInHouseState() = 0;
  // CONFIRMER_REGLEMENT: true for "DE BASE", false for "d'EXTRA"; `previous` when closed.
  virtual bool choosePart(bool previous) = 0;
  // SELECTION_REGLEMENT (or _EXTRA) with the amount preset: the mode (0: the debtor account or
  // no choice) and the amount typed.
  struct PaymentChoice {
    uint8_t mode = 0;
    Decimal amount;
  };
  virtual PaymentChoice selectPayment(bool extras, const Decimal& preset) = 0;
  // SELECTION_RESA: an in-house principal reservation to bill to; 0 for none.
  virtual uint32_t chooseStayToBillTo() = 0;
  // Prints one invoice (the preview first when the settings ask for it).
  virtual billing::PrintOutcome printInvoice(const billing::InvoiceSheet& sheet,
                                             const billing::InvoiceForm& form) = 0;
};

// How a departure or a bill-to ended.
enum class DepartureEnd : uint8_t {
  Refused,           // a beep, a refusal or a stop: the stay is not billed
  Billed,            // billed (and printed, when the printer worked)
  NotWritten,        // a write failed: the stay is not billed, the host was told what stays
  ChangedElsewhere,  // another workstation changed the stay since the card read it: not
                     // billed, the card shows it as stored (card/stored_record.h)
};

// The billing client of the reservation in RESA's buffer is professional (found in CLIENTS with
// CLI:PROF = 1); CLIENTS' buffer and walk are put back.
bool professionalBillingClient(data::Tables& t);

// The stay's room type is let only by whole periods (TCH:NB_JOUR_LOC not 0); a room type not
// found is not.
bool letByPeriods(data::Tables& t);

// The nights of a stay: departure - arrival, 0 when negative.
uint32_t stayNights(const data::ResaRecord& res);

// The card's totals read again for the reservation in RESA's buffer, and the window refreshed.
void refreshTotals(data::Tables& t, DepartureHost& host);

// ENCAISSEMENT_DEPART: the payments taken part by part until the balance is paid or given over
// to the debtor account. A payment row that cannot be written stops the loop: `failure` says
// so with the table's reason, and the departure stops with it.
struct PaymentsEnd {
  bool recorded = false;  // at least one payment row was written
  std::string failure;    // empty unless a payment could not be written
};
PaymentsEnd ENCAISSEMENT_DEPART(data::Tables& t, DepartureHost& host);

// The departure (control 179). An early departure answered "OUI" is written at once, as the
// payments are taken on the shortened stay; when the departure then cannot bill (a payment or
// the billing that cannot be written), the stay's dates, its members and its charge lines are
// put back as they were before it, and the message says what stays (the payments taken).
// Every write first asks that the stay is stored as the card read it.
DepartureEnd DEPART(data::Tables& t, DepartureHost& host);
// The bill-to (control 167): from the early departure to the lines moved onto the other stay,
// one change.
DepartureEnd FACTURER_A(data::Tables& t, DepartureHost& host);

// "<what> : <the table's reason>."
std::string notWritten(std::string_view what, std::string_view reason);

}  // namespace reservation
