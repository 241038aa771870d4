/*
 * Changes the housekeeping state of rooms, singly by button or in bulk, and works out a room's
 * line on the status sheet. The bulk passes run inside framed, so each keeps all its changes or
 * none and returns a count or -1. For the daily pass, dailyPassDue compares the stored day with
 * today, markTodaysDepartures does the work and recordExit stores the day. statusLine only reads,
 * and expects its room to be in the CHAMBRES buffer already.
 */
#include "planning/housekeeping/housekeeping_rules.h"

#include <algorithm>

#include "data/hotel_ini.h"
#include "data/tables.h"
#include "platform/core/text.h"
#include "platform/ini/ini_file.h"
#include "platform/tables/transaction.h"

namespace planning::housekeeping {

using platform::core::trimRight;

uint8_t nextState(StateButton button, uint8_t state) {
  switch (button) {
    case StateButton::Dirty: return state == kClean ? kToClean : state;
    case StateButton::Cleaned: return state == kToClean ? kClean : state;
    case StateButton::OutOfService:
      if (state == kClean) return kOutOfService;
      // On a room to clean this button gives clean, not out of service: a second press is needed
      // to take it out of service.
      if (state == kOutOfService || state == kToClean) return kClean;
      return state;
  }
  return state;
}

bool pressStateButton(data::Tables& t, uint32_t room, StateButton button) {
  static const int kByNumber = t.CHAMBRES.KeyNUM_CHAMBRE;
  auto& cha = t.CHAMBRES;
  cha.clearBuffer();
  cha.rec.NUM_CHAMBRE = room;
  if (!cha.get(kByNumber)) return false;
  // Worked out from the record just read, not from what the screen shows, so a change made
  // elsewhere in the meantime counts. The record is written even when the state stays the same.
  cha.rec.DISPO_CHAMBRE = nextState(button, cha.rec.DISPO_CHAMBRE);
  return cha.put();
}

namespace {

// Runs `change` over CHAMBRES in one framed change; its count, or -1 when it failed (then
// nothing is kept).
template <class Change>
int framed(data::Tables& t, Change change) {
  // `change` reports failure by a negative number, and is not called at all when the transaction
  // does not start.
  platform::tables::Transaction tx({&t.CHAMBRES});
  if (!tx.started()) return -1;
  const int n = change();
  // A negative count skips the commit; a commit that fails is rolled back as well.
  if (n < 0 || !tx.commit()) {
    tx.rollback();
    return -1;
  }
  return n;
}

}  // namespace

int cleanAllRooms(data::Tables& t) {
  static const int kByNumber = t.CHAMBRES.KeyNUM_CHAMBRE;
  return framed(t, [&] {
    auto& cha = t.CHAMBRES;
    int n = 0;
    if (!cha.setStart(kByNumber)) return -1;
    while (cha.next()) {
      // Rooms out of service are passed over and keep their state.
      if (cha.rec.DISPO_CHAMBRE != kToClean) continue;
      cha.rec.DISPO_CHAMBRE = kClean;
      if (!cha.put()) return -1;
      ++n;
    }
    return n;
  });
}

// Any difference counts, so a stored day later than today makes the pass due too.
bool dailyPassDue(const platform::ini::IniFile& ini, DayNumber today) {
  // A settings file without the key (or with something else than a number) makes it run.
  return ini.getInt(data::ini::kDateEtat, data::ini::kDateEtat) != today;
}

int markTodaysDepartures(data::Tables& t, DayNumber today) {
  static const int kByDeparture = t.RESA.KeyDATE_FIN;
  static const int kRoomByNumber = t.CHAMBRES2.KeyNUM_CHAMBRE;
  // The alias writes the rooms, so that the list's own record stays where it is.
  auto& ch2 = t.CHAMBRES2;
  const bool openedHere = !ch2.isOpen();
  if (openedHere && !ch2.open()) return -1;
  const int n = framed(t, [&] {
    auto& res = t.RESA;
    // The rooms first, so that a room is written once however many stays leave it today.
    std::vector<uint32_t> rooms;
    res.clearBuffer();
    res.rec.DATE_FIN = today;
    if (!res.set(kByDeparture)) return -1;
    // The departure key keeps equal dates together, so the first other date ends the loop. Stays
    // with room number 0 are left out.
    while (res.next() && res.rec.DATE_FIN == today)
      if (res.rec.NUM_CHAMBRE != 0) rooms.push_back(res.rec.NUM_CHAMBRE);
    // unique() removes only neighbours, hence the sort: 12, 7, 12 becomes 7, 12, 12 and then 7,
    // 12.
    std::sort(rooms.begin(), rooms.end());
    rooms.erase(std::unique(rooms.begin(), rooms.end()), rooms.end());
    int n = 0;
    for (uint32_t room : rooms) {
      ch2.clearBuffer();
      ch2.rec.NUM_CHAMBRE = room;
      if (!ch2.get(kRoomByNumber)) continue;  // a room that no longer exists
      // Set whatever the state was, so a room out of service becomes one to clean, and a room
      // already to clean is written and counted again.
      ch2.rec.DISPO_CHAMBRE = kToClean;
      if (!ch2.put()) return -1;
      ++n;
    }
    return n;
  });
  // Reached after a failed pass as well, since framed reports failure by its result.
  if (openedHere) ch2.close();
  return n;
}

int fillMissingPictures(data::Tables& t) {
  return framed(t, [&] {
    auto& cha = t.CHAMBRES;
    int n = 0;
    if (!cha.setStart(-1)) return -1;
    while (cha.next()) {
      bool changed = false;
      if (trimRight(cha.rec.ICONE1.view()).empty()) {
        cha.rec.ICONE1 = kBlankPicture;
        changed = true;
      }
      if (trimRight(cha.rec.ICONE2.view()).empty()) {
        cha.rec.ICONE2 = kBlankPicture;
        changed = true;
      }
      // A room that lacked both pictures is still written and counted once.
      if (!changed) continue;
      if (!cha.put()) return -1;
      ++n;
    }
    return n;
  });
}

bool recordExit(platform::ini::IniFile& ini, DayNumber today) {
  // The file as it stands now (another station may have written it), with that key alone set.
  ini.load();
  data::HotelIni(ini).setDateEtat(today);
  return ini.save();
}

long long lookAheadDays(const platform::ini::IniFile& ini) {
  // A negative setting counts as 0, so a look-ahead taken from here cannot move the day looked at
  // backwards.
  return std::max(0LL, ini.getInt(data::ini::kConfig, data::ini::kImpch));
}

// ---------------------------------------------------------------------- The room-status sheet

namespace {

// These texts are more than labels: statusLine tests for "Sale" and printedOn for "Propre", so a
// change of wording must be made there too.
const char* roomStateText(uint8_t state) {
  switch (state) {
    case kClean: return "Propre";
    case kOutOfService: return "HS";
    case kToClean: return "Sale";
    default: return "";
  }
}

}  // namespace

StatusLine statusLine(data::Tables& t, const StatusDay& day) {
  static const int kByRoomState = t.RESA.KeyCHAMBRE_ETAT;
  const auto& cha = t.CHAMBRES.rec;
  StatusLine line;
  line.room = cha.NUM_CHAMBRE;
  line.type = std::string(trimRight(cha.TYPE_CHAMBRE.view()));
  line.state = roomStateText(cha.DISPO_CHAMBRE);
  const DayNumber looked = day.dayOfPlanning + static_cast<DayNumber>(day.lookAhead);
  const DayNumber tomorrow = day.today + 1;
  auto& res = t.RESA;
  // Refers to the record buffer itself, so takeName and takeStay use whichever stay the last
  // next() read.
  const auto& r = res.rec;
  auto takeName = [&] {
    line.name = std::string(trimRight(platform::core::leftChars(r.NOM_CLIENT.view(), 20)));
  };
  auto takeStay = [&] {
    line.adults = r.NB_ADULTES;
    line.children = r.NB_ENFANTS;
    line.extraBeds = r.NB_SUPPL;
    line.arrival = r.DATE_DEBUT;
    line.departure = r.DATE_FIN;
  };
  auto clearStay = [&] {
    line.adults = line.children = line.extraBeds = 0;
    line.arrival = line.departure = 0;
  };
  res.clearBuffer();
  res.rec.NUM_CHAMBRE = line.room;
  // Starting at state 1 leaves out stays in state 0. In key order the room's states 1, 2 and 3
  // follow one another, so arrivals are seen before the stays in progress.
  res.rec.ETAT = 1;
  // Without a start position the line keeps the room's own state and no guest.
  if (!res.set(kByRoomState)) return line;
  while (res.next()) {
    if (r.NUM_CHAMBRE != line.room || r.ETAT < 1 || r.ETAT > 3) break;
    if (!(r.DATE_DEBUT <= looked && looked <= r.DATE_FIN)) continue;
    if (r.ETAT == 1) {
      takeName();
      // A state 1 stay that covers the day looked at but arrives on another day gives its name
      // only.
      if (r.DATE_DEBUT == tomorrow) {
        line.state = line.state == "Départ" ? "DEP/ARR" : "Arrivée";
        takeStay();
      }
      continue;
    }
    // A billed stay matters only while the room still reads as to clean.
    if (r.ETAT == 3 && line.state != "Sale") continue;
    if (r.DATE_FIN == tomorrow) {
      // With today 100 and day 101 looked at, a stay arriving on 101 has already set "Arrivée".
      // One leaving on 101 then makes it "DEP/ARR", and the name and figures stay those of the
      // arriving guest. Without an arrival, the departing guest's name is shown with the figures
      // at zero.
      if (line.state == "Arrivée") {
        line.state = "DEP/ARR";
      } else {
        takeName();
        line.state = "Départ";
        clearStay();
      }
      continue;
    }
    if (r.ETAT == 3) continue;
    takeName();
    // A guest who stays on replaces whatever earlier stays put on the line, and ends the search.
    line.state = "Recouche";
    takeStay();
    break;
  }
  return line;
}

bool printedOn(Sheet sheet, const StatusLine& line) {
  // Tests the final text, so a clean room with an arrival tomorrow is printed on either sheet.
  return sheet == Sheet::AllRooms || line.state != "Propre";
}

}  // namespace planning::housekeeping
