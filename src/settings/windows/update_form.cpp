/*
 * Carries one table row through a form, from the request to the stored result. The constructor
 * binds the record buffers to the window and completes its entries; init opens the tables, saves
 * the caller's table state and keeps an image of the starting record. An OK press then passes
 * through onAccepted to complete, which stores the buffer, while kill undoes what init set up. The
 * ditto areas live in the shared SettingsContext, so they outlast the form.
 */
#include "settings/windows/update_form.h"

#include <cstdio>
#include <cstring>

#include "platform/core/error_manager.h"
#include "platform/core/errors.h"
#include "settings/rules/record_store.h"

namespace settings {

using namespace platform::ui;
namespace tables = platform::tables;
using platform::core::ErrorManager;

// Day numbers are tested before places and size, or they would get a plain number picture. A
// string of 30 chars gives "s30"; a 4-byte field with 2 places gives "n-10.2".
std::string pictureFor(const tables::FieldDesc& f) {
  switch (f.type) {
    case tables::FieldType::String:
    case tables::FieldType::Memo: return "s" + std::to_string(f.chars);
    default: break;
  }
  if (f.holds == tables::Holds::DayNumber) return "d6";
  if (f.places > 0) return "n-" + std::to_string(f.bytes * 2 + 2) + "." + std::to_string(f.places);
  switch (f.bytes) {
    case 1: return "n3";
    case 2: return "n5";
    default: return "n-11";
  }
}

namespace {

// Looks up the part after the first colon; gives null when there is no colon or the table has no
// such field.
const tables::FieldDesc* fieldOf(const tables::Table& t, std::string_view use) {
  const auto colon = use.find(':');
  if (colon == std::string_view::npos) return nullptr;
  const int i = t.layout().fieldIndex(use.substr(colon + 1));
  return i < 0 ? nullptr : &t.layout().fields[static_cast<size_t>(i)];
}

// A string of 20 chars gets 16 + 80 = 96; from 34 chars on the cap of 150 applies.
int entryWidth(const tables::Table* t, const FormField& f) {
  const tables::FieldDesc* d = t ? fieldOf(*t, f.use) : nullptr;
  if (!d) return 60;
  if (d->type == tables::FieldType::String) return std::min(150, 16 + 4 * d->chars);
  return 60;
}

}  // namespace

WindowDesc UpdateForm::formWindow(const FormDesc& form, int width) {
  WindowDesc d;
  d.caption = "Update the " + form.table + " File";
  d.background = form.background;
  const int rows = static_cast<int>(form.fields.size());
  d.rect = {0, 0, width, 16 + 16 * rows + 28};
  for (int i = 0; i < rows; ++i) {
    const FormField& f = form.fields[static_cast<size_t>(i)];
    const int y = 10 + 16 * i;
    d.controls.push_back(text(formctl::prompt(i), {8, y + 2, 92, 10}, f.prompt));
    // A prompt alone still uses up its index, so later fields keep the numbers that formctl
    // computes.
    if (!f.use.empty()) d.controls.push_back(entry(formctl::field(i), {104, y, 140, 12}, f.use, f.picture));
  }
  const int y = 16 + 16 * rows;
  d.controls.push_back(button(formctl::kOk, {width - 150, y, 44, 14}, "OK").asDefault());
  d.controls.push_back(
      button(formctl::kCancel, {width - 100, y, 44, 14}, "Annuler").withAction(StdAction::Cancel));
  if (form.help) d.controls.push_back(button(formctl::kHelp, {width - 50, y, 44, 14}, "Help"));
  return d;
}

// The form is copied, not moved, because formWindow reads it in the same argument list.
UpdateForm::UpdateForm(SettingsContext& sc, FormDesc form) : UpdateForm(sc, form, formWindow(form)) {}

// The base takes form.name before form_ moves the contents away; after that only form_ may be
// read. Its table name must be a known one, as the table is used at once.
UpdateForm::UpdateForm(SettingsContext& sc, FormDesc form, WindowDesc desc)
    : Procedure(sc.app, form.name, desc),
      sc_(sc),
      form_(std::move(form)),
      table_(sc.tables.find(form_.table)) {
  savesPlace = form_.keepsPlace;
  auto bind = [this](tables::Table& t) { window_.names().bindRecord(t.prefix(), t.buffer(), t.layout()); };
  bind(*table_);
  for (const auto& l : form_.lookups)
    if (auto* t = sc_.tables.find(l)) bind(*t);
  // Each entry's picture from its field when the window names none; a generated form's entries
  // take the width of their field.
  for (Control& c : window_.controls()) {
    if (c.kind != Kind::Entry || c.use.empty()) continue;
    const tables::FieldDesc* d = fieldOf(*table_, c.use);
    if (!d) continue;
    if (c.picture.text().empty()) c.picture = Picture::parse(pictureFor(*d));
    // Odd numbers from 11 to 89 are the entries of a generated form; the even ones are prompts.
    if (c.number >= formctl::kFirst && c.number < formctl::kOk && c.number % 2 == 1)
      c.rect.w = entryWidth(table_, FormField{{}, c.use, {}});
  }
  window_.alertKeys.push_back(kDittoKey);
}

bool UpdateForm::editing() const { return request() == request::Insert || request() == request::Change; }

Level UpdateForm::init() {
  // Only managers that did open are recorded, so kill closes exactly those.
  for (const std::string& label : [&] {
         std::vector<std::string> all{form_.table};
         all.insert(all.end(), form_.lookups.begin(), form_.lookups.end());
         return all;
       }()) {
    auto* rel = sc_.managers.relations(label);
    if (rel && rel->open()) opened_.push_back(rel);
  }
  // Must come before the buffer is cleared for an insert, since kill hands this state back to the
  // caller.
  callers_ = table_->saveState();
  // The ditto save area: empty the first time the form is called in the run.
  auto& area = sc_.dittos[form_.name];
  // Sizing the area here is what lets complete and restoreDitto use it without a check.
  if (area.empty()) {
    area.assign(table_->layout().bufferSize, 0);
    tables::access::clear(area.data(), table_->layout());
  }
  auto* rel = sc_.managers.relations(*table_);
  auto* files = sc_.managers.files(*table_);
  switch (request()) {
    case request::Delete: {
      // Only answer 1, "Oui", goes on to the deletion; a form without askDelete skips the
      // question.
      if (form_.askDelete && ctx.message("Are you sure you want to delete the highlighted record?",
                                         "Confirm Delete", MessageIcon::Question, {"Oui", "Non"}, 2) != 1) {
        setResponse(response::Cancelled);
        return Level::Quit;
      }
      StoreOutcome o =
          rel ? deleteRecord(*rel) : StoreOutcome{Stored::Failed, ErrorManager::kRecordDeleteError, {}};
      if (!o.ok()) ctx.errors().throwMessage(o.message);
      setResponse(o.ok() ? response::Completed : response::Cancelled);
      return Level::Quit;
    }
    case request::Insert:
      table_->clearBuffer();
      if (files && files->autoNumberKey() >= 0) {
        // The number is taken when the insert starts.
        if (!files->reserveNumber()) {
          ctx.errors().throwMessage(ErrorManager::kRecordInsertError);
          setResponse(response::Cancelled);
          return Level::Quit;
        }
        // From here the row exists in the table: complete must change it rather than insert it,
        // and kill must remove it if no OK succeeds.
        reserved_ = true;
      }
      break;
    default: break;
  }
  // Taken after the clearing and numbering, so an untouched insert does not count as changed.
  const char* image = static_cast<const char*>(table_->buffer());
  original_.assign(image, image + table_->layout().bufferSize);
  const Level l = Procedure::init();
  switch (request()) {
    case request::View: window_.caption = form_.captions[0]; break;
    case request::Insert: window_.caption = form_.captions[1]; break;
    case request::Change: window_.caption = form_.captions[2]; break;
    default: window_.caption.clear(); break;
  }
  return l;
}

void UpdateForm::removeReserved() {
  if (!reserved_) return;
  reserved_ = false;
  table_->remove();
}

// The order matters: the reserved row is removed before the caller's state replaces the current
// record, and both need the tables still open. callers_ is null when a derived init quit early.
void UpdateForm::kill() {
  removeReserved();
  if (callers_) table_->restoreState(*callers_);
  for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->close();
  opened_.clear();
  Procedure::kill();
}

bool UpdateForm::changed() const { return !sameRecord(table_->layout(), table_->buffer(), original_.data()); }

bool UpdateForm::complete() {
  // The ditto save area takes the record as it stands at this OK.
  auto& area = sc_.dittos[form_.name];
  // Copied before the store is tried, so an OK that fails refreshes the area too.
  std::memcpy(area.data(), table_->buffer(), area.size());
  auto* rel = sc_.managers.relations(*table_);
  auto* files = sc_.managers.files(*table_);
  StoreOutcome o;
  // A reserved insert has no earlier image to pass; a change passes the record as read.
  if (request() == request::Insert) o = reserved_ ? changeRecord(*rel, nullptr) : insertRecord(*files);
  else o = changeRecord(*rel, original_.data());
  if (!o.ok()) {
    ErrorManager& em = ctx.errors();
    // The key is set for this message alone and cleared after it.
    em.setField(o.key);
    em.throwMessage(o.message);
    em.setField({});
    return false;
  }
  // Tells kill to keep the row.
  reserved_ = false;
  setResponse(o.result == Stored::Done ? response::Completed : response::Cancelled);
  // A numbered table closes instead, as no new number is reserved here.
  if (request() == request::Insert && form_.insertsAgain && files && files->autoNumberKey() < 0) {
    // The next row, blank, on the first entry.
    table_->clearBuffer();
    const char* image = static_cast<const char*>(table_->buffer());
    original_.assign(image, image + table_->layout().bufferSize);
    display();
    select(formctl::field(0));
    return false;
  }
  close();
  return true;
}

Level UpdateForm::onWindowEvent(const Event& e) {
  if (e.kind == EventKind::OpenWindow) {
    const Level l = Procedure::onWindowEvent(e);
    opened();
    return l;
  }
  if (e.kind == EventKind::AlertKey && e.key == kDittoKey) {
    restoreDitto(window_.focus());
    return Level::Stop;
  }
  // takeFields comes before changed, which compares the buffer and not the screen. "Oui" stops the
  // event because complete closes the form itself on success; "Non" falls through to the base as
  // cancelled; another answer keeps the form open.
  if (e.kind == EventKind::CloseRequest && editing() && form_.askClose) {
    if (!takeFields()) return Level::Stop;
    if (changed()) {
      const int answer = ctx.message("Do you want to save the changes to this record?", "Save Record",
                                     MessageIcon::Question, {"Oui", "Non", "Annuler"});
      if (answer == 1) {
        if (acceptOk()) complete();
        return Level::Stop;
      }
      if (answer != 2) return Level::Stop;
    }
    setResponse(response::Cancelled);
  }
  return Procedure::onWindowEvent(e);
}

void UpdateForm::restoreDitto(int control) {
  const Control* c = window_.find(control);
  if (!c || c->use.empty()) return;
  bool isDitto = false;
  for (const auto& d : form_.ditto) isDitto = isDitto || upperName(d) == upperName(c->use);
  const tables::FieldDesc* f = isDitto ? fieldOf(*table_, c->use) : nullptr;
  if (!f) return;
  const auto& area = sc_.dittos[form_.name];
  // Text is copied as text and other types as decimals, through the same field description on both
  // sides.
  if (f->type == tables::FieldType::String || f->type == tables::FieldType::Memo)
    tables::access::setText(table_->buffer(), *f, tables::access::getText(area.data(), *f));
  else tables::access::setDecimal(table_->buffer(), *f, tables::access::getDecimal(area.data(), *f));
  display(control);
}

Level UpdateForm::onAccepted(const Event& e) {
  const Level a = Procedure::onAccepted(e);
  if (a != Level::Continue || e.control != formctl::kOk) return a;
  if (!acceptOk()) return Level::Stop;
  if (request() == request::View || !editing()) {
    setResponse(response::Cancelled);
    close();
    return Level::Continue;
  }
  if (!takeFields()) return Level::Stop;
  // The result is not needed: complete has either closed the form or left it open.
  complete();
  return Level::Continue;
}

}  // namespace settings
