// The clients: the client form Update_client, the client list LISTE_CLIENTS_STAT and the
// client chooser LISTE_CLIENTS (the same list with a selection, answering GLOBAL_NUM_CLI).

#include "platform/core/text.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"
#include "settings/rules/clients.h"
#include "settings/windows/settings_context.h"
#include "settings/windows/update_form.h"
#include "settings/windows/window_support.h"

namespace settings {

using namespace platform::ui;

namespace {

// ------------------------------------------------------------------------------ Update_client

// The client type and the country are chosen in drop lists of the client types (record order)
// and of the countries (by code); choosing a country copies its code and its name.
class UpdateClient : public UpdateForm {
 public:
  // Each entry comes right after its prompt, except the second address line and the country code,
  // which have none. The OK and cancel buttons take their numbers from formctl and share the
  // window with these, so the two sets must not overlap.
  enum : int {
    kTitlePrompt = 100,
    kTitle,
    kMr,
    kMme,
    kMle,
    kNone,
    kTypePrompt = 110,
    kType,
    kNamePrompt = 120,
    kName,
    kFirstNamePrompt,
    kFirstName,
    kContactPrompt,
    kContact,
    kAddressPrompt,
    kAddress,
    kAddress2,
    kPostCodePrompt,
    kPostCode,
    kCityPrompt,
    kCity,
    kCountryPrompt = 140,
    kCountry,
    kCountryCode,
    kPro,
    kTelPrompt = 150,
    kTel,
    kMobilePrompt,
    kMobile,
    kFaxPrompt,
    kFax,
    kMailPrompt,
    kMail,
    kNumberPrompt,
    kNumber,
  };

  // The base receives the finished description and window, then the drop lists are set up over
  // their row sources. The value field of both is the CODE, the column that goes into
  // CLI:TYPE_TARIF and CLI:CODE_PAYS.
  explicit UpdateClient(SettingsContext& sc)
      : UpdateForm(sc, makeSpec(), window()),
        typeRows_(sc.tables.TYPE_CLIENT),
        countryRows_(sc.tables.PAYS),
        types_(*this, kType, typeRows_),
        countries_(*this, kCountryCode, countryRows_) {
    types_.addColumn("CODE", fieldVar(sc.tables.TYPE_CLIENT, "CODE"), "s5");
    types_.setValueField(fieldVar(sc.tables.TYPE_CLIENT, "CODE"));
    countries_.addOrder(sc.tables.PAYS.KeyCODE_PAYS);
    countries_.addColumn("CODE", fieldVar(sc.tables.PAYS, "CODE"), "s5");
    countries_.setValueField(fieldVar(sc.tables.PAYS, "CODE"));
  }

  // Static because it runs while the base class is being built, before the members exist.
  static FormDesc makeSpec() {
    FormDesc s;
    s.name = "Update_client";
    s.table = "CLIENTS";
    s.ditto = {"CLI:TYPE_TARIF", "CLI:NOM_CLI", "CLI:NOM2_CLI", "CLI:CONTACT", "CLI:ADRESSE",
               "CLI:ADRESSE2",   "CLI:CP",      "CLI:VILLE",    "CLI:PAYS",    "CLI:CODE_PAYS",
               "CLI:PROF",       "CLI:TITRE",   "CLI:TEL",      "CLI:TEL2",    "CLI:FAX",
               "CLI:EMAIL",      "CLI:NUM_CLI"};
    s.captions = {"View Record", "NOUVEAU", "MODIFIER"};
    s.lookups = {"PAYS", "TYPE_CLIENT"};
    s.background = "Fond5.gif";
    s.help = false;
    return s;
  }

 protected:
  // The defaults go into the record first and the drop lists are filled next. display() comes last
  // so that the fields show the result of both.
  void opened() override {
    auto& cli = sc_.tables.CLIENTS.rec;
    applyClientDefaults(cli, sc_.tables.PAYS);
    types_.refresh(true);
    countries_.refresh(true);
    display();
  }

  // Refuses the OK while the client type is missing, and leaves the focus on the field to fill.
  bool acceptOk() override {
    if (!clientTypeMissing(sc_.tables.CLIENTS.rec)) return true;
    markRequired(kType);  // the error sound, the yellow field, the focus
    return false;
  }

  Level onNewSelection(const Event& e) override {
    const Level l = UpdateForm::onNewSelection(e);
    // A record that is merely viewed keeps its country, whatever is picked in the list.
    if (request() == request::View) return l;
    auto& cli = sc_.tables.CLIENTS.rec;
    // The chosen country has to be in PAYS.rec before takeCountry copies from it. The name and the
    // code are then displayed again together, since both changed in the record.
    if (e.control == kCountryCode && countries_.fetchSelected()) {
      takeCountry(cli, sc_.tables.PAYS.rec);
      display(kCountry);
      display(kCountryCode);
    }
    return l;
  }

 private:
  static WindowDesc window() {
    WindowDesc d;
    d.caption = "Update the CLIENTS File";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 280, 300};
    // Rows are 16 units apart from 10 down: row(3) is 58.
    auto row = [](int i) { return 10 + 16 * i; };
    // Adds a prompt and its entry on the same row. The entry is 150 wide unless told otherwise.
    auto line = [&](int prompt, const char* caption, int field, const char* use, int i, int w = 150) {
      d.controls.push_back(text(prompt, {8, row(i) + 2, 56, 10}, caption));
      d.controls.push_back(entry(field, {66, row(i), w, 12}, use));
    };
    d.controls.push_back(text(kTitlePrompt, {8, row(0) + 2, 56, 10}, "TITRE :"));
    d.controls.push_back(option(kTitle, {66, row(0) - 2, 150, 16}, "", "CLI:TITRE"));
    d.controls.push_back(radio(kMr, kTitle, {68, row(0), 30, 12}, "Mr", "Mr"));
    d.controls.push_back(radio(kMme, kTitle, {100, row(0), 30, 12}, "Mme", "Mme"));
    d.controls.push_back(radio(kMle, kTitle, {132, row(0), 30, 12}, "Mle", "Mle"));
    // The last argument is the value stored in CLI:TITRE, so the caption \" *\" stores \"*\".
    d.controls.push_back(radio(kNone, kTitle, {164, row(0), 30, 12}, " *", "*"));
    d.controls.push_back(text(kTypePrompt, {8, row(1) + 2, 56, 10}, "TYPE :"));
    d.controls.push_back(dropList(kType, {66, row(1), 50, 12}, "CLI:TYPE_TARIF"));
    line(kNamePrompt, "NOM :", kName, "CLI:NOM_CLI", 2);
    line(kFirstNamePrompt, "PRENOM :", kFirstName, "CLI:NOM2_CLI", 3);
    line(kContactPrompt, "CONTACT :", kContact, "CLI:CONTACT", 4);
    line(kAddressPrompt, "ADRESSE :", kAddress, "CLI:ADRESSE", 5, 200);
    d.controls.push_back(entry(kAddress2, {66, row(6), 200, 12}, "CLI:ADRESSE2"));
    line(kPostCodePrompt, "CP :", kPostCode, "CLI:CP", 7, 60);
    line(kCityPrompt, "VILLE :", kCity, "CLI:VILLE", 8);
    line(kCountryPrompt, "PAYS :", kCountry, "CLI:PAYS", 9, 110);
    d.controls.push_back(dropList(kCountryCode, {180, row(9), 44, 12}, "CLI:CODE_PAYS"));
    d.controls.push_back(check(kPro, {66, row(10), 60, 12}, " PRO.", "CLI:PROF"));
    line(kTelPrompt, "TELEPHONE :", kTel, "CLI:TEL", 11, 90);
    line(kMobilePrompt, "PORTABLE :", kMobile, "CLI:TEL2", 12, 90);
    line(kFaxPrompt, "FAX:", kFax, "CLI:FAX", 13, 90);
    line(kMailPrompt, "EMAIL:", kMail, "CLI:EMAIL", 14);
    line(kNumberPrompt, "N° :", kNumber, "CLI:NUM_CLI", 15, 50);
    // Applies to the entry that line() has just added, so it must stay directly below that call.
    // The client number is shown but cannot be typed.
    d.controls.back().readOnly = true;
    d.controls.push_back(button(formctl::kOk, {180, row(16) + 4, 44, 14}, "OK").asDefault());
    d.controls.push_back(
        button(formctl::kCancel, {230, row(16) + 4, 44, 14}, "Annuler").withAction(StdAction::Cancel));
    // Replaces the height given above by one that follows the rows: row(17) is 282, so the window
    // is 290 high and the buttons, which end at 284, fit. A row added to the form moves this line
    // too.
    d.rect.h = row(17) + 8;
    return d;
  }

  // Declared ahead of the lists because members are built in this order and the lists are built
  // over these sources.
  TableRows typeRows_, countryRows_;
  BrowseList types_, countries_;
};

// ------------------------------------------------------------- LISTE_CLIENTS, LISTE_CLIENTS_STAT

enum : int {
  // The value of the sheet is the number of the tab in front, which chooseSortOrder compares with
  // the tab numbers given here.
  kSheet = 1,
  kByName,
  kByTel,
  kProByName,
  kList = 10,
  kInsert,
  kChange,
  kDelete,
  kClose,
  kSelect,
};

// The rows of both client windows. The flag chooser_ decides whether a selection answers the
// caller, and whether the professional tab has its search by first letter.
class ClientRows : public BrowseList {
 public:
  ClientRows(ProcedureWindow& w, RowSource& rows, SettingsContext& sc, bool chooser)
      : BrowseList(w, kList, rows), sc_(sc), chooser_(chooser) {}
  // Turns the tab in front into the number of an order, counted from 1 in the sequence of the
  // addOrder calls of ClientList. Orders 1 and 3 use the same name key but are kept apart because
  // their filters differ.
  int chooseSortOrder() override {
    switch (owner_.at(kSheet).value) {
      case kByTel: return 2;
      case kProByName: return 3;
      default: return 1;
    }
  }
  // Sets the filter and the locator for the tab in front, so it has to run before the refresh that
  // reads the rows. By name, client 99999 is left out; by telephone nothing is filtered; the third
  // tab keeps the clients with PROF at 1. The locator is column 6, the telephone, or column 2, the
  // name.
  void applyFilter() {
    const int order = chooseSortOrder();
    setFilter(order == 1 ? "(CLI:NUM_CLI <> 99999)" : order == 3 ? "(CLI:PROF = 1)" : "");
    setLocator(order == 2 ? 6 : 2);
  }
  // The client list's professional tab finds a client by the first letter of the name typed.
  Level onKey(const Event& e) override {
    // The chooser, the other tabs, the space and the control keys (below 33) and the codes from
    // 256 up keep the standard handling.
    if (chooser_ || chooseSortOrder() != 3 || e.key < 33 || e.key >= 256) return BrowseList::onKey(e);
    const std::string letter = upperName(std::string(1, static_cast<char>(e.key)));
    // Searches from the top at each key, so the same letter typed twice stays on the same client.
    // Both sides go through upperName, which lets a small letter find a capital one. Without a
    // match the selection does not move, and the key is used up all the same.
    for (int i = 0; i < count(); ++i) {
      const std::string& name = data().rows[static_cast<size_t>(i)].cells[2].text;
      if (!name.empty() && upperName(name.substr(0, 1)) == letter) {
        select(i);
        break;
      }
    }
    return Level::Continue;
  }
  // Answers the number held in the CLIENTS record, so the selected row must already be in that
  // record when this is called. In the plain list a selection does nothing here.
  void onSelect() override {
    if (!chooser_) return;
    sc_.app.g.GLOBAL_NUM_CLI = static_cast<uint32_t>(sc_.tables.CLIENTS.rec.NUM_CLI.v);
    owner_.close();
  }

 private:
  SettingsContext& sc_;
  bool chooser_;
};

// One window for two procedures. As chooser it answers GLOBAL_NUM_CLI, which is not reset at
// opening: a caller sets it to 0 before the call, as CONFIGURATION does, to recognise a window
// left without a choice.
class ClientList : public SettingsProcedure {
 public:
  ClientList(SettingsContext& sc, bool chooser)
      : SettingsProcedure(sc, chooser ? "LISTE_CLIENTS" : "LISTE_CLIENTS_STAT", window(chooser),
                          {&sc.tables.CLIENTS}),
        chooser_(chooser),
        rows_(sc.tables.CLIENTS),
        list_(*this, rows_, sc, chooser) {
    auto& t = sc.tables.CLIENTS;
    bindTables(window_, {&t});
    // The sequence of these three calls gives the order numbers 1, 2 and 3 that chooseSortOrder
    // returns, and must change together with it.
    list_.addOrder(t.KeyNOM_CLI);
    list_.addOrder(t.KeyNUM_TEL);
    list_.addOrder(t.KeyNOM_CLI);
    // The place of a column matters: the locator and the first-letter search rely on the name
    // being column 2 and the telephone column 6.
    list_.addColumn("TYPE", fieldVar(t, "TYPE_TARIF"), "s5", 30);
    list_.addColumn("TITRE", fieldVar(t, "TITRE"), "s5", 30);
    list_.addColumn("NOM CLIENT", fieldVar(t, "NOM_CLI"), "s60", 90);
    list_.addColumn("PRENOM CLIENT", fieldVar(t, "NOM2_CLI"), "s60", 70);
    list_.addColumn("PAYS", fieldVar(t, "PAYS"), "s30", 50);
    list_.addColumn("EMAIL", fieldVar(t, "EMAIL"), "s40", 136);
    list_.addColumn("TELEPHONE", fieldVar(t, "TEL"), "s20", 60);
    // A 0 stands for no button: the plain list has no selection button in its window.
    list_.setButtons(kInsert, kChange, kDelete, chooser ? kSelect : 0);
  }

  Level onWindowEvent(const Event& e) override {
    const Level l = SettingsProcedure::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow) reset();
    return l;
  }

  Level onNewSelection(const Event& e) override {
    const Level l = SettingsProcedure::onNewSelection(e);
    // Another tab means another order, filter and locator, so the rows are read again.
    if (e.control == kSheet) reset();
    return l;
  }

  Level onAccepted(const Event& e) override {
    // The chooser's selection and both lists' close button act before the standard handling.
    if (e.control == kClose) {
      // Leaving by this button answers 0, no client, even when a row is selected.
      g.GLOBAL_NUM_CLI = 0;
      close();
      return Level::Stop;
    }
    return SettingsProcedure::onAccepted(e);
  }

  // The list has a single form, so the form number is not looked at.
  void updateForm(int) override { Update_client(sc_); }

 private:
  // The filter and the locator first, then the read that uses them.
  void reset() {
    list_.applyFilter();
    list_.refresh(true);
  }

  static WindowDesc window(bool chooser) {
    WindowDesc d;
    d.caption = "LISTE DES CLIENTS";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 560, 250};
    d.controls = {
        sheet(kSheet, {6, 4, 548, 206}),
        tab(kByName, kSheet, "LISTE PAR NOM"),
        tab(kByTel, kSheet, "LISTE PAR TELEPHONE"),
        tab(kProByName, kSheet, "LISTE CLIENTS PRO. PAR NOM"),
        list(kList, {12, 22, 536, 182}),
        button(kInsert, {12, 220, 60, 16}, "&Nouveau").withIcon("INSERT.ICO"),
        button(kChange, {76, 220, 60, 16}, "&Modifier").withIcon("EDIT.ICO"),
        button(kDelete, {140, 220, 60, 16}, "&Supprimer").withIcon("DELETE.ICO"),
        button(kClose, {500, 220, 50, 16}, "").withIcon("OUVRIR1.ICO").withTip("Fermer"),
    };
    // Added for the chooser alone, and as its default button.
    if (chooser) d.controls.push_back(button(kSelect, {430, 220, 60, 16}, "Selection").asDefault());
    return d;
  }

  bool chooser_;
  TableRows rows_;
  ClientRows list_;
};

}  // namespace

void Update_client(SettingsContext& sc) { UpdateClient(sc).run(); }
void LISTE_CLIENTS(SettingsContext& sc) { ClientList(sc, true).run(); }
void LISTE_CLIENTS_STAT(SettingsContext& sc) { ClientList(sc, false).run(); }

}  // namespace settings
