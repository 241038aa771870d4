#pragma once
// The transfer of billed stays into the commercial-management invoices (TRANSFERT_EN_GESTION),
// started from the reservation list's tabs "Facturées" (individual clients, one invoice per
// stay) and "Facturées PRO" (one professional client: its stays on one invoice, the extras of
// each stay on an invoice of their own).
//
// Which stays a run takes: not transferred, billed (state 3), ending from the period's first
// day to the day after its last, with an amount due above 0; individual: a billing client that
// is not professional (members of a group included); professional: the chosen billing client,
// professional, and principal or single reservations only.
//
// Each stay is handed over whole or not at all: inside one InvoiceFrame (the invoice file's
// lock and one framed change) the stay is read again and passed over when another station
// transferred it meanwhile or it no longer qualifies; then it is marked transferred, its room
// set to be cleaned and its invoice (or, professional, its base and extras invoices) written;
// the frame is committed, then the lock released. A stay that cannot be invoiced is left
// untransferred with nothing written, and the final message names it with the reason.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/calendar.h"

namespace data {
struct Tables;
}

namespace lists::invoicing {

// What the transfer shows and asks, through the reservation list that runs it.
class TransferHost {
 public:
  virtual ~TransferHost() = default;
  // CONFIRMER: "Confirmer votre action"; false ends the run before anything is done.
  virtual bool confirm() = 0;
  // SELECTION_CLI_PRO for the professional client: false to give up; otherwise `invoice` is 0
  // for a new invoice or the invoice to add the stays to.
  virtual bool chooseInvoice(uint32_t client, uint32_t& invoice) = 0;
  // After each stay handed over (committed): the list is read again.
  virtual void refresh() = 0;
  // Another station holds the invoice file; the run waits for it.
  virtual void waitingForLock() {}
  // At the end: a beep, then the message with one OK button.
  virtual void finished(std::string_view text) = 0;
};

inline constexpr std::string_view kTransferDone = "TRANSFERT EN GESTION TERMINE !";
// When the invoice file cannot be locked or the change cannot start for another reason than
// another station's lock, the run stops at that stay.
inline constexpr std::string_view kTransferStopped = "TRANSFERT EN GESTION INTERROMPU !";

enum class TransferKind : uint8_t { Individual, Professional };

struct TransferRequest {
  TransferKind kind = TransferKind::Individual;
  platform::core::DayNumber first = 0;  // LOCAL_DATE_DEBUT
  platform::core::DayNumber last = 0;   // LOCAL_DATE_FIN
  int listed = 0;                       // stays listed in the current tab
  uint32_t client = 0;                  // professional: the highlighted stay's billing client
};

struct TransferFailure {
  uint32_t resa = 0;
  std::string reason;
};

struct TransferReport {
  bool ran = false;         // false: the tab was empty, or the user gave up
  int transferred = 0;      // stays handed over by this run
  int invoices = 0;         // invoices written (a stay added to an invoice counts none)
  int passedOver = 0;       // stays another station handed over (or changed) first
  bool stopped = false;     // the run stopped at its last failure
  uint32_t runInvoice = 0;  // professional: the run's base invoice (GLOBAL_NUM_FAC)
  std::vector<TransferFailure> failures;
  std::string message;  // what finished() was given
};

// Runs the transfer with the tables RESA2, CLIENTS, CHAMBRES, PRESTATIONS, PRE_REGL, ARTICLES,
// FORFAIT, TVA, HOTEL, FACTURES, LG_FACT and REGLEMENTS open.
TransferReport TRANSFERT_EN_GESTION(data::Tables& t, const TransferRequest& request, TransferHost& host);

// The final message: "TRANSFERT EN GESTION TERMINE !" (or "... INTERROMPU !"), then the stays
// left untransferred, each with its reason.
std::string transferMessage(const std::vector<TransferFailure>& failures, bool stopped = false);

}  // namespace lists::invoicing
