// The update forms of the reference tables, each a FormDesc over the generated form, and the
// three that add behaviour of their own (client types, room types, rooms).

#include "platform/core/error_manager.h"
#include "platform/core/text.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"
#include "settings/windows/settings_context.h"
#include "settings/windows/update_form.h"
#include "settings/windows/window_support.h"

namespace settings {

using namespace platform::ui;
using platform::core::ErrorManager;

namespace {

// The captions stand in the order view, insert, change. A form that passes none of its own to
// formDesc gets these English ones.
const std::array<std::string, 3> kStd{"View Record", "Record Will Be Added", "Record Will Be Changed"};

// Builds a plain description in which the ditto list is derived from the fields: each field with a
// non-empty use goes in, in field order. The three flags follow each other as bare booleans
// (askDelete, askClose, keepsPlace), so a swapped pair still compiles.
FormDesc formDesc(std::string name, std::string table, std::vector<FormField> fields, bool askDelete,
                  bool askClose, bool keepsPlace, std::array<std::string, 3> captions = kStd) {
  FormDesc s;
  s.name = std::move(name);
  s.table = std::move(table);
  // This loop has to run before the fields are moved into the description below; afterwards the
  // parameter could no longer be relied on and the ditto list might come out empty.
  for (const auto& f : fields)
    if (!f.use.empty()) s.ditto.push_back(f.use);
  s.fields = std::move(fields);
  s.captions = std::move(captions);
  s.askDelete = askDelete;
  s.askClose = askClose;
  s.keepsPlace = keepsPlace;
  return s;
}

// The form is a temporary that lives until run returns, so nothing of it remains for the caller.
void runForm(SettingsContext& sc, FormDesc s) { UpdateForm(sc, std::move(s)).run(); }

// ------------------------------------------------------------------------- Update_type_client

// The client type's package is chosen in a drop list of the packages (record order); the
// button beside it leaves the type without package.
class UpdateTypeClient : public UpdateForm {
 public:
  // Zero-based place of the FORFAIT field in makeSpec. Both the control id and the vertical
  // position are computed from it, so moving that field in the list means changing this number
  // too.
  static constexpr int kPackageRow = 2;
  // onAccepted recognises the button by this id, so it must differ from the ids of the other
  // controls of the form.
  enum : int { kClear = 62 };

  // makeSpec and window are static because they run before the base object exists. packages_ is
  // built on rows_, which therefore has to be initialised first.
  explicit UpdateTypeClient(SettingsContext& sc)
      : UpdateForm(sc, makeSpec(), window()),
        rows_(sc.tables.FORFAIT),
        packages_(*this, formctl::field(kPackageRow), rows_) {
    packages_.addColumn("Forfait", fieldVar(sc.tables.FORFAIT, "CODE_FORFAIT"), "s5");
    // The code is both the column shown and the value of a line, so what the user reads in the
    // list is what identifies the package.
    packages_.setValueField(fieldVar(sc.tables.FORFAIT, "CODE_FORFAIT"));
  }

  // Also called by window to lay out the controls, so it must give the same fields on both calls.
  // The third flag, keepsPlace, is false, and the insert and change captions replace the standard
  // ones.
  static FormDesc makeSpec() {
    FormDesc s =
        formDesc("Update_type_client", "TYPE_CLIENT",
                 {{"CODE :", "TCL:CODE"}, {"LIBELLE :", "TCL:LIBELLE"}, {"FORFAIT :", "TCL:CODE_FORFAIT"}},
                 true, true, false, {"View Record", "Ajouter", "Modifier"});
    s.lookups = {"FORFAIT"};
    s.background = "Fond5.gif";
    return s;
  }

 protected:
  // The packages are read when the form opens rather than in the constructor, which only sets up
  // the column and the value.
  void opened() override { packages_.refresh(true); }

  // The base form acts first, and the button is looked at only if it lets processing go on. The
  // package is emptied in the record buffer, and that one control is displayed again, as the
  // screen would otherwise still show the old code. No write to the file is made here.
  Level onAccepted(const Event& e) override {
    const Level l = UpdateForm::onAccepted(e);
    if (l == Level::Continue && e.control == kClear) {
      sc_.tables.TYPE_CLIENT.rec.CODE_FORFAIT = "";
      display(formctl::field(kPackageRow));
    }
    return l;
  }

 private:
  // The row starts at 10 + 16 * 2 = 42. The button is 14 high against 12 for the list, so it
  // begins one unit higher, at 41, and both share the same middle.
  static WindowDesc window() {
    WindowDesc d = formWindow(makeSpec(), 260);
    const int y = 10 + 16 * kPackageRow;
    dropListField(d, formctl::field(kPackageRow), {104, y, 60, 12});
    d.controls.push_back(
        button(kClear, {168, y - 1, 16, 14}, "").withIcon("DELETE.ICO").withTip("Pas de forfait"));
    return d;
  }
  // Declared before packages_ because members are built in this order and destroyed in reverse:
  // the list must not outlive its row source.
  TableRows rows_;
  BrowseList packages_;
};

// ------------------------------------------------------------------------ Update_type_chambre

class UpdateTypeChambre : public UpdateForm {
 public:
  enum : int { kIcon = 60, kChooseArticle = 61 };
  // Zero-based places of the icon and article rows in makeSpec. They set the height of the two
  // buttons: row 1 gives 10 + 16 - 1 = 25, row 7 gives 10 + 112 - 1 = 121.
  static constexpr int kIconRow = 1, kArticleRow = 7;

  explicit UpdateTypeChambre(SettingsContext& sc) : UpdateForm(sc, makeSpec(), window()) {}

  // Filled in by hand instead of through formDesc, so keepsPlace stays at the default of FormDesc.
  // The icon row has a label but no use, since a button stands in the place of an entry.
  static FormDesc makeSpec() {
    FormDesc s;
    s.name = "Update_type_chambre";
    s.table = "TYPE_CHAMBRE";
    s.fields = {{"CODE:", "TCH:CODE"},
                {"Icône :", ""},
                {"LIBELLE:", "TCH:LIBELLE"},
                {"Periode de facturation :", "TCH:NB_JOUR_LOC"},
                {"NB LIT 1 PLACE:", "TCH:NB_LIT_1_PLACE"},
                {"NB LIT 2 PLACE:", "TCH:NB_LIT_2_PLACE"},
                {"DIVERS:", "TCH:DIVERS"},
                {"Code Article :", "TCH:ARTICLE_FACTURATION"}};
    // Seven names for eight rows: the icon row has no use to list. A field added above has to be
    // added here as well, because nothing derives this list.
    s.ditto = {"TCH:CODE",           "TCH:LIBELLE", "TCH:NB_JOUR_LOC",        "TCH:NB_LIT_1_PLACE",
               "TCH:NB_LIT_2_PLACE", "TCH:DIVERS",  "TCH:ARTICLE_FACTURATION"};
    s.captions = {"View Record", "Ajout", "Modification"};
    s.askDelete = true;
    s.askClose = true;
    s.background = "Fond5.gif";
    return s;
  }

 protected:
  void opened() override { showIcon(); }

  // Both buttons first take what has been typed into the record, then open another window, then
  // display the record again. Without that first step the display would put the old values back
  // over the user's entries.
  Level onAccepted(const Event& e) override {
    const Level l = UpdateForm::onAccepted(e);
    if (l != Level::Continue) return l;
    auto& tch = sc_.tables.TYPE_CHAMBRE.rec;
    if (e.control == kIcon) {
      takeFields();
      FileDialogRequest r;
      r.title = "Sélection icône";
      r.masks = {{"All Files", "*.*"}, {"gif", "*.gif"}};
      r.initial = "*.ico";
      auto chosen = ctx.backend().fileDialog(r);
      // A dialog closed without a choice empties the icon; it does not keep the former one.
      tch.ICONE = chosen ? *chosen : std::string();
      display();
      showIcon();
    } else if (e.control == kChooseArticle) {
      takeFields();
      ctx.call("LISTE_ARTICLES");
      display();
      // The article list hands its choice back through this global. Zero leaves the article as it
      // was, while another value goes into the record and needs a second display to be seen.
      if (g.GLOBAL_CODE_ART != 0u) {
        tch.ARTICLE_FACTURATION = g.GLOBAL_CODE_ART;
        display();
      }
    }
    return l;
  }

 private:
  // The button takes its icon from the record buffer with the trailing blanks cut off. The
  // revision is raised because the control is changed directly, not through display.
  void showIcon() {
    at(kIcon).icon = std::string(platform::core::trimRight(sc_.tables.TYPE_CHAMBRE.rec.ICONE.view()));
    ++window_.revision;
  }
  // The icon button stands in the place of the missing entry; the article button goes to the
  // right, at 250, on the row of the article code.
  static WindowDesc window() {
    WindowDesc d = formWindow(makeSpec(), 330);
    d.controls.push_back(button(kIcon, {104, 10 + 16 * kIconRow - 1, 40, 14}, "").withTip("Sélection icône"));
    d.controls.push_back(button(kChooseArticle, {250, 10 + 16 * kArticleRow - 1, 70, 14}, "Choix article"));
    return d;
  }
};

// ----------------------------------------------------------------------------- Update_chambre

// Only shows a room or deletes it (at once, without question).
class UpdateChambre : public UpdateForm {
 public:
  // The captions for insert and change are empty because init turns both requests away before the
  // form can be used for them.
  explicit UpdateChambre(SettingsContext& sc)
      : UpdateForm(sc, formDesc("Update_chambre", "CHAMBRES",
                                {{"NUM CHAMBRE:", "CHA:NUM_CHAMBRE"},
                                 {"TYPE CHAMBRE:", "CHA:TYPE_CHAMBRE"},
                                 {"DISPO CHAMBRE:", "CHA:DISPO_CHAMBRE"}},
                                false, true, false, {"View Record", "", ""})) {}

  // The base init runs first and its refusal is passed on. Insert and change then give the
  // matching error message, answer Cancelled so that the caller does not take the request as
  // completed, and quit; other requests go on with the level of the base.
  Level init() override {
    const Level l = UpdateForm::init();
    if (l != Level::Continue) return l;
    if (request() == request::Insert || request() == request::Change) {
      ctx.errors().throwMessage(request() == request::Insert ? ErrorManager::kInvalidInsertRequest
                                                             : ErrorManager::kInvalidChangeRequest);
      setResponse(response::Cancelled);
      return Level::Quit;
    }
    return l;
  }
};

}  // namespace

void Update_type_client(SettingsContext& sc) { UpdateTypeClient(sc).run(); }
void Update_type_chambre(SettingsContext& sc) { UpdateTypeChambre(sc).run(); }
void Update_chambre(SettingsContext& sc) { UpdateChambre(sc).run(); }

// Unlike the other forms run through runForm, this one passes keepsPlace as false.
void Update_ferie(SettingsContext& sc) {
  runForm(sc, formDesc("Update_ferie", "FERIE", {{"DATE", "FER:DATE"}}, false, true, false));
}

void Update_Forfait(SettingsContext& sc) {
  runForm(sc, formDesc("Update_Forfait", "FORFAIT",
                       {{"CODE FORFAIT:", "FOR:CODE_FORFAIT"}, {"DESI FORFAIT:", "FOR:DESI_FORFAIT"}}, false,
                       false, true));
}

void Update_fermes(SettingsContext& sc) {
  runForm(sc, formDesc("Update_fermes", "FERME", {{"DATE:", "FEM:DATE"}}, false, true, true));
}

void Update_pays(SettingsContext& sc) {
  runForm(sc, formDesc("Update_pays", "PAYS",
                       {{"CODE:", "PAY:CODE"}, {"LIBELLE:", "PAY:LIBELLE"}, {"CONTINENT:", "PAY:CONTINENT"}},
                       false, false, true));
}

// The quantity row has no use, so five rows are described but only four names enter the ditto
// list. The amount row is bound to HORS_SAISON.
void Update_lgforfait(SettingsContext& sc) {
  FormDesc s = formDesc("Update_lgforfait", "LG_FORFAIT",
                        {{"CODE FORFAIT:", "LG_:CODE_FORFAIT"},
                         {"CODE ART:", "LG_:CODE_ART"},
                         {"DESI ART:", "LG_:DESI_ART"},
                         {"MONTANT ART:", "LG_:HORS_SAISON"},
                         {"QTE ART:", ""}},
                        false, false, true);
  runForm(sc, std::move(s));
}

void Update_periode(SettingsContext& sc) {
  runForm(sc, formDesc("Update_periode", "PERIODE",
                       {{"CODE TARIF:", "PER:CODE_TARIF"},
                        {"DESI PERIODE:", "PER:DESI_PERIODE"},
                        {"DATE PERIODE:", "PER:DATE_PERIODE"}},
                       false, true, true));
}

void Update_Groupe_art(SettingsContext& sc) {
  runForm(sc, formDesc("Update_Groupe_art", "GRARTICLE",
                       {{"CODE GROUPE:", "GRA:CODE_GROUPE"}, {"DESI GROUPE:", "GRA:DESI_GROUPE"}}, false,
                       true, true));
}

// askClose is false for these lines, while the form of the groups themselves, just above, passes
// true.
void Update_LG_groupe_art(SettingsContext& sc) {
  runForm(sc, formDesc("Update_LG_groupe_art", "LG_GRART",
                       {{"CODE GROUPE:", "LGG:CODE_GROUPE"},
                        {"CODE ART:", "LGG:CODE_ART"},
                        {"DESI ART:", "LGG:DESI_ART"}},
                       false, false, true));
}

void Update_LG_TYPE_CLIENT(SettingsContext& sc) {
  runForm(sc, formDesc("Update_LG_TYPE_CLIENT", "LG_TYPE_CLIENT",
                       {{"CODE TYPE:", "LGT:CODE_TYPE"},
                        {"CODE ART:", "LGT:CODE_ART"},
                        {"DESI ART:", "LGT:DESI_ART"},
                        {"QTE ART:", "LGT:QTE_ART"},
                        {"MONTANT ART:", "LGT:MONTANT_ART"}},
                       false, false, true));
}

// The four rows are all bound, so each of them is also in the ditto list.
void Update_complement(SettingsContext& sc) {
  runForm(sc, formDesc("Update_complement", "ARTCOMP",
                       {{"CODE FORFAIT:", "ACP:CODE_FORFAIT"},
                        {"CODE ART:", "ACP:CODE_ART"},
                        {"DESIGNATION:", "ACP:DESIGNATION"},
                        {"PCENT:", "ACP:PCENT"}},
                       false, false, true));
}

}  // namespace settings
