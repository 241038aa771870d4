#pragma once
// Confirming a reservation to its client: the confirmation text, the confirmation type chosen
// on the card, and the e-mail, the letter or the fax that goes with it.
//
//   PREPARE_CONFIRMATION        fills the hotel's template HOT:MEMO_RESA with the values of the
//                               reservation in RESA's buffer into HOT:MEMO_RESA_RESULT, adds the
//                               e-mail signature from MAGASIN, and writes that one memo field
//                               into the stored settings record under the record's lock
//   chooseConfirmationType      the card's option group: asks, records type, date and time,
//                               confirms a reserved reservation, then prepares and sends
//   printConfirmation           the card's "Imprimer la confirmation": prepares and sends
//                               again by the recorded type, recording nothing
//
// The routines work on the record buffers the card holds (RESA, HOTEL, MAGASIN) and read
// PRESTATIONS, ROOMING2, RESA2 and FORFAIT; the tables must be open. What they show, ask, print
// or send goes to the card through a ConfirmationHost.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/calendar.h"
#include "platform/core/decimal.h"
#include "reservation/pricing/charges.h"

namespace data {
struct Tables;
struct MagasinRecord;
}  // namespace data

namespace reservation::confirmation {

// RES:TYPE_CONFIRMATION.
enum Type : uint8_t { kNone = 0, kTelephone = 1, kFax = 2, kEmail = 3, kLetter = 4 };

// The five members of the letter family.
enum class Letter : uint8_t {
  IMPRIME_CONFIRMATION,
  IMPRIME_CONFIRMATION_ROOMING,
  IMPRIME_CONFIRMATION_FAX,
  IMPRIME_CONFIRMATION_ROOMING_FAX,
  IMPRIME_CONFIRMATION_SIMPLE,
};
std::string_view letterName(Letter l);
// Whether the member prints on a thread of its own (the letters) or on the caller's, which
// waits (the fax forms).
bool runsOnItsOwnThread(Letter l);
// What a type prints: the fax forms for a fax, the letters for a letter (and, from the print
// button only, for a telephone confirmation); nothing for the other types.
std::optional<Letter> letterFor(uint8_t type, bool groupPrincipal, bool simpleLetter, bool fromPrintButton);

// What the letter reads: the reservation, its room and its principal client.
struct LetterInputs {
  uint32_t resa = 0, room = 0, client = 0;
};

// The e-mail as the card's MailSender gets it, each text without trailing blanks.
struct MailParts {
  std::string server, mailer, sender, organization, subject, recipient, text;
};
// The send's answer: 0 sent, else the mail sender's code and its text.
struct MailOutcome {
  long code = 0;
  std::string text;
};

// The card's own fields the confirmation uses.
struct CardFields {
  std::string email;        // EMAIL (CLI:EMAIL)
  std::string titreClient;  // TITRE_CLIENT (CLI:TITRE)
};

// What the routines need of the reservation card.
class ConfirmationHost : public PricingHost {
 public:
  // CONFIRMER: true when the user goes on.
  virtual bool confirm() = 0;
  // A message box with its title and a warning icon ("|" breaks the line).
  virtual void message(std::string_view text, std::string_view title) = 0;
  virtual void setClipboard(std::string_view text) = 0;
  // Prints a member of the letter family with its inputs (GLOBAL_RESA_CONFIRMATION,
  // GLOBAL_CHAMBRE_CONFIRMATION, GLOBAL_NUM_CLI): a letter is started on its own thread, a fax
  // form printed before this returns.
  virtual void print(Letter which, const LetterInputs& inputs) = 0;
  // Shows $WMAIL, hands the parts to the card's MailSender, sends, closes $WMAIL.
  virtual MailOutcome sendMail(const MailParts& parts) = 0;
  // The card's controls: the option group redisplayed (the type refused); the state option
  // "reserved" disabled and "confirmed" enabled; the other types' radio buttons hidden for the
  // rest of this opening; "Arrivée du client" enabled (asked only for a principal not yet in
  // house).
  virtual void typeRefused() = 0;
  virtual void stateConfirmed() = 0;
  virtual void onlyType(uint8_t type) = 0;
  virtual void enableArrival() = 0;
};

// ---- The text

// 150.00 gives "150", 150.50 "150.5": no thousands separator, no trailing zeros.
std::string numberText(const platform::core::Decimal& v);
// The reservation number in six characters, right-aligned, digits grouped by three with a
// blank ("  1 024"); a number of seven digits or more is shown whole ("1 234 567").
std::string resaNumberText(uint32_t n);
// The civility of the confirmation text: "*" and "Mr" "Monsieur", "Mme" "Madame", "Melle"
// "Mademoiselle", any other title empty.
std::string textCivility(std::string_view title);
// The civility of the letters: the same, except that "*" gives none.
std::string letterCivility(std::string_view title);

// Replaces every occurrence of the placeholder, each with the character that follows it, by
// the replacement (trailing blanks removed, cut to 899 characters) and one blank; the search
// goes on after the inserted text.
std::string replacePlaceholder(std::string_view text, std::string_view placeholder,
                               std::string_view replacement);
// The placeholders in the order they are replaced, with their values.
using Replacements = std::vector<std::pair<std::string_view, std::string>>;
// The template with every placeholder replaced in order, cut to 3000 characters.
std::string fillTemplate(std::string_view tmpl, const Replacements& values);

// The e-mail signature from the establishment record, starting with its line break.
std::string signature(const data::MagasinRecord& m);

// The values of the reservation in RESA's buffer (the listing of "**BREAK**" read from the
// charge lines, the rooming lines and the package).
Replacements confirmationValues(data::Tables& t, const CardFields& card);
// The listing of the reservation's charge lines and note that replaces "**BREAK**".
std::string chargeListing(data::Tables& t);
// Whether some reservation names the one in RESA's buffer as its group's principal (RESA2).
bool isGroupPrincipal(data::Tables& t);

// Generates the charge lines (GENERE_PRESTATIONS_FORFAIT), fills the text into the card's
// HOT:MEMO_RESA_RESULT, and writes that field alone into the stored settings record under its
// lock. False when the stored record could not be written: the card is told why, and the
// letters (which print the stored text) are not to be started.
bool PREPARE_CONFIRMATION(data::Tables& t, ConfirmationHost& host, const CardFields& card);

// The option group, once its new value `type` (1..4) has been chosen.
void chooseConfirmationType(data::Tables& t, ConfirmationHost& host, const CardFields& card, uint8_t type);
// "Imprimer la confirmation".
void printConfirmation(data::Tables& t, ConfirmationHost& host, const CardFields& card);

// The texts of the e-mail step.
inline constexpr std::string_view kMailTitle = "E-Mail";
inline constexpr std::string_view kMailSent = "F i c h i e r s  E n v o y é s";
inline constexpr std::string_view kNoConnection = "Pas de connexion internet !|";
inline constexpr std::string_view kSettingsNotWritten =
    "Le texte de confirmation n'a pas pu être enregistré dans les paramètres : ";

}  // namespace reservation::confirmation
