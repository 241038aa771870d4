// The confirmation text, the confirmation step by type and the print button, through the rules
// with a card that records what it is asked to do.

#include <gtest/gtest.h>

#include "confirmation_fixture.h"
#include "data/settings_record.h"
#include "platform/tables/transaction.h"

using namespace reservation::confirmation;
using pricing_test::day;
using pricing_test::dec;

namespace confirmation_test {
namespace {

// A placeholder is replaced together with the character after it, and one blank follows the value:
// in "**NCLI**, bonjour" the comma goes, giving "DURAND  bonjour" with two blanks. A space after
// the placeholder therefore seems untouched, and of a "\r\n" only the "\n" is left. At the end of
// the text the blank is added all the same.
TEST(ConfirmationText, PlaceholdersAreReplacedWithTheCharacterThatFollows) {
  // Longer than the 899 characters kept of a value, so 51 are dropped. The limit on the whole
  // result is passed further down: 2990 x's, a blank and "DURAND " make 2998 characters, so just
  // two of the y's fit within 3000.
  const std::string longName(950, 'N');
  struct Case {
    const char* what;
    std::string tmpl;
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"no placeholder", "Bonjour,\r\nà bientôt.", "DURAND", "Bonjour,\r\nà bientôt."},
      {"a comma after it goes", "Cher **NCLI**, bonjour", "DURAND", "Cher DURAND  bonjour"},
      {"the carriage return after it goes", "**NCLI**\r\nSuite", "DURAND", "DURAND \nSuite"},
      {"at the very end", "Nom : **NCLI**", "DURAND", "Nom : DURAND "},
      {"every occurrence", "**NCLI** et **NCLI** !", "DURAND", "DURAND et DURAND !"},
      {"trailing blanks of the value", "[**NCLI**]", "DURAND   ", "[DURAND "},
      {"an accented letter after it goes whole", "**NCLI**é", "DURAND", "DURAND "},
      {"a value holding its own placeholder is inserted once", "A **NCLI** B", "**NCLI**", "A **NCLI** B"},
      {"accents in the value", "M. **NCLI** ", "LEFÈVRE-ÇELIK", "M. LEFÈVRE-ÇELIK "},
      {"a value is cut to 899 characters", "**NCLI** ", longName, std::string(899, 'N') + " "},
      {"the placeholder is matched exactly", "**ncli** **NCLI**", "DURAND", "**ncli** DURAND "},
  };
  for (const auto& c : cases) EXPECT_EQ(fillTemplate(c.tmpl, {{"**NCLI**", c.name}}), c.expected) << c.what;

  // "**DATE**" is replaced first and does not touch "**DATEDU**".
  Replacements r{{"**DATE**", "01/07/2024"}, {"**DATEDU**", "02/07/2024"}};
  EXPECT_EQ(fillTemplate("le **DATE** du **DATEDU** fin", r), "le 01/07/2024 du 02/07/2024 fin");
  // The result is cut to 3000 characters.
  EXPECT_EQ(fillTemplate(std::string(2990, 'x') + " **NCLI** " + "yyyyyyyyyyyyyyy", {{"**NCLI**", "DURAND"}})
                .size(),
            3000u);
}

TEST(ConfirmationText, NumbersDatesAndCivilities) {
  // Zeros at the end of the decimals are dropped, and the point with them when nothing is left
  // after it.
  EXPECT_EQ(numberText(dec("150.00")), "150");
  EXPECT_EQ(numberText(dec("150.50")), "150.5");
  EXPECT_EQ(numberText(dec("0")), "0");
  EXPECT_EQ(numberText(dec("1234.56")), "1234.56");
  // Thousands are set apart by a blank and the number is padded on the left to six characters; a
  // longer one, such as 123 456, simply takes more room.
  EXPECT_EQ(resaNumberText(5), "     5");
  EXPECT_EQ(resaNumberText(1024), " 1 024");
  EXPECT_EQ(resaNumberText(123456), "123 456");
  EXPECT_EQ(resaNumberText(1234567), "1 234 567");
  struct Civ {
    const char* title;
    const char* text;
    const char* letter;
  };
  // The two functions differ on "*": the confirmation text says Monsieur, the letter leaves the
  // title out. Blanks at the end of a title are ignored but case counts, so "MME" gives nothing,
  // like an unknown title.
  const Civ civ[] = {{"*", "Monsieur", ""},
                     {"Mr", "Monsieur", "Monsieur"},
                     {"Mme", "Madame", "Madame"},
                     {"Melle", "Mademoiselle", "Mademoiselle"},
                     {"Mme  ", "Madame", "Madame"},
                     {"MME", "", ""},
                     {"Dr", "", ""},
                     {"", "", ""}};
  for (const auto& c : civ) {
    EXPECT_EQ(textCivility(c.title), c.text) << c.title;
    EXPECT_EQ(letterCivility(c.title), c.letter) << c.title;
  }
}

TEST(ConfirmationText, LetterChosenByTypeGroupAndSimpleLetter) {
  struct Case {
    uint8_t type;
    bool principal, simple, button;
    std::optional<Letter> letter;
  };
  // The last flag tells the print button from the confirmation step: a telephone confirmation has
  // a letter only from the button. The simple letter wins over the rooming one for a group, but a
  // fax ignores that choice, and an e-mail has no letter at all.
  const Case cases[] = {
      {kNone, false, false, true, std::nullopt},
      {kTelephone, false, false, false, std::nullopt},
      {kTelephone, false, false, true, Letter::IMPRIME_CONFIRMATION},
      {kFax, false, true, false, Letter::IMPRIME_CONFIRMATION_FAX},
      {kFax, true, true, true, Letter::IMPRIME_CONFIRMATION_ROOMING_FAX},
      {kEmail, true, false, true, std::nullopt},
      {kLetter, false, false, false, Letter::IMPRIME_CONFIRMATION},
      {kLetter, true, false, false, Letter::IMPRIME_CONFIRMATION_ROOMING},
      {kLetter, true, true, false, Letter::IMPRIME_CONFIRMATION_SIMPLE},
      {kTelephone, true, true, true, Letter::IMPRIME_CONFIRMATION_SIMPLE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(letterFor(c.type, c.principal, c.simple, c.button), c.letter)
        << int(c.type) << c.principal << c.simple << c.button;
  EXPECT_FALSE(runsOnItsOwnThread(Letter::IMPRIME_CONFIRMATION_FAX));
  EXPECT_TRUE(runsOnItsOwnThread(Letter::IMPRIME_CONFIRMATION_SIMPLE));
}

class Confirmation : public ConfirmationFixture {
 protected:
  // A reserved reservation of 3 nights from 1 July 2026 for Héloïse Lefèvre, deposit 150.50.
  void reserved(const char* deposit = "150.50", bool received = false) {
    hotel();
    stay(day(2026, 7, 1), 3);
    auto& r = resa();
    r.NOM_CLIENT = "LEFÈVRE Héloïse";
    r.MONTANT_ARRHES = dec(deposit);
    r.ARRHES_RECU = received ? 1 : 0;
    // Renumbered before storeResa(), so the record is stored under 1024, the number the tests look
    // up and expect in the printed text.
    r.NUM_RESA = 1024;
    storeResa();
  }
  // The text in HOTEL's buffer. storedSettings() reads the one in the file, so comparing the two
  // shows whether the text was really written.
  std::string filled() { return t.HOTEL.rec.MEMO_RESA_RESULT.str(); }
  CardFields card{"heloise.lefevre@example.fr", "Mme"};
};

TEST_F(Confirmation, TheTextOfAReservation) {
  reserved();
  chargeLine(101, 3, "165.00", "N");  // a room line already there
  // This date fills **DATE**, so the text opens with 01/06/2026 whatever the current day is.
  t.RESA.rec.DATE_CONFIRM = day(2026, 6, 1);
  t.RESA.rec.BLOC_NOTE = "Arrivée tardive   ";
  // In the result, **BREAK** gives the charge listing followed by the note, stripped of its end
  // blanks and closed by a line end. Each "\r" that followed a placeholder has become a blank, and
  // the deposit of 150.50 reads 150.5.
  ASSERT_TRUE(PREPARE_CONFIRMATION(t, host, card));
  EXPECT_EQ(filled(),
            "Le 01/06/2026 \nMadame LEFÈVRE Héloïse \nRéservation  1 024 du 01/07/2026 au 04/07/2026 \n"
            "3 A LA MAIN au prix de 165 Euros \r\nArrivée tardive\r\n \nArrhes : 150.5 Euros");
  // The stored record holds the same text.
  EXPECT_EQ(storedSettings().MEMO_RESA_RESULT.str(), filled());
}

// The quantity shown depends on the package. DP and the unknown ZZ keep the 3 of the charge line,
// PP gives 3 nights x 2 adults = 6, and MOIS gives 1. A free room is listed once, with GRATUIT in
// place of the price.
TEST_F(Confirmation, TheListingByPackageKindAndFreeRooms) {
  struct Case {
    const char* what;
    const char* package;
    bool free;
    std::string line;
  };
  const Case cases[] = {
      {"package of no per-person kind", "DP", false, "3 A LA MAIN au prix de 165 Euros \r\n"},
      {"package not found", "ZZ", false, "3 A LA MAIN au prix de 165 Euros \r\n"},
      {"per person: nights x adults", "PP", false, "6 A LA MAIN au prix de 165 Euros \r\n"},
      {"once per stay", "MOIS", false, "1 A LA MAIN au prix de 165 Euros \r\n"},
      {"a free room", "DP", true, "1 A LA MAIN GRATUIT \r\n"},
  };
  reserved();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t.RESA.rec.CODE_FORFAIT = c.package;
    // The charge lines and rooming lines of the case before are removed first; left in place, they
    // would be there beside the ones added below and change the listing.
    reservation::EFFACE_PRESTATIONS_RESA(t);
    auto& ro = t.ROOMING;
    ro.rec.NUM_RESA = t.RESA.rec.NUM_RESA;
    if (ro.set(ro.key("KeyNUM_RESA")))
      while (ro.next() && ro.rec.NUM_RESA == t.RESA.rec.NUM_RESA) ro.remove();
    rooming({.room = 12, .type = "DBL", .adults = 2, .free = c.free});
    chargeLine(101, 3, "165.00", "N");  // a room line already there
    EXPECT_EQ(chargeListing(t), c.line);
  }
}

// The adults are those of the reservation and its rooming lines together, 1 + 2 + 2 = 5, while the
// one child comes from the reservation. The room is the reservation's own, 12, not 15 or 16, and
// the comma after it is lost with the placeholder.
TEST_F(Confirmation, AdultsAndChildrenOfAGroupCountTheRoomingLines) {
  reserved();
  t.RESA.rec.NB_ADULTES = 1;
  t.RESA.rec.NB_ENFANTS = 1;
  rooming({.room = 15, .type = "DBL", .adults = 2});
  rooming({.room = 16, .type = "DBL", .adults = 2});
  t.HOTEL.rec.MEMO_RESA = "**NBAD** adultes, **NBENF** enfant(s), chambre **NBCH**, **NBNUIT** nuits";
  ASSERT_TRUE(PREPARE_CONFIRMATION(t, host, card));
  EXPECT_EQ(filled(), "5 adultes, 1 enfant(s), chambre 12  3 nuits");
}

// The e-mail type is what brings the signature. Blanks at the end of the text are cut before it is
// added, and the empty second address line still takes a line of its own, hence the two line ends
// in a row.
TEST_F(Confirmation, AnEmailTextIsSignedFromTheEstablishment) {
  reserved();
  t.RESA.rec.TYPE_CONFIRMATION = kEmail;
  t.HOTEL.rec.MEMO_RESA = "Bonjour **NCLI**   ";
  ASSERT_TRUE(PREPARE_CONFIRMATION(t, host, card));
  EXPECT_EQ(filled(),
            "Bonjour LEFÈVRE Héloïse\r\nHôtel de la Plage\r\n12, quai de l'Écluse\r\n\r\n76790 Étretat\r\n"
            "TEL: 02 35 00 00 00\r\nFAX: 02 35 00 00 01\r\nSiret: 123 456 789 00012 - APE: 551A");
}

// A confirmed reservation goes to state 1 unless a deposit is due and not yet received, as in the
// second case: 100 asked, nothing received, state 0. The type, date and time are recorded either
// way.
TEST_F(Confirmation, EachTypeChosenOnAReservedReservation) {
  struct Case {
    const char* what;
    uint8_t type;
    const char* deposit;
    bool received;
    bool principal;
    std::string email;
    uint8_t state;
    std::vector<std::string> sent;  // the calls after CONFIRMER that send or print
  };
  // An address made of blanks counts as none: the text then goes to the clipboard and no mail is
  // sent.
  const Case cases[] = {
      {"telephone, no deposit", kTelephone, "0", false, false, "a@b.fr", 1, {}},
      {"telephone, deposit not received", kTelephone, "100", false, false, "a@b.fr", 0, {}},
      {"fax, deposit received",
       kFax,
       "100",
       true,
       false,
       "a@b.fr",
       1,
       {"print IMPRIME_CONFIRMATION_FAX 1024/12/500"}},
      {"fax of a group's principal",
       kFax,
       "0",
       false,
       true,
       "a@b.fr",
       1,
       {"print IMPRIME_CONFIRMATION_ROOMING_FAX 1024/12/500"}},
      {"letter", kLetter, "0", false, false, "a@b.fr", 1, {"print IMPRIME_CONFIRMATION 1024/12/500"}},
      {"letter of a group's principal",
       kLetter,
       "0",
       false,
       true,
       "a@b.fr",
       1,
       {"print IMPRIME_CONFIRMATION_ROOMING 1024/12/500"}},
      {"e-mail",
       kEmail,
       "0",
       false,
       false,
       "a@b.fr",
       1,
       {"mail a@b.fr", "message E-Mail: F i c h i e r s  E n v o y é s"}},
      {"e-mail without an address", kEmail, "0", false, false, "  ", 1, {"clipboard"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the same tables and the number 1024, so the reservation of the case before
    // is removed, then the members attached to it. A member left behind would make the next
    // reservation a group's principal.
    t.RESA.clearBuffer();
    t.RESA.rec.NUM_RESA = 1024;
    if (t.RESA.get(t.RESA.key("KeyNUM_RESA"))) t.RESA.remove();
    t.RESA2.rec.NUM_RESA_PRINCIPALE = 1024;
    while (t.RESA2.get(t.RESA2.key("KeyNUM_RESA_PRINCIPALE"))) t.RESA2.remove();
    // The hotel is created for the first case and kept for the others.
    if (t.CHAMBRES.records() == 0) hotel();
    // What makes 1024 a principal is another reservation naming it in NUM_RESA_PRINCIPALE.
    if (c.principal) {
      t.RESA2.clearBuffer();
      t.RESA2.rec.NUM_RESA = 1025;
      t.RESA2.rec.NUM_RESA_PRINCIPALE = 1024;
      ASSERT_TRUE(t.RESA2.add());
    }
    stay(day(2026, 7, 1), 3);
    resa().NUM_RESA = 1024;
    resa().MONTANT_ARRHES = dec(c.deposit);
    resa().ARRHES_RECU = c.received ? 1 : 0;
    storeResa();
    setToday(day(2026, 6, 10));
    host.calls.clear();
    chooseConfirmationType(t, host, CardFields{c.email, "Mr"}, c.type);

    const auto& r = t.RESA.rec;
    EXPECT_EQ(r.TYPE_CONFIRMATION, c.type);
    EXPECT_EQ(r.DATE_CONFIRM, day(2026, 6, 10));
    EXPECT_EQ(r.HEURE_CONFIRM, platform::core::timeValue(10, 30));
    EXPECT_EQ(r.ETAT, c.state);
    std::vector<std::string> expected{"CONFIRMER"};
    // The card is told of the new state before the type is shown and anything is sent;
    // enableArrival comes both before and after the sending.
    if (c.state == 1) expected.push_back("stateConfirmed");
    expected.push_back("enableArrival");
    expected.push_back("onlyType " + std::to_string(c.type));
    for (const auto& s : c.sent) expected.push_back(s);
    expected.push_back("enableArrival");
    expected.push_back("refresh");
    // The pricing routine's own refreshes come in between: compare without them.
    std::vector<std::string> seen;
    // A refresh is kept when it is the very last call, so the closing refresh is still required.
    for (size_t i = 0; i < host.calls.size(); ++i)
      if (host.calls[i] != "refresh" || i + 1 == host.calls.size()) seen.push_back(host.calls[i]);
    EXPECT_EQ(seen, expected);
    // The type, date and time are stored; the state goes with the card's next write.
    t.RESA2.rec.NUM_RESA = 1024;
    // Read through RESA2 so that the file is checked and not the card's own buffer: there ETAT is
    // still 0 even when the buffer already says 1.
    ASSERT_TRUE(t.RESA2.get(t.RESA2.key("KeyNUM_RESA")));
    EXPECT_EQ(t.RESA2.rec.TYPE_CONFIRMATION, c.type);
    EXPECT_EQ(t.RESA2.rec.DATE_CONFIRM, day(2026, 6, 10));
    EXPECT_EQ(t.RESA2.rec.ETAT, 0);
    // The charge lines made for the text are gone again.
    EXPECT_TRUE(records().empty());
    if (c.sent == std::vector<std::string>{"clipboard"}) {
      EXPECT_EQ(host.clipboard, filled());
    }
  }
}

// The refusal comes before any work: no date is set, no text is stored, and the card hears
// typeRefused in place of the usual calls.
TEST_F(Confirmation, RefusingTheQuestionLeavesTheTypeAtNone) {
  reserved();
  host.accept = false;
  chooseConfirmationType(t, host, card, kLetter);
  EXPECT_EQ(t.RESA.rec.TYPE_CONFIRMATION, kNone);
  EXPECT_EQ(t.RESA.rec.DATE_CONFIRM, 0);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"CONFIRMER", "typeRefused"}));
  EXPECT_EQ(storedSettings().MEMO_RESA_RESULT.str(), "");
}

// "Arrivée" is offered only where the card offers it: on a principal not yet in house.
TEST_F(Confirmation, TheArrivalIsOfferedOnAPrincipalNotYetInHouse) {
  struct Case {
    const char* what;
    uint8_t state;
    uint32_t principal;
    bool offered;
  };
  // Two conditions must hold together: a state of 0 or 1, and no principal above the reservation.
  // A member is refused in both of those states.
  const Case cases[] = {
      {"reserved", 0, 0, true},          {"confirmed", 1, 0, true},  {"in house", 2, 0, false},
      {"billed", 3, 0, false},           {"cancelled", 4, 0, false}, {"reserved member", 0, 7, false},
      {"confirmed member", 1, 7, false},
  };
  reserved("0");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    t.RESA.rec.ETAT = c.state;
    t.RESA.rec.NUM_RESA_PRINCIPALE = c.principal;
    host.calls.clear();
    chooseConfirmationType(t, host, card, kTelephone);
    // Counted as at least once, since one confirmation can make this call twice.
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "enableArrival") > 0, c.offered);
  }
}

// A failed sending is not tried again, and the type chosen stays on the reservation. The message
// joins the explanation for the outcome's code and the mailer's own text with a bar.
TEST_F(Confirmation, AFailedEmailSaysWhyAndKeepsTheType) {
  reserved("0");
  host.outcome = MailOutcome{6, "Failed to connect"};
  chooseConfirmationType(t, host, card, kEmail);
  EXPECT_EQ(t.RESA.rec.TYPE_CONFIRMATION, kEmail);
  ASSERT_EQ(host.mails.size(), 1u);
  // Server, sender and subject come from the settings record, the recipient from the card's field;
  // the text is the prepared one, signature included.
  const auto& m = host.mails[0];
  EXPECT_EQ(m.server, "smtp.example.fr");
  EXPECT_EQ(m.sender, "reception@hotel-plage.fr");
  EXPECT_EQ(m.subject, "Confirmation de réservation");
  EXPECT_EQ(m.recipient, "heloise.lefevre@example.fr");
  EXPECT_EQ(m.text, filled());
  EXPECT_NE(m.text.find("Siret: 123 456 789 00012"), std::string::npos);
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(),
                      "message E-Mail: Pas de connexion internet !|Failed to connect"),
            host.calls.end());
}

// Sending again leaves the recorded date and state as they were. A telephone confirmation prints
// the letter here, although choosing that type prints nothing.
TEST_F(Confirmation, ThePrintButtonSendsAgainByTheRecordedType) {
  struct Case {
    uint8_t type;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {kNone, {}},
      {kTelephone, {"print IMPRIME_CONFIRMATION 1024/12/500"}},
      {kFax, {"print IMPRIME_CONFIRMATION_FAX 1024/12/500"}},
      {kEmail, {"mail heloise.lefevre@example.fr", "message E-Mail: F i c h i e r s  E n v o y é s"}},
      {kLetter, {"print IMPRIME_CONFIRMATION 1024/12/500"}},
  };
  reserved();
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    t.RESA.rec.TYPE_CONFIRMATION = c.type;
    t.RESA.rec.DATE_CONFIRM = day(2026, 5, 2);
    host.calls.clear();
    printConfirmation(t, host, card);
    std::vector<std::string> seen;
    for (const auto& s : host.calls)
      if (s != "refresh") seen.push_back(s);
    EXPECT_EQ(seen, c.sent);
    EXPECT_EQ(t.RESA.rec.DATE_CONFIRM, day(2026, 5, 2));
    EXPECT_EQ(t.RESA.rec.ETAT, 0);
    // This holds for kNone too, the first case: the text is prepared with the recorded date even
    // when nothing is to be sent.
    EXPECT_EQ(filled().rfind("Le 02/05/2026 ", 0), 0u);
  }
}

// The choice is recorded but the text can't be written to the settings file, so the card is warned
// and the letter isn't printed.
TEST_F(Confirmation, AStoredRecordLockedByAnotherStationIsToldAndNothingIsSent) {
  reserved("0");
  // Another station: a second registry on the same folder, writing the settings file meanwhile.
  platform::tables::FileRegistryOptions o;
  o.baseFolder = dir_.string();
  o.kdfCost = 0;
  platform::tables::FileRegistry other(o);
  // With the same password, folder and file names, t2 opens the very file that t writes to.
  other.setOwnerPassword("pricing-tests");
  data::Tables t2(other);
  t2.setFileNames(t.fileNames);
  ASSERT_TRUE(t2.HOTEL.open());
  // The transaction stays open across the whole confirmation below and is rolled back only
  // afterwards, so the settings can't be written at any moment of it. Without the check that it
  // started, the test could run with nothing held.
  auto hold = std::make_unique<platform::tables::Transaction>(
      std::initializer_list<platform::tables::Table*>{&t2.HOTEL}, 0);
  ASSERT_TRUE(hold->started());
  host.calls.clear();
  t.HOTEL.rec.MEMO_RESA = "x";
  chooseConfirmationType(t, host, card, kLetter);
  hold->rollback();
  bool warned = false, printed = false;
  for (const auto& s : host.calls) {
    // rfind() from position 0 is a test of how the call begins, so whatever follows in the warning
    // is not compared.
    warned |= s.rfind("warn Le texte de confirmation n'a pas pu être enregistré", 0) == 0;
    printed |= s.rfind("print", 0) == 0;
  }
  EXPECT_TRUE(warned);
  EXPECT_FALSE(printed);
  EXPECT_EQ(t.RESA.rec.TYPE_CONFIRMATION, kLetter);
}

}  // namespace
}  // namespace confirmation_test
