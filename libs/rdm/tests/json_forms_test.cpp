// JSON forms and schemas of the protocol core's value types: Uid, PortAddress
// and ProductCategory, on their own and inside a record.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/pid/product/product_category.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace json_forms_test {

namespace json = veltrix::json;
using veltrix::rdm::PortAddress;
using veltrix::rdm::Uid;
using veltrix::rdm::pid::product::ProductCategory;

// Puts the value types in the places where their JSON forms can differ: a plain member, a list
// element and an optional.
struct Line {
  Uid uid;
  std::vector<Uid> seen;
  std::optional<PortAddress> universe;
  ProductCategory category;
};

// The pointer is never read; its type is what lets the JSON functions pick this overload for Line.
// The record is static, so it is built once, on first use, and the returned reference stays valid.
// Fields are written in the order they are added here.
const json::Codec& json_codec(const Line*) {
  static const auto record = json::Record<Line>("Line", "A test record.")
                                 .field("uid", &Line::uid, "A unit.")
                                 .field("seen", &Line::seen, "Units seen.")
                                 .field("universe", &Line::universe, "Its universe.")
                                 .field("category", &Line::category, "Its category.");
  return record;
}

TEST(JsonForms, UidIsItsTextForm) {
  EXPECT_EQ(json::write(Uid{0x7FF1, 0x00000001}), R"("7FF1:00000001")");
  // Lower-case hex is accepted on reading, but the value is written back in upper case, so text
  // may change on a round trip while the UID does not.
  auto read = json::read<Uid>(R"("7ff1:0000000a")");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, (Uid{0x7FF1, 0x0000000A}));
  EXPECT_EQ(json::write(*read), R"("7FF1:0000000A")");

  auto number = json::read<Uid>("5");
  ASSERT_FALSE(number);
  EXPECT_EQ(number.error().kind(), json::Error::Kind::InvalidType);

  // The expected sentence comes from the parser's own error, which ties the JSON error to the same
  // wording.
  const std::string sentence = veltrix::rdm::ParseUidError("7FF1").message();
  auto bad_text = json::read<Uid>(R"("7FF1")");
  ASSERT_FALSE(bad_text);
  EXPECT_EQ(bad_text.error().kind(), json::Error::Kind::Custom);
  EXPECT_EQ(bad_text.error().sentence(), sentence);
  auto bad_value = json::from_value<Uid>(nlohmann::json("7FF1"));
  ASSERT_FALSE(bad_value);
  EXPECT_EQ(bad_value.error().message(), sentence);
}

TEST(JsonForms, PortAddressIsItsNumber) {
  EXPECT_EQ(json::write(*PortAddress::from_value(32767)), "32767");
  EXPECT_EQ(json::read<PortAddress>("291")->value(), 291);
  struct Case {
    const char* text;
    json::Error::Kind kind;
  };
  // 32768 and 40000 fit in 16 bits and are refused only by the 15-bit limit of a Port-Address, so
  // they get the type's own sentence. 65536 and -1 do not fit in 16 bits at all. A fraction or a
  // string has the wrong JSON type.
  const Case cases[] = {
      {"40000", json::Error::Kind::Custom},       {"32768", json::Error::Kind::Custom},
      {"65536", json::Error::Kind::InvalidValue}, {"-1", json::Error::Kind::InvalidValue},
      {"1.5", json::Error::Kind::InvalidType},    {"\"1:2:3\"", json::Error::Kind::InvalidType},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = json::read<PortAddress>(c.text);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind(), c.kind) << r.error().message();
  }
  EXPECT_EQ(json::read<PortAddress>("40000").error().sentence(),
            "Port-Address 40000 is above 32767");
  EXPECT_EQ(json::from_value<PortAddress>(nlohmann::json(40000)).error().message(),
            "Port-Address 40000 is above 32767");
}

TEST(JsonForms, InsideARecord) {
  const Line line{{0x0001, 0x00000002},
                  {{0x7FF1, 1}, {0xFFFF, 0xFFFFFFFF}},
                  PortAddress::from_value(0x1234),
                  {0x0101}};
  // The universe and the category come out as decimal numbers: 0x1234 is 4660 and 0x0101 is 257.
  const std::string text = json::write(line);
  EXPECT_EQ(text, R"({"uid":"0001:00000002","seen":["7FF1:00000001","FFFF:FFFFFFFF"],)"
                  R"("universe":4660,"category":257})");
  auto back = json::read<Line>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->uid, line.uid);
  EXPECT_EQ(back->seen, line.seen);
  EXPECT_EQ(back->universe, line.universe);
  EXPECT_EQ(back->category, line.category);

  // A null stands for an empty optional.
  auto null_universe =
      json::read<Line>(R"({"uid":"0001:00000002","seen":[],"universe":null,"category":0})");
  ASSERT_TRUE(null_universe);
  EXPECT_EQ(null_universe->universe, std::nullopt);

  // The error from a list element reaches the caller of the whole record with its sentence
  // unchanged.
  auto bad = json::read<Line>(R"({"uid":"0001:00000002","seen":["x"],"universe":1,"category":0})");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().sentence(), "invalid UID `x`: expected MMMM:DDDDDDDD in hex");
}

TEST(JsonForms, Schemas) {
  // The types used by the record are described once each under $defs and referred to from there.
  // An optional member becomes an anyOf, with the reference as its first choice.
  const auto doc = json::schema_document<Line>(json::SchemaForm::Written);
  const auto& defs = doc.at("$defs");
  EXPECT_EQ(doc["properties"]["uid"]["$ref"], "#/$defs/Uid");
  EXPECT_EQ(doc["properties"]["universe"]["anyOf"][0]["$ref"], "#/$defs/PortAddress");
  // The pattern allows only upper-case digits because this is the schema of the written form. It
  // is narrower than what the reader accepts, which includes lower case.
  EXPECT_EQ(defs.at("Uid"),
            nlohmann::json({{"type", "string"},
                            {"description",
                             "RDM UID as `MMMM:DDDDDDDD` \u2014 the ESTA manufacturer ID and the "
                             "device ID, upper-case hex."},
                            {"pattern", "^[0-9A-F]{4}:[0-9A-F]{8}$"}}));
  EXPECT_EQ(defs.at("PortAddress"),
            nlohmann::json({{"type", "integer"},
                            {"description",
                             "A universe as Art-Net's 15-bit Port-Address: Net in bits "
                             "14\u20138, Sub-Net in bits 7\u20134, Universe in bits 3\u20130."},
                            {"minimum", 0},
                            {"maximum", 32767}}));
  // Any 16-bit value is allowed, so a category without a known name still passes, whereas
  // PortAddress stops at 32767.
  EXPECT_EQ(defs.at("ProductCategory"),
            nlohmann::json({{"type", "integer"},
                            {"format", "uint16"},
                            {"minimum", 0},
                            {"maximum", 65535},
                            {"description",
                             "Product category (Table A-5), the `product_category` field of\n"
                             "DEVICE_INFO. The high byte is the coarse category and the low "
                             "byte the\nfine one, so an unknown fine code still classifies "
                             "coarsely."}}));
}

}  // namespace json_forms_test
