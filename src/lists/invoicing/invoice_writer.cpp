/*
 * Turns a stay's charges and payments into one invoice and stores it. draftInvoice builds the
 * header, lines and payment rows in memory, while Running gathers the totals that fillTotals puts
 * into the header at the end. GENERE_FACTURE_GESTION then numbers that draft and writes the
 * header, the stay, the lines and the payments in this order, since the later rows carry the
 * number and reference settled with the header. The caller begins an InvoiceFrame first and
 * commits it after a good answer. The steps share the table buffers, so a lookup on a table
 * replaces the row read from it before.
 */
#include "lists/invoicing/invoice_writer.h"

#include <array>
#include <limits>
#include <thread>

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/tables/walk_end.h"
#include "reservation/billing/invoice.h"

namespace lists::invoicing {

using platform::core::Err;
using platform::core::errorCode;
using platform::core::errorText;
using platform::tables::walkEndedWell;

namespace {

constexpr int kAmountPlaces = 8;

// Applied at each accumulation and not once at the end, so moving or dropping a call can change
// the last stored decimal.
Decimal r8(const Decimal& d) { return d.rounded(kAmountPlaces); }
Decimal r2(const Decimal& d) { return d.rounded(2); }

bool isProfessional(InvoiceKind k) {
  return k == InvoiceKind::ProfessionalBase || k == InvoiceKind::ProfessionalExtras;
}

// The running values of one invoice (8 places, the payments total 2).
struct Running {
  // The last line number given. newLine raises it before use, so it starts at 0 for a new invoice
  // and at lastLine for an extended one.
  uint32_t counter = 0;
  // ttc and vat sum whole lines, while the arrays below hold the same money divided by VAT code.
  // baseTpf is only carried over from an extended invoice; no line adds to it.
  Decimal ttc, vat, tpf, purchase, baseTpf;
  std::array<Decimal, 5> codeTtc{}, codeHt{}, codeVat{};
  Decimal payments;

  // Codes 1 to 5 go to slots 0 to 4, so code 2 adds to index 1. Any other code is left out of the
  // arrays, which also keeps the index within bounds.
  void toCode(int code, const Decimal& ttcPart, const Decimal& htPart, const Decimal& vatPart) {
    if (code < 1 || code > 5) return;
    auto i = static_cast<size_t>(code - 1);
    codeTtc[i] = r8(codeTtc[i] + ttcPart);
    codeHt[i] = r8(codeHt[i] + htPart);
    codeVat[i] = r8(codeVat[i] + vatPart);
  }
  // Reads the amounts from the line itself, so the line must be completely priced before the call.
  void addLine(const data::LgFactRecord& l) {
    ttc = r8(ttc + l.TOT_TTC.value());
    vat = r8(vat + l.TOT_TVA.value());
    tpf = r8(tpf + l.TOT_TPF.value());
    purchase = r8(purchase + l.PACHAT.value());
  }
  // Resumes from the totals stored in the invoice being extended, so its earlier lines and
  // payments need not be read and added again.
  void loadFrom(const data::FacturesRecord& f) {
    codeVat = {f.TOT_TVA1.value(), f.TOT_TVA2.value(), f.TOT_TVA3.value(), f.TOT_TVA4.value(),
               f.TOT_TVA5.value()};
    codeHt = {f.TOTAL_BASE_TVA1.value(), f.TOTAL_BASE_TVA2.value(), f.TOTAL_BASE_TVA3.value(),
              f.TOTAL_BASE_TVA4.value(), f.TOTAL_BASE_TVA5.value()};
    codeTtc = {f.TOTAL_BASE_TTC1.value(), f.TOTAL_BASE_TTC2.value(), f.TOTAL_BASE_TTC3.value(),
               f.TOTAL_BASE_TTC4.value(), f.TOTAL_BASE_TTC5.value()};
    purchase = f.TOT_PACHAT.value();
    tpf = f.TOTAL_TPF.value();
    baseTpf = f.TOTAL_BASE_TPF1.value();
    ttc = f.TOT_TTC.value();
    vat = f.TOT_TVA.value();
    payments = r2(f.MT_REGLEMENT.value());
  }
};

// The header's totals from the running values.
void fillTotals(data::FacturesRecord& h, const Running& r, InvoiceKind kind) {
  h.TOT_TVA1 = r.codeVat[0];
  h.TOT_TVA2 = r.codeVat[1];
  h.TOT_TVA3 = r.codeVat[2];
  h.TOT_TVA4 = r.codeVat[3];
  h.TOT_TVA5 = r.codeVat[4];
  h.TOTAL_BASE_TVA1 = r.codeHt[0];
  h.TOTAL_BASE_TVA2 = r.codeHt[1];
  h.TOTAL_BASE_TVA3 = r.codeHt[2];
  h.TOTAL_BASE_TVA4 = r.codeHt[3];
  h.TOTAL_BASE_TVA5 = r.codeHt[4];
  h.TOTAL_BASE_TTC1 = r.codeTtc[0];
  h.TOTAL_BASE_TTC2 = r.codeTtc[1];
  h.TOTAL_BASE_TTC3 = r.codeTtc[2];
  h.TOTAL_BASE_TTC4 = r.codeTtc[3];
  h.TOTAL_BASE_TTC5 = r.codeTtc[4];
  h.TOT_TVA = r.codeVat[0] + r.codeVat[1] + r.codeVat[2] + r.codeVat[3] + r.codeVat[4];
  h.TOT_TTC = r.ttc;
  h.TOT_HT = r.ttc - r.vat;
  h.TOT_HT_NET = r.ttc - r.vat;
  h.TOT_PACHAT = r.purchase;
  h.TOTAL_TPF = r.tpf;
  h.TOTAL_BASE_TPF1 = r.baseTpf;
  // Read back from the header field and not from r.ttc, so the amounts due equal the total as it
  // is stored.
  h.NET_PAYER = h.TOT_TTC.value();
  h.MONTANT_A_PAYER_INI = h.TOT_TTC.value();
  // A deposit is paid in full by definition: its payment row is never added to r.payments, so the
  // total itself serves as the amount received and nothing remains due.
  if (kind == InvoiceKind::Deposit) {
    h.MT_REGLEMENT = h.TOT_TTC.value();
    h.RESTANT = 0;
    h.MT_EURO = 0;
  } else {
    h.MT_REGLEMENT = r.payments;
    h.RESTANT = h.TOT_TTC.value() - r.payments;
    // A remainder of 100 gives 100 * 6.55957 = 655.957, kept as 655.96 in this two-place field.
    h.MT_EURO = h.RESTANT.value() * kFrancsPerEuro;
  }
  // Needs TOT_HT and TOT_PACHAT from the lines above. With 100 before tax, 40 of purchases and no
  // ESCOMPTE, the margin is 60 and the percentage, taken on the purchases, is 150. Without
  // purchases the percentage is set to 0.
  h.TOT_MARGE_F = h.TOT_HT.value() - h.TOT_PACHAT.value() - h.ESCOMPTE.value();
  h.TOT_MARGE_PCENT = h.TOT_PACHAT.isZero() ? Decimal() : h.TOT_MARGE_F.value() / h.TOT_PACHAT.value() * 100;
}

// A cleared line with the fields every line of the invoice shares.
data::LgFactRecord newLine(Running& r) {
  // With lastLine = 7 the next line gets 8 in both number fields. Call it only once a charge is
  // known to be invoiced, because a number taken for a skipped charge would leave a gap.
  data::LgFactRecord l{};
  ++r.counter;
  l.NUM_ORDRE = r.counter;
  l.NUM_ID = r.counter;
  l.NUM_ZONE = 1;
  return l;
}

// Sets the article's identity and codes but no amount. A split package replaces both codes
// afterwards.
void fromArticle(data::LgFactRecord& l, const data::ArticlesRecord& a) {
  l.REF_ART = a.NUM_ART;
  l.DESI_ART = a.DESI;
  l.CODE_TVA = static_cast<uint8_t>(a.C_TVA.value().toInteger());
  l.CODE_TPF = static_cast<uint8_t>(a.C_TPF.value().toInteger());
}

// ART:P_ACHAT is a number written as text; a text that does not read is 0.
Decimal purchasePrice(const data::ArticlesRecord& a) {
  auto p = Decimal::parse(a.P_ACHAT.view());
  return p ? *p : Decimal();
}

// A row with EXTRA = 0 goes to the base invoice and one with EXTRA = 1 to the extras invoice; the
// other kinds do not look at the mark.
bool takesLine(InvoiceKind k, uint8_t extra) {
  switch (k) {
    case InvoiceKind::ProfessionalBase: return extra != 1;
    case InvoiceKind::ProfessionalExtras: return extra != 0;
    default: return true;
  }
}

// extrasPaymentsHere may be set only when no extras invoice is made for the stay, otherwise the
// same payment would be deducted on two invoices.
bool takesPayment(const DraftRequest& rq, uint8_t extra) {
  switch (rq.kind) {
    case InvoiceKind::ProfessionalBase: return extra != 1 || rq.extrasPaymentsHere;
    case InvoiceKind::ProfessionalExtras: return extra != 0;
    default: return true;
  }
}

}  // namespace

std::string stayReference(DayNumber today, int32_t counter) {
  return reservation::billing::invoiceReference(platform::core::civil(today).year, counter);
}

// Writes to no table, but moves the buffers of ARTICLES, TVA, FORFAIT, PRESTATIONS and PRE_REGL.
// The stay and settings pointers must stay valid throughout. After an error the draft may already
// hold some lines, so callers test ok() before using it.
InvoiceDraft draftInvoice(data::Tables& t, const DraftRequest& rq) {
  InvoiceDraft d;
  const data::ResaRecord& stay = *rq.stay;
  const data::HotelRecord& hot = *rq.settings;
  Running run;
  auto& h = d.header;
  // Extending starts from a copy of the stored header, so its client, dates and reference survive,
  // and the new lines are numbered after the existing ones.
  if (rq.onto) {
    h = *rq.onto;
    run.loadFrom(*rq.onto);
    run.counter = rq.lastLine;
  } else {
    h.REF_CLIENT = stay.NOM_CLIENT_FACT;
    h.TYPE_FAC = "FACTURE";
    h.HT_OR_TTC = 1;
    // Extras are charged to the stay's own client number, the other kinds to the billed client's.
    // The payment rows below copy the number chosen here.
    h.REF_CLI = static_cast<int32_t>(rq.kind == InvoiceKind::ProfessionalExtras ? stay.NUM_CLIENT
                                                                                : stay.NUM_CLIENT_FACT);
    h.NUM_CAL = 1;
    h.NOM_CAL = "Pas de commercial";
    // A deposit takes today's date, the other kinds the end of the stay. ECHEANCE copies this
    // date, so it has to be set first.
    h.DATE = rq.kind == InvoiceKind::Deposit ? rq.today : stay.DATE_FIN.v;
    h.HEURE = rq.now;
    h.CODE_FRAIS_PORT = 1;
    h.DESI_FRAIS_PORT = "Pas de port";
    h.ECHEANCE = h.DATE.v;
    h.R_STOCK_AV = 1;
  }

  // The pointer leads into the ARTICLES buffer and is good only until the next lookup; null means
  // that the key was not found. The charge loop therefore copies the record.
  auto article = [&](uint32_t code) -> const data::ArticlesRecord* {
    t.ARTICLES.rec.CODE = static_cast<int32_t>(code);
    return t.ARTICLES.get(t.ARTICLES.KEYCODE) ? &t.ARTICLES.rec : nullptr;
  };
  // An empty answer means that the code is missing, which a plain 0 could not tell from a genuine
  // rate of 0.
  auto vatRate = [&](int code) -> std::optional<Decimal> {
    t.TVA.rec.C_TVA = code;
    if (!t.TVA.get(t.TVA.KEYC_TVA)) return std::nullopt;
    return t.TVA.rec.TAUX.value();
  };

  if (rq.kind == InvoiceKind::Deposit) {
    const data::ArticlesRecord* a = article(hot.CODE_ARRHES);
    if (!a) {
      d.error = "Article des arrhes " + std::to_string(hot.CODE_ARRHES) + " introuvable";
      return d;
    }
    run.counter = 0;
    data::LgFactRecord l = newLine(run);
    // The deposit includes VAT. At a rate of 20, a deposit of 120 gives 120 / 1.2 = 100 before
    // tax, and the VAT is the difference, 20, so that both parts add up to the amount received.
    const Decimal D = rq.deposit;
    l.TOT_TTC = D;
    l.PUTTC = D;
    l.TARIF_TTC_CAISSE = D;
    l.PUB = D / (1 + a->TAUX_TVA.value() / 100);
    l.PUN = l.PUB.value();
    l.TARIF_HT_CAISSE = l.PUB.value();
    l.TOT_HT = l.PUB.value();
    l.TOT_TVA = D - l.PUB.value();
    l.QT = "1";
    fromArticle(l, *a);
    l.DATE = rq.today;
    l.HEURE = rq.now;
    // Counted under its own VAT code, as any plain line.
    run.toCode(l.CODE_TVA, l.TOT_TTC, l.TOT_HT, l.TOT_TVA);
    run.addLine(l);
    d.lines.push_back(l);
  } else {
    // A text line with quantity 0 that shows the stay's code on the invoice. It takes a line
    // number but skips toCode and addLine, so no total moves.
    if (isProfessional(rq.kind) && !platform::core::trimRight(stay.CODE_SEJOUR_TO.view()).empty()) {
      data::LgFactRecord l = newLine(run);
      l.REF_ART = std::to_string(run.counter);
      l.DESI_ART =
          "** CODE T.O : " + std::string(platform::core::trimRight(stay.CODE_SEJOUR_TO.view())) + " **";
      l.QT = "0";
      l.DATE = stay.DATE_FIN.v;
      l.HEURE = rq.now;
      d.lines.push_back(l);
    }
    auto& pre = t.PRESTATIONS;
    // Clearing the buffer before setting NUM_RESA keeps values of an earlier row out of the
    // search. The walk then ends at the first row of another stay.
    pre.clearBuffer();
    pre.rec.NUM_RESA = stay.NUM_RESA;
    // The rows are gathered before anything is looked up, so that the check after the walk judges
    // the walk itself and not a later article or package read.
    std::vector<data::PrestationsRecord> charges;
    if (pre.set(pre.KeyRESA))
      while (pre.next() && pre.rec.NUM_RESA == stay.NUM_RESA) charges.push_back(pre.rec);
    // A charges file that cannot be read is no stay without charges: nothing is invoiced at 0.
    if (!walkEndedWell()) {
      d.error = "Lecture des prestations : " + errorText();
      return d;
    }
    for (const auto& c : charges) {
      // A copy on a room change's follow-up (PRE:IGNORE = 1) was invoiced with the first part.
      if (!takesLine(rq.kind, c.EXTRA) || c.IGNORE == 1) continue;
      const data::ArticlesRecord* a = article(c.CODE_ARTICLE);
      if (!a) continue;  // left out, as an article no longer sold
      const data::ArticlesRecord art = *a;
      bool split = false;
      const bool package = !platform::core::trimRight(c.CODE_FORFAIT.view()).empty();
      if (package) {
        t.FORFAIT.rec.CODE_FORFAIT = c.CODE_FORFAIT;
        if (!t.FORFAIT.get(t.FORFAIT.KeyCODE)) {
          d.error =
              "Forfait « " + std::string(platform::core::trimRight(c.CODE_FORFAIT.view())) + " » introuvable";
          return d;
        }
        // A non-zero mark divides the package's amount between the two VAT codes of the settings
        // instead of using the article's own rate.
        split = t.FORFAIT.rec.TVA_34_14 != 0;
      }
      const Decimal q = c.QT_ARTICLE.v;
      // The amount covers the whole quantity, VAT included, so unit prices come from dividing it
      // by q.
      const Decimal A = c.MONTANT_ARTICLE.value();
      data::LgFactRecord l = newLine(run);
      fromArticle(l, art);
      l.QT = std::to_string(c.QT_ARTICLE.v);
      l.COUVERTS = c.COUVERTS.v;
      if (!split) {
        // The totals below are rebuilt from the rounded unit prices, so each total matches its
        // unit price times the quantity. An amount of 100 for 3 gives a unit of 33.33333333 and a
        // total of 99.99999999.
        const Decimal u = r8(A / q);
        const Decimal hh = r8((A / (1 + art.TAUX_TVA.value() / 100)) / q);
        l.PUTTC = u;
        l.TARIF_TTC_CAISSE = u;
        l.PUB = hh;
        l.PUN = hh;
        l.TARIF_HT_CAISSE = hh;
        l.TOT_TTC = u * q;
        l.TOT_HT = hh * q;
        l.TOT_TVA = l.TOT_TTC.value() - l.TOT_HT.value();
        l.PUACHAT = purchasePrice(art);
        l.PACHAT = l.PUACHAT.value() * q;
        if (package) {
          l.DATE = stay.DATE_FIN.v;
          l.HEURE = rq.now;
        } else {
          l.DATE = c.DATE_TIC.v;
          // A time of 0 counts as not recorded and is replaced by the time of invoicing.
          l.HEURE = c.HEURE_TIC.v != 0 ? c.HEURE_TIC.v : rq.now;
        }
        run.toCode(l.CODE_TVA, l.TOT_TTC, l.TOT_HT, l.TOT_TVA);
      } else {
        struct Part {
          int code;
          Decimal share;
        };
        // The shares multiply the amount directly, so they work as fractions: 0.5 takes half. The
        // codes and shares come from the settings copy, not from the package.
        const Part parts[] = {{hot.CODE_TVA_34, hot.PCENT_TVA_34.value()},
                              {hot.CODE_TVA_14, hot.PCENT_TVA_14.value()}};
        Decimal partsVat;
        for (const Part& p : parts) {
          auto rate = vatRate(p.code);
          if (!rate) {
            d.error = "Code TVA " + std::to_string(p.code) + " du forfait « " +
                      std::string(platform::core::trimRight(c.CODE_FORFAIT.view())) + " » introuvable";
            return d;
          }
          // For an amount of 220, quantity 2, share 0.5 and rate 10: m = 55, lht = 50, partTtc =
          // 110, partHt = 100 and partVat = 110 - 110 / 1.1 = 10. The VAT is taken from the part's
          // total, so it does not carry the unit price's rounding multiplied by the quantity.
          const Decimal m = r8((A / q) * p.share);
          const Decimal lht = r8(m / (1 + *rate / 100));
          const Decimal partTtc = r8(m * q);
          const Decimal partHt = r8(lht * q);
          const Decimal partVat = r8(partTtc - partTtc / (1 + *rate / 100));
          run.toCode(p.code, partTtc, partHt, partVat);
          partsVat += partVat;
        }
        // The invoice shows one line for the whole package, at its exact amount. The price before
        // tax is what remains once the VAT of both parts is removed.
        l.TOT_TTC = A;
        l.TOT_HT = A - partsVat;
        l.TOT_TVA = l.TOT_TTC.value() - l.TOT_HT.value();
        l.PUB = l.TOT_HT.value() / q;
        l.PUN = l.PUB.value();
        l.TARIF_HT_CAISSE = l.PUB.value();
        l.PUTTC = A / q;
        l.TARIF_TTC_CAISSE = l.PUTTC.value();
        // One line now covers two rates, so no single code fits it. Its parts were already counted
        // under their own codes in the loop above; calling toCode again here would count them
        // twice.
        l.CODE_TVA = 0;
        l.CODE_TPF = 0;
        l.DATE = stay.DATE_FIN.v;
        l.HEURE = rq.now;
      }
      run.addLine(l);
      d.lines.push_back(l);
    }
  }

  // Payment rows.
  const DayNumber payDay = rq.kind == InvoiceKind::Deposit ? rq.today : stay.DATE_FIN.v;
  // One row, received in full. The payment mode comes from the stay record, so the caller must
  // have put it there before drafting.
  if (rq.kind == InvoiceKind::Deposit) {
    data::ReglementsRecord r{};
    r.NUM_CLI = h.REF_CLI.v;
    r.ECHEANCE = payDay;
    r.DATE = payDay;
    r.MODE_REG = stay.CODE_REGL.v;
    r.DESI_REG = stay.MODE_REGL;
    r.MONTANT_DU = rq.deposit;
    r.MONTANT_RECU = rq.deposit;
    d.payments.push_back(r);
  } else {
    auto& prg = t.PRE_REGL;
    prg.clearBuffer();
    prg.rec.NUM_RESA = stay.NUM_RESA;
    if (prg.set(prg.KeyNUM_RESA)) {
      while (prg.next() && prg.rec.NUM_RESA == stay.NUM_RESA) {
        if (!takesPayment(rq, prg.rec.EXTRA)) continue;
        data::ReglementsRecord r{};
        r.NUM_CLI = h.REF_CLI.v;
        r.ECHEANCE = payDay;
        r.DATE = payDay;
        r.MODE_REG = prg.rec.MODE_REG.v;
        r.DESI_REG = prg.rec.DESI_REG;
        r.MONTANT_DU = prg.rec.MONTANT_DU.value();
        r.MONTANT_RECU = prg.rec.MONTANT_RECU.value();
        // Only the received amount reduces what remains due; MONTANT_DU is copied to the row but
        // not summed.
        run.payments = r2(run.payments + r.MONTANT_RECU.value());
        d.payments.push_back(r);
      }
    }
    // Without this check an unreadable payments file would pass for a stay with no payments, and
    // the invoice would claim the full amount.
    if (!walkEndedWell()) {
      d.error = "Lecture des règlements du séjour : " + errorText();
      return d;
    }
  }
  // Comes last because the remainder and the margin need every line and payment counted.
  fillTotals(h, run, rq.kind);
  return d;
}

// ---- The frame

InvoiceFrame::InvoiceFrame(data::Tables& t, platform::tables::Table& stayTable) : t_(t), stay_(stayTable) {}

// Does nothing after a commit, which leaves no transaction and no lock behind. On an early return
// it undoes the writes.
InvoiceFrame::~InvoiceFrame() { rollback(); }

// The lock comes before the transaction, so the invoice numbers are read and extended by one
// station at a time. The retries have no limit: the loop ends with the lock or with an error other
// than FileLocked. When the answer is false, nothing stays held.
bool InvoiceFrame::begin(const std::function<void()>& waiting, std::string& error) {
  while (!t_.FACTURES.lock(1)) {
    if (errorCode() != Err::FileLocked) {
      error = errorText();
      return false;
    }
    if (waiting) waiting();
  }
  locked_ = true;
  // A table written inside the frame must be listed here for its change to be undone with the
  // others. CHAMBRES and HOTEL are included for the room's state and the reference counter.
  tx_.emplace(std::vector<platform::tables::Table*>{&t_.FACTURES, &t_.LG_FACT, &t_.REGLEMENTS, &stay_,
                                                    &t_.CHAMBRES, &t_.HOTEL},
              10);
  if (!tx_->started()) {
    // The text is taken before the reset and the unlock, which could replace the last error.
    error = errorText();
    tx_.reset();
    t_.FACTURES.unlock();
    locked_ = false;
    return false;
  }
  return true;
}

bool InvoiceFrame::commit(std::string& error) {
  // Without a begun transaction this answers false. The lock is released on failure too, so the
  // frame cannot be used again without another begin().
  bool ok = tx_ && tx_->commit();
  if (!ok) error = errorText();
  tx_.reset();
  if (locked_) t_.FACTURES.unlock();
  locked_ = false;
  return ok;
}

// Undoes the change while the lock is still held, so no other station can number from rows about
// to disappear. A repeated call finds nothing left to do.
void InvoiceFrame::rollback() {
  if (tx_) tx_->rollback();
  tx_.reset();
  if (locked_) t_.FACTURES.unlock();
  locked_ = false;
}

// ---- The writer

namespace {

InvoiceWritten failed(std::string why) {
  InvoiceWritten w;
  w.error = std::move(why);
  return w;
}

// Call it directly after the failed operation, since errorText() reports the latest table error.
std::string failedWrite(std::string_view what) { return std::string(what) + " : " + errorText(); }

}  // namespace

// The draft is computed before the first write, so a refused draft has changed nothing here.
// Failures after that can leave some rows written, and this function undoes none of them.
InvoiceWritten GENERE_FACTURE_GESTION(data::Tables& t, platform::tables::TableOf<data::ResaRecord>& stay,
                                      InvoiceKind kind, int32_t invoice, Decimal deposit,
                                      bool extrasPaymentsHere) {
  const DayNumber today = platform::core::today();
  const TimeValue now = platform::core::clockNow();
  auto& fac = t.FACTURES;
  auto& lgf = t.LG_FACT;
  auto& reg = t.REGLEMENTS;

  // The settings as stored now: the split codes and shares, the deposit article, the counter.
  if (!data::loadSettings(t.HOTEL)) return failed("Paramètres de l'hôtel introuvables");
  // A copy for the draft. The HOTEL buffer itself stays current, because the counter is raised and
  // written through it further down.
  const data::HotelRecord settings = t.HOTEL.rec;

  DraftRequest rq;
  rq.kind = kind;
  rq.stay = &stay.rec;
  rq.settings = &settings;
  rq.deposit = deposit;
  rq.extrasPaymentsHere = extrasPaymentsHere;
  rq.today = today;
  rq.now = now;
  data::FacturesRecord onto{};
  // The invoice argument counts only for the professional base; with another kind it is ignored
  // and a new invoice is made.
  const bool existing = kind == InvoiceKind::ProfessionalBase && invoice != 0;
  if (existing) {
    fac.clearBuffer();
    fac.rec.NUM_FAC = invoice;
    if (!fac.get(fac.KeyNUM_FAC)) return failed("Facture " + std::to_string(invoice) + " introuvable");
    // Copied because the fac buffer is read again later, while rq.onto must keep pointing at the
    // header as it was found.
    onto = fac.rec;
    rq.onto = &onto;
    lgf.clearBuffer();
    // Starts before the first line and keeps the NUM_ID of the last row walked, or 0 when the
    // invoice has no lines.
    lgf.rec.NUM_FAC = invoice;
    lgf.rec.NUM_ORDRE = 0;
    if (lgf.set(lgf.KeyNUM_FAC))
      while (lgf.next() && lgf.rec.NUM_FAC == invoice) rq.lastLine = lgf.rec.NUM_ID;
  }
  InvoiceDraft d = draftInvoice(t, rq);
  if (!d.ok()) return failed(d.error);

  InvoiceWritten w;
  if (existing) {
    // The header keeps its own fields; only the totals move.
    fac.rec.NUM_FAC = invoice;
    if (!fac.get(fac.KeyNUM_FAC)) return failed("Facture " + std::to_string(invoice) + " introuvable");
    // Read inside the frame: the stored header, with the totals of its lines so far.
    fac.rec = d.header;
    if (!fac.put()) return failed(failedWrite("Écriture de la facture"));
    w.number = invoice;
    w.reference = std::string(platform::core::trimRight(fac.rec.REF_FAC.view()));
  } else {
    // The number: the highest + 1. The reference: the stay's, made from the counter when the
    // stay has none yet; the deposit's from the number.
    fac.clearBuffer();
    int32_t number = 1;
    // The first row in key order supplies the highest number: 41 there gives 42, and an empty file
    // gives 1.
    if (fac.setStart(fac.KeyNUM_FAC) && fac.next()) {
      if (fac.rec.NUM_FAC == std::numeric_limits<int32_t>::max())
        return failed("Numéros de facture épuisés : un numéro serait donné deux fois");
      number = fac.rec.NUM_FAC + 1;
    }
    std::string base;
    if (kind != InvoiceKind::Deposit) {
      base = std::string(platform::core::trimRight(stay.rec.REF_FACTURE.view()));
      // The counter is used first and raised after: 12 goes into the reference and 13 is stored.
      // It belongs to the frame, so a rollback gives the value back. A stay that already has a
      // reference leaves the counter alone.
      if (base.empty()) {
        auto& hot = t.HOTEL;
        if (hot.rec.NUM_BASE <= 0) hot.rec.NUM_BASE = 1;
        if (hot.rec.NUM_BASE == std::numeric_limits<int32_t>::max())
          return failed("Compteur de factures épuisé : la référence serait donnée deux fois");
        base = stayReference(today, hot.rec.NUM_BASE);
        hot.rec.NUM_BASE = hot.rec.NUM_BASE + 1;
        if (!hot.put()) return failed(failedWrite("Écriture du compteur de factures"));
        stay.rec.REF_FACTURE = base;
      }
    }
    const std::string year = std::to_string(platform::core::civil(today).year);
    // With base B, successive tries give B, B-1, B-2 for an ordinary invoice and BE, BE1, BE2 for
    // extras. A deposit ignores retry and changes only with n.
    auto referenceFor = [&](int retry, int32_t n) -> std::string {
      switch (kind) {
        case InvoiceKind::Deposit: return "FAH" + year + "-" + std::to_string(n);
        case InvoiceKind::ProfessionalExtras: return base + "E" + (retry ? std::to_string(retry) : "");
        default: return retry ? base + "-" + std::to_string(retry) : base;
      }
    };
    int retry = 0;
    for (;;) {
      // Filled again on each pass, because the lookup after a duplicate clears and overwrites the
      // buffer.
      fac.rec = d.header;
      fac.rec.NUM_FAC = number;
      const std::string reference = referenceFor(retry, number);
      // A reference cut to the field would be taken again and again.
      if (platform::core::charCount(reference) > fac.rec.REF_FAC.kBytes)
        return failed("Référence de facture trop longue : " + reference);
      fac.rec.REF_FAC = reference;
      if (fac.add()) break;
      if (errorCode() != Err::DuplicateKey) return failed(failedWrite("Ajout de la facture"));
      // A taken number moves to the next one; a taken reference is made again under the same
      // number, so that the numbers run without a gap. (A deposit's reference is made of its
      // number: it can only move on with it.)
      fac.clearBuffer();
      fac.rec.NUM_FAC = number;
      const bool numberTaken = fac.get(fac.KeyNUM_FAC);
      // Only RecordNotFound proves that the number is free and the reference was the duplicate.
      // Another error would leave the cause unknown, so it ends the attempt.
      if (!numberTaken && errorCode() != Err::RecordNotFound)
        return failed(failedWrite("Lecture des factures"));
      if (numberTaken || kind == InvoiceKind::Deposit) {
        if (number == std::numeric_limits<int32_t>::max())
          return failed("Numéros de facture épuisés : un numéro serait donné deux fois");
        ++number;
      } else {
        ++retry;
      }
    }
    w.number = number;
    w.reference = std::string(platform::core::trimRight(fac.rec.REF_FAC.view()));
  }

  // The stay: its reference and the invoice's VAT totals.
  stay.rec.REF_FACTURE = w.reference;  // whole: the field holds every reference REF_FAC holds
  // The fac buffer still holds the header just written. For an extended invoice these are the
  // totals of the whole invoice, not of this stay alone.
  stay.rec.TOT_TVA1 = fac.rec.TOT_TVA1.value();
  stay.rec.TOT_TVA2 = fac.rec.TOT_TVA2.value();
  stay.rec.TOT_TVA3 = fac.rec.TOT_TVA3.value();
  stay.rec.TOT_TVA4 = fac.rec.TOT_TVA4.value();
  stay.rec.TOT_TVA5 = fac.rec.TOT_TVA5.value();
  if (!stay.put()) return failed(failedWrite("Écriture de la réservation"));

  for (auto& l : d.lines) {
    lgf.rec = l;
    lgf.rec.NUM_FAC = w.number;
    if (!lgf.add()) return failed(failedWrite("Ajout d'une ligne de facture"));
  }
  for (auto& p : d.payments) {
    reg.clearBuffer();
    int32_t n = 1;
    // Looked up again for each payment, so a row added on the previous pass is taken into account.
    // An empty file starts at 1.
    if (reg.setStart(reg.KeyNUM_REG) && reg.next()) n = reg.rec.NUM_REG + 1;
    // The whole record is replaced first; the number, invoice and label set below would otherwise
    // be lost.
    reg.rec = p;
    reg.rec.NUM_REG = n;
    reg.rec.NUM_FAC = w.number;
    reg.rec.NUM_CLI = fac.rec.REF_CLI.v;
    reg.rec.LABEL_FAC = w.reference;
    if (!reg.add()) return failed(failedWrite("Ajout d'un règlement"));
  }
  w.ok = true;
  return w;
}

}  // namespace lists::invoicing
