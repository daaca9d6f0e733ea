/*
 * Builds Message, Arg and Sentence values in memory and checks which argument kind each C++ type
 * turns into, how names are ordered and what counts as equal. The arg calls chain and gather into
 * one ordered map, which a Sentence then carries beside its text. That text is either rendered
 * from a locale or handed in.
 */
#include "veltrix/text/message.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "veltrix/text/sentence.hpp"

namespace veltrix::text {
namespace message_test {

TEST(Message, ConvertsEachValueKindToItsArgument) {
  const Message m = Message("x")
                        .arg("u8", std::uint8_t{200})
                        .arg("u16", std::uint16_t{65535})
                        .arg("i16", std::int16_t{-5})
                        .arg("u32", std::uint32_t{4000000000u})
                        .arg("u64", std::uint64_t{18446744073709551615ull})
                        .arg("size", std::size_t{7})
                        .arg("f", 21.0)
                        .arg("t", true)
                        .arg("n", false)
                        .arg("s", std::string_view("standby"))
                        .arg("o", std::string("owned"));
  const Args& a = m.args();
  // Integers of each width tried here end up as int64_t. 4000000000 does not fit 32 signed bits
  // but keeps its value in 64, while 2^64 - 1 does not fit and turns into -1.
  EXPECT_EQ(a.at("u8"), Arg(std::int64_t{200}));
  EXPECT_EQ(a.at("u16"), Arg(std::int64_t{65535}));
  EXPECT_EQ(a.at("i16"), Arg(std::int64_t{-5}));
  EXPECT_EQ(a.at("u32"), Arg(std::int64_t{4000000000}));
  EXPECT_EQ(a.at("u64"), Arg(std::int64_t{-1}));  // the same 64 bits
  EXPECT_EQ(a.at("size"), Arg(std::int64_t{7}));
  // The kind is asserted before as_float reads the value.
  ASSERT_TRUE(a.at("f").is_float());  // a whole double stays a Float
  EXPECT_EQ(a.at("f").as_float(), 21.0);
  // A bool has no kind of its own and is stored as the word yes or no, which a message can select
  // on.
  EXPECT_EQ(a.at("t"), Arg(std::string("yes")));
  EXPECT_EQ(a.at("n"), Arg(std::string("no")));
  EXPECT_EQ(a.at("s").as_text(), "standby");
  EXPECT_EQ(a.at("o").as_text(), "owned");
}

TEST(Message, KeepsOneValuePerNameInByteOrder) {
  const Message m = Message("x")
                        .arg("to", 1)
                        .arg("from", 2)
                        .arg("sub_device", 0)
                        .arg("count", 3)
                        .arg("count", 4)
                        .arg("B", 5);
  std::vector<std::string> names;
  for (const auto& [name, _] : m.args()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "count", "from", "sub_device", "to"}));
  // A name set again replaces its value: count was 3, then 4.
  EXPECT_EQ(m.args().at("count"), Arg(4));
  EXPECT_TRUE(Message("x").args().empty());
}

TEST(Arg, EqualityIsByKindAndExactValue) {
  // This is stricter than == on doubles, which takes 0.0 and -0.0 as equal, and looser for NaN,
  // which equals itself here.
  EXPECT_NE(Arg(2), Arg(2.0));
  EXPECT_NE(Arg(0.0), Arg(-0.0));
  EXPECT_EQ(Arg(std::nan("")), Arg(std::nan("")));
  EXPECT_NE(Arg("2"), Arg(2));
  EXPECT_EQ(Arg("a"), Arg(std::string("a")));
}

TEST(Sentence, KeepsIdAndArgumentsBesideItsText) {
  const Locale en;
  const Sentence s(Message("no-such-message").arg("n", 1), en);
  // No message has this id, so the id itself serves as the text.
  EXPECT_EQ(s.text(), "no-such-message");
  EXPECT_EQ(s.args().at("n"), Arg(1));
  EXPECT_TRUE(s == std::string_view("no-such-message"));
  std::ostringstream os;
  os << s;
  EXPECT_EQ(os.str(), "no-such-message");

  // The same report whatever the text; 0.0 and -0.0 are different reports.
  const Sentence a("x", {{"v", Arg(0.0)}}, "zero");
  const Sentence b("x", {{"v", Arg(0.0)}}, "null");
  const Sentence c("x", {{"v", Arg(-0.0)}}, "zero");
  EXPECT_TRUE(a.same_report(b));
  EXPECT_FALSE(a.same_report(c));
}

}  // namespace message_test
}  // namespace veltrix::text
