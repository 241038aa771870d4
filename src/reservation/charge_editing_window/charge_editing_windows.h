#pragma once
// The windows of the card's charge editing, over the tables the card holds open:
//
//   VOIR_PRESTATIONS        "Détail des prestations..." of GLOBAL_NUM_RESA, with its total
//   SELECTION_TARIF         an amount in GLOBAL_TARIF (one button; closing keeps the amount)
//   LISTE_ARTICLES_FACTURE  "Liste des articles...": articles marked by a double click (kept by
//                           this workstation, never in the shared articles file), validated or
//                           cancelled; answers true when validated, GLOBAL_CODE_ART the
//                           highlighted article; cancelled and closed any other way: no mark
//                           left and GLOBAL_CODE_ART 0
//   DETAIL_ENFANTS          "Détail des enfants...": the children of the three bands

#include "dialogs/context.h"
#include "reservation/charge_editing/charge_editing.h"

namespace data {
struct Tables;
}

namespace reservation {

void VOIR_PRESTATIONS(hotel::Context& ctx, data::Tables& t);
void SELECTION_TARIF(hotel::Context& ctx);
bool LISTE_ARTICLES_FACTURE(hotel::Context& ctx, data::Tables& t, ArticleMarks& marks);
// The bands shown from `bands` with their ages from the settings record in HOTEL's buffer; the
// bands typed when validated, `bands` when closed otherwise.
ChildrenBands DETAIL_ENFANTS(hotel::Context& ctx, data::Tables& t, ChildrenBands bands);

// The charge editing's dialogs as the card's window answers them; the card's window adds what
// is its own (its values, its messages, its refresh, SELECTION_RESA).
class ChargeEditingDialogs : public ChargeEditingHost {
 public:
  ChargeEditingDialogs(hotel::Context& ctx, data::Tables& t) : ctx_(ctx), t_(t) {}
  void showCharges(uint32_t resa) override;          // GLOBAL_NUM_RESA, VOIR_PRESTATIONS
  Decimal askTariff(const Decimal& shown) override;  // GLOBAL_TARIF, SELECTION_TARIF
  bool pickArticles(ArticleMarks& marks) override;   // LISTE_ARTICLES_FACTURE
  bool ticketsDated() override;                      // HARTICLE of the settings file
  DayNumber askDate(DayNumber shown) override;       // GLOBAL_DATE, SELECTION_DATE
  uint32_t askMultiplier() override;                 // SELECTION_MULT, GLOBAL_MULT

 protected:
  hotel::Context& ctx_;
  data::Tables& t_;
};

// Defines the four under their names (DETAIL_ENFANTS over the bands of the reservation in
// RESA's buffer, which it shares out).
void defineChargeEditingWindows(hotel::Context& ctx, data::Tables& t);

}  // namespace reservation
