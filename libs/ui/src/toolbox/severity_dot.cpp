// SeverityDot and SeverityBadge: painted marks of a severity.

#include "veltrix/ui/toolbox/severity_dot.hpp"

#include <QtCore/QEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/script_environment.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

// The symbol shapes, in a 10 by 10 box: a disc with a tick, a triangle with
// an exclamation mark, an octagon with a cross, the inner marks cut out.
void draw_symbol(QPainter& painter, Severity severity, const QRectF& box, const QColor& colour) {
  // Fills the outline first, then strokes the inner mark over it in white. The painter's pen is
  // left changed, so the caller saves and restores around this.
  QPainterPath outline;
  const QPointF c = box.center();
  const double r = box.width() / 2;
  if (severity == Severity::Ok) {
    outline.addEllipse(c, r, r);
  } else if (severity == Severity::Warning) {
    outline.moveTo(c.x(), box.top());
    outline.lineTo(box.right(), box.bottom());
    outline.lineTo(box.left(), box.bottom());
    outline.closeSubpath();
  } else {
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
      // Starting an eighth of pi round puts the corners either side of each axis, so the octagon
      // lies flat at the top, bottom and sides.
      const double angle = M_PI / 8 + i * M_PI / 4;
      octagon << QPointF(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
    }
    outline.addPolygon(octagon);
    outline.closeSubpath();
  }
  painter.fillPath(outline, colour);
  QPen cut(Qt::white, box.width() / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(cut);
  // One tenth of the box, so the marks' offsets below are in the units of the 10 by 10 box and
  // grow with it.
  const double u = box.width() / 10;
  if (severity == Severity::Ok) {
    painter.drawPolyline(QPolygonF{QPointF(c.x() - 2.5 * u, c.y()), QPointF(c.x() - 0.7 * u, c.y() + 2 * u),
                                   QPointF(c.x() + 2.6 * u, c.y() - 2 * u)});
  } else if (severity == Severity::Warning) {
    painter.drawLine(QPointF(c.x(), c.y() - 1.5 * u), QPointF(c.x(), c.y() + 1.5 * u));
    // With a round cap, a single point is drawn as a disc as wide as the pen: the dot of the
    // exclamation mark.
    painter.drawPoint(QPointF(c.x(), c.y() + 3.3 * u));
  } else {
    painter.drawLine(QPointF(c.x() - 2 * u, c.y() - 2 * u), QPointF(c.x() + 2 * u, c.y() + 2 * u));
    painter.drawLine(QPointF(c.x() + 2 * u, c.y() - 2 * u), QPointF(c.x() - 2 * u, c.y() + 2 * u));
  }
}

QString badge_text(Severity severity) {
  switch (severity) {
    case Severity::Ok: return QStringLiteral("OK");
    case Severity::Warning: return QStringLiteral("WARNING");
    // Leaving the switch, not returning, lets the last line serve both an error and a value
    // outside the enum.
    case Severity::Error: break;
  }
  return QStringLiteral("ERROR");
}

}  // namespace

bool dots_without_colour() {
  // Read once and kept for the life of the process, so a script environment must be put in place
  // before the first dot is made or this is first asked.
  static const bool forced =
      asks_without_colour(script_variable("VELTRIX_AUTO_WITHOUT_COLOR").value_or(QString()).toUtf8());
  return forced;
}

// Only an exact "1" counts; "true", "01" or an empty value do not.
bool asks_without_colour(const QByteArray& value) { return value == "1"; }

const char* severity_symbol(Severity severity) {
  switch (severity) {
    case Severity::Ok: return "checkmark.circle.fill";
    case Severity::Warning: return "exclamationmark.triangle.fill";
    case Severity::Error: break;
  }
  return "xmark.octagon.fill";
}

SeverityDot::SeverityDot(Severity severity, QWidget* parent)
    : QWidget(parent), severity_(severity), without_colour_(dots_without_colour()) {
  setFixedSize(kSide, kSide);
  setAccessibleName(spoken(severity));
  // As much larger as the text beside it (it had stayed 11 px beside a text twice as large).
  follow_text_scale(this, [this](double scale) {
    // Once an owner has set the size, by set_box() or follow_line_of(), this follower stays
    // registered but must do nothing, or the next change of text scale would undo that size.
    if (owner_sizes_) return;
    const int side = side_for_text(kSide, scale);
    setFixedSize(side, side);
  });
}

void SeverityDot::set_box(QSize box) {
  // Set before the resize and never taken back: from here on the dot no longer grows with the text
  // by itself.
  owner_sizes_ = true;
  setFixedSize(box);
}

SeverityDot* SeverityDot::beside_line_of(Severity severity, ScaledFont font, QWidget* parent) {
  auto* dot = new SeverityDot(severity, parent);
  dot->follow_line_of(font);
  return dot;
}

void SeverityDot::follow_line_of(ScaledFont font) {
  // Turns off the constructor's follower, so that the one added below is alone in sizing the dot.
  owner_sizes_ = true;
  follow_text_scale(this, [this, font](double scale) {
    const int side = side_for_text(kSide, scale);
    // The dot is as tall as a line of the font beside it, and never shorter than its own mark. As
    // draw() centres the mark in the box, aligning the tops of dot and text lines the mark up with
    // the middle of the first line.
    setFixedSize(side, std::max(side, QFontMetrics(font.font(scale)).height()));
  });
}

// The pixmap holds diameter times ratio pixels each way, but the ratio is set before the painter
// opens, so drawing is in logical units: a diameter of 10 at ratio 2 is 20 pixels wide, and the
// ellipse is still given as 10.
QPixmap dot_pixmap(const QColor& colour, int diameter, qreal ratio) {
  QPixmap pixmap(diameter * ratio, diameter * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(0, 0, diameter, diameter));
  painter.end();
  return pixmap;
}

void SeverityDot::set_without_colour(bool on) {
  // A caller can turn the symbols on for this dot, but cannot turn them off where the environment
  // asks for them.
  without_colour_ = on || dots_without_colour();
  update();
}

QString SeverityDot::symbol() const {
  // Empty while the dot is a plain disc, so the answer follows what is painted.
  return without_colour_ ? QString::fromLatin1(severity_symbol(severity_)) : QString();
}

void SeverityDot::set_severity(Severity severity) {
  if (severity == severity_) return;
  severity_ = severity;
  setAccessibleName(spoken(severity));
  update();
}

void SeverityDot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  draw(painter, QRectF(rect()));
}

void SeverityDot::draw(QPainter& painter, const QRectF& box) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The colour is looked up at each paint and not stored, which is why a palette change needs no
  // more than a repaint.
  const QColor colour = severity_colour(mark_colour(severity_));
  const QPointF centre = box.center();
  // The marks fill the narrower side as they fill kSide: a dot its view
  // made larger (beside a larger text) draws larger.
  const double side = std::min(box.width(), box.height());
  if (without_colour_) {
    // At kSide the symbol's box is 10 across and the plain dot 9; at twice that side they are 20
    // and 18.
    const double half = side * 5 / kSide;
    draw_symbol(painter, severity_, QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half), colour);
  } else {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double radius = side * 4.5 / kSide;
    painter.drawEllipse(centre, radius, radius);
  }
  painter.restore();
}

void SeverityDot::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) update();
  QWidget::changeEvent(event);
}

SeverityBadge::SeverityBadge(Severity severity, QWidget* parent)
    : QWidget(parent), severity_(severity) {
  follow_text_scale(this, [this](double scale) {
    // The badge's width and height come from its font, so the layout must be told to ask for the
    // size again after each change.
    setFont(ScaledFont{TextStyle::Caption, QFont::DemiBold}.font(scale));
    updateGeometry();
  });
  setAccessibleName(spoken(severity));
  // The layout may neither stretch nor squeeze the badge: sizeHint() is its exact size.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString SeverityBadge::text() const { return badge_text(severity_); }

QSize SeverityBadge::sizeHint() const {
  const QFontMetrics metrics(font());
  // Leaves 8 pixels at each end and 3 above and below, since the text is drawn centred. The ends
  // need the room because they are rounded.
  return {metrics.horizontalAdvance(text()) + 16, metrics.height() + 6};
}

void SeverityBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor colour = severity_colour(text_colour(severity_));
  QColor tint = colour;
  // The capsule is the text's own colour at 12 percent, so whatever lies behind the badge shows
  // through.
  tint.setAlphaF(0.12);
  const QRectF capsule = QRectF(rect());
  painter.setPen(Qt::NoPen);
  painter.setBrush(tint);
  // A radius of half the height makes each end a full half circle.
  painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
  painter.setPen(colour);
  painter.drawText(rect(), Qt::AlignCenter, text());
}

void SeverityBadge::changeEvent(QEvent* event) {
  // Both colours are worked out in paintEvent(), so a repaint is enough to take up a new palette.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) update();
  QWidget::changeEvent(event);
}

}  // namespace veltrix::ui
