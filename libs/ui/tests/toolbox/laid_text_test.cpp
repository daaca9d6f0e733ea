// The laid-out wrapped text against the painter's own drawText, pixel for
// pixel: seeded texts of words, line breaks and words longer than the
// width, at many widths, in two fonts, in rectangles that hold them and in
// ones too short or too narrow (where both clip).

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "veltrix/ui/toolbox/laid_text.hpp"

namespace veltrix::ui {
namespace laid_text_test {

// Draws and measures seeded texts twice, once by Qt's own painter and font metrics and once by
// LaidText, and expects equal results. Each seed starts its own generator, so a failing seed can
// be run again without those before it. Both tests take text and then width from that generator.
// These flags go to drawText and to boundingRect alike, so the reference is measured with the
// wrapping it is drawn with.
constexpr int kFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

QImage painted(const QSize& size, const std::function<void(QPainter&)>& draw) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(QColor(40, 40, 60));
  draw(painter);
  return image;
}

// Zero words are possible, so the empty text is among the cases. The order of the random draws
// matters: one more or one fewer changes the rest of the text and the width the tests draw after
// it.
QString seeded_text(std::mt19937& random) {
  static const QStringList kWords = {
      QStringLiteral("DMX"),        QStringLiteral("start"),   QStringLiteral("address"),
      QStringLiteral("overlaps"),   QStringLiteral("channels"), QStringLiteral("1–16"),
      QStringLiteral("of"),         QStringLiteral("the"),     QStringLiteral("unit"),
      QStringLiteral("4A5C:00000012"), QStringLiteral("personality"), QStringLiteral("(16"),
      QStringLiteral("slots)"),     QStringLiteral("Supercalifragilisticexpialidocious"),
      QStringLiteral("footprint,"), QStringLiteral("universe"), QStringLiteral("2."),
  };
  std::uniform_int_distribution<int> words(0, 40);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(kWords.size()) - 1);
  // Only 0 of the twelve values breaks the line, so about one gap in twelve is a line break.
  std::uniform_int_distribution<int> odds(0, 11);
  QString text;
  const int many = words(random);
  for (int at = 0; at < many; ++at) {
    if (at > 0) text += odds(random) == 0 ? QStringLiteral("\n") : QStringLiteral(" ");
    text += kWords[pick(random)];
  }
  return text;
}

TEST(LaidText, DrawsAsThePaintersWrappedDrawTextDraws) {
  QFont larger = QApplication::font();
  // A font sized in pixels reports -1 points; the floor of 9 then gives 14.4 instead of a negative
  // size.
  larger.setPointSizeF(std::max(larger.pointSizeF(), 9.0) * 1.6);
  const QFont fonts[] = {QApplication::font(), larger};
  for (unsigned seed = 1; seed <= 120; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const QFont& font = fonts[seed % 2];
    const QString text = seeded_text(random);
    const int width = std::uniform_int_distribution<int>(30, 320)(random);
    const LaidText laid(text, font, width);
    const int whole = QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), kFlags, text).height();
    // Room for all of it, then too little height, then too little width.
    for (const QRect rect : {QRect(7, 5, width, whole + 4), QRect(7, 5, width, std::max(1, whole / 2)),
                             QRect(7, 5, width / 2 + 1, whole + 4)}) {
      // The rectangle starts at 7,5, which leaves a white border on each side: ink spilled past
      // its edges shows up as a difference too.
      const QSize size(width + 20, whole + 20);
      const QImage drawn = painted(size, [&](QPainter& painter) {
        painter.setFont(font);
        painter.drawText(rect, kFlags, text);
      });
      const QImage laid_out = painted(size, [&](QPainter& painter) {
        // A layout keeps the line breaks of the width it was made for, so the narrow rectangle
        // needs its own: width 30 gives 16.
        if (rect.width() == width) {
          laid.draw(&painter, rect);
        } else {
          const LaidText narrower(text, font, rect.width());
          narrower.draw(&painter, rect);
        }
      });
      EXPECT_EQ(laid_out, drawn) << text.toStdString() << " at " << rect.width() << "x" << rect.height();
    }
  }
}

TEST(LaidText, HeightAsThePainterMeasuresIt) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    const QString text = seeded_text(random);
    const int width = std::uniform_int_distribution<int>(30, 320)(random);
    const QFont font = QApplication::font();
    // The layout's height may be fractional while boundingRect gives whole pixels, hence the
    // rounding up.
    EXPECT_EQ(static_cast<int>(std::ceil(LaidText(text, font, width).height())),
              QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), kFlags, text).height())
        << seed << ": " << text.toStdString();
  }
}

}  // namespace laid_text_test
}  // namespace veltrix::ui
