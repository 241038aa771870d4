/*
 * Shows one model window as a Qt widget: a canvas paints the plain controls, and real Qt widgets
 * laid over it serve entries, lists, tab bars and toolbars. State goes down through sync(), which
 * creates, updates and drops those widgets to match the model. User input goes up through the
 * model's input() calls, mostly followed by notify(), which repaints what changed and ends the
 * waiting event loop once the model has something pending. While sync() writes to widgets syncing_
 * is set, so that their signals are not taken for user input. After detach() the model pointer is
 * null, and handlers test it first.
 */
#include "platform/ui/qt/qt_window.h"

#include <qdrawutil.h>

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
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <cmath>
#include <unordered_map>

#include "platform/ui/qt/qt_backend.h"

namespace platform::ui::qt {

namespace {

// Resolves a model colour in three steps: the default colour takes the caller's fallback role, a
// colour flagged as a system one takes the palette role chosen by its low byte, and the rest are
// plain red, green and blue. An index without a case also takes the fallback, so the result is a
// usable colour for any input.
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

// The canvas leaves these kinds out when it paints, as the widget covers the control's whole
// rectangle. Sheets and toolbars are kept apart in hasWidget() because a sheet still needs its
// page frame painted.
bool isEditor(Kind k) {
  return k == Kind::Entry || k == Kind::Spin || k == Kind::TextBox || k == Kind::List || k == Kind::DropList;
}

// Controls shown by a widget of their own: the editors, the tab bar of a sheet (whose frame the
// canvas draws) and the toolbar.
bool hasWidget(Kind k) { return isEditor(k) || k == Kind::Sheet || k == Kind::Toolbar; }

// A combo box that tells the model when its rows are about to drop down.
class DropBox : public QComboBox {
 public:
  DropBox(QWidget* parent, std::function<void()> dropping)
      : QComboBox(parent), dropping_(std::move(dropping)) {}
  // QComboBox opens its list through this virtual for the mouse and for the keyboard alike, so one
  // override catches both.
  void showPopup() override {
    dropping_();
    QComboBox::showPopup();
  }

 private:
  std::function<void()> dropping_;
};

QString qstr(const std::string& s) { return QString::fromStdString(s); }

// Line ends are reduced to "\n" and those at the end are cut, so "Save\r\n" shows as "Save"
// without a blank line under it.
QString tipText(const std::string& s) {
  QString t = qstr(s);
  t.replace("\r\n", "\n");
  while (t.endsWith('\n')) t.chop(1);
  return t;
}

}  // namespace

// Turns a Qt key event into the model's code with its modifier bits, or 0 for a key the model has
// no code for; callers then leave the event to Qt. Shift is reported for Tab only: Shift+Left
// gives the same code as Left, and a shifted letter is already a capital in the event's text.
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
    // Qt usually delivers Shift+Tab as Backtab, so the Shift bit is set here whatever the event's
    // modifiers say.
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
  // The F keys are consecutive on both sides: F3 gives key::F1 + 2.
  if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) return (key::F1 + e->key() - Qt::Key_F1) | mods;
  // With Ctrl held, the event's text can be a control character, so letters are taken from the key
  // itself: Ctrl+S gives 'S' with the Ctrl bit. Other Ctrl combinations give 0, while Alt with a
  // digit or a sign goes on to the text below.
  if (mods & (key::Ctrl | key::Alt)) {
    if (e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return ('A' + e->key() - Qt::Key_A) | mods;
    if (mods & key::Ctrl) return 0;
  }
  QString t = e->text();
  // One character above the space and below 256 passes: "é" (233) is sent, "€" (8364) is not.
  if (t.size() == 1 && t[0].unicode() > 32 && t[0].unicode() < 256) return t[0].unicode() | mods;
  return 0;
}

// ------------------------------------------------------------------------------------------ Canvas

class Canvas : public QWidget {
 public:
  explicit Canvas(QtWindow& win) : QWidget(&win), win_(win) {
    // Tracking delivers moves without a button held, which the model's input needs to follow the
    // pointer. WA_OpaquePaintEvent stops Qt from clearing the canvas first, so paintEvent has to
    // fill all of the exposed region itself.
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
  // Refusing Qt's own focus change makes Tab arrive in keyPressEvent, where the model decides
  // which control comes next.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  static int button(const QMouseEvent* e) {
    return e->button() == Qt::RightButton ? key::MouseRight : key::MouseLeft;
  }
  void paint(QPainter& p, Window& w, const Control& c);
  void paintButton(QPainter& p, Window& w, const Control& c, const QRect& r);
  void paintSheet(QPainter& p, Window& w, const Control& c, const QRect& r);
  // A control's text as Qt's string, converted again only when the text changed.
  const QString& textOf(const Control& c);
  // The palette of a button with its own colours: the same object for the same colours, so
  // that the style finds the button it drew before in its pixmap cache (keyed on the palette).
  const QPalette& buttonPalette(const QPalette& base, Color background, Color text);

  QtWindow& win_;
  // Number of the control held down by the left button, 0 for none. It lives here and not in the
  // model, so the sunken look has to be repainted by hand through repaintControl().
  int pressed_ = 0;
  struct Text {
    std::string source;
    QString text;
  };
  // Kept by control number. Entries are not removed with their controls; a number used again is
  // converted afresh because its source text differs.
  std::unordered_map<int, Text> texts_;
  // The key holds the base palette's cache key and colour group beside the two colours, so a
  // change of desktop theme leads to new entries instead of stale ones.
  std::map<std::tuple<quint64, int, Color, Color>, QPalette> palettes_;
};

// A colour half-way to another: how a disabled control shows its own colour.
QColor faded(const QColor& c, const QColor& towards) {
  // Integer mean of each channel: 255 and 200 give 227.
  return QColor((c.red() + towards.red()) / 2, (c.green() + towards.green()) / 2, (c.blue() + towards.blue()) / 2);
}

const QPalette& Canvas::buttonPalette(const QPalette& base, Color background, Color text) {
  auto key = std::make_tuple(base.cacheKey(), static_cast<int>(base.currentColorGroup()), background, text);
  auto it = palettes_.find(key);
  if (it != palettes_.end()) return it->second;
  // Each new base palette adds entries, so the whole cache is dropped once it holds more than 256.
  // References handed out before that become invalid, which is why paintButton copies the result
  // into its option at once.
  if (palettes_.size() > 256) palettes_.clear();
  QPalette pal = base;
  // The control's own colours while it can be used; disabled, its colour faded towards the
  // desktop's disabled button and the desktop's greyed text, as every disabled control looks.
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    if (background != kDefaultColor) pal.setColor(g, QPalette::Button, qcolor(background, base, QPalette::Button));
    if (text != kDefaultColor) pal.setColor(g, QPalette::ButtonText, qcolor(text, base, QPalette::ButtonText));
  }
  // A control that sets only its text colour leaves the disabled group untouched and greys out as
  // the desktop does. With a background, WindowText is set along with ButtonText, since styles may
  // draw the captions of radios and check boxes with it.
  if (background != kDefaultColor) {
    pal.setColor(QPalette::Disabled, QPalette::Button,
                 faded(qcolor(background, base, QPalette::Button), base.color(QPalette::Disabled, QPalette::Button)));
    // The desktop's greyed text is too light on a faded colour (a light blue state radio hid its
    // caption): a mid grey that still reads.
    const QColor grey(118, 118, 118);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, grey);
  }
  return palettes_.emplace(key, pal).first->second;
}

const QString& Canvas::textOf(const Control& c) {
  // References into an unordered_map survive later insertions, so the returned string stays good
  // while other controls are painted.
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
  // A detached window can still get a paint event before it is deleted. With Qt's own clearing
  // turned off, the canvas has to be filled here too.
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
    // The offset makes the pattern run as if it began at the canvas's top left corner, whichever
    // part is exposed: with a tile 32 pixels wide, a part starting at x = 70 begins 6 pixels into
    // the tile.
    if (!bg.isNull()) p.drawTiledPixmap(part, bg, QPoint(part.x() % bg.width(), part.y() % bg.height()));
  }
  // Controls wholly outside the exposed part are left out (with a margin for the style's frames).
  for (const Control& c : w->controls()) {
    // The margin keeps frames whole: a control whose last pixel column is 99 is still painted when
    // the exposed part starts at 102. Sheets skip the exposure test. Painting follows the order of
    // controls(), so a later control covers an earlier one where they overlap.
    if (isEditor(c.kind) ||
        (c.kind != Kind::Sheet && !exposed.intersects(win_.toPixels(c.rect).adjusted(-4, -4, 4, 4))) ||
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
      // A colour set in the control's font goes before its textColor. Disabled text ignores both
      // and takes the desktop's grey.
      Color fg = c.font.color != kDefaultColor ? c.font.color : c.textColor;
      p.setPen(enabled ? qcolor(fg, pal, QPalette::WindowText)
                       : pal.color(QPalette::Disabled, QPalette::WindowText));
      p.setFont(win_.fontOf(c));
      p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, textOf(c));
      break;
    }
    case Kind::Button:
    case Kind::Check:
    case Kind::Radio: paintButton(p, w, c, r); break;
    case Kind::Option:
    case Kind::Group: {
      QFont f = win_.fontOf(c);
      QFontMetrics fm(f);
      // The frame starts half a text line down, so its top edge runs through the middle of the
      // caption: with a font 16 pixels high it drops by 8. The caption's rectangle is then filled
      // with the window colour to break the line behind the words.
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
    case Kind::Sheet: paintSheet(p, w, c, r); break;
    case Kind::Box: {
      if (c.fill != kDefaultColor) p.fillRect(r, qcolor(c.fill, pal, QPalette::Window));
      if (c.border != kDefaultColor) {
        // The line grows with the horizontal scale but is not thinner than one pixel. drawRect()
        // covers one pixel more than the rectangle's width and height, so the rectangle is shrunk
        // by one on the right and below.
        p.setPen(QPen(qcolor(c.border, pal, QPalette::WindowText), std::max(1.0, win_.backend().scaleX())));
        p.drawRect(r.adjusted(0, 0, -1, -1));
      }
      break;
    }
    case Kind::Panel: {
      QBrush fill = c.fill != kDefaultColor ? QBrush(qcolor(c.fill, pal, QPalette::Window)) : QBrush();
      if (c.fill != kDefaultColor) p.fillRect(r, fill);
      // RaisedSunken takes two of these calls: a raised edge on the outside here, and a sunken one
      // 2 pixels further in below.
      if (c.bevel == Bevel::Raised || c.bevel == Bevel::RaisedSunken) qDrawShadePanel(&p, r, pal, false, 1);
      if (c.bevel == Bevel::Sunken) qDrawShadePanel(&p, r, pal, true, 1);
      if (c.bevel == Bevel::RaisedSunken) qDrawShadePanel(&p, r.adjusted(2, 2, -2, -2), pal, true, 1);
      break;
    }
    case Kind::Image: {
      QPixmap pm = win_.backend().pictures().pixmap(c.icon);
      // The picture is stretched to the control's rectangle without keeping its proportions; a
      // missing one leaves the background showing.
      if (!pm.isNull()) p.drawPixmap(r, pm);
      break;
    }
    case Kind::Progress: {
      QStyleOptionProgressBar opt;
      opt.initFrom(this);
      opt.rect = r;
      opt.minimum = 0;
      opt.maximum = 100;
      // Values outside 0 to 100 are clamped to the option's range, so 130 draws a full bar.
      opt.progress = std::clamp(c.value, 0, 100);
      style()->drawControl(QStyle::CE_ProgressBar, &opt, &p, this);
      break;
    }
    // Tabs, tool buttons and toolbars end up here: their bar widgets show them, so the canvas has
    // nothing to draw.
    default: break;
  }
}

void Canvas::paintButton(QPainter& p, Window& w, const Control& c, const QRect& r) {
  // Icons are square and at most 16 pixels, with 2 pixels spare above and below in low buttons: a
  // height of 14 gives 10.
  const int side = std::min(r.height() - 4, 16);
  const Color fg = c.font.color != kDefaultColor ? c.font.color : c.textColor;
  if (c.transparent) {  // text and icon only: the panel beneath shows its colour
    QRect inner = r.adjusted(2, 0, -2, 0);
    if (!c.icon.empty()) {
      QIcon icon = win_.backend().pictures().icon(c.icon);
      if (!icon.isNull()) {
        icon.paint(&p, QRect(inner.x(), inner.y() + (inner.height() - side) / 2, side, side));
        // Text starts 2 pixels after the icon. If the icon is missing, the text keeps the left
        // edge.
        inner.setLeft(inner.left() + side + 2);
      }
    }
    const QString& text = textOf(c);
    if (text.isEmpty()) return;
    p.setFont(win_.fontOf(c));
    p.setPen(w.active(c) ? qcolor(fg, palette(), QPalette::ButtonText)
                         : palette().color(QPalette::Disabled, QPalette::ButtonText));
    // A single line that is too long would run on over the neighbouring controls without this
    // clip.
    p.save();
    p.setClipRect(r);
    p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    p.restore();
    return;
  }
  QStyleOptionButton opt;
  // initFrom() copies the canvas's own state and palette. The state is cleared further down and
  // built again from the control, or each button would look focused whenever the canvas is.
  opt.initFrom(this);
  opt.rect = r;
  opt.text = textOf(c);
  opt.icon = win_.backend().pictures().icon(c.icon);
  // A control without text whose picture is missing shows its tip instead of nothing; a choice
  // without text nor picture (the card's information tab) shows the information sign.
  if (opt.text.isEmpty() && opt.icon.isNull() && !c.tooltip.empty()) {
    if (!c.icon.empty()) opt.text = QString::fromStdString(c.tooltip);
    else if (c.kind == Kind::Radio) opt.icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
  }
  opt.iconSize = QSize(side, side);
  QFont f = win_.fontOf(c);
  // Styles measure the caption with the option's metrics and draw it with the painter's font, so
  // both have to come from the same font.
  opt.fontMetrics = QFontMetrics(f);
  p.setFont(f);
  opt.state = QStyle::State_None;
  if (w.active(c)) opt.state |= QStyle::State_Enabled;
  // The focus mark needs both: the model's focus on this control and the keyboard on the canvas.
  // While an editor or another window has the keyboard, no button shows it.
  if (w.focus() == c.number && hasFocus()) opt.state |= QStyle::State_HasFocus;
  bool on = c.value != 0;
  if (c.kind == Kind::Radio) {
    // A radio holds no state of its own. Its parent's value is the number of the chosen radio: a
    // parent with value 12 lights radio 12 and leaves 11 off. Without a parent it shows as off.
    const Control* o = w.find(c.parent);
    on = o && o->value == c.number;
  }
  if (c.kind != Kind::Button) opt.state |= on ? QStyle::State_On : QStyle::State_Off;
  if (pressed_ == c.number) opt.state |= QStyle::State_Sunken;
  else opt.state |= QStyle::State_Raised;
  if (c.isDefault) opt.features |= QStyleOptionButton::DefaultButton;
  if (c.background != kDefaultColor || fg != kDefaultColor)
    opt.palette = buttonPalette(opt.palette, c.background, fg);
  const bool enabled = w.active(c);
  // Styles often read the palette without naming a group, so the current group has to be the
  // disabled one for the faded colours to be used.
  if (!enabled) opt.palette.setCurrentColorGroup(QPalette::Disabled);
  // A radio or a box to tick shows its own colour behind it (faded while disabled).
  if ((c.kind == Kind::Radio || (c.kind == Kind::Check && c.icon.empty())) && c.background != kDefaultColor)
    p.fillRect(r, opt.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Button));
  if (c.kind == Kind::Check && c.icon.empty()) style()->drawControl(QStyle::CE_CheckBox, &opt, &p, this);
  else if (c.kind == Kind::Radio) style()->drawControl(QStyle::CE_RadioButton, &opt, &p, this);
  else {
    // A check with an icon is drawn as a push button that stays down while it is on; one without
    // an icon took the check box branch above.
    if (c.kind == Kind::Check && on) opt.state = (opt.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
  }
}

void Canvas::paintSheet(QPainter& p, Window&, const Control& c, const QRect& r) {
  // The headers are the sheet's tab bar; the canvas draws the page's frame below them.
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  // A sheet without headers has a header height of 0, so its frame takes the whole rectangle.
  frame.rect = r.adjusted(0, win_.headerHeight(c), 0, 0);
  style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
}

void Canvas::mousePressEvent(QMouseEvent* e) {
  Window* w = win_.model();
  if (!w) return;
  QPoint u = win_.toUnits(e->position().toPoint());
  // Only the left button makes a control look pressed, though a right press is still sent to the
  // model. A press outside the controls leaves pressed_ as it was, and repaintControl() ignores 0.
  if (Control* c = w->hitTest(u.x(), u.y()); c && e->button() == Qt::LeftButton) pressed_ = c->number;
  win_.repaintControl(pressed_);
  // Takes the keyboard from an editor that had it. The next sync() hands it back if the model's
  // focus is on a control with a usable widget.
  setFocus(Qt::MouseFocusReason);
  w->input().press(u.x(), u.y(), button(e));
  // Comes after the model has dealt with the press, as it reads the changes that press caused and
  // may end the window's wait.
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
  // The repaint is asked for while pressed_ still names the control. update() merely queues it, so
  // by the time the control is painted pressed_ is 0 and it stands raised again.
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
  // The base class ignores the event, so a key without a code can still reach the parent widget.
  if (!w || !code) return QWidget::keyPressEvent(e);
  w->input().key(code);
  win_.notify();
}

bool Canvas::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    auto* he = static_cast<QHelpEvent*>(e);
    Window* w = win_.model();
    QPoint u = win_.toUnits(he->pos());
    // Walked from the last control to the first: of two overlapping controls with tips, the one
    // painted on top answers. A control without a tip does not hide the tip of one beneath it.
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
    // The pointer left the canvas, so the model is told of a point outside it and does not go on
    // with the last position. While a button is held this is left out, because Qt keeps sending
    // moves to the pressed widget during a drag.
    if (Window* w = win_.model(); w && !w->input().buttonHeld()) {
      w->input().move(-1, -1);
      win_.notify();
    }
  }
  return QWidget::event(e);
}

// ------------------------------------------------------------------------------------ CellDelegate

// The cell editors of a list edited in place, made by its tree as the item delegate: a line edit
// or a combo box of the column's choices over the cell. What is typed or chosen goes to the
// model's row edit at once; the model saves the row.
// The colours a cell asks for while its row is selected (item data beside the text's).
constexpr int kSelectedTextRole = Qt::UserRole + 1;
constexpr int kSelectedBackgroundRole = Qt::UserRole + 2;

class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(QtWindow& win, int control, QObject* parent)
      : QStyledItemDelegate(parent), win_(win), n_(control) {}

  // A selected cell in its own selected colours where it has them (a received deposit's number,
  // an icon column whose text is not to be read), else the desktop's.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!(option.state & QStyle::State_Selected)) return QStyledItemDelegate::paint(p, option, index);
    QStyleOptionViewItem opt(option);
    // Both colours are optional: syncEditor stores these roles only for cells that set them, and
    // an invalid value leaves the desktop's highlight.
    const QVariant text = index.data(kSelectedTextRole), back = index.data(kSelectedBackgroundRole);
    if (back.isValid()) opt.palette.setColor(QPalette::Highlight, back.value<QColor>());
    if (text.isValid()) opt.palette.setColor(QPalette::HighlightedText, text.value<QColor>());
    QStyledItemDelegate::paint(p, opt, index);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    Window* m = win_.model();
    const Control* c = m ? m->find(n_) : nullptr;
    // The view gets an editor only while the model says a row is being edited. A null return
    // leaves the cell as plain text, which is also what a column that is neither an entry nor a
    // drop list gets.
    if (!c || !c->list || !c->list->editing()) return nullptr;
    const ListData& d = *c->list;
    const int col = index.column();
    // The column is checked against both lists, because the row edit's texts may be fewer than the
    // columns.
    if (col < 0 || col >= static_cast<int>(d.columns.size()) || col >= static_cast<int>(d.edit.texts.size()))
      return nullptr;
    const Column& column = d.columns[static_cast<size_t>(col)];
    const QString text = qstr(d.edit.texts[static_cast<size_t>(col)]);
    QWidget* e = nullptr;
    // The handlers below capture the window and the numbers rather than the list data, which may
    // be rebuilt while the editor is open. They ask for the model at each call, since detach() may
    // have cleared it.
    QtWindow& win = win_;
    const int n = n_;
    if (column.edit == CellKind::Entry) {
      auto* line = new QLineEdit(parent);
      line->setText(text);
      // textEdited is sent for typing and not for setText(), so giving the editor its first text
      // does not come back as an edit.
      QObject::connect(line, &QLineEdit::textEdited, line, [&win, n, col](const QString& t) {
        if (!win.syncing_ && win.model()) win.model()->input().editCell(n, col, t.toStdString());
      });
      e = line;
    } else if (column.edit == CellKind::Drop) {
      auto* box = new QComboBox(parent);
      std::vector<std::string> choices = column.choices;
      for (const auto& choice : choices) box->addItem(qstr(choice));
      // A text that is not among the choices gives index -1 and an empty box. The signal is
      // connected afterwards, so this first selection is not reported as a choice.
      box->setCurrentIndex(box->findText(text));
      QObject::connect(box, &QComboBox::currentIndexChanged, box, [&win, n, col, choices](int i) {
        if (win.syncing_ || !win.model() || i < 0 || i >= static_cast<int>(choices.size())) return;
        win.model()->input().editCell(n, col, choices[static_cast<size_t>(i)]);
      });
      e = box;
    } else {
      return nullptr;
    }
    e->setProperty("hotelControl", n_);
    // The number is that of the list, not of the cell. This second property is what lets
    // eventFilter() tell a cell editor from the list itself.
    e->setProperty("hotelCell", true);
    // The view installs the delegate's filter later and Qt runs the latest one first; as that one
    // returns false, events go on to the window's filter.
    e->installEventFilter(&win_);
    return e;
  }
  // The model holds the edit: the editor is given its text when made and keeps nothing back.
  void setEditorData(QWidget*, const QModelIndex&) const override {}
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

 protected:
  // The keys and the loss of focus of an editor are the model's to act on (through the
  // window's filter), not the view's own commit-and-close.
  bool eventFilter(QObject*, QEvent*) override { return false; }

 private:
  QtWindow& win_;
  int n_;
};

// ---------------------------------------------------------------------------------------- QtWindow

QtWindow::QtWindow(QtBackend& backend, Window& model) : QWidget(nullptr), backend_(backend), model_(&model) {
  // Closing must not delete the widget: the backend holds a pointer to it and deletes it in
  // closeWindow() or in its destructor.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // Input goes to the newest window alone while the windows behind stay visible, which is how a
  // modal call looks to the user.
  setWindowModality(Qt::ApplicationModal);
  canvas_ = new Canvas(*this);
  timer_.setParent(this);
  QObject::connect(&timer_, &QTimer::timeout, this, [this] {
    // A window with another one open above it gets no timer events; its timer keeps running and is
    // heard again once it is on top.
    if (!model_ || backend_.top() != this) return;
    model_->post(EventKind::Timer);
    notify();
  });
}

QtWindow::~QtWindow() = default;

// Rounds the edges and derives the size from them, so that neighbours meet. At scale 1.5, a
// control at 1 with width 1 covers pixels 2 to 3 and the next one, at 2, runs from 3 to 5: the
// widths differ, but there is neither a gap nor an overlap.
QRect QtWindow::toPixels(const Rect& r) const {
  double sx = backend_.scaleX(), sy = backend_.scaleY();
  int x0 = static_cast<int>(std::lround(r.x * sx)), y0 = static_cast<int>(std::lround(r.y * sy));
  int x1 = static_cast<int>(std::lround((r.x + r.w) * sx)),
      y1 = static_cast<int>(std::lround((r.y + r.h) * sy));
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

QPoint QtWindow::toUnits(QPoint px) const {
  // Rounded down, so a pixel belongs to the unit it lies in: at scale 1.5 pixel 4 is unit 2. Pixel
  // -1 gives -1 rather than 0, and so stays outside the window.
  return QPoint(static_cast<int>(std::floor(px.x() / backend_.scaleX())),
                static_cast<int>(std::floor(px.y() / backend_.scaleY())));
}

QFont QtWindow::fontOf(const Control& c) const {
  // What a control's font leaves empty or zero is taken from the window's font, and a size set in
  // neither becomes 8. Italic is inherited only together with the face: a control that names its
  // own face is upright unless it says otherwise.
  const Font& wf = model_ ? model_->font : c.font;
  const std::string& face = c.font.face.empty() ? wf.face : c.font.face;
  int size = c.font.size ? c.font.size : (wf.size ? wf.size : 8);
  int weight = c.font.weight ? c.font.weight : wf.weight;
  bool italic = c.font.italic || (c.font.face.empty() && wf.italic);
  // Weights count as bold from 600 up, and the key holds that result, so 400 and 500 share one
  // cached font.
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
  auto it = editors_.find(sheet.number);
  if (it == editors_.end()) return {};
  // items holds the tab numbers in the order of the bar, so the index found there is the bar's
  // index. tabRect() is relative to the bar, and adding the bar's position gives canvas
  // coordinates.
  auto* bar = static_cast<QTabBar*>(it->second.widget);
  const auto& tabs = it->second.items;
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i] == tab.number) return bar->tabRect(static_cast<int>(i)).translated(bar->pos());
  return {};
}

int QtWindow::headerHeight(const Control& sheet) const {
  if (sheet.headerless) return 0;
  auto it = editors_.find(sheet.number);
  // The bar's real height is used once it is visible. Before that, the sheet's font height plus 8
  // pixels stands in as an estimate.
  if (it != editors_.end() && it->second.widget->isVisible()) return it->second.widget->height();
  return QFontMetrics(fontOf(sheet)).height() + 8;
}

std::pair<QWidget*, QPoint> QtWindow::locate(int control) const {
  const Control* c = model_ ? model_->find(control) : nullptr;
  if (!c) return {canvas_, {}};
  if (QWidget* e = editor(control)) return {e, e->rect().center()};
  // A tab has no widget of its own: it is looked up by its place in the parent sheet's bar, and
  // the point returned is relative to that bar. A tab the bar does not show falls back to its
  // rectangle on the canvas.
  if (c->kind == Kind::Tab) {
    auto it = editors_.find(c->parent);
    if (it != editors_.end()) {
      auto* bar = static_cast<QTabBar*>(it->second.widget);
      const auto& tabs = it->second.items;
      for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] == control) return {bar, bar->tabRect(static_cast<int>(i)).center()};
    }
  }
  if (c->kind == Kind::ToolButton) {
    auto it = editors_.find(c->parent);
    if (it != editors_.end()) {
      // A toolbar's actions carry the control number as their data, set in syncToolbar(), and the
      // bar makes the button widget that receives the click.
      auto* bar = static_cast<QToolBar*>(it->second.widget);
      for (QAction* a : bar->actions())
        if (a->data().toInt() == control)
          if (QWidget* b = bar->widgetForAction(a)) return {b, b->rect().center()};
    }
  }
  return {canvas_, toPixels(c->rect).center()};
}

QWidget* QtWindow::canvasWidget() const { return canvas_; }

QWidget* QtWindow::editor(int control) const {
  auto it = editors_.find(control);
  return it == editors_.end() ? nullptr : it->second.widget;
}

void QtWindow::placeWindow() {
  QRect client = toPixels(Rect{0, 0, model_->rect.w, model_->rect.h});
  // A resizable window merely starts at this size; fixing the size of the others also keeps the
  // user from dragging their borders.
  if (model_->resizable) resize(client.size());
  else setFixedSize(client.size());
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
  // The window with its frame stays inside the available area.
  const QSize frame = backend_.frameExtra();
  const int outerW = client.width() + frame.width(), outerH = client.height() + frame.height();
  if (model_->centred) {
    // With 1920 pixels available and an outer width of 802, the window starts 559 from the left.
    // One wider than the area would give a negative offset and is put at 0, so that its title
    // stays in reach.
    move(avail.x() + std::max(0, (avail.width() - outerW) / 2),
         avail.y() + std::max(0, (avail.height() - outerH) / 2));
  } else {
    QRect at = toPixels(Rect{model_->rect.x, model_->rect.y, 0, 0});
    // The inner max() keeps the upper limit from falling below 0, which std::clamp requires. At
    // 1920 available and 802 outer, a stored x of 1500 becomes 1118; a window too large for the
    // area goes to 0.
    move(avail.x() + std::clamp(at.x(), 0, std::max(0, avail.width() - outerW)),
         avail.y() + std::clamp(at.y(), 0, std::max(0, avail.height() - outerH)));
  }
  if (model_->maximized) setWindowState(Qt::WindowMaximized);
}

void QtWindow::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // Moves made by sync() itself are not written back: rounding to pixels and back to units could
  // shift the model's position a little each time.
  if (!model_ || syncing_ || !placed_) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  QPoint origin = screen ? screen->availableGeometry().topLeft() : QPoint();
  // pos() includes the frame and is taken relative to the available area, the same origin
  // placeWindow() adds, so a stored position leads back to the same place.
  QPoint u = toUnits(pos() - origin);
  model_->rect.x = u.x();
  model_->rect.y = u.y();
  // From now on the stored position counts, and opening the window again from the same model does
  // not centre it over the user's choice.
  model_->centred = false;
}

void QtWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The canvas follows the window even when the size is not passed to the model, as during
  // placement; a smaller canvas would leave a bare strip.
  canvas_->setGeometry(0, 0, width(), height());
  if (!model_ || syncing_ || !placed_ || !model_->resizable) return;
  QPoint u = toUnits(QPoint(width(), height()));
  model_->rect.w = u.x();
  model_->rect.h = u.y();
  model_->maximized = windowState() & Qt::WindowMaximized;
}

void QtWindow::closeEvent(QCloseEvent* e) {
  // Once detached, the window may close. Until then the click on the close box is refused and
  // handed to the model as input, and the program closes the window through the backend if it
  // agrees.
  if (!model_) return e->accept();
  e->ignore();
  model_->input().closeBox();
  notify();
}

// To be called after input has been given to the model. Quitting the loop makes waitInput() return
// to the program, which then handles what is pending; with no loop waiting, the input stays
// pending for the next waitInput(), which returns at once.
void QtWindow::notify() {
  if (!model_) return;
  repaintChanges();
  if (model_->pending() && waiting) waiting->quit();
}

void QtWindow::detach() {
  timer_.stop();
  model_ = nullptr;
  // The filters on cell editors and on the line edits of combos are not removed here;
  // eventFilter() finds no model for them and lets their events pass.
  for (auto& [n, e] : editors_) e.widget->removeEventFilter(this);
}

QWidget* QtWindow::makeEditor(const Control& c) {
  const int n = c.number;
  QWidget* w = nullptr;
  switch (c.kind) {
    case Kind::Entry: {
      auto* e = new QLineEdit(canvas_);
      // There is no notify() after typing. Should the model have something pending because of it,
      // the 15 ms check in waitInput() ends the wait.
      QObject::connect(e, &QLineEdit::textEdited, e, [this, n](const QString& t) {
        if (!syncing_ && model_) model_->input().type(n, t.toStdString());
      });
      w = e;
      break;
    }
    case Kind::Spin: {
      auto* s = new QSpinBox(canvas_);
      // valueChanged is also sent when syncEditor sets the range or the value, so syncing_ is what
      // separates the user's steps from the model's.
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
      l->setEditTriggers(QAbstractItemView::NoEditTriggers);  // the model starts and ends the edits
      l->setItemDelegate(new CellDelegate(*this, n, l));
      QObject::connect(l, &QTreeWidget::currentItemChanged, l, [this, n, l](QTreeWidgetItem* cur) {
        // Clearing the list reports a null current item, which is not a choice of the user's.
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
      auto* b = new DropBox(canvas_, [this, n] {
        if (syncing_ || !model_) return;
        model_->input().dropDown(n);
        notify();
      });
      // activated is sent for a choice by the user, even of the row already shown, and not for
      // setCurrentIndex().
      QObject::connect(b, &QComboBox::activated, b, [this, n](int i) {
        if (syncing_ || !model_) return;
        model_->input().choose(n, i);
        notify();
      });
      if (c.combo) {  // a drop combo: its line edit types into the model as an entry does
        b->setEditable(true);
        b->setInsertPolicy(QComboBox::NoInsert);
        QLineEdit* line = b->lineEdit();
        QObject::connect(line, &QLineEdit::textEdited, line, [this, n](const QString& t) {
          if (!syncing_ && model_) model_->input().type(n, t.toStdString());
        });
        // Keys and focus of an editable box go to its inner line edit, so that one carries the
        // control's number and the filter as well.
        line->setProperty("hotelControl", n);
        line->installEventFilter(this);
      }
      w = b;
      break;
    }
    case Kind::Sheet: {
      auto* t = new QTabBar(canvas_);
      // A click on a tab leaves the keyboard where it is; the model moves the focus if it wants
      // to. For that reason the bar returns early below, without the key and focus filter.
      t->setFocusPolicy(Qt::NoFocus);
      t->setDrawBase(false);
      t->setExpanding(false);
      QObject::connect(t, &QTabBar::currentChanged, t, [this, n](int i) {
        if (syncing_ || !model_) return;
        auto it = editors_.find(n);
        // The bar reports a position, and items turns it into the control number of the tab that
        // the model activates. The range is checked because Qt reports -1 when the last tab is
        // removed.
        if (it == editors_.end() || i < 0 || i >= static_cast<int>(it->second.items.size())) return;
        model_->input().activate(it->second.items[static_cast<size_t>(i)], key::MouseLeft);
        notify();
      });
      t->setProperty("hotelControl", n);
      return t;
    }
    case Kind::Toolbar: {
      auto* t = new QToolBar(canvas_);
      t->setFocusPolicy(Qt::NoFocus);
      t->setToolButtonStyle(Qt::ToolButtonIconOnly);
      t->setMovable(false);
      t->setProperty("hotelControl", n);
      return t;
    }
    default: return nullptr;
  }
  // eventFilter() reads this property to learn which control an event belongs to, and ignores
  // objects without it.
  w->setProperty("hotelControl", n);
  w->installEventFilter(this);
  return w;
}

bool QtWindow::eventFilter(QObject* o, QEvent* e) {
  // Returning false lets the widget have the event; true means that the model took it and the
  // widget must not see it.
  if (!model_) return false;
  QVariant prop = o->property("hotelControl");
  if (!prop.isValid()) return false;
  int n = prop.toInt();
  if (e->type() == QEvent::FocusIn) {
    // A field entered by Tab, by a click or by the program has its text selected, so that what
    // is typed replaces it (after the press: a click would otherwise place the caret).
    if (auto* line = qobject_cast<QLineEdit*>(o))
      QTimer::singleShot(0, line, &QLineEdit::selectAll);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(o))
      QTimer::singleShot(0, spin, &QAbstractSpinBox::selectAll);
    // Focus given by sync() came from the model and is not reported back. The selection of the
    // text above still takes place in that case.
    if (syncing_) return false;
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
  if (o->property("hotelCell").toBool()) {  // a cell editor: the keys that save, abandon and move
    // Up and Down go to the model from a line edit, but a combo box keeps them to step through its
    // choices. Keys other than these, Enter, Esc and Tab are typed into the cell.
    bool move = (code == key::Up || code == key::Down) && !qobject_cast<QComboBox*>(o);
    if (!move && code != key::Enter && code != key::Esc && (code & ~key::Shift) != key::Tab) return false;
    model_->input().key(code);
    notify();
    return true;
  }
  // Keys the model has a use for across the whole window go before the widget's own editing.
  bool take = model_->alerts(code) || model_->mnemonic(code) != 0;
  if (kind == Kind::List && c->list && c->list->editing()) take = true;  // the row edit takes every key
  // Shift is masked out so that Shift+Tab is taken along with Tab. Ctrl+Tab keeps its Ctrl bit,
  // does not match, and is left to the widget unless the model claimed it above.
  int bare = code & ~(key::Shift);
  if (bare == key::Tab || code == key::Esc) take = true;
  // A text box keeps Enter to start a new line.
  if (code == key::Enter && kind != Kind::TextBox) take = true;
  // A list keeps the plain movement keys: the tree moves its current row, and currentItemChanged
  // tells the model. The other keys, letters among them, go to the model in place of Qt's search
  // by typing.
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
  if (c.kind == Kind::Sheet) return syncSheet(ed, c);
  if (c.kind == Kind::Toolbar) return syncToolbar(ed, c);
  QWidget* w = ed.widget;
  w->setGeometry(toPixels(c.rect));
  w->setVisible(model_->shown(c));
  w->setEnabled(model_->active(c));
  w->setFont(fontOf(c));
  if (!c.tooltip.empty()) w->setToolTip(tipText(c.tooltip));
  QPalette pal = w->palette();
  // Colours are resolved against the application's palette and not the widget's, which still holds
  // those of the last pass; a control set back to the default colour would otherwise keep its old
  // one.
  pal.setColor(QPalette::Base, qcolor(c.background, QApplication::palette(), QPalette::Base));
  Color fg = c.font.color != kDefaultColor ? c.font.color : c.textColor;
  pal.setColor(QPalette::Text, qcolor(fg, QApplication::palette(), QPalette::Text));
  if (c.kind == Kind::DropList) {
    // A drop box that cannot be typed into is painted with the button colours.
    pal.setColor(QPalette::Button, qcolor(c.background, QApplication::palette(), QPalette::Button));
    pal.setColor(QPalette::ButtonText, qcolor(fg, QApplication::palette(), QPalette::ButtonText));
  }
  w->setPalette(pal);
  switch (c.kind) {
    case Kind::Entry: {
      auto* e = static_cast<QLineEdit*>(w);
      e->setEchoMode(c.password ? QLineEdit::Password : QLineEdit::Normal);
      e->setReadOnly(c.readOnly);
      // The length is limited for text pictures with a known width; the others leave the entry at
      // Qt's own limit.
      if (c.picture.kind() == Picture::Kind::Text && c.picture.width() > 0)
        e->setMaxLength(c.picture.width());
      e->setAlignment(c.picture.rightAligned() ? Qt::AlignRight : Qt::AlignLeft);
      // Text the user is typing is marked edited and is not overwritten. The comparison matters as
      // well: setText() moves the caret to the end even when the text is the same.
      if (!c.edited && e->text() != qstr(c.text)) e->setText(qstr(c.text));
      break;
    }
    case Kind::Spin: {
      auto* s = static_cast<QSpinBox*>(w);
      // The range has to come before the value, since setValue() clamps to the range in force:
      // going from 0..10 to 0..100 with value 50 the other way round would show 10.
      s->setRange(c.minValue, c.maxValue);
      s->setSingleStep(c.step);
      s->setReadOnly(c.readOnly);
      if (s->value() != c.value) s->setValue(c.value);
      break;
    }
    case Kind::TextBox: {
      auto* t = static_cast<QPlainTextEdit*>(w);
      t->setReadOnly(c.readOnly);
      // setPlainText() also discards the caret position and the undo history, so it is called only
      // when the text differs.
      if (!c.edited && t->toPlainText() != qstr(c.text)) t->setPlainText(qstr(c.text));
      break;
    }
    case Kind::List: {
      auto* l = static_cast<QTreeWidget*>(w);
      if (!c.list) break;
      const ListData& d = *c.list;
      // The rows are built again only when the model's revision has moved on. Otherwise the items
      // stay, and with them the scroll position and an open cell editor.
      if (ed.listRevision != d.revision) {
        ed.listRevision = d.revision;
        l->clear();
        QStringList headings;
        bool anyHeading = false;
        for (const auto& col : d.columns) {
          headings << qstr(col.heading);
          anyHeading = anyHeading || !col.heading.empty();
        }
        // The tree is kept at one column or more, even for a list that declares none.
        l->setColumnCount(std::max<int>(1, static_cast<int>(d.columns.size())));
        l->setHeaderLabels(headings);
        l->setHeaderHidden(!anyHeading);
        for (size_t i = 0; i < d.columns.size(); ++i)
          l->setColumnWidth(static_cast<int>(i), toPixels(Rect{0, 0, d.columns[i].width, 0}).width());
        QList<QTreeWidgetItem*> items;
        for (size_t r = 0; r < d.rows.size(); ++r) {
          const Row& row = d.rows[r];
          auto* it = new QTreeWidgetItem;
          for (size_t k = 0; k < row.cells.size(); ++k) {
            const Cell& cell = row.cells[k];
            int col = static_cast<int>(k);
            it->setText(col, qstr(cell.text));
            if (k < d.columns.size() && d.columns[k].right)
              it->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
            if (k < d.columns.size() && d.columns[k].centred) it->setTextAlignment(col, Qt::AlignCenter);
            // Cell icons count from 1 into the list's icons: 3 means icons[2], and 0 or a number
            // past the end shows none.
            if (cell.icon > 0 && cell.icon <= static_cast<int>(d.icons.size()))
              it->setIcon(col, backend_.pictures().icon(d.icons[static_cast<size_t>(cell.icon - 1)]));
            if (cell.textColor != kDefaultColor)
              it->setForeground(col, qcolor(cell.textColor, pal, QPalette::Text));
            if (cell.background != kDefaultColor)
              it->setBackground(col, qcolor(cell.background, pal, QPalette::Base));
            if (cell.selectedText != kDefaultColor)
              it->setData(col, kSelectedTextRole, qcolor(cell.selectedText, pal, QPalette::HighlightedText));
            if (cell.selectedBackground != kDefaultColor)
              it->setData(col, kSelectedBackgroundRole, qcolor(cell.selectedBackground, pal, QPalette::Highlight));
            // Placed after the cell's own colour, so that a read-only cell in the edited row is
            // greyed even if it asked for another.
            if (static_cast<int>(r) == d.edit.row && k < d.columns.size() &&
                d.columns[k].edit == CellKind::ReadOnly)
              it->setForeground(col, pal.color(QPalette::Disabled, QPalette::Text));  // not typed into
          }
          items << it;
        }
        l->addTopLevelItems(items);
        ed.editRow = ed.editColumn = -1;  // the editors went with the old items
      }
      // A negative or outdated selection gives a null item, which clears the current row. This has
      // to follow the rebuild, as the old items are gone.
      QTreeWidgetItem* want = d.selected >= 0 ? l->topLevelItem(d.selected) : nullptr;
      if (l->currentItem() != want) l->setCurrentItem(want);
      // Last, because it needs the new items, and because the rebuild has reset the record of the
      // open editor.
      syncCellEdit(ed, c);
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
      // A selection of -1 shows no row. The typed text of a combo is put in afterwards, since
      // changing the index replaces what the line edit shows.
      if (b->currentIndex() != d.selected) b->setCurrentIndex(d.selected);
      if (c.combo && !c.edited && b->currentText() != qstr(c.text)) b->setEditText(qstr(c.text));
      break;
    }
    default: break;
  }
}

void QtWindow::syncCellEdit(Editor& ed, const Control& c) {
  auto* l = static_cast<QTreeWidget*>(ed.widget);
  const ListData& d = *c.list;
  // -1 for both stands for no edit, which makes starting, moving and ending an edit one comparison
  // with the cell that is open now.
  int row = d.editing() ? d.edit.row : -1, col = d.editing() ? d.edit.column : -1;
  // The same cell keeps its editor, and with it the caret and what has been typed.
  if (row == ed.editRow && col == ed.editColumn) return;
  if (ed.editRow >= 0)
    if (QTreeWidgetItem* it = l->topLevelItem(ed.editRow)) l->closePersistentEditor(it, ed.editColumn);
  ed.editRow = row;
  ed.editColumn = col;
  if (row < 0) return;
  if (QTreeWidgetItem* it = l->topLevelItem(row)) {
    // The row is scrolled into view before the editor opens over it. openPersistentEditor() then
    // calls the delegate's createEditor(), which takes the text from the model's row edit.
    l->scrollToItem(it);
    l->openPersistentEditor(it, col);
  }
}

void QtWindow::syncSheet(Editor& ed, const Control& c) {
  auto* bar = static_cast<QTabBar*>(ed.widget);
  // Tabs belong to a sheet by their parent number and are taken in the order of controls(); hidden
  // ones have no place in the bar, so a position in it is not a position among all tabs.
  std::vector<int> tabs;
  for (const Control& t : model_->controls())
    if (t.kind == Kind::Tab && t.parent == c.number && !t.hidden) tabs.push_back(t.number);
  // The bar is filled again if the tabs, their number or a caption changed. Leaving it alone
  // otherwise avoids flicker and needless changes of the current tab.
  bool same = tabs == ed.items && bar->count() == static_cast<int>(tabs.size());
  for (size_t i = 0; same && i < tabs.size(); ++i)
    same = bar->tabText(static_cast<int>(i)) == qstr(model_->at(tabs[i]).text);
  if (!same) {
    while (bar->count()) bar->removeTab(0);
    for (int t : tabs) bar->addTab(qstr(model_->at(t).text));
    ed.items = tabs;
  }
  for (size_t i = 0; i < tabs.size(); ++i) {
    const Control* t = model_->find(tabs[i]);
    bar->setTabEnabled(static_cast<int>(i), t && model_->active(*t));
    // A sheet's value is the number of its open tab, not an index: with tabs 21, 22, 23 and value
    // 22 the bar goes to index 1.
    if (tabs[i] == c.value && bar->currentIndex() != static_cast<int>(i))
      bar->setCurrentIndex(static_cast<int>(i));
  }
  bar->setFont(fontOf(c));
  QRect r = toPixels(c.rect);
  // Asked for after the font is set, since the hint depends on it. The bar takes its natural
  // height, which headerHeight() hands to the canvas as the top of the page frame, and is not
  // wider than the sheet.
  QSize hint = bar->sizeHint();
  bar->setGeometry(r.x(), r.y(), std::min(r.width(), hint.width()), hint.height());
  bar->setVisible(!c.headerless && model_->shown(c));
  bar->setEnabled(model_->active(c));
}

void QtWindow::syncToolbar(Editor& ed, const Control& c) {
  auto* bar = static_cast<QToolBar*>(ed.widget);
  std::vector<int> buttons;
  for (const Control& b : model_->controls())
    if (b.kind == Kind::ToolButton && b.parent == c.number && !b.hidden) buttons.push_back(b.number);
  // Actions are made again only when the list of visible buttons changes; whether a button can be
  // used is brought up to date on each pass below.
  if (buttons != ed.items) {
    bar->clear();
    for (int b : buttons) {
      const Control& tool = model_->at(b);
      QAction* a = bar->addAction(backend_.pictures().icon(tool.icon), qstr(tool.tooltip));
      a->setToolTip(tipText(tool.tooltip));
      // locate() and the enabling loop below find the control again through this number.
      a->setData(b);
      QObject::connect(a, &QAction::triggered, bar, [this, b] {
        if (syncing_ || !model_) return;
        model_->input().activate(b, key::MouseLeft);
        notify();
      });
    }
    ed.items = buttons;
  }
  for (QAction* a : bar->actions())
    if (const Control* b = model_->find(a->data().toInt())) a->setEnabled(model_->active(*b));
  QRect r = toPixels(c.rect);
  // 3 pixels are left above and below the icon, which is at least 8 pixels: a bar 26 high gets
  // icons of 20.
  int side = std::max(8, r.height() - 6);
  bar->setIconSize(QSize(side, side));
  bar->setGeometry(r);
  bar->setVisible(model_->shown(c));
}

void QtWindow::sync() {
  if (!model_) return;
  syncing_ = true;
  // Done on the first pass only, so that later ones do not undo a move or a resize by the user.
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
    // A control that is gone, or whose number now belongs to another kind, loses its widget. This
    // runs before the loop below, which then makes the right one; syncEditor casts by kind and
    // relies on the two agreeing.
    if (!c || c->kind != it->second.kind) {
      delete it->second.widget;
      it = editors_.erase(it);
    } else {
      ++it;
    }
  }
  for (const Control& c : model_->controls()) {
    if (!hasWidget(c.kind)) continue;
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
    if (auto* tree = qobject_cast<QTreeWidget*>(f)) {  // a row edited in place: its cell editor
      auto it = editors_.find(model_->focus());
      // The lookup cannot fail here, as f itself was found under the same number. The tree keeps
      // the focus if the cell has no editor.
      if (it->second.editRow >= 0)
        if (QWidget* cell =
                tree->indexWidget(tree->model()->index(it->second.editRow, it->second.editColumn)))
          f = cell;
    }
    // A hidden or disabled widget cannot take the keyboard. The canvas gets it then, as it does
    // for controls it paints, and passes the keys to the model.
    QWidget* want = f && f->isVisible() && f->isEnabled() ? f : canvas_;
    // Focusing again a widget that has the focus is avoided, and a change of focus selects the
    // field's text, so this runs only when the target really differs.
    if (QApplication::focusWidget() != want) want->setFocus(Qt::OtherFocusReason);
  }
  // The model counts in steps of 10 ms, so 100 means one second. A running timer with the same
  // period is left alone: starting it again on each sync() would keep putting off its next event.
  int period = model_->timer * 10;
  if (period > 0 && (!timer_.isActive() || timer_.interval() != period)) timer_.start(period);
  if (period <= 0) timer_.stop();
  repaintChanges();
  // Cleared at the very end, so that signals raised by the focus change and by the repaint request
  // are still ignored.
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
  // Works on a copy of what take() returned, so the region stored here and the update asked for
  // below describe the same changes.
  lastRepaint_ = regionOf(c);
  if (c.whole) canvas_->update();  // also before the canvas has its size
  else if (!c.empty()) canvas_->update(lastRepaint_);
}

void QtWindow::repaintControl(int control) {
  if (!model_ || !control) return;
  // For looks that belong to the canvas alone, such as a pressed button: the model does not hold
  // them, so repaintChanges() would not cover them. A control that is gone is passed over.
  if (const Control* c = model_->find(control)) canvas_->update(toPixels(c->rect).adjusted(-1, -1, 1, 1));
}

}  // namespace platform::ui::qt
