/*
 * Works on the reservation in RESA's buffer, which must be filled before the call. Charge lines
 * are copied out of PRESTATIONS2 into memory first, then passed once through the VAT rules and
 * once through the print rules, so the look-ups in ARTICLES, FORFAIT, TVA and the group tables
 * never run in the middle of that walk. VAT builds up in a VatBreakdown with 8 places before it
 * goes to RESA's totals, while print lines are gathered in a vector before IMP_FAC is touched.
 * Taking an invoice reference is a separate path with its own transaction on the settings table.
 */
#include "reservation/billing/invoice.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

#include "data/hotel_ini.h"
#include "data/opened_tables.h"
#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/ini/ini_file.h"
#include "platform/tables/transaction.h"
#include "platform/tables/walk_end.h"
#include "reservation/pricing/charge_line.h"

namespace reservation::billing {
namespace {

using data::Tables;
using platform::core::Err;

constexpr int kPlaces = 8;                // every work value of the VAT computation
constexpr int kSettingsWaitSeconds = 30;  // another workstation taking a reference meanwhile

Decimal at8(const Decimal& d) { return d.rounded(kPlaces); }

bool inPart(bool extra, InvoicePart part) {
  switch (part) {
    case InvoicePart::Base: return !extra;
    case InvoicePart::Extras: return extra;
    case InvoicePart::Whole: return true;
  }
  // Reached only by a value outside the enum, which then counts as the whole stay.
  return true;
}

// The VAT contained in an amount with tax at a rate, 8 places.
Decimal vatIn(const Decimal& withTax, const Decimal& rate) {
  // The tax is taken out of the amount, not added to it: 110 at 10 % gives 110 - 110 / 1.1 = 10. A
  // rate of 0 gives 0.
  return at8(withTax - withTax / (Decimal(1) + rate / Decimal(100)));
}

void addTo(VatBreakdown& out, unsigned code, const Decimal& withTax, const Decimal& vat) {
  // Codes are 1-based and the arrays 0-based, so this test also guards the index. A negative code
  // cast to unsigned becomes very large and is dropped here too.
  if (code < 1 || code > kVatCodes) return;
  out.vat[code - 1] = at8(out.vat[code - 1] + vat);
  out.withTax[code - 1] = at8(out.withTax[code - 1] + withTax);
}

Decimal rateOf(Tables& t, unsigned code) { return vatRate(t, code); }

// Reads the codes and shares from HOTEL's buffer as it stands, so the settings must be loaded
// before. The two rates come from TVA, whose buffer is moved by the look-ups.
VatSplit vatSplit(Tables& t) {
  const auto& hot = t.HOTEL.rec;
  VatSplit s;
  s.code1 = hot.CODE_TVA_34;
  s.code2 = hot.CODE_TVA_14;
  s.share1 = hot.PCENT_TVA_34.value();
  s.share2 = hot.PCENT_TVA_14.value();
  s.rate1 = rateOf(t, s.code1);
  s.rate2 = rateOf(t, s.code2);
  return s;
}

LineVatBasis basisOf(Tables& t, const ChargeLine& line) {
  LineVatBasis b;
  t.ARTICLES.clearBuffer();
  t.ARTICLES.rec.CODE = static_cast<int32_t>(line.article);
  // A missing article returns the default basis, with articleFound false, and addLineVat then
  // leaves the line out of the VAT.
  if (!t.ARTICLES.get(t.ARTICLES.KEYCODE)) return b;
  b.articleFound = true;
  b.vatCode = static_cast<unsigned>(t.ARTICLES.rec.C_TVA.value().toInteger());
  // An ordinary line is taxed at the rate stored on its article; only the shares of a split
  // package use the rates of TVA.
  b.rate = t.ARTICLES.rec.TAUX_TVA.value();
  if (!line.package.empty()) {
    t.FORFAIT.clearBuffer();
    t.FORFAIT.rec.CODE_FORFAIT = line.package;
    // A package whose row is missing counts as not split, so its line is taxed whole under the
    // article's code.
    b.splitPackage = t.FORFAIT.get(t.FORFAIT.KeyCODE) && t.FORFAIT.rec.TVA_34_14 == 1;
  }
  return b;
}

// Both values are needed: a line with a date but a time of 0 prints as an ordinary line.
bool isTicket(const ChargeLine& line) { return line.ticketDate != 0 && line.ticketTime != 0; }

// The group name an article prints under, when it belongs to a group whose row exists.
std::optional<std::string> groupName(Tables& t, uint32_t article) {
  t.LG_GRART.clearBuffer();
  t.LG_GRART.rec.CODE_ART = article;
  if (!t.LG_GRART.get(t.LG_GRART.KeyCODEART)) return std::nullopt;
  const std::string code = t.LG_GRART.rec.CODE_GROUPE.str();
  t.GRARTICLE.clearBuffer();
  t.GRARTICLE.rec.CODE_GROUPE = code;
  // A link to a group without a row gives nothing, and the caller then falls back to the line's
  // own label.
  if (!t.GRARTICLE.get(t.GRARTICLE.KeyCODE)) return std::nullopt;
  return t.GRARTICLE.rec.DESI_GROUPE.str();
}

// IMP:QT is one byte: a merged quantity above 255 is held at 255 rather than wrapped round.
uint8_t printQty(long long q) { return static_cast<uint8_t>(std::clamp<long long>(q, 0, 255)); }

}  // namespace

void setRatesAndTitle(Tables& t, const PrintOptions& options) {
  auto& res = t.RESA.rec;
  // The rate of each code beside its VAT total, whatever the order of the rows.
  res.TAUX1 = rateOf(t, 1);
  res.TAUX2 = rateOf(t, 2);
  res.TAUX3 = rateOf(t, 3);
  res.TAUX4 = rateOf(t, 4);
  res.TAUX5 = rateOf(t, 5);
  if (options.title) {
    std::string title(platform::core::trimRight(*options.title));
    // Trailing blanks are cut before the comparison, so a padded "*" also gives an empty title.
    res.TITRE = title == "*" ? std::string() : title;
  }
}

std::string invoiceReference(int year, long long counter) {
  // Adding 100 before the second remainder keeps the result in 0..99 even for a negative year.
  // 2007 gives 7, written "07" by the two digit lines, so counter 12 yields "FAH07-12".
  const int yy = ((year % 100) + 100) % 100;
  std::string ref = "FAH";
  ref += static_cast<char>('0' + yy / 10);
  ref += static_cast<char>('0' + yy % 10);
  ref += "-" + std::to_string(counter);
  return ref;
}

bool REFERENCE_FACTURE(Tables& t) {
  auto& res = t.RESA.rec;
  // A reservation that has its reference keeps it, and no counter is used up by calling again.
  if (!res.REF_FACTURE.empty()) return true;
  auto& settings = t.HOTEL2;
  // Opened here when its caller has not, and closed again.
  data::OpenedTables own;
  // Declared before the transaction, so it is destroyed after it: the table must not be closed
  // while the change is still open.
  own.open(nullptr, {&settings});
  if (!settings.isOpen()) return false;
  // The counter is read and written inside one change of the settings file, which holds the
  // file's write lock from its start: two workstations take it one after the other, and inside
  // the billing's own change it is written with the billing or not at all.
  platform::tables::Transaction change({&settings}, kSettingsWaitSeconds);
  if (!change.started()) return false;
  if (!data::loadSettings(settings)) {
    change.rollback();
    platform::core::setError(Err::RecordNotFound, "fiche de paramètres absente", settings.shownName());
    return false;
  }
  long long counter = settings.rec.NUM_BASE;
  // An unset counter starts at 1: the reference gets 1 and the record is left holding 2.
  if (counter <= 0) counter = 1;
  if (counter >= std::numeric_limits<int32_t>::max()) {
    // The next counter would not fit: starting again would give a reference twice.
    change.rollback();
    platform::core::setError(Err::BadArgument, "compteur de factures épuisé", settings.shownName());
    return false;
  }
  settings.rec.NUM_BASE = static_cast<int32_t>(counter + 1);
  // The reference and HOTEL's buffer are filled only after the commit, so a failed write leaves
  // both as they were.
  if (!settings.put() || !change.commit()) return false;
  // Keeps the settings in memory level with the stored record, which was changed through HOTEL2.
  t.HOTEL.rec.NUM_BASE = static_cast<int32_t>(counter + 1);
  res.REF_FACTURE = invoiceReference(platform::core::civil(platform::core::today()).year, counter);
  return true;
}

Decimal vatRate(Tables& t, unsigned code) {
  t.TVA.clearBuffer();
  t.TVA.rec.C_TVA = Decimal(static_cast<long long>(code));
  if (!t.TVA.get(t.TVA.KEYC_TVA)) return Decimal();
  return t.TVA.rec.TAUX.value();
}

// Follows one of three paths: a split package is shared over two codes, another package goes whole
// to the article's code, and a plain line takes its VAT as the difference between two rounded unit
// prices.
void addLineVat(const ChargeLine& line, const LineVatBasis& basis, const VatSplit& split, VatBreakdown& out) {
  if (!basis.articleFound) return;
  const Decimal q(static_cast<long long>(line.qty));
  const Decimal& m = line.amount;
  if (!line.package.empty() && basis.splitPackage) {
    const std::pair<unsigned, std::pair<Decimal, Decimal>> shares[] =
        {{split.code1, {split.share1, split.rate1}}, {split.code2, {split.share2, split.rate2}}};
    for (const auto& [code, shareRate] : shares) {
      // The share is multiplied in as it stands, without dividing by 100. With a share of 0.6, a
      // line of 100 for 2 gives u = 30 and an amount with tax of 60.
      const Decimal u = at8(m / q * shareRate.first);
      const Decimal withTax = at8(u * q);
      addTo(out, code, withTax, vatIn(withTax, shareRate.second));
    }
    return;
  }
  if (!line.package.empty()) {
    // The amount is rebuilt from the rounded unit price and may differ from the line in the last
    // places: 100 for 3 gives 33.33333333 and then 99.99999999.
    const Decimal withTax = at8(at8(m / q) * q);
    addTo(out, basis.vatCode, withTax, vatIn(withTax, basis.rate));
    return;
  }
  const Decimal u = at8(m / q);
  // For 110, quantity 2 and 10 %, u is 55 and h is 50, so the VAT is 110 - 100 = 10. Both unit
  // prices are rounded before multiplying, and changing that order can move the last decimals.
  const Decimal h = at8(m / (Decimal(1) + basis.rate / Decimal(100)) / q);
  addTo(out, basis.vatCode, at8(u * q), at8(u * q) - at8(h * q));
}

std::optional<std::vector<ChargeLine>> chargeLinesOf(Tables& t, InvoicePart part) {
  std::vector<ChargeLine> lines;
  auto& pre = t.PRESTATIONS2;
  const uint32_t resa = t.RESA.rec.NUM_RESA;
  pre.clearBuffer();
  pre.rec.NUM_RESA = resa;
  if (!pre.set(pre.KeyRESA)) return std::nullopt;
  // The rows of one reservation follow each other in this key, so the first row of another one
  // ends the walk.
  while (pre.next() && pre.rec.NUM_RESA == resa) {
    const auto& r = pre.rec;
    if (!inPart(r.EXTRA != 0, part) || isCopiedLine(r)) continue;  // copies: billed with a first part
    ChargeLine l;
    l.article = r.CODE_ARTICLE;
    l.package = r.CODE_FORFAIT.str();
    l.qty = r.QT_ARTICLE;
    l.amount = r.MONTANT_ARTICLE.value();
    l.extra = r.EXTRA != 0;
    l.date = r.DATE;
    l.ticketDate = r.DATE_TIC;
    l.ticketTime = r.HEURE_TIC;
    l.label = r.DESI_ARTICLE.str();
    lines.push_back(std::move(l));
  }
  // The loop stops in the same way at the end of the rows and on a read error. This check tells
  // them apart, so that a partial list is never billed as a full one.
  if (!platform::tables::walkEndedWell()) return std::nullopt;
  return lines;
}

std::optional<VatBreakdown> computeVatTotals(Tables& t, InvoicePart part) {
  const auto lines = chargeLinesOf(t, part);
  if (!lines) return std::nullopt;
  VatBreakdown b;
  const VatSplit split = vatSplit(t);
  for (const ChargeLine& line : *lines) addLineVat(line, basisOf(t, line), split, b);
  auto& res = t.RESA.rec;
  // All five totals are overwritten, so a code without any line in this part goes back to 0
  // instead of keeping the figure of an earlier part.
  res.TOT_TVA1 = b.vat[0];
  res.TOT_TVA2 = b.vat[1];
  res.TOT_TVA3 = b.vat[2];
  res.TOT_TVA4 = b.vat[3];
  res.TOT_TVA5 = b.vat[4];
  return b;
}

std::string ticketText(DayNumber date, int32_t time) {
  const auto d = platform::core::civil(date);
  const auto c = platform::core::clockTime(time);
  // Only the time is padded to two digits; day and month are written without a leading zero.
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return "TICKET DU " + std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year) +
         " A " + two(c.hours) + ":" + two(c.minutes) + ":" + two(c.seconds);
}

bool ticketsDetailed(const Tables& t) {
  platform::ini::IniFile ini(data::settingsFilePath(t.fileNames.currentFolder).string());
  // Without a readable settings file the tickets print under their date and time.
  if (!ini.load()) return false;
  return data::HotelIni(ini).dticket() != 0;
}

std::optional<std::vector<PrintLine>> printLinesOf(Tables& t, InvoicePart part, const PrintOptions& options) {
  const uint32_t resa = t.RESA.rec.NUM_RESA;
  using Print = PrintLine;
  const auto lines = chargeLinesOf(t, part);
  if (!lines) return std::nullopt;
  std::vector<Print> prints;
  // Holds positions rather than pointers, because prints may move its elements as it grows.
  std::map<std::pair<DayNumber, std::string>, size_t> groups;  // (date, group) -> print line
  for (const ChargeLine& line : *lines) {
    // Tested before the group, so a ticket stays on its own line even when its article belongs to
    // a group.
    if (options.ticketLines && isTicket(line)) {
      prints.push_back({line.ticketDate,
                        options.detailTickets ? line.label : ticketText(line.ticketDate, line.ticketTime),
                        line.qty, line.amount, line.ticketTime, false});
      continue;
    }
    if (auto group = groupName(t, line.article)) {
      // The size of prints is the position the new line is about to take. Two lines of one group
      // on the same day, 1 for 10 and 2 for 20, become a single line of 3 for 30 at the place of
      // the first.
      auto [it, fresh] = groups.try_emplace({line.date, *group}, prints.size());
      if (fresh) {
        prints.push_back({line.date, *group, line.qty, line.amount, 0, false});
      } else {
        prints[it->second].qty += line.qty;
        prints[it->second].amount += line.amount;
      }
      continue;
    }
    prints.push_back({line.date, line.label, line.qty, line.amount, 0, false});
  }
  auto& prg = t.PRE_REGL2;
  prg.clearBuffer();
  prg.rec.NUM_RESA = resa;
  if (prg.set(prg.KeyNUM_RESA)) {
    while (prg.next() && prg.rec.NUM_RESA == resa) {
      const bool extra = prg.rec.EXTRA != 0;
      // Whole skips no payment; the other parts keep only the payments whose extra flag matches.
      if (part != InvoicePart::Whole && extra != (part == InvoicePart::Extras)) continue;
      // Payments are stored negative, so adding up all the print lines gives what is still owed.
      // Code that wants the sum received must turn the sign back.
      prints.push_back(
          {prg.rec.DATE, prg.rec.DESI_REG.str(), 0, -prg.rec.MONTANT_RECU.value().rounded(2), 0, true});
    }
  }
  if (!platform::tables::walkEndedWell()) return std::nullopt;
  return prints;
}

bool writePrintLines(Tables& t, uint32_t resa, const std::vector<PrintLine>& prints) {
  auto& imp = t.IMP_FAC;
  imp.close();
  if (!imp.open(platform::tables::Access::Exclusive)) {
    imp.open();
    // The shared opening is restored before leaving, since callers expect IMP_FAC to be open.
    return false;
  }
  // Emptied and filled in one go: the old lines stay until the new ones are all written.
  imp.stream();
  bool ok = imp.empty();
  for (size_t i = 0; ok && i < prints.size(); ++i) {
    const PrintLine& p = prints[i];
    imp.clearBuffer();
    imp.rec.NUM_RESA = resa;
    imp.rec.DATE = p.date;
    imp.rec.PRESTATION = p.text;
    imp.rec.QT = printQty(p.qty);
    imp.rec.MONTANT = p.amount;
    imp.rec.HEURE_TIC = p.ticketTime;
    ok = imp.add();
  }
  // Noted before the flush, which may replace the error code; a failing flush then supplies its
  // own.
  Err failure = platform::core::errorCode();
  if (!imp.flush()) {
    ok = false;
    failure = platform::core::errorCode();
  }
  imp.close();
  imp.open();
  // Set again at the end because closing and reopening the table may have changed the error. A
  // failure that left no code is reported as TransactionFailed.
  if (!ok)
    platform::core::setError(failure == Err::None ? Err::TransactionFailed : failure, {}, imp.shownName());
  return ok;
}

bool fillPrintLines(Tables& t, InvoicePart part, const PrintOptions& options) {
  // Everything is read first, so that IMP_FAC is written in one go.
  const auto prints = printLinesOf(t, part, options);
  // An empty list is still a success: IMP_FAC is emptied and the rates are set. Rates and title
  // are left alone when reading or writing fails.
  if (!prints || !writePrintLines(t, t.RESA.rec.NUM_RESA, *prints)) return false;
  setRatesAndTitle(t, options);
  return true;
}

bool PREPARE_FACTURE(Tables& t, InvoicePart part, const PrintOptions& options) {
  // The totals come first and stop the rest when they fail. If the print lines fail afterwards,
  // RESA's buffer already holds the new totals, so the caller should write the reservation only on
  // true.
  return computeVatTotals(t, part) && fillPrintLines(t, part, options);
}

}  // namespace reservation::billing
