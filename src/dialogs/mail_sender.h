#pragma once
// MailSender: one e-mail message of a card, sent through the mail layer (platform/mail, SMTP on
// libcurl). The card sets the texts and the recipients, then sends; the result is a code with
// a text (MailErrorText). The recipient list only grows: a second send from the same sender
// goes to every address added so far.
//
// The log-in and the timeout come from "HOTEL.ini" [MAIL] (data::HotelIni::mailLogin); the
// password is kept for the send only and is never logged or shown.
//
// $WMAIL, the please-wait window shown while a message is sent, is MailWait below.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mail/smtp.h"
#include "platform/ui/window.h"

namespace platform::ui {
class Runtime;
}

namespace dialogs {

// Result codes of a send, 0 sent; MailErrorText gives their texts.
enum MailResult : long {
  kMailSent = 0,
  kMailBadArguments = 1,
  kMailTempFileRead = 2,
  kMailNoSockets = 3,
  kMailResolveHost = 4,
  kMailNoSocket = 5,
  kMailConnect = 6,
  kMailSend = 7,
  kMailReceive = 8,
  kMailServerError = 9,
  kMailResolveIp = 10,
  kMailOutOfMemory = 11,
  kMailTempFileOpen = 12,
  kMailUnknown = 13,
  kMailUserCancel = 14,
};

// "Bad arguments from form", ..., "User Cancel"; "Unknown error" for any other code.
std::string MailErrorText(long code);

// The code of a failure of the mail layer: no connection (refused, unreachable, not within the
// timeout) and a secure session that could not be made are "Failed to connect"; a server that
// stops answering is "Failed to receive"; a refused recipient, sender or log-in is "server
// error".
long mailResultOf(const platform::mail::Result& r);

class MailSender {
 public:
  struct Recipient {
    std::string NAME, EMAIL;
  };
  struct Attachment {
    std::string FILENAME;
    uint8_t FILETYPE = 0;
  };
  using Transport =
      std::function<platform::mail::Result(const platform::mail::Server&, const platform::mail::Message&)>;

  MailSender() { Initialize(); }

  // Every text and list emptied; priority 3, server mode 1, message type 6.
  void Initialize();
  // The progress procedure, called while the message goes out.
  void SetCallback(std::function<void()> callback) { callback_ = std::move(callback); }
  // Each stores the text without trailing blanks, cut to 199 characters.
  void SetMailHost(std::string_view text);
  void SetMailer(std::string_view text);
  void SetFrom(std::string_view text);
  void SetOrganization(std::string_view text);
  void SetSubject(std::string_view text);
  // Appends a recipient whose name and address are both the address.
  void AddRecipient(std::string_view address);
  // The message text (trailing blanks removed) and its type (the cards pass 6).
  void SetMessageText(std::string_view text, uint8_t type);
  // The server log-in and limits of "HOTEL.ini" [MAIL].
  void SetLogin(std::string user, std::string password);
  void SetTimeout(std::chrono::milliseconds t) { timeout_ = t; }
  void SetTrustFile(std::string pemFile) { trustFile_ = std::move(pemFile); }
  // Sends to every recipient added so far; the result code (0 sent).
  long Send();
  // Everything emptied; the password wiped.
  void Shutdown();

  // The last send's detail from the mail layer (for a log: it never holds the password).
  const platform::mail::Result& lastResult() const { return last_; }
  // The tests' transport; platform::mail::send otherwise.
  Transport transport;

  std::string MAILHOST, MAILER, FROM, RETURNPATH, ORGANIZATION, SUBJECT;
  std::vector<Recipient> TOADR, CCADR, BCCADR;
  std::string TONAME;
  uint8_t PRIORITY = 3;
  uint8_t SERVERMODE = 1;
  std::string USERNAME;
  std::string MESSAGETEXT;
  uint8_t MESSAGETYPE = 6;
  std::vector<Attachment> ATTACHMENTS;
  uint8_t OEMTOANSI = 0;
  std::string DEBUGFILE;
  uint64_t BYTESPROCESSED = 0, BYTESTOTAL = 0;
  uint8_t USERCANCEL = 0;

 private:
  std::string password_;
  std::chrono::milliseconds timeout_{std::chrono::seconds(30)};
  std::string trustFile_;
  std::function<void()> callback_;
  platform::mail::Result last_;
};

// The please-wait window $WMAIL: the picture "Lettre.ico" and the texts "Envoi de la
// confirmation..." and "Patientez S.V.P...". Built once for the run; shown while a message is
// sent.
class MailWait {
 public:
  MailWait();
  // Opens and draws the window (it takes no input).
  void show(platform::ui::Runtime& rt);
  void hide(platform::ui::Runtime& rt);
  bool shown() const { return window_.open; }
  platform::ui::Window& window() { return window_; }

 private:
  platform::ui::Window window_;
};

// Shows $WMAIL for the life of the object.
class MailWaitShown {
 public:
  MailWaitShown(MailWait& w, platform::ui::Runtime& rt) : w_(w), rt_(rt) { w_.show(rt_); }
  ~MailWaitShown() { w_.hide(rt_); }
  MailWaitShown(const MailWaitShown&) = delete;
  MailWaitShown& operator=(const MailWaitShown&) = delete;

 private:
  MailWait& w_;
  platform::ui::Runtime& rt_;
};

}  // namespace dialogs
