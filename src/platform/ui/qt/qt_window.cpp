#include "platform/ui/qt/qt_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QTreeWidget>
#include <cmath>
#include <unordered_map>
#include <qdrawutil.h>

#include "platform/ui/qt/qt_backend.h"

namespace platform::ui::qt {

namespace {

QColor qcolor(Color c, const QPalette& pal, QPalette::ColorRole fallback) {
  if (c == kDefaultColor) return pal.color(fallback);
  if (c & kSystemColor) {
    switch (c & 0xFF) {
      case 5: return pal.color(QPalette::Base);
      case 8: return pal.color(QPalette::WindowText);
      case 13: return pal.color(QPalette::Highlight);
      case 14: return pal.color(QPalette::HighlightedText);
      case 15: return pal.color(QPalette::Button);
      default: return pal.color(fallback);
    }
  }
  return QColor(red(c), green(c), blue(c));
}

bool isEditor(Kind k) {
  return k == Kind::Entry || k == Kind::Spin || k == Kind::TextBox || k == Kind::List || k == Kind::DropList;
}

QString qstr(const std::string& s) { return QString::fromStdString(s); }

QString tipText(const std::string& s) {
  QString t = qstr(s);
  t.replace("\r\n", "\n");
  while (t.endsWith('\n')) t.chop(1);
  return t;
}

}  // namespace

int keyCode(const QKeyEvent* e) {
  int mods = 0;
  if (e->modifiers() & Qt::ControlModifier) mods |= key::Ctrl;
  if (e->modifiers() & Qt::AltModifier) mods |= key::Alt;
  bool shift = e->modifiers() & Qt::ShiftModifier;
  switch (e->key()) {
    case Qt::Key_Escape: return key::Esc | mods;
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::Enter | mods;
    case Qt::Key_Tab: return key::Tab | mods | (shift ? key::Shift : 0);
    case Qt::Key_Backtab: return key::Tab | key::Shift | mods;
    case Qt::Key_PageUp: return key::PageUp | mods;
    case Qt::Key_PageDown: return key::PageDown | mods;
    case Qt::Key_Home: return key::Home | mods;
    case Qt::Key_End: return key::End | mods;
    case Qt::Key_Left: return key::Left | mods;
    case Qt::Key_Right: return key::Right | mods;
    case Qt::Key_Up: return key::Up | mods;
    case Qt::Key_Down: return key::Down | mods;
    case Qt::Key_Delete: return key::Delete | mods;
    case Qt::Key_Insert: return key::Insert | mods;
    case Qt::Key_Backspace: return key::Backspace | mods;
    case Qt::Key_Space: return key::Space | mods;
    default: break;
  }
  if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) return (key::F1 + e->key() - Qt::Key_F1) | mods;
  if (mods & key::Ctrl) {
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return ('A' + e->key() - Qt::Key_A) | mods;
    return 0;
  }
  QString t = e->text();
  if (t.size() == 1 && t[0].unicode() > 32 && t[0].unicode() < 256) return t[0].unicode() | mods;
  return 0;
}

// ------------------------------------------------------------------------------------------ Canvas

class Canvas : public QWidget {
 public:
  explicit Canvas(QtWindow& win) : QWidget(&win), win_(win) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
  bool focusNextPrevChild(bool) override { return false; }

 private:
  static int button(const QMouseEvent* e) { return e->button() == Qt::RightButton ? key::MouseRight : key::MouseLeft; }
  void paint(QPainter& p, Window& w, const Control& c);
  void paintButton(QPainter& p, Window& w, const Control& c, const QRect& r);
  void paintSheet(QPainter& p, Window& w, const Control& c, const QRect& r);
  bool pressTab(Window& w, QPoint px);
  // A control's text as Qt's string, converted again only when the text changed.
  const QString& textOf(const Control& c);
  // The palette of a button with its own colours: the same object for the same colours, so
  // that the style finds the button it drew before in its pixmap cache (keyed on the palette).
  const QPalette& buttonPalette(const QPalette& base, Color background, Color text);

  QtWindow& win_;
  int pressed_ = 0;
  struct Text {
    std::string source;
    QString text;
  };
  std::unordered_map<int, Text> texts_;
  std::map<std::tuple<quint64, int, Color, Color>, QPalette> palettes_;
};

const QPalette& Canvas::buttonPalette(const QPalette& base, Color background, Color text) {
  auto key = std::make_tuple(base.cacheKey(), static_cast<int>(base.currentColorGroup()), background, text);
  auto it = palettes_.find(key);
  if (it != palettes_.end()) return it->second;
  if (palettes_.size() > 256) palettes_.clear();
  QPalette pal = base;
  if (background != kDefaultColor) pal.setColor(QPalette::Button, qcolor(background, base, QPalette::Button));
  if (text != kDefaultColor) pal.setColor(QPalette::ButtonText, qcolor(text, pal, QPalette::ButtonText));
  return palettes_.emplace(key, pal).first->second;
}

const QString& Canvas::textOf(const Control& c) {
  Text& t = texts_[c.number];
  if (t.source != c.text || (t.text.isEmpty() && !c.text.empty())) {
    t.source = c.text;
    t.text = qstr(c.text);
  }
  return t.text;
}

void Canvas::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  Window* w = win_.model();
  QPalette pal = palette();
  if (!w) {
    p.fillRect(rect(), pal.window());
    return;
  }
  // Only the exposed part is painted: the background tiles keep their places on the canvas.
  const QRegion& exposed = e->region();
  const QColor back = qcolor(w->color, pal, QPalette::Window);
  const QPixmap bg = win_.backend().pictures().pixmap(w->background);
  for (const QRect& part : exposed) {
    p.fillRect(part, back);
    if (!bg.isNull()) p.drawTiledPixmap(part, bg, QPoint(part.x() % bg.width(), part.y() % bg.height()));
  }
  // Controls wholly outside the exposed part are left out (with a margin for the style's frames).
  for (const Control& c : w->controls()) {
    if (isEditor(c.kind) || (c.kind != Kind::Sheet && !exposed.intersects(win_.toPixels(c.rect).adjusted(-4, -4, 4, 4))) ||
        !w->shown(c))
      continue;
    paint(p, *w, c);
  }
}

void Canvas::paint(QPainter& p, Window& w, const Control& c) {
  QRect r = win_.toPixels(c.rect);
  QPalette pal = palette();
  bool enabled = w.active(c);
  switch (c.kind) {
    case Kind::Text: {
      if (c.background != kDefaultColor) p.fillRect(r, qcolor(c.background, pal, QPalette::Window));
      Color fg = c.font.color != kDefaultColor ? c.font.color : c.textColor;
      p.setPen(enabled ? qcolor(fg, pal, QPalette::WindowText) : pal.color(QPalette::Disabled, QPalette::WindowText));
      p.setFont(win_.fontOf(c));
      p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, textOf(c));
      break;
    }
    case Kind::Button:
    case Kind::Check:
    case Kind::Radio:
      paintButton(p, w, c, r);
      break;
    case Kind::Option:
    case Kind::Group: {
      QFont f = win_.fontOf(c);
      QFontMetrics fm(f);
      QRect frame = r.adjusted(0, fm.height() / 2, -1, -1);
      QStyleOptionFrame opt;
      opt.initFrom(this);
      opt.rect = frame;
      style()->drawPrimitive(QStyle::PE_FrameGroupBox, &opt, &p, this);
      if (!c.text.empty()) {
        const QString& text = textOf(c);
        QRect tr(r.x() + 6, r.y(), fm.horizontalAdvance(text) + 4, fm.height());
        p.fillRect(tr, qcolor(w.color, pal, QPalette::Window));
        p.setFont(f);
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(tr, Qt::AlignCenter, text);
      }
      break;
    }
    case Kind::Sheet:
      paintSheet(p, w, c, r);
      break;
    case Kind::Box: {
      if (c.fill != kDefaultColor) p.fillRect(r, qcolor(c.fill, pal, QPalette::Window));
      if (c.border != kDefaultColor) {
        p.setPen(QPen(qcolor(c.border, pal, QPalette::WindowText), std::max(1.0, win_.backend().scaleX())));
        p.drawRect(r.adjusted(0, 0, -1, -1));
      }
      break;
    }
    case Kind::Panel: {
      QBrush fill = c.fill != kDefaultColor ? QBrush(qcolor(c.fill, pal, QPalette::Window)) : QBrush();
      if (c.fill != kDefaultColor) p.fillRect(r, fill);
      if (c.bevel == Bevel::Raised || c.bevel == Bevel::RaisedSunken) qDrawShadePanel(&p, r, pal, false, 1);
      if (c.bevel == Bevel::Sunken) qDrawShadePanel(&p, r, pal, true, 1);
      if (c.bevel == Bevel::RaisedSunken) qDrawShadePanel(&p, r.adjusted(2, 2, -2, -2), pal, true, 1);
      break;
    }
    case Kind::Image: {
      QPixmap pm = win_.backend().pictures().pixmap(c.icon);
      if (!pm.isNull()) p.drawPixmap(r, pm);
      break;
    }
    case Kind::Progress: {
      QStyleOptionProgressBar opt;
      opt.initFrom(this);
      opt.rect = r;
      opt.minimum = 0;
      opt.maximum = 100;
      opt.progress = std::clamp(c.value, 0, 100);
      style()->drawControl(QStyle::CE_ProgressBar, &opt, &p, this);
      break;
    }
    default:
      break;
  }
}

void Canvas::paintButton(QPainter& p, Window& w, const Control& c, const QRect& r) {
  const int side = std::min(r.height() - 4, 16);
  const Color fg = c.font.color != kDefaultColor ? c.font.color : c.textColor;
  if (c.transparent) {  // text and icon only: the panel beneath shows its colour
    QRect inner = r.adjusted(2, 0, -2, 0);
    if (!c.icon.empty()) {
      QIcon icon = win_.backend().pictures().icon(c.icon);
      if (!icon.isNull()) {
        icon.paint(&p, QRect(inner.x(), inner.y() + (inner.height() - side) / 2, side, side));
        inner.setLeft(inner.left() + side + 2);
      }
    }
    const QString& text = textOf(c);
    if (text.isEmpty()) return;
    p.setFont(win_.fontOf(c));
    p.setPen(qcolor(fg, palette(), QPalette::ButtonText));
    p.save();
    p.setClipRect(r);
    p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p.restore();
    return;
  }
  QStyleOptionButton opt;
  opt.initFrom(this);
  opt.rect = r;
  opt.text = textOf(c);
  opt.icon = win_.backend().pictures().icon(c.icon);
  opt.iconSize = QSize(side, side);
  QFont f = win_.fontOf(c);
  opt.fontMetrics = QFontMetrics(f);
  p.setFont(f);
  opt.state = QStyle::State_None;
  if (w.active(c)) opt.state |= QStyle::State_Enabled;
  if (w.focus() == c.number && hasFocus()) opt.state |= QStyle::State_HasFocus;
  bool on = c.value != 0;
  if (c.kind == Kind::Radio) {
    const Control* o = w.find(c.parent);
    on = o && o->value == c.number;
  }
  if (c.kind != Kind::Button) opt.state |= on ? QStyle::State_On : QStyle::State_Off;
  if (pressed_ == c.number) opt.state |= QStyle::State_Sunken;
  else opt.state |= QStyle::State_Raised;
  if (c.isDefault) opt.features |= QStyleOptionButton::DefaultButton;
  if (c.background != kDefaultColor || fg != kDefaultColor) opt.palette = buttonPalette(opt.palette, c.background, fg);
  if (c.kind == Kind::Check && c.icon.empty()) style()->drawControl(QStyle::CE_CheckBox, &opt, &p, this);
  else if (c.kind == Kind::Radio) style()->drawControl(QStyle::CE_RadioButton, &opt, &p, this);
  else {
    if (c.kind == Kind::Check && on) opt.state = (opt.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
  }
}

void Canvas::paintSheet(QPainter& p, Window& w, const Control& c, const QRect& r) {
  QFont f = win_.fontOf(c);
  p.setFont(f);
  int header = 0;
  for (const Control& t : w.controls()) {
    if (t.kind != Kind::Tab || t.parent != c.number || t.hidden) continue;
    QStyleOptionTab opt;
    opt.initFrom(this);
    opt.rect = win_.tabHeader(c, t);
    header = opt.rect.height();
    opt.text = qstr(t.text);
    opt.fontMetrics = QFontMetrics(f);
    opt.shape = QTabBar::RoundedNorth;
    if (c.value == t.number) opt.state |= QStyle::State_Selected;
    if (!w.active(t)) opt.state &= ~QStyle::State_Enabled;
    style()->drawControl(QStyle::CE_TabBarTab, &opt, &p, this);
  }
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  frame.rect = r.adjusted(0, header, 0, 0);
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

bool Canvas::pressTab(Window& w, QPoint px) {
  for (auto it = w.controls().rbegin(); it != w.controls().rend(); ++it) {
    if (it->kind != Kind::Sheet || !w.active(*it)) continue;
    for (const Control& t : w.controls())
      if (t.kind == Kind::Tab && t.parent == it->number && w.active(t) && win_.tabHeader(*it, t).contains(px)) {
        w.input().activate(t.number, key::MouseLeft);
        return true;
      }
  }
  return false;
}

void Canvas::mousePressEvent(QMouseEvent* e) {
  Window* w = win_.model();
  if (!w) return;
  QPoint u = win_.toUnits(e->position().toPoint());
  if (e->button() == Qt::LeftButton && pressTab(*w, e->position().toPoint())) {
    win_.notify();
    return;
  }
  if (Control* c = w->hitTest(u.x(), u.y()); c && e->button() == Qt::LeftButton) pressed_ = c->number;
  win_.repaintControl(pressed_);
  setFocus(Qt::MouseFocusReason);
  w->input().press(u.x(), u.y(), button(e));
  win_.notify();
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
  Window* w = win_.model();
  if (!w) return;
  QPoint u = win_.toUnits(e->position().toPoint());
  w->input().move(u.x(), u.y());
  win_.notify();
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
  Window* w = win_.model();
  if (!w) return;
  QPoint u = win_.toUnits(e->position().toPoint());
  win_.repaintControl(pressed_);
  pressed_ = 0;
  w->input().release(u.x(), u.y(), button(e));
  win_.notify();
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* e) {
  // The first click of the pair came as a press and release: the second is one more click.
  mousePressEvent(e);
}

void Canvas::keyPressEvent(QKeyEvent* e) {
  Window* w = win_.model();
  int code = keyCode(e);
  if (!w || !code) return QWidget::keyPressEvent(e);
  w->input().key(code);
  win_.notify();
}

bool Canvas::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* he = static_cast<QHelpEvent*>(e);
    Window* w = win_.model();
    QPoint u = win_.toUnits(he->pos());
    if (w)
      for (auto it = w->controls().rbegin(); it != w->controls().rend(); ++it)
        if (w->shown(*it) && !it->tooltip.empty() && it->rect.contains(u.x(), u.y())) {
          QToolTip::showText(he->globalPos(), tipText(it->tooltip), this);
          return true;
        }
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  if (e->type() == QEvent::Leave) {
    if (Window* w = win_.model(); w && !w->input().buttonHeld()) {
      w->input().move(-1, -1);
      win_.notify();
    }
  }
  return QWidget::event(e);
}

// ---------------------------------------------------------------------------------------- QtWindow

QtWindow::QtWindow(QtBackend& backend, Window& model) : QWidget(nullptr), backend_(backend), model_(&model) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowModality(Qt::ApplicationModal);
  canvas_ = new Canvas(*this);
  timer_.setParent(this);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    if (!model_ || backend_.top() != this) return;
    model_->post(EventKind::Timer);
    notify();
  });
}

QtWindow::~QtWindow() = default;

QRect QtWindow::toPixels(const Rect& r) const {
  double sx = backend_.scaleX(), sy = backend_.scaleY();
  int x0 = static_cast<int>(std::lround(r.x * sx)), y0 = static_cast<int>(std::lround(r.y * sy));
  int x1 = static_cast<int>(std::lround((r.x + r.w) * sx)), y1 = static_cast<int>(std::lround((r.y + r.h) * sy));
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

QPoint QtWindow::toUnits(QPoint px) const {
  return QPoint(static_cast<int>(std::floor(px.x() / backend_.scaleX())),
                static_cast<int>(std::floor(px.y() / backend_.scaleY())));
}

QFont QtWindow::fontOf(const Control& c) const {
  const Font& wf = model_ ? model_->font : c.font;
  const std::string& face = c.font.face.empty() ? wf.face : c.font.face;
  int size = c.font.size ? c.font.size : (wf.size ? wf.size : 8);
  int weight = c.font.weight ? c.font.weight : wf.weight;
  bool italic = c.font.italic || (c.font.face.empty() && wf.italic);
  auto key = std::make_tuple(face, size, weight >= 600, italic);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  QFont f(fontFamily(face));
  f.setPointSizeF(size);
  f.setBold(weight >= 600);
  f.setItalic(italic);
  fonts_.emplace(std::move(key), f);
  return f;
}

QRect QtWindow::tabHeader(const Control& sheet, const Control& tab) const {
  QRect r = toPixels(sheet.rect);
  QFontMetrics fm(fontOf(sheet));
  int h = fm.height() + 8, x = r.x();
  if (!model_) return {};
  for (const Control& t : model_->controls()) {
    if (t.kind != Kind::Tab || t.parent != sheet.number || t.hidden) continue;
    int w = fm.horizontalAdvance(qstr(t.text)) + 16;
    if (t.number == tab.number) return QRect(x, r.y(), w, h);
    x += w;
  }
  return {};
}

QWidget* QtWindow::canvasWidget() const { return canvas_; }

QWidget* QtWindow::editor(int control) const {
  auto it = editors_.find(control);
  return it == editors_.end() ? nullptr : it->second.widget;
}

void QtWindow::placeWindow() {
  QRect client = toPixels(Rect{0, 0, model_->rect.w, model_->rect.h});
  if (model_->resizable) resize(client.size());
  else setFixedSize(client.size());
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  if (model_->centred) {
    move(avail.x() + (avail.width() - client.width()) / 2, avail.y() + (avail.height() - client.height()) / 2);
  } else {
    QRect at = toPixels(Rect{model_->rect.x, model_->rect.y, 0, 0});
    move(avail.x() + at.x(), avail.y() + at.y());
  }
  if (model_->maximized) setWindowState(Qt::WindowMaximized);
}

void QtWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (!model_ || syncing_ || !placed_) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  QPoint origin = screen ? screen->availableGeometry().topLeft() : QPoint();
  QPoint u = toUnits(pos() - origin);
  model_->rect.x = u.x();
  model_->rect.y = u.y();
  model_->centred = false;
}

void QtWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  canvas_->setGeometry(0, 0, width(), height());
  if (!model_ || syncing_ || !placed_ || !model_->resizable) return;
  QPoint u = toUnits(QPoint(width(), height()));
  model_->rect.w = u.x();
  model_->rect.h = u.y();
  model_->maximized = windowState() & Qt::WindowMaximized;
}

void QtWindow::closeEvent(QCloseEvent* e) {
  if (!model_) return e->accept();
  e->ignore();
  model_->input().closeBox();
  notify();
}

void QtWindow::notify() {
  if (!model_) return;
  repaintChanges();
  if (model_->pending() && waiting) waiting->quit();
}

void QtWindow::detach() {
  timer_.stop();
  model_ = nullptr;
  for (auto& [n, e] : editors_) e.widget->removeEventFilter(this);
}

QWidget* QtWindow::makeEditor(const Control& c) {
  const int n = c.number;
  QWidget* w = nullptr;
  switch (c.kind) {
    case Kind::Entry: {
      auto* e = new QLineEdit(canvas_);
      QObject::connect(e, &QLineEdit::textEdited, e, [this, n](const QString& t) {
        if (!syncing_ && model_) model_->input().type(n, t.toStdString());
      });
      w = e;
      break;
    }
    case Kind::Spin: {
      auto* s = new QSpinBox(canvas_);
      QObject::connect(s, &QSpinBox::valueChanged, s, [this, n](int v) {
        if (syncing_ || !model_) return;
        model_->input().spinTo(n, v);
        notify();
      });
      w = s;
      break;
    }
    case Kind::TextBox: {
      auto* t = new QPlainTextEdit(canvas_);
      QObject::connect(t, &QPlainTextEdit::textChanged, t, [this, n, t] {
        if (!syncing_ && model_) model_->input().type(n, t->toPlainText().toStdString());
      });
      w = t;
      break;
    }
    case Kind::List: {
      auto* l = new QTreeWidget(canvas_);
      l->setRootIsDecorated(false);
      l->setUniformRowHeights(true);
      l->setSelectionMode(QAbstractItemView::SingleSelection);
      QObject::connect(l, &QTreeWidget::currentItemChanged, l, [this, n, l](QTreeWidgetItem* cur) {
        if (syncing_ || !model_ || !cur) return;
        model_->input().choose(n, l->indexOfTopLevelItem(cur));
        notify();
      });
      QObject::connect(l, &QTreeWidget::itemDoubleClicked, l, [this, n] {
        if (syncing_ || !model_) return;
        model_->input().doubleClickControl(n);
        notify();
      });
      w = l;
      break;
    }
    case Kind::DropList: {
      auto* b = new QComboBox(canvas_);
      QObject::connect(b, &QComboBox::activated, b, [this, n](int i) {
        if (syncing_ || !model_) return;
        model_->input().choose(n, i);
        notify();
      });
      w = b;
      break;
    }
    default:
      return nullptr;
  }
  w->setProperty("hotelControl", n);
  w->installEventFilter(this);
  return w;
}

bool QtWindow::eventFilter(QObject* o, QEvent* e) {
  if (!model_) return false;
  QVariant prop = o->property("hotelControl");
  if (!prop.isValid()) return false;
  int n = prop.toInt();
  if (e->type() == QEvent::FocusIn && !syncing_) {
    model_->input().focus(n);
    notify();
    return false;
  }
  if (e->type() != QEvent::KeyPress) return false;
  auto* ke = static_cast<QKeyEvent*>(e);
  int code = keyCode(ke);
  if (!code) return false;
  const Control* c = model_->find(n);
  Kind kind = c ? c->kind : Kind::Entry;
  bool take = model_->alerts(code);
  int bare = code & ~(key::Shift);
  if (bare == key::Tab || code == key::Esc) take = true;
  if (code == key::Enter && kind != Kind::TextBox) take = true;
  if (kind == Kind::List && !take) {
    bool navigation = code == key::Up || code == key::Down || code == key::PageUp || code == key::PageDown ||
                      code == key::Home || code == key::End;
    take = !navigation;
  }
  if (!take) return false;
  model_->input().key(code);
  notify();
  return true;
}

void QtWindow::syncEditor(Editor& ed, const Control& c) {
  QWidget* w = ed.widget;
  w->setGeometry(toPixels(c.rect));
  w->setVisible(model_->shown(c));
  w->setEnabled(model_->active(c));
  w->setFont(fontOf(c));
  if (!c.tooltip.empty()) w->setToolTip(tipText(c.tooltip));
  QPalette pal = w->palette();
  pal.setColor(QPalette::Base, qcolor(c.background, QApplication::palette(), QPalette::Base));
  Color fg = c.font.color != kDefaultColor ? c.font.color : c.textColor;
  pal.setColor(QPalette::Text, qcolor(fg, QApplication::palette(), QPalette::Text));
  w->setPalette(pal);
  switch (c.kind) {
    case Kind::Entry: {
      auto* e = static_cast<QLineEdit*>(w);
      e->setEchoMode(c.password ? QLineEdit::Password : QLineEdit::Normal);
      e->setReadOnly(c.readOnly);
      if (c.picture.kind() == Picture::Kind::Text && c.picture.width() > 0) e->setMaxLength(c.picture.width());
      e->setAlignment(c.picture.rightAligned() ? Qt::AlignRight : Qt::AlignLeft);
      if (!c.edited && e->text() != qstr(c.text)) e->setText(qstr(c.text));
      break;
    }
    case Kind::Spin: {
      auto* s = static_cast<QSpinBox*>(w);
      s->setRange(c.minValue, c.maxValue);
      s->setSingleStep(c.step);
      s->setReadOnly(c.readOnly);
      if (s->value() != c.value) s->setValue(c.value);
      break;
    }
    case Kind::TextBox: {
      auto* t = static_cast<QPlainTextEdit*>(w);
      t->setReadOnly(c.readOnly);
      if (!c.edited && t->toPlainText() != qstr(c.text)) t->setPlainText(qstr(c.text));
      break;
    }
    case Kind::List: {
      auto* l = static_cast<QTreeWidget*>(w);
      if (!c.list) break;
      const ListData& d = *c.list;
      if (ed.listRevision != d.revision) {
        ed.listRevision = d.revision;
        l->clear();
        QStringList headings;
        bool anyHeading = false;
        for (const auto& col : d.columns) {
          headings << qstr(col.heading);
          anyHeading = anyHeading || !col.heading.empty();
        }
        l->setColumnCount(std::max<int>(1, static_cast<int>(d.columns.size())));
        l->setHeaderLabels(headings);
        l->setHeaderHidden(!anyHeading);
        for (size_t i = 0; i < d.columns.size(); ++i)
          l->setColumnWidth(static_cast<int>(i), toPixels(Rect{0, 0, d.columns[i].width, 0}).width());
        QList<QTreeWidgetItem*> items;
        for (const auto& row : d.rows) {
          auto* it = new QTreeWidgetItem;
          for (size_t k = 0; k < row.cells.size(); ++k) {
            const Cell& cell = row.cells[k];
            int col = static_cast<int>(k);
            it->setText(col, qstr(cell.text));
            if (k < d.columns.size() && d.columns[k].right) it->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
            if (cell.icon > 0 && cell.icon <= static_cast<int>(d.icons.size()))
              it->setIcon(col, backend_.pictures().icon(d.icons[static_cast<size_t>(cell.icon - 1)]));
            if (cell.textColor != kDefaultColor) it->setForeground(col, qcolor(cell.textColor, pal, QPalette::Text));
            if (cell.background != kDefaultColor) it->setBackground(col, qcolor(cell.background, pal, QPalette::Base));
          }
          items << it;
        }
        l->addTopLevelItems(items);
      }
      QTreeWidgetItem* want = d.selected >= 0 ? l->topLevelItem(d.selected) : nullptr;
      if (l->currentItem() != want) l->setCurrentItem(want);
      break;
    }
    case Kind::DropList: {
      auto* b = static_cast<QComboBox*>(w);
      if (!c.list) break;
      const ListData& d = *c.list;
      if (ed.listRevision != d.revision) {
        ed.listRevision = d.revision;
        b->clear();
        for (const auto& row : d.rows) {
          const Cell* cell = row.cells.empty() ? nullptr : &row.cells[0];
          QIcon icon;
          if (cell && cell->icon > 0 && cell->icon <= static_cast<int>(d.icons.size()))
            icon = backend_.pictures().icon(d.icons[static_cast<size_t>(cell->icon - 1)]);
          b->addItem(icon, cell ? qstr(cell->text) : QString());
        }
      }
      if (b->currentIndex() != d.selected) b->setCurrentIndex(d.selected);
      break;
    }
    default:
      break;
  }
}

void QtWindow::sync() {
  if (!model_) return;
  syncing_ = true;
  if (!placed_) {
    placeWindow();
    placed_ = true;
  }
  if (QString caption = qstr(model_->caption); caption != windowTitle()) setWindowTitle(caption);
  if (!model_->icon.empty() && model_->icon != shownIcon_) {
    shownIcon_ = model_->icon;
    setWindowIcon(backend_.pictures().icon(model_->icon));
  }
  // Editors: made for new controls, dropped with destroyed ones.
  for (auto it = editors_.begin(); it != editors_.end();) {
    const Control* c = model_->find(it->first);
    if (!c || c->kind != it->second.kind) {
      delete it->second.widget;
      it = editors_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Control& c : model_->controls()) {
    if (!isEditor(c.kind)) continue;
    auto it = editors_.find(c.number);
    if (it == editors_.end()) {
      Editor e;
      e.widget = makeEditor(c);
      e.kind = c.kind;
      it = editors_.emplace(c.number, e).first;
    }
    syncEditor(it->second, c);
  }
  // Focus: on the focused control's editor, else on the canvas.
  if (isVisible()) {
    QWidget* f = editor(model_->focus());
    QWidget* want = f && f->isVisible() && f->isEnabled() ? f : canvas_;
    if (QApplication::focusWidget() != want) want->setFocus(Qt::OtherFocusReason);
  }
  int period = model_->timer * 10;
  if (period > 0 && (!timer_.isActive() || timer_.interval() != period)) timer_.start(period);
  if (period <= 0) timer_.stop();
  repaintChanges();
  syncing_ = false;
}

QRegion QtWindow::regionOf(const Changes& c) const {
  if (c.whole) return QRegion(canvas_->rect());
  QRegion region;
  // A pixel more on each side: the edges of a control are rounded to whole pixels.
  for (const Rect& r : c.rects) region += toPixels(r).adjusted(-1, -1, 1, 1);
  return region;
}

void QtWindow::repaintChanges() {
  if (!model_) return;
  const Changes c = changes_.take(*model_);
  lastRepaint_ = regionOf(c);
  if (c.whole) canvas_->update();  // also before the canvas has its size
  else if (!c.empty()) canvas_->update(lastRepaint_);
}

void QtWindow::repaintControl(int control) {
  if (!model_ || !control) return;
  if (const Control* c = model_->find(control)) canvas_->update(toPixels(c->rect).adjusted(-1, -1, 1, 1));
}

}  // namespace platform::ui::qt
