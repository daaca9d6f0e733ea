// Every decoder over every length from 0 to 64: each length gives a record or
// a ParamError, never a read past the data (the sanitizers watch), and every
// record decoded encodes back to the bytes it came from.

#include <gtest/gtest.h>

#include <functional>

#include "test_bytes.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"
#include "veltrix/rdm/pid/config/self_test_enhanced.hpp"
#include "veltrix/rdm/pid/config/supported_parameters.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/pid/on_off.hpp"
#include "veltrix/rdm/pid/product/product_detail_ids.hpp"
#include "veltrix/rdm/pid/proxy/proxied_devices.hpp"
#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"
#include "veltrix/rdm/pid/sensor/sensor_value.hpp"
#include "veltrix/rdm/pid/slot/slot_description.hpp"
#include "veltrix/rdm/pid/slot/slot_info.hpp"
#include "veltrix/rdm/pid/status/status_message.hpp"

namespace codec_sweep_test {

using namespace veltrix::rdm::pid;
using namespace veltrix::rdm::pid::testing;

// Decodes and re-encodes; nothing when the decoder refused.
using RoundTrip = std::function<std::optional<Bytes>(const Bytes&)>;

// For records that decode themselves through a static function and encode through a member. An
// error from the decoder becomes nullopt, so the sweep sees just whether the length was accepted.
template <class Record>
RoundTrip record() {
  return [](const Bytes& d) -> std::optional<Bytes> {
    auto r = Record::decode(d);
    if (!r) return std::nullopt;
    return r->encode();
  };
}

// The same for parameters handled by a pair of free functions. Both are captured by value, so the
// returned function stays valid after this call.
template <class Decode, class Encode>
RoundTrip list(Decode decode, Encode encode) {
  return [decode, encode](const Bytes& d) -> std::optional<Bytes> {
    auto r = decode(d);
    if (!r) return std::nullopt;
    return encode(*r);
  };
}

TEST(CodecSweep, EveryLengthDecodesOrFailsAndRoundTrips) {
  struct Codec {
    const char* name;
    RoundTrip round_trip;
    // Works both ways: any length not listed here must be refused.
    std::vector<std::size_t> accepted;  // lengths that must decode (up to 64)
  };
  // Both ends are included, so range(2, 62, 6) gives 2, 8, 14 and so on up to 62.
  auto range = [](std::size_t from, std::size_t to, std::size_t step = 1) {
    std::vector<std::size_t> v;
    for (std::size_t n = from; n <= to; n += step) v.push_back(n);
    return v;
  };
  // The ranges mirror the layouts. Records ending in text span 32 lengths beyond their fixed part,
  // so a sensor definition takes 13 to 45 bytes. Lists accept whole multiples of their record
  // size, zero included: status messages use 9 bytes each, so 63 is the last length that fits
  // under 64. The enhanced self-test has 2 bytes in front of its 6-byte steps.
  const Codec codecs[] = {
      {"sensor definition", record<sensor::SensorDefinition>(), range(13, 45)},
      {"sensor value", record<sensor::SensorValue>(), {9}},
      {"slot description", record<slot::SlotDescription>(), range(2, 34)},
      {"nack description", record<config::NackDescription>(), range(2, 34)},
      {"self-test description", record<config::SelfTestDescription>(), range(1, 33)},
      {"personality description", record<config::PersonalityDescription>(), range(3, 35)},
      {"enum label", record<config::EnumLabel>(), range(10, 42)},
      {"parameter description", record<config::ParameterDescription>(), range(20, 52)},
      {"device info", record<DeviceInfo>(), {19}},
      {"capture preset", record<config::CapturePreset>(), {2, 8}},
      {"preset playback", record<config::PresetPlayback>(), {3}},
      {"self-test enhanced", record<config::SelfTestEnhanced>(), range(2, 62, 6)},
      {"status messages", list(status::decode_status_messages, status::encode_status_messages),
       range(0, 63, 9)},
      {"slot info", list(slot::decode_slot_info, slot::encode_slot_info), range(0, 60, 5)},
      {"default slot values",
       list(slot::decode_default_slot_values, slot::encode_default_slot_values), range(0, 63, 3)},
      {"supported parameters",
       list(config::decode_supported_parameters, config::encode_supported_parameters),
       range(0, 64, 2)},
      {"product detail ids",
       list(product::decode_product_detail_ids, product::encode_product_detail_ids),
       range(0, 64, 2)},
      {"proxied devices", list(proxy::decode_proxied_devices, proxy::encode_proxied_devices),
       range(0, 60, 6)},
      {"identify", list(decode_identify, encode_identify), {1}},
  };
  for (const auto& c : codecs) {
    SCOPED_TRACE(c.name);
    // Going on to 64 also tries lengths past the longest text record, 52 bytes, so overlong data
    // is tested as well as data cut short.
    for (std::size_t n = 0; n <= 64; ++n) {
      // Counting bytes start below 0x20, so every description holds bytes
      // that are not printable and is re-encoded from what arrived.
      const Bytes data = counting(n, n == 1 ? 0 : 1);
      const auto back = c.round_trip(data);
      const bool accepted = std::find(c.accepted.begin(), c.accepted.end(), n) != c.accepted.end();
      // Compared as two booleans, so a decoder that is too lenient fails just as one that is too
      // strict does.
      EXPECT_EQ(back.has_value(), accepted) << "length " << n;
      if (back) {
        // Comparing with the input, not with a second decode, exposes a codec that drops or alters
        // bytes the same way in both directions.
        EXPECT_EQ(*back, data) << "length " << n;
      }
    }
  }
}

}  // namespace codec_sweep_test
