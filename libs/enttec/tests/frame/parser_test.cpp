#include "veltrix/enttec/frame/parser.hpp"

#include <gtest/gtest.h>

namespace veltrix::enttec::frame {
namespace parser_test {

using Bytes = std::vector<std::uint8_t>;

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A frame of label 5 carrying AA BB.
const Bytes kFrame = {0x7E, 0x05, 0x02, 0x00, 0xAA, 0xBB, 0xE7};
const Message kMessage{5, {0xAA, 0xBB}};
// A frame of label 10 carrying four bytes.
const Bytes kSerial = {0x7E, 0x0A, 0x04, 0x00, 0x01, 0x02, 0x03, 0x04, 0xE7};
const Message kSerialMessage{10, {0x01, 0x02, 0x03, 0x04}};

struct Case {
  const char* name;
  Bytes stream;
  std::vector<Message> messages;
  std::size_t left;  // bytes kept once everything was fed
};

std::vector<Case> cases() {
  return {
      {"one frame", kFrame, {kMessage}, 0},
      {"empty payload", {0x7E, 0x03, 0x00, 0x00, 0xE7}, {Message{3, {}}}, 0},
      {"noise before", cat({{0x00, 0xFF, 0xE7, 0x12}, kFrame}), {kMessage}, 0},
      {"noise only", {0x01, 0x02, 0xE7, 0xE7}, {}, 0},
      {"start with a length over 600", cat({{0x7E, 0x05, 0x59, 0x02}, kFrame}), {kMessage}, 0},
      {"start with a length of 0xFFFF", cat({{0x7E, 0x7E, 0xFF, 0xFF}, kFrame}), {kMessage}, 0},
      // A false start whose length reaches into the real frame and whose
      // "end byte" is not 0xE7.
      {"false start, wrong end byte",
       cat({{0x7E, 0x01, 0x01, 0x00, 0x00, 0x00}, kFrame}),
       {kMessage},
       0},
      {"two frames in one chunk", cat({kFrame, kSerial}), {kMessage, kSerialMessage}, 0},
      {"noise between frames",
       cat({kSerial, {0x42, 0x7E, 0x99}, kFrame}),
       {kSerialMessage, kMessage},
       0},
      {"a frame that has not ended", cat({kFrame, {0x7E, 0x06, 0x03, 0x00, 0x00}}), {kMessage}, 5},
      {"a lone start byte", {0x7E}, {}, 1},
  };
}

TEST(FrameParser, FindsTheMessagesWhereverTheStreamIsCut) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    {
      Parser whole;
      EXPECT_EQ(whole.feed(c.stream), c.messages);
      EXPECT_EQ(whole.buffered(), c.left);
    }
    for (std::size_t cut = 0; cut <= c.stream.size(); ++cut) {
      SCOPED_TRACE(cut);
      Parser parser;
      std::span<const std::uint8_t> all(c.stream);
      auto found = parser.feed(all.first(cut));
      auto more = parser.feed(all.subspan(cut));
      found.insert(found.end(), more.begin(), more.end());
      EXPECT_EQ(found, c.messages);
      EXPECT_EQ(parser.buffered(), c.left);
    }
    // Byte by byte.
    Parser trickle;
    std::vector<Message> found;
    for (std::uint8_t b : c.stream) {
      for (auto& m : trickle.feed(std::span(&b, 1))) found.push_back(m);
    }
    EXPECT_EQ(found, c.messages);
  }
}

TEST(FrameParser, SplitFrameComesOutWithTheSecondPiece) {
  Parser parser;
  EXPECT_TRUE(parser.feed(std::span(kFrame).first(3)).empty());
  EXPECT_EQ(parser.feed(std::span(kFrame).subspan(3)), std::vector<Message>{kMessage});
}

TEST(FrameParser, KeepsAtMostOneUnfinishedFrame) {
  // A burst of false starts, each announcing 600 bytes: whatever is fed, the
  // parser never holds more than one frame's worth.
  Bytes burst;
  for (int i = 0; i < 2000; ++i) burst.insert(burst.end(), {0x7E, 0x05, 0x58, 0x02});
  Parser parser;
  EXPECT_TRUE(parser.feed(burst).empty());
  EXPECT_LE(parser.buffered(), 604u);
  // The bytes after the 604 kept: the 0x7E at the start of the buffer is not
  // followed by an end byte where its length says, so it is dropped, and the
  // real frame appended now is found.
  Bytes tail(604, 0x00);
  tail.insert(tail.end(), kFrame.begin(), kFrame.end());
  EXPECT_EQ(parser.feed(tail), std::vector<Message>{kMessage});
  EXPECT_EQ(parser.buffered(), 0u);
}

TEST(FrameParser, AnUnfinishedFrameGivenUpGivesTheFramesAfterItsStart) {
  // A start promising 600 bytes, then two whole frames that do not reach them.
  const Bytes stream = cat({{0x7E, 0x05, 0x58, 0x02, 0x00}, kFrame, kSerial});
  Parser parser;
  EXPECT_TRUE(parser.feed(stream).empty());
  EXPECT_EQ(parser.consumed(), 0u);
  EXPECT_EQ(parser.skip_unfinished(), (std::vector<Message>{kMessage, kSerialMessage}));
  EXPECT_EQ(parser.buffered(), 0u);
  EXPECT_EQ(parser.consumed(), stream.size());
  EXPECT_TRUE(parser.skip_unfinished().empty());
}

}  // namespace parser_test
}  // namespace veltrix::enttec::frame
