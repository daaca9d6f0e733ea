#include <gtest/gtest.h>

#include <functional>

#include "test_bytes.hpp"
#include "veltrix/rdm/pid/config/controller_flags.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/config/dmx_personality.hpp"
#include "veltrix/rdm/pid/config/supported_parameters.hpp"
#include "veltrix/rdm/pid/on_off.hpp"
#include "veltrix/rdm/pid/product/product_detail_ids.hpp"
#include "veltrix/rdm/pid/proxy/proxied_devices.hpp"
#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"
#include "veltrix/rdm/pid/slot/slot_description.hpp"
#include "veltrix/rdm/pid/slot/slot_info.hpp"

namespace config_codecs_test {

using namespace veltrix::rdm::pid;
using namespace veltrix::rdm::pid::testing;
using veltrix::rdm::Uid;

// A described record's codec seen through its description: decode, the
// decoded description, and encode of the decoded record.
struct Described {
  const char* name;
  std::size_t head;
  std::function<std::optional<ParamError>(const Bytes&)> error;
  std::function<text::Text(const Bytes&)> description;
  std::function<Bytes(const Bytes&)> round_trip;
};

template <class Record, class Field>
Described described(const char* name, std::size_t head, Field field) {
  return {name, head,
          [](const Bytes& d) -> std::optional<ParamError> {
            auto r = Record::decode(d);
            if (r) return std::nullopt;
            return r.error();
          },
          [field](const Bytes& d) { return (*Record::decode(d)).*field; },
          [](const Bytes& d) { return Record::decode(d)->encode(); }};
}

std::vector<Described> all_described() {
  return {
      described<slot::SlotDescription>("slot", 2, &slot::SlotDescription::description),
      described<config::NackDescription>("nack", 2, &config::NackDescription::description),
      described<config::SelfTestDescription>("self-test", 1,
                                             &config::SelfTestDescription::description),
      described<config::PersonalityDescription>("personality", 3,
                                                &config::PersonalityDescription::description),
      described<config::EnumLabel>("enum label", 10, &config::EnumLabel::label),
      described<config::ParameterDescription>("parameter", 20,
                                              &config::ParameterDescription::description),
      described<sensor::SensorDefinition>("sensor", 13, &sensor::SensorDefinition::description),
  };
}

TEST(DescribedRecords, LengthsAndRoundTrips) {
  for (const auto& r : all_described()) {
    SCOPED_TRACE(r.name);
    const std::size_t h = r.head;
    EXPECT_EQ(r.error(Bytes(h - 1)), ParamError::too_short(h, h - 1));
    EXPECT_EQ(r.error(Bytes(h + 33)), ParamError::too_long(32, 33));
    EXPECT_EQ(r.error(Bytes(h + 100)), ParamError::too_long(32, 100));

    EXPECT_EQ(r.description(counting(h)), text::Text{});
    const Bytes full = concat(counting(h), Bytes(32, 'L'));
    EXPECT_EQ(r.description(full).shown, std::string(32, 'L'));
    EXPECT_EQ(r.round_trip(full), full);

    // Bytes that were left out go back out exactly as received; bytes that
    // were only trimmed do not.
    const Bytes odd = concat(counting(h), bytes(std::string_view("Gobo\xB0\x00 ", 7)));
    EXPECT_EQ(r.description(odd).shown, "Gobo");
    EXPECT_EQ(r.round_trip(odd), odd);
    const Bytes padded = concat(counting(h), bytes(std::string_view("Gobo \r\n\0\0", 9)));
    EXPECT_EQ(r.round_trip(padded), concat(counting(h), bytes("Gobo")));
  }
}

TEST(DescribedRecords, HeadsInWireOrder) {
  const auto p =
      config::ParameterDescription::decode(concat(counting(20, 0x10), bytes("Fan mode")));
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p->pid, 0x1011);
  EXPECT_EQ(p->pdl_size, 0x12);
  EXPECT_EQ(p->data_type, config::DataType{0x13});
  EXPECT_EQ(p->command_class, 0x14);
  EXPECT_EQ(p->type, 0x15);
  EXPECT_EQ(p->unit, 0x16);
  EXPECT_EQ(p->prefix, 0x17);
  EXPECT_EQ(p->min_value, 0x18191A1Bu);
  EXPECT_EQ(p->max_value, 0x1C1D1E1Fu);
  EXPECT_EQ(p->default_value, 0x20212223u);
  EXPECT_EQ(p->description.shown, "Fan mode");

  const auto e = config::EnumLabel::decode(concat(counting(10), Bytes(32, 'x')));
  ASSERT_TRUE(e.ok());
  EXPECT_EQ(e->pid, 0x0102);
  EXPECT_EQ(e->value, 0x03040506u);
  EXPECT_EQ(e->max_value, 0x0708090Au);
  EXPECT_EQ(e->label.shown.size(), 32u);
  EXPECT_EQ(config::EnumLabel::encode_request(0x8010, 0x00000203),
            (Bytes{0x80, 0x10, 0x00, 0x00, 0x02, 0x03}));

  const auto pd = config::PersonalityDescription::decode(Bytes{2, 0x01, 0x10, 'W', 'i', 'd', 'e'});
  EXPECT_EQ(*pd, (config::PersonalityDescription{2, 0x0110, {"Wide", std::nullopt}}));
  const auto n = config::NackDescription::decode(Bytes{0x80, 0x01, 'H', 'o', 't'});
  EXPECT_EQ(n->reason_code, 0x8001);
  const auto s = slot::SlotDescription::decode(Bytes{0x01, 0xFF});
  EXPECT_EQ(s->slot_offset, 0x01FF);
}

TEST(SlotLists, DecodeEncode) {
  const Bytes info{0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x00, 0x00};
  const auto slots = slot::decode_slot_info(info);
  ASSERT_TRUE(slots.ok());
  EXPECT_EQ(*slots, (std::vector<slot::SlotInfo>{{0, 0, slot::SlotId{0x0001}},
                                                 {1, 1, slot::SlotId{0x0000}}}));
  EXPECT_EQ(slot::encode_slot_info(*slots), info);
  EXPECT_TRUE(slot::decode_slot_info({})->empty());

  const Bytes defaults{0x00, 0x02, 0xFF, 0x01, 0x00, 0x80};
  const auto values = slot::decode_default_slot_values(defaults);
  ASSERT_TRUE(values.ok());
  EXPECT_EQ(*values, (std::vector<slot::DefaultSlotValue>{{2, 0xFF}, {0x0100, 0x80}}));
  EXPECT_EQ(slot::encode_default_slot_values(*values), defaults);
  EXPECT_TRUE(slot::decode_default_slot_values({})->empty());

  // The expected length is the received one raised to a whole record.
  struct Case {
    std::size_t n, expected;
  };
  for (const auto& c : {Case{7, 10}, Case{1, 5}, Case{9, 10}, Case{11, 15}})
    EXPECT_EQ(slot::decode_slot_info(Bytes(c.n)).error(),
              ParamError::wrong_length(c.expected, c.n));
  for (const auto& c : {Case{4, 6}, Case{1, 3}, Case{5, 6}})
    EXPECT_EQ(slot::decode_default_slot_values(Bytes(c.n)).error(),
              ParamError::wrong_length(c.expected, c.n));
  EXPECT_EQ(slot::decode_slot_info(Bytes(7)).error().message(),
            "expected 10 bytes of parameter data, got 7");
}

TEST(IdLists, DecodeEncode) {
  const Bytes data{0x00, 0x60, 0x80, 0x01, 0xFF, 0xFF};
  const std::vector<std::uint16_t> ids{0x0060, 0x8001, 0xFFFF};
  EXPECT_EQ(*config::decode_supported_parameters(data), ids);
  EXPECT_EQ(*product::decode_product_detail_ids(data), ids);
  EXPECT_EQ(config::encode_supported_parameters(ids), data);
  EXPECT_EQ(product::encode_product_detail_ids(ids), data);
  EXPECT_TRUE(config::decode_supported_parameters({})->empty());
  EXPECT_EQ(product::decode_product_detail_ids(Bytes(3)).error().message(),
            "parameter data length 3 is not a multiple of 2 (record size)");
  EXPECT_EQ(config::decode_supported_parameters(Bytes(1)).error(), ParamError::not_multiple(2, 1));
  EXPECT_EQ(config::decode_supported_parameters(Bytes(460))->size(), 230u);  // no count limit
}

TEST(ProxiedDevices, DecodeEncode) {
  const Bytes data{0x7F, 0xF0, 0x00, 0x00, 0x00, 0x01, 0x12, 0x34, 0xDE, 0xAD, 0xBE, 0xEF};
  const std::vector<Uid> uids{{0x7FF0, 1}, {0x1234, 0xDEADBEEF}};
  EXPECT_EQ(*proxy::decode_proxied_devices(data), uids);
  EXPECT_EQ(proxy::encode_proxied_devices(uids), data);
  EXPECT_TRUE(proxy::decode_proxied_devices({})->empty());
  for (std::size_t n : {1, 5, 7, 13})
    EXPECT_EQ(proxy::decode_proxied_devices(Bytes(n)).error(), ParamError::not_multiple(6, n));
  EXPECT_EQ((proxy::ProxiedDeviceCount{0x0102, 1}).encode(), (Bytes{0x01, 0x02, 0x01}));
}

TEST(FixedValues, OnOffAndPersonality) {
  EXPECT_EQ(*decode_identify(Bytes{0x00}), false);
  EXPECT_EQ(*decode_identify(Bytes{0x01}), true);
  EXPECT_EQ(decode_identify(Bytes{0x02}).error().message(),
            "parameter value 0x02 is not one the spec allows here");
  EXPECT_EQ(decode_identify(Bytes{0xFF}).error(), ParamError::bad_value(0xFF));
  EXPECT_EQ(decode_identify(Bytes{0x01, 0x00}).error().message(),
            "expected 1 bytes of parameter data, got 2");
  EXPECT_EQ(decode_identify({}).error(), ParamError::wrong_length(1, 0));
  EXPECT_EQ(encode_identify(true), Bytes{0x01});
  EXPECT_EQ(encode_on_off(false), Bytes{0x00});
  EXPECT_EQ((config::DmxPersonality{2, 5}).encode(), (Bytes{2, 5}));
  EXPECT_EQ((config::ControllerFlags{0x03}).encode(), Bytes{0x03});
}

}  // namespace config_codecs_test
