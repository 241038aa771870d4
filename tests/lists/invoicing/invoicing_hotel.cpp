/*
 * Builds a hotel's tables on disk for tests, fills them with known rows and reads them back as
 * text or as a list of faults. The constructor opens the tables, reference() adds the fixed rows,
 * and addStay() or billedMonth() adds stays with their charges and payments. Once transfers have
 * run, invoices() and stay() render what was written, while audit() recounts it against the stays'
 * own rows. The methods share the table objects, whose record buffers hold one row at a time, so a
 * call to one can replace the row another left there. reference() comes before audit(), which
 * counts from the value it puts in the settings.
 */
#include "lists/invoicing/invoicing_hotel.h"

#include <map>
#include <set>
#include <stdexcept>

#include "data/settings_record.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace invoicing_test {

namespace fs = std::filesystem;

namespace {

platform::tables::FileRegistryOptions registryOptions(const fs::path& dir) {
  platform::tables::FileRegistryOptions o;
  o.baseFolder = dir.string();
  o.kdfCost = 0;
  return o;
}

// Turns a false result into an exception, so a fixture that can't be built stops at the failing
// step. A failed VAT row gives a message starting "fixture: TVA: ", followed by the platform's
// error text, so call it straight after the operation.
void must(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("fixture: ") + what + ": " + platform::core::errorText());
}

std::string a8(const Decimal& d) { return d.toString(8); }

// Trailing blanks are dropped so that text from record fields can be compared with literals and
// used as a map key in audit().
std::string text(std::string_view s) { return std::string(platform::core::trimRight(s)); }

// Day 0 means no date here and prints as "0" instead of going through the calendar conversion.
std::string dayText(int32_t d) { return d ? platform::core::isoDay(d) : "0"; }

}  // namespace

InvoicingHotel::InvoicingHotel(fs::path dir, bool fresh) : dir_(std::move(dir)) {
  // Emptying comes before the registry and tables exist, so no table of this object is open on the
  // files being removed.
  if (fresh) fs::remove_all(dir_);
  fs::create_directories(dir_);
  files_ = std::make_unique<platform::tables::FileRegistry>(registryOptions(dir_));
  files_->setOwnerPassword("invoicing tests owner");
  tables_ = std::make_unique<data::Tables>(*files_);
  auto& t = *tables_;
  const std::string folder = dir_.string() + "/";
  // The three folder arguments are the same, which puts the tables together in this one directory.
  // The names must be set before the open loop below.
  t.setFileNames(data::buildFileNames(data::TableFolders{folder, folder, folder}, dir_.string()));
  using TablePtr = platform::tables::Table*;
  for (TablePtr table :
       std::initializer_list<TablePtr>{&t.RESA, &t.RESA2, &t.CLIENTS, &t.CHAMBRES, &t.PRESTATIONS,
                                       &t.PRE_REGL, &t.ARTICLES, &t.FORFAIT, &t.TVA, &t.HOTEL, &t.FACTURES,
                                       &t.LG_FACT, &t.REGLEMENTS, &t.MODEREGL, &t.ROOMING})
    must(table->open(), std::string(table->label()).c_str());
  // A new folder gets one blank settings record, because reference(), setCounter() and counter()
  // load that record and throw if loading fails. A reopened folder already has one and keeps its
  // values.
  if (t.HOTEL.records() == 0) {
    t.HOTEL.clearBuffer();
    must(t.HOTEL.add(), "settings record");
  }
}

InvoicingHotel::~InvoicingHotel() {
  // Tables are closed first, then destroyed, and the registry goes last because the tables were
  // built on it.
  for (platform::tables::Table* table : tables_->all()) table->close();
  tables_.reset();
  files_.reset();
}

void InvoicingHotel::reference() {
  auto& t = *tables_;
  struct Vat {
    int code;
    const char* rate;
  };
  // The codes given here are the ones the articles and the settings below refer to, so a change of
  // code or rate has to be made in those places too.
  for (Vat v : {Vat{1, "5.50"}, Vat{2, "19.60"}, Vat{3, "10.00"}}) {
    t.TVA.clearBuffer();
    t.TVA.rec.C_TVA = v.code;
    t.TVA.rec.TAUX = dec(v.rate);
    must(t.TVA.add(), "TVA");
  }
  struct Art {
    int32_t code;
    const char* ref;
    const char* desi;
    const char* rate;
    int vat;
    const char* purchase;
  };
  // An article carries both its rate and its VAT code, and the two must agree with the VAT rows
  // above: 101 has 10.00 and code 3. The purchase price is stored as text, which lets the bar
  // leave it blank.
  for (Art a : {Art{101, "CH-DBL", "CHAMBRE DOUBLE", "10.00", 3, "20"},
                Art{201, "PDJ", "PETIT DEJEUNER", "5.50", 1, "2.5"}, Art{301, "BAR", "BAR", "19.60", 2, ""},
                Art{900, "ARR", "ARRHES", "10.00", 3, "0"}}) {
    t.ARTICLES.clearBuffer();
    auto& r = t.ARTICLES.rec;
    r.CODE = a.code;
    r.NUM_ART = a.ref;
    r.DESI = a.desi;
    r.TAUX_TVA = dec(a.rate);
    r.C_TVA = a.vat;
    r.P_ACHAT = a.purchase;
    must(t.ARTICLES.add(), "ARTICLES");
  }
  for (auto [code, split] : {std::pair{"DP", 0}, std::pair{"PC", 1}}) {
    t.FORFAIT.clearBuffer();
    t.FORFAIT.rec.CODE_FORFAIT = code;
    t.FORFAIT.rec.TVA_34_14 = static_cast<uint8_t>(split);
    must(t.FORFAIT.add(), "FORFAIT");
  }
  struct Cli {
    int32_t number;
    const char* name;
    uint8_t prof;
  };
  for (Cli c : {Cli{500, "MARTIN", 0}, Cli{501, "DURAND", 0}, Cli{700, "SOCIETE ALPHA", 1},
                Cli{710, "SOCIETE BETA", 1}}) {
    t.CLIENTS.clearBuffer();
    t.CLIENTS.rec.NUM_CLI = c.number;
    t.CLIENTS.rec.NOM_CLI = c.name;
    t.CLIENTS.rec.PROF = c.prof;
    must(t.CLIENTS.add(), "CLIENTS");
  }
  for (uint32_t n : {12u, 14u, 15u}) {
    t.CHAMBRES.clearBuffer();
    t.CHAMBRES.rec.NUM_CHAMBRE = n;
    t.CHAMBRES.rec.TYPE_CHAMBRE = "DBL";
    must(t.CHAMBRES.add(), "CHAMBRES");
  }
  for (auto [n, desi] : {std::pair{1, "ESPECES"}, std::pair{2, "CHEQUE"}}) {
    t.MODEREGL.clearBuffer();
    t.MODEREGL.rec.NUM_MODE = n;
    t.MODEREGL.rec.DESIGNATION = desi;
    must(t.MODEREGL.add(), "MODEREGL");
  }
  // The stored record is loaded before it is changed, so put() writes it back with only the fields
  // below replaced.
  must(data::loadSettings(t.HOTEL), "settings");
  auto& h = t.HOTEL.rec;
  h.CODE_TVA_34 = 1;
  h.CODE_TVA_14 = 2;
  h.CODE_TVA_34_14 = 3;
  // The two shares add up to 1, so a "PC" amount of 100 splits into 75 on code 1 and 25 on code 2.
  h.PCENT_TVA_34 = dec("0.75");
  h.PCENT_TVA_14 = dec("0.25");
  h.CODE_ARRHES = 900;
  // audit() expects the counter to stand at 12 plus the number of transferred stays, so this value
  // and the one there must change together.
  h.NUM_BASE = 12;
  must(t.HOTEL.put(), "settings");
}

// Loads the record first so that the other settings survive the write. audit() still counts from
// 12 whatever is set here.
void InvoicingHotel::setCounter(int32_t numBase) {
  auto& t = *tables_;
  must(data::loadSettings(t.HOTEL), "settings");
  t.HOTEL.rec.NUM_BASE = numBase;
  must(t.HOTEL.put(), "settings");
}

// Reloads the settings on each call, so the answer comes from the stored record and not from what
// an earlier call left in the buffer.
int32_t InvoicingHotel::counter() {
  must(data::loadSettings(tables_->HOTEL), "settings");
  return tables_->HOTEL.rec.NUM_BASE;
}

// Writes the charges and payments first and the stay's own row last, because the amount due may be
// the total gathered from the charges. Without a given due, charges of "101.25" and "8.50" make
// MT_DU 109.75.
void InvoicingHotel::addStay(const Stay& s) {
  auto& t = *tables_;
  Decimal total;
  for (const Charge& c : s.charges) {
    t.PRESTATIONS.clearBuffer();
    auto& p = t.PRESTATIONS.rec;
    p.NUM_RESA = s.number;
    p.NUM_CHAMBRE = s.room;
    p.DATE = s.end;
    p.CODE_ARTICLE = c.article;
    // The quantity is stored but doesn't multiply the amount: two at "101.25" add 101.25 to the
    // total, so give the amount for the whole line.
    p.QT_ARTICLE = c.qty;
    p.MONTANT_ARTICLE = dec(c.amount);
    p.CODE_FORFAIT = c.package;
    p.EXTRA = c.extra;
    p.DATE_TIC = c.ticketDay;
    p.HEURE_TIC = c.ticketTime;
    p.COUVERTS = c.covers;
    p.IGNORE = c.ignore;
    must(t.PRESTATIONS.add(), "PRESTATIONS");
    // An ignored charge is stored but left out of the total. audit() skips the same rows when it
    // recounts, and the two rules must stay alike.
    if (c.ignore != 1) total += dec(c.amount);
  }
  for (const Payment& pay : s.payments) {
    t.PRE_REGL.clearBuffer();
    auto& p = t.PRE_REGL.rec;
    p.NUM_RESA = s.number;
    p.NUM_CLI = static_cast<int32_t>(s.client);
    p.MODE_REG = pay.mode;
    p.DESI_REG = pay.desi;
    // Due and received get the same amount, so a payment built here is fully received.
    p.MONTANT_DU = dec(pay.amount);
    p.MONTANT_RECU = dec(pay.amount);
    p.EXTRA = pay.extra;
    must(t.PRE_REGL.add(), "PRE_REGL");
  }
  t.RESA.clearBuffer();
  auto& r = t.RESA.rec;
  r.NUM_RESA = s.number;
  r.NUM_CHAMBRE = s.room;
  r.NUM_CLIENT = s.guest ? s.guest : s.client;
  r.NOM_CLIENT = s.name;
  r.NUM_CLIENT_FACT = s.client;
  r.NOM_CLIENT_FACT = s.name;
  // The stay begins two days before its end: one ending on 2 June starts on 31 May.
  r.DATE_DEBUT = s.end - 2;
  r.DATE_FIN = s.end;
  r.ETAT = s.state;
  // Only an empty string selects the charges' total. A due of "0" is a given value and stores
  // zero. The pointer is read here, so it must not be null.
  r.MT_DU = *s.due ? dec(s.due) : total;
  r.REF_FACTURE = s.reference;
  r.CODE_SEJOUR_TO = s.tourOperator;
  r.NUM_RESA_PRINCIPALE = s.principal;
  must(t.RESA.add(), "RESA");
}

// Streams just the three tables addStay() writes. Pair it with endBulk(), which flushes them and
// reports a failure.
void InvoicingHotel::beginBulk() {
  auto& t = *tables_;
  t.RESA.stream();
  t.PRESTATIONS.stream();
  t.PRE_REGL.stream();
}

void InvoicingHotel::endBulk() {
  auto& t = *tables_;
  // The flushes stop at the first one that fails, and the exception then names the whole bulk
  // fill, not the table.
  must(t.RESA.flush() && t.PRESTATIONS.flush() && t.PRE_REGL.flush(), "bulk");
}

// Copies the invoice headers out first, then walks the lines and payments for each. Repeated or
// default fields aren't printed when they hold the expected value; a mismatch adds a mark starting
// with "!", so an expected text without marks checks them as well.
std::vector<std::string> InvoicingHotel::invoices() {
  auto& t = *tables_;
  std::vector<std::string> out;
  std::vector<data::FacturesRecord> heads;
  auto& fac = t.FACTURES;
  if (fac.setEnd(fac.key("KeyNUM_FAC")))
    while (fac.previous()) heads.push_back(fac.rec);
  for (const auto& f : heads) {
    std::string h = "FAC " + std::to_string(f.NUM_FAC) + " " + text(f.REF_FAC.view()) + " cli " +
                    std::to_string(f.REF_CLI) + " " + text(f.REF_CLIENT.view()) + " " + dayText(f.DATE) +
                    " ttc " + a8(f.TOT_TTC) + " ht " + a8(f.TOT_HT) + " tva " + a8(f.TOT_TVA);
    const Decimal vat[] = {f.TOT_TVA1, f.TOT_TVA2, f.TOT_TVA3, f.TOT_TVA4, f.TOT_TVA5};
    const Decimal ht[] = {f.TOTAL_BASE_TVA1, f.TOTAL_BASE_TVA2, f.TOTAL_BASE_TVA3, f.TOTAL_BASE_TVA4,
                          f.TOTAL_BASE_TVA5};
    const Decimal ttc[] = {f.TOTAL_BASE_TTC1, f.TOTAL_BASE_TTC2, f.TOTAL_BASE_TTC3, f.TOTAL_BASE_TTC4,
                           f.TOTAL_BASE_TTC5};
    // A VAT column is printed when at least one of its three amounts is not zero, in the order
    // with tax, without tax, tax. Index 2 holding 110, 100 and 10 prints as c3 with those amounts
    // to 8 places.
    for (int i = 0; i < 5; ++i)
      if (!vat[i].isZero() || !ht[i].isZero() || !ttc[i].isZero())
        h += " c" + std::to_string(i + 1) + " " + a8(ttc[i]) + "/" + a8(ht[i]) + "/" + a8(vat[i]);
    h += " achat " + a8(f.TOT_PACHAT) + " marge " + a8(f.TOT_MARGE_F) + " " +
         f.TOT_MARGE_PCENT.value().toString(2) + "% regl " + a8(f.MT_REGLEMENT) + " reste " + a8(f.RESTANT) +
         " euro " + f.MT_EURO.value().toString(2);
    // Fields that repeat another one are checked here rather than printed.
    if (f.TOT_HT_NET.value() != f.TOT_HT.value()) h += " !HT_NET";
    if (f.NET_PAYER.value() != f.TOT_TTC.value() || f.MONTANT_A_PAYER_INI.value() != f.TOT_TTC.value())
      h += " !NET";
    if (f.ECHEANCE != f.DATE) h += " !ECHEANCE";
    // The default values are checked only on headers that have a TYPE_FAC; a header with an empty
    // one passes without a mark.
    if (!f.TYPE_FAC.empty() && (text(f.TYPE_FAC.view()) != "FACTURE" || f.HT_OR_TTC != 1 || f.NUM_CAL != 1 ||
                                text(f.NOM_CAL.view()) != "Pas de commercial" || f.CODE_FRAIS_PORT != 1 ||
                                text(f.DESI_FRAIS_PORT.view()) != "Pas de port" || f.R_STOCK_AV != 1))
      h += " !DEFAULTS";
    out.push_back(h);
    auto& lgf = t.LG_FACT;
    lgf.clearBuffer();
    lgf.rec.NUM_FAC = f.NUM_FAC;
    // Positions on the invoice's number through the key, then reads on until the number changes.
    // Lines of one invoice lie together in key order, so the first foreign line ends the loop.
    if (lgf.set(lgf.key("KeyNUM_FAC"))) {
      while (lgf.next() && lgf.rec.NUM_FAC == f.NUM_FAC) {
        const auto& l = lgf.rec;
        std::string s = "  L" + std::to_string(l.NUM_ORDRE) + " " + text(l.REF_ART.view()) + " " +
                        text(l.DESI_ART.view()) + " q" + text(l.QT.view()) + " " + a8(l.PUTTC) + " " +
                        a8(l.PUB) + " ttc " + a8(l.TOT_TTC) + " ht " + a8(l.TOT_HT) + " tva " +
                        a8(l.TOT_TVA) + " achat " + a8(l.PUACHAT) + "/" + a8(l.PACHAT) + " code " +
                        std::to_string(l.CODE_TVA) + "/" + std::to_string(l.CODE_TPF) + " " +
                        dayText(l.DATE) + " " + (l.HEURE ? platform::core::isoTime(l.HEURE) : "0");
        if (l.COUVERTS) s += " couverts " + std::to_string(l.COUVERTS);
        if (l.NUM_ID != l.NUM_ORDRE || l.NUM_ZONE != 1) s += " !ID";
        if (l.PUN.value() != l.PUB.value() || l.TARIF_HT_CAISSE.value() != l.PUB.value() ||
            l.TARIF_TTC_CAISSE.value() != l.PUTTC.value())
          s += " !PRICES";
        out.push_back(s);
      }
    }
    auto& reg = t.REGLEMENTS;
    // Payments are read by scanning the whole table and filtering on the invoice. The map then
    // puts them out in ascending payment number, whatever order the scan met them in.
    std::map<int32_t, std::string> pays;
    if (reg.setStart(reg.key("KeyNUM_REG"))) {
      while (reg.next()) {
        const auto& r = reg.rec;
        if (r.NUM_FAC != f.NUM_FAC) continue;
        std::string s = "  R" + std::to_string(r.NUM_REG) + " cli " + std::to_string(r.NUM_CLI) + " " +
                        text(r.LABEL_FAC.view()) + " " + dayText(r.DATE) + " mode " +
                        std::to_string(r.MODE_REG) + " " + text(r.DESI_REG.view()) + " du " +
                        a8(r.MONTANT_DU) + " recu " + a8(r.MONTANT_RECU);
        if (r.ECHEANCE != r.DATE) s += " !ECHEANCE";
        pays[r.NUM_REG] = s;
      }
    }
    for (auto& [n, s] : pays) out.push_back(s);
  }
  return out;
}

std::string InvoicingHotel::stay(uint32_t number) {
  auto& t = *tables_;
  auto& r = t.RESA3;
  // RESA3 isn't among the tables the constructor opens, so the first call opens it. Using it
  // leaves the record in RESA's buffer alone.
  if (!r.isOpen()) must(r.open(), "RESA3");
  r.clearBuffer();
  r.rec.NUM_RESA = number;
  if (!r.get(r.key("KeyNUM_RESA"))) return "absent";
  std::string s = "ref " + text(r.rec.REF_FACTURE.view()) + " tva";
  for (const Decimal& v : {r.rec.TOT_TVA1.value(), r.rec.TOT_TVA2.value(), r.rec.TOT_TVA3.value(),
                           r.rec.TOT_TVA4.value(), r.rec.TOT_TVA5.value()})
    s += " " + v.toString(2);
  s += " transfert " + std::to_string(r.rec.TRANSFERT) + " etat " + std::to_string(r.rec.ETAT);
  // The room's state is added only when the stay has a room and that room exists. A stay from
  // billedMonth() has room 0, so its text ends at "etat".
  if (r.rec.NUM_CHAMBRE) {
    t.CHAMBRES.clearBuffer();
    t.CHAMBRES.rec.NUM_CHAMBRE = r.rec.NUM_CHAMBRE;
    if (t.CHAMBRES.get(t.CHAMBRES.key("KeyNUM_CHAMBRE")))
      s += " chambre " + std::to_string(t.CHAMBRES.rec.DISPO_CHAMBRE);
  }
  return s;
}

// Stay 7 gets charges of 107.25 and 8.50, due 115.75, with 50 paid. The amounts differ from stay
// to stay, so an invoice matched with the wrong stay shows up in audit() as a wrong total.
void InvoicingHotel::billedMonth(int count) {
  beginBulk();
  for (int n = 1; n <= count; ++n) {
    const std::string amount = std::to_string(100 + n) + ".25";
    Stay s;
    s.number = static_cast<uint32_t>(n);
    s.room = 0;
    // The remainder keeps the day within 1 to 30: stay 29 ends on the 30th, stay 30 on the 1st and
    // stay 100 on the 11th.
    s.end = day(2026, 6, n % 30 + 1);
    // The charge keeps only a pointer into `amount`, which must live until addStay() has parsed
    // it.
    s.charges = {{.article = 101, .qty = 2, .amount = amount.c_str()},
                 {.article = 201, .qty = 1, .amount = "8.50"}};
    s.payments = {{.amount = "50"}};
    addStay(s);
  }
  endBulk();
}

// Indexes the invoices by reference and number, counts lines and payments onto them, then recounts
// each transferred stay from its own rows and compares. Faults are collected rather than thrown,
// so one call reports as much as it can find.
InvoicingHotel::Books InvoicingHotel::audit() {
  auto& t = *tables_;
  Books b;
  struct Inv {
    int32_t number;
    Decimal ttc;
    int lines = 0, payments = 0;
    Decimal received;
  };
  std::map<std::string, std::vector<Inv>> byRef;
  std::map<int32_t, std::string> refOf;
  auto& fac = t.FACTURES;
  if (fac.setStart(fac.key("KeyNUM_FAC")))
    while (fac.next()) {
      std::string ref = text(fac.rec.REF_FAC.view());
      byRef[ref].push_back({fac.rec.NUM_FAC, fac.rec.TOT_TTC.value()});
      refOf[fac.rec.NUM_FAC] = ref;
      ++b.invoices;
    }
  // Returns a pointer into the vectors of byRef. It stays valid because no invoice is added after
  // the loop above. Null means the number belongs to no invoice.
  auto invOf = [&](int32_t number) -> Inv* {
    auto it = refOf.find(number);
    if (it == refOf.end()) return nullptr;
    for (Inv& i : byRef[it->second])
      if (i.number == number) return &i;
    return nullptr;
  };
  auto& lgf = t.LG_FACT;
  if (lgf.setStart(-1))
    while (lgf.next()) {
      if (Inv* i = invOf(lgf.rec.NUM_FAC)) ++i->lines;
      else b.faults.push_back("line of no invoice " + std::to_string(lgf.rec.NUM_FAC));
    }
  auto& reg = t.REGLEMENTS;
  std::set<int32_t> regNumbers;
  if (reg.setStart(-1))
    while (reg.next()) {
      if (!regNumbers.insert(reg.rec.NUM_REG).second)
        b.faults.push_back("payment number twice " + std::to_string(reg.rec.NUM_REG));
      if (Inv* i = invOf(reg.rec.NUM_FAC)) {
        ++i->payments;
        i->received += reg.rec.MONTANT_RECU.value();
      } else {
        b.faults.push_back("payment of no invoice " + std::to_string(reg.rec.NUM_FAC));
      }
    }
  int32_t expected = 1;
  for (auto& [n, ref] : refOf) {
    // The map gives the numbers in ascending order. For 1, 2, 4 the fault says 4 where 3 was due,
    // and counting resumes at 5, so one gap is reported once.
    if (n != expected)
      b.faults.push_back("invoice number " + std::to_string(n) + " where " + std::to_string(expected) +
                         " was due");
    expected = n + 1;
  }
  std::set<std::string> claimed;
  auto& r = t.RESA;
  if (r.setStart(r.key("KeyNUM_RESA")))
    while (r.next()) {
      ++b.stays;
      const auto stay = r.rec;
      const std::string ref = text(stay.REF_FACTURE.view());
      const std::string who = "stay " + std::to_string(stay.NUM_RESA);
      // A stay not transferred must carry no reference yet; its rows are not compared with an
      // invoice.
      if (stay.TRANSFERT == 0) {
        if (!ref.empty()) b.faults.push_back(who + " untransferred with reference " + ref);
        continue;
      }
      ++b.transferred;
      auto it = byRef.find(ref);
      // Zero invoices means the stay was marked without one; two or more means its reference was
      // used again. Neither is claimed, so an invoice found under such a reference may be reported
      // again below.
      if (it == byRef.end() || it->second.size() != 1) {
        b.faults.push_back(who + " on " + std::to_string(it == byRef.end() ? 0 : it->second.size()) +
                           " invoices");
        continue;
      }
      claimed.insert(ref);
      const Inv& inv = it->second.front();
      int lines = 0, payments = 0;
      Decimal total, received;
      auto& pre = t.PRESTATIONS;
      pre.clearBuffer();
      pre.rec.NUM_RESA = stay.NUM_RESA;
      if (pre.set(pre.key("KeyRESA")))
        while (pre.next() && pre.rec.NUM_RESA == stay.NUM_RESA) {
          if (pre.rec.IGNORE == 1) continue;  // invoiced with a first part
          ++lines;
          total += pre.rec.MONTANT_ARTICLE.value();
        }
      auto& prg = t.PRE_REGL;
      prg.clearBuffer();
      prg.rec.NUM_RESA = stay.NUM_RESA;
      if (prg.set(prg.key("KeyNUM_RESA")))
        while (prg.next() && prg.rec.NUM_RESA == stay.NUM_RESA) {
          ++payments;
          received += prg.rec.MONTANT_RECU.value();
        }
      // Counts are compared as well as sums, so a missing line of zero amount is still found.
      if (inv.lines != lines || inv.payments != payments || inv.ttc != total || inv.received != received)
        b.faults.push_back(who + " invoice " + std::to_string(inv.number) + " holds " +
                           std::to_string(inv.lines) + " lines " + inv.ttc.toString(2) + " and " +
                           std::to_string(inv.payments) + " payments, not " + std::to_string(lines) + " " +
                           total.toString(2) + " " + std::to_string(payments));
    }
  for (auto& [ref, list] : byRef)
    if (!claimed.count(ref)) b.faults.push_back("invoice " + ref + " of no transferred stay");
  // Each transferred stay is expected to have taken one reference: 50 transfers from 12 leave the
  // counter at 62.
  if (counter() != 12 + b.transferred)
    b.faults.push_back("counter at " + std::to_string(counter()) + " after " + std::to_string(b.transferred) +
                       " references");
  return b;
}

}  // namespace invoicing_test
