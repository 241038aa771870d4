// The desk's main windows as a receptionist sees them: the application started on a data folder
// with the Qt backend, its windows opened by clicks (the planning, the reservation list, the
// card and its five tabs, the rooms list). In each window every text is measured with the font
// metrics of its control: a caption, a prompt, a list's heading or cell that its control cuts
// is a failure. Under a window manager (openbox under Xvfb) a screenshot of each window goes to
// the test output.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>

#include "app/desk_folder.h"
#include "planning/planning_layout.h"
#include "planning/planning_pictures.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_window.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::Control;
using platform::ui::Kind;
using platform::ui::Window;

// The application is made on the first call and never deleted, so the walks share one instance.
// The argument count and vector are static because QApplication keeps references to them for its
// whole life.
QApplication& application() {
  static int argc = 1;
  static char name[] = "test_desk_screens";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The texts a window shows that their control is too narrow for, each as "control: text".
std::vector<std::string> cutTexts(platform::ui::qt::QtBackend& qt, Window& w) {
  std::vector<std::string> cut;
  auto* qw = static_cast<platform::ui::qt::QtWindow*>(qt.widget(w));
  QStyle* style = qw->style();
  // Takes the needed and the available width in pixels. A control without a name is reported by
  // its number, as "#12".
  auto say = [&](const Control& c, const std::string& text, int need, int room) {
    cut.push_back(w.name() + " " + (c.name.empty() ? "#" + std::to_string(c.number) : c.name) + ": \"" + text +
                  "\" needs " + std::to_string(need) + " px, has " + std::to_string(room));
  };
  for (const Control& c : w.controls()) {
    if (c.hidden) continue;  // the controls of the tabs not shown are measured too
    const QRect r = qw->toPixels(c.rect);
    const QFontMetrics fm(qw->fontOf(c));
    // "&" marks the Alt letter and is not drawn.
    const QString text = QString::fromStdString(c.text).replace(QRegularExpression("&(.)"), "\\1");
    // Only the width is compared, with the caption taken as a single line. Transparent controls
    // are skipped.
    if (!text.isEmpty() && !c.transparent &&
        (c.kind == Kind::Text || c.kind == Kind::Button || c.kind == Kind::Check || c.kind == Kind::Radio)) {
      int need = fm.horizontalAdvance(text);
      // An icon is reckoned as a square that leaves 4 px of the control's height, at most 16 px: a
      // height of 18 gives 14, a height of 30 gives 16.
      const int side = std::min(r.height() - 4, 16);
      // A check box with an icon is measured like a button, with the style's button margin and no
      // tick indicator. Plain check boxes and radios take the other branch, which adds the
      // indicator and its gap to the label.
      if (c.kind == Kind::Button || (c.kind == Kind::Check && !c.icon.empty())) {
        need += style->pixelMetric(QStyle::PM_ButtonMargin) + 4;
        if (!c.icon.empty()) need += side + 4;
      } else if (c.kind != Kind::Text) {
        need += style->pixelMetric(c.kind == Kind::Radio ? QStyle::PM_ExclusiveIndicatorWidth
                                                         : QStyle::PM_IndicatorWidth) +
                style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
      }
      // A text exactly as wide as its control passes.
      if (need > r.width()) say(c, c.text, need, r.width());
    }
    if (c.kind == Kind::List && c.list) {
      // The cast gives null when the control's editor is no tree widget, and the list is then left
      // out.
      auto* tree = qobject_cast<QTreeWidget*>(qw->editor(c.number));
      if (!tree) continue;
      const QFontMetrics cells(tree->font());
      const QFontMetrics heads(tree->header()->font());
      const int margin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin);
      // Qt's item views keep the focus frame margin plus one pixel free on each side of a cell's
      // text, so a style margin of 2 takes 2 * (2 + 1) = 6 px from the column.
      const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
      const int columns = tree->columnCount();
      // The loop stops at the smaller of the two column counts, since k indexes both the tree and
      // the list's own description.
      for (int k = 0; k < columns && k < static_cast<int>(c.list->columns.size()); ++k) {
        const int room = tree->header()->sectionSize(k);
        const std::string& heading = c.list->columns[static_cast<size_t>(k)].heading;
        const int headNeed = heads.horizontalAdvance(QString::fromStdString(heading)) + margin;
        if (!heading.empty() && headNeed > room) say(c, heading, headNeed, room);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
          QTreeWidgetItem* it = tree->topLevelItem(i);
          // Padding blanks are trimmed first, so only the visible part of a cell has to fit.
          const QString t = it->text(k).trimmed();
          if (t.isEmpty()) continue;
          int need = cells.horizontalAdvance(t) + cellMargin;
          if (!it->icon(k).isNull()) need += tree->iconSize().width() + 4;
          if (need > room) {
            say(c, t.toStdString(), need, room);
            break;  // one row is enough to tell the column
          }
        }
      }
    }
  }
  return cut;
}

// One step of the walk: the window it expects and what it does there.
struct Step {
  std::string window;
  std::string shot;  // the screenshot's name, empty for none
  std::function<void(platform::ui::qt::QtBackend&, Window&)> act;
};

// Number 0 stands for a control the window does not have. The assertion then leaves this function
// only, not the walk that called it, and it needs the void return type.
void click(platform::ui::qt::QtBackend& qt, Window& w, const char* control) {
  const int n = w.number(control);
  ASSERT_NE(n, 0) << control << " in " << w.name();
  QTest::mouseClick(qt.target(w, n), Qt::LeftButton, {}, qt.centre(w, n));
}

// The walk on a screen of `size`: on the X screen itself when `framed`, else offscreen at the
// scale the backend takes on such a screen.
void walk(QSize size, bool framed) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const std::string tag = std::to_string(size.width()) + "x" + std::to_string(size.height());
  SCOPED_TRACE(tag);

  desk_test::DeskFolder f("screens", platform::core::dayNumber(2026, 6, 12));
  f.hotel();
  f.load("CLIENTS",
         "CLI:NUM_CLI,CLI:NOM_CLI,CLI:TITRE,CLI:TYPE_TARIF,CLI:CODE_PAYS,CLI:EMAIL\n"
         "501,DUPONT-LEFEBVRE,MME,IND,FR,jean-pierre.martin@hotel-exemple.fr\n");
  // The stay ends on 12 June 2026, the day given to the folder above. The services and the payment
  // loaded below carry the same reservation number, 1, so the card has rows to measure.
  f.stays({{.number = 1, .room = 12, .arrival = "2026-06-10", .departure = "2026-06-12", .nights = 2, .state = 2}});
  f.load("PRESTATIONS",
         "PRE:NUM_RESA,PRE:DATE,PRE:CODE_ARTICLE,PRE:DESI_ARTICLE,PRE:QT_ARTICLE,"
         "PRE:MONTANT_ARTICLE,PRE:TYPE_PRESTA,PRE:NUM_CHAMBRE\n"
         "1,2026-06-10,101,CHAMBRE DOUBLE,2,160.00,N,12\n"
         "1,2026-06-11,201,PETIT DEJEUNER,2,16.00,,12\n");
  f.load("PRE_REGL", "PRG:NUM_RESA,PRG:DATE,PRG:MONTANT_RECU,PRG:DESI_REG,PRG:EXTRA\n1,2026-06-11,50.00,ESPECES,0\n");

  const auto layout = planning::choosePlanningLayout(size.width(), size.height());
  const planning::LayoutConstants& k = planning::layoutConstants(layout);
  platform::ui::qt::QtBackend qt;
  const fs::path pictures = fs::path(HOTEL_BINARY_DIR) / "test-output" / "desk_screens" / "pictures";
  planning::installPlanningPictures(pictures);
  qt.pictures().addFolder(pictures.string());
  const bool fill = layout == planning::PlanningLayout::Planning1280;
  if (framed) {
    qt.fitScale(k.windowWidth, k.windowHeight, fill);
  } else {
    // Each axis gets its own scale. The 1280 layout fills the screen but never shrinks below 1.
    // The others use the default scale unless the screen is too small for it: a window 500 units
    // wide on 800 px gives 1.6, used only if the default is larger.
    const double fx = double(size.width()) / k.windowWidth, fy = double(size.height()) / k.windowHeight;
    if (fill) qt.setScale(std::max(fx, 1.0), std::max(fy, 1.0));
    else qt.setScale(std::min(platform::ui::qt::QtBackend::kDefaultScaleX, fx), std::min(platform::ui::qt::QtBackend::kDefaultScaleY, fy));
  }
  platform::system::FixedDesktop desktop{size.width(), size.height(), true};

  const fs::path shots = fs::path(HOTEL_BINARY_DIR) / "test-output" / "desk_screens";
  // Saving a picture does not create its folder, so the folder must exist before the first
  // screenshot.
  fs::create_directories(shots);
  const std::string planningName = k.procedure;
  // The order is the path through the program: each action must bring up the window the next entry
  // names. A window that comes back, such as the planning, has one entry for each visit.
  std::vector<Step> steps = {
      {planningName, "planning", [](auto& qt, Window& w) { click(qt, w, "BUTTON14:6"); }},
      {"LISTE_DES_RESA", "reservation_list", [](auto& qt, Window& w) { click(qt, w, "BUTTON3:3"); }},
  };
  // Each entry finds the card as the previous click left it, then clicks its own tab. The picture
  // is therefore named one tab back: the entry for tab 3 saves card_tab2 and then opens tab 3. The
  // first has no picture, and tab 5 is left to the entry after the loop.
  for (int tab = 1; tab <= 5; ++tab) {
    const std::string radio = "?CHOIX:" + std::to_string(tab);
    // The control's name is captured by value because the action runs long after this loop turn
    // has ended.
    steps.push_back({"FICHE_RESA", tab == 1 ? "" : "card_tab" + std::to_string(tab - 1),
                     [radio](auto& qt, Window& w) { click(qt, w, radio.c_str()); }});
  }
  steps.push_back({"FICHE_RESA", "card_tab5", [](auto&, Window& w) { w.input().closeBox(); }});
  steps.push_back({"LISTE_DES_RESA", "", [](auto& qt, Window& w) { click(qt, w, "BUTTON1"); }});
  steps.push_back({planningName, "", [](auto& qt, Window& w) { click(qt, w, "BUTTON14:4"); }});
  steps.push_back({"LISTE_CLIENTS_STAT", "clients", [](auto&, Window& w) { w.input().closeBox(); }});
  steps.push_back({planningName, "", [](auto& qt, Window& w) { click(qt, w, "BUTTON14:2"); }});
  steps.push_back({"CONFIRMER_PASSE", "", [](auto& qt, Window& w) { click(qt, w, "Continuer"); }});
  steps.push_back({"LISTE_CHAMBRE", "rooms", [](auto&, Window& w) { w.input().closeBox(); }});
  steps.push_back({planningName, "", [](auto& qt, Window& w) { click(qt, w, "BUTTON13"); }});
  steps.push_back({"CONFIRMER", "", [](auto& qt, Window& w) { click(qt, w, "Continuer"); }});

  size_t next = 0;
  std::vector<std::string> cut, visited;
  qt.setWaitHook([&](Window& w) {
    // Once the steps are used up, any further window is closed, so that the run can come to its
    // end.
    if (next >= steps.size()) {
      QTimer::singleShot(0, [&w] { w.input().closeBox(); });
      return;
    }
    const Step step = steps[next];
    if (w.name() != step.window) {
      ADD_FAILURE() << "step " << next << " expects " << step.window << ", on screen " << w.name();
      // Jumping to the end sends every later window to the closing branch above, so one wrong turn
      // gives one failure instead of a chain of them.
      next = steps.size();
      QTimer::singleShot(0, [&w] { w.input().closeBox(); });
      return;
    }
    // The count moves on before the action is queued, because the window that action opens must
    // already meet the following step.
    ++next;
    // The zero timer puts the work off until the event loop runs again, after this hook has
    // returned. The step is copied, while the other captures refer to locals of the walk that
    // outlive the run.
    QTimer::singleShot(0, [&, step, &w = w] {
      QWidget* top = qt.widget(w);
      // The wait keeps handling events, so the window can be laid out and painted before it is
      // measured. On a real screen it is longer, as the window manager and the X server need time
      // too.
      QTest::qWait(framed ? 150 : 10);
      visited.push_back(w.name());
      for (auto& s : cutTexts(qt, w)) cut.push_back(s);
      // With a window manager the whole screen is grabbed, which takes in the window's frame.
      // Offscreen, the widget draws itself into the picture.
      if (framed && !step.shot.empty())
        screen->grabWindow(0).save(QString::fromStdString((shots / (step.shot + "_" + tag + ".png")).string()));
      else if (!step.shot.empty())
        top->grab().save(QString::fromStdString((shots / (step.shot + "_" + tag + "_offscreen.png")).string()));
      // The action comes last because it may close the window; measuring and the screenshot need
      // it still open.
      step.act(qt, w);
    });
  });

  app::StartOptions o;
  o.folder = f.dir.string();
  o.backend = &qt;
  o.desktop = &desktop;
  o.clock = &f.clock;
  o.kdfCost = 0;
  o.printer = &f.printer;
  o.viewer = &f.viewer;
  o.startProgram = [](const std::string&, const std::string&) {};
  // The options hold pointers to the backend, desktop, clock, printer and viewer. These are
  // declared earlier in this function, so they are destroyed after the application.
  app::Application a(o);
  EXPECT_EQ(a.run(), 0);
  EXPECT_EQ(next, steps.size());
  // Windows visited several times report the same cut text each time: the card is measured six
  // times. Sorting brings equal lines together, which std::unique needs to drop the repeats.
  std::sort(cut.begin(), cut.end());
  cut.erase(std::unique(cut.begin(), cut.end()), cut.end());
  for (const auto& s : cut) ADD_FAILURE() << s;
}

}  // namespace

TEST(DeskScreens, EveryTextFitsItsControlAndEachWindowIsShown) {
  // This must come first, since the platform name and the primary screen are known only once the
  // application object exists.
  application();
  if (QGuiApplication::platformName() == "xcb") {
    walk(QGuiApplication::primaryScreen()->geometry().size(), true);
    return;
  }
  // Without an X screen the walk is repeated for three sizes, each time with a new data folder,
  // backend and application.
  for (QSize size : {QSize(800, 600), QSize(1024, 768), QSize(1280, 1024)}) walk(size, false);
}
