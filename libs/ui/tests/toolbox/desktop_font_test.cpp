// The desktop's font changed while the program runs, as a GTK desktop
// changes it: Qt tells the windows of a theme change and keeps the font it
// read at start, so the program reads the font's name again and takes on the
// font it names; the views follow it, and a theme change that leaves the
// name leaves the program's font alone.

#include "veltrix/ui/toolbox/desktop_font.hpp"

#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "../toolbox/cut_cells.hpp"
#include "model_fixture.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace desktop_font_test {

TEST(DesktopFont, AGtkFontNameIsItsFamilyAndItsSizeInPoints) {
  struct Case {
    QString name;
    std::optional<QString> family;
    int points = 0;
  };
  for (const Case& c : std::vector<Case>{{"DejaVu Sans 14", "DejaVu Sans", 14},
                                         {"Cantarell 11", "Cantarell", 11},
                                         {" Noto Sans 10.5 ", "Noto Sans", 10},
                                         {"Sans", std::nullopt},
                                         {"DejaVu Sans Bold", std::nullopt},
                                         {"DejaVu Sans 0", std::nullopt},
                                         {"", std::nullopt}}) {
    SCOPED_TRACE(c.name.toStdString());
    const std::optional<QFont> font = font_of_gtk_name(c.name);
    ASSERT_EQ(font.has_value(), c.family.has_value());
    if (!font) continue;
    EXPECT_EQ(font->family(), *c.family);
    EXPECT_EQ(font->pointSize(), c.points);
  }
}

// No GTK in the test program (no GTK platform theme): no name, and the
// program keeps Qt's font.
TEST(DesktopFont, WithoutGtkThereIsNoName) { EXPECT_FALSE(gtk_font_name()); }

class DesktopFontTest : public ::testing::Test {
 protected:
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model{services.services()};
};

TEST_F(DesktopFontTest, ANewNameOnAThemeChangeBecomesTheApplicationsFontAndTheViewsFollowIt) {
  const testing_cells::DesktopFont back(QApplication::font());
  const QFont program_font = QApplication::font();
  std::optional<QString> name = QStringLiteral("DejaVu Sans 9");
  TextSizeRoot root(model.facts(), nullptr, [&name] { return name; });
  QWidget window;
  auto* lines = new QVBoxLayout(&window);
  auto* heading = new QLabel(QStringLiteral("Fixtures on the line"), &window);
  scale_font(heading, ScaledFont{TextStyle::Title2});
  auto* body = new QLabel(QStringLiteral("Upstage wash, truss 3 left"), &window);
  lines->addWidget(heading);
  lines->addWidget(body);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const auto theme_changes = [&window] {
    QEvent change(QEvent::ThemeChange);
    QApplication::sendEvent(&window, &change);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  };
  const int heading_before = heading->fontInfo().pixelSize();
  const int body_before = body->sizeHint().height();

  // The theme changed its colours, not its font: the program's own font stays.
  theme_changes();
  EXPECT_EQ(QApplication::font(), program_font);

  name = QStringLiteral("DejaVu Sans 14");
  theme_changes();
  EXPECT_EQ(QApplication::font().pointSize(), 14);
  EXPECT_EQ(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
  const int heading_large = heading->fontInfo().pixelSize();
  EXPECT_GT(heading_large, heading_before) << "a styled heading kept the font it had";
  EXPECT_GT(body->sizeHint().height(), body_before) << "a plain label kept the font it had";

  // Another window's word of the same change: nothing more to take on.
  QApplication::setFont(program_font);
  theme_changes();
  EXPECT_EQ(QApplication::font(), program_font) << "the same name taken on again";

  // Back to the smaller font: the heading with it.
  name = QStringLiteral("DejaVu Sans 9");
  theme_changes();
  EXPECT_EQ(QApplication::font().pointSize(), 9);
  EXPECT_LT(heading->fontInfo().pixelSize(), heading_large);

  // A desktop whose settings cannot be read leaves the font as it is.
  name.reset();
  theme_changes();
  EXPECT_EQ(QApplication::font().pointSize(), 9);
}

}  // namespace desktop_font_test
}  // namespace veltrix::ui
