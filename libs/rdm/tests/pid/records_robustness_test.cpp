// Every record decoder on every short length and a spread of byte values:
// a record or one error, never a read outside the data (the sanitizers
// watch each buffer, allocated at its exact size).
#include <gtest/gtest.h>

#include <functional>

#include "veltrix/rdm/pid/comms/comms_status.hpp"
#include "veltrix/rdm/pid/e1_37_1/block_address.hpp"
#include "veltrix/rdm/pid/e1_37_1/dimmer_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/lock_state.hpp"
#include "veltrix/rdm/pid/e1_37_1/minimum_level.hpp"
#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_status.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting_description.hpp"
#include "veltrix/rdm/pid/e1_37_5/comms_status_nsc.hpp"
#include "veltrix/rdm/pid/e1_37_5/custom_define.hpp"
#include "veltrix/rdm/pid/e1_37_5/device_strings.hpp"
#include "veltrix/rdm/pid/e1_37_5/metadata_json.hpp"
#include "veltrix/rdm/pid/e1_37_5/power_off_ready.hpp"
#include "veltrix/rdm/pid/packed/packed_list.hpp"
#include "veltrix/rdm/pid/packed/supported_parameters.hpp"

namespace records_robustness_test {

namespace pid = veltrix::rdm::pid;
using Bytes = std::vector<std::uint8_t>;
using Span = std::span<const std::uint8_t>;

// Decodes (and, for some, checks the re-encoding); true when a record came out.
struct Decoder {
  const char* name;
  // Takes a view rather than a copy, so a decoder works on the caller's own allocation and an
  // overrun happens at its real edge.
  std::function<bool(Span)> run;
};

// Which inputs must decode is left open here. The test crosses each decoder with each length and
// fill, and it fails only through an expectation inside a decoder, a crash or a sanitizer report.
TEST(RecordDecoders, AnyBytesGiveARecordOrAnError) {
  const std::vector<Decoder> decoders = {
      {"supported enhanced",
       [](Span d) { return pid::packed::decode_supported_parameters_enhanced(d).ok(); }},
      {"packed entries", [](Span d) { return pid::packed::decode_entries(d).ok(); }},
      {"packed sub list",
       [](Span d) {
         auto r = pid::packed::PackedSubList::decode(d);
         if (r) {
           // An accepted sub list must come back byte for byte, so the decoder may not silently
           // drop or normalise anything it was given.
           EXPECT_EQ(r->encode(), Bytes(d.begin(), d.end()));
         }
         return r.ok();
       }},
      {"packed index list", [](Span d) { return pid::packed::PackedIndexList::decode(d).ok(); }},
      {"comms status", [](Span d) { return pid::comms::CommsStatus::decode(d).ok(); }},
      {"comms status nsc", [](Span d) { return pid::e1_37_5::CommsStatusNsc::decode(d).ok(); }},
      {"power off ready", [](Span d) { return pid::e1_37_5::decode_power_off_ready(d).ok(); }},
      {"custom define", [](Span d) { return pid::e1_37_5::CustomDefine::decode(d).ok(); }},
      {"serial number", [](Span d) { return pid::e1_37_5::decode_serial_number(d).ok(); }},
      {"url", [](Span d) { return pid::e1_37_5::decode_url(d).shown.size() <= d.size(); }},
      {"tags", [](Span d) { return pid::e1_37_5::decode_tags(d).size() <= d.size(); }},
      {"metadata json", [](Span d) { return pid::e1_37_5::MetadataJson::decode(d).ok(); }},
      {"dimmer info", [](Span d) { return pid::e1_37_1::DimmerInfo::decode(d).ok(); }},
      {"minimum level", [](Span d) { return pid::e1_37_1::MinimumLevel::decode(d).ok(); }},
      {"setting", [](Span d) { return pid::e1_37_1::Setting::decode(d).ok(); }},
      {"lock state", [](Span d) { return pid::e1_37_1::LockState::decode(d).ok(); }},
      {"block address", [](Span d) { return pid::e1_37_1::BlockAddress::decode(d).ok(); }},
      {"setting description",
       [](Span d) { return pid::e1_37_1::SettingDescription::decode(d).ok(); }},
      {"modulation description",
       [](Span d) { return pid::e1_37_1::ModulationFrequencyDescription::decode(d).ok(); }},
      {"preset info",
       [](Span d) {
         auto r = pid::e1_37_1::PresetInfo::decode(d);
         if (r) {
           // Compares records instead of bytes: the encoding may differ from the input, but
           // decoding it again must give an equal record.
           EXPECT_EQ(pid::e1_37_1::PresetInfo::decode(r->encode()), r);
         }
         return r.ok();
       }},
      {"preset status", [](Span d) { return pid::e1_37_1::PresetStatus::decode(d).ok(); }},
      {"no signal mode", [](Span d) { return pid::e1_37_1::NoSignalMode::decode(d).ok(); }},
  };
  // The fill is the value of byte 0, so these values decide what a decoder meets in its first
  // field.
  const std::uint8_t fills[] = {0x00, 0x01, 0x7F, 0x80, 0xC3, 0xFF};
  for (const auto& decoder : decoders) {
    // Names the decoder in failures raised inside its lambda, which does not know its own name.
    SCOPED_TRACE(decoder.name);
    // Steps by one through 0 to 39, then by 37: 40, 77, 114 and so on up to 299. Short lengths,
    // where fixed fields can be cut in the middle, are therefore covered without gaps.
    for (std::size_t n = 0; n <= 300; n += (n < 40 ? 1 : 37)) {
      for (std::uint8_t fill : fills) {
        // For n = 0 this is still a valid, empty allocation, so reading even one byte from it is
        // out of bounds.
        auto data = std::make_unique<std::uint8_t[]>(n);  // exact size for the sanitizer
        // The sum wraps at 256: fill 0xFF gives 0xFF, 0x06, 0x0D. As 7 is odd, 256 bytes in a row
        // take every value once, so the longest buffers hold every byte value.
        for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(fill + i * 7);
        decoder.run(Span(data.get(), n));
      }
    }
  }
}

}  // namespace records_robustness_test
