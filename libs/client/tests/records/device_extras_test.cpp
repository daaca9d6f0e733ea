// The device extras in words, and whether there is anything to show.
#include <gtest/gtest.h>

#include <functional>

#include "veltrix/client/records/device_extras.hpp"

namespace veltrix::client {
namespace device_extras_test {

using findings::snapshot::DeviceExtras;
using text::Sentence;

// The starting point of every test here. A product category alone does not count as something to
// show, so is_empty() holds for these extras until a case changes them.
DeviceExtras bare() {
  DeviceExtras extras;
  extras.product_category = "Fixture";
  return extras;
}

TEST(DeviceExtrasSerial, TextAndSource) {
  struct Case {
    const char* name;
    std::optional<std::string> serial;
    std::optional<std::uint16_t> pid;
    bool blank;
    // The text and the source are worked out separately, so one can be there without the other: a
    // serial with no PID has a text and no source.
    std::optional<std::string> text, source;
  };
  // The text is the serial if there is one, else "blank" if the flag is set, else nothing. The
  // source needs a PID: 0x00D3 and 0x7FFF are named SERIAL_NUMBER, while 0x8700 is written as a
  // manufacturer PID in hexadecimal. The blank flag chooses the longer sentence even when a serial
  // is present, as with "SN-9".
  const Case cases[] = {
      {"nothing", std::nullopt, std::nullopt, false, std::nullopt, std::nullopt},
      {"standard PID", "SN-1234", 0x00D3, false, "SN-1234", "Read from SERIAL_NUMBER"},
      {"top of the standard range", "X", 0x7FFF, false, "X", "Read from SERIAL_NUMBER"},
      {"manufacturer PID", "A7", 0x8700, false, "A7", "Read from manufacturer PID 0x8700"},
      {"blank manufacturer PID", std::nullopt, 0x8700, true, "blank",
       "manufacturer PID 0x8700 answered with nothing printable in it, so this unit has no serial to give"},
      {"blank standard PID", std::nullopt, 0x00D3, true, "blank",
       "SERIAL_NUMBER answered with nothing printable in it, so this unit has no serial to give"},
      {"a serial wins over the blank flag", "SN-9", 0x00D3, true, "SN-9",
       "SERIAL_NUMBER answered with nothing printable in it, so this unit has no serial to give"},
      {"a capture made before the PID was kept", "SN-1", std::nullopt, false, "SN-1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so no member set by one case carries over to the next.
    DeviceExtras extras = bare();
    extras.serial_number = c.serial;
    extras.serial_number_pid = c.pid;
    extras.serial_number_blank = c.blank;
    EXPECT_EQ(serial_text(extras), c.text);
    EXPECT_EQ(serial_source(extras), c.source);
  }
}

TEST(DeviceExtrasOrientation, PartsThatWereReadInOrder) {
  struct Case {
    // Each has three states: not read, read as false, read as true. A part that was not read is
    // left out, while false has words of its own, such as "tilt normal".
    std::optional<bool> pan, tilt, swap;
    std::optional<std::string> text;
  };
  // With no part read there is no text at all, not an empty one. One part is enough for a text,
  // and the order stays pan, tilt, swap.
  const Case cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, false, "not swapped"},
      {true, false, true, "pan inverted, tilt normal, pan/tilt swapped"},
      {false, true, std::nullopt, "pan normal, tilt inverted"},
  };
  for (const auto& c : cases) {
    DeviceExtras extras = bare();
    extras.pan_invert = c.pan;
    extras.tilt_invert = c.tilt;
    extras.pan_tilt_swap = c.swap;
    EXPECT_EQ(orientation(extras), c.text);
  }
}

TEST(DeviceExtrasDmxStream, CountersInWords) {
  using Nsc = rdm::pid::e1_37_5::CommsStatusNsc;
  struct Case {
    const char* name;
    std::optional<Nsc> nsc;
    std::optional<std::string> text;
  };
  // No counters at all give no text, but counters that are all absent give an empty one. The parts
  // are packets, slots and errors, joined by commas, and an absent part leaves no gap. The slots
  // need both ends for a range: 24 and 512 give a range, 512 twice gives "512 slots", and a
  // maximum without a minimum falls back on the recent count, "513 slots last". The checksum of 99
  // appears nowhere in its text.
  const Case cases[] = {
      {"no counters", std::nullopt, std::nullopt},
      {"every counter absent", Nsc{}, ""},
      {"equal slot counts", Nsc{.min_slot_count = 512, .max_slot_count = 512}, "512 slots"},
      {"a slot range", Nsc{.min_slot_count = 24, .max_slot_count = 512}, "24\u2013512 slots"},
      {"only the maximum and the recent count", Nsc{.recent_slot_count = 513, .max_slot_count = 512},
       "513 slots last"},
      {"all three parts, the checksum left out",
       Nsc{.checksum = 99, .packet_count = 1200345, .min_slot_count = 24, .max_slot_count = 513, .error_count = 3},
       "1200345 packets, 24\u2013513 slots, 3 with errors"},
      {"saturated counters", Nsc{.packet_count = 0xFFFFFFFE, .error_count = 0xFFFFFFFE},
       "4294967294 packets, 4294967294 with errors"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceExtras extras = bare();
    extras.comms_nsc = c.nsc;
    EXPECT_EQ(dmx_stream(extras), c.text);
  }
}

TEST(DeviceExtrasIsEmpty, EachConditionAlone) {
  // Stands in wherever a member needs a Sentence; the cases depend on its presence and not on its
  // words.
  const Sentence said("reading", {}, "said");
  const auto uid = rdm::Uid::parse("7FF1:00000100").value();
  struct Case {
    const char* name;
    // Makes one change to otherwise bare extras, so a wrong answer points to the single member
    // that the case names.
    std::function<void(DeviceExtras&)> change;
    bool empty;
  };
  // What counts is that a member was answered, not what it says: a unit number of 0, identifying
  // set to false, an empty URL and an empty list of proxied devices all make the extras worth
  // showing. Two members need more than that: the blank flag does not count alone, and a discovery
  // reply counts once it has a flag or a binding UID. A new member that is_empty() looks at needs
  // a case of its own here.
  const Case cases[] = {
      {"only the product category", [](DeviceExtras&) {}, true},
      {"the blank flag alone", [](DeviceExtras& e) { e.serial_number_blank = true; }, true},
      {"discovery with no flag", [](DeviceExtras& e) { e.discovery = rdm::MuteReply{}; }, true},
      {"discovery with a flag", [](DeviceExtras& e) { e.discovery = rdm::MuteReply{false, true, false, false, std::nullopt}; }, false},
      {"discovery with a binding UID", [&](DeviceExtras& e) { e.discovery = rdm::MuteReply{.binding_uid = uid}; },
       false},
      {"serial PID", [](DeviceExtras& e) { e.serial_number_pid = 0x00D3; }, false},
      {"serial", [](DeviceExtras& e) { e.serial_number = "1"; }, false},
      {"product details", [](DeviceExtras& e) { e.product_details = {"LED"}; }, false},
      {"tags", [](DeviceExtras& e) { e.tags = {"stage left"}; }, false},
      {"presets", [&](DeviceExtras& e) { e.presets = {findings::snapshot::PresetEntry{1, {}, said}}; }, false},
      {"findings", [](DeviceExtras& e) { e.findings.emplace_back(); }, false},
      {"manufacturer URL", [](DeviceExtras& e) { e.manufacturer_url = ""; }, false},
      {"metadata URL", [](DeviceExtras& e) { e.metadata_url = "https://a.example"; }, false},
      {"shipping lock", [&](DeviceExtras& e) { e.shipping_lock = said; }, false},
      {"block address", [&](DeviceExtras& e) { e.dmx_block_address = said; }, false},
      {"unit number", [](DeviceExtras& e) { e.unit_number = 0; }, false},
      {"burn-in", [](DeviceExtras& e) { e.burn_in_hours = 0; }, false},
      {"identify timeout", [](DeviceExtras& e) { e.identify_timeout_s = 0; }, false},
      {"orientation", [](DeviceExtras& e) { e.tilt_invert = false; }, false},
      {"identifying", [](DeviceExtras& e) { e.identifying = false; }, false},
      {"power-off ready", [](DeviceExtras& e) { e.power_off_ready = false; }, false},
      {"preset info", [](DeviceExtras& e) { e.preset_info.emplace(); }, false},
      {"dimmer", [](DeviceExtras& e) { e.dimmer.emplace(); }, false},
      {"comms", [](DeviceExtras& e) { e.comms.emplace(); }, false},
      {"stream counters", [](DeviceExtras& e) { e.comms_nsc.emplace(); }, false},
      {"controller flags answered with none", [](DeviceExtras& e) { e.controller_flags.emplace(); }, false},
      {"queued sensors answered with none", [](DeviceExtras& e) { e.queued_sensors.emplace(); }, false},
      {"proxied devices answered with none", [](DeviceExtras& e) { e.proxied_devices.emplace(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceExtras extras = bare();
    // Has to come after bare() and before the check; the first case changes nothing and so tests
    // the starting point itself.
    c.change(extras);
    EXPECT_EQ(is_empty(extras), c.empty);
  }
}

}  // namespace device_extras_test
}  // namespace veltrix::client
