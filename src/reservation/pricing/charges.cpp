#include "reservation/pricing/charges.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "reservation/pricing/charge_line.h"
#include "reservation/pricing/pricing_rules.h"

namespace reservation {
namespace {

using data::Tables;
using platform::tables::Table;
using namespace reservation::pricing;

using Amount = platform::tables::DecimalField<5, 2>;

thread_local PricingCounters counters;

// Counts one table operation (and its time when measured).
template <class Op>
auto counted(uint64_t& count, Op op, uint64_t& nanos = counters.tableNanos) {
  ++count;
  if (!counters.timed) return op();
  const auto start = std::chrono::steady_clock::now();
  auto result = op();
  nanos += static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
  return result;
}

bool seek(Table& table, int key) {
  return counted(counters.seeks, [&] { return table.set(key); });
}
bool seekStart(Table& table, int key) {
  return counted(counters.seeks, [&] { return table.setStart(key); });
}
void flush(Table& table) {
  counted(
      counters.flushes,
      [&] {
        table.flush();
        return true;
      },
      counters.flushNanos);
}

bool get(Table& table, int key) {
  return counted(counters.gets, [&] { return table.get(key); });
}
bool next(Table& table) {
  return counted(counters.reads, [&] { return table.next(); });
}
// Writes are not tested: a failed write loses that line and the routine goes on.
void add(Table& table) {
  counted(counters.writes, [&] { return table.add(); });
}
void put(Table& table) {
  counted(counters.writes, [&] { return table.put(); });
}
void remove(Table& table) {
  counted(counters.writes, [&] { return table.remove(); });
}

// The card's warnings of a routine that streams, held until its streams are flushed: no write
// lock waits on a message box. The card's other calls go through at once.
class HeldWarnings : public PricingHost {
 public:
  explicit HeldWarnings(PricingHost& card) : card_(card) {}
  void warn(std::string_view text) override { held_.emplace_back(text); }
  void refresh() override { card_.refresh(); }
  StayBalances balances() override { return card_.balances(); }
  void scrollChargesToEnd() override { card_.scrollChargesToEnd(); }
  // Shows the warnings held (call it after the flushes).
  void show() {
    for (const std::string& text : held_) card_.warn(text);
    held_.clear();
  }

 private:
  PricingHost& card_;
  std::vector<std::string> held_;
};

// Line types.
constexpr std::string_view kRoomNights = "N";
constexpr std::string_view kPackage = "F";
constexpr std::string_view kComposition = "C";
constexpr std::string_view kBand1 = "1";
constexpr std::string_view kBand2 = "2";
constexpr std::string_view kBillToTax = "T";

SeasonPrices pricesOf(const data::LgForfaitRecord& lg) {
  return {{lg.HORS_SAISON, lg.SAISON1, lg.SAISON2, lg.SAISON3, lg.SAISON4}};
}
SeasonPrices pricesOf(const data::ArticlesRecord& art) {
  return {{art.P_VENTE_TTC, art.TARIF1_TTC, art.TARIF2_TTC, art.TARIF3_TTC, art.TARIF4_TTC}};
}

// The reference rows a routine looks up, remembered for the length of the routine: a lookup
// made again puts the row found the first time back into the table's buffer, as a fetch would.
// The routines write none of these tables.
template <class Rec, class Key>
class Remembered {
 public:
  template <class Fetch>
  bool find(const Key& key, Rec& buffer, Fetch fetch) {
    auto it = rows_.find(key);
    if (it == rows_.end()) {
      const bool found = fetch();
      rows_.emplace(key, found ? std::optional<Rec>(buffer) : std::nullopt);
      return found;
    }
    if (!it->second) return false;
    buffer = *it->second;
    return true;
  }

 private:
  std::map<Key, std::optional<Rec>> rows_;
};

struct ReferenceRows {
  Remembered<data::ChambresRecord, uint32_t> rooms;
  Remembered<data::TypeChambreRecord, std::string> roomTypes;
  Remembered<data::ArticlesRecord, uint32_t> articles;
  Remembered<data::ForfaitRecord, std::string> packages;
  Remembered<data::LgForfaitRecord, std::pair<std::string, uint32_t>> packageLines;
  Remembered<data::ArtcompRecord, std::string> compositions;
  Remembered<data::LgTypeClientRecord, std::pair<std::string, uint32_t>> clientTariffs;
};

// The reference rows of the routine being run on this thread, if any.
thread_local ReferenceRows* remembered = nullptr;

// Opens the memory of reference rows for a routine (a routine called by another shares it).
class RoutineScope {
 public:
  RoutineScope() {
    if (remembered != nullptr) return;
    rows_ = std::make_unique<ReferenceRows>();
    remembered = rows_.get();
  }
  ~RoutineScope() {
    if (rows_) remembered = nullptr;
  }
  RoutineScope(const RoutineScope&) = delete;
  RoutineScope& operator=(const RoutineScope&) = delete;

 private:
  std::unique_ptr<ReferenceRows> rows_;  // only in the outermost routine
};

template <class Rec, class Key, class Fetch>
bool lookUp(Remembered<Rec, Key> ReferenceRows::*which, const Key& key, Rec& buffer, Fetch fetch) {
  if (remembered == nullptr) return fetch();
  return (remembered->*which).find(key, buffer, fetch);
}

// Lookups by key; each leaves the record found in its table's buffer.
bool roomExists(Tables& t, uint32_t room) {
  return lookUp(&ReferenceRows::rooms, room, t.CHAMBRES.rec, [&] {
    t.CHAMBRES.rec.NUM_CHAMBRE = room;
    return get(t.CHAMBRES, t.CHAMBRES.KeyNUM_CHAMBRE);
  });
}
bool roomTypeExists(Tables& t, std::string_view code) {
  return lookUp(&ReferenceRows::roomTypes, std::string(code), t.TYPE_CHAMBRE.rec, [&] {
    t.TYPE_CHAMBRE.rec.CODE = code;
    return get(t.TYPE_CHAMBRE, t.TYPE_CHAMBRE.KeyCODE_TCH);
  });
}
bool articleExists(Tables& t, uint32_t code) {
  return lookUp(&ReferenceRows::articles, code, t.ARTICLES.rec, [&] {
    t.ARTICLES.rec.CODE = static_cast<int32_t>(code);
    return get(t.ARTICLES, t.ARTICLES.KEYCODE);
  });
}
bool packageExists(Tables& t, std::string_view code) {
  return lookUp(&ReferenceRows::packages, std::string(code), t.FORFAIT.rec, [&] {
    t.FORFAIT.rec.CODE_FORFAIT = code;
    return get(t.FORFAIT, t.FORFAIT.KeyCODE);
  });
}
bool packageLineExists(Tables& t, std::string_view package, uint32_t article) {
  return lookUp(&ReferenceRows::packageLines, std::pair(std::string(package), article), t.LG_FORFAIT.rec,
                [&] {
                  t.LG_FORFAIT.rec.CODE_FORFAIT = package;
                  t.LG_FORFAIT.rec.CODE_ART = article;
                  return get(t.LG_FORFAIT, t.LG_FORFAIT.KeyART_FOR);
                });
}
// The first composition row of a package.
bool compositionExists(Tables& t, std::string_view package) {
  return lookUp(&ReferenceRows::compositions, std::string(package), t.ARTCOMP.rec, [&] {
    t.ARTCOMP.rec.CODE_FORFAIT = package;
    return get(t.ARTCOMP, t.ARTCOMP.KeyCODE_FORFAIT);
  });
}
bool clientTariffExists(Tables& t, const std::string& type, uint32_t article) {
  return lookUp(&ReferenceRows::clientTariffs, std::pair(type, article), t.LG_TYPE_CLIENT.rec, [&] {
    t.LG_TYPE_CLIENT.rec.CODE_TYPE = type;
    t.LG_TYPE_CLIENT.rec.CODE_ART = article;
    return get(t.LG_TYPE_CLIENT, t.LG_TYPE_CLIENT.KeyTYPE_CODE);
  });
}
bool clientExists(Tables& t, uint32_t client) {
  t.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(client);
  return get(t.CLIENTS, t.CLIENTS.KeyNUM_CLI);
}
// The rooming row of (reservation, room), read through ROOMING2.
bool roomingRowExists(Tables& t, uint32_t resa, uint32_t room) {
  t.ROOMING2.rec.NUM_RESA = resa;
  t.ROOMING2.rec.NUM_CHAMBRE = room;
  return get(t.ROOMING2, t.ROOMING2.KeyNUM_RESA_CHAMBRE);
}
bool hasChargeLine(Tables& t, uint32_t resa) {
  t.PRESTATIONS.rec.NUM_RESA = resa;
  return get(t.PRESTATIONS, t.PRESTATIONS.KeyRESA);
}

// Walks the rows of `table` whose key `key` starts with the value set in its buffer, for as
// long as `same` holds; `each` is called on every row. The walk goes on after a row was
// changed or deleted.
template <class Same, class Each>
void walk(Table& table, int key, Same same, Each each) {
  if (!seek(table, key)) return;
  while (next(table) && same()) each();
}

// The stay's own lines: the copies of lines already billed (a room change's first part) are
// neither repriced, adjusted nor deleted.
void walkCharges(Tables& t, auto each) {
  uint32_t resa = t.RESA.rec.NUM_RESA;
  t.PRESTATIONS.rec.NUM_RESA = resa;
  walk(
      t.PRESTATIONS, t.PRESTATIONS.KeyRESA, [&] { return t.PRESTATIONS.rec.NUM_RESA == resa; },
      [&] {
        if (!isCopiedLine(t.PRESTATIONS.rec)) each();
      });
}

void walkRooming2(Tables& t, auto each) {
  uint32_t resa = t.RESA.rec.NUM_RESA;
  t.ROOMING2.rec.NUM_RESA = resa;
  walk(
      t.ROOMING2, t.ROOMING2.KeyNUM_RESA, [&] { return t.ROOMING2.rec.NUM_RESA == resa; }, each);
}

// The rooming rows of the reservation as the composition count sees them.
std::vector<RoomingPersons> roomingPersons(Tables& t) {
  std::vector<RoomingPersons> rows;
  walkRooming2(t, [&] { rows.push_back({t.ROOMING2.rec.NB_ADULTE, t.ROOMING2.rec.GRATUITE != 0}); });
  return rows;
}

uint32_t personNights(Tables& t) {
  const auto& res = t.RESA.rec;
  std::vector<RoomingPersons> rooming = roomingPersons(t);
  return compositionPersonNights(res.NOMBRE_NUIT, res.NB_ADULTES, res.NB_ENF_AGE1, res.NB_ENF_AGE2, rooming);
}

// Nights of the stay, 0 counting as 1 (the multiplier of a special price).
uint32_t nightsOrOne(const data::ResaRecord& res) { return baseQuantity(res.NOMBRE_NUIT); }

// One run of a pricing routine: the reservation's pricing season and its client's tariff type,
// both looked up once.
class Pricer {
 public:
  explicit Pricer(Tables& t) : t_(t), season_(pricingSeason(t)) {}

  // TARIF_ARTICLE: q units of the article held in ARTICLES' buffer; the client tariff of the
  // reservation's client wins over every season; a season above 4 leaves the amount as it was.
  void articleAmount(uint32_t article, uint32_t q, Amount& amount) {
    if (std::optional<Decimal> unit = clientTariff(article)) {
      amount = *unit * Decimal(q);
      return;
    }
    if (std::optional<Decimal> price = seasonPrice(pricesOf(t_.ARTICLES.rec), season_))
      amount = *price * Decimal(q);
  }

  // TARIF_LIGNE_FORFAIT: q units of the package line held in LG_FORFAIT's buffer; a negative
  // price is a discount in percent on the room article's own price.
  void packageLineAmount(uint32_t roomArticle, uint32_t q, Amount& amount) {
    if (std::optional<Decimal> price = seasonPrice(pricesOf(t_.LG_FORFAIT.rec), season_))
      amount = *price * Decimal(q);
    if (amount.value().sign() >= 0) return;
    Decimal percent = (amount.value() / Decimal(q)).abs();
    if (roomArticle == 0 || !articleExists(t_, roomArticle)) return;
    articleAmount(roomArticle, q, amount);
    amount = lessPercent(amount, percent);
  }

  // Children of a band: B x the band's count, the package line's price less the band's
  // discount. Answers the quantity.
  uint32_t childrenAmount(int band, uint32_t roomArticle, Amount& amount) {
    const auto& res = t_.RESA.rec;
    uint32_t q = baseQuantity(res.NOMBRE_NUIT) * (band == 1 ? res.NB_ENF_AGE1 : res.NB_ENF_AGE2);
    packageLineAmount(roomArticle, q, amount);
    amount = lessPercent(amount, band == 1 ? t_.HOTEL.rec.AGE1_REMISE : t_.HOTEL.rec.AGE2_REMISE);
    return q;
  }

 private:
  std::optional<Decimal> clientTariff(uint32_t article) {
    if (!clientLooked_) {
      clientLooked_ = true;
      if (clientExists(t_, t_.RESA.rec.NUM_CLIENT)) tariffType_ = t_.CLIENTS.rec.TYPE_TARIF.str();
    }
    if (!tariffType_ || !clientTariffExists(t_, *tariffType_, article)) return std::nullopt;
    return t_.LG_TYPE_CLIENT.rec.MONTANT_ART.value();
  }

  Tables& t_;
  uint8_t season_;
  bool clientLooked_ = false;
  std::optional<std::string> tariffType_;  // the client's tariff type; nothing without a client
};

// Quantity that prices a room or package line: whole rental periods, except for a package
// billed once per stay, which is one stay whatever its length.
uint32_t pricedQuantity(uint32_t shown, unsigned periodDays, bool oncePerStay) {
  return oncePerStay ? shown : rentalPeriods(shown, periodDays);
}

enum class When : uint8_t { BeforeArrival, InHouse };

// A new charge line of the reservation in PRESTATIONS' buffer.
void newLine(Tables& t, When when, const ChargeLine& line) {
  startChargeLine(t.PRESTATIONS.rec, t.RESA.rec, line,
                  when == When::BeforeArrival ? LineDate::Arrival : LineDate::Now);
}

// The lines of the reservation's own room (room, room type and billing article in the
// buffers' state the lookups left).
void generateOwnRoom(Tables& t, PricingHost& host, Pricer& pricer, When when) {
  const auto& res = t.RESA.rec;
  auto& pre = t.PRESTATIONS.rec;
  const uint32_t base = baseQuantity(res.NOMBRE_NUIT);
  const uint32_t article = t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION;
  const unsigned period = t.TYPE_CHAMBRE.rec.NB_JOUR_LOC;

  if (res.CODE_FORFAIT.empty()) {
    if (article == 0 || !articleExists(t, article)) return;
    newLine(t, when, {res.NUM_CLIENT, res.NUM_CHAMBRE, article, "", t.ARTICLES.rec.DESI, kRoomNights});
    pricer.articleAmount(article, rentalPeriods(base, period), pre.MONTANT_ARTICLE);
    pre.QT_ARTICLE = base;
    if (when == When::BeforeArrival && !res.TARIF_SPECIAL.isZero())
      pre.MONTANT_ARTICLE = res.TARIF_SPECIAL.value() * Decimal(nightsOrOne(res));
    add(t.PRESTATIONS);
    return;
  }

  if (!packageExists(t, res.CODE_FORFAIT)) return;
  if (!packageLineExists(t, res.CODE_FORFAIT, article)) {
    host.warn(kArticleNotInPackage);
    return;
  }
  const unsigned mode = t.FORFAIT.rec.FORFAIT_PERSO;
  // A package billed once per stay is priced once, before arrival and in house alike (as the
  // repricing does): billing it per night or per rental period would charge it many times over.
  const bool oncePerStay = mode == kOncePerStay;
  const std::string label = t.FORFAIT.rec.DESI_FORFAIT.str();
  const uint32_t shown = packageQuantity(mode, base, res.NB_ADULTES, true);

  auto packageFields = [&](std::string_view type) {
    newLine(t, when, {res.NUM_CLIENT, res.NUM_CHAMBRE, article, res.CODE_FORFAIT, label, type});
  };

  packageFields(kPackage);
  pricer.packageLineAmount(article, pricedQuantity(shown, period, oncePerStay), pre.MONTANT_ARTICLE);
  std::optional<uint32_t> persons;
  if (when == When::InHouse && compositionExists(t, res.CODE_FORFAIT)) {
    persons = personNights(t);
    pre.MONTANT_ARTICLE = pre.MONTANT_ARTICLE.value() - t.ARTCOMP.rec.PCENT.value() * Decimal(*persons);
  }
  pre.QT_ARTICLE = shown;
  add(t.PRESTATIONS);

  for (int band : {1, 2}) {
    if ((band == 1 ? res.NB_ENF_AGE1 : res.NB_ENF_AGE2) == 0) continue;
    packageFields(band == 1 ? kBand1 : kBand2);
    pre.QT_ARTICLE = pricer.childrenAmount(band, article, pre.MONTANT_ARTICLE);
    add(t.PRESTATIONS);
  }

  if (persons) {
    newLine(t, when,
            {res.NUM_CLIENT, res.NUM_CHAMBRE, t.ARTCOMP.rec.CODE_ART, res.CODE_FORFAIT,
             t.ARTCOMP.rec.DESIGNATION, kComposition});
    pre.QT_ARTICLE = *persons;
    pre.MONTANT_ARTICLE = t.ARTCOMP.rec.PCENT.value() * Decimal(*persons);
    add(t.PRESTATIONS);
  }
}

// The line of one rooming row (held in ROOMING's buffer; its room type in TYPE_CHAMBRE's).
void generateRoomingRow(Tables& t, PricingHost& host, Pricer& pricer, When when) {
  const auto& res = t.RESA.rec;
  const auto& roo = t.ROOMING.rec;
  auto& pre = t.PRESTATIONS.rec;
  const uint32_t base = baseQuantity(res.NOMBRE_NUIT);
  const uint32_t article = t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION;
  const unsigned period = t.TYPE_CHAMBRE.rec.NB_JOUR_LOC;

  if (roo.CODE_FORFAIT.empty()) {
    if (article == 0 || !articleExists(t, article)) return;
    newLine(t, when, {0, roo.NUM_CHAMBRE, article, "", t.ARTICLES.rec.DESI, kRoomNights});
    if (roo.GRATUITE != 0) pre.MONTANT_ARTICLE = 0;
    else pricer.articleAmount(article, rentalPeriods(base, period), pre.MONTANT_ARTICLE);
    pre.QT_ARTICLE = base;
    if (when == When::BeforeArrival && !roo.TARIF.isZero())
      pre.MONTANT_ARTICLE = roo.TARIF.value() * Decimal(base);
    add(t.PRESTATIONS);
    return;
  }

  if (!packageExists(t, roo.CODE_FORFAIT)) return;
  if (!packageLineExists(t, roo.CODE_FORFAIT, article)) {
    host.warn(kArticleNotInPackage);
    return;
  }
  const unsigned mode = t.FORFAIT.rec.FORFAIT_PERSO;
  newLine(t, when,
          {res.NUM_CLIENT, roo.NUM_CHAMBRE, article, roo.CODE_FORFAIT, t.FORFAIT.rec.DESI_FORFAIT, kPackage});
  if (when == When::BeforeArrival) {
    const bool oncePerStay = mode == kOncePerStay;
    const uint32_t shown = packageQuantity(mode, base, roo.NB_ADULTE, true);
    pricer.packageLineAmount(article, pricedQuantity(shown, period, oncePerStay), pre.MONTANT_ARTICLE);
    pre.QT_ARTICLE = shown;
  } else {
    // In house a rooming row's package is priced on the nights alone.
    pricer.packageLineAmount(article, rentalPeriods(base, period), pre.MONTANT_ARTICLE);
    pre.QT_ARTICLE = period > 0 && mode == kPerPersonNight ? base * roo.NB_ADULTE : base;
  }
  add(t.PRESTATIONS);
}

// Steps common to both generations: the own room, then every rooming row.
void generateLines(Tables& t, PricingHost& host, When when) {
  const auto& res = t.RESA.rec;
  Pricer pricer(t);
  if (res.NUM_CHAMBRE != 0 && roomExists(t, res.NUM_CHAMBRE) && roomTypeExists(t, res.TYPE_CHAMBRE))
    generateOwnRoom(t, host, pricer, when);

  const uint32_t resa = res.NUM_RESA;
  t.ROOMING.rec.NUM_RESA = resa;
  walk(
      t.ROOMING, t.ROOMING.KeyNUM_RESA, [&] { return t.ROOMING.rec.NUM_RESA == resa; },
      [&] {
        if (!roomExists(t, t.ROOMING.rec.NUM_CHAMBRE)) return;
        if (!roomTypeExists(t, t.ROOMING.rec.TYPE_CHAMBRE)) return;
        generateRoomingRow(t, host, pricer, when);
      });
}

// A copy of a line billed with the first part of a room change is history, never regenerated.
bool isGenerated(const data::PrestationsRecord& pre) { return isGeneratedLine(pre) && !isCopiedLine(pre); }

// Whether the reservation has one of the generated lines.
bool hasGeneratedLine(Tables& t, uint32_t resa) {
  bool found = false;
  t.PRESTATIONS2.rec.NUM_RESA = resa;
  walk(
      t.PRESTATIONS2, t.PRESTATIONS2.KeyRESA, [&] { return !found && t.PRESTATIONS2.rec.NUM_RESA == resa; },
      [&] { found = isGenerated(t.PRESTATIONS2.rec); });
  return found;
}

// Repricing of a room line (no package code). Answers whether the line is to be written.
bool repriceRoomLine(Tables& t, Pricer& pricer, Card card) {
  const auto& res = t.RESA.rec;
  auto& pre = t.PRESTATIONS.rec;
  // Only the room-night lines are repriced: an article added by hand keeps its price and
  // quantity, whatever its article.
  if (std::string_view(pre.TYPE_PRESTA) != kRoomNights) return false;
  if (!articleExists(t, pre.CODE_ARTICLE)) return false;
  const bool rooming = pre.NUM_CHAMBRE != res.NUM_CHAMBRE;
  const bool hasRow = roomingRowExists(t, res.NUM_RESA, pre.NUM_CHAMBRE);
  if (rooming && !hasRow) return false;
  if (!roomExists(t, pre.NUM_CHAMBRE)) return false;
  if (!roomTypeExists(t, rooming ? t.ROOMING2.rec.TYPE_CHAMBRE.view() : res.TYPE_CHAMBRE.view()))
    return false;
  const uint32_t article = t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION;
  if (article == 0 || article != pre.CODE_ARTICLE) return false;
  const unsigned period = t.TYPE_CHAMBRE.rec.NB_JOUR_LOC;

  if (res.OLD_ARTICLE == 0) {
    const uint32_t base = baseQuantity(res.NOMBRE_NUIT);
    const uint32_t q = rentalPeriods(base, period);
    if (hasRow && t.ROOMING2.rec.GRATUITE == 1) {
      pre.MONTANT_ARTICLE = 0;
    } else {
      pricer.articleAmount(article, q, pre.MONTANT_ARTICLE);
      if (hasRow && card == Card::Reservation && !t.ROOMING2.rec.TARIF.isZero())
        pre.MONTANT_ARTICLE = t.ROOMING2.rec.TARIF.value() * Decimal(q);
    }
    pre.QT_ARTICLE = base;
  } else if (res.OLD_ARTICLE != article && !rooming) {
    // A stay moved from another room type: the new room is priced for the whole stay.
    const uint32_t whole = baseQuantity(res.NOMBRE_NUIT + res.OLD_NBJ);
    pricer.articleAmount(article, rentalPeriods(whole, period), pre.MONTANT_ARTICLE);
    pre.QT_ARTICLE = whole;
  }
  if (card == Card::Reservation) {
    pre.DATE = res.DATE_DEBUT;
    if (!rooming && !res.TARIF_SPECIAL.isZero())
      pre.MONTANT_ARTICLE = res.TARIF_SPECIAL.value() * Decimal(nightsOrOne(res));
  }
  return true;
}

// Repricing of a package, children or composition line. Answers whether to write it.
bool repricePackageLine(Tables& t, PricingHost& host, Pricer& pricer, Card card) {
  const auto& res = t.RESA.rec;
  auto& pre = t.PRESTATIONS.rec;
  const bool rooming = pre.NUM_CHAMBRE != res.NUM_CHAMBRE;
  const bool hasRow = roomingRowExists(t, res.NUM_RESA, pre.NUM_CHAMBRE);
  if (rooming && !hasRow) return false;
  if (!articleExists(t, pre.CODE_ARTICLE)) return false;
  if (!roomExists(t, pre.NUM_CHAMBRE)) return false;
  if (!roomTypeExists(t, rooming ? t.ROOMING2.rec.TYPE_CHAMBRE.view() : res.TYPE_CHAMBRE.view()))
    return false;
  const uint32_t article = t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION;
  if (article == 0) return false;
  const unsigned period = t.TYPE_CHAMBRE.rec.NB_JOUR_LOC;
  const std::string package = pre.CODE_FORFAIT.str();
  if (!packageExists(t, package)) return false;
  if (!packageLineExists(t, package, article)) {
    host.warn(kArticleNotInPackage);
    return false;
  }
  const bool freeRoom = rooming && t.ROOMING2.rec.GRATUITE != 0;
  const uint32_t adults =
      rooming ? static_cast<uint32_t>(t.ROOMING2.rec.NB_ADULTE) : static_cast<uint32_t>(res.NB_ADULTES);
  const uint32_t base = baseQuantity(res.NOMBRE_NUIT);
  const std::string_view type = pre.TYPE_PRESTA;
  const DayNumber date = card == Card::Reservation ? res.DATE_DEBUT.v : platform::core::today();

  if (type == kPackage) {
    pre.NUM_CLI = res.NUM_CLIENT;
    pre.NUM_RESA = res.NUM_RESA;
    pre.CODE_ARTICLE = article;
    pre.DATE = date;
    pre.TYPE_PRESTA = kPackage;
    if (card == Card::Reservation) pre.IGNORE = 0;
    pre.DESI_ARTICLE = t.FORFAIT.rec.DESI_FORFAIT;
    const unsigned mode = t.FORFAIT.rec.FORFAIT_PERSO;
    const bool monthly = card == Card::Reservation;
    const uint32_t shown = packageQuantity(mode, base, adults, monthly);
    pricer.packageLineAmount(article, pricedQuantity(shown, period, monthly && mode == kOncePerStay),
                             pre.MONTANT_ARTICLE);
    if (compositionExists(t, package)) {
      // The line gives up the composition's share of the persons it covers: the adults of a
      // rooming room; the adults and the children of the bands in the own room, whose children
      // lines keep their full package price. The composition line bills the same persons, so
      // that the two together still bill the package's price.
      const uint32_t persons = rooming ? (res.NOMBRE_NUIT == 0 ? adults : adults * res.NOMBRE_NUIT)
                                       : base * (adults + res.NB_ENF_AGE1 + res.NB_ENF_AGE2);
      pre.MONTANT_ARTICLE = pre.MONTANT_ARTICLE.value() - t.ARTCOMP.rec.PCENT.value() * Decimal(persons);
    }
    if (freeRoom) pre.MONTANT_ARTICLE = 0;
    pre.QT_ARTICLE = shown;
    return true;
  }
  if (type == kBand1 || type == kBand2) {
    if (res.NB_ENF_AGE1 == 0 && res.NB_ENF_AGE2 == 0) return false;
    pre.NUM_CLI = res.NUM_CLIENT;
    pre.NUM_RESA = res.NUM_RESA;
    pre.CODE_ARTICLE = article;
    pre.DATE = date;
    pre.CODE_FORFAIT = res.CODE_FORFAIT;
    pre.DESI_ARTICLE = t.FORFAIT.rec.DESI_FORFAIT;
    if (card == Card::Reservation) pre.IGNORE = 0;
    pre.QT_ARTICLE = pricer.childrenAmount(type == kBand1 ? 1 : 2, article, pre.MONTANT_ARTICLE);
    if (freeRoom) pre.MONTANT_ARTICLE = 0;
    return true;
  }
  if (type == kComposition) {
    if (!compositionExists(t, package)) return false;
    const Decimal perPerson = t.ARTCOMP.rec.PCENT;
    const uint32_t persons = personNights(t);
    pre.QT_ARTICLE = persons;
    pre.MONTANT_ARTICLE = perPerson * Decimal(persons);
    return true;
  }
  return false;
}

// The rooming person-nights of the tourist tax: taxed nights x adults of every rooming row whose
// room exists and which is not exempt.
uint32_t roomingTaxNights(Tables& t, uint32_t nights) {
  uint32_t sum = 0;
  walkRooming2(t, [&] {
    if (t.ROOMING2.rec.SANS_TAXE != 0) return;
    const uint32_t adults = t.ROOMING2.rec.NB_ADULTE;
    if (roomExists(t, t.ROOMING2.rec.NUM_CHAMBRE)) sum += nights * adults;
  });
  return sum;
}

TaxSeason taxSeason(const data::HotelRecord& hot) {
  return {hot.JOUR_DEBUT_TAXE, hot.MOIS_DEBUT_TAXE, hot.JOUR_FIN_TAXE, hot.MOIS_FIN_TAXE};
}

// The taxed nights of the stay in RESA, nothing when it owes no tax line.
std::optional<uint32_t> stayTaxNights(Tables& t) {
  if (t.HOTEL.rec.TAXE_SEJOUR == 0) return std::nullopt;
  return taxedNights(t.RESA.rec.DATE_DEBUT, t.RESA.rec.DATE_FIN, taxSeason(t.HOTEL.rec));
}

// Adds the tourist-tax line: `ownNights` person-nights of the stay's own adults (0 when they
// are left out) plus those of the rooming rows.
void addTaxLine(Tables& t, uint32_t quantity, bool extra, std::string_view type) {
  const uint32_t article = t.HOTEL.rec.TAXE_SEJOUR;
  if (!articleExists(t, article)) return;
  newLine(t, When::InHouse, {0, t.RESA.rec.NUM_CHAMBRE, article, "", t.ARTICLES.rec.DESI, type});
  auto& pre = t.PRESTATIONS.rec;
  pre.QT_ARTICLE = quantity;
  pre.MONTANT_ARTICLE = t.ARTICLES.rec.P_VENTE_TTC.value() * Decimal(quantity);
  pre.EXTRA = extra ? 1 : 0;
  add(t.PRESTATIONS);
}

bool sameNonZero(uint32_t article, uint32_t setting) { return setting != 0 && article == setting; }

// The tariff periods that decide the seasons of the reservation in RESA: its professional
// billing client's own periods when it has some, else the general periods; in key order, read
// up to the first one that begins after `until`.
class TariffPeriods {
 public:
  TariffPeriods(Tables& t, DayNumber until) {
    const auto& res = t.RESA.rec;
    auto& per = t.PERIODE.rec;
    bool own = false;
    if (clientExists(t, res.NUM_CLIENT_FACT) && t.CLIENTS.rec.PROF == 1) {
      per.NOM_CLIENT = res.NOM_CLIENT_FACT;
      own = get(t.PERIODE, t.PERIODE.KeyNOM_CLIENT);
    }
    const std::string name = res.NOM_CLIENT_FACT.str();
    if (!seekStart(t.PERIODE, t.PERIODE.KeyDatePeriode)) return;
    while (next(t.PERIODE)) {
      const bool inSet = own ? !per.NOM_CLIENT.empty() && per.NOM_CLIENT == name : per.NOM_CLIENT.empty();
      if (!inSet) continue;
      periods_.push_back({per.DATE_PERIODE, static_cast<uint8_t>(per.CODE_TARIF & 0xFFu)});
      if (per.DATE_PERIODE > until) break;
    }
  }

  // The code of the last period begun on or before the date (among periods of the same first
  // day, the last in key order); off season before the first one.
  uint8_t seasonOf(DayNumber date) const {
    uint8_t season = kOffSeason;
    for (const Period& p : periods_) {
      if (p.first > date) break;
      season = p.season;
    }
    return season;
  }

 private:
  struct Period {
    DayNumber first;
    uint8_t season;
  };
  std::vector<Period> periods_;
};

}  // namespace

PricingCounters& pricingCounters() { return counters; }

void storeStayBalances(Tables& t, PricingHost& host) {
  host.refresh();
  StayBalances b = host.balances();
  t.RESA.rec.MT_DU = b.due;
  t.RESA.rec.MT_RECU = b.received;
  t.RESA.rec.MT_SOLDE = b.balance;
  put(t.RESA);
}

uint8_t SAISON_TARIF(Tables& t, DayNumber date) { return TariffPeriods(t, date).seasonOf(date); }

uint8_t pricingSeason(Tables& t) {
  const long long periods = counted(counters.gets, [&] { return t.PERIODE.records(); });
  if (periods == 0) return t.HOTEL.rec.HAUTE_BASSE_SAISON;
  return SAISON_TARIF(t, t.RESA.rec.DATE_DEBUT);
}

void LISTE_FORFAITS_RESA(Tables& t, PricingHost& host) {
  RoutineScope scope;
  const auto& res = t.RESA.rec;
  const uint32_t resa = res.NUM_RESA;
  t.CHFORFAIT.rec.NUM_RESA = resa;
  walk(
      t.CHFORFAIT, t.CHFORFAIT.KeyResa, [&] { return t.CHFORFAIT.rec.NUM_RESA == resa; },
      [&] { remove(t.CHFORFAIT); });
  t.CHFORFAIT.stream();
  if (roomTypeExists(t, res.TYPE_CHAMBRE)) {
    const uint32_t article = t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION;
    const uint8_t season = SAISON_TARIF(t, res.DATE_DEBUT);
    if (seekStart(t.FORFAIT, t.FORFAIT.KeyCODE)) {
      while (next(t.FORFAIT)) {
        const std::string code = t.FORFAIT.rec.CODE_FORFAIT.str();
        if (!packageLineExists(t, code, article)) continue;
        std::optional<Decimal> price = seasonPrice(pricesOf(t.LG_FORFAIT.rec), season);
        if (!price || price->isZero()) continue;
        t.CHFORFAIT.clearBuffer();
        t.CHFORFAIT.rec.NUM_RESA = resa;
        t.CHFORFAIT.rec.CODE_FORFAIT = code;
        add(t.CHFORFAIT);
      }
    }
  }
  flush(t.CHFORFAIT);
  host.refresh();
}

void GENERE_PRESTATIONS_FORFAIT(Tables& t, PricingHost& card) {
  RoutineScope scope;
  HeldWarnings host(card);
  t.PRESTATIONS.stream();
  t.RESA.stream();
  if (t.RESA.rec.ETAT < 2 && !hasGeneratedLine(t, t.RESA.rec.NUM_RESA))
    generateLines(t, host, When::BeforeArrival);
  flush(t.PRESTATIONS);
  flush(t.RESA);
  host.show();
}

void GENERE_PRESTATIONS_SEJOUR(Tables& t, PricingHost& card, bool evenWithLines) {
  RoutineScope scope;
  if (t.RESA.rec.ETAT != 2) return;
  if (!evenWithLines && hasChargeLine(t, t.RESA.rec.NUM_RESA)) return;
  HeldWarnings host(card);
  t.PRESTATIONS.stream();
  generateLines(t, host, When::InHouse);
  flush(t.PRESTATIONS);
  host.show();
}

void REGENERE_PRESTATIONS_SEJOUR(Tables& t, PricingHost& host) {
  RoutineScope scope;
  if (t.RESA.rec.ETAT != 2) return;
  const uint32_t resa = t.RESA.rec.NUM_RESA;

  // The lines that are not generated wait in the work copy. A work copy that cannot be
  // emptied would bring back the lines of an earlier run: nothing is touched then.
  t.COPY_PRE.close();
  const bool emptied = t.COPY_PRE.open(platform::tables::Access::Exclusive) && t.COPY_PRE.empty();
  const std::string failure = emptied ? std::string() : platform::core::errorText();
  t.COPY_PRE.close();
  if (!t.COPY_PRE.open(platform::tables::Access::Shared) || !emptied) {
    host.warn(emptied ? platform::core::errorText() : failure);
    return;
  }
  t.COPY_PRE.stream();
  t.PRESTATIONS2.rec.NUM_RESA = resa;
  walk(
      t.PRESTATIONS2, t.PRESTATIONS2.KeyRESA, [&] { return t.PRESTATIONS2.rec.NUM_RESA == resa; },
      [&] {
        if (isGenerated(t.PRESTATIONS2.rec)) return;
        t.COPY_PRE.clearBuffer();
        data::copyChargeLine(t.PRESTATIONS2.rec, t.COPY_PRE.rec);
        add(t.COPY_PRE);
      });
  flush(t.COPY_PRE);

  // Every line goes, through the alias so that the card keeps its current line; the deletions,
  // the new lines and the lines put back form one transaction of the charge-line file.
  t.PRESTATIONS.stream();
  t.RESA.stream();
  t.PRESTATIONS2.rec.NUM_RESA = resa;
  walk(
      t.PRESTATIONS2, t.PRESTATIONS2.KeyRESA, [&] { return t.PRESTATIONS2.rec.NUM_RESA == resa; },
      [&] { remove(t.PRESTATIONS2); });
  t.RESA.rec.ETAT = 2;
  put(t.RESA);

  HeldWarnings held(host);
  generateLines(t, held, When::InHouse);

  t.COPY_PRE.rec.NUM_RESA = resa;
  walk(
      t.COPY_PRE, t.COPY_PRE.KeyRESA, [&] { return t.COPY_PRE.rec.NUM_RESA == resa; },
      [&] {
        t.PRESTATIONS.clearBuffer();
        data::copyChargeLine(t.COPY_PRE.rec, t.PRESTATIONS.rec);
        add(t.PRESTATIONS);
      });
  flush(t.PRESTATIONS);

  // The totals are those of every line of the stay, the kept ones included.
  storeStayBalances(t, host);
  flush(t.RESA);
  held.show();
}

void EFFACE_PRESTATIONS_RESA(Tables& t) {
  if (t.RESA.rec.ETAT >= 2) return;
  t.PRESTATIONS.stream();
  walkCharges(t, [&] {
    if (isGenerated(t.PRESTATIONS.rec)) remove(t.PRESTATIONS);
  });
  flush(t.PRESTATIONS);
}

void RECALCUL_FORFAIT(Tables& t, PricingHost& cardHost, Card card) {
  // A billed, cancelled or transferred stay keeps the amounts it was billed with.
  if (t.RESA.rec.ETAT >= 3) {
    cardHost.refresh();
    return;
  }
  RoutineScope scope;
  HeldWarnings host(cardHost);
  t.PRESTATIONS.stream();
  Pricer pricer(t);
  walkCharges(t, [&] {
    const bool write = t.PRESTATIONS.rec.CODE_FORFAIT.empty() ? repriceRoomLine(t, pricer, card)
                                                              : repricePackageLine(t, host, pricer, card);
    if (write) put(t.PRESTATIONS);
  });
  flush(t.PRESTATIONS);
  host.show();
  host.refresh();
}

void AJUSTE_CHANGEMENT_SAISON(Tables& t, PricingHost& host, Card card) {
  RoutineScope scope;
  const auto& res = t.RESA.rec;
  const auto& hot = t.HOTEL.rec;
  const DayNumber today = platform::core::today();
  t.PRESTATIONS.stream();
  walkCharges(t, [&] {
    const auto& pre = t.PRESTATIONS.rec;
    if (card == Card::Reservation && pre.NUM_CHAMBRE != res.NUM_CHAMBRE) return;
    if (sameNonZero(pre.CODE_ARTICLE, hot.CODE_MINOR) || sameNonZero(pre.CODE_ARTICLE, hot.CODE_MAJOR))
      remove(t.PRESTATIONS);
  });

  // Nights after the arrival, up to yesterday (and before the departure day on the reservation
  // card), whose season differs from the arrival's.
  const DayNumber lastNight = card == Card::CounterSale ? today : std::min(today, res.DATE_FIN.v);
  const TariffPeriods periods(t, std::max(res.DATE_DEBUT.v, lastNight));
  const uint8_t first = periods.seasonOf(res.DATE_DEBUT);
  uint8_t last = first;
  uint32_t changed = 0;
  for (DayNumber d = res.DATE_DEBUT + 1; d < today && (card == Card::CounterSale || d < res.DATE_FIN); ++d) {
    last = periods.seasonOf(d);
    if (last != first) ++changed;
  }

  Decimal p0 = 0, p1 = 0;
  if (res.CODE_FORFAIT.empty() && roomExists(t, res.NUM_CHAMBRE) && roomTypeExists(t, res.TYPE_CHAMBRE)) {
    const uint32_t article = t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION;
    if (article != 0 && articleExists(t, article)) {
      const SeasonPrices prices = pricesOf(t.ARTICLES.rec);
      p0 = seasonPrice(prices, first).value_or(Decimal(0));
      p1 = seasonPrice(prices, last).value_or(Decimal(0));
    }
  }
  uint32_t roomingRows = 0;
  walkRooming2(t, [&] { ++roomingRows; });
  const uint32_t rooming = changed * roomingRows;

  if (p0 != p1) {
    const bool increase = p1 > p0;
    const uint32_t article = increase ? hot.CODE_MAJOR : hot.CODE_MINOR;
    if (articleExists(t, article)) {
      newLine(t, When::InHouse, {0, res.NUM_CHAMBRE, article, "", t.ARTICLES.rec.DESI, ""});
      auto& pre = t.PRESTATIONS.rec;
      pre.DATE = card == Card::Reservation ? res.DATE_DEBUT.v : today;
      pre.QT_ARTICLE = res.NUM_CHAMBRE != 0 ? changed + rooming : rooming;
      const Decimal amount = (p0 - p1).abs() * Decimal(pre.QT_ARTICLE.v);
      pre.MONTANT_ARTICLE = increase ? amount : -amount;
      add(t.PRESTATIONS);
    }
  }
  flush(t.PRESTATIONS);
  host.refresh();
}

void TAXE_SEJOUR_PRO(Tables& t, PricingHost& host) {
  RoutineScope scope;
  const auto& res = t.RESA.rec;
  if (res.PREFACTURE != 1 || res.SANS_TAXE != 0) return;
  if (!clientExists(t, res.NUM_CLIENT_FACT) || t.CLIENTS.rec.PROF != 1) return;
  AJUSTE_CHANGEMENT_SAISON(t, host);

  const uint32_t article = t.HOTEL.rec.TAXE_SEJOUR;
  t.PRESTATIONS.stream();
  walkCharges(t, [&] {
    const auto& pre = t.PRESTATIONS.rec;
    if (pre.NUM_CHAMBRE == res.NUM_CHAMBRE && sameNonZero(pre.CODE_ARTICLE, article) &&
        pre.TYPE_PRESTA.empty())
      remove(t.PRESTATIONS);
  });
  if (std::optional<uint32_t> nights = stayTaxNights(t)) {
    const uint32_t rooming = roomingTaxNights(t, *nights);
    const uint32_t own = res.NUM_CHAMBRE != 0 ? *nights * res.NB_ADULTES : 0;
    addTaxLine(t, own + rooming, true, "");
  }
  flush(t.PRESTATIONS);
  host.refresh();
  host.scrollChargesToEnd();
}

void TAXE_SEJOUR_DEPART(Tables& t, TaxLineForm form) {
  RoutineScope scope;
  const auto& res = t.RESA.rec;
  const uint32_t article = t.HOTEL.rec.TAXE_SEJOUR;
  t.PRESTATIONS.stream();
  walkCharges(t, [&] {
    const auto& pre = t.PRESTATIONS.rec;
    if (sameNonZero(pre.CODE_ARTICLE, article) && pre.TYPE_PRESTA.empty()) remove(t.PRESTATIONS);
  });
  if (std::optional<uint32_t> nights = stayTaxNights(t)) {
    const uint32_t rooming = roomingTaxNights(t, *nights);
    const bool ownLeftOut = res.NUM_CHAMBRE == 0 || res.SANS_TAXE == 1;
    const uint32_t own = ownLeftOut ? 0 : *nights * res.NB_ADULTES;
    addTaxLine(t, own + rooming, false, form == TaxLineForm::BillTo ? kBillToTax : "");
  }
  flush(t.PRESTATIONS);
}

bool CONTROLE_DUREE_LOCATION(Tables& t, PricingHost& host) {
  RoutineScope scope;
  const auto& res = t.RESA.rec;
  if (!roomExists(t, res.NUM_CHAMBRE) || !roomTypeExists(t, res.TYPE_CHAMBRE)) return false;
  const unsigned period = t.TYPE_CHAMBRE.rec.NB_JOUR_LOC;
  if (!rentalPeriodBroken(res.NOMBRE_NUIT, period)) return false;
  host.warn(rentalPeriodMessage(period));
  return true;
}

}  // namespace reservation
