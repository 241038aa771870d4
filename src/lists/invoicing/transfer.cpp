/*
 * Moves billed stays into invoices in two phases: one walk lists the reservation numbers that seem
 * to qualify, then each number goes through its own InvoiceFrame, where the record is read and
 * tested again before anything is written. StayRun::transfer returns an Outcome, which the run
 * turns into counts, failures or an early stop in the TransferReport. The report also carries the
 * professional run's invoice number from one committed stay to the next. A failed stay does not
 * end the run; a frame that cannot begin does.
 */
#include "lists/invoicing/transfer.h"

#include "data/tables.h"
#include "lists/invoicing/invoice_writer.h"
#include "platform/core/errors.h"

namespace lists::invoicing {

namespace {

// The conditions that the stay's own record decides.
bool qualifies(const data::ResaRecord& r, const TransferRequest& rq) {
  if (r.TRANSFERT != 0 || r.ETAT != 3) return false;
  // The departure may fall one day after the period: for first = 100 and last = 130, stays ending
  // on 100 to 131 pass.
  if (r.DATE_FIN < rq.first || r.DATE_FIN > rq.last + 1) return false;
  if (r.MT_DU.value().sign() <= 0) return false;
  if (rq.kind == TransferKind::Professional)
    return r.NUM_CLIENT_FACT == rq.client && r.NUM_RESA_PRINCIPALE == 0;
  return true;
}

// The billing client's professional flag decides between the two runs; a client missing from
// CLIENTS decides nothing (the stay is then reported, not guessed).
enum class ClientFit { Fits, Other, Missing };

ClientFit clientFits(data::Tables& t, const data::ResaRecord& r, TransferKind kind) {
  auto& cli = t.CLIENTS;
  cli.clearBuffer();
  cli.rec.NUM_CLI = static_cast<int32_t>(r.NUM_CLIENT_FACT);
  if (!cli.get(cli.KeyNUM_CLI)) return ClientFit::Missing;
  // The two tests are not opposites: a PROF value other than 0 and 1 fits both kinds of run.
  const bool fits = kind == TransferKind::Individual ? cli.rec.PROF != 1 : cli.rec.PROF != 0;
  return fits ? ClientFit::Fits : ClientFit::Other;
}

// Whether one of the stay's charge lines is marked extra.
bool hasExtras(data::Tables& t, uint32_t resa) {
  auto& pre = t.PRESTATIONS;
  pre.clearBuffer();
  pre.rec.NUM_RESA = resa;
  // The key groups a stay's lines together, so the loop can end at the first row of another
  // reservation. Lines with IGNORE at 1 do not count even when marked extra.
  if (!pre.set(pre.KeyRESA)) return false;
  while (pre.next() && pre.rec.NUM_RESA == resa)
    if (pre.rec.EXTRA == 1 && pre.rec.IGNORE != 1) return true;
  return false;
}

enum class Outcome { Transferred, PassedOver, Failed, Stopped };

struct StayRun {
  data::Tables& t;
  const TransferRequest& rq;
  TransferHost& host;
  TransferReport& report;

  // One stay inside its frame: all of it or nothing.
  Outcome transfer(uint32_t number, std::string& why) {
    auto& resa = t.RESA2;
    InvoiceFrame frame(t, resa);
    if (!frame.begin([&] { host.waitingForLock(); }, why)) return Outcome::Stopped;
    // The list was built before the lock was held, so this fresh read inside the frame is the one
    // that decides. Each return before commit() leaves the stay untransferred.
    resa.clearBuffer();
    resa.rec.NUM_RESA = number;
    if (!resa.get(resa.KeyNUM_RESA)) return Outcome::PassedOver;  // deleted meanwhile
    if (resa.rec.TRANSFERT != 0) return Outcome::PassedOver;
    if (!qualifies(resa.rec, rq)) return Outcome::PassedOver;
    switch (clientFits(t, resa.rec, rq.kind)) {
      case ClientFit::Fits: break;
      case ClientFit::Other: return Outcome::PassedOver;
      case ClientFit::Missing:
        why = "client facturé " + std::to_string(resa.rec.NUM_CLIENT_FACT) + " introuvable";
        return Outcome::Failed;
    }

    resa.rec.TRANSFERT = 1;
    if (!resa.put()) {
      why = "écriture de la réservation : " + platform::core::errorText();
      return Outcome::Failed;
    }
    if (resa.rec.NUM_CHAMBRE != 0) {
      auto& cha = t.CHAMBRES;
      cha.clearBuffer();
      cha.rec.NUM_CHAMBRE = resa.rec.NUM_CHAMBRE;
      // A room number with no CHAMBRES row does not fail the stay; a failed write does.
      if (cha.get(cha.KeyNUM_CHAMBRE)) {
        cha.rec.DISPO_CHAMBRE = 2;
        if (!cha.put()) {
          why = "écriture de la chambre : " + platform::core::errorText();
          return Outcome::Failed;
        }
      }
    }
    int written = 0;
    // The invoice number is worked on in a copy and stored in the report only after the commit, so
    // an undone stay cannot leave its number to the next one. From 0, a first stay written on
    // invoice 812 with extras counts 2 invoices; a second one with extras gets 812 passed in and
    // counts 1.
    uint32_t base = report.runInvoice;
    if (rq.kind == TransferKind::Individual) {
      InvoiceWritten w = GENERE_FACTURE_GESTION(t, resa, InvoiceKind::Individual);
      if (!w.ok) return why = w.error, Outcome::Failed;
      ++written;
    } else {
      const bool extras = hasExtras(t, number);
      InvoiceWritten w = GENERE_FACTURE_GESTION(t, resa, InvoiceKind::ProfessionalBase,
                                                static_cast<int32_t>(base), {}, !extras);
      if (!w.ok) return why = w.error, Outcome::Failed;
      if (base == 0) {
        base = static_cast<uint32_t>(w.number);
        ++written;
      }
      if (extras) {
        InvoiceWritten e = GENERE_FACTURE_GESTION(t, resa, InvoiceKind::ProfessionalExtras);
        if (!e.ok) return why = e.error, Outcome::Failed;
        ++written;
      }
    }
    if (!frame.commit(why)) return Outcome::Failed;
    report.runInvoice = base;
    report.invoices += written;
    return Outcome::Transferred;
  }
};

}  // namespace

std::string transferMessage(const std::vector<TransferFailure>& failures, bool stopped) {
  std::string text(stopped ? kTransferStopped : kTransferDone);
  if (failures.empty()) return text;
  text += "\n\nNon transférée" + std::string(failures.size() > 1 ? "s" : "") + " :";
  for (const auto& f : failures) text += "\nRéservation " + std::to_string(f.resa) + " : " + f.reason;
  return text;
}

TransferReport TRANSFERT_EN_GESTION(data::Tables& t, const TransferRequest& rq, TransferHost& host) {
  TransferReport report;
  if (rq.listed <= 0) return report;
  if (!host.confirm()) return report;
  if (rq.kind == TransferKind::Professional) {
    uint32_t invoice = 0;
    if (!host.chooseInvoice(rq.client, invoice)) return report;
    report.runInvoice = invoice;
  }
  report.ran = true;

  // The stays that qualify by their own record, in the order of the walk on RES2:KeyTRANSFERT.
  std::vector<uint32_t> stays;
  // Numbers are collected before any transfer because transfer() reuses the RESA2 buffer and
  // changes TRANSFERT, the very key this walk follows. A stay whose client is missing is kept, so
  // that transfer() can report it with its reason.
  auto& resa = t.RESA2;
  resa.clearBuffer();
  resa.rec.TRANSFERT = 0;
  if (resa.set(resa.KeyTRANSFERT))
    while (resa.next() && resa.rec.TRANSFERT == 0)
      if (qualifies(resa.rec, rq) && clientFits(t, resa.rec, rq.kind) != ClientFit::Other)
        stays.push_back(resa.rec.NUM_RESA);

  StayRun run{t, rq, host, report};
  for (uint32_t n : stays) {
    std::string why;
    switch (run.transfer(n, why)) {
      case Outcome::Transferred:
        ++report.transferred;
        host.refresh();
        break;
      case Outcome::PassedOver: ++report.passedOver; break;
      case Outcome::Failed: report.failures.push_back({n, why}); break;
      case Outcome::Stopped:
        report.failures.push_back({n, why});
        report.stopped = true;
        break;
    }
    if (report.stopped) break;
  }
  report.message = transferMessage(report.failures, report.stopped);
  host.finished(report.message);
  return report;
}

}  // namespace lists::invoicing
