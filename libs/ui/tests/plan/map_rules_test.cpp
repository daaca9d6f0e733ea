// The channel map's pure rules: map units of a check and of a read-back,
// stack keys, claims, hit-testing, frames, row numbers, colours and the
// spoken summary.

#include "veltrix/ui/plan/map_rules.hpp"

#include <gtest/gtest.h>

#include "plan/plan_records.hpp"

namespace veltrix::ui::plan_test {
namespace map_rules_test {

using Span = appmodel::MapMove::Span;

constexpr const char* kA = "1A2B:00000010";
constexpr const char* kB = "1A2B:00000011";
constexpr const char* kC = "1A2B:00000012";
// A unit that the checks mention but no plan here contains.
constexpr const char* kStranger = "1A2B:000000FF";

MapUnit placed(const std::string& uid, std::int64_t row, std::optional<Span> slots,
               std::optional<std::string> stack = std::nullopt, bool changed = false) {
  return MapUnit{uid, row, slots, changed, std::move(stack)};
}

TEST(MapUnits, BuiltFromEitherSideOfTheCheck) {
  // A unit's row is its place in this plan: A 1, B 2, C 3. The 0 gives B no model, which denies it
  // a stack key.
  const auto plan = plan_of({line_unit(kA, 1), line_unit(kB, 20, 0), line_unit(kC, 40)});
  CheckedPlan checked;
  // Listed out of plan order on purpose: the results follow the check's order, take their row
  // numbers from the plan, and leave out the unit the plan does not know.
  checked.units = {
      unit_check(kC, setting(40, 1, 12), setting(40, 2, 16)),   // mode only
      unit_check(kStranger, setting(1, 1, 4), setting(1, 1, 4)),  // not a unit of the plan
      unit_check(kA, setting(1, 1, 12), setting(100, 1, 12)),   // moved
      unit_check(kB, setting(20, 1, 0), setting(20, 1, std::nullopt)),
  };
  EXPECT_TRUE(map_units(std::nullopt, plan, MapSide::Proposed).empty()) << "no check, no units";
  // On the current side C has address 40 and footprint 12, so it covers 40 to 51. The changed mark
  // is the same on both sides, as it compares the two. B has no footprint, hence no slots.
  EXPECT_EQ(map_units(checked, plan, MapSide::Current),
            (std::vector<MapUnit>{placed(kC, 3, Span{40, 51}, "1A2B/7 1 40-51", true),
                                  placed(kA, 1, Span{1, 12}, "1A2B/7 1 1-12", true),
                                  placed(kB, 2, std::nullopt)}));
  // The proposed side uses the new mode's footprint of 16, so C now reaches 55 from the same
  // address.
  EXPECT_EQ(map_units(checked, plan, MapSide::Proposed),
            (std::vector<MapUnit>{placed(kC, 3, Span{40, 55}, "1A2B/7 2 40-55", true),
                                  placed(kA, 1, Span{100, 111}, "1A2B/7 1 100-111", true),
                                  placed(kB, 2, std::nullopt)}));
  // Address and mode agree and the footprint alone differs, 12 against 16, which does not count as
  // a change.
  checked.units = {unit_check(kA, setting(1, 1, 12), setting(1, 1, 16))};
  EXPECT_FALSE(map_units(checked, plan, MapSide::Proposed).front().changed) << "footprints are not compared";
}

TEST(MapUnits, ReadBackMarksOnlyWhatSendingReallyChanged) {
  const auto plan = plan_of({line_unit(kA, 1), line_unit(kB, 20), line_unit(kC, 40)});
  CheckedPlan before;
  // Both units were meant to move: A from 1 to 100, B from 20 to 200.
  before.units = {unit_check(kA, setting(1, 1, 12), setting(100, 1, 12)),
                  unit_check(kB, setting(20, 1, 12), setting(200, 1, 12))};
  CheckedPlan after;
  after.units = {unit_check(kA, setting(100, 1, 12), std::nullopt),  // took
                 unit_check(kB, setting(20, 1, 12), std::nullopt),   // did not take
                 unit_check(kC, setting(40, 2, 16), std::nullopt)};  // not in the check before
  // A unit is changed if its present setting differs from its present setting in the earlier
  // check. A went from 1 to 100; B still reads 20, whatever was proposed for it; C has nothing to
  // be compared with.
  EXPECT_EQ(read_back_units(after, before, plan),
            (std::vector<MapUnit>{placed(kA, 1, Span{100, 111}, "1A2B/7 1 100-111", true),
                                  placed(kB, 2, Span{20, 31}, "1A2B/7 1 20-31", false),
                                  placed(kC, 3, Span{40, 55}, "1A2B/7 2 40-55", false)}));
  // Without an earlier check there is nothing to compare, so no unit is marked.
  for (const MapUnit& unit : read_back_units(after, std::nullopt, plan)) EXPECT_FALSE(unit.changed) << unit.uid;
  // A setting that was there before and is now absent counts as a change too.
  after.units = {unit_check(kA, std::nullopt, std::nullopt)};
  EXPECT_TRUE(read_back_units(after, before, plan).front().changed) << "gone from where it was";
}

TEST(MapUnits, StackKeysNeedAModelAndAFootprint) {
  const LineUnit unit = line_unit("1A2B:00000010", 1, 7);
  const LineUnit no_model = line_unit("1A2B:00000010", 1, 0);
  // The key joins the UID's part before the colon, the model, the mode and the slots covered.
  // Units stack only if all of these agree, and when any part is lacking there is no key.
  EXPECT_EQ(stack_key(&unit, setting(1, 3, 16)), "1A2B/7 3 1-16");
  EXPECT_EQ(stack_key(&no_model, setting(1, 3, 16)), std::nullopt);
  EXPECT_EQ(stack_key(&unit, setting(1, 3, 0)), std::nullopt);
  EXPECT_EQ(stack_key(&unit, std::nullopt), std::nullopt);
  EXPECT_EQ(stack_key(nullptr, setting(1, 3, 16)), std::nullopt);
}

TEST(MapClaims, StacksAndOverlaps) {
  // The list covers a stack, a unit of another span inside it, one running off the end, one
  // without slots, and one that lies wholly before slot 1.
  const std::vector<MapUnit> units = {
      placed(kA, 1, Span{1, 16}, "m 1 1-16"), placed(kB, 2, Span{1, 16}, "m 1 1-16"),
      placed(kC, 3, Span{10, 12}, "m 1 10-12"), placed("x", 4, Span{505, 520}), placed("y", 5, std::nullopt),
      placed("z", 6, Span{-3, 0}),
  };
  const MapClaims claims = map_claims(units);
  // Claims are indexed from 0, so index 0 is slot 1, and each entry lists positions in the units
  // list. The unit on -3 to 0 does not appear here, so nothing spills over into the first slot.
  EXPECT_EQ(claims[0], (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(is_stack(claims[0], units));
  EXPECT_EQ(claims[9], (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_FALSE(is_stack(claims[9], units)) << "a third unit makes an overlap";
  // The unit on 505 to 520 is cut off at the map's end and still claims slot 512.
  EXPECT_EQ(claims[511], std::vector<std::size_t>{3});
  EXPECT_FALSE(is_stack(claims[511], units)) << "one claimant is no stack";
  // Index 16 is slot 17, the first one past the stack.
  EXPECT_TRUE(claims[16].empty());
  // Same slots but no keys: two absent keys must not count as equal.
  const std::vector<MapUnit> unmodelled = {placed(kA, 1, Span{1, 4}), placed(kB, 2, Span{1, 4})};
  EXPECT_FALSE(is_stack(map_claims(unmodelled)[0], unmodelled)) << "units without a model never stack";
}

TEST(MapGeometry, SlotsOfPoints) {
  struct Case {
    QPointF point;
    bool clamped;
    std::optional<int> slot;
  };
  // The gap after a cell belongs to that cell, so x 12.5 is still slot 1 and x 13 is slot 2.
  // Outside the grid there is no slot unless the point is clamped, which takes the nearest cell:
  // (500, 300) becomes 512.
  const std::vector<Case> cases = {
      {{12.5, 0}, false, 1},  {{13, 0}, false, 2},          {{-1, 5}, false, std::nullopt},
      {{-1, 5}, true, 1},     {{500, 300}, true, 512},      {{500, 300}, false, std::nullopt},
      {{414, 206}, false, 512}, {{0, 13}, false, 33},       {{6, 207.5}, true, 481},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1,%2").arg(c.point.x()).arg(c.point.y()).toStdString());
    EXPECT_EQ(slot_at(c.point, c.clamped), c.slot);
  }
}

TEST(MapGeometry, FramesAndRowSegments) {
  // The frame covers the block's first map row only. Slots 30 to 32 start at 29 * 13 = 377 and are
  // 3 * 13 - 1 = 38 wide; the slots from 33 on are left out.
  EXPECT_EQ(frame_of(Span{30, 40}), QRectF(377, 0, 38, 12));
  EXPECT_EQ(frame_of(std::nullopt), QRectF());
  EXPECT_EQ(frame_of(Span{33, 33}), QRectF(0, 13, 12, 12));
  // A block that starts beyond the map is framed on the last cell, at 31 * 13 = 403 and 15 * 13 =
  // 195.
  EXPECT_EQ(frame_of(Span{600, 700}), QRectF(403, 195, 12, 12));
  // Segments split a span at each multiple of 32 and cut it to 1 to 512. Nothing is left of a span
  // that lies wholly outside.
  EXPECT_EQ(row_segments({30, 40}), (std::vector<Span>{{30, 32}, {33, 40}}));
  EXPECT_EQ(row_segments({505, 520}), (std::vector<Span>{{505, 512}}));
  EXPECT_EQ(row_segments({-5, 3}), (std::vector<Span>{{1, 3}}));
  EXPECT_TRUE(row_segments({513, 520}).empty());
  EXPECT_EQ(row_segments({1, 70}), (std::vector<Span>{{1, 32}, {33, 64}, {65, 70}}));
}

TEST(MapGeometry, OwnerPrefersTheSelectedClaimant) {
  // Two pairs that share slots: "a" with "c" on 1 to 2, "b" with "d" on 5 to 9.
  const std::vector<MapUnit> units = {placed("a", 1, Span{1, 2}), placed("b", 2, Span{5, 9}),
                                      placed("c", 3, Span{1, 2}), placed("d", 4, Span{5, 9})};
  const MapClaims claims = map_claims(units);
  EXPECT_EQ(owner_of(6, claims, units, std::string("d")), "d");
  EXPECT_EQ(owner_of(6, claims, units, std::nullopt), "b");
  // "a" is selected but does not claim slot 6, so the first claimant in list order is the owner.
  EXPECT_EQ(owner_of(6, claims, units, std::string("a")), "b");
  EXPECT_EQ(owner_of(3, claims, units, std::nullopt), std::nullopt);
  // Slot 0 is off the map and must give no owner, not an index before the first claim.
  EXPECT_EQ(owner_of(0, claims, units, std::nullopt), std::nullopt);
}

TEST(MapGeometry, RowNumbersFitTheirBlock) {
  struct Case {
    const char* what;
    std::vector<MapUnit> units;
    std::size_t index;
    std::optional<QRectF> rect;
    int size;
  };
  // A number goes in the block's first cell on the map. Two digits also take the next cell if it
  // is in the same map row and belongs to this block alone, and otherwise shrink from 9 to 7 to
  // fit one cell. In a stack only the first unit is labelled.
  const std::vector<Case> cases = {
      {"one digit in its first cell", {placed("a", 3, Span{5, 9})}, 0, cell_rect(5), 9},
      {"two digits across two cells", {placed("a", 12, Span{31, 40})}, 0, cell_rect(31).united(cell_rect(32)), 9},
      {"two digits in the last column", {placed("a", 12, Span{32, 40})}, 0, cell_rect(32), 7},
      {"two digits on a one-slot block", {placed("a", 12, Span{7, 7})}, 0, cell_rect(7), 7},
      {"two digits where the next cell is shared",
       {placed("a", 12, Span{7, 20}), placed("b", 13, Span{8, 9})}, 0, cell_rect(7), 7},
      {"a block from before the map starts on 1", {placed("a", 4, Span{-3, 2})}, 0, cell_rect(1), 9},
      {"the first of a stack labels it", {placed("a", 2, Span{1, 4}, "k"), placed("b", 5, Span{1, 4}, "k")}, 0,
       cell_rect(1), 9},
      {"the rest of a stack do not", {placed("a", 2, Span{1, 4}, "k"), placed("b", 5, Span{1, 4}, "k")}, 1,
       std::nullopt, 0},
      {"off the map", {placed("a", 2, Span{513, 520})}, 0, std::nullopt, 0},
      {"no slots", {placed("a", 2, std::nullopt)}, 0, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto label = map_label(c.index, c.units, map_claims(c.units));
    ASSERT_EQ(label.has_value(), c.rect.has_value());
    // Where no label is wanted there is no size to compare, and the 0 in the table is just a
    // filler.
    if (!label) continue;
    EXPECT_EQ(label->rect, *c.rect);
    EXPECT_EQ(label->size, c.size);
  }
}

TEST(MapColours, TenHuesThenPaler) {
  const std::array<double, 10> hues{0.58, 0.33, 0.12, 0.76, 0.47, 0.66, 0.20, 0.86, 0.53, 0.08};
  for (int row = 1; row <= 40; ++row) {
    SCOPED_TRACE(row);
    // Rows 1 to 10 are full, 11 to 20 paler, 21 to 30 full again. Row 13 has the third hue, 0.12,
    // in its paler form, and row 21 looks the same as row 1.
    const bool paler = ((row - 1) / 10) % 2 == 1;
    for (bool dark : {false, true}) {
      const QColor colour = unit_colour(row, dark);
      EXPECT_NEAR(colour.hsvHueF(), hues[static_cast<std::size_t>((row - 1) % 10)], 0.002);
      EXPECT_NEAR(colour.hsvSaturationF(), paler ? 0.35 : 0.5, 0.002);
      // Brightness depends on both the scheme and the paler form, while hue and saturation are the
      // same in light and dark.
      EXPECT_NEAR(colour.valueF(), dark ? (paler ? 0.70 : 0.84) : (paler ? 0.76 : 0.88), 0.002);
      EXPECT_EQ(colour.alpha(), 255);
    }
  }
}

TEST(MapSummary, OverlapsThenEachPlacedUnit) {
  const auto none = [](const std::string&) { return false; };
  EXPECT_EQ(map_summary({}, map_claims({}), none), "no overlaps");
  // The spans meet on 15 and 16, hence 2 channels. The unit without slots adds nothing to the
  // text.
  const std::vector<MapUnit> two = {placed("a", 1, Span{1, 16}), placed("b", 2, Span{15, 30}),
                                    placed("c", 3, std::nullopt)};
  EXPECT_EQ(map_summary(two, map_claims(two), [](const std::string& uid) { return uid == "b"; }),
            "2 channels claimed by two units; row 1 on 1 to 16; row 2 on 15 to 30, identifying");
  // A stack shares its slots by intent, so it is no overlap, but each of its units is still read
  // out.
  const std::vector<MapUnit> stacked = {placed("a", 1, Span{1, 4}, "k"), placed("b", 2, Span{1, 4}, "k")};
  EXPECT_EQ(map_summary(stacked, map_claims(stacked), none), "no overlaps; row 1 on 1 to 4; row 2 on 1 to 4");
  // Slots 1 and 2 have three claimants, 3 and 4 have two: four channels in all. The comparison
  // stops after the first 33 characters, the length of the overlap part.
  const std::vector<MapUnit> three = {placed("a", 1, Span{1, 4}), placed("b", 2, Span{1, 4}),
                                      placed("c", 3, Span{1, 2})};
  EXPECT_EQ(map_summary(three, map_claims(three), none).left(33), "4 channels claimed by two units; ")
      << "counted by channel, whatever the number of units on it";
}

}  // namespace map_rules_test
}  // namespace veltrix::ui::plan_test
