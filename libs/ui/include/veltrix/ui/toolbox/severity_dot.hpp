#pragma once
// SeverityDot: the mark of a severity in front of a finding, a row or a
// unit: a 9 by 9 filled circle in the severity's mark colour, or, drawn
// without colour, its symbol ("checkmark.circle.fill",
// "exclamationmark.triangle.fill", "xmark.octagon.fill") at 10 pixels in the
// same colour, both beside a 13-pixel body at scale 1. It grows with the
// text beside it (the text size and the desktop's font), 11 pixels square
// beside that body, until its owner sizes it; in a box larger than that the
// marks are drawn as much larger, at its middle. A screen reader reads the
// severity's word as one image.
//
// SeverityBadge: the severity's word in capitals ("OK", "WARNING", "ERROR")
// in the semibold caption at the text scale, in the severity's text colour on
// a capsule of that colour at 12 % opacity.
//
// dot_pixmap: a filled circle as an image, for a label or an item's
// decoration that shows a dot rather than a SeverityDot.

#include <QtGui/QColor>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"

class QPainter;

namespace veltrix::ui {

// True when dots are drawn without colour: VELTRIX_AUTO_WITHOUT_COLOR is
// exactly "1", read once per process.
bool dots_without_colour();
// Whether a value of that variable asks for it: exactly "1", nothing else.
bool asks_without_colour(const QByteArray& value);
// The symbol of a severity's dot without colour.
const char* severity_symbol(Severity severity);
// A circle `diameter` points across, filled with `colour` and antialiased, on
// a transparent image drawn at `ratio` device pixels per point.
QPixmap dot_pixmap(const QColor& colour, int diameter, qreal ratio = 1.0);

class SeverityDot final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString symbol READ symbol)

 public:
  explicit SeverityDot(Severity severity, QWidget* parent = nullptr);
  void set_severity(Severity severity);
  // Draws the mark as its paint does, in `box` (its own rectangle, placed
  // where `painter` draws it).
  void draw(QPainter& painter, const QRectF& box) const;
  // Draws the symbol form whatever the environment says (tests, settings).
  void set_without_colour(bool on);
  // The symbol shown; empty while the circle is shown.
  QString symbol() const;
  // Sized `box` from now on, as its owner says.
  void set_box(QSize box);
  // As wide as the mark beside the text at its window's text scale and a
  // line of `font` high, now and after every change of the scale: set at
  // the top of a text of that font, the mark stands at its first line's middle.
  void follow_line_of(ScaledFont font);
  // A dot that does so, for the top of a row beside a text in `font`.
  static SeverityDot* beside_line_of(Severity severity, ScaledFont font, QWidget* parent);
  QSize sizeHint() const override { return size(); }

  static constexpr int kSide = 11;  // room for the 10-pixel symbol; the circle is 9

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  Severity severity_;
  bool without_colour_;
  bool owner_sizes_ = false;
};

class SeverityBadge final : public QWidget {
  Q_OBJECT

 public:
  // Its text follows its window's text scale, now and after every change.
  explicit SeverityBadge(Severity severity, QWidget* parent = nullptr);
  QString text() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  Severity severity_;
};

}  // namespace veltrix::ui
