// A sensor reading's limits as the views draw them: the ends of the range and
// of the normal band over the undefined flags, the band as a pair, and an
// unreadable definition told by its notes.

#include "veltrix/client/records/sensor_reading.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace veltrix::client {
namespace sensor_reading_test {

using findings::assess::Finding;
using findings::assess::Severity;
using findings::snapshot::SensorReading;
using findings::snapshot::UndefinedLimits;

constexpr std::optional<double> kNone;

SensorReading reading(UndefinedLimits undefined) {
  SensorReading r;
  r.number = 3;
  r.range = {0, 100};
  r.normal = {10, 40};
  r.undefined = undefined;
  return r;
}

TEST(SensorLimits, AnEndIsUndefinedOnlyWhenItsFlagIsSet) {
  const struct {
    const char* name;
    UndefinedLimits undefined;
    LimitEnds range, normal;
    std::vector<double> band;
  } cases[] = {
      {"all defined", {}, {0, 100}, {10, 40}, {10, 40}},
      {"range max", {.range_max = true}, {0, kNone}, {10, 40}, {10, 40}},
      {"range both", {.range_min = true, .range_max = true}, {kNone, kNone}, {10, 40}, {10, 40}},
      {"normal max", {.normal_max = true}, {0, 100}, {10, kNone}, {}},
      {"normal min", {.normal_min = true}, {0, 100}, {kNone, 40}, {}},
      {"everything", {true, true, true, true}, {kNone, kNone}, {kNone, kNone}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SensorReading r = reading(c.undefined);
    EXPECT_EQ(range_ends(r), c.range);
    EXPECT_EQ(normal_ends(r), c.normal);
    EXPECT_EQ(normal_band(r), c.band);
    EXPECT_EQ(id(r), 3);
  }
}

TEST(SensorLimits, DefinitionUnreadableOnlyForSensorDefinitionNotes) {
  const auto note = [](const char* id) { return Finding(Severity::Ok, id, {}, "text"); };
  const struct {
    std::vector<Finding> notes;
    bool want;
  } cases[] = {
      {{}, false},
      {{note("sensor-definition-limits")}, true},
      {{note("reading-stale"), note("sensor-definition-unit")}, true},
      {{note("reading-stale")}, false},
      {{note("Sensor-definition-unit")}, false},  // case-sensitive
      {{note("sensor-definition")}, false},       // the prefix ends with its dash
  };
  for (const auto& c : cases) {
    SensorReading r;
    r.notes = c.notes;
    EXPECT_EQ(definition_unreadable(r), c.want) << (c.notes.empty() ? "none" : c.notes.back().id);
  }
}

}  // namespace sensor_reading_test
}  // namespace veltrix::client
