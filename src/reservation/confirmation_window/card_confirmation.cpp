/*
 * Answers the confirmation's requests through the application: questions, messages and clipboard
 * text go straight to it, letters to startConfirmationLetter, and e-mails to the MailSender lent
 * by the card. That sender is kept between sends, so sendMail sets the log-in, texts and recipient
 * afresh each time and takes the log-in away afterwards.
 */
#include "data/hotel_ini.h"
#include "dialogs/dialogs.h"
#include "platform/ini/ini_manager.h"
#include "reservation/confirmation_window/confirmation_windows.h"

namespace reservation::confirmation {

bool CardConfirmation::confirm() {
  // A CONFIRMER defined in the application goes before the built-in dialog; after either one the
  // answer is read from the same global.
  if (c_.app.defined("CONFIRMER")) c_.app.call("CONFIRMER");
  else dialogs::CONFIRMER(c_.app);
  return c_.app.g.GLOBAL_CONFIRME == 1;
}

void CardConfirmation::message(std::string_view text, std::string_view title) {
  c_.app.message(std::string(text), std::string(title), platform::ui::MessageIcon::Exclamation);
}

void CardConfirmation::setClipboard(std::string_view text) {
  c_.app.backend().setClipboard(std::string(text));
}

void CardConfirmation::print(Letter which, const LetterInputs& in) { startConfirmationLetter(c_, which, in); }

MailOutcome CardConfirmation::sendMail(const MailParts& p) {
  data::MailLogin login;
  if (auto* ini = c_.app.ini()) login = data::HotelIni(ini->file()).mailLogin();
  sender_.SetLogin(login.user, login.password);
  sender_.SetTimeout(std::chrono::seconds(login.timeoutSeconds));
  sender_.SetTrustFile(login.caFile);
  sender_.SetMailHost(p.server);
  sender_.SetMailer(p.mailer);
  sender_.SetFrom(p.sender);
  sender_.SetOrganization(p.organization);
  sender_.SetSubject(p.subject);
  // A confirmation goes to its own client alone, not to the addresses of earlier ones.
  sender_.TOADR.clear();
  sender_.AddRecipient(p.recipient);
  sender_.SetMessageText(p.text, 6);
  long code;
  if (c_.app.WMAIL) {
    dialogs::MailWaitShown wait(*c_.app.WMAIL, c_.app);
    code = sender_.Send();
  } else {
    code = sender_.Send();
  }
  // The sender outlives this call, so the user and password are removed whatever code the send
  // gave.
  sender_.SetLogin({}, {});
  return MailOutcome{code, code == 0 ? std::string() : dialogs::MailErrorText(code)};
}

}  // namespace reservation::confirmation
