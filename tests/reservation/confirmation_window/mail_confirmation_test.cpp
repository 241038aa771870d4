// The e-mail confirmation through the card's host, its MailSender and a real SMTP server on
// the loopback; the failures shown within the timeout of "HOTEL.ini".

#include <gtest/gtest.h>

#include <chrono>

#include "platform/mail/smtp_test_server.h"
#include "windows_fixture.h"

using namespace reservation::confirmation;

namespace confirmation_test {
namespace {

// Prepares the sending settings; each test then chooses the server, the failure or the absence of
// a server.
class MailConfirmation : public WindowsFixture {
 protected:
  void server(const std::string& host) {
    t.HOTEL.rec.SERVEUR = host;
    t.HOTEL.rec.SENDER = "reception@hotel-plage.fr";
    t.HOTEL.rec.ORGANISATION = "Hôtel de la Plage";
    t.HOTEL.rec.SUJET = "Confirmation de votre réservation à Étretat";
    t.HOTEL.rec.MAILER = "Hôtel";
  }
};

// Follows one message from the card's choice to the mailbox of a local server, then sends a second
// one.
TEST_F(MailConfirmation, TheWholeTextArrivesWithSignatureSubjectAndRecipient) {
  letterHotel();
  mailtest::SmtpServer smtp(dir_ / "smtp", "plain");
  // Stops the test here if the server has no port to connect to.
  ASSERT_GT(smtp.port(), 0);
  server(smtp.host());
  ui.script("message OK \"F i c h i e r s  E n v o y é s\"");
  chooseConfirmationType(t, card, fields, kEmail);
  EXPECT_TRUE(ui.done());
  ASSERT_EQ(ui.messages().size(), 1u);
  EXPECT_EQ(ui.messages()[0].message.title, "E-Mail");
  // The sending window was opened once and must be gone again when the call returns.
  EXPECT_EQ(ui.opened(), std::vector<std::string>{"$WMAIL"});
  EXPECT_FALSE(wmail.shown());
  auto got = smtp.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].h.at("rcpt"), "heloise.lefevre@example.fr");
  EXPECT_EQ(got[0].h.at("subject"), "Confirmation de votre réservation à Étretat");
  EXPECT_EQ(got[0].h.at("organization"), "Hôtel de la Plage");
  // The signature follows the prepared text in the same body, with every line ending in CRLF.
  EXPECT_EQ(got[0].text,
            "Le 10/06/2026 Mademoiselle LEFÈVRE Héloïse  nous confirmons votre séjour.\r\n"
            "Hôtel de la Plage\r\n12, quai de l'Écluse\r\n\r\n76790 Étretat\r\n"
            "TEL: 02 35 00 00 00\r\nFAX: 02 35 00 00 01\r\nSiret: 123 456 789 00012 - APE: 551A");

  // A second confirmation from the same card goes to its own address alone.
  ui.script("message OK");
  printConfirmation(t, card, CardFields{"autre@example.fr", "Mr"});
  got = smtp.received();
  // received() still includes the first message, so the new one is at index 1.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].h.at("rcpt"), "autre@example.fr");
}

// Each case must end in one error message, with the sending window closed, instead of keeping the
// card waiting.
TEST_F(MailConfirmation, FailuresAreShownWithinTheTimeout) {
  // Two seconds here against the four allowed below: the stalling server has to be given up by the
  // timeout, with room left for a slow machine.
  ini.file().set("MAIL", "SMTP_TIMEOUT", "2");
  letterHotel();
  t.RESA.rec.TYPE_CONFIRMATION = kEmail;
  struct Case {
    const char* what;
    const char* mode;  // "" nothing listening
    std::string email;
    std::string text;
  };
  const Case cases[] = {
      {"refused recipient", "plain", "refuse@example.fr", "Pas de connexion internet !|server error"},
      {"no server", "", "heloise.lefevre@example.fr", "Pas de connexion internet !|Failed to connect"},
      {"stalling server", "stall", "heloise.lefevre@example.fr",
       "Pas de connexion internet !|Failed to receive"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared outside the if so that the server lives until the end of the case; it stays null
    // when nothing should be listening.
    std::unique_ptr<mailtest::SmtpServer> smtp;
    // Used as it stands only for the case with an empty mode; the others replace it with their
    // server's address.
    std::string host = "127.0.0.1:" + std::to_string(mailtest::closedPort());
    if (*c.mode) {
      smtp = std::make_unique<mailtest::SmtpServer>(dir_ / c.mode, c.mode);
      ASSERT_GT(smtp->port(), 0);
      host = smtp->host();
    }
    server(host);
    ui.script("message OK");
    auto t0 = std::chrono::steady_clock::now();
    printConfirmation(t, card, CardFields{c.email, "Mme"});
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(4));
    // Must hold before back() is used, which is undefined on an empty list.
    ASSERT_FALSE(ui.messages().empty());
    // The newest message is taken, whether or not those of earlier cases are still in the list.
    EXPECT_EQ(ui.messages().back().message.text, c.text);
    EXPECT_EQ(ui.messages().back().message.title, "E-Mail");
    EXPECT_FALSE(wmail.shown());
  }
}

// With an empty SERVEUR the e-mail choice opens no message and copies the prepared result instead.
TEST_F(MailConfirmation, WithoutAServerTheTextGoesOnTheClipboard) {
  letterHotel();
  server("");
  chooseConfirmationType(t, card, fields, kEmail);
  EXPECT_TRUE(ui.messages().empty());
  EXPECT_EQ(ui.clipboard(), t.HOTEL.rec.MEMO_RESA_RESULT.str());
  // Finding the Siret line shows that the copied text includes the signature, not just the
  // letter's sentence.
  EXPECT_NE(ui.clipboard().find("Siret: 123 456 789 00012"), std::string::npos);
}

}  // namespace
}  // namespace confirmation_test
