// MailSender: its texts, its recipients, its result codes and texts, against a real server.

#include "dialogs/mail_sender.h"

#include <gtest/gtest.h>

#include "platform/mail/smtp_test_server.h"
#include "platform/ui/headless/headless.h"
#include "platform/ui/runtime.h"

using dialogs::MailErrorText;
using dialogs::MailSender;
using platform::mail::Failure;

namespace {

TEST(MailSender, TextsAreTrimmedAndCutTo199Characters) {
  MailSender m;
  EXPECT_EQ(m.PRIORITY, 3);
  EXPECT_EQ(m.SERVERMODE, 1);
  EXPECT_EQ(m.MESSAGETYPE, 6);
  m.SetSubject("Confirmation   ");
  EXPECT_EQ(m.SUBJECT, "Confirmation");
  std::string accented;
  // The cut counts characters and not bytes, so it does not split a two-byte letter: of 250
  // letters 199 remain, which is 398 bytes.
  for (int i = 0; i < 250; ++i) accented += "é";
  m.SetOrganization(accented);
  EXPECT_EQ(m.ORGANIZATION.size(), 199u * 2);  // 199 characters of two bytes each
  // A lone address serves as both name and address, trimmed in each.
  m.AddRecipient("durand@example.fr  ");
  ASSERT_EQ(m.TOADR.size(), 1u);
  EXPECT_EQ(m.TOADR[0].NAME, "durand@example.fr");
  EXPECT_EQ(m.TOADR[0].EMAIL, "durand@example.fr");
  // The 6 is not a length: all seven letters of Bonjour stay and only the trailing spaces go.
  m.SetMessageText("Bonjour   ", 6);
  EXPECT_EQ(m.MESSAGETEXT, "Bonjour");
  // Shutdown empties the recipients and the subject, so neither is carried into another message.
  m.Shutdown();
  EXPECT_TRUE(m.TOADR.empty());
  EXPECT_EQ(m.SUBJECT, "");
}

TEST(MailSender, ResultCodesAndTexts) {
  struct Case {
    long code;
    const char* text;
  };
  // A code without a text of its own, such as 15 or 1000, gets the same text as 13.
  const Case texts[] = {{1, "Bad arguments from form"},
                        {4, "Failed to resolve host"},
                        {6, "Failed to connect"},
                        {8, "Failed to receive"},
                        {9, "server error"},
                        {13, "Unknown error"},
                        {14, "User Cancel"},
                        {15, "Unknown error"},
                        {1000, "Unknown error"}};
  for (const auto& c : texts) EXPECT_EQ(MailErrorText(c.code), c.text) << c.code;

  struct Mapping {
    Failure failure;
    long code;
  };
  // Several failures share a code: Tls counts as Connect (6) and Login as Refused (9), so the code
  // alone does not give the failure back.
  const Mapping map[] = {{Failure::None, 0},         {Failure::BadArguments, 1}, {Failure::Resolve, 4},
                         {Failure::Connect, 6},      {Failure::Tls, 6},          {Failure::Send, 7},
                         {Failure::Receive, 8},      {Failure::Refused, 9},      {Failure::Login, 9},
                         {Failure::OutOfMemory, 11}, {Failure::Other, 13},       {Failure::Cancelled, 14}};
  for (const auto& m : map) {
    platform::mail::Result r;
    r.failure = m.failure;
    EXPECT_EQ(dialogs::mailResultOf(r), m.code) << static_cast<int>(m.failure);
  }
}

TEST(MailSender, ASecondSendGoesToEveryAddressAddedSoFar) {
  // The process number in the name keeps test runs going on at the same time out of each other's
  // directory; a leftover under the same name is removed first.
  auto dir = std::filesystem::temp_directory_path() / ("hotel-sender-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  {
    // The enclosing block ends the server before its directory is deleted below.
    mailtest::SmtpServer server(dir, "plain");
    ASSERT_GT(server.port(), 0);
    MailSender m;
    m.SetMailHost(server.host());
    m.SetFrom("reception@hotel.fr");
    m.SetSubject("Réservation");
    m.SetTimeout(std::chrono::seconds(10));
    m.AddRecipient("premier@example.fr");
    m.SetMessageText("Un", 6);
    EXPECT_EQ(m.Send(), 0) << m.lastResult().detail;
    // Send does not clear the recipients: AddRecipient adds to the list, while SetMessageText
    // replaces the text. The second message therefore reaches both addresses with the new text
    // only.
    m.AddRecipient("second@example.fr");
    m.SetMessageText("Deux", 6);
    EXPECT_EQ(m.Send(), 0) << m.lastResult().detail;
    auto got = server.received();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].h.at("rcpt"), "premier@example.fr");
    EXPECT_EQ(got[1].h.at("rcpt"), "premier@example.fr,second@example.fr");
    EXPECT_EQ(got[1].text, "Deux");
  }
  std::filesystem::remove_all(dir);
}

TEST(MailWait, ShownThenClosed) {
  platform::core::ErrorManager errors;
  platform::core::FixedClock clock{platform::core::dayNumber(2024, 7, 1), platform::core::timeValue(10, 0)};
  platform::ui::headless::HeadlessBackend ui{&clock};
  platform::ui::Runtime rt{ui, errors, clock};
  dialogs::MailWait w;
  {
    // MailWaitShown opens the window when built and closes it when it goes out of scope, so the
    // inner block marks the time the window is up. w must outlive it.
    dialogs::MailWaitShown shown(w, rt);
    EXPECT_TRUE(w.shown());
    EXPECT_EQ(rt.top(), &w.window());
    EXPECT_EQ(w.window().at(2).text, "Envoi de la confirmation...");
    EXPECT_EQ(w.window().at(3).text, "Patientez S.V.P...");
  }
  EXPECT_FALSE(w.shown());
  EXPECT_EQ(rt.top(), nullptr);
  ASSERT_EQ(ui.opened().size(), 1u);
  EXPECT_EQ(ui.opened()[0], "$WMAIL");
}

}  // namespace
