#pragma once
// The shared small dialogs. Each is modal: it returns when its window has closed.
//
//   CONFIRMER                 GLOBAL_CONFIRME 1 "Continuer", 0 "Annuler" or any other way out
//   CONFIRMER_PASSE           GLOBAL_CONFIRME 1 when the general password was typed, else 0
//   CONFIRMER_PASSE_MANAGER   GLOBAL_CONFIRME 1 when the manager password was typed, else 0
//   CHOIX_SORTIE              GLOBAL_CONFIRME 1 quit, 0 stay, 2 quit and start the cash register
//   SELECTION_MULT            GLOBAL_MULT, the number typed (0 when none)
//   SELECTION_DATE            GLOBAL_DATE, the date typed (the caller's preset when none)
//   CALENDAR                  the date variable given, changed in place
//   SELECT_DIRECTORY          the folder variable given, changed in place after "&OK"

#include <cstdint>
#include <string>

#include "dialogs/context.h"
#include "platform/tables/fields.h"

namespace dialogs {

using hotel::Context;

void CONFIRMER(Context& ctx);
void CONFIRMER_PASSE(Context& ctx);
void CONFIRMER_PASSE_MANAGER(Context& ctx);
void CHOIX_SORTIE(Context& ctx);
void SELECTION_MULT(Context& ctx);
void SELECTION_DATE(Context& ctx);

// `date` is a day number (0 opens on today). The two further values are the callers' and are
// not used.
void CALENDAR(Context& ctx, int32_t& date, long position = 0, long unused = 0);
inline void CALENDAR(Context& ctx, platform::tables::Long& date, long position = 0, long unused = 0) {
  CALENDAR(ctx, date.v, position, unused);
}
inline void CALENDAR(Context& ctx, platform::tables::Date& date, long position = 0, long unused = 0) {
  CALENDAR(ctx, date.v, position, unused);
}

// `folder` ends with "\" after "&OK". positionHint > 0 puts the window's top at hint + 30;
// < 0 puts its bottom 5 units above -hint; 0 leaves it centred.
void SELECT_DIRECTORY(Context& ctx, std::string& folder, long positionHint = 0, long unused = 0);
template <int N>
void SELECT_DIRECTORY(Context& ctx, platform::tables::StringField<N>& folder, long positionHint = 0,
                      long unused = 0) {
  std::string f = folder.str();
  SELECT_DIRECTORY(ctx, f, positionHint, unused);
  folder = f;
}

// Defines the six window dialogs under their names, for Runtime::call and for stubs.
void defineDialogs(Context& ctx);

}  // namespace dialogs
