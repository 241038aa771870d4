/*
 * Builds a reservation's confirmation text from the template in the settings record, then prints a
 * letter or sends a mail according to the confirmation type. chooseConfirmationType and
 * printConfirmation both follow one path: PREPARE_CONFIRMATION generates the package charges,
 * replaces the placeholders and stores the result in MEMO_RESA_RESULT, the charges are deleted
 * again, and sendByType delivers only if the preparation succeeded. The reservation, settings and
 * hotel address are read from the RESA, HOTEL and MAGASIN buffers, which must be loaded
 * beforehand.
 */
#include "reservation/confirmation/confirmation.h"

#include "data/settings_record.h"
#include "data/tables.h"
#include "platform/core/clock.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace reservation::confirmation {

using platform::core::Decimal;
using platform::core::leftChars;
using platform::core::trimRight;

namespace {

// Both limits count characters, not bytes: they are applied with leftChars, so accented text may
// take more bytes than these numbers.
constexpr size_t kReplacementChars = 899;
constexpr size_t kTextChars = 3000;
constexpr const char* kCrLf = "\r\n";

// Bytes of the UTF-8 character that starts at `at` (1 for a stray byte).
size_t charBytes(std::string_view s, size_t at) {
  auto c = static_cast<unsigned char>(s[at]);
  // The lead byte's high bits give the length. For "é" (C3 A9), 0xC3 >> 5 is 6, so 2 bytes.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  // A character cut off at the end of the text must not count bytes beyond it.
  return std::min(n, s.size() - at);
}

std::string trimmed(std::string_view s) { return std::string(trimRight(s)); }

std::string count(uint64_t n) { return std::to_string(n); }

struct RoomingTotals {
  uint64_t adults = 0, children = 0;
};

// Walks ROOMING2 in key order from the reservation's first row and stops at the first row of
// another one. It moves ROOMING2's buffer; with no row both sums are 0.
RoomingTotals roomingTotals(data::Tables& t) {
  RoomingTotals r;
  const uint32_t resa = t.RESA.rec.NUM_RESA;
  auto& ro2 = t.ROOMING2;
  ro2.rec.NUM_RESA = resa;
  if (ro2.set(ro2.KeyNUM_RESA))
    while (ro2.next() && ro2.rec.NUM_RESA == resa) {
      r.adults += ro2.rec.NB_ADULTE;
      r.children += ro2.rec.NB_ENFANT;
    }
  return r;
}

// Takes the text from HOTEL's buffer, so PREPARE_CONFIRMATION must have run. With no client
// address or no mail server, the text goes to the clipboard and no mail is attempted.
void sendByMail(data::Tables& t, ConfirmationHost& host, const CardFields& card) {
  const auto& hot = t.HOTEL.rec;
  const std::string email = std::string(platform::core::trim(card.email));
  const std::string text = trimmed(hot.MEMO_RESA_RESULT.view());
  if (email.empty() || trimRight(hot.SERVEUR.view()).empty()) {
    host.setClipboard(text);
    return;
  }
  MailParts parts{trimmed(hot.SERVEUR.view()),
                  trimmed(hot.MAILER.view()),
                  trimmed(hot.SENDER.view()),
                  trimmed(hot.ORGANISATION.view()),
                  trimmed(hot.SUJET.view()),
                  email,
                  text};
  MailOutcome o = host.sendMail(parts);
  if (o.code == 0) host.message(kMailSent, kMailTitle);
  else host.message(std::string(kNoConnection) + o.text, kMailTitle);
}

// "Arrivée" is offered on a principal not yet in house, as the card's own rules offer it: the
// type chosen again on a stay in house, billed or cancelled must not bring that stay back in
// house past the step-back's manager password, nor a member check in apart from its group.
bool arrivalOffered(const data::ResaRecord& r) { return r.NUM_RESA_PRINCIPALE == 0 && r.ETAT < 2; }

// Step 5 of the option group and step 2 of the print button.
void sendByType(data::Tables& t, ConfirmationHost& host, const CardFields& card, uint8_t type, bool principal,
                bool fromPrintButton) {
  const auto& r = t.RESA.rec;
  if (auto letter = letterFor(type, principal, t.HOTEL.rec.CONFIRM_SIMPLE != 0, fromPrintButton))
    host.print(*letter, LetterInputs{r.NUM_RESA, r.NUM_CHAMBRE, r.NUM_CLIENT});
  // letterFor gives no letter for a mail, so a type is either printed or mailed. A telephone
  // confirmation chosen in the option group gets neither.
  if (type == kEmail) sendByMail(t, host, card);
}

}  // namespace

std::string_view letterName(Letter l) {
  switch (l) {
    case Letter::IMPRIME_CONFIRMATION: return "IMPRIME_CONFIRMATION";
    case Letter::IMPRIME_CONFIRMATION_ROOMING: return "IMPRIME_CONFIRMATION_ROOMING";
    case Letter::IMPRIME_CONFIRMATION_FAX: return "IMPRIME_CONFIRMATION_FAX";
    case Letter::IMPRIME_CONFIRMATION_ROOMING_FAX: return "IMPRIME_CONFIRMATION_ROOMING_FAX";
    case Letter::IMPRIME_CONFIRMATION_SIMPLE: return "IMPRIME_CONFIRMATION_SIMPLE";
  }
  return {};
}

// Only the two fax letters are excepted: a letter added to the enum runs on its own thread unless
// it is named here.
bool runsOnItsOwnThread(Letter l) {
  return l != Letter::IMPRIME_CONFIRMATION_FAX && l != Letter::IMPRIME_CONFIRMATION_ROOMING_FAX;
}

// Fax is decided first, so the simple setting has no effect on it. For the other letters, simple
// wins over principal. A telephone type prints like a letter, but only from the print button.
std::optional<Letter> letterFor(uint8_t type, bool principal, bool simple, bool fromPrintButton) {
  if (type == kFax)
    return principal ? Letter::IMPRIME_CONFIRMATION_ROOMING_FAX : Letter::IMPRIME_CONFIRMATION_FAX;
  if (type == kLetter || (type == kTelephone && fromPrintButton)) {
    if (simple) return Letter::IMPRIME_CONFIRMATION_SIMPLE;
    return principal ? Letter::IMPRIME_CONFIRMATION_ROOMING : Letter::IMPRIME_CONFIRMATION;
  }
  return std::nullopt;
}

std::string numberText(const Decimal& v) { return v.toString(); }

// Groups the digits by three from the right and pads on the left to 6 characters: 12345 gives "12
// 345", 7 gives five spaces and "7", 1234567 gives "1 234 567".
std::string resaNumberText(uint32_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out.size() < 6 ? std::string(6 - out.size(), ' ') + out : out;
}

// Differs from letterCivility only for the title "*", which becomes "Monsieur" here and nothing
// there.
std::string textCivility(std::string_view title) {
  std::string_view t = trimRight(title);
  if (t == "*") return "Monsieur";
  return letterCivility(t);
}

std::string letterCivility(std::string_view title) {
  std::string_view t = trimRight(title);
  if (t == "Mr") return "Monsieur";
  if (t == "Mme") return "Madame";
  if (t == "Melle") return "Mademoiselle";
  return {};
}

std::string replacePlaceholder(std::string_view text, std::string_view placeholder,
                               std::string_view replacement) {
  // An empty placeholder would be found at every position, even at the end of the text, and the
  // loop would never finish.
  if (placeholder.empty()) return std::string(text);
  const std::string value = std::string(trimRight(leftChars(replacement, kReplacementChars))) + " ";
  std::string out(text);
  size_t from = 0;
  for (;;) {
    size_t p = out.find(placeholder, from);
    if (p == std::string::npos) break;
    size_t after = p + placeholder.size();
    // The value's added space stands in for the character removed: "**NCLI** et" with "Dupont"
    // gives "Dupont et". Counting whole UTF-8 characters avoids leaving half of an accented letter
    // behind.
    if (after < out.size()) after += charBytes(out, after);  // the character that follows goes too
    out.replace(p, after - p, value);
    // The search resumes after the inserted value, so a value containing its own placeholder is
    // not expanded again.
    from = p + value.size();
  }
  return out;
}

// Replacements run in list order over the whole text, so a placeholder inside an inserted value is
// still expanded if its turn comes later. The cut comes last and applies to the expanded text.
std::string fillTemplate(std::string_view tmpl, const Replacements& values) {
  std::string text(tmpl);
  for (const auto& [placeholder, value] : values) text = replacePlaceholder(text, placeholder, value);
  return std::string(leftChars(text, kTextChars));
}

// Opens with a line break to separate it from the text it is appended to. A blank address field
// still produces its line.
std::string signature(const data::MagasinRecord& m) {
  std::string s = kCrLf;
  for (std::string_view line : {m.ENSEIGNE.view(), m.ADRESSE.view(), m.ADRESSE2.view(), m.VILLE.view()})
    s += trimmed(line) + kCrLf;
  s += "TEL: " + trimmed(m.TELEPHONE.view()) + kCrLf;
  s += "FAX: " + trimmed(m.TELECOPIE.view()) + kCrLf;
  s += "Siret: " + trimmed(m.SIRET.view()) + " - " + "APE: " + trimmed(m.APE.view());
  return s;
}

std::string chargeListing(data::Tables& t) {
  const auto& r = t.RESA.rec;
  auto& forfait = t.FORFAIT;
  forfait.rec.CODE_FORFAIT = r.CODE_FORFAIT;
  // Stays empty when the package is not found. Neither comparison below then matches, and the
  // quantity is the number of nights.
  std::optional<unsigned> mode;
  if (forfait.get(forfait.KeyCODE)) mode = forfait.rec.FORFAIT_PERSO;
  std::string out;
  auto& pre = t.PRESTATIONS;
  auto& ro2 = t.ROOMING2;
  const uint32_t resa = r.NUM_RESA;
  pre.rec.NUM_RESA = resa;
  if (pre.set(pre.KeyRESA)) {
    while (pre.next() && pre.rec.NUM_RESA == resa) {
      ro2.rec.NUM_RESA = pre.rec.NUM_RESA;
      ro2.rec.NUM_CHAMBRE = pre.rec.NUM_CHAMBRE;
      // The line's room is looked up among the reservation's rooming rows; a room without a row is
      // not free.
      const bool free = ro2.get(ro2.KeyNUM_RESA_CHAMBRE) && ro2.rec.GRATUITE != 0;
      const std::string desi = trimmed(pre.rec.DESI_ARTICLE.view());
      const std::string price = " au prix de " + numberText(pre.rec.MONTANT_ARTICLE.value()) + " Euros ";
      if (free) {
        out += "1 " + desi + " GRATUIT ";
      } else if (mode == 2u) {
        out += "1 " + desi + price;
      } else {
        // With 3 nights and 2 adults, mode 1 gives 6 and the remaining modes give 3. The 64-bit
        // product cannot overflow on the record's narrower counts.
        uint64_t q = mode == 1u ? uint64_t{r.NOMBRE_NUIT} * r.NB_ADULTES : uint64_t{r.NOMBRE_NUIT};
        out += count(q) + " " + desi + price;
      }
      out += kCrLf;
    }
  }
  std::string note = trimmed(r.BLOC_NOTE.view());
  if (!note.empty()) out += note + kCrLf;
  return out;
}

bool isGroupPrincipal(data::Tables& t) {
  auto& r2 = t.RESA2;
  const uint32_t resa = t.RESA.rec.NUM_RESA;
  // NUM_RESA_PRINCIPALE is 0 on reservations that have no principal, so looking up 0 would find
  // them and wrongly answer true.
  if (resa == 0) return false;
  r2.rec.NUM_RESA_PRINCIPALE = resa;
  return r2.get(r2.KeyNUM_RESA_PRINCIPALE);
}

Replacements confirmationValues(data::Tables& t, const CardFields& card) {
  const auto& r = t.RESA.rec;
  using platform::core::formatDay;
  RoomingTotals rooming = roomingTotals(t);
  // The closing asterisks keep similar names apart: "**DATE**" does not match inside "**DATEDU**".
  // The charge listing comes last, so placeholders typed in the reservation's note are not
  // expanded.
  return {
      {"**DATE**", formatDay(r.DATE_CONFIRM)},
      {"**NCLI**", trimmed(r.NOM_CLIENT.view())},
      {"**NRESA**", resaNumberText(r.NUM_RESA)},
      {"**DATEDU**", formatDay(r.DATE_DEBUT)},
      {"**DATEAU**", formatDay(r.DATE_FIN)},
      {"**NBNUIT**", count(r.NOMBRE_NUIT)},
      {"**NBCH**", count(r.NUM_CHAMBRE)},
      {"**NBAD**", count(r.NB_ADULTES + rooming.adults)},
      {"**NBENF**", count(r.NB_ENFANTS + rooming.children)},
      {"**MTA**", numberText(r.MONTANT_ARRHES.value())},
      {"**TCLI**", textCivility(card.titreClient)},
      {"**BREAK**", chargeListing(t)},
  };
}

bool PREPARE_CONFIRMATION(data::Tables& t, ConfirmationHost& host, const CardFields& card) {
  // Must precede confirmationValues, whose charge listing reads the lines generated here. The
  // callers delete them afterwards.
  GENERE_PRESTATIONS_FORFAIT(t, host);
  std::string text = fillTemplate(t.HOTEL.rec.MEMO_RESA.view(), confirmationValues(t, card));
  if (t.RESA.rec.TYPE_CONFIRMATION == kEmail) text = trimmed(text) + signature(t.MAGASIN.rec);
  // Cut again because the signature may have pushed the text past the limit.
  text = std::string(leftChars(text, kTextChars));
  t.HOTEL.rec.MEMO_RESA_RESULT = text;

  // The stored record gets this one field, written from its stored value under its lock;
  // everything else another station changed meanwhile stays as that station wrote it.
  auto& hotel2 = t.HOTEL2;
  // Remembers whether this call opened HOTEL2, so that a file already open for someone else is not
  // closed below.
  const bool opened = !hotel2.isOpen() && hotel2.open();
  bool ok = hotel2.isOpen() &&
            data::updateSettings(hotel2, [&](data::HotelRecord& stored) { stored.MEMO_RESA_RESULT = text; });
  // Taken before the close, so that the reason reported is that of the failed open or write.
  const std::string why = platform::core::errorText();
  if (opened) hotel2.close();
  if (!ok) host.warn(std::string(kSettingsNotWritten) + why);
  return ok;
}

void chooseConfirmationType(data::Tables& t, ConfirmationHost& host, const CardFields& card, uint8_t type) {
  auto& r = t.RESA.rec;
  r.TYPE_CONFIRMATION = type;
  if (!host.confirm()) {
    r.TYPE_CONFIRMATION = kNone;
    host.typeRefused();
    return;
  }
  const bool principal = isGroupPrincipal(t);
  // Date and time are set before the write, so they are stored with the type, and "**DATE**" in
  // the text shows this confirmation's date.
  r.DATE_CONFIRM = platform::core::today();
  r.HEURE_CONFIRM = platform::core::clockNow();
  if (!t.RESA.put()) {
    host.warn("La confirmation n'a pas pu être enregistrée : " + platform::core::errorText());
    return;
  }
  if (r.ETAT == 0) {
    // No deposit asked, or deposit received, moves the stay from state 0 to 1. With 50.00 asked
    // and ARRHES_RECU at 0 it stays at 0.
    if (r.MONTANT_ARRHES.value().isZero() || r.ARRHES_RECU == 1) {
      r.ETAT = 1;
      host.stateConfirmed();
    }
    if (arrivalOffered(r)) host.enableArrival();
    host.onlyType(type);
  }
  const bool prepared = PREPARE_CONFIRMATION(t, host, card);
  // Run even when the preparation failed, since the lines were generated anyway. Sending can
  // follow because the text already contains the listing.
  EFFACE_PRESTATIONS_RESA(t);
  if (prepared) sendByType(t, host, card, type, principal, false);
  // Also covers a stay already in state 1, which skipped the block above.
  if (arrivalOffered(r)) host.enableArrival();
  host.refresh();
}

// Uses the type already on the reservation and leaves its date, time and state alone. The final
// true is what lets a telephone confirmation be printed.
void printConfirmation(data::Tables& t, ConfirmationHost& host, const CardFields& card) {
  const bool principal = isGroupPrincipal(t);
  const bool prepared = PREPARE_CONFIRMATION(t, host, card);
  EFFACE_PRESTATIONS_RESA(t);
  if (prepared) sendByType(t, host, card, t.RESA.rec.TYPE_CONFIRMATION, principal, true);
}

}  // namespace reservation::confirmation
