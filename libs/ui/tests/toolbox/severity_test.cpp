// Severity colours (light, dark after a palette change, paper), secondary
// text following the palette, the dot and the badge, read back from grabs
// and accessible names.

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <cstdlib>
#include <functional>
#include <optional>

#include "cut_cells.hpp"
#include "veltrix/testing/qt/widget_finder.hpp"
#include "veltrix/ui/report/finding_row.hpp"
#include "veltrix/ui/report/report_section.hpp"
#include "veltrix/ui/rig/report_parts.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {
namespace severity_test {

QPalette light_palette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
  p.setColor(QPalette::WindowText, Qt::black);
  return p;
}

QPalette dark_palette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  p.setColor(QPalette::WindowText, Qt::white);
  return p;
}

// Puts the application palette back when a test changed it.
struct PaletteGuard {
  QPalette saved = QApplication::palette();
  ~PaletteGuard() { QApplication::setPalette(saved); }
};

TEST(SeverityPalette, LightDarkAndPaperValues) {
  struct Row {
    SeverityColour colour;
    QRgb light, dark;
  };
  const Row rows[] = {{SeverityColour::Pass, 0x1A6E2F, 0x32D74B},     {SeverityColour::Caution, 0x8F4700, 0xFF9F0A},
                      {SeverityColour::Fault, 0xB0261B, 0xFF8A80},    {SeverityColour::PassMark, 0x289040, 0x32D74B},
                      {SeverityColour::CautionMark, 0xCC6600, 0xFF9F0A}, {SeverityColour::FaultMark, 0xD8352A, 0xFF453A}};
  for (const Row& row : rows) {
    EXPECT_EQ(severity_colour(row.colour, light_palette()), QColor::fromRgb(row.light));
    EXPECT_EQ(severity_colour(row.colour, dark_palette()), QColor::fromRgb(row.dark));
  }
  PaletteGuard guard;
  QApplication::setPalette(dark_palette());
  EXPECT_EQ(severity_colour(SeverityColour::FaultMark), QColor(0xFF, 0x45, 0x3A));
  EXPECT_EQ(paper_mark(Severity::Warning), QColor(0xCC, 0x66, 0x00));
  EXPECT_EQ(paper_text(Severity::Ok), QColor(0x1A, 0x6E, 0x2F));
  EXPECT_EQ(spoken(Severity::Ok), QStringLiteral("OK"));
  EXPECT_EQ(spoken(Severity::Warning), QStringLiteral("Warning"));
  EXPECT_EQ(spoken(Severity::Error), QStringLiteral("Error"));
}

TEST(SeverityDot, CircleRedrawsInTheDarkValueAfterAPaletteChange) {
  PaletteGuard guard;
  QApplication::setPalette(light_palette());
  SeverityDot dot(Severity::Error);
  dot.show();
  const QPoint c(SeverityDot::kSide / 2, SeverityDot::kSide / 2);
  EXPECT_EQ(testing::sample_pixel(&dot, c.x(), c.y()), QColor(0xD8, 0x35, 0x2A));
  // The circle is 9 across: the frame's corner shows the window.
  EXPECT_EQ(testing::sample_pixel(&dot, 0, 0), QApplication::palette().color(QPalette::Window));
  QApplication::setPalette(dark_palette());
  EXPECT_EQ(testing::sample_pixel(&dot, c.x(), c.y()), QColor(0xFF, 0x45, 0x3A));
  EXPECT_EQ(dot.accessibleName(), QStringLiteral("Error"));
  EXPECT_TRUE(dot.symbol().isEmpty());
}

// The painted extent of `colour` in `picture`: its pixels and those more than half of it.
QRect painted(const QImage& picture, const QColor& colour) {
  QRect found;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor at = picture.pixelColor(x, y);
      if (std::abs(at.red() - colour.red()) + std::abs(at.green() - colour.green()) +
              std::abs(at.blue() - colour.blue()) < 120)
        found |= QRect(x, y, 1, 1);
    }
  return found;
}

// A finding's dot grows with the text beside it, with the text size and
// the desktop's font, and stands at the middle of the text's first line:
// the unit report's and the universe report's finding rows had kept it 11
// px (a 9-px circle) beside a text three times the size, lifted for the
// text at scale 1; a dot on its own grows alike.
TEST(SeverityDot, AFindingsDotGrowsWithItsTextAndStandsAtItsFirstLinesMiddle) {
  PaletteGuard guard;
  QApplication::setPalette(light_palette());
  const findings::assess::Finding finding(Severity::Error, "", {},
                                          "Two units answer on one slot: the second was set by hand to the "
                                          "first's address, and neither can be told from the other.");
  struct Row {
    const char* what;
    std::function<QWidget*(QWidget*)> make;  // the row; its text the first label in it, none: a dot alone
  };
  const Row rows[] = {
      {"the unit report's finding row", [&](QWidget* in) { return new FindingRow(finding, {}, in); }},
      {"the universe report's finding row", [&](QWidget* in) { return new UniverseFindingRow(finding, {}, in); }},
      {"a dot alone", [](QWidget* in) { return new SeverityDot(Severity::Error, in); }},
  };
  const QColor mark = severity_colour(mark_colour(Severity::Error));
  for (const int points : {0, 9, 16})
    for (const double scale : {1.0, 1.5, 2.0})
      for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " at " + std::to_string(scale) + ", desktop " + std::to_string(points) +
                     " pt");
        std::optional<testing_cells::DesktopFont> desktop;
        if (points > 0) desktop.emplace(QFont(QStringLiteral("DejaVu Sans"), points));
        QWidget window;
        window.setProperty("textScale", scale);
        window.setFixedWidth(600);
        auto* column = new QVBoxLayout(&window);
        QWidget* made = row.make(&window);
        column->addWidget(made);
        window.show();
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const QRect seen = painted(made->grab().toImage(), mark);
        ASSERT_FALSE(seen.isEmpty());
        // The circle is 9 of the dot's 11 beside a 13-pixel body at scale 1.
        const double across = side_for_text(SeverityDot::kSide, scale) * 9.0 / SeverityDot::kSide;
        EXPECT_NEAR(seen.width(), across, 2)
            << "the dot beside a text " << text_ratio(scale) << " times the 13-pixel body";
        EXPECT_NEAR(seen.height(), across, 2);
        const auto* text = made->findChild<QLabel*>();
        if (!text) continue;
        const QFontMetrics metrics(text->font());
        const double line_middle = text->geometry().top() + text->contentsRect().top() + metrics.height() / 2.0;
        const double dot_middle = seen.top() + seen.height() / 2.0;
        EXPECT_NEAR(dot_middle, line_middle, 1.5) << "the dot off its first line's middle";
        EXPECT_GE(text->height(), 2 * metrics.height()) << "the text on one line: its first line is not told apart";
      }
}

// Secondary text inside a window (a report section's count, a label of
// the window's own) takes the secondary colour of each palette the
// application switches to, dark and back to light.
TEST(SecondaryText, FollowsTheApplicationPaletteInsideAWindow) {
  PaletteGuard guard;
  QApplication::setPalette(light_palette());
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* section = new ReportSection(QStringLiteral("Findings"), &window);
  section->set_count(3);
  column->addWidget(section);
  auto* polls = new QLabel(QStringLiteral("5 polls · since 07:12"), &window);
  use_secondary_text(polls);
  column->addWidget(polls);
  window.show();
  auto* count = section->findChild<QLabel*>(QStringLiteral("sectionCount"));
  ASSERT_NE(count, nullptr);
  for (const QPalette& palette : {dark_palette(), light_palette()}) {
    QApplication::setPalette(palette);
    QApplication::processEvents();
    for (QLabel* label : {count, polls})
      EXPECT_EQ(label->palette().color(QPalette::WindowText), secondary_text(palette))
          << label->text().toStdString()
          << (palette.color(QPalette::Window).lightness() < 128 ? " dark" : " light");
  }
}

TEST(SeverityDot, WithoutColourOnlyForExactlyOne) {
  EXPECT_TRUE(asks_without_colour("1"));
  for (const char* value : {"", "true", "yes", "0", "1 "}) EXPECT_FALSE(asks_without_colour(value)) << value;
  EXPECT_EQ(dots_without_colour(), qgetenv("VELTRIX_AUTO_WITHOUT_COLOR") == "1");
}

TEST(SeverityDot, SymbolsKeepTheMarkColour) {
  PaletteGuard guard;
  QApplication::setPalette(light_palette());
  const std::pair<Severity, const char*> rows[] = {{Severity::Ok, "checkmark.circle.fill"},
                                                   {Severity::Warning, "exclamationmark.triangle.fill"},
                                                   {Severity::Error, "xmark.octagon.fill"}};
  for (const auto& [severity, symbol] : rows) {
    SeverityDot dot(severity);
    dot.set_without_colour(true);
    dot.show();
    EXPECT_EQ(dot.symbol(), QString::fromLatin1(symbol));
    EXPECT_EQ(dot.property("symbol").toString(), QString::fromLatin1(symbol));
    EXPECT_EQ(dot.accessibleName(), spoken(severity));
    // The shape is filled in the mark colour around its inner mark.
    const QImage image = dot.grab().toImage();
    int filled = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) filled += image.pixelColor(x, y) == severity_colour(mark_colour(severity));
    EXPECT_GE(filled, 12) << symbol;
  }
}

TEST(SeverityBadge, WordsTintAndScale) {
  PaletteGuard guard;
  QApplication::setPalette(light_palette());
  SeverityBadge ok(Severity::Ok);
  SeverityBadge error(Severity::Error);
  // A window drawn at twice the text size, as its root sets it.
  QWidget larger;
  larger.setProperty("textScale", 2.0);
  auto* big = new SeverityBadge(Severity::Error, &larger);
  EXPECT_EQ(ok.text(), QStringLiteral("OK"));
  EXPECT_EQ(error.text(), QStringLiteral("ERROR"));
  EXPECT_EQ(SeverityBadge(Severity::Warning).accessibleName(), QStringLiteral("Warning"));
  EXPECT_EQ(ok.font().weight(), QFont::DemiBold);
  EXPECT_EQ(error.font().pixelSize(), 10);
  EXPECT_EQ(big->font().pixelSize(), 20);
  EXPECT_GT(big->sizeHint().height(), error.sizeHint().height());
  // Moved into a window at the actual size, it is the actual size's badge again.
  QWidget actual;
  big->setParent(&actual);
  EXPECT_EQ(big->font().pixelSize(), 10);
  EXPECT_EQ(big->sizeHint(), error.sizeHint());
  ok.resize(ok.sizeHint());
  ok.show();
  // Left of the word, inside the capsule: pass at 12 % over the window.
  const QColor tint = testing::sample_pixel(&ok, 3, ok.height() / 2);
  const QColor window = QApplication::palette().color(QPalette::Window);
  const QColor pass(0x1A, 0x6E, 0x2F);
  EXPECT_NEAR(tint.red(), 0.12 * pass.red() + 0.88 * window.red(), 2);
  EXPECT_NEAR(tint.green(), 0.12 * pass.green() + 0.88 * window.green(), 2);
  EXPECT_NEAR(tint.blue(), 0.12 * pass.blue() + 0.88 * window.blue(), 2);
}

}  // namespace severity_test
}  // namespace veltrix::ui
