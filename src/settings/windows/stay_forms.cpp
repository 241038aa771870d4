// The update forms of the stay tables: a stay payment (Update_pre_regl), which only shows a
// payment or deletes it, and a rooming line (Update_rooming).

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/error_manager.h"
#include "settings/windows/settings_context.h"
#include "settings/windows/update_form.h"

namespace settings {

using namespace platform::ui;
using platform::core::ErrorManager;

namespace {

// Describes 27 fields, whose order fixes both their control numbers and their tab: the constructor
// of UpdatePreRegl deals them out as 10, 10 and 7, so a field added here needs a count raised
// there.
FormDesc preReglForm() {
  FormDesc s;
  s.name = "Update_pre_regl";
  s.table = "PRE_REGL";
  s.fields = {
      {"NUM_REG:", "PRG:NUM_REG"},
      {"NUM_CLI:", "PRG:NUM_CLI"},
      {"NUM_FAC:", "PRG:NUM_RESA"},
      {"NUM_COM:", "PRG:NUM_COM"},
      {"LABEL_FAC:", "PRG:LABEL_FAC"},
      {"ETAT:", "PRG:ETAT"},
      {"TYPE_ECHEANCE:", "PRG:TYPE_ECHEANCE"},
      {"ECHEANCE:", "PRG:ECHEANCE"},
      {"DATE:", "PRG:DATE"},
      {"MODE_REG:", "PRG:MODE_REG"},
      {"DESI_REG:", "PRG:DESI_REG"},
      {"Référence:", "PRG:REFERENCE"},
      {"Montant_DU:", "PRG:MONTANT_DU"},
      {"Montant_RECU:", "PRG:MONTANT_RECU"},
      {"ECART:", "PRG:ECART"},
      {"Montant_AV:", "PRG:MONTANT_AV"},
      {"Montant_TP:", "PRG:MONTANT_TP"},
      {"Montant_PERTE:", "PRG:MONTANT_PERTE"},
      {"REGLEMENT_INI:", "PRG:REGLEMENT_INI"},
      {"NUM_REMISE_BQ:", "PRG:NUM_REMISE_BQ"},
      {"NUM_REG_ECH:", "PRG:NUM_REG_ECH"},
      {"ACTIF:", "PRG:ACTIF"},
      {"TAG:", "PRG:TAG"},
      {"EURO:", "PRG:EURO"},
      {"NUM_TICKET:", "PRG:NUM_TICKET"},
      {"NUM_DEVISE:", "PRG:NUM_DEVISE"},
      {"MONTANT_DEVISE:", "PRG:MONTANT_DEVISE"},
  };
  // Lists each field for the ditto key, since restoreDitto ignores a control whose use is not in
  // this list.
  for (const auto& f : s.fields) s.ditto.push_back(f.use);
  return s;
}

// The generated window of a form whose fields stand on tabs: `tabs` gives each tab's caption and
// how many of the fields, in their order, it holds; "OK", "Cancel" and "Help" below the sheet.
WindowDesc tabbedForm(const FormDesc& form, const std::vector<std::pair<std::string, int>>& tabs) {
  // Tabs are numbered from 81, after the sheet at 80. Field numbers start at 10 and take two each,
  // so 35 fields (10 to 79) fit below the sheet, and nine tabs (81 to 89) fit before OK at 90.
  constexpr int kSheet = 80, kWidth = 300;
  WindowDesc d = UpdateForm::formWindow(form, kWidth);
  int most = 0;
  for (const auto& [caption, count] : tabs) most = std::max(most, count);
  // The fullest tab sets the height: counts of 10, 10 and 7 give 24 + 160 = 184, a window 214 high
  // and buttons at 194.
  const int sheetHeight = 24 + 16 * most;
  d.rect.h = sheetHeight + 30;
  std::vector<Control> controls = {sheet(kSheet, {4, 4, kWidth - 8, sheetHeight})};
  // Runs on across the tabs while row restarts: the second tab of a payment starts at field 10,
  // controls 30 and 31, back at y 24.
  int field = 0;
  for (size_t n = 0; n < tabs.size(); ++n) {
    const int tabNumber = kSheet + 1 + static_cast<int>(n);
    controls.push_back(tab(tabNumber, kSheet, tabs[n].first));
    for (int row = 0; row < tabs[n].second; ++row, ++field) {
      for (Control& c : d.controls) {
        if (c.number != formctl::prompt(field) && c.number != formctl::field(field)) continue;
        c.parent = tabNumber;
        c.rect.y = 24 + 16 * row + (c.kind == Kind::Text ? 2 : 0);
      }
    }
  }
  // The buttons get no tab as parent, so they belong to the window and not to one page.
  for (Control& c : d.controls) {
    if (c.number == formctl::kOk || c.number == formctl::kCancel || c.number == formctl::kHelp)
      c.rect.y = sheetHeight + 10;
    if (c.number == formctl::kCancel) c.text = "Cancel";
  }
  // The sheet and its tabs go ahead of the controls that name them as parent.
  controls.insert(controls.end(), d.controls.begin(), d.controls.end());
  d.controls = std::move(controls);
  return d;
}

// A payment is viewed or deleted (at once, without a question); the form refuses to add or
// change one.
class UpdatePreRegl : public UpdateForm {
 public:
  explicit UpdatePreRegl(SettingsContext& sc)
      : UpdateForm(sc, preReglForm(),
                   tabbedForm(preReglForm(),
                              {{"General", 10}, {"General (cont.)", 10}, {"General (cont. 2)", 7}})) {}

  // Refuses before the base init runs, so no table has been opened and no buffer state saved when
  // the form quits. View and delete requests go on to the base.
  Level init() override {
    if (request() == request::Insert || request() == request::Change) {
      ctx.errors().throwMessage(request() == request::Insert ? ErrorManager::kInvalidInsertRequest
                                                             : ErrorManager::kInvalidChangeRequest);
      setResponse(response::Cancelled);
      return Level::Quit;
    }
    return UpdateForm::init();
  }
};

FormDesc roomingForm() {
  FormDesc s;
  s.name = "Update_rooming";
  s.table = "ROOMING";
  s.fields = {
      {"NUM RESA:", "ROO:NUM_RESA"},   {"NOM CLIENT:", "ROO:NOM_CLIENT"},   {"NB ADULTE:", "ROO:NB_ADULTE"},
      {"NB ENFANT:", "ROO:NB_ENFANT"}, {"NUM CHAMBRE:", "ROO:NUM_CHAMBRE"},
  };
  for (const auto& f : s.fields) s.ditto.push_back(f.use);
  s.captions = {"Voir", "Ajouter", "Modifier"};
  // Takes effect in UpdateForm::complete, and there just for a table without an automatic number.
  s.insertsAgain = true;
  return s;
}

}  // namespace

void Update_pre_regl(SettingsContext& sc) { UpdatePreRegl(sc).run(); }

void Update_rooming(SettingsContext& sc) {
  UpdateForm(sc, roomingForm(), tabbedForm(roomingForm(), {{"General", 5}})).run();
}

}  // namespace settings
