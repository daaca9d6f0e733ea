/*
 * Builds the devices that the simulator tests put requests to. rich_unit fills one unit with
 * values for most optional features, and channel makes a small device that tests place under a
 * root as a numbered sub-device. Three helpers turn plain arguments into the nested text, sensor
 * and parameter records both of them need. Each call returns a new device by value, so a test can
 * change its copy without touching another test.
 */
#include "sim_fixture.hpp"

namespace veltrix::rdm::sim::testing {

namespace sim_fixture {

pid::text::Text t(std::string_view s) {
  return {std::string(s), std::nullopt};
}

// Just the number, type, normal band and name vary; the full range is fixed at -10 to 100, so
// callers should keep the normal band inside it, as 0 to 70 and 0 to 90 do.
pid::sensor::SensorDefinition sensor(std::uint8_t number, std::uint8_t type,
                                     std::int16_t normal_min, std::int16_t normal_max,
                                     std::string_view name) {
  pid::sensor::SensorDefinition d;
  d.number = number;
  d.type = {type};
  d.unit = 0x01;
  d.range_min = -10;
  d.range_max = 100;
  d.normal_min = normal_min;
  d.normal_max = normal_max;
  d.recorded_value_support = 0x01;
  d.description = t(name);
  return d;
}

SimParam param(std::uint16_t pid, std::uint8_t pdl, std::uint8_t type, std::uint8_t cc, Bytes value,
               std::string_view name) {
  SimParam p;
  p.description.pid = pid;
  p.description.pdl_size = pdl;
  p.description.data_type = {type};
  p.description.command_class = cc;
  p.description.max_value = 3;
  p.description.description = t(name);
  p.value = std::move(value);
  return p;
}

}  // namespace sim_fixture
using namespace sim_fixture;

SimDevice rich_unit() {
  SimDevice u = SimDevice(kDevice, kManufacturer)
                    .with_lock({"Front panel", "Front panel and RDM"})
                    .with_tags({"house left", "annual PAT"})
                    .with_urls("http://maker.invalid/", "http://maker.invalid/p", std::nullopt)
                    .with_nack_description(0x8001, "Not while burn-in is running")
                    .with_status_description(0x8001, "Fan override on, speed %d")
                    .with_factory_preset(1, pid::config::PresetTiming{30, 30, 0})
                    .with_personality_ids({{1, 0}, {2, 7}});
  u.device_label = "house left dimmer";
  u.dmx_start_address = 137;
  u.personality = 1;
  u.personalities = {{1, 4, t("4 channel")}, {2, 2, t("2 channel")}, {3, 0, t("No DMX")}};
  u.slots = {{"Channel 1", 0x0001, 0, 0}, {"Channel 1 fine", 0, 1, 7}};
  u.product_details = {0x0400, 0x0A00};
  u.serial_number = "QV-D4-0000137";
  u.unit_number = 137;
  u.sensors = {SimSensor{sensor(0, 0x00, 0, 70, "Temperature"), {}, {}, 40, 30, 50, 0, 0, 0},
               SimSensor{sensor(1, 0x02, 0, 90, "Load"), {}, {}, 5, 5, 5, 0, 0, 0}};
  u.custom_sensor_types = {{0x80, "Smoke"}};
  u.sensor_subscriptions = std::vector<std::uint8_t>{};
  u.status_threshold = 2;
  u.proxied_devices = std::vector<Uid>{{0x1234, 0x00000005}};
  // Order matters here: the lines below pick these up by position, and a sub-device test relies on
  // params[0] being 0x8F02.
  u.params = {param(0x8F02, 1, 0x03, 0x03, {1}, "SIM_FAN_OVERRIDE"),
              param(0x8F03, 1, 0x12, 0x03, {1}, "SIM_LOAD_TYPE"),
              param(0x8F04, 1, 0x12, 0x01, {0}, "SIM_TEST_RESULT")};
  u.params[0].described = false;
  u.params[1] = std::move(u.params[1]).with_enum_labels({"Incandescent", "LED driver", "Non-dim"});
  // The JSON names its PID in decimal: 36611 is 0x8F03, the PID of this same entry, so the two
  // must change together.
  u.params[1].metadata = SimMetadata{1, "{\"pid\": 36611}"};
  u.params[2] = std::move(u.params[2]).with_enum_labels({"Not available", "Open load"});
  u.self_test_descriptions = {"Output stage", "Load measurement"};
  u.self_tests = {{0x0001, 0, 4}, {0x0013, 0, 1}};
  // Must equal the PID of params[2], whose labels name the results.
  u.self_test_result_pid = 0x8F04;
  u.device_hours = 21907;
  u.lamp_hours = 100;
  u.lamp_strikes = 9;
  u.power_cycles = 64;
  u.lamp_state = 0;
  u.lamp_on_mode = 2;
  u.power_state = 0xFF;
  u.controller_flags = 0x02;
  u.shipping_lock = 0;
  u.burn_in = 0;
  u.identify_mode = 0;
  u.preset_merge_mode = 1;
  u.identify_timeout = 300;
  u.pan_invert = false;
  u.tilt_invert = true;
  u.pan_tilt_swap = false;
  u.power_off_ready = true;
  u.power_on_self_test = true;
  u.comms_status = pid::comms::CommsStatus{3, 2, 1};
  u.comms_status_nsc = pid::e1_37_5::CommsStatusNsc{19824, 1482331, 513, std::nullopt, 513, 0};
  // The record has to exist before the next line writes through the arrow.
  u.preset_info = pid::e1_37_1::PresetInfo{};
  u.preset_info->max_scene = 8;
  u.preset_playback = pid::config::PresetPlayback{{0}, 0};
  u.fail_mode = pid::e1_37_1::NoSignalMode{{0}, 0xFFFF, 0xFFFF, 0};
  u.startup_mode = pid::e1_37_1::NoSignalMode{{0}, 0, 0, 0};
  SimDimmer d;
  d.curves = {"Linear", "Square law"};
  d.response_times = {"Fast", "Slow"};
  d.modulation_frequencies = {{400, "400 Hz"}, {1000, "1 kHz"}};
  d.maximum_level = 0xFFFF;
  d.info = pid::e1_37_1::DimmerInfo{0, 0x4000, 0x8000, 0xFFFF, 0, 16, true};
  d.minimum_level = pid::e1_37_1::MinimumLevel{0x1000, 0x0800, false};
  u.dimmer = d;
  u.test_data = true;
  u.packed_pids = true;
  return u;
}

// Carries three personalities with footprints 1, 1 and 2, one slot and one sensor. Both identity
// arguments are 0 because tests reach a channel through its sub-device number. The current
// personality is left as constructed, and the all-call test expects that to be 1.
SimDevice channel(std::uint16_t start_address) {
  SimDevice c(0, 0);
  c.model_description = "Sim Dimmer Module";
  c.dmx_start_address = start_address;
  c.personalities = {{1, 1, t("Dimmer")}, {2, 1, t("Switched")}, {3, 2, t("Dual")}};
  c.slots = {{"Dimmer", 0x0001, 0, 0}};
  c.sensors = {
      SimSensor{sensor(0, 0x00, 0, 70, "Module temperature"), {}, {}, 38, 38, 38, 0, 0, 0}};
  return c;
}

}  // namespace veltrix::rdm::sim::testing
