/*
 * Compares a unit's resettable counters with its lifetime figures and checks the notes that follow
 * from them. A figure comes either from a total read by PID or from a sensor that the model file
 * marks as a total, and a PID total with a value goes first. The tests build snapshots by hand and
 * pass them to lifetime(), which returns nothing when no counter has a figure. Two such results,
 * from an earlier and a later visit, then go to wrapped_between(), which looks for sensor counts
 * that ran past 32767. The last test takes a result through JSON and its schemas.
 */
#include "veltrix/knowledge/lifetime/lifetime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::knowledge::lifetime {
namespace lifetime_test {

using profile::KnownTotalOf;
// Default-constructed; the expected texts below are English with a comma between thousands.
const text::Locale kEn;
// The largest lifetime a counter can hold. Greater sensor values are capped to it.
constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

// A note passed here stands for a finding already attached to the reading. The two ids used below
// mark a doubtful sensor definition, which makes lifetime() pass the reading over.
findings::snapshot::SensorReading reading(std::uint8_t number, double value, std::string name = "Lifetime",
                                const char* note = nullptr) {
  findings::snapshot::SensorReading r;
  r.number = number;
  r.name = std::move(name);
  r.value = value;
  if (note) r.notes.push_back(findings::assess::Finding(findings::assess::Severity::Ok, note, {}, "note"));
  return r;
}

// A model file naming sensor 2 as the lifetime lamp hours.
profile::FixtureProfile lamp_hours_in_sensor_2() {
  profile::FixtureProfile p;
  // Sensor 1 has no total, so its readings must not reach any counter.
  p.sensors.push_back({.number = 1, .name = "Temp"});
  p.sensors.push_back({.number = 2,
                       .name = "Lamp Lifetime",
                       .total = profile::SensorTotal{profile::TotalOf(KnownTotalOf::LampHours),
                                                     "compared on three units"}});
  return p;
}

// Keeps the order of the findings, because the tests check that order too.
std::vector<std::string> ids(const std::vector<findings::assess::Finding>& fs) {
  std::vector<std::string> out;
  for (const auto& f : fs) out.push_back(f.id);
  return out;
}

TEST(Lifetime, NothingWithoutTotalsOrModelFile) {
  findings::snapshot::DiagnosticSnapshot snap;
  snap.counters.device_hours = 120;
  snap.counters.lamp_hours = 5;
  snap.sensors.push_back(reading(2, 31000));
  // The reading of 31000 is there, but without a model file nothing says that sensor 2 counts lamp
  // hours.
  EXPECT_FALSE(lifetime(snap, nullptr, kEn));
  // A total with no value and a named sensor without a reading leave both out.
  snap.counters.totals.push_back({"device_hours", 0x870A, std::nullopt});
  // Now the model file names the sensor but its reading is gone, and the only total has no value.
  // The result is absent, not an object without counters.
  snap.sensors.clear();
  const auto model = lamp_hours_in_sensor_2();
  EXPECT_FALSE(lifetime(snap, &model, kEn));
}

TEST(Lifetime, FromSensorReadings) {
  struct Case {
    const char* name;
    std::vector<findings::snapshot::SensorReading> sensors;
    // What the resettable counter said; empty when the unit did not answer.
    std::optional<std::uint32_t> reported;
    // Empty when the reading was below zero, as the count has then wrapped and its true value is
    // unknown.
    std::optional<std::uint32_t> lifetime;  // of lamp_hours
    bool reset;
    std::vector<std::string> notes;
  };
  // Values are rounded first and judged afterwards: 29999.5 becomes 30000 and gets the
  // near-ceiling note, 29999 does not, and -0.4 becomes 0 and is not past the ceiling. A reset
  // needs a lifetime more than 10 above the reported count: 15 against 5 is within the margin, 16
  // against 5 is not. Without a reported count there is nothing to compare, so no reset. Infinity
  // is capped like any huge value, while NaN is passed over and the next reading used.
  const Case cases[] = {
      {"29999.4 rounds down", {reading(2, 29999.4)}, 29999, 29999, false, {}},
      {"29999.5 rounds away, near", {reading(2, 29999.5)}, 29999, 30000, false,
       {"lifetime-near-ceiling"}},
      {"-0.4 is 0", {reading(2, -0.4)}, 0, 0, false, {}},
      {"-3 is past the ceiling", {reading(2, -3)}, 5, std::nullopt, false,
       {"lifetime-past-ceiling"}},
      {"margin of 10 is no reset", {reading(2, 15)}, 5, 15, false, {}},
      {"margin of 11 is a reset", {reading(2, 16)}, 5, 16, true, {"lifetime-counter-reset"}},
      {"reset note before the ceiling note", {reading(2, 31000)}, 40, 31000, true,
       {"lifetime-counter-reset", "lifetime-near-ceiling"}},
      {"unanswered counter never reset", {reading(2, 500)}, std::nullopt, 500, false, {}},
      {"doubtful definition passed over",
       {reading(2, 999, "Bad", "sensor-definition-unit"), reading(1, 7), reading(2, 20, "Good")},
       20, 20, false, {}},
      {"huge value capped", {reading(2, 1e12)}, kMax - 5, kMax, false,
       {"lifetime-near-ceiling"}},
      {"infinity capped", {reading(2, INFINITY)}, std::nullopt, kMax, false,
       {"lifetime-near-ceiling"}},
      {"-infinity below zero", {reading(2, -INFINITY)}, std::nullopt, std::nullopt, false,
       {"lifetime-past-ceiling"}},
      {"NaN passed over", {reading(2, NAN), reading(2, 12)}, std::nullopt, 12, false, {}},
  };
  const auto model = lamp_hours_in_sensor_2();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    findings::snapshot::DiagnosticSnapshot snap;
    snap.sensors = c.sensors;
    snap.counters.lamp_hours = c.reported;
    const auto got = lifetime(snap, &model, kEn);
    ASSERT_TRUE(got);
    // Several readings still make one counter, from the first usable one. In the case with the
    // doubtful definition 999 is passed over, 7 belongs to sensor 1, and 20 is taken.
    ASSERT_EQ(got->counters.size(), 1u);
    const auto& counter = got->counters[0];
    EXPECT_EQ(counter.counter, "lamp_hours");
    EXPECT_EQ(counter.reported, c.reported);
    EXPECT_EQ(counter.lifetime, c.lifetime);
    EXPECT_EQ(counter.reset, c.reset);
    // A counter names one source: the sensor here, with no PID.
    EXPECT_EQ(counter.pid, std::nullopt);
    EXPECT_EQ(counter.sensor, 2);
    EXPECT_EQ(counter.source, "compared on three units");
    EXPECT_EQ(ids(got->notes), c.notes);
  }
  // Every reading passed over: the counter is left out.
  findings::snapshot::DiagnosticSnapshot snap;
  // One reading has a doubtful definition and the other is NaN, so nothing remains for the
  // counter.
  snap.sensors = {reading(2, 5, "Bad", "sensor-definition-limits"), reading(2, NAN)};
  EXPECT_FALSE(lifetime(snap, &model, kEn));
}

TEST(Lifetime, TotalsComeFirstAndKeepCounterOrder) {
  findings::snapshot::DiagnosticSnapshot snap;
  snap.counters.device_hours = 100;
  snap.counters.lamp_hours = 3;
  // The margin of 10 added to kMax - 5 would wrap to 4 in 32 bits, and the total of kMax would
  // then look like a reset.
  snap.counters.power_cycles = kMax - 5;
  // Given out of order on purpose: the result comes as device hours, lamp hours, power cycles. The
  // first lamp hours total has no value, so the later one is used.
  snap.counters.totals = {{"power_cycles", 0x870C, kMax},  // sum saturates: no reset
                          {"lamp_hours", 0x870B, std::nullopt},
                          {"device_hours", 0x870A, 40000},
                          {"lamp_hours", 0x870D, 30}};
  // If this reading were used, 31000 would bring a near-ceiling note, and the list of ids below
  // would show it.
  snap.sensors = {reading(2, 31000, "Lamp Lifetime")};
  const auto model = lamp_hours_in_sensor_2();
  const auto got = lifetime(snap, &model, kEn);
  ASSERT_TRUE(got);
  ASSERT_EQ(got->counters.size(), 3u);
  // The comparison covers the whole counter, so the sensor fields must be empty for a figure read
  // by PID.
  EXPECT_EQ(got->counters[0],
            (LifetimeCounter{.counter = "device_hours", .reported = 100, .lifetime = 40000,
                             .pid = 0x870A, .reset = true}));
  // The second lamp hours total wins over the sensor, with a value.
  EXPECT_EQ(got->counters[1],
            (LifetimeCounter{.counter = "lamp_hours", .reported = 3, .lifetime = 30,
                             .pid = 0x870D, .reset = true}));
  EXPECT_EQ(got->counters[2].counter, "power_cycles");
  EXPECT_FALSE(got->counters[2].reset);
  // A total at 40000 gets no ceiling note: the ceiling is a sensor's.
  EXPECT_EQ(ids(got->notes),
            (std::vector<std::string>{"lifetime-counter-reset", "lifetime-counter-reset"}));
  EXPECT_EQ(got->notes[0].severity, findings::assess::Severity::Ok);
  // The PID is hexadecimal text here but a number in the counter. The ceiling is among the
  // arguments even though it does not apply to a PID total.
  EXPECT_EQ(got->notes[0].args,
            (text::Args{{"ceiling", 32767}, {"counter", "device_hours"}, {"from", "pid"},
                        {"lifetime", 40000}, {"pid", "0x870A"}, {"reported", 100}}));
  EXPECT_EQ(got->notes[0].text,
            "Device hours read 100 h, against the unit's own lifetime count of 40,000 (PID "
            "0x870A). The counter was reset at some point. That is not a fault, but the lifetime "
            "is the figure for wear, a warranty or a price.");
  // The pointer leads to the element inside `counters`, not to a copy, so it is good only as long
  // as the result is. An unknown name gives null.
  EXPECT_EQ(got->get("lamp_hours"), &got->counters[1]);
  EXPECT_EQ(got->get("lamp_strikes"), nullptr);
}

TEST(Lifetime, NoteArguments) {
  // There is no lifetime here, which the arguments give as 0. A sensor adds its name and number in
  // place of a PID.
  const LifetimeCounter sensor{.counter = "lamp_strikes", .reported = 1, .sensor = 4,
                               .sensor_name = "Strikes", .source = "s"};
  EXPECT_EQ(note("lifetime-past-ceiling", sensor, kEn).args,
            (text::Args{{"ceiling", 32767}, {"counter", "lamp_strikes"}, {"from", "sensor"},
                        {"lifetime", 0}, {"name", "Strikes"}, {"number", 4}, {"reported", 1}}));
  // With neither a PID nor a sensor the origin is "other", and a missing reported count becomes 0
  // as well.
  const LifetimeCounter other{.counter = "power_cycles"};
  EXPECT_EQ(note("lifetime-near-ceiling", other, kEn).args,
            (text::Args{{"ceiling", 32767}, {"counter", "power_cycles"}, {"from", "other"},
                        {"lifetime", 0}, {"reported", 0}}));
}

// A counter read from sensor 2. An empty lifetime stands for a reading below zero.
LifetimeCounter from_sensor(const char* counter, std::optional<std::uint32_t> lifetime) {
  return {.counter = counter, .lifetime = lifetime, .sensor = 2, .sensor_name = "L", .source = "s"};
}

// A sensor's count that falls between two visits has wrapped. The finding depends on the later
// figure coming from a sensor; the earlier one may be a PID total.
TEST(Lifetime, WrapsBetweenVisits) {
  struct Case {
    const char* name;
    std::vector<LifetimeCounter> before;
    LifetimeCounter now;
    std::optional<text::Args> finding;
  };
  // `past` is "yes" when the later count is already below zero, and `after` is then 0.
  const auto wrap = [](std::int64_t before, const char* past, std::int64_t after) {
    return text::Args{{"after", after},   {"before", before},          {"ceiling", 32767},
                      {"counter", "lamp_hours"}, {"past", past}};
  };
  // If the earlier visit has the same counter twice, the first one is compared: 100 to 150 is a
  // rise, although 32700 to 150 would be a wrap. A rise, an equal count, an earlier visit without
  // a figure and one without the counter all give no finding.
  const Case cases[] = {
      {"32700 to 40", {from_sensor("lamp_hours", 32700)}, from_sensor("lamp_hours", 40),
       wrap(32700, "no", 40)},
      {"32000 to 150 after a total", {{.counter = "lamp_hours", .lifetime = 32000, .pid = 1}},
       from_sensor("lamp_hours", 150), wrap(32000, "no", 150)},
      {"32700 to below zero", {from_sensor("lamp_hours", 32700)},
       from_sensor("lamp_hours", std::nullopt), wrap(32700, "yes", 0)},
      {"first of two earlier counters",
       {from_sensor("lamp_hours", 100), from_sensor("lamp_hours", 32700)},
       from_sensor("lamp_hours", 150), std::nullopt},
      {"rose", {from_sensor("lamp_hours", 32000)}, from_sensor("lamp_hours", 32100), std::nullopt},
      {"equal", {from_sensor("lamp_hours", 32000)}, from_sensor("lamp_hours", 32000), std::nullopt},
      {"now from a total",
       {from_sensor("lamp_hours", 32700)},
       {.counter = "lamp_hours", .lifetime = 40, .pid = 0x870B},
       std::nullopt},
      {"earlier had no lifetime", {from_sensor("lamp_hours", std::nullopt)},
       from_sensor("lamp_hours", 40), std::nullopt},
      {"earlier lacks it", {from_sensor("device_hours", 32700)}, from_sensor("lamp_hours", 40),
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The notes of both visits are left empty, as only the counters matter here.
    const auto got = wrapped_between(Lifetime{c.before, {}}, Lifetime{{c.now}, {}}, kEn);
    if (!c.finding) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].id, "lifetime-wrapped");
    EXPECT_EQ(got[0].severity, findings::assess::Severity::Ok);
    EXPECT_EQ(got[0].args, *c.finding);
  }
  // In the order of the later visit's counters.
  const Lifetime before{{from_sensor("lamp_hours", 32700), from_sensor("device_hours", 32000)}, {}};
  // The two visits list their counters in opposite order, and device hours must come first as in
  // the later one. Both have fallen: 32000 to 10, and 32700 to below zero.
  const Lifetime now{{from_sensor("device_hours", 10), from_sensor("lamp_hours", std::nullopt)}, {}};
  const auto got = wrapped_between(before, now, kEn);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].args.at("counter"), text::Arg("device_hours"));
  // A missing later figure is worded as "below zero" in the text, not as the 0 that its argument
  // holds.
  EXPECT_EQ(got[1].text,
            "Lifetime lamp hours fell from 32,700 to below zero since the previous visit. A "
            "sensor's count wraps past 32,767, so this is a wrap, not a reset.");
}

TEST(Lifetime, JsonForms) {
  findings::snapshot::DiagnosticSnapshot snap;
  snap.counters.lamp_hours = 3;
  snap.counters.totals = {{"device_hours", 0x870A, 40}};
  // Below zero, so that the JSON shows a counter with a null lifetime and brings a note.
  snap.sensors = {reading(2, -3, "Lamp Lifetime")};
  const auto model = lamp_hours_in_sensor_2();
  const auto life = *lifetime(snap, &model, kEn);
  const std::string text = json::write(life);
  // PID 0x870A is written as the number 34570. Missing reported and lifetime values are written as
  // null, while the fields of the source that was not used are left out.
  EXPECT_TRUE(text.starts_with(
      R"({"counters":[{"counter":"device_hours","reported":null,"lifetime":40,"pid":34570,"reset":false},)"
      R"({"counter":"lamp_hours","reported":3,"lifetime":null,"sensor":2,"sensor_name":"Lamp Lifetime",)"
      R"("source":"compared on three units","reset":false}],"notes":[{"severity":"ok","id":"lifetime-past-ceiling",)"))
      << text;
  const auto back = json::read<Lifetime>(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, life);
  EXPECT_EQ(json::write(Lifetime{}), R"({"counters":[],"notes":[]})");

  const auto read = json::schema_document<Lifetime>(json::SchemaForm::Read);
  const auto written = json::schema_document<Lifetime>(json::SchemaForm::Written);
  // These four are the keys written for every counter. The PID and sensor fields are not required,
  // as they depend on where the figure came from.
  EXPECT_EQ(written.at("$defs").at("LifetimeCounter").at("required"),
            nlohmann::json::array({"counter", "reported", "lifetime", "reset"}));
  EXPECT_EQ(read.at("description"),
            "A unit's counters beside their lifetime figures. See the module docs.");
  // Skipping leaves the test at this point, so the checks that need no Python stand above it.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string r = json::schema_text(read), w = json::schema_text(written);
  // The result with data must fit both schemas. The last two entries must be refused: a lifetime
  // cannot be negative, and the written form requires the reset key.
  const std::vector<veltrix::testing::SchemaCase> cases = {
      {"lifetime, read", r, text},
      {"lifetime, written", w, text},
      {"empty, written", w, json::write(Lifetime{})},
      {"negative lifetime", w,
       R"({"counters":[{"counter":"lamp_hours","reported":3,"lifetime":-3,"reset":false}],"notes":[]})",
       false},
      {"reset missing, written", w,
       R"({"counters":[{"counter":"lamp_hours","reported":3,"lifetime":3}],"notes":[]})", false},
  };
  EXPECT_EQ(veltrix::testing::check_schemas(cases), "");
}

}  // namespace lifetime_test
}  // namespace veltrix::knowledge::lifetime
