#include "reservation/room_change/room_change.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "reservation/card/stored_record.h"
#include "platform/tables/transaction.h"
#include "platform/tables/walk_end.h"
#include "reservation/arrival/arrival.h"
#include "reservation/availability/availability_rules.h"
#include "reservation/billing/invoice.h"
#include "reservation/card/card_rules.h"
#include "reservation/card/stay_totals.h"
#include "reservation/pricing/charge_line.h"
#include "reservation/pricing/charges.h"
#include "reservation/pricing/pricing_rules.h"

namespace reservation::room_change {
namespace {

using data::Tables;
using platform::tables::Table;
using platform::tables::Transaction;

DayNumber today() { return platform::core::today(); }

bool isPrincipal(const data::ResaRecord& res) { return res.NUM_RESA_PRINCIPALE == 0; }

// A rooming line of the stay for another room than its own: a group's room.
bool hasGroupRooms(Tables& t, const data::ResaRecord& res) {
  auto& roo = t.ROOMING2;
  roo.clearBuffer();
  roo.rec.NUM_RESA = res.NUM_RESA;
  if (!roo.set(roo.KeyNUM_RESA)) return false;
  while (roo.next() && roo.rec.NUM_RESA == res.NUM_RESA)
    if (roo.rec.NUM_CHAMBRE != res.NUM_CHAMBRE) return true;
  return false;
}

uint32_t highestNumber(Tables& t) {
  auto& res = t.RESA2;
  if (!res.setStart(res.KeyDERNIER_NUM) || !res.next()) return 0;
  return res.rec.NUM_RESA;
}

// The room's type, blank when the room is not found.
std::string roomType(Tables& t, uint32_t room) {
  auto& cha = t.CHAMBRES;
  cha.clearBuffer();
  cha.rec.NUM_CHAMBRE = room;
  return cha.get(cha.KeyNUM_CHAMBRE) ? cha.rec.TYPE_CHAMBRE.str() : std::string();
}

bool roomFreeFor(Tables& t, const data::ResaRecord& stay, DayNumber from, uint32_t room, uint32_t ignored) {
  return availability::VERIF_CHAMBRE_LIBRE(t, from - availability::kSearchStartOffset, stay.DATE_FIN, room,
                                           ignored) == 1;
}

// The files a change writes: the reservations, their lines, the call records (the calls moved
// into a stay) and, for a billing, the settings file that holds the invoice counter.
std::vector<Table*> changeFiles(Tables& t, bool counter, bool rooming) {
  std::vector<Table*> files = {&t.RESA, &t.PRESTATIONS};
  if (rooming) files.push_back(&t.ROOMING);
  if (t.STANDARD.isOpen()) files.push_back(&t.STANDARD);
  if (counter && (t.HOTEL2.isOpen() || t.HOTEL2.open())) files.push_back(&t.HOTEL2);
  return files;
}

// The charge lines of a reservation, read through PRESTATIONS2.
// The stay's charge lines with their positions; nothing, with the table error set, when they
// cannot be read (never taken for a stay without lines).
std::optional<std::vector<std::pair<long long, data::PrestationsRecord>>> linesOf(Tables& t, uint32_t resa) {
  std::vector<std::pair<long long, data::PrestationsRecord>> lines;
  auto& pre = t.PRESTATIONS2;
  pre.clearBuffer();
  pre.rec.NUM_RESA = resa;
  if (pre.set(pre.KeyRESA))
    while (pre.next() && pre.rec.NUM_RESA == resa) lines.emplace_back(pre.position(), pre.rec);
  if (!platform::tables::walkEndedWell()) return std::nullopt;
  return lines;
}

// The stay's own lines of room `from` (not the copies, which keep the room they were billed in)
// and its own rooming line move to room `to`.
bool followRoom(Tables& t, uint32_t resa, uint32_t from, uint32_t to) {
  auto& pre = t.PRESTATIONS2;
  const auto lines = linesOf(t, resa);
  if (!lines) return false;
  for (const auto& [pos, line] : *lines) {
    if (line.NUM_CHAMBRE != from || isCopiedLine(line)) continue;
    if (!pre.getPosition(pos)) return false;
    pre.rec.NUM_CHAMBRE = to;
    if (!pre.put()) return false;
  }
  auto& roo = t.ROOMING;
  roo.clearBuffer();
  roo.rec.NUM_RESA = resa;
  roo.rec.NUM_CHAMBRE = from;
  if (!roo.get(roo.KeyNUM_RESA_CHAMBRE)) return true;
  roo.rec.NUM_CHAMBRE = to;
  return roo.put();
}

// The stay's totals read again from its rows into the card and into RES:MT_DU, MT_RECU,
// MT_SOLDE.
void storeTotals(Tables& t, CardState& card) {
  readStayTotals(t, t.RESA.rec.NUM_RESA, card);
  auto& res = t.RESA.rec;
  res.MT_DU = card.TOTAL_DU.value();
  res.MT_RECU = card.TOTAL_RECU.value();
  res.MT_SOLDE = card.SOLDE.value();
}

// Reads reservation `number` into RESA's buffer as its current record.
bool load(Tables& t, uint32_t number) {
  t.RESA.clearBuffer();
  t.RESA.rec.NUM_RESA = number;
  return t.RESA.get(t.RESA.KeyNUM_RESA);
}

// The card as the pricing routines see it inside a change: their warnings wait until the change
// is written, and the card is not refreshed between the steps (the change reads the stay's
// totals itself where it needs them, and the card refreshes once it is over).
class InsideChange : public PricingHost {
 public:
  explicit InsideChange(RoomChangeHost& card) : card_(card) {}
  void warn(std::string_view text) override { warnings_.emplace_back(text); }
  void refresh() override {}
  StayBalances balances() override { return balancesOf(card_.card()); }
  void scrollChargesToEnd() override {}
  void replay() {
    for (const std::string& w : warnings_) card_.warn(w);
  }

 private:
  RoomChangeHost& card_;
  std::vector<std::string> warnings_;
};

// One change of the card: started, then either committed or given up with RESA's buffer and
// current record put back as they were, the card's totals read again and the reason shown once
// nothing is held any more.
class CardChange {
 public:
  CardChange(Tables& t, RoomChangeHost& host, const std::vector<Table*>& files)
      : t_(t), host_(host), before_(t.RESA.rec), change_(files) {}
  bool started() const { return change_.started(); }
  bool commit() { return change_.commit(); }
  // Gives the change up; `why` (when not empty) is shown afterwards.
  void giveUp(std::string_view why) {
    change_.rollback();
    restore();
    if (!why.empty()) host_.message(why);
  }
  // Gives the change up after a failed write or a change that could not start: `why` and the
  // table error's text.
  void failed(std::string_view why) {
    const std::string reason = platform::core::errorText();
    change_.rollback();
    restore();
    host_.message(reason.empty() ? std::string(why) : std::string(why) + "\n" + reason);
  }

 private:
  void restore() {
    if (load(t_, before_.NUM_RESA)) t_.RESA.rec = before_;  // the window's values kept
    else t_.RESA.rec = before_;
    readStayTotals(t_, before_.NUM_RESA, host_.card());
    host_.refresh();
  }

  Tables& t_;
  RoomChangeHost& host_;
  const data::ResaRecord before_;
  Transaction change_;
};

// What a room change checks first, inside its change: the change started, the card's stay as it
// read it, the room still free from `from` to the departure. Nothing when all hold; else how the
// change ended, given up and the host told.
std::optional<RoomChangeEnd> checkedStart(Tables& t, CardChange& change, uint32_t room, DayNumber from) {
  const auto& res = t.RESA.rec;
  if (!change.started()) {
    change.failed(kRoomChangeNotWritten);
    return RoomChangeEnd::NotWritten;
  }
  if (!card::storedUnchanged(t)) {
    change.giveUp(kChangedElsewhere);
    return RoomChangeEnd::Refused;
  }
  if (!roomFreeFor(t, res, from, room, res.NUM_RESA)) {
    change.giveUp(kRoomNoLongerFree);
    return RoomChangeEnd::Refused;
  }
  return std::nullopt;
}

// The stay in RESA's buffer, now in its new room, gets its in-house lines and the room's
// waiting calls, then its totals; the change is written, or given up when anything failed.
RoomChangeEnd settleInNewRoom(Tables& t, RoomChangeHost& host, CardChange& change, InsideChange& deferred,
                              bool ok, RoomChangeEnd written) {
  if (ok) {
    GENERE_PRESTATIONS_SEJOUR(t, deferred, /*evenWithLines=*/true);
    arrival::IMPORT_TELEPHONE(t);
    storeTotals(t, host.card());
    ok = t.RESA.put();
  }
  if (!ok || !change.commit()) {
    change.failed(kRoomChangeNotWritten);
    return RoomChangeEnd::NotWritten;
  }
  deferred.replay();
  return written;
}

// The arrival day: the stay itself takes the room and its type, its own lines follow, its
// generated lines are made again for the new type, the calls of both rooms are imported.
RoomChangeEnd changeInPlace(Tables& t, RoomChangeHost& host, uint32_t room) {
  auto& res = t.RESA.rec;
  InsideChange deferred(host);
  CardChange change(t, host, changeFiles(t, false, true));
  if (auto end = checkedStart(t, change, room, res.DATE_DEBUT)) return *end;
  arrival::IMPORT_TELEPHONE(t);  // the old room's calls are this stay's
  const uint32_t old = res.NUM_CHAMBRE;
  res.NUM_CHAMBRE = room;
  res.TYPE_CHAMBRE = roomType(t, room);
  bool ok = t.RESA.put() && followRoom(t, res.NUM_RESA, old, room);
  // The generated lines of the new room's type replace those of the old one.
  auto& pre = t.PRESTATIONS2;
  const auto lines = ok ? linesOf(t, res.NUM_RESA) : std::nullopt;
  ok = ok && lines;
  if (ok)
    for (const auto& [pos, line] : *lines) {
      if (!ok) break;
      if (!isGeneratedLine(line) || isCopiedLine(line)) continue;
      ok = pre.getPosition(pos) && pre.remove();
    }
  return settleInNewRoom(t, host, change, deferred, ok, RoomChangeEnd::InPlace);
}

// The follow-up of the stay in RESA's buffer: its own number, the new room and its type, from
// today to the stay's departure, in house, with nothing billed yet.
data::ResaRecord followUp(Tables& t, const data::ResaRecord& stay, uint32_t room, DayNumber day) {
  data::ResaRecord next = stay;
  next.NUM_CHAMBRE = room;
  next.TYPE_CHAMBRE = roomType(t, room);
  next.DATE_DEBUT = day;
  next.NOMBRE_NUIT = stay.DATE_FIN > day ? static_cast<uint32_t>(stay.DATE_FIN - day) : 0u;
  next.ETAT = 2;
  next.REF_FACTURE = "";
  next.PREFACTURE = 0;
  next.TRANSFERT = 0;
  next.SURBOOK = 0;
  next.OLD_ARTICLE = 0;
  if (!stay.CODE_FORFAIT.empty()) next.OLD_NBJ = static_cast<uint32_t>(day - stay.DATE_DEBUT);
  next.TOT_TVA1 = 0, next.TOT_TVA2 = 0, next.TOT_TVA3 = 0, next.TOT_TVA4 = 0, next.TOT_TVA5 = 0;
  next.MT_DU = 0, next.MT_RECU = 0, next.MT_SOLDE = 0;
  return next;
}

// Adds the follow-up through RESA2, numbered after the highest (a number another workstation
// took is skipped to the next); answers its number, 0 when it could not be added.
uint32_t addFollowUp(Tables& t, const data::ResaRecord& next) {
  uint32_t number = highestNumber(t) + 1;
  for (int attempt = 0; attempt < card::kNumberRetries; ++attempt, ++number) {
    t.RESA2.rec = next;
    t.RESA2.rec.NUM_RESA = number;
    if (t.RESA2.add()) return number;
    if (platform::core::errorCode() != platform::core::Err::DuplicateKey) return 0;
    number = std::max(number, highestNumber(t));
  }
  return 0;
}

// The first part closed today and billed as at a departure, without a print.
bool closeFirstPart(Tables& t, RoomChangeHost& host, PricingHost& deferred, DayNumber day) {
  auto& res = t.RESA.rec;
  res.DATE_FIN = day;
  res.NOMBRE_NUIT = stayNights(res);
  res.PREFACTURE = 1;
  if (!t.RESA.put()) return false;
  RECALCUL_FORFAIT(t, deferred);
  const bool prof = professionalBillingClient(t);
  TAXE_SEJOUR_PRO(t, deferred);
  if (!prof) {
    if (res.SANS_TAXE == 0) AJUSTE_CHANGEMENT_SAISON(t, deferred);
    TAXE_SEJOUR_DEPART(t, TaxLineForm::Departure);
  }
  CardState& card = host.card();
  storeTotals(t, card);
  res.ETAT = 3;
  // A part with nothing to invoice takes no reference and goes to no invoice.
  if (card.NB_PRESTATIONS == 0 && card.NB_REGLEMENTS == 0) res.TRANSFERT = 1;
  else if (!billing::REFERENCE_FACTURE(t)) return false;
  if (!billing::computeVatTotals(t, billing::InvoicePart::Whole)) return false;
  billing::PrintOptions rates;
  rates.title = card.TITRE_CLIENT.str();
  billing::setRatesAndTitle(t, rates);
  return t.RESA.put();
}

// Every line of the first part copied onto the follow-up, marked as billed.
bool copyLines(Tables& t, uint32_t from, uint32_t to) {
  auto& pre = t.PRESTATIONS2;
  const auto lines = linesOf(t, from);
  if (!lines) return false;
  for (const auto& [pos, line] : *lines) {
    pre.rec = line;
    pre.rec.NUM_RESA = to;
    pre.rec.IGNORE = 1;
    if (!pre.add()) return false;
  }
  return true;
}

RoomChangeEnd splitStay(Tables& t, RoomChangeHost& host, uint32_t room, DayNumber day) {
  auto& res = t.RESA.rec;
  InsideChange deferred(host);
  CardChange change(t, host, changeFiles(t, true, false));
  if (auto end = checkedStart(t, change, room, day)) return *end;
  const uint32_t first = res.NUM_RESA;
  const uint32_t next = addFollowUp(t, followUp(t, res, room, day));
  bool ok = next != 0;
  if (ok) {
    arrival::IMPORT_TELEPHONE(t);  // the old room's waiting calls, billed with the first part
    ok = closeFirstPart(t, host, deferred, day) && copyLines(t, first, next) && load(t, next);
  }
  return settleInNewRoom(t, host, change, deferred, ok, RoomChangeEnd::Split);
}

}  // namespace


RoomChangeEnd TRANSFERT_EN_COURS_SEJOUR(Tables& t, RoomChangeHost& host) {
  auto& res = t.RESA.rec;
  const DayNumber day = today();
  if (!isPrincipal(res) || res.ETAT != 2 || day < res.DATE_DEBUT || day >= res.DATE_FIN) {
    host.beep();
    return RoomChangeEnd::Refused;
  }
  if (hasGroupRooms(t, res)) {
    host.warn(kGroupWithRooming);
    return RoomChangeEnd::Refused;
  }
  if (host.card().NB_SUPPLEMENTS > 0) {
    host.showSupplementsToBill();
    return RoomChangeEnd::Refused;
  }
  const bool split = day > res.DATE_DEBUT;
  if (split && letByPeriods(t)) {
    const unsigned period = t.TYPE_CHAMBRE.rec.NB_JOUR_LOC;
    if (pricing::rentalPeriodBroken(static_cast<uint32_t>(day - res.DATE_DEBUT), period)) {
      host.warn(pricing::rentalPeriodMessage(period));
      return RoomChangeEnd::Refused;
    }
  }
  const uint32_t room = host.chooseRoom(day, res.DATE_FIN);
  if (room == 0 || room == res.NUM_CHAMBRE) return RoomChangeEnd::Refused;
  if (!host.confirm()) return RoomChangeEnd::Refused;
  return split ? splitStay(t, host, room, day) : changeInPlace(t, host, room);
}

SwapEnd PERMUTER(Tables& t, RoomChangeHost& host) {
  auto& res = t.RESA.rec;
  if (!isPrincipal(res) || res.ETAT != 2) {
    host.beep();
    return SwapEnd::Refused;
  }
  if (!host.confirm()) return SwapEnd::Refused;
  const uint32_t own = res.NUM_RESA;
  const uint32_t partner = host.choosePartner(own);
  if (partner == 0 || partner == own) {
    host.refresh();
    return SwapEnd::Refused;
  }
  CardChange change(t, host, changeFiles(t, false, true));
  if (!change.started()) {
    change.failed(kSwapNotWritten);
    return SwapEnd::NotWritten;
  }
  if (!card::storedUnchanged(t)) {
    change.giveUp(kChangedElsewhere);
    return SwapEnd::Refused;
  }
  const data::ResaRecord mine = res;
  auto& other = t.RESA2;
  other.clearBuffer();
  other.rec.NUM_RESA = partner;
  if (!other.get(other.KeyNUM_RESA) || other.rec.ETAT != 2 || !isPrincipal(other.rec)) {
    change.giveUp(kPartnerChanged);
    return SwapEnd::Refused;
  }
  const data::ResaRecord theirs = other.rec;
  const uint32_t a = mine.NUM_CHAMBRE, b = theirs.NUM_CHAMBRE;
  if (a == b || !roomFreeFor(t, mine, mine.DATE_DEBUT, b, partner) ||
      !roomFreeFor(t, theirs, theirs.DATE_DEBUT, a, own)) {
    change.giveUp({});
    return SwapEnd::Refused;
  }
  // Each room's waiting calls go to the stay that had the room when they were made.
  arrival::IMPORT_TELEPHONE(t);
  bool ok = load(t, partner);
  if (ok) {
    arrival::IMPORT_TELEPHONE(t);
    res.NUM_CHAMBRE = a;
    ok = t.RESA.put() && followRoom(t, partner, b, a) && load(t, own);
  }
  if (ok) {
    t.RESA.rec = mine;  // the window's values with the new room
    t.RESA.rec.NUM_CHAMBRE = b;
    ok = t.RESA.put() && followRoom(t, own, a, b) && load(t, partner);
  }
  if (!ok || !change.commit()) {
    change.failed(kSwapNotWritten);
    return SwapEnd::NotWritten;
  }
  return SwapEnd::Swapped;
}

bool modifyAllowed(Tables& t, CardHost& host) {
  const auto& res = t.RESA.rec;
  if (!isPrincipal(res) || res.ETAT != 2) {
    host.beep();
    return false;
  }
  return host.confirm();
}

bool departureBeforeTodayRefused(Tables& t, CardHost& host) {
  auto& res = t.RESA.rec;
  if (res.ETAT != 2 || res.DATE_FIN >= today()) return false;
  auto& stored = t.RESA2;
  stored.clearBuffer();
  stored.rec.NUM_RESA = res.NUM_RESA;
  if (stored.get(stored.KeyNUM_RESA)) {
    res.DATE_FIN = stored.rec.DATE_FIN;
    res.NOMBRE_NUIT = stored.rec.NOMBRE_NUIT;
  }
  host.warn(kDepartureBeforeToday);
  return true;
}

}  // namespace reservation::room_change
