#include "planning/planning_window.h"

#include <algorithm>
#include <climits>

#include "data/table_managers.h"
#include "data/tables.h"
#include "dialogs/dialogs.h"
#include "planning/filter_window.h"
#include "planning/planning_filter.h"
#include "planning/planning_geometry.h"
#include "planning/start_of_day.h"
#include "planning/stay_move.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ini/ini_manager.h"
#include "platform/system/desktop.h"
#include "platform/tables/file_registry.h"
#include "platform/tables/report_once.h"

namespace planning {

using namespace platform::ui;
using platform::core::trimRight;

// ------------------------------------------------------------------------ Window description

namespace {

struct ButtonSpec {
  int number;
  const char* name;
  const char* icon;
  const char* tip1280;   // tooltip of the 1280 layout
  const char* tipSmall;  // tooltip of the 800 and 1024 layouts
  bool isCheck;
};

// In the order they stand along the bottom of the window.
const ButtonSpec kButtons[] = {
    {ctl::DRAG_ON, "DRAG_ON", "Create_resa.ico",
     "Créer une réservation en faisant glisser la souris sur le planning.", nullptr, true},
    {ctl::MT_DESC, "MT_DESC", "MTDESC.ico", "Déplacement d'une réservation.", nullptr, true},
    {ctl::BUTTON4_2, "BUTTON4:2", "MonterH.ico", nullptr, nullptr, false},
    {ctl::BUTTON4_5, "BUTTON4:5", "Monter.ico", nullptr, nullptr, false},
    {ctl::BUTTON4, "BUTTON4", "FLECHEHA.ICO", nullptr, nullptr, false},
    {ctl::BUTTON4_3, "BUTTON4:3", "Flecheba.ico", nullptr, nullptr, false},
    {ctl::BUTTON4_6, "BUTTON4:6", "Desc.ico", nullptr, nullptr, false},
    {ctl::BUTTON4_4, "BUTTON4:4", "DescB.ico", nullptr, nullptr, false},
    {ctl::BUTTON4_7, "BUTTON4:7", "fingauche.ico", nullptr, nullptr, false},
    {ctl::BUTTON4_8, "BUTTON4:8", "dgauche.ico", nullptr, nullptr, false},
    {ctl::BUTTON4_9, "BUTTON4:9", "hgauche.ico", nullptr, nullptr, false},
    {ctl::DATEBUTTON, "DATEBUTTON", "Calendrier.ico", "Choix de la date de début d'affichage du planning",
     "Select date", false},
    {ctl::BUTTON4_10, "BUTTON4:10", "hdroite.ico", nullptr, nullptr, false},
    {ctl::BUTTON4_11, "BUTTON4:11", "ddroite.ico", nullptr, nullptr, false},
    {ctl::BUTTON4_12, "BUTTON4:12", "findroite.ico", nullptr, nullptr, false},
    {ctl::BUTTON20_3, "BUTTON20:3", "Netoyage.ico",
     "Impression de l'état des chambres : à dresser, recouche...", nullptr, false},
    {ctl::BUTTON20_2, "BUTTON20:2", "Zoom.ico", "Tri de l'affichage du planning selon différents critères.",
     nullptr, false},
    {ctl::BUTTON20_4, "BUTTON20:4", "quest.ICO", "Recherche des chambres disponibles sur une periode.",
     nullptr, false},
    {ctl::BUTTON14_4, "BUTTON14:4", "72-Group.ico", "Liste des clients", "Liste des clients", false},
    {ctl::BUTTON14_5, "BUTTON14:5", "Chequ08d.ico", "Liste des ahrres", "Liste des ahrres", false},
    {ctl::BUTTON14_6, "BUTTON14:6", "Clipboard.ico", "Liste des réservations", "Liste des réservations",
     false},
    {ctl::BUTTON14_2, "BUTTON14:2", "dovr2.ICO", "Configuration des chambres sur le planning.", nullptr,
     false},
    {ctl::BUTTON14, "BUTTON14", "conf_popup.ico", "Configuration de l'application.", nullptr, false},
    {ctl::BUTTON14_3, "BUTTON14:3", "Dovr.ICO", "Ouverture du module de gestion.", nullptr, false},
    {ctl::BUTTON13, "BUTTON13", "OUVRIR1.ICO", "Quitter l'application.", nullptr, false},
};

}  // namespace

WindowDesc planningWindowDesc(const LayoutConstants& k) {
  WindowDesc d;
  d.caption = kCaption;
  d.icon = "hotel1.ICO";
  d.background = k.background;
  d.font = Font{"MS Sans Serif", 8, 0, false, kDefaultColor};
  d.timer = 100;
  // Esc is alerted so that it does not close the planning (and so end the program).
  d.alertKeys = {key::MouseRight, key::Esc};
  d.rect = {0, 0, k.windowWidth, k.windowHeight};
  d.centred = k.initialPlace == InitialPlace::Centred;

  auto& c = d.controls;
  const PlanningGeometry grid(k);
  // The clock and today's date above the room labels.
  const int corner = k.firstRowTop / 2 - 1;
  c.push_back(
      text(ctl::HEURE_DU_JOUR, {k.labelX, 1, k.rowPictureWidth, corner}, {}).withName("HEURE_DU_JOUR"));
  c.push_back(text(ctl::DATE_DU_JOUR, {k.labelX, 2 + corner, k.rowPictureWidth, corner}, {})
                  .withName("DATE_DU_JOUR"));

  // Light lines between the day columns, under everything the drawing makes.
  for (int col = 0; col <= kDays; ++col)
    c.push_back(box(ctl::columnLine(col), grid.columnLineRect(col), kColumnLine));

  // The creation and move areas, then the feedback boxes, under the bars made later.
  c.push_back(region(ctl::CRESA, k.creationArea)
                  .withName("CRESA")
                  .withMouse(mouse::Immediate | mouse::Drag | mouse::DropTarget)
                  .asHidden());
  c.push_back(
      region(ctl::MOVEBOX, k.creationArea).withName("MOVEBOX").withMouse(mouse::Immediate).asDisabled());
  c.push_back(box(ctl::BOX1, {0, 0, 1, 1}, kFeedbackFill, kFeedbackBorder).withName("BOX1").asHidden());
  c.push_back(box(ctl::BOX2, {0, 0, 1, 1}, kFeedbackFill, kFeedbackBorder).withName("BOX2").asHidden());

  // The 31 day boxes.
  for (int col = 0; col < kDays; ++col)
    c.push_back(text(ctl::dayBox(col), grid.dayBoxRect(col), {})
                    .withName("D" + std::to_string(col + 1))
                    .withUse("D" + std::to_string(col + 1)));

  // The buttons along the bottom, then the filter and period line below them.
  const int bottom = grid.gridBottom() + 3;
  const int size = k.windowHeight - bottom >= 40 ? 20 : 16;
  int x = 1;
  const bool big = k.tooltips > 4;
  for (const ButtonSpec& b : kButtons) {
    Control bc = b.isCheck ? check(b.number, {x, bottom, size, size}, {}, b.name)
                           : button(b.number, {x, bottom, size, size}, {});
    bc.withName(b.name).withIcon(b.icon);
    if (const char* tip = big ? b.tip1280 : b.tipSmall) bc.withTip(tip);
    c.push_back(std::move(bc));
    x += size + 2;
  }
  const int dateWidth = 40;
  c.push_back(entry(ctl::DATE_DEBUT_3, {x + 4, bottom + (size - 10) / 2, dateWidth, 10}, "DATE_DEBUT", "d5")
                  .withName("DATE_DEBUT:3"));
  const int line = bottom + size + 2, lh = 10;
  int lx = 1;
  auto place = [&](int w) {
    Rect r{lx, line, w, lh};
    lx += w + 2;
    return r;
  };
  c.push_back(text(ctl::FILTRE_PROMPT, place(40), "Filtre par : ").withName("FILTRE_PROMPT"));
  c.push_back(text(ctl::TYPE_FILTRE, place(160), {}).withName("TYPE_FILTRE").withUse("TYPE_FILTRE"));
  c.push_back(text(ctl::PERIODE_PROMPT, place(42), "Periode du :").withName("PERIODE_PROMPT"));
  c.push_back(entry(ctl::DATE_DEBUT, place(dateWidth), "DATE_DEBUT", "d5").withName("DATE_DEBUT"));
  c.push_back(text(ctl::AU_PROMPT, place(16), "Au :").withName("AU_PROMPT"));
  c.push_back(entry(ctl::DATE_FIN, place(dateWidth), "DATE_FIN", "d5").withName("DATE_FIN"));
  // The selection text of a creation drag stands where the filter and the period stand.
  c.push_back(text(ctl::OLD_FILTRE, {1, line, lx - 3, lh}, {})
                  .withName("OLD_FILTRE")
                  .withUse("OLD_FILTRE")
                  .asHidden());
  return d;
}

// ----------------------------------------------------------------------------- The procedure

PlanningWindow::PlanningWindow(PlanningContext& ctx, PlanningLayout layout)
    : Procedure(ctx.app, procedureName(layout), planningWindowDesc(layoutConstants(layout))),
      pc_(ctx),
      t_(ctx.tables),
      k_(layoutConstants(layout)) {
  savesPlace = k_.savesPlace;
  bindLocal("DATE_DEBUT", DATE_DEBUT);
  bindLocal("DATE_FIN", DATE_FIN);
  bindLocal("HEURE_DU_JOUR", HEURE_DU_JOUR);
  bindLocal("DECALAGE_CHAMBRES", DECALAGE_CHAMBRES);
  bindLocal("DRAG_ON", DRAG_ON);
  bindLocal("MT_DESC", MT_DESC);
  bindLocal("OLD_FILTRE", OLD_FILTRE);
  bindLocal("PROGRAMME_SORTIE", PROGRAMME_SORTIE);
  for (int c = 0; c < kDays; ++c) bindLocal("D" + std::to_string(c + 1), D[c]);
}

GridState PlanningWindow::gridState() const {
  GridState s;
  s.firstDay = DATE_DEBUT;
  s.today = ctx.today();
  s.roomOffset = DECALAGE_CHAMBRES;
  s.filterCode = g.CODE_FILTRE.str();
  s.arrivalsOnly = g.FILTRE_ARRIVEES;
  s.stateFilter = g.FILTRE_ETAT;
  return s;
}

namespace {

// The tables opened by the planning for the whole run, through their relation managers, and
// the two it makes sure are open through their file managers.
std::vector<platform::tables::Table*> openedTables(data::Tables& t) {
  return {&t.CHAMBRES, &t.CLIENTS, &t.FERIE, &t.FERME, &t.HOTEL, &t.PERIODE, &t.PRESTATIONS, &t.TYPE_CHAMBRE};
}
std::vector<platform::tables::Table*> ensuredTables(data::Tables& t) { return {&t.RESA, &t.ROOMING}; }

}  // namespace

void PlanningWindow::openTables() {
  data::TableManagers* m = pc_.managers;
  if (m && m->initialized()) {
    // The managers report their own failures, once per file (RESA and its aliases).
    const platform::tables::ReportOncePerFile once;
    for (platform::tables::Table* table : openedTables(t_))
      if (auto* r = m->relations(*table)) r->open();
    for (platform::tables::Table* table : ensuredTables(t_))
      if (auto* f = m->files(*table)) f->ensureOpen();
    tablesOpen_ = true;
    return;
  }
  auto all = openedTables(t_);
  for (platform::tables::Table* table : ensuredTables(t_)) all.push_back(table);
  for (platform::tables::Table* table : all) {
    if (table->isOpen()) continue;
    if (!table->open())
      ctx.message("Le fichier " + table->shownName() + " ne peut pas être ouvert.|" +
                      platform::core::errorText(),
                  "Erreur", MessageIcon::Exclamation);
  }
  tablesOpen_ = true;
}

void PlanningWindow::closeTables() {
  if (!tablesOpen_) return;
  tablesOpen_ = false;
  data::TableManagers* m = pc_.managers;
  if (m && m->initialized()) {
    for (platform::tables::Table* table : openedTables(t_))
      if (auto* r = m->relations(*table)) r->close();
    return;
  }
  auto all = openedTables(t_);
  for (platform::tables::Table* table : ensuredTables(t_)) all.push_back(table);
  for (platform::tables::Table* table : all)
    if (table->isOpen()) table->close();
}

Level PlanningWindow::init() {
  // Every table's file name, from the three folders of the settings file, before any open.
  platform::ini::IniFile empty;
  const platform::ini::IniFile& ini = ctx.ini() ? ctx.ini()->file() : empty;
  const data::TableFileNames names = data::buildFileNames(ini, pc_.currentFolder);
  g.REP_GESTION = names.REP_GESTION;
  g.REP_TRAVAIL = names.REP_TRAVAIL;
  t_.setFileNames(names);
  openTables();
  const Level l = Procedure::init();
  applyModeSwitches();
  return l;
}

void PlanningWindow::kill() {
  closeTables();
  Procedure::kill();
}

void PlanningWindow::applyModeSwitches() {
  Window& w = window_;
  const bool creating = DRAG_ON != 0;
  w.setHidden(ctl::CRESA, ctl::CRESA, !creating);
  w.setHidden(ctl::OLD_FILTRE, ctl::OLD_FILTRE, !creating);
  for (int n : {ctl::FILTRE_PROMPT, ctl::TYPE_FILTRE, ctl::PERIODE_PROMPT, ctl::DATE_DEBUT, ctl::AU_PROMPT,
                ctl::DATE_FIN})
    w.setHidden(n, n, creating);
  w.setDisabled(ctl::MT_DESC, ctl::MT_DESC, creating);
  const bool moving = MT_DESC != 0;
  w.setDisabled(ctl::BUTTON4_7, ctl::BUTTON4_12, moving);
  w.setDisabled(ctl::DATEBUTTON, ctl::DATEBUTTON, moving);
  display();
}

void PlanningWindow::loadSettingsRecord() {
  auto& hot = t_.HOTEL;
  hot.setStart(-1);
  if (!hot.next()) hot.clearBuffer();  // no settings record: its fields read blank
}

void PlanningWindow::rollDates() {
  rollDatedRows(t_, ctx.today(),
                [this](const std::string& error) { ctx.message(error, {}, MessageIcon::Exclamation); });
}

void PlanningWindow::createRowPictures() {
  const int n = rowPictureCount(t_, k_.rows);
  const PlanningGeometry grid(k_);
  for (int row = 1; row <= n; ++row)
    window_.create(image(k_.rowPictureBase + row, grid.rowPictureRect(row), kRowPicture));
}

Level PlanningWindow::onWindowEvent(const Event& e) {
  switch (e.kind) {
    case EventKind::OpenWindow: {
      const Level l = Procedure::onWindowEvent(e);
      loadSettingsRecord();
      labelUnnamedRooms(t_);
      const DayNumber today = ctx.today();
      g.DATE_DU_JOUR = today;
      HEURE_DU_JOUR = ctx.now();
      DATE_DEBUT = today;
      DATE_FIN = today + 31;
      DECALAGE_CHAMBRES = 0;
      midnight_.reset();
      rolledFor_ = today;
      DRAG_ON = 0;
      resetBarFilters(g);
      g.GLOBAL_DATE_ARRIVEE = 0;
      g.GLOBAL_DATE_DEPART = 0;
      expireOptions(t_, today);
      rollDates();
      createRowPictures();
      tick();
      display();
      AFFICHE_CHAMBRES();
      AFFICHE_JOURS();
      return l;
    }
    case EventKind::Timer: tick(); return Level::Continue;
    case EventKind::CloseRequest:
      // The window system's close box asks the exit question as the quit button does.
      quit();
      return Level::Stop;
    case EventKind::AlertKey:
      if (e.key == key::Esc) return Level::Stop;
      if (e.key == key::MouseRight) {
        window_.hide(ctl::BOX1, ctl::BOX1);
        window_.hide(ctl::BOX2, ctl::BOX2);
      }
      return Procedure::onWindowEvent(e);
    case EventKind::CloseWindow: {
      const Level l = Procedure::onWindowEvent(e);
      const auto& hot = t_.HOTEL.rec;
      std::string folder, program;
      if (PROGRAMME_SORTIE == 1) {
        folder = std::string(trimRight(hot.REP_GESTION.view()));
        program = "DOVRANT.EXE";
      } else if (PROGRAMME_SORTIE == 2) {
        folder = std::string(trimRight(hot.REP_CAISSE.view()));
        program = "BRUNAX.EXE";
      }
      if (!program.empty() && pc_.startProgram) pc_.startProgram(folder, folder + program);
      return l;
    }
    default: return Procedure::onWindowEvent(e);
  }
}

void PlanningWindow::tick() {
  const platform::core::TimeValue now = ctx.now();
  HEURE_DU_JOUR = now;
  g.DATE_DU_JOUR = ctx.today();
  at(ctl::HEURE_DU_JOUR).text = clockText(now);
  at(ctl::DATE_DU_JOUR).text = dayText(g.DATE_DU_JOUR);
  ++window_.revision;
  if (midnight_.tick(now)) {
    // The last second of the day: the yearly dates rolled with today still the ending day,
    // and the grid one day on from where it stands; the coming day is then rolled for.
    dayChange(1);
    rolledFor_ = g.DATE_DU_JOUR + 1;
    return;
  }
  dayChangeIfDue();
}

void PlanningWindow::dayChange(int days) {
  rollDates();
  display();
  DATE_DEBUT = DATE_DEBUT + days;
  DATE_FIN = DATE_DEBUT + 31;
  AFFICHE_CHAMBRES();
  AFFICHE_JOURS();
}

void PlanningWindow::dayChangeIfDue() {
  // Today later than the day last rolled for: a midnight whose last second no tick reached (a
  // late timer, or a window called from the planning left open across it).
  const DayNumber today = ctx.today();
  g.DATE_DU_JOUR = today;
  if (rolledFor_ == 0 || today <= rolledFor_) return;
  const int days = today - rolledFor_;
  rolledFor_ = today;
  dayChange(days);
}

// ------------------------------------------------------------------------------- The drawing

void PlanningWindow::AFFICHE_JOURS() {
  Window& w = window_;
  w.hide(k_.weekdayFirst, k_.weekdayLast);
  w.destroy(k_.weekdayFirst, k_.weekdayLast);
  for (const DayHeader& h : readDayHeaders(t_, k_, gridState())) {
    Control& box = w.at(ctl::dayBox(h.column));
    box.background = static_cast<Color>(h.colours.background);
    box.textColor = static_cast<Color>(h.colours.text);
    D[h.column] = h.text;
    w.create(text(k_.weekday(h.column), h.weekdayRect, h.weekday));
  }
  display();
}

void PlanningWindow::AFFICHE_CHAMBRES() {
  Window& w = window_;
  w.hide(k_.roomFirst, k_.roomLast);
  w.destroy(k_.roomFirst, k_.roomLast);
  const Font labelFont{"", 0, 700, false, kBlack};
  // The rows and their bars read one state of the files, in one read of each.
  platform::tables::ReadScope reading(t_.CHAMBRES.files());
  for (const RoomRow& r : readRoomRows(t_, k_, gridState())) {
    Control label = button(k_.label(r.row), r.labelRect, r.label);
    label.withFont(labelFont).withIcon(r.icon).withTip(std::to_string(r.room)).withMouse(mouse::AlertRight);
    label.disabled = !r.enabled;
    label.userValue = r.room;
    w.create(std::move(label));
    w.create(image(k_.picture1(r.row), r.picture1Rect, r.picture1));
    w.create(image(k_.picture2(r.row), r.picture2Rect, r.picture2));
  }
  w.unhide(k_.roomFirst, k_.roomLast);
  AFFICHE_RESERVATIONS();
}

void PlanningWindow::AFFICHE_RESERVATIONS() { drawBars(readBars(t_, k_, gridState())); }

void PlanningWindow::drawBars(const std::vector<Bar>& bars) {
  Window& w = window_;
  w.hide(ctl::BOX1, ctl::BOX2);
  w.destroy(k_.barButtonFirst, k_.barButtonLast);
  w.destroy(k_.barPanelFirst, k_.barPanelLast);
  w.destroy(kBarOverflowBase, INT_MAX);
  w.controls().reserve(w.controls().size() + 2 * bars.size());
  for (const Bar& b : bars) {
    const Rect& r = b.rect;
    // The box gives the colour and a thin edge, so that two bars side by side stay two; the
    // button above it lets it show and takes the clicks (and the presses of move mode).
    w.create(box(k_.barPanel(b.index), r, b.fill < 0 ? kDefaultColor : static_cast<Color>(b.fill), kBarEdge));
    Control bar = button(k_.barButton(b.index), r, b.text);
    bar.withFont(Font{kBarFont, b.fontSize, 0, b.italic, kBlack})
        .withIcon(b.icon)
        .withTip(b.tooltip)
        .withMouse(mouse::AlertRight | mouse::Immediate)
        .asTransparent();
    bar.userValue = b.reservation;
    w.create(std::move(bar));
  }
}

// ------------------------------------------------------------------------------- The buttons

void PlanningWindow::newPeriod() { DATE_FIN = DATE_DEBUT + 31; }

void PlanningWindow::fullRedraw() {
  newPeriod();
  AFFICHE_CHAMBRES();
  AFFICHE_JOURS();
}

void PlanningWindow::stepDays(int days) {
  takeFields();
  DATE_DEBUT = DATE_DEBUT + days;
  display();
  newPeriod();
  AFFICHE_RESERVATIONS();
  AFFICHE_JOURS();
}

void PlanningWindow::stepRooms(long long rooms) {
  DECALAGE_CHAMBRES = static_cast<int32_t>(std::max<long long>(0, DECALAGE_CHAMBRES + rooms));
  AFFICHE_CHAMBRES();
}

bool PlanningWindow::callProcedure(const char* procedure) {
  const bool called = ctx.call(procedure);  // a procedure not there says so itself
  // A window left open across midnight kept the planning's clock from ticking: the day change
  // missed meanwhile runs now, before the grid is drawn again.
  dayChangeIfDue();
  return called;
}

void PlanningWindow::callAndRedraw(const char* procedure) {
  takeFields();
  callProcedure(procedure);
  display();
  fullRedraw();
}

bool PlanningWindow::generalPassword() {
  g.GLOBAL_CONFIRME = 0;  // no password dialog: nothing opens
  ctx.call("CONFIRMER_PASSE");
  return g.GLOBAL_CONFIRME == 1;
}

Level PlanningWindow::onAccepted(const Event& e) {
  const Level standard = Procedure::onAccepted(e);
  if (standard != Level::Continue) return standard;
  switch (e.control) {
    case ctl::DRAG_ON: applyModeSwitches(); break;
    case ctl::MT_DESC:
      // Switched off with a bar still carried: the carrying ends as after a move.
      if (!MT_DESC && carry_ == 2) endCarrying();
      carry_ = MT_DESC ? 1 : 0;
      applyModeSwitches();
      break;
    case ctl::BUTTON4: stepRooms(-1); break;
    case ctl::BUTTON4_3: stepRooms(1); break;
    case ctl::BUTTON4_5: stepRooms(-10); break;
    case ctl::BUTTON4_6: stepRooms(10); break;
    case ctl::BUTTON4_2:
      DECALAGE_CHAMBRES = 0;
      AFFICHE_CHAMBRES();
      break;
    case ctl::BUTTON4_4: {
      // The last page of rooms: the rows end with the last room they can show.
      const long long rooms = countRowRooms(t_, gridState());
      DECALAGE_CHAMBRES = static_cast<int32_t>(std::max<long long>(0, rooms - k_.rows));
      AFFICHE_CHAMBRES();
      break;
    }
    case ctl::BUTTON4_7: stepDays(-30); break;
    case ctl::BUTTON4_8: stepDays(-15); break;
    case ctl::BUTTON4_9: stepDays(-1); break;
    case ctl::BUTTON4_10: stepDays(1); break;
    case ctl::BUTTON4_11: stepDays(15); break;
    case ctl::BUTTON4_12: stepDays(30); break;
    case ctl::DATE_DEBUT:
    case ctl::DATE_DEBUT_3:
      display();
      fullRedraw();
      break;
    case ctl::DATEBUTTON:
      takeFields();
      dialogs::CALENDAR(ctx, DATE_DEBUT);
      dayChangeIfDue();
      display();
      fullRedraw();
      break;
    case ctl::BUTTON20_3:
      takeFields();
      callProcedure("LISTE_ETAT_CHAMBRE");
      display();
      AFFICHE_CHAMBRES();
      break;
    case ctl::BUTTON20_2:
      takeFields();
      callProcedure("FILTRE");
      display();
      DECALAGE_CHAMBRES = 0;
      AFFICHE_CHAMBRES();
      break;
    case ctl::BUTTON20_4:
      takeFields();
      g.GLOBAL_DATE_PLANNING = 0;  // only a booking made from the search moves the grid
      callProcedure("LISTE_DES_DISPO");
      display();
      if (g.GLOBAL_DATE_PLANNING != 0) {
        DATE_DEBUT = g.GLOBAL_DATE_PLANNING;
        fullRedraw();
        g.GLOBAL_DATE_PLANNING = 0;
      }
      break;
    case ctl::BUTTON14_4: callAndRedraw("LISTE_CLIENTS_STAT"); break;
    case ctl::BUTTON14_5: callAndRedraw("LISTE_DES_ARRHES"); break;
    case ctl::BUTTON14_6: callAndRedraw("LISTE_DES_RESA"); break;
    case ctl::BUTTON14_2:
      if (!generalPassword()) return Level::Stop;
      callAndRedraw("LISTE_CHAMBRE");
      break;
    case ctl::BUTTON14:
      if (!generalPassword()) return Level::Stop;
      takeFields();
      callProcedure("CONFIGURATION");
      // The settings as saved (or left) by the settings window, before the grid is drawn.
      loadSettingsRecord();
      display();
      fullRedraw();
      break;
    case ctl::BUTTON13: return quit() ? standard : Level::Stop;
    case ctl::BUTTON14_3: return quitToGestion() ? standard : Level::Stop;
    default:
      if (const Control* c = window_.find(e.control)) {
        if (e.control >= k_.label(1) && e.control <= k_.label(k_.rows)) labelClick(*c, e.key);
        else if (k_.isBarButton(e.control)) barClick(*c, e.key);
      }
      break;
  }
  return standard;
}

// ------------------------------------------------------------------------------ Mouse work

PlanningGeometry PlanningWindow::geometry() const { return PlanningGeometry(k_, DATE_DEBUT); }

void PlanningWindow::hideFeedback() { window_.hide(ctl::BOX1, ctl::BOX2); }

void PlanningWindow::showBox(int n, const Rect& r) {
  Control& b = window_.at(n);
  b.rect = r;
  b.hidden = false;
  ++window_.revision;
}

void PlanningWindow::callCard() {
  takeFields();
  callProcedure("FICHE_RESA");
}

void PlanningWindow::resetSelection() {
  selecting_ = false;
  window_.hide(ctl::BOX2, ctl::BOX2);
  startX_ = endX_ = rowTop_ = 0;
  OLD_FILTRE = "";
  display(ctl::OLD_FILTRE);
}

void PlanningWindow::showSelectionText() {
  std::string room;
  if (const Control* label = window_.find(k_.label(rowLabel_)); label && rowLabel_ > 0)
    room = std::string(trimRight(label->text));
  std::string text = "SELECTION DU : " + platform::core::formatDay(g.GLOBAL_DATE_ARRIVEE);
  if (endX_ != 0) text += " AU " + platform::core::formatDay(g.GLOBAL_DATE_DEPART);
  OLD_FILTRE = text + " CHAMBRE : " + room;
  display(ctl::OLD_FILTRE);
}

void PlanningWindow::creationEvent(const Event& e) {
  const Rect& area = k_.creationArea;
  switch (e.kind) {
    case EventKind::DragStart: {
      OLD_FILTRE = "";
      selecting_ = true;
      hideFeedback();
      const PlanningGeometry grid = geometry();
      startX_ = grid.pressStart(e.x);
      endX_ = 0;
      // No row above the first one (nor below the last).
      const int row = grid.rowAt(e.y);
      rowTop_ = row > 0 ? grid.rowTop(row) : 0;
      rowLabel_ = row > 0 && window_.find(k_.label(row)) ? row : 0;
      g.GLOBAL_DATE_ARRIVEE = grid.dayAt(startX_);
      showSelectionText();
      showBox(ctl::BOX2, {startX_, rowTop_, k_.pressBoxWidth, k_.pressBoxHeight});
      break;
    }
    case EventKind::MouseMove: {
      if (!selecting_ || e.x >= k_.dragLimit || e.x < startX_) break;
      window_.hide(ctl::BOX2, ctl::BOX2);
      const PlanningGeometry grid = geometry();
      endX_ = grid.dragEnd(e.x);
      g.GLOBAL_DATE_DEPART = grid.dayAt(endX_);
      showSelectionText();
      showBox(ctl::BOX2, {startX_, rowTop_, std::abs(startX_ - endX_), k_.dragBoxHeight});
      break;
    }
    case EventKind::MouseUp: {
      if (e.key != key::MouseLeft || !area.contains(e.x, e.y)) break;
      selecting_ = false;
      const Control* label = rowLabel_ > 0 ? window_.find(k_.label(rowLabel_)) : nullptr;
      const uint32_t room = label ? static_cast<uint32_t>(label->userValue) : 0;
      if (g.GLOBAL_DATE_ARRIVEE == 0 || g.GLOBAL_DATE_DEPART == 0 || room == 0 ||
          g.GLOBAL_DATE_DEPART < g.GLOBAL_DATE_ARRIVEE)
        break;
      g.GLOBAL_NUM_CHAMBRE = room;
      g.GLOBAL_NUM_RESA = 0;
      callCard();
      g.GLOBAL_DATE_PLANNING = g.GLOBAL_DATE_ARRIVEE;
      g.GLOBAL_DATE_ARRIVEE = 0;
      g.GLOBAL_DATE_DEPART = 0;
      OLD_FILTRE = "";
      display();
      AFFICHE_CHAMBRES();
      break;
    }
    case EventKind::MouseIn:
    case EventKind::MouseOut:
    case EventKind::Drop: resetSelection(); break;
    default: break;
  }
}

void PlanningWindow::labelClick(const Control& label, int button) {
  if (button == key::MouseRight) {
    window_.hide(ctl::BOX2, ctl::BOX2);
    showBox(ctl::BOX2, {k_.rowBandX, label.rect.y, k_.rowBandWidth, label.rect.h});
    return;
  }
  if (carry_ != 0) return;
  hideFeedback();
  g.GLOBAL_NUM_RESA = 0;
  g.GLOBAL_NUM_CHAMBRE = static_cast<uint32_t>(label.userValue);
  g.GLOBAL_DATE_ARRIVEE = DATE_DEBUT;
  g.GLOBAL_DATE_DEPART = DATE_DEBUT;
  callCard();
  g.GLOBAL_DATE_ARRIVEE = 0;
  g.GLOBAL_DATE_DEPART = 0;
  AFFICHE_CHAMBRES();
}

void PlanningWindow::barClick(const Control& bar, int button) {
  if (MT_DESC) return;  // move mode: the bars serve for picking up
  if (button == key::MouseRight) {
    const Rect r = bar.rect;
    showBox(ctl::BOX1, {r.x, k_.guideTop, r.w - 1, r.y - k_.guideTop});
    showBox(ctl::BOX2, {k_.guideLeft, r.y, r.x - k_.guideLeft, r.h});
    return;
  }
  hideFeedback();
  g.GLOBAL_NUM_RESA = static_cast<uint32_t>(bar.userValue);
  callCard();
  AFFICHE_CHAMBRES();
}

// ------------------------------------------------------------------------------- Move mode

namespace {

// What the move tells the user, in the planning's message boxes.
class PlanningMoveHost : public MoveHost {
 public:
  explicit PlanningMoveHost(hotel::Context& ctx) : ctx_(ctx) {}
  void warn(std::string_view text) override { ctx_.message(std::string(text)); }
  void beep() override { ctx_.beep(Sound::Exclamation); }

 private:
  hotel::Context& ctx_;
};

}  // namespace

void PlanningWindow::pickUp(const Control& bar) {
  const PickUp p = canPickUp(t_, static_cast<uint32_t>(bar.userValue));
  if (p == PickUp::Missing) return;
  if (p == PickUp::Settled) {
    // A stay that has arrived cannot move: while another bar is carried the press (and its
    // release) is ignored with a beep, and the bar stays carried.
    if (carry_ == 2) {
      ignoredPress_ = true;
      ctx.beep();
      return;
    }
    hideFeedback();
    carry_ = 1;
    return;
  }
  if (carry_ != 1) return;  // one bar at a time
  carry_ = 2;
  carriedBar_ = bar.number;
  pickupHeld_ = true;
  Control copy = bar;
  window_.at(bar.number).icon = kCarriedIcon;
  // The copy takes no mouse of its own: the pointer reaches the move area and the bars under it.
  Control under = box(ctl::CARRIED_PANEL, bar.rect, window_.at(k_.panelOfButton(bar.number)).fill, kBarEdge);
  copy.number = ctl::CARRIED_COPY;
  copy.icon = kCarriedIcon;
  copy.mouse = 0;
  copy.disabled = true;
  window_.create(std::move(under));
  window_.create(std::move(copy));
  window_.setDisabled(ctl::MOVEBOX, ctl::MOVEBOX, false);
}

void PlanningWindow::carryTo(int y) {
  pickupHeld_ = false;
  Control& copy = window_.at(ctl::CARRIED_COPY);
  copy.rect.y = std::min(y, k_.carriedTopMax);
  window_.at(ctl::CARRIED_PANEL).rect = copy.rect;
  showBox(ctl::BOX2, {k_.carryGuideLeft, copy.rect.y, copy.rect.x - k_.carryGuideLeft, copy.rect.h});
}

bool PlanningWindow::dropCarried() {
  const Control& copy = window_.at(ctl::CARRIED_COPY);
  const Rect r = copy.rect;
  const uint32_t number = static_cast<uint32_t>(copy.userValue);
  const std::vector<DropRow> rows = rowsUnderCopy(t_, k_, gridState(), r.y, r.h);
  PlanningMoveHost host(ctx);
  const DropOutcome out = dropStay(t_, host, number, rows);
  if (!out.moved) return false;
  endCarrying();
  carry_ = 1;
  AFFICHE_RESERVATIONS();
  return true;
}

void PlanningWindow::endCarrying() {
  window_.destroy(ctl::CARRIED_PANEL, ctl::CARRIED_COPY);
  if (Control* bar = window_.find(carriedBar_); bar && bar->icon == kCarriedIcon) bar->icon.clear();
  carriedBar_ = 0;
  pickupHeld_ = false;
  ignoredPress_ = false;
  window_.setDisabled(ctl::MOVEBOX, ctl::MOVEBOX, true);
  hideFeedback();
}

void PlanningWindow::endMoveMode() {
  if (carry_ == 2) {
    endCarrying();
    AFFICHE_RESERVATIONS();
  }
  carry_ = 0;
  MT_DESC = 0;
  applyModeSwitches();
}

Level PlanningWindow::onFieldEvent(const Event& e) {
  const Level standard = Procedure::onFieldEvent(e);
  if (standard != Level::Continue) return standard;
  if (e.control == ctl::CRESA) {
    creationEvent(e);
    return standard;
  }
  const bool onBar = k_.isBarButton(e.control);
  if (onBar && e.kind == EventKind::MouseDown && e.key == key::MouseLeft && MT_DESC) {
    if (const Control* bar = window_.find(e.control)) pickUp(*bar);
    return standard;
  }
  if (carry_ != 2 || !(onBar || e.control == ctl::MOVEBOX)) return standard;
  // Carrying: the pointer over the move area or over a bar beneath the copy.
  if (e.kind == EventKind::MouseMove) {
    carryTo(e.y);
  } else if (e.kind == EventKind::MouseUp && e.key == key::MouseLeft) {
    // The release of the press that picked the bar up, without a move, keeps it carried: the
    // next click drops it.
    if (pickupHeld_ || ignoredPress_) {
      pickupHeld_ = false;
      ignoredPress_ = false;
      return standard;
    }
    dropCarried();
    endMoveMode();
    // The bars were drawn again: a click the release also made is for none of them.
    window_.discardInput();
  }
  return standard;
}

Level PlanningWindow::onSelected(const Event& e) {
  // The move button taking the focus drops the carried bar where it stands, in move mode.
  if (e.control == ctl::MT_DESC && carry_ == 2) dropCarried();
  return Procedure::onSelected(e);
}

bool PlanningWindow::quit() {
  PROGRAMME_SORTIE = 0;
  const bool noCashRegister = trimRight(t_.HOTEL.rec.REP_CAISSE.view()).empty();
  // A dialog that is not part of this program yet lets the quit go on.
  g.GLOBAL_CONFIRME = 1;
  ctx.call(noCashRegister ? "CONFIRMER" : "CHOIX_SORTIE");
  const uint8_t answer = g.GLOBAL_CONFIRME;
  if (answer == 0) return false;
  if (!noCashRegister && answer == 2) PROGRAMME_SORTIE = 2;
  close();
  return true;
}

bool PlanningWindow::quitToGestion() {
  g.GLOBAL_CONFIRME = 1;
  ctx.call("CONFIRMER");
  if (g.GLOBAL_CONFIRME != 1) return false;
  PROGRAMME_SORTIE = 1;
  close();
  return true;
}

// --------------------------------------------------------------------------- The main procedure

void definePlanningProcedures(PlanningContext& ctx) {
  ctx.app.define("FILTRE", [&ctx] { FILTRE(ctx.app, ctx.tables); });
}

void OUVRIR_PLANNING(PlanningContext& ctx) {
  const PlanningLayout layout = choosePlanningLayout(ctx.desktop.screenWidth(), ctx.desktop.screenHeight());
  PlanningWindow(ctx, layout).run();
}

}  // namespace planning
