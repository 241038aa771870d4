// The update form of a stay payment (Update_pre_regl): it only shows a payment or deletes it.

#include "platform/core/error_manager.h"
#include "settings/windows/settings_context.h"
#include "settings/windows/update_form.h"

namespace settings {

using namespace platform::ui;
using platform::core::ErrorManager;

namespace {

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
  for (const auto& f : s.fields) s.ditto.push_back(f.use);
  return s;
}

// A payment is viewed or deleted (at once, without a question); the form refuses to add or
// change one.
class UpdatePreRegl : public UpdateForm {
 public:
  explicit UpdatePreRegl(SettingsContext& sc)
      : UpdateForm(sc, preReglForm(), formWindow(preReglForm(), 300)) {}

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

}  // namespace

void Update_pre_regl(SettingsContext& sc) { UpdatePreRegl(sc).run(); }

}  // namespace settings
