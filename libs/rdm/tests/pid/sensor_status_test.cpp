/*
 * Pins the byte layout, length limits and error values of the sensor and status message codecs
 * against hand-written parameter data. Most tests decode a literal buffer, compare the fields,
 * then encode the record and expect the same bytes back. Multi-byte fields are big-endian and the
 * signed ones are two's complement, so the literals include negative and extreme values. Scaling
 * and message rendering work on records built in place, without decoding.
 */
#include <gtest/gtest.h>

#include "test_bytes.hpp"
#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"
#include "veltrix/rdm/pid/sensor/sensor_subscription.hpp"
#include "veltrix/rdm/pid/sensor/sensor_value.hpp"
#include "veltrix/rdm/pid/status/status_message.hpp"

namespace sensor_status_test {

using namespace veltrix::rdm::pid;
using namespace veltrix::rdm::pid::testing;

TEST(SensorDefinition, DecodesFieldsInWireOrder) {
  // Thirteen fixed bytes, then the description. 0xFF38 reads as -200, 0x01F4 as 500 and 0x00C8 as
  // 200. The explicit length 13 keeps the two NULs after the 11 characters, which a view made from
  // the bare literal would stop at.
  const Bytes data =
      concat({0x03, 0x01, 0x05, 0x13, 0xFF, 0x38, 0x01, 0xF4, 0x00, 0x00, 0x00, 0xC8, 0x03},
             bytes(std::string_view("Mains volts\0\0", 13)));
  const auto d = sensor::SensorDefinition::decode(data);
  ASSERT_TRUE(d.ok()) << d.error().message();
  EXPECT_EQ(d->number, 3);
  EXPECT_EQ(d->type, sensor::SensorType{0x01});
  EXPECT_EQ(d->unit, 0x05);
  EXPECT_EQ(d->prefix, 0x13);
  EXPECT_EQ(d->range_min, -200);
  EXPECT_EQ(d->range_max, 500);
  EXPECT_EQ(d->normal_min, 0);
  EXPECT_EQ(d->normal_max, 200);
  EXPECT_EQ(d->recorded_value_support, 0x03);
  EXPECT_EQ(d->description.shown, "Mains volts");
  // Trimming trailing NULs does not count as a change worth keeping the raw bytes for, so raw
  // stays empty.
  EXPECT_EQ(d->description.raw, std::nullopt);
  // Trailing NULs were only trimmed: they do not go back out.
  EXPECT_EQ(d->encode(), Bytes(data.begin(), data.end() - 2));
}

TEST(SensorDefinition, Lengths) {
  EXPECT_EQ(sensor::SensorDefinition::decode(Bytes(12)).error(), ParamError::too_short(13, 12));
  // The error counts the description alone: 46 bytes less the 13 fixed ones leave 33, one over the
  // limit of 32.
  EXPECT_EQ(sensor::SensorDefinition::decode(Bytes(46)).error(), ParamError::too_long(32, 33));
  EXPECT_EQ(sensor::SensorDefinition::decode(Bytes(13))->description, text::Text{});
  const Bytes longest = concat(Bytes(13), Bytes(32, 'd'));
  EXPECT_EQ(sensor::SensorDefinition::decode(longest)->encode(), longest);
}

TEST(SensorDefinition, Scale) {
  struct Case {
    std::uint8_t prefix;
    std::int16_t raw;
    double scaled;
  };
  // Prefix 0x03 divides by 1000 and 0x13 multiplies by 1000, so -250 becomes -0.25 or -250000.
  // Prefixes such as 0x0B, 0x10 and 0x1B, outside the two scaling runs, leave the value as it is.
  const Case cases[] = {
      {0x03, -250, -0.25},    {0x13, -250, -250000.0},   {0x00, -250, -250.0},
      {0x0B, -250, -250.0},   {0x10, -250, -250.0},      {0x1B, -250, -250.0},
      {0x01, 1180, 118.0},    {0x0A, 1, 1e-24},          {0x1A, 2, 2e24},
      {0x14, 32767, 32767e6}, {0x04, -32768, -0.032768},
  };
  for (const auto& c : cases) {
    sensor::SensorDefinition d;
    d.prefix = c.prefix;
    EXPECT_DOUBLE_EQ(d.scale(c.raw), c.scaled) << "prefix " << int(c.prefix);
  }
}

TEST(SensorValue, DecodeEncode) {
  // One byte for the number, then four 16-bit values: 0xFF9C is -100, 0x8000 is -32768, 0x7FFF is
  // 32767 and 0x002A is 42.
  const Bytes data{0x07, 0xFF, 0x9C, 0x80, 0x00, 0x7F, 0xFF, 0x00, 0x2A};
  const auto v = sensor::SensorValue::decode(data);
  ASSERT_TRUE(v.ok());
  EXPECT_EQ(*v, (sensor::SensorValue{7, -100, -32768, 32767, 42}));
  EXPECT_EQ(v->encode(), data);
  // The length must be exactly 9, so one byte less and one byte more fail with the same kind of
  // error.
  for (std::size_t n : {0, 8, 10})
    EXPECT_EQ(sensor::SensorValue::decode(Bytes(n)).error(), ParamError::wrong_length(9, n));
}

TEST(SensorSubscription, Decode) {
  EXPECT_EQ(*sensor::decode_sensor_subscription({}), Bytes{});
  EXPECT_EQ(*sensor::decode_sensor_subscription(Bytes{3, 1, 0xFE}), (Bytes{3, 1, 0xFE}));
  EXPECT_EQ(sensor::decode_sensor_subscription(Bytes(231, 0x10))->size(), 231u);
  EXPECT_EQ(sensor::decode_sensor_subscription(Bytes(232, 0x10)).error(),
            ParamError::too_long(231, 232));
  // 0xFF is refused wherever it stands, while 0xFE above passes. The error carries the offending
  // value, not its position.
  EXPECT_EQ(sensor::decode_sensor_subscription(Bytes{0x01, 0xFF}).error(),
            ParamError::bad_value(0xFF));
  // The length is checked before the values.
  EXPECT_EQ(sensor::decode_sensor_subscription(Bytes(232, 0xFF)).error(),
            ParamError::too_long(231, 232));
}

TEST(StatusMessages, DecodeEncode) {
  // Each message takes 9 bytes: sub-device (2), type (1), status id (2) and two signed values (2
  // each). 0xFFFE is therefore -2 and 0x8000 is -32768.
  const Bytes data{0x00, 0x03, 0x04, 0x00, 0x21, 0x00, 0x01, 0xFF, 0xFE,   // sub-device 3
                   0x00, 0x00, 0x12, 0x00, 0x11, 0x80, 0x00, 0x00, 0x00};  // root
  const auto messages = status::decode_status_messages(data);
  ASSERT_TRUE(messages.ok());
  ASSERT_EQ(messages->size(), 2u);
  EXPECT_EQ((*messages)[0], (status::StatusMessage{3, 0x04, 0x0021, 1, -2}));
  EXPECT_EQ((*messages)[1], (status::StatusMessage{0, 0x12, 0x0011, -32768, 0}));
  EXPECT_EQ(status::encode_status_messages(*messages), data);

  // Empty data is a valid list of no messages, since 0 is a multiple of 9.
  EXPECT_EQ(status::decode_status_messages({})->size(), 0u);
  EXPECT_EQ(status::decode_status_messages(Bytes(10)).error(), ParamError::not_multiple(9, 10));
  EXPECT_EQ(status::decode_status_messages(Bytes(8)).error(), ParamError::not_multiple(9, 8));
}

TEST(StatusMessages, Render) {
  struct Case {
    const char* templ;
    std::int16_t v1, v2;
    const char* out;
  };
  // Placeholders take the two values from left to right; a third one stays as written. Only %d, %x
  // and %L count, in that exact case. In "%%d" the first percent sign is plain text, so the result
  // is "%5". %x prints the 16-bit pattern, which makes -1 0xFFFF.
  const Case cases[] = {
      {"%L lamp %d hours", 0x0001, -2, "Intensity lamp -2 hours"},
      {"%x %x %x", 0x00AB, 0x0102, "0x00AB 0x0102 %x"},
      {"%L", 0x7001, 0, "Slot 0x7001"},
      {"100%", 1, 2, "100%"},
      {"%%d", 5, 0, "%5"},
      {"%D %X %l", 1, 2, "%D %X %l"},
      {"%d/%d/%d/%L", 7, -7, "7/-7/%d/%L"},
      {"%x", -1, 0, "0xFFFF"},
      {"%d", -32768, 0, "-32768"},
      {"%L and %L", 0x0101, 0x0211, "Pan and Amber"},
      {"", 1, 2, ""},
  };
  for (const auto& c : cases) {
    const status::StatusMessage m{0, 0x02, 0x0001, c.v1, c.v2};
    EXPECT_EQ(m.render(c.templ), c.out) << c.templ;
  }
  EXPECT_EQ((status::StatusMessage{0, 2, 1, 0x0002, 0}).slot_label(), "Intensity master");
  // The label comes from the first value, read as an unsigned slot id. The cast is needed because
  // 0x8001 does not fit a signed 16-bit value and braces refuse the narrowing.
  EXPECT_EQ((status::StatusMessage{0, 2, 1, static_cast<std::int16_t>(0x8001), 0}).slot_label(),
            "Slot 0x8001");
}

}  // namespace sensor_status_test
