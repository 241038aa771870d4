// The mail layer against a real SMTP server on the loopback.

#include "platform/mail/smtp.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/mail/smtp_test_server.h"

using namespace platform::mail;
using namespace std::chrono_literals;

namespace {

// Gives each test its own directory, which the server helper works with, and a message full of
// accents. The tests start a server, send to it and read back what it received, so that both the
// sender's result and the delivered data are checked.
class SmtpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("hotel-mail-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run with the same process id may have left files here, and they must not mix with
    // this run's.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Accents stand in the names, the subject and the body, and the dash in the organization lies
  // outside Latin-1, so a wrong charset shows. One body line starts with a point, which SMTP wants
  // doubled on the wire because a lone point ends the message.
  static Message accented() {
    Message m;
    m.mailer = "Hôtel";
    m.fromName = "Hôtel de la Plage";
    m.from = "reception@hotel-plage.fr";
    m.organization = "Hôtel de la Plage — Étretat";
    m.subject = "Confirmation de réservation n° 1 024 : séjour à Étretat";
    m.to = {{"durand@example.fr", "durand@example.fr"}};
    m.text =
        "Madame Héloïse Lefèvre-Çelik,\r\nnous confirmons votre séjour du 01/07/2024 au 05/07/2024.\r\n"
        ".une ligne qui commence par un point\r\nCordialement\r\n";
    return m;
  }

  std::filesystem::path dir;
};

TEST_F(SmtpTest, AccentedMessageArrivesWhole) {
  mailtest::SmtpServer server(dir, "plain");
  ASSERT_GT(server.port(), 0);
  Server s{server.host()};
  s.timeout = 10s;
  Result r = send(s, accented());
  ASSERT_TRUE(r.ok()) << r.detail;
  EXPECT_FALSE(r.tls);  // the plain server offers no STARTTLS
  auto got = server.received();
  ASSERT_EQ(got.size(), 1u);
  const auto& h = got[0].h;
  EXPECT_EQ(h.at("tls"), "0");
  EXPECT_EQ(h.at("mail_from"), "reception@hotel-plage.fr");
  EXPECT_EQ(h.at("rcpt"), "durand@example.fr");
  // The server helper hands headers back decoded: on the wire an accented subject is an encoded
  // word, as the compose test shows.
  EXPECT_EQ(h.at("subject"), "Confirmation de réservation n° 1 024 : séjour à Étretat");
  EXPECT_EQ(h.at("from"), "Hôtel de la Plage <reception@hotel-plage.fr>");
  // The recipient's two fields are equal, and the header then holds the bare address without angle
  // brackets.
  EXPECT_EQ(h.at("to"), "durand@example.fr");
  EXPECT_EQ(h.at("organization"), "Hôtel de la Plage — Étretat");
  EXPECT_EQ(h.at("x-priority"), "3 (Normal)");
  EXPECT_EQ(h.at("content-type"), "text/plain; charset=\"UTF-8\"");
  // The same text as sent, with a single leading point: the doubling done for the transfer must
  // not show after delivery.
  EXPECT_EQ(got[0].text,
            "Madame Héloïse Lefèvre-Çelik,\r\nnous confirmons votre séjour du 01/07/2024 au 05/07/2024.\r\n"
            ".une ligne qui commence par un point\r\nCordialement\r\n");
}

TEST_F(SmtpTest, FailuresComeBackWithinTheTimeout) {
  struct Case {
    const char* what;
    std::string mode;  // "" none listening
    std::string to;
    Failure expected;
  };
  // The sends stop at different stages: at the recipient's refusal, at the connection, and while
  // waiting for a reply that does not come in time.
  const Case cases[] = {
      {"refused recipient", "plain", "refuse@example.fr", Failure::Refused},
      {"no server", "", "durand@example.fr", Failure::Connect},
      {"stalling server", "stall", "durand@example.fr", Failure::Receive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<mailtest::SmtpServer> server;
    // Used as it is by the case without a server; the others replace it with their server's
    // address.
    std::string host = "127.0.0.1:" + std::to_string(mailtest::closedPort());
    if (!c.mode.empty()) {
      server = std::make_unique<mailtest::SmtpServer>(dir / c.mode, c.mode);
      ASSERT_GT(server->port(), 0);
      host = server->host();
    }
    Message m = accented();
    m.to = {{c.to, c.to}};
    Server s{host};
    // The bound checked below is twice this value, which leaves room for a slow machine but still
    // catches a send that ignores its timeout.
    s.timeout = 2s;
    auto t0 = std::chrono::steady_clock::now();
    Result r = send(s, m);
    auto took = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(r.failure, c.expected) << r.detail;
    EXPECT_LT(took, 4s);
    // 550 is a permanent refusal by the server. The result carries the code besides the kind of
    // failure.
    if (c.expected == Failure::Refused) {
      EXPECT_EQ(r.serverCode, 550);
    }
    if (c.expected == Failure::Receive) {
      EXPECT_TRUE(r.timedOut);
    }
    if (server) {
      EXPECT_TRUE(server->received().empty());
    }
  }
}

TEST_F(SmtpTest, BadArgumentsSendNothing) {
  mailtest::SmtpServer server(dir, "plain");
  ASSERT_GT(server.port(), 0);
  struct Case {
    std::string host, from, to;
  };
  // An empty host, a host with a path, a port above 65535, an empty sender and an empty recipient.
  // Then a line break that would smuggle in a second RCPT command, and a space inside an address.
  const Case cases[] = {
      {"", "a@b.fr", "c@d.fr"},
      {server.host() + "/x", "a@b.fr", "c@d.fr"},
      {"mail.example.fr:99999", "a@b.fr", "c@d.fr"},
      {server.host(), "", "c@d.fr"},
      {server.host(), "a@b.fr", ""},
      {server.host(), "a@b.fr", "c@d.fr>\r\nRCPT TO:<e@f.fr"},
      {server.host(), "a@b.fr", "jean dupont@d.fr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host + " / " + c.from + " / " + c.to);
    Message m = accented();
    m.from = c.from;
    m.to = {{c.to, c.to}};
    EXPECT_EQ(send(Server{c.host}, m).failure, Failure::BadArguments);
  }
  // The server was listening throughout, so the empty list shows that none of the refused sends
  // delivered a message.
  EXPECT_TRUE(server.received().empty());
}

TEST(SmtpCompose, HeadersCannotBeInjectedAndAreEncoded) {
  Message m;
  m.from = "a@b.fr";
  m.to = {{"c@d.fr", "c@d.fr"}};
  m.subject = "Réservation\r\nBcc: pirate@example.fr";
  // Date and message id come from the caller, so the composed text does not depend on the clock.
  std::string text = compose(m, "Mon, 01 Jul 2024 10:00:00 +0200", "<1@b.fr>");
  // The word may survive inside the subject, but it must not begin a line, where it would be a
  // header of its own.
  EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
  EXPECT_NE(text.find("Subject: =?UTF-8?B?"), std::string::npos);
  EXPECT_EQ(headerText("Confirmation"), "Confirmation");
  // A long accented text is cut between characters, never inside one.
  std::string longText(60, 'e');
  // 60 + 5 * 2 = 70 bytes make 96 base64 characters, too many for one encoded word of at most 75,
  // so a second one must follow on a folded line.
  longText += "éèàùç";
  EXPECT_NE(headerText(longText).find("\r\n =?UTF-8?B?"), std::string::npos);
}

TEST_F(SmtpTest, StartTlsIsUsedWhenOfferedAndTheCertificateIsVerified) {
  // Declared before the server, which is given its address, so that it is destroyed after it.
  mailtest::Certificate cert(dir);
  ASSERT_TRUE(cert.made());
  mailtest::SmtpServer server(dir, "starttls", &cert);
  ASSERT_GT(server.port(), 0);

  // Not trusted: the send fails and nothing goes in clear.
  Server untrusted{server.host()};
  untrusted.timeout = 5s;
  untrusted.caFile = dir / "none.pem";  // an empty trust file: the system's authorities do not know it either
  // The temporary stream closes at the end of this statement, so the file is complete before send
  // needs it.
  std::ofstream(untrusted.caFile).put('\n');
  Result bad = send(untrusted, accented());
  EXPECT_EQ(bad.failure, Failure::Tls) << bad.detail;
  EXPECT_TRUE(server.received().empty());

  // Trusted, with a log-in: the message goes over TLS.
  Server s{server.host()};
  s.timeout = 10s;
  // The trust file is the server's own certificate; this is what makes the server refused above
  // acceptable.
  s.caFile = cert.cert;
  s.user = "hotel";
  s.password = "s3cret-pass";
  Result r = send(s, accented());
  ASSERT_TRUE(r.ok()) << r.detail;
  EXPECT_TRUE(r.tls);
  auto got = server.received();
  // Both attempts went to the same server, so a count of one also shows that the first delivered
  // nothing.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].h.at("tls"), "1");
  EXPECT_EQ(got[0].h.at("login"), "hotel");
  EXPECT_EQ(got[0].h.at("subject"), "Confirmation de réservation n° 1 024 : séjour à Étretat");

  // A wrong password: refused, and no result text holds the password.
  s.password = "wrong-pass";
  Result denied = send(s, accented());
  // The certificate is still trusted here and only the log-in fails, hence Login and not Tls.
  EXPECT_EQ(denied.failure, Failure::Login) << denied.detail;
  EXPECT_EQ(denied.detail.find("wrong-pass"), std::string::npos);
}

// Once STARTTLS is offered, its refusal must end the send with a Tls failure. Carrying on
// unencrypted, as is done with a server that offers none, would deliver the mail in clear.
TEST_F(SmtpTest, AServerThatOffersStartTlsAndRefusesItGetsNothingInClear) {
  mailtest::Certificate cert(dir);
  ASSERT_TRUE(cert.made());
  mailtest::SmtpServer server(dir, "tls-refused", &cert);
  ASSERT_GT(server.port(), 0);
  Server s{server.host()};
  s.timeout = 5s;
  s.caFile = cert.cert;
  Result r = send(s, accented());
  EXPECT_EQ(r.failure, Failure::Tls) << r.detail;
  EXPECT_TRUE(server.received().empty());
}

// The first test sends the same message to a plain server without a user, and it arrives. With a
// log-in the missing encryption becomes a Tls failure, since the password would be readable on the
// way.
TEST_F(SmtpTest, ALogInNeverGoesInClear) {
  mailtest::SmtpServer server(dir, "plain");
  ASSERT_GT(server.port(), 0);
  Server s{server.host()};
  s.timeout = 5s;
  s.user = "hotel";
  s.password = "s3cret-pass";
  Result r = send(s, accented());
  EXPECT_EQ(r.failure, Failure::Tls) << r.detail;
  EXPECT_TRUE(server.received().empty());
}

}  // namespace
