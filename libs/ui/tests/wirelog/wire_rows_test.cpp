// The wire-log rows' wording: times in the locale's digits, what was sent
// (commands, unreadable requests, held frames), to whom, what came back in
// its fixed order, the answer's colour and the facts line.

#include <gtest/gtest.h>

#include <numeric>

#include <QtCore/QLocale>

#include "veltrix/ui/wirelog/wire_rows.hpp"
#include "veltrix/ui/wirelog/wire_rows_model.hpp"

namespace veltrix::ui {
namespace wire_rows_test {

using state::wire::WireDiscovery;
using state::wire::WireDmxLevel;
using state::wire::WireReply;
using state::wire::WireRequest;
using state::wire::WireRow;
using rdm::wire::Kind;
using rdm::wire::Outcome;

// Every identifier the tests expect comes from these two values. They print as four hex digits, a
// colon and eight more, so kUnit reads 7FF1:00000001 and kBench, the sender, reads 7FF0:00000002.
constexpr rdm::Uid kUnit{0x7FF1, 0x00000001};
constexpr rdm::Uid kBench{0x7FF0, 0x00000002};

// A decoded request with a good checksum, which each test then bends in one or two fields. Its
// transaction number 8 is the one ack() repeats, so an unaltered pair gives no mismatch wording.
WireRequest get(std::string pid_name = "DEVICE_INFO") {
  WireRequest request;
  request.command_class = "GET";
  request.destination = kUnit;
  request.source = kBench;
  request.pid = 0x0060;
  request.pid_name = std::move(pid_name);
  request.transaction_number = 8;
  request.checksum_ok = true;
  return request;
}

// A matching reply to get(). Nothing here works out transaction_matches: a test that wants a stale
// reply must change both the number and the flag, since the wording prints the first and depends
// on the second.
WireReply ack(std::uint64_t bytes = 0) {
  WireReply reply;
  reply.response = "ACK";
  reply.param_len = bytes;
  reply.transaction_number = 8;
  reply.transaction_matches = true;
  return reply;
}

// A request without a reply, in raw and decoded form. The 26 raw bytes matter once request_packet
// is reset, because the wording then falls back to their count. With the default outcome and no
// reply set, the answer reads as an unreadable reply of 0 bytes.
WireRow request_row(Outcome outcome = Outcome::OnTime) {
  WireRow row;
  row.number = 42;
  row.kind = Kind::Request;
  row.outcome = outcome;
  row.request_packet = get();
  row.request = rdm::wire::Bytes(26, 0xCC);
  return row;
}

// Channels count from 1 and each level is ten times its channel, so channel 3 holds 30. Keep count
// at 25 or below: channel 26 would need 260, which the 8-bit cast wraps to 4.
std::vector<WireDmxLevel> levels(int count) {
  std::vector<WireDmxLevel> out;
  for (int channel = 1; channel <= count; ++channel)
    out.push_back({static_cast<std::uint16_t>(channel), static_cast<std::uint8_t>(channel * 10)});
  return out;
}

// QLocale's default is shared by the whole process, so it is pinned before each test and put back
// afterwards, even when a test has switched it or an expectation has failed.
class WireRows : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  void TearDown() override { QLocale::setDefault(before_); }

 private:
  // Filled when the fixture is constructed, which happens before SetUp runs, so it holds the
  // default from before the switch to US English.
  QLocale before_;  // the default the test found
};

// Inputs are microseconds: 12345678 is 12.345678 s and rounds to three decimals as 12.346, while
// 2345 is 2.345 ms and rounds to 2.3. The value 4000000000 is beyond a signed 32-bit integer and
// also brings in the thousands separator.
TEST_F(WireRows, TimesHaveFixedDecimalsInTheLocalesDigits) {
  EXPECT_EQ(wire_seconds(12345678), QStringLiteral("12.346 s"));
  EXPECT_EQ(wire_seconds(0), QStringLiteral("0.000 s"));
  EXPECT_EQ(wire_seconds(4000000000), QStringLiteral("4,000.000 s"));
  EXPECT_EQ(wire_millis(14000), QStringLiteral("14.0 ms"));
  EXPECT_EQ(wire_millis(2345), QStringLiteral("2.3 ms"));
  EXPECT_EQ(wire_millis(0), QStringLiteral("0.0 ms"));
  // Switching in mid-test shows that the locale is looked up at each call. The separator changes,
  // the unit and the number of decimals do not.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(wire_seconds(12345678), QStringLiteral("12,346 s"));
  EXPECT_EQ(wire_millis(14000), QStringLiteral("14,0 ms"));
}

TEST_F(WireRows, SentNamesTheCommandOrWhatTheInterfaceDid) {
  // Without a name the PID itself is printed, as 0x and four hex digits.
  WireRow unnamed = request_row();
  unnamed.request_packet->command_class = "SET";
  unnamed.request_packet->pid = 0x8123;
  unnamed.request_packet->pid_name.reset();
  WireRow bad = request_row();
  bad.request_packet->checksum_ok = false;
  WireRow unreadable = request_row();
  unreadable.request_packet.reset();
  unreadable.kind = Kind::Patient;
  // The row carries 8 levels but counts 20 active channels, so the text ends with the difference,
  // 12 more. Row "five" leaves dmx_active alone and gets no such ending.
  WireRow twenty;
  twenty.kind = Kind::DmxHold;
  twenty.dmx = levels(8);
  twenty.dmx_active = 20;
  WireRow five;
  five.kind = Kind::DmxHold;
  five.dmx = levels(5);
  // Here dmx is absent, while nothing_held has it present but empty. Both must read as every
  // channel at zero, and the slot count appears just where slots is set.
  WireRow dark;
  dark.kind = Kind::DmxHold;
  dark.slots = 24;
  // A copy of "five" with 9 active channels: 9 less the 5 listed leaves 4 more.
  WireRow short_frame = five;
  short_frame.slots = 24;
  short_frame.dmx_active = 9;
  WireRow nothing_held;
  nothing_held.kind = Kind::DmxHold;
  nothing_held.dmx.emplace();
  WireRow stop;
  stop.kind = Kind::DmxStop;
  WireRow listed;
  listed.kind = Kind::Listed;
  WireRow rebuilt = listed;
  rebuilt.listed.emplace().fresh = true;
  WireRow branch;
  branch.kind = Kind::Discovery;

  const std::pair<WireRow, const char*> cases[] = {
      {request_row(), "GET DEVICE_INFO"},
      {unnamed, "SET 0x8123"},
      {bad, "GET DEVICE_INFO, bad checksum"},
      {unreadable, "Unreadable request (26 bytes)"},
      {twenty, "DMX: 1=10 2=20 3=30 4=40 5=50 6=60 7=70 8=80 and 12 more"},
      {five, "DMX: 1=10 2=20 3=30 4=40 5=50"},
      {dark, "DMX, 24 slots: every channel at zero"},
      {short_frame, "DMX, 24 slots: 1=10 2=20 3=30 4=40 5=50 and 4 more"},
      {nothing_held, "DMX: every channel at zero"},
      {stop, "DMX released"},
      {listed, "Device list"},
      {rebuilt, "Device list, rebuilt"},
      {branch, "DISC_UNIQUE_BRANCH"},
  };
  // The expected text doubles as the failure message, which tells the table's entries apart.
  for (const auto& [row, text] : cases) EXPECT_EQ(wire_sent(row), QString::fromUtf8(text)) << text;
}

TEST_F(WireRows, TargetShowsTheSubDeviceOrTheBranch) {
  const auto to = [](std::uint16_t sub_device) {
    WireRow row = request_row();
    row.request_packet->sub_device = sub_device;
    return wire_target(row);
  };
  // Sub-device 0 adds nothing to the identifier, and 0xFFFF is worded as all sub-devices instead
  // of being printed as a number.
  EXPECT_EQ(to(0), QStringLiteral("7FF1:00000001"));
  EXPECT_EQ(to(3), QString::fromUtf8("7FF1:00000001 · 3"));
  EXPECT_EQ(to(0xFFFF), QString::fromUtf8("7FF1:00000001 · all sub-devices"));

  WireRow branch;
  branch.kind = Kind::Discovery;
  branch.discovery = WireDiscovery{kUnit, rdm::Uid{0x7FFF, 0xFFFFFFFF}, std::nullopt, false};
  EXPECT_EQ(wire_target(branch), QString::fromUtf8("7FF1:00000001–7FFF:FFFFFFFF"));
  // A range needs both ends. With the upper one missing the target is empty, not half a range.
  branch.discovery->upper.reset();
  EXPECT_EQ(wire_target(branch), QString());
}

TEST_F(WireRows, AnswerFollowsTheOutcomeThenTheKind) {
  const auto row = [](Kind kind, Outcome outcome) {
    WireRow out;
    out.kind = kind;
    out.outcome = outcome;
    return out;
  };
  // Three requests without a reply read differently: a broadcast expects none, a request sent with
  // a bad checksum is rightly ignored, and a plain one is "No reply".
  WireRow broadcast = request_row(Outcome::None);
  broadcast.broadcast = true;
  WireRow ignored = request_row(Outcome::None);
  ignored.request_packet->checksum_ok = false;
  WireRow failed = row(Kind::DmxHold, Outcome::Error);
  failed.error = "widget gone";
  WireRow found = row(Kind::Discovery, Outcome::OnTime);
  found.discovery = WireDiscovery{std::nullopt, std::nullopt, kUnit, false};
  WireRow listed = row(Kind::Listed, Outcome::OnTime);
  listed.listed = state::wire::WireListed{false, {kUnit, kBench}};

  WireRow late_ack = request_row(Outcome::Late);
  late_ack.reply_packet = ack(4);
  late_ack.reply_packet->message_count = 2;
  // The reason after NACK falls back in steps over this row and the next two: the name, then the
  // code as hex, then nothing, which leaves a trailing space. No byte count follows a NACK, though
  // param_len is set.
  WireRow named_nack = request_row();
  named_nack.reply_packet = ack();
  named_nack.reply_packet->response = "NACK";
  named_nack.reply_packet->nack_reason = "NR_UNKNOWN_PID";
  WireRow coded_nack = named_nack;
  coded_nack.reply_packet->nack_reason.reset();
  coded_nack.reply_packet->nack_reason_code = 0x0009;
  WireRow bare_nack = coded_nack;
  bare_nack.reply_packet->nack_reason_code.reset();
  WireRow stale_timer = request_row();
  stale_timer.reply_packet = ack();
  stale_timer.reply_packet->response = "ACK_TIMER";
  stale_timer.reply_packet->transaction_number = 7;
  stale_timer.reply_packet->transaction_matches = false;
  // With no response name the raw type byte stands in for it, again without a byte count.
  WireRow unknown_type = request_row();
  unknown_type.reply_packet = ack();
  unknown_type.reply_packet->response.reset();
  unknown_type.reply_packet->response_type_byte = 0x0A;
  // Reply bytes that have no decoded packet are reported by their length, after the "Late" prefix.
  WireRow garbled = request_row(Outcome::Late);
  garbled.reply = rdm::wire::Bytes(10, 0);
  // Sets all the optional parts at once to pin their order: lateness, response, size, checksum,
  // transaction, foreign PID, queued messages. The PID prints as hex here because it has no name;
  // other_named shows the name taking its place.
  WireRow everything = request_row(Outcome::Late);
  everything.reply_packet = ack(1);
  everything.reply_packet->response = "ACK_OVERFLOW";
  everything.reply_packet->checksum_ok = false;
  everything.reply_packet->transaction_number = 3;
  everything.reply_packet->transaction_matches = false;
  everything.reply_packet->other_pid = 0x00F0;
  everything.reply_packet->message_count = 1;
  WireRow other_named = request_row();
  other_named.reply_packet = ack();
  other_named.reply_packet->other_pid = 0x00F0;
  other_named.reply_packet->other_pid_name = "DMX_START_ADDRESS";
  // The mismatch wording quotes the request's transaction number, which is gone with the decoded
  // request. The text then says "sent 0" and must not read the empty optional.
  WireRow stale_undecoded = request_row();
  stale_undecoded.request_packet.reset();
  stale_undecoded.reply_packet = ack();
  stale_undecoded.reply_packet->transaction_number = 5;
  stale_undecoded.reply_packet->transaction_matches = false;

  // Silence depends on the kind: discovery says so, a held frame says nothing. A released frame
  // stays blank even when late, so "Late" is not prefixed to an empty answer.
  const std::pair<WireRow, const char*> cases[] = {
      {row(Kind::Discovery, Outcome::None), "Silence"},
      {broadcast, "Broadcast"},
      {ignored, "Ignored, as it should be"},
      {row(Kind::DmxHold, Outcome::None), ""},
      {request_row(Outcome::None), "No reply"},
      {failed, "Interface error: widget gone"},
      {row(Kind::Request, Outcome::Error), "Interface error: "},
      {row(Kind::DmxStop, Outcome::Late), ""},
      {found, "7FF1:00000001"},
      {row(Kind::Discovery, Outcome::OnTime), "Several answered"},
      {row(Kind::Listed, Outcome::OnTime), "Empty"},
      {listed, "7FF1:00000001 7FF0:00000002"},
      {late_ack, "Late · ACK · 4 bytes · 2 queued"},
      {named_nack, "NACK NR_UNKNOWN_PID"},
      {coded_nack, "NACK 0x0009"},
      {bare_nack, "NACK "},
      {stale_timer, "ACK_TIMER · Transaction number 7, sent 8"},
      {unknown_type, "0x0A"},
      {request_row(), "Unreadable reply (0 bytes)"},
      {garbled, "Late · Unreadable reply (10 bytes)"},
      // One byte reads singular.
      {everything, "Late · ACK_OVERFLOW · 1 byte · Bad checksum · Transaction number 3, sent 8 · For 0x00F0 · 1 queued"},
      {other_named, "ACK · 0 bytes · For DMX_START_ADDRESS"},
  };
  for (const auto& [entry, text] : cases) EXPECT_EQ(wire_answer(entry), QString::fromUtf8(text)) << text;
  EXPECT_EQ(wire_answer(stale_undecoded), QString::fromUtf8("ACK · 0 bytes · Transaction number 5, sent 0"));
}

// The notable flag decides whether there is a colour at all, and the outcome then picks it: late
// gives Caution, no reply gives Fault.
TEST_F(WireRows, OnlyNotableAnswersTakeAColour) {
  WireRow row = request_row(Outcome::Late);
  EXPECT_EQ(wire_answer_colour(row), std::nullopt) << "late but not notable";
  row.notable = true;
  EXPECT_EQ(wire_answer_colour(row), SeverityColour::Caution);
  row.outcome = Outcome::None;
  EXPECT_EQ(wire_answer_colour(row), SeverityColour::Fault);
}

TEST_F(WireRows, FactsNameTheRequestAndThePatience) {
  WireRow row = request_row();
  row.request_packet->transaction_number = 17;
  row.patience_ms = 250;
  EXPECT_EQ(wire_facts(row), QString::fromUtf8("Exchange 42 · From 7FF0:00000002 · PID 0x0060 · Transaction 17 · "
                                               "0 bytes of parameter data · Waited up to 250 ms"));
  // A foreign sender is marked after its identifier, the PID's hex letters are upper-cased, and
  // the patience part disappears with its value.
  row.request_packet->foreign_source = true;
  row.request_packet->pid = 0x8abc;
  row.request_packet->param_len = 3;
  row.patience_ms.reset();
  EXPECT_EQ(wire_facts(row), QString::fromUtf8("Exchange 42 · From 7FF0:00000002 (not this bench) · PID 0x8ABC · "
                                               "Transaction 17 · 3 bytes of parameter data"));
  // Without a decoded request just the exchange number is left.
  WireRow bare;
  bare.number = 7;
  EXPECT_EQ(wire_facts(bare), QStringLiteral("Exchange 7"));
}

// The columns at their ideal with room to spare, shrunk alike toward their
// least in less room, and at their least (the table scrolls) in less still;
// every width times the text scale.
TEST(WireColumns, IdealLeastAndBetweenAtTheScale) {
  using Widths = std::array<int, 6>;
  struct Row {
    double scale;
    int room;
    Widths expected;
  };
  // The ideal widths add up to 876 and the least to 646. A room of 761 is halfway, so each
  // shrinking column loses half its slack: 230 to 205, 210 to 150, 260 to 230. The first three
  // columns have no slack. At scale 2 the widths and both limits double.
  const Row rows[] = {
      {1.0, 2000, {40, 72, 64, 230, 210, 260}},  {1.0, 876, {40, 72, 64, 230, 210, 260}},
      {1.0, 646, {40, 72, 64, 180, 90, 200}},    {1.0, 761, {40, 72, 64, 205, 150, 230}},
      {2.0, 1752, {80, 144, 128, 460, 420, 520}}, {2.0, 1292, {80, 144, 128, 360, 180, 400}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.scale << " in " << row.room);
    EXPECT_EQ(wire_column_widths(row.scale, row.room), row.expected);
  }
}

// At the largest text size on a small screen, with the page's texts (the
// least every cell shows whole in) and the heads: short of every column
// whole the columns fill the table and are cut no lower than their least;
// shorter still, "To" gives way first, then "Sent", then "Came back", each
// down to its head, the number and the times whole; the table scrolls only
// short of every head.
TEST(WireColumns, OnASmallScreenToThenSentThenCameBackGiveWayBeforeTheTableScrolls) {
  using Widths = std::array<int, 6>;
  // These add up to 1200. The first three are narrower than the scaled 80, 144 and 128, and the
  // results below keep the text widths for them.
  const Widths texts = {70, 110, 100, 330, 170, 420};
  const Widths heads = {20, 60, 60, 60, 40, 120};
  for (const int room : {1234, 1180}) {
    SCOPED_TRACE(room);
    const Widths widths = wire_column_widths(2.0, room, texts, heads);
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), room) << "the table fills its width, no more";
    // Each floor is the smaller of the text width and the doubled least: "Sent" takes 330 over
    // 360, "Came back" 400 over 420. The floors add up to 1180, so in that room the sum check and
    // these bounds together fix every width exactly.
    const Widths least = {70, 110, 100, 330, 170, 400};
    for (std::size_t column = 0; column < widths.size(); ++column) EXPECT_GE(widths[column], least[column]) << column;
  }
  struct Row {
    int room;
    Widths expected;
  };
  // Counted from the floors' 1180: a room of 1000 is 180 short, so "To" gives 130 and "Sent" 50.
  // At 700 the shortfall is 480, met by 130, 270 and 80. At 400 the widths stop at 500, which is
  // 100 more than the room.
  const Row rows[] = {
      {1000, {70, 110, 100, 280, 40, 400}},  // "To" to its head, "Sent" cut
      {700, {70, 110, 100, 60, 40, 320}},    // "Sent" to its head, "Came back" cut
      {400, {70, 110, 100, 60, 40, 120}},    // every head: the table scrolls
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.room);
    EXPECT_EQ(wire_column_widths(2.0, row.room, texts, heads), row.expected);
  }
}

}  // namespace wire_rows_test
}  // namespace veltrix::ui
