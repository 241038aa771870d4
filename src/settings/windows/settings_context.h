#pragma once
// What the windows of the reference data need of the running application: its context (the
// window runtime and the globals), the tables and their managers, and what the forms keep
// from one call to the next in the run (their ditto save areas).

#include <map>
#include <string>
#include <vector>

#include "data/table_managers.h"
#include "data/tables.h"
#include "dialogs/context.h"

namespace settings {

struct SettingsContext {
  hotel::Context& app;
  data::Tables& tables;
  data::TableManagers& managers;
  // Each form's ditto save area, by form name: the record as it last stood at an OK of that
  // form in the run (made empty the first time the form is called).
  std::map<std::string, std::vector<char>, std::less<>> dittos{};
};

// Defines every procedure of the reference data under its name (Runtime::call), and binds the
// tables' record buffers by their prefixes for the filters and controls of the windows.
void defineSettingsProcedures(SettingsContext& sc);

// The procedures, each modal.
// The settings window: the settings record, six values of "HOTEL.ini", the reference lists
// and the maintenance tools.
void CONFIGURATION(SettingsContext& sc);
void LISTE_ARTICLES(SettingsContext& sc);
void SELECTION_TVA(SettingsContext& sc);
void LISTE_CHAMBRE(SettingsContext& sc);
void MODIFICATION_CHAMBRE(SettingsContext& sc);
void LISTE_CLIENTS(SettingsContext& sc);
void LISTE_CLIENTS_STAT(SettingsContext& sc);
void Update_client(SettingsContext& sc);
void Update_type_client(SettingsContext& sc);
void Update_ferie(SettingsContext& sc);
void Update_Forfait(SettingsContext& sc);
void Update_fermes(SettingsContext& sc);
void Update_pays(SettingsContext& sc);
void Update_type_chambre(SettingsContext& sc);
void Update_chambre(SettingsContext& sc);
void Update_lgforfait(SettingsContext& sc);
void Update_periode(SettingsContext& sc);
void Update_Groupe_art(SettingsContext& sc);
void Update_LG_groupe_art(SettingsContext& sc);
void Update_LG_TYPE_CLIENT(SettingsContext& sc);
void Update_complement(SettingsContext& sc);
// A stay payment viewed, or deleted at once; an insert or change request is refused.
void Update_pre_regl(SettingsContext& sc);
// A rooming line viewed, changed or deleted at once; an insert adds a line at each OK and stays
// open on a new blank one.
void Update_rooming(SettingsContext& sc);

}  // namespace settings
