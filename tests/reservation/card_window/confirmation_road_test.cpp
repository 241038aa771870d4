// Confirming a reservation from the card, walked through the headless driver: each confirmation
// type chosen in the option group of the "Confirmation" tab (telephone, fax, letter, e-mail to a
// loopback SMTP server or onto the clipboard), with the state and the time of the confirmation,
// the letter or fax form printed, and "Imprimer la confirmation" sending again by the recorded
// type without recording anything.
//
// The letters and fax forms go to a viewer that keeps them; with Qt they are also written as PDF
// files in the test output (build/.../test-output/confirmation-road/).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/settings_record.h"
#include "dialogs/mail_sender.h"
#include "platform/core/error_manager.h"
#include "platform/ini/ini_manager.h"
#include "platform/mail/smtp_test_server.h"
#include "platform/report/document.h"
#include "platform/ui/headless/headless.h"
#include "reservation/card/card_fixture.h"
#include "reservation/card_window/card_window.h"
#include "reservation/confirmation/confirmation_fixture.h"
#include "reservation/confirmation_window/confirmation_windows.h"

#ifdef HOTEL_CONFIRMATION_ROAD_PDF
#include "platform/report/qt/qt_report.h"
#include "platform/ui/qt_test_app.h"
#endif

namespace {

using card_test::day;
using card_test::DayNumber;
using card_test::dec;
using platform::ui::Window;
using namespace reservation::confirmation;

// Keeps each document shown in the print preview and, with Qt, writes it as a PDF file.
class KeepingViewer : public platform::report::Viewer {
 public:
  void show(platform::ui::Runtime&, const platform::report::Document& doc) override {
    shown.push_back(doc);
#ifdef HOTEL_CONFIRMATION_ROAD_PDF
    uitest::qtApp();
    const auto dir = std::filesystem::path(HOTEL_BINARY_DIR) / "test-output" / "confirmation-road";
    std::filesystem::create_directories(dir);
    const auto pdf = dir / (doc.title + ".pdf");
    EXPECT_TRUE(platform::report::qt::writePdf(doc, pdf.string())) << pdf;
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u) << pdf;
#endif
  }
  // The titles of the documents shown so far.
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& d : shown) out.push_back(d.title);
    return out;
  }
  static bool prints(const platform::report::Document& doc, const std::string& text) {
    for (const auto& page : doc.pages)
      for (const auto& it : page.items)
        if (it.text == text) return true;
    return false;
  }
  std::vector<platform::report::Document> shown;
};

// The template of the hotel and the text it gives for reservation 1 of Mme LEFÈVRE, confirmed
// on 1 June 2026.
constexpr const char* kTemplate =
    "Le **DATE** **TCLI** **NCLI**, votre réservation **NRESA** du **DATEDU** au **DATEAU** "
    "(**NBNUIT** nuits, **NBAD** adultes) est confirmée.";
constexpr const char* kFilled =
    "Le 01/06/2026 Madame LEFÈVRE Héloïse  votre réservation      1 du 10/06/2026 au 12/06/2026 "
    "(2 nuits, 2 adultes) est confirmée.";
constexpr const char* kSignature =
    "\r\nHôtel de la Plage\r\n12, quai de l'Écluse\r\n\r\n76790 Étretat\r\n"
    "TEL: 02 35 00 00 00\r\nFAX: 02 35 00 00 01\r\nSiret: 123 456 789 00012 - APE: 551A";

class ConfirmationRoad : public card_test::CardFixture {
 protected:
  ConfirmationRoad() : ctx(ui, errors, clock_) {
    errors.initialize();
    deskReferences();
    changeClient500([](auto& c) {
      c.NOM_CLI = "LEFÈVRE Héloïse";
      c.TITRE = "Mme";
      c.TYPE_TARIF = "IND";
      c.CODE_PAYS = "FR";
      c.EMAIL = "heloise.lefevre@example.fr";
    });
    // The establishment that signs the e-mails, and the settings record as stored.
    t.MAGASIN.setCreateWhenMissing(true);
    EXPECT_TRUE(t.MAGASIN.open());
    t.MAGASIN.clearBuffer();
    confirmation_test::fillEstablishment(t.MAGASIN.rec);
    EXPECT_TRUE(t.MAGASIN.add());
    EXPECT_TRUE(t.HOTEL.open());
    auto& hot = t.HOTEL.rec;
    hot.MEMO_RESA = kTemplate;
    hot.SENDER = "reception@hotel-plage.fr";
    hot.ORGANISATION = "Hôtel de la Plage";
    hot.SUJET = "Confirmation de votre réservation à Étretat";
    hot.MAILER = "Hôtel";
    hot.CONFIRM_ETABLISSEMENT = "Hôtel de la Plage";
    EXPECT_TRUE(data::createSettingsIfMissing(t.HOTEL));

    ini.initialize((dir_ / "HOTEL.ini").string());
    ini.file().set("MAIL", "SMTP_TIMEOUT", "5");
    ctx.setIni(&ini);
    ctx.viewer = &viewer;
    ctx.WMAIL = &wmail;
    reservation::card_window::CardRules rules{&overbooking, &group, nullptr};
    rules.confirmation = &wc;
    reservation::card_window::defineCardWindow(ctx, t, nullptr, rules);
    ctx.define("CONFIRMER", [this] { ctx.g.GLOBAL_CONFIRME = 1; });
    ctx.define("CONFIRMER_PASSE_MANAGER", [this] { ctx.g.GLOBAL_CONFIRME = 1; });
  }

  // Reservation 1 of client 500 in room 12 from 10 to 12 June, stored afresh in `state` with
  // `type` recorded; no member, no e-mail sent or document printed yet.
  void reservation(unsigned state = 0, uint8_t type = kNone, const char* deposit = "0") {
    for (uint32_t n : {1u, 2u}) {
      t.RESA.clearBuffer();
      t.RESA.rec.NUM_RESA = n;
      if (t.RESA.get(t.RESA.KeyNUM_RESA)) {
        ASSERT_TRUE(t.RESA.remove());
      }
    }
    stay(day(2026, 6, 10), 2, state);
    resa().TYPE_CONFIRMATION = type;
    resa().MONTANT_ARRHES = dec(deposit);
    storeResa();
    setToday(day(2026, 6, 1));
    viewer.shown.clear();
    ui.setClipboard("");
    ctx.g.GLOBAL_NUM_RESA = 1;
  }
  // A member naming reservation 1 as its group's principal.
  void member() {
    auto saved = t.RESA.rec;
    t.RESA.clearBuffer();
    t.RESA.rec.NUM_RESA = 2;
    t.RESA.rec.NUM_RESA_PRINCIPALE = 1;
    ASSERT_TRUE(t.RESA.add());
    t.RESA.rec = saved;
  }
  void settings(const std::function<void(data::HotelRecord&)>& change) {
    ASSERT_TRUE(data::updateSettings(t.HOTEL, change));
  }
  void run() { ctx.call("FICHE_RESA"); }
  static bool disabled(Window& w, const char* control) { return w.at(w.number(control)).disabled; }
  static bool hidden(Window& w, const char* control) { return w.at(w.number(control)).hidden; }
  static std::string radio(uint8_t type) { return "?RES:TYPE_CONFIRMATION:" + std::to_string(type); }

  platform::core::ErrorManager errors;
  platform::ui::headless::HeadlessBackend ui{&clock_};
  hotel::Context ctx;
  platform::ini::IniManager ini;
  KeepingViewer viewer;
  dialogs::MailWait wmail;
  WindowsContext wc{ctx, t, nullptr, dir_.string()};
};

// Each type chosen on a reserved reservation: the type, date and time stored at once, the state
// confirmed in the card and stored by the validation, the other types hidden and "Arrivée"
// offered; what the type prints or sends, and the same again from the print button an hour
// later, which records nothing.
TEST_F(ConfirmationRoad, EachTypeChosenOnAReservedReservationThenPrintedAgain) {
  struct Case {
    const char* what;
    uint8_t type;
    std::vector<std::string> printed;  // by the choice
    std::vector<std::string> again;    // by the print button
    bool clipboard = false;
    const char* deposit = "0";
    bool principal = false, simple = false, noAddress = false;
  };
  const Case cases[] = {
      {"telephone", kTelephone, {}, {"IMPRIME_CONFIRMATION"}},
      {"fax", kFax, {"IMPRIME_CONFIRMATION_FAX"}, {"IMPRIME_CONFIRMATION_FAX"}},
      {"fax of a group's principal",
       kFax,
       {"IMPRIME_CONFIRMATION_ROOMING_FAX"},
       {"IMPRIME_CONFIRMATION_ROOMING_FAX"},
       false,
       "0",
       true},
      {"letter", kLetter, {"IMPRIME_CONFIRMATION"}, {"IMPRIME_CONFIRMATION"}},
      {"letter of a group's principal",
       kLetter,
       {"IMPRIME_CONFIRMATION_ROOMING"},
       {"IMPRIME_CONFIRMATION_ROOMING"},
       false,
       "0",
       true},
      {"one-page letter",
       kLetter,
       {"IMPRIME_CONFIRMATION_SIMPLE"},
       {"IMPRIME_CONFIRMATION_SIMPLE"},
       false,
       "0",
       true,
       true},
      {"e-mail without a server", kEmail, {}, {}, true},
      {"e-mail without an address", kEmail, {}, {}, true, "0", false, false, true},
      {"letter with a deposit not received",
       kLetter,
       {"IMPRIME_CONFIRMATION"},
       {"IMPRIME_CONFIRMATION"},
       false,
       "150"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reservation(0, kNone, c.deposit);
    if (c.principal) member();
    settings([&](data::HotelRecord& h) {
      h.SERVEUR = "";
      h.CONFIRM_SIMPLE = c.simple ? 1 : 0;
    });
    changeClient500([&](auto& cli) { cli.EMAIL = c.noAddress ? "" : "heloise.lefevre@example.fr"; });
    const bool confirmed = std::string_view(c.deposit) == "0";
    std::string text = kFilled;
    if (c.type == kEmail) text += kSignature;

    ui.script(
        "window FICHE_RESA\n"
        "press Confirmation\n"
        "press " +
        radio(c.type) +
        "\n"
        "expect RES:DATE_CONFIRM 01/06/2026\n"
        "expect RES:HEURE_CONFIRM 10:30\n");
    ui.then([&](Window& w) {
      data::ResaRecord r{};
      ASSERT_TRUE(stored(1, &r));
      EXPECT_EQ(r.TYPE_CONFIRMATION, c.type);
      EXPECT_EQ(r.DATE_CONFIRM, day(2026, 6, 1));
      EXPECT_EQ(r.HEURE_CONFIRM, platform::core::timeValue(10, 30));
      EXPECT_EQ(r.ETAT, 0);  // the state goes with the card's next write
      EXPECT_EQ(resa().ETAT, confirmed ? 1 : 0);
      EXPECT_EQ(disabled(w, "?RES:ETAT:0"), confirmed);
      EXPECT_EQ(disabled(w, "?RES:ETAT:1"), !confirmed);
      EXPECT_FALSE(disabled(w, "?BUTTON13:4"));
      for (uint8_t other = kTelephone; other <= kLetter; ++other)
        EXPECT_EQ(hidden(w, radio(other).c_str()), other != c.type) << int(other);
      EXPECT_EQ(viewer.titles(), c.printed);
      for (const auto& doc : viewer.shown) EXPECT_TRUE(KeepingViewer::prints(doc, text)) << doc.title;
      EXPECT_EQ(ui.clipboard(), c.clipboard ? text : "");
      // The charge lines made for the text are gone again.
      EXPECT_TRUE(records().empty());
      viewer.shown.clear();
      ui.setClipboard("");
    });
    ui.script(
        "clock +3600\n"
        "press \"Imprimer la confirmation\"\n"
        "expect RES:HEURE_CONFIRM 10:30\n");
    ui.then([&](Window&) {
      data::ResaRecord r{};
      ASSERT_TRUE(stored(1, &r));
      EXPECT_EQ(r.TYPE_CONFIRMATION, c.type);
      EXPECT_EQ(r.HEURE_CONFIRM, platform::core::timeValue(10, 30));
      EXPECT_EQ(viewer.titles(), c.again);
      for (const auto& doc : viewer.shown) EXPECT_TRUE(KeepingViewer::prints(doc, text)) << doc.title;
      EXPECT_EQ(ui.clipboard(), c.clipboard ? text : "");
    });
    ui.script("press ?BUTTON1\n");
    run();
    EXPECT_TRUE(ui.done());
    EXPECT_TRUE(ui.messages().empty());
    data::ResaRecord r{};
    ASSERT_TRUE(stored(1, &r));
    EXPECT_EQ(r.ETAT, confirmed ? 1 : 0);
    EXPECT_EQ(r.TYPE_CONFIRMATION, c.type);
  }
}

// The e-mail through the card's MailSender to a real SMTP server on the loopback, $WMAIL shown
// meanwhile: the whole text arrives with its signature, subject and recipient, and the print
// button sends it once more.
TEST_F(ConfirmationRoad, EmailSentToTheServerAndSentAgainByThePrintButton) {
  mailtest::SmtpServer smtp(dir_ / "smtp", "plain");
  ASSERT_GT(smtp.port(), 0);
  reservation();
  settings([&](data::HotelRecord& h) { h.SERVEUR = smtp.host(); });
  ui.script(
      "window FICHE_RESA\n"
      "press Confirmation\n"
      "press ?RES:TYPE_CONFIRMATION:3\n"
      "message OK \"F i c h i e r s  E n v o y é s\"\n");
  ui.then([&](Window& w) {
    EXPECT_EQ(resa().ETAT, 1);
    EXPECT_FALSE(disabled(w, "?BUTTON13:4"));
    EXPECT_FALSE(wmail.shown());
    const auto got = smtp.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].h.at("rcpt"), "heloise.lefevre@example.fr");
    EXPECT_EQ(got[0].h.at("subject"), "Confirmation de votre réservation à Étretat");
    EXPECT_EQ(got[0].h.at("organization"), "Hôtel de la Plage");
    EXPECT_EQ(got[0].text, std::string(kFilled) + kSignature);
  });
  ui.script(
      "clock +3600\n"
      "press \"Imprimer la confirmation\"\n"
      "message OK \"F i c h i e r s  E n v o y é s\"\n"
      "press ?BUTTON1\n");
  run();
  EXPECT_TRUE(ui.done());
  EXPECT_EQ(ui.opened(), (std::vector<std::string>{"FICHE_RESA", "$WMAIL", "$WMAIL"}));
  ASSERT_EQ(ui.messages().size(), 2u);
  EXPECT_EQ(ui.messages()[1].message.title, "E-Mail");
  const auto got = smtp.received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].h.at("rcpt"), "heloise.lefevre@example.fr");
  EXPECT_EQ(got[1].text, got[0].text);
  EXPECT_TRUE(viewer.shown.empty());
  data::ResaRecord r{};
  ASSERT_TRUE(stored(1, &r));
  EXPECT_EQ(r.ETAT, 1);
  EXPECT_EQ(r.TYPE_CONFIRMATION, kEmail);
  EXPECT_EQ(r.HEURE_CONFIRM, platform::core::timeValue(10, 30));
}

// A client without an address: the text goes onto the clipboard; once the address is typed on
// the tab, the print button sends the e-mail to it, and the validation keeps it with the client.
TEST_F(ConfirmationRoad, AnAddressTypedAfterTheClipboardIsUsedByThePrintButton) {
  mailtest::SmtpServer smtp(dir_ / "smtp", "plain");
  ASSERT_GT(smtp.port(), 0);
  reservation();
  settings([&](data::HotelRecord& h) { h.SERVEUR = smtp.host(); });
  changeClient500([](auto& cli) { cli.EMAIL = ""; });
  ui.script(
      "window FICHE_RESA\n"
      "press Confirmation\n"
      "press ?RES:TYPE_CONFIRMATION:3\n");
  ui.then([&](Window&) {
    EXPECT_EQ(ui.clipboard(), std::string(kFilled) + kSignature);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(smtp.received().empty());
  });
  ui.script(
      "set EMAIL marc.dupont@example.fr\n"
      "press \"Imprimer la confirmation\"\n"
      "message OK \"F i c h i e r s  E n v o y é s\"\n"
      "press ?BUTTON1\n");
  run();
  EXPECT_TRUE(ui.done());
  const auto got = smtp.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].h.at("rcpt"), "marc.dupont@example.fr");
  EXPECT_EQ(got[0].text, std::string(kFilled) + kSignature);
  // The validation keeps the address with the client.
  data::ClientsRecord cli{};
  ASSERT_TRUE(clientStored(500, &cli));
  EXPECT_EQ(cli.EMAIL.view(), "marc.dupont@example.fr");
}

// A reservation whose type was recorded at an earlier opening: the print button prints by that
// type (the letter for a telephone confirmation), and prints nothing while no type is recorded.
TEST_F(ConfirmationRoad, ThePrintButtonOfAnEarlierConfirmation) {
  struct Case {
    uint8_t type;
    std::vector<std::string> printed;
  };
  const Case cases[] = {
      {kNone, {}},
      {kTelephone, {"IMPRIME_CONFIRMATION"}},
      {kFax, {"IMPRIME_CONFIRMATION_FAX"}},
      {kLetter, {"IMPRIME_CONFIRMATION"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.type));
    reservation(c.type == kNone ? 0 : 1, c.type);
    resa().DATE_CONFIRM = day(2026, 5, 20);
    ASSERT_TRUE(t.RESA.put());
    ui.script(
        "window FICHE_RESA\n"
        "press Confirmation\n"
        "press \"Imprimer la confirmation\"\n");
    ui.then([&](Window&) {
      EXPECT_EQ(viewer.titles(), c.printed);
      for (const auto& doc : viewer.shown)
        EXPECT_TRUE(KeepingViewer::prints(doc, std::string(kFilled).replace(3, 10, "20/05/2026")));
      data::ResaRecord r{};
      ASSERT_TRUE(stored(1, &r));
      EXPECT_EQ(r.TYPE_CONFIRMATION, c.type);
      EXPECT_EQ(r.DATE_CONFIRM, day(2026, 5, 20));
    });
    ui.script("close\n");
    run();
    EXPECT_TRUE(ui.done());
  }
}

// A stay in house, billed or cancelled offers the type it was confirmed by; choosing it again
// sends the confirmation again but offers no arrival: "Arrivée" would put the stay back in house
// without the manager password.
TEST_F(ConfirmationRoad, ChoosingTheTypeAgainAfterTheArrivalOffersNoArrival) {
  for (unsigned state : {2u, 3u, 4u}) {
    SCOPED_TRACE(state);
    reservation(state, kFax);
    ui.script(
        "window FICHE_RESA\n"
        "press Confirmation\n");
    ui.then([&](Window& w) {
      EXPECT_TRUE(disabled(w, "?BUTTON13:4"));
      EXPECT_TRUE(hidden(w, "?RES:TYPE_CONFIRMATION:1"));
      EXPECT_FALSE(hidden(w, "?RES:TYPE_CONFIRMATION:2"));
    });
    ui.script("press ?RES:TYPE_CONFIRMATION:2\n");
    ui.then([&](Window& w) {
      EXPECT_EQ(viewer.titles(), std::vector<std::string>{"IMPRIME_CONFIRMATION_FAX"});
      EXPECT_EQ(resa().ETAT, state);
      EXPECT_TRUE(disabled(w, "?BUTTON13:4"));
    });
    ui.script("close\n");
    run();
    EXPECT_TRUE(ui.done());
    data::ResaRecord r{};
    ASSERT_TRUE(stored(1, &r));
    EXPECT_EQ(r.ETAT, state);
  }
}

}  // namespace
