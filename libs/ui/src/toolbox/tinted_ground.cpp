// A widget's ground in a colour of the look, painted as the widget paints.

#include "veltrix/ui/toolbox/tinted_ground.hpp"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QWidget>
#include <cmath>
#include <utility>

namespace veltrix::ui {
namespace {

// An event filter owned by the widget fills its rectangle at each paint event, before the widget
// draws its own content on top. Colour, corner and margins come from the widget's current palette
// and font height. The object name lets tint_ground replace an earlier painter and lets
// ground_colour and ground_corner read the present one.
constexpr const char* kGroundPainter = "tintedGround";

class GroundPainter final : public QObject {
 public:
  GroundPainter(QWidget* widget, Ground ground) : QObject(widget), widget_(widget), ground_(std::move(ground)) {
    setObjectName(QString::fromLatin1(kGroundPainter));
    widget->installEventFilter(this);
    give_room();
    widget->update();
  }

  QColor colour() const {
    QColor colour = ground_.colour(widget_->palette());
    // Opacity multiplies the alpha the colour already has: 0.5 on an alpha of 0.8 gives 0.4.
    colour.setAlphaF(static_cast<float>(ground_.opacity * colour.alphaF()));
    return colour;
  }
  // The corner is a share of the font's height: 0.25 at 16 pixels gives a radius of 4.
  double corner() const { return ground_.corner * widget_->fontMetrics().height(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_) return false;
    if (event->type() == QEvent::Paint) {
      QPainter painter(widget_);
      painter.setRenderHint(QPainter::Antialiasing);
      const double radius = corner();
      if (radius <= 0) {
        painter.fillRect(widget_->rect(), colour());
      } else {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(widget_->rect()), radius, radius);
        painter.fillPath(shape, colour());
      }
    } else if (event->type() == QEvent::FontChange) {
      // The margins are whole pixels worked out from the former font, so they are set again.
      give_room();
    }
    // Returning false passes the event on; true would stop the widget's own painting.
    return false;
  }

 private:
  void give_room() {
    if (ground_.room.isNull()) return;
    const double line = widget_->fontMetrics().height();
    const auto part = [line](double lines) { return static_cast<int>(std::lround(lines * line)); };
    widget_->setContentsMargins(part(ground_.room.left()), part(ground_.room.top()), part(ground_.room.right()),
                                part(ground_.room.bottom()));
  }

  QWidget* widget_;
  Ground ground_;
};

const GroundPainter* painter_of(const QWidget* widget) {
  // The painter has no meta-object of its own: it is found by its name.
  if (!widget) return nullptr;
  return dynamic_cast<const GroundPainter*>(
      widget->findChild<QObject*>(QString::fromLatin1(kGroundPainter), Qt::FindDirectChildrenOnly));
}

}  // namespace

void tint_ground(QWidget* widget, Ground ground) {
  // Deleted at once, not later, so that two grounds never paint over each other and the name finds
  // the new one.
  for (QObject* before : widget->findChildren<QObject*>(QString::fromLatin1(kGroundPainter), Qt::FindDirectChildrenOnly))
    delete before;
  new GroundPainter(widget, std::move(ground));
}

std::optional<QColor> ground_colour(const QWidget* widget) {
  const GroundPainter* painter = painter_of(widget);
  if (!painter) return std::nullopt;
  return painter->colour();
}

// Zero means either no ground or a square one; ground_colour tells them apart.
double ground_corner(const QWidget* widget) {
  const GroundPainter* painter = painter_of(widget);
  return painter ? painter->corner() : 0.0;
}

}  // namespace veltrix::ui
