/*
 * Builds a month's ledger in memory, then replaces the stored one in a single transaction. Builder
 * loads settings, tariff periods, stays, charge lines and payments once, then goes through the
 * month day by day, making one row for each stay present and adding it to that day's total. Days
 * must be taken in order, because a stay's closing balance is the next day's opening one. Lookups
 * keeps the price and client rows already read, and KeptBuffers puts the tables' records back
 * afterwards. An amount too large for its field ends the build before anything is written.
 */
#include "lists/ledger/ledger.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "lists/ledger/kept_buffers.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/tables/transaction.h"
#include "reservation/pricing/pricing_rules.h"

namespace lists::ledger {

namespace {

using platform::tables::Table;
namespace pricing = reservation::pricing;

Decimal r2(const Decimal& d) { return d.rounded(2); }

// The largest amount of a DECIMAL(5,2) field.
const Decimal kMaxAmount = Decimal::fromScaled(999999999, 2);

std::string trimmed(std::string_view s) { return std::string(platform::core::trimRight(s)); }

// An article code of 0 means none is set: it is tested before each comparison, so a line with
// article 0 is not taken for breakfast, telephone or tax. The defaults stand when HOTEL2 yields no
// record.
struct Settings {
  uint8_t season = 0;  // HO2:HAUTE_BASSE_SAISON
  uint32_t breakfast = 0, telephone = 0, tax = 0;
  Decimal age1, age2;
  pricing::TaxSeason taxSeason;
};

struct Period {
  DayNumber first;
  uint32_t code;
  std::string client;  // blank: a general period
};

struct Line {
  DayNumber date;
  uint32_t article;
  Decimal amount;
  bool extra;
  bool ticket;
  std::string type;
};

struct Payment {
  DayNumber date;
  int32_t mode;
  Decimal amount;
};

struct Stay {
  uint32_t number = 0, room = 0, principal = 0, client = 0, billingClient = 0;
  DayNumber first = 0, end = 0;  // arrival, departure (RES:DATE_FIN)
  std::string name, billingName, package, roomType;
  uint32_t adults = 0, band1 = 0, band2 = 0;
  bool exempt = false, depositReceived = false;
  bool noRoomNight = false;  // a counter sale, a room-0 reservation: only its money counts
  Decimal special, deposit;
  long long position = 0;
  std::vector<Line> lines;
  std::vector<Payment> payments;
  bool roomLine = false;  // its first pass holds a line of its billing article

  // The departure day is not a day of the stay, except when it is also the arrival day: 10 to 13
  // covers 10, 11 and 12, while 10 to 10 covers 10.
  DayNumber lastDay() const { return end == first ? first : end - 1; }
  bool presentOn(DayNumber d) const { return d >= first && d <= lastDay(); }
  // A line or payment dated d0 counts on day d of the stay.
  bool countsOn(DayNumber d0, DayNumber d) const {
    // Dates outside the stay are drawn to its nearest day, so a line counts on exactly one day of
    // it. For days 10 to 12, a line dated 15 counts on 12 and one dated 8 on 10.
    return d0 == d || (d0 > d && d == lastDay()) || (d0 < first && d == first);
  }
};

struct Prices {
  Decimal price[pricing::kLastSeason + 1];
  // The index is the season, with the base price at 0; a season past the last gives a default
  // Decimal instead of reading beyond the array.
  Decimal at(unsigned season) const { return season <= pricing::kLastSeason ? price[season] : Decimal(); }
};

struct RoomType {
  uint32_t article = 0;
  uint32_t period = 0;  // TCH:NB_JOUR_LOC
};

struct Package {
  uint8_t mode = 0;  // FOR:FORFAIT_PERSO
};

struct Client {
  bool professional = false;
  std::string type;  // CLI:TYPE_TARIF
};

// The lookups of one build, each read once.
class Lookups {
 public:
  explicit Lookups(data::Tables& t) : t_(t) {}

  bool roomExists(uint32_t room) {
    // try_emplace puts in the negative answer before the table is read, so a missing row is
    // remembered too and is not asked for again. The other lookups work the same way.
    auto [it, fresh] = rooms_.try_emplace(room, false);
    if (fresh) {
      t_.CHAMBRES.clearBuffer();
      t_.CHAMBRES.rec.NUM_CHAMBRE = room;
      it->second = t_.CHAMBRES.get(t_.CHAMBRES.KeyNUM_CHAMBRE);
    }
    return it->second;
  }
  const RoomType* roomType(const std::string& code) {
    auto [it, fresh] = types_.try_emplace(code);
    if (fresh) {
      t_.TYPE_CHAMBRE.clearBuffer();
      t_.TYPE_CHAMBRE.rec.CODE = code;
      if (t_.TYPE_CHAMBRE.get(t_.TYPE_CHAMBRE.KeyCODE_TCH))
        it->second = RoomType{t_.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION, t_.TYPE_CHAMBRE.rec.NB_JOUR_LOC};
    }
    // The pointer stays valid while other entries are added, because a std::map does not move its
    // nodes and this class erases none. roomCharge() relies on that when it holds several at once.
    return it->second ? &*it->second : nullptr;
  }
  const Prices* article(uint32_t code) {
    auto [it, fresh] = articles_.try_emplace(code);
    if (fresh) {
      t_.ARTICLES.clearBuffer();
      t_.ARTICLES.rec.CODE = static_cast<int32_t>(code);
      if (t_.ARTICLES.get(t_.ARTICLES.KEYCODE)) {
        const auto& a = t_.ARTICLES.rec;
        // The order sets the season numbers: P_VENTE_TTC is season 0, and the four tariffs are
        // seasons 1 to 4.
        it->second = Prices{{a.P_VENTE_TTC, a.TARIF1_TTC, a.TARIF2_TTC, a.TARIF3_TTC, a.TARIF4_TTC}};
      }
    }
    return it->second ? &*it->second : nullptr;
  }
  const Package* package(const std::string& code) {
    auto [it, fresh] = packages_.try_emplace(code);
    if (fresh) {
      t_.FORFAIT.clearBuffer();
      t_.FORFAIT.rec.CODE_FORFAIT = code;
      if (t_.FORFAIT.get(t_.FORFAIT.KeyCODE)) it->second = Package{t_.FORFAIT.rec.FORFAIT_PERSO};
    }
    return it->second ? &*it->second : nullptr;
  }
  const Prices* packageLine(const std::string& code, uint32_t article) {
    auto [it, fresh] = packageLines_.try_emplace({code, article});
    if (fresh) {
      t_.LG_FORFAIT.clearBuffer();
      t_.LG_FORFAIT.rec.CODE_FORFAIT = code;
      t_.LG_FORFAIT.rec.CODE_ART = article;
      if (t_.LG_FORFAIT.get(t_.LG_FORFAIT.KeyART_FOR)) {
        const auto& l = t_.LG_FORFAIT.rec;
        it->second = Prices{{l.HORS_SAISON, l.SAISON1, l.SAISON2, l.SAISON3, l.SAISON4}};
      }
    }
    return it->second ? &*it->second : nullptr;
  }
  // ACP:PCENT of the package's first composition row.
  std::optional<Decimal> composition(const std::string& code) {
    auto [it, fresh] = compositions_.try_emplace(code);
    if (fresh) {
      t_.ARTCOMP.clearBuffer();
      t_.ARTCOMP.rec.CODE_FORFAIT = code;
      if (t_.ARTCOMP.get(t_.ARTCOMP.KeyCODE_FORFAIT)) it->second = Decimal(t_.ARTCOMP.rec.PCENT);
    }
    return it->second;
  }
  const Client* client(uint32_t number) {
    auto [it, fresh] = clients_.try_emplace(number);
    if (fresh) {
      t_.CLIENTS.clearBuffer();
      t_.CLIENTS.rec.NUM_CLI = static_cast<int32_t>(number);
      if (number != 0 && t_.CLIENTS.get(t_.CLIENTS.KeyNUM_CLI))
        it->second = Client{t_.CLIENTS.rec.PROF == 1, trimmed(t_.CLIENTS.rec.TYPE_TARIF.view())};
    }
    return it->second ? &*it->second : nullptr;
  }
  // LGT:MONTANT_ART of the client's type for the article, when both rows exist.
  std::optional<Decimal> clientTypePrice(uint32_t clientNumber, uint32_t article) {
    const Client* c = client(clientNumber);
    if (!c) return std::nullopt;
    auto [it, fresh] = typePrices_.try_emplace({c->type, article});
    if (fresh) {
      t_.LG_TYPE_CLIENT.clearBuffer();
      t_.LG_TYPE_CLIENT.rec.CODE_TYPE = c->type;
      t_.LG_TYPE_CLIENT.rec.CODE_ART = article;
      if (t_.LG_TYPE_CLIENT.get(t_.LG_TYPE_CLIENT.KeyTYPE_CODE))
        it->second = Decimal(t_.LG_TYPE_CLIENT.rec.MONTANT_ART);
    }
    return it->second;
  }

 private:
  data::Tables& t_;
  std::map<uint32_t, bool> rooms_;
  std::map<std::string, std::optional<RoomType>> types_;
  std::map<uint32_t, std::optional<Prices>> articles_;
  std::map<std::string, std::optional<Package>> packages_;
  std::map<std::pair<std::string, uint32_t>, std::optional<Prices>> packageLines_;
  std::map<std::string, std::optional<Decimal>> compositions_;
  std::map<uint32_t, std::optional<Client>> clients_;
  std::map<std::pair<std::string, uint32_t>, std::optional<Decimal>> typePrices_;
};

Settings readSettings(data::Tables& t) {
  Settings s;
  auto& h = t.HOTEL2;
  if (!h.setStart(-1) || !h.next()) return s;
  const auto& r = h.rec;
  s.season = r.HAUTE_BASSE_SAISON;
  s.breakfast = r.CODE_PDEJ;
  s.telephone = r.CODE_ART_TEL;
  s.tax = r.TAXE_SEJOUR;
  s.age1 = r.AGE1_REMISE;
  s.age2 = r.AGE2_REMISE;
  s.taxSeason = {r.JOUR_DEBUT_TAXE, r.MOIS_DEBUT_TAXE, r.JOUR_FIN_TAXE, r.MOIS_FIN_TAXE};
  return s;
}

// The periods in date order; none when PERIODE holds no row at all.
std::vector<Period> readPeriods(data::Tables& t, bool& any) {
  std::vector<Period> p;
  any = t.PERIODE.records() > 0;
  if (!any || !t.PERIODE.setStart(t.PERIODE.KeyDatePeriode)) return p;
  while (t.PERIODE.next())
    p.push_back(
        {t.PERIODE.rec.DATE_PERIODE, t.PERIODE.rec.CODE_TARIF, trimmed(t.PERIODE.rec.NOM_CLIENT.view())});
  return p;
}

class Builder {
 public:
  Builder(data::Tables& t, DayNumber periodStart) : t_(t), look_(t) {
    // The period's month in its own year: December's ledger stays reachable in January.
    const auto start = platform::core::civil(periodStart);
    year_ = start.year;
    month_ = static_cast<uint8_t>(start.month);
    days_ = platform::core::daysInMonth(year_, month_);
    first_ = platform::core::dayNumber(year_, month_, 1);
    last_ = first_ + days_ - 1;
    settings_ = readSettings(t);
    periods_ = readPeriods(t, anyPeriod_);
  }

  // ok is set only when every row and total fits. A cancel empties the rows, while an overflow
  // returns with a message and the rows gathered so far, so the ledger counts only when ok is
  // true.
  LedgerResult run(const Progress& progress) {
    LedgerResult res;
    res.ledger.year = year_;
    res.ledger.month = month_;
    readStays();
    std::map<uint32_t, Decimal> carried;  // each stay's balance carried from the day before
    auto& rows = res.ledger.rows;
    std::vector<Row> totals(static_cast<size_t>(days_));
    for (int n = 1; n <= days_; ++n) {
      if (progress && !progress(n, days_)) {
        res.cancelled = true;
        res.ledger.rows.clear();
        return res;
      }
      const DayNumber d = first_ + n - 1;
      Row& total = totals[static_cast<size_t>(n - 1)];
      // A total row keeps its day in CHAMBRE, since JOUR holds the mark of the totals tab; add()
      // takes the day from there for the overflow message.
      total.CHAMBRE = static_cast<uint32_t>(n);
      total.NOM = "Total";
      total.JOUR = kTotalsDay;
      for (Stay& s : stays_) {
        if (!s.presentOn(d)) continue;
        Decimal report1;
        // Three openings are possible. With the month starting on 100, a stay from 98 opens day
        // 100 with its recomputed past and day 101 with the balance carried from 100; a stay from
        // 103 opens on 103 with nothing.
        if (d > s.first && d > first_) report1 = carried[s.number];
        else if (s.first < first_) report1 = earlierBalance(s);
        Row row = stayRow(s, d, n, report1);
        carried[s.number] = row.REPORT2;
        // The check follows stayRow() directly because overflow_ speaks only of the last row
        // assigned, and a row that does not fit must not reach the totals.
        if (!fits(row, res.message)) return res;
        add(total, row);
        rows.push_back(row);
      }
    }
    for (const Row& total : totals) {
      if (!fits(total, res.message)) return res;
      rows.push_back(total);
    }
    res.ok = true;
    return res;
  }

 private:
  // The stays that meet the month, walked by departure (an early arrival is never lost),
  // in arrival order.
  void readStays() {
    auto& r = t_.RESA2;
    using C = Table::WalkCondition;
    static const int debut = data::ResaRecord::layout().fieldIndex("DATE_DEBUT");
    static const int etat = data::ResaRecord::layout().fieldIndex("ETAT");
    const platform::tables::ScopedWalkConditions walk(r, {{debut, C::Op::Le, last_}, C::in(etat, {2, 3})});
    r.clearBuffer();
    r.rec.DATE_FIN = first_;
    if (!r.set(r.KeyDATE_FIN)) return;
    while (r.next()) {
      const auto& x = r.rec;
      Stay s;
      s.number = x.NUM_RESA;
      s.room = x.NUM_CHAMBRE;
      s.principal = x.NUM_RESA_PRINCIPALE;
      s.client = x.NUM_CLIENT;
      s.billingClient = x.NUM_CLIENT_FACT;
      s.first = x.DATE_DEBUT;
      s.end = x.DATE_FIN;
      s.name = std::string(platform::core::leftChars(x.NOM_CLIENT.view(), 30));
      s.billingName = trimmed(x.NOM_CLIENT_FACT.view());
      s.package = trimmed(x.CODE_FORFAIT.view());
      s.roomType = trimmed(x.TYPE_CHAMBRE.view());
      s.adults = x.NB_ADULTES;
      s.band1 = x.NB_ENF_AGE1;
      s.band2 = x.NB_ENF_AGE2;
      s.exempt = x.SANS_TAXE != 0;
      s.depositReceived = x.ARRHES_RECU == 1;
      s.special = x.TARIF_SPECIAL;
      s.deposit = x.MONTANT_ARRHES;
      s.noRoomNight = x.NUM_CHAMBRE == 0 || x.NUM_CLIENT == kCounterClient;
      s.position = r.position();
      // A stay leaving on the month's first day has its last day in the month before and is
      // dropped, unless it also arrived that day. Records with a departure before the arrival are
      // dropped as well.
      if (s.end < s.first || !s.presentOn(s.lastDay()) || s.lastDay() < first_) continue;
      stays_.push_back(std::move(s));
    }
    std::stable_sort(stays_.begin(), stays_.end(), [](const Stay& a, const Stay& b) {
      return a.first != b.first ? a.first < b.first : a.position < b.position;
    });
    // Must run before readStay(), which takes each stay's lines and payments from the maps filled
    // there.
    readLinesAndPayments();
    for (Stay& s : stays_) readStay(s);
  }

  // Every charge line (not ignored) and payment (not a deposit, of modes 1 to 5) of the stays
  // and of their groups' heads, in one walk of each file.
  void readLinesAndPayments() {
    std::vector<long long> numbers;
    for (const Stay& s : stays_) {
      numbers.push_back(s.number);
      // A head is added even when it is not itself one of the month's stays, because readStay()
      // looks for a member's room line among the head's lines. Stays 12, 15 and 16, with 12 as
      // head of the last two, give 12, 15, 12, 16, 12, reduced below to 12, 15, 16.
      if (s.principal != 0) numbers.push_back(s.principal);
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    // front() and back() below need at least one number.
    if (numbers.empty()) return;
    using C = Table::WalkCondition;
    const uint32_t low = static_cast<uint32_t>(numbers.front()), high = static_cast<uint32_t>(numbers.back());
    {
      static const int num = data::PrestationsRecord::layout().fieldIndex("NUM_RESA");
      static const int ignore = data::PrestationsRecord::layout().fieldIndex("IGNORE");
      auto& p = t_.PRESTATIONS2;
      const platform::tables::ScopedWalkConditions walk(p, {C::in(num, numbers), {ignore, C::Op::Eq, 0}});
      p.clearBuffer();
      p.rec.NUM_RESA = low;
      if (p.set(p.KeyRESA))
        while (p.next() && p.rec.NUM_RESA <= high) {
          const auto& l = p.rec;
          const std::string type = trimmed(l.TYPE_PRESTA.view());
          const bool ticket = (type == "0" || type == "1") && l.CODE_FORFAIT.empty();
          lines_[l.NUM_RESA].push_back(
              {l.DATE, l.CODE_ARTICLE, l.MONTANT_ARTICLE, l.EXTRA == 1, ticket, type});
        }
    }
    static const int num = data::PreReglRecord::layout().fieldIndex("NUM_RESA");
    static const int deposit = data::PreReglRecord::layout().fieldIndex("ARRHES");
    static const int mode = data::PreReglRecord::layout().fieldIndex("MODE_REG");
    auto& g = t_.PRE_REGL2;
    // Deposit rows count through RES:MONTANT_ARRHES; modes other than 1..5 have no column.
    const platform::tables::ScopedWalkConditions walk(g, {C::in(num, numbers),
                                                          {deposit, C::Op::Eq, 0},
                                                          {mode, C::Op::Ge, 1},
                                                          {mode, C::Op::Le, 5}});
    g.clearBuffer();
    g.rec.NUM_RESA = low;
    if (g.set(g.KeyNUM_RESA))
      while (g.next() && g.rec.NUM_RESA <= high)
        payments_[g.rec.NUM_RESA].push_back({g.rec.DATE, g.rec.MODE_REG, g.rec.MONTANT_RECU});
  }

  void readStay(Stay& s) {
    // A group member takes the package of its room's rooming line.
    if (s.principal != 0) {
      auto& ro = t_.ROOMING2;
      ro.clearBuffer();
      ro.rec.NUM_RESA = s.principal;
      ro.rec.NUM_CHAMBRE = s.room;
      // The package must be settled first, since it decides below whether lines of type C are
      // kept. Without a rooming row the stay keeps the package of its own record.
      if (ro.get(ro.KeyNUM_RESA_CHAMBRE)) s.package = trimmed(ro.rec.CODE_FORFAIT.view());
    }
    const RoomType* type = look_.roomType(s.roomType);
    // Article 0 stands for an unknown room type or one without a billing article; no line is then
    // taken for a room line, and roomLine stays false.
    const uint32_t billing = type ? type->article : 0;
    const bool package = !s.package.empty();
    // First pass: the principal's lines for a group member, else its own.
    if (billing != 0 && s.principal != 0)
      for (const Line& l : lines_[s.principal]) s.roomLine = s.roomLine || l.article == billing;
    for (const Line& l : lines_[s.number]) {
      // Lines of the billing article only show that the room is charged. They are not kept as
      // amounts, because roomCharge() works the price out night by night and they would count
      // twice.
      if (billing != 0 && l.article == billing) {
        if (s.principal == 0) s.roomLine = true;
        continue;
      }
      if (l.type.empty() || l.ticket || (!package && l.type == "C")) s.lines.push_back(l);
    }
    s.payments = payments_[s.number];
  }

  // The tariff season of a day for the stay's billing client: that client's own periods when
  // it is a professional client that has some, else the general periods.
  unsigned season(const Stay& s, DayNumber d) {
    if (!anyPeriod_) return settings_.season;
    bool own = false;
    if (const Client* c = look_.client(s.billingClient); c && c->professional && !s.billingName.empty())
      own = std::any_of(periods_.begin(), periods_.end(),
                        [&](const Period& p) { return p.client == s.billingName; });
    const std::string& who = own ? s.billingName : kGeneral;
    unsigned code = 0;
    // The periods are in date order, so the last one that starts on or before d wins. With code 1
    // from day 50 and code 3 from day 100, day 120 gives 3, day 70 gives 1 and day 40 gives 0. A
    // client with periods of its own gets 0 before the first of them, not the general code.
    for (const Period& p : periods_) {
      if (p.first > d) break;
      if (p.client == who) code = p.code;
    }
    return code;
  }

  // The article's price for the stay's client type, else its price for the season of `d`;
  // nothing when the article is missing.
  std::optional<Decimal> articlePrice(const Stay& s, uint32_t article, DayNumber d) {
    // A client type's price holds whatever the season and goes by the stay's own client, whereas
    // season() goes by the billing client.
    if (auto typed = look_.clientTypePrice(s.client, article)) return typed;
    if (const Prices* p = look_.article(article)) return p->at(season(s, d));
    return std::nullopt;
  }

  // A package line's price for `persons`, spread over the room type's rental period. A
  // negative price is a reduction in percent on the room's price (the article's, season at
  // `articleDay`); it never charges less than 0.
  Decimal packagePrice(const Stay& s, const Decimal& linePrice, uint32_t persons, uint32_t period,
                       uint32_t article, DayNumber articleDay) {
    // A rental period of 0 divides by 1. A price of 70 for 2 persons over a period of 7 gives
    // 20.00 a day.
    const Decimal per = period > 0 ? Decimal(period) : Decimal(1);
    Decimal price = r2(linePrice * Decimal(persons) / per);
    if (linePrice.sign() < 0) {
      const Decimal pct = r2(linePrice.abs());
      // The first result is dropped for a percentage. A line of -10 on an article at 50, for 2
      // persons and a period of 1, gives 100 less 10 percent, so 90. A line of -120 would give -20
      // and is raised to 0; a missing article also gives 0.
      price = 0;
      if (article != 0)
        if (auto base = articlePrice(s, article, articleDay)) {
          const Decimal b = r2(*base * Decimal(persons) / per);
          price = r2(b - b / 100 * pct);
        }
      if (price.sign() < 0) price = 0;
    }
    return price;
  }

  struct Charge {
    Decimal room, composition;
  };

  // The room charge of day d (and the package's composition amount, shown with breakfast).
  Charge roomCharge(Stay& s, DayNumber d) {
    // Nothing is charged for the night unless the first pass found a line of the billing article:
    // a price in the tables is not enough to make a room charge.
    if (s.noRoomNight || !s.roomLine || !look_.roomExists(s.room)) return {};
    const RoomType* type = look_.roomType(s.roomType);
    if (!type || type->article == 0) return {};
    const uint32_t article = type->article;
    if (s.package.empty()) {
      Decimal price = articlePrice(s, article, d).value_or(Decimal());
      // The special rate replaces both the tariff and the client type's price, and it is read only
      // for a stay without a package.
      if (!s.special.isZero()) price = s.special;
      return {r2(price), {}};
    }
    const Package* pkg = look_.package(s.package);
    const Prices* line = look_.packageLine(s.package, article);
    if (!pkg || !line) return {};
    // A once-per-stay package puts its whole price on the arrival day; the other nights bring
    // neither room nor composition.
    if (pkg->mode == pricing::kOncePerStay && d != s.first) return {};
    // In the other modes the adults count as one, while the children's price below is multiplied
    // by their number in every mode.
    const uint32_t adults = pkg->mode == pricing::kPerPersonNight ? s.adults : 1;
    Charge c;
    Decimal p = packagePrice(s, line->at(season(s, s.first)), adults, type->period, article, d);
    if (auto pcent = look_.composition(s.package)) {
      // PCENT is used as an amount per person, not as a percentage. The amount moves out of the
      // room price and comes back in the breakfast column, so the total is unchanged: 100 with
      // PCENT 8 and 3 persons gives 76 and 24.
      c.composition = r2(*pcent * Decimal(s.adults + s.band1 + s.band2));
      p = r2(p - c.composition);
    }
    for (int band = 1; band <= 2; ++band) {
      const uint32_t children = band == 1 ? s.band1 : s.band2;
      if (children == 0) continue;
      Decimal ch = packagePrice(s, line->at(season(s, d)), children, type->period, article, s.first);
      ch = r2(ch - ch / 100 * (band == 1 ? settings_.age1 : settings_.age2));
      p = r2(p + ch);
    }
    c.room = p;
    return c;
  }

  Decimal touristTax(const Stay& s, DayNumber d) {
    if (s.noRoomNight || s.exempt || settings_.tax == 0) return {};
    const int year = platform::core::civil(d).year;
    const auto& ts = settings_.taxSeason;
    // The season's bounds are placed in the year of d itself, and a bound that comes out as 0
    // means no tax.
    const DayNumber from = pricing::settingsDay(year, ts.firstDay, ts.firstMonth);
    const DayNumber to = pricing::settingsDay(year, ts.lastDay, ts.lastMonth);
    if (from == 0 || to == 0 || d < from || d > to) return {};
    const Prices* a = look_.article(settings_.tax);
    return a ? r2(a->price[0] * Decimal(s.adults)) : Decimal();
  }

  // Tax lines are skipped wherever a stay's lines are added up, because touristTax() computes the
  // tax itself.
  bool isTax(const Line& l) const { return settings_.tax != 0 && l.article == settings_.tax; }

  // What a stay that arrived before the month brings to its first day in it: its earlier
  // nights and lines, less its received deposit and its earlier payments.
  Decimal earlierBalance(Stay& s) {
    Decimal b;
    // The earlier nights go through the same rules as the month's own, so no stored ledger of the
    // months before is needed. Two nights at 60, a deposit of 50 and a payment of 20 give 50.
    for (DayNumber e = s.first; e < first_; ++e) {
      const Charge c = roomCharge(s, e);
      b = r2(b + c.room + touristTax(s, e) + c.composition);
    }
    for (const Line& l : s.lines)
      if (l.date < first_ && !isTax(l)) b = r2(b + l.amount);
    // stayRow() deducts the deposit on the arrival day, which lies before the month here, so it is
    // taken off now and only once.
    if (s.depositReceived) b = r2(b - s.deposit);
    for (const Payment& p : s.payments)
      if (p.date < first_) b = r2(b - p.amount);
    return b;
  }

  Row stayRow(Stay& s, DayNumber d, int n, const Decimal& report1) {
    Row row{};
    row.JOUR = static_cast<uint8_t>(n);
    row.CHAMBRE = s.room;
    row.NOM = s.name;
    row.NUM_RESA = s.number;
    const Charge c = roomCharge(s, d);
    Decimal breakfast = c.composition, bar, tel, extra;
    for (const Line& l : s.lines) {
      if (!s.countsOn(l.date, d) || isTax(l)) continue;
      // The first match wins: an extra goes to the extra column even when it is a ticket or a
      // breakfast, and a line that matches nothing goes to the bar. The reference lets the next
      // statement add to the chosen column.
      Decimal& col = l.extra                                                        ? extra
                     : l.ticket                                                     ? bar
                     : settings_.breakfast != 0 && l.article == settings_.breakfast ? breakfast
                     : settings_.telephone != 0 && l.article == settings_.telephone ? tel
                                                                                    : bar;
      col = r2(col + l.amount);
    }
    const Decimal tax = touristTax(s, d);
    const Decimal total = r2(c.room + tax + breakfast + bar + tel + extra);
    const Decimal solde = r2(total + report1);
    const Decimal deposit = d == s.first && s.depositReceived ? s.deposit : Decimal();
    // The mode less 1 is used as the index below, which holds because readLinesAndPayments() keeps
    // modes 1 to 5 only.
    Decimal regl[5];
    for (const Payment& p : s.payments)
      if (s.countsOn(p.date, d)) regl[p.mode - 1] = r2(regl[p.mode - 1] + p.amount);
    // An opening of 50 and charges of 80 make a solde of 130; with a payment of 100 the row closes
    // at 30, which run() carries to the next day.
    Decimal report2 = r2(solde - deposit);
    for (const Decimal& r : regl) report2 = r2(report2 - r);
    // The order must be that of amounts(), since assign() pairs the two lists by position alone.
    const std::vector<Decimal> values{c.room,  tax,     breakfast, bar,     tel,     extra,
                                      total,   report1, solde,     deposit, regl[0], regl[1],
                                      regl[2], regl[3], regl[4],   report2};
    assign(row, values);
    return row;
  }

  // The sixteen amounts of a row, in the order of the fields.
  static std::vector<platform::tables::DecimalField<5, 2>*> amounts(Row& r) {
    return {&r.LOCATION, &r.TX,     &r.PDEJ,  &r.BARRESTO, &r.TEL,   &r.EXTRA, &r.TOTAL, &r.REPORT1,
            &r.SOLDE,    &r.ARRHES, &r.REGL1, &r.REGL2,    &r.REGL3, &r.REGL4, &r.REGL5, &r.REPORT2};
  }
  void assign(Row& row, const std::vector<Decimal>& v) {
    auto f = amounts(row);
    for (size_t i = 0; i < f.size(); ++i) *f[i] = v[i];
    // Tested on the computed values and not on the fields, which may be too small to hold them.
    overflow_ = std::any_of(v.begin(), v.end(), [](const Decimal& x) { return x.abs() > kMaxAmount; });
  }
  void add(Row& total, Row& row) {
    auto to = amounts(total);
    auto from = amounts(row);
    for (size_t i = 0; i < to.size(); ++i) {
      const Decimal sum = Decimal(*to[i]) + Decimal(*from[i]);
      // The day is noted here and reported by the next fits(); nothing resets it, as it ends the
      // run.
      if (sum.abs() > kMaxAmount) totalOverflow_ = static_cast<int>(total.CHAMBRE);
      *to[i] = sum;
    }
  }
  bool fits(const Row& row, std::string& message) {
    // Total rows pass over this test, because the flag still speaks of the last stay's row; their
    // own limit is checked below.
    if (overflow_ && row.JOUR != kTotalsDay) {
      message = "Un montant du " + std::to_string(row.JOUR) + "/" + std::to_string(month_) +
                " (réservation " + std::to_string(row.NUM_RESA) +
                ") dépasse 9 999 999,99 : la main courante n'est pas refaite.";
      return false;
    }
    if (totalOverflow_ != 0) {
      message = "Le total du " + std::to_string(totalOverflow_) + "/" + std::to_string(month_) +
                " dépasse 9 999 999,99 : la main courante n'est pas refaite.";
      return false;
    }
    return true;
  }

  inline static const std::string kGeneral;
  data::Tables& t_;
  Lookups look_;
  int year_ = 0;
  uint8_t month_ = 0;
  int days_ = 0;
  DayNumber first_ = 0, last_ = 0;
  Settings settings_;
  bool anyPeriod_ = false;
  std::vector<Period> periods_;
  std::vector<Stay> stays_;
  std::map<uint32_t, std::vector<Line>> lines_;
  std::map<uint32_t, std::vector<Payment>> payments_;
  bool overflow_ = false;
  int totalOverflow_ = 0;
};

}  // namespace

LedgerResult computeLedger(data::Tables& t, DayNumber periodStart, const Progress& progress) {
  // The list names each table that the build reads; one that a new lookup uses has to be added, or
  // the caller's record there would be lost. The result is built before the destructor puts the
  // records back.
  const KeptBuffers kept({&t.RESA2, &t.ROOMING2, &t.PRESTATIONS2, &t.PRE_REGL2, &t.HOTEL2, &t.CHAMBRES,
                          &t.TYPE_CHAMBRE, &t.FORFAIT, &t.LG_FORFAIT, &t.ARTCOMP, &t.ARTICLES, &t.CLIENTS,
                          &t.LG_TYPE_CLIENT, &t.PERIODE});
  return Builder(t, periodStart).run(progress);
}

// Returns an empty text on success and otherwise the message to show. The buffers are kept before
// the transaction is declared, so they are put back after the transaction object is gone.
std::string writeLedger(data::Tables& t, const Ledger& ledger) {
  const KeptBuffers kept({&t.MAINCOUR});
  auto& m = t.MAINCOUR;
  platform::tables::Transaction tx({&m}, 5);
  if (!tx.started())
    return "La main courante ne peut pas être écrite (un autre poste l'écrit) : " +
           platform::core::errorText();
  auto failed = [&] {
    // The error text is taken before the rollback, which could replace it.
    const std::string why = platform::core::errorText();
    tx.rollback();
    return "La main courante n'a pas pu être écrite ; la précédente est conservée : " + why;
  };
  // The old rows by number first: a write drops the walk's read-ahead.
  std::vector<long long> old;
  if (m.setStart(-1))
    while (m.next()) old.push_back(m.position());
  for (long long pos : old)
    if (!m.getPosition(pos) || !m.remove()) return failed();
  for (const Row& r : ledger.rows) {
    m.rec = r;
    if (!m.add()) return failed();
  }
  if (!tx.commit())
    return "La main courante n'a pas pu être écrite ; la précédente est conservée : " +
           platform::core::errorText();
  return {};
}

LedgerResult CALCUL_MAIN_COURANTE(data::Tables& t, DayNumber periodStart, const Progress& progress) {
  LedgerResult r = computeLedger(t, periodStart, progress);
  // A cancelled or failed build ends here, with the stored ledger untouched.
  if (!r.ok) return r;
  r.message = writeLedger(t, r.ledger);
  r.ok = r.message.empty();
  return r;
}

std::array<Decimal, 16> amountsOf(const Row& r) {
  return {r.LOCATION, r.TX,     r.PDEJ,  r.BARRESTO, r.TEL,   r.EXTRA, r.TOTAL, r.REPORT1,
          r.SOLDE,    r.ARRHES, r.REGL1, r.REGL2,    r.REGL3, r.REGL4, r.REGL5, r.REPORT2};
}

std::vector<Row> tabRows(const Ledger& ledger, int tab) {
  std::vector<Row> rows;
  for (const Row& r : ledger.rows)
    if (r.JOUR == tab) rows.push_back(r);
  // Rows of one room keep their order of arrival, as the sort is stable; the totals keep the order
  // of the days.
  if (tab != kTotalsDay)
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.CHAMBRE < b.CHAMBRE; });
  return rows;
}

TabTotals tabTotals(const std::vector<Row>& rows) {
  TabTotals s;
  for (const Row& r : rows) {
    s.location += r.LOCATION;
    s.total += r.TOTAL;
    s.report1 += r.REPORT1;
    s.solde += r.SOLDE;
    s.report2 += r.REPORT2;
  }
  return s;
}

std::string ledgerTitle(uint8_t month, int year) {
  return "MAIN COURANTE DU " + std::to_string(month) + " / " + std::to_string(year);
}

std::vector<std::string> paymentHeadings(data::Tables& t) {
  // Five entries come back in every case: a mode without a row leaves its heading blank, and mode
  // 3 goes to index 2.
  std::vector<std::string> h(5);
  const KeptBuffers kept({&t.MODEREGL});
  auto& m = t.MODEREGL;
  if (!m.setStart(m.KEYNUM_MODE)) return h;
  while (m.next()) {
    const int32_t k = m.rec.NUM_MODE;
    if (k >= 1 && k <= 5)
      h[static_cast<size_t>(k - 1)] =
          std::string(platform::core::leftChars(platform::core::trimRight(m.rec.DESIGNATION.view()), 8));
  }
  return h;
}

}  // namespace lists::ledger
