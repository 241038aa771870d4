#pragma once
// The update form of a reference table: one row shown or changed, in the standard form
// protocol. Called with PROCEDURE_REQUEST (1 insert, 2 change, 3 delete, 6 view) on the
// table's record buffer as the calling list left it; leaves PROCEDURE_RESPONSE (1 completed,
// 2 cancelled) and the caller's buffer as it was.
//
//   view     the row shown; OK only closes (response 2)
//   insert   a new record primed (numbered at once when the table numbers its records, and
//            removed again when the form is left without OK); OK adds it
//   change   OK writes the row back when a field changed (response 1), else closes (2)
//   delete   the row deleted with its dependent rows (after the question "Are you sure you
//            want to delete the highlighted record?" when the form asks), without opening
// Errors of the completion are the standard messages (13 duplicate key, 4 insert, 6/7 changed
// elsewhere, 34 update, 33 delete); the form then stays open. Leaving a changed row by the
// close box asks "Do you want to save the changes to this record?" when the form asks, else
// discards it. The ditto key (Ctrl+') restores the focused field from the record as it stood
// at the last OK of this form in the run.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/tables/table.h"
#include "platform/ui/window.h"
#include "settings/windows/settings_context.h"

namespace settings {

struct FormField {
  std::string prompt;
  std::string use;      // "FER:DATE"; empty for a prompt alone
  std::string picture;  // empty: from the field's type
};

struct FormDesc {
  std::string name;   // "Update_ferie"
  std::string table;  // "FERIE"
  std::vector<FormField> fields;
  std::vector<std::string> ditto;  // the fields the ditto key restores
  std::array<std::string, 3> captions{"View Record", "Record Will Be Added", "Record Will Be Changed"};
  bool askDelete = false;
  bool askClose = false;
  bool keepsPlace = false;
  bool insertsAgain = false;         // an insert's OK adds the row and opens a new blank one
  std::vector<std::string> lookups;  // further tables the form opens
  std::string background;
  bool help = true;
};

// Control numbers of a generated form: field i has its prompt at 10 + 2i and its entry at
// 11 + 2i.
namespace formctl {
enum : int { kOk = 90, kCancel = 91, kHelp = 92, kFirst = 10 };
inline constexpr int prompt(int i) { return kFirst + 2 * i; }
inline constexpr int field(int i) { return kFirst + 2 * i + 1; }
}  // namespace formctl

// The ditto key.
inline constexpr int kDittoKey = platform::ui::key::Ctrl + '\'';

// The picture of a field entered in a form, from its type.
std::string pictureFor(const platform::tables::FieldDesc& f);

class UpdateForm : public hotel::Procedure {
 public:
  UpdateForm(SettingsContext& sc, FormDesc form);
  UpdateForm(SettingsContext& sc, FormDesc form, platform::ui::WindowDesc desc);

  // The generated window of a form: prompts and entries in reading order, OK, cancel, help.
  static platform::ui::WindowDesc formWindow(const FormDesc& form, int width = 260);

  platform::ui::Level init() override;
  void kill() override;
  platform::ui::Level onWindowEvent(const platform::ui::Event& e) override;
  platform::ui::Level onAccepted(const platform::ui::Event& e) override;

 protected:
  // After the standard opening (defaults of the form).
  virtual void opened() {}
  // Before the completion of an OK press; false refuses it (the form stays open).
  virtual bool acceptOk() { return true; }

  platform::tables::Table& table() { return *table_; }
  SettingsContext& sc_;
  FormDesc form_;

 private:
  bool editing() const;
  // The OK press: the record completed; true when the form closes.
  bool complete();
  bool changed() const;
  void restoreDitto(int control);
  void removeReserved();

  platform::tables::Table* table_;
  std::vector<platform::tables::TableRelationManager*> opened_;
  std::shared_ptr<platform::tables::TableState> callers_;
  std::vector<char> original_;  // the record as read (change) or primed (insert)
  bool reserved_ = false;       // an insert numbered at once, not completed yet
};

}  // namespace settings
