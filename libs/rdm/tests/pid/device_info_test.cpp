#include "veltrix/rdm/pid/device_info.hpp"

#include <gtest/gtest.h>

#include "test_bytes.hpp"

namespace device_info_test {

using namespace veltrix::rdm::pid;
using namespace veltrix::rdm::pid::testing;

TEST(DeviceInfo, DecodeEncode) {
  const Bytes data{0x01, 0x00, 0x12, 0x34, 0x01, 0x01, 0x00, 0x00, 0x02, 0x03,
                   0x00, 0x0C, 0x02, 0x05, 0x00, 0x01, 0x00, 0x00, 0x03};
  const auto info = DeviceInfo::decode(data);
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info->protocol_version, 0x0100);
  EXPECT_EQ(info->model_id, 4660);
  EXPECT_EQ(info->product_category, product::ProductCategory{257});
  EXPECT_EQ(info->software_version_id, 515u);
  EXPECT_EQ(info->dmx_footprint, 12);
  EXPECT_EQ(info->personality_current, 2);
  EXPECT_EQ(info->personality_count, 5);
  EXPECT_EQ(info->dmx_start_address, 1);
  EXPECT_EQ(info->sub_device_count, 0);
  EXPECT_EQ(info->sensor_count, 3);
  EXPECT_EQ(info->encode(), data);

  // Every byte lands in its own field and comes back in place.
  const Bytes distinct = counting(19, 0xE0);
  EXPECT_EQ(DeviceInfo::decode(distinct)->encode(), distinct);

  for (std::size_t n : {0, 18, 20})
    EXPECT_EQ(DeviceInfo::decode(Bytes(n)).error(), ParamError::wrong_length(19, n));
}

}  // namespace device_info_test

#include <nlohmann/json.hpp>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"

namespace device_info_test {

namespace json = veltrix::json;
using Json = nlohmann::json;

const DeviceInfo kInfo{0x0100, 4660, product::ProductCategory{257}, 515, 12, 2, 5, 0xFFFF, 0, 3};
constexpr const char* kWritten =
    R"({"protocol_version":256,"model_id":4660,"product_category":257,"software_version_id":515,)"
    R"("dmx_footprint":12,"personality_current":2,"personality_count":5,"dmx_start_address":65535,)"
    R"("sub_device_count":0,"sensor_count":3})";

TEST(DeviceInfoJson, WritesAndReadsBack) {
  EXPECT_EQ(json::write(kInfo), kWritten);
  EXPECT_EQ(*json::read<DeviceInfo>(kWritten), kInfo);
  EXPECT_EQ(*json::from_value<DeviceInfo>(Json::parse(kWritten)), kInfo);
  EXPECT_EQ(*json::read<DeviceInfo>("[256,4660,257,515,12,2,5,65535,0,3]"), kInfo);

  Json extra = Json::parse(kWritten);
  extra["firmware"] = {{"nested", true}};
  EXPECT_EQ(*json::read<DeviceInfo>(extra.dump()), kInfo);
}

TEST(DeviceInfoJson, Refusals) {
  Json without = Json::parse(kWritten);
  without.erase("sensor_count");
  Json count = Json::parse(kWritten);
  count["personality_count"] = 256;
  const std::string duplicate = std::string(kWritten).replace(1, 0, R"("model_id":1,)");

  struct Case {
    std::string text;
    std::string sentence;
  };
  const Case cases[] = {
      {without.dump(), "missing field `sensor_count`"},
      {duplicate, "duplicate field `model_id`"},
      {count.dump(), "invalid value: integer `256`, expected u8"},
      {"[256,4660,257,515,12,2,5,65535,0]",
       "invalid length 9, expected struct DeviceInfo with 10 elements"},
      {"\"x\"", "invalid type: string \"x\", expected struct DeviceInfo"},
  };
  for (const auto& c : cases) {
    const auto text = json::read<DeviceInfo>(c.text);
    ASSERT_FALSE(text.ok()) << c.text;
    EXPECT_EQ(text.error().sentence(), c.sentence);
    if (c.sentence.starts_with("duplicate")) continue;  // a parsed value keeps one key
    const auto value = json::from_value<DeviceInfo>(Json::parse(c.text));
    ASSERT_FALSE(value.ok()) << c.text;
    EXPECT_EQ(value.error().sentence(), c.sentence);
  }
  EXPECT_FALSE(json::read<DeviceInfo>("[256,4660,257,515,12,2,5,65535,0,3,9]").ok());
  count["personality_count"] = 255;
  EXPECT_EQ(json::read<DeviceInfo>(count.dump())->personality_count, 255);
}

TEST(DeviceInfoJson, Schema) {
  for (auto form : {json::SchemaForm::Read, json::SchemaForm::Written}) {
    const Json doc = json::schema_document<DeviceInfo>(form);
    EXPECT_EQ(doc["description"], "DEVICE_INFO response payload (§10.5.1), 19 bytes.");
    EXPECT_EQ(doc["required"].size(), 10u);
    const Json& p = doc["properties"];
    EXPECT_EQ(p["protocol_version"],
              Json::parse(R"({"type":"integer","format":"uint16","minimum":0,"maximum":65535,
                  "description":"RDM protocol version, `0x0100` for E1.20-2010."})"));
    EXPECT_EQ(p["software_version_id"],
              Json::parse(R"({"type":"integer","format":"uint32","minimum":0})"));
    EXPECT_EQ(p["personality_count"],
              Json::parse(R"({"type":"integer","format":"uint8","minimum":0,"maximum":255})"));
    EXPECT_EQ(p["dmx_start_address"]["description"],
              "1–512, or `0xFFFF` when the device has no DMX footprint.");
    EXPECT_EQ(p["product_category"], Json::parse(R"({"$ref":"#/$defs/ProductCategory"})"));
    const Json& category = doc["$defs"]["ProductCategory"];
    EXPECT_EQ(category["format"], "uint16");
    EXPECT_TRUE(
        category["description"].get<std::string>().starts_with("Product category (Table A-5)"));
  }
}

}  // namespace device_info_test
