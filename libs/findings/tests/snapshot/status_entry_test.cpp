/*
 * Turns raw status messages into entries and then lets a device supply the words for the ids the
 * standard table does not know. from_message chooses severity, type word, name and message
 * arguments from the numbers alone, with no traffic. StatusDescriptions::apply runs afterwards on
 * those entries, asks the device over a scripted line and rewrites the ones it can describe. Its
 * cache outlives a call, so the tests count sent packets to see what was asked.
 */
#include "veltrix/findings/snapshot/status_entry.hpp"

#include <gtest/gtest.h>

#include "fake_line.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::findings::snapshot {
namespace status_entry_test {

using assess::Severity;
using rdm::pid::status::StatusMessage;
using test::FakeLine;
using test::kUnit;
using testing::Answer;
using text::Arg;
using text::Args;
const text::Locale kEn;

// Each row goes through from_message alone, and the severity it expects follows from the type
// byte, not from the status id.
TEST(StatusEntry, FromMessage) {
  // The message's numbers are, in order, sub-device, type, status id and the two data values.
  struct Case {
    StatusMessage message;
    Severity severity;
    const char* type;
    bool cleared;
    std::optional<std::string> name;
    const char* id;
    Args args;
    StatusTextSource source;
  };
  // Type 0x14 is 0x04 with bit 0x10 set: the same error, now cleared, and so Ok. An unlisted type
  // such as 0x05 gives "unknown" and Ok, yet the id is still named. Some ids add an argument made
  // from the first value: 240 becomes pid "0x00F0", 204 becomes code "0xCC", and 0x1234, too large
  // for two digits, becomes "0x1234". A slot without a name falls back to its number.
  const Case cases[] = {
      {{0, 0x04, 0x0021, 3, 71},
       Severity::Error,
       "error",
       false,
       "STS_OVERTEMP",
       "status-overtemp",
       {{"d1", Arg(3)}, {"d2", Arg(71)}},
       StatusTextSource::Standard},
      {{0, 0x14, 0x0021, 3, 71},
       Severity::Ok,
       "error cleared",
       true,
       "STS_OVERTEMP",
       "status-overtemp",
       {{"d1", Arg(3)}, {"d2", Arg(71)}},
       StatusTextSource::Standard},
      {{0, 0x03, 0x0033, 0, 0},
       Severity::Warning,
       "warning",
       false,
       "STS_OVERCURRENT",
       "status-overcurrent",
       {{"d1", Arg(0)}, {"d2", Arg(0)}},
       StatusTextSource::Standard},
      {{0, 0x05, 0x0011, 0, 0},
       Severity::Ok,
       "unknown",
       false,
       "STS_LAMP_DOUSED",
       "status-lamp-doused",
       {{"d1", Arg(0)}, {"d2", Arg(0)}},
       StatusTextSource::Standard},
      {{0, 0x02, 0x0001, 0x0101, 0},
       Severity::Ok,
       "advisory",
       false,
       "STS_CAL_FAIL",
       "status-cal-fail",
       {{"d1", Arg(0x0101)}, {"d2", Arg(0)}, {"slot", Arg("Pan")}},
       StatusTextSource::Standard},
      {{0, 0x02, 0x0050, 0x7777, 0},
       Severity::Ok,
       "advisory",
       false,
       "STS_READY",
       "status-ready",
       {{"d1", Arg(0x7777)}, {"d2", Arg(0)}, {"slot", Arg("Slot 0x7777")}},
       StatusTextSource::Standard},
      {{0, 0x02, 0x0070, 240, 9},
       Severity::Ok,
       "advisory",
       false,
       "STS_PROXY_BROADCAST_DROPPED",
       "status-proxy-broadcast-dropped",
       {{"d1", Arg(240)}, {"d2", Arg(9)}, {"pid", Arg("0x00F0")}},
       StatusTextSource::Standard},
      {{0, 0x02, 0x0071, 204, 0},
       Severity::Ok,
       "advisory",
       false,
       "STS_ASC_RX_OK",
       "status-asc-rx-ok",
       {{"d1", Arg(204)}, {"d2", Arg(0)}, {"code", Arg("0xCC")}},
       StatusTextSource::Standard},
      {{0, 0x02, 0x0071, 0x1234, 0},
       Severity::Ok,
       "advisory",
       false,
       "STS_ASC_RX_OK",
       "status-asc-rx-ok",
       {{"d1", Arg(0x1234)}, {"d2", Arg(0)}, {"code", Arg("0x1234")}},
       StatusTextSource::Standard},
      {{2, 0x04, 0x8001, -1, 5},
       Severity::Error,
       "error",
       false,
       std::nullopt,
       "status-unknown",
       {{"d1", Arg(-1)}, {"d2", Arg(5)}, {"id", Arg("0x8001")}},
       StatusTextSource::Unknown},
      {{0, 0x00, 0x0006, 0, 0},
       Severity::Ok,
       "none",
       false,
       std::nullopt,
       "status-unknown",
       {{"d1", Arg(0)}, {"d2", Arg(0)}, {"id", Arg("0x0006")}},
       StatusTextSource::Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const StatusEntry e = StatusEntry::from_message(c.message, kEn);
    EXPECT_EQ(e.severity, c.severity);
    EXPECT_EQ(e.status_type, c.type);
    EXPECT_EQ(e.cleared, c.cleared);
    EXPECT_EQ(e.sub_device, c.message.sub_device);
    EXPECT_EQ(e.name, c.name);
    // Must stop the test here, since the next lines dereference the message.
    ASSERT_TRUE(e.message);
    EXPECT_EQ(e.message->id(), c.id);
    EXPECT_EQ(e.message->args(), c.args);
    // For a fresh entry the text is the message's own rendering, so the two agree until a device's
    // description replaces them.
    EXPECT_EQ(e.text, e.message->render(kEn));
    EXPECT_EQ(e.text_source, c.source);
    EXPECT_EQ(e.data1, c.message.data_value_1);
  }
  EXPECT_EQ(StatusEntry::from_message({0, 0x04, 0x0021, 3, 71}, kEn).text,
            "Sensor 3 over temperature at 71 °C");
}

// The flag says whether time ran out and selects the reason; the sentence about the rollup is
// checked for the out-of-time case.
TEST(StatusEntry, UnreadSentences) {
  EXPECT_EQ(StatusUnread::make(false, kEn).reason.id(), "status-unread");
  EXPECT_EQ(StatusUnread::make(true, kEn).reason.id(), "status-unread-out-of-time");
  EXPECT_EQ(StatusUnread::make(true, kEn).rollup.id(), "rollup-without-status");
}

// Copies the characters without a terminating zero, as the reply carries a length of its own.
rdm::Bytes text_bytes(std::string s) {
  return rdm::Bytes(s.begin(), s.end());
}

TEST(StatusDescriptions, AskOncePerIdAndFillMarkers) {
  FakeLine line;
  // Answers are used in order of asking: the text goes to 0x8001, the refusal to 0x8002.
  line.fake->script(Answer::ack(text_bytes("Fan %d at %d%% speed %d")), Answer::nack(0x0000));
  std::vector<StatusEntry> entries = {
      StatusEntry::from_message({0, 0x02, 0x8001, 1, 60}, kEn),
      StatusEntry::from_message({0, 0x02, 0x0021, 1, 60}, kEn),
      StatusEntry::from_message({0, 0x02, 0x8001, 2, 70}, kEn),
      StatusEntry::from_message({0, 0x02, 0x8002, 0, 0}, kEn),
  };
  // Copied before apply, so the refused entry can be compared as a whole.
  const StatusEntry undescribed = entries[3];
  StatusDescriptions cache;
  Problems p;
  ASSERT_TRUE(cache.apply(line.controller, kUnit, entries, p));
  // Four entries cause two requests: 0x8001 appears twice but is asked once, and 0x0021 has a
  // standard text already.
  EXPECT_EQ(line.fake->sent_packets().size(), 2u);
  // The status id is sent with its high byte first.
  EXPECT_EQ(line.fake->sent_packets()[0].parameter_data, (rdm::Bytes{0x80, 0x01}));
  // The first two markers take the two data values, 1 and 60. The third has no value left and
  // stays as it is, and so does the doubled percent sign.
  EXPECT_EQ(entries[0].text, "Fan 1 at 60%% speed %d");
  EXPECT_EQ(entries[0].text_source, StatusTextSource::Fixture);
  // The message is dropped because its rendering would no longer match the device's words.
  EXPECT_FALSE(entries[0].message);
  EXPECT_EQ(entries[2].text, "Fan 2 at 70%% speed %d");
  EXPECT_EQ(entries[1].text_source, StatusTextSource::Standard);
  EXPECT_EQ(entries[3], undescribed);
  EXPECT_TRUE(p.entries().empty());
  // Nothing is asked again through the same cache.
  ASSERT_TRUE(cache.apply(line.controller, kUnit, entries, p));
  // The refused id counts too: its entry still lacks a description, but the refusal is remembered
  // and not asked again.
  EXPECT_EQ(line.fake->sent_packets().size(), 2u);

  FakeLine broken;
  broken.fake->script(Answer::error("unplugged"));
  StatusDescriptions fresh;
  // A failure of the line, unlike a refusal by the device, ends the call with false and leaves
  // nothing in the cache, so the id can be asked later.
  EXPECT_FALSE(fresh.apply(broken.controller, kUnit, entries, p));
  EXPECT_TRUE(fresh.known().empty());
}

}  // namespace status_entry_test
}  // namespace veltrix::findings::snapshot
