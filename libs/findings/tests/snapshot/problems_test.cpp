/*
 * Pins down how a snapshot keeps what went wrong while a unit was read. Refusals, failures and odd
 * texts are pushed into a Problems, that of a sub-device is absorbed into the root's, and resolve
 * turns the collected refusals into messages, asking the unit about the codes that were kept.
 * Results that may be missing go through optional, which ends the read, notes the failure or stays
 * silent. Where a controller is involved it talks to a FakeLine, whose scripted answers are used
 * up in order, so a script has to follow the order of the requests.
 */
#include "veltrix/findings/snapshot/problems.hpp"

#include <gtest/gtest.h>

#include "fake_line.hpp"
#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::findings::snapshot {
namespace problems_test {

using test::FakeLine;
using test::kUnit;
using testing::Answer;
using text::Arg;
using text::Args;
using text::Message;
const text::Locale kEn;

TEST(Problems, PushNackKeysCodesAndHex) {
  struct Case {
    std::uint16_t code;
    const char* reason;
    const char* name;
    const char* hex;
    bool kept;
  };
  // Codes with a known meaning get their own reason and name. 0x001A and 0x7FFF share the reason
  // "other" with an empty name, so the hex text is what tells them apart. 0x8001 reads the same
  // way but also keeps its code, which the row for 0x7FFF, below 0x8000, does not.
  const Case cases[] = {
      {0x0004, "write_protect", "NR_WRITE_PROTECT", "0x0004", false},
      {0x0011, "invalid_ipv4_address", "NR_INVALID_IPv4_ADDRESS", "0x0011", false},
      {0x0020, "all_call_set_fail", "NR_ALL_CALL_SET_FAIL", "0x0020", false},
      {0x001A, "other", "", "0x001A", false},
      {0x7FFF, "other", "", "0x7FFF", false},
      {0x8001, "other", "", "0x8001", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hex);
    Problems p;
    p.push_nack("DMX_PERSONALITY", rdm::NackReason(c.code));
    ASSERT_EQ(p.entries().size(), 1u);
    // Comparing the whole message also catches an argument that is added or dropped. A fresh
    // refusal starts as unexplained and on sub-device 0; absorb and resolve change that later.
    EXPECT_EQ(p.entries()[0].message,
              Message("problem-refused", Args{{"what", Arg("DMX_PERSONALITY")},
                                              {"reason", Arg(c.reason)},
                                              {"name", Arg(c.name)},
                                              {"code", Arg(c.code)},
                                              {"hex", Arg(c.hex)},
                                              {"explained", Arg("no")},
                                              {"sub_device", Arg(0)}}));
    // The kept code is what resolve goes by when it picks the refusals to ask the unit about.
    EXPECT_EQ(p.entries()[0].code.has_value(), c.kept);
  }
}

TEST(Problems, AbsorbGapsAndShownTexts) {
  Problems root;
  root.push(Message("problem-failed").arg("what", "A").arg("error", "e"));
  Problems sub;
  sub.push_nack("B", rdm::NackReason(0x8002));
  // The second member holds the raw bytes and is set when the readable text lost some of them:
  // here 0xB0 was dropped from between H and 1. shown returns the readable text and records the
  // raw bytes beside it.
  rdm::pid::text::Text odd{"CH1", std::vector<std::uint8_t>{'C', 'H', 0xB0, '1'}};
  EXPECT_EQ(sub.shown(0x0082, odd), "CH1");
  EXPECT_EQ(sub.shown(0x0082, rdm::pid::text::Text{"Fine", std::nullopt}), "Fine");
  EXPECT_FALSE(sub.shown_opt(0x0082, std::nullopt));
  // The absorbed entries go behind the root's own and are restamped with sub-device 3, while the
  // entry already in the root stays at 0. The kept code and the record of the odd text move across
  // too.
  root.absorb(3, std::move(sub));
  ASSERT_EQ(root.entries().size(), 2u);
  EXPECT_EQ(root.entries()[0].message.args().at("sub_device"), Arg(0));
  EXPECT_EQ(root.entries()[1].message.args().at("sub_device"), Arg(3));
  EXPECT_EQ(root.entries()[1].code, 0x8002);
  // One record for three calls: a text without raw bytes and an absent text leave none.
  EXPECT_EQ(root.non_printable(),
            (std::vector<NonPrintableText>{{0x0082, "DEVICE_LABEL", "CH1", "43 48 B0 31"}}));

  Problems gaps;
  // No gap adds no entry, so three calls give two. A range with equal ends, {5, 5}, becomes the
  // singular message with one number, and {5, 7} the plural one with first and last.
  gaps.push_gap(std::nullopt, 8);
  gaps.push_gap(std::pair<std::uint16_t, std::uint16_t>{5, 5}, 8);
  gaps.push_gap(std::pair<std::uint16_t, std::uint16_t>{5, 7}, 8);
  ASSERT_EQ(gaps.entries().size(), 2u);
  EXPECT_EQ(gaps.entries()[0].message,
            Message("problem-sub-device-gap",
                    Args{{"number", Arg(5)}, {"count", Arg(8)}, {"sub_device", Arg(0)}}));
  EXPECT_EQ(
      gaps.entries()[1].message,
      Message(
          "problem-sub-device-gaps",
          Args{{"first", Arg(5)}, {"last", Arg(7)}, {"count", Arg(8)}, {"sub_device", Arg(0)}}));
}

TEST(Optional, OneRuleForEveryParameter) {
  const rdm::Uid u = kUnit;
  const std::uint16_t pid = rdm::pid::kLampHours;
  struct Case {
    const char* what;
    Result<int, rdm::RdmError> result;
    bool stops;
    bool value;
    const char* noted;  // the id of the note, or nullptr
  };
  // Four outcomes are covered. An answer gives its value; a transport failure or a cancellation
  // stops the read; running out of time and refusals 0x0000, 0x0005 and 0x0006 give an empty value
  // without a note; other refusals and failures give an empty value with one.
  const Case cases[] = {
      {"answered", 7, false, true, nullptr},
      {"transport", rdm::RdmError::transport(rdm::TransportError("gone")), true, false, nullptr},
      {"cancelled", rdm::RdmError::cancelled(u, pid), true, false, nullptr},
      {"out of time", rdm::RdmError::out_of_time(u, pid), false, false, nullptr},
      {"unknown pid", rdm::RdmError::nack(u, pid, rdm::NackReason(0x0000)), false, false, nullptr},
      {"unsupported class", rdm::RdmError::nack(u, pid, rdm::NackReason(0x0005)), false, false,
       nullptr},
      {"out of range", rdm::RdmError::nack(u, pid, rdm::NackReason(0x0006)), false, false, nullptr},
      {"write protect", rdm::RdmError::nack(u, pid, rdm::NackReason(0x0004)), false, false,
       "problem-refused"},
      {"no response", rdm::RdmError::no_response(u, pid), false, false, "problem-failed"},
      {"mismatch", rdm::RdmError::mismatch(u, pid, "PID"), false, false, "problem-failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Problems p;
    auto r = optional(c.result, "LAMP_HOURS", p);
    // The outer result says whether reading may go on, the inner optional whether there was a
    // value. The inner one can be looked at only when the outer one holds.
    EXPECT_EQ(!r, c.stops);
    if (r) {
      EXPECT_EQ(r->has_value(), c.value);
    }
    if (c.noted) {
      ASSERT_EQ(p.entries().size(), 1u);
      EXPECT_EQ(p.entries()[0].message.id(), c.noted);
      EXPECT_EQ(p.entries()[0].message.args().at("what"), Arg("LAMP_HOURS"));
    } else {
      EXPECT_TRUE(p.entries().empty());
    }
  }
  Problems p;
  (void)optional(Result<int, rdm::RdmError>(rdm::RdmError::no_response(u, pid)), "LAMP_HOURS", p);
  // The note carries the error's own message text, not just the fact that the request failed.
  EXPECT_EQ(p.entries()[0].message.args().at("error"),
            Arg(rdm::RdmError::no_response(u, pid).message()));
}

TEST(Values, HexAndTextValue) {
  // Two upper-case digits a byte, separated by spaces: 0 gives 00 and 171 gives AB.
  EXPECT_EQ(hex(std::vector<std::uint8_t>{0, 171}), "00 AB");
  EXPECT_EQ(hex({}), "");
  const std::vector<std::uint8_t> spot{'S', 'p', 'o', 't', 0};
  const std::vector<std::uint8_t> junk{0x01, 0x02};
  // The closing zero byte is not part of the text. Control bytes give no text at all, and neither
  // do readable bytes under a type other than "string".
  EXPECT_EQ(text_value("string", std::span(spot)), "Spot");
  EXPECT_EQ(text_value("string", std::span(junk)), std::nullopt);
  EXPECT_EQ(text_value("u16", std::span(spot)), std::nullopt);
  EXPECT_EQ(text_value("string", std::nullopt), std::nullopt);

  FakeLine line;  // the stamp is the controller clock's wall time
  line.clock->set_unix_ms(1'600'000'000'123);
  // The final 123 would be lost if the stamp were cut to whole seconds.
  EXPECT_EQ(unix_ms(line.controller), 1'600'000'000'123u);
}

rdm::Bytes description(std::uint16_t code, std::vector<std::uint8_t> text) {
  // The code goes in front of the text, high byte first: 0x8001 becomes 80 01.
  rdm::Bytes b{static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code)};
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

TEST(Problems, ResolveAsksEachPrivateCodeOnce) {
  FakeLine line;
  // The second answer describes 0x8003 although 0x8002 will be asked for, so it has to be turned
  // down as a mismatch and not taken for the description.
  line.fake->script(
      Answer::ack(description(0x8001, {'L', 'a', 'm', 'p', 0xB0, ' ', 'h', 'o', 't'})),
      Answer::ack(description(0x8003, {'x'})));
  Problems p;
  p.push_nack("A", rdm::NackReason(0x8001));
  p.push_nack("B", rdm::NackReason(0x8002));
  p.push_nack("C", rdm::NackReason(0x8001));
  p.push_nack("D", rdm::NackReason(0x0004));
  NackDescriptions known;
  auto r = resolve(known, line.controller, kUnit, p, kEn);
  ASSERT_TRUE(r) << r.error().message();
  const auto sent = line.fake->sent_packets();
  // Four refusals cause two requests: 0x8001 is asked about once for both A and C, and 0x0004 kept
  // no code to ask about.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].parameter_data, (rdm::Bytes{0x80, 0x01}));
  EXPECT_EQ(sent[1].parameter_data, (rdm::Bytes{0x80, 0x02}));
  // The failed lookup is cached as well, as an empty entry.
  EXPECT_EQ(known, (NackDescriptions{{0x8001, "Lamp hot"}, {0x8002, std::nullopt}}));
  // 0x8001 explained twice; 0x8002 left unexplained with a note about the
  // mismatched answer; the write-protect refusal as it was.
  ASSERT_EQ(r->problems.size(), 5u);
  EXPECT_EQ(r->problems[0].args().at("explained"), Arg("yes"));
  EXPECT_EQ(r->problems[0].args().at("description"), Arg("Lamp hot"));
  EXPECT_EQ(r->problems[1].args().at("explained"), Arg("no"));
  EXPECT_EQ(r->problems[2].args().at("description"), Arg("Lamp hot"));
  EXPECT_FALSE(r->problems[3].args().contains("description"));
  EXPECT_EQ(r->problems[4].id(), "problem-failed");
  EXPECT_EQ(r->problems[4].args().at("what"), Arg("NACK_DESCRIPTION 0x8002"));
  EXPECT_EQ(r->non_printable,
            (std::vector<NonPrintableText>{
                {0x0057, "NACK_DESCRIPTION", "Lamp hot", "4C 61 6D 70 B0 20 68 6F 74"}}));
  // A second read with the same cache sends nothing.
  ASSERT_TRUE(resolve(known, line.controller, kUnit, p, kEn));
  // Still two in total: the empty entry for 0x8002 counts as known, so a lookup that failed is not
  // repeated.
  EXPECT_EQ(line.fake->sent_packets().size(), 2u);

  // A transport failure ends it.
  FakeLine broken;
  broken.fake->script(Answer::error("unplugged"));
  // The cache has to start empty here. With the filled one no request would go out and the broken
  // line would go unnoticed.
  NackDescriptions none;
  auto failed = resolve(none, broken.controller, kUnit, p, kEn);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind(), rdm::RdmError::Kind::Transport);
}

}  // namespace problems_test
}  // namespace veltrix::findings::snapshot
