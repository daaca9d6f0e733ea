/*
 * Pins the frame layout byte by byte, then the payload limit, then that the parser recovers what
 * the encoder wrote.
 */
#include "veltrix/enttec/frame/message.hpp"

#include <gtest/gtest.h>

#include "veltrix/enttec/frame/parser.hpp"

namespace veltrix::enttec::frame {
namespace message_test {

using Bytes = std::vector<std::uint8_t>;

TEST(FrameEncode, WritesStartLabelLengthPayloadEnd) {
  auto empty = Message{10, {}}.encode();
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, (Bytes{0x7E, 10, 0x00, 0x00, 0xE7}));

  auto two = Message{5, {0xAA, 0xBB}}.encode();
  ASSERT_TRUE(two);
  EXPECT_EQ(*two, (Bytes{0x7E, 5, 0x02, 0x00, 0xAA, 0xBB, 0xE7}));
}

TEST(FrameEncode, SixHundredBytesIsTheLimit) {
  Message largest{6, Bytes(600, 0x11)};
  auto frame = largest.encode();
  ASSERT_TRUE(frame);
  // 600 payload bytes plus five of framing: start, label, two for the length, end.
  ASSERT_EQ(frame->size(), 605u);
  // 600 is 0x0258, so the low byte 0x58 comes first.
  EXPECT_EQ((*frame)[2], 0x58);  // 600 little-endian
  EXPECT_EQ((*frame)[3], 0x02);
  EXPECT_EQ(frame->back(), 0xE7);

  auto refused = Message{6, Bytes(601, 0x11)}.encode();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), PayloadTooLong{601});
  EXPECT_EQ(refused.error().debug(), "PayloadTooLong(601)");
}

TEST(FrameEncode, ParsesBackToTheSameMessage) {
  // Payloads made of the start byte 0x7E or the end byte 0xE7 show that the length alone delimits
  // a frame; nothing is escaped.
  const Message cases[] = {{3, {}}, {7, {0xCC, 0x01, 0x18}}, {5, Bytes(600, 0x7E)}, {255, {0xE7}}};
  for (const auto& message : cases) {
    SCOPED_TRACE(message.payload.size());
    Parser parser;
    auto found = parser.feed(*message.encode());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], message);
    EXPECT_EQ(parser.buffered(), 0u);
  }
}

}  // namespace message_test
}  // namespace veltrix::enttec::frame
