/*
 * Compares, checks and saves an edit of the settings record, held as two copies: `before` as read
 * and `after` as edited. Fields are handled through the record layout, by offset and size, so the
 * comparison and the copy need no list of names. Saving puts only the edited fields into the
 * stored record inside data::updateSettings, which leaves other stations' changes to the remaining
 * fields alone. After a successful save the two copies are equal again. settingsRefusal is not
 * called by the save, so the caller has to run it first.
 */
#include "settings/rules/settings_edit.h"

#include <cstring>
#include <filesystem>

#include "platform/core/calendar.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/table.h"

namespace settings {

namespace tables = platform::tables;
using data::HotelRecord;
using platform::core::Decimal;

namespace {

const tables::RecordLayout& layout() { return HotelRecord::layout(); }

// The bytes a field takes in the buffer struct.
size_t memberSize(const tables::FieldDesc& f) {
  // These sizes must match the struct's members, because copyField copies exactly this many bytes.
  // Text takes a 16-bit length plus four bytes per character: 25 characters make 2 + 100 = 102
  // bytes.
  switch (f.type) {
    case tables::FieldType::Byte: return 1;
    case tables::FieldType::UShort: return 2;
    case tables::FieldType::Long:
    case tables::FieldType::ULong:
    case tables::FieldType::Date:
    case tables::FieldType::Time: return 4;
    case tables::FieldType::Decimal: return sizeof(int64_t);
    case tables::FieldType::String:
    case tables::FieldType::Memo: return sizeof(uint16_t) + 4u * f.chars;
  }
  return 0;
}

const unsigned char* at(const HotelRecord& r, const tables::FieldDesc& f) {
  return reinterpret_cast<const unsigned char*>(&r) + f.memberOffset;
}
unsigned char* at(HotelRecord& r, const tables::FieldDesc& f) {
  return reinterpret_cast<unsigned char*>(&r) + f.memberOffset;
}

bool sameValue(const HotelRecord& a, const HotelRecord& b, const tables::FieldDesc& f) {
  const unsigned char* x = at(a, f);
  const unsigned char* y = at(b, f);
  // The length is compared first, then only that many bytes; what lies behind the text may differ
  // without being a change.
  if (f.type == tables::FieldType::String || f.type == tables::FieldType::Memo) {
    uint16_t lx = 0, ly = 0;
    std::memcpy(&lx, x, sizeof lx);
    std::memcpy(&ly, y, sizeof ly);
    return lx == ly && std::memcmp(x + sizeof lx, y + sizeof ly, lx) == 0;
  }
  return std::memcmp(x, y, memberSize(f)) == 0;
}

void copyField(const HotelRecord& from, HotelRecord& to, const tables::FieldDesc& f) {
  // Copies the whole member, for text its length and full capacity, which is sound because both
  // records share one layout.
  std::memcpy(at(to, f), at(from, f), memberSize(f));
}

// A day and month of the tourist-tax season: both 0 (no season) or a day of that month.
bool dayOfMonth(int day, int month) {
  // Day 0 and month 0 are refused here; settingsRefusal deals with the absent season before
  // calling. The month is checked before it reaches daysInMonth.
  if (month < 1 || month > 12 || day < 1) return false;
  return day <= static_cast<int>(platform::core::daysInMonth(2000, month));  // 29 February allowed
}

}  // namespace

SettingsEdit::SettingsEdit() : before(std::make_unique<HotelRecord>()), after(std::make_unique<HotelRecord>()) {}

std::vector<std::string> SettingsEdit::changedFields() const {
  std::vector<std::string> out;
  for (const tables::FieldDesc& f : layout().fields)
    if (!sameValue(*before, *after, f)) out.push_back(f.name);
  return out;
}

bool SettingsEdit::changed(std::string_view field) const {
  return !sameValue(*before, *after, layout().field(field));
}

// A changed NUM_BASE or a newly typed manager password is enough; other edits do not ask for it.
bool SettingsEdit::needsManagerPassword() const { return !managerPassword.empty() || changed("NUM_BASE"); }

std::optional<std::string> settingsRefusal(const HotelRecord& r) {
  const Decimal share34 = r.PCENT_TVA_34.value(), share14 = r.PCENT_TVA_14.value();
  if ((!share34.isZero() || !share14.isZero()) && share34 + share14 != Decimal(1))
    return "Les parts de TVA 3/4 (" + share34.toString(7) + ") et 1/4 (" + share14.toString(7) +
           ") doivent faire 1 à elles deux.";
  // All four values must be 0 for no season. A start of 1 June with an end of 0/0 is therefore
  // refused on its end date. The order of the two dates is not checked, so a season may run over
  // the new year.
  const bool noSeason =
      r.JOUR_DEBUT_TAXE == 0 && r.MOIS_DEBUT_TAXE == 0 && r.JOUR_FIN_TAXE == 0 && r.MOIS_FIN_TAXE == 0;
  if (!noSeason) {
    if (!dayOfMonth(r.JOUR_DEBUT_TAXE, r.MOIS_DEBUT_TAXE))
      return "La date de début de la taxe de séjour (jour " + std::to_string(r.JOUR_DEBUT_TAXE.v) + ", mois " +
             std::to_string(r.MOIS_DEBUT_TAXE.v) + ") n'est pas une date.";
    if (!dayOfMonth(r.JOUR_FIN_TAXE, r.MOIS_FIN_TAXE))
      return "La date de fin de la taxe de séjour (jour " + std::to_string(r.JOUR_FIN_TAXE.v) + ", mois " +
             std::to_string(r.MOIS_FIN_TAXE.v) + ") n'est pas une date.";
  }
  // Both bounds are accepted: 0 and 100 pass, 100.01 does not.
  for (auto [band, discount] : {std::pair{1, r.AGE1_REMISE.value()}, std::pair{2, r.AGE2_REMISE.value()}})
    if (discount < Decimal(0) || discount > Decimal(100))
      return "La réduction de la tranche d'âge " + std::to_string(band) + " (" + discount.toString(2) +
             " %) doit être comprise entre 0 et 100 %.";
  return std::nullopt;
}

SettingsSave saveSettingsEdit(tables::Table& hotel, SettingsEdit& edit) {
  SettingsSave s;
  const tables::FieldDesc& counter = layout().field("NUM_BASE");
  const bool counterEdited = edit.changed("NUM_BASE");
  std::vector<const tables::FieldDesc*> fields;
  // The counter is left out because it has its own rule below. It is recognised by its address in
  // the layout, not by its name.
  for (const tables::FieldDesc& f : layout().fields)
    if (&f != &counter && !sameValue(*edit.before, *edit.after, f)) fields.push_back(&f);
  bool digestFailed = false;
  const bool ok = data::updateSettings(hotel, [&](HotelRecord& stored) {
    for (const tables::FieldDesc* f : fields) copyField(*edit.after, stored, *f);
    if (counterEdited) {
      // The counter can be raised but not lowered below what is stored now. If it is edited to 450
      // while the record holds 480, 480 stays and counterKept is set; edited to 600, it becomes
      // 600.
      if (edit.after->NUM_BASE < stored.NUM_BASE) s.counterKept = true;
      else stored.NUM_BASE = edit.after->NUM_BASE;
    }
    // Applies even when the counter was not edited, so a saved record does not hold 0.
    if (stored.NUM_BASE == 0) stored.NUM_BASE = 1;
    // A digest failure is only noted: the other fields are still written, and the save ends with
    // `ok` true and an error text.
    if (!edit.generalPassword.empty() && !data::setPassword(stored, data::Password::General, edit.generalPassword))
      digestFailed = true;
    if (!edit.managerPassword.empty() && !data::setPassword(stored, data::Password::Manager, edit.managerPassword))
      digestFailed = true;
    if (!data::digestClearPasswords(stored)) digestFailed = true;
    // Taken inside the callback, the only place where the stored record can be seen.
    s.storedCounter = stored.NUM_BASE;
  });
  // The edit is left untouched on failure, typed passwords included, so the same save can be tried
  // again.
  if (!ok) {
    s.error = "L'enregistrement des paramètres a échoué : " + platform::core::errorText();
    return s;
  }
  s.ok = true;
  if (digestFailed) s.error = "Un mot de passe n'a pas pu être chiffré : l'ancien est conservé.";
  // The counter really stored goes into `after` before `after` becomes the new `before`, so
  // changed() reports nothing afterwards. Fields another station changed are not read into the
  // edit.
  edit.after->NUM_BASE = s.storedCounter;
  *edit.before = *edit.after;
  edit.generalPassword.clear();
  edit.managerPassword.clear();
  return s;
}

// Empties the password through setPassword and blanks its matching text field in the same update.
// True needs both setPassword and the write to succeed.
bool clearStoredPassword(tables::Table& hotel, data::Password which) {
  bool ok = true;
  const bool written = data::updateSettings(hotel, [&](HotelRecord& stored) {
    ok = data::setPassword(stored, which, "");
    if (which == data::Password::General) stored.MOT_DE_PASSE = "";
    else stored.PASS_MANAGER = "";
  });
  return written && ok;
}

bool folderHolds(const tables::FileRegistry& files, std::string_view folder, std::span<const std::string_view> names) {
  if (folder.empty()) return false;
  std::string base(folder);
  // The names are appended directly to the folder, so it must already end with a separator.
  if (base.back() != '\\' && base.back() != '/') return false;
  for (std::string_view n : names) {
    std::error_code ec;
    // With the error code form, a path that cannot be examined counts as absent instead of
    // throwing. An empty list of names answers true.
    if (!std::filesystem::exists(files.resolve(base + std::string(n)), ec)) return false;
  }
  return true;
}

}  // namespace settings
