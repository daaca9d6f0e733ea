// The universe report at a large text size: what holds text or stands
// beside it grows with the font in use. The header's dot as wide as the
// title's x-height, the subtitle whole within the window with the
// Port-Address's value, the strip's rows as tall as their labels' line,
// the legend's unit names at the window's size.

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <optional>
#include <string>

#include "../toolbox/cut_cells.hpp"
#include "fake_line_fixture.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/ui/rig/address_strip.hpp"
#include "veltrix/ui/rig/universe_report_view.hpp"
#include "veltrix/ui/toolbox/elided_label.hpp"
#include "veltrix/ui/toolbox/severity_dot.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace universe_report_text_size_test {

using appmodel::Fixture;
using appmodel::TestAccess;

Fixture patched(const std::string& uid, std::uint16_t address, std::uint16_t footprint) {
  rdm::DeviceIdentity identity;
  identity.uid = rdm::Uid::parse(uid).value();
  identity.info.dmx_start_address = address;
  identity.info.dmx_footprint = footprint;
  return Fixture{uid, identity, std::nullopt};
}

// How many pixels across the widest row of `widget`'s painted marks is.
int painted_width(QWidget* widget) {
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const QColor ground = image.pixelColor(0, 0);
  int widest = 0;
  for (int y = 0; y < image.height(); ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != ground) {
        if (first < 0) first = x;
        last = x;
      }
    if (first >= 0) widest = std::max(widest, last - first + 1);
  }
  return widest;
}

// A unit as the rig's heads read: its maker's and model's names, patched.
Fixture named(const std::string& uid, std::uint16_t address, std::uint16_t footprint) {
  Fixture unit = patched(uid, address, footprint);
  unit.identity->manufacturer_label = rdm::pid::text::Text{"Martin Professional", std::nullopt};
  unit.identity->model_description = rdm::pid::text::Text{"MAC Aura", std::nullopt};
  return unit;
}

// A desktop's font beside a text size, and the report's width there.
struct Desktop {
  int points;  // 0: the test's own font
  double scale;
  int width;
  std::string name() const {
    return std::to_string(points) + " pt at " + std::to_string(scale) + ", " + std::to_string(width) + " wide";
  }
};

class UniverseReportTextSizeTest : public appmodel::FakeLineFixture {
 protected:
  static void settle() {
    for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  }

  // The report of `line` shown on `desktop`, `height` high, the desktop's font kept while it lives.
  struct Shown {
    // The desktop's font, set before the report is made.
    struct Font {
      explicit Font(int points) {
        if (points > 0) kept.emplace(QFont(QStringLiteral("DejaVu Sans"), points));
      }
      std::optional<testing_cells::DesktopFont> kept;
    };
    Shown(appmodel::AppModel& model, const Desktop& desktop, std::optional<std::uint16_t> line, int height)
        : font(desktop.points), report(UniverseReportView::Models::of(model), {}) {
      report.setProperty("textScale", desktop.scale);
      report.resize(desktop.width, height);
      report.set_line(line);
      report.show();
      settle();
    }
    Font font;
    UniverseReportView report;
  };
};

TEST_F(UniverseReportTextSizeTest, TheHeaderGrowsWithTheTitleAndKeepsTheAddressWhole) {
  appmodel::UniverseLine line;
  line.universe = 1;
  line.node = "Veltrix simulated node port 1 (127.1.59.50) on the bench network";
  line.port_address = "0:0:1";
  line.error = "discovery timed out";  // a rollup, so the header has its dot
  TestAccess::set_universes(*model, {line});
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    UniverseReportView report(UniverseReportView::Models::of(*model), {});
    report.setProperty("textScale", scale);
    report.resize(520, 700);
    report.set_line(1);
    report.show();
    settle();
    auto* title = report.findChild<QLabel*>(QStringLiteral("reportTitle"));
    auto* subtitle = report.findChild<QLabel*>(QStringLiteral("reportSubtitle"));
    auto* dot = report.findChild<SeverityDot*>(QStringLiteral("reportDot"));
    ASSERT_TRUE(title && subtitle && dot);
    const int x_height = QFontMetrics(title->font()).xHeight();
    EXPECT_GE(dot->width(), x_height);
    EXPECT_GE(painted_width(dot) + 2, dot->width()) << "the mark drawn at its old size";

    // The subtitle within the window, its text whole: on one line or wrapped.
    ASSERT_TRUE(subtitle->text().endsWith(QStringLiteral("0:0:1")));
    const int right = subtitle->mapTo(&report, QPoint(subtitle->width(), 0)).x();
    EXPECT_LE(right, report.viewport()->width());
    const QFontMetrics metrics(subtitle->font());
    const bool one_line = metrics.horizontalAdvance(subtitle->text()) <= subtitle->contentsRect().width();
    const bool wrapped = subtitle->wordWrap() && subtitle->height() >= subtitle->heightForWidth(subtitle->width());
    EXPECT_TRUE(one_line || wrapped) << subtitle->width() << " for " << metrics.horizontalAdvance(subtitle->text());
    if (scale == 2.0) {
      EXPECT_FALSE(one_line) << "the case this looks at: too long for one line, " << subtitle->width() << " wide";
    }
  }
}

TEST_F(UniverseReportTextSizeTest, TheStripsRowsAndTheLegendsNamesFollowTheirFonts) {
  TestAccess::set_fixtures(*model, {patched("7FF0:00000001", 1, 8), patched("7FF0:00000002", 65, 8)});
  for (const double scale : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(scale);
    UniverseReportView report(UniverseReportView::Models::of(*model), {});
    report.setProperty("textScale", scale);
    report.resize(800, 700);
    report.set_line(std::nullopt);
    report.show();
    settle();
    auto* strip = report.findChild<AddressStrip*>(QStringLiteral("addressStrip"));
    ASSERT_TRUE(strip);
    const int label_line = QFontMetrics(view_font(scale, TextStyle::Caption2, std::nullopt, false, true)).height();
    const QRectF first = strip->cell_rect(1), below = strip->cell_rect(65);
    EXPECT_GE(below.top() - first.top(), label_line);
    EXPECT_GE(first.height(), label_line);
    EXPECT_LE(first.height(), std::max(14, label_line + 2)) << "cells no taller than their label, 14 at least";
    EXPECT_GE(strip->height(), strip->cell_rect(512).bottom());

    const int body_line = QFontMetrics(view_font(scale, TextStyle::Body)).height();
    const QList<QLabel*> names = report.findChildren<QLabel*>(QStringLiteral("legendTitle"));
    ASSERT_EQ(names.size(), 2);
    for (QLabel* name : names) EXPECT_EQ(QFontMetrics(name->font()).height(), body_line);
  }
}

// The page's column keeps a readable measure as much wider as its text:
// held at 760 pixels, at 2.0 beside 16 pt the legend's names were cut to
// "Martin Prof…" while the page stood some 250 px empty on each side. At
// the test's font at 1.0 the column stays its measure, short of the page.
TEST_F(UniverseReportTextSizeTest, ThePagesColumnWidensWithTheTextAndTheLegendsNamesStandWhole) {
  TestAccess::set_fixtures(*model, {named("4D50:0A1B2D02", 1, 14), named("4D50:0A1B2D03", 15, 14)});
  for (const Desktop d : {Desktop{16, 2.0, 1340}, Desktop{0, 2.0, 1340}, Desktop{0, 1.0, 1340}}) {
    SCOPED_TRACE(d.name());
    Shown shown(*model, d, std::nullopt, 900);
    UniverseReportView& report = shown.report;
    const QList<ElidedLabel*> names = report.findChildren<ElidedLabel*>(QStringLiteral("legendTitle"));
    ASSERT_EQ(names.size(), 2);
    // What the page's column may take: its measure, beside the body at 1.0, as much wider as the text.
    const int measure = side_for_text(760, d.scale);
    const QWidget* column = report.findChild<QWidget*>(QStringLiteral("reportColumn"));
    ASSERT_TRUE(column);
    EXPECT_EQ(column->width(), std::min(measure, report.viewport()->width()));
    for (const ElidedLabel* name : names)
      EXPECT_FALSE(name->cut()) << "\"" << name->shown_text().toStdString() << "\" in " << name->width()
                                << " px of a column " << column->width() << " px wide on a page of "
                                << report.viewport()->width();
  }
}

// The line's buttons stand whole in a narrow page, a margin that grows
// with the text (up to 40 px) between them and its edges, their text whole:
// at 2.0 beside 16 pt "Change Addresses and Modes…" had stood on one line
// 32 px from the page's edge in the report's pane on a 1280x720 screen
// (748 px), and in a narrower one (360) it ran past the edge, where nothing
// scrolls to it.
TEST_F(UniverseReportTextSizeTest, TheLinesButtonsStandWholeWithinANarrowPage) {
  TestAccess::set_fixtures(*model, {named("4D50:0A1B2D02", 1, 14), named("4D50:0A1B2D03", 15, 14)});
  for (const Desktop d : {Desktop{16, 2.0, 748}, Desktop{16, 2.0, 600}, Desktop{16, 2.0, 360}, Desktop{0, 2.0, 420},
                          Desktop{0, 1.0, 420}}) {
    SCOPED_TRACE(d.name());
    Shown shown(*model, d, std::nullopt, 900);
    UniverseReportView& report = shown.report;
    auto* change = report.findChild<QPushButton*>(QStringLiteral("changeAddresses"));
    ASSERT_TRUE(change && change->isVisible());
    const int margin = std::min(side_for_text(20, d.scale), 40);
    const int left = change->mapTo(report.viewport(), QPoint(0, 0)).x();
    const int right = left + change->width();
    EXPECT_GE(left, margin);
    EXPECT_LE(right, report.viewport()->width() - margin) << "on a page of " << report.viewport()->width();
    // Its text whole: on one line, or wrapped as high as its lines.
    EXPECT_GE(change->width(), change->minimumSizeHint().width());
    if (change->hasHeightForWidth()) {
      EXPECT_GE(change->height(), change->heightForWidth(change->width()));
    }
  }
}

// At the largest text, beside a large desktop font, no text of the page
// runs past the window's right edge, where nothing scrolls to it: the
// section "Also listed on another universe" and its rows' lines had been
// cut off mid-word at 2.0 beside 16 pt (their labels kept to one line).
TEST_F(UniverseReportTextSizeTest, NoTextRunsPastTheWindowsEdgeAtTheLargestText) {
  appmodel::UniverseLine line;
  line.universe = 2;
  line.node = "Veltrix simulated node port 2 (127.1.59.50)";
  line.port_address = "0:0:2";
  line.twins = {"4D50:0A1B2D02", "4D50:0A1B2D03"};
  TestAccess::set_universes(*model, {line});
  for (const Desktop d : {Desktop{0, 2.0, 520}, Desktop{16, 2.0, 760}, Desktop{16, 1.5, 520}, Desktop{9, 2.0, 420}}) {
    SCOPED_TRACE(d.name());
    Shown shown(*model, d, 2, 700);
    UniverseReportView& report = shown.report;
    auto* twins = report.findChild<QWidget*>(QStringLiteral("twinsSection"));
    ASSERT_TRUE(twins && twins->isVisible());
    int looked = 0;
    for (const QLabel* label : report.widget()->findChildren<QLabel*>()) {
      // An elided label shows what its room holds, whole in its tooltip.
      if (!label->isVisible() || label->text().isEmpty() || qobject_cast<const ElidedLabel*>(label)) continue;
      ++looked;
      const int right = label->mapTo(report.viewport(), QPoint(label->width(), 0)).x();
      EXPECT_LE(right, report.viewport()->width()) << "\"" << label->text().toStdString() << "\" runs past the edge";
      // Whole: on one line, or wrapped as high as its lines.
      const QFontMetrics metrics(label->font());
      const bool one_line = metrics.horizontalAdvance(label->text()) <= label->contentsRect().width() + 1;
      const bool wrapped = label->wordWrap() && label->height() >= label->heightForWidth(label->width());
      EXPECT_TRUE(one_line || wrapped) << "\"" << label->text().toStdString() << "\" cut in " << label->width();
    }
    EXPECT_GE(looked, 5) << "the title, the counts and the twins' lines";
  }
}

}  // namespace universe_report_text_size_test
}  // namespace veltrix::ui
