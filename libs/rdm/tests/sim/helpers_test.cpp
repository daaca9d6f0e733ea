/*
 * Checks the small helpers that the simulated units rely on, without a line or a controller. They
 * cover counting serial numbers on, choosing which rules a unit breaks, and turning request bytes
 * into text or stored text into reply bytes. The reply helpers return either their value or a NACK
 * reason, so both outcomes are compared directly. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "sim_fixture.hpp"
#include "veltrix/rdm/sim/answer_helpers.hpp"
#include "veltrix/rdm/sim/misbehaviour.hpp"
#include "veltrix/rdm/sim/nth_serial.hpp"
#include "veltrix/rdm/sim/quoted.hpp"

namespace veltrix::rdm::sim {
namespace helpers_test {

using testing::Bytes;

// n counts from 1, so n - 1 is added to the trailing digits and the old width is kept: "00099"
// with n = 3 is 99 + 2, written as "00101". Without usable digits, "-n" is appended from n = 2 on.
TEST(NthSerial, CountsOnFromTheTrailingDigits) {
  struct Case {
    const char* serial;
    std::uint32_t n;
    const char* expected;
  };
  const Case cases[] = {
      {"SIM-0007", 2, "SIM-0008"},
      {"00099", 3, "00101"},
      {"9", 2, "10"},  // a longer number is written whole
      {"ABC", 3, "ABC-3"},
      {"X", 1, "X"},
      {"X", 0, "X"},  // 0 counts as 1
      {"QV-D4-0000137", 0, "QV-D4-0000137"},
      {"18446744073709551615", 2, "18446744073709551616"},      // no wrap past 64 bits
      {"A18446744073709551616", 2, "A18446744073709551616-2"},  // the run does not fit 64 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nth_serial(c.serial, c.n), c.expected) << c.serial << " n=" << c.n;
  }
}

// break_rule returns a new set or an error sentence. Calling it on an earlier result adds to that
// set, so two holds both rules.
TEST(Misbehaviour, BreaksOnlyExactlyNamedRules) {
  auto set = Misbehaviour{}.break_rule("mute-mutes");
  ASSERT_TRUE(set);
  EXPECT_TRUE(set->breaks(Rule::MuteMutes));
  EXPECT_FALSE(set->breaks(Rule::IdentifyStored));
  auto two = set->break_rule("text-printable-ascii");
  ASSERT_TRUE(two);
  EXPECT_TRUE(two->breaks(Rule::MuteMutes));
  EXPECT_TRUE(two->breaks(Rule::TextPrintableAscii));

  const std::string expected_tail =
      " (expected one of: checksum-discarded, transaction-echoed, format-error-on-bad-pdl, "
      "all-call-get-refused, ack-timer-honoured, branch-outside-range, mute-mutes, "
      "identify-stored, text-printable-ascii)";
  // Wrong case, a leading blank and a mere prefix are all refused; names are neither trimmed nor
  // completed.
  for (const char* name : {"Mute-mutes", " mute-mutes", "mute"}) {
    auto bad = Misbehaviour{}.break_rule(name);
    ASSERT_FALSE(bad) << name;
    EXPECT_EQ(bad.error(), "unknown rule " + quoted(name) + expected_tail);
  }
  // The name is escaped before it enters the sentence. 21 characters cover "unknown rule " (13)
  // and the quoted, escaped name (8), leaving the list of rules out.
  EXPECT_EQ(Misbehaviour{}.break_rule("a\"b\n").error().substr(0, 21),
            "unknown rule \"a\\\"b\\n\"");
}

// The limit counts raw bytes: 32 pass even when a zero cuts the text to five characters. The last
// expected text is split into two literals because a "b" straight after \xBD would be read as part
// of the hex escape.
TEST(TagArg, CutsAtZeroAndRefusesOver32Bytes) {
  Bytes with_zero(32, 'x');
  with_zero[5] = 0;
  EXPECT_EQ(*tag_arg(with_zero), "xxxxx");
  EXPECT_EQ(*tag_arg(Bytes(32, 'y')), std::string(32, 'y'));
  EXPECT_EQ(tag_arg(Bytes(33, 'x')).error(), NackReason(NackReason::Code::FormatError));
  // Invalid UTF-8 becomes U+FFFD, one per maximal invalid sequence.
  EXPECT_EQ(*tag_arg(Bytes{'a', 0xE2, 0x82, 'b', 0xFF}),
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

// A present URL gets a zero terminator. An absent one is answered as an unknown PID, as if the
// unit did not support the parameter.
TEST(UrlBytes, TerminatesPresentUrlsAndRefusesAbsentOnes) {
  EXPECT_EQ(*url_bytes(std::string("http://a.invalid")),
            testing::cat(testing::text("http://a.invalid"), {0}));
  EXPECT_EQ(url_bytes(std::nullopt).error(), NackReason(NackReason::Code::UnknownPid));
}

// The request must be exactly one byte long, and a good reply repeats that code before its label.
// Length faults give FormatError, unnamed or low codes DataOutOfRange.
TEST(CustomDefine, AnswersManufacturerCodesItNames) {
  const std::map<std::uint8_t, std::string> table{{0x80, "Smoke"}, {0x10, "Low"}};
  struct Case {
    Bytes data;
    Result<Bytes, NackReason> expected;
  };
  const Case cases[] = {
      {{0x80}, testing::cat({0x80}, testing::text("Smoke"))},
      {{0x81}, Err{NackReason(NackReason::Code::DataOutOfRange)}},
      {{0x10}, Err{NackReason(NackReason::Code::DataOutOfRange)}},  // below 0x80 even when named
      {{}, Err{NackReason(NackReason::Code::FormatError)}},
      {{0x80, 0x00}, Err{NackReason(NackReason::Code::FormatError)}},
  };
  for (const auto& c : cases) EXPECT_EQ(custom_define(table, c.data), c.expected);
}

}  // namespace helpers_test
}  // namespace veltrix::rdm::sim
