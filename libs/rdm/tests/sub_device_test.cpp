/*
 * Checks the typed reads of SubDevice and a few of the controller's against a scripted line, with
 * no hardware. Each test queues answers on the fake line, calls a read, then compares the decoded
 * value or error sentence and the packets that were sent. Most reads share one table, where a
 * record holds the request, a good reply, a bad reply and the expected texts, and a single loop
 * runs them all. Reads that compare the reply with what was asked, and the patient read with its
 * timing state, have tests of their own. Answers are used in the order they were queued, so the
 * script must follow the order of the calls.
 */
#include "veltrix/rdm/sub_device.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "test_support.hpp"
#include "veltrix/rdm/pid/config/counter.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_status.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace sub_device_test {

using namespace std::chrono_literals;
namespace pid = veltrix::rdm::pid;
using pid::config::Counter;
using veltrix::rdm::Bytes;
using veltrix::rdm::CommandClass;
using veltrix::rdm::RdmError;
using veltrix::rdm::SubDevice;
using veltrix::rdm::Uid;
using veltrix::testing::Answer;

using veltrix::rdm::test_support::kUnit;
using veltrix::rdm::test_support::text;
using Line = veltrix::rdm::test_support::FakeLine;

// Appends the characters as they are and adds no terminator, so records that want trailing NULs
// pass them in explicitly.
Bytes join(Bytes head, const std::string& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

using Reading = std::function<std::string(const SubDevice&)>;

// A read whose result is rendered by `show`, or "error: " and the sentence.
template <class Call, class Show>
Reading reading(Call call, Show show) {
  // Turns a read of any result type into one that returns a string, which lets reads of different
  // types share a table. Both callables are captured by copy because the record outlives the
  // function that built it; references would dangle once read_cases returns.
  return [call, show](const SubDevice& device) -> std::string {
    auto result = call(device);
    // Failure and success share one string form, so the loop compares refusals in the same way as
    // values.
    if (!result) return "error: " + result.error().message();
    return show(*result);
  };
}

// Takes an unsigned value. A negative one would wrap to a huge number, which is why signed fields
// such as a sensor's present value go through std::to_string directly.
std::string number(std::uint64_t v) {
  return std::to_string(v);
}
std::string boolean(bool v) {
  return v ? "true" : "false";
}
// The longest result, such as "0xFFFF", takes 7 bytes with its terminator and fits the buffer of
// 8.
std::string hex4(std::uint16_t v) {
  char out[8];
  std::snprintf(out, sizeof out, "0x%04X", v);
  return out;
}
// Compares the cleaned text. The model description reply ends in a NUL and the device label reply
// in a space, and neither is expected in the shown form.
std::string shown_text(const pid::text::Text& t) {
  return t.shown;
}
template <class List, class Each>
std::string joined(const List& list, Each each) {
  std::string out;
  // The separator goes in front of an item once something has been written, so there is none at
  // either end: 0x0082 and 0x00F0 give "0x0082 0x00F0", and an empty list gives an empty string.
  for (const auto& item : list) out += (out.empty() ? "" : " ") + each(item);
  return out;
}

// The table fills these fields by position, so adding or moving one means changing every record.
struct ReadCase {
  const char* name;  // the PID's catalogue name, as errors show it
  std::uint16_t pid;
  // Must agree with the argument fixed inside `read`: a read of sensor 1 goes with request 01.
  Bytes request;  // the parameter data the GET carries
  Reading read;
  Bytes reply;
  std::string shown;  // what the read makes of `reply`
  Bytes bad;          // a reply the read refuses (none for reads that never refuse)
  // The part of the error after the PID name. An empty text, not an empty `bad`, is what skips the
  // refusal step, since an empty reply is itself a bad reply for many records.
  std::string refusal;
};

std::vector<ReadCase> read_cases() {
  // One character over the 32-byte limit for labels.
  const std::string long_label(33, 'L');
  // Makes a read for one of the label PIDs. The PID is captured by value because the lambda is run
  // long after this call has returned.
  auto label = [](std::uint16_t p) {
    return reading([p](const SubDevice& d) { return d.label(p); }, shown_text);
  };
  auto url = [](std::uint16_t p) {
    return reading([p](const SubDevice& d) { return d.url(p); }, shown_text);
  };
  auto no_signal = [](std::uint16_t p) {
    return reading([p](const SubDevice& d) { return d.no_signal_mode(p); },
                   [](const pid::e1_37_1::NoSignalMode& m) {
                     // The seven bytes are scene, delay and hold as two-byte words, then a
                     // one-byte level. 00 00 00 0A 00 14 FF reads as scene 0, delay 10, hold 20,
                     // level 255.
                     return "scene " + number(m.scene.value) + " delay " + number(m.delay) +
                            " hold " + number(m.hold) + " level " + number(m.level);
                   });
  };
  auto setting = [](std::uint16_t p) {
    return reading([p](const SubDevice& d) { return d.setting(p); },
                   [](const pid::e1_37_1::Setting& s) {
                     return number(s.current) + " of " + number(s.count);
                   });
  };
  auto setting_description = [](std::uint16_t p) {
    // The setting number is fixed at 2, so every record built with this helper must list 02 as its
    // request.
    return reading([p](const SubDevice& d) { return d.setting_description(p, 2); },
                   [](const pid::e1_37_1::SettingDescription& s) {
                     return number(s.setting) + " " + s.description.shown;
                   });
  };
  auto counter = [](Counter c) {
    return reading([c](const SubDevice& d) { return d.counter(c); }, number);
  };
  // `member` is a callable that takes the device, not a pointer to member, because `reading`
  // invokes it as call(device).
  auto u8 = [](auto member) { return reading(member, [](std::uint8_t v) { return number(v); }); };
  auto u16 = [](auto member) { return reading(member, [](std::uint16_t v) { return number(v); }); };
  // What counts as true depends on the PID. PAN_INVERT, TILT_INVERT, IDENTIFY_DEVICE and
  // POWER_OFF_READY refuse 0x02, while POWER_ON_SELF_TEST reads 0x02 as true.
  auto flag = [](auto member) { return reading(member, boolean); };
  // These names give the expected length, then the length received: wrong2_3 is for a reply of 3
  // bytes where 2 are due.
  const std::string wrong1_0 = "expected 1 bytes of parameter data, got 0";
  const std::string wrong1_2 = "expected 1 bytes of parameter data, got 2";
  const std::string wrong2_1 = "expected 2 bytes of parameter data, got 1";
  const std::string wrong2_3 = "expected 2 bytes of parameter data, got 3";
  const std::string wrong4_3 = "expected 4 bytes of parameter data, got 3";
  const std::string value02 = "parameter value 0x02 is not one the spec allows here";
  // The number in brackets is the length of the text alone. The response time description sends a
  // setting byte plus 33 characters, 34 bytes in all, and still reports 33.
  const std::string too_long33 = "parameter data longer than the 32-byte maximum (33)";

  // Nineteen bytes. The model is at offset 2 (01 02), the footprint at offset 10 (00 0C, so 12),
  // the address at offset 14 and the sensor count last. The bad reply drops the final byte.
  Bytes device_info{0x01, 0x00, 0x01, 0x02, 0x01, 0x01, 0x00, 0x00, 0x00, 0x07,
                    0x00, 0x0C, 0x01, 0x02, 0x00, 0x01, 0x00, 0x00, 0x01};
  // The 20 fixed bytes in front of the description. The maximum value is the four bytes at offset
  // 12, 00 00 00 FF, which is 255.
  Bytes parameter_head{0x80, 0x01, 0x01, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,
                       0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00};
  Bytes nsc(19, 0x00);
  nsc[0] = 0x02;  // only the packet count
  // Lowest byte of the four-byte packet count at offset 5, giving 42. The checksum bytes are zero
  // too, yet it reads as absent and not as 0, because its flag is off.
  nsc[8] = 0x2A;
  // Thirteen fixed bytes before the name. The range maximum is at offset 6: 00 64, which is 100.
  Bytes sensor_head{0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x50, 0x00};
  Bytes preset_info(32, 0x00);
  // Low byte of the two-byte maximum scene at offset 6.
  preset_info[7] = 0x09;

  // Each record pairs a reply with the text it must decode to, and most add a reply that breaks
  // one rule: a wrong length, a part record, an overlong label or a value outside the allowed set.
  // A new read needs a record here and a higher count in the test below.
  return {
      {"DEVICE_INFO",
       pid::kDeviceInfo,
       {},
       reading([](const SubDevice& d) { return d.device_info(); },
               [](const pid::DeviceInfo& i) {
                 return "model " + hex4(i.model_id) + " footprint " + number(i.dmx_footprint) +
                        " address " + number(i.dmx_start_address) + " sensors " +
                        number(i.sensor_count);
               }),
       device_info,
       "model 0x0102 footprint 12 address 1 sensors 1",
       Bytes(device_info.begin(), device_info.end() - 1),
       "expected 19 bytes of parameter data, got 18"},
      {"SUPPORTED_PARAMETERS",
       pid::kSupportedParameters,
       {},
       reading([](const SubDevice& d) { return d.supported_parameters(); },
               [](const auto& l) { return joined(l, hex4); }),
       {0x00, 0x82, 0x00, 0xF0},
       "0x0082 0x00F0",
       {0x00, 0x82, 0x00},
       "parameter data length 3 is not a multiple of 2 (record size)"},
      {"PARAMETER_DESCRIPTION",
       pid::kParameterDescription,
       {0x80, 0x01},
       reading([](const SubDevice& d) { return d.parameter_description(0x8001); },
               [](const pid::config::ParameterDescription& p) {
                 // With "Gobo" after the 20-byte head the description is what remains. The bad
                 // reply is the head less one byte, so even an empty description would not fit.
                 return hex4(p.pid) + " max " + number(p.max_value) + " " + p.description.shown;
               }),
       join(parameter_head, "Gobo"),
       "0x8001 max 255 Gobo",
       Bytes(parameter_head.begin(), parameter_head.end() - 1),
       "expected at least 20 bytes of parameter data, got 19"},
      {"DEVICE_MODEL_DESCRIPTION",
       pid::kDeviceModelDescription,
       {},
       label(pid::kDeviceModelDescription),
       join(text("Spot 300"), std::string(1, '\0')),
       "Spot 300",
       text(long_label),
       too_long33},
      {"MANUFACTURER_LABEL",
       pid::kManufacturerLabel,
       {},
       label(pid::kManufacturerLabel),
       text("Acme"),
       "Acme",
       text(long_label),
       too_long33},
      {"DEVICE_LABEL",
       pid::kDeviceLabel,
       {},
       label(pid::kDeviceLabel),
       text("Stage left "),
       "Stage left",
       text(long_label),
       too_long33},
      {"SOFTWARE_VERSION_LABEL",
       pid::kSoftwareVersionLabel,
       {},
       label(pid::kSoftwareVersionLabel),
       text("1.2.3"),
       "1.2.3",
       text(long_label),
       too_long33},
      {"STATUS_ID_DESCRIPTION",
       pid::kStatusIdDescription,
       {0x00, 0x01},
       reading([](const SubDevice& d) { return d.status_id_description(1); }, shown_text),
       text("Lamp failed"),
       "Lamp failed",
       text(long_label),
       too_long33},
      {"PRODUCT_DETAIL_ID_LIST",
       pid::kProductDetailIdList,
       {},
       reading([](const SubDevice& d) { return d.product_detail_ids(); },
               [](const auto& l) { return joined(l, hex4); }),
       {0x00, 0x01, 0x04, 0x00},
       "0x0001 0x0400",
       {0x00},
       "parameter data length 1 is not a multiple of 2 (record size)"},
      {"PROXIED_DEVICES",
       pid::kProxiedDevices,
       {},
       reading([](const SubDevice& d) { return d.proxied_devices(); },
               [](const auto& l) { return joined(l, [](const Uid& u) { return u.to_string(); }); }),
       {0x7F, 0xF1, 0x00, 0x00, 0x00, 0x09},
       "7FF1:00000009",
       {0x7F, 0xF1, 0x00, 0x00, 0x00},
       "parameter data length 5 is not a multiple of 6 (record size)"},
      {"PROXIED_DEVICE_COUNT",
       pid::kProxiedDeviceCount,
       {},
       reading([](const SubDevice& d) { return d.proxied_device_count(); },
               [](const pid::proxy::ProxiedDeviceCount& c) {
                 // The bad reply has the right length and fails on its value: the changed flag may
                 // be 0 or 1, and it sends 2.
                 return number(c.device_count) + " changed " + number(c.list_changed);
               }),
       {0x00, 0x05, 0x01},
       "5 changed 1",
       {0x00, 0x05, 0x02},
       value02},
      {"COMMS_STATUS",
       pid::kCommsStatus,
       {},
       reading([](const SubDevice& d) { return d.comms_status(); },
               [](const pid::comms::CommsStatus& c) {
                 return number(c.short_message) + " " + number(c.length_mismatch) + " " +
                        number(c.checksum_fail);
               }),
       {0x00, 0x01, 0x00, 0x02, 0x00, 0x03},
       "1 2 3",
       {0x00, 0x01, 0x00, 0x02, 0x00},
       "expected 6 bytes of parameter data, got 5"},
      {"COMMS_STATUS_NSC",
       pid::kCommsStatusNsc,
       {},
       reading([](const SubDevice& d) { return d.comms_status_nsc(); },
               [](const pid::e1_37_5::CommsStatusNsc& c) {
                 // Fields the device does not support are empty optionals and show as "-", so an
                 // absent value cannot be mistaken for 0.
                 return "packets " + (c.packet_count ? number(*c.packet_count) : "-") +
                        " checksum " + (c.checksum ? number(*c.checksum) : "-");
               }),
       nsc,
       "packets 42 checksum -",
       Bytes(18, 0x00),
       "expected 19 bytes of parameter data, got 18"},
      {"STATUS_MESSAGES",
       pid::kStatusMessages,
       {0x04},
       reading([](const SubDevice& d) { return d.status_messages(0x04); },
               [](const auto& l) {
                 return joined(l, [](const pid::status::StatusMessage& m) {
                   // The data value is signed: bytes FF FB must read as -5, not 65531.
                   return "sub " + number(m.sub_device) + " type " + number(m.status_type) +
                          " id " + hex4(m.status_message_id) + " " + std::to_string(m.data_value_1);
                 });
               }),
       {0x00, 0x02, 0x02, 0x00, 0x01, 0xFF, 0xFB, 0x00, 0x00},
       "sub 2 type 2 id 0x0001 -5",
       Bytes(8, 0x00),
       "parameter data length 8 is not a multiple of 9 (record size)"},
      {"QUEUED_MESSAGE_SENSOR_SUBSCRIBE",
       pid::kQueuedMessageSensorSubscribe,
       {},
       reading([](const SubDevice& d) { return d.sensor_subscriptions(); },
               [](const auto& l) { return joined(l, [](std::uint8_t s) { return number(s); }); }),
       {0x00, 0x02},
       "0 2",
       {0x00, 0xFF},
       "parameter value 0xFF is not one the spec allows here"},
      {"CONTROLLER_FLAG_SUPPORT",
       pid::kControllerFlagSupport,
       {},
       u8([](const SubDevice& d) { return d.controller_flag_support(); }),
       {0x05},
       "5",
       {},
       wrong1_0},
      {"DMX_PERSONALITY_DESCRIPTION",
       pid::kDmxPersonalityDescription,
       {0x02},
       reading([](const SubDevice& d) { return d.personality_description(2); },
               [](const pid::config::PersonalityDescription& p) {
                 // The number is one byte and the footprint two: 02, then 00 0C, then the text
                 // gives "2 12 8 bit", where the 8 belongs to the text.
                 return number(p.number) + " " + number(p.footprint) + " " + p.description.shown;
               }),
       join({0x02, 0x00, 0x0C}, "8 bit"),
       "2 12 8 bit",
       {0x02, 0x00},
       "expected at least 3 bytes of parameter data, got 2"},
      {"DMX_START_ADDRESS",
       pid::kDmxStartAddress,
       {},
       u16([](const SubDevice& d) { return d.dmx_start_address(); }),
       {0x01, 0x2C},
       "300",
       {0x00, 0x01, 0x00},
       wrong2_3},
      {"MAXIMUM_LEVEL",
       pid::kMaximumLevel,
       {},
       u16([](const SubDevice& d) { return d.maximum_level(); }),
       {0xFF, 0xFF},
       "65535",
       {0xFF},
       wrong2_1},
      {"MANUFACTURER_URL",
       pid::kManufacturerUrl,
       {},
       url(pid::kManufacturerUrl),
       join(text("https://acme.example"), std::string(3, '\0')),
       "https://acme.example",
       {},
       ""},
      {"PRODUCT_URL",
       pid::kProductUrl,
       {},
       url(pid::kProductUrl),
       text("https://p.example"),
       "https://p.example",
       {},
       ""},
      {"FIRMWARE_URL",
       pid::kFirmwareUrl,
       {},
       url(pid::kFirmwareUrl),
       text("https://f.example"),
       "https://f.example",
       {},
       ""},
      {"METADATA_JSON_URL",
       pid::kMetadataJsonUrl,
       {},
       url(pid::kMetadataJsonUrl),
       text("https://m.example"),
       "https://m.example",
       {},
       ""},
      {"DMX_BLOCK_ADDRESS",
       pid::kDmxBlockAddress,
       {},
       reading([](const SubDevice& d) { return d.block_address(); },
               [](const pid::e1_37_1::BlockAddress& b) {
                 // A base address of 0xFFFF means there is no common base and decodes to an empty
                 // optional, so 00 04 FF FF shows as "4 at -".
                 return number(b.footprint) + " at " +
                        (b.base_address ? number(*b.base_address) : "-");
               }),
       {0x00, 0x04, 0xFF, 0xFF},
       "4 at -",
       {0x00, 0x04, 0x00},
       "expected 4 bytes of parameter data, got 3"},
      {"DMX_FAIL_MODE",
       pid::kDmxFailMode,
       {},
       no_signal(pid::kDmxFailMode),
       {0x00, 0x00, 0x00, 0x0A, 0x00, 0x14, 0xFF},
       "scene 0 delay 10 hold 20 level 255",
       Bytes(6, 0x00),
       "expected 7 bytes of parameter data, got 6"},
      {"DMX_STARTUP_MODE",
       pid::kDmxStartupMode,
       {},
       no_signal(pid::kDmxStartupMode),
       {0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x80},
       "scene 3 delay 0 hold 1 level 128",
       Bytes(8, 0x00),
       "expected 7 bytes of parameter data, got 8"},
      {"SENSOR_DEFINITION",
       pid::kSensorDefinition,
       {0x01},
       reading([](const SubDevice& d) { return d.sensor_definition(1); },
               [](const pid::sensor::SensorDefinition& s) {
                 return number(s.number) + " max " + std::to_string(s.range_max) + " " +
                        s.description.shown;
               }),
       join(sensor_head, "Temp"),
       "1 max 100 Temp",
       Bytes(sensor_head.begin(), sensor_head.end() - 1),
       "expected at least 13 bytes of parameter data, got 12"},
      {"SENSOR_VALUE",
       pid::kSensorValue,
       {0x01},
       reading([](const SubDevice& d) { return d.sensor_value(1); },
               [](const pid::sensor::SensorValue& v) {
                 // The present value follows the sensor number as a signed word: 00 19 is 25.
                 return number(v.number) + " present " + std::to_string(v.present);
               }),
       {0x01, 0x00, 0x19, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
       "1 present 25",
       Bytes(8, 0x00),
       "expected 9 bytes of parameter data, got 8"},
      {"DIMMER_INFO",
       pid::kDimmerInfo,
       {},
       reading([](const SubDevice& d) { return d.dimmer_info(); },
               [](const pid::e1_37_1::DimmerInfo& i) {
                 // Curve count and resolution are single bytes after four two-byte levels, at
                 // offsets 8 and 9.
                 return "curves " + number(i.curve_count) + " bits " + number(i.resolution);
               }),
       {0x00, 0x00, 0x00, 0x10, 0xFF, 0x00, 0xFF, 0xFF, 0x03, 0x08, 0x00},
       "curves 3 bits 8",
       Bytes(10, 0x00),
       "expected 11 bytes of parameter data, got 10"},
      {"MINIMUM_LEVEL",
       pid::kMinimumLevel,
       {},
       reading([](const SubDevice& d) { return d.minimum_level(); },
               [](const pid::e1_37_1::MinimumLevel& m) {
                 // Two words and a flag byte: 00 0A, 00 14 and 01 give 10, 20 and true.
                 return number(m.increasing) + " " + number(m.decreasing) + " " +
                        boolean(m.on_below_minimum);
               }),
       {0x00, 0x0A, 0x00, 0x14, 0x01},
       "10 20 true",
       Bytes(4, 0x00),
       "expected 5 bytes of parameter data, got 4"},
      {"CURVE",
       pid::kCurve,
       {},
       setting(pid::kCurve),
       {0x01, 0x03},
       "1 of 3",
       {0x01, 0x03, 0x00},
       wrong2_3},
      {"OUTPUT_RESPONSE_TIME",
       pid::kOutputResponseTime,
       {},
       setting(pid::kOutputResponseTime),
       {0x02, 0x04},
       "2 of 4",
       {0x02},
       wrong2_1},
      {"MODULATION_FREQUENCY",
       pid::kModulationFrequency,
       {},
       setting(pid::kModulationFrequency),
       {0x01, 0x01},
       "1 of 1",
       {},
       "expected 2 bytes of parameter data, got 0"},
      {"CURVE_DESCRIPTION",
       pid::kCurveDescription,
       {0x02},
       setting_description(pid::kCurveDescription),
       join({0x02}, "Linear"),
       "2 Linear",
       {},
       "expected at least 1 bytes of parameter data, got 0"},
      {"OUTPUT_RESPONSE_TIME_DESCRIPTION",
       pid::kOutputResponseTimeDescription,
       {0x02},
       setting_description(pid::kOutputResponseTimeDescription),
       join({0x02}, "Fast"),
       "2 Fast",
       join({0x02}, long_label),
       too_long33},
      {"LOCK_STATE_DESCRIPTION",
       pid::kLockStateDescription,
       {0x02},
       setting_description(pid::kLockStateDescription),
       join({0x02}, "Locked"),
       "2 Locked",
       {},
       "expected at least 1 bytes of parameter data, got 0"},
      {"MODULATION_FREQUENCY_DESCRIPTION",
       pid::kModulationFrequencyDescription,
       {0x01},
       reading([](const SubDevice& d) { return d.modulation_frequency_description(1); },
               [](const pid::e1_37_1::ModulationFrequencyDescription& m) {
                 // The first 50 in the expected "1 50 50 Hz" comes from the four-byte frequency 00
                 // 00 00 32, the second from the label text.
                 return number(m.setting) + " " + (m.frequency ? number(*m.frequency) : "-") + " " +
                        m.description.shown;
               }),
       join({0x01, 0x00, 0x00, 0x00, 0x32}, "50 Hz"),
       "1 50 50 Hz",
       {0x01, 0x00, 0x00, 0x00},
       "expected at least 5 bytes of parameter data, got 4"},
      {"DEVICE_HOURS",
       pid::kDeviceHours,
       {},
       counter(Counter::DeviceHours),
       {0x00, 0x01, 0x00, 0x00},
       "65536",
       {0x00, 0x01, 0x00},
       wrong4_3},
      {"LAMP_HOURS",
       pid::kLampHours,
       {},
       counter(Counter::LampHours),
       {0x00, 0x00, 0x01, 0x00},
       "256",
       {0x00, 0x01, 0x00},
       wrong4_3},
      {"LAMP_STRIKES",
       pid::kLampStrikes,
       {},
       counter(Counter::LampStrikes),
       {0xFF, 0xFF, 0xFF, 0xFF},
       "4294967295",
       {0x00, 0x01, 0x00},
       wrong4_3},
      {"DEVICE_POWER_CYCLES",
       pid::kDevicePowerCycles,
       {},
       counter(Counter::PowerCycles),
       {0x00, 0x00, 0x00, 0x07},
       "7",
       Bytes(5, 0x00),
       "expected 4 bytes of parameter data, got 5"},
      {"LAMP_STATE",
       pid::kLampState,
       {},
       u8([](const SubDevice& d) { return d.lamp_state(); }),
       {0x01},
       "1",
       {},
       wrong1_0},
      {"BURN_IN",
       pid::kBurnIn,
       {},
       u8([](const SubDevice& d) { return d.burn_in(); }),
       {0x05},
       "5",
       {},
       wrong1_0},
      {"PAN_INVERT",
       pid::kPanInvert,
       {},
       flag([](const SubDevice& d) { return d.pan_invert(); }),
       {0x01},
       "true",
       {0x02},
       value02},
      {"TILT_INVERT",
       pid::kTiltInvert,
       {},
       flag([](const SubDevice& d) { return d.tilt_invert(); }),
       {0x00},
       "false",
       {0x02},
       value02},
      {"PAN_TILT_SWAP",
       pid::kPanTiltSwap,
       {},
       flag([](const SubDevice& d) { return d.pan_tilt_swap(); }),
       {0x01},
       "true",
       {0x01, 0x00},
       wrong1_2},
      {"LOCK_STATE",
       pid::kLockState,
       {},
       reading([](const SubDevice& d) { return d.lock_state(); },
               [](const pid::e1_37_1::LockState& l) {
                 return number(l.state) + " of " + number(l.count);
               }),
       {0x01, 0x03},
       "1 of 3",
       {0x01, 0x03, 0x00},
       wrong2_3},
      {"IDENTIFY_DEVICE",
       pid::kIdentifyDevice,
       {},
       flag([](const SubDevice& d) { return d.identify_device(); }),
       {0x00},
       "false",
       {0x02},
       value02},
      {"POWER_STATE",
       pid::kPowerState,
       {},
       u8([](const SubDevice& d) { return d.power_state(); }),
       {0xFF},
       "255",
       {0x00, 0x00},
       wrong1_2},
      {"SELF_TEST_DESCRIPTION",
       pid::kSelfTestDescription,
       {0x03},
       reading([](const SubDevice& d) { return d.self_test_description(3); },
               [](const pid::config::SelfTestDescription& s) {
                 return number(s.number) + " " + s.description.shown;
               }),
       join({0x03}, "Pan test"),
       "3 Pan test",
       {},
       "expected at least 1 bytes of parameter data, got 0"},
      {"PRESET_PLAYBACK",
       pid::kPresetPlayback,
       {},
       reading([](const SubDevice& d) { return d.preset_playback(); },
               [](const pid::config::PresetPlayback& p) {
                 // The mode is a two-byte word and the level one byte, so 00 02 80 is mode 2 at
                 // level 128. Two bytes would leave the level out and are refused.
                 return "mode " + number(p.mode.value) + " level " + number(p.level);
               }),
       {0x00, 0x02, 0x80},
       "mode 2 level 128",
       {0x00, 0x02},
       "expected 3 bytes of parameter data, got 2"},
      {"IDENTIFY_MODE",
       pid::kIdentifyMode,
       {},
       u8([](const SubDevice& d) { return d.identify_mode(); }),
       {0xFF},
       "255",
       {0x00, 0x00},
       wrong1_2},
      {"PRESET_INFO",
       pid::kPresetInfo,
       {},
       reading(
           [](const SubDevice& d) { return d.preset_info(); },
           [](const pid::e1_37_1::PresetInfo& p) { return "max scene " + number(p.max_scene); }),
       preset_info,
       "max scene 9",
       Bytes(31, 0x00),
       "expected 32 bytes of parameter data, got 31"},
      {"PRESET_MERGEMODE",
       pid::kPresetMergemode,
       {},
       u8([](const SubDevice& d) { return d.preset_mergemode(); }),
       {0x02},
       "2",
       {},
       wrong1_0},
      {"POWER_ON_SELF_TEST",
       pid::kPowerOnSelfTest,
       {},
       flag([](const SubDevice& d) { return d.power_on_self_test(); }),
       {0x02},
       "true",
       {},
       wrong1_0},
      {"IDENTIFY_TIMEOUT",
       pid::kIdentifyTimeout,
       {},
       u16([](const SubDevice& d) { return d.identify_timeout(); }),
       {0x01, 0x2C},
       "300",
       {0x01},
       wrong2_1},
      {"POWER_OFF_READY",
       pid::kPowerOffReady,
       {},
       flag([](const SubDevice& d) { return d.power_off_ready(); }),
       {0x01},
       "true",
       {0x02},
       value02},
  };
}

// Every typed read: the GET it sends, what it makes of a good reply, the
// bad-data error for a reply it refuses, and a NACK passed through unchanged.
TEST(SubDeviceReads, EachParameterIsAskedDecodedAndRefusedAsItsRecordSays) {
  const auto cases = read_cases();
  // Catches a record lost or added by accident. The loop still runs if the count is off, because
  // EXPECT does not stop the test.
  EXPECT_EQ(cases.size(), 57u);
  for (const ReadCase& c : cases) {
    // All records fail on the same source lines, so the name is what tells them apart in the
    // output.
    SCOPED_TRACE(c.name);
    // A new line for each record starts with no sent packets and no leftover answers, which the
    // count of one below depends on.
    Line line;
    // A sub-device other than the root shows that its number really reaches the packet; a read
    // that left the field at 0 would fail.
    const SubDevice device(line.controller, kUnit, 3);
    line.fake->script(Answer::ack(c.reply));
    EXPECT_EQ(c.read(device), c.shown);
    const auto sent = line.fake->sent_packets();
    // ASSERT, because the lines below index the first packet. It also proves that a read costs a
    // single request.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command_class, CommandClass::GetCommand);
    EXPECT_EQ(sent[0].pid, c.pid);
    EXPECT_EQ(sent[0].sub_device, 3);
    EXPECT_EQ(sent[0].destination, kUnit);
    EXPECT_EQ(sent[0].parameter_data, c.request);

    if (!c.refusal.empty()) {
      // The device and its line are reused from here on. The sent packet was checked already, so
      // the later reads are judged by their result alone.
      line.fake->script(Answer::ack(c.bad));
      EXPECT_EQ(c.read(device), "error: bad parameter data from 7FF1:00000001 for " +
                                    std::string(c.name) + ": " + c.refusal);
    }
    line.fake->script(Answer::nack(0x0000));
    // The decoder must not run on a NACK: the reason reaches the caller as its own error and not
    // as bad data.
    EXPECT_EQ(c.read(device), "error: 7FF1:00000001 refused " + std::string(c.name) +
                                  ": the device does not implement this parameter "
                                  "(NR_UNKNOWN_PID)");
    // A reply for another PID is the engine's mismatch, not bad data.
    line.fake->script(Answer::ack(c.reply).with_pid(0x8123));
    // The data is the good reply again, so the foreign PID is the one thing that can make this
    // read fail.
    EXPECT_EQ(c.read(device), "error: response from 7FF1:00000001 to " + std::string(c.name) +
                                  " does not match the request: PID");
  }
}

TEST(SubDeviceReads, PersonalityIdMustDescribeThePersonalityAsked) {
  Line line;
  const SubDevice root(line.controller, kUnit);
  // Three answers for the three calls below: a match, a well-formed reply about personality 4, and
  // one cut to 2 bytes.
  line.fake->script(Answer::ack({0x03, 0x00, 0x12, 0x00, 0xAB}),
                    Answer::ack({0x04, 0x00, 0x12, 0x00, 0xAB}), Answer::ack({0x03, 0x00}));
  auto id = root.personality_id(3);
  ASSERT_TRUE(id) << id.error().message();
  // 00 12 and 00 AB are big-endian words, giving 0x0012 and 0x00AB.
  EXPECT_EQ(*id, (pid::e1_37_5::PersonalityId{3, 0x0012, 0x00AB}));
  EXPECT_EQ(line.fake->sent_packets()[0].pid, pid::kDmxPersonalityId);
  EXPECT_EQ(line.fake->sent_packets()[0].parameter_data, Bytes{0x03});

  // The reply decodes without trouble but is about personality 4. It must be a mismatch error, or
  // the caller would store these ids under personality 3.
  auto other = root.personality_id(3);
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().message(),
            "response from 7FF1:00000001 to DMX_PERSONALITY_ID does not match the request: reply "
            "describes a different personality than requested");
  // The number 3 is right this time, so the failure comes from the length, and it is reported as
  // bad data and not as a mismatch.
  auto short_reply = root.personality_id(3);
  ASSERT_FALSE(short_reply);
  EXPECT_EQ(short_reply.error().message(),
            "bad parameter data from 7FF1:00000001 for DMX_PERSONALITY_ID: expected 5 bytes of "
            "parameter data, got 2");
}

TEST(SubDeviceReads, PackedIndexListMustCarryThePidAsked) {
  Line line;
  const SubDevice root(line.controller, kUnit);
  // PID 0x0201, then one entry: index 1, 2 bytes.
  line.fake->script(Answer::ack({0x02, 0x01}), Answer::ack({0x02, 0x00}), Answer::ack({0x02}));
  // PID, first index and count go out as three big-endian words: 02 01, 00 01, 00 04.
  auto list = root.packed_pid_index(0x0201, 1, 4);
  ASSERT_TRUE(list) << list.error().message();
  EXPECT_EQ(list->pid, 0x0201);
  EXPECT_EQ(line.fake->sent_packets()[0].pid, pid::kPackedPidIndex);
  EXPECT_EQ(line.fake->sent_packets()[0].parameter_data,
            (Bytes{0x02, 0x01, 0x00, 0x01, 0x00, 0x04}));
  // The reply's PID is 0x0200, one off the PID asked. The packet itself answers PACKED_PID_INDEX
  // correctly, so it takes a check of the data to notice.
  auto other = root.packed_pid_index(0x0201, 1, 4);
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().message(),
            "response from 7FF1:00000001 to PACKED_PID_INDEX does not match the request: reply "
            "carries a different PID than requested");
  // A single byte cannot hold the two-byte PID, so there is nothing to compare and the error is of
  // the bad data kind.
  auto bad = root.packed_pid_index(0x0201, 1, 4);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().kind(), RdmError::Kind::BadData);
}

TEST(ControllerReads, EnumLabelMustDescribeThePidAndIndexAsked) {
  Line line;
  // Builds a reply about PID 0x8001 with a chosen index: PID, four-byte index, a four-byte field
  // holding 9, then the text. Index and text come from the same argument, so a mixed-up reply
  // shows in either.
  auto label = [](std::uint32_t index) {
    Bytes data{0x80, 0x01};
    // Writes the highest byte first: index 7 becomes 00 00 00 07. `shift` must be signed, since
    // the loop ends when it reaches -8.
    for (int shift = 24; shift >= 0; shift -= 8) data.push_back(std::uint8_t(index >> shift));
    for (int i = 0; i < 3; ++i) data.push_back(0);
    data.push_back(9);
    return join(data, "Gobo " + std::to_string(index));
  };
  // The second reply is about index 8, while both calls below ask for index 7.
  line.fake->script(Answer::ack(label(7)), Answer::ack(label(8)));
  auto seven = line.controller.enum_label(kUnit, 0x8001, 7);
  ASSERT_TRUE(seven) << seven.error().message();
  EXPECT_EQ(seven->label.shown, "Gobo 7");
  const auto sent = line.fake->sent_packets();
  EXPECT_EQ(sent[0].pid, pid::kEnumLabel);
  // A read made through the controller with just a UID goes to the root device.
  EXPECT_EQ(sent[0].sub_device, 0);
  EXPECT_EQ(sent[0].parameter_data, (Bytes{0x80, 0x01, 0x00, 0x00, 0x00, 0x07}));
  // Named after the reply it receives; the request is again for index 7.
  auto eight = line.controller.enum_label(kUnit, 0x8001, 7);
  ASSERT_FALSE(eight);
  EXPECT_EQ(eight.error().message(),
            "response from 7FF1:00000001 to ENUM_LABEL does not match the request: reply "
            "describes a different PID or index than requested");
}

TEST(ControllerReads, PresetStatusOfAnotherSceneIsReturnedAsItCame) {
  Line line;
  // Scene 3 answers a request for scene 2, followed by a reply one byte short of the nine needed.
  line.fake->script(Answer::ack({0x00, 0x03, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x01}),
                    Answer::ack(Bytes(8, 0x00)));
  auto status = line.controller.preset_status(kUnit, 2);
  ASSERT_TRUE(status) << status.error().message();
  // Unlike the personality and enum label reads, this one does not compare the reply with the
  // request. The caller gets scene 3 and has to check the field if it matters.
  EXPECT_EQ(status->scene, 3);
  EXPECT_EQ(line.fake->sent_packets()[0].pid, pid::kPresetStatus);
  EXPECT_EQ(line.fake->sent_packets()[0].parameter_data, (Bytes{0x00, 0x02}));
  // The length is still checked, even though the scene number is not.
  auto bad = line.controller.preset_status(kUnit, 2);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message(),
            "bad parameter data from 7FF1:00000001 for PRESET_STATUS: expected 9 bytes of "
            "parameter data, got 8");
}

TEST(SubDeviceReads, PatientlyWaitsASecondAndReportsALateReply) {
  Line line;
  const SubDevice root(line.controller, kUnit);
  // A short patience that differs from kPatience, so the checks below can tell which was in force
  // during the read and which afterwards.
  line.controller.set_patience(std::chrono::milliseconds(20));
  Bytes value{0x01, 0x00, 0x19, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  line.fake->script(Answer::ack(value).late(), Answer::ack(value));

  // Returns the read's own result together with whether its reply came late. A late reply still
  // counts as a success, so the value 00 19 arrives as 25.
  auto [late_read, late] = root.patiently([](const SubDevice& d) { return d.sensor_value(1); });
  ASSERT_TRUE(late_read) << late_read.error().message();
  EXPECT_EQ(late_read->present, 25);
  EXPECT_TRUE(late);
  // One call: the late answer was waited for and the request was not sent again.
  ASSERT_EQ(line.fake->calls().size(), 1u);
  // The longer patience was in force while the read ran, and the next line checks that the
  // controller's own 20 ms came back afterwards.
  EXPECT_EQ(line.fake->calls()[0].patience, std::optional(SubDevice::kPatience));
  EXPECT_EQ(line.controller.patience(), std::optional(std::chrono::milliseconds(20)));
  EXPECT_TRUE(line.controller.answered_late());

  // The flag stays up, but this read came on time.
  auto [on_time_read, on_time_late] =
      root.patiently([](const SubDevice& d) { return d.sensor_value(1); });
  ASSERT_TRUE(on_time_read);
  // Lateness is judged for this read alone. Passing on the controller's flag would give true here,
  // because it is still set from the first read.
  EXPECT_FALSE(on_time_late);
  // patiently must leave the earlier flag standing, since other code may still want to know that a
  // reply came late.
  EXPECT_TRUE(line.controller.answered_late());
}

TEST(SubDeviceReads, PatientlyPutsThePatienceBackWhenTheReadThrows) {
  Line line;
  const SubDevice root(line.controller, kUnit);
  line.fake->script(Answer::ack({0x01}).late());
  // The return type is spelled out because the body ends in a throw; without it the lambda would
  // return void and there would be no result to pair with the late flag.
  EXPECT_THROW(root.patiently([](const SubDevice& d) -> bool {
    (void)d.lamp_state();
    // Thrown after a read has been made, so the exception leaves while the longer patience is in
    // force and the late reply has already been noted.
    throw std::runtime_error("caller's own failure");
  }),
               std::runtime_error);
  // No patience was set in this test, so putting it back means returning to an empty optional, not
  // to some default duration.
  EXPECT_FALSE(line.controller.patience());
  // The late flag has to survive the exception as well, or the late reply would go unreported.
  EXPECT_TRUE(line.controller.answered_late());
}

}  // namespace sub_device_test
