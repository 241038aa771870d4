/*
 * Gathers everything a printed invoice shows into one InvoiceSheet value, using the line and VAT
 * routines of the billing code. Each look-up in a table whose position matters to the caller runs
 * under a KeepState, and RESA's record is copied and put back around the VAT computation. The
 * functions after the sheet serve the print itself: they choose the report, note the reservation
 * printed and ask for the cash drawer.
 */
#include "reservation/billing/invoice_sheet.h"

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/tables/transaction.h"

namespace reservation::billing {
namespace {

using data::Tables;

// Puts a table's buffer and walk back when the scope ends.
class KeepState {
 public:
  // The state is taken on construction, so the object must be created before the first clearBuffer
  // or move on the table. It keeps a reference, and the table has to outlive it.
  explicit KeepState(platform::tables::Table& table) : table_(table), state_(table.saveState()) {}
  ~KeepState() { table_.restoreState(*state_); }
  // A copy would put the same state back a second time, possibly over later moves.
  KeepState(const KeepState&) = delete;
  KeepState& operator=(const KeepState&) = delete;

 private:
  platform::tables::Table& table_;
  std::shared_ptr<platform::tables::TableState> state_;
};

Address addressOf(Tables& t, uint32_t client, std::string_view name) {
  Address a;
  a.name = std::string(name);
  // Client 0 means no client record: the address then holds just the name given.
  if (client == 0) return a;
  KeepState keep(t.CLIENTS);
  t.CLIENTS.clearBuffer();
  t.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(client);
  if (!t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI)) return a;
  const auto& c = t.CLIENTS.rec;
  // The name kept on the reservation wins over the client record, which only fills a blank one.
  if (a.name.empty()) a.name = c.NOM_CLI.str();
  a.name2 = c.NOM2_CLI.str();
  a.line1 = c.ADRESSE.str();
  a.line2 = c.ADRESSE2.str();
  a.postcode = c.CP.str();
  a.town = c.VILLE.str();
  a.country = c.PAYS.str();
  return a;
}

void establishment(Tables& t, InvoiceSheet& s) {
  // With the table closed or empty, the establishment's fields stay blank and the sheet is still
  // produced.
  if (!t.MAGASIN.isOpen()) return;
  KeepState keep(t.MAGASIN);
  t.MAGASIN.setStart(-1);
  if (!t.MAGASIN.next()) return;
  const auto& m = t.MAGASIN.rec;
  s.hotel = m.ENSEIGNE.str();
  s.company = m.RAISON_SOC.str();
  s.hotelAddress = m.ADRESSE.str();
  s.hotelAddress2 = m.ADRESSE2.str();
  s.hotelTown = m.VILLE.str();
  s.phone = m.TELEPHONE.str();
  s.fax = m.TELECOPIE.str();
  s.siret = m.SIRET.str();
  s.ape = m.APE.str();
  s.rcs = m.RCS.str();
  s.vatNumber = m.NUM_TVA.str();
}

// The guests of the reservation's rooming lines.
std::pair<unsigned, unsigned> roomingPersons(Tables& t) {
  unsigned adults = 0, children = 0;
  auto& roo = t.ROOMING2;
  if (!roo.isOpen()) return {0, 0};
  KeepState keep(roo);
  const uint32_t resa = t.RESA.rec.NUM_RESA;
  roo.clearBuffer();
  roo.rec.NUM_RESA = resa;
  // A reservation without rooming lines leaves both counts at 0.
  if (roo.set(roo.KeyNUM_RESA))
    while (roo.next() && roo.rec.NUM_RESA == resa) {
      adults += roo.rec.NB_ADULTE;
      children += roo.rec.NB_ENFANT;
    }
  return {adults, children};
}

}  // namespace

InvoiceSheet invoiceSheet(Tables& t, const SheetOptions& options) {
  const auto& res = t.RESA.rec;
  InvoiceSheet s;
  establishment(t, s);
  s.extras = options.part == InvoicePart::Extras;
  s.situation = options.situation;
  s.reservation = res.NUM_RESA;
  s.reference = res.REF_FACTURE.str();
  s.date = platform::core::today();
  s.title = options.print.title ? std::string(*options.print.title) : res.TITRE.str();
  if (s.title == "*") s.title.clear();
  // Only Extras goes to the principal client; Whole is addressed to the billing client, like the
  // base part.
  if (s.extras) {
    s.client = res.NUM_CLIENT;
    s.addressee = addressOf(t, res.NUM_CLIENT, res.NOM_CLIENT.view());
  } else {
    s.client = res.NUM_CLIENT_FACT;
    s.addressee = addressOf(t, res.NUM_CLIENT_FACT, res.NOM_CLIENT_FACT.view());
  }
  s.room = res.NUM_CHAMBRE;
  s.arrival = res.DATE_DEBUT;
  s.departure = res.DATE_FIN;
  s.nights = res.NOMBRE_NUIT;
  s.adults = res.NB_ADULTES;
  s.children = res.NB_ENFANTS;
  if (options.withRoomingPersons) {
    const auto [a, c] = roomingPersons(t);
    // The rooming guests are added to the persons of the reservation, not put in their place.
    s.adults += a;
    s.children += c;
  }
  s.lines = printLinesOf(t, options.part, options.print).value_or(std::vector<PrintLine>{});
  for (const PrintLine& l : s.lines) {
    // Payment lines carry negative amounts, so subtracting them gives a positive sum received.
    // Charges of 200 and a payment line of -50 give due 200, received 50 and balance 150.
    if (l.payment) s.received -= l.amount;
    else s.due += l.amount;
  }
  s.balance = s.due - s.received;
  // The sheet's VAT, computed as the totals are, without touching RESA's buffer.
  const auto saved = t.RESA.rec;
  const VatBreakdown b = computeVatTotals(t, options.part).value_or(VatBreakdown{});
  t.RESA.rec = saved;
  for (int i = 0; i < kVatCodes; ++i) {
    if (b.withTax[i].isZero() && b.vat[i].isZero()) continue;
    const unsigned code = static_cast<unsigned>(i + 1);
    const Decimal vat = b.vat[i].rounded(2);
    // The base is the rounded amount less the rounded VAT, so the two printed figures always add
    // up to the amount with tax. 100 at 20 % gives a VAT of 16.67 and a base of 83.33; rounding
    // each one separately could leave them a cent apart.
    s.vat.push_back({code, vatRate(t, code), b.withTax[i].rounded(2) - vat, vat});
  }
  return s;
}

InvoiceForm invoiceForm(const data::HotelRecord& settings) {
  return {settings.IMPRESSION_FACTURE != 0, settings.PREVIEW_FACTURE == 1};
}

bool noteReservationPrinted(Tables& t) {
  auto& mag = t.MAGASIN;
  if (!mag.isOpen()) return true;
  // Created before the transaction and so destroyed after it: the buffer is put back once the
  // change is over.
  KeepState keep(mag);
  platform::tables::Transaction change({&mag});
  if (!change.started()) return false;
  // The record is read again inside the change, so the other fields are written back as stored and
  // not from an older buffer.
  if (!mag.setStart(-1) || !mag.next()) return true;
  mag.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
  return mag.put() && change.commit();
}

bool COMMANDE_TIROIR(Tables& t) {
  if (t.HOTEL.rec.T_CAISSE != 1) return true;
  auto& cmd = t.OCXCMD;
  const bool wasOpen = cmd.isOpen();
  if (!wasOpen && !cmd.open()) return false;
  cmd.clearBuffer();
  cmd.rec.FONCTION = "OUVRE TIROIR";
  const bool added = cmd.add();
  // Closed only if it was opened here; the result of the add is kept beforehand so that closing
  // cannot affect it.
  if (!wasOpen) cmd.close();
  return added;
}

}  // namespace reservation::billing
