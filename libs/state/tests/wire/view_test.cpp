/*
 * Turns recorded exchanges on an RDM line into display rows and pages through them. Small helpers
 * build encoded packets and wrap them in an Exchange; row decodes one into a WireRow and marks
 * whether it is notable. A Tape keeps a bounded run of exchanges, and view_tape cuts a page of
 * rows out of it together with a tally. Row numbers count from 1 over the tape's whole life, so
 * they stay the same when old exchanges are dropped from the front.
 */
#include "veltrix/state/wire/view.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "veltrix/json/json.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/wire/recording.hpp"
#include "veltrix/testing/fake_transport.hpp"

namespace veltrix::state::wire {
namespace view_test {

using rdm::CommandClass;
using rdm::Uid;
using rdm::wire::Bytes;
using rdm::wire::Kind;
using rdm::wire::Outcome;

// The controller's own UID. It is the source of the requests built here and is also passed to row,
// so they do not count as coming from a foreign source.
constexpr Uid kBench{0x7FF0, 1};
constexpr Uid kUnit{0x1234, 0x56};
const WireHeader kHeader{1'700'000'000'000, kBench, false, std::nullopt};

// Encodes a complete packet, checksum included. The type byte has two meanings: the port id in a
// request, the response type in a reply.
Bytes packet(CommandClass cc, Uid to, Uid from, std::uint8_t tn, std::uint8_t type,
             std::uint16_t sub, std::uint16_t pid, std::vector<std::uint8_t> data = {}) {
  rdm::RdmPacket p;
  p.destination = to;
  p.source = from;
  p.transaction_number = tn;
  p.port_id_or_response_type = type;
  p.sub_device = sub;
  p.command_class = cc;
  p.pid = pid;
  p.parameter_data = std::move(data);
  return p.encode().value();
}

// The default transaction number equals the one in answer, so a pair matches unless a case passes
// another.
Bytes get(Uid to, std::uint16_t pid, std::uint16_t sub = 0, std::uint8_t tn = 7) {
  return packet(CommandClass::GetCommand, to, kBench, tn, 1, sub, pid);
}

// The cases use type 0 for ACK and 2 for NACK; a NACK carries its two-byte reason in data.
Bytes answer(std::uint8_t type, std::uint16_t pid, std::vector<std::uint8_t> data = {},
             std::uint8_t tn = 7) {
  return packet(CommandClass::GetCommandResponse, kBench, kUnit, tn, type, 0, pid, std::move(data));
}

// The times keep their defaults, which the JSON test below sees as zeros.
Exchange exchange(Kind kind, Bytes request, std::optional<Bytes> reply, Outcome outcome) {
  Exchange e;
  e.kind = kind;
  e.request = std::move(request);
  e.reply = std::move(reply);
  e.outcome = outcome;
  return e;
}

TEST(WireRow, DecodesAndFlagsExchanges) {
  Bytes broken = get(kUnit, 0x0060);
  // The packet ends with its checksum, so flipping the last byte breaks the checksum and leaves
  // the fields readable.
  broken.back() ^= 0xFF;
  // The lower and upper bounds of a discovery branch, six bytes each: 0000:00000000 up to
  // FFFF:FFFFFFFE, the whole range below the broadcast address.
  std::vector<std::uint8_t> branch = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE};
  Bytes twenty(20, 9);
  Exchange hold = exchange(Kind::DmxHold, twenty, std::nullopt, Outcome::OnTime);

  struct Case {
    const char* name;
    Exchange e;
    // The two flags are independent: notable is what the row says, expects is what expects_answer
    // says of the exchange.
    bool notable;
    bool expects;
    std::function<void(const WireRow&)> check;
  };
  // Silence is notable only where an answer was due. A broadcast GET and a request with a broken
  // checksum expect none and stay unmarked, while a silent unit is marked. A reply can be notable
  // as well, when it is late, garbled or does not fit its request.
  const Case cases[] = {
      {"broadcast GET unanswered", exchange(Kind::Request, get(Uid::broadcast(), 0x0060), std::nullopt, Outcome::None),
       false, false, [](const WireRow& r) { EXPECT_TRUE(r.broadcast); }},
      {"broken request checksum", exchange(Kind::Request, broken, std::nullopt, Outcome::None), false, false,
       [](const WireRow& r) { EXPECT_FALSE(r.request_packet->checksum_ok); }},
      {"unit silent", exchange(Kind::Request, get(kUnit, 0x0060), std::nullopt, Outcome::None), true, true,
       [](const WireRow& r) {
         EXPECT_EQ(r.request_packet->pid_name, "DEVICE_INFO");
         EXPECT_FALSE(r.request_packet->foreign_source);
         EXPECT_EQ(r.request_packet->command_class, "GET");
       }},
      {"plain ACK", exchange(Kind::Request, get(kUnit, 0x0060), answer(0, 0x0060, {1, 2}), Outcome::OnTime), false, true,
       [](const WireRow& r) {
         EXPECT_EQ(r.reply_packet->response, "ACK");
         EXPECT_EQ(r.reply_packet->param_len, 2u);
         EXPECT_FALSE(r.reply_packet->other_pid);
         EXPECT_FALSE(r.reply_packet->other_pid_name);
       }},
      {"wildcard sub-device ACK", exchange(Kind::Request, get(kUnit, 0x0060, 0xFFFF), answer(0, 0x0060), Outcome::OnTime),
       true, true, nullptr},
      {"wildcard sub-device NACK", exchange(Kind::Request, get(kUnit, 0x0060, 0xFFFF), answer(2, 0x0060, {0, 9}), Outcome::OnTime),
       false, true, [](const WireRow& r) { EXPECT_EQ(r.reply_packet->nack_reason, "NR_SUB_DEVICE_OUT_OF_RANGE"); }},
      {"reply for another PID", exchange(Kind::Request, get(kUnit, 0x0060), answer(0, 0x0082), Outcome::OnTime), true, true,
       [](const WireRow& r) {
         // Filled in because the reply's PID differs from the one requested; the plain ACK above
         // leaves both fields unset.
         EXPECT_EQ(r.reply_packet->other_pid, 0x0082);
         EXPECT_EQ(r.reply_packet->other_pid_name, "DEVICE_LABEL");
       }},
      {"NACK 0x0020", exchange(Kind::Request, get(kUnit, 0x0060), answer(2, 0x0060, {0, 0x20}), Outcome::OnTime), false, true,
       [](const WireRow& r) {
         // The two data bytes are the reason code, high byte first: 0x00 0x20 is 32.
         EXPECT_EQ(r.reply_packet->nack_reason, "NR_ALL_CALL_SET_FAIL");
         EXPECT_EQ(r.reply_packet->nack_reason_code, 32);
       }},
      {"manufacturer NACK", exchange(Kind::Request, get(kUnit, 0x0060), answer(2, 0x0060, {0x80, 0x01}), Outcome::OnTime), false, true,
       [](const WireRow& r) {
         // 0x80 0x01 is 32769, a manufacturer's own code. It has no standard name, so the number
         // is all the row can give.
         EXPECT_FALSE(r.reply_packet->nack_reason);
         EXPECT_EQ(r.reply_packet->nack_reason_code, 32769);
       }},
      {"other transaction", exchange(Kind::Request, get(kUnit, 0x0060), answer(0, 0x0060, {}, 8), Outcome::OnTime), true, true,
       [](const WireRow& r) { EXPECT_FALSE(r.reply_packet->transaction_matches); }},
      {"garbled reply", exchange(Kind::Request, get(kUnit, 0x0060), Bytes{0xCC, 0x01}, Outcome::OnTime), true, true,
       [](const WireRow& r) { EXPECT_FALSE(r.reply_packet); }},
      {"late", exchange(Kind::Patient, get(kUnit, 0x0060), answer(0, 0x0060), Outcome::Late), true, true, nullptr},
      {"interface error", exchange(Kind::Request, get(kUnit, 0x0060), std::nullopt, Outcome::Error), true, true, nullptr},
      {"twenty channels held", hold, false, true,
       [](const WireRow& r) {
         // The list stops at twelve entries while dmx_active counts all twenty channels. Channel
         // numbers start at 1, not 0.
         ASSERT_EQ(r.dmx->size(), 12u);
         EXPECT_EQ(r.dmx->front(), (WireDmxLevel{1, 9}));
         EXPECT_EQ(r.dmx->back(), (WireDmxLevel{12, 9}));
         EXPECT_EQ(r.dmx_active, 20);
       }},
      {"all zeros held", exchange(Kind::DmxHold, {}, std::nullopt, Outcome::OnTime), false, true,
       [](const WireRow& r) {
         // The list is present but empty, which differs from a row that has no DMX part at all.
         EXPECT_TRUE(r.dmx->empty());
         EXPECT_EQ(r.dmx_active, 0);
       }},
      {"stop lost", exchange(Kind::DmxStop, {}, std::nullopt, Outcome::None), true, true, nullptr},
      {"branch collision", exchange(Kind::Discovery, packet(CommandClass::DiscoveryCommand, Uid::broadcast(), kBench, 1, 1, 0, 1, branch), Bytes{0xFE, 0xAA, 0x12}, Outcome::OnTime),
       false, false, [](const WireRow& r) {
         // Something was heard but three bytes do not decode to a UID, which counts as a
         // collision. That is a normal step of discovery, so the row is not notable; the silent
         // branch below is no collision.
         EXPECT_TRUE(r.discovery->collision);
         EXPECT_FALSE(r.discovery->found);
         EXPECT_EQ(r.discovery->lower, (Uid{0, 0}));
         EXPECT_EQ(r.discovery->upper, (Uid{0xFFFF, 0xFFFFFFFE}));
       }},
      {"silent branch", exchange(Kind::Discovery, packet(CommandClass::DiscoveryCommand, Uid::broadcast(), kBench, 1, 1, 0, 1, branch), std::nullopt, Outcome::None),
       false, false, [](const WireRow& r) { EXPECT_FALSE(r.discovery->collision); }},
      {"listed", exchange(Kind::Listed, {1}, Bytes{0x12, 0x34, 0, 0, 0, 0x56, 0xAB}, Outcome::OnTime), false, false,
       [](const WireRow& r) {
         EXPECT_TRUE(r.listed->fresh);
         // Six bytes make one UID: 12 34 00 00 00 56 is kUnit. The seventh byte is an incomplete
         // entry and is left out.
         EXPECT_EQ(r.listed->uids, std::vector<Uid>{kUnit});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WireRow r = row(c.e, 5, kBench);
    EXPECT_EQ(r.number, 5u);
    EXPECT_EQ(r.notable, c.notable);
    EXPECT_EQ(expects_answer(c.e), c.expects);
    // Some cases have no check because the two flags already say all they are about.
    if (c.check) c.check(r);
  }
}

TEST(WireRow, CompactJsonForm) {
  // This PID has no known name. The row writes that as null, whereas a reply that never came
  // leaves its fields out of the text altogether.
  const WireRow silent = row(exchange(Kind::Request, get(kUnit, 0x8123), std::nullopt, Outcome::None), 1, kBench);
  const std::string text = json::write(silent);
  EXPECT_NE(text.find("\"pid_name\":null"), std::string::npos) << text;
  EXPECT_EQ(text.find("reply"), std::string::npos) << text;
  EXPECT_EQ(text.find("heard"), std::string::npos) << text;
  const WireRow zeros = row(exchange(Kind::DmxHold, {}, std::nullopt, Outcome::OnTime), 2, kBench);
  EXPECT_EQ(json::write(zeros),
            R"({"number":2,"at_us":0,"elapsed_us":0,"kind":"dmx_hold","outcome":"on_time","broadcast":false,"notable":false,"dmx":[],"dmx_active":0,"request":""})");
  // The type byte 9 stands for no known response, so the name is null and the raw byte is kept
  // beside it.
  const WireRow odd = row(exchange(Kind::Request, get(kUnit, 0x0060), packet(CommandClass::GetCommand, kBench, kUnit, 7, 9, 0, 0x0060), Outcome::OnTime), 3, kBench);
  EXPECT_NE(json::write(odd).find("\"response\":null,\"response_type_byte\":9"), std::string::npos);
}

TEST(Tape, BoundedSlidingAndMarks) {
  Tape tape(kHeader);
  // One more than the tape holds, so exactly the first exchange falls out. at_us carries the index
  // and identifies each exchange afterwards.
  for (int i = 0; i < 50001; ++i) {
    Exchange e;
    e.at_us = static_cast<std::uint64_t>(i);
    tape.append(e);
  }
  EXPECT_EQ(tape.dropped(), 1u);
  // A mark counts what was ever appended, dropped exchanges included, so it stays valid while the
  // tape slides.
  EXPECT_EQ(tape.mark(), 50001u);
  EXPECT_EQ(tape.exchanges().size(), 50000u);
  EXPECT_TRUE(tape.since(tape.mark()).empty());
  // Exchange 0 is gone, so an old mark starts at the oldest one still kept.
  EXPECT_EQ(tape.since(0).front().at_us, 1u);
  // Mark 50000 lies just before the last append, which leaves one exchange although the tape has
  // slid.
  EXPECT_EQ(tape.since(50000).size(), 1u);
  const Tape frozen = tape.copy();  // stays as it was while the line goes on
  tape.append(Exchange{});
  EXPECT_EQ(frozen.mark(), 50001u);
  EXPECT_EQ(frozen.dropped(), 1u);
  EXPECT_EQ(tape.dropped(), 2u);
  const WireView first = view_tape(frozen, {0, 1, false});
  // One dropped exchange plus the first position gives number 2.
  EXPECT_EQ(first.rows.at(0).number, 2u);
  EXPECT_EQ(first.dropped, 1u);

  // Copies share the tape; a recording wrapper appends to it.
  rdm::wire::Recording recording(std::make_unique<testing::FakeTransport>(), nullptr);
  const Tape live = Tape::record(recording, kHeader);
  // Plain copying shares the contents, unlike copy() above, so the request sent next appears here
  // too.
  const Tape copy = live;
  (void)recording.send_request(get(kUnit, 0x0060));
  EXPECT_EQ(copy.exchanges().size(), 1u);
}

TEST(WireView, PagesOpenOnTheNewestRows) {
  // All 120 are unremarkable until three outcomes are changed; indexes 10 to 12 become rows 11 to
  // 13.
  std::vector<Exchange> exchanges(120, exchange(Kind::Request, get(kUnit, 0x0060), answer(0, 0x0060), Outcome::OnTime));
  exchanges[10].outcome = Outcome::Late;
  exchanges[11].outcome = Outcome::None;
  exchanges[12].outcome = Outcome::Error;
  const Tape tape = Tape::of(kHeader, exchanges);
  struct Case {
    std::optional<std::uint64_t> offset;
    std::uint64_t limit;
    std::uint64_t view_offset;
    std::size_t rows;
    std::uint64_t first;
  };
  // Pages of 50 over 120 rows start at 0, 50 and 100, so no offset opens at 100 with rows 101 to
  // 120. An offset of 30 is used as it is, not rounded to a page, and 500 lies past the end and
  // falls back to the last page. A limit of 0 is treated as 1, which puts the last page at offset
  // 119.
  const Case cases[] = {{std::nullopt, 50, 100, 20, 101}, {30, 50, 30, 50, 31}, {500, 50, 100, 20, 101},
                        {std::nullopt, 0, 119, 1, 120}};
  for (const auto& c : cases) {
    const WireView v = view_tape(tape, {c.offset, c.limit, false});
    EXPECT_EQ(v.matched, 120u);
    EXPECT_EQ(v.offset, c.view_offset);
    ASSERT_EQ(v.rows.size(), c.rows);
    EXPECT_EQ(v.rows.front().number, c.first);
  }
  const WireView notable = view_tape(tape, {std::nullopt, 50, true});
  // With the filter on, matched and offset count filtered rows, while each row keeps its number on
  // the tape.
  EXPECT_EQ(notable.matched, 3u);
  EXPECT_EQ(notable.offset, 0u);
  ASSERT_EQ(notable.rows.size(), 3u);
  EXPECT_EQ(notable.rows[0].number, 11u);
  // The tally covers the whole tape, not the filtered rows: 120 exchanges with one unanswered, one
  // late and one error.
  EXPECT_EQ(notable.tally, (WireTally{120, 1, 1, 1}));

  // With no rows there is no last page to step back to, and the offset must stay 0.
  const WireView empty = view_tape(Tape(kHeader), {std::nullopt, 50, false});
  EXPECT_EQ(empty.matched, 0u);
  EXPECT_EQ(empty.offset, 0u);
  EXPECT_TRUE(empty.rows.empty());
  // The UID is written as four and eight hex digits with leading zeros, and the view keeps its
  // full shape even without rows.
  EXPECT_EQ(json::write(empty),
            R"({"header":{"started_at_unix_ms":1700000000000,"controller_uid":"7FF0:00000001","simulated":false},"dropped":0,"tally":{"exchanges":0,"unanswered":0,"late":0,"errors":0},"matched":0,"offset":0,"rows":[]})");
}

}  // namespace view_test
}  // namespace veltrix::state::wire
