/*
 * Runs the card's charge-editing windows and hands their answers back to the charge editing. Each
 * window is a Procedure built from its own static window() description and run to its end by the
 * function of the same name. Values travel two ways: the charge list and the amount go through the
 * context's globals, set before the window runs and read after it, while marks and children bands
 * pass as arguments and results. ChargeEditingDialogs wraps these calls for the card, and
 * defineChargeEditingWindows makes the windows reachable by name.
 */
#include "reservation/charge_editing_window/charge_editing_windows.h"

#include <optional>

#include "data/hotel_ini.h"
#include "data/tables.h"
#include "dialogs/dialogs.h"
#include "platform/core/errors.h"
#include "platform/ini/ini_manager.h"
#include "platform/tables/fields.h"
#include "platform/ui/browse.h"
#include "platform/ui/table_rows.h"

namespace reservation {

using namespace platform::ui;
using Amount = platform::tables::DecimalField<5, 2>;

namespace {

// --------------------------------------------------------------------------- VOIR_PRESTATIONS

enum : int { kLines = 1, kTotalLabel, kTotal, kClose };

// Both the list and the total take their reservation from GLOBAL_NUM_RESA, so that global must be
// set before the window runs; showCharges does it.
class VoirPrestations : public hotel::Procedure {
 public:
  VoirPrestations(hotel::Context& c, data::Tables& t)
      : Procedure(c, "VOIR_PRESTATIONS", window()),
        t_(t),
        rows_(t.PRESTATIONS2),
        list_(*this, kLines, rows_) {
    auto& pr2 = t.PRESTATIONS2.rec;
    list_.addOrder(t.PRESTATIONS2.KeyRESA);
    list_.setRange(Var::of(pr2.NUM_RESA), Var::of(g.GLOBAL_NUM_RESA));
    list_.addColumn("Chambre", Var::of(pr2.NUM_CHAMBRE), "n6_", 30);
    list_.addColumn("Prestation", Var::of(pr2.DESI_ARTICLE), "s40", 150);
    list_.addColumn("Qté", Var::of(pr2.QT_ARTICLE), "n6_", 30);
    list_.addColumn("Montant", Var::of(pr2.MONTANT_ARTICLE), "n-13_.2", 50);
    // The bound name has to stay the one the kTotal entry uses in window(), otherwise the entry
    // has no variable to show.
    bindLocal("TOTAL_PRESTA", TOTAL_PRESTA);
    savesPlace = true;
  }

  Level onWindowEvent(const Event& e) override {
    if (e.kind == EventKind::OpenWindow) {
      list_.refresh(true);
      // Summed once, at opening, over the same PRESTATIONS2 lines as the list. The total is a
      // separate value: code that changed lines while the window is open would have to compute it
      // again.
      TOTAL_PRESTA = chargesTotal(t_, g.GLOBAL_NUM_RESA);
    }
    return Procedure::onWindowEvent(e);
  }
  Level onAccepted(const Event& e) override {
    const Level l = Procedure::onAccepted(e);
    // The base class sees the event first, and the window closes only if it answered Continue.
    if (l == Level::Continue && e.control == kClose) close();
    return l;
  }

 private:
  static WindowDesc window() {
    WindowDesc d;
    d.caption = "Détail des prestations...";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 290, 200};
    d.controls = {
        list(kLines, {8, 8, 274, 150}),
        platform::ui::text(kTotalLabel, {120, 166, 60, 10}, "Montant total :"),
        entry(kTotal, {184, 164, 64, 12}, "TOTAL_PRESTA", "n-13_.2").asReadOnly(),
        button(kClose, {252, 180, 30, 16}, "").withIcon("OUVRIR1.ICO").withName("?Fermer"),
    };
    return d;
  }

  data::Tables& t_;
  // list_ is constructed over rows_, so rows_ must stay declared before it.
  TableRows rows_;
  BrowseList list_;
  Amount TOTAL_PRESTA{};
};

// ---------------------------------------------------------------------------- SELECTION_TARIF

enum : int { kIcon = 1, kAmount = 2, kTick = 5 };

class SelectionTarif : public hotel::Procedure {
 public:
  explicit SelectionTarif(hotel::Context& c) : Procedure(c, "SELECTION_TARIF", window()) {}

  Level onAccepted(const Event& e) override {
    const Level l = Procedure::onAccepted(e);
    // takeFields() is called for the tick alone, and the window stays open when it returns false.
    // The amount comes back in GLOBAL_TARIF, the variable the entry edits.
    if (l == Level::Continue && e.control == kTick && takeFields()) close();
    return l;
  }

 private:
  static WindowDesc window() {
    WindowDesc d;
    d.caption = "Tarif";
    d.rect = {0, 0, 150, 40};
    d.controls = {
        image(kIcon, {6, 8, 20, 20}, "EURO.ICO"),
        entry(kAmount, {32, 12, 70, 12}, "GLOBAL_TARIF", "n-13_.2"),
        button(kTick, {110, 10, 30, 16}, "").withIcon("~OK.ICO").withName("?Valider").asDefault(),
    };
    return d;
  }
};

// --------------------------------------------------------------------- LISTE_ARTICLES_FACTURE

enum : int { kArticles = 1, kValidate = 4, kCancel = 5 };

// The articles a stay may be charged: not the deposit, the season adjustments, the tourist tax,
// nor an article not for sale.
class SaleArticles : public BrowseList {
 public:
  // Keeps a reference to the caller's marks, not a copy, so a mark changed by the window shows at
  // the next refresh.
  SaleArticles(ProcedureWindow& w, RowSource& rows, data::Tables& t, const ArticleMarks& marks)
      : BrowseList(w, kArticles, rows), t_(t), marks_(marks) {
    auto& art = t.ARTICLES.rec;
    addOrder(t.ARTICLES.KEYDESI_ART, {Var::of(art.NUM_SOUS_FAM)});
    // This column carries no field, only the mark's icon: it is the cells[0] that fillRow sets, so
    // it must stay first.
    addColumn("", Var(), "", 12);
    addColumn("Code", Var::of(art.CODE), "n13_", 40);
    addColumn("Désignation", Var::of(art.DESI), "s40", 160);
    setLocator(2);
    data().icons = {"~selyes.ico"};
  }

 protected:
  // Compares the row in ARTICLES' buffer with the codes in HOTEL's buffer, which must hold the
  // settings record by then. The settings are unsigned and the article code signed, hence the
  // cast. A setting of 0 excludes only an article whose code is 0.
  bool validateRecord() override {
    const auto& a = t_.ARTICLES.rec;
    const auto& h = t_.HOTEL.rec;
    const int32_t code = a.CODE;
    auto is = [&](uint32_t setting) { return code == static_cast<int32_t>(setting); };
    return !is(h.CODE_ARRHES) && !is(h.CODE_MINOR) && !is(h.CODE_MAJOR) && !is(h.TAXE_SEJOUR) && a.NDV == 0;
  }
  void fillRow(Row& r) override {
    if (marks_.contains(t_.ARTICLES.rec.CODE)) r.cells[0].icon = 1;
  }

 private:
  data::Tables& t_;
  const ArticleMarks& marks_;
};

// Two flags tell the endings apart: answered_ means a button ended the window, validated_ that an
// article was also fetched. Validating an empty list therefore sets the first without the second,
// and the caller gets false.
class ListeArticlesFacture : public hotel::Procedure {
 public:
  ListeArticlesFacture(hotel::Context& c, data::Tables& t, ArticleMarks& marks)
      : Procedure(c, "LISTE_ARTICLES_FACTURE", window()), t_(t), marks_(marks), rows_(t.ARTICLES),
        list_(*this, rows_, t, marks) {}

  bool validated() const { return validated_; }
  bool answered() const { return answered_; }

  Level onWindowEvent(const Event& e) override {
    if (e.kind == EventKind::OpenWindow) {
      g.GLOBAL_CODE_ART = 0;
      marks_.clear();  // every opening starts from no mark
      list_.refresh(true);
    }
    return Procedure::onWindowEvent(e);
  }

  Level onAccepted(const Event& e) override {
    // Handled before the base class and ended with Stop, so a double click only marks and never
    // reaches the button handling below.
    if (e.control == kArticles && e.key == key::MouseDouble) {
      if (list_.count() > 0 && list_.fetchSelected()) {
        const int32_t code = t_.ARTICLES.rec.CODE;
        // erase() returns 0 when the code was not marked, and only then is it inserted. Two double
        // clicks on article 12 thus mark it, then unmark it.
        if (!marks_.erase(code)) marks_.insert(code);
        list_.refresh(true);
      }
      return Level::Stop;
    }
    const Level l = Procedure::onAccepted(e);
    if (l != Level::Continue) return l;
    if (e.control == kValidate) {
      answered_ = true;
      // fetchSelected() brings the highlighted article into ARTICLES' buffer; the codes read below
      // are its own, so the fetch has to come first.
      if (list_.count() > 0 && list_.fetchSelected()) {
        g.GLOBAL_CODE_ART = static_cast<uint32_t>(t_.ARTICLES.rec.CODE.v);
        validated_ = true;
        // Validated with no mark: the highlighted article alone.
        if (marks_.empty()) marks_.insert(t_.ARTICLES.rec.CODE);
      }
      close();
    } else if (e.control == kCancel) {
      answered_ = true;
      // The set belongs to the caller, so marks made before cancelling have to be removed here.
      marks_.clear();
      g.GLOBAL_CODE_ART = 0;
      close();
    }
    return l;
  }

 private:
  static WindowDesc window() {
    WindowDesc d;
    d.caption = "Liste des articles...";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 260, 220};
    d.controls = {
        list(kArticles, {8, 8, 244, 180}).withName("?Articles"),
        button(kValidate, {186, 196, 30, 16}, "").withIcon("~OK.ICO").withName("?Valider").asDefault(),
        button(kCancel, {222, 196, 30, 16}, "").withIcon("~CANCEL.ICO").withName("?Annuler"),
    };
    return d;
  }

  data::Tables& t_;
  ArticleMarks& marks_;
  TableRows rows_;
  SaleArticles list_;
  bool validated_ = false, answered_ = false;
};

// ----------------------------------------------------------------------------- DETAIL_ENFANTS

enum : int { kOk = 18 };

class DetailEnfants : public hotel::Procedure {
 public:
  DetailEnfants(hotel::Context& c, data::Tables& t, ChildrenBands b)
      : Procedure(c, "DETAIL_ENFANTS", window(t)) {
    NB_ENF_GR = b.free;
    NB_ENF_AG1 = b.band1;
    NB_ENF_AGE2 = b.band2;
    bindLocal("NB_ENF_GR", NB_ENF_GR);
    bindLocal("NB_ENF_AG1", NB_ENF_AG1);
    bindLocal("NB_ENF_AGE2", NB_ENF_AGE2);
    savesPlace = true;
  }
  // Stays empty until the tick is accepted with valid fields; DETAIL_ENFANTS reads that emptiness
  // as "keep the bands given".
  std::optional<ChildrenBands> typed;

  Level onAccepted(const Event& e) override {
    const Level l = Procedure::onAccepted(e);
    if (l == Level::Continue && e.control == kOk && takeFields()) {
      typed = ChildrenBands{NB_ENF_GR, NB_ENF_AG1, NB_ENF_AGE2};
      close();
    }
    return l;
  }

 private:
  // Static because the constructor calls it for the base class, before this object's members
  // exist. The ages are put into the labels at that moment: with AGE_GRATUIT at 3 the first one
  // reads "< à 3 ans".
  static WindowDesc window(data::Tables& t) {
    const auto& h = t.HOTEL.rec;
    auto n = [](unsigned v) { return std::to_string(v); };
    WindowDesc d;
    d.caption = "Détail des enfants...";
    d.background = "Fond5.gif";
    d.rect = {0, 0, 220, 84};
    d.controls = {
        platform::ui::text(1, {8, 10, 170, 10},
                           "Nombre d'enfants gratuits < à " + n(h.AGE_GRATUIT) + " ans :"),
        entry(2, {184, 8, 24, 12}, "NB_ENF_GR", "n2"),
        platform::ui::text(3, {8, 26, 170, 10},
                           "Nombre d'enfants de " + n(h.AGE1_DE) + " à " + n(h.AGE1_A) + " ans :"),
        entry(4, {184, 24, 24, 12}, "NB_ENF_AG1", "n2"),
        platform::ui::text(5, {8, 42, 170, 10},
                           "Nombre d'enfants de " + n(h.AGE2_DE) + " à " + n(h.AGE2_A) + " ans :"),
        entry(6, {184, 40, 24, 12}, "NB_ENF_AGE2", "n2"),
        button(kOk, {178, 62, 30, 16}, "").withIcon("~OK.ICO").withName("?Valider").asDefault(),
    };
    return d;
  }

  platform::tables::Byte NB_ENF_GR{}, NB_ENF_AG1{}, NB_ENF_AGE2{};
};

}  // namespace

void VOIR_PRESTATIONS(hotel::Context& ctx, data::Tables& t) { VoirPrestations(ctx, t).run(); }

void SELECTION_TARIF(hotel::Context& ctx) { SelectionTarif(ctx).run(); }

bool LISTE_ARTICLES_FACTURE(hotel::Context& ctx, data::Tables& t, ArticleMarks& marks) {
  ListeArticlesFacture w(ctx, t, marks);
  w.run();
  // Without this, marks made before closing by the close box would stay in the caller's set
  // although the answer is false.
  if (!w.answered()) {
    // Closed by its close box or a key: a cancel.
    marks.clear();
    ctx.g.GLOBAL_CODE_ART = 0;
  }
  return w.validated();
}

ChildrenBands DETAIL_ENFANTS(hotel::Context& ctx, data::Tables& t, ChildrenBands bands) {
  DetailEnfants w(ctx, t, bands);
  w.run();
  return w.typed.value_or(bands);
}

void ChargeEditingDialogs::showCharges(uint32_t resa) {
  ctx_.g.GLOBAL_NUM_RESA = resa;
  VOIR_PRESTATIONS(ctx_, t_);
}

Decimal ChargeEditingDialogs::askTariff(const Decimal& shown) {
  ctx_.g.GLOBAL_TARIF = shown;
  SELECTION_TARIF(ctx_);
  // Read back whatever way the window ended. As the global was loaded with the amount shown,
  // closing without typing returns that amount.
  return ctx_.g.GLOBAL_TARIF.value();
}

bool ChargeEditingDialogs::pickArticles(ArticleMarks& marks) { return LISTE_ARTICLES_FACTURE(ctx_, t_, marks); }

bool ChargeEditingDialogs::ticketsDated() {
  // Without a settings manager the answer is false and no file is read.
  return ctx_.ini() != nullptr && data::HotelIni(ctx_.ini()->file()).harticle() != 0;
}

DayNumber ChargeEditingDialogs::askDate(DayNumber shown) {
  ctx_.g.GLOBAL_DATE = shown;
  dialogs::SELECTION_DATE(ctx_);
  return ctx_.g.GLOBAL_DATE;
}

uint32_t ChargeEditingDialogs::askMultiplier() {
  // Cleared first, so that closing the window without typing yields 0 and not the multiplier of an
  // earlier call.
  ctx_.g.GLOBAL_MULT = 0;
  dialogs::SELECTION_MULT(ctx_);
  return ctx_.g.GLOBAL_MULT;
}

// The stored lambdas hold ctx and t by reference: both must outlive the definitions.
void defineChargeEditingWindows(hotel::Context& ctx, data::Tables& t) {
  ctx.define("VOIR_PRESTATIONS", [&ctx, &t] { VOIR_PRESTATIONS(ctx, t); });
  ctx.define("SELECTION_TARIF", [&ctx] { SELECTION_TARIF(ctx); });
  ctx.define("LISTE_ARTICLES_FACTURE", [&ctx, &t] {
    // The marks live only for this call. A caller by name gets just GLOBAL_CODE_ART, the
    // highlighted article or 0.
    ArticleMarks marks;
    LISTE_ARTICLES_FACTURE(ctx, t, marks);
  });
  ctx.define("DETAIL_ENFANTS", [&ctx, &t] {
    auto& res = t.RESA.rec;
    // applyChildren runs however the window closed. Closed without the tick, it receives the
    // record's own bands again and recomputes NB_ENFANTS from them. Only RESA's buffer changes
    // here; no write is made.
    applyChildren(res, DETAIL_ENFANTS(ctx, t, {res.NB_ENF_GRATUIT, res.NB_ENF_AGE1, res.NB_ENF_AGE2}));
  });
}

}  // namespace reservation
