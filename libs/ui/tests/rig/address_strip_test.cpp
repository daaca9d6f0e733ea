// The address strip: the claims table as a table of cases, which units
// clash or are patched alike, and the cells' colours sampled from a grab.

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QImage>

#include "veltrix/ui/rig/address_strip.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace address_strip_test {

using Spans = std::vector<UnitSpans>;

// One range with both ends included: span(5, 5) claims slot 5 alone, and span(505, 512) reaches
// the last slot of the universe.
UnitSpans span(std::uint16_t first, std::uint16_t last) { return {{first, last}}; }

// A claimant is a unit's position in the spans given, not its address: with three on slot 5, the
// list reads 0, 1, 2 although unit 1 starts lowest.
TEST(AddressStrip, ClaimsListEachUnitOncePerSlotInPositionOrder) {
  struct Case {
    const char* name;
    Spans spans;
    std::vector<std::pair<int, std::vector<int>>> slots;  // slot, its claimants
  };
  // Only the slots listed are checked, so each case names those on either side of an edge: 16 and
  // 17 where neighbours meet, 24 and 25 where a gap ends. A unit whose own ranges cross, 1-16 and
  // 8-20, must still stand once at slot 8.
  const std::vector<Case> cases{
      {"nobody", {}, {{1, {}}, {512, {}}}},
      {"neighbours", {span(1, 16), span(17, 32)}, {{16, {0}}, {17, {1}}, {33, {}}}},
      {"overlap", {span(1, 16), span(10, 20)}, {{9, {0}}, {10, {0, 1}}, {16, {0, 1}}, {17, {1}}}},
      {"a sub-device's range and the gap between", {{{1, 16}, {25, 40}}}, {{16, {0}}, {17, {}}, {24, {}}, {25, {0}}}},
      {"its own ranges overlap", {{{1, 16}, {8, 20}}}, {{8, {0}}, {20, {0}}}},
      {"the last slot", {span(505, 512)}, {{505, {0}}, {512, {0}}}},
      {"out of range is skipped", {{{0, 2}, {511, 600}}}, {{1, {0}}, {2, {0}}, {512, {0}}}},
      {"three on one slot", {span(5, 5), span(1, 10), span(5, 6)}, {{5, {0, 1, 2}}, {6, {1, 2}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Claims claims = AddressStrip::claims(c.spans);
    // Slots count from 1 and the claims table from 0, so slot 512 is read at index 511.
    for (const auto& [slot, claimants] : c.slots) EXPECT_EQ(claims[slot - 1], claimants) << "slot " << slot;
  }
}

TEST(AddressStrip, AUnitThatClashesAnywhereClashesEvenWhereItIsPatchedAlike) {
  // A (0) and B (1) share 1-8 as the line accepts; B and C (2) share 20.
  const Claims claims = AddressStrip::claims({span(1, 8), {{1, 8}, {20, 20}}, span(20, 24)});
  // Compares the whole list, so it holds only for exactly units 0 and 1 in ascending order; the
  // pair 1 and 2 on slot 20 is refused.
  const OnPurpose accepted = [](const std::vector<int>& positions) { return positions == std::vector<int>{0, 1}; };
  const SharedSlots shared = shared_slots(claims, accepted);
  // Unit 1 qualifies for both sets, by slots 1-8 and by slot 20. The clash wins and takes it out
  // of `alike`, which leaves unit 0 there alone.
  EXPECT_EQ(shared.clash, (std::set<int>{1, 2}));
  EXPECT_EQ(shared.alike, (std::set<int>{0}));
  EXPECT_TRUE(shared_slots(AddressStrip::claims({span(1, 4), span(5, 8)}), accepted).clash.empty());
}

TEST(AddressStrip, CellsTakeTheirColourFromTheirClaimants) {
  // 0: 1-16, 1: 17-32 (lighter), 2: 33-48, 3 and 4 share 100; 5 and 6 share 200 on purpose.
  const Spans spans{span(1, 16), span(17, 32), span(33, 48), span(100, 100), span(100, 101), span(200, 200),
                    span(200, 200)};
  const OnPurpose on_purpose = [](const std::vector<int>& positions) { return positions == std::vector<int>{5, 6}; };
  AddressStrip strip(spans, on_purpose);
  strip.resize(640, 128);
  const QImage image = strip.grab().toImage();
  const QPalette& p = strip.palette();
  // Samples the middle of a cell, away from its edges. The point is in strip coordinates, which
  // match image pixels at a device pixel ratio of 1.
  const auto colour_at = [&](int slot) { return image.pixelColor(strip.cell_rect(slot).center().toPoint()); };
  // The grab holds colours already blended, so the expected one is mixed by hand: at 0.55, each
  // channel is 55% the colour and 45% the window behind it.
  const auto over_window = [&](QColor colour, double alpha) {
    const QColor back = p.color(QPalette::Window);
    return QColor::fromRgbF(colour.redF() * alpha + back.redF() * (1 - alpha),
                            colour.greenF() * alpha + back.greenF() * (1 - alpha),
                            colour.blueF() * alpha + back.blueF() * (1 - alpha));
  };
  // Allows 3 of 255 per channel, since blending and rounding need not land on the exact value.
  const auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
  };
  const QColor accent = p.color(QPalette::Highlight);
  EXPECT_TRUE(near(colour_at(1), accent));
  EXPECT_TRUE(near(colour_at(16), accent));
  // Neighbouring units are told apart by shade: position 1 is lighter, while positions 0 and 2
  // take the full accent.
  EXPECT_TRUE(near(colour_at(17), over_window(accent, 0.55)));
  EXPECT_TRUE(near(colour_at(40), accent));
  EXPECT_TRUE(near(colour_at(100), severity_colour(SeverityColour::FaultMark, p)));
  EXPECT_TRUE(near(colour_at(101), accent)) << "unit 4's own cell keeps its accent";
  EXPECT_TRUE(near(colour_at(200), severity_colour(SeverityColour::PassMark, p)));
  EXPECT_TRUE(near(colour_at(512), over_window(secondary_text(p), 0.15)));
  // Row 7 holds 449-512; the last cell ends at the strip's right edge.
  EXPECT_NEAR(strip.cell_rect(512).right(), 640 - 1, 1.5);
  // Eight rows of 64 cells share 128 px, so each is 16 px high; slot 449 = 7 * 64 + 1 opens the
  // last.
  EXPECT_EQ(strip.cell_rect(449).top(), 7 * 16);
  strip.resize(80, 128);
  EXPECT_DOUBLE_EQ(strip.cell_rect(1).width(), 0.5) << "a narrow strip still draws every cell";
}

// Each unit read on a rig's universe sets the strip's spans again: only a
// change of some cell's colour draws it again, and the line's test is asked
// once for each set of units sharing slots, not once a slot.
TEST(AddressStrip, DrawnAgainOnlyWhenACellChanges) {
  struct Paints : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++count;
      // Returning false lets the event go on to the strip, so counting does not stop it from
      // painting.
      return false;
    }
  } paints;
  int asked = 0;
  const OnPurpose on_purpose = [&asked](const std::vector<int>&) {
    ++asked;
    return false;
  };
  const Spans spans{span(1, 16), span(10, 20), span(40, 48)};
  AddressStrip strip(spans, on_purpose);
  // Seven slots are shared, but all by the same pair, hence one question and not seven.
  EXPECT_EQ(asked, 1) << "units 0 and 1 share slots 10 to 16";
  strip.resize(640, 128);
  strip.show();
  strip.installEventFilter(&paints);
  // A repaint is posted to the event loop, not done within the call that asks for it, so turns
  // must pass before the count means anything.
  const auto settled = [] {
    for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
  };
  settled();
  paints.count = 0;
  struct Step {
    const char* name;
    Spans spans;
    bool drawn;
  };
  // The steps build on each other: each is compared with the spans left by the one before, so
  // reordering them changes what is expected. Moving the third unit from 40-48 to 41-48 frees slot
  // 40, and that one cell is enough to draw again.
  const Step steps[] = {
      {"the same spans again", spans, false},
      {"a unit read that claims nothing", {span(1, 16), span(10, 20), span(40, 48), {}}, false},
      {"a unit moved", {span(1, 16), span(10, 20), span(41, 48), {}}, true},
      {"as it now is", {span(1, 16), span(10, 20), span(41, 48), {}}, false},
  };
  for (const Step& step : steps) {
    strip.set_spans(step.spans, on_purpose);
    settled();
    EXPECT_EQ(paints.count > 0, step.drawn) << step.name;
    paints.count = 0;
  }
}

}  // namespace address_strip_test
}  // namespace veltrix::ui
