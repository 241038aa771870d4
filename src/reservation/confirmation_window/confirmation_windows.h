#pragma once
// The windows and reports of the confirmation:
//
//   MEMO_RESA_CONFIG                  the template editor (called from the settings window)
//   IMPRIME_CONFIRMATION              the letter, on the hotel's letterhead
//   IMPRIME_CONFIRMATION_ROOMING      the same for a group's principal
//   IMPRIME_CONFIRMATION_FAX          their fax forms, printed on the caller's thread
//   IMPRIME_CONFIRMATION_ROOMING_FAX
//   IMPRIME_CONFIRMATION_SIMPLE       the one-page letter without client block
//
// and CardConfirmation, the part of the reservation card's ConfirmationHost that does not
// depend on the card's own controls: the question, the messages, the clipboard, the letters
// and the e-mail through the card's MailSender with $WMAIL shown.

#include <string>

#include "dialogs/context.h"
#include "dialogs/mail_sender.h"
#include "platform/report/report.h"
#include "reservation/confirmation/confirmation.h"

namespace data {
struct Tables;
class TableManagers;
struct HotelRecord;
}  // namespace data

namespace reservation::confirmation {

struct WindowsContext {
  hotel::Context& app;
  data::Tables& tables;
  // The table managers, through which the tables are opened and closed when there are some.
  data::TableManagers* managers = nullptr;
  // The folder where the installation's "LOGO.bmp" is looked for.
  std::string folder;
};

// The template editor; edits the HOTEL buffer of its caller.
void MEMO_RESA_CONFIG(WindowsContext& c);

// The letter family member, with its inputs in GLOBAL_RESA_CONFIRMATION,
// GLOBAL_CHAMBRE_CONFIRMATION and GLOBAL_NUM_CLI.
void printConfirmationLetter(WindowsContext& c, Letter which);
// The globals set from `in` and the member printed: a letter as a job of its own (which takes
// its inputs with it, so that the card may change the globals meanwhile), a fax form at once.
void startConfirmationLetter(WindowsContext& c, Letter which, const LetterInputs& in);

// The layout of a member with the letterhead and fonts of the settings record; `logo` is the
// picture file, empty when the installation has none.
platform::report::ReportLayout confirmationLayout(Letter which, const data::HotelRecord& hot,
                                                  const std::string& logo);

// Defines MEMO_RESA_CONFIG and the five members under their names.
void defineConfirmationProcedures(WindowsContext& c);

// What the reservation card's confirmation host does through the application.
class CardConfirmation : public ConfirmationHost {
 public:
  CardConfirmation(WindowsContext& c, dialogs::MailSender& sender) : c_(c), sender_(sender) {}
  // CONFIRMER, answered in GLOBAL_CONFIRME.
  bool confirm() override;
  void message(std::string_view text, std::string_view title) override;
  void setClipboard(std::string_view text) override;
  void print(Letter which, const LetterInputs& in) override;
  // The server log-in, the timeout and the trusted certificates of "HOTEL.ini" [MAIL]; each
  // e-mail goes to its own recipient alone.
  MailOutcome sendMail(const MailParts& parts) override;

 protected:
  WindowsContext& c_;
  dialogs::MailSender& sender_;
};

}  // namespace reservation::confirmation
