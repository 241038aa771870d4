// The rooms list LISTE_CHAMBRE (rooms created in number ranges, out of service, icons, the
// room types, the rebuild of the rooms file when it is closed) and the room editor
// MODIFICATION_CHAMBRE.

#include "dialogs/progress.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"
#include "settings/rules/rooms.h"
#include "settings/windows/settings_context.h"
#include "settings/windows/window_support.h"

namespace settings {

using namespace platform::ui;
namespace tables = platform::tables;

namespace {

// Gives a string of its own rather than a view, so an icon name stays valid when the record buffer
// it came from is filled with another room.
std::string trimmed(std::string_view s) { return std::string(platform::core::trimRight(s)); }

// An empty result means that nothing was chosen, and the callers turn it into an empty icon name.
// The flag only changes the filter: the default icons offer *.ICO alone, the others all files with
// *.ico as the initial entry.
std::optional<std::string> chooseIcon(hotel::Context& ctx, const char* title, bool defaultIcon) {
  FileDialogRequest r;
  r.title = title;
  if (defaultIcon) {
    r.masks = {{"All Files", "*.ICO"}};
  } else {
    r.masks = {{"All Files", "*.*"}};
    r.initial = "*.ico";
  }
  return ctx.backend().fileDialog(r);
}

// The room types, as both windows list them.
void typeColumns(BrowseList& l, tables::Table& tch) {
  l.addOrder(data::TypeChambreRecord::KeyCODE_TCH);
  l.addColumn("Code", fieldVar(tch, "CODE"), "s5", 30);
  l.addColumn("Libellé", fieldVar(tch, "LIBELLE"), "s40", 80);
  l.addColumn("1 p.", fieldVar(tch, "NB_LIT_1_PLACE"), "n3", 20);
  l.addColumn("2 p.", fieldVar(tch, "NB_LIT_2_PLACE"), "n3", 20);
  // Column 0 is the code, the same field the list is ordered by; the locator and the order have to
  // be changed together.
  l.setLocator(0);
}

// ------------------------------------------------------------------------------ LISTE_CHAMBRE

enum : int {
  kRoomsPrompt = 1,
  kRooms,
  kDeleteRoom,
  // The six ids from here to kLast must stay consecutive and in this order, because window numbers
  // the buttons as kFirst + i and pairs them with its arrays of tips and pictures.
  kFirst,
  kPriorPage,
  kPrior,
  kNext,
  kNextPage,
  kLast,
  kChangeRoom = 12,
  kOutOfService,
  kIconsPrompt,
  kIcon1Prompt,
  kIcon1,
  kIcon2Prompt,
  kIcon2,
  kTypesPrompt = 20,
  kTypes,
  kAddType,
  kChangeType,
  kDeleteType,
  kCreatePrompt = 30,
  kFromPrompt,
  kFrom,
  kToPrompt,
  kTo,
  kDefaultsPrompt,
  kDefault1Prompt,
  kDefault1,
  kDefault2Prompt,
  kDefault2,
  kCreate,
  kClose = 45,
};

// Work over more rooms than this shows its progress (and a creation asks first).
constexpr uint32_t kFewRooms = 10;

class RoomRows : public BrowseList {
 public:
  RoomRows(ProcedureWindow& w, RowSource& rows, tables::Table& cha) : BrowseList(w, kRooms, rows), cha_(cha) {
    addOrder(data::ChambresRecord::KeyNUM_CHAMBRE);
    addColumn("Chambre", fieldVar(cha, "AFF_CHAMBRE"), "s10", 40);
    addColumn("Type", fieldVar(cha, "TYPE_CHAMBRE"), "s5", 30);
    addColumn("Etage", fieldVar(cha, "ETAGE"), "n3", 24);
    addColumn("Disp.", Var(), "", 20);
    // This column has no field behind it: fillRow gives it an icon, and addresses it as cell 3.
    addColumn("N°", fieldVar(cha, "NUM_CHAMBRE"), "n6", 30);
    // The locator below counts from zero, so 4 means this column, the number the rooms are ordered
    // by, and not the displayed name in the first one.
    setLocator(4);
    // fillRow refers to these pictures by position counted from 1, so their order follows the
    // values of the state.
    data().icons = {"~selyes.ico", "~Lockfac.ico", "~refresh.ico"};
  }
  // The housekeeping state as an icon: clean, out of service, to be cleaned.
  void fillRow(Row& r) override {
    // The state is read from the buffer of the table, which must therefore hold the room of this
    // row when the method is called.
    const auto d = static_cast<const data::ChambresRecord*>(cha_.buffer())->DISPO_CHAMBRE.v;
    // States 0, 1 and 2 give icons 1, 2 and 3. A higher value gives 0, no icon, so an unexpected
    // state cannot point past the three pictures.
    r.cells[3].icon = d <= 2 ? d + 1 : 0;
  }

 private:
  tables::Table& cha_;
};

class ListeChambre : public SettingsProcedure {
 public:
  // The members are built in the order of their declaration: t_ before the row sources that use
  // it, and those before the two lists. CHCOPY is among the tables because closing the window
  // rebuilds the rooms through it.
  explicit ListeChambre(SettingsContext& sc)
      : SettingsProcedure(sc, "LISTE_CHAMBRE", window(),
                          {&sc.tables.CHAMBRES, &sc.tables.CHCOPY, &sc.tables.TYPE_CHAMBRE}),
        t_(sc.tables),
        roomSource_(t_.CHAMBRES),
        typeSource_(t_.TYPE_CHAMBRE),
        rooms_(*this, roomSource_, t_.CHAMBRES),
        types_(*this, kTypes, typeSource_) {
    bindTables(window_, {&t_.CHAMBRES, &t_.TYPE_CHAMBRE});
    // The two entries in window refer to these locals by name, so the strings must match there and
    // here.
    bindLocal("NUM_AJOUT_DEB", NUM_AJOUT_DEB);
    bindLocal("NUM_AJOUT_FIN", NUM_AJOUT_FIN);
    // The first two ids are 0 because the list has no button of its own for adding or changing:
    // creation by range and the room editor take their place.
    rooms_.setButtons(0, 0, kDeleteRoom);
    // This number comes back in updateForm, where 2 opens the room form and 1 the type form.
    rooms_.setForm(2);
    typeColumns(types_, t_.TYPE_CHAMBRE);
    types_.setButtons(kAddType, kChangeType, kDeleteType);
    types_.setForm(1);
  }

  tables::ULong NUM_AJOUT_DEB{}, NUM_AJOUT_FIN{};

  // The lists are filled before the icons are shown, since the icons come from the room
  // highlighted in the filled list.
  Level onWindowEvent(const Event& e) override {
    const Level l = SettingsProcedure::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow) {
      floor_ = 0;
      types_.refresh(true);
      rooms_.refresh(true);
      showRoomIcons();
    }
    return l;
  }

  // Moving the highlight to another room makes its record current, and the two icon buttons follow
  // it.
  Level onNewSelection(const Event& e) override {
    const Level l = SettingsProcedure::onNewSelection(e);
    if (e.control == kRooms) {
      rooms_.fetchSelected();
      showRoomIcons();
    }
    return l;
  }

  Level onSelected(const Event& e) override {
    const Level l = SettingsProcedure::onSelected(e);
    if (e.control == kRooms) showRoomIcons();
    return l;
  }

  // The record is held by reference, so once currentRoom has fetched the highlighted room, cha
  // shows that room without being assigned again.
  Level onAccepted(const Event& e) override {
    const Level l = SettingsProcedure::onAccepted(e);
    if (l != Level::Continue) return l;
    auto& cha = t_.CHAMBRES.rec;
    switch (e.control) {
      case kRooms: showRoomIcons(); break;
      case kFirst: rooms_.select(0); break;
      // A page is ten rows and the target is held within the list: from row 3, 3 - 10 = -7 becomes
      // 0. Forward, with 25 rooms and row 18 selected, 28 becomes 24.
      case kPriorPage: rooms_.select(std::max(0, rooms_.selected() - 10)); break;
      case kPrior: rooms_.select(std::max(0, rooms_.selected() - 1)); break;
      case kNext: rooms_.select(std::min(rooms_.count() - 1, rooms_.selected() + 1)); break;
      case kNextPage: rooms_.select(std::min(rooms_.count() - 1, rooms_.selected() + 10)); break;
      case kLast: rooms_.select(rooms_.count() - 1); break;
      case kChangeRoom:
        // The range typed for a creation is taken before anything else, so that the display at the
        // end does not wipe it out.
        takeFields();
        if (!currentRoom()) break;
        // The editor takes no parameter: it reads the room number from this global when it opens,
        // so it has to be set before the call. The list is read again afterwards because the
        // editor may have changed the room.
        g.GLOBAL_NUM_CHAMBRE = cha.NUM_CHAMBRE;
        ctx.call("MODIFICATION_CHAMBRE");
        rooms_.refresh(true);
        display();
        break;
      case kOutOfService:
        takeFields();
        if (!currentRoom()) break;
        // The change is made in the table, not in the list, hence the refresh that follows to
        // bring the new state icon in.
        toggleOutOfService(t_.CHAMBRES, cha.NUM_CHAMBRE);
        rooms_.refresh(true);
        display();
        break;
      case kIcon1:
      case kIcon2: changeRoomIcon(e.control == kIcon1); break;
      case kDefault1:
      case kDefault2: {
        takeFields();
        const bool first = e.control == kDefault1;
        // The choice is kept in this window for the rooms created from now on and touches no
        // existing room. Closing the dialog without a choice clears the default.
        auto chosen = chooseIcon(ctx, "Select A File", true);
        (first ? defaultIcon1_ : defaultIcon2_) = chosen ? *chosen : std::string();
        at(e.control).icon = first ? defaultIcon1_ : defaultIcon2_;
        display();
        break;
      }
      case kCreate: create(); break;
      case kClose: rebuildAndClose(); break;
      default: break;
    }
    // With no room left in the list, the buttons must not go on showing the icons of the last one.
    if (rooms_.count() == 0) hideRoomIcons();
    return l;
  }

  // The numbers are those given to setForm in the constructor; another number opens nothing.
  void updateForm(int form) override {
    if (form == 1) Update_type_chambre(sc_);
    else if (form == 2) Update_chambre(sc_);
  }

 private:
  // The room highlighted in the list made current; without one the button cannot act: it beeps.
  bool currentRoom() {
    // The count is tested first, so no fetch is tried on an empty list.
    if (rooms_.count() > 0 && rooms_.fetchSelected()) return true;
    beep();
    return false;
  }
  // Fetches the highlighted room into the record buffer before reading its icons, so call it only
  // when the buffer holds no unsaved change. If there is no room to fetch, the icons are cleared.
  void showRoomIcons() {
    if (!rooms_.fetchSelected()) return hideRoomIcons();
    at(kIcon1).icon = trimmed(t_.CHAMBRES.rec.ICONE1.view());
    at(kIcon2).icon = trimmed(t_.CHAMBRES.rec.ICONE2.view());
    ++window_.revision;
  }
  void hideRoomIcons() {
    at(kIcon1).icon.clear();
    at(kIcon2).icon.clear();
    ++window_.revision;
  }

  // The count decides the result, not the record buffer, which could still hold the code of a type
  // read earlier. With no types at all the code is empty.
  std::string currentType() {
    types_.fetchSelected();
    return types_.count() ? t_.TYPE_CHAMBRE.rec.CODE.str() : std::string();
  }

  // The icon alone changes: the room's type (which decides its price) and its floor stay. The
  // room is read again after the dialog, so that what another station wrote meanwhile is kept.
  void changeRoomIcon(bool first) {
    takeFields();
    if (!currentRoom()) return;
    auto& cha = t_.CHAMBRES.rec;
    // A copy, because cha refers to the buffer itself, which may hold another room by the time the
    // dialog ends.
    const uint32_t number = cha.NUM_CHAMBRE;
    auto chosen = chooseIcon(ctx, first ? "Sélection icône" : "Sélection icône 2", false);
    cha.NUM_CHAMBRE = number;
    // Stays false both when the room can no longer be read and when the write is refused, so one
    // message serves the two cases.
    bool written = false;
    if (t_.CHAMBRES.get(t_.CHAMBRES.KeyNUM_CHAMBRE)) {
      (first ? cha.ICONE1 : cha.ICONE2) = chosen ? *chosen : std::string();
      written = t_.CHAMBRES.put();
    }
    if (!written) {
      // The error text is saved before the refresh, whose own file accesses could replace it.
      const std::string reason = platform::core::errorText();
      rooms_.refresh(true);
      ctx.message("L'icône de la chambre n'a pas été enregistrée.|" + reason, "Liste des chambres",
                  MessageIcon::Exclamation);
    }
    display();
    // After a successful write the buffer still holds the changed room, so the button takes its
    // new icon from there before the list is read again.
    showIconOf(first);
    rooms_.refresh(true);
    display();
  }
  void showIconOf(bool first) {
    at(first ? kIcon1 : kIcon2).icon =
        trimmed((first ? t_.CHAMBRES.rec.ICONE1 : t_.CHAMBRES.rec.ICONE2).view());
    ++window_.revision;
  }

  // Takes the entries, settles the values the new rooms share, checks the range, creates, then
  // reports. Of the possible outcomes only one is told, in the order error, cancellation, numbers
  // already taken; a creation without any of them passes without a message.
  void create() {
    takeFields();
    rooms_.fetchSelected();  // the fields not set keep the values of the current room
    // The type comes from the line highlighted in the list of types, and the icons are the
    // defaults chosen in this window.
    NewRoom room{currentType(), floor_, defaultIcon1_, defaultIcon2_};
    // The range is checked before anything is written: a refusal carries its own text and ends the
    // creation with the entries left as typed.
    const RoomRange range = roomRange(NUM_AJOUT_DEB, NUM_AJOUT_FIN);
    if (!range.refusal.empty()) {
      ctx.message(range.refusal, "Liste des chambres", MessageIcon::Exclamation);
      return;
    }
    // A few rooms are created at once; more are asked for once, with their count, and made
    // under a progress window that can give the whole creation up.
    RoomsCreated r;
    // Ten rooms are still created at once; from eleven on the question and the progress window
    // come in.
    if (range.count <= kFewRooms) {
      r = createRoomRange(t_.CHAMBRES, NUM_AJOUT_DEB, NUM_AJOUT_FIN, room);
    } else {
      // Only the first button, Oui, goes on. Every other answer leaves before any room is created.
      if (ctx.message("Créer " + std::to_string(range.count) + " chambres ?", "Liste des chambres",
                      MessageIcon::Question, {"Oui", "Non"}, 2) != 1)
        return;
      // The lambda fills r by reference, and r is read right after this call to choose the
      // message.
      dialogs::withProgress(ctx, "CREATION_CHAMBRES", "Création des chambres", [&](const dialogs::ProgressStep& step) {
        r = createRoomRange(t_.CHAMBRES, NUM_AJOUT_DEB, NUM_AJOUT_FIN, room, step);
      });
    }
    // Told once the change is written or given up.
    if (!r.error.empty())
      ctx.message("Les chambres n'ont pas été créées.|" + r.error, "Liste des chambres", MessageIcon::Exclamation);
    else if (r.cancelled)
      ctx.message("Création annulée : aucune chambre n'a été créée.", "Liste des chambres");
    else if (!r.taken.empty())
      ctx.message(takenNumbersMessage(r.taken, NUM_AJOUT_FIN == 0), "", MessageIcon::Exclamation);
    // Reached after an error or a cancellation too, so the list shows what the file really holds.
    // Only a refused range or a declined question leaves earlier.
    rooms_.refresh(true);
    display();
  }

  // Closing the list is what triggers the rebuild of the rooms file, with the copy table as the
  // second file. The work is the same with or without the progress window; the number of rooms in
  // the list decides which.
  void rebuildAndClose() {
    takeFields();
    auto* rooms = sc_.managers.files(t_.CHAMBRES);
    auto* copy = sc_.managers.files(t_.CHCOPY);
    RebuildResult r;
    // The limit is unsigned and the count signed, so the limit is converted to keep the comparison
    // between signed numbers.
    if (rooms && copy && rooms_.count() > static_cast<int>(kFewRooms)) {
      dialogs::withProgress(ctx, "REORGANISATION_CHAMBRES", "Réorganisation des chambres",
                            [&](const dialogs::ProgressStep& step) { r = rebuildRooms(*rooms, *copy, step); });
    } else if (rooms && copy) {
      r = rebuildRooms(*rooms, *copy);
    }
    // A cancellation is told apart before done is looked at, so that giving up is reported as such
    // and not as a failure.
    if (r.cancelled) {
      ctx.message("Réorganisation annulée : les chambres sont restées telles qu'elles étaient.",
                  "Liste des chambres");
    } else if (!r.done) {
      // Nothing was changed: the message comes once both files are as they were.
      std::string text = "Les chambres n'ont pas été réorganisées.|";
      // A file held by another station gets an instruction the user can follow, naming that file;
      // other failures give the error text.
      if (!r.busyFile.empty())
        text += "Le fichier " + r.busyFile +
                " est ouvert sur un autre poste : fermez-y le planning, puis refermez cette liste.";
      else text += r.error;
      ctx.message(text, "Liste des chambres", MessageIcon::Exclamation);
    }
    // The window closes whatever the rebuild gave: a failed or cancelled one is reported but does
    // not keep the user here.
    close();
  }

  // Static, since the constructor passes its result to the base class before this object exists.
  static WindowDesc window() {
    WindowDesc d;
    d.caption = "Liste des chambres et types...";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 470, 300};
    const char* tips[] = {"Go to the First Page",  "Go to the Prior Page", "Go to the Prior Record",
                          "Go to the Next Record", "Go to the Next Page",  "Go to the Last Page"};
    const char* pictures[] = {"VCRFIRST.GIF", "VCRPRIOR.GIF", "VCRUP.GIF",
                              "VCRDOWN.GIF",  "VCRNEXT.GIF",  "VCRLAST.GIF"};
    d.controls = {
        text(kRoomsPrompt, {8, 6, 100, 10}, "Liste des chambres :"),
        list(kRooms, {8, 18, 170, 190}),
        button(kDeleteRoom, {8, 212, 100, 16}, "&Supprimer une chambre").withIcon("MOINS.ICO"),
    };
    // The buttons are 12 wide and set side by side: the first starts at 110 and the sixth at 110 +
    // 12 * 5 = 170, ending at 182, before the next column at 186.
    for (int i = 0; i < 6; ++i)
      d.controls.push_back(
          button(kFirst + i, {110 + 12 * i, 212, 12, 16}, "").withIcon(pictures[i]).withTip(tips[i]));
    auto more = std::vector<Control>{
        button(kChangeRoom, {186, 18, 70, 16}, "Modifier").withIcon("Block.ico"),
        button(kOutOfService, {186, 38, 70, 16}, "Hors Service").withIcon("ATTENT~1.ICO"),
        text(kIconsPrompt, {186, 62, 40, 10}, "Icône"),
        text(kIcon1Prompt, {186, 76, 50, 10}, "Orientation :"),
        button(kIcon1, {238, 72, 20, 18}, "......"),
        text(kIcon2Prompt, {186, 98, 50, 10}, "Prestation :"),
        button(kIcon2, {238, 94, 20, 18}, "......"),
        text(kTypesPrompt, {270, 6, 100, 10}, "Types de chambre :"),
        list(kTypes, {270, 18, 190, 110}),
        button(kAddType, {270, 132, 58, 16}, "&Ajouter"),
        button(kChangeType, {334, 132, 58, 16}, "&Modifier"),
        button(kDeleteType, {398, 132, 58, 16}, "&Supprimer"),
        text(kCreatePrompt, {186, 160, 200, 10}, "Création de une ou plusieurs chambres :"),
        text(kFromPrompt, {186, 176, 50, 10}, "N° à Créer :"),
        entry(kFrom, {238, 174, 40, 12}, "NUM_AJOUT_DEB", "n6"),
        text(kToPrompt, {290, 176, 56, 10}, "Jusqu'au n° :"),
        entry(kTo, {348, 174, 40, 12}, "NUM_AJOUT_FIN", "n6"),
        text(kDefaultsPrompt, {186, 194, 80, 10}, "Icônes par défaut :"),
        text(kDefault1Prompt, {270, 194, 50, 10}, "Orientation :"),
        button(kDefault1, {322, 190, 20, 16}, "..."),
        text(kDefault2Prompt, {350, 194, 50, 10}, "Prestation :"),
        button(kDefault2, {402, 190, 20, 16}, "..."),
        button(kCreate, {186, 212, 160, 16}, "Ajouter une ou plusieurs chambres").withIcon("PLUS.ICO"),
        button(kClose, {410, 270, 50, 20}, "").withIcon("OUVRIR1.ICO").withTip("Fermer"),
    };
    // Appended after the loop, so the six navigation buttons keep their place between the delete
    // button and the rest.
    d.controls.insert(d.controls.end(), more.begin(), more.end());
    return d;
  }

  data::Tables& t_;
  // The row sources stand before the lists that refer to them, and after t_, which supplies their
  // tables. Reordering these members would change the order in which they are built.
  TableRows roomSource_, typeSource_;
  RoomRows rooms_;
  BrowseList types_;
  uint8_t floor_ = 0;  // the floor of new rooms and of a room whose icon changes
  // Empty until chosen, and gone with the window: nothing here stores them as a setting.
  std::string defaultIcon1_, defaultIcon2_;
};

// ----------------------------------------------------------------------- MODIFICATION_CHAMBRE

enum : int {
  // These ids may repeat the values of the enum above because they belong to another window, but
  // the names share one namespace and must differ.
  kNumberPrompt = 1,
  kNumber,
  kNumberNote,
  kLabelPrompt,
  kLabel,
  kTypePrompt,
  kType,
  kFloorPrompt,
  kFloor,
  kPhonePrompt,
  kPhone,
  kIconsLabel,
  kOrientationPrompt,
  kOrientation,
  kServicePrompt,
  kService,
  kTypeListPrompt = 20,
  kTypeList,
  kOk = 30,
};

class ModificationChambre : public SettingsProcedure {
 public:
  // The list of types gets neither buttons nor a form number, because here a type is only picked,
  // not maintained.
  explicit ModificationChambre(SettingsContext& sc)
      : SettingsProcedure(sc, "MODIFICATION_CHAMBRE", window(),
                          {&sc.tables.CHAMBRES, &sc.tables.CHCOPY, &sc.tables.TYPE_CHAMBRE}),
        t_(sc.tables),
        typeSource_(t_.TYPE_CHAMBRE),
        types_(*this, kTypeList, typeSource_) {
    bindTables(window_, {&t_.CHAMBRES, &t_.TYPE_CHAMBRE});
    typeColumns(types_, t_.TYPE_CHAMBRE);
  }

  // The room is loaded before the base class handles the opening, the reverse of the rooms list,
  // so that the record is already in the buffer when the base does its part.
  Level onWindowEvent(const Event& e) override {
    if (e.kind == EventKind::OpenWindow) {
      auto& cha = t_.CHAMBRES.rec;
      cha.NUM_CHAMBRE = g.GLOBAL_NUM_CHAMBRE;
      // Remembered for the life of the window: the writes further down depend on it.
      found_ = t_.CHAMBRES.get(t_.CHAMBRES.KeyNUM_CHAMBRE);
      if (!found_) t_.CHAMBRES.clearBuffer();
      // A room without a display name is given its number as text, for instance 12 becomes "12".
      // This changes the buffer only and reaches the file with the next write.
      if (cha.AFF_CHAMBRE.empty()) cha.AFF_CHAMBRE = std::to_string(cha.NUM_CHAMBRE.v);
      types_.refresh(true);
      showIcons();
    }
    return SettingsProcedure::onWindowEvent(e);
  }

  Level onAccepted(const Event& e) override {
    const Level l = SettingsProcedure::onAccepted(e);
    if (l != Level::Continue) return l;
    auto& cha = t_.CHAMBRES.rec;
    // The fetch comes last in the condition, so the type record is read only for a double click in
    // the list.
    if (e.control == kTypeList && e.key == key::MouseDouble && types_.fetchSelected()) {
      cha.TYPE_CHAMBRE = t_.TYPE_CHAMBRE.rec.CODE;
      // Only the type entry is displayed again. Entries typed but not yet taken into the record
      // would be lost if the whole window were displayed.
      display(kType);
    } else if (e.control == kOrientation || e.control == kService) {
      // Taken before the dialog, as the display that follows it would otherwise restore the old
      // values.
      takeFields();
      const bool first = e.control == kOrientation;
      auto chosen = chooseIcon(ctx, first ? "Sélection icône" : "Sélection icône 2", false);
      (first ? cha.ICONE1 : cha.ICONE2) = chosen ? *chosen : std::string();
      display();
      showIcons();
      // The icon does not wait for OK: the record is written now, together with the other entries
      // taken above.
      if (found_) t_.CHAMBRES.put();
    } else if (e.control == kOk) {
      // A room that was not found has no record to write; a write refused (a number another
      // room has) is said, and the window stays open.
      if (!takeFields()) return Level::Stop;
      // For a room that was found, a refused write gives the reason and stops before close, so the
      // entries stay on screen to be corrected.
      if (found_ && !t_.CHAMBRES.put()) {
        ctx.message("La chambre n'a pas été enregistrée.|" + platform::core::errorText(),
                    "Modification d'une chambre", MessageIcon::Exclamation);
        return Level::Stop;
      }
      close();
    }
    return l;
  }

 private:
  // Reads the buffer as it stands, without fetching, so an icon just chosen is shown even before
  // it is written.
  void showIcons() {
    at(kOrientation).icon = trimmed(t_.CHAMBRES.rec.ICONE1.view());
    at(kService).icon = trimmed(t_.CHAMBRES.rec.ICONE2.view());
    ++window_.revision;
  }

  // The CHA: names tie the entries to the room record bound in the constructor. The number itself
  // can be edited, so OK may give the room another number.
  static WindowDesc window() {
    WindowDesc d;
    d.caption = "Modification d'une chambre";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 330, 200};
    d.controls = {
        text(kNumberPrompt, {8, 10, 70, 10}, "N° de Chambre :"),
        entry(kNumber, {80, 8, 40, 12}, "CHA:NUM_CHAMBRE", "n6"),
        text(kNumberNote, {124, 10, 80, 10}, "( Ordre d'affichage )"),
        text(kLabelPrompt, {8, 26, 70, 10}, "Affichage :"),
        entry(kLabel, {80, 24, 50, 12}, "CHA:AFF_CHAMBRE", "s10"),
        text(kTypePrompt, {8, 42, 70, 10}, "Type :"),
        entry(kType, {80, 40, 30, 12}, "CHA:TYPE_CHAMBRE", "s5"),
        text(kFloorPrompt, {8, 58, 70, 10}, "Etage :"),
        entry(kFloor, {80, 56, 20, 12}, "CHA:ETAGE", "n3"),
        text(kPhonePrompt, {8, 74, 70, 10}, "Poste :"),
        entry(kPhone, {80, 72, 30, 12}, "CHA:POSTE", "s5"),
        text(kIconsLabel, {8, 92, 70, 10}, "Icônes :"),
        text(kOrientationPrompt, {8, 108, 50, 10}, "Orientation :"),
        button(kOrientation, {80, 104, 20, 18}, "......"),
        text(kServicePrompt, {8, 130, 50, 10}, "Prestation :"),
        button(kService, {80, 126, 20, 18}, "......"),
        text(kTypeListPrompt, {140, 26, 120, 10}, "Liste des types de chambre :"),
        list(kTypeList, {140, 38, 180, 120}),
        button(kOk, {270, 172, 50, 16}, "OK").asDefault(),
    };
    return d;
  }

  data::Tables& t_;
  TableRows typeSource_;
  BrowseList types_;
  // False until the opening has read the room.
  bool found_ = false;
};

}  // namespace

void LISTE_CHAMBRE(SettingsContext& sc) { ListeChambre(sc).run(); }
// Reached by name from the rooms list, which passes the room through GLOBAL_NUM_CHAMBRE; another
// caller has to set that global first.
void MODIFICATION_CHAMBRE(SettingsContext& sc) { ModificationChambre(sc).run(); }

}  // namespace settings
