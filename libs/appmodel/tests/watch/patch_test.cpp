// Patch ranges, labels and notes: where a unit sits on its line.

#include "veltrix/appmodel/watch/patch.hpp"

#include <gtest/gtest.h>

namespace veltrix::appmodel {
namespace patch_test {

using findings::snapshot::DiagnosticSnapshot;
using findings::snapshot::DmxConfig;
using findings::snapshot::SubDeviceReport;

// Checks how a unit's DMX configuration becomes slot ranges, a label and a note. The builders here
// make a snapshot; patch turns it into ranges, patch_label turns those ranges into text, and
// patch_note reads a snapshot directly. Ranges include both ends, so start 1 with footprint 16
// gives 1 to 16. An identity can take the snapshot's place in patch, and line_order_key turns
// ranges into the number that units are sorted by.
DmxConfig config(std::uint16_t start, std::uint16_t footprint,
                 std::optional<std::uint16_t> personality_footprint = std::nullopt,
                 bool stuck = false) {
  DmxConfig c;
  c.start_address = start;
  c.footprint = footprint;
  // The expected texts in the Note test quote this number as "personality 3's", so the two must
  // change together.
  c.personality = 3;
  c.personality_footprint = personality_footprint;
  c.footprint_stuck = stuck;
  return c;
}

DiagnosticSnapshot snapshot(DmxConfig root, std::vector<DmxConfig> subs = {}) {
  DiagnosticSnapshot s;
  s.config = root;
  for (auto& sub : subs) {
    SubDeviceReport r;
    r.config = sub;
    s.sub_devices.push_back(r);
  }
  return s;
}

// A case without ranges expects no label at all, rather than an empty string.
struct SnapshotCase {
  const char* name;
  DiagnosticSnapshot snapshot;
  std::vector<PatchRange> ranges;
  std::optional<std::string> label;
};

TEST(Patch, FromSnapshot) {
  // Start 510 with footprint 10 would run to 519 and is cut at 512. Of two differing footprints
  // the smaller one places the unit, unless the footprint is stuck, when the personality's is
  // used: 16 against 20 gives 1–16, but 1–20 when stuck. The label runs from the first start to
  // the largest last slot, so gaps do not show: 10–11 and 100–103 read 010–103.
  const std::vector<SnapshotCase> cases = {
      {"plain", snapshot(config(1, 16)), {{1, 16}}, "001–016"},
      {"cut at the last slot", snapshot(config(510, 10)), {{510, 512}}, "510–512"},
      {"start 0", snapshot(config(0, 10)), {}, std::nullopt},
      {"start above 512", snapshot(config(513, 10)), {}, std::nullopt},
      {"start 0xFFFF", snapshot(config(0xFFFF, 0)), {}, std::nullopt},
      {"footprint 0", snapshot(config(20, 0)), {}, std::nullopt},
      {"root and sub-device",
       snapshot(config(1, 16), {config(17, 8)}),
       {{1, 16}, {17, 24}},
       "001–024"},
      {"sub-device below the root comes first",
       snapshot(config(100, 4), {config(10, 2)}),
       {{10, 11}, {100, 103}},
       "010–103"},
      {"largest last slot wins",
       snapshot(config(1, 40), {config(5, 2)}),
       {{1, 40}, {5, 6}},
       "001–040"},
      {"invalid sub-device adds nothing",
       snapshot(config(0, 0), {config(0, 4), config(9, 1)}),
       {{9, 9}},
       "009–009"},
      {"personality footprint smaller", snapshot(config(1, 16, 12)), {{1, 12}}, "001–012"},
      {"stuck footprint", snapshot(config(1, 16, 12, true)), {{1, 12}}, "001–012"},
      {"personality footprint larger", snapshot(config(1, 16, 20)), {{1, 16}}, "001–016"},
      {"stuck and larger", snapshot(config(1, 16, 20, true)), {{1, 20}}, "001–020"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ranges = patch(&c.snapshot, std::nullopt);
    // The comparison is ordered, so it also checks that ranges come sorted by start, wherever the
    // sub-device was listed.
    EXPECT_EQ(ranges, c.ranges);
    EXPECT_EQ(patch_label(ranges), c.label);
  }
}

TEST(Patch, SnapshotWinsOverIdentityWhichStandsInWithoutOne) {
  rdm::DeviceIdentity identity;
  identity.info.dmx_start_address = 200;
  identity.info.dmx_footprint = 4;
  // This snapshot was read but holds no valid start. The result must stay empty even though the
  // identity could supply 200–203.
  auto read = snapshot(config(0, 0));
  EXPECT_TRUE(patch(&read, identity).empty());
  EXPECT_EQ(patch(nullptr, identity), (std::vector<PatchRange>{{200, 203}}));
  identity.info.dmx_start_address = 0xFFFF;
  EXPECT_TRUE(patch(nullptr, identity).empty());
  EXPECT_TRUE(patch(nullptr, std::nullopt).empty());
}

TEST(Patch, Note) {
  struct Case {
    const char* name;
    DmxConfig config;
    std::optional<std::string> note;
  };
  const std::vector<Case> cases = {
      {"smaller personality footprint", config(1, 16, 12),
       "Placed by personality 3's footprint of 12; DEVICE_INFO says 16"},
      {"stuck footprint", config(1, 16, 12, true),
       "Placed by personality 3's footprint of 12; DEVICE_INFO says 16"},
      {"larger personality footprint", config(1, 16, 20), std::nullopt},
      {"no personality footprint", config(1, 16), std::nullopt},
      {"equal footprints", config(1, 16, 16), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = snapshot(c.config);
    EXPECT_EQ(patch_note(&s), c.note);
  }
  EXPECT_EQ(patch_note(nullptr), std::nullopt);
}

TEST(Patch, UnpatchedUnitsSortLast) {
  // 512 is the highest slot, so the key for no ranges has to exceed it, or an unpatched unit could
  // sort level with one patched at 512.
  EXPECT_EQ(line_order_key({{512, 512}}), 512);
  EXPECT_GT(line_order_key({}), 512);
}

}  // namespace patch_test
}  // namespace veltrix::appmodel
