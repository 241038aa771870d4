/*
 * Gathers the texts, recipients and log-in of one message in public fields, then copies them into
 * the mail layer's server and message records and sends. The outcome is kept in full for
 * lastResult and reduced to a numeric code for the caller. Initialize sets the starting state and
 * also serves as Shutdown, so a sender can be filled again afterwards. The please-wait window is
 * independent of the sender: its caller shows and hides it around the send.
 */
#include "dialogs/mail_sender.h"

#include <sodium.h>

#include "platform/core/text.h"
#include "platform/ui/runtime.h"

namespace dialogs {

using platform::mail::Failure;

namespace {

constexpr size_t kTextChars = 199;

std::string fieldText(std::string_view text) {
  using namespace platform::core;
  return std::string(leftChars(trimRight(text), kTextChars));
}

// Clearing alone would leave the characters in the buffer; sodium_memzero is used because the
// compiler may not drop it as a useless write.
void wipe(std::string& s) {
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}

platform::ui::WindowDesc waitWindow() {
  using namespace platform::ui;
  WindowDesc d;
  d.caption = "";
  d.rect = {0, 0, 160, 44};
  d.controls = {
      image(1, {8, 8, 20, 20}, "Lettre.ico"),
      text(2, {36, 8, 116, 10}, "Envoi de la confirmation..."),
      text(3, {36, 22, 116, 10}, "Patientez S.V.P..."),
  };
  return d;
}

}  // namespace

// Code 13 has no case and falls to the default, as does 0; a successful send therefore has to be
// told apart before asking for a text.
std::string MailErrorText(long code) {
  switch (code) {
    case 1: return "Bad arguments from form";
    case 2: return "Unable to open temporary mailfile for read";
    case 3: return "Failed to start sockets";
    case 4: return "Failed to resolve host";
    case 5: return "Failed to obtain socket handle";
    case 6: return "Failed to connect";
    case 7: return "Failed to send";
    case 8: return "Failed to receive";
    case 9: return "server error";
    case 10: return "Failed to resolve the host IP name";
    case 11: return "Out of memory";
    case 12: return "Failed to open temporary file";
    case 14: return "User Cancel";
    default: return "Unknown error";
  }
}

// Several failures share a code, so the precise cause is only in lastResult. With no default in
// the switch, a compiler that warns about missing enum cases can point out a new Failure; the last
// return covers a value outside the enum.
long mailResultOf(const platform::mail::Result& r) {
  switch (r.failure) {
    case Failure::None: return kMailSent;
    case Failure::BadArguments: return kMailBadArguments;
    case Failure::NoSockets: return kMailNoSockets;
    case Failure::Resolve: return kMailResolveHost;
    case Failure::Connect:
    case Failure::Tls: return kMailConnect;
    case Failure::Send: return kMailSend;
    case Failure::Receive: return kMailReceive;
    case Failure::Refused:
    case Failure::Login: return kMailServerError;
    case Failure::OutOfMemory: return kMailOutOfMemory;
    case Failure::Cancelled: return kMailUserCancel;
    case Failure::Other: return kMailUnknown;
  }
  return kMailUnknown;
}

// The timeout, the trust file, the callback, the transport and the last result are left as they
// are, so lastResult can still be read after Shutdown.
void MailSender::Initialize() {
  MAILHOST.clear(), MAILER.clear(), FROM.clear(), RETURNPATH.clear(), ORGANIZATION.clear(), SUBJECT.clear();
  TOADR.clear(), CCADR.clear(), BCCADR.clear(), ATTACHMENTS.clear();
  TONAME.clear(), USERNAME.clear(), MESSAGETEXT.clear(), DEBUGFILE.clear();
  wipe(password_);
  PRIORITY = 3;
  SERVERMODE = 1;
  MESSAGETYPE = 6;
  OEMTOANSI = 0;
  BYTESPROCESSED = BYTESTOTAL = 0;
  USERCANCEL = 0;
}

void MailSender::SetMailHost(std::string_view t) { MAILHOST = fieldText(t); }
void MailSender::SetMailer(std::string_view t) { MAILER = fieldText(t); }
void MailSender::SetFrom(std::string_view t) { FROM = fieldText(t); }
void MailSender::SetOrganization(std::string_view t) { ORGANIZATION = fieldText(t); }
void MailSender::SetSubject(std::string_view t) { SUBJECT = fieldText(t); }

void MailSender::AddRecipient(std::string_view address) {
  std::string a = fieldText(address);
  TOADR.push_back({a, a});
}

// Unlike the short fields, the body is not cut to 199 characters.
void MailSender::SetMessageText(std::string_view text, uint8_t type) {
  MESSAGETEXT = std::string(platform::core::trimRight(text));
  MESSAGETYPE = type;
}

void MailSender::SetLogin(std::string user, std::string password) {
  USERNAME = std::move(user);
  // The old password is zeroed first, since the move assignment could release its buffer with the
  // characters still in it.
  wipe(password_);
  password_ = std::move(password);
}

long MailSender::Send() {
  platform::mail::Server server;
  server.host = MAILHOST;
  server.user = USERNAME;
  server.password = password_;
  server.timeout = timeout_;
  server.caFile = trustFile_;
  // The counters are set before the callback so that it can display them, and USERCANCEL is tested
  // after it, so a cancel set inside the callback takes effect at this same step.
  server.progress = [this](uint64_t sent, uint64_t total) {
    BYTESPROCESSED = sent;
    BYTESTOTAL = total;
    if (callback_) callback_();
    return USERCANCEL == 0;
  };
  platform::mail::Message m;
  m.mailer = MAILER;
  m.from = FROM;
  m.organization = ORGANIZATION;
  m.subject = SUBJECT;
  m.priority = PRIORITY;
  m.text = MESSAGETEXT;
  for (const auto& r : TOADR) m.to.push_back({r.NAME, r.EMAIL});
  for (const auto& r : CCADR) m.cc.push_back({r.NAME, r.EMAIL});
  for (const auto& r : BCCADR) m.bcc.push_back({r.NAME, r.EMAIL});
  last_ = transport ? transport(server, m) : platform::mail::send(server, m);
  // This wipes the copy made for the send; password_ stays for a further send until SetLogin or
  // Initialize wipes it.
  wipe(server.password);
  // USERCANCEL is lowered once the send is over, so that a cancelled message does not also stop
  // the next one.
  BYTESPROCESSED = BYTESTOTAL = 0;
  USERCANCEL = 0;
  return mailResultOf(last_);
}

void MailSender::Shutdown() { Initialize(); }

MailWait::MailWait() : window_("$WMAIL", waitWindow(), nullptr) {}

// Does nothing when already open. The single poll after drawing is there because this window runs
// no event loop of its own.
void MailWait::show(platform::ui::Runtime& rt) {
  if (window_.open) return;
  window_.open = true;
  rt.opened(window_);
  rt.backend().openWindow(window_);
  window_.display();
  rt.backend().poll(window_);
}

// Open is a flag and not a count: with two nested MailWaitShown objects, the end of the inner one
// already hides the window.
void MailWait::hide(platform::ui::Runtime& rt) {
  if (!window_.open) return;
  rt.backend().closeWindow(window_);
  rt.closed(window_);
  window_.open = false;
}

}  // namespace dialogs
