// The article chooser LISTE_ARTICLES (one article answered in GLOBAL_CODE_ART, several marked
// in ARTICLES) and the VAT chooser SELECTION_TVA (GLOBAL_CODE_TVA).

#include "platform/core/errors.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"
#include "settings/rules/articles.h"
#include "settings/windows/settings_context.h"
#include "settings/windows/window_support.h"

namespace settings {

using namespace platform::ui;
namespace tables = platform::tables;

namespace {

// ----------------------------------------------------------------------------- LISTE_ARTICLES

enum : int { kArticles = 1, kSelect, kCancel };

// List of articles whose first column has no field behind it: it carries the mark icon alone. The
// mark itself is the TAG of the ARTICLES record, so a change of TAG shows after the rows have been
// filled again.
class ArticleRows : public BrowseList {
 public:
  ArticleRows(ProcedureWindow& w, RowSource& rows, Articles& art)
      : BrowseList(w, kArticles, rows), art_(art) {
    addOrder(art.KEYDESI_ART, {fieldVar(art, "NUM_SOUS_FAM")});
    addColumn("", Var(), "", 12);
    addColumn("Code", fieldVar(art, "CODE"), "n-11", 40);
    addColumn("Désignation", fieldVar(art, "DESI"), "s40", 160);
    // Columns count from 0, so 2 is the designation, the column that goes with the KEYDESI_ART
    // order.
    setLocator(2);
    data().icons = {"~selyes.ico"};
  }
  void fillRow(Row& r) override {
    // Icon numbers start at 1 in data().icons, so 1 is the tick.
    if (art_.rec.TAG == 1) r.cells[0].icon = 1;
  }
  // A double click switches the mark of the article of the row.
  Level onKey(const Event& e) override { return BrowseList::onKey(e); }

  Articles& art_;
};

// The answer has two parts: GLOBAL_CODE_ART is 0 for a cancel or an empty list and otherwise the
// code of the selected row, while the marks stay in the ARTICLES table for the caller to use and
// clear. With several marks the selected row need not be one of the marked ones.
class ListeArticles : public SettingsProcedure {
 public:
  explicit ListeArticles(SettingsContext& sc)
      : SettingsProcedure(sc, "LISTE_ARTICLES", window(), {&sc.tables.ARTICLES}),
        art_(sc.tables.ARTICLES),
        rows_(art_),
        list_(*this, rows_, art_) {
    bindTables(window_, {&art_});
  }

  Level onWindowEvent(const Event& e) override {
    const Level l = SettingsProcedure::onWindowEvent(e);
    if (e.kind == EventKind::OpenWindow) {
      clearMarks(art_);  // marks left by an earlier call
      reload();
    }
    return l;
  }

  Level onAccepted(const Event& e) override {
    if (e.control == kArticles && e.key == key::MouseDouble) {
      // The article must be fetched first: reload() walks the rows through the same record, so
      // art_.rec may hold another article than the selected one.
      if (list_.count() > 0 && list_.fetchSelected()) {
        if (!toggleMark(art_, art_.rec.CODE))
          ctx.message(platform::core::errorText(), "", MessageIcon::Exclamation);
        reload();
      }
      return SettingsProcedure::onAccepted(e);
    }
    if (e.control == kSelect) {
      if (list_.count() == 0 || !list_.fetchSelected()) {
        g.GLOBAL_CODE_ART = 0;
      } else {
        g.GLOBAL_CODE_ART = static_cast<uint32_t>(art_.rec.CODE.v);
        // A plain selection counts as one marked article.
        if (marked_ == 0) setMark(art_, art_.rec.CODE);
      }
      close();
      return Level::Stop;
    }
    if (e.control == kCancel) {
      // Marks live in the table and would outlast the window, so a cancel takes them back.
      if (marked_ > 0) clearMarks(art_);
      g.GLOBAL_CODE_ART = 0;
      close();
      return Level::Stop;
    }
    return SettingsProcedure::onAccepted(e);
  }

 private:
  // Reads the rows again, then counts the tags through the record, which forEach moves from row to
  // row. With two tagged articles marked_ becomes 2, and kSelect then adds no mark of its own.
  void reload() {
    list_.refresh(true);
    marked_ = 0;
    list_.forEach([&] { marked_ += art_.rec.TAG == 1 ? 1 : 0; });
  }

  static WindowDesc window() {
    WindowDesc d;
    d.caption = "Liste des articles...";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 260, 220};
    d.controls = {
        list(kArticles, {8, 8, 244, 180}),
        button(kSelect, {140, 196, 54, 16}, "&Sélection").asDefault(),
        button(kCancel, {198, 196, 54, 16}, "&Annuler"),
    };
    return d;
  }

  Articles& art_;
  TableRows rows_;
  ArticleRows list_;
  long marked_ = 0;  // the marked articles of the list, recounted at each reload
};

// ------------------------------------------------------------------------------- SELECTION_TVA

enum : int { kRates = 1, kChoose };

// Answers the VAT code in GLOBAL_CODE_TVA. It is set to 0 at opening, so a window left without a
// choice answers 0.
class SelectionTva : public SettingsProcedure {
 public:
  explicit SelectionTva(SettingsContext& sc)
      : SettingsProcedure(sc, "SELECTION_TVA", window(), {&sc.tables.TVA, &sc.tables.MODEREGL}),
        rows_(sc.tables.TVA),
        list_(*this, kRates, rows_) {
    auto& tva = sc.tables.TVA;
    list_.addColumn("Code", fieldVar(tva, "C_TVA"), "n3", 30);
    list_.addColumn("Taux de TVA", fieldVar(tva, "TAUX"), "n6.2", 50);
  }

  Level onWindowEvent(const Event& e) override {
    if (e.kind == EventKind::OpenWindow) {
      g.GLOBAL_CODE_TVA = 0;
      list_.refresh(true);
      // The sign is added to the row texts, not to the field, so it has to follow the refresh that
      // fills them: 5.50 becomes 5.50%. A later refresh would need it again.
      for (auto& r : list_.data().rows) r.cells[1].text += "%";
    }
    return SettingsProcedure::onWindowEvent(e);
  }

  Level onAccepted(const Event& e) override {
    const Level l = SettingsProcedure::onAccepted(e);
    // Acts once the standard handling has let the event through. An empty list closes the window
    // too, with the code still 0.
    if (l == Level::Continue && e.control == kChoose) {
      if (list_.count() > 0 && list_.fetchSelected())
        g.GLOBAL_CODE_TVA = static_cast<uint32_t>(sc_.tables.TVA.rec.C_TVA.value().toInteger());
      close();
    }
    return l;
  }

 private:
  static WindowDesc window() {
    WindowDesc d;
    d.caption = "TVA";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 130, 140};
    d.controls = {
        list(kRates, {8, 8, 114, 104}),
        button(kChoose, {40, 118, 50, 16}, "Choisir").asDefault(),
    };
    return d;
  }

  TableRows rows_;
  BrowseList list_;
};

}  // namespace

void LISTE_ARTICLES(SettingsContext& sc) { ListeArticles(sc).run(); }
void SELECTION_TVA(SettingsContext& sc) { SelectionTva(sc).run(); }

}  // namespace settings
