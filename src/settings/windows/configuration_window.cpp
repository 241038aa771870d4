// The settings window CONFIGURATION: the settings record, six values of "HOTEL.ini", the twelve
// reference lists and the four maintenance tools, in twelve tabs.
//
// The window keeps two copies of the settings record: as it showed it at opening and as the
// user changed it; the close button writes only the changed fields onto the record as stored now
// (settings/rules/settings_edit.h), so another station's invoice counter and edits are kept.

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <utility>

#include "data/hotel_ini.h"
#include "data/opened_tables.h"
#include "dialogs/dialogs.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/ini_manager.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/managers.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"
#include "settings/rules/articles.h"
#include "settings/rules/maintenance_tools.h"
#include "settings/rules/reference_rows.h"
#include "settings/rules/settings_edit.h"
#include "settings/windows/settings_context.h"
#include "settings/windows/window_support.h"

namespace settings {

using namespace platform::ui;
namespace tables = platform::tables;
using platform::core::trimRight;

namespace {

// ------------------------------------------------------------------------------- Controls

enum : int {
  // Each group of controls starts at a fixed number with some room behind it. A group must end
  // before the next begins, as a number used twice would send the events of one control to the
  // code of another: the package tab ends at 106 and the client tab starts at 120.
  kSheet = 1,
  // The twelve tabs run without a gap from 2 to 13, because window() makes them as kTabGeneral +
  // i. Their sequence here must be that of the captions there.
  kTabGeneral = 2,
  kTabSuite,
  kTabSeason,
  kTabPackage,
  kTabClient,
  kTabDays,
  kTabPrint,
  kTabMail,
  kTabCountries,
  kTabGroups,
  kTabCalls,
  kTabTools,
  kClose = 20,
  // Général
  kGeneralPassword = 30,
  kClearGeneral,
  kManagerPassword,
  kClearManager,
  kFolderGestion,
  kFolderCaisse,
  kFolderTravail,
  // (G) suite
  kVat34 = 50,
  kVat14,
  kArtTax,
  kArtPhone,
  kArtBreakfast,
  kArtDeposit,
  // Saison
  kArtMinor = 70,
  kArtMajor,
  kPeriods,
  kPeriodSheet,
  kPeriodHotel,
  kPeriodPro,
  kPeriodAll,
  kProClient,
  kAddPeriod,
  kChangePeriod,
  kDeletePeriod,
  // Forfait
  kPackages = 90,
  kInsertPackage,
  kChangePackage,
  kDeletePackage,
  kVatSplit,
  kPerPerson,
  kMonthly,
  kPackageClient,
  kLines,
  kInsertLine,
  kChangeLine,
  kDeleteLine,
  kAddLines,
  kComplement,
  kChangeComplement,
  kDeleteComplement,
  kAddComplement,
  // Client
  kClientTypes = 120,
  kInsertType,
  kChangeType,
  kDeleteType,
  kTypeArticles,
  kInsertTypeArticle,
  kChangeTypeArticle,
  kDeleteTypeArticle,
  kAddTypeArticles,
  // Jours
  kHolidays = 140,
  kInsertHoliday,
  kChangeHoliday,
  kDeleteHoliday,
  kClosedDays,
  kInsertClosed,
  kChangeClosed,
  kDeleteClosed,
  // Imp.
  kEditTemplate = 160,
  kFontEtab,
  kFontGlobal,
  kFontTelFax,
  kFontLieu,
  // Pays
  kCountries = 180,
  kInsertCountry,
  kChangeCountry,
  kDeleteCountry,
  // Gr. art.
  kGroups = 190,
  kInsertGroup,
  kChangeGroup,
  kDeleteGroup,
  kGroupArticles,
  kDeleteGroupArticle,
  kAddGroupArticles,
  // Standard
  kCalls = 210,
  // Outils
  kToolTransfers = 220,
  kToolReferences,
  kToolDates,
  kToolCovers,
  kToolProgress,
  kToolCount,
  // Prompts and fields: numbered from here on as they are made.
  kFirstField = 300,
};

constexpr const char* kNoPassword = "Aucun mot de passe n'est enregistré.";

// A list over a parent table whose writes keep its relations (its lines follow a changed code or
// go with a deleted row), and that tells the window when its current row changed.
class ParentRows : public BrowseList {
 public:
  // With a null `rel` the list writes its rows as a plain BrowseList does, and brings just the
  // hooks below.
  ParentRows(ProcedureWindow& w, int control, RowSource& rows, tables::TableRelationManager* rel)
      : BrowseList(w, control, rows), rel_(rel) {}
  std::function<void()> changed;                 // after a save, delete or abandon
  // Asked by removeRecord right before the row is removed. Without a hook of its own a list allows
  // the delete.
  std::function<bool()> mayDelete = [] { return true; };
  // Called while a row is filled, so the hook may read the fields of that row from the table's
  // record.
  std::function<void(Row&)> icons;

 protected:
  // Goes through the relation manager where there is one, so that the child rows follow a changed
  // code. A direct write of the parent would leave them under the old one.
  bool putRecord() override { return rel_ ? rel_->update() : BrowseList::putRecord(); }
  bool removeRecord() override {
    if (!mayDelete()) {
      // A refusal is not a table error: the last error is cleared, so that an older one is not
      // taken for the cause of this false.
      platform::core::setError(platform::core::Err::None);
      return false;
    }
    return rel_ ? rel_->remove() : BrowseList::removeRecord();
  }
  // The request and the response are not looked at: the hook runs after an abandoned edit as well,
  // and has to cope with nothing having changed.
  void afterUpdateForm(uint8_t, uint8_t) override {
    if (changed) changed();
  }
  void fillRow(Row& r) override {
    if (icons) icons(r);
  }

 private:
  tables::TableRelationManager* rel_;
};

// The periods list: its order, range and filter by the sub-tab chosen.
class PeriodRows : public BrowseList {
 public:
  PeriodRows(ProcedureWindow& w, RowSource& rows) : BrowseList(w, kPeriods, rows) {}
  // Gives the order number, and on the way sets the range and the filter that go with it. Both
  // therefore follow the sub-tab whenever the list picks its order.
  std::function<int()> subTab;

 protected:
  // Keeps the current order as long as the hook is not set, which happens late in setUpLists.
  int chooseSortOrder() override { return subTab ? subTab() : order(); }
};

// The controls edit the record in HOTEL directly. opening() copies it to edit_.before,
// closeButton() copies it to edit_.after, and the differences are saved through the second alias
// HOTEL2, so that reading the stored record does not overwrite what the user typed. The lists work
// differently: they write their rows to their own tables at once, and those changes stay whatever
// becomes of the settings record.
class Configuration : public SettingsProcedure {
 public:
  // window() and tablesUsed() are static, as they run before the members exist. The types,
  // packages and groups get a relation manager because they have child rows; the other ParentRows
  // pass null and use the class for its hooks.
  explicit Configuration(SettingsContext& sc)
      : SettingsProcedure(sc, "CONFIGURATION", window(), tablesUsed(sc.tables)),
        t_(sc.tables),
        typeSource_(t_.TYPE_CLIENT),
        typeArticleSource_(t_.LG_TYPE_CLIENT),
        packageSource_(t_.FORFAIT),
        lineSource_(t_.LG_FORFAIT),
        complementSource_(t_.ARTCOMP),
        holidaySource_(t_.FERIE),
        closedSource_(t_.FERME),
        countrySource_(t_.PAYS),
        periodSource_(t_.PERIODE),
        groupSource_(t_.GRARTICLE),
        groupArticleSource_(t_.LG_GRART),
        callSource_(t_.STANDARD),
        clientSource_(t_.CLIENTS),
        types_(*this, kClientTypes, typeSource_, sc.managers.relations(t_.TYPE_CLIENT)),
        typeArticles_(*this, kTypeArticles, typeArticleSource_, nullptr),
        packages_(*this, kPackages, packageSource_, sc.managers.relations(t_.FORFAIT)),
        lines_(*this, kLines, lineSource_, nullptr),
        complement_(*this, kComplement, complementSource_, nullptr),
        holidays_(*this, kHolidays, holidaySource_, nullptr),
        closed_(*this, kClosedDays, closedSource_, nullptr),
        countries_(*this, kCountries, countrySource_, nullptr),
        periods_(*this, periodSource_),
        groups_(*this, kGroups, groupSource_, sc.managers.relations(t_.GRARTICLE)),
        groupArticles_(*this, kGroupArticles, groupArticleSource_, nullptr),
        calls_(*this, kCalls, callSource_),
        proClients_(*this, kProClient, clientSource_) {
    bindTables(window_, {&t_.HOTEL, &t_.TYPE_CLIENT, &t_.LG_TYPE_CLIENT, &t_.FORFAIT, &t_.LG_FORFAIT, &t_.ARTCOMP,
                         &t_.FERIE, &t_.FERME, &t_.PAYS, &t_.PERIODE, &t_.GRARTICLE, &t_.LG_GRART, &t_.STANDARD,
                         &t_.CLIENTS});
    // The names bound here are the ones the controls of window() use. Renaming one means changing
    // both places.
    bindLocal("IMPCH", IMPCH);
    bindLocal("HARTICLE", HARTICLE);
    bindLocal("DTICKET", DTICKET);
    bindLocal("LOCAL_DATE_DEBUT", LOCAL_DATE_DEBUT);
    bindLocal("LOCAL_DATE_FIN", LOCAL_DATE_FIN);
    bindLocal("LOCAL_CLIENT", LOCAL_CLIENT);
    bindLocal("LOCAL_PASSE_GENERAL", LOCAL_PASSE_GENERAL);
    bindLocal("LOCAL_PASSE_MANAGER", LOCAL_PASSE_MANAGER);
    // The hotel folder is no field of the settings record but a global, bound here so that an
    // entry can edit it like the others.
    bindLocal("REP_TRAVAIL", g.REP_TRAVAIL);
    setUpLists();
  }

  // Values of \"HOTEL.ini\" held as bytes for the controls: opening() brings IMPCH into 0-255 and
  // turns the other two into 0 or 1.
  tables::Byte IMPCH{}, HARTICLE{}, DTICKET{};
  // The period typed on the tools tab; opening() sets both dates to 0.
  tables::Date LOCAL_DATE_DEBUT{}, LOCAL_DATE_FIN{};
  // The professional client picked above the periods list. It is the range of the second sub-tab
  // and the client of a period added there.
  tables::StringField<60> LOCAL_CLIENT{};
  // What is typed as a new password, never what is stored. The lengths, 20 and 10, are those of
  // the pictures s20 and s10 of the two entries.
  tables::StringField<20> LOCAL_PASSE_GENERAL{};
  tables::StringField<10> LOCAL_PASSE_MANAGER{};

  // The aliases are opened before the standard start and closed in kill() after the standard end,
  // so they are there for as long as the window works.
  Level init() override {
    // The aliases and the invoice file the saves and the tools use, through their file managers
    // (each one that cannot be opened is told).
    openTables(aliases_, &sc_.managers, {&t_.HOTEL2, &t_.RESA2, &t_.FACTURES});
    return SettingsProcedure::init();
  }
  void kill() override {
    SettingsProcedure::kill();
    aliases_.close();
  }

  Level onWindowEvent(const Event& e) override {
    const Level l = SettingsProcedure::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow) opening();
    return l;
  }

  // A child list shows the rows that match the parent's current record, so a move in a parent list
  // has to be followed by a refresh of its children.
  Level onNewSelection(const Event& e) override {
    const Level l = SettingsProcedure::onNewSelection(e);
    switch (e.control) {
      case kPackages: packageChanged(); break;
      case kClientTypes: typeArticles_.refresh(true); break;
      case kGroups: groupArticles_.refresh(true); break;
      case kPeriodSheet: periods_.refresh(true); break;
      case kProClient:
        // The other two sub-tabs do not depend on the client picked.
        if (periodTab() == 2) periods_.refresh(true);
        break;
      default: break;
    }
    return l;
  }

  // Works in two stages. The two checks come first because the standard handling, called next,
  // carries out the list buttons: a delete has to be stopped before it. The window's own commands
  // follow, and are skipped when the standard handling answers anything but Continue.
  Level onAccepted(const Event& e) override {
    // The complementary article's add button is ignored while the package has one.
    if (e.control == kAddComplement && complementCount_ > 0) return Level::Stop;
    // A package booked by a live stay is not deleted: its lines would go with it.
    if (e.control == kDeletePackage && packages_.count() > 0 && packages_.fetchSelected()) {
      const std::string code(trimRight(t_.FORFAIT.rec.CODE_FORFAIT.view()));
      // Gives the number of a reservation that uses the package, or 0 when there is none. The
      // answer Stop then keeps the delete from the list.
      if (const uint32_t stay = liveStayWithPackage(t_, code)) {
        ctx.message("Le forfait " + code + " est celui de la réservation " + std::to_string(stay) +
                        " : il n'est pas supprimé.",
                    "Configuration", MessageIcon::Exclamation);
        return Level::Stop;
      }
    }
    const Level l = SettingsProcedure::onAccepted(e);
    if (l != Level::Continue) return l;
    switch (e.control) {
      // The commands below open with takeFields(), so that values still being typed reach the
      // record or the variables before the command uses them or displays the window again.
      case kClose: closeButton(); break;
      case kClearGeneral: clearPassword(data::Password::General); break;
      case kClearManager: clearPassword(data::Password::Manager); break;
      case kFolderGestion: chooseFolder(t_.HOTEL.rec.REP_GESTION, e.control); break;
      case kFolderCaisse: chooseFolder(t_.HOTEL.rec.REP_CAISSE, e.control); break;
      // Unlike the other two folders this one goes into a global, not into the settings record.
      // closeButton() can put back the folder known at opening.
      case kFolderTravail: chooseFolder(g.REP_TRAVAIL, e.control); break;
      case kVat34: chooseVat(t_.HOTEL.rec.CODE_TVA_34); break;
      case kVat14: chooseVat(t_.HOTEL.rec.CODE_TVA_14); break;
      case kArtTax: chooseArticle(t_.HOTEL.rec.TAXE_SEJOUR); break;
      case kArtPhone: chooseArticle(t_.HOTEL.rec.CODE_ART_TEL); break;
      case kArtBreakfast: chooseArticle(t_.HOTEL.rec.CODE_PDEJ); break;
      case kArtDeposit: chooseArticle(t_.HOTEL.rec.CODE_ARRHES); break;
      case kArtMinor: chooseArticle(t_.HOTEL.rec.CODE_MINOR); break;
      case kArtMajor: chooseArticle(t_.HOTEL.rec.CODE_MAJOR); break;
      case kAddPeriod: addPeriodRow(); break;
      case kVatSplit:
        // Turns 0 into 1 and any other value into 0.
        packageFlag([](data::ForfaitRecord& f) { f.TVA_34_14 = f.TVA_34_14 == 0 ? 1 : 0; });
        break;
      case kPerPerson:
        // FORFAIT_PERSO is a single field with three states, 1 for this button, 2 for the monthly
        // one and 0 for neither, so the two exclude each other. From 2 this button gives 1, and
        // from 1 it gives 0.
        packageFlag([](data::ForfaitRecord& f) { f.FORFAIT_PERSO = f.FORFAIT_PERSO == 1 ? 0 : 1; });
        break;
      case kMonthly:
        // The counterpart for the monthly state: from 1 it gives 2, and from 2 it gives 0.
        packageFlag([](data::ForfaitRecord& f) { f.FORFAIT_PERSO = f.FORFAIT_PERSO == 2 ? 0 : 2; });
        break;
      case kPackageClient: packageClient(); break;
      // The three add buttons share one method and differ in the target, the list to refresh and
      // the parent that must be selected.
      case kAddLines: addArticles(ArticleTarget::PackageLines, lines_, packages_); break;
      case kAddTypeArticles: addArticles(ArticleTarget::ClientTypeArticles, typeArticles_, types_); break;
      case kAddGroupArticles: addArticles(ArticleTarget::GroupArticles, groupArticles_, groups_); break;
      case kAddComplement: addComplement(); break;
      case kEditTemplate: editTemplate(); break;
      case kFontEtab: chooseFont(t_.HOTEL.rec.CONFIRM_ETAB_POLICE, t_.HOTEL.rec.CONFIRM_ETAB_TAILLE); break;
      case kFontGlobal: chooseFont(t_.HOTEL.rec.CONFIRM_GLOBAL_POLICE, t_.HOTEL.rec.CONFIRM_GLOBAL_TAILLE); break;
      case kFontTelFax: chooseFont(t_.HOTEL.rec.CONFIRM_TELFAX_POLICE, t_.HOTEL.rec.CONFIRM_TELFAX_TAILLE); break;
      case kFontLieu: chooseFont(t_.HOTEL.rec.CONFIRM_LIEU_POLICE, t_.HOTEL.rec.CONFIRM_LIEU_TAILLE); break;
      case kToolTransfers:
      case kToolReferences:
      case kToolDates:
      case kToolCovers: runTool(e.control); break;
      default: break;
    }
    return l;
  }

  // The numbers are those given to setForm in setUpLists, 1 for the client types and 8 for the
  // articles of a group. The other lists with buttons are edited in place and have no form.
  void updateForm(int form) override {
    if (form == 1) Update_type_client(sc_);
    else if (form == 8) Update_LG_groupe_art(sc_);
  }

 private:
  static std::vector<tables::Table*> tablesUsed(data::Tables& t) {
    return {&t.ARTCOMP,   &t.ARTICLES, &t.CLIENTS,     &t.FERIE,  &t.FERME,    &t.GRARTICLE, &t.LG_GRART,
            &t.HOTEL,     &t.TYPE_CLIENT, &t.LG_TYPE_CLIENT,      &t.FORFAIT,   &t.LG_FORFAIT,
            &t.PAYS,      &t.PERIODE,  &t.PRESTATIONS, &t.STANDARD, &t.TYPE_CHAMBRE, &t.RESA, &t.PRE_REGL};
  }

  // ---------------------------------------------------------------------------- The lists

  void setUpLists() {
    auto& t = t_;
    // Buttons plus editing in the row itself. A 0 in place of a button number means the list has
    // no such button.
    auto inPlace = [&](BrowseList& l, int ins, int chg, int del) {
      l.setButtons(ins, chg, del);
      l.setEditInPlace();
    };
    // Client types, through their form.
    types_.addColumn("Code", fieldVar(t.TYPE_CLIENT, "CODE"), "s5", 30);
    types_.addColumn("Type client", fieldVar(t.TYPE_CLIENT, "LIBELLE"), "s20", 80);
    types_.addColumn("Forfait", fieldVar(t.TYPE_CLIENT, "CODE_FORFAIT"), "s5", 30);
    types_.setButtons(kInsertType, kChangeType, kDeleteType);
    types_.setForm(1);
    // A type may have been renamed, removed or added, so its articles are read again.
    types_.changed = [this] { typeArticles_.refresh(true); };
    // Articles of the client type.
    typeArticles_.addOrder(t.LG_TYPE_CLIENT.KeyCODE);
    // Limits the rows to those whose CODE_TYPE is the CODE now in TYPE_CLIENT's record. The types
    // list must therefore have its current row in that record before this list is refreshed.
    typeArticles_.setRange(fieldVar(t.LG_TYPE_CLIENT, "CODE_TYPE"), fieldVar(t.TYPE_CLIENT, "CODE"));
    typeArticles_.addColumn("Désignation", fieldVar(t.LG_TYPE_CLIENT, "DESI_ART"), "s40", 120);
    typeArticles_.addColumn("Tarif", fieldVar(t.LG_TYPE_CLIENT, "MONTANT_ART"), "n-10.2", 40);
    inPlace(typeArticles_, kInsertTypeArticle, kChangeTypeArticle, kDeleteTypeArticle);
    // Packages, their lines and their complementary article.
    packages_.addColumn("Code", fieldVar(t.FORFAIT, "CODE_FORFAIT"), "s5", 30);
    packages_.addColumn("Forfait", fieldVar(t.FORFAIT, "DESI_FORFAIT"), "s25", 90);
    packages_.addColumn("Code client", fieldVar(t.FORFAIT, "CLIENT_DEF"), "n9", 40);
    // Columns 3 and 4 have no field: they show the flags of the package as icons. The null editors
    // below keep them out of the editing in place, and the flags change through packageFlag().
    packages_.addColumn("3/4", Var(), "", 16);
    packages_.addColumn("FPP", Var(), "", 16);
    packages_.setCellEditor(3, nullptr);
    packages_.setCellEditor(4, nullptr);
    packages_.data().icons = {"~selyes.ico", "~Tmod.ico"};
    packages_.icons = [this](Row& r) {
      const auto& f = t_.FORFAIT.rec;
      // An icon number counts from 1 in the list just above, and 0 shows none. A package at
      // FORFAIT_PERSO 2 thus gets the second icon, \"~Tmod.ico\".
      r.cells[3].icon = f.TVA_34_14 == 1 ? 1 : 0;
      r.cells[4].icon = f.FORFAIT_PERSO == 1 ? 1 : f.FORFAIT_PERSO == 2 ? 2 : 0;
    };
    // Checked again at the delete itself (a stay booked meanwhile).
    packages_.mayDelete = [this] { return liveStayWithPackage(t_, trimRight(t_.FORFAIT.rec.CODE_FORFAIT.view())) == 0; };
    // Runs after an edit or a delete in the packages list. The code may be another one by then, so
    // the lines, the complement and its count are all taken again.
    packages_.changed = [this] { packageChanged(); };
    inPlace(packages_, kInsertPackage, kChangePackage, kDeletePackage);
    lines_.addOrder(t.LG_FORFAIT.KeyCODE);
    // Ranged on the code in FORFAIT's record, as the complement below is. Both follow the package
    // fetched last.
    lines_.setRange(fieldVar(t.LG_FORFAIT, "CODE_FORFAIT"), fieldVar(t.FORFAIT, "CODE_FORFAIT"));
    lines_.addColumn("Désignation", fieldVar(t.LG_FORFAIT, "DESI_ART"), "s40", 110);
    const char* seasons[] = {"HORS_SAISON", "SAISON1", "SAISON2", "SAISON3", "SAISON4"};
    const char* headings[] = {"H. saison", "Saison 1", "Saison 2", "Saison 3", "Saison 4"};
    // Pairs headings and fields by position, so the two arrays must keep the same sequence. These
    // are the five prices of a line, one for each season value from 0 to 4.
    for (int i = 0; i < 5; ++i) lines_.addColumn(headings[i], fieldVar(t.LG_FORFAIT, seasons[i]), "n-10.2", 36);
    // The designation comes from the article and is not typed here; the five prices after it are.
    lines_.setCellEditor(0, nullptr);
    inPlace(lines_, kInsertLine, kChangeLine, kDeleteLine);
    complement_.addOrder(t.ARTCOMP.KeyCODE_FORFAIT);
    complement_.setRange(fieldVar(t.ARTCOMP, "CODE_FORFAIT"), fieldVar(t.FORFAIT, "CODE_FORFAIT"));
    complement_.addColumn("Désignation", fieldVar(t.ARTCOMP, "DESIGNATION"), "s25", 110);
    complement_.addColumn("Tarif TTC", fieldVar(t.ARTCOMP, "PCENT"), "n-9.2", 40);
    complement_.setCellEditor(0, nullptr);
    // No insert button: a complement comes from the article chooser through addComplement(), which
    // the count limits to one for a package.
    inPlace(complement_, 0, kChangeComplement, kDeleteComplement);
    // A deleted complement brings the count back to 0, and the add button works again.
    complement_.changed = [this] { countComplement(); };
    // Days.
    holidays_.addOrder(t.FERIE.KEY_DATE);
    holidays_.addColumn("Jours Feriés", fieldVar(t.FERIE, "DATE"), "d6", 60);
    holidays_.setLocator(0);
    inPlace(holidays_, kInsertHoliday, kChangeHoliday, kDeleteHoliday);
    closed_.addOrder(t.FERME.KEY_DATE);
    closed_.addColumn("Jours Fermés", fieldVar(t.FERME, "DATE"), "d6", 60);
    inPlace(closed_, kInsertClosed, kChangeClosed, kDeleteClosed);
    // Countries.
    countries_.addOrder(t.PAYS.KeyContinent);
    countries_.addColumn("Code", fieldVar(t.PAYS, "CODE"), "s5", 30);
    countries_.addColumn("Libellé", fieldVar(t.PAYS, "LIBELLE"), "s40", 120);
    countries_.addColumn("Continent", fieldVar(t.PAYS, "CONTINENT"), "s30", 80);
    inPlace(countries_, kInsertCountry, kChangeCountry, kDeleteCountry);
    // Periods: record order, by client, by date.
    periods_.addOrder(-1);
    periods_.addOrder(t.PERIODE.KeyNOM_CLIENT);
    periods_.addOrder(t.PERIODE.KeyDatePeriode);
    periods_.subTab = [this] {
      const int tab = periodTab();
      // The range of the tab left behind must go first, or it would still limit the new one. Tab 1
      // then filters on an empty client name, tab 2 sets a range on LOCAL_CLIENT, and tab 3 shows
      // all the periods.
      periods_.clearRange();
      periods_.setFilter(tab == 1 ? "(PER:NOM_CLIENT = '')" : "");
      if (tab == 2) periods_.setRange(fieldVar(t_.PERIODE, "NOM_CLIENT"), Var::of(LOCAL_CLIENT));
      return tab;
    };
    periods_.addColumn("CT", fieldVar(t.PERIODE, "CODE_TARIF"), "n3", 16);
    periods_.addColumn("Periode tarifaire", fieldVar(t.PERIODE, "DESI_PERIODE"), "s20", 70);
    periods_.addColumn("Début période", fieldVar(t.PERIODE, "DATE_PERIODE"), "d6", 50);
    periods_.addColumn("Client", fieldVar(t.PERIODE, "NOM_CLIENT"), "s60", 90);
    // The season code and its name are fixed when the period is added. The date and the client can
    // be changed in the row.
    periods_.setCellEditor(0, nullptr);
    periods_.setCellEditor(1, nullptr);
    // No insert button: a period is added by addPeriodRow(), which takes the season and the client
    // from the window.
    inPlace(periods_, 0, kChangePeriod, kDeletePeriod);
    proClients_.addOrder(t.CLIENTS.KeyNOM_CLI);
    proClients_.setFilter("CLI:PROF = 1");
    proClients_.addColumn("Client", fieldVar(t.CLIENTS, "NOM_CLI"), "s60", 90);
    // The drop list hands over the client's name, not a number, because PERIODE keeps the name and
    // is ranged on it.
    proClients_.setValueField(fieldVar(t.CLIENTS, "NOM_CLI"));
    // Article groups and their articles.
    groups_.addColumn("Code", fieldVar(t.GRARTICLE, "CODE_GROUPE"), "s5", 30);
    groups_.addColumn("Groupe", fieldVar(t.GRARTICLE, "DESI_GROUPE"), "s25", 90);
    inPlace(groups_, kInsertGroup, kChangeGroup, kDeleteGroup);
    groups_.changed = [this] { groupArticles_.refresh(true); };
    groupArticles_.addOrder(t.LG_GRART.KeyCODE);
    groupArticles_.setRange(fieldVar(t.LG_GRART, "CODE_GROUPE"), fieldVar(t.GRARTICLE, "CODE_GROUPE"));
    groupArticles_.addColumn("Articles du groupe", fieldVar(t.LG_GRART, "DESI_ART"), "s40", 140);
    // The articles of a group can be removed here; they are added through addArticles().
    groupArticles_.setButtons(0, 0, kDeleteGroupArticle);
    groupArticles_.setForm(8);
    // Telephone calls, read only.
    calls_.addColumn("Date d'appel", fieldVar(t.STANDARD, "DATE"), "d6", 50);
    calls_.addColumn("Heure", fieldVar(t.STANDARD, "HEURE"), "s8", 36);
    calls_.addColumn("N° de Poste", fieldVar(t.STANDARD, "POSTE"), "n6", 40);
    calls_.addColumn("Durée", fieldVar(t.STANDARD, "TEMP"), "s7", 36);
    calls_.addColumn("Tarif", fieldVar(t.STANDARD, "TARIF"), "n-10.2", 40);
  }

  // The value of the inner sheet is the number of its tab. Any value that is not one of the last
  // two, such as one not yet set, counts as the first tab.
  int periodTab() {
    const int v = at(kPeriodSheet).value;
    return v == kPeriodPro ? 2 : v == kPeriodAll ? 3 : 1;
  }

  // Both lists take their range from the package's record, so this has to run after that record
  // has changed.
  void packageChanged() {
    lines_.refresh(true);
    complement_.refresh(true);
    countComplement();
  }
  void countComplement() {
    // With an empty packages list the record belongs to no row, so the count is 0 without a look
    // at the table. A count above 0 makes onAccepted ignore the add button.
    complementCount_ = packages_.count() > 0 ? complementaryArticles(t_, trimRight(t_.FORFAIT.rec.CODE_FORFAIT.view())) : 0;
  }

  // The lists read again, each child after its parent.
  void reloadLists() {
    types_.refresh(true);
    typeArticles_.refresh(true);
    packages_.refresh(true);
    packageChanged();
    holidays_.refresh(true);
    closed_.refresh(true);
    countries_.refresh(true);
    // Read before the periods, whose second sub-tab depends on the client of this list.
    proClients_.refresh(true);
    periods_.refresh(true);
    groups_.refresh(true);
    groupArticles_.refresh(true);
    calls_.refresh(true);
  }

  // ------------------------------------------------------------------------- Opening

  void opening() {
    // Fills the record in a fixed sequence: the stored settings, the values of this station's file
    // over them, the corrections, and then the copy to edit_.before. What is set before the copy
    // does not count as a change by the user; anything moved below it would be saved as one.
    auto& hot = t_.HOTEL;
    if (!data::loadSettings(hot)) {
      // Created only when the table holds none; a table that cannot be read is told.
      hot.clearBuffer();
      // A failed read alone does not prove that there is no record. Creating one after a mere read
      // error would put a second settings record into the table, so the table must be open and
      // empty.
      if (hot.isOpen() && hot.records() == 0) {
        if (!data::createSettingsIfMissing(hot))
          ctx.message("Les paramètres ne peuvent pas être créés.|" + platform::core::errorText(), "Configuration",
                      MessageIcon::Exclamation);
        // Read again so that the window shows the record as it was created, not the cleared
        // buffer.
        data::loadSettings(hot);
      } else {
        ctx.message("Les paramètres ne peuvent pas être lus.|" + platform::core::errorText(), "Configuration",
                    MessageIcon::Exclamation);
      }
    }
    // This station's values of "HOTEL.ini".
    if (auto* ini = ctx.ini()) {
      // Read from disk, so that the values are not those of an earlier load.
      ini->file().load();
      const data::HotelIni h(ini->file());
      // The number in the file may be of any size. Without the limits a 300 would be cut to 44 by
      // the cast; with them it becomes 255, and a negative number becomes 0.
      IMPCH = static_cast<uint8_t>(std::clamp(h.impch(), 0LL, 255LL));
      HARTICLE = h.harticle() != 0 ? 1 : 0;
      DTICKET = h.dticket() != 0 ? 1 : 0;
      // The folder of this station replaces the one in the record. As this comes before the copy,
      // opening and closing the window does not write one station's folder into the shared record.
      hot.rec.REP_GESTION = h.repGestion();
      const std::string travail = h.repTravail();
      // An empty entry in the file leaves the global as it is. If that is blank too, the folder of
      // the tables is used instead.
      if (!travail.empty()) g.REP_TRAVAIL = travail;
    }
    if (trimRight(g.REP_TRAVAIL.view()).empty()) g.REP_TRAVAIL = currentFolder();
    // Corrected before the copy. Done after it, the step from 0 to 1 would look like an edited
    // invoice number, and closing would ask for the manager's password.
    if (hot.rec.NUM_BASE == 0) hot.rec.NUM_BASE = 1;
    *edit_.before = hot.rec;
    // Kept apart because the folder is not in the record, so edit_.before cannot hold it.
    // checkFolder() compares with it, and a kept old folder comes from it.
    openedTravail_ = g.REP_TRAVAIL.str();
    LOCAL_PASSE_GENERAL = "";
    LOCAL_PASSE_MANAGER = "";
    LOCAL_DATE_DEBUT = 0;
    LOCAL_DATE_FIN = 0;
    LOCAL_CLIENT = "";
    fontFace_.clear();
    fontSize_ = 0;
    if (request() == request::View) {
      // Takes the buttons from the lists when the window is opened for viewing. The calls and the
      // professional clients are not in the sequence, as they have none.
      for (BrowseList* l : std::initializer_list<BrowseList*>{&types_, &typeArticles_, &packages_, &lines_,
                                                               &complement_, &holidays_, &closed_, &countries_,
                                                               &periods_, &groups_, &groupArticles_})
        l->setButtons(0, 0, 0);
    }
    reloadLists();
    display();
  }

  // The folder of the tables, ended by a separator as folderHolds expects: \"C:\HOTEL\" stays as
  // it is, \"C:\HOTEL\" without its last sign gets one, and an empty folder becomes a single
  // backslash.
  std::string currentFolder() const {
    std::string f = t_.HOTEL.files().baseFolder();
    if (f.empty() || (f.back() != '/' && f.back() != '\\')) f += '\\';
    return f;
  }

  // ------------------------------------------------------------------------- Buttons

  void chooseFolder(tables::StringField<255>& folder, int button) {
    // Without this, display() at the end would put the old values over whatever has been typed in
    // other entries and not yet taken.
    takeFields();
    const Control& b = at(button);
    // The last argument is the height of the button, the window's own top included, so that the
    // dialog can be placed by it.
    dialogs::SELECT_DIRECTORY(ctx, folder, window_.rect.y + b.rect.y);
    display();
  }

  void chooseVat(tables::Byte& code) {
    takeFields();
    // Set to 0 first, so that a 0 after the call means no choice was made and the code stays as it
    // was. A value left by an earlier call would otherwise be taken for an answer.
    g.GLOBAL_CODE_TVA = 0;
    ctx.call("SELECTION_TVA");
    if (g.GLOBAL_CODE_TVA != 0) code = static_cast<uint8_t>(g.GLOBAL_CODE_TVA);
    display();
  }

  void chooseArticle(tables::ULong& code) {
    takeFields();
    // The same convention as for the VAT code: 0 before the call, and a 0 after it keeps the
    // article already in the field.
    g.GLOBAL_CODE_ART = 0;
    ctx.call("LISTE_ARTICLES");
    if (g.GLOBAL_CODE_ART != 0) code = g.GLOBAL_CODE_ART;
    // A plain choice leaves its article marked for the caller to walk: nothing walks it here.
    clearMarks(t_.ARTICLES);
    display();
  }

  // Adds a period for the season now chosen in the window, saved or not, which is why the fields
  // are taken first. The period goes into its table at once and does not wait for the close
  // button.
  void addPeriodRow() {
    takeFields();
    const int tab = periodTab();
    if (tab == 2 && trimRight(LOCAL_CLIENT.view()).empty()) {
      beep();  // a client's period without a client would become a general one
      return;
    }
    // The first sub-tab passes an empty client, which makes a period of the hotel itself. The
    // other two pass LOCAL_CLIENT, which may be blank on the third and then gives a general period
    // as well.
    if (!addPeriod(t_, t_.HOTEL.rec.HAUTE_BASSE_SAISON, tab == 1 ? std::string() : LOCAL_CLIENT.str()))
      ctx.message("La période n'a pas été ajoutée.|" + platform::core::errorText(), "Configuration",
                  MessageIcon::Exclamation);
    periods_.refresh(true);
    display();
  }

  template <class Fn>
  void packageFlag(Fn&& flip) {
    takeFields();
    // The record may hold another package than the selected one, so it is fetched before the flag
    // is changed. An empty list ends here.
    if (packages_.count() == 0 || !packages_.fetchSelected()) return;
    flip(t_.FORFAIT.rec);
    if (!t_.FORFAIT.put())
      ctx.message("Le forfait n'a pas été écrit.|" + platform::core::errorText(), "Configuration",
                  MessageIcon::Exclamation);
    // The icons are set while the rows are filled, so the new flag shows after this. After a
    // failed write it brings back the flag as stored.
    packages_.refresh(true);
    display();
  }

  // Sets the default client of the selected package from the client chooser.
  void packageClient() {
    takeFields();
    if (packages_.count() == 0) return;
    g.GLOBAL_NUM_CLI = 0;
    ctx.call("LISTE_CLIENTS");
    display();
    // The package is fetched after the chooser has closed, so that the record written below is the
    // selected row as it stands then.
    if (g.GLOBAL_NUM_CLI == 0 || !packages_.fetchSelected()) return;
    auto& cli = t_.CLIENTS;
    cli.clearBuffer();
    cli.rec.NUM_CLI = static_cast<int32_t>(g.GLOBAL_NUM_CLI);
    // The number is looked up again, as the chooser's list can also delete clients. One that
    // cannot be found is not written into the package.
    if (!cli.get(cli.KeyNUM_CLI)) return;
    t_.FORFAIT.rec.CLIENT_DEF = static_cast<uint32_t>(cli.rec.NUM_CLI.v);
    if (!t_.FORFAIT.put())
      ctx.message("Le forfait n'a pas été écrit.|" + platform::core::errorText(), "Configuration",
                  MessageIcon::Exclamation);
    packages_.refresh(true);
    display();
  }

  // Adds the articles marked in the chooser to the selected package, client type or group. The
  // parent has to exist, since its code is what ties the new rows to it.
  void addArticles(ArticleTarget target, BrowseList& rows, BrowseList& parent) {
    takeFields();
    if (parent.count() == 0 || !parent.fetchSelected()) {
      beep();
      return;
    }
    // Copied into a string of its own before the chooser runs, so that it does not depend on what
    // the parent's record holds afterwards.
    const std::string code(trimRight(target == ArticleTarget::PackageLines         ? t_.FORFAIT.rec.CODE_FORFAIT.view()
                                      : target == ArticleTarget::ClientTypeArticles ? t_.TYPE_CLIENT.rec.CODE.view()
                                                                                    : t_.GRARTICLE.rec.CODE_GROUPE.view()));
    g.GLOBAL_CODE_ART = 0;
    ctx.call("LISTE_ARTICLES");
    display();
    // The global just tells a cancel from a choice here. Which articles are added is read from the
    // marks, and a plain selection has marked its one article.
    if (g.GLOBAL_CODE_ART == 0) return;
    // The result tells a failure apart from articles passed over because they were already there:
    // with three marked and one already present, skipped is 1 and the user is told so.
    const AddedRows r = addMarkedArticles(t_, target, code);
    if (!r.ok)
      ctx.message("Les articles n'ont pas été ajoutés.|" + platform::core::errorText(), "Configuration",
                  MessageIcon::Exclamation);
    else if (r.skipped > 0)
      ctx.message(std::to_string(r.skipped) + " article(s) déjà dans le groupe n'ont pas été ajoutés de nouveau.",
                  "Configuration", MessageIcon::Information);
    rows.refresh(true);
    display();
  }

  // The button for a single article, so the code in GLOBAL_CODE_ART is used and the marks are not.
  // If several were marked, the article of the selected row is the one added.
  void addComplement() {
    takeFields();
    if (packages_.count() == 0 || !packages_.fetchSelected()) {
      beep();
      return;
    }
    const std::string code(trimRight(t_.FORFAIT.rec.CODE_FORFAIT.view()));
    g.GLOBAL_CODE_ART = 0;
    ctx.call("LISTE_ARTICLES");
    display();
    if (g.GLOBAL_CODE_ART == 0) return;
    // The chooser leaves marks even for a plain selection. They serve no purpose here and would
    // stay in the table.
    clearMarks(t_.ARTICLES);
    if (!addComplementaryArticle(t_, code, static_cast<int32_t>(g.GLOBAL_CODE_ART)))
      ctx.message("L'article complémentaire n'a pas été ajouté.|" + platform::core::errorText(), "Configuration",
                  MessageIcon::Exclamation);
    complement_.refresh(true);
    // The count is now above 0, which makes the add button ignored until the complement is
    // deleted.
    countComplement();
    display();
  }

  // The template is written field by field by its editor; what the window holds of the record
  // is then read again, the user's other changes kept.
  void editTemplate() {
    takeFields();
    ctx.call("MEMO_RESA_CONFIG");
    // Read through the alias, because loading into HOTEL would overwrite the unsaved changes held
    // in its record.
    t_.HOTEL2.clearBuffer();
    if (data::loadSettings(t_.HOTEL2)) {
      // The new text goes into both copies. In the edited one alone it would count as a change and
      // be written again at the close; in neither, the window would go on showing the old text.
      t_.HOTEL.rec.MEMO_RESA = t_.HOTEL2.rec.MEMO_RESA.view();
      edit_.before->MEMO_RESA = t_.HOTEL2.rec.MEMO_RESA.view();
    }
    display();
  }

  // Picks the font of one line of the confirmation letter. The last choice is remembered in
  // fontFace_ and fontSize_, so the next dialog starts from it even when it is opened for another
  // line.
  void chooseFont(tables::StringField<20>& face, tables::Byte& size) {
    takeFields();
    Font initial{fontFace_, fontSize_, 0, false, kDefaultColor};
    const auto chosen = ctx.backend().fontDialog("Choix de police", initial);
    // A cancelled dialog changes neither the line nor the remembered font.
    if (!chosen) return;
    fontFace_ = std::string(trimRight(chosen->face));
    fontSize_ = chosen->size;
    // The field holds 20 characters, so a longer name is cut; the remembered one stays whole. The
    // size is limited to what a byte can hold.
    face = platform::core::leftChars(fontFace_, 20);
    size = static_cast<uint8_t>(std::clamp(chosen->size, 0, 255));
    display();
  }

  // Set to 0 before the call so that an earlier confirmation cannot count. Anything other than 1
  // afterwards is a refusal.
  bool managerPassword() {
    g.GLOBAL_CONFIRME = 0;
    ctx.call("CONFIRMER_PASSE_MANAGER");
    return g.GLOBAL_CONFIRME == 1;
  }

  // Removes a password from the stored record straight away, without waiting for the close button.
  // The manager's password is asked for in both cases, the general password included.
  void clearPassword(data::Password which) {
    takeFields();
    if (!managerPassword()) return;
    if (!clearStoredPassword(t_.HOTEL2, which)) {
      ctx.message("Le mot de passe n'a pas été effacé.|" + platform::core::errorText(), "Configuration",
                  MessageIcon::Exclamation);
      return;
    }
    ctx.message(which == data::Password::General ? "Le mot de passe général est effacé."
                                                 : "Le mot de passe manager est effacé.",
                "Configuration", MessageIcon::Information);
  }

  // A folder changed to one that does not hold its tables: the user corrects it, or saves the
  // rest with the folder as it was.
  enum class FolderAnswer { Good, Correct, KeepOld };
  FolderAnswer checkFolder(const std::string& before, const std::string& now, std::span<const std::string_view> files,
                           const char* what) {
    // A folder left as it was is accepted without a look at the disk. One that has become
    // unreachable thus does not keep the user from saving other settings. Trailing blanks do not
    // count as a change.
    if (trimRight(before) == trimRight(now) || folderHolds(t_.HOTEL.files(), trimRight(now), files))
      return FolderAnswer::Good;
    std::string names;
    // Builds the list shown in the message, such as \"HOTEL.tps, RESA.tps\".
    for (std::string_view f : files) names += (names.empty() ? "" : ", ") + std::string(f);
    const int b = ctx.message("Le répertoire " + std::string(what) + " « " + std::string(trimRight(now)) +
                                  " » ne contient pas " + names + ".|Corriger le répertoire, ou garder l'ancien ?",
                              "Configuration", MessageIcon::Question, {"Corriger", "Garder l'ancien"}, 1);
    // The buttons are numbered from 1, so 2 is the one that keeps the old folder. Any other answer
    // leads back to the entry.
    return b == 2 ? FolderAnswer::KeepOld : FolderAnswer::Correct;
  }

  // Checks everything before it writes anything: the values, the two folders, then the manager's
  // password. Each refusal returns with the window still open. After that come the record, this
  // station's file, the global folder and the closing, in that sequence, so the file is not
  // written when the record could not be saved.
  void closeButton() {
    // Stops when an entry cannot be taken, since the record would then lack what the user typed.
    if (!takeFields()) return;
    auto& hot = t_.HOTEL;
    if (auto refusal = settingsRefusal(hot.rec)) {
      ctx.message(*refusal, "Configuration", MessageIcon::Exclamation);
      return;
    }
    // The folders: a wrong one is never saved.
    switch (checkFolder(openedTravail_, g.REP_TRAVAIL.str(), kHotelFolderFiles, "de l'hotel")) {
      // The entry is found by its name because its number depends on the sequence in which
      // window() makes the fields.
      case FolderAnswer::Correct: select(control("REP_TRAVAIL")); return;
      // Puts the folder of the opening back and goes on, so the other changes are still saved.
      case FolderAnswer::KeepOld: g.REP_TRAVAIL = openedTravail_; break;
      case FolderAnswer::Good: break;
    }
    // The old value comes from the copy made at opening, which holds the folder of this station's
    // file when there is one.
    switch (checkFolder(edit_.before->REP_GESTION.str(), hot.rec.REP_GESTION.str(), kGestionFolderFiles,
                        "de la gestion commerciale")) {
      case FolderAnswer::Correct: select(control("HOT:REP_GESTION")); return;
      case FolderAnswer::KeepOld: hot.rec.REP_GESTION = edit_.before->REP_GESTION.view(); break;
      case FolderAnswer::Good: break;
    }
    *edit_.after = hot.rec;
    // Blanks at the end are no part of a password. An entry left empty keeps the stored one.
    edit_.generalPassword = std::string(trimRight(LOCAL_PASSE_GENERAL.view()));
    edit_.managerPassword = std::string(trimRight(LOCAL_PASSE_MANAGER.view()));
    // Asked for only when one of the two protected values changed. After a refusal both are put
    // back, the invoice number in the record and in the copy, and the window stays open with the
    // other changes. The next press of the close button then saves these without asking, as
    // nothing protected is left.
    if (edit_.needsManagerPassword() && !managerPassword()) {
      ctx.message("Le mot de passe manager n'a pas été donné : le nouveau mot de passe manager et le numéro de "
                  "facture ne sont pas enregistrés.",
                  "Configuration", MessageIcon::Exclamation);
      edit_.managerPassword.clear();
      edit_.after->NUM_BASE = edit_.before->NUM_BASE;
      hot.rec.NUM_BASE = edit_.before->NUM_BASE;
      LOCAL_PASSE_MANAGER = "";
      display();
      return;
    }
    // Compares the two copies and writes the differences onto the record as stored now. The record
    // in HOTEL is not written by this method.
    const SettingsSave s = saveSettingsEdit(t_.HOTEL2, edit_);
    // The typed passwords are wiped whatever the result. After a failed save they have to be typed
    // again.
    LOCAL_PASSE_GENERAL = "";
    LOCAL_PASSE_MANAGER = "";
    if (!s.ok) {
      ctx.message(s.error, "Configuration", MessageIcon::Exclamation);
      display();
      return;
    }
    // The stored number can differ from the typed one. If another station has reached 120 and 100
    // is typed here, 120 stays, comes back into the window's record and is named in the message
    // below.
    hot.rec.NUM_BASE = s.storedCounter;
    if (!s.error.empty()) ctx.message(s.error, "Configuration", MessageIcon::Exclamation);
    if (s.counterKept)
      ctx.message("Le numéro de facture est resté à " + std::to_string(s.storedCounter) +
                      " : un numéro plus petit que le numéro en cours n'est pas enregistré.",
                  "Configuration", MessageIcon::Exclamation);
    // This station's settings file.
    if (auto* ini = ctx.ini()) {
      auto& file = ini->file();
      // Loaded again right before the changes, so that entries written to the file since the
      // window opened are not lost by the save.
      file.load();
      data::HotelIni h(file);
      h.setImpch(IMPCH);
      h.setHarticle(HARTICLE);
      h.setDticket(DTICKET);
      h.setRepGestion(trimRight(hot.rec.REP_GESTION.view()));
      h.setRepTravail(trimRight(g.REP_TRAVAIL.view()));
      // Written to the file but not read from it at opening: the window takes this folder from the
      // settings record.
      h.setRepCaisse(trimRight(hot.rec.REP_CAISSE.view()));
      // A failure here is told and the window still closes, because the settings record has
      // already been stored.
      if (!file.save())
        ctx.message("Le fichier HOTEL.ini n'a pas été écrit.|" + file.path(), "Configuration",
                    MessageIcon::Exclamation);
    }
    // The global follows at this point alone, so a window left in another way does not change the
    // folder in use.
    g.REP_GESTION = hot.rec.REP_GESTION.view();
    setResponse(response::Completed);
    close();
  }

  // --------------------------------------------------------------------------- The tools

  void runTool(int tool) {
    // Brings the two dates just typed into their variables, which the period below is made from.
    if (!takeFields()) return;
    if (!managerPassword()) return;
    const ToolPeriod period{LOCAL_DATE_DEBUT, LOCAL_DATE_FIN};
    ToolProgress progress = [this](long long done, long long total) {
      // The product is taken first, in 64 bits, and divided last: 37 of 150 gives 3700 / 150,
      // shown as 24. The other way round the division would give 0 until the end. A total of 0
      // shows 100 and avoids a division by zero.
      at(kToolProgress).value = total > 0 ? static_cast<int>(done * 100 / total) : 100;
      at(kToolCount).text = std::to_string(done) + " / " + std::to_string(total);
      // Marks the window as changed, so that the poll on the next line can show the new figures.
      // Events that arrive meanwhile are taken off the queue and dropped, so a second click cannot
      // start another tool inside this one.
      ++window_.revision;
      ctx.backend().poll(window_);
      while (window_.pending()) window_.next();  // nothing else runs while a tool works
    };
    at(kToolProgress).value = 0;
    at(kToolCount).text.clear();
    ToolReport r;
    switch (tool) {
      // The period goes to the first two tools; the other two take none and do not depend on the
      // dates typed.
      case kToolTransfers: r = cancelTransfers(t_, period, progress); break;
      case kToolReferences: r = clearInvoiceReferences(t_, period, progress); break;
      case kToolDates: r = redateCharges(t_, progress); break;
      default: r = recountCovers(t_, progress); break;
    }
    // Fills the bar whatever the tool reported. A run that was stopped or failed shows in the icon
    // and the text of the message.
    at(kToolProgress).value = 100;
    ++window_.revision;
    // The second argument is true for the two tools that work on a period, matching the calls
    // above.
    ctx.message(toolMessage(r, tool == kToolTransfers || tool == kToolReferences), {},
                r.stopped || r.failed ? MessageIcon::Exclamation : MessageIcon::None);
  }

  // ------------------------------------------------------------------------- The window

  static WindowDesc window() {
    WindowDesc d;
    d.caption = "Configuration";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 600, 404};
    auto& c = d.controls;
    c.push_back(sheet(kSheet, {4, 4, 592, 374}).withName("SHEET1"));
    const char* tabs[] = {"Général", "(G) suite", "Saison", "Forfait", "Client", "Jours",
                          "Imp.",    "Email",     "Pays",   "Gr. art.", "Standard", "Outils"};
    // The number and the caption of a tab both come from i, and the names run from TAB1 to TAB12.
    // A new tab needs a place in the enum and in this array at the same position.
    for (int i = 0; i < 12; ++i)
      c.push_back(tab(kTabGeneral + i, kSheet, tabs[i]).withName("TAB" + std::to_string(i + 1)));
    c.push_back(button(kClose, {560, 382, 32, 18}, "").withName("?CLOSE").withIcon("OUVRIR1.ICO").withTip("Fermer"));

    // Prompts and entries get the next free number from 300 on. Adding a field shifts the numbers
    // after it, so code that needs one of them must look it up by name.
    int next = kFirstField;
    auto prompt = [&](int tabN, Rect r, std::string s) { c.push_back(text(next++, r, std::move(s)).withParent(tabN)); };
    // The entry is named after the variable it edits, which lets control(\"HOT:REP_GESTION\") find
    // it.
    auto field = [&](int tabN, Rect r, const char* use, const char* picture) {
      c.push_back(entry(next++, r, use, picture).withName(use).withParent(tabN));
    };
    // A prompt and its entry on one line. The entry starts 2 units after the prompt: with x at 12
    // and a prompt width of 140 it stands at 154, in line with the password entries. The prompt
    // sits 2 lower to level the texts.
    auto line = [&](int tabN, int x, int y, int pw, const char* caption, const char* use, const char* picture,
                    int w) {
      prompt(tabN, {x, y + 2, pw, 10}, caption);
      field(tabN, {x + pw + 2, y, w, 12}, use, picture);
    };
    auto checkBox = [&](int tabN, Rect r, const char* caption, const char* use) {
      c.push_back(check(next++, r, caption, use).withName(use).withParent(tabN));
    };
    auto iconButton = [&](int n, int tabN, Rect r, const char* name, const char* icon, const char* tip = nullptr) {
      Control b = button(n, r, "").withName(name).withIcon(icon).withParent(tabN);
      if (tip) b.withTip(tip);
      c.push_back(std::move(b));
    };
    auto captionButton = [&](int n, int tabN, Rect r, const char* caption, const char* name) {
      c.push_back(button(n, r, caption).withName(name).withParent(tabN));
    };
    // Places the list buttons side by side, 18 units apart. A button given as 0 is left out
    // without a gap, because the position moves on just for those placed: for the periods, change
    // stands at 504 and delete at 522.
    auto listButtons = [&](int tabN, int x, int y, int ins, int chg, int del, const char* what) {
      const std::string w(what);
      int bx = x;
      auto place = [&] {
        const Rect r{bx, y, 16, 14};
        bx += 18;
        return r;
      };
      if (ins) iconButton(ins, tabN, place(), ("?INSERT_" + w).c_str(), "INSERT.ICO", "Ajouter");
      if (chg) iconButton(chg, tabN, place(), ("?CHANGE_" + w).c_str(), "EDIT.ICO", "Modifier");
      if (del) iconButton(del, tabN, place(), ("?DELETE_" + w).c_str(), "DELETE.ICO", "Supprimer");
    };
    // Rows are 18 units apart from 28 down: row(3) is 82.
    const auto row = [](int i) { return 28 + 18 * i; };

    // 1. Général
    int T = kTabGeneral;
    prompt(T, {12, row(0) + 2, 140, 10}, "Mot de passe général :");
    // Made without line() because the text typed has to be hidden.
    c.push_back(entry(next++, {154, row(0), 100, 12}, "LOCAL_PASSE_GENERAL", "s20")
                    .withName("LOCAL_PASSE_GENERAL")
                    .asPassword()
                    .withParent(T));
    captionButton(kClearGeneral, T, {258, row(0), 40, 12}, "Effacer", "?EFFACER_GENERAL");
    prompt(T, {12, row(1) + 2, 140, 10}, "Mot de passe manager :");
    c.push_back(entry(next++, {154, row(1), 60, 12}, "LOCAL_PASSE_MANAGER", "s10")
                    .withName("LOCAL_PASSE_MANAGER")
                    .asPassword()
                    .withParent(T));
    captionButton(kClearManager, T, {258, row(1), 40, 12}, "Effacer", "?EFFACER_MANAGER");
    line(T, 12, row(2), 140, "Numero de facture en cours :", "HOT:NUM_BASE", "n9", 50);
    line(T, 12, row(3), 140, "Répertoire de la gestion commerciale :", "HOT:REP_GESTION", "s255", 300);
    iconButton(kFolderGestion, T, {458, row(3), 14, 12}, "?DIR_GESTION", "DIRPOP.ICO", "Select directory");
    line(T, 12, row(4), 140, "Répertoire de la caisse :", "HOT:REP_CAISSE", "s255", 300);
    iconButton(kFolderCaisse, T, {458, row(4), 14, 12}, "?DIR_CAISSE", "DIRPOP.ICO", "Select directory");
    line(T, 12, row(5), 140, "Répertoire de l'hotel :", "REP_TRAVAIL", "s255", 300);
    iconButton(kFolderTravail, T, {458, row(5), 14, 12}, "?DIR_TRAVAIL", "DIRPOP.ICO", "Select directory");
    checkBox(T, {12, row(6), 200, 12}, " Ouverture du tiroir caisse", "HOT:T_CAISSE");

    // 2. (G) suite
    T = kTabSuite;
    line(T, 12, row(0), 90, "CODE TVA 3/4 :", "HOT:CODE_TVA_34", "n3", 24);
    iconButton(kVat34, T, {130, row(0), 14, 12}, "?TVA_34", "TVA.ICO", "Choix du code TVA");
    line(T, 160, row(0), 70, "% TVA 3/4 :", "HOT:PCENT_TVA_34", "n12.7", 60);
    line(T, 12, row(1), 90, "CODE TVA 1/4 :", "HOT:CODE_TVA_14", "n3", 24);
    iconButton(kVat14, T, {130, row(1), 14, 12}, "?TVA_14", "TVA.ICO", "Choix du code TVA");
    line(T, 160, row(1), 70, "% TVA 1/4 :", "HOT:PCENT_TVA_14", "n12.7", 60);
    // One line of the table for each article code: the button that opens the chooser, the caption,
    // the field and the button's name. The button numbers must be those handled in onAccepted.
    const struct {
      int button;
      const char* caption;
      const char* use;
      const char* name;
    } articles[] = {{kArtTax, "CODE ARTICLE TAXE DE SEJOUR :", "HOT:TAXE_SEJOUR", "?ART_TAXE"},
                    {kArtPhone, "CODE ARTICLE NOTE TELEPHONIQUE :", "HOT:CODE_ART_TEL", "?ART_TEL"},
                    {kArtBreakfast, "CODE ARTICLE PETIT DEJ :", "HOT:CODE_PDEJ", "?ART_PDEJ"},
                    {kArtDeposit, "CODE ARTICLE FACTURATION ARRHES :", "HOT:CODE_ARRHES", "?ART_ARRHES"}};
    for (int i = 0; i < 4; ++i) {
      line(T, 12, row(2 + i), 170, articles[i].caption, articles[i].use, "n9", 50);
      iconButton(articles[i].button, T, {236, row(2 + i), 14, 12}, articles[i].name, "ARTICLES.ICO",
                 "Choix de l'article");
    }
    // Day and month are two fields of the record, so each date takes two entries. The month is
    // placed by hand: the day's entry starts at 104 and ends at 120, and the month follows at 124.
    // settingsRefusal checks that the two make a date.
    line(T, 12, row(6), 90, "DATE DEBUT TAXE :", "HOT:JOUR_DEBUT_TAXE", "n2", 16);
    field(T, {124, row(6), 16, 12}, "HOT:MOIS_DEBUT_TAXE", "n2");
    line(T, 160, row(6), 70, "DATE FIN TAXE :", "HOT:JOUR_FIN_TAXE", "n2", 16);
    field(T, {250, row(6), 16, 12}, "HOT:MOIS_FIN_TAXE", "n2");
    line(T, 12, row(7), 200, "NOMBRE DE JOURS DATE LIMITE DES ARRHES :", "HOT:NB_JOUR_ARRHES", "n3", 24);
    checkBox(T, {12, row(8), 140, 12}, " Datation des articles", "HARTICLE");
    checkBox(T, {160, row(8), 140, 12}, " Détail sur ticket de caisse", "DTICKET");
    c.push_back(check(next++, {310, row(8), 140, 12}, " Pas de départ anticipé", "HOT:NO_DEPART_ANTICIPE")
                    .withName("HOT:NO_DEPART_ANTICIPE")
                    .withIcon("DEPART.ICO")
                    .withParent(T));
    line(T, 12, row(9), 90, "AGE GRATUIT < A :", "HOT:AGE_GRATUIT", "n3", 24);
    // Two age bands with the same layout, on rows 10 and 11: the first edits the AGE1 fields and
    // the second the AGE2 fields.
    for (int band = 0; band < 2; ++band) {
      const int y = row(10 + band);
      const std::string b = std::to_string(band + 1);
      prompt(T, {12, y + 2, 60, 10}, "REDUCTION DE");
      field(T, {74, y, 36, 12}, band ? "HOT:AGE2_REMISE" : "HOT:AGE1_REMISE", "n6.2");
      prompt(T, {112, y + 2, 30, 10}, "%  DE :");
      field(T, {144, y, 20, 12}, band ? "HOT:AGE2_DE" : "HOT:AGE1_DE", "n3");
      prompt(T, {168, y + 2, 16, 10}, "A :");
      field(T, {186, y, 20, 12}, band ? "HOT:AGE2_A" : "HOT:AGE1_A", "n3");
      prompt(T, {210, y + 2, 20, 10}, "ANS");
    }

    // 3. Saison
    T = kTabSeason;
    prompt(T, {12, 30, 40, 10}, "Saison :");
    // Uses `next` without moving it on, because the radios need this number as their parent. The
    // `opt` below takes the same number, so no control may be added between the two.
    c.push_back(option(next, {54, 26, 420, 16}, "", "HOT:HAUTE_BASSE_SAISON")
                    .withName("HOT:HAUTE_BASSE_SAISON")
                    .withParent(T));
    {
      const int opt = next++;
      const char* names[] = {"HORS SAISON", "SAISON 1", "SAISON 2", "SAISON 3", "SAISON 4"};
      // The value stored is the position as text, \"0\" for out of season to \"4\" for the last.
      // The sequence of the names is thus part of what the record means.
      for (int i = 0; i < 5; ++i)
        c.push_back(radio(next++, opt, {56 + 80 * i, 28, 76, 12}, names[i], std::to_string(i))
                        .withName("?SAISON:" + std::to_string(i)));
    }
    line(T, 12, 56, 150, "CODE ARTICLE  DE MINORATION :", "HOT:CODE_MINOR", "n9", 50);
    iconButton(kArtMinor, T, {218, 56, 14, 12}, "?ART_MINOR", "ARTICLES.ICO", "Choix de l'article");
    line(T, 250, 56, 150, "CODE ARTICLE  DE MAJORATION :", "HOT:CODE_MAJOR", "n9", 50);
    iconButton(kArtMajor, T, {456, 56, 14, 12}, "?ART_MAJOR", "ARTICLES.ICO", "Choix de l'article");
    // A sheet inside the tab. Its own tabs hold no controls: the list and the drop list belong to
    // the outer tab, stay in place, and show other rows as the inner tab changes.
    c.push_back(sheet(kPeriodSheet, {12, 74, 572, 292}).withName("?PERIODES").withParent(T));
    c.push_back(tab(kPeriodHotel, kPeriodSheet, "Periodes Hotel").withName("?PERIODES_HOTEL"));
    c.push_back(tab(kPeriodPro, kPeriodSheet, "Periodes clients PRO").withName("?PERIODES_PRO"));
    c.push_back(tab(kPeriodAll, kPeriodSheet, "Tous").withName("?PERIODES_TOUS"));
    c.push_back(list(kPeriods, {18, 110, 480, 250}).withName("?LIST_PERIODES").withParent(T));
    c.push_back(dropList(kProClient, {18, 92, 200, 12}, "LOCAL_CLIENT").withName("LOCAL_CLIENT").withParent(T));
    iconButton(kAddPeriod, T, {504, 110, 16, 14}, "?INSERT_PERIODE", "INSERT.ICO", "Ajouter une période");
    // The add button is made separately above, as it does not go through the list but through
    // addPeriodRow().
    listButtons(T, 504, 128, 0, kChangePeriod, kDeletePeriod, "PERIODE");

    // 4. Forfait
    T = kTabPackage;
    prompt(T, {12, 24, 120, 10}, "Liste des forfaits :");
    c.push_back(list(kPackages, {12, 36, 250, 150}).withName("?LIST_FORFAITS").withParent(T));
    listButtons(T, 12, 190, kInsertPackage, kChangePackage, kDeletePackage, "FORFAIT");
    // The flag buttons act on the package selected in the list above and write it at once.
    captionButton(kVatSplit, T, {70, 190, 36, 14}, "3/4 1/4", "?FORFAIT_TVA");
    c.push_back(button(kPerPerson, {108, 190, 30, 14}, "FPP").withName("?FPP").withTip("FORFAIT PAR PERSONNE").withParent(T));
    c.push_back(button(kMonthly, {140, 190, 30, 14}, "FPPM")
                    .withName("?FPPM")
                    .withTip("FORFAIT MENSUEL (Location au mois)")
                    .withParent(T));
    captionButton(kPackageClient, T, {172, 190, 36, 14}, "Client", "?FORFAIT_CLIENT");
    prompt(T, {272, 24, 120, 10}, "Tarifs des chambres :");
    c.push_back(list(kLines, {272, 36, 316, 150}).withName("?LIST_LIGNES").withParent(T));
    captionButton(kInsertLine, T, {272, 190, 40, 14}, "&Insert", "?INSERT_LIGNE");
    captionButton(kChangeLine, T, {314, 190, 40, 14}, "&Change", "?CHANGE_LIGNE");
    iconButton(kDeleteLine, T, {356, 190, 16, 14}, "?DELETE_LIGNE", "MOINS.ICO", "Supprimer");
    // Opens the article chooser to add several rows in one go, while the insert button adds a row
    // to fill in the list itself.
    iconButton(kAddLines, T, {374, 190, 16, 14}, "?ARTICLES_LIGNES", "ARTICLES.ICO", "Ajouter des articles");
    prompt(T, {272, 214, 120, 10}, "Article complémentaire :");
    c.push_back(list(kComplement, {272, 226, 316, 40}).withName("?LIST_COMPLEMENT").withParent(T));
    captionButton(kChangeComplement, T, {272, 270, 40, 14}, "&Change", "?CHANGE_COMPLEMENT");
    iconButton(kDeleteComplement, T, {314, 270, 16, 14}, "?DELETE_COMPLEMENT", "MOINS.ICO", "Supprimer");
    iconButton(kAddComplement, T, {332, 270, 16, 14}, "?ARTICLE_COMPLEMENT", "ARTICLES.ICO",
               "Ajouter l'article complémentaire");

    // 5. Client
    T = kTabClient;
    c.push_back(list(kClientTypes, {12, 24, 250, 200}).withName("?LIST_TYPES").withParent(T));
    listButtons(T, 12, 228, kInsertType, kChangeType, kDeleteType, "TYPE");
    line(T, 12, 250, 70, "Type par défaut :", "HOT:TYPE_DEFAUT", "s5", 40);
    c.push_back(list(kTypeArticles, {272, 24, 316, 200}).withName("?LIST_ARTICLES_TYPE").withParent(T));
    captionButton(kInsertTypeArticle, T, {272, 228, 40, 14}, "&Insert", "?INSERT_ARTICLE_TYPE");
    captionButton(kChangeTypeArticle, T, {314, 228, 40, 14}, "&Change", "?CHANGE_ARTICLE_TYPE");
    iconButton(kDeleteTypeArticle, T, {356, 228, 16, 14}, "?DELETE_ARTICLE_TYPE", "DELETE.ICO", "Supprimer");
    iconButton(kAddTypeArticles, T, {374, 228, 16, 14}, "?ARTICLES_TYPE", "INSERT.ICO", "Ajouter des articles");

    // 6. Jours
    T = kTabDays;
    c.push_back(list(kHolidays, {12, 24, 120, 300}).withName("?LIST_FERIES").withParent(T));
    listButtons(T, 12, 328, kInsertHoliday, kChangeHoliday, kDeleteHoliday, "FERIE");
    c.push_back(list(kClosedDays, {150, 24, 120, 300}).withName("?LIST_FERMES").withParent(T));
    listButtons(T, 150, 328, kInsertClosed, kChangeClosed, kDeleteClosed, "FERME");

    // 7. Imp.
    T = kTabPrint;
    prompt(T, {12, 32, 60, 10}, "Modèle facture :");
    // The same pairing as for the season: the option and `opt` share one number, and the radios
    // store \"0\" or \"1\".
    c.push_back(option(next, {74, 28, 170, 16}, "", "HOT:IMPRESSION_FACTURE")
                    .withName("HOT:IMPRESSION_FACTURE")
                    .withParent(T));
    {
      const int opt = next++;
      c.push_back(radio(next++, opt, {76, 30, 80, 12}, "A4 Standard", "0").withName("?FACTURE:0"));
      c.push_back(radio(next++, opt, {160, 30, 80, 12}, "1/2 A4", "1").withName("?FACTURE:1"));
    }
    checkBox(T, {250, 30, 140, 12}, " Prévisualisation de la facture", "HOT:PREVIEW_FACTURE");
    c.push_back(button(kEditTemplate, {400, 28, 120, 18}, "Editer modèle confirmation")
                    .withName("?EDITER_MODELE")
                    .withIcon("Block.ico")
                    .withParent(T));
    // The confirmation text, also changed by the template editor. editTemplate() reads it again
    // after that so this box is up to date.
    c.push_back(textBox(next++, {12, 54, 280, 120}, "HOT:MEMO_RESA").withName("HOT:MEMO_RESA").withParent(T));
    prompt(T, {300, 54, 120, 10}, "Forfait = **BREAK**");
    c.push_back(textBox(next++, {300, 66, 284, 108}, "HOT:MESSAGE_CONFIRM_FORFAIT")
                    .withName("HOT:MESSAGE_CONFIRM_FORFAIT")
                    .withParent(T));
    // The lines of the confirmation letter. A null `use` means a line without a text of its own,
    // and a `font` of 0 one without a font choice, in which case `face` and `size` are null and
    // must not be used.
    const struct {
      const char* caption;
      const char* use;
      const char* picture;
      int width;
      int font;  // the font button of the line, 0 for none
      const char* face;
      const char* size;
    } letter[] = {
        {"Etablissement :", "HOT:CONFIRM_ETABLISSEMENT", "s100", 220, kFontEtab, "HOT:CONFIRM_ETAB_POLICE",
         "HOT:CONFIRM_ETAB_TAILLE"},
        {"Téléphone :", "HOT:CONFIRM_TEL", "s20", 100, kFontTelFax, "HOT:CONFIRM_TELFAX_POLICE",
         "HOT:CONFIRM_TELFAX_TAILLE"},
        {"Fax :", "HOT:CONFIRM_FAX", "s20", 100, 0, nullptr, nullptr},
        {"Lieu :", "HOT:CONFIRM_LIEU", "s20", 100, kFontLieu, "HOT:CONFIRM_LIEU_POLICE", "HOT:CONFIRM_LIEU_TAILLE"},
        {"Internet :", "HOT:CONFIRM_INTERNET", "s40", 160, 0, nullptr, nullptr},
        {"Email :", "HOT:CONFIRM_EMAIL", "s40", 160, 0, nullptr, nullptr},
        {"Siret :", "HOT:CONFIRM_SIRET", "s100", 220, 0, nullptr, nullptr},
        {"Texte :", nullptr, nullptr, 0, kFontGlobal, "HOT:CONFIRM_GLOBAL_POLICE", "HOT:CONFIRM_GLOBAL_TAILLE"},
    };
    for (int i = 0; i < 8; ++i) {
      const int y = 180 + 18 * i;
      // The last line has no text to edit, just a font, so it gets a bare prompt.
      if (letter[i].use) line(T, 12, y, 60, letter[i].caption, letter[i].use, letter[i].picture, letter[i].width);
      else prompt(T, {12, y + 2, 60, 10}, letter[i].caption);
      if (letter[i].font) {
        field(T, {300, y, 100, 12}, letter[i].face, "s20");
        field(T, {404, y, 24, 12}, letter[i].size, "n3");
        // Numbered by the line and not by the font, so the names have gaps: 1, 2, 4 and 8.
        const std::string name = std::string("?POLICE_") + std::to_string(i + 1);
        iconButton(letter[i].font, T, {432, y, 14, 12}, name.c_str(), "FONT.ICO", "Choix de police");
      }
    }
    checkBox(T, {460, 180, 100, 12}, " Modèle simple", "HOT:CONFIRM_SIMPLE");
    // Edits a value of this station's file, not of the settings record, though it stands among the
    // fields of the record.
    line(T, 460, 198, 80, "Imprime chambre à J+ :", "IMPCH", "n3", 24);

    // 8. Email
    T = kTabMail;
    const char* mail[][2] = {{"SERVEUR MAIL :", "HOT:SERVEUR"},
                             {"MAILER :", "HOT:MAILER"},
                             {"SENDER :", "HOT:SENDER"},
                             {"ORGANISATION :", "HOT:ORGANISATION"},
                             {"SUJET :", "HOT:SUJET"}};
    for (int i = 0; i < 5; ++i) line(T, 12, row(i), 80, mail[i][0], mail[i][1], "s255", 400);

    // 9. Pays
    T = kTabCountries;
    c.push_back(list(kCountries, {12, 24, 400, 300}).withName("?LIST_PAYS").withParent(T));
    listButtons(T, 12, 328, kInsertCountry, kChangeCountry, kDeleteCountry, "PAYS");

    // 10. Gr. art.
    T = kTabGroups;
    c.push_back(list(kGroups, {12, 24, 200, 300}).withName("?LIST_GROUPES").withParent(T));
    listButtons(T, 12, 328, kInsertGroup, kChangeGroup, kDeleteGroup, "GROUPE");
    c.push_back(list(kGroupArticles, {230, 24, 250, 300}).withName("?LIST_ARTICLES_GROUPE").withParent(T));
    iconButton(kDeleteGroupArticle, T, {230, 328, 16, 14}, "?DELETE_ARTICLE_GROUPE", "DELETE.ICO", "Supprimer");
    iconButton(kAddGroupArticles, T, {248, 328, 16, 14}, "?ARTICLES_GROUPE", "ARTICLES.ICO", "Ajouter des articles");

    // 11. Standard
    T = kTabCalls;
    prompt(T, {12, 24, 160, 10}, "Liste des communications :");
    c.push_back(list(kCalls, {12, 36, 400, 300}).withName("?LIST_STANDARD").withParent(T));

    // 12. Outils
    T = kTabTools;
    prompt(T, {12, 30, 80, 10}, "Pour la periode :");
    // The dates serve the first two tools below. The other two stand apart and do not use them.
    line(T, 100, 28, 20, "Du :", "LOCAL_DATE_DEBUT", "d6", 50);
    line(T, 180, 28, 20, "Au :", "LOCAL_DATE_FIN", "d6", 50);
    captionButton(kToolTransfers, T, {12, 54, 300, 16}, "Annuler les transferts en gestion des séjours.",
                  "?OUTIL_TRANSFERTS");
    captionButton(kToolReferences, T, {12, 74, 300, 16}, "Supprime le n° de facture des séjours.", "?OUTIL_REFERENCES");
    captionButton(kToolDates, T, {12, 110, 300, 16}, "Réafecte les préstations au bonnes dates pour chaque séjour.",
                  "?OUTIL_DATES");
    captionButton(kToolCovers, T, {12, 130, 300, 16}, "Recalcul des couverts", "?OUTIL_COUVERTS");
    // The bar and the count under it have fixed numbers because runTool() sets them directly while
    // a tool works.
    c.push_back(progress(kToolProgress, {12, 160, 300, 10}).withName("?PROGRESSION").withParent(T));
    c.push_back(text(kToolCount, {12, 174, 300, 10}, "").withName("?COMPTE").withParent(T));
    return d;
  }

  data::Tables& t_;
  // Holds HOTEL2, RESA2 and the invoice file from init() to kill(). The save, the password removal
  // and the template editor's reread go through HOTEL2.
  data::OpenedTables aliases_;
  // Must stay above the lists: members are built in this sequence and the lists are built over
  // these sources. They are also destroyed after them.
  TableRows typeSource_, typeArticleSource_, packageSource_, lineSource_, complementSource_, holidaySource_,
      closedSource_, countrySource_, periodSource_, groupSource_, groupArticleSource_, callSource_, clientSource_;
  ParentRows types_, typeArticles_, packages_, lines_, complement_, holidays_, closed_, countries_;
  PeriodRows periods_;
  ParentRows groups_, groupArticles_;
  BrowseList calls_, proClients_;
  // The two copies of the settings record and the typed passwords. `before` is filled at opening,
  // `after` when the window is closed.
  SettingsEdit edit_;
  std::string openedTravail_;
  // The complementary articles of the current package, kept up to date by countComplement() and
  // tested before an add.
  int complementCount_ = 0;
  // The font last chosen in this window, offered again by the next font dialog. Cleared at
  // opening.
  std::string fontFace_;
  int fontSize_ = 0;
};

}  // namespace

void CONFIGURATION(SettingsContext& sc) { Configuration(sc).run(); }

}  // namespace settings
