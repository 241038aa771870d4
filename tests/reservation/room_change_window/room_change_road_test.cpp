// The card's buttons of a stay in house walked through the whole application, started headless
// on a data folder and driven by clicks from the planning: a stay moved on its third night of
// five to a room of another type, then its follow-up billed at its departure; a room change on
// the arrival day; two stays in house exchanging their rooms while a call waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/text.h"
#include "settings/application_harness.h"

namespace {

using namespace platform::core;
using platform::ui::Window;
using settings::testing::ApplicationHarness;

const DayNumber kToday = dayNumber(2026, 3, 12);

// Leaves the card for the reservation list, the list for the planning, and quits.
constexpr const char* kBackAndQuit =
    "window LISTE_DES_RESA\n"
    "press BUTTON1\n"
    "window Planning1024\n"
    "press BUTTON13\n"
    "window CONFIRMER\n"
    "press Continuer\n";

// The planning's reservation list, its complete tab, the card of the stay `number` on its
// billing tab.
std::string openCard(uint32_t number) {
  return "window Planning1024\n"
         "press BUTTON14:6\n"
         "window LISTE_DES_RESA\n"
         "tab TAB14\n"
         "choose LIST " +
         std::to_string(number) +
         "\n"
         "press BUTTON3:3\n"
         "window FICHE_RESA\n"
         "press Facturation\n";
}

struct Hotel {
  ApplicationHarness h;
  data::Tables& t;
  explicit Hotel(const char* name) : h(name, kToday), t(h.tables()) {
    auto& hot = h.open(t.HOTEL2);
    hot.clearBuffer();
    hot.rec.CODE_ART_TEL = 720;
    EXPECT_TRUE(hot.add());
    auto& art = h.open(t.ARTICLES);
    art.rec.CODE = 702;
    EXPECT_TRUE(art.get(art.KEYCODE));
    art.rec.P_VENTE_TTC = Decimal::fromScaled(4500, 2);
    EXPECT_TRUE(art.put());
    art.clearBuffer();
    art.rec.CODE = 720;
    art.rec.DESI = "TELEPHONE";
    EXPECT_TRUE(art.add());
    auto& tch = h.open(t.TYPE_CHAMBRE);
    for (auto [code, article] : {std::pair{"DBL", 701u}, std::pair{"SGL", 702u}}) {
      tch.clearBuffer();
      tch.rec.CODE = code;
      tch.rec.ARTICLE_FACTURATION = article;
      EXPECT_TRUE(tch.add());
    }
    auto& cha = h.open(t.CHAMBRES);
    for (auto [room, type] : {std::pair{10u, "DBL"}, {11u, "DBL"}, {12u, "DBL"}, {13u, "DBL"}, {20u, "SGL"}}) {
      cha.clearBuffer();
      cha.rec.NUM_CHAMBRE = room;
      cha.rec.TYPE_CHAMBRE = type;
      cha.rec.POSTE = std::to_string(100 + room);
      EXPECT_TRUE(cha.add());
    }
    h.closeTables();
  }
  // A stay in house of two adults with its room nights billed at the arrival.
  void inHouse(uint32_t number, uint32_t room, const char* name, DayNumber arrival, uint32_t nights) {
    auto& res = h.open(t.RESA);
    res.clearBuffer();
    res.rec.NUM_RESA = number;
    res.rec.NUM_CHAMBRE = room;
    res.rec.TYPE_CHAMBRE = "DBL";
    res.rec.NOM_CLIENT = name;
    res.rec.DATE_RESA = arrival - 20;
    res.rec.DATE_DEBUT = arrival;
    res.rec.DATE_FIN = arrival + static_cast<DayNumber>(nights);
    res.rec.NOMBRE_NUIT = nights;
    res.rec.NB_ADULTES = 2;
    res.rec.ETAT = 2;
    EXPECT_TRUE(res.add());
    auto& pre = h.open(t.PRESTATIONS);
    pre.clearBuffer();
    pre.rec.NUM_RESA = number;
    pre.rec.NUM_CHAMBRE = room;
    pre.rec.CODE_ARTICLE = 701;
    pre.rec.DESI_ARTICLE = "NUITEE DOUBLE";
    pre.rec.TYPE_PRESTA = "N";
    pre.rec.QT_ARTICLE = nights;
    pre.rec.MONTANT_ARTICLE = Decimal::fromScaled(6000LL * nights, 2);
    pre.rec.DATE = arrival;
    EXPECT_TRUE(pre.add());
    h.closeTables();
  }
  data::ResaRecord stored(uint32_t number) {
    auto& r = h.open(t.RESA2);
    r.clearBuffer();
    r.rec.NUM_RESA = number;
    EXPECT_TRUE(r.get(r.KeyNUM_RESA)) << number;
    return r.rec;
  }
  bool exists(uint32_t number) {
    auto& r = h.open(t.RESA2);
    r.clearBuffer();
    r.rec.NUM_RESA = number;
    return r.get(r.KeyNUM_RESA);
  }
  // The lines of a stay: "type article qty room amount", "(copie)" after a copied line.
  std::vector<std::string> lines(uint32_t number) {
    std::vector<std::string> out;
    auto& p = h.open(t.PRESTATIONS2);
    p.clearBuffer();
    p.rec.NUM_RESA = number;
    if (p.set(p.KeyRESA))
      while (p.next() && p.rec.NUM_RESA == number)
        out.push_back(p.rec.TYPE_PRESTA.str() + " " + std::to_string(p.rec.CODE_ARTICLE) + " " +
                      std::to_string(p.rec.QT_ARTICLE) + " " + std::to_string(p.rec.NUM_CHAMBRE) + " " +
                      p.rec.MONTANT_ARTICLE.value().toString(2) + (p.rec.IGNORE == 1 ? " (copie)" : ""));
    std::sort(out.begin(), out.end());
    return out;
  }
  int run(const std::string& script) {
    h.backend.script(script);
    const int code = h.app->run();
    EXPECT_TRUE(h.backend.done()) << "stopped before line " << h.backend.lineNumber();
    return code;
  }
};

TEST(RoomChangeRoad, MovedOnTheThirdNightOfFiveThenTheFollowUpBilledAtItsDeparture) {
  Hotel hotel("room_change_road");
  hotel.inHouse(1, 10, "MARTIN", kToday - 2, 5);
  // In room 10 since the 10th, leaving on the 15th: the guest moves to the single room 20.
  std::string script = openCard(1) +
                       "expect TOTAL_DU 300.00\n"
                       "press ?BUTTON13\n"
                       "window SELECTION_CHAMBRE\n"
                       "choose TYPE_CH SGL\n"
                       "choose LISTE 20\n"
                       "press CHOISIR\n"
                       "window CONFIRMER\n"
                       "press Continuer\n"
                       "window FICHE_RESA\n"
                       "expect caption \"RESERVATION N° 2 *** PRINCIPALE 20-SGL ***\"\n"
                       "expect RES:NUM_CHAMBRE 20\n"
                       "expect RES:DATE_DEBUT 12/03/2026\n"
                       "expect RES:DATE_FIN 15/03/2026\n"
                       "expect TOTAL_DU 135.00\n"
                       "close\n";
  hotel.h.backend.script(script);
  hotel.h.backend.then([&](Window&) {
    const data::ResaRecord first = hotel.stored(1);
    EXPECT_EQ(first.ETAT, 3);
    EXPECT_EQ(first.DATE_FIN, kToday);
    EXPECT_EQ(first.NOMBRE_NUIT, 2u);
    EXPECT_EQ(first.REF_FACTURE.str(), "FAH26-1");
    EXPECT_EQ(first.PREFACTURE, 1);
    EXPECT_EQ(first.MT_DU.value(), Decimal::fromScaled(12000, 2));
    EXPECT_EQ(hotel.lines(1), (std::vector<std::string>{"N 701 2 10 120.00"}));
    const data::ResaRecord next = hotel.stored(2);
    EXPECT_EQ(next.ETAT, 2);
    EXPECT_EQ(next.TYPE_CHAMBRE.str(), "SGL");
    EXPECT_EQ(next.NOMBRE_NUIT, 3u);
    EXPECT_TRUE(next.REF_FACTURE.empty());
    EXPECT_EQ(next.MT_DU.value(), Decimal::fromScaled(13500, 2));
    EXPECT_EQ(hotel.lines(2), (std::vector<std::string>{"N 701 2 10 120.00 (copie)", "N 702 3 20 135.00"}));
    hotel.h.clock.set(kToday + 3, timeValue(10, 0));  // the follow-up's departure day
  });
  // The follow-up leaves: its balance to the debtor account, its invoice printed.
  hotel.h.backend.script(
      "window LISTE_DES_RESA\n"
      "choose LIST 2\n"
      "press BUTTON3:3\n"
      "window FICHE_RESA\n"
      "press Facturation\n"
      "expect TOTAL_DU 135.00\n"
      "press ?BUTTON14\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window SELECTION_REGLEMENT\n"
      "press \"Client Débiteur\"\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window FICHE_RESA\n"
      "close\n" +
      std::string(kBackAndQuit));
  EXPECT_EQ(hotel.h.app->run(), 0);
  EXPECT_TRUE(hotel.h.backend.done()) << "stopped before line " << hotel.h.backend.lineNumber();
  const data::ResaRecord next = hotel.stored(2);
  EXPECT_EQ(next.ETAT, 3);
  EXPECT_EQ(next.REF_FACTURE.str(), "FAH26-2");
  EXPECT_EQ(next.MT_DU.value(), Decimal::fromScaled(13500, 2));  // its own nights alone
  EXPECT_EQ(hotel.stored(1).REF_FACTURE.str(), "FAH26-1");
  EXPECT_FALSE(hotel.exists(3));
  EXPECT_TRUE(hotel.h.backend.messages().empty());
}

TEST(RoomChangeRoad, OnTheArrivalDayTheStayItselfMoves) {
  Hotel hotel("room_change_arrival_road");
  hotel.inHouse(1, 11, "DURAND", kToday, 2);
  EXPECT_EQ(hotel.run(openCard(1) +
                      "press ?BUTTON13\n"
                      "window SELECTION_CHAMBRE\n"
                      "choose TYPE_CH SGL\n"
                      "choose LISTE 20\n"
                      "press CHOISIR\n"
                      "window CONFIRMER\n"
                      "press Continuer\n"
                      "window FICHE_RESA\n"
                      "expect caption \"RESERVATION N° 1 *** PRINCIPALE 20-SGL ***\"\n"
                      "expect TOTAL_DU 90.00\n"
                      "close\n" +
                      kBackAndQuit),
            0);
  EXPECT_FALSE(hotel.exists(2));
  EXPECT_TRUE(hotel.h.backend.messages().empty());
  const data::ResaRecord r = hotel.stored(1);
  EXPECT_EQ(r.ETAT, 2);
  EXPECT_EQ(r.NUM_CHAMBRE, 20u);
  EXPECT_EQ(r.TYPE_CHAMBRE.str(), "SGL");
  EXPECT_TRUE(r.REF_FACTURE.empty());
  EXPECT_EQ(hotel.lines(1), (std::vector<std::string>{"N 702 2 20 90.00"}));
}

TEST(RoomChangeRoad, TwoStaysInHouseExchangeTheirRoomsWhileACallWaits) {
  Hotel hotel("room_change_swap_road");
  hotel.inHouse(1, 12, "PETIT", kToday - 2, 5);
  hotel.inHouse(2, 13, "LEROY", kToday - 1, 3);
  auto& sta = hotel.h.open(hotel.t.STANDARD);
  for (auto [extension, date, cents] : {std::tuple{112u, kToday - 1, 240}, std::tuple{113u, kToday, 120}}) {
    sta.clearBuffer();
    sta.rec.POSTE = extension;
    sta.rec.DATE = date;
    sta.rec.HEURE = "201500";
    sta.rec.TEMP = "0:03:00";
    sta.rec.TARIF = Decimal::fromScaled(cents, 2);
    ASSERT_TRUE(sta.add());
  }
  hotel.h.closeTables();
  // The card opens on stay 1 and imports the call of its room; the call of the partner's room
  // still waits. The chooser offers the other stay alone.
  hotel.h.backend.script(openCard(1) +
                         "expect TOTAL_DU 302.40\n"
                         "press ?BUTTON13:2\n"
                         "window CONFIRMER\n"
                         "press Continuer\n"
                         "window SELECTION_RESA_PERMUTATION\n");
  hotel.h.backend.then([&](Window& w) {
    std::vector<std::string> offered;
    for (const auto& r : w.at(w.number("?List")).list->rows) offered.emplace_back(trim(r.cells[0].text));
    EXPECT_EQ(offered, (std::vector<std::string>{"2"}));
  });
  hotel.h.backend.script(
      "choose ?List LEROY\n"
      "press &Sélection\n"
      "message OK PERMUTATION TERMINEE !\n"
      "window FICHE_RESA\n"
      "expect caption \"RESERVATION N° 2 *** PRINCIPALE 12-DBL ***\"\n"
      "expect RES:NUM_CHAMBRE 12\n"
      "expect RES:NOM_CLIENT LEROY\n"
      // "Modifier" on the partner: its departure and persons editable, in yellow; a departure
      // before today is refused and the stored one shown again.
      "press ?BUTTON13:3\n"
      "window CONFIRMER\n"
      "press Continuer\n"
      "window FICHE_RESA\n");
  hotel.h.backend.then([&](Window& w) {
    for (const char* field : {"RES:DATE_FIN", "RES:NB_ADULTES", "RES:NB_ENFANTS"}) {
      const auto& c = w.at(w.number(field));
      EXPECT_FALSE(c.readOnly || c.disabled) << field;
      EXPECT_EQ(c.background, 0x00FFFFu) << field;
    }
  });
  hotel.h.backend.script(
      "press Réservation\n"
      "set RES:DATE_FIN 11/03/2026\n"
      "message OK \"antérieure à aujourd'hui\"\n"
      "window FICHE_RESA\n"
      "expect RES:DATE_FIN 14/03/2026\n"
      "close\n" +
      std::string(kBackAndQuit));
  EXPECT_EQ(hotel.h.app->run(), 0);
  EXPECT_TRUE(hotel.h.backend.done()) << "stopped before line " << hotel.h.backend.lineNumber();
  EXPECT_EQ(hotel.stored(1).NUM_CHAMBRE, 13u);
  EXPECT_EQ(hotel.stored(2).NUM_CHAMBRE, 12u);
  EXPECT_EQ(hotel.lines(1), (std::vector<std::string>{" 720 1 13 2.40", "N 701 5 13 300.00"}));
  // The partner's waiting call was imported into it before its lines followed it.
  EXPECT_EQ(hotel.lines(2), (std::vector<std::string>{" 720 1 12 1.20", "N 701 3 12 180.00"}));
  EXPECT_EQ(hotel.h.open(hotel.t.STANDARD).records(), 0);
}

}  // namespace
