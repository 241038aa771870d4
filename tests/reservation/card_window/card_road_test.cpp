// The desk's main road through the reservation card, walked through the headless driver: a
// confirmed stay checked in, its charges added from the articles, the departure with its payments and
// invoices, the reprint; the bill-to onto another stay, the situation print and a new payment.
//
// The invoices go to a printer that keeps them; with Qt they are also written as PDF files in
// the test output (build/.../test-output/card-road/).

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "data/globals.h"
#include "platform/core/error_manager.h"
#include "platform/core/text.h"
#include "platform/report/preview.h"
#include "platform/ui/headless/headless.h"
#include "reservation/card/card_fixture.h"
#include "reservation/card_window/card_window.h"
#include "reservation/deposits/deposits.h"
#include "reservation/payment_window/payment_dialogs.h"

#ifdef HOTEL_CARD_ROAD_PDF
#include <QGuiApplication>

#include "platform/report/qt/qt_report.h"
#endif

namespace {

using card_test::day;
using card_test::DayNumber;
using card_test::dec;
using platform::core::Decimal;
using platform::ui::Window;

// Keeps each document printed as text and, with Qt, writes it as a PDF file.
class KeepingPrinter : public platform::report::TextPrinter {
 public:
  explicit KeepingPrinter(std::string prefix) : prefix_(std::move(prefix)) {}
  bool print(const platform::report::Document& doc) override {
    if (!TextPrinter::print(doc)) return false;
#ifdef HOTEL_CARD_ROAD_PDF
    static int argc = 1;
    static char name[] = "reservation_card_road_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    const auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "card-road";
    std::filesystem::create_directories(dir);
    const auto pdf = dir / (prefix_ + "-" + std::to_string(printed().size()) + ".pdf");
    EXPECT_TRUE(platform::report::qt::writePdf(doc, pdf.string())) << pdf;
    pdfs.push_back(pdf);
#endif
    return true;
  }
  void setPrefix(std::string prefix) { prefix_ = std::move(prefix); }
  std::vector<std::filesystem::path> pdfs;

 private:
  std::string prefix_;
};

class CardRoad : public card_test::CardFixture {
 protected:
  CardRoad() : ctx(ui, errors, clock_) {
    errors.initialize();
    deskReferences();
    changeClient500([](auto& c) {
      c.TITRE = "M.";
      c.TYPE_TARIF = "IND";
      c.CODE_PAYS = "FR";
    });
    // The payment modes, the telephone article and the drawer.
    for (auto [n, name] : {std::pair{1, "ESPECES"}, {2, "CARTE BANCAIRE"}}) {
      t.MODEREGL.clearBuffer();
      t.MODEREGL.rec.NUM_MODE = n;
      t.MODEREGL.rec.DESIGNATION = name;
      EXPECT_TRUE(t.MODEREGL.add());
    }
    article(401, "TELEPHONE", {"0"});
    t.HOTEL.rec.CODE_ART_TEL = 401;
    t.HOTEL.rec.T_CAISSE = 1;
    t.CHAMBRES.rec.NUM_CHAMBRE = 12;
    EXPECT_TRUE(t.CHAMBRES.get(t.CHAMBRES.KeyNUM_CHAMBRE));
    t.CHAMBRES.rec.POSTE = "112";
    EXPECT_TRUE(t.CHAMBRES.put());
    // The settings record as stored, which the card reads at its opening (and which holds the
    // invoice counter).
    EXPECT_TRUE(t.HOTEL2.open());
    t.HOTEL2.rec = t.HOTEL.rec;
    EXPECT_TRUE(t.HOTEL2.add());
    t.HOTEL2.close();  // the card opens it for its billing

    // The card's own group and client steps, over their rules.
    reservation::card_window::CardRules rules{&overbooking, nullptr, nullptr};
    rules.printer = &printer;
    reservation::card_window::defineCardWindow(ctx, t, nullptr, rules);
    reservation::definePaymentDialogs(ctx, t);
    ctx.define("CONFIRMER", [this] { ctx.g.GLOBAL_CONFIRME = 1; });
    ctx.define("SELECTION_RESA", [this] { ctx.g.GLOBAL_RESA_CHOISIE = billTo; });
  }

  // Stay `number` in room `room` for client 500, billed to it, in the state given.
  void guest(uint32_t number, uint32_t room, DayNumber arrival, uint32_t nights, unsigned state) {
    stay(arrival, nights, state);
    resa().NUM_RESA = number;
    resa().NUM_CHAMBRE = room;
    resa().NUM_CLIENT = 500;
    resa().NOM_CLIENT = "MARTIN";
    resa().NUM_CLIENT_FACT = 500;
    resa().NOM_CLIENT_FACT = "MARTIN";
    storeResa();
  }
  void call(DayNumber date, const char* time, const char* price) {
    t.STANDARD.clearBuffer();
    t.STANDARD.rec.POSTE = 112;
    t.STANDARD.rec.DATE = date;
    t.STANDARD.rec.HEURE = time;
    t.STANDARD.rec.TEMP = "0:02:15";
    t.STANDARD.rec.TARIF = dec(price);
    ASSERT_TRUE(t.STANDARD.add());
  }
  // The stored lines of a stay, base part and extras apart.
  struct Due {
    Decimal base, extras;
    int lines = 0, phone = 0;
  };
  Due due(uint32_t resa) {
    Due d;
    auto& p = t.PRESTATIONS2;
    p.clearBuffer();
    p.rec.NUM_RESA = resa;
    if (p.set(p.key("KeyRESA")))
      while (p.next() && p.rec.NUM_RESA == resa) {
        (p.rec.EXTRA == 1 ? d.extras : d.base) += p.rec.MONTANT_ARTICLE.value();
        ++d.lines;
        if (p.rec.CODE_ARTICLE == 401) ++d.phone;
      }
    return d;
  }
  struct Paid {
    std::string mode, amount;
    bool extra;
    friend bool operator==(const Paid&, const Paid&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Paid& p) {
      return os << p.mode << " " << p.amount << (p.extra ? " extra" : "");
    }
  };
  std::vector<Paid> paid(uint32_t resa) {
    std::vector<Paid> rows;
    auto& g = t.PRE_REGL2;
    g.clearBuffer();
    g.rec.NUM_RESA = resa;
    if (g.set(g.KeyNUM_RESA))
      while (g.next() && g.rec.NUM_RESA == resa)
        rows.push_back({g.rec.DESI_REG.str(), g.rec.MONTANT_RECU.value().toString(2), g.rec.EXTRA != 0});
    return rows;
  }
  static std::string shown(Window& w, const char* control) {
    return std::string(platform::core::trim(w.at(w.number(control)).text));
  }

  platform::core::ErrorManager errors;
  platform::ui::headless::HeadlessBackend ui{&clock_};
  hotel::Context ctx;
  KeepingPrinter printer{"road"};
  uint32_t billTo = 0;
};

TEST_F(CardRoad, CheckInChargesDepartureInPartsBilledPrintedAndReprinted) {
  setToday(day(2026, 6, 10));
  guest(1, 12, day(2026, 6, 10), 3, 1);      // confirmed, arriving today, leaving on the 13th
  call(day(2026, 6, 10), "083005", "1.20");  // made from the room before the arrival was entered
  call(day(2026, 6, 10), "093000", "2.40");
  call(day(2026, 6, 9), "090000", "5.00");  // before the stay: the previous guest's
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script(
      "window FICHE_RESA\n"
      "press ?BUTTON13:4\n");
  ui.then([&](Window& w) {
    const Due d = due(1);
    EXPECT_EQ(d.phone, 2);
    EXPECT_EQ(d.base + d.extras, dec("243.60"));  // three nights at 80.00 and the calls
    EXPECT_EQ(t.STANDARD.records(), 1);           // the calls imported left the call records
    (void)w;
  });
  // Two breakfasts, added from the articles, multiplied and marked as the guest's extras.
  ui.script(
      "press Facturation\n"
      "press ?BUTTON11\n"
      "window LISTE_ARTICLES_FACTURE\n"
      "choose ?Articles \"PETIT DEJEUNER\"\n"
      "dblclick ?Articles\n"
      "press ?Valider\n"
      "window FICHE_RESA\n"
      "choose ?LIST \"PETIT DEJEUNER\"\n"
      "press ?BUTTON14:5\n"
      "window SELECTION_MULT\n"
      "set GLOBAL_MULT 2\n"
      "press OK\n"
      "window FICHE_RESA\n"
      "choose ?LIST \"PETIT DEJEUNER\"\n"
      "dblclick ?LIST\n"
      "expect SOLDE_EXTRA 16.00\n");
  // Two days later, before the planned departure: the stay ends today, two nights.
  ui.then([&](Window&) { setToday(day(2026, 6, 12)); });
  ui.script(
      "press ?BUTTON14\n"
      "message OUI DEPART ANTICIPE ?\n"
      // Both parts are open: the base part paid in two modes, the extras to the debtor.
      "window CONFIRMER_REGLEMENT\n"
      "press \"DE BASE\"\n"
      "window SELECTION_REGLEMENT\n"
      "set GLOBAL_MONTANT_REGL 50,00\n"
      "press ?R1\n"
      "window CONFIRMER_REGLEMENT\n"
      "press \"DE BASE\"\n"
      "window SELECTION_REGLEMENT\n"
      "press ?R2\n"
      "window SELECTION_REGLEMENT_EXTRA\n"
      "press \"Client Débiteur\"\n"
      "window FICHE_RESA\n");
  ui.then([&](Window& w) {
    data::ResaRecord r{};
    ASSERT_TRUE(stored(1, &r));
    EXPECT_EQ(r.ETAT, 3);
    EXPECT_EQ(r.DATE_FIN, day(2026, 6, 12));
    EXPECT_EQ(r.NOMBRE_NUIT, 2u);
    EXPECT_EQ(r.REF_FACTURE.str(), "FAH26-1");
    const Due d = due(1);
    EXPECT_EQ(d.extras, dec("16.00"));
    const Decimal base = d.base;
    EXPECT_EQ(paid(1), (std::vector<Paid>{{"ESPECES", "50.00", false},
                                          {"CARTE BANCAIRE", (base - dec("50")).toString(2), false}}));
    EXPECT_EQ(r.MT_DU.value(), base + d.extras);  // the whole stay
    EXPECT_EQ(r.MT_SOLDE.value(), dec("16.00"));  // the extras left to the debtor account
    EXPECT_EQ(r.NB_ADULTES, 2);
    // Two invoices, the guest's extras apart, and the drawer opened for each.
    ASSERT_EQ(printer.printed().size(), 2u);
    EXPECT_NE(printer.printed()[0].find("FAH26-1"), std::string::npos) << printer.printed()[0];
    EXPECT_NE(printer.printed()[1].find("16,00"), std::string::npos) << printer.printed()[1];
    ASSERT_TRUE(t.OCXCMD.isOpen() || t.OCXCMD.open());
    EXPECT_EQ(t.OCXCMD.records(), 2);
    EXPECT_TRUE(w.at(w.number("?RES:ETAT:2")).disabled);
    EXPECT_FALSE(w.at(w.number("?BUTTON14:4")).disabled);
    EXPECT_EQ(shown(w, "SOLDE"), "16.00");
  });
  // The invoices again, for the guest who lost them: nothing changes, no drawer.
  ui.script("press ?BUTTON14:4\n");
  ui.then([&](Window&) {
    EXPECT_EQ(printer.printed().size(), 4u);
    EXPECT_EQ(t.OCXCMD.records(), 2);
    data::ResaRecord r{};
    ASSERT_TRUE(stored(1, &r));
    EXPECT_EQ(r.REF_FACTURE.str(), "FAH26-1");
    EXPECT_EQ(paid(1).size(), 2u);
  });
  ui.script("close\n");
  ctx.call("FICHE_RESA");
  EXPECT_TRUE(ui.done());
  for (const auto& pdf : printer.pdfs) EXPECT_GT(std::filesystem::file_size(pdf), 1000u) << pdf;
}

TEST_F(CardRoad, NewPaymentSituationAndBillToAnotherStayInHouse) {
  setToday(day(2026, 6, 12));
  guest(2, 15, day(2026, 6, 10), 4, 2);  // the payer, in house until the 14th
  guest(1, 12, day(2026, 6, 10), 2, 2);  // leaving today
  chargeLine(101, 2, "160.00", "N");
  chargeLine(201, 1, "8.00");
  t.PRESTATIONS2.rec.EXTRA = 1;
  ASSERT_TRUE(t.PRESTATIONS2.put());
  billTo = 2;
  printer.setPrefix("situation");
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script(
      "window FICHE_RESA\n"
      "press Facturation\n"
      // A payment on account of the extras.
      "press ?BUTTON14:2\n"
      "window CONFIRMER_REGLEMENT\n"
      "press d'EXTRA\n"
      "window SELECTION_REGLEMENT_EXTRA\n"
      "set GLOBAL_MONTANT_REGL 5,00\n"
      "press ?R1\n"
      "window FICHE_RESA\n"
      "expect TOTAL_RECU 5.00\n"
      "expect SOLDE_EXTRA 3.00\n"
      // What the guest owes today, printed without billing the stay.
      "press ?BUTTON14:3\n");
  ui.then([&](Window&) {
    EXPECT_EQ(paid(1), (std::vector<Paid>{{"ESPECES", "5.00", true}}));
    EXPECT_EQ(printer.printed().size(), 2u);  // the base part and the extras
    data::ResaRecord r{};
    ASSERT_TRUE(stored(1, &r));
    EXPECT_EQ(r.ETAT, 2);
    EXPECT_TRUE(r.REF_FACTURE.empty());
  });
  ui.script("press ?BUTTON19\n");
  ui.then([&](Window& w) {
    data::ResaRecord r{};
    ASSERT_TRUE(stored(1, &r));
    EXPECT_EQ(r.ETAT, 3);
    EXPECT_EQ(r.REF_FACTURE.str(), "FAH26-1");
    EXPECT_EQ(due(1).lines, 0);
    EXPECT_TRUE(paid(1).empty());
    const Due payer = due(2);
    EXPECT_EQ(payer.base, dec("160.00"));
    EXPECT_EQ(payer.extras, dec("8.00"));
    EXPECT_EQ(paid(2).size(), 1u);
    EXPECT_EQ(printer.printed().size(), 2u);  // nothing printed for a bill-to
    EXPECT_EQ(shown(w, "TOTAL_DU"), "0.00");
  });
  ui.script("close\n");
  ctx.call("FICHE_RESA");
  EXPECT_TRUE(ui.done());
}

// A group's principal: the member with charges of its own marks its line at the opening, the
// rooming tab's switches change the current line, the member is shown for its supplements and
// left again, and the validation brings the member in step.
TEST_F(CardRoad, GroupPrincipalRoomingTabAndItsMemberKeptInStep) {
  setToday(day(2026, 6, 1));
  guest(2, 15, day(2026, 6, 10), 3, 1);  // the member in room 15, with a drink of its own
  resa().NUM_RESA_PRINCIPALE = 1;
  resa().MT_DU = dec("8.00");
  resa().MT_SOLDE = dec("8.00");
  ASSERT_TRUE(t.RESA.put());
  chargeLine(201, 1, "8.00");
  guest(1, 12, day(2026, 6, 10), 4, 1);  // the principal: one night more
  rooming({12, "DBL", 2});
  rooming({15, "DBL", 2});
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script(
      "window FICHE_RESA\n"
      "press Groupe\n");
  ui.then([&](Window& w) {
    EXPECT_TRUE(w.shown(w.at(w.number("?TAB2"))));
    t.ROOMING2.clearBuffer();
    t.ROOMING2.rec.NUM_RESA = 1;
    t.ROOMING2.rec.NUM_CHAMBRE = 15;
    ASSERT_TRUE(t.ROOMING2.get(t.ROOMING2.KeyNUM_RESA_CHAMBRE));
    EXPECT_EQ(t.ROOMING2.rec.SUPPLEMENT, 1);  // the member still owes its drink
    EXPECT_EQ(t.ROOMING2.rec.RESA_GROUPE, 2u);
  });
  ui.script(
      "choose ?LIST:2 15\n"
      "press ?BUTTON9:4\n"
      "press ?BUTTON9:3\n"
      // The member's supplements: the card shows the member on its charges, then goes back.
      "press ?BUTTON32\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(t.RESA.rec.NUM_RESA, 2u);
    EXPECT_TRUE(w.shown(w.at(w.number("?TAB4"))));
    EXPECT_FALSE(w.at(w.number("?BUTTON10")).disabled);
    EXPECT_EQ(ctx.g.MODE_SUPPLEMENTS, 1);
  });
  ui.script("press ?BUTTON10\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(t.RESA.rec.NUM_RESA, 1u);
    EXPECT_TRUE(w.shown(w.at(w.number("?TAB2"))));
    EXPECT_EQ(ctx.g.MODE_SUPPLEMENTS, 0);
  });
  ui.script("press ?BUTTON1\n");
  ctx.call("FICHE_RESA");
  EXPECT_TRUE(ui.done());
  t.ROOMING2.clearBuffer();
  t.ROOMING2.rec.NUM_RESA = 1;
  t.ROOMING2.rec.NUM_CHAMBRE = 15;
  ASSERT_TRUE(t.ROOMING2.get(t.ROOMING2.KeyNUM_RESA_CHAMBRE));
  EXPECT_EQ(t.ROOMING2.rec.GRATUITE, 1);
  EXPECT_EQ(t.ROOMING2.rec.SANS_TAXE, 1);
  data::ResaRecord member{};
  ASSERT_TRUE(stored(2, &member));
  EXPECT_EQ(member.DATE_FIN, day(2026, 6, 14));  // the principal's dates
  EXPECT_EQ(member.ETAT, 1);
}

// The deposit received at the card: the reservation confirmed, its payment row, the arrival
// button; the payment-card number checked as it is typed.
TEST_F(CardRoad, DepositReceivedAndTheCardNumberChecked) {
  setToday(day(2026, 6, 1));
  guest(1, 12, day(2026, 6, 10), 3, 0);
  resa().MONTANT_ARRHES = dec("90.00");
  ASSERT_TRUE(t.RESA.put());
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script(
      "window FICHE_RESA\n"
      "set RES:NUM_CARTE_BLEUE 4111111111111112\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(w.at(w.number("RES:NUM_CARTE_BLEUE")).background, reservation::kCardNumberBad);
  });
  ui.script("set RES:NUM_CARTE_BLEUE 4111111111111111\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(w.at(w.number("RES:NUM_CARTE_BLEUE")).background, reservation::kCardNumberGood);
    EXPECT_TRUE(w.at(w.number("RES:NUM_CARTE_BLEUE")).lastFourOnly);
  });
  ui.script(
      "press ?BUTTON31\n"
      "window SELECTION_REGLEMENT\n"
      "expect GLOBAL_MONTANT_REGL 90.00\n"
      "press ?R2\n"
      "window FICHE_RESA\n");
  ui.then([&](Window& w) {
    EXPECT_FALSE(w.at(w.number("?BUTTON13:4")).disabled);
    EXPECT_TRUE(w.at(w.number("?RES:ETAT:0")).disabled);
    EXPECT_FALSE(w.at(w.number("?RES:ETAT:1")).disabled);
  });
  ui.script(
      "press ?BUTTON31\n"
      "message OK AHRRES DEJA RECU !\n"
      "close\n");
  ctx.call("FICHE_RESA");
  EXPECT_TRUE(ui.done());
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.ETAT, 1);
  EXPECT_EQ(r.ARRHES_RECU, 1);
  EXPECT_EQ(paid(1), (std::vector<Paid>{{"CARTE BANCAIRE", "90.00", false}}));
}

// The clients of a stay: the principal and the billing client picked from the client list, a
// billing name typed by hand, the package cleared.
TEST_F(CardRoad, ClientsPickedFromTheListAndABillingNameTyped) {
  setToday(day(2026, 6, 1));
  client(600, "DURAND", false);
  t.CLIENTS.rec.NUM_CLI = 600;
  ASSERT_TRUE(t.CLIENTS.get(t.CLIENTS.KeyNUM_CLI));
  t.CLIENTS.rec.TITRE = "MME";
  t.CLIENTS.rec.TYPE_TARIF = "IND";
  t.CLIENTS.rec.CODE_PAYS = "FR";
  ASSERT_TRUE(t.CLIENTS.put());
  guest(1, 12, day(2026, 6, 10), 3, 0);
  resa().CODE_FORFAIT = "DP";
  ASSERT_TRUE(t.RESA.put());
  uint32_t picked = 600;
  ctx.define("LISTE_CLIENTS", [&] { ctx.g.GLOBAL_NUM_CLI = picked; });
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script(
      "window FICHE_RESA\n"
      "press ?BUTTON4\n"
      "expect RES:NUM_CLIENT 600\n"
      "expect RES:NOM_CLIENT DURAND\n"
      "expect TITRE_CLIENT MME\n");
  ui.then([&](Window&) { picked = 500; });
  ui.script(
      "press ?BUTTON4:2\n"
      "expect RES:NUM_CLIENT_FACT 500\n"
      "expect RES:NOM_CLIENT_FACT MARTIN\n"
      "set RES:NOM_CLIENT_FACT SOCIETE DUPRE\n"
      "expect RES:NUM_CLIENT_FACT 0\n"
      "press ?BUTTON20\n"
      "expect RES:CODE_FORFAIT \n");
  ui.then([&](Window& w) { EXPECT_FALSE(w.at(w.number("RES:TARIF_SPECIAL")).disabled); });
  ui.script("close\n");
  ctx.call("FICHE_RESA");
  EXPECT_TRUE(ui.done());
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.NUM_CLIENT, 600u);
  EXPECT_TRUE(r.CODE_FORFAIT.empty());
}

// The buttons of the line selected in the charges list, on a stay in house.
TEST_F(CardRoad, LineButtonsPriceDateDeleteAndBillOneLineToAnotherStay) {
  setToday(day(2026, 6, 12));
  guest(2, 15, day(2026, 6, 10), 4, 2);
  guest(1, 12, day(2026, 6, 10), 3, 2);
  chargeLine(101, 3, "240.00", "N");
  for (const char* desi : {"JOURNAL", "CAFE"}) {
    chargeLine(201, 1, "2.00");
    t.PRESTATIONS2.rec.DESI_ARTICLE = desi;
    ASSERT_TRUE(t.PRESTATIONS2.put());
  }
  billTo = 2;
  ctx.g.GLOBAL_NUM_RESA = 1;
  ui.script(
      "window FICHE_RESA\n"
      "press Facturation\n"
      "choose ?LIST JOURNAL\n"
      "press \"Modifier tarif \"\n"
      "window SELECTION_TARIF\n"
      "set GLOBAL_TARIF 3,50\n"
      "press ?Valider\n"
      "window FICHE_RESA\n"
      "expect TOTAL_DU 245.50\n"
      "choose ?LIST JOURNAL\n"
      "press ?BUTTON29:2\n"
      "window SELECTION_DATE\n"
      "set GLOBAL_DATE 11/06/2026\n"
      "press OK\n"
      "window FICHE_RESA\n"
      "choose ?LIST CAFE\n"
      "press ?DELETE:4\n"
      "expect TOTAL_DU 243.50\n"
      // The room line is no hand line: it stays.
      "choose ?LIST \"A LA MAIN\"\n"
      "press ?DELETE:4\n"
      "expect TOTAL_DU 243.50\n"
      "choose ?LIST JOURNAL\n"
      "press \"Facturer 1\"\n"
      "expect TOTAL_DU 240.00\n"
      "close\n");
  ctx.call("FICHE_RESA");
  EXPECT_TRUE(ui.done());
  t.RESA.rec.NUM_RESA = 2;
  const auto moved = records();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].DESI_ARTICLE.str(), "JOURNAL");
  EXPECT_EQ(moved[0].MONTANT_ARTICLE.value(), dec("3.50"));
  EXPECT_EQ(moved[0].DATE, day(2026, 6, 11));
  EXPECT_EQ(moved[0].NUM_CHAMBRE, 12u);  // the line keeps its room
  EXPECT_EQ(due(1).lines, 1);
}

}  // namespace
