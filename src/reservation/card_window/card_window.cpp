/*
 * Runs the reservation card window: it lays out the controls on five tabs, binds them to the table
 * buffers and to one shared card state, and passes what the user does to the booking rules.
 * Opening loads or creates the reservation in RESA's buffer, and the title, controls and lists are
 * then derived from that buffer. An accepted control goes through a check on the stored
 * reservation, the standard handling, then a switch that calls a rule and shows the result. The
 * rules ask their questions back through host interfaces, answered by the card or its nested
 * classes. Window values must be pulled into the buffers before a refresh redraws from them.
 */
#include "reservation/card_window/card_window.h"

#include <string>
#include <utility>
#include <vector>

#include "data/opened_tables.h"
#include "data/table_managers.h"
#include "data/tables.h"
#include "dialogs/dialogs.h"
#include "dialogs/mail_sender.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"
#include "platform/ui/toolbar.h"
#include "reservation/arrival/arrival.h"
#include "reservation/billing/payments.h"
#include "reservation/billing_window/invoice_report.h"
#include "reservation/card/card_rules.h"
#include "reservation/card/overbooking.h"
#include "reservation/card/stay_details.h"
#include "reservation/card/stay_totals.h"
#include "reservation/card/stored_record.h"
#include "reservation/card/validation.h"
#include "reservation/card_clients/card_clients.h"
#include "reservation/card_window/desk_dialogs.h"
#include "reservation/card_window/totalling_list.h"
#include "reservation/charge_editing/charge_editing.h"
#include "reservation/charge_editing_window/charge_editing_windows.h"
#include "reservation/confirmation/confirmation.h"
#include "reservation/confirmation_window/confirmation_windows.h"
#include "reservation/departure/departure.h"
#include "reservation/departure/prints.h"
#include "reservation/deposits/deposits.h"
#include "reservation/group/group.h"
#include "reservation/group_window/group_windows.h"
#include "reservation/pricing/charges.h"
#include "reservation/room_change/room_change.h"
#include "reservation/room_change_window/room_change_window.h"

namespace reservation::card_window {

using namespace platform::ui;
namespace rules = reservation::card;

namespace {

// Control numbers of the card.
namespace c {
// Constants without a value count on from the one above, so inserting one renumbers the rest of
// its block. The blocks leave gaps: the first tab runs from 50 to 89, the rooming controls start
// at 120 and the billing block ends at 194. A block gives the number range, not the tab:
// kChangeBilling is numbered with billing but placed on the group tab, and kShowCharges sits on
// the first tab.
enum : int {
  kChoix = 1,  // radios 2..6
  kSheet = 10,
  kTab1 = 11,
  kTab2 = 12,
  kTab5 = 13,
  kTab3 = 14,
  kTab4 = 15,
  kArrival = 20,
  kPrincipal = 21,
  // The radios have no constants of their own. The code reaches them as 23 plus the RES:ETAT
  // value, for example 23 + 2 = 25 for " Occupée", so 23 to 27 must stay free and in state order.
  kState = 22 /* radios 23..27 */,
  kStepBack = 28,
  kValidate = 29,
  kToolbar = 30,
  // First tab.
  kDateResa = 50,
  kHeureResa,
  kInitiales,
  kDateDebut,
  kArrivalCalendar,
  kHeureAr,
  kNuits,
  kDateFin,
  kDepartureCalendar,
  kAdultes,
  kEnfants,
  kChildren,
  kSuppl,
  kTypeChambre,
  kChambre,
  kTarifSpecial,
  kVeille,
  kLits,
  kLitsSep,
  kLitsRap,
  kNumClient,
  kTitre,
  kTypeClient,
  kForfait,
  kClearPackage,
  kPays,
  kNom,
  kPrenom,
  kTel,
  kFax,
  kNumClientFact,
  kTitreFact,
  kNomFact,
  kArrhes,
  kLimiteArrhes,
  kCarte,
  kNote,
  kChooseClient,
  kChooseBillingClient,
  kDepositReceived,
  // Second tab.
  kRooming = 120,
  kInsert,
  kChange,
  kDelete,
  kAssign,
  kUnassign,
  kGroupPackage,
  kGroupCountry,
  kSameClients = 130,
  kCreateRooms,
  kLeaveGroup,
  kBillSupplements,
  kFreeRoom,
  kNoTax,
  // Information tab.
  kNote2 = 140,
  // Confirmation tab.
  kOption = 150,
  kEmail,
  // Counts to 152, and its four radios are reached as this number plus 1 to 4, which gives 153 to
  // 156. That is why the next constant restarts at 157. A constant inserted between kOption and
  // this one would push the last radio onto kDateConfirm.
  kTypeConfirmation /* radios 153..156 */,
  kDateConfirm = 157,
  kTourOperator,
  kPrintConfirmation,
  kHeureConfirm,
  // Billing tab.
  kCharges = 170,
  kPayments,
  kPaymentDelete,
  kTotalDu,
  kTotalRecu,
  kSolde,
  kSoldeBase,
  kSoldeExtra,
  kDeparture,
  kInvoicePrint,
  kChangeBilling,
  kAddArticle,
  kTransfer,
  kSwap,
  kModify,
  kNewPayment,
  kSituation,
  kBillTo,
  kModifyTariff,
  kDeleteLine,
  kLineDate,
  kMultiply,
  kBillOneLine,
  kShowCharges,
  kShowChargesConfirmation,
};
}  // namespace c

// The request value with which the card is called for viewing. It is tested once, in init, where
// it takes the update buttons away from the rooming and payment lists.
constexpr uint8_t kViewRequest = 6;
// Told to the user when an accepted control is dropped because the stored reservation no longer
// matches the one the card read.
constexpr std::string_view kActionNotTaken = "Votre dernière action n'a pas été prise en compte.";
// Indexed by the RES:ETAT value, 0 to 4, like the captions below, so both arrays must keep the
// same order. The bytes run blue, green, red: 0x8080FF is a light red for " Réservée", just as
// 0x00FFFF is the yellow of the fields opened by "Modifier".
constexpr Color kStateColours[5] = {0x8080FF, 0xFF8080, 0xB7C596, 0x8CC6FF, 0xC0C0C0};
constexpr const char* kStateCaptions[5] = {" Réservée", " Confirmée", " Occupée", " Facturée", " Annulée"};
// The tab of each ?CHOIX value.
int tabOf(int choice) {
  // The values are those the ?CHOIX radios post, which do not follow their order on screen: from
  // left to right they post 1, 2, 5, 3, 4. The third radio therefore gives 5, the information tab.
  // A value outside 2 to 5 falls back to the first tab.
  switch (choice) {
    case 2: return c::kTab2;
    case 3: return c::kTab3;
    case 4: return c::kTab4;
    case 5: return c::kTab5;
    default: return c::kTab1;
  }
}

// The bound field's name also becomes the control's name. This lets a rule speak of a control by
// its field, as markMissing does with a missing field's name, without knowing the control numbers.
Control field(int n, Rect r, const char* use, const char* picture, int tab) {
  return entry(n, r, use, picture).withName(use).withParent(tab);
}
// The prompts take literal numbers from 200 up, above the last constant of the enum (194), so they
// cannot clash with a control the code handles.
Control prompt(int n, Rect r, const char* caption, int tab) { return text(n, r, caption).withParent(tab); }

// Builds a fresh description and touches no table. The disabled marks set here are a starting
// state: once the reservation is loaded, applyControls sets access for the controls that
// cardControls lists, and individual handlers open or close others.
WindowDesc cardWindow() {
  WindowDesc d;
  d.caption = "RESERVATION";
  d.background = "Fond1.bmp";
  d.rect = {0, 0, 560, 380};
  auto& v = d.controls;
  v = {
      option(c::kChoix, {4, 4, 420, 18}, "", "CHOIX").withName("?CHOIX"),
      radio(2, c::kChoix, {8, 8, 70, 10}, "Réservation", "1")
          .withName("?CHOIX:1")
          .withTip("Détail de la réservation"),
      radio(3, c::kChoix, {80, 8, 60, 10}, "Groupe", "2")
          .withName("?CHOIX:2")
          .withTip("Détail du groupe (rooming)"),
      radio(4, c::kChoix, {142, 8, 20, 10}, "", "5")
          .withName("?CHOIX:3")
          .withTip("Informations sur la réservation"),
      radio(5, c::kChoix, {164, 8, 80, 10}, "Confirmation", "3")
          .withName("?CHOIX:4")
          .withTip("Confirmer une réservation"),
      radio(6, c::kChoix, {246, 8, 80, 10}, "Facturation", "4")
          .withName("?CHOIX:5")
          .withTip("Détail de la facturation et départ"),
      sheet(c::kSheet, {4, 24, 552, 318}).asHeaderless().withName("?SHEET"),
      tab(c::kTab1, c::kSheet, "Réservation").withName("?TAB1").withIcon("Fond0.bmp"),
      tab(c::kTab2, c::kSheet, "Groupe").withName("?TAB2"),
      tab(c::kTab5, c::kSheet, "Informations").withName("?TAB5"),
      tab(c::kTab3, c::kSheet, "Confirmation").withName("?TAB3"),
      tab(c::kTab4, c::kSheet, "Facturation").withName("?TAB4"),
      button(c::kArrival, {430, 346, 60, 14}, "Arrivée")
          .withName("?BUTTON13:4")
          .withTip("Arrivée du client")
          .asDisabled(),
      button(c::kPrincipal, {4, 346, 70, 14}, "R.Principale")
          .withName("?BUTTON10")
          .withTip("Retour vers la réservation principale ")
          .asDisabled(),
      option(c::kState, {80, 337, 300, 25}, " SITUATION", "RES:ETAT")
          .withName("?RES:ETAT")
          .withTip("Etats de la chambre"),
  };
  // Radio 23 + s posts the state number s, and each stands 58 units right of the previous one: s =
  // 2 gives control 25 at x = 84 + 116 = 200. Only state 0 starts enabled; applyControls replaces
  // this from the state choices of the loaded reservation.
  for (int s = 0; s < 5; ++s) {
    Control r = radio(23 + s, c::kState, {84 + 58 * s, 348, 56, 10}, kStateCaptions[s], std::to_string(s))
                    .withName("?RES:ETAT:" + std::to_string(s))
                    .withColors(kDefaultColor, kStateColours[s]);
    if (s != 0) r.asDisabled();
    v.push_back(r);
  }
  v.push_back(button(c::kStepBack, {494, 346, 28, 14}, {})
                  .withName("?BUTTON1:2")
                  .withTip("Retour à l'etat précédent de la réservation")
                  .withIcon("CROSS.ICO"));
  v.push_back(button(c::kValidate, {524, 346, 32, 14}, {})
                  .withName("?BUTTON1")
                  .withTip("Validation et fermeture")
                  .withIcon("V.ICO"));

  const int t1 = c::kTab1;
  // These controls name the first tab as parent, the two bed radios through their option. The
  // order of this vector is the order in which they are appended to the window.
  const std::vector<Control> first = {
      prompt(200, {10, 32, 60, 10}, "Réservée le", t1),
      field(c::kDateResa, {72, 30, 50, 12}, "RES:DATE_RESA", "d6", t1).asReadOnly(),
      field(c::kHeureResa, {124, 30, 30, 12}, "RES:HEURE_RESA", "t1", t1).asReadOnly(),
      field(c::kInitiales, {160, 30, 24, 12}, "RES:INITIALES", "s3", t1)
          .withTip("Initiales du réceptioniste"),
      prompt(201, {10, 48, 60, 10}, "Arrivée", t1),
      field(c::kDateDebut, {72, 46, 50, 12}, "RES:DATE_DEBUT", "d6", t1),
      button(c::kArrivalCalendar, {124, 45, 14, 14}, {})
          .withName("?DATEBUTTON")
          .withIcon("Calendrier.ico")
          .withParent(t1),
      field(c::kHeureAr, {140, 46, 30, 12}, "RES:HEURE_AR", "t1", t1),
      prompt(202, {176, 48, 30, 10}, "Nuits", t1),
      field(c::kNuits, {208, 46, 30, 12}, "RES:NOMBRE_NUIT", "n4", t1),
      prompt(203, {244, 48, 40, 10}, "Départ", t1),
      field(c::kDateFin, {286, 46, 50, 12}, "RES:DATE_FIN", "d6", t1),
      button(c::kDepartureCalendar, {338, 45, 14, 14}, {})
          .withName("?DATEBUTTON:2")
          .withIcon("Calendrier.ico")
          .withParent(t1),
      prompt(204, {10, 64, 60, 10}, "Adultes", t1),
      field(c::kAdultes, {72, 62, 24, 12}, "RES:NB_ADULTES", "n3", t1),
      prompt(205, {100, 64, 40, 10}, "Enfants", t1),
      field(c::kEnfants, {142, 62, 24, 12}, "RES:NB_ENFANTS", "n3", t1),
      button(c::kChildren, {168, 61, 14, 14}, {}).withName("?BUTTON37").withIcon("EDIT.ICO").withParent(t1),
      prompt(206, {186, 64, 40, 10}, "Lits sup.", t1),
      field(c::kSuppl, {228, 62, 24, 12}, "RES:NB_SUPPL", "n3", t1),
      prompt(207, {10, 80, 60, 10}, "Type", t1),
      dropCombo(c::kTypeChambre, {72, 78, 50, 12}, "RES:TYPE_CHAMBRE", "s5")
          .withName("RES:TYPE_CHAMBRE")
          .withParent(t1),
      prompt(208, {128, 80, 40, 10}, "Chambre", t1),
      field(c::kChambre, {170, 78, 36, 12}, "RES:NUM_CHAMBRE", "n6", t1),
      prompt(209, {212, 80, 60, 10}, "Tarif spécial", t1),
      field(c::kTarifSpecial, {274, 78, 50, 12}, "RES:TARIF_SPECIAL", "n-10.2", t1),
      prompt(210, {326, 80, 40, 10}, "par/jour", t1),
      check(c::kVeille, {370, 78, 120, 12}, "Départ la veille", "RES:DEPART_LA_VEILLE")
          .withName("RES:DEPART_LA_VEILLE")
          .withTip("Cocher pour pouvoir facturer la veille la réservation")
          .withParent(t1),
      option(c::kLits, {370, 92, 120, 14}, "", "RES:LIT_SEP_RAP").withName("RES:LIT_SEP_RAP").withParent(t1),
      radio(c::kLitsSep, c::kLits, {372, 94, 50, 10}, " Sep.", "0"),  // on the tab through their option
      radio(c::kLitsRap, c::kLits, {424, 94, 50, 10}, " Rap.", "1"),
      prompt(211, {10, 100, 60, 10}, "Client", t1),
      field(c::kNumClient, {72, 98, 40, 12}, "RES:NUM_CLIENT", "n7", t1),
      button(c::kChooseClient, {114, 97, 90, 14}, " Choix client principal")
          .withName(rules::ctl::ChooseClient)
          .withTip("Client présent dans la chambre ")
          .withParent(t1),
      dropList(c::kTitre, {72, 114, 40, 12}, "TITRE_CLIENT").withName("TITRE_CLIENT").withParent(t1),
      field(c::kNom, {114, 114, 140, 12}, "RES:NOM_CLIENT", "s40", t1),
      field(c::kPrenom, {256, 114, 110, 12}, "PRENOM_CLIENT", "s40", t1),
      prompt(212, {10, 132, 60, 10}, "Type client", t1),
      dropList(c::kTypeClient, {72, 130, 50, 12}, "TYPE_DE_CLIENT").withName("TYPE_DE_CLIENT").withParent(t1),
      prompt(213, {128, 132, 40, 10}, "Forfait", t1),
      dropList(c::kForfait, {170, 130, 50, 12}, "RES:CODE_FORFAIT")
          .withName("RES:CODE_FORFAIT")
          .withParent(t1),
      button(c::kClearPackage, {222, 129, 14, 14}, {})
          .withName(rules::ctl::ClearPackage)
          .withIcon("DELETE.ICO")
          .withParent(t1),
      prompt(214, {240, 132, 30, 10}, "Pays", t1),
      dropList(c::kPays, {272, 130, 50, 12}, "PAYS_CLIENT").withName("PAYS_CLIENT").withParent(t1),
      prompt(215, {10, 148, 60, 10}, "Tél. / Fax", t1),
      field(c::kTel, {72, 146, 90, 12}, "TEL_CLIENT", "s20", t1),
      field(c::kFax, {164, 146, 90, 12}, "FAX_CLIENT", "s20", t1),
      prompt(216, {10, 166, 60, 10}, "Facturation", t1),
      field(c::kNumClientFact, {72, 164, 40, 12}, "RES:NUM_CLIENT_FACT", "n7", t1),
      button(c::kChooseBillingClient, {114, 163, 90, 14}, "Choix client facturation")
          .withName(rules::ctl::ChooseBillingClient)
          .withTip("Client facturé")
          .withParent(t1),
      dropCombo(c::kTitreFact, {206, 164, 40, 12}, "TITRE_CLIENT_FACT", "s5")
          .withName("TITRE_CLIENT_FACT")
          .withParent(t1),
      field(c::kNomFact, {248, 164, 140, 12}, "RES:NOM_CLIENT_FACT", "s40", t1),
      prompt(217, {10, 184, 60, 10}, "Arrhes", t1),
      field(c::kArrhes, {72, 182, 50, 12}, "RES:MONTANT_ARRHES", "n-10.2", t1),
      field(c::kLimiteArrhes, {124, 182, 50, 12}, "RES:DATE_LIMITE_ARRHES", "d6", t1),
      field(c::kCarte, {176, 182, 110, 12}, "RES:NUM_CARTE_BLEUE", "s25", t1).asLastFourOnly(),
      button(c::kDepositReceived, {290, 181, 56, 14}, " Arrhes R.")
          .withName("?BUTTON31")
          .withParent(t1)
          .withTip("Réception des arrhes du client")
          .withIcon("Chequ08d.ico"),
      textBox(c::kNote, {10, 200, 536, 130}, "RES:BLOC_NOTE").withName("RES:BLOC_NOTE").withParent(t1),
      button(c::kShowCharges, {530, 28, 16, 14}, {})
          .withName("?BUTTON34")
          .withIcon("Block.ico")
          .withParent(t1),
  };
  v.insert(v.end(), first.begin(), first.end());

  const int t2 = c::kTab2;
  // Holds more than the group tab: the information tab's note box and the whole confirmation tab
  // are here too. The note box shows the same RES:BLOC_NOTE as the first tab but is named
  // "RES:BLOC_NOTE:2", so that a lookup by name still tells the two apart. Entry 222 likewise
  // repeats the client's name; it has no constant and no case in the handler.
  const std::vector<Control> second = {
      list(c::kRooming, {10, 30, 536, 252}).withName("?LIST:2").withParent(t2),
      button(c::kSameClients, {10, 286, 80, 14}, "Créer des clients id.")
          .withName("?BUTTON33")
          .withParent(t2),
      button(c::kCreateRooms, {94, 286, 76, 14}, "Créer des chambres").withName("?BUTTON33:2").withParent(t2),
      button(c::kLeaveGroup, {174, 286, 70, 14}, "Sortir du groupe").withName("?BUTTON39").withParent(t2),
      button(c::kBillSupplements, {248, 286, 66, 14}, "Facturer suppl.")
          .withName("?BUTTON32")
          .withParent(t2)
          .withTip("Permet d'ouvrir la fiche du client de groupe pour facturer les suppléménts"),
      button(c::kFreeRoom, {318, 286, 70, 14}, "Chambre gratuite").withName("?BUTTON9:4").withParent(t2),
      button(c::kNoTax, {392, 286, 84, 14}, "Sans taxe de séjour").withName("?BUTTON9:3").withParent(t2),
      button(c::kInsert, {10, 306, 16, 14}, {})
          .withName("?INSERT")
          .withIcon("INSERT.ICO")
          .withTip("Ajouter")
          .withParent(t2),
      button(c::kChange, {28, 306, 16, 14}, {})
          .withName("?CHANGE")
          .withIcon("EDIT.ICO")
          .withTip("Modifier")
          .withParent(t2),
      button(c::kDelete, {46, 306, 16, 14}, {})
          .withName("?DELETE")
          .withIcon("DELETE.ICO")
          .withTip("Supprimer")
          .withParent(t2),
      button(c::kChangeBilling, {66, 306, 98, 14}, "Modifier la facturation")
          .withName("?GFACMODIF")
          .withParent(t2),
      button(c::kAssign, {180, 306, 50, 14}, "Affecter")
          .withName(rules::ctl::Assign)
          .withParent(t2)
          .withTip("Affecter une chambre à un ou plusieurs clients du groupe"),
      button(c::kUnassign, {232, 306, 80, 14}, "Annuler Affectation")
          .withName(rules::ctl::Unassign)
          .withParent(t2),
      dropCombo(c::kGroupPackage, {330, 306, 50, 12}, "FOR:CODE_FORFAIT", "s5")
          .withName("FOR:CODE_FORFAIT")
          .withParent(t2),
      dropCombo(c::kGroupCountry, {390, 306, 60, 12}, "RES:CODE_PAYS_GROUPE", "s5")
          .withName("RES:CODE_PAYS_GROUPE")
          .withParent(t2),
      textBox(c::kNote2, {10, 30, 536, 290}, "RES:BLOC_NOTE")
          .withName("RES:BLOC_NOTE:2")
          .withParent(c::kTab5),
      prompt(220, {10, 32, 80, 10}, "Option jusqu'au", c::kTab3),
      field(c::kOption, {92, 30, 50, 12}, "RES:DATE_OPTION", "d6", c::kTab3),
      prompt(221, {10, 48, 80, 10}, "Nom", c::kTab3),
      entry(222, {92, 46, 140, 12}, "RES:NOM_CLIENT", "s40").withParent(c::kTab3),
      prompt(223, {10, 64, 80, 10}, "E-mail", c::kTab3),
      field(c::kEmail, {92, 62, 220, 12}, "EMAIL", "s255", c::kTab3),
      prompt(224, {10, 80, 80, 10}, "Code T.O.", c::kTab3),
      field(c::kTourOperator, {92, 78, 140, 12}, "RES:CODE_SEJOUR_TO", "s40", c::kTab3),
      option(c::kTypeConfirmation, {10, 96, 170, 20}, {}, "RES:TYPE_CONFIRMATION")
          .withName("RES:TYPE_CONFIRMATION")
          .withParent(c::kTab3),
      field(c::kDateConfirm, {92, 120, 50, 12}, "RES:DATE_CONFIRM", "d6", c::kTab3).asReadOnly(),
      field(c::kHeureConfirm, {144, 120, 30, 12}, "RES:HEURE_CONFIRM", "t1", c::kTab3).asReadOnly(),
      button(c::kPrintConfirmation, {10, 140, 110, 14}, "Imprimer la confirmation")
          .withName("?IMPRIMER_CONFIRMATION")
          .withIcon("PRINTER2.ICO")
          .withParent(c::kTab3),
      button(c::kShowChargesConfirmation, {124, 140, 100, 14}, "Voir la réservation")
          .withName("?BUTTON38")
          .withIcon("Block.ico")
          .withParent(c::kTab3),
  };
  v.insert(v.end(), second.begin(), second.end());
  // Telephone, fax, e-mail, letter: the values 1 to 4 of RES:TYPE_CONFIRMATION.
  const char* typeIcons[4] = {"PHONEYEL.ICO", "FAX1.ICO", "email.ICO", "LETTRE.ICO"};
  const char* typeTips[4] = {"Téléphone", "Fax", "E-mail", "Courrier"};
  // Radio i gets number 153 + i and posts i + 1, so the third one is control 155 and stores 3,
  // e-mail. applyControls and onlyType compute the same numbers when they hide some of them.
  for (int i = 0; i < 4; ++i)
    v.push_back(radio(c::kTypeConfirmation + 1 + i, c::kTypeConfirmation, {14 + 40 * i, 100, 36, 14}, {},
                      std::to_string(i + 1))
                    .withName("?RES:TYPE_CONFIRMATION:" + std::to_string(i + 1))
                    .withIcon(typeIcons[i])
                    .withTip(typeTips[i]));

  const int t4 = c::kTab4;
  // The totals and balances are read-only because they are computed, from the lists' totals, at
  // each refresh. Printing the invoice, "Transfert", "Permuter" and "Modifier" start disabled and
  // become usable when the state of the stay or a departure rule opens them.
  const std::vector<Control> fourth = {
      list(c::kCharges, {10, 30, 536, 170}).withName("?LIST").withParent(t4),
      list(c::kPayments, {10, 206, 300, 90}).withName("?LIST:3").withParent(t4),
      button(c::kPaymentDelete, {10, 300, 16, 14}, {})
          .withName("?DELETE:3")
          .withParent(t4)
          .withTip("Supprimer un règlement")
          .withIcon("ANTREGL.ICO"),
      prompt(230, {320, 208, 60, 10}, "Total dû", t4),
      entry(c::kTotalDu, {390, 206, 60, 12}, "TOTAL_DU", "n-12.2")
          .withName("TOTAL_DU")
          .withParent(t4)
          .asReadOnly(),
      prompt(231, {320, 222, 60, 10}, "Total reçu", t4),
      entry(c::kTotalRecu, {390, 220, 60, 12}, "TOTAL_RECU", "n-12.2")
          .withName("TOTAL_RECU")
          .withParent(t4)
          .asReadOnly(),
      prompt(232, {320, 236, 60, 10}, "Solde", t4),
      entry(c::kSolde, {390, 234, 60, 12}, "SOLDE", "n-12.2").withName("SOLDE").withParent(t4).asReadOnly(),
      entry(c::kSoldeBase, {456, 234, 44, 12}, "SOLDE_BASE", "n-12.2")
          .withName("SOLDE_BASE")
          .withParent(t4)
          .asReadOnly(),
      entry(c::kSoldeExtra, {502, 234, 44, 12}, "SOLDE_EXTRA", "n-12.2")
          .withName("SOLDE_EXTRA")
          .withParent(t4)
          .asReadOnly(),
      button(c::kNewPayment, {28, 300, 16, 14}, {})
          .withName("?BUTTON14:2")
          .withParent(t4)
          .withTip("Créer un nouveau règlement")
          .withIcon("Quill.ico"),
      button(c::kDeparture, {320, 254, 16, 14}, {})
          .withName("?BUTTON14")
          .withParent(t4)
          .withTip("Départ du client et facturation")
          .withIcon("DEPART.ICO"),
      button(c::kInvoicePrint, {338, 254, 16, 14}, {})
          .withName("?BUTTON14:4")
          .withParent(t4)
          .asDisabled()
          .withTip("Impression de la facture")
          .withIcon("PRINTER2.ICO"),
      button(c::kSituation, {320, 290, 16, 14}, {})
          .withName("?BUTTON14:3")
          .withParent(t4)
          .withTip("Impression de la situation du client à ce jour")
          .withIcon("FLASH_CLI.ICO"),
      button(c::kBillTo, {384, 290, 60, 14}, "Facturer à")
          .withName("?BUTTON19")
          .withParent(t4)
          .withTip("Facturer la réservation à un tiers")
          .withIcon("FLDROI.ICO"),
      // The buttons of the line selected in the charges list.
      button(c::kBillOneLine, {448, 290, 56, 14}, "Facturer 1")
          .withName("?FACTURER_1")
          .withParent(t4)
          .withTip("Facturer 1 article à un tiers")
          .withIcon("FLDROI.ICO"),
      button(c::kLineDate, {320, 326, 64, 14}, "Modifier date")
          .withName("?BUTTON29:2")
          .withParent(t4)
          .withTip("Modifier la date de l'article sélectionné")
          .withIcon("FLDROI.ICO"),
      button(c::kModifyTariff, {320, 308, 64, 14}, "Modifier tarif ")
          .withName("?MODIFIER_TARIF")
          .withParent(t4)
          .withIcon("EURO.ICO"),
      button(c::kDeleteLine, {384, 308, 16, 14}, {})
          .withName("?DELETE:4")
          .withParent(t4)
          .withTip("Supprimer un article")
          .withIcon("MOINS.ICO"),
      button(c::kMultiply, {402, 308, 16, 14}, {})
          .withName("?BUTTON14:5")
          .withParent(t4)
          .withTip("Multiplier la quantité de l'article sélectionné")
          .withIcon("MULT.ICO"),
      button(c::kAddArticle, {320, 272, 16, 14}, {})
          .withName("?BUTTON11")
          .withParent(t4)
          .withTip("Ajouter un article ")
          .withIcon("ARTICLES.ICO"),
      button(c::kTransfer, {404, 272, 44, 14}, "Transfert").withName("?BUTTON13").withParent(t4).asDisabled(),
      button(c::kSwap, {452, 272, 44, 14}, "Permuter")
          .withName(rules::ctl::Swap)
          .withParent(t4)
          .withTip("Permutation d'une réservation avec une autre")
          .asDisabled(),
      button(c::kModify, {500, 272, 46, 14}, "Modifier")
          .withName(rules::ctl::Modify)
          .withParent(t4)
          .withTip("Modification des informations de la réservation (jaune uniquement)")
          .asDisabled(),
  };
  v.insert(v.end(), fourth.begin(), fourth.end());
  return d;
}

// Both the window's procedure and the host that the stay, departure and room change rules call
// back, which is why it passes itself to them. Rules wanting another host interface get one of the
// nested classes instead, and these forward to this same object. One Card serves one call: its
// constructor binds names and lists, init opens the tables, the open event loads the reservation,
// and kill closes the tables.
class Card : public hotel::Procedure, public room_change::RoomChangeHost {
 public:
  // A null pointer in `rules` selects the card's own rule or printer; a given one is kept by
  // reference and must outlive the card. Members are constructed in the order of their declaration
  // at the end of the class, not in the order written here, so moving a declaration can break a
  // member that is built from another.
  Card(hotel::Context& c, data::Tables& t, data::TableManagers* managers, CardRules rules)
      : Procedure(c, "FICHE_RESA", cardWindow()),
        t_(t),
        managers_(managers),
        overbooking_(rules.overbooking ? *rules.overbooking : defaultOverbooking_),
        group_(rules.group ? *rules.group : defaultGroup_),
        clients_(rules.clients ? *rules.clients : defaultClients_),
        printer_(rules.printer ? *rules.printer : defaultPrinter_),
        ownConfirmation_{c, t, managers, {}},
        confirmation_(*this, rules.confirmation ? *rules.confirmation : ownConfirmation_, mail_),
        editing_(*this, c, t),
        groupButtons_(*this),
        clientAnswers_(*this),
        defaultClients_(clientAnswers_),
        depositAnswers_(*this),
        chargeRows_(t.PRESTATIONS),
        roomingRows_(t.ROOMING),
        paymentRows_(t.PRE_REGL),
        typeRows_(t.TYPE_CHAMBRE),
        packageRows_(t.FORFAIT),
        countryRows_(t.PAYS),
        titleRows_(t.TITRE),
        clientTypeRows_(t.TYPE_CLIENT),
        offerRows_(t.CHFORFAIT),
        charges_(*this, c::kCharges, chargeRows_, t.PRESTATIONS.rec, state_, *this),
        rooming_(*this, c::kRooming, roomingRows_, t.ROOMING.rec, state_, *this),
        payments_(*this, c::kPayments, paymentRows_, t.PRE_REGL.rec, state_, *this),
        roomTypes_(*this, c::kTypeChambre, typeRows_),
        groupPackages_(*this, c::kGroupPackage, packageRows_),
        groupCountries_(*this, c::kGroupCountry, countryRows_),
        billingTitles_(*this, c::kTitreFact, titleRows_),
        offers_(*this, c::kForfait, offerRows_),
        countries_(*this, c::kPays, countryRows_),
        clientTypes_(*this, c::kTypeClient, clientTypeRows_),
        titles_(*this, c::kTitre, titleRows_),
        toolbar_(*this, c::kToolbar, {430, 4, 126, 16}, 31) {
    // The prefixes are those used in the controls' field names and in the filter of the package
    // offers: "RES:DATE_FIN" on a control is found through the binding of RES to RESA's record. A
    // field shown from a further table needs its record bound here, and a field of the card state
    // needs its bindLocal.
    auto& names = window().names();
    names.bindRecord("RES", t.RESA.rec);
    names.bindRecord("PRE", t.PRESTATIONS.rec);
    names.bindRecord("ROO", t.ROOMING.rec);
    names.bindRecord("PRG", t.PRE_REGL.rec);
    names.bindRecord("TCH", t.TYPE_CHAMBRE.rec);
    names.bindRecord("FOR", t.FORFAIT.rec);
    names.bindRecord("PAY", t.PAYS.rec);
    names.bindRecord("TIT", t.TITRE.rec);
    names.bindRecord("TCL", t.TYPE_CLIENT.rec);
    names.bindRecord("CHF", t.CHFORFAIT.rec);
    bindLocal("TITRE_CLIENT", state_.TITRE_CLIENT);
    bindLocal("TITRE_CLIENT_FACT", state_.TITRE_CLIENT_FACT);
    bindLocal("TYPE_DE_CLIENT", state_.TYPE_DE_CLIENT);
    bindLocal("PAYS_CLIENT", state_.PAYS_CLIENT);
    bindLocal("PRENOM_CLIENT", state_.PRENOM_CLIENT);
    bindLocal("TEL_CLIENT", state_.TEL_CLIENT);
    bindLocal("FAX_CLIENT", state_.FAX_CLIENT);
    bindLocal("EMAIL", state_.EMAIL);
    bindLocal("CHOIX", state_.CHOIX);
    bindLocal("TOTAL_DU", state_.TOTAL_DU);
    bindLocal("TOTAL_RECU", state_.TOTAL_RECU);
    bindLocal("SOLDE", state_.SOLDE);
    bindLocal("SOLDE_BASE", state_.SOLDE_BASE);
    bindLocal("SOLDE_EXTRA", state_.SOLDE_EXTRA);
    setUpLists();
  }

  // ---- CardHost
  void warn(std::string_view text) override {
    // A warning is a message preceded by a beep; message() shows the same box silently. The
    // qualified name picks the procedure's own beep rather than this class's override of the
    // host's.
    Procedure::beep();
    ctx.message(std::string(text));
  }
  void refresh() override { forcedRefresh(); }
  StayBalances balances() override { return balancesOf(state_); }
  // An empty list is left alone, as it has no last row to select. With 7 lines the row selected is
  // 6, since rows count from 0.
  void scrollChargesToEnd() override {
    if (charges_.count() > 0) charges_.select(charges_.count() - 1);
  }
  void beep() override { Procedure::beep(); }
  void message(std::string_view text) override { ctx.message(std::string(text)); }
  bool confirm() override { return ask("CONFIRMER"); }
  bool confirmManagerPassword() override { return ask("CONFIRMER_PASSE_MANAGER"); }
  void markMissing(std::string_view field) override {
    // The lookup gives the control's number from its name. Zero, when there is no such control,
    // marks nothing.
    if (const int n = control(field)) markRequired(n);
  }
  void showTab(int choice) override {
    // Moves the choice, the sheet and the radios together, so the radios do not stay on the tab
    // just left. It does not go through chooseTab: showing tab 3 or 4 this way runs neither the
    // confirmation's checks nor the package recalculation.
    state_.CHOIX = static_cast<uint8_t>(choice);
    window().selectTab(tabOf(choice));
    display(c::kChoix);
  }
  void close() override { Procedure::close(); }

  // ---- DepartureHost
  CardState& card() override { return state_; }
  bool askSameBillingClient() override {
    // The answer is the position of the button, counted from 1: "CONTINUER" gives true and another
    // answer gives false.
    return ctx.message("ATTENTION CLIENT DE FACTURATION IDENTIQUE !", "Question...", MessageIcon::Question,
                       {"CONTINUER", "ANNULER"}) == 1;
  }
  bool askEarlyDeparture() override {
    return ctx.message("DEPART ANTICIPE ?", "Question...", MessageIcon::Question, {"OUI", "NON"}) == 1;
  }
  void showSupplementsToBill() override {
    ctx.message("FACTURER LES SUPPLEMENTS !", "Question...", MessageIcon::Exclamation);
  }
  void enableBilling(bool on) override {
    // The departure button and the invoice print are opened and closed together, in both
    // directions.
    at(c::kDeparture).disabled = !on;
    at(c::kInvoicePrint).disabled = !on;
  }
  // 23 + 2 is the " Occupée" radio.
  void disableInHouseState() override { at(23 + 2).disabled = true; }
  bool choosePart(bool previous) override { return choosePaymentPart(ctx, previous); }
  PaymentChoice selectPayment(bool extras, const Decimal& preset) override {
    // The amount asked is the balance of the lines shown: the last ones (the tourist tax the
    // departure has just added) brought into view first.
    scrollChargesToEnd();
    return card_window::selectPayment(ctx, extras, preset);
  }
  uint32_t chooseStayToBillTo() override { return chooseStay(); }
  // ---- RoomChangeHost
  uint32_t chooseRoom(platform::core::DayNumber first, platform::core::DayNumber departure) override {
    return room_change::chooseRoom(ctx, first, departure);
  }
  uint32_t choosePartner(uint32_t own) override { return room_change::choosePartner(ctx, own); }
  uint32_t chooseStay() {
    // Without a stay selection window defined, the answer is 0, the same as when nothing is
    // chosen.
    if (!ctx.defined("SELECTION_RESA")) return 0;
    g.GLOBAL_RESA_PERMUTATION = t_.RESA.rec.NUM_RESA;  // the card's own stay is not offered
    // Cleared before the call, so that a window left without a choice answers 0 and not the stay
    // chosen the time before.
    g.GLOBAL_RESA_CHOISIE = 0;
    ctx.call("SELECTION_RESA");
    return g.GLOBAL_RESA_CHOISIE;
  }
  billing::PrintOutcome printInvoice(const billing::InvoiceSheet& sheet,
                                     const billing::InvoiceForm& form) override {
    return printDeskInvoice(ctx, sheet, form, printer_);
  }

  // ---- The procedure
  Level init() override {
    // The tables are opened before the standard start and closed after the standard end, in kill,
    // so the base procedure has them available throughout its own work.
    openTables();
    // A card called for viewing offers no update of its lists.
    if (request() == kViewRequest) {
      // The constructor has already given these lists their buttons; zeros take them away, so that
      // viewing offers neither insert, change nor delete. The charges list has no such buttons to
      // remove.
      rooming_.setButtons(0, 0, 0);
      payments_.setButtons(0, 0, 0);
    }
    return Procedure::init();
  }
  void kill() override {
    Procedure::kill();
    closeTables();
  }

  // Serves two events around the standard handling. A close request is looked at before it, while
  // RESA's buffer and the tables are still there for the removal; the opening is done after it,
  // once the window has had its own open event. Other events just pass through.
  Level onWindowEvent(const Event& e) override {
    // A new card left by its close box or Esc before anything was typed leaves no reservation.
    if (e.kind == EventKind::CloseRequest && created_ && !typed_) rules::dropUntypedReservation(t_);
    const Level l = Procedure::onWindowEvent(e);
    if (e.kind != EventKind::OpenWindow) return l;
    // Leaves the reservation in RESA's buffer and its clients in the card state. The title, the
    // controls, the room and the lists below are all taken from there, so this has to come first.
    const rules::Opening opened = rules::openCard(t_, g, state_, *this, group_);
    created_ = opened.creation.added;
    // The reservation asked for is gone: the card closes without setting a title or controls from
    // a buffer that holds nothing to show.
    if (!opened.found) {
      Procedure::close();
      return l;
    }
    // Number 0 asked for a creation. If none was added, the user is told the reason the rule gave.
    if (g.GLOBAL_NUM_RESA == 0 && !opened.creation.added) ctx.message(opened.creation.error);
    window().caption = rules::cardTitle(t_);
    applyControls(rules::ControlPass::Opening);
    // From here on this holds the room the stay's lines carry, so that a room typed later can be
    // compared with the one it replaces.
    roomShown_ = t_.RESA.rec.NUM_CHAMBRE;
    showTab(1);
    forcedRefresh();
    // Done after the refresh, which fills the package list the cursor is to land on.
    if (opened.creation.focusPackage) select(c::kForfait);
    return l;
  }

  Level onAccepted(const Event& e) override {
    // What the user does on a stay another workstation changed since the card read it starts
    // from the stay as stored; the rules' changes ask again inside their own change.
    if (!rules::storedUnchanged(t_)) {
      // The action is dropped before the standard handling, so no list update and no rule runs on
      // the outdated copy. The stored reservation is read and shown with the message, then the
      // card's title, controls and lists follow it.
      rules::showStoredReservation(t_, *this, kActionNotTaken);
      shownAsStored();
      return Level::Stop;
    }
    // Switching tabs does not count as typing: a new card merely looked through and then closed
    // still drops its reservation. Another accepted control counts, even if its rule then refuses.
    if (e.control != c::kChoix) typed_ = true;
    // Asked before the standard handling because that is where the payment list carries out its
    // delete; the switch in handle has no case for this button. A refused password stops the
    // event, so the payment stays.
    if (e.control == c::kPaymentDelete && !confirmManagerPassword()) return Level::Stop;
    const Level l = Procedure::onAccepted(e);
    if (l != Level::Continue) return l;
    // The fields are shown again whatever the handler answered, since a rule may have changed
    // buffers before it stopped. A Stop from the handler takes precedence over the standard
    // answer.
    const Level handled = handle(e.control);
    display();
    return handled == Level::Continue ? l : handled;
  }

  // The card's handler of an accepted control, after the standard handling: Stop when it
  // consumed the event.
  Level handle(int control) {
    // Most cases have the same shape: take the window's values when the action depends on them,
    // call the rule, then refresh or set the controls by its outcome. Rules answering a bool go
    // through consumed, where true means that the event ends here.
    auto& res = t_.RESA.rec;
    switch (control) {
      case c::kChoix: return chooseTab();
      case c::kNuits: return consumed(rules::nightsAccepted(t_, *this));
      case c::kDateDebut: return consumed(rules::arrivalAccepted(t_, *this));
      case c::kArrivalCalendar:
        // Brings in what is on the window first: the calendar then works on the date shown, and
        // other entries not yet accepted are not lost when the fields are displayed again. The
        // date chosen goes through the same rule as a typed one.
        pullFields();
        dialogs::CALENDAR(ctx, res.DATE_DEBUT);
        display(c::kDateDebut);
        return consumed(rules::arrivalAccepted(t_, *this));
      case c::kDateFin:
        // Tested before departureAccepted, so that a refused date does not reach the rule that
        // works out the stay from it. The calendar's case below makes the same test after its own
        // choice.
        if (room_change::departureBeforeTodayRefused(t_, *this)) {
          display();
          return Level::Stop;
        }
        return consumed(rules::departureAccepted(t_, *this));
      case c::kDepartureCalendar:
        pullFields();
        dialogs::CALENDAR(ctx, res.DATE_FIN);
        display(c::kDateFin);
        if (room_change::departureBeforeTodayRefused(t_, *this)) {
          display();
          return Level::Stop;
        }
        return consumed(rules::departureAccepted(t_, *this));
      case c::kAdultes:
        // Here true means that the number was not accepted: the field is marked and the event
        // stops on it.
        if (rules::adultsAccepted(t_, *this)) {
          markRequired(c::kAdultes);
          return Level::Stop;
        }
        break;
      case c::kEnfants: rules::childrenAccepted(res); break;
      case c::kChildren:
        // The children's detail shows the stay's bands; closed without its button they stay.
        pullFields();
        applyChildren(res, DETAIL_ENFANTS(ctx, t_, {res.NB_ENF_GRATUIT, res.NB_ENF_AGE1, res.NB_ENF_AGE2}));
        break;
      case c::kAssign: grouped(group::affecter(t_, groupButtons_)); break;
      case c::kUnassign: grouped(group::annulerAffectation(t_, groupButtons_)); break;
      case c::kSameClients: grouped(group::creerClientsIdentiques(t_, groupButtons_)); break;
      case c::kCreateRooms: grouped(group::creerChambres(t_, groupButtons_)); break;
      case c::kLeaveGroup: grouped(group::sortirDuGroupe(t_, groupButtons_)); break;
      case c::kBillSupplements: grouped(group::facturerSupplements(t_, groupButtons_)); break;
      case c::kFreeRoom: grouped(group::chambreGratuite(t_, groupButtons_)); break;
      case c::kNoTax: grouped(group::sansTaxeDeSejour(t_, groupButtons_)); break;
      case c::kTypeChambre:
        rules::roomTypeAccepted(t_, *this);
        // The title is built from the reservation, so it is made again once the room type has been
        // accepted.
        window().caption = rules::cardTitle(t_);
        break;
      case c::kChambre:
        // Gets the room the lines still carry along with the new one in RESA's buffer. roomShown_
        // moves on only when the lines followed: with lines on room 12, a failed change to 14
        // leaves it at 12, and typing 15 next moves them from 12, not from 14.
        if (!rules::roomAccepted(t_, roomShown_))
          message("Les lignes de la chambre n'ont pas pu suivre : " + platform::core::errorText());
        else roomShown_ = res.NUM_CHAMBRE;
        forcedRefresh();
        break;
      case c::kTypeClient:
        // When the rule answers true, the cursor goes to the package list. The controls are set
        // again in both cases, because the type accepted may have changed the reservation they are
        // derived from.
        if (rules::clientTypeAccepted(t_, state_, *this, clients_)) select(c::kForfait);
        applyControls(rules::ControlPass::Opening);
        break;
      case c::kForfait:
        rules::packageAccepted(t_, state_, *this, clients_);
        // A reservation takes its price from a package or from the special price, not both.
        // Clearing the package opens the entry again through packageChanged, unless the
        // reservation is a group member.
        at(c::kTarifSpecial).disabled = true;
        break;
      case c::kClearPackage: clearPackage(t_, clientAnswers_); break;
      case c::kTitre:
      case c::kPays:
      case c::kNom:
      case c::kPrenom:
      case c::kTel:
      // Goes through clients_, so a client rule given by the caller replaces the card's own for
      // these six fields. The two choice buttons below call the client routines directly with the
      // card's host.
      case c::kFax: clients_.MAJ_CLIENT_RESA(t_, state_); break;
      case c::kChooseClient:
        pullFields();
        // The client list runs first, as the argument; its answer 0 leaves the reservation as it
        // is. The pull before it matters because the routine refreshes the card before it fills in
        // the client chosen.
        choosePrincipalClient(t_, clientAnswers_, chooseClient());
        break;
      case c::kChooseBillingClient:
        pullFields();
        chooseBillingClient(t_, clientAnswers_, chooseClient());
        break;
      case c::kNomFact:
        // A typed name no longer stands for the client record picked before, so the rule sets the
        // billing client's number to 0. Only the number needs showing again.
        billingNameTyped(t_);
        display(c::kNumClientFact);
        break;
      case c::kArrhes:
        montantArrhesAccepte(t_);
        display(c::kLimiteArrhes);
        break;
      case c::kNote:
      case c::kNote2: rules::notesAccepted(t_, *this); break;
      case c::kCarte: at(c::kCarte).background = cardNumberColour(res.NUM_CARTE_BLEUE.view()); break;
      case c::kDepositReceived:
        pullFields();
        // On a reservation changed elsewhere a refresh is not enough: the client copies, the title
        // and the controls have to follow the stored record too.
        if (arrhesRecues(t_, depositAnswers_) == DepositEnd::ChangedElsewhere) shownAsStored();
        else forcedRefresh();
        break;
      case c::kTypeConfirmation:
        confirmation::chooseConfirmationType(t_, confirmation_, confirmationFields(), res.TYPE_CONFIRMATION);
        // Asked again from the tables after the confirmation step, so that the flag matches the
        // group as it now stands.
        state_.GROUPE_A_MEMBRES = rules::groupHasMembers(t_, res.NUM_RESA);
        break;
      case c::kPrintConfirmation:
        confirmation::printConfirmation(t_, confirmation_, confirmationFields());
        break;
      case c::kValidate:
        // The validation works on RESA's buffer and the card state, so an entry not yet accepted
        // has to be taken in before it, or it would be neither checked nor written.
        pullFields();
        // The rule reports its other outcomes through the host, by messages, marked fields or
        // closing the card. The switch has to act only when the card must be set up again from a
        // stored record.
        if (rules::VALIDATION(t_, g, state_, *this, overbooking_, group_).outcome ==
            rules::Validation::ChangedElsewhere)
          shownAsStored();
        break;
      case c::kStepBack: stepBack(); break;
      case c::kDeparture: billed(DEPART(t_, *this)); break;
      case c::kBillTo: billed(FACTURER_A(t_, *this)); break;
      case c::kSituation: printed(IMPRIME_SITUATION(t_, *this)); break;
      case c::kInvoicePrint: printed(REIMPRIME_FACTURE(t_, *this)); break;
      case c::kNewPayment: newPayment(); break;
      case c::kAddArticle: edited(ajouterArticle(t_, editing_)); break;
      case c::kModifyTariff: edited(modifierTarif(t_, editing_)); break;
      case c::kDeleteLine: edited(supprimerArticle(t_, editing_)); break;
      case c::kLineDate: edited(modifierDate(t_, editing_)); break;
      case c::kMultiply: edited(multiplierQuantite(t_, editing_)); break;
      case c::kBillOneLine: edited(facturerUnArticle(t_, editing_)); break;
      case c::kChangeBilling:
        modifierFacturation(t_, editing_);
        forcedRefresh();
        break;
      case c::kShowCharges:
      case c::kShowChargesConfirmation:
        voirPrestations(t_, editing_);
        // Before the arrival the lines shown are gone again: so are their totals.
        forcedRefresh();
        // No case exists for the payment delete button: the list has done its work in the standard
        // handling by then, and the default leaves it alone.
        break;
      case c::kArrival: return arrive();
      case c::kTransfer: changeRoom(); break;
      case c::kSwap: swapRooms(); break;
      case c::kModify: unlockForModify(); break;
      case c::kPrincipal: backToPrincipal(); break;
      default: break;
    }
    return Level::Continue;
  }

  // FICHE_RESA.RunUpdateProcedure: the rooming line's form (1) and the payment's (2).
  void updateForm(int form) override {
    if (form == 1) ctx.call("Update_rooming");
    if (form == 2) ctx.call("Update_pre_regl");
  }

 private:
  // ---- Lists
  class Charges : public TotallingList<ChargeTotals, data::PrestationsRecord> {
   public:
    Charges(ProcedureWindow& o, int n, RowSource& r, const data::PrestationsRecord& rec, CardState& s,
            Card& card)
        : TotallingList(o, n, r, rec, s), card_(card) {}

   protected:
    void decorate(Row& row) override {
      // Cell 5 is the "Extra" column set up in setUpLists. Icon numbers count from 1 in the list's
      // icon table and 0 shows none; the digit underneath is written white on white so that only
      // the tick is seen.
      row.cells[5].icon = rec_.EXTRA == 1 ? 1 : 0;
      whiteOnWhite(row.cells[5]);
    }
    Level onKey(const Event& e) override {
      // A double click on a line switches its extra mark. The list must hold rows and have a
      // current one, since the line is found by that row's position. A refusal by the rule gives a
      // beep, and the event goes on to the list's standard handling either way.
      if (e.kind == EventKind::Accepted && e.key == key::MouseDouble && count() > 0 && data().current()) {
        if (rules::toggleExtra(card_.t_, data().current()->position, platform::core::today()))
          card_.forcedRefresh();
        else card_.beep();
      }
      return BrowseList::onKey(e);
    }

   private:
    Card& card_;
  };
  class Rooming : public TotallingList<RoomingTotals, data::RoomingRecord> {
   public:
    Rooming(ProcedureWindow& o, int n, RowSource& r, const data::RoomingRecord& rec, CardState& s, Card& card)
        : TotallingList(o, n, r, rec, s), card_(card) {}

   protected:
    void decorate(Row& row) override {
      // The icons are numbered from 1 in the order given in setUpLists: 3 is "~selyes.ico" for a
      // supplement, 1 is "~Annul.ico" for a room without tax, 2 is "~Famille1.ico" for a free
      // room. Reordering that table changes what these columns show.
      row.cells[0].icon = rec_.SUPPLEMENT == 1 ? 3 : 0;
      row.cells[1].icon = rec_.SANS_TAXE == 1 ? 1 : 0;
      row.cells[2].icon = rec_.GRATUITE == 1 ? 2 : 0;
      whiteOnWhite(row.cells[0]);
    }
    void afterUpdateForm(uint8_t, uint8_t) override {
      // Runs after a change of a rooming line, on the line's package and room type still in
      // ROOMING's buffer. The refresh comes second because it reads the list again and may leave
      // another line in that buffer.
      rules::seasonForPackage(card_.t_, card_.state_, rec_.CODE_FORFAIT, rec_.TYPE_CHAMBRE);
      card_.forcedRefresh();
    }

   private:
    Card& card_;
  };
  class Payments : public TotallingList<PaymentTotals, data::PreReglRecord> {
   public:
    Payments(ProcedureWindow& o, int n, RowSource& r, const data::PreReglRecord& rec, CardState& s,
             Card& card)
        : TotallingList(o, n, r, rec, s), card_(card) {}

   protected:
    void decorate(Row& row) override {
      // The extra flag of a payment is kept in the row but shown neither as an icon nor as a
      // digit.
      row.cells[3].icon = 0;
      whiteOnWhite(row.cells[3]);
    }
    void afterUpdateForm(uint8_t request, uint8_t) override {
      // Request 3 is the delete, the one update whose button this list has.
      if (request == 3) card_.paymentDeleted();
    }

   private:
    Card& card_;
  };

  // After a payment was deleted: the totals drawn again; the deposit is no longer received once
  // the stay holds no payment.
  void paymentDeleted() {
    auto& res = t_.RESA.rec;
    // The refresh has to come before the tests below, since it is what brings TOTAL_RECU up to
    // date. The pull comes before the refresh so that entries still on the window survive it.
    pullFields();
    forcedRefresh();
    // Without a deposit amount there is no received mark to withdraw.
    if (res.MONTANT_ARRHES.isZero()) return;
    // For a deposit of 50 paid by a single payment, deleting that payment brings the total to 0
    // and the mark is cleared and written. If another payment of 30 remains, the total is 30 and
    // the mark stays.
    if (state_.TOTAL_RECU.isZero() && res.ARRHES_RECU != 0) {
      res.ARRHES_RECU = 0;
      if (!t_.RESA.put())
        message("Les arrhes n'ont pas pu être marquées comme non reçues : " + platform::core::errorText());
    }
  }

  // Column numbers count from 0 in the order of the addColumn calls. The decorate methods, the
  // locators, the centring and the cell editors refer to columns by these numbers, so a column
  // inserted in the middle means correcting them all.
  void setUpLists() {
    auto& pre = t_.PRESTATIONS.rec;
    auto& res = t_.RESA.rec;
    charges_.addOrder(t_.PRESTATIONS.key("KeyRESA"));
    // The range compares with the number in RESA's buffer, not with a fixed value. When the card
    // moves to another reservation, such as a swap's partner or the group's principal, the next
    // refresh lists that one's rows without new set-up.
    charges_.setRange(Var::of(pre.NUM_RESA), Var::of(res.NUM_RESA));
    charges_.addColumn("Chambre", Var::of(pre.NUM_CHAMBRE), "n6");
    charges_.addColumn("Date", Var::of(pre.DATE), "d6", 44);
    charges_.addColumn("Article", Var::of(pre.DESI_ARTICLE), {}, 160);
    charges_.addColumn("Qté", Var::of(pre.QT_ARTICLE), "n5");
    charges_.setCentred(3);
    charges_.addColumn("Total TTC", Var::of(pre.MONTANT_ARTICLE), "n-12.2");
    charges_.addColumn("Extra", Var::of(pre.EXTRA), "n1", 20);
    // The reservation's number is carried in the row, not shown: the locator's column.
    charges_.addColumn({}, Var::of(pre.NUM_RESA), "n10", 0);
    charges_.setLocator(6);
    charges_.data().icons = {"~selyes.ico"};

    auto& roo = t_.ROOMING.rec;
    rooming_.addOrder(t_.ROOMING.key("KeyNUM_RESA"), {Var::of(roo.NOM_CLIENT)});
    rooming_.setRange(Var::of(roo.NUM_RESA), Var::of(res.NUM_RESA));
    rooming_.addColumn("Sp", Var::of(roo.SUPPLEMENT), "n1", 14);
    rooming_.addColumn("St", Var::of(roo.SANS_TAXE), "n1", 14);
    rooming_.addColumn("Gr", Var::of(roo.GRATUITE), "n1", 14);
    rooming_.addColumn("Client", Var::of(roo.NOM_CLIENT), {}, 140);
    rooming_.addColumn("Ad.", Var::of(roo.NB_ADULTE), "n3", 24);
    rooming_.addColumn("Enf.", Var::of(roo.NB_ENFANT), "n3", 24);
    rooming_.addColumn("N° Ch.", Var::of(roo.NUM_CHAMBRE), "n6");
    rooming_.addColumn("Type", Var::of(roo.TYPE_CHAMBRE));
    rooming_.addColumn("Forfait", Var::of(roo.CODE_FORFAIT));
    rooming_.addColumn("Tarif", Var::of(roo.TARIF), "n-12.2");
    // The reservation's number is carried in the row, not shown: the locator's column.
    rooming_.addColumn({}, Var::of(roo.NUM_RESA), "n10", 0);
    rooming_.data().icons = {"~Annul.ico", "~Famille1.ico", "~selyes.ico"};
    rooming_.setLocator(10);
    rooming_.setEditInPlace();
    // These columns cannot be typed in the row: the three marks and the room have their own
    // buttons with their own rules (free room, no tax, supplements, assignment), and column 10 is
    // the hidden reservation number. Client, persons and rate keep the standard editor.
    for (int col : {0, 1, 2, 6, 10}) rooming_.setCellEditor(col, nullptr);
    // Type and package are chosen in the row from drop lists, whose entries are copied from the
    // card's own room type and package lists at each refresh.
    rooming_.setCellEditor(7, &roomingTypeCell_);
    rooming_.setCellEditor(8, &roomingPackageCell_);
    rooming_.setButtons(c::kInsert, c::kChange, c::kDelete);

    auto& prg = t_.PRE_REGL.rec;
    payments_.addOrder(t_.PRE_REGL.key("KeyNUM_RESA"));
    payments_.setRange(Var::of(prg.NUM_RESA), Var::of(res.NUM_RESA));
    payments_.addColumn("Date", Var::of(prg.DATE), "d6", 44);
    payments_.addColumn("Règlement", Var::of(prg.DESI_REG), {}, 120);
    payments_.addColumn("Montant", Var::of(prg.MONTANT_RECU), "n-12.2");
    payments_.addColumn("Extra", Var::of(prg.EXTRA), "n1", 20);
    payments_.addColumn({}, Var::of(prg.NUM_RESA), "n10", 0);
    payments_.setLocator(4);
    // Deleting is the only update made from this list. A payment is added by the button that calls
    // newPayment, which asks for the part and the amount.
    payments_.setButtons(0, 0, c::kPaymentDelete);
    payments_.setForm(2);

    // Sets up a drop list with one shown column and the field whose value it copies to the
    // control. A list may add columns afterwards, as the group's countries do with the country's
    // name.
    auto drop = [](BrowseList& l, int key, Var shown, Var copied) {
      l.addOrder(key);
      l.addColumn({}, shown);
      l.setValueField(copied);
    };
    drop(roomTypes_, t_.TYPE_CHAMBRE.key("KeyCODE_TCH"), Var::of(t_.TYPE_CHAMBRE.rec.CODE),
         Var::of(t_.TYPE_CHAMBRE.rec.CODE));
    drop(groupPackages_, t_.FORFAIT.key("KeyCODE"), Var::of(t_.FORFAIT.rec.CODE_FORFAIT),
         Var::of(t_.FORFAIT.rec.CODE_FORFAIT));
    drop(groupCountries_, t_.PAYS.key("KeyCODE_PAYS"), Var::of(t_.PAYS.rec.CODE), Var::of(t_.PAYS.rec.CODE));
    groupCountries_.addColumn({}, Var::of(t_.PAYS.rec.LIBELLE), {}, 80);
    drop(billingTitles_, -1, Var::of(t_.TITRE.rec.TITRE), Var::of(t_.TITRE.rec.TITRE));
    drop(offers_, t_.CHFORFAIT.key("KeyResa"), Var::of(t_.CHFORFAIT.rec.CODE_FORFAIT),
         Var::of(t_.CHFORFAIT.rec.CODE_FORFAIT));
    // Limits the offer to the packages held for the reservation in RESA's buffer. The names are
    // resolved through the CHF and RES bindings made in the constructor.
    offers_.setFilter("CHF:NUM_RESA = RES:NUM_RESA");
    drop(countries_, t_.PAYS.key("KeyCODE_PAYS"), Var::of(t_.PAYS.rec.CODE), Var::of(t_.PAYS.rec.CODE));
    drop(clientTypes_, t_.TYPE_CLIENT.key("KeyCODE_TCL"), Var::of(t_.TYPE_CLIENT.rec.CODE),
         Var::of(t_.TYPE_CLIENT.rec.CODE));
    drop(titles_, -1, Var::of(t_.TITRE.rec.TITRE), Var::of(t_.TITRE.rec.TITRE));
    toolbar_.addTarget(charges_);
    toolbar_.addTarget(rooming_);
    toolbar_.addTarget(payments_);
    window().alertKeys = {key::Insert, key::Delete, key::Enter | key::Ctrl};
  }

  // FICHE_RESA.Refresh: the lists read again with their totals, the balances, every field shown.
  void forcedRefresh() {
    // The order matters: reading the lists gathers their totals into the card state, the balances
    // are computed from those totals, and display then shows them. Because display writes the
    // buffers over the window, an entry not yet accepted is lost here unless pullFields ran
    // before.
    refreshLists(true);
    // Copied after the lists were read, as the cells take the entries those lists hold at that
    // moment.
    roomingTypeCell_.setEntries(roomTypes_.data());
    roomingPackageCell_.setEntries(groupPackages_.data());
    storeBalances(state_);
    display();
  }
  // FICHE_RESA.PullFields: the window's values into the buffers, then the balances.
  void pullFields() {
    takeFields();
    storeBalances(state_);
  }
  confirmation::CardFields confirmationFields() const {
    return {std::string(state_.EMAIL.view()), std::string(state_.TITRE_CLIENT.view())};
  }
  static Level consumed(bool c) { return c ? Level::Stop : Level::Continue; }
  bool ask(const char* dialog) { return askDialog(ctx, dialog); }

  void applyControls(rules::ControlPass pass) {
    const rules::CardControls controls = rules::cardControls(t_.RESA.rec, pass);
    // Sets both flags of each control listed, so it overrides an earlier enabling or disabling
    // done by hand. A read-only control stays enabled, and full access clears both flags. A name
    // not on the window is passed over. Callers that want a listed control otherwise must set it
    // after this call.
    for (const rules::ControlAccess& a : controls.controls) {
      Control* ctl = window().find(a.control);
      if (!ctl) continue;
      ctl->disabled = a.access == rules::Access::Disabled;
      ctl->readOnly = a.access == rules::Access::ReadOnly;
    }
    // The state choices map to radios 23 to 27 and the confirmation types to 153 to 156. A state
    // that cannot be chosen stays visible but disabled, while a confirmation type that is not
    // offered is hidden.
    for (int s = 0; s < 5; ++s) at(23 + s).disabled = !controls.stateChoices[s];
    for (int i = 0; i < 4; ++i) at(c::kTypeConfirmation + 1 + i).hidden = !controls.confirmationTypes[i];
    ++window().revision;
  }

  Level chooseTab() {
    switch (state_.CHOIX) {
      case 3: {
        window().selectTab(c::kTab3);
        // The tab is shown before the rule is asked, and the rule may send the user back. A
        // missing name returns to the first tab with the name field marked; a rental period
        // refused returns there with a warning and stops the event.
        const rules::TabChoice choice = rules::chooseConfirmationTab(t_, state_);
        if (choice.answer == rules::TabAnswer::BackNameMissing) {
          showTab(1);
          markRequired(c::kNom);
        } else if (choice.answer == rules::TabAnswer::BackRentalPeriod) {
          warn(choice.message);
          showTab(1);
          return Level::Stop;
        }
        break;
      }
      case 4:
        // The package is worked out again before the billing tab appears, so that its lines match
        // the reservation as it now stands.
        RECALCUL_FORFAIT(t_, *this);
        window().selectTab(c::kTab4);
        break;
      default: window().selectTab(tabOf(state_.CHOIX)); break;
    }
    return Level::Continue;
  }

  // "Arrivée": the arrival rules' checks, the question, the stay in house with its charges in one
  // change, the room's calls, the controls of a stay in house.
  Level arrive() {
    pullFields();
    // The checks cover the reservation and three client fields that exist only in the card state,
    // and compare with today's date. They come before the confirmation, so the user is not asked
    // about an arrival that would be turned down.
    const arrival::ArrivalVerdict verdict = arrival::checkArrival(t_.RESA.rec,
                                                                  {std::string(state_.TITRE_CLIENT.view()),
                                                                   std::string(state_.TYPE_DE_CLIENT.view()),
                                                                   std::string(state_.PAYS_CLIENT.view())},
                                                                  platform::core::today());
    switch (verdict.check) {
      case arrival::ArrivalCheck::MissingField: markMissing(verdict.field); return Level::Stop;
      case arrival::ArrivalCheck::TooEarly: warn(arrival::kTooEarly); return Level::Stop;
      case arrival::ArrivalCheck::DepositNotReceived: beep(); return Level::Stop;
      case arrival::ArrivalCheck::Ok: break;
    }
    if (!confirm()) return Level::Stop;
    if (!arrival::ARRIVEE(t_, *this)) {
      // The error code tells the two failures apart: a record changed by another workstation is
      // read again and shown as stored, another error is told in words. It is read right after the
      // failed write, before a further table access could replace it. In neither case is the card
      // switched to its in-house controls.
      if (platform::core::errorCode() == platform::core::Err::RecordChanged) {
        rules::showStoredReservation(t_, *this);
        shownAsStored();
      } else {
        message("L'arrivée n'a pas pu être enregistrée : " + platform::core::errorText());
      }
      return Level::Stop;
    }
    // Comes before the two disablings below, because it sets the access of the controls it lists
    // and could undo them. The telephone import runs here since it belongs to a stay already
    // written as in house.
    applyControls(rules::ControlPass::InHouse);
    at(c::kRooming).disabled = true;
    arrival::IMPORT_TELEPHONE(t_);
    at(c::kArrival).disabled = true;
    forcedRefresh();
    return Level::Continue;
  }

  // "Transfert": the stay in its new room, or its follow-up in house in the new room while the
  // first part waits, billed, for its payments and its print on its own card.
  void changeRoom() {
    pullFields();
    const room_change::RoomChangeEnd end = room_change::TRANSFERT_EN_COURS_SEJOUR(t_, *this);
    // After one of these two ends RESA's buffer holds a stay in the new room, and the title,
    // controls and known room follow it. With another end the stay has not moved and the refresh
    // alone is enough.
    if (end == room_change::RoomChangeEnd::InPlace || end == room_change::RoomChangeEnd::Split) {
      window().caption = rules::cardTitle(t_, rules::TitleRoom::Number);
      applyControls(rules::ControlPass::InHouse);
      at(c::kRooming).disabled = true;
      at(c::kArrival).disabled = true;
      roomShown_ = t_.RESA.rec.NUM_CHAMBRE;
    }
    forcedRefresh();
  }
  // "Permuter": the card shows the partner, now in the card's former room.
  void swapRooms() {
    pullFields();
    // The card has changed only if the swap was made; otherwise it stays as it is, with no refresh
    // and no message.
    if (room_change::PERMUTER(t_, *this) != room_change::SwapEnd::Swapped) return;
    window().caption = rules::cardTitle(t_, rules::TitleRoom::Number);
    applyControls(rules::ControlPass::AfterStep);
    roomShown_ = t_.RESA.rec.NUM_CHAMBRE;
    // RESA's buffer now holds the partner, but the card state still has the former guest's title,
    // first name and telephone. They are loaded before the refresh that shows them.
    rules::loadClients(t_, state_);
    forcedRefresh();
    beep();
    message(room_change::kSwapDone);
  }
  // "Modifier": the persons and the departure editable, in yellow.
  void unlockForModify() {
    pullFields();
    if (!room_change::modifyAllowed(t_, *this)) return;
    for (int n : {c::kAdultes, c::kEnfants, c::kDateFin}) {
      // Both flags are cleared because applyControls may have closed a field by either one. The
      // button of the departure calendar is opened along with its field, so that the date can also
      // be picked.
      at(n).readOnly = false;
      at(n).disabled = false;
      at(n).background = 0x00FFFF;
    }
    at(c::kDepartureCalendar).disabled = false;
    ++window().revision;
  }

  // After a departure or a bill-to: the controls of the stay's new state, the lists and totals.
  void billed(DepartureEnd end) {
    if (end == DepartureEnd::ChangedElsewhere) return shownAsStored();
    // The controls change only when the stay was really billed. After another end the state is the
    // same as before and a refresh is enough.
    if (end == DepartureEnd::Billed) applyControls(rules::ControlPass::AfterStep);
    forcedRefresh();
  }
  void printed(DepartureEnd end) {
    // A print does not move the stay to another state, so the controls are left alone.
    if (end == DepartureEnd::ChangedElsewhere) return shownAsStored();
    forcedRefresh();
  }
  // After a change of the charge lines: the lists and totals as they now stand.
  void edited(EditEnd) { forcedRefresh(); }
  void grouped(group::GroupEnd) { forcedRefresh(); }

  // LISTE_CLIENTS: the client picked, 0 for none.
  uint32_t chooseClient() {
    // Cleared first, because the window leaves its answer in this global: without the reset,
    // closing the list with no choice would return the client picked the time before.
    g.GLOBAL_NUM_CLI = 0;
    ctx.call("LISTE_CLIENTS");
    return g.GLOBAL_NUM_CLI;
  }

  // The hand-over of an assignment window, in the globals as well.
  void handOver(const group::HandOver& h) {
    // GLOBAL_NUM_RESA receives the principal's number from the hand-over, which need not be the
    // reservation the card is showing.
    g.GLOBAL_NUM_RESA = h.principal;
    g.GLOBAL_NUM_CLI = h.client;
    g.GLOBAL_NOM_CLIENT = h.name;
    g.GLOBAL_ETAT_RESA = h.state;
    g.GLOBAL_CODE_FORFAIT = h.package;
    g.GLOBAL_SEJOUR_DEBUT = h.first;
    g.GLOBAL_SEJOUR_FIN = h.last;
  }
  // "Facturer suppl.": the member in RESA's buffer shown on its charges, with the way back.
  void showMemberForSupplements() {
    // Marks that the member was reached for its supplements. The way back is enabled last, after
    // applyControls has set the access for the member's state. No refresh is needed here, as the
    // group button's handler does one when the rule returns.
    g.MODE_SUPPLEMENTS = 1;
    window().caption = rules::cardTitle(t_, rules::TitleRoom::Number);
    applyControls(rules::ControlPass::AfterStep);
    roomShown_ = t_.RESA.rec.NUM_CHAMBRE;
    showTab(4);
    at(c::kPrincipal).disabled = false;
  }

  // "Créer un nouveau règlement": the part paid (asked when the stay has extras), the amount
  // preset to the part's balance, the payment dialog, the row added.
  void newPayment() {
    pullFields();
    takeNewPayment(ctx, t_, state_);
    forcedRefresh();
  }

  // The reservation read again as another workstation left it: the title, the controls of its
  // state and its lists.
  void shownAsStored() {
    // Expects the stored reservation to be in RESA's buffer already; it brings the rest of the
    // card in line with it. The room is taken over as well, so that a later room change starts
    // from the stored room and not from the one shown before.
    rules::loadClients(t_, state_);
    window().caption = rules::cardTitle(t_, rules::TitleRoom::Number);
    applyControls(rules::ControlPass::AfterStep);
    roomShown_ = t_.RESA.rec.NUM_CHAMBRE;
    forcedRefresh();
  }

  void stepBack() {
    pullFields();
    // Kept before the call, because the step back changes the state in the same buffer and the
    // test below needs the former one.
    const uint8_t state = t_.RESA.rec.ETAT;
    const rules::StepBack answer = rules::RETOUR_ETAT(t_, *this);
    // After a deletion the card is closing and there is nothing left to set up. A refusal on a
    // reserved reservation (state 0) leaves the card untouched, while a refusal from a higher
    // state still goes on to set the title, controls and lists again.
    if (answer == rules::StepBack::Deleted || (answer == rules::StepBack::Refused && state == 0)) return;
    window().caption = rules::cardTitle(t_, rules::TitleRoom::Number);
    applyControls(rules::ControlPass::AfterStep);
    forcedRefresh();
  }

  void backToPrincipal() {
    pullFields();
    const rules::BackToPrincipal back = rules::RETOUR_PRINCIPALE(t_, g, state_, group_);
    // The principal no longer exists: the card beeps and stays on the member.
    if (!back.found) {
      beep();
      return;
    }
    window().caption = rules::cardTitle(t_, rules::TitleRoom::Number);
    applyControls(rules::ControlPass::AfterStep);
    // The principal has its own room, so the known room must change with the reservation;
    // otherwise the next room typed would be compared with the member's.
    roomShown_ = t_.RESA.rec.NUM_CHAMBRE;
    forcedRefresh();
    if (back.showGroupTab) showTab(2);
    forcedRefresh();
  }

  // ---- Tables
  // The card's own tables and those of the rules its buttons call.
  std::vector<platform::tables::Table*> tables() {
    // A rule called from a button works on these same tables without opening them itself here. A
    // new button whose rule reads another table needs that table added to this list, or to the
    // quiet ones if the card can do without it.
    std::vector<platform::tables::Table*> all = {
        &t_.ARTCOMP,   &t_.ARTICLES, &t_.CHAMBRES,    &t_.CHAMBRES2,    &t_.CHFORFAIT,
        &t_.CLIENTS,   &t_.FERME,    &t_.FORFAIT,     &t_.LG_FORFAIT,   &t_.LG_TYPE_CLIENT,
        &t_.PAYS,      &t_.PERIODE,  &t_.PRESTATIONS, &t_.PRESTATIONS2, &t_.PRE_REGL,
        &t_.PRE_REGL2, &t_.RESA,     &t_.RESA2,       &t_.RESA3,        &t_.ROOMING,
        &t_.ROOMING2,  &t_.STANDARD, &t_.TITRE,       &t_.TYPE_CHAMBRE, &t_.TYPE_CLIENT};
    for (platform::tables::Table* table : departureTables(t_)) all.push_back(table);
    return all;
  }
  void openTables() {
    // The settings and the establishment are read when they can be; a missing file is no fault.
    quiet_.open(nullptr, {&t_.HOTEL, &t_.HOTEL2, &t_.MAGASIN});
    // So are the tables of the billing: the payment modes, the VAT rates, the article groups,
    // the copies of the lines a print sets aside and the print lines of the invoice.
    quiet_.open(nullptr, {&t_.MODEREGL, &t_.TVA, &t_.GRARTICLE, &t_.LG_GRART, &t_.COPY_PRE, &t_.IMP_FAC});
    // Goes through the procedure's own opening with the table managers, unlike the two quiet
    // openings above, which pass none.
    Procedure::openTables(opened_, managers_, tables());
  }
  void closeTables() {
    opened_.close();
    quiet_.close();
  }

  data::Tables& t_;
  data::TableManagers* managers_;
  // The defaults exist even when the caller gives its own rules, and are declared before the
  // references that may be bound to them.
  rules::AvailabilityOverbooking defaultOverbooking_;
  group::CardGroupRules defaultGroup_;
  rules::OverbookingRule& overbooking_;
  rules::GroupRules& group_;
  rules::ClientRules& clients_;
  platform::report::TextPrinter defaultPrinter_;
  platform::report::Printer& printer_;
  dialogs::MailSender mail_;  // the card's own, from its call to its return
  confirmation::WindowsContext ownConfirmation_;
  // The confirmation's host: the application's part, and the card's own controls.
  class Confirmation : public confirmation::CardConfirmation {
   public:
    // Answers the confirmation rules. It derives from the confirmation's own class, which brings
    // the application's side, so it forwards the card's answers itself instead of using
    // CardAnswers.
    Confirmation(Card& card, confirmation::WindowsContext& c, dialogs::MailSender& mail)
        : CardConfirmation(c, mail), card_(card) {}
    // Shows the radios again from RES:TYPE_CONFIRMATION, so a refused click does not stay visible
    // as the choice.
    void typeRefused() override { card_.display(c::kTypeConfirmation); }
    void stateConfirmed() override {
      // 23 is the " Réservée" radio and 24 is " Confirmée": the former state closes as the new one
      // opens.
      card_.at(23).disabled = true;
      card_.at(24).disabled = false;
    }
    void onlyType(uint8_t type) override {
      // Type 2 leaves radio 154 visible and hides 153, 155 and 156. Type 0 hides all four.
      for (int i = 0; i < 4; ++i) card_.at(c::kTypeConfirmation + 1 + i).hidden = i + 1 != type;
    }
    void enableArrival() override { card_.at(c::kArrival).disabled = false; }
    void warn(std::string_view text) override { card_.warn(text); }
    void refresh() override { card_.forcedRefresh(); }
    StayBalances balances() override { return card_.balances(); }
    void scrollChargesToEnd() override { card_.scrollChargesToEnd(); }

   private:
    Card& card_;
  } confirmation_;
  // The host of another part's rules: the card answers what every card host is asked.
  template <class Host>
  class CardAnswers : public Host {
   public:
    // Extra arguments go to the host's own constructor: the charge editing dialogs take the
    // context and the tables, the other hosts take none.
    template <class... Args>
    explicit CardAnswers(Card& card, Args&&... args) : Host(std::forward<Args>(args)...), card_(card) {}
    void warn(std::string_view text) override { card_.warn(text); }
    void refresh() override { card_.forcedRefresh(); }
    StayBalances balances() override { return card_.balances(); }
    void scrollChargesToEnd() override { card_.scrollChargesToEnd(); }
    void beep() override { card_.beep(); }
    void message(std::string_view text) override { card_.message(text); }
    bool confirm() override { return card_.confirm(); }
    bool confirmManagerPassword() override { return card_.confirmManagerPassword(); }
    void markMissing(std::string_view field) override { card_.markMissing(field); }
    void showTab(int choice) override { card_.showTab(choice); }
    void close() override { card_.close(); }

   protected:
    Card& card_;
  };
  // The charge editing's host: its dialogs the real windows, the rest the card's own.
  class ChargeEditing : public CardAnswers<ChargeEditingDialogs> {
   public:
    using CardAnswers::CardAnswers;
    CardState& card() override { return card_.state_; }
    uint32_t chooseStay() override { return card_.chooseStay(); }
  } editing_;
  // The group buttons' host.
  class GroupButtons : public CardAnswers<group::GroupHost> {
   public:
    using CardAnswers::CardAnswers;
    CardState& card() override { return card_.state_; }
    uint32_t askMultiplier() override {
      // Cleared before the window runs, so that leaving it without a choice answers 0 and not the
      // multiplier used before.
      card_.g.GLOBAL_MULT = 0;
      dialogs::SELECTION_MULT(card_.ctx);
      return card_.g.GLOBAL_MULT;
    }
    void runAffectation(const group::HandOver& h) override {
      // The globals are filled and the card refreshed before the window opens, so the card behind
      // it shows the current group. The handler refreshes again when the rule returns, to show
      // what was assigned.
      card_.handOver(h);
      card_.forcedRefresh();
      group::AFFECTATION(card_.ctx, card_.t_, h);
    }
    void runAffectationDirecte(const group::HandOver& h) override {
      card_.handOver(h);
      card_.forcedRefresh();
      group::AFFECTATION_DIRECTE(card_.ctx, card_.t_, h);
    }
    void showMemberForSupplements() override { card_.showMemberForSupplements(); }
  } groupButtons_;
  // The clients' host, and the card's client step over the client rules.
  class ClientAnswers : public CardAnswers<ClientHost> {
   public:
    using CardAnswers::CardAnswers;
    CardState& card() override { return card_.state_; }
    bool askNewClientOfSameName() override {
      // "OUI" is the first button, so 1 means that a new client is wanted; otherwise the client
      // routine links the reservation to the existing client of that name.
      return card_.ctx.message(std::string(kSameName), "Question...", MessageIcon::Question,
                               {"OUI", "NON"}) == 1;
    }
    void packageChanged() override {
      const auto& res = card_.t_.RESA.rec;
      card_.display(c::kForfait);
      // The special price can be typed only without a package and outside a group. After
      // clearPackage the code is empty, so the entry opens for a reservation whose principal
      // number is 0 and stays closed for a member.
      card_.at(c::kTarifSpecial).disabled = !res.CODE_FORFAIT.empty() || res.NUM_RESA_PRINCIPALE != 0;
    }
  } clientAnswers_;
  class CardClients : public rules::ClientRules {
   public:
    explicit CardClients(ClientAnswers& host) : host_(host) {}
    // Adapts the card's client rule to the client routine. The state passed in is not used,
    // because the routine gets the same one from host_.card().
    void MAJ_CLIENT_RESA(data::Tables& t, CardState&) override { reservation::MAJ_CLIENT_RESA(t, host_); }

   private:
    ClientAnswers& host_;
  } defaultClients_;
  // The deposit's host.
  class DepositAnswers : public CardAnswers<DepositHost> {
   public:
    using CardAnswers::CardAnswers;
    PaymentChoice selectPayment(const Decimal& preset) override {
      // A deposit is taken on the stay and not on its extras, hence false. The call goes through
      // the card's own payment dialog, which first scrolls the charges to their end.
      const auto choice = card_.selectPayment(false, preset);
      return {choice.mode, choice.amount};
    }
    void depositReceived() override {
      // Opens the confirmation tab's radio, then moves the state radios from " Réservée" (23) to "
      // Confirmée" (24), the same change as after a confirmation.
      card_.at(5).disabled = false;  // the "Confirmation" choice
      card_.at(23).disabled = true;
      card_.at(24).disabled = false;
    }
    void enableArrival() override { card_.at(c::kArrival).disabled = false; }
  } depositAnswers_;
  // The single copy of the fields that belong to no table buffer. The controls are bound to it,
  // the lists put their totals in it and the rules receive it by reference, so a change made by
  // one is seen by the others.
  CardState state_{};
  uint32_t roomShown_ = 0;  // the room the stay's own lines carry
  bool created_ = false;  // the card made its reservation as it opened
  bool typed_ = false;    // a control other than the tabs' choice was accepted
  data::OpenedTables opened_, quiet_;
  // Declared before the lists, which are constructed on these row sources and must be destroyed
  // before them.
  TableRows chargeRows_, roomingRows_, paymentRows_, typeRows_, packageRows_, countryRows_, titleRows_,
      clientTypeRows_, offerRows_;
  DropCellEditor roomingTypeCell_, roomingPackageCell_;
  Charges charges_;
  Rooming rooming_;
  Payments payments_;
  BrowseList roomTypes_, groupPackages_, groupCountries_, billingTitles_, offers_, countries_, clientTypes_,
      titles_;
  Toolbar toolbar_;
};

}  // namespace

void FICHE_RESA(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers, CardRules rules) {
  // The card lives for this one call: run returns when the window is closed, and the card with its
  // lists and mail sender is then destroyed. What it leaves behind is in the tables and the
  // globals.
  Card(ctx, t, managers, rules).run();
}

void defineCardWindow(hotel::Context& ctx, data::Tables& t, data::TableManagers* managers, CardRules rules) {
  // The context and the tables are captured by reference and must outlive the definition. The
  // rules are copied, but they hold pointers, so the objects behind them must also stay alive as
  // long as the card can be called by name.
  ctx.define("FICHE_RESA", [&ctx, &t, managers, rules] { FICHE_RESA(ctx, t, managers, rules); });
}

}  // namespace reservation::card_window
