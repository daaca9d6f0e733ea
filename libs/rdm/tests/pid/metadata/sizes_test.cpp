// Fixed sizes and boundedness of fields, and reading integers by kind.

#include <gtest/gtest.h>

#include "fixtures.hpp"
#include "veltrix/rdm/pid/metadata/description.hpp"
#include "veltrix/rdm/pid/metadata/walk.hpp"

namespace veltrix::rdm::pid::metadata {
namespace sizes_test {

// Each case is parsed as the only `get_response` field of a small description, then asked for its
// fixed size and for boundedness. The two answers are independent: a `pdEnvelope` without a length
// has no fixed size yet counts as bounded.
TEST(MetadataSizes, FixedSizeAndBoundedByType) {
  struct Case {
    const char* field;
    // Size in bytes, or empty when the field has no single size.
    std::optional<std::uint64_t> size;
    bool bounded;
  };
  // Sizes add up from the parts: three `uint16` items give 3 * 2 = 6, a `uint8` in front makes 7,
  // and an envelope of length 10 takes 11. Twelve bits count as 1 whole byte. An upper limit alone
  // does not make a string or list bounded, and equal `minLength` and `maxLength` fix the size of
  // `bytes` but not of a string, which needs `minBytes` and `maxBytes`.
  const std::vector<Case> cases = {
      {R"({"type": "int8"})", 1, true},
      {R"({"type": "uint128"})", 16, true},
      {R"({"type": "boolean"})", 1, true},
      {R"({"type": "string", "minBytes": 4, "maxBytes": 4})", 4, true},
      {R"({"type": "string", "maxLength": 4})", std::nullopt, false},
      {R"({"type": "string", "minLength": 4, "maxLength": 4})", std::nullopt, false},
      {R"({"type": "bytes", "minLength": 6, "maxLength": 6})", 6, true},
      {R"({"type": "bytes", "minLength": 6})", std::nullopt, false},
      {R"({"type": "bitField", "size": 12, "bits": []})", 1, true},
      {R"({"type": "list", "minItems": 3, "maxItems": 3, "itemType": {"type": "uint16"}})", 6,
       true},
      {R"({"type": "list", "maxItems": 3, "itemType": {"type": "uint16"}})", std::nullopt, false},
      {R"({"type": "compound", "subtypes": [{"type": "uint8"},
          {"type": "list", "minItems": 3, "maxItems": 3, "itemType": {"type": "uint16"}}]})",
       7, true},
      {R"({"type": "compound", "subtypes": []})", 0, true},
      {R"({"type": "compound", "subtypes": [{"type": "uint8"}, {"type": "string"}]})", std::nullopt,
       false},
      {R"({"type": "compound", "subtypes": [{"$ref": "#/nowhere"}]})", std::nullopt, false},
      {R"({"type": "pdEnvelope", "length": 10})", 11, true},
      {R"({"type": "pdEnvelope"})", std::nullopt, true},
      {R"({"$ref": "#/get_request/0"})", 4, true},
      {R"({"$ref": "#/get_request/1"})", std::nullopt, true},
      {R"({"$ref": "#/nowhere"})", std::nullopt, false},
      // Products and sums that pass 64 bits have no size.
      {R"({"type": "list", "minItems": 18446744073709551615, "maxItems": 18446744073709551615,
           "itemType": {"type": "uint16"}})",
       std::nullopt, false},
      {R"({"type": "compound", "subtypes": [
           {"type": "bytes", "minLength": 18446744073709551615, "maxLength": 18446744073709551615},
           {"type": "uint8"}]})",
       std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The two request fields are the targets of the `$ref` cases: item 0 is 4 bytes, item 1 an
    // envelope of open length. A reference to `#/nowhere` still parses, and shows only as a
    // missing size.
    auto d = Description::parse(
        R"({"manufacturer_id": 1, "pid": 2, "version": 3,
            "get_request": [{"type": "uint32"}, {"type": "pdEnvelope"}], "get_response": [)" +
        std::string(c.field) + "]}");
    ASSERT_TRUE(d.ok()) << d.error().message();
    const Field& f = d->get_response->fields[0];
    // Starts at zero for each case and is then shared by both calls, which take it by reference
    // and count the fields they visit.
    std::uint64_t counter = 0;
    auto size = d->fixed_size_in(f, 0, counter);
    // Two layers of result: the outer one fails when a limit is hit, the inner optional is empty
    // when the field has no fixed size.
    ASSERT_TRUE(size.ok());
    EXPECT_EQ(*size, c.size);
    EXPECT_GT(counter, 0u);
    auto bounded = d->bounded_in(f, 0, counter);
    ASSERT_TRUE(bounded.ok());
    EXPECT_EQ(*bounded, c.bounded);
  }
}

TEST(MetadataSizes, SelfContainingFieldsStopAtTheLimits) {
  // A compound that holds itself through a reference nests without end.
  auto d = Description::parse(R"({"manufacturer_id": 1, "pid": 2, "version": 3,
      "get_request": [{"type": "compound", "subtypes": [{"type": "uint8"}, {"$ref": "#/get_request/0"}]}]})");
  ASSERT_TRUE(d.ok());
  std::uint64_t counter = 0;
  // The reference leads back to the compound that contains it, so the walk goes deeper on each
  // pass until the nesting limit ends it with an error.
  EXPECT_EQ(d->fixed_size_in(d->get_request->fields[0], 0, counter).error(),
            MetadataError::too_deep());
  // A counter already at the limit refuses the next field.
  counter = MAX_FIELDS;
  // Built by hand and free of references, so the outcomes below depend on the depth and counter
  // passed in and not on the description.
  Field byte{{}, {}, {}, {}, IntegerType{}};
  EXPECT_EQ(d->bounded_in(byte, 0, counter).error(), MetadataError::too_many_fields());
  // The last counter value that still admits one more field.
  counter = MAX_FIELDS - 1;
  EXPECT_TRUE(d->bounded_in(byte, 0, counter).ok());
  // Reset so that the field limit cannot be the cause of the refusals tested next. A depth of
  // `MAX_NESTING` itself is allowed, one more is not.
  counter = 0;
  EXPECT_EQ(d->fixed_size_in(byte, MAX_NESTING + 1, counter).error(), MetadataError::too_deep());
  EXPECT_TRUE(d->fixed_size_in(byte, MAX_NESTING, counter).ok());
}

TEST(MetadataIntKind, ReadsBigEndianBySignedness) {
  struct Case {
    IntKind kind;
    std::vector<std::uint8_t> bytes;
    Int128 value;
  };
  // The bytes 0x80 0x00 make 128 * 256 = 32768 unsigned, and 32768 - 65536 = -32768 signed. With
  // more bytes than the kind needs only the leading ones count: `U16` over 1, 2, 3, 4, 5 reads 1 *
  // 256 + 2 = 258.
  const std::vector<Case> cases = {
      {IntKind::S8, {0xFF}, -1},
      {IntKind::U8, {0xFF}, 255},
      {IntKind::S16, {0x80, 0x00}, -32768},
      {IntKind::U16, {0x80, 0x00}, 32768},
      {IntKind::S32, {0, 0, 1, 0}, 256},
      {IntKind::U32, {0, 0, 1, 0}, 256},
      {IntKind::S32, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
      {IntKind::U32, {0xFF, 0xFF, 0xFF, 0xFF}, 4294967295},
      {IntKind::U16, {1, 2, 3, 4, 5}, 258},
      {IntKind::U64, std::vector<std::uint8_t>(8, 0xFF), (Int128{1} << 64) - 1},
      {IntKind::S128, std::vector<std::uint8_t>(16, 0xFF), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(word(c.kind)));
    // Comparing decimal text makes a mismatch print as readable numbers.
    EXPECT_EQ(to_decimal(read(c.kind, c.bytes)), to_decimal(c.value));
  }
  EXPECT_EQ(to_decimal(min_value(IntKind::S128)), "-170141183460469231731687303715884105728");
  // The expected maximum is 2^127 - 1, the top of the signed 128-bit range, and not 2^128 - 1.
  EXPECT_EQ(to_decimal(max_value(IntKind::U128)), "170141183460469231731687303715884105727");
  EXPECT_EQ(to_decimal(max_value(IntKind::U64)), "18446744073709551615");
  EXPECT_EQ(to_decimal(min_value(IntKind::S8)), "-128");
}

}  // namespace sizes_test
}  // namespace veltrix::rdm::pid::metadata
