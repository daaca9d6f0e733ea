/*
 * Checks how a device identity is written as JSON, read back and described by a schema. One
 * fixture serves as the expected value for both directions, and its info part is a piece of JSON
 * text that is also pasted into the inputs and the expected output. Reading goes through two
 * routes, directly from text and through an already parsed value, which must agree. Writing is
 * strict about listing absent labels as null, while reading lets them be left out, and the two
 * schema forms reflect that difference.
 */
#include <gtest/gtest.h>

#include <string>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/device_identity.hpp"

namespace device_identity_json_test {

namespace json = veltrix::json;
using veltrix::rdm::DeviceIdentity;
using veltrix::rdm::Uid;
using veltrix::rdm::pid::text::Text;

// The text is compared as part of the written output, so its keys must stay in the writer's order
// and without spaces.
const std::string kInfo =
    R"({"protocol_version":256,"model_id":258,"product_category":257,"software_version_id":7,)"
    R"("dmx_footprint":12,"personality_current":1,"personality_count":2,"dmx_start_address":1,)"
    R"("sub_device_count":0,"sensor_count":1})";

// Two labels are set and two left absent, so a single write covers both forms. kInfo has to remain
// readable as a DeviceInfo, because the result is dereferenced directly.
DeviceIdentity identity() {
  DeviceIdentity id;
  id.uid = Uid{0x7FF1, 1};
  id.info = *json::read<veltrix::rdm::pid::DeviceInfo>(kInfo);
  id.model_description = Text{"Spot 300", std::nullopt};
  id.software_version_label = Text{"1.0", std::nullopt};
  return id;
}

TEST(DeviceIdentityJson, WritesEveryFieldAnAbsentLabelAsNull) {
  const std::string text = json::write(identity());
  EXPECT_EQ(text, R"({"uid":"7FF1:00000001","info":)" + kInfo +
                      R"(,"model_description":"Spot 300","manufacturer_label":null,)"
                      R"("device_label":null,"software_version_label":"1.0"})");
  auto back = json::read<DeviceIdentity>(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, identity());
}

TEST(DeviceIdentityJson, ReadsObjectsAndArraysOfTwoToSixFields) {
  // The inputs below name neither of these labels, so the shared fixture is reduced to the uid and
  // info they do carry.
  DeviceIdentity bare = identity();
  bare.model_description.reset();
  bare.software_version_label.reset();
  const std::string uid = R"("7FF1:00000001")";
  const std::string forty(40, 'a');
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::string> device_label;  // what the device label reads as
  };
  // Array elements are taken by position: uid, info, model description, manufacturer label, device
  // label, software version label. The last row therefore sets the device label as its fifth
  // element, and the label loses its control character and the trailing space. The 40-letter label
  // comes back as its first 32 letters.
  const Case cases[] = {
      {"uid and info only", "{\"info\":" + kInfo + ",\"uid\":" + uid + "}", std::nullopt},
      {"other keys skipped", "{\"serial\":[1,2],\"uid\":" + uid + ",\"info\":" + kInfo + "}",
       std::nullopt},
      {"array of two", "[" + uid + "," + kInfo + "]", std::nullopt},
      {"null labels", "[" + uid + "," + kInfo + ",null,null,null,null]", std::nullopt},
      {"a long label cut to 32",
       "{\"uid\":" + uid + ",\"info\":" + kInfo + ",\"device_label\":\"" + forty + "\"}",
       std::string(32, 'a')},
      {"a label cleaned as device text",
       "[" + uid + "," + kInfo + ",null,null,\"Stage\\u0007 left \"]", "Stage left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = json::read<DeviceIdentity>(c.text);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(read->uid, bare.uid);
    EXPECT_EQ(read->info, bare.info);
    EXPECT_FALSE(read->model_description);
    EXPECT_FALSE(read->manufacturer_label);
    EXPECT_FALSE(read->software_version_label);
    // Asserted rather than expected, since the next check dereferences the label and must not run
    // when it is absent.
    ASSERT_EQ(read->device_label.has_value(), c.device_label.has_value());
    if (c.device_label) {
      EXPECT_EQ(read->device_label->shown, *c.device_label);
    }
    // The same text is read again by way of a parsed value, so that the two readers cannot drift
    // apart in what they accept or clean up.
    auto parsed = json::parse(c.text);
    ASSERT_TRUE(parsed);
    auto from_value = json::from_value<DeviceIdentity>(*parsed);
    ASSERT_TRUE(from_value) << from_value.error().message();
    EXPECT_EQ(*from_value, *read);
  }
}

TEST(DeviceIdentityJson, RefusesWhatIsNotAnIdentity) {
  const std::string uid = R"("7FF1:00000001")";
  struct Case {
    std::string text;
    std::string sentence;  // empty: refused, whatever the words
  };
  // The limits on both sides are covered: one element is too few because uid and info are
  // required, and the last row has seven where six is the maximum. With both fields missing, uid
  // is the one reported.
  const Case cases[] = {
      {"[" + uid + "]", "invalid length 1, expected struct DeviceIdentity with 6 elements"},
      {"{}", "missing field `uid`"},
      {"{\"info\":" + kInfo + "}", "missing field `uid`"},
      {"{\"uid\":" + uid + "}", "missing field `info`"},
      {"{\"uid\":" + uid + ",\"uid\":" + uid + ",\"info\":" + kInfo + "}", "duplicate field `uid`"},
      {"\"7FF1:00000001\"",
       "invalid type: string \"7FF1:00000001\", expected struct DeviceIdentity"},
      {"[" + uid + "," + kInfo + ",5]", "invalid type: integer `5`, expected a string"},
      {"[" + uid + "," + kInfo + ",null,null,null,null,null]", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto read = json::read<DeviceIdentity>(c.text);
    ASSERT_FALSE(read);
    if (!c.sentence.empty()) {
      EXPECT_EQ(read.error().sentence(), c.sentence);
    }
  }
}

TEST(DeviceIdentityJson, SchemaRequiresTheLabelsOnlyInWrittenDocuments) {
  // The written form requires all six fields because the writer puts null for an absent label
  // instead of dropping the key.
  const auto written = json::schema_document<DeviceIdentity>(json::SchemaForm::Written);
  EXPECT_EQ(written["description"],
            "Everything the standard identity PIDs tell us about one device. Labels\n"
            "are optional because fixtures may NACK any of them.");
  EXPECT_EQ(written["required"],
            nlohmann::json({"uid", "info", "model_description", "manufacturer_label",
                            "device_label", "software_version_label"}));
  EXPECT_EQ(written["properties"]["uid"], nlohmann::json({{"$ref", "#/$defs/Uid"}}));
  EXPECT_EQ(written["properties"]["info"], nlohmann::json({{"$ref", "#/$defs/DeviceInfo"}}));
  EXPECT_EQ(written["properties"]["device_label"],
            nlohmann::json({{"type", {"string", "null"}}, {"default", nullptr}}));
  // For reading, only the two fields without which a document is refused are required.
  const auto read = json::schema_document<DeviceIdentity>(json::SchemaForm::Read);
  EXPECT_EQ(read["required"], nlohmann::json({"uid", "info"}));
}

}  // namespace device_identity_json_test
