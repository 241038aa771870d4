// The arrival's checks, the stay switched in house with its charges, and the telephone import.

#include "reservation/arrival/arrival.h"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/errors.h"
#include "reservation/pricing/stay_fixture.h"

namespace {

using namespace reservation::arrival;
using pricing_test::day;
using pricing_test::dec;
using pricing_test::Line;
using pricing_test::StayFixture;

// Each case changes a fresh copy of one valid reservation and card, so cases cannot affect one
// another. An empty expected verdict means that the arrival may go ahead.
TEST(ArrivalChecks, FirstFailureWins) {
  data::ResaRecord ok{};
  ok.DATE_DEBUT = day(2026, 6, 10);
  ok.DATE_FIN = day(2026, 6, 12);
  ok.NB_ADULTES = 2;
  ok.NOM_CLIENT = "MARTIN";
  const CardClientFields card{"M.", "IND", "FR"};
  struct Case {
    const char* name;
    std::function<void(data::ResaRecord&, CardClientFields&)> change;
    DayNumber today;
    ArrivalVerdict want;
  };
  // The day rule only refuses an early arrival: 9 June fails, while 20 June passes although the
  // stay ended on the 12th. Where two fields are missing, as in NoAdultsBeforeNoTitle, the verdict
  // names the one checked first.
  const std::vector<Case> cases = {
      {"OnTheArrivalDay", [](auto&, auto&) {}, day(2026, 6, 10), {}},
      {"LateEvenAfterTheDeparture", [](auto&, auto&) {}, day(2026, 6, 20), {}},
      {"OneDayEarly", [](auto&, auto&) {}, day(2026, 6, 9), {ArrivalCheck::TooEarly, ""}},
      {"NoArrivalDate",
       [](auto& r, auto&) { r.DATE_DEBUT = 0; },
       day(2026, 6, 10),
       {ArrivalCheck::MissingField, "RES:DATE_DEBUT"}},
      {"NoAdultsBeforeNoTitle",
       [](auto& r, auto& c) { r.NB_ADULTES = 0, c.title = ""; },
       day(2026, 6, 10),
       {ArrivalCheck::MissingField, "RES:NB_ADULTES"}},
      {"BlankCountry",
       [](auto&, auto& c) { c.country = "  "; },
       day(2026, 6, 10),
       {ArrivalCheck::MissingField, "PAYS_CLIENT"}},
      {"DepositAskedNotReceived",
       [](auto& r, auto&) { r.MONTANT_ARRHES = dec("100"); },
       day(2026, 6, 10),
       {ArrivalCheck::DepositNotReceived, ""}},
      {"DepositReceived",
       [](auto& r, auto&) { r.MONTANT_ARRHES = dec("100"), r.ARRHES_RECU = 1; },
       day(2026, 6, 10),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data::ResaRecord res = ok;
    CardClientFields fields = card;
    c.change(res, fields);
    const ArrivalVerdict v = checkArrival(res, fields, c.today);
    EXPECT_EQ(v.check, c.want.check);
    EXPECT_EQ(v.field, c.want.field);
  }
}

// A stay of three nights from today in state 1, stored so that the arrival finds a record to
// compare with and to write back.
class Arrival : public StayFixture {
 protected:
  Arrival() {
    hotel();
    setToday(day(2026, 6, 10));
    stay(day(2026, 6, 10), 3, 1);
    storeResa();
  }
};

TEST_F(Arrival, GeneratesTheRoomNightsBesideAHandAddedArticle) {
  // A line with an empty mark stands for one added by hand; generated ones carry "N". The amounts
  // are line totals: 240.00 for three nights plus 12.00 gives the 252.00 due.
  chargeLine(201, 2, "12.00");
  ASSERT_TRUE(ARRIVEE(t, card)) << platform::core::errorText();
  EXPECT_EQ(t.RESA.rec.ETAT, 2);
  EXPECT_EQ(lines(), (std::vector<Line>{{"", 201, 2, "12.00"}, {"N", 101, 3, "240.00"}}));
  EXPECT_EQ(t.RESA.rec.MT_DU.value(), dec("252.00"));
  EXPECT_EQ(t.RESA.rec.MT_SOLDE.value(), dec("252.00"));
  // Stored, not only in the buffer.
  t.RESA2.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
  // RESA2 has its own buffer, so this read shows what the file holds, not what ARRIVEE left in
  // RESA.
  ASSERT_TRUE(t.RESA2.get(t.RESA2.KeyNUM_RESA));
  EXPECT_EQ(t.RESA2.rec.ETAT, 2);
  EXPECT_EQ(t.RESA2.rec.MT_DU.value(), dec("252.00"));
}

// The stay was billed on another station since the card read it confirmed: the arrival writes
// nothing over it and says why.
TEST_F(Arrival, NothingOverAStayChangedElsewhere) {
  // RESA3 plays the other station: it changes the stored record while RESA's buffer keeps the
  // older copy.
  auto& other = t.RESA3;
  other.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
  ASSERT_TRUE(other.get(other.KeyNUM_RESA));
  other.rec.ETAT = 3;
  ASSERT_TRUE(other.put());
  EXPECT_FALSE(ARRIVEE(t, card));
  EXPECT_EQ(platform::core::errorCode(), platform::core::Err::RecordChanged);
  EXPECT_TRUE(lines().empty());
  ASSERT_TRUE(other.get(other.KeyNUM_RESA));
  EXPECT_EQ(other.rec.ETAT, 3);
  EXPECT_EQ(t.RESA.rec.ETAT, 1);  // the card's copy, for the card to read again
}

TEST_F(Arrival, KeepsTheGeneratedLinesItAlreadyHas) {
  // The existing line is 200.00 where generation would give 240.00, so the test would notice both
  // a replaced line and a second one.
  chargeLine(101, 3, "200.00", "N");
  ASSERT_TRUE(ARRIVEE(t, card)) << platform::core::errorText();
  EXPECT_EQ(lines(), (std::vector<Line>{{"N", 101, 3, "200.00"}}));
}

// Sets up what the import needs to match a call: the telephone article's code in HOTEL, extension
// 112 on room 12, and a stay in state 2 from 10 to 12 June.
class Telephone : public StayFixture {
 protected:
  Telephone() {
    hotel();
    article(401, "TELEPHONE", {"0"});
    t.HOTEL.rec.CODE_ART_TEL = 401;
    t.CHAMBRES.rec.NUM_CHAMBRE = 12;
    EXPECT_TRUE(t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE));
    t.CHAMBRES.rec.POSTE = "112";
    EXPECT_TRUE(t.CHAMBRES.put());
    setToday(day(2026, 6, 11));
    stay(day(2026, 6, 10), 2, 2);
    storeResa();
  }
  // Adds one call to the switchboard table. The ASSERT ends only this helper, so a failed add is
  // recorded but the calling test goes on.
  void call(uint32_t poste, DayNumber date, const char* time, const char* price = "1.20") {
    t.STANDARD.clearBuffer();
    t.STANDARD.rec.POSTE = poste;
    t.STANDARD.rec.DATE = date;
    t.STANDARD.rec.HEURE = time;
    t.STANDARD.rec.TEMP = "0:02:15";
    t.STANDARD.rec.TARIF = dec(price);
    ASSERT_TRUE(t.STANDARD.add());
  }
};

TEST_F(Telephone, CallsOfTheStayBecomeChargesOnce) {
  // Calls on the 9th to the 13th: the 10th, 11th and 12th are imported, so the departure day
  // counts as part of the stay.
  for (int d = 9; d <= 13; ++d) call(112, day(2026, 6, d), "143005");
  call(113, day(2026, 6, 11), "090000");
  EXPECT_EQ(IMPORT_TELEPHONE(t), 3);
  const auto recs = records();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].DESI_ARTICLE.str(), "Téléphone à 14:30:05 , durée : 0:02:15");
  EXPECT_EQ(recs[0].CODE_ARTICLE, 401u);
  EXPECT_EQ(recs[0].MONTANT_ARTICLE.value(), dec("1.20"));
  EXPECT_EQ(t.STANDARD.records(), 3);  // the 9th, the 13th and the other extension stay
  // An imported call leaves STANDARD, so a second run finds no match for this stay.
  EXPECT_EQ(IMPORT_TELEPHONE(t), 0);   // opened again: nothing imported twice
}

TEST_F(Telephone, NothingWithoutTheArticleOrOutsideTheStay) {
  // The time has four digits and no seconds, so the description at the end of the test shows
  // "14:30:" with nothing after the last colon.
  call(112, day(2026, 6, 10), "1430");
  // The conditions are removed one at a time, first the article, then the state. The call must
  // stay in the table each time, or the last import could not return 1.
  t.HOTEL.rec.CODE_ART_TEL = 0;
  EXPECT_EQ(IMPORT_TELEPHONE(t), 0);
  EXPECT_EQ(t.STANDARD.records(), 1);
  t.HOTEL.rec.CODE_ART_TEL = 401;
  t.RESA.rec.ETAT = 1;
  EXPECT_EQ(IMPORT_TELEPHONE(t), 0);
  t.RESA.rec.ETAT = 2;
  EXPECT_EQ(IMPORT_TELEPHONE(t), 1);
  EXPECT_EQ(records().front().DESI_ARTICLE.str(), "Téléphone à 14:30: , durée : 0:02:15");
}

TEST_F(Telephone, TwoWorkstationsOpeningTheStayBillEachCallOnce) {
  const int calls = 40;
  // i % 3 spreads the calls over the 10th, 11th and 12th, all within the stay, so each of the 40
  // is due to be billed.
  for (int i = 0; i < calls; ++i) call(112, day(2026, 6, 10 + i % 3), "120000");
  std::vector<pid_t> pids;
  for (int s = 0; s < 2; ++s) {
    pid_t pid = fork();
    if (pid == 0) {
      // Each child works through tables of its own, as a separate workstation would, and not
      // through those inherited from the parent.
      Station other(*this);
      data::Tables& station = other.t;
      using platform::tables::Table;
      for (Table* table : std::initializer_list<Table*>{&station.RESA, &station.CHAMBRES, &station.STANDARD,
                                                        &station.PRESTATIONS, &station.ARTICLES})
        if (!table->open()) _exit(3);
      // HOTEL is not opened in the child; only the article code in its buffer is set. The
      // reservation is likewise copied from the parent's buffer.
      station.HOTEL.rec.CODE_ART_TEL = 401;
      station.RESA.rec = t.RESA.rec;
      IMPORT_TELEPHONE(station);
      // _exit ends the child at once, so it neither runs the rest of the test nor the parent's
      // cleanup.
      _exit(0);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    // Both children must have ended before the counts are read. Exit code 3 means that a table
    // could not be opened.
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // A call is either a charge or still in STANDARD. One billed twice would bring the sum above 40,
  // and one lost would bring it below.
  EXPECT_EQ(records().size() + static_cast<size_t>(t.STANDARD.records()), static_cast<size_t>(calls));
  EXPECT_EQ(IMPORT_TELEPHONE(t) + static_cast<int>(records().size()), calls);
  EXPECT_EQ(records().size(), static_cast<size_t>(calls));
}

}  // namespace
