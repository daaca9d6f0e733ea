// Severity colours (light, dark after a palette change, paper), secondary
// text following the palette, the dot and the badge, read back from grabs
// and accessible names.

#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "veltrix/testing/qt/widget_finder.hpp"
#include "veltrix/ui/report/report_section.hpp"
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
