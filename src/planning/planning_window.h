#pragma once
// The room planning: the main window of the system, in the layout that fits the screen.
//
// OUVRIR_PLANNING chooses the layout (Planning800, Planning1024 or Planning1280) and runs its
// window until the user leaves the program. The three layouts are one procedure,
// PlanningWindow, over the layout's constants. Its set-up builds every table's file name from
// "HOTEL.ini" and opens the grid's tables; its opening runs the start-of-day jobs and draws the
// grid; its clock ticks every second and rolls the dates at every midnight; its closing starts
// the companion program chosen by the exit buttons.

#include <array>
#include <functional>
#include <string>

#include "dialogs/context.h"
#include "planning/grid_reading.h"
#include "planning/planning_geometry.h"
#include "planning/planning_layout.h"
#include "platform/tables/fields.h"
#include "platform/ui/procedure.h"

namespace data {
struct Tables;
class TableManagers;
}  // namespace data
namespace platform::system {
class Desktop;
}

namespace planning {

// Numbers of the window's own controls (the controls the drawing creates are numbered by the
// layout constants).
namespace ctl {
enum : int {
  HEURE_DU_JOUR = 1,
  DATE_DU_JOUR = 2,
  FILTRE_PROMPT = 3,  // "Filtre par : "
  TYPE_FILTRE = 4,
  OLD_FILTRE = 5,
  PERIODE_PROMPT = 6,  // "Periode du :"
  DATE_DEBUT = 7,
  AU_PROMPT = 8,  // "Au :"
  DATE_FIN = 9,
  DATE_DEBUT_3 = 10,
  CRESA = 11,
  BOX1 = 12,
  BOX2 = 13,
  MOVEBOX = 14,
  DRAG_ON = 20,
  MT_DESC = 21,
  BUTTON4 = 22,     // one room up
  BUTTON4_3 = 23,   // one room down
  BUTTON4_5 = 24,   // ten rooms up
  BUTTON4_6 = 25,   // ten rooms down
  BUTTON4_2 = 26,   // first rooms
  BUTTON4_4 = 27,   // last rooms
  BUTTON4_7 = 28,   // - 30 days
  BUTTON4_8 = 29,   // - 15 days
  BUTTON4_9 = 30,   // - 1 day
  BUTTON4_10 = 31,  // + 1 day
  BUTTON4_11 = 32,  // + 15 days
  BUTTON4_12 = 33,  // + 30 days
  DATEBUTTON = 34,
  BUTTON20_3 = 35,       // housekeeping list
  BUTTON20_2 = 36,       // filter
  BUTTON20_4 = 37,       // availability search
  BUTTON14_4 = 38,       // clients
  BUTTON14_5 = 39,       // deposits
  BUTTON14_6 = 40,       // reservations
  BUTTON14_2 = 41,       // rooms list
  BUTTON14 = 42,         // settings
  BUTTON14_3 = 43,       // quit and start the commercial-management program
  BUTTON13 = 44,         // quit
  DAY_BOX_1 = 50,        // D1 .. D31: 50 .. 80
  COLUMN_LINE_0 = 2100,  // the lines between the day columns: 2100 .. 2131
  CARRIED_PANEL = 3000,  // the carried copy of a bar in move mode: its panel and its button
  CARRIED_COPY = 3001,
};
inline constexpr int dayBox(int column) { return DAY_BOX_1 + column; }
inline constexpr int columnLine(int column) { return COLUMN_LINE_0 + column; }
}  // namespace ctl

inline constexpr const char* kCaption = "Korvel hotel v5.2";
inline constexpr platform::ui::Color kFeedbackFill = 0xA8D69C;
inline constexpr platform::ui::Color kFeedbackBorder = 0xC0C0C0;
inline constexpr platform::ui::Color kColumnLine = 0xD8D8D8;
inline constexpr platform::ui::Color kBarEdge = 0x606060;  // the thin edge of every bar
inline constexpr const char* kCarriedIcon = "NEXT.ICO";

// What the planning needs of the running application besides its context (the window
// runtime and the globals).
struct PlanningContext {
  hotel::Context& app;
  data::Tables& tables;
  const platform::system::Desktop& desktop;
  // The folder the program runs in, as the tables name it (the default of REP_TRAVAIL and the
  // folder of the workstation's work files).
  std::string currentFolder;
  // Starts a companion program from `folder` without waiting: the folder becomes the working
  // folder and `command` (the folder followed by the program's file name) is run.
  std::function<void(const std::string& folder, const std::string& command)> startProgram;
  // The table managers, through which the planning opens and closes its tables (so that the
  // procedures it calls share the open files and their counts); without them the tables are
  // opened directly.
  data::TableManagers* managers = nullptr;
};

class PlanningWindow : public hotel::Procedure {
 public:
  PlanningWindow(PlanningContext& ctx, PlanningLayout layout);

  const LayoutConstants& constants() const { return k_; }

  // Window variables.
  platform::tables::Date DATE_DEBUT{};
  platform::tables::Date DATE_FIN{};
  platform::tables::Time HEURE_DU_JOUR{};
  platform::tables::Long DECALAGE_CHAMBRES{};
  platform::tables::Byte DRAG_ON{};
  platform::tables::Byte MT_DESC{};
  platform::tables::StringField<100> OLD_FILTRE{};
  platform::tables::Byte PROGRAMME_SORTIE{};
  std::array<platform::tables::StringField<2>, kDays> D{};
  uint8_t MINUIT_FAIT() const { return midnight_.done(); }

  // The drawing routines.
  void AFFICHE_JOURS();
  void AFFICHE_CHAMBRES();
  void AFFICHE_RESERVATIONS();

  // The grid state the drawing reads.
  GridState gridState() const;

  platform::ui::Level init() override;
  void kill() override;
  platform::ui::Level onWindowEvent(const platform::ui::Event& e) override;
  platform::ui::Level onAccepted(const platform::ui::Event& e) override;
  platform::ui::Level onSelected(const platform::ui::Event& e) override;
  platform::ui::Level onFieldEvent(const platform::ui::Event& e) override;

  // The carry state of move mode: 0 not in move mode, 1 nothing carried, 2 a bar carried.
  uint8_t carryState() const { return carry_; }

 private:
  void openTables();
  void closeTables();
  void loadSettingsRecord();
  void rollDates();
  void createRowPictures();
  void tick();
  void applyModeSwitches();
  void drawBars(const std::vector<Bar>& bars);
  void newPeriod();
  void fullRedraw();
  void stepDays(int days);
  void stepRooms(long long rooms);
  void callAndRedraw(const char* procedure);
  // Calls a procedure by name ("Cette fonction n'est pas disponible : NAME" when it is not there), then
  // runs the day change missed while it was open.
  bool callProcedure(const char* procedure);
  // The yearly dates rolled and the grid moved `days` on.
  void dayChange(int days);
  void dayChangeIfDue();
  bool generalPassword();
  // The exits: false when the confirmation was refused.
  bool quit();
  bool quitToGestion();

  // ---- Mouse work
  // The grid's geometry from the first shown day.
  PlanningGeometry geometry() const;
  void hideFeedback();
  void showBox(int box, const Rect& r);
  void callCard();
  // The creation area.
  void creationEvent(const platform::ui::Event& e);
  void resetSelection();
  void showSelectionText();
  // Clicks on a room label or a bar.
  void labelClick(const platform::ui::Control& label, int button);
  void barClick(const platform::ui::Control& bar, int button);
  // Move mode.
  void pickUp(const platform::ui::Control& bar);
  void carryTo(int y);
  // The drop where the carried copy stands; true when the stay was written to a row's room.
  bool dropCarried();
  void endCarrying();
  void endMoveMode();

  bool selecting_ = false;
  int startX_ = 0, endX_ = 0, rowTop_ = 0;
  int rowLabel_ = 0;         // the row (from 1) of the label under the press; 0 for none
  bool pickupHeld_ = false;  // the press that picked a bar up is still held, the pointer still
  int carriedBar_ = 0;       // the bar button picked up
  // A press on a bar that cannot move while another is carried: ignored, and so is its release.
  bool ignoredPress_ = false;

  PlanningContext& pc_;
  data::Tables& t_;
  const LayoutConstants& k_;
  MidnightRoll midnight_;
  DayNumber rolledFor_ = 0;  // the day the dated rows and the grid were last brought to
  bool tablesOpen_ = false;
  uint8_t carry_ = 0;  // 0 not in move mode, 1 nothing carried, 2 a bar carried
};

// The window description of a layout.
platform::ui::WindowDesc planningWindowDesc(const LayoutConstants& k);

// The planning's own procedures under their names (the filter dialog FILTRE).
void definePlanningProcedures(PlanningContext& ctx);

// The main procedure: the layout of the screen's size, run until the planning closes.
void OUVRIR_PLANNING(PlanningContext& ctx);

}  // namespace planning
