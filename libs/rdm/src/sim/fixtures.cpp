// The bench fixtures: the dimmer, the aura and the rack. Every value here is
// what a controller reads back from a freshly built unit.

#include "veltrix/rdm/sim/fixtures.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "sim/wire.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::rdm::sim {

namespace {

using wire::kStsOvertemp;

using codec::e1_37_1::TimeRange;

pid::text::Text text(std::string_view s) {
  return {std::string(s), std::nullopt};
}

// One row of a sensor table, filled by position. The four limits share a type, so changing the
// order of the fields would shift the values in the tables without an error.
struct SensorSpec {
  std::uint8_t type;
  std::uint8_t unit;
  std::uint8_t prefix;
  std::int16_t range_min, range_max, normal_min, normal_max;
  // What the unit keeps, in these tables' own meaning: bit 0 the lowest and
  // highest values seen, bit 1 a recorded value. E1.20's support byte has
  // the two the other way round (support_byte).
  std::uint8_t keeps;
  // A view, not a copy: the rows below use string literals, which outlive it, and sensor() copies
  // the text.
  std::string_view name;
};

constexpr std::uint8_t kKeepsRange = 0x01;  // the lowest and highest seen
constexpr std::uint8_t kKeepsRecorded = 0x02;

// The recorded-value support byte of E1.20 for what a table says the unit
// keeps: bit 0 a recorded value, bit 1 the lowest and highest.
std::uint8_t support_byte(std::uint8_t keeps) {
  // The bits swap places on the way: kKeepsRange (bit 0) comes out as bit 1, kKeepsRecorded (bit
  // 1) as bit 0, and a sensor keeping neither gives 0.
  return static_cast<std::uint8_t>(
      ((keeps & kKeepsRecorded) != 0 ? pid::sensor::kRecordsValue : 0) |
      ((keeps & kKeepsRange) != 0 ? pid::sensor::kRecordsLowestHighest : 0));
}

// A sensor at `number` reading `value` (lowest and highest the same).
SimSensor sensor(std::uint8_t number, const SensorSpec& spec, std::int16_t value) {
  SimSensor s;
  s.definition.number = number;
  s.definition.type = {spec.type};
  s.definition.unit = spec.unit;
  s.definition.prefix = spec.prefix;
  s.definition.range_min = spec.range_min;
  s.definition.range_max = spec.range_max;
  s.definition.normal_min = spec.normal_min;
  s.definition.normal_max = spec.normal_max;
  s.definition.recorded_value_support = support_byte(spec.keeps);
  s.definition.description = text(spec.name);
  // Starting all three equal keeps lowest <= value <= highest. A fixture that wants a history
  // changes lowest or highest afterwards, and has to keep that order.
  s.value = s.lowest = s.highest = value;
  return s;
}

// pdl and value are not compared here, so the caller must give a size that matches the bytes. The
// neighbouring integers are easy to swap: the command class comes before min, max and default.
SimParam make_param(std::uint16_t pid, std::uint8_t pdl, std::uint8_t data_type,
                    std::uint8_t command_class, std::uint32_t min, std::uint32_t max,
                    std::uint32_t def, Bytes value, std::string_view description) {
  SimParam p;
  p.description.pid = pid;
  p.description.pdl_size = pdl;
  p.description.data_type = {data_type};
  p.description.command_class = command_class;
  p.description.min_value = min;
  p.description.max_value = max;
  p.description.default_value = def;
  p.description.description = text(description);
  p.value = std::move(value);
  return p;
}

// The fixtures pass 0 as sub_device even for a rack channel's messages, since
// lift_sub_device_status writes the real number when the channel is added.
codec::status::StatusMessage status(std::uint16_t sub_device, std::uint16_t id, std::int16_t v1,
                                    std::int16_t v2, std::uint8_t type) {
  codec::status::StatusMessage m;
  m.sub_device = sub_device;
  m.status_message_id = id;
  m.data_value_1 = v1;
  m.data_value_2 = v2;
  m.status_type = type;
  return m;
}

// One field of the load-type description, indented by `indent` spaces.
std::string load_type_field(std::size_t indent) {
  // Three depths of indentation: with indent 4 the braces stand at 4, the keys at 6 and the labels
  // at 8.
  const std::string p(indent, ' ');
  const std::string q(indent + 2, ' ');
  const std::string r(indent + 4, ' ');
  struct Label {
    std::string_view name, display;
  };
  static constexpr Label kLabels[] = {{"incandescent", "Incandescent"},
                                      {"led_driver", "LED driver"},
                                      {"fluorescent", "Fluorescent"},
                                      {"non_dim", "Non-dim"}};
  std::string out = p + "{\n";
  out += q + "\"name\": \"load_type\",\n";
  out += q + "\"displayName\": \"Load Type\",\n";
  out += q + "\"type\": \"uint8\",\n";
  out += q + "\"restrictToLabeled\": true,\n";
  out += q + "\"labels\": [\n";
  for (std::size_t k = 0; k < std::size(kLabels); ++k) {
    // A label's value is its place in kLabels, 0 for incandescent up to 3 for non_dim. The order
    // must agree with the enum labels given to SIM_LOAD_TYPE in sim_dimmer.
    out += r + "{ \"name\": \"" + std::string(kLabels[k].name) + "\", \"displayName\": \"" +
           std::string(kLabels[k].display) + "\", \"value\": " + std::to_string(k) + " }";
    // JSON allows no comma after the last element, so that one gets a bare line break.
    out += k + 1 < std::size(kLabels) ? ",\n" : "\n";
  }
  out += q + "]\n";
  out += p + "}\n";
  return out;
}

// The .invalid domain is reserved and never resolves, so no simulated URL can lead to a real site.
// sim_dimmer appends its paths to this.
constexpr std::string_view kSiteUrl = "https://veltrix-sim-dimmer.invalid";

constexpr std::uint16_t kStsFeedbackError = 0x0004;
constexpr std::uint16_t kStsBreakerTrip = 0x0042;
constexpr std::uint16_t kStsLoadFailure = 0x0046;

// One channel of the rack: channel `n` with module temperature `t` and load `l`.
SimDevice rack_channel(std::uint16_t n, std::int16_t t, std::int16_t l) {
  // A sub-device is reached through the root's UID and its own number, so its own UID stays zero.
  SimDevice c(0, 0x0000);
  c.model_description = "Sim Dimmer Module 2.4 kW";
  c.device_label = "Dim " + std::to_string(n);
  c.info.software_version_id = 0x00020000;
  c.info.model_id = 0x0061;
  c.info.product_category = {0x0501};
  // With the constructor's footprint of one slot, channels 1 to 6 take addresses 1 to 6 without
  // overlapping.
  c.dmx_start_address = n;
  c.personality = 1;
  c.personalities = {{1, 1, text("Dimmer")}, {2, 1, text("Switched (non-dim)")}};
  // The builder runs on an rvalue and returns a new device, so the result has to be assigned back.
  // The ids go to personalities 1 and 2 by position.
  c = std::move(c).with_personality_ids({{1, 0}, {2, 0}});
  c.slots = {{"Dimmer", 0x0001, 0, 0}};
  // The order matters: the lines below and the switch in sim_rack reach the load sensor as
  // sensors[1]. Its prefix 0x01 means tenths, so a load of 61 is 6.1 A.
  c.sensors = {
      sensor(0, {0x00, 0x01, 0x00, -10, 90, 0, 70, kKeepsRange, "Module temperature"}, t),
      sensor(1, {0x02, 0x07, 0x01, 0, 160, 0, 100, kKeepsRange | kKeepsRecorded, "Load current"},
             l),
  };
  // The ceiling sits 30 above the starting load, but no higher than 95, which is under the normal
  // maximum of 100: a load of 0 gives 30, 61 gives 91 and 74 gives 95.
  c.sensors[1].ceiling = static_cast<std::int16_t>(std::min<std::int16_t>(l, 65) + 30);
  c.sensors[1].output_step = 8;
  return c;
}

// The E1.37-5 description of the load-type parameter, laid out by hand.
std::string load_type_metadata() {
  std::string out = "{\n";
  // JSON has no hexadecimal numbers, so the ids are in decimal: 32753 is 0x7FF1, the manufacturer
  // sim_dimmer is built with, and 36611 is 0x8F03, the PID of SIM_LOAD_TYPE. A change there has to
  // be repeated here.
  out += "  \"manufacturer_id\": 32753,\n";
  out += "  \"pid\": 36611,\n";
  out += "  \"version\": 1,\n";
  out += "  \"name\": \"load_type\",\n";
  out += "  \"displayName\": \"Load Type\",\n";
  out +=
      "  \"notes\": \"Output stage tuning per channel load. Cannot be changed while burn-in is "
      "running.\",\n";
  out += "  \"get_request_subdevice_range\": [\"root\"],\n";
  out += "  \"get_request\": [],\n";
  out += "  \"get_response_subdevice_range\": [\"match\"],\n";
  // load_type_field ends with a line break, so the closing bracket lands on its own line. GET and
  // SET share the field, so what can be read and what can be written stay the same.
  out += "  \"get_response\": [\n" + load_type_field(4) + "  ],\n";
  out += "  \"set_request_subdevice_range\": [\"root\"],\n";
  out += "  \"set_request\": [\n" + load_type_field(4) + "  ],\n";
  out += "  \"set_response_subdevice_range\": [\"match\"],\n";
  out += "  \"set_response\": []\n";
  out += "}";
  return out;
}

}  // namespace

// Twenty-five slots, the footprint of personality 2 in mac_aura. In a "fine" row the second value
// is the zero-based index of the slot it refines: "Tilt fine" has 2 for Tilt, "Zoom fine" has 18
// for Zoom. Adding or removing a row means adjusting that index in the fine rows after it.
std::vector<SimSlot> aura_standard_slots() {
  return {
      {"Pan", 0x0101, 0, 128},
      {"Pan fine", 0, 1, 0},
      {"Tilt", 0x0102, 0, 128},
      {"Tilt fine", 2, 1, 0},
      {"Pan/tilt speed", 0x0503, 0, 0},
      {"Dimmer", 0x0001, 0, 0},
      {"Dimmer fine", 5, 1, 0},
      {"Shutter / strobe", 0x0404, 0, 0},
      {"Red", 0x0205, 0, 0},
      {"Red fine", 8, 1, 0},
      {"Green", 0x0206, 0, 0},
      {"Green fine", 10, 1, 0},
      {"Blue", 0x0207, 0, 0},
      {"Blue fine", 12, 1, 0},
      {"White", 0x0212, 0, 0},
      {"White fine", 14, 1, 0},
      {"CTC", 0x0208, 0, 0},
      {"Colour macro", 0x0201, 0, 0},
      {"Zoom", 0x0405, 0, 128},
      {"Zoom fine", 18, 1, 0},
      {"Effect", 0x0304, 0, 0},
      {"Effect speed", 0x0503, 0, 0},
      {"Macro", 0x0504, 0, 0},
      {"Reset / control", 0x0502, 0, 0},
      {"Custom calibration", 0x8F01, 0, 0},
  };
}

SimDevice SimDevice::sim_dimmer(std::uint32_t device_number) {
  // A std::string rather than the view, so that the paths can be joined to it with +.
  const std::string site(kSiteUrl);
  SimDevice u = SimDevice(device_number, 0x7FF1)
                    .with_packed_pids()
                    .with_lock({"Front panel", "Front panel and RDM"})
                    .with_tags({"house left", "annual PAT"})
                    .with_urls(site, site + "/dimmer-4ch", site + "/dimmer-4ch/firmware")
                    .with_status_description(0x8001, "Fan override on, speed %d")
                    .with_nack_description(0x8001, "Not while burn-in is running")
                    .with_factory_preset(1, codec::config::PresetTiming{30, 30, 0});
  u.metadata_url = site + "/dimmer-4ch/rdm.json";
  u.model_description = "Sim Dimmer 4ch";
  u.device_label = "house left dimmer";
  u.software_version_label = "3.1.0";
  // The same version as the label, one byte per part: 3.1.0 is 03 01 00. The aura and the rack
  // follow this pattern, so the label and the id should change together.
  u.info.software_version_id = 0x00030100;
  u.info.model_id = 0x0042;
  u.info.product_category = {0x0501};
  // Has to equal the number of slots pushed below; from address 137 the four channels take 137 to
  // 140.
  u.info.dmx_footprint = 4;
  u.dmx_start_address = 137;
  u.unit_number = 137;
  u.serial_number = "QV-D4-0000137";
  u.device_hours = 21907;
  u.power_cycles = 64;
  for (int k = 1; k <= 4; ++k) u.slots.push_back({"Channel " + std::to_string(k), 0x0001, 0, 0});
  u.product_details = {0x0400, 0x0A00};
  u.comms_status = codec::comms::CommsStatus{0, 0, 0};
  u.comms_status_nsc = codec::e1_37_5::CommsStatusNsc{19824, 1482331, 513, 513, 513, 0};
  u.test_data = true;
  u.controller_flags = 0x02;
  u.identify_timeout = 0;
  u.power_off_ready = true;
  u.power_state = 0xFF;
  u.preset_playback = codec::config::PresetPlayback{{0}, 0};
  u.fail_mode = codec::e1_37_1::NoSignalMode{{0}, 0xFFFF, 0xFFFF, 0};
  u.startup_mode = codec::e1_37_1::NoSignalMode{{0}, 0, 0, 0};
  u.burn_in = 0;
  u.power_on_self_test = true;
  u.identify_mode = 0;
  u.preset_merge_mode = 1;

  SimDimmer d;
  d.curves = {"Linear", "Square law", "S-curve", "Non-dim"};
  d.response_times = {"Fast", "Medium", "Slow"};
  d.maximum_level = 0xFFFF;
  d.info.min_lower = 0x0000;
  d.info.min_upper = 0x4000;
  d.info.max_lower = 0x8000;
  d.info.max_upper = 0xFFFF;
  d.info.resolution = 12;
  d.info.split_levels = false;
  // Both levels are the same because split_levels is false, and 0x0800 lies within the 0x0000 to
  // 0x4000 given above.
  d.minimum_level = codec::e1_37_1::MinimumLevel{0x0800, 0x0800, false};
  // Curves count from 1, so this is "Square law"; as_unit_off_the_truck relies on the same
  // numbering.
  d.curve = 2;
  d.response_time = 2;
  d.modulation_frequency = 0;
  u.dimmer = std::move(d);

  codec::e1_37_1::PresetInfo presets;
  presets.level_field = true;
  presets.sequence = true;
  presets.split_times = true;
  // These flags go with fail_mode above, whose delay and hold are both 0xFFFF, the value E1.37-1
  // reserves for infinite. It lies outside the ranges below, so without the flags the unit would
  // contradict its own limits.
  presets.fail_infinite_delay = true;
  presets.fail_infinite_hold = true;
  presets.startup_infinite_hold = true;
  // The factory preset is scene 1, inside this limit.
  presets.max_scene = 8;
  presets.fade = TimeRange{0, 6000};
  presets.wait = TimeRange{0, 36000};
  presets.fail_delay = TimeRange{0, 600};
  presets.fail_hold = TimeRange{0, 36000};
  presets.startup_delay = TimeRange{0, 600};
  presets.startup_hold = TimeRange{0, 36000};
  u.preset_info = presets;

  // The id matches the status description set above, and the first value fills its %d: "Fan
  // override on, speed 1". That agrees with the value 0x01 of SIM_FAN_OVERRIDE below. The NACK
  // description with the same code is in a separate table.
  u.status_messages = {status(0, 0x8001, 1, 0, 0x02)};
  // A queued DMX_START_ADDRESS (0x00F0) with the high byte first: 0x0089 is 137, the address set
  // above, so both must change together.
  u.queued = {QueuedMessage{0x00F0, {0x00, 0x89}}};
  u.self_test_descriptions = {"Output stage", "Load measurement"};
  u.self_tests = {{0x0001, 0, 4}, {0x0013, 0, 1}};
  // Names the SIM_TEST_RESULT parameter built below and has to follow its PID.
  u.self_test_result_pid = 0x8F04;

  SimParam fan = make_param(0x8F02, 1, 0x03, 0x03, 0, 2, 0, {0x01}, "SIM_FAN_OVERRIDE");
  fan.described = false;
  // Four labels for the values 0 to 3, in the order of kLabels, so the plain description and the
  // JSON metadata tell the same story.
  SimParam load = make_param(0x8F03, 1, 0x12, 0x03, 0, 3, 0, {0x01}, "SIM_LOAD_TYPE")
                      .with_enum_labels({"Incandescent", "LED driver", "Fluorescent", "Non-dim"});
  load.metadata = SimMetadata{1, load_type_metadata()};
  SimParam result =
      make_param(0x8F04, 1, 0x12, 0x01, 0, 3, 0, {0x00}, "SIM_TEST_RESULT")
          .with_enum_labels({"Not available", "Open load", "Short circuit", "Over temperature"});
  u.params = {std::move(fan), std::move(load), std::move(result)};
  return u;
}

SimDevice SimDevice::mac_aura(std::uint32_t device_number) {
  SimDevice u(device_number, 0x4D50);
  u.model_description = "MAC Aura";
  u.manufacturer_label = "Martin Professional";
  u.device_label = "AURA-07";
  u.software_version_label = "1.8.0";
  u.info.software_version_id = 0x00010800;
  u.info.model_id = 0x0110;
  u.info.product_category = {0x0102};
  // Selects "Standard (16-bit)", whose 25 slots are the ones aura_standard_slots lists; another
  // choice here would need another slot table.
  u.personality = 2;
  u.personalities = {{1, 14, text("Basic (8-bit)")},
                     {2, 25, text("Standard (16-bit)")},
                     {3, 30, text("Extended")}};
  u.personality_status = {{3, status(0, kStsFeedbackError, 0x0102, 0, 0x03)}};
  u.slots = aura_standard_slots();

  const SensorSpec temperature{0x00, 0x01, 0x00, -10, 90, 0, 70, kKeepsRange, "Head temperature"};
  // Each sensor's number equals its place in the list, which the lines below depend on when they
  // index it. The input voltage is in tenths, so 1180 is 118.0 V within a range of 90.0 to 264.0
  // V.
  u.sensors = {
      sensor(0, temperature, 62),
      sensor(1, {0x00, 0x01, 0x00, -10, 95, 0, 75, kKeepsRange, "LED board temperature"}, 63),
      sensor(2, {0x00, 0x01, 0x00, -10, 85, 0, 65, kKeepsRange, "Base PCB temperature"}, 44),
      sensor(3, {0x15, 0x23, 0x00, 0, 4000, 1200, 3600, kKeepsRange, "Head fan speed"}, 2150),
      sensor(4, {0x01, 0x04, 0x01, 900, 2640, 1000, 2400, 0, "Input voltage"}, 1180),
  };
  u.sensors[0].drift = 2;
  // Set after sensor() made the lowest equal to the reading; 1400 stays below the present 2150, as
  // a lowest value must.
  u.sensors[3].lowest = 1400;
  u.sensors[3].ceiling = 3400;
  u.sensors[3].output_step = 300;
  // The other way round from the fan: the step is negative and 1165 lies below the starting 1180,
  // while the fan climbs from 2150 with 3400 above it.
  u.sensors[4].ceiling = 1165;
  u.sensors[4].output_step = -2;

  const std::string serial = "0511004217";
  // In these rows the size agrees with the bytes: one byte, the ten characters of the serial, and
  // four bytes, high byte first, where 0x00002889 is 10377 hours. as_unit_off_the_truck finds the
  // serial by type 0x02 and the text "SERIAL NUMBER"; changing either would leave the units of a
  // batch with the same serial.
  u.params = {
      make_param(0x8F01, 1, 0x03, 0x03, 0, 1, 1, {0x00}, "SIM_COLOUR_CALIB"),
      make_param(0x8700, 10, 0x02, 0x01, 0, 0, 0, Bytes(serial.begin(), serial.end()),
                 "SERIAL NUMBER"),
      make_param(0x870A, 4, 0x07, 0x01, 0, 0, 0, {0x00, 0x00, 0x28, 0x89}, "DEVICE HOURS TOTAL"),
  };
  u.self_test_descriptions = {"Pan/tilt", "Colour mix"};
  u.device_hours = 8412;
  u.lamp_hours = 6930;
  u.lamp_strikes = 1190;
  u.power_cycles = 1203;
  u.lamp_state = 0x01;
  u.comms_status = codec::comms::CommsStatus{0, 0, 0};
  u.pan_invert = false;
  u.tilt_invert = false;
  u.pan_tilt_swap = false;
  return u;
}

SimDevice SimDevice::sim_rack(std::uint32_t device_number) {
  SimDevice u = SimDevice(device_number, 0x7FF1)
                    .with_packed_pids()
                    .with_lock({"Front panel", "Front panel and RDM"});
  u.model_description = "Sim Rack 6";
  u.device_label = "dimmer room rack 2";
  u.software_version_label = "2.0.0";
  u.info.software_version_id = 0x00020000;
  u.info.model_id = 0x0060;
  u.info.product_category = {0x0501};
  u.info.dmx_footprint = 0;
  // The root takes no DMX slots itself, and E1.20 gives a device with footprint 0 the start
  // address 0xFFFF. It is set in both places that hold the address.
  u.info.dmx_start_address = 0xFFFF;
  u.dmx_start_address = 0xFFFF;
  u.sensors = {
      sensor(0, {0x00, 0x01, 0x00, -10, 80, 0, 55, kKeepsRange, "Cabinet temperature"}, 36)};
  u.device_hours = 2507;
  u.power_cycles = 212;
  u.identify_timeout = 300;
  u.comms_status = codec::comms::CommsStatus{0, 0, 0};
  u.block_address = true;
  u.offstage = true;
  u.sensor_subscriptions = std::vector<std::uint8_t>{};

  struct Channel {
    std::int16_t temperature, load;
  };
  // Indexed by n - 1, so the first pair belongs to channel 1. Channel 4 starts at 78, above the
  // module's normal maximum of 70, and channels 3 and 5 carry no load.
  static constexpr Channel kChannels[] = {{38, 61}, {40, 74}, {41, 0}, {78, 92}, {44, 0}, {39, 55}};
  for (std::uint16_t n = 1; n <= 6; ++n) {
    const Channel& spec = kChannels[n - 1];
    SimDevice c = rack_channel(n, spec.temperature, spec.load);
    // These changes must come before the channel is added below, because with_sub_device_at takes
    // its status messages at that moment.
    switch (n) {
      case 3:
        // The load starts at 0, and a step of 0 replaces the 8 that rack_channel gives.
        c.sensors[1].output_step = 0;
        c.status_messages = {status(0, kStsBreakerTrip, 0, 0, 0x04)};
        break;
      case 4:
        // Replaces the 95 from rack_channel with a ceiling above the normal maximum of 100, still
        // inside the range of 160.
        c.sensors[1].ceiling = 130;
        // The values are the sensor number, 0, and its reading, 78, laid out as in
        // with_stalled_fan; the reading repeats the one in kChannels and has to follow it.
        c.status_messages = {status(0, kStsOvertemp, 0, 78, 0x03)};
        break;
      case 5:
        c.sensors[1].output_step = 0;
        // Set explicitly, so with_sub_device_at does not put its default of 2 here.
        c.status_threshold = 0;
        c.status_messages = {status(0, kStsLoadFailure, 0, 0, 0x03)};
        break;
      case 6:
        c.personality = 2;
        break;
      default:
        break;
    }
    // The rack is moved through the builder and assigned back on each pass. The channel takes over
    // the rack's packed_pids, and the sub-device count grows by one, reaching 6 in the root and in
    // all channels.
    u = std::move(u).with_sub_device_at(n, std::move(c));
  }
  return u;
}

}  // namespace veltrix::rdm::sim
