/*
 * Carries out three commands on a reservation: invoicing its deposit, cancelling it and deleting
 * it. Each opens a frame or transaction, reads the reservation again inside it, makes its changes
 * and commits last. A refusal on the way returns before the commit, with the reason in the answer,
 * and done becomes true only after the commit has succeeded.
 */
#include "lists/invoicing/reservation_commands.h"

#include "data/tables.h"
#include "lists/invoicing/invoice_writer.h"
#include "lists/invoicing/transfer.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/tables/transaction.h"

namespace lists::invoicing {

namespace {

CommandAnswer refused(std::string text) {
  CommandAnswer a;
  a.message = std::move(text);
  return a;
}

std::string notFound(uint32_t resa) { return "Réservation " + std::to_string(resa) + " introuvable"; }

// On success the row is current in the buffer, ready for put() or remove(). False covers a missing
// row as well as a failed read.
bool readResa(platform::tables::TableOf<data::ResaRecord>& r, uint32_t number) {
  r.clearBuffer();
  r.rec.NUM_RESA = number;
  return r.get(r.KeyNUM_RESA);
}

// The member of principal N that is transferred, 0 when none.
uint32_t transferredMember(platform::tables::TableOf<data::ResaRecord>& r2, uint32_t n) {
  // Walks through the second handle on the reservations, which leaves the row current in RESA
  // untouched. The search stops at the first transferred member, whose number goes into the
  // refusal.
  r2.clearBuffer();
  r2.rec.NUM_RESA_PRINCIPALE = n;
  if (!r2.set(r2.KeyNUM_RESA_PRINCIPALE)) return 0;
  while (r2.next() && r2.rec.NUM_RESA_PRINCIPALE == n)
    if (r2.rec.TRANSFERT != 0) return r2.rec.NUM_RESA;
  return 0;
}

// Deletes the rows of `table` whose field (read by `of`) equals n, walking `key` from n.
template <class Rec, class Of>
bool deleteRows(platform::tables::TableOf<Rec>& table, const char* key, uint32_t n, Of of) {
  // `of` returns a reference to the field, so the same function sets the search value and tests
  // each row read.
  table.clearBuffer();
  of(table.rec) = n;
  if (!table.set(table.key(key))) return false;
  while (table.next() && of(table.rec) == n)
    if (!table.remove()) return false;
  // No error means that the walk stopped at a row with another value, and RecordNotAvailable that
  // it reached the end of the file. Another code is a failed read, after which rows could remain,
  // so the answer is false.
  return platform::core::errorCode() == platform::core::Err::None ||
         platform::core::errorCode() == platform::core::Err::RecordNotAvailable;
}

}  // namespace

CommandAnswer invoiceDeposit(data::Tables& t, const DepositInvoiceRequest& rq,
                             const std::function<void()>& waiting) {
  auto& resa = t.RESA;
  // The payment mode's name, read before the frame (MODEREGL is not written here).
  std::string modeName;
  if (rq.mode != 0) {
    t.MODEREGL.clearBuffer();
    t.MODEREGL.rec.NUM_MODE = rq.mode;
    // An unknown mode is no obstacle: the name stays empty. A known name is cut to 20 characters.
    if (t.MODEREGL.get(t.MODEREGL.KEYNUM_MODE))
      modeName = std::string(
          platform::core::leftChars(platform::core::trimRight(t.MODEREGL.rec.DESIGNATION.view()), 20));
  }
  InvoiceFrame frame(t, resa);
  std::string why;
  if (!frame.begin(waiting, why)) return refused("Arrhes non facturées : " + why);
  if (!readResa(resa, rq.resa)) return refused(notFound(rq.resa));
  auto& r = resa.rec;
  r.ARRHES_CONSERVE = rq.retained ? 1 : 0;
  r.ARRHES_RECU = 1;
  r.MONTANT_ARRHES = rq.amount;
  r.CODE_REGL = rq.mode;
  r.MODE_REGL = modeName;
  r.ETAT = 3;
  // Must come before the invoice is made: the draft takes the payment mode from this record, and
  // the writer then adds its reference and VAT totals to the same row.
  if (!resa.put()) return refused("Arrhes non facturées : " + platform::core::errorText());
  if (r.NUM_CHAMBRE != 0) {
    auto& cha = t.CHAMBRES;
    cha.clearBuffer();
    cha.rec.NUM_CHAMBRE = r.NUM_CHAMBRE;
    // A room that is not found is passed over, but a room that cannot be written stops the
    // command.
    if (cha.get(cha.KeyNUM_CHAMBRE)) {
      cha.rec.DISPO_CHAMBRE = 2;
      if (!cha.put()) return refused("Arrhes non facturées : " + platform::core::errorText());
    }
  }
  InvoiceWritten w = GENERE_FACTURE_GESTION(t, resa, InvoiceKind::Deposit, 0, rq.amount);
  // Leaving here destroys the uncommitted frame, which also undoes the reservation and room
  // changes made above.
  if (!w.ok) return refused("Arrhes non facturées : " + w.error);
  if (!frame.commit(why)) return refused("Arrhes non facturées : " + why);
  CommandAnswer a;
  a.done = true;
  a.invoice = w.number;
  a.message = std::string(kTransferDone);
  return a;
}

CommandAnswer cancelReservation(data::Tables& t, uint32_t n) {
  auto& resa = t.RESA;
  platform::tables::Transaction tx({&resa});
  if (!tx.started()) return refused("Réservation non annulée : " + platform::core::errorText());
  if (!readResa(resa, n)) return refused(notFound(n));
  // Tested on the row just read inside the transaction, not on what a list may still be showing.
  if (resa.rec.TRANSFERT != 0) return refused(std::string(kTransferredKept));
  resa.rec.ETAT = 4;
  if (!resa.put() || !tx.commit()) return refused("Réservation non annulée : " + platform::core::errorText());
  CommandAnswer a;
  a.done = true;
  return a;
}

CommandAnswer deleteReservation(data::Tables& t, uint32_t n) {
  auto& resa = t.RESA;
  platform::tables::Transaction tx({&resa, &t.ROOMING, &t.PRESTATIONS, &t.PRE_REGL});
  if (!tx.started()) return refused("Réservation non supprimée : " + platform::core::errorText());
  if (!readResa(resa, n)) return refused(notFound(n));
  if (resa.rec.TRANSFERT != 0) return refused(std::string(kTransferredKept));
  // Members are deleted along with their principal, so one transferred member is enough to refuse
  // the whole deletion. The test has to run before the first row is removed.
  if (uint32_t m = transferredMember(t.RESA2, n))
    return refused(std::string(kTransferredKept) + " (membre " + std::to_string(m) + ")");
  // The chain stops at the first failure, and the commit is then not reached. The reservation goes
  // last and is read again just before, so that remove() acts on its row.
  const bool ok =
      deleteRows(
          t.ROOMING, "KeyNUM_RESA", n, [](auto& r) -> auto& { return r.NUM_RESA; }) &&
      deleteRows(
          t.RESA2, "KeyNUM_RESA_PRINCIPALE", n, [](auto& r) -> auto& { return r.NUM_RESA_PRINCIPALE; }) &&
      deleteRows(
          t.PRESTATIONS, "KeyRESA", n, [](auto& r) -> auto& { return r.NUM_RESA; }) &&
      deleteRows(
          t.PRE_REGL, "KeyNUM_RESA", n, [](auto& r) -> auto& { return r.NUM_RESA; }) &&
      readResa(resa, n) && resa.remove();
  if (!ok || !tx.commit()) return refused("Réservation non supprimée : " + platform::core::errorText());
  CommandAnswer a;
  a.done = true;
  return a;
}

}  // namespace lists::invoicing
