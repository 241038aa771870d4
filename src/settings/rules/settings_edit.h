#pragma once
// What the settings window saves: only the fields of the settings record the user changed since
// the window opened, put onto the record as stored now, under the file's write lock
// (data::updateSettings through HOTEL2); so another station's invoice counter or its edits of
// other fields are never rolled back from the window's copy.

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <optional>
#include <string>
#include <vector>

#include "data/settings_record.h"

namespace data {
struct Tables;
}
namespace platform::tables {
class FileRegistry;
class Table;
}  // namespace platform::tables

namespace settings {

// The two copies the window keeps: the record as it showed it at opening, and as it stands now.
struct SettingsEdit {
  SettingsEdit();
  std::unique_ptr<data::HotelRecord> before, after;
  // Passwords typed into the entries (empty: the stored one is kept).
  std::string generalPassword, managerPassword;

  // The names of the fields that differ between the two copies, in the record's order.
  std::vector<std::string> changedFields() const;
  bool changed(std::string_view field) const;
  // A new manager password or an edited invoice counter: stored only after the manager's password.
  bool needsManagerPassword() const;
};

// The first reason, in French, why the values cannot be saved; nullopt when they can: split VAT
// shares that do not sum to 1, tourist-tax days and months that are no date, children's
// discounts outside 0-100.
std::optional<std::string> settingsRefusal(const data::HotelRecord& r);

struct SettingsSave {
  bool ok = false;
  std::string error;            // French, when not ok
  bool counterKept = false;     // the counter typed lay below the stored one, which was kept
  int32_t storedCounter = 0;    // the counter as stored after the save
};

// Writes the changed fields onto the stored record through `hotel` (HOTEL2): the invoice counter
// only when edited and never below the stored value (0 stored becomes 1), the passwords typed as
// digests, a password still kept in clear rewritten as a digest. The edit's `before` becomes
// what was saved.
SettingsSave saveSettingsEdit(platform::tables::Table& hotel, SettingsEdit& edit);

// Removes a stored password (the settings window's "Effacer"), through `hotel` (HOTEL2).
bool clearStoredPassword(platform::tables::Table& hotel, data::Password which);

// Whether the folder (Windows-style, ending with "\") holds every one of the files named.
bool folderHolds(const platform::tables::FileRegistry& files, std::string_view folder,
                 std::span<const std::string_view> names);
// The files that make a folder the hotel's (HOTEL, RESA) and the commercial-management one (its
// invoice file).
inline constexpr std::array<std::string_view, 2> kHotelFolderFiles = {"HOTEL.tps", "RESA.tps"};
inline constexpr std::array<std::string_view, 1> kGestionFolderFiles = {"Factures.tps"};

}  // namespace settings
