/*
 * These tests drive the snapshot readers for sensors, queued messages, status entries and DMX
 * configuration, and check how raw RDM replies become readings, texts and problem notes. The first
 * tests use hand-built values, others script a FakeLine answer by answer, and the Snapshot tests
 * read the simulated units of a Bench. On a FakeLine the answers must stand in the order in which
 * the reader asks, so the scripts also fix the sequence of requests. A Problems list goes into the
 * readers beside the result, since a read can succeed and still report trouble on the way.
 */
#include <gtest/gtest.h>

#include "fake_line.hpp"
#include "sim_bench.hpp"
#include "veltrix/findings/snapshot/dmx_config.hpp"
#include "veltrix/findings/snapshot/queued.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::findings::snapshot {
namespace config_sensors_test {

namespace sensor = rdm::pid::sensor;
using assess::Severity;
using test::FakeLine;
using test::kUnit;
using testing::Answer;
const text::Locale kEn;

// Builds a definition for any sensor kind despite the name: the defaults fit a thermometer, while
// the voltage test passes unit 0x02 and type 0x01. The prefix stays at its default, so raw and
// scaled numbers agree unless a test sets it.
sensor::SensorDefinition temperature(std::int16_t lo, std::int16_t hi, std::int16_t nlo,
                                     std::int16_t nhi, std::uint8_t unit = 0x01,
                                     std::uint8_t type = 0x00, std::uint8_t recorded = 0) {
  sensor::SensorDefinition d;
  d.number = 1;
  d.type = {type};
  d.unit = unit;
  d.range_min = lo;
  d.range_max = hi;
  d.normal_min = nlo;
  d.normal_max = nhi;
  d.recorded_value_support = recorded;
  d.description.shown = "Head";
  return d;
}

// Severity and note are checked apart, because a definition that contradicts itself must give a
// note and must not be used to judge the value.
TEST(SensorReading, FromPartsAndNotes) {
  struct Case {
    const char* what;
    sensor::SensorDefinition d;
    std::int16_t value;
    Severity severity;
    const char* note;
  };
  // With a range of -20 to 100 and a normal band of 0 to 70, 50 is Ok, 75 leaves only the normal
  // band and is a Warning, and 120 leaves the range and is an Error. The same 120 is Ok once the
  // unit is volts or the limits run backwards, since the limits then count for nothing.
  const Case cases[] = {
      {"normal", temperature(-20, 100, 0, 70), 50, Severity::Ok, nullptr},
      {"above normal", temperature(-20, 100, 0, 70), 75, Severity::Warning, nullptr},
      {"out of range", temperature(-20, 100, 0, 70), 120, Severity::Error, nullptr},
      {"volts on a thermometer", temperature(-20, 100, 0, 70, 0x02), 120, Severity::Ok,
       "sensor-definition-unit"},
      {"backwards range", temperature(100, 0, 0, 70), 120, Severity::Ok,
       "sensor-definition-limits"},
      {"other type, any unit", temperature(-20, 100, 0, 70, 0x01, 0x7F), 75, Severity::Warning,
       nullptr},
      {"unit 0x30", temperature(-20, 100, 0, 70, 0x30), 50, Severity::Ok, "sensor-definition-unit"},
      {"undefined range", temperature(-32768, 32767, 0, 70), 32000, Severity::Warning, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The value's fields are sensor number, present, lowest, highest and recorded; only the
    // present value varies here.
    const auto r = SensorReading::from_parts(c.d, {1, c.value, 0, 0, 0});
    EXPECT_EQ(r.severity, c.severity);
    const auto note = definition_note(c.d, c.value, kEn);
    EXPECT_EQ(note ? note->id : std::string(), c.note ? c.note : "");
  }
  // The note carries the unscaled 120 and the unit's symbol, so the sentence can show what the
  // device really sent.
  const auto note = definition_note(temperature(-20, 100, 0, 70, 0x02), 120, kEn);
  EXPECT_EQ(note->args, (text::Args{{"kind", text::Arg(std::string(sensor::SensorType{0}.name()))},
                                    {"raw", text::Arg(120)},
                                    {"unit", text::Arg("V")}}));

  // Prefix 0x01 means tenths: 1180 becomes 118.0, and the limits 900 and 2640 become 90.0 and
  // 264.0. The raw value stays beside the scaled one.
  auto volts = temperature(900, 2640, 1000, 2400, 0x02, 0x01);
  volts.prefix = 0x01;
  const auto r = SensorReading::from_parts(volts, {1, 1180, 0, 0, 0});
  EXPECT_EQ(r.value, 118.0);
  EXPECT_EQ(r.raw, 1180);
  EXPECT_EQ(r.unit, "V");
  EXPECT_EQ(r.range, (std::pair<double, double>{90.0, 264.0}));

  // -32768 and 32767 mark a limit as undefined and are not real bounds. Only the two range flags
  // are set here, as 0 and 70 are ordinary normal limits.
  const auto undefined = SensorReading::from_parts(temperature(-32768, 32767, 0, 70), {});
  EXPECT_EQ(undefined.undefined, (UndefinedLimits{true, true, false, false}));
  // E1.20's support byte: bit 0 a recorded value, bit 1 lowest and highest.
  for (const auto& [bits, low_high, rec] : {std::tuple{0x00, false, false},
                                            {0x01, false, true},
                                            {0x02, true, false},
                                            {0x03, true, true}}) {
    SCOPED_TRACE(bits);
    // The reply holds 1, 9 and 4 in every round, so an empty optional shows that the support byte
    // decides, not the numbers received. The present value 5 is kept whatever the bits say.
    const auto s = SensorReading::from_parts(
        temperature(0, 100, 0, 70, 0x01, 0x00, static_cast<std::uint8_t>(bits)), {1, 5, 1, 9, 4});
    EXPECT_EQ(s.lowest, low_high ? std::optional(1.0) : std::nullopt);
    EXPECT_EQ(s.highest, low_high ? std::optional(9.0) : std::nullopt);
    EXPECT_EQ(s.recorded, rec ? std::optional(4.0) : std::nullopt);
    EXPECT_EQ(s.value, 5.0);
  }
}

// One sensor that refuses its definition must not end the read or shift the blame: the others are
// still read, and only real trouble on the line becomes a problem.
TEST(ReadSensors, SkipsWhatCannotBeRead) {
  FakeLine line;
  const auto d0 = temperature(-20, 100, 0, 70);
  // Sensor 0 takes two answers and sensor 1 one. Sensor 2 takes three: its definition, a silence,
  // and the late reply to the repeated request.
  line.fake->script(Answer::ack(d0.encode()), Answer::ack(sensor::SensorValue{0, 50}.encode()),
                    Answer::nack(0x0006),  // definition 1 out of range: no value asked
                    Answer::ack(d0.encode()), Answer::silence(),
                    Answer::ack(sensor::SensorValue{2, 75}.encode()).late());
  Problems p;
  auto s = read_sensors(rdm::SubDevice(line.controller, kUnit), 3, std::nullopt, kEn, p);
  ASSERT_TRUE(s) << s.error().message();
  // Sensor 1 leaves no gap, so index 1 holds sensor 2, and an index in readings is not a sensor
  // number.
  ASSERT_EQ(s->readings.size(), 2u);
  EXPECT_EQ(s->definitions.size(), 2u);
  EXPECT_EQ(s->readings[1].severity, Severity::Warning);
  // Both entries come from sensor 2's value. The refusal by sensor 1 adds none.
  ASSERT_EQ(p.entries().size(), 2u);
  EXPECT_EQ(p.entries()[0].message.id(), "problem-answered-late");
  EXPECT_EQ(p.entries()[1].message.id(), "problem-asked-twice");
  EXPECT_EQ(p.entries()[1].message.args().at("what"), text::Arg("SENSOR_VALUE 2"));
  // 2 + 1 + 3 requests; a seventh would mean that a value was asked for the refused sensor or that
  // the retry ran once too often.
  EXPECT_EQ(line.fake->sent_packets().size(), 6u);
}

TEST(Snapshot, TheDimmersQueueAndStatus) {
  test::Bench bench;
  const rdm::Uid dimmer{0x7FF1, 0x42};
  const rdm::SubDevice root(bench.controller, dimmer);
  ASSERT_TRUE(root.device_info());  // leaves the message count as the unit says
  Problems p;
  auto q = read_queued(bench.controller, dimmer, {}, kEn, p);
  ASSERT_TRUE(q) << q.error().message();
  ASSERT_FALSE(q->queued.empty());
  EXPECT_EQ(q->queued[0].pid, 0x00F0);
  // The two bytes are a big-endian number: 0x0089 is 137, the address in the text below.
  EXPECT_EQ(q->queued[0].value_hex, "00 89");
  EXPECT_EQ(q->queued[0].value->text(), "DMX start address 137");

  // Entries that came out of the queue are put together with those asked for directly, so one call
  // to apply can fill in the texts of both.
  std::vector<StatusEntry> status = q->status;
  auto read = root.status_messages(0x02);
  ASSERT_TRUE(read);
  for (const auto& m : *read) status.push_back(StatusEntry::from_message(m, kEn));
  StatusDescriptions cache;
  // The texts are looked up on the device and written into the entries in place, so text and
  // text_source are checked only after this call.
  ASSERT_TRUE(cache.apply(bench.controller, dimmer, status, p));
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.back().text, "Fan override on, speed 1");
  EXPECT_EQ(status.back().text_source, StatusTextSource::Fixture);
}

TEST(Snapshot, TheAurasSensorsAndSlots) {
  test::Bench bench;
  const rdm::Uid aura{0x4D50, 0x0A1B2C3D};
  const rdm::SubDevice root(bench.controller, aura);
  // The device info comes first, because it gives the sensor count and is the starting point for
  // read_config.
  auto info = root.device_info();
  ASSERT_TRUE(info);
  Problems p;
  auto supported = read_supported(root, p);
  ASSERT_TRUE(supported);
  auto sensors = read_sensors(root, info->sensor_count, *supported, kEn, p);
  ASSERT_TRUE(sensors) << sensors.error().message();
  // Equal counts mean that no sensor was skipped, which makes the fixed indexes 0 and 4 below
  // valid.
  ASSERT_EQ(sensors->readings.size(), info->sensor_count);
  EXPECT_EQ(sensors->readings[0].name, "Head temperature");
  EXPECT_EQ(sensors->readings[0].unit, "°C");
  EXPECT_EQ(sensors->readings[4].value, 118.0);

  auto config = read_config(root, *info, *supported, false, kEn, p);
  ASSERT_TRUE(config) << config.error().message();
  EXPECT_EQ(config->personality, 2);
  EXPECT_EQ(config->personality_name, "Standard (16-bit)");
  EXPECT_EQ(config->personality_footprint, 25);
  ASSERT_EQ(config->slots.size(), 25u);
  EXPECT_EQ(config->slots[0].label, "Pan");
  EXPECT_EQ(config->slots[0].label_source, SlotLabelSource::Fixture);
  EXPECT_EQ(config->slots[0].slot_id, 0x0101);
  EXPECT_EQ(config->slots[0].default_value, 128);
  EXPECT_EQ(config->slots[1].kind, "fine");
  // A fine slot names the slot it refines by its offset: slot 1 holds the low part of slot 0, Pan.
  EXPECT_EQ(config->slots[1].modifies, 0);
  // Slots count from 0 and channels from the start address, so slot 1 lies one channel after it.
  EXPECT_EQ(config->slots[1].channel, config->start_address + 1);
  EXPECT_EQ(config->placing_footprint(), 25);
  // The same list went through all three reads, so this covers the supported list, the sensors and
  // the configuration.
  EXPECT_TRUE(p.entries().empty());
}

rdm::Bytes device_info_bytes() {
  rdm::pid::DeviceInfo info;
  info.dmx_footprint = 16;
  info.personality_current = 1;
  info.personality_count = 2;
  info.dmx_start_address = 10;
  return info.encode();
}

// A start address that is refused or unreadable falls back to the one in the device info, so the
// read still succeeds with 10.
TEST(ReadConfig, RefusalsOnTheFakeLine) {
  rdm::pid::DeviceInfo info = *rdm::pid::DeviceInfo::decode(device_info_bytes());
  Supported only_address;
  only_address.pids = {rdm::pid::kDmxStartAddress};
  {
    FakeLine line;
    // A refusal is a proper answer, so it leaves no problem, unlike the malformed reply in the
    // next block.
    line.fake->script(Answer::nack(0x0000));
    Problems p;
    auto c = read_config(rdm::SubDevice(line.controller, kUnit), info, only_address, false, kEn, p);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->start_address, 10);
    EXPECT_EQ(c->personality, 1);
    EXPECT_EQ(c->personality_count, 2);
    EXPECT_TRUE(c->slots.empty());
    EXPECT_TRUE(p.entries().empty());
    EXPECT_EQ(line.fake->sent_packets().size(), 1u);
  }
  {
    FakeLine line;
    // A start address is two bytes, so three cannot be decoded. The value falls back to 10 and the
    // problem names the parameter.
    line.fake->script(Answer::ack({0, 1, 2}));
    Problems p;
    auto c = read_config(rdm::SubDevice(line.controller, kUnit), info, only_address, false, kEn, p);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->start_address, 10);
    ASSERT_EQ(p.entries().size(), 1u);
    EXPECT_EQ(p.entries()[0].message.args().at("what"), text::Arg("DMX_START_ADDRESS"));
  }
  struct Id {
    std::uint16_t major, minor;
    std::optional<std::string> words;
  };
  // Major 0xFFFF has no words with minor 1 but is user-defined with minor 0xFFFF. Two zeros are
  // undefined, and other pairs are written as four hex digits each: 0x0012 and 0x0003 give
  // 0012.0003.
  for (const Id& id : {Id{0xFFFF, 0x0001, std::nullopt}, Id{0xFFFF, 0xFFFF, "user-defined"},
                       Id{0, 0, "undefined"}, Id{0x0012, 0x0003, "0012.0003"}}) {
    FakeLine line;
    Supported list;
    list.pids = {rdm::pid::kDmxPersonalityId};
    rdm::pid::e1_37_5::PersonalityId reply{1, id.major, id.minor};
    // The first answer is the start address, 10, which is asked for although the list does not
    // name it; the personality id comes second.
    line.fake->script(Answer::ack({0, 10}), Answer::ack(reply.encode()));
    Problems p;
    auto c = read_config(rdm::SubDevice(line.controller, kUnit), info, list, false, kEn, p);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->personality_id, id.words);
  }
}

// The smaller of the two footprints is used, whichever side it is on: 16 and 12 give 12 both ways.
// Without a personality footprint the plain one stands, and with footprint_stuck set the
// personality's 16 wins over 12.
TEST(ReadConfig, PlacingFootprint) {
  DmxConfig c;
  c.footprint = 16;
  EXPECT_EQ(c.placing_footprint(), 16);
  c.personality_footprint = 12;
  EXPECT_EQ(c.placing_footprint(), 12);
  c.footprint = 12;
  c.personality_footprint = 16;
  EXPECT_EQ(c.placing_footprint(), 12);
  c.footprint_stuck = true;
  EXPECT_EQ(c.placing_footprint(), 16);
}

}  // namespace config_sensors_test
}  // namespace veltrix::findings::snapshot
