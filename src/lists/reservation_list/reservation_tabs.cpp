/*
 * Decides which reservations a tab shows, reads them in the tab's order, and keeps the two dates
 * of the period in order. In walkTab, narrowing picks a key and a range, conditions turns the
 * tab's test into tests made by the walk, and showsOn has the last word on each record read. The
 * three must agree: a range or condition stricter than showsOn loses rows silently, while a looser
 * one just reads more. readTab collects the rows and sorts them when the walk did not follow the
 * tab's own order.
 */
#include "lists/reservation_list/reservation_tabs.h"

#include <algorithm>
#include <unordered_map>

namespace lists::reservation_list {

using R = data::ResaRecord;
template <class Rec>
using TableOf = platform::tables::TableOf<Rec>;

// Each row's number is its index plus one, which resaTab relies on. The filter text is not
// evaluated by the code below: showsOn, conditions and narrowing carry the same test, so a changed
// filter has to be changed there too.
const std::array<ResaTab, kTabCount> kResaTabs = {{
    {1, "Générale", R::KeyDERNIER_NUM, PeriodTest::WholeStay, false,
     "(INRANGE(RES:DATE_DEBUT,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND "
     "INRANGE(RES:DATE_FIN,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN))"},
    {2, "Clients PRO", R::KeyDERNIER_NUM, PeriodTest::WholeStay, true,
     "(INRANGE(RES:DATE_DEBUT,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND "
     "INRANGE(RES:DATE_FIN,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) "
     "AND CLI:PROF = 1 AND RES:NUM_RESA_PRINCIPALE = 0 )"},
    {3, "Principales", R::KeyDERNIER_NUM, PeriodTest::WholeStay, false,
     "(INRANGE(RES:DATE_DEBUT,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND "
     "INRANGE(RES:DATE_FIN,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) "
     "AND RES:NUM_RESA_PRINCIPALE=0)"},
    {4, "Facturées", R::KeyDERNIER_NUM, PeriodTest::EndOnly, true,
     "(INRANGE(RES:DATE_FIN,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND RES:TRANSFERT=0 AND RES:ETAT = 3  AND "
     "RES:MT_DU >0 AND "
     "CLI:PROF = 0)"},
    {5, "Facturées PRO", R::KeyDERNIER_NUM, PeriodTest::EndOnly, true,
     "(INRANGE(RES:DATE_FIN,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND RES:TRANSFERT=0 AND RES:ETAT = 3  AND "
     "RES:MT_DU >0 AND "
     "CLI:PROF = 1)"},
    {6, "Annulées", R::KeyDERNIER_NUM, PeriodTest::WholeStay, false,
     "(INRANGE(RES:DATE_DEBUT,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND "
     "INRANGE(RES:DATE_FIN,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) "
     "AND RES:ETAT = 4)"},
    {7, "Arrivées", R::KeyDERNIER_NUM, PeriodTest::None, false,
     "(RES:DATE_DEBUT=TODAY() AND INRANGE(RES:ETAT,1,2))"},
    {8, "Départs", R::KeyDERNIER_NUM, PeriodTest::None, false,
     "(RES:DATE_DEPART=TODAY() AND INRANGE(RES:ETAT,1,2))"},
    {9, "Occupées", R::KeyDERNIER_NUM, PeriodTest::WholeStay, false,
     "(INRANGE(RES:DATE_DEBUT,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND "
     "INRANGE(RES:DATE_FIN,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) "
     "AND RES:ETAT = 2)"},
    {10, "Client facturation", R::keyDATE, PeriodTest::WholeStay, false,
     "(INRANGE(RES:DATE_DEBUT,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND "
     "INRANGE(RES:DATE_FIN,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) "
     "AND RES:NUM_CLIENT_FACT = GLOBAL_NUM_CLI)"},
    {11, "Surbooking", R::KeyDERNIER_NUM, PeriodTest::WholeStay, false,
     "(INRANGE(RES:DATE_DEBUT,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) AND "
     "INRANGE(RES:DATE_FIN,LOCAL_DATE_DEBUT,LOCAL_DATE_FIN) "
     "AND RES:SURBOOK <> 0)"},
    {12, "Date dépassées", R::KeyDERNIER_NUM, PeriodTest::None, false,
     "(RES:DATE_DEBUT < TODAY() AND RES:ETAT <= 1)"},
    {13, "Débiteurs", R::KeyDERNIER_NUM, PeriodTest::None, false,
     "(RES:TRANSFERT=0 AND RES:ETAT = 3 AND RES:MT_SOLDE > 0 )"},
    {14, "Liste complète", R::KeyDERNIER_NUM, PeriodTest::None, false, ""},
}};

const ResaTab& resaTab(int number) {
  // Tab 14 reads index 13; 0 or 15 falls back to the first tab, so the reference is valid for any
  // number.
  return number >= 1 && number <= kTabCount ? kResaTabs[static_cast<size_t>(number - 1)] : kResaTabs[0];
}

namespace {

// Both ends belong to the range; a low above the high accepts nothing.
bool inRange(int32_t x, int32_t low, int32_t high) { return low <= x && x <= high; }

// Both dates must lie in the period, an overlap is not enough: for days 10 to 20, a stay from 12
// to 18 shows and one from 8 to 12 does not.
bool wholeStay(const R& r, const TabValues& v) {
  return inRange(r.DATE_DEBUT, v.first, v.last) && inRange(r.DATE_FIN, v.first, v.last);
}

// The arrival plays no part: for days 10 to 20, a stay from 8 to 12 counts because it ends inside.
// An amount due of exactly zero leaves the reservation out.
bool billed(const R& r, const TabValues& v) {
  return inRange(r.DATE_FIN, v.first, v.last) && r.TRANSFERT == 0 && r.ETAT == 3 &&
         r.MT_DU.value().sign() > 0;
}

// The key a tab is read through and the range of its leading field that holds every row the
// filter can accept. A range starting at 0 or below reads the whole order instead, since the
// date keys leave out the reservations without that date.
struct Narrowing {
  // When `ranged` is false, low and high mean nothing and the key merely gives the order of the
  // walk.
  int key;
  int32_t low, high;
  bool ranged;
};

Narrowing narrowing(int tab, const TabValues& v) {
  const ResaTab& d = resaTab(tab);
  auto range = [&](int key, int32_t low, int32_t high) {
    return low > 0 ? Narrowing{key, low, high, true} : Narrowing{d.order, 0, 0, false};
  };
  switch (d.number) {
    // A stay wholly inside the period also arrives inside it, so the arrival range loses no row;
    // the end date is left to the later tests.
    case 1:
    case 2:
    case 3:
    case 6:
    case 9:
    case 10:
    case 11: return range(R::keyDATE, v.first, v.last);
    // These tabs test the end date alone. Reading by arrival would lose a stay that began before
    // the period and ended in it.
    case 4:
    case 5: return range(R::KeyDATE_FIN, v.first, v.last);
    case 7: return range(R::keyDATE, v.today, v.today);
    case 8: return range(R::KeyDATE_DEPART, v.today, v.today);
    // Built without range(), which would take the low value 0 for a missing date and give up the
    // key; here 0 is the TRANSFERT value looked for.
    case 13: return Narrowing{R::KeyTRANSFERT, 0, 0, true};
    default: return Narrowing{-1, 0, 0, false};  // the stored order, then sorted
  }
}

using C = platform::tables::Table::WalkCondition;
using Op = C::Op;

int field(const char* name) { return R::layout().fieldIndex(name); }

// The tab's conditions on the reservation's own fields, tested by the walk in the file so that
// the records that cannot show are not read; showsOn then decides on each record read.
std::vector<C> conditions(int tab, const TabValues& v) {
  // Field numbers are looked up once, on the first call, and kept for later readings.
  static const int debut = field("DATE_DEBUT"), fin = field("DATE_FIN"), depart = field("DATE_DEPART"),
                   etat = field("ETAT"), principale = field("NUM_RESA_PRINCIPALE"),
                   transfert = field("TRANSFERT"), du = field("MT_DU"), solde = field("MT_SOLDE"),
                   fact = field("NUM_CLIENT_FACT"), surbook = field("SURBOOK");
  std::vector<C> c;
  auto whole = [&] {
    c.insert(c.end(), {{debut, Op::Ge, v.first},
                       {debut, Op::Le, v.last},
                       {fin, Op::Ge, v.first},
                       {fin, Op::Le, v.last}});
  };
  // The same test as the function billed, less the client's flag: that lives in the clients file,
  // and walkTab adds it as a set of client numbers.
  auto billed = [&] {
    c.insert(c.end(), {{fin, Op::Ge, v.first},
                       {fin, Op::Le, v.last},
                       {transfert, Op::Eq, 0},
                       {etat, Op::Eq, 3},
                       {du, Op::Gt, 0}});
  };
  switch (resaTab(tab).number) {
    case 1: whole(); break;
    case 2:
    // Tab 2 also asks for a professional client, which walkTab adds.
    case 3:
      whole();
      c.push_back({principale, Op::Eq, 0});
      break;
    case 4:
    case 5: billed(); break;
    case 6:
      whole();
      c.push_back({etat, Op::Eq, 4});
      break;
    case 7: c = {{debut, Op::Eq, v.today}, {etat, Op::Ge, 1}, {etat, Op::Le, 2}}; break;
    case 8: c = {{depart, Op::Eq, v.today}, {etat, Op::Ge, 1}, {etat, Op::Le, 2}}; break;
    case 9:
      whole();
      c.push_back({etat, Op::Eq, 2});
      break;
    case 10:
      whole();
      c.push_back({fact, Op::Eq, v.client});
      break;
    case 11:
      whole();
      c.push_back({surbook, Op::Ne, 0});
      break;
    case 12: c = {{debut, Op::Lt, v.today}, {etat, Op::Le, 1}}; break;
    case 13: c = {{transfert, Op::Eq, 0}, {etat, Op::Eq, 3}, {solde, Op::Gt, 0}}; break;
    // Tab 14 sets no condition, so each record is read and shown.
    default: break;
  }
  return c;
}

// Must know each key narrowing can give with a range. For a key missing here the answer 0 would
// never pass the upper bound, and the walk would run to the end of the file.
int32_t leadingField(int key, const R& r) {
  switch (key) {
    case R::keyDATE: return r.DATE_DEBUT;
    case R::KeyDATE_FIN: return r.DATE_FIN;
    case R::KeyDATE_DEPART: return r.DATE_DEPART;
    case R::KeyTRANSFERT: return r.TRANSFERT;
    default: return 0;
  }
}

void setLeadingField(int key, R& r, int32_t value) {
  switch (key) {
    case R::keyDATE: r.DATE_DEBUT = value; break;
    case R::KeyDATE_FIN: r.DATE_FIN = value; break;
    case R::KeyDATE_DEPART: r.DATE_DEPART = value; break;
    // The one value narrowing gives for this key is 0, so the cast to a byte loses nothing.
    case R::KeyTRANSFERT: r.TRANSFERT = static_cast<uint8_t>(value); break;
    default: break;
  }
}

}  // namespace

// `prof` is the billing client's flag and counts for tabs 2, 4 and 5; walkTab passes 0 for the
// others.
bool showsOn(int tab, const R& r, uint8_t prof, const TabValues& v) {
  switch (resaTab(tab).number) {
    case 1: return wholeStay(r, v);
    case 2: return wholeStay(r, v) && prof == 1 && r.NUM_RESA_PRINCIPALE == 0;
    case 3: return wholeStay(r, v) && r.NUM_RESA_PRINCIPALE == 0;
    // Tabs 4 and 5 do not share out the billed stays completely: a flag of 0, or a missing client,
    // goes to tab 4 and a flag of 1 to tab 5, while a flag of 2 would show on neither.
    case 4: return billed(r, v) && prof == 0;
    case 5: return billed(r, v) && prof == 1;
    case 6: return wholeStay(r, v) && r.ETAT == 4;
    case 7: return r.DATE_DEBUT == v.today && inRange(r.ETAT, 1, 2);
    case 8: return r.DATE_DEPART == v.today && inRange(r.ETAT, 1, 2);
    case 9: return wholeStay(r, v) && r.ETAT == 2;
    case 10: return wholeStay(r, v) && r.NUM_CLIENT_FACT == v.client;
    case 11: return wholeStay(r, v) && r.SURBOOK != 0;
    case 12: return r.DATE_DEBUT < v.today && r.ETAT <= 1;
    case 13: return r.TRANSFERT == 0 && r.ETAT == 3 && r.MT_SOLDE.value().sign() > 0;
    default: return true;
  }
}

// The position is kept beside the copied columns because it identifies the record in the file, and
// readTab's sort uses it to settle equal arrivals.
ListedResa listed(const R& r, long long position) {
  ListedResa l;
  l.position = position;
  l.number = r.NUM_RESA;
  l.room = r.NUM_CHAMBRE;
  l.client = r.NUM_CLIENT;
  l.billingClient = r.NUM_CLIENT_FACT;
  l.principal = r.NUM_RESA_PRINCIPALE;
  l.state = r.ETAT;
  l.transferred = r.TRANSFERT;
  l.overbooked = r.SURBOOK;
  l.booked = r.DATE_RESA;
  l.arrival = r.DATE_DEBUT;
  l.end = r.DATE_FIN;
  l.leaving = r.DATE_DEPART;
  l.name = r.NOM_CLIENT;
  l.billingName = r.NOM_CLIENT_FACT;
  l.invoice = r.REF_FACTURE;
  l.due = r.MT_DU;
  l.received = r.MT_RECU;
  l.balance = r.MT_SOLDE;
  return l;
}

// The reverse of listed, without the position. A field added to one must be added to the other,
// and fields not named here keep the buffer's earlier contents.
void putListed(const ListedResa& l, R& r) {
  r.NUM_RESA = l.number;
  r.NUM_CHAMBRE = l.room;
  r.NUM_CLIENT = l.client;
  r.NUM_CLIENT_FACT = l.billingClient;
  r.NUM_RESA_PRINCIPALE = l.principal;
  r.ETAT = l.state;
  r.TRANSFERT = l.transferred;
  r.SURBOOK = l.overbooked;
  r.DATE_RESA = l.booked;
  r.DATE_DEBUT = l.arrival;
  r.DATE_FIN = l.end;
  r.DATE_DEPART = l.leaving;
  r.NOM_CLIENT = l.name;
  r.NOM_CLIENT_FACT = l.billingName;
  r.REF_FACTURE = l.invoice;
  r.MT_DU = l.due;
  r.MT_RECU = l.received;
  r.MT_SOLDE = l.balance;
}

// Answers false only when `each` stopped the walk; finding nothing is a complete walk. `each`
// receives the table's own buffer, which the next read overwrites, so it must copy what it wants
// to keep.
bool walkTab(TableOf<R>& resa, TableOf<data::ClientsRecord>& cli, int tab, const TabValues& v,
             const std::function<bool(const R&, long long)>& each) {
  const ResaTab& d = resaTab(tab);
  const Narrowing n = narrowing(d.number, v);
  // CLI:PROF of every client flagged at all, read afresh at each reading (a client left out
  // reads 0, as a missing one does). The billing client's test then goes into the walk as the
  // set of numbers it asks for, so the records of the other clients are not read.
  std::unordered_map<uint32_t, uint8_t> prof;
  std::vector<C> walkConditions = conditions(d.number, v);
  if (d.needsClient) {
    {
      const platform::tables::ScopedWalkConditions flagged(cli,
                                                           {{data::ClientsRecord::layout().fieldIndex("PROF"),
                                                             Op::Ne, 0}});
      // The stored order will do, since the flags go into a map.
      if (cli.setStart(-1))
        while (cli.next()) prof.emplace(static_cast<uint32_t>(cli.rec.NUM_CLI.v), cli.rec.PROF);
    }
    // "Facturées" asks for a flag of 0: every client flagged at all is left out; the others ask
    // for a flag of 1.
    const bool individual = d.number == 4;
    std::vector<long long> set;
    // With client 7 flagged 1 and client 9 flagged 2, tab 4 collects both to leave them out, while
    // tabs 2 and 5 collect 7 alone to ask for it.
    for (const auto& [client, flag] : prof)
      if (individual || flag == 1) set.push_back(client);
    static const int fact = field("NUM_CLIENT_FACT");
    // Tab 4 needs the exclusion: a client with a flag of 0, or without a record, is not in the
    // map, so it could not be asked for by number, yet its reservations must show.
    walkConditions.push_back(individual ? C::notIn(fact, std::move(set)) : C::in(fact, std::move(set)));
  }
  auto profOf = [&](uint32_t client) -> uint8_t {
    auto it = prof.find(client);
    return it == prof.end() ? 0 : it->second;
  };
  // The conditions hold until the function returns, whichever way the loop ends.
  const platform::tables::ScopedWalkConditions walk(resa, std::move(walkConditions));
  bool positioned;
  if (n.ranged) {
    // Clears the buffer so that no value left from an earlier record takes part in the starting
    // point; just the leading field is then set.
    resa.clearBuffer();
    setLeadingField(n.key, resa.rec, n.low);
    positioned = resa.set(n.key);
  } else {
    positioned = resa.setStart(n.key);
  }
  if (!positioned) return true;
  while (resa.next()) {
    const R& r = resa.rec;
    // The key rises, so the first value past the range ends the walk: for arrivals from 10 to 20,
    // a record at 21 stops it.
    if (n.ranged && leadingField(n.key, r) > n.high) break;
    if (!showsOn(d.number, r, d.needsClient ? profOf(r.NUM_CLIENT_FACT) : 0, v)) continue;
    if (!each(r, resa.position())) return false;
  }
  return true;
}

// Reads through the shared RESA and CLIENTS tables, so both buffers and positions have moved when
// it returns.
std::vector<ListedResa> readTab(data::Tables& t, int tab, const TabValues& v) {
  const ResaTab& d = resaTab(tab);
  std::vector<ListedResa> rows;
  walkTab(t.RESA, t.CLIENTS, tab, v, [&](const R& r, long long position) {
    rows.push_back(listed(r, position));
    return true;
  });
  // The tab's order: the newest number first, or the earliest arrival (then the stored order).
  if (narrowing(d.number, v).key != d.order) {
    // Tab 1 over a period comes here: read by arrival, shown by number. Tab 10 is read through
    // keyDATE, which is its own order, and keeps the order of the walk.
    if (d.order == R::keyDATE)
      std::stable_sort(rows.begin(), rows.end(), [](const ListedResa& a, const ListedResa& b) {
        return a.arrival != b.arrival ? a.arrival < b.arrival : a.position < b.position;
      });
    else
      std::stable_sort(rows.begin(), rows.end(),
                       [](const ListedResa& a, const ListedResa& b) { return a.number > b.number; });
  }
  return rows;
}

// ------------------------------------------------------------------------------ The period

Period openingPeriod(DayNumber today) {
  // From the first of the month to today: opened on the 17th, the period runs from the 1st to the
  // 17th.
  const auto c = platform::core::civil(today);
  return {platform::core::dayNumber(c.year, c.month, 1), today};
}

Period startChanged(Period p) {
  // The date just entered wins and the other follows: a start of 20 against an end of 15 gives 20
  // to 20.
  if (p.last < p.first) p.last = p.first;
  return p;
}

Period endChanged(Period p) {
  // The mirror case: an end of 5 against a start of 10 gives 5 to 5.
  if (p.last < p.first) p.first = p.last;
  return p;
}

Period minus15(DayNumber today) { return {today - 15, today}; }
Period todayOnly(DayNumber today) { return {today, today}; }
Period plus15(DayNumber today) { return {today, today + 15}; }

Period month(DayNumber today) {
  const DayNumber first = openingPeriod(today).first;
  return {first, first + 31};
}

std::string_view cardOf(uint32_t client) {
  return client == kCounterSaleClient ? "FICHE_CAISSE" : "FICHE_RESA";
}

}  // namespace lists::reservation_list
