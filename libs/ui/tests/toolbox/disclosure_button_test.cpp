// A disclosure heading's arrow as large as its title's text: the style's
// arrow had kept its 8 pixels beside a 26-pixel heading at the largest text.

#include "veltrix/ui/toolbox/disclosure_button.hpp"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

namespace veltrix::ui {
namespace disclosure_button_test {

// The arrow's ink (what differs from the ground left of the title), closed or open.
QRect arrow_ink(int pixel_size, bool open) {
  QWidget window;
  QFont font = window.font();
  font.setPixelSize(pixel_size);
  window.setFont(font);
  auto* heading = new DisclosureButton(&window);
  heading->setText(QStringLiteral("Parameters"));
  heading->setChecked(open);
  heading->resize(heading->sizeHint());
  window.resize(heading->size());
  const QImage shot = heading->grab().toImage();
  const QColor ground = shot.pixelColor(shot.width() - 1, shot.height() - 1);
  // The title starts past the arrow's room, a line of the title square.
  const int title = QFontMetrics(font).height();
  QRect ink;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < std::min(shot.width(), title); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 90)
        ink |= QRect(x, y, 1, 1);
    }
  return ink;
}

TEST(DisclosureButton, ItsArrowIsAsLargeAsItsTitlesText) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "open" : "closed");
    const QRect body = arrow_ink(13, open);
    const QRect large = arrow_ink(26, open);
    ASSERT_FALSE(body.isEmpty());
    ASSERT_FALSE(large.isEmpty());
    // The side it points along, and across.
    const int along = open ? body.height() : body.width(), across = open ? body.width() : body.height();
    const int large_along = open ? large.height() : large.width(), large_across = open ? large.width() : large.height();
    EXPECT_GE(across, 6);
    EXPECT_GE(large_across, across * 17 / 10) << "across: " << across << " beside 13 px, " << large_across << " beside 26";
    EXPECT_GE(large_along, along * 17 / 10) << "along: " << along << " beside 13 px, " << large_along << " beside 26";
    // Beside its title's first line, within it.
    EXPECT_LE(large.height(), QFontMetrics([] { QFont f; f.setPixelSize(26); return f; }()).height());
  }
}

}  // namespace disclosure_button_test
}  // namespace veltrix::ui
