// A link button's title in the link colour of the look in use, the look
// taken on after it was made included (the desktop going dark while the
// program runs): the report's "Export … described PIDs…" had kept the light
// look's deep blue on the dark ground.

#include <gtest/gtest.h>

#include <QtGui/QPalette>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include "veltrix/ui/toolbox/link_button.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace link_button_test {

QPalette look(bool dark) {
  QPalette palette;
  palette.setColor(QPalette::Window, dark ? QColor(0x2b, 0x2b, 0x2b) : QColor(0xef, 0xef, 0xef));
  palette.setColor(QPalette::WindowText, dark ? QColor(0xec, 0xec, 0xec) : Qt::black);
  palette.setColor(QPalette::ButtonText, dark ? QColor(0xec, 0xec, 0xec) : Qt::black);
  palette.setColor(QPalette::Link, dark ? QColor(0x40, 0x9c, 0xff) : QColor(0x00, 0x00, 0xff));
  return palette;
}

// The look as its window takes it on (from the desktop). Under its style
// sheet the button takes no palette from its window, and only the
// application's for its class, which a desktop's theme may keep light.
TEST(LinkButton, ItsTitleTakesTheLinkColourOfEachLook) {
  for (const bool dark_first : {false, true}) {
    SCOPED_TRACE(dark_first ? "dark, then light" : "light, then dark");
    QWidget window;
    window.setPalette(look(dark_first));
    auto* pane = new QWidget(&window);
    QPushButton* link = link_button(QStringLiteral("Export 2 described PIDs…"), pane);
    for (const bool dark : {dark_first, !dark_first, dark_first}) {
      SCOPED_TRACE(dark ? "in the dark look" : "in the light look");
      window.setPalette(look(dark));
      EXPECT_EQ(link->palette().color(QPalette::ButtonText), look(dark).color(QPalette::Link));
      EXPECT_GE(contrast_ratio(link->palette().color(QPalette::ButtonText), look(dark).color(QPalette::Window)), 4.5);
    }
  }
}

}  // namespace link_button_test
}  // namespace veltrix::ui
