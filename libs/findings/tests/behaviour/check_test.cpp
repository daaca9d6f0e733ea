// The behaviour check against scripted lines (FakeTransport) for the edge
// cases of each rule, against the simulated unit for whole runs, and its
// requests against tshark's RDM dissector.
#include "veltrix/findings/behaviour/check.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "fake_line.hpp"
#include "veltrix/findings/behaviour/identify_stored.hpp"
#include "veltrix/findings/behaviour/text_printable_ascii.hpp"
#include "veltrix/findings/behaviour/wire.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/pcap.hpp"

namespace veltrix::findings::behaviour {
namespace check_test {

using namespace std::chrono_literals;
using rdm::Bytes;
using rdm::Uid;
using testing::Answer;
using testing::Behaviour;
using testing::FakeClock;
using testing::FakeTransport;
using text::Arg;
using text::Args;
using text::Locale;

using test::kMe;
constexpr Uid kUnit{0x7FF1, 0x00000002};
// The first request goes out as 0x11, one above this, and the second as 0x12. That is where the 18
// sent and 19 received in the wrong-transaction row come from.
constexpr std::uint8_t kFirstTn = 0x10;

// The shared fake line, from a known transaction number.
struct Line : test::FakeLine {
  // Runs before any request is made, so expected transaction numbers can be counted from the
  // start. The tests build a new line per case, which keeps scripts, call logs and counters from
  // leaking into the next one.
  Line() { controller.set_transaction_number(kFirstTn); }
};

// With 0 personalities the current one is 0 as well. The count matters to the text rule, which
// reads one description per personality; 0 ends its reading after DEVICE_INFO.
Bytes device_info_data(std::uint16_t model, std::uint8_t personalities) {
  rdm::pid::DeviceInfo info;
  info.protocol_version = 0x0100;
  info.model_id = model;
  info.dmx_footprint = 4;
  info.personality_current = personalities ? 1 : 0;
  info.personality_count = personalities;
  info.dmx_start_address = 1;
  return info.encode();
}

// The bare characters, with no length byte and no terminator, as they travel in the parameter
// data.
Bytes text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

// The result refers into the page, so the page must outlive it. An unknown id marks the test as
// failed and yields the first check, which lets the caller carry on; the page must therefore hold
// at least one check.
const BehaviourCheck& by_id(const BehaviourReport& page, std::string_view id) {
  for (const BehaviourCheck& c : page.checks)
    if (c.id == id) return c;
  ADD_FAILURE() << "no check " << id;
  return page.checks.front();
}

// One line per check with its outcome as JSON, which is why the outcomes in the expected text
// stand in quotes. It serves both as an exact expectation and as the message of a failed
// assertion.
std::string outcomes(const BehaviourReport& page) {
  std::ostringstream os;
  for (const BehaviourCheck& c : page.checks)
    os << c.id << '=' << json::write(c.outcome) << ' ' << c.detail.id() << '\n';
  return os.str();
}

// Silence weighs differently from rule to rule. It is the right answer to a broken checksum, a
// failure where a refusal or a readable state is required, and a skip where it leaves nothing to
// judge.
TEST(BehaviourCheck, SilentUnit) {
  Line line;
  const auto page = check(line.controller, kUnit, Locale());
  ASSERT_TRUE(page.ok()) << page.error().message();
  // Has to stop the test on a mismatch, because the loop after it indexes both lists. The report
  // must keep the order of CHECKS, not just its members.
  ASSERT_EQ(page->checks.size(), CHECKS.size());
  for (std::size_t i = 0; i < CHECKS.size(); ++i) EXPECT_EQ(page->checks[i].id, CHECKS[i]);
  EXPECT_EQ(outcomes(*page),
            "checksum-discarded=\"passed\" behaviour-checksum-pass\n"
            "transaction-echoed=\"skipped\" behaviour-transaction-silent\n"
            "format-error-on-bad-pdl=\"failed\" behaviour-pdl-silent\n"
            "all-call-get-refused=\"failed\" behaviour-all-call-silent\n"
            "ack-timer-honoured=\"skipped\" behaviour-timer-silent\n"
            "branch-outside-range=\"skipped\" behaviour-branch-no-control\n"
            "mute-mutes=\"skipped\" behaviour-branch-no-control\n"
            "text-printable-ascii=\"skipped\" behaviour-text-none\n"
            "identify-stored=\"failed\" behaviour-identify-unreadable\n");
  // The identify state could not be read, so the rule changed nothing and there is nothing to put
  // back.
  EXPECT_EQ(by_id(*page, "identify-stored").detail.args().at("restored"), Arg("yes"));
  // The mute goes unacknowledged here and is sent a second time, as with the NeverMutes responder
  // further down. A responder that acknowledges it gets one.
  EXPECT_EQ(line.fake->mutes(), 2u);
  EXPECT_EQ(line.fake->un_mutes(), 1u);
  // The three totals cover the whole list: 1 + 3 + 5 = 9. The summary is the failures variant as
  // soon as one check has failed.
  EXPECT_EQ(page->passed, 1u);
  EXPECT_EQ(page->failed, 3u);
  EXPECT_EQ(page->skipped, 5u);
  EXPECT_EQ(page->summary.id(), "behaviour-failures");
  EXPECT_EQ(page->summary.args(), (Args{{"uid", "7FF1:00000002"},
                                        {"passed", 1.0},
                                        {"failed", 3.0},
                                        {"skipped", 5.0},
                                        {"total", 9.0}}));
  // The model comes from a DEVICE_INFO answer, and none arrived. The time is that of the wall
  // clock, not of the fake one, so it can only be checked for being set.
  EXPECT_FALSE(page->model_id);
  EXPECT_GT(page->taken_at_unix_ms, 0u);
  // Every request of rules 1 to 7 took a fresh transaction number in turn.
  const auto sent = line.fake->sent_packets();
  // Guards the indexing in the loop. The cast there brings the sum back to 8 bits, the width of a
  // transaction number.
  ASSERT_GE(sent.size(), 11u);
  for (std::size_t i = 0; i < 11; ++i)
    EXPECT_EQ(sent[i].transaction_number, static_cast<std::uint8_t>(kFirstTn + 1 + i)) << i;
  // Silence is not a deferral, so the check must not wait on the clock for it.
  EXPECT_EQ(line.clock->slept(), rdm::Duration::zero());
}

// One rule's verdict for a script of answers given to the check's first
// requests (everything after them is silent).
struct RuleCase {
  const char* name;
  // Answers are used up in order. Against silence rules 1 to 5 send one request each, so four
  // silent entries bring the fifth answer to rule 5.
  std::vector<Answer> script;
  std::string_view rule;
  const char* outcome;
  const char* detail;
  Args args;
  // The time slept over the whole check, not just in the rule under test. Rows that leave it out
  // demand that no wait happened.
  rdm::Duration slept = rdm::Duration::zero();
};

// A row looks at one rule only and lets the others come out as they may; most of them just meet
// silence.
TEST(BehaviourCheck, RulesOneToFiveTable) {
  const Answer silent = Answer::silence();
  const Bytes info = device_info_data(0x0123, 0);
  // Four deferrals use up the first try and the three repeats, which is where "waits" 3 comes
  // from.
  const auto defer4 = [](Answer a) { return std::vector<Answer>{a, a, a, a}; };
  // For rule 1 bytes of any kind are an answer, even garbage. Rule 2 compares just the transaction
  // number, so a reply in a request class still passes. Rules 3 and 4 pass with a refusal for
  // another reason, but name it in a different detail. A NACK too short to hold a reason does not
  // count as a refusal, nor does ACK_OVERFLOW. A deferral whose data has the wrong length counts
  // as a wait but sleeps for no time.
  std::vector<RuleCase> cases = {
      {"corrupted checksum answered",
       {Answer::ack()},
       "checksum-discarded",
       "failed",
       "behaviour-checksum-fail",
       {}},
      {"corrupted checksum answered with garbage",
       {Answer::bytes({0xCC})},
       "checksum-discarded",
       "failed",
       "behaviour-checksum-fail",
       {}},
      {"wrong transaction number",
       {silent, Answer::ack(info).with_tn_offset(1)},
       "transaction-echoed",
       "failed",
       "behaviour-transaction-fail",
       {{"sent", 18.0}, {"got", 19.0}}},
      {"transaction echoed",
       {silent, Answer::ack(info)},
       "transaction-echoed",
       "passed",
       "behaviour-transaction-pass",
       {}},
      {"transaction echoed in a request class",
       {silent, Answer::ack(info).with_command_class(rdm::CommandClass::GetCommand)},
       "transaction-echoed",
       "passed",
       "behaviour-transaction-pass",
       {}},
      {"reply unreadable",
       {silent, Answer::bytes({0xCC, 0x01, 0x05})},
       "transaction-echoed",
       "skipped",
       "behaviour-reply-unreadable",
       {}},
      {"bad PDL refused with a format error",
       {silent, silent, Answer::nack(0x0001)},
       "format-error-on-bad-pdl",
       "passed",
       "behaviour-pdl-pass",
       {}},
      {"bad PDL refused otherwise",
       {silent, silent, Answer::nack(0x0000)},
       "format-error-on-bad-pdl",
       "passed",
       "behaviour-pdl-other-nack",
       {{"reason", "the device does not implement this parameter (NR_UNKNOWN_PID)"}}},
      {"bad PDL answered",
       {silent, silent, Answer::ack(info)},
       "format-error-on-bad-pdl",
       "failed",
       "behaviour-pdl-fail",
       {}},
      {"bad PDL NACK without a reason",
       {silent, silent, Answer::response(rdm::ResponseType::NackReason, {0x01})},
       "format-error-on-bad-pdl",
       "failed",
       "behaviour-pdl-fail",
       {}},
      {"bad PDL ACK_OVERFLOW",
       {silent, silent, Answer::overflow({0x01})},
       "format-error-on-bad-pdl",
       "failed",
       "behaviour-pdl-fail",
       {}},
      {"bad PDL still deferring",
       {},
       "format-error-on-bad-pdl",
       "skipped",
       "behaviour-still-deferring",
       {{"waits", 3.0}},
       2000ms},
      {"bad PDL deferred, then refused",
       {silent, silent, Answer::ack_timer_hi_res(20), Answer::nack(0x0001)},
       "format-error-on-bad-pdl",
       "passed",
       "behaviour-pdl-pass",
       {},
       20ms},
      {"all-call refused",
       {silent, silent, silent, Answer::nack(0x0009)},
       "all-call-get-refused",
       "passed",
       "behaviour-all-call-pass",
       {}},
      {"all-call refused otherwise",
       {silent, silent, silent, Answer::nack(0x8001)},
       "all-call-get-refused",
       "passed",
       "behaviour-all-call-other-nack",
       {{"reason", "NACK 0x8001"}}},
      {"all-call answered",
       {silent, silent, silent, Answer::ack(info)},
       "all-call-get-refused",
       "failed",
       "behaviour-all-call-fail",
       {}},
      {"deferred once, then answered",
       {silent, silent, silent, silent, Answer::ack_timer(10), Answer::ack(info)},
       "ack-timer-honoured",
       "passed",
       "behaviour-timer-pass",
       {{"waits", 1.0}},
       500ms},
      {"deferral with odd data",
       {silent, silent, silent, silent, Answer::response(rdm::ResponseType::AckTimer, {1}),
        Answer::ack(info)},
       "ack-timer-honoured",
       "passed",
       "behaviour-timer-pass",
       {{"waits", 1.0}}},
      {"refused at once",
       {silent, silent, silent, silent, Answer::nack(0x0005)},
       "ack-timer-honoured",
       "skipped",
       "behaviour-timer-none",
       {}},
      {"deferred for ever",
       {silent, silent, silent, silent},
       "ack-timer-honoured",
       "failed",
       "behaviour-timer-fail",
       {{"waits", 3.0}, {"estimate_ms", 200.0}},
       600ms},
      {"deferral unreadable",
       {silent, silent, silent, silent, Answer::bytes({0x00})},
       "ack-timer-honoured",
       "skipped",
       "behaviour-reply-unreadable",
       {}},
  };
  // Four deferrals answer the bad-PDL request; four hi-res ones rule 5.
  for (auto& a : defer4(Answer::ack_timer(7))) cases[11].script.push_back(a);
  // Rows 11 and 19 are completed here by position, so a row inserted above them means changing
  // these indexes. Row 11 starts out empty and gets its deferrals first, then two silent answers
  // in front of them for rules 1 and 2.
  cases[11].script.insert(cases[11].script.begin(), {silent, silent});
  // Row 19 already holds its four silent answers, so the deferrals are only appended. Three waits
  // of 200 ms make the 600 ms in the row.
  for (auto& a : defer4(Answer::ack_timer_hi_res(200))) cases[19].script.push_back(a);

  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Line line;
    for (const Answer& a : c.script) line.fake->script(a);
    const auto page = check(line.controller, kUnit, Locale());
    ASSERT_TRUE(page.ok()) << page.error().message();
    const BehaviourCheck& got = by_id(*page, c.rule);
    EXPECT_EQ(json::write(got.outcome), std::string("\"") + c.outcome + "\"");
    EXPECT_EQ(got.detail.id(), c.detail);
    // The error text comes from decoding the reply and is not this check's to fix, so the test
    // asks only that there is some. The other details are compared argument by argument, with
    // nothing extra allowed.
    if (std::string_view(c.detail) == "behaviour-reply-unreadable")
      EXPECT_FALSE(got.detail.args().at("error").as_text().empty());
    else
      EXPECT_EQ(got.detail.args(), c.args);
    EXPECT_EQ(line.clock->slept(), c.slept);
  }
}

// The report takes its model from the answer to rule 2 and sends no request of its own for it. The
// answer must be an ACK in a response class, for DEVICE_INFO and with the right transaction
// number. The model is bytes 2 and 3 of the data, so 01 00 AB CD is just long enough and gives
// 0xABCD.
TEST(BehaviourCheck, ModelIdFromTheTransactionAnswer) {
  const Answer silent = Answer::silence();
  struct Case {
    const char* name;
    Answer answer;
    std::optional<std::uint16_t> model;
  };
  const Case cases[] = {
      {"an ACK of DEVICE_INFO", Answer::ack(device_info_data(0x0123, 0)), 0x0123},
      {"four bytes are enough", Answer::ack({0x01, 0x00, 0xAB, 0xCD}), 0xABCD},
      {"three are not", Answer::ack({0x01, 0x00, 0xAB}), std::nullopt},
      {"a request class",
       Answer::ack(device_info_data(1, 0)).with_command_class(rdm::CommandClass::GetCommand),
       std::nullopt},
      {"another PID", Answer::ack(device_info_data(1, 0)).with_pid(0x0061), std::nullopt},
      {"another transaction", Answer::ack(device_info_data(1, 0)).with_tn_offset(-1), std::nullopt},
      {"a NACK", Answer::nack(0x0000), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line;
    // The silent answer is for the corrupted request of rule 1; the row's own answer then meets
    // rule 2.
    line.fake->script(silent, c.answer);
    const auto page = check(line.controller, kUnit, Locale());
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(page->model_id, c.model);
  }
}

// Each behaviour breaks a different part. Obnoxious answers outside its range and after the mute,
// IgnoresMute acknowledges the mute but goes on answering, and NeverMutes does not acknowledge it
// at all, which gets its own detail and a second mute.
TEST(BehaviourCheck, BranchAndMuteAgainstResponders) {
  struct Case {
    Behaviour behaviour;
    const char* branch;
    const char* mute;
    std::size_t mutes;
  };
  const Case cases[] = {
      {Behaviour::Normal, "behaviour-branch-pass", "behaviour-mute-pass", 1},
      {Behaviour::Obnoxious, "behaviour-branch-fail", "behaviour-mute-fail", 1},
      {Behaviour::IgnoresMute, "behaviour-branch-pass", "behaviour-mute-fail", 1},
      {Behaviour::NeverMutes, "behaviour-branch-pass", "behaviour-mute-unacked", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mute);
    Line line;
    line.fake->add_responder(kUnit, c.behaviour);
    const auto page = check(line.controller, kUnit, Locale());
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(by_id(*page, "branch-outside-range").detail.id(), c.branch);
    EXPECT_EQ(by_id(*page, "mute-mutes").detail.id(), c.mute);
    EXPECT_EQ(line.fake->mutes(), c.mutes);
    // The check ends without un-muting the unit, so a responder that can be muted is still muted
    // afterwards.
    EXPECT_TRUE(line.fake->responders()[0].muted || c.behaviour == Behaviour::NeverMutes);
  }
}

// Three branches are expected: one around the unit alone as a control, one that leaves it out, and
// one around it again after the mute. For a unit below FFFF:00000000 the outside range lies at the
// top of the UID space and stops short of the broadcast UID. Otherwise it runs from 0 to one below
// the unit, so FFFF:00000000 borrows down to FFFE:FFFFFFFF.
TEST(BehaviourCheck, BranchRangeAroundTheUnit) {
  struct Case {
    Uid unit;
    Uid lower, upper;
  };
  const Case cases[] = {
      {kUnit, {0xFFFF, 0}, {0xFFFF, 0xFFFFFFFE}},
      {{0xFFFF, 0}, {0, 0}, {0xFFFE, 0xFFFFFFFF}},
      {{0xFFFF, 0x10}, {0, 0}, {0xFFFF, 0x0F}},
  };
  for (const Case& c : cases) {
    Line line;
    line.fake->add_responder(c.unit);
    ASSERT_TRUE(check(line.controller, c.unit, Locale()).ok());
    std::vector<std::pair<Uid, Uid>> branches;
    // PID 0x0001 is the discovery branch. Its 12 bytes of data are the lower UID followed by the
    // upper one, six bytes each.
    for (const auto& p : line.fake->sent_packets())
      if (p.pid == 0x0001)
        branches.emplace_back(
            Uid::from_bytes(std::span<const std::uint8_t, 6>(p.parameter_data.data(), 6)),
            Uid::from_bytes(std::span<const std::uint8_t, 6>(p.parameter_data.data() + 6, 6)));
    ASSERT_EQ(branches.size(), 3u);
    EXPECT_EQ(branches[0], std::pair(c.unit, c.unit));
    EXPECT_EQ(branches[1], std::pair(c.lower, c.upper));
    EXPECT_EQ(branches[2], std::pair(c.unit, c.unit));
  }
}

// Silence is something a rule can judge, but an error from the transport is not. It comes back as
// the result of the whole check, with no partial report, wherever in the run it strikes.
TEST(BehaviourCheck, TransportFailureEndsTheCheck) {
  // The number of silent requests before the failure, chosen to hit the first rules as well as
  // later stages of the check.
  for (std::size_t at : {0u, 1u, 2u, 8u, 12u}) {
    SCOPED_TRACE(at);
    Line line;
    for (std::size_t i = 0; i < at; ++i) line.fake->script(Answer::silence());
    line.fake->script(Answer::error("port unplugged"));
    const auto page = check(line.controller, kUnit, Locale());
    ASSERT_FALSE(page.ok());
    EXPECT_EQ(page.error().kind(), rdm::RdmError::Kind::Transport);
  }
}

// A hold that ends right now has already run out. The check has to clear it and stop DMX before
// anything else reaches the line.
TEST(BehaviourCheck, ExpiredHoldEndsBeforeTheFirstRequest) {
  Line line;
  line.controller.set_hold_until(line.clock->now());
  ASSERT_TRUE(check(line.controller, kUnit, Locale()).ok());
  EXPECT_FALSE(line.controller.hold_until());
  ASSERT_FALSE(line.fake->calls().empty());
  EXPECT_EQ(line.fake->calls().front().op, FakeTransport::Op::StopDmx);
}

TEST(BehaviourReplyTo, EveryKind) {
  // Leaves the transaction number unset because the controller assigns it on sending, which the
  // test reads back afterwards.
  const auto request = [](Line& line) {
    rdm::RdmPacket p;
    p.destination = kUnit;
    p.source = kMe;
    p.port_id_or_response_type = 1;
    p.pid = rdm::pid::kDeviceInfo;
    (void)line;
    return p;
  };
  struct Case {
    const char* name;
    std::vector<Answer> script;
    RuleReply::Kind kind;
    // Messages put on the line, repeats included. Four is the most: the first try and three more
    // after deferrals.
    std::size_t sent;
  };
  // reply_to sorts replies by what they are and does not compare PID or transaction number. An ACK
  // from elsewhere is therefore still Acknowledged, which is what lets rule 2 see and report a
  // wrong number. Deferrals of 0 keep the clock out of these rows. In the last row the final ACK
  // is not reached.
  const Case cases[] = {
      {"silent", {}, RuleReply::Kind::Silent, 1},
      {"ack", {Answer::ack()}, RuleReply::Kind::Acknowledged, 1},
      {"ack from elsewhere",
       {Answer::ack().with_tn_offset(3).with_pid(0x8000)},
       RuleReply::Kind::Acknowledged,
       1},
      {"nack", {Answer::nack(0x0006)}, RuleReply::Kind::Refused, 1},
      {"request class",
       {Answer::ack().with_command_class(rdm::CommandClass::SetCommand)},
       RuleReply::Kind::Other,
       1},
      {"response type 5", {Answer::ack().with_response_type(5)}, RuleReply::Kind::Other, 1},
      {"garbage", {Answer::bytes({1, 2, 3})}, RuleReply::Kind::Unreadable, 1},
      {"deferred three times",
       {Answer::ack_timer(0), Answer::ack_timer(0), Answer::ack_timer(0), Answer::ack()},
       RuleReply::Kind::Acknowledged,
       4},
      {"deferred four times",
       {Answer::ack_timer(0), Answer::ack_timer(0), Answer::ack_timer(0), Answer::ack_timer(0),
        Answer::ack()},
       RuleReply::Kind::StillDeferring,
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line;
    for (const Answer& a : c.script) line.fake->script(a);
    const auto r = reply_to(line.controller, request(line));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->kind, c.kind);
    EXPECT_EQ(line.fake->calls().size(), c.sent);
    // A repeat takes a new transaction number instead of reusing the old one, so the counter has
    // moved on by the number of messages sent.
    EXPECT_EQ(line.controller.transaction_number(), static_cast<std::uint8_t>(kFirstTn + c.sent));
    // The reason has a meaning only for a refusal, and one row of the table produces one.
    if (c.kind == RuleReply::Kind::Refused) {
      EXPECT_EQ(r->reason, rdm::NackReason(0x0006));
    }
  }
}

// Rule 9 on scripted answers: GET, SET on, GET, SET off, GET, then the
// restoring SET and its read back.
TEST(BehaviourIdentify, RestorePaths) {
  // A GET of the identify state is answered with one byte, 1 for on and 0 for off. Other values,
  // such as the 2 and 7 used below, are unreadable. A SET is answered with an ACK that carries no
  // data.
  const Answer on = Answer::ack({1});
  const Answer off = Answer::ack({0});
  const Answer ack = Answer::ack();
  struct Case {
    const char* name;
    std::vector<Answer> script;
    const char* outcome;
    const char* detail;
    // Only the arguments named here are compared. The loop below also demands "restored" in each
    // row, since the wording of the detail depends on it.
    Args args;
    // Shows whether a restoring SET and its read back were sent, which the outcome alone would not
    // reveal.
    std::size_t sent;
  };
  // A unit that started off needs no restoring after a full run, as SET off has already left it
  // that way: five messages, not six. A refused SET on changed nothing and needs none either, but
  // a silent one may have taken effect, so off is sent as a third message. When the restoring SET
  // itself gets no answer, a read back decides between "yes", "left-off" and "unknown". A state
  // not put back fails the rule even though the detail is still the passing one.
  const Case cases[] = {
      {"identifying at the start, identifying at the end",
       {on, ack, on, ack, off, ack},
       "passed",
       "behaviour-identify-pass",
       {{"restored", "yes"}},
       6},
      {"off at the start: nothing to put back",
       {off, ack, on, ack, off},
       "passed",
       "behaviour-identify-pass",
       {{"restored", "yes"}},
       5},
      {"always reports off",
       {off, ack, off, ack},
       "failed",
       "behaviour-identify-not-stored",
       {{"state", "on"}, {"got", "off"}, {"restored", "yes"}},
       4},
      {"always reports on",
       {off, ack, on, ack, on},
       "failed",
       "behaviour-identify-not-stored",
       {{"state", "off"}, {"got", "on"}, {"restored", "yes"}},
       5},
      {"restoring SET refused",
       {on, ack, on, ack, off, Answer::nack(0x0004)},
       "failed",
       "behaviour-identify-pass",
       {{"restored", "left-off"}},
       6},
      {"restoring SET silent, read back still off",
       {on, ack, on, ack, off, Answer::silence(), off},
       "failed",
       "behaviour-identify-pass",
       {{"restored", "left-off"}},
       7},
      {"restoring SET silent, read back on",
       {on, ack, on, ack, off, Answer::silence(), on},
       "passed",
       "behaviour-identify-pass",
       {{"restored", "yes"}},
       7},
      {"restoring SET silent, read back silent",
       {on, ack, on, ack, off, Answer::silence()},
       "failed",
       "behaviour-identify-pass",
       {{"restored", "unknown"}},
       7},
      {"first SET refused: no restoring SET",
       {off, Answer::nack(0x0005)},
       "failed",
       "behaviour-identify-set-refused",
       {},
       2},
      {"first SET silent: put back",
       {off, Answer::silence(), ack},
       "failed",
       "behaviour-identify-set-refused",
       {},
       3},
      {"SET off refused: left on",
       {off, ack, on, Answer::nack(0x0004), Answer::nack(0x0004)},
       "failed",
       "behaviour-identify-set-refused",
       {},
       5},
      {"unreadable at the start",
       {Answer::nack(0x0000)},
       "failed",
       "behaviour-identify-unreadable",
       {},
       1},
      {"bad data at the start",
       {Answer::ack({2})},
       "failed",
       "behaviour-identify-unreadable",
       {},
       1},
      {"reply to another PID",
       {Answer::ack({0}).with_pid(0x0060)},
       "skipped",
       "behaviour-identify-no-control",
       {},
       1},
      {"read after SET on bad",
       {off, ack, Answer::ack({7}), ack},
       "failed",
       "behaviour-identify-unreadable",
       {},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line;
    for (const Answer& a : c.script) line.fake->script(a);
    // Called directly, not through check, so the script starts at this rule's own first GET.
    const auto got = identify_stored(line.controller, kUnit, Locale());
    ASSERT_TRUE(got.ok()) << got.error().message();
    EXPECT_EQ(json::write(got->outcome), std::string("\"") + c.outcome + "\"");
    EXPECT_EQ(got->detail.id(), c.detail);
    for (const auto& [k, v] : c.args) EXPECT_EQ(got->detail.args().at(k), v) << k;
    EXPECT_TRUE(got->detail.args().contains("restored"));
    EXPECT_EQ(line.fake->calls().size(), c.sent);
  }
  // A transport failure ends it, whatever it had changed.
  Line line;
  // The failure strikes the read after SET on was acknowledged, that is, when the unit's state has
  // already been changed.
  line.fake->script(off, ack, Answer::error("gone"));
  const auto got = identify_stored(line.controller, kUnit, Locale());
  ASSERT_FALSE(got.ok());
  EXPECT_EQ(got.error().kind(), rdm::RdmError::Kind::Transport);
}

// judge returns an error only when the reading has to stop. A refusal or a mismatched reply just
// means that this text was not available, and the rule moves on to the next one.
TEST(BehaviourText, JudgeAndRule) {
  using text_printable_ascii::Failing;
  using text_printable_ascii::judge;
  // Both are carried from call to call, so the counts below build on each other: 1 after the clean
  // text, still 1 after the NACK and the mismatch, 2 after the dirty text.
  std::size_t answered = 0;
  Failing failing;
  // The second member holds the raw bytes and is empty for a clean text. The dirty one keeps them
  // because the shown form has lost the byte 0xE9.
  rdm::pid::text::Text clean{"Spot", std::nullopt};
  rdm::pid::text::Text dirty{"Caf", Bytes{'C', 'a', 'f', 0xE9}};
  EXPECT_FALSE(judge(clean, "DEVICE_LABEL", answered, failing));
  EXPECT_FALSE(judge(rdm::RdmError::nack(kUnit, 0x0082, rdm::NackReason(0)), "DEVICE_LABEL",
                     answered, failing));
  EXPECT_FALSE(
      judge(rdm::RdmError::mismatch(kUnit, 0x0082, "PID"), "DEVICE_LABEL", answered, failing));
  EXPECT_EQ(answered, 1u);
  EXPECT_FALSE(judge(dirty, "MANUFACTURER_LABEL", answered, failing));
  EXPECT_EQ(answered, 2u);
  ASSERT_EQ(failing.size(), 1u);
  EXPECT_EQ(failing[0].first, "MANUFACTURER_LABEL");
  // Running out of time is the case that stops the reading. It is handed back to the caller and
  // does not count as an answer.
  const auto stop =
      judge(rdm::RdmError::out_of_time(kUnit, 0x0082), "DEVICE_LABEL", answered, failing);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->kind(), rdm::RdmError::Kind::OutOfTime);
  EXPECT_EQ(answered, 2u);

  struct Case {
    const char* name;
    std::vector<Answer> script;
    const char* detail;
    Args args;
  };
  // The rule reads four texts, then DEVICE_INFO for the number of personalities, then one
  // description for each. The refused second text in the first row leaves "read" at 3; DEVICE_INFO
  // is not counted. In a description the text starts after the personality number and a two-byte
  // footprint, so 2, 0, 8, 42, B0 reports the raw bytes 42 B0. "shown" leaves the bad byte out.
  const Case cases[] = {
      {"device label with a byte 0xE9",
       {Answer::ack(text("Wash")), Answer::nack(0),
        Answer::ack(Bytes{'S', 't', 'a', 'g', 'e', 0xE9}), Answer::ack(text("1.0")),
        Answer::ack(device_info_data(1, 0))},
       "behaviour-text-fail",
       {{"fields", 1.0},
        {"read", 3.0},
        {"what", "DEVICE_LABEL"},
        {"shown", "Stage"},
        {"raw_hex", "53 74 61 67 65 E9"}}},
      {"all clean, no personalities",
       {Answer::ack(text("Wash")), Answer::ack(text("Maker")), Answer::ack(text("Stage")),
        Answer::ack(text("1.0")), Answer::ack(device_info_data(1, 0))},
       "behaviour-text-pass",
       {{"read", 4.0}}},
      {"personality descriptions",
       {Answer::silence(), Answer::silence(), Answer::silence(), Answer::silence(),
        Answer::ack(device_info_data(1, 2)), Answer::ack(Bytes{1, 0, 4, 'A'}),
        Answer::ack(Bytes{2, 0, 8, 'B', 0xB0})},
       "behaviour-text-fail",
       {{"fields", 1.0},
        {"read", 2.0},
        {"what", "DMX_PERSONALITY_DESCRIPTION 2"},
        {"shown", "B"},
        {"raw_hex", "42 B0"}}},
      {"nothing answered", {}, "behaviour-text-none", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line;
    for (const Answer& a : c.script) line.fake->script(a);
    const auto got = text_printable_ascii::rule(line.controller, kUnit, Locale());
    ASSERT_TRUE(got.ok()) << got.error().message();
    EXPECT_EQ(got->detail.id(), c.detail);
    EXPECT_EQ(got->detail.args(), c.args);
  }
}

// A simulated unit alone on the simulated line, healthy and then breaking
// one rule at a time.
TEST(BehaviourCheck, SimulatedUnit) {
  // Builds a unit, a line and a controller of its own for each run, so one broken rule cannot
  // affect the next run. The fake clock makes deferrals cost no real time.
  const auto run = [](rdm::sim::Misbehaviour m) {
    auto sim = std::make_unique<rdm::sim::SimResponder>();
    rdm::sim::SimDevice unit = rdm::sim::SimDevice::mac_aura(7);
    unit.misbehaviour = m;
    // Taken before the unit is moved into the simulator, because the moved-from unit must not be
    // read afterwards.
    const Uid uid = unit.uid;
    sim->units.push_back(std::move(unit));
    rdm::Controller controller(std::move(sim), kMe, std::make_unique<FakeClock>());
    auto page = check(controller, uid, Locale());
    EXPECT_TRUE(page.ok()) << page.error().message();
    // A lambda that returns a value cannot use ASSERT, so a failed check is recorded above and an
    // empty report is returned.
    return page.ok() ? *page : BehaviourReport{};
  };
  const BehaviourReport healthy = run({});
  // Skipped checks are allowed in a healthy run, failed ones are not. The message lists the
  // outcomes so that the culprit can be seen.
  EXPECT_EQ(healthy.failed, 0u) << outcomes(healthy);
  EXPECT_EQ(healthy.summary.id(), "behaviour-clean");
  EXPECT_TRUE(healthy.model_id);
  // The same string breaks a rule in the simulator and looks up the check in the report, so the
  // simulator's rule names and the check ids must stay identical.
  for (const std::string_view rule : rdm::sim::kRuleNames) {
    SCOPED_TRACE(rule);
    const auto m = rdm::sim::Misbehaviour{}.break_rule(rule);
    ASSERT_TRUE(m.ok());
    const BehaviourReport page = run(*m);
    // Exactly one failure is wanted: breaking one rule must not spill over into the verdict of
    // another.
    EXPECT_EQ(page.failed, 1u) << outcomes(page);
    EXPECT_EQ(json::write(by_id(page, rule).outcome), "\"failed\"") << outcomes(page);
  }
}

TEST(BehaviourReport, JsonForm) {
  Line line;
  const Uid unknown{0x7A7A, 2};  // no registered manufacturer
  line.fake->add_responder(unknown);
  auto page = check(line.controller, unknown, Locale());
  ASSERT_TRUE(page.ok());
  const nlohmann::json v = json::to_value(*page);
  // The two absent values are written differently: manufacturer stays as null, while model_id is
  // left out altogether.
  EXPECT_TRUE(v["manufacturer"].is_null());
  EXPECT_FALSE(v.contains("model_id"));
  EXPECT_EQ(v["checks"].size(), 9u);
  EXPECT_EQ(v["checks"][0]["section"], "§6.2.11");
  EXPECT_EQ(v["checks"][0]["name"]["text"], "Ignores a request whose checksum does not add up");
  // A detail without arguments is written as an empty object, not as null and not left out.
  EXPECT_EQ(v["checks"][0]["detail"]["args"], nlohmann::json::object());
  // Pins the order of the first keys. The text stops before the time because that changes from run
  // to run.
  EXPECT_TRUE(json::write(*page).starts_with(
      R"({"uid":"7A7A:00000002","manufacturer":null,"taken_at_unix_ms":)"));
  // Filled in by hand, since this line supplies neither. 0x0102 is written in decimal as 258,
  // right after the manufacturer.
  page->model_id = 0x0102;
  page->manufacturer = "ESTA";
  const std::string text = json::write(*page);
  EXPECT_NE(text.find(R"("manufacturer":"ESTA","model_id":258,)"), std::string::npos);
  // Reading the written text back must give an equal report, so a field that is written but not
  // read, or the reverse, shows up here.
  const auto back = json::read<BehaviourReport>(text);
  ASSERT_TRUE(back.ok()) << back.error().message();
  EXPECT_EQ(*back, *page);
  // Comes after the other assertions so that a machine without the Python package loses just the
  // schema check. An empty string from the checker means that it had no complaint.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  EXPECT_EQ(
      testing::check_schemas(
          {{"written",
            json::schema_text(json::schema_document<BehaviourReport>(json::SchemaForm::Written)),
            text, true}}),
      "");
}

// tshark's reading of the requests of rules 1, 3, 4 and 6.
TEST(BehaviourCheck, TsharkReadsTheRequests) {
  if (!testing::have_tshark())
    GTEST_SKIP() << "tshark is not installed (scripts/setup installs it)";
  Line line;
  // With a responder present the control branch gets an answer, which the rule needs before the
  // branch outside the range can say anything.
  line.fake->add_responder(kUnit);
  ASSERT_TRUE(check(line.controller, kUnit, Locale()).ok());
  const auto& calls = line.fake->calls();
  // Rule 1 is the first message, rule 3 the third, rule 4 the fourth (all
  // silent, so sent once); rule 6's outside branch is the second branch.
  std::vector<Bytes> messages = {calls[0].bytes, calls[2].bytes, calls[3].bytes};
  std::size_t branches = 0;
  // The counter goes up only for discovery messages, because the operation is tested first. The
  // second of them is picked and becomes the fourth row of the output.
  for (const auto& call : calls)
    if (call.op == FakeTransport::Op::SendDiscovery && ++branches == 2)
      messages.push_back(call.bytes);
  ASSERT_EQ(messages.size(), 4u);
  // The process id in the name keeps test runs at the same time from overwriting each other's
  // capture.
  const auto path = std::filesystem::temp_directory_path() /
                    ("veltrix-behaviour-" + std::to_string(::getpid()) + ".pcap");
  ASSERT_TRUE(testing::write_rdm_pcap(path, messages));
  const std::string out = testing::tshark_rdm_fields(
      path, {"rdm.checksum", "rdm.pdl", "rdm.sd", "rdm.pd.disc_unique_branch.lb_uid",
             "rdm.pd.disc_unique_branch.ub_uid"});
  // Removed before the assertions on the output, so that a failed one does not leave the file
  // behind.
  std::filesystem::remove(path);
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    std::vector<std::string> cells;
    std::istringstream cin(l);
    for (std::string cell; std::getline(cin, cell, '\t');) cells.push_back(cell);
    // Splitting drops an empty cell at the end of a line, and messages without branch data have no
    // UIDs to show. Padding to five cells keeps the indexes below within bounds.
    cells.resize(5);
    rows.push_back(cells);
  }
  ASSERT_EQ(rows.size(), 4u) << out;
  const Bytes& r1 = messages[0];
  // The checksum is the last two bytes, high byte first. It must differ from the sum over
  // everything before it, or rule 1 would have sent a valid request.
  const unsigned sent_checksum = (unsigned{r1[r1.size() - 2]} << 8) | r1.back();
  EXPECT_EQ(std::stoul(rows[0][0], nullptr, 16), sent_checksum);
  EXPECT_NE(sent_checksum, rdm::rdm_checksum(std::span(r1).first(r1.size() - 2)));
  // Rule 3 declares four bytes of parameter data in its request.
  EXPECT_EQ(rows[1][1], "4");
  // Rule 4 addresses sub-device 0xFFFF, which means all of them. Base 0 lets the number be parsed
  // whether it is printed in hex or in decimal.
  EXPECT_EQ(std::stoul(rows[2][2], nullptr, 0), 65535u);
  // The outside range for this unit, the same bounds as in the first row of the branch range test,
  // here as read by an independent decoder.
  EXPECT_EQ(rows[3][3], "ffff00000000");
  EXPECT_EQ(rows[3][4], "fffffffffffe");
}

}  // namespace check_test
}  // namespace veltrix::findings::behaviour

namespace veltrix::findings::behaviour {
namespace check_test {

// The identify details end with the variant `restored` selects.
TEST(BehaviourMessages, RestoredVariants) {
  // Gives the message the two arguments these details use. The error is a short "E" so that it is
  // easy to find in the expected sentences.
  const auto render = [](const char* id, const char* restored) {
    return text::Sentence(text::Message(id).arg("error", "E").arg("restored", restored),
                          text::Locale())
        .text();
  };
  // The wording for "yes" is the plain text with nothing added. The other variants must begin with
  // exactly this and append their own sentence.
  const std::string unreadable =
      "The unit would not report its identify state at all (E), which §10.11.1 requires of every "
      "responder. Silence is not a legal answer to a mandatory parameter.";
  EXPECT_EQ(render("behaviour-identify-unreadable", "yes"), unreadable);
  EXPECT_EQ(render("behaviour-identify-unreadable", "left-on"),
            unreadable + " It was also left identifying and needs clearing by hand.");
  EXPECT_EQ(render("behaviour-identify-unreadable", "unknown"),
            unreadable +
                " Whether the flag was put back could not be confirmed, so look at the unit and "
                "clear identify by hand if it is still showing itself.");
  // Only the ending is compared, as the part before it does not depend on "restored". "left-off"
  // warns of the opposite case: a unit that was identifying and is now dark.
  EXPECT_TRUE(render("behaviour-identify-no-control", "left-off")
                  .ends_with("which are what that points at. A unit that was identifying when "
                             "this started has been left dark, though."));
  EXPECT_TRUE(render("behaviour-identify-pass", "left-on")
                  .ends_with(" It was left identifying, though: the flag could not be put back, "
                             "so the unit is still showing itself and needs clearing by hand."));
}

}  // namespace check_test
}  // namespace veltrix::findings::behaviour
