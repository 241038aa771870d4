/*
 * Makes the reference data's windows callable by name and their record fields reachable by name. A
 * constant table pairs each procedure name with its function, and a loop registers each pair with
 * the application context as a callable without arguments. A second loop binds each table's record
 * buffer and layout under the table's prefix, so a name leads to the shared buffer itself.
 */
#include "settings/windows/settings_context.h"

namespace settings {

void defineSettingsProcedures(SettingsContext& sc) {
  hotel::Context& ctx = sc.app;
  struct Entry {
    const char* name;
    void (*fn)(SettingsContext&);
  };
  static constexpr Entry kProcedures[] = {
      {"CONFIGURATION", CONFIGURATION},
      {"LISTE_ARTICLES", LISTE_ARTICLES},
      {"SELECTION_TVA", SELECTION_TVA},
      {"LISTE_CHAMBRE", LISTE_CHAMBRE},
      {"MODIFICATION_CHAMBRE", MODIFICATION_CHAMBRE},
      {"LISTE_CLIENTS", LISTE_CLIENTS},
      {"LISTE_CLIENTS_STAT", LISTE_CLIENTS_STAT},
      {"Update_client", Update_client},
      {"Update_type_client", Update_type_client},
      {"Update_ferie", Update_ferie},
      {"Update_Forfait", Update_Forfait},
      {"Update_fermes", Update_fermes},
      {"Update_pays", Update_pays},
      {"Update_type_chambre", Update_type_chambre},
      {"Update_chambre", Update_chambre},
      {"Update_lgforfait", Update_lgforfait},
      {"Update_periode", Update_periode},
      {"Update_Groupe_art", Update_Groupe_art},
      {"Update_LG_groupe_art", Update_LG_groupe_art},
      {"Update_LG_TYPE_CLIENT", Update_LG_TYPE_CLIENT},
      {"Update_complement", Update_complement},
      {"Update_pre_regl", Update_pre_regl},
      {"Update_rooming", Update_rooming},
  };
  // The callable copies the function pointer but holds sc by reference, so sc must outlive the
  // last call by name.
  for (const Entry& e : kProcedures) ctx.define(e.name, [&sc, fn = e.fn] { fn(sc); });
  // The record buffers by their prefixes ("CLI:NOM_CLI"), for the filters and the scripts.
  for (platform::tables::Table* t : sc.tables.all())
    ctx.names().bindRecord(t->prefix(), t->buffer(), t->layout());
}

}  // namespace settings
