#pragma once
// What a drawn button is filled with, and how far apart two colours read:
// for the tests that tell a chosen button from the others by its picture.

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace veltrix::ui::button_fill {

// The mean colour of a strip just inside the leading edge of `button` as it
// draws itself: its fill, clear of its border and of its centred text.
inline QColor fill_of(QWidget* button) {
  const QImage drawn = button->grab().toImage();
  const qreal ratio = drawn.devicePixelRatio();
  const int x = static_cast<int>(std::lround(4 * ratio)), top = static_cast<int>(std::lround(4 * ratio));
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = top; y < drawn.height() - top; ++y)
    for (int dx = 0; dx < 2; ++dx) {
      const QColor at = drawn.pixelColor(x + dx, y);
      r += at.red(), g += at.green(), b += at.blue(), ++n;
    }
  return n ? QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)) : QColor();
}

// The summed difference of the channels.
inline int distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The contrast ratio of two colours' relative luminances (1 to 21).
inline double contrast(const QColor& a, const QColor& b) {
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
  };
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The colour of the text `button` draws on `fill`: of the pixels inside its
// border, the one that stands out most from the fill.
inline QColor ink_of(QWidget* button, const QColor& fill) {
  const QImage drawn = button->grab().toImage();
  const int inset = static_cast<int>(std::lround(4 * drawn.devicePixelRatio()));
  QColor ink = fill;
  double most = 1;
  for (int y = inset; y < drawn.height() - inset; ++y)
    for (int x = inset; x < drawn.width() - inset; ++x) {
      const QColor at = drawn.pixelColor(x, y);
      if (const double apart = contrast(at, fill); apart > most) most = apart, ink = at;
    }
  return ink;
}

}  // namespace veltrix::ui::button_fill
