// The channel map's drawing, sampled at cell centres of the rendered grid:
// unit colours by row, stacks, overlaps in the fault colour, dimming by
// change and by hover, the empty fill, and the dark scheme.

#include "veltrix/ui/plan/channel_map.hpp"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtWidgets/QLabel>

#include "model_fixture.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace map_canvas_test {

using Span = appmodel::MapMove::Span;

// Each test hands units to show_units, renders the canvas into an image and samples pixels, so the
// drawing is judged without a window being shown. The map is built with no undo sink, as nothing
// here edits the plan.
class MapDrawing : public ::testing::Test {
 protected:
  appmodel::ModelServicesForTest services;
  appmodel::AppModel model{services.services()};
  ChannelMap map{model.plan_model(), model.output_facts(), nullptr};

  QImage drawn() {
    QImage image(kMapWidth, kMapHeight, QImage::Format_ARGB32);
    // The image starts transparent, so a pixel's alpha afterwards is the opacity the map painted
    // with, which is what the dimming checks read.
    image.fill(Qt::transparent);
    // Empty render flags leave out the widget's background and its children. With a background
    // behind the cells every pixel would come out opaque and the alpha checks would mean nothing.
    map.canvas()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
  }
  // The centre of a slot's cell; `corner` picks a point near its top left,
  // off a stack's diagonal stroke and any row number.
  static QColor at(const QImage& image, int slot, bool corner = false) {
    // Slots count from 1, 32 to a row. Slot 33 gives column 0 and row 1, so its centre is pixel
    // (6, 19) and its corner point (2, 15).
    const int column = (slot - 1) % 32;
    const int row = (slot - 1) / 32;
    const int inset = corner ? 2 : 6;
    // Cells are 12 pixels wide at a pitch of 13, so an inset of 6 is the middle and one pixel
    // stays free between neighbours.
    return image.pixelColor(column * 13 + inset, row * 13 + inset);
  }
  static void expect_colour(const QColor& seen, const QColor& wanted, int alpha = 255, const char* what = "") {
    SCOPED_TRACE(what);
    // A faint fill keeps little of its colour's precision.
    const int near = alpha < 64 ? 12 : 2;
    EXPECT_NEAR(seen.red(), wanted.red(), near);
    EXPECT_NEAR(seen.green(), wanted.green(), near);
    EXPECT_NEAR(seen.blue(), wanted.blue(), near);
    // Alpha is held to 2 even for a faint fill, whose colour channels get a margin of 12.
    EXPECT_NEAR(seen.alpha(), alpha, 2);
  }
  static MapUnit unit(std::string uid, std::int64_t row, Span slots, std::optional<std::string> stack = {},
                      bool changed = false) {
    return MapUnit{std::move(uid), row, slots, changed, std::move(stack)};
  }
};

TEST_F(MapDrawing, EmptyMapShowsFiveHundredTwelveCellsAndSixteenRowLabels) {
  map.show_units("Proposed", {}, std::nullopt, std::nullopt, false);
  const QImage image = drawn();
  const QColor text = map.canvas()->palette().color(QPalette::WindowText);
  // Both ends of the first row, the start of the second, the end of the eighth and the very last
  // cell.
  for (int slot : {1, 32, 33, 256, 512}) {
    SCOPED_TRACE(slot);
    // 0.6 * 0.14 * 255 is 21.42, so the wanted alpha is 21, under 64 and thus compared with the
    // wide colour margin.
    expect_colour(at(image, slot), text, static_cast<int>(std::lround(0.6 * 0.14 * 255)));
  }
  // The first cell covers x 0 to 11 and the second starts at 13, so x 12 is the gap.
  EXPECT_EQ(image.pixelColor(12, 6).alpha(), 0) << "the gap between cells is left clear";
  const auto labels = map.findChildren<QLabel*>(QStringLiteral("mapRowLabel"));
  ASSERT_EQ(labels.size(), 16);
  // A label gives the first slot of its row, padded to three digits: row 2 starts at 33, row 16 at
  // 15 * 32 + 1 = 481.
  EXPECT_EQ(labels.front()->text(), "001");
  EXPECT_EQ(labels[1]->text(), "033");
  EXPECT_EQ(labels.back()->text(), "481");
  EXPECT_EQ(map.title(), "Proposed");
}

TEST_F(MapDrawing, UnitsTakeTheirRowsColourAndSharedSlotsShowWhatTheyAre) {
  std::vector<MapUnit> units;
  // Each unit gets a map row to itself: unit 1 takes 100 to 103, unit 12 takes 452 to 455. None
  // shares a slot with another or with the units on 1 to 16 below.
  for (int row = 1; row <= 12; ++row)
    units.push_back(unit("u" + std::to_string(row), row, Span{(row - 1) * 32 + 100, (row - 1) * 32 + 103}));
  units.push_back(unit("s1", 13, Span{1, 16}, "m 1 1-16"));
  units.push_back(unit("s2", 14, Span{1, 16}, "m 1 1-16"));
  // This unit has no stack key and lies over part of the stack, so slots 10 to 12 become an
  // overlap while 9 and 13 remain a plain stack.
  units.push_back(unit("x", 15, Span{10, 12}));
  map.show_units("Proposed", units, std::nullopt, std::nullopt, false);
  const QImage image = drawn();
  for (int row = 1; row <= 12; ++row) {
    SCOPED_TRACE(row);
    // The third slot of each block is sampled, as a two-digit row number can take up the first two
    // cells.
    expect_colour(at(image, (row - 1) * 32 + 102), unit_colour(row, false));
  }
  expect_colour(at(image, 5, true), unit_colour(13, false), 255, "a stack takes its first unit's colour");
  EXPECT_NE(at(image, 5).rgb(), at(image, 5, true).rgb()) << "with a stroke across it";
  const QColor fault = severity_colour(SeverityColour::FaultMark, map.canvas()->palette());
  for (int slot : {10, 11, 12}) expect_colour(at(image, slot), fault);
  expect_colour(at(image, 9, true), unit_colour(13, false));
}

TEST_F(MapDrawing, ChangeAndHoverDimTheOthers) {
  // Every block starts a map row of its own. s1 and s2 share slots and a key, so they are a stack;
  // o1 and o2 share slots without a key, so they are an overlap. Only "a" is marked as changed.
  const std::vector<MapUnit> units = {unit("a", 1, Span{33, 40}, {}, true), unit("b", 2, Span{65, 70}),
                                      unit("s1", 3, Span{97, 100}, "k"), unit("s2", 4, Span{97, 100}, "k"),
                                      unit("o1", 5, Span{129, 132}), unit("o2", 6, Span{129, 132})};
  // 0.35 * 255 is 89.25, so a dimmed cell has alpha 89, high enough for the narrow colour margin.
  const int dimmed = static_cast<int>(std::lround(0.35 * 255));
  map.show_units("Proposed", units, std::nullopt, std::nullopt, false);
  QImage image = drawn();
  expect_colour(at(image, 35), unit_colour(1, false));
  expect_colour(at(image, 67), unit_colour(2, false), dimmed, "unchanged beside a change");
  expect_colour(at(image, 99, true), unit_colour(3, false), 255, "a stack is not dimmed by a change");

  std::vector<MapUnit> unchanged = units;
  // With no change left in the list, the hovered unit alone decides what is dimmed.
  unchanged.front().changed = false;
  map.show_units("Proposed", unchanged, std::string("b"), std::nullopt, false);
  image = drawn();
  expect_colour(at(image, 35), unit_colour(1, false), dimmed);
  expect_colour(at(image, 67), unit_colour(2, false));
  expect_colour(at(image, 99, true), unit_colour(3, false), dimmed);
  expect_colour(at(image, 131), severity_colour(SeverityColour::FaultMark, map.canvas()->palette()), 255,
                "an overlap is never dimmed");

  // Change and hover together: the changed unit "a" is back and "b" is hovered, and the hover does
  // not lift the dimming.
  map.show_units("Proposed", units, std::string("b"), std::nullopt, false);
  expect_colour(at(drawn(), 67), unit_colour(2, false), dimmed, "hovered but unchanged beside a change");
  map.show_units("Proposed", unchanged, std::string("s2"), std::nullopt, false);
  expect_colour(at(drawn(), 99, true), unit_colour(3, false), 255, "hovering one of a stack keeps it bright");
}

TEST_F(MapDrawing, TheDarkSchemeTakesItsOwnColours) {
  QPalette dark = map.palette();
  // Window and WindowText are the only roles altered, so these two must be enough to bring out the
  // dark unit colours.
  dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  map.setPalette(dark);
  // "b" lies over the second half of "a", which leaves slot 3 to "a" alone and makes slot 6 an
  // overlap.
  map.show_units("Current", {unit("a", 2, Span{1, 8}), unit("b", 3, Span{5, 8})}, std::nullopt, std::nullopt,
                 false);
  const QImage image = drawn();
  expect_colour(at(image, 3), unit_colour(2, true));
  // Written out as a literal and not asked of severity_colour, so a change to the dark fault
  // colour fails here.
  expect_colour(at(image, 6), QColor(0xFF453A));
  // Slot 300 is empty. Its fill has the light scheme's opacity but takes the colour from the new
  // WindowText.
  expect_colour(at(image, 300), QColor(0xee, 0xee, 0xee), static_cast<int>(std::lround(0.6 * 0.14 * 255)));
}

}  // namespace map_canvas_test
}  // namespace veltrix::ui
