#pragma once
// The Qt side of the planning benchmark: the Qt backend offscreen, the window painted into an
// image as a repaint paints it, and the floor: the same boxes, texts and icons painted straight
// into an image with QPainter.

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <vector>

#include "planning/planning_pictures.h"
#include "platform/ui/qt/qt_backend.h"
#include "platform/ui/qt/qt_window.h"
#include "platform/ui/window.h"

namespace planning {

struct PaintItem {
  QRect r;
  bool filled = false;
  QColor fill;
  bool framed = false;  // buttons: a frame around the box
  QString text;
  QFont font;
  QColor pen;
  QPixmap icon;
};

class QtBench {
 public:
  static void start(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);  // left for the end of the process
    (void)app;
  }

  QtBench() {
    const char* dir = "/tmp/planning-bench-pictures";
    installPlanningPictures(dir);
    backend_.pictures().addFolder(dir);
  }

  platform::ui::qt::QtBackend& backend() { return backend_; }

  void show(platform::ui::Window& w) {
    if (auto* q = backend_.top()) q->sync();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    QWidget* widget = backend_.widget(w);
    image_ = QImage(widget ? widget->size() : QSize(1280, 964), QImage::Format_RGB32);
  }

  // What the window's repaint does after a redraw: the widgets brought in line with the model
  // and the whole window painted.
  void paint(platform::ui::Window& w) {
    if (auto* q = backend_.top()) q->sync();
    if (QWidget* widget = backend_.widget(w)) widget->render(&image_);
  }

  // The floor: the same boxes, texts and icons, straight into an image.
  void paintStraight(const std::vector<PaintItem>& items) {
    QPainter p(&image_);
    p.fillRect(image_.rect(), QColor(239, 239, 239));
    for (const PaintItem& it : items) {
      if (it.filled) p.fillRect(it.r, it.fill);
      if (it.framed) {
        p.setPen(Qt::gray);
        p.drawRect(it.r.adjusted(0, 0, -1, -1));
      }
      int x = it.r.x() + 2;
      if (!it.icon.isNull()) {
        const int side = std::min(it.r.height() - 4, 16);
        p.drawPixmap(QRect(x, it.r.y() + (it.r.height() - side) / 2, side, side), it.icon);
        x += side + 2;
      }
      if (!it.text.isEmpty()) {
        p.setFont(it.font);
        p.setPen(it.pen);
        p.save();
        p.setClipRect(it.r);
        p.drawText(QRect(x, it.r.y(), it.r.right() - x, it.r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   it.text);
        p.restore();
      }
    }
  }

  // The boxes, texts and icons of the window's shown controls, at the backend's scale.
  std::vector<PaintItem> paintList(platform::ui::Window& w) {
    using namespace platform::ui;
    std::vector<PaintItem> out;
    const double sx = backend_.scaleX(), sy = backend_.scaleY();
    for (const Control& c : w.controls()) {
      if (!w.shown(c)) continue;
      PaintItem it;
      const int x0 = static_cast<int>(std::lround(c.rect.x * sx)),
                y0 = static_cast<int>(std::lround(c.rect.y * sy));
      it.r = QRect(x0, y0, static_cast<int>(std::lround((c.rect.x + c.rect.w) * sx)) - x0,
                   static_cast<int>(std::lround((c.rect.y + c.rect.h) * sy)) - y0);
      const Color fill = c.fill != kDefaultColor ? c.fill : c.background;
      if (fill != kDefaultColor) {
        it.filled = true;
        it.fill = QColor(red(fill), green(fill), blue(fill));
      }
      it.framed = (c.kind == Kind::Button || c.kind == Kind::Check) && !c.transparent;
      it.text = QString::fromStdString(c.text);
      it.font = QFont(platform::ui::qt::fontFamily(c.font.face.empty() ? w.font.face : c.font.face));
      it.font.setPointSizeF(c.font.size ? c.font.size : 8);
      it.font.setBold(c.font.bold());
      it.font.setItalic(c.font.italic);
      it.pen = Qt::black;
      if (!c.icon.empty() && c.kind != Kind::Image) it.icon = backend_.pictures().pixmap(c.icon);
      if (c.kind == Kind::Image && !c.icon.empty()) it.icon = backend_.pictures().pixmap(c.icon);
      out.push_back(std::move(it));
    }
    return out;
  }

 private:
  platform::ui::qt::QtBackend backend_;
  QImage image_{1280, 964, QImage::Format_RGB32};
};

}  // namespace planning
