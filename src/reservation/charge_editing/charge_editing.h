#pragma once
// The card's charge editing, one function per button of the card:
//
//   voirPrestations        the charges shown in VOIR_PRESTATIONS (controls 61 and 138), generated
//                          for the occasion before arrival and deleted again afterwards
//   modifierTarif          "Modifier tarif " (162): the selected line's amount
//   modifierFacturation    "Modifier la facturation" (111): the generated lines of a stay in
//                          house rebuilt from the rooming rows as they stand
//   ajouterArticle         "Ajouter un article " (194): a line per article picked
//   supprimerArticle       the charges list's delete (177): a line entered by hand
//   modifierDate           "Modifier date" (183): the selected line's date
//   multiplierQuantite     the multiplier (188): a line entered by hand
//   facturerUnArticle      "Facturer 1" : the selected line moved onto another stay in house
//
// Each works on the reservation in RESA's buffer and, for the line buttons, on the line of the
// charges list held in PRESTATIONS' buffer (the card takes its window's values first). The
// room rent is never deleted nor given away: a line of the billing article of the stay's room
// type stays with the stay, entered by hand or not; a generated line is not deleted, multiplied
// or given away either (its type).

#include <cstdint>
#include <set>
#include <string_view>

#include "platform/core/calendar.h"
#include "platform/core/decimal.h"
#include "reservation/card/card_state.h"

namespace data {
struct Tables;
struct ResaRecord;
}  // namespace data

namespace reservation {

using platform::core::DayNumber;

// The articles marked in the picker (their ART:CODE), kept by the workstation that picks them:
// another workstation's picks never reach its lines.
using ArticleMarks = std::set<int32_t>;
using platform::core::Decimal;

// What the charge editing asks of the card's window.
class ChargeEditingHost : public CardHost {
 public:
  // The card's values: NB_PRESTATIONS, TOTAL_RECU as its lists last counted them.
  virtual CardState& card() = 0;
  // VOIR_PRESTATIONS over the lines of the reservation `resa`.
  virtual void showCharges(uint32_t resa) = 0;
  // SELECTION_TARIF showing `shown`: the amount it leaves (closing it leaves the amount shown).
  virtual Decimal askTariff(const Decimal& shown) = 0;
  // LISTE_ARTICLES_FACTURE: true when validated, the articles to add then in `marks`; false
  // when cancelled or closed in any other way (no mark left).
  virtual bool pickArticles(ArticleMarks& marks) = 0;
  // "HARTICLE" of section "CONFIG" in "HOTEL.ini" is a number other than 0.
  virtual bool ticketsDated() = 0;
  // SELECTION_DATE showing `shown`: the date it leaves.
  virtual DayNumber askDate(DayNumber shown) = 0;
  // SELECTION_MULT: the multiplier typed, 0 for none.
  virtual uint32_t askMultiplier() = 0;
  // SELECTION_RESA: a principal stay in house, 0 when cancelled.
  virtual uint32_t chooseStay() = 0;
};

// A button's end: refused (a beep or a silent refusal), done, or a write that failed (the host
// was told, nothing changed).
enum class EditEnd : uint8_t { Refused, Done, NotWritten };

inline constexpr std::string_view kLineNotWritten =
    "La ligne de prestation n'a pas pu être enregistrée : elle est restée telle qu'elle était.";
inline constexpr std::string_view kArticlesNotWritten =
    "Les articles n'ont pas pu être ajoutés : aucune ligne n'a été enregistrée.";

void voirPrestations(data::Tables& t, ChargeEditingHost& host);
// TOTAL_PRESTA of VOIR_PRESTATIONS: the sum of the amounts of the reservation's lines (read
// through PRESTATIONS2).
Decimal chargesTotal(data::Tables& t, uint32_t resa);

EditEnd modifierTarif(data::Tables& t, ChargeEditingHost& host);
void modifierFacturation(data::Tables& t, ChargeEditingHost& host);

EditEnd ajouterArticle(data::Tables& t, ChargeEditingHost& host);
// The lines of the articles in `marks` (ARTICLES' file order), each from an empty record: the
// reservation's client, room and number, today, blank type, quantity 1, the article's base price
// (no season, no client tariff), the ticket date today when `dated` and the current time. One
// change of the charge-line file: false, with nothing added, when it could not be written.
bool addMarkedArticles(data::Tables& t, const ArticleMarks& marks, bool dated, int* added = nullptr);

EditEnd supprimerArticle(data::Tables& t, ChargeEditingHost& host);
EditEnd modifierDate(data::Tables& t, ChargeEditingHost& host);
EditEnd multiplierQuantite(data::Tables& t, ChargeEditingHost& host);
EditEnd facturerUnArticle(data::Tables& t, ChargeEditingHost& host);

// The children of DETAIL_ENFANTS: free, age band 1, age band 2.
struct ChildrenBands {
  uint8_t free = 0, band1 = 0, band2 = 0;
};
// Shares the children of the reservation out into the bands: RES:NB_ENF_GRATUIT, NB_ENF_AGE1,
// NB_ENF_AGE2, and RES:NB_ENFANTS their sum (capped at 255).
void applyChildren(data::ResaRecord& res, const ChildrenBands& bands);

}  // namespace reservation
