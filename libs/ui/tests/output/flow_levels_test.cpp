// The walk's level strip: when levels count as named, its columns and
// height, each button's title, symbol, help tag and what a screen reader
// hears, that every press, of the lit level too, asks for its index, and
// that the buttons take on a look changed to while they show, their titles
// at their leading edge.

#include "veltrix/ui/output/flow_levels.hpp"

#include <gtest/gtest.h>

#include <optional>

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include "../toolbox/cut_cells.hpp"
#include "../toolbox/marks_in_look.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace flow_levels_test {

using tasks::walk::WalkLevel;
using Levels = std::vector<WalkLevel>;

Levels plain(int count) {
  Levels levels;
  for (int i = 0; i < count; ++i) levels.push_back({static_cast<std::uint8_t>(i * 10), std::nullopt});
  return levels;
}

TEST(FlowLevelsLayout, NamedColumnsAndHeight) {
  struct Case {
    const char* what;
    Levels levels;
    bool named;
    int rows;  // shown without scrolling
  };
  const std::vector<Case> cases = {
      {"none", {}, false, 0},
      {"one", plain(1), false, 1},
      {"eight in four columns", plain(8), false, 2},
      {"twenty-one, capped", plain(21), false, 5},
      {"two meanings", {{0, "Closed"}, {255, "Open"}}, true, 1},
      {"one meaning among none", {{0, std::nullopt}, {128, std::nullopt}, {255, "Open"}}, true, 2},
      {"one shared meaning", {{0, "Gobo"}, {128, "Gobo"}, {255, "Gobo"}}, false, 1},
  };
  const QFont body = ScaledFont{TextStyle::Body}.font(1.0);
  const int row = FlowLevels::button_height(body) + FlowLevels::row_spacing(body);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FlowLevels::named(c.levels), c.named);
    EXPECT_EQ(FlowLevels::columns(c.levels), c.named ? 2 : 4);
    FlowLevels strip;
    strip.set_levels(c.levels, 0, {});
    EXPECT_EQ(strip.height(), c.rows * row);
    EXPECT_EQ(strip.buttons().size(), static_cast<qsizetype>(c.levels.size()));
  }
  EXPECT_EQ(FlowLevels::strip_height(5, 2, body), 3 * row);
  EXPECT_EQ(FlowLevels::strip_height(11, 2, body), 5 * row);
}

// At a larger text size the buttons, their text and the strip grow with it.
TEST(FlowLevelsLayout, TheButtonsGrowWithTheTextSize) {
  QWidget window;
  window.setProperty("textScale", 2.0);
  auto* strip = new FlowLevels(&window);
  strip->set_levels(plain(3), 0, {});
  ASSERT_EQ(strip->buttons().size(), 3);
  const int plain_size = QFontInfo(QPushButton().font()).pixelSize();
  for (QPushButton* button : strip->buttons()) {
    EXPECT_GT(QFontInfo(button->font()).pixelSize(), 1.5 * plain_size);
    EXPECT_EQ(button->iconSize(), QSize(32, 32)) << "the symbol as much larger as the text";
    EXPECT_EQ(strip->height(), button->height() + FlowLevels::row_spacing(button->font())) << "one row";
  }
}

// A desktop's font taken on while the walk is open, at the default and the
// largest text size: each level's button is as tall as a line of its title
// with room above and below it, and the strip as tall as its rows (they had
// been 26 pixels beside the body's size, whatever the font's line: a face
// whose line is far taller than its size stood its titles on the edges).
TEST(FlowLevelsLayout, TheRowsFollowTheLineOfAFontTakenOnWhileShown) {
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model{services.services()};
  const testing_cells::DesktopFont back(QApplication::font());
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    services.settings->set(appmodel::setting_keys::kTextScale, scale);
    const TextSizeRoot root(model.facts());
    QWidget window;
    auto* strip = new FlowLevels(&window);
    strip->set_levels(plain(6), 0, {});
    window.show();
    std::optional<double> lines_high;  // the first font's button, in lines
    for (const QFont& font : {QFont(QStringLiteral("DejaVu Sans"), 9), QFont(QStringLiteral("DejaVu Sans"), 16),
                              QFont(QStringLiteral("DejaVu Math TeX Gyre"), 10)}) {
      SCOPED_TRACE(font.family().toStdString() + " " + std::to_string(font.pointSize()));
      QApplication::setFont(font);
      QCoreApplication::processEvents();
      ASSERT_EQ(strip->buttons().size(), 6);
      QPushButton* button = strip->buttons().front();
      const int line = QFontMetrics(button->font()).height();
      EXPECT_GE(button->height(), line + line / 2) << "a " << line << " px line";
      EXPECT_LE(button->height(), 2 * line) << "a " << line << " px line";
      const double lines = static_cast<double>(button->height()) / line;
      if (!lines_high) lines_high = lines;
      EXPECT_NEAR(lines, *lines_high, 0.15) << "a " << button->height() << " px button beside a " << line
                                            << " px line";
      const int spacing = FlowLevels::row_spacing(button->font());
      EXPECT_EQ(strip->height(), 2 * (button->height() + spacing)) << "two rows";
    }
    QApplication::setFont(back.before);
  }
}

TEST(FlowLevelsButtons, TitlesSymbolsTagsAndPicks) {
  FlowLevels strip;
  const Levels levels = {{0, std::nullopt}, {128, std::nullopt}, {255, "Open"}, {64, std::nullopt}};
  strip.set_levels(levels, 2, {0, 2});
  struct Shows {
    QString title, symbol, tip, description;
    bool checked;
  };
  const std::vector<Shows> expected = {
      {"0", "checkmark", "", "Shown", false},
      {"128", "circle.dotted", "", "Not shown yet", false},
      {"255 · Open", "lightbulb.fill", "Open", "", true},
      {"64", "circle.dotted", "", "Not shown yet", false},
  };
  ASSERT_EQ(strip.buttons().size(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    QPushButton* b = strip.buttons()[i];
    EXPECT_EQ(b->text(), expected[i].title);
    EXPECT_EQ(b->property("symbol").toString(), expected[i].symbol);
    EXPECT_EQ(b->toolTip(), expected[i].tip);
    EXPECT_EQ(b->accessibleDescription(), expected[i].description);
    EXPECT_EQ(b->isChecked(), expected[i].checked);
  }

  QSignalSpy picks(&strip, &FlowLevels::picked);
  strip.show();
  QTest::mouseClick(strip.buttons()[2], Qt::LeftButton);
  EXPECT_TRUE(strip.buttons()[2]->isChecked()) << "the lit level stays lit until the model says otherwise";
  QTest::mouseClick(strip.buttons()[1], Qt::LeftButton);
  ASSERT_EQ(picks.size(), 2);
  EXPECT_EQ(picks[0][0].toInt(), 2) << "the level already up is asked for again";
  EXPECT_EQ(picks[1][0].toInt(), 1);

  // Up again after being shown: lit, not ticked; a current outside the list lights none.
  strip.set_levels(levels, 0, {0, 2});
  EXPECT_EQ(strip.buttons()[0]->property("symbol").toString(), "lightbulb.fill");
  EXPECT_EQ(strip.buttons()[2]->property("symbol").toString(), "checkmark");
  strip.set_levels(levels, 9, {});
  for (QPushButton* b : strip.buttons()) EXPECT_FALSE(b->isChecked());

  // All one meaning: bare values, the meaning still each button's tag.
  strip.set_levels({{0, "Gobo"}, {128, "Gobo"}}, 0, {});
  EXPECT_EQ(strip.buttons()[1]->text(), "128");
  EXPECT_EQ(strip.buttons()[1]->toolTip(), "Gobo");
}

// Light, then dark, then light again while the strip shows: each button's
// ground, its title and its symbol are the look's, and its title stands at
// the button's leading edge. A style sheet aligning the title had kept the
// buttons in the light look they were polished in.
TEST(FlowLevelsButtons, TakeOnALookChangedToWhileShownTheirTitlesLeading) {
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  QWidget window;
  window.resize(600, 120);
  auto* strip = new FlowLevels(&window);
  strip->setGeometry(0, 0, 600, 60);
  strip->set_levels(plain(3), 1, {0});
  // Any other button of the window, as the style draws it in the look.
  auto* other = new QPushButton(QStringLiteral("Skip"), &window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (const bool dark : {true, false}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    EXPECT_EQ(marks_in_look::unreadable_through(window, {dark}), std::vector<std::string>{});
    const QPalette look = marks_in_look::look(dark);
    for (QPushButton* button : strip->buttons()) {
      SCOPED_TRACE(button->text().toStdString());
      EXPECT_EQ(button->palette().color(QPalette::Button), look.color(QPalette::Button));
      EXPECT_EQ(button->palette().color(QPalette::ButtonText), look.color(QPalette::ButtonText));
      if (button->isChecked()) continue;  // the lit one wears the chosen look
      other->setGeometry(QRect(QPoint(0, 70), button->size()));
      const QImage drawn = button->grab().toImage();
      const QImage plain_drawn = other->grab().toImage();
      const QPoint inside(drawn.width() - 8, drawn.height() / 2);
      const QColor ground = drawn.pixelColor(inside);
      EXPECT_LT(contrast_ratio(ground, plain_drawn.pixelColor(inside)), 1.05)
          << "its ground " << ground.name().toStdString() << " is any button's in the look, "
          << plain_drawn.pixelColor(inside).name().toStdString();
      // The title's and the symbol's ink, from the left.
      int first = -1, last = -1;
      for (int x = 3; x < drawn.width() - 3; ++x)
        for (int y = 3; y < drawn.height() - 3; ++y)
          if (contrast_ratio(drawn.pixelColor(x, y), ground) > 2.5) {
            if (first < 0) first = x;
            last = x;
            break;
          }
      ASSERT_GE(first, 0) << "something is drawn";
      EXPECT_LT(first, drawn.width() / 8) << "the symbol leads";
      EXPECT_LT(last, drawn.width() / 2) << "the title follows it at the leading edge";
    }
  }
}

}  // namespace flow_levels_test
}  // namespace veltrix::ui
