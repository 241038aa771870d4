// What the settings window saves (the changed fields onto the stored record, the counter, the
// passwords, the refusals) and its four maintenance tools over a hotel of 10 000 stays.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "data/settings_record.h"
#include "planning/hotel_fixture.h"
#include "platform/core/calendar.h"
#include "platform/core/decimal.h"
#include "settings/rules/maintenance_tools.h"
#include "settings/rules/settings_edit.h"

namespace settings {
namespace {

using planning::testing::FixtureHotel;
using platform::core::dayNumber;
using platform::core::Decimal;
using platform::core::DayNumber;

// ------------------------------------------------------------------------- The settings save

struct SettingsSaving : ::testing::Test {
  FixtureHotel hotel{"settings_edit"};
  data::Tables& t = hotel.t();
  void SetUp() override {
    ASSERT_TRUE(t.HOTEL.open());
    ASSERT_TRUE(t.HOTEL2.open());
    t.HOTEL.clearBuffer();
    t.HOTEL.rec.NUM_BASE = 5;
    t.HOTEL.rec.SERVEUR = "smtp.old";
    t.HOTEL.rec.SUJET = "Réservation";
    ASSERT_TRUE(t.HOTEL.add());
  }
  void TearDown() override { hotel.closeAll(); }
  // The window's two copies, as it holds them when it opens now.
  SettingsEdit opened() {
    SettingsEdit e;
    EXPECT_TRUE(data::loadSettings(t.HOTEL));
    *e.before = t.HOTEL.rec;
    *e.after = t.HOTEL.rec;
    return e;
  }
  data::HotelRecord stored() {
    t.HOTEL2.clearBuffer();
    EXPECT_TRUE(data::loadSettings(t.HOTEL2));
    return t.HOTEL2.rec;
  }
};

// Another station takes invoice numbers and changes the subject while this window is open: the
// window's save writes its own field alone, and its counter only when edited, never below the
// stored one.
TEST_F(SettingsSaving, OnlyTheFieldsChangedAreWrittenOntoTheStoredRecord) {
  SettingsEdit e = opened();
  e.after->SERVEUR = "smtp.new";
  EXPECT_EQ(e.changedFields(), std::vector<std::string>{"SERVEUR"});
  EXPECT_FALSE(e.needsManagerPassword());
  ASSERT_TRUE(data::updateSettings(t.HOTEL2, [](data::HotelRecord& r) {
    r.NUM_BASE = 9;
    r.SUJET = "Votre séjour";
  }));
  SettingsSave s = saveSettingsEdit(t.HOTEL2, e);
  ASSERT_TRUE(s.ok) << s.error;
  data::HotelRecord r = stored();
  EXPECT_EQ(r.SERVEUR.str(), "smtp.new");
  EXPECT_EQ(r.SUJET.str(), "Votre séjour");
  EXPECT_EQ(r.NUM_BASE.v, 9);
  EXPECT_EQ(s.storedCounter, 9);

  // The counter edited: kept when below the stored one, taken when above.
  struct Case {
    int32_t typed, expected;
    bool kept;
  };
  for (const Case& c : {Case{7, 9, true}, Case{12, 12, false}}) {
    SettingsEdit edit = opened();
    edit.after->NUM_BASE = c.typed;
    EXPECT_TRUE(edit.needsManagerPassword());
    SettingsSave saved = saveSettingsEdit(t.HOTEL2, edit);
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.counterKept, c.kept) << c.typed;
    EXPECT_EQ(stored().NUM_BASE.v, c.expected) << c.typed;
  }
}

TEST_F(SettingsSaving, PasswordsAreStoredAsDigestsAndClearOnesRewritten) {
  // A record of an earlier installation: the manager password in clear.
  ASSERT_TRUE(data::updateSettings(t.HOTEL2, [](data::HotelRecord& r) { r.PASS_MANAGER = "patron"; }));
  SettingsEdit e = opened();
  e.generalPassword = "accueil";
  ASSERT_TRUE(saveSettingsEdit(t.HOTEL2, e).ok);
  data::HotelRecord r = stored();
  EXPECT_TRUE(data::hasPasswordDigest(r, data::Password::General));
  EXPECT_TRUE(data::hasPasswordDigest(r, data::Password::Manager));
  EXPECT_TRUE(r.MOT_DE_PASSE.empty());
  EXPECT_TRUE(r.PASS_MANAGER.empty());
  EXPECT_TRUE(data::passwordMatches(r, data::Password::General, "accueil"));
  EXPECT_TRUE(data::passwordMatches(r, data::Password::Manager, "patron"));
  EXPECT_FALSE(data::passwordMatches(r, data::Password::General, ""));
  // An empty entry keeps the stored password; "Effacer" removes it.
  SettingsEdit again = opened();
  ASSERT_TRUE(saveSettingsEdit(t.HOTEL2, again).ok);
  EXPECT_TRUE(data::passwordMatches(stored(), data::Password::General, "accueil"));
  ASSERT_TRUE(clearStoredPassword(t.HOTEL2, data::Password::General));
  EXPECT_TRUE(data::passwordMatches(stored(), data::Password::General, ""));
  EXPECT_TRUE(data::passwordMatches(stored(), data::Password::Manager, "patron"));
}

TEST(SettingsRefusal, SharesTaxDatesAndDiscountsOutsideTheirRangeAreRefused) {
  struct Case {
    const char* what;
    int share34, share14;  // in 1/10 000 000
    int dayFrom, monthFrom, dayTo, monthTo;
    int discount1, discount2;  // in cents of a per cent
    const char* refusal;       // the start of the message; nullptr: accepted
  };
  const Case cases[] = {
      {"nothing set", 0, 0, 0, 0, 0, 0, 0, 0, nullptr},
      {"shares of 3/4 and 1/4", 7500000, 2500000, 1, 4, 30, 9, 5000, 10000, nullptr},
      {"shares of 3/4 alone", 7500000, 0, 0, 0, 0, 0, 0, 0, "Les parts de TVA"},
      {"shares above 1", 7500000, 3000000, 0, 0, 0, 0, 0, 0, "Les parts de TVA"},
      {"29 February", 0, 0, 29, 2, 31, 12, 0, 0, nullptr},
      {"31 April", 0, 0, 31, 4, 30, 9, 0, 0, "La date de début"},
      {"month 13", 0, 0, 1, 4, 30, 13, 0, 0, "La date de fin"},
      {"day only", 0, 0, 15, 0, 0, 0, 0, 0, "La date de début"},
      {"discount 100.01", 0, 0, 0, 0, 0, 0, 10001, 0, "La réduction de la tranche d'âge 1"},
      {"negative discount", 0, 0, 0, 0, 0, 0, 0, -1, "La réduction de la tranche d'âge 2"},
  };
  for (const Case& c : cases) {
    data::HotelRecord r{};
    r.PCENT_TVA_34 = Decimal::fromScaled(c.share34, 7);
    r.PCENT_TVA_14 = Decimal::fromScaled(c.share14, 7);
    r.JOUR_DEBUT_TAXE = static_cast<uint8_t>(c.dayFrom);
    r.MOIS_DEBUT_TAXE = static_cast<uint8_t>(c.monthFrom);
    r.JOUR_FIN_TAXE = static_cast<uint8_t>(c.dayTo);
    r.MOIS_FIN_TAXE = static_cast<uint8_t>(c.monthTo);
    r.AGE1_REMISE = Decimal::fromScaled(c.discount1, 2);
    r.AGE2_REMISE = Decimal::fromScaled(c.discount2, 2);
    const auto refusal = settingsRefusal(r);
    if (!c.refusal) {
      EXPECT_FALSE(refusal.has_value()) << c.what << ": " << refusal.value_or("");
    } else {
      ASSERT_TRUE(refusal.has_value()) << c.what;
      EXPECT_EQ(refusal->rfind(c.refusal, 0), 0u) << c.what << ": " << *refusal;
    }
  }
}

// ------------------------------------------------------------------------ The maintenance tools

// 10 000 stays, each with a charge line dated two days after its departure, a payment of 8
// places, and a wrong amount due that only a recount puts right; one stay in 50 of each kind 0,
// 2, 3, 4, the rest of kind 1:
//   0 billed, transferred, its invoice gone from the invoice file
//   1 billed, transferred, its invoice still there
//   2 billed, transferred, its extras invoice ("E") still there
//   3 in house, with a dated ticket line of 0 covers
//   4 cancelled, not transferred, with a reference in no invoice and a "T" line
struct ToolsHotel {
  static constexpr int kStays = 10000;
  FixtureHotel hotel{"maintenance_tools"};
  data::Tables& t = hotel.t();
  DayNumber first = dayNumber(2026, 1, 1);
  std::map<uint32_t, int> kind;

  ToolsHotel() {
    for (platform::tables::Table* table :
         {static_cast<platform::tables::Table*>(&t.RESA), static_cast<platform::tables::Table*>(&t.PRESTATIONS),
          static_cast<platform::tables::Table*>(&t.PRE_REGL), static_cast<platform::tables::Table*>(&t.TYPE_CHAMBRE),
          static_cast<platform::tables::Table*>(&t.FACTURES), static_cast<platform::tables::Table*>(&t.HOTEL),
          static_cast<platform::tables::Table*>(&t.HOTEL2)})
      if (!table->open()) throw std::runtime_error("open " + std::string(table->label()));
    t.HOTEL.clearBuffer();
    t.HOTEL.rec.TAXE_SEJOUR = 900;
    t.HOTEL.add();
    t.TYPE_CHAMBRE.clearBuffer();
    t.TYPE_CHAMBRE.rec.CODE = "DBL";
    t.TYPE_CHAMBRE.rec.ARTICLE_FACTURATION = 701;
    t.TYPE_CHAMBRE.add();
    t.RESA.stream();
    t.PRESTATIONS.stream();
    t.PRE_REGL.stream();
    t.FACTURES.stream();
    for (int i = 0; i < kStays; ++i) {
      const int k = i % 50 < 5 ? i % 50 : 1;
      const DayNumber arrival = first + i % 300;
      const uint32_t n = hotel.addStay({.room = static_cast<uint32_t>(1 + i % 50),
                                        .arrival = arrival,
                                        .departure = arrival + 2,
                                        .state = static_cast<uint8_t>(k == 3 ? 2 : k == 4 ? 4 : 3)});
      kind[n] = k;
      auto& r = t.RESA;
      r.rec.NUM_RESA = n;
      r.get(r.KeyNUM_RESA);
      r.rec.TRANSFERT = k <= 2 ? 1 : 0;
      if (k != 3) r.rec.REF_FACTURE = "FAH26-" + std::to_string(n);
      r.rec.MT_DU = 999;
      r.put();
      charge(n, arrival + 4, 701, "N");
      charge(n, arrival + 1, 900, "N");  // the tourist tax, typed by an older version
      if (k == 3) {
        auto& pre = t.PRESTATIONS;
        charge(n, arrival, 710, "");
        pre.rec.DATE_TIC = arrival;
        pre.rec.HEURE_TIC = platform::core::timeValue(12, 0);
        pre.rec.COUVERTS = 0;
        pre.put();
      }
      if (k == 4) charge(n, arrival + 5, 800, "T");
      auto& prg = t.PRE_REGL;
      prg.clearBuffer();
      prg.rec.NUM_RESA = n;
      prg.rec.MONTANT_RECU = Decimal::fromScaled(1000000005, 8);  // 10.00000005
      prg.add();
      if (k == 1 || k == 2) {
        auto& fac = t.FACTURES;
        fac.clearBuffer();
        fac.rec.NUM_FAC = static_cast<int32_t>(n);
        fac.rec.REF_FAC = "FAH26-" + std::to_string(n) + (k == 2 ? "E" : "");
        fac.add();
      }
    }
    // A dated ticket line whose stay is gone.
    charge(99999, first, 710, "");
    t.PRESTATIONS.rec.DATE_TIC = first;
    t.PRESTATIONS.rec.HEURE_TIC = 1;
    t.PRESTATIONS.put();
    t.RESA.flush();
    t.PRESTATIONS.flush();
    t.PRE_REGL.flush();
    t.FACTURES.flush();
  }
  ~ToolsHotel() { hotel.closeAll(); }

  void charge(uint32_t n, DayNumber day, uint32_t article, const char* type) {
    auto& pre = t.PRESTATIONS;
    pre.clearBuffer();
    pre.rec.NUM_RESA = n;
    pre.rec.DATE = day;
    pre.rec.CODE_ARTICLE = article;
    pre.rec.TYPE_PRESTA = type;
    pre.rec.MONTANT_ARTICLE = Decimal::fromScaled(4050, 2);
    pre.add();
  }
  data::ResaRecord stay(uint32_t n) {
    t.RESA.clearBuffer();
    t.RESA.rec.NUM_RESA = n;
    EXPECT_TRUE(t.RESA.get(t.RESA.KeyNUM_RESA));
    return t.RESA.rec;
  }
  std::vector<data::PrestationsRecord> lines(uint32_t n) {
    std::vector<data::PrestationsRecord> out;
    auto& pre = t.PRESTATIONS;
    pre.clearBuffer();
    pre.rec.NUM_RESA = n;
    if (pre.set(pre.KeyRESA))
      while (pre.next() && pre.rec.NUM_RESA == n) out.push_back(pre.rec);
    return out;
  }
  // The first stay of a kind.
  uint32_t of(int k) const {
    for (auto [n, kk] : kind)
      if (kk == k) return n;
    return 0;
  }
};

struct Progress {
  std::vector<std::pair<long long, long long>> calls;
  ToolProgress fn() {
    return [this](long long done, long long total) { calls.emplace_back(done, total); };
  }
  void expectWholeRun(long long total) const {
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), std::make_pair(total, total));
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_LT(calls[i - 1].first, calls[i].first);
    EXPECT_GE(calls.size(), static_cast<size_t>(total / 200));  // told along the way, not only at the end
  }
};

TEST(MaintenanceTools, EachToolChangesItsStaysAndPassesOverTheOthersUntouched) {
  ToolsHotel h;
  const ToolPeriod all{h.first, h.first + 400};

  // The dates: untransferred stays only, "T" lines left alone; the tourist-tax article is the
  // stored one, not what a window holds unsaved in HOTEL's buffer.
  h.t.HOTEL.rec.TAXE_SEJOUR = 701;
  {
    Progress p;
    ToolReport r = redateCharges(h.t, p.fn());
    EXPECT_EQ(r.changed, 400);
    EXPECT_EQ(r.passedOver, 9600);
    EXPECT_EQ(r.failed, 0) << r.error;
    p.expectWholeRun(ToolsHotel::kStays);
    const uint32_t inHouse = h.of(3), cancelled = h.of(4), transferred = h.of(1);
    const data::ResaRecord s = h.stay(inHouse);
    const auto lines = h.lines(inHouse);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].DATE.v, s.DATE_DEBUT.v);  // the room's billing article: on the arrival
    EXPECT_TRUE(lines[1].TYPE_PRESTA.empty());   // the tourist tax loses its type
    const auto cl = h.lines(cancelled);
    ASSERT_EQ(cl.size(), 3u);
    EXPECT_EQ(cl[2].TYPE_PRESTA.str(), "T");
    EXPECT_EQ(cl[2].DATE.v, h.stay(cancelled).DATE_DEBUT + 5);
    const auto tl = h.lines(transferred);
    EXPECT_EQ(tl[0].DATE.v, h.stay(transferred).DATE_DEBUT + 4);
    EXPECT_EQ(tl[1].TYPE_PRESTA.str(), "N");
  }
  // The covers: the in-house stays' dated ticket lines; the line of a stay gone is passed over.
  {
    Progress p;
    ToolReport r = recountCovers(h.t, p.fn());
    EXPECT_EQ(r.changed, 200);
    EXPECT_EQ(r.passedOver, 1);
    p.expectWholeRun(201);
    EXPECT_EQ(h.lines(h.of(3))[2].COUVERTS.v, 2);
    EXPECT_EQ(recountCovers(h.t).changed, 0);  // a second run finds nothing to do
  }
  // The transfers taken back: only the stays whose invoice is gone.
  {
    Progress p;
    ToolReport r = cancelTransfers(h.t, all, p.fn());
    EXPECT_EQ(r.changed, 200);
    EXPECT_EQ(r.passedOver, 9800);
    p.expectWholeRun(ToolsHotel::kStays);
    const data::ResaRecord back = h.stay(h.of(0));
    EXPECT_EQ(back.TRANSFERT, 0);
    EXPECT_EQ(back.ETAT, 3);
    EXPECT_EQ(back.MT_DU.value(), Decimal::fromScaled(8100, 2));
    EXPECT_EQ(back.MT_RECU.value(), Decimal(10));
    EXPECT_EQ(back.MT_SOLDE.value(), Decimal::fromScaled(7100, 2));
    for (int k : {1, 2, 3, 4}) {
      const data::ResaRecord kept = h.stay(h.of(k));
      EXPECT_EQ(kept.MT_DU.value(), Decimal(999)) << k;
      EXPECT_EQ(kept.TRANSFERT, k <= 2 ? 1 : 0) << k;
    }
  }
  // The references: the untransferred stays whose reference is in no invoice.
  {
    Progress p;
    ToolReport r = clearInvoiceReferences(h.t, all, p.fn());
    EXPECT_EQ(r.changed, 400);
    EXPECT_EQ(r.passedOver, 9600);
    p.expectWholeRun(ToolsHotel::kStays);
    EXPECT_TRUE(h.stay(h.of(0)).REF_FACTURE.empty());
    EXPECT_TRUE(h.stay(h.of(4)).REF_FACTURE.empty());
    EXPECT_FALSE(h.stay(h.of(1)).REF_FACTURE.empty());
  }
  EXPECT_EQ(toolMessage({.changed = 3, .passedOver = 2}, true), "TERMINE !|3 séjour(s) modifié(s), 2 laissé(s) de côté.");
}

// Only the stays lying wholly in the period: an empty or reversed period touches none.
TEST(MaintenanceTools, PeriodToolsTakeOnlyTheStaysLyingWhollyInThePeriod) {
  FixtureHotel hotel{"tool_period"};
  data::Tables& t = hotel.t();
  ASSERT_TRUE(t.RESA.open());
  ASSERT_TRUE(t.FACTURES.open());
  const DayNumber d = dayNumber(2026, 3, 10);
  std::vector<uint32_t> stays;
  for (auto [a, b] : {std::pair{d, d + 3}, std::pair{d - 1, d + 2}, std::pair{d + 1, d + 5}}) {
    const uint32_t n = hotel.addStay({.arrival = a, .departure = b, .state = 4});
    t.RESA.rec.REF_FACTURE = "FAH26-" + std::to_string(n);
    ASSERT_TRUE(t.RESA.put());
    stays.push_back(n);
  }
  struct Case {
    const char* what;
    ToolPeriod period;
    long changed;
  };
  for (const Case& c : {Case{"empty", {0, 0}, 0}, Case{"reversed", {d + 3, d}, 0}, Case{"exact", {d, d + 3}, 1},
                        Case{"wider", {d - 1, d + 5}, 2}}) {
    ToolReport r = clearInvoiceReferences(t, c.period);
    EXPECT_EQ(r.changed, c.changed) << c.what;
  }
  hotel.closeAll();
}

TEST(MaintenanceTools, ATableNotOpenStopsTheToolBeforeItChangesAnything) {
  FixtureHotel hotel{"tool_closed"};
  ASSERT_TRUE(hotel.t().RESA.open());
  ToolReport r = cancelTransfers(hotel.t(), {1, 100000});
  EXPECT_TRUE(r.stopped);
  EXPECT_NE(toolMessage(r, true).find("n'est pas ouvert"), std::string::npos);
  hotel.closeAll();
}

}  // namespace
}  // namespace settings
