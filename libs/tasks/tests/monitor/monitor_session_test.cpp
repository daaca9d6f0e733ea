// Monitor sessions on the simulated line (the rack with its sub-devices and
// packed sensor questions; silent, lost and late answers) and on scripted
// lines (refusals, wrong lengths, status messages, counters, failures).

#include "veltrix/tasks/monitor/monitor_session.hpp"
#include "veltrix/tasks/monitor/load_sensors.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fake_line.hpp"
#include "snapshot/sim_bench.hpp"
#include "veltrix/tasks/load/watch.hpp"
#include "veltrix/tasks/monitor/probe.hpp"
#include "veltrix/tasks/poll/problem.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/packed/packed_request.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/rdm/wire/recording.hpp"

namespace veltrix::tasks::monitor {

using tasks::poll::CommsErrors;
using tasks::poll::ConfigChanged;
using tasks::poll::Delta;
using tasks::poll::DmxErrors;
using tasks::poll::Event;
using tasks::poll::LeanSample;
using tasks::poll::SensorSeverityChanged;

namespace monitor_session_test {

namespace ids = rdm::pid;
using findings::assess::Severity;
using testing::Answer;
using namespace std::chrono_literals;

const knowledge::quirks::ProfileLibrary kNoModels;

// The simulated bench behind a controller on a fake clock, every request
// sent to a unit kept.
struct Line {
  // This pointer and `clock` are set while `controller` is being initialised. They must be
  // declared above it, or their null initialisers would run afterwards and wipe them. The
  // controller owns both objects.
  rdm::sim::SimResponder* sim = nullptr;
  testing::FakeClock* clock = nullptr;
  // Also filled from within the controller's transport, so it must exist before the controller
  // does.
  std::vector<rdm::RdmPacket> sent;
  // Runs after the packet has been added to `sent`. Tests use it to act between two questions of
  // the same poll.
  std::function<void(const rdm::RdmPacket&)> on_sent;  // after each request
  rdm::Controller controller;

  // The two helpers each set a different pointer, so the order in which the arguments are
  // evaluated does not matter.
  explicit Line(rdm::sim::SimResponder line = rdm::sim::bench())
      : controller(recorded(std::move(line)), test::kMe, clock_of()) {}

  MonitorSession start(const rdm::Uid& uid) {
    auto session = MonitorSession::start_with(controller, uid, {}, text::Locale(), kNoModels);
    EXPECT_TRUE(session) << session.error().message();
    // The questions of the start are forgotten, so that `sent` holds just what the polls under
    // test ask.
    sent.clear();
    return std::move(*session);
  }

  rdm::sim::SimDevice& unit(const rdm::Uid& uid) { return *sim->device_mut(uid); }

 private:
  std::unique_ptr<rdm::RdmTransport> recorded(rdm::sim::SimResponder line) {
    auto inner = std::make_unique<rdm::sim::SimResponder>(std::move(line));
    sim = inner.get();
    return std::make_unique<rdm::wire::Recording>(
        std::move(inner), [this](const rdm::wire::Exchange& e) {
          // An exchange whose request does not decode as an RDM packet is skipped and does not
          // reach on_sent either.
          auto packet = rdm::RdmPacket::decode(e.request);
          if (!packet) return;
          sent.push_back(*packet);
          if (on_sent) on_sent(*packet);
        });
  }
  std::unique_ptr<testing::FakeClock> clock_of() {
    auto owned = std::make_unique<testing::FakeClock>();
    clock = owned.get();
    return owned;
  }
};

std::vector<std::string> ids_of(const std::vector<Event>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.id);
  return out;
}

// For polls that must succeed. A failure is noted and gives an empty list, so the calling test
// goes on.
std::vector<Event> polled(MonitorSession& session, rdm::Controller& controller) {
  auto events = session.poll(controller);
  EXPECT_TRUE(events) << events.error().message();
  return events ? *events : std::vector<Event>{};
}

// The next request to `unit` goes unanswered / is answered late, once.
void lose_next(rdm::sim::SimDevice& unit) { unit.lose = rdm::sim::LostRequests{1000, 999}; }
void late_next(rdm::sim::SimDevice& unit) {
  unit.late = rdm::sim::LateReplies{rdm::sim::kLateDelay, 1000, 999};
}

TEST(MonitorSession, StartsFromTheBaselineAndPollsTheRackQuietly) {
  Line line;
  MonitorSession session = line.start(test::kRack);
  EXPECT_EQ(session.uid, test::kRack);
  EXPECT_EQ(session.baseline.uid, test::kRack);
  EXPECT_EQ(session.baseline.taken_at_unix_ms, testing::FakeClock::kStartUnixMs);
  EXPECT_TRUE(session.packed_sub_sensors);
  EXPECT_TRUE(session.packed_index_sensors);
  EXPECT_TRUE(session.watch_sensors);
  EXPECT_FALSE(session.silent);
  // One sensor on the cabinet and two on each of six channels make 13, with the root's first.
  ASSERT_EQ(session.sensor_sources.size(), 1u + 6 * 2);  // the cabinet, then two per channel
  EXPECT_EQ(session.sensor_sources.front().sub_device, 0);
  std::size_t standing = 0;
  // Counts the baseline's messages that are not marked cleared; the session must start with
  // exactly those as its active ones, or the first poll would announce old conditions as new.
  for (const auto& entry : session.baseline.status) standing += !entry.cleared;
  EXPECT_EQ(session.active_status.size(), standing);
  EXPECT_TRUE(session.samples.empty());

  // Moves the wall clock away from its start value, so the sample's time must come from the poll
  // and not from the baseline.
  line.clock->set_unix_ms(1'800'000'000'000);
  EXPECT_EQ(polled(session, line.controller), std::vector<Event>{});
  ASSERT_EQ(session.samples.size(), 1u);
  const LeanSample& s = session.samples[0];
  EXPECT_EQ(s.at_ms, 1'800'000'000'000u);
  EXPECT_TRUE(s.responded);
  EXPECT_FALSE(s.late || s.missed);
  EXPECT_TRUE(s.round_trip_us.has_value());
  EXPECT_EQ(s.start_address, session.baseline.identity.info.dmx_start_address);
  EXPECT_FALSE(s.personality);  // the rack does not answer DMX_PERSONALITY
  EXPECT_TRUE(s.comms.has_value());  // the baseline has COMMS_STATUS
  EXPECT_TRUE(s.problems.empty()) << s.problems[0].text();
  // The samples must follow the order of the sources, although the packed answers bring them
  // grouped by sensor number.
  ASSERT_EQ(s.sensors.size(), session.sensor_sources.size());
  for (std::size_t i = 0; i < s.sensors.size(); ++i) {
    EXPECT_EQ(s.sensors[i].sub_device, session.sensor_sources[i].sub_device);
    EXPECT_EQ(s.sensors[i].number, session.sensor_sources[i].definition.number);
  }

  // Two packed questions read all thirteen sensors: number 0 on the root and
  // every channel, number 1 on every channel.
  std::vector<rdm::Bytes> packed;
  // None of the thirteen may be asked for alone; a single SENSOR_VALUE here means a packed
  // question was not used.
  for (const auto& p : line.sent) {
    EXPECT_NE(p.pid, ids::kSensorValue);
    if (p.pid == ids::kPackedPidSub) packed.push_back(p.parameter_data);
  }
  // The first question covers sensor 0 on seven devices from the root on, the second sensor 1 on
  // six devices from channel 1 on: 7 + 6 = 13.
  EXPECT_EQ(packed, (std::vector<rdm::Bytes>{
                        ids::packed::PackedSubRequest{ids::kSensorValue, 0, 0, 7}.encode(),
                        ids::packed::PackedSubRequest{ids::kSensorValue, 1, 1, 6}.encode()}));

  EXPECT_EQ(session.summary().polls, 1u);
}

TEST(MonitorSession, PackedBySubDeviceOnlyOverRunsWithoutGaps) {
  struct Case {
    std::vector<std::uint16_t> channels;
    std::vector<rdm::Bytes> packed;
    std::vector<std::uint16_t> singles;  // sub-devices asked SENSOR_VALUE alone
  };
  using ids::packed::PackedSubRequest;
  // Channels 1, 2, 3 are one unbroken run, so a single question of count 3 reads them. In 1, 2, 4
  // the number 3 is missing, and all three are asked alone, even 1 and 2. The cabinet keeps its
  // packed question of count 1 in both.
  const Case cases[] = {
      {{1, 2, 3},
       {PackedSubRequest{ids::kSensorValue, 0, 0, 1}.encode(),
        PackedSubRequest{ids::kSensorValue, 1, 1, 3}.encode()},
       {}},
      {{1, 2, 4}, {PackedSubRequest{ids::kSensorValue, 0, 0, 1}.encode()}, {1, 2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.channels));
    Line line;
    MonitorSession session = line.start(test::kRack);
    // The cabinet sensor (number 0) and sensor 1 of the chosen channels.
    std::vector<findings::snapshot::SensorSource> kept;
    for (const auto& source : session.sensor_sources) {
      const bool chosen = std::find(c.channels.begin(), c.channels.end(), source.sub_device) !=
                          c.channels.end();
      // Sub-device 0 is the root. The channels' sensor 0 is dropped, so each chosen channel has
      // one sensor left to read.
      if (source.sub_device == 0 || (chosen && source.definition.number == 1)) {
        kept.push_back(source);
      }
    }
    // A poll works from this list, so shortening it is enough to change what is asked; no new
    // baseline is needed.
    session.sensor_sources = kept;

    polled(session, line.controller);
    std::vector<rdm::Bytes> packed;
    std::vector<std::uint16_t> singles;
    for (const auto& p : line.sent) {
      if (p.pid == ids::kPackedPidSub) packed.push_back(p.parameter_data);
      if (p.pid == ids::kSensorValue) singles.push_back(p.sub_device);
      EXPECT_NE(p.pid, ids::kPackedPidIndex);  // one unread sensor per device
    }
    EXPECT_EQ(packed, c.packed);
    EXPECT_EQ(singles, c.singles);
    // The cabinet and three channels give four samples however they were asked for.
    ASSERT_EQ(session.samples.at(0).sensors.size(), 4u);
    EXPECT_TRUE(session.samples[0].problems.empty());
  }
}

TEST(MonitorSession, PackedByIndexAsksTheWholeRunOfAnUnreadDevice) {
  Line line;
  MonitorSession session = line.start(test::kRack);
  // Packing across sub-devices would read everything first, so it is turned off to let packing by
  // index have its turn.
  session.packed_sub_sensors = false;
  session.packed_index_module_sensors = true;  // the channels answer PACKED_PID_INDEX too
  polled(session, line.controller);
  std::vector<std::uint16_t> packed;  // the sub-devices asked
  for (const auto& p : line.sent) {
    EXPECT_NE(p.pid, ids::kPackedPidSub);
    if (p.pid == ids::kPackedPidIndex) {
      packed.push_back(p.sub_device);
      // Sensor 0 onwards, two sensors: both of a channel in one question.
      EXPECT_EQ(p.parameter_data, (ids::packed::PackedIndexRequest{ids::kSensorValue, 0, 2}.encode()));
    }
  }
  // The root has a single sensor: it is asked alone.
  EXPECT_EQ(packed, (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6}));
  // Six packed answers of two sensors and the root's single one: 6 * 2 + 1 = 13.
  EXPECT_EQ(session.samples.at(0).sensors.size(), 13u);
}

TEST(MonitorSession, ASilentUnitIsToldOnceAndItsReturnOnce) {
  Line line;
  MonitorSession session = line.start(test::kRack);
  // Just the question the probe asks goes unanswered. The unit would still answer others, but the
  // probe alone decides whether it is there.
  line.unit(test::kRack).silent_pids = {ids::kDmxStartAddress};

  EXPECT_EQ(ids_of(polled(session, line.controller)), std::vector<std::string>{"delta-device-silent"});
  EXPECT_TRUE(session.silent);
  // Nothing follows the two probes: a unit taken as silent is not asked for sensors, status or
  // personality in that poll.
  EXPECT_EQ(line.sent.size(), 2u);  // asked, then asked again
  line.sent.clear();
  EXPECT_EQ(polled(session, line.controller), std::vector<Event>{});
  EXPECT_EQ(line.sent.size(), 1u);  // known silent: asked once
  ASSERT_EQ(session.samples.size(), 2u);
  for (const auto& s : session.samples) {
    // The whole sample is compared: a silent poll has its time and nothing else, so no earlier
    // reading may be carried into it.
    EXPECT_EQ(s, (LeanSample{s.at_ms, false, false, false, {}, {}, {}, {}, {}, {}, {}, {}}));
  }

  line.unit(test::kRack).silent_pids.clear();
  EXPECT_EQ(ids_of(polled(session, line.controller)), std::vector<std::string>{"delta-device-back"});
  EXPECT_FALSE(session.silent);
  EXPECT_TRUE(session.samples.back().responded);
  // Counts the two silent polls and leaves out the one in which the unit came back.
  EXPECT_EQ(session.summary().silent_polls, 2u);
}

TEST(MonitorSession, LateAndMissedAnswersAreToldOncePerSession) {
  Line line;
  MonitorSession session = line.start(test::kRack);

  late_next(line.unit(test::kRack));
  EXPECT_EQ(ids_of(polled(session, line.controller)), std::vector<std::string>{"delta-answered-late"});
  EXPECT_TRUE(session.samples.back().late);
  EXPECT_FALSE(session.samples.back().missed);
  EXPECT_TRUE(line.controller.answered_late());  // left up: the probe saw it
  // The probe changes the patience for its own questions and must put it back to none.
  EXPECT_EQ(line.controller.patience(), std::nullopt);

  lose_next(line.unit(test::kRack));
  EXPECT_EQ(ids_of(polled(session, line.controller)), std::vector<std::string>{"delta-missed-request"});
  EXPECT_TRUE(session.samples.back().missed);
  // The controller's mark for a late answer is still up from the poll before, so the probe must
  // judge by its own answers and not by that mark alone.
  EXPECT_FALSE(session.samples.back().late);

  late_next(line.unit(test::kRack));
  // The second late answer is still marked in its sample, but the session has told of it already,
  // so no event comes.
  EXPECT_EQ(polled(session, line.controller), std::vector<Event>{});
  EXPECT_TRUE(session.samples.back().late);
  lose_next(line.unit(test::kRack));
  EXPECT_EQ(polled(session, line.controller), std::vector<Event>{});
  EXPECT_TRUE(session.samples.back().missed);
  // The counts cover all the polls, not just the two that gave an event.
  EXPECT_EQ(session.summary().late_polls, 2u);
  EXPECT_EQ(session.summary().missed_polls, 2u);
}

TEST(MonitorSession, SensorSeverityChangesAgainstWhatWasLastKnown) {
  Line line;
  MonitorSession session = line.start(test::kRack);
  auto& cabinet = line.unit(test::kRack).sensors.at(0);  // normal 0 to 55 °C
  // Five degrees above the normal range, which makes a warning.
  cabinet.value = 60;
  const auto events = polled(session, line.controller);
  ASSERT_EQ(events.size(), 1u);
  // The delta names the sub-device and sensor number, the severity before and after, and the
  // reading behind it. The Ok comes from the baseline, as no poll came before.
  EXPECT_EQ(events[0].delta, Delta(SensorSeverityChanged{0, 0, "Cabinet temperature",
                                                         Severity::Ok, Severity::Warning, 60,
                                                         "°C"}));
  EXPECT_EQ(polled(session, line.controller), std::vector<Event>{});  // still a warning

  // A sensor never known before gives a sample and no delta.
  session.baseline.sensors.clear();
  // Both places a last severity could come from are emptied; with either left, the reading below
  // would be compared with it and give a change back to Ok.
  session.samples.clear();
  cabinet.value = 20;
  EXPECT_EQ(polled(session, line.controller), std::vector<Event>{});
  EXPECT_EQ(session.samples.back().sensors.at(0).severity, Severity::Ok);

  // Switched off in mid-session, this takes effect at the next poll: no sensor samples and no
  // packed question across sub-devices.
  session.watch_sensors = false;
  line.sent.clear();
  polled(session, line.controller);
  EXPECT_TRUE(session.samples.back().sensors.empty());
  for (const auto& p : line.sent) EXPECT_NE(p.pid, ids::kPackedPidSub);
}

TEST(MonitorSession, ACancelledOrFailedPollRecordsNothing) {
  Line line;
  MonitorSession session = line.start(test::kRack);
  // Already raised, so the first poll is cancelled before it can learn anything about the unit.
  auto stop = std::make_shared<std::atomic<bool>>(true);
  line.controller.cancel_flags().push_back(stop);
  auto cancelled = session.poll(line.controller);
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error().kind(), rdm::RdmError::Kind::Cancelled);
  EXPECT_TRUE(session.samples.empty());
  EXPECT_TRUE(session.events.empty());
  // A cancelled poll says nothing about presence, so the unit must not be taken for silent.
  EXPECT_FALSE(session.silent);
  line.controller.cancel_flags().clear();

  // Cancelled once the probe was answered, while the sensors are read.
  line.on_sent = [&](const rdm::RdmPacket& p) {
    // Raised when the probe's request has gone out, so the poll knows the unit is there and is
    // cancelled at a later question.
    if (p.pid == ids::kDmxStartAddress) stop->store(true);
  };
  line.controller.cancel_flags().push_back(stop);
  // The flag is still up from the first half; it must be lowered before the poll or the probe
  // would not get out.
  stop->store(false);
  auto midway = session.poll(line.controller);
  ASSERT_FALSE(midway);
  EXPECT_EQ(midway.error().kind(), rdm::RdmError::Kind::Cancelled);
  // Shows that this poll did get as far as the line, unlike the first one.
  EXPECT_GT(line.sent.size(), 0u);
  // The sample begun with the probe's answer is dropped, not kept half filled.
  EXPECT_TRUE(session.samples.empty());
  EXPECT_TRUE(session.events.empty());
}

// A session on a scripted line, started by hand: no sensors watched, the
// baseline at address 1 in personality 1.
struct Scripted {
  test::FakeLine line;
  MonitorSession session;

  // No start is run, so the script needs no answers for a baseline. What the polls compare against
  // is set here by hand.
  Scripted() {
    session.uid = test::kUnit;
    session.baseline.uid = test::kUnit;
    session.baseline.identity.info.dmx_start_address = 1;
    session.baseline.identity.info.personality_current = 1;
    // With sensors watched, each poll would ask for them too and take scripted answers meant for
    // the later questions.
    session.watch_sensors = false;
  }

  // One poll whose questions get `probe`, the status list, the personality
  // and then `more`.
  template <class... More>
  MonitorSession::Events poll(Answer probe, rdm::Bytes status, More... more) {
    // The answers are handed out in the order the questions come, so this order must match the
    // poll's. The personality answer {1, 3} is number 1 of 3, the same as the baseline, and so
    // gives no event.
    line.fake->script(std::move(probe), Answer::ack(std::move(status)), Answer::ack({1, 3}),
                      std::move(more)...);
    auto events = session.poll(line.controller);
    // An answer left over means that the poll asked fewer questions than the test expects.
    EXPECT_EQ(line.fake->script_left(), 0u);
    return events;
  }
};

// Two bytes, the high one first, as RDM sends its numbers: 17 becomes {0, 17} and 300 becomes {1,
// 44}.
rdm::Bytes address(std::uint16_t a) {
  return {static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(a)};
}

// Joins the messages into the data of one answer; an empty list gives an empty answer, which
// reports no messages.
rdm::Bytes status_list(std::vector<ids::status::StatusMessage> messages) {
  rdm::Bytes out;
  for (const auto& m : messages) m.encode_into(out);
  return out;
}

TEST(MonitorSession, TheProbesAnswerDecidesPresenceAndTheAddress) {
  Scripted s;
  // Refused as unknown: answering, no address, nothing noted, no change told.
  auto refused = s.poll(Answer::nack(0x0000), {});
  ASSERT_TRUE(refused) << refused.error().message();
  EXPECT_EQ(*refused, std::vector<Event>{});
  // A refusal is an answer, so the unit is present even though its address stays unknown.
  EXPECT_TRUE(s.session.samples.back().responded);
  EXPECT_FALSE(s.session.samples.back().start_address);
  EXPECT_TRUE(s.session.samples.back().problems.empty());

  // Three bytes: answering, no address, a "problem-failed" note.
  auto wrong = s.poll(Answer::ack({0, 1, 2}), {});
  ASSERT_TRUE(wrong) << wrong.error().message();
  const auto& problems = s.session.samples.back().problems;
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].id(), "problem-failed");
  EXPECT_NE(problems[0].text().find("DMX_START_ADDRESS"), std::string::npos) << problems[0].text();
  // The bad probe answer does not end the poll: the later questions are still asked and their
  // answers kept.
  EXPECT_EQ(s.session.samples.back().personality, 1);

  // The address and personality change against the baseline, each once.
  auto moved = s.poll(Answer::ack(address(17)), {});
  ASSERT_TRUE(moved);
  EXPECT_EQ(ids_of(*moved), std::vector<std::string>{"delta-config-changed"});
  // The two polls before this one learned no address, so the change is told against the baseline's
  // 1.
  EXPECT_EQ(moved->at(0).delta, Delta(ConfigChanged{"start_address", "1", "17"}));
  // Scripted directly, since the helper fixes the personality at 1. Address 17 is repeated and
  // must give no second event, being already known from the last poll.
  s.line.fake->script(Answer::ack(address(17)), Answer::ack({}), Answer::ack({2, 3}));
  auto personality = s.session.poll(s.line.controller);
  ASSERT_TRUE(personality);
  EXPECT_EQ(ids_of(*personality), std::vector<std::string>{"delta-config-changed"});
  EXPECT_EQ(personality->at(0).delta, Delta(ConfigChanged{"personality", "1", "2"}));
  // Four polls, each with a sample, but two events: one for the address and one for the
  // personality.
  EXPECT_EQ(s.session.events.size(), 2u);
  EXPECT_EQ(s.session.samples.size(), 4u);
}

TEST(MonitorSession, ProbeRestoresTheControllerHoweverItEnds) {
  test::FakeLine line;
  // A patience other than none, and a lowered mark, so that it shows whether the probe puts back
  // what it found or just some default.
  line.controller.set_patience(50ms);
  line.controller.set_answered_late(false);
  // The first question is not answered; the second is, late. The address must come from the
  // second.
  line.fake->script(Answer::silence(), Answer::ack(address(9)).late());
  const auto again = probe(line.controller, test::kUnit, false);
  ASSERT_TRUE(again.outcome);
  EXPECT_EQ(*again.outcome, 9);
  EXPECT_TRUE(again.late);
  EXPECT_TRUE(again.retried);
  EXPECT_EQ(line.controller.patience(), 50ms);
  // A late answer seen by the probe leaves the mark up, although it was down before.
  EXPECT_TRUE(line.controller.answered_late());

  line.controller.set_answered_late(false);
  line.fake->script(Answer::ack(address(9)).late(), Answer::silence());
  const auto late = probe(line.controller, test::kUnit, false);
  // Here the first question itself was answered late, so the probe reports lateness without
  // counting a retry.
  EXPECT_TRUE(late.late);
  EXPECT_FALSE(late.retried);

  // Both unanswered: the first failure, not retried.
  line.controller.set_answered_late(true);
  line.fake->script(Answer::silence(), Answer::silence());
  const auto gone = probe(line.controller, test::kUnit, false);
  ASSERT_FALSE(gone.outcome);
  EXPECT_EQ(gone.outcome.error().kind(), rdm::RdmError::Kind::NoResponse);
  // `retried` means that the second question brought the answer, not that it was asked, so it
  // stays false when both fail.
  EXPECT_FALSE(gone.late || gone.retried);
  EXPECT_TRUE(line.controller.answered_late());  // it was up before

  // Known silent: asked once, as the controller is set.
  line.controller.set_patience(std::nullopt);
  // Clears the earlier probes from the log, so the counts below are of this one alone.
  line.fake->clear_log();
  line.fake->script(Answer::silence());
  const auto once = probe(line.controller, test::kUnit, true);
  EXPECT_FALSE(once.outcome);
  // One ordinary request and no patient one: a unit known to be silent must not hold up each poll
  // with a second, longer wait.
  EXPECT_EQ(line.fake->count(testing::FakeTransport::Op::SendRequest), 1u);
  EXPECT_EQ(line.fake->count(testing::FakeTransport::Op::SendRequestPatiently), 0u);
}

TEST(MonitorSession, StatusMessagesAppearAndClear) {
  using ids::status::StatusMessage;
  Scripted s;
  // The three messages have the same sub-device and message id; they differ in severity byte and
  // data. 0x13 is 0x03 with the 0x10 bit set, which marks the warning as cleared.
  const StatusMessage raised{0, 0x03, 0x0001, 78, 0};  // warning, STS_OVERTEMP
  const StatusMessage hotter{0, 0x03, 0x0001, 85, 0};
  const StatusMessage cleared{0, 0x13, 0x0001, 0, 0};  // warning cleared

  auto first = s.poll(Answer::ack(address(1)), status_list({raised}));
  ASSERT_TRUE(first);
  ASSERT_EQ(ids_of(*first), std::vector<std::string>{"delta-status-appeared"});
  ASSERT_EQ(s.session.active_status.size(), 1u);

  auto changed = s.poll(Answer::ack(address(1)), status_list({hotter}));
  ASSERT_TRUE(changed);
  // The same condition with a new value, 78 then 85, is no new appearance. The entry kept as
  // active takes the new data without an event.
  EXPECT_EQ(*changed, std::vector<Event>{});
  EXPECT_EQ(s.session.active_status.at(0).data1, 85);

  auto gone = s.poll(Answer::ack(address(1)), status_list({cleared}));
  ASSERT_TRUE(gone);
  ASSERT_EQ(ids_of(*gone), std::vector<std::string>{"delta-status-cleared"});
  const auto& carried = std::get<poll::StatusCleared>(gone->at(0).delta);
  // The event carries the message as last seen active, the second poll's with 85, and not the
  // clearing message, whose data is 0.
  EXPECT_EQ(carried, (poll::StatusCleared{s.session.samples[1].status.at(0)}));
  EXPECT_TRUE(s.session.active_status.empty());

  // A clearing for a condition that is not active has nothing to end, so it gives no event and
  // adds no entry.
  auto never_seen = s.poll(Answer::ack(address(1)), status_list({cleared}));
  ASSERT_TRUE(never_seen);
  EXPECT_EQ(*never_seen, std::vector<Event>{});
}

TEST(MonitorSession, InputErrorCountersRiseAndAreCleared) {
  using CommsStatus = ids::comms::CommsStatus;
  Scripted s;
  // A baseline that has these counters makes the poll ask for them, which is why the script below
  // needs two more answers.
  s.session.baseline.extras.comms = CommsStatus{1, 1, 1};
  ids::e1_37_5::CommsStatusNsc nsc;
  nsc.error_count = 5;
  s.session.baseline.extras.comms_nsc = nsc;

  // Each poll sends both counters after the three usual answers, the older COMMS_STATUS first.
  const auto poll = [&](CommsStatus comms, std::uint32_t errors) {
    ids::e1_37_5::CommsStatusNsc now;
    now.error_count = errors;
    auto events = s.poll(Answer::ack(address(1)), {}, Answer::ack(comms.encode()),
                         Answer::ack(now.encode()));
    EXPECT_TRUE(events) << events.error().message();
    return events ? *events : std::vector<Event>{};
  };
  auto rose = poll({2, 1, 1}, 7);
  ASSERT_EQ(rose.size(), 2u);
  // The delta gives the sum of the three counters before and after: 1 + 1 + 1 = 3, then 2 + 1 + 1
  // = 4, with the new counters beside it.
  EXPECT_EQ(rose[0].delta, Delta(CommsErrors{3, 4, CommsStatus{2, 1, 1}}));
  // Compared on its own, from the baseline's 5 to 7, and told after the other.
  EXPECT_EQ(rose[1].delta, Delta(DmxErrors{5, 7}));
  // The sum falls from 4 to 0, which counts as a reset and not as errors.
  EXPECT_EQ(poll({0, 0, 0}, 7), std::vector<Event>{});  // cleared: nothing
  EXPECT_EQ(poll({0, 0, 0}, 7), std::vector<Event>{});
  auto again = poll({0, 1, 0}, 7);
  ASSERT_EQ(again.size(), 1u);
  // Measured from the reset value: 0 to 1 is a rise, although 1 is still below the 4 seen earlier.
  EXPECT_EQ(again[0].delta, Delta(CommsErrors{0, 1, CommsStatus{0, 1, 0}}));
}

TEST(MonitorSession, ATransportFailureEndsThePollWithNothingRecorded) {
  Scripted s;
  // The probe is answered and the next question fails in the transport. Unlike silence, that says
  // nothing about the unit, so the poll returns the error and drops the sample it had begun.
  s.line.fake->script(Answer::ack(address(1)), Answer::error("cable pulled"));
  auto failed = s.session.poll(s.line.controller);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind(), rdm::RdmError::Kind::Transport);
  EXPECT_TRUE(s.session.samples.empty());
  EXPECT_TRUE(s.session.events.empty());
}

// ---- load tests running on a session

// A hold of `seconds` begun now on the session's line, holding `channels`
// channels of the unit at full, before picture from the baseline.
load::LoadHold hold_now(MonitorSession& session, testing::FakeClock& clock, int seconds,
                        std::uint16_t channels = 12) {
  load::LoadHold hold;
  hold.level = 255;
  hold.started_ms = clock.unix_ms();
  // Widened to 64 bits before the multiplication, so that long holds do not overflow an int. The
  // wall-clock end here and `due` on the other clock must stand for the same moment.
  hold.ends_ms = hold.started_ms + static_cast<std::uint64_t>(seconds) * 1000;
  hold.due = clock.now() + std::chrono::seconds(seconds);
  for (std::uint16_t c = 1; c <= channels; ++c) hold.hold.channels.push_back({c, c, 255});
  // The session's samples and events from these places on belong to the load; what came earlier
  // must not count in its report.
  hold.first_sample = session.samples.size();
  hold.first_event = session.events.size();
  return hold;
}

// The same for sentences: the ids say which notes or problems a report has without tying a test to
// their wording.
std::vector<std::string> ids_of(const std::vector<text::Sentence>& sentences) {
  std::vector<std::string> out;
  for (const auto& s : sentences) out.push_back(s.id());
  return out;
}

TEST(MonitorSessionLoad, EndingAHoldGivesOneReport) {
  Scripted s;
  // With a frame held, the load's end is the moment the output is ended, not the planned one.
  s.line.fake->set_held(rdm::DmxFrame::from_levels(std::vector<std::uint8_t>(12, 255)));
  s.line.fake->set_stop_ends_output(true);
  s.session.load = hold_now(s.session, *s.line.clock, 120);
  s.session.load->notes = {text::Sentence(text::Message("load-drove-modules").arg("count", 2),
                                          text::Locale())};
  // 40 ms past the planned end, to tell the true time held, 120.04 s, from the 120 s the note
  // rounds it to.
  s.line.clock->advance(120'040ms);

  const load::LoadReport* report = s.session.end_load_with(s.line.controller, std::nullopt, {});
  ASSERT_NE(report, nullptr);
  EXPECT_FALSE(s.session.load);
  EXPECT_EQ(s.line.fake->dmx_stops(), 1u);
  EXPECT_TRUE(report->output_ended);
  EXPECT_EQ(report->ended_ms, s.line.clock->unix_ms());  // a frame was held: now
  EXPECT_DOUBLE_EQ(report->held_s, 120.04);
  EXPECT_EQ(report->polls, 0u);
  // No poll ran during the hold, so there is no round trip to give, and an absent value must not
  // turn into zero.
  EXPECT_FALSE(report->round_trip);
  EXPECT_EQ(report->outcome, load::LoadOutcome::NothingMoved);
  EXPECT_EQ(report->summary.id(), "load-nothing-moved");
  EXPECT_TRUE(report->problems.empty());
  // Notes made while the load ran come first; the one on what was held is added at the end.
  EXPECT_EQ(ids_of(report->notes), (std::vector<std::string>{"load-drove-modules", "load-held"}));
  EXPECT_EQ(report->notes[1].text(), "Held every one of 12 slots at 255 for 120 s, then ended output.");
  EXPECT_EQ(report->hold.channels.size(), 12u);

  // Ending twice is allowed: with no hold left the call gives null, files no second report and
  // sends no second stop.
  EXPECT_EQ(s.session.end_load_with(s.line.controller, std::nullopt, {}), nullptr);
  EXPECT_EQ(s.session.loads.size(), 1u);
  EXPECT_EQ(s.line.fake->dmx_stops(), 1u);  // no hold: nothing stopped
}

TEST(MonitorSessionLoad, WhatMovedUnderOutputAndTheHeldNote) {
  Scripted s;
  // Switched on again for this test, with one sensor set up by hand, so each poll has one question
  // more than in the helper's script.
  s.session.watch_sensors = true;
  s.session.baseline.sensors = {findings::snapshot::SensorReading{}};
  s.session.baseline.sensors[0].name = "Lamp";
  s.session.baseline.sensors[0].value = 40;
  ids::sensor::SensorDefinition lamp;
  lamp.number = 0;
  // The range is wide enough for both 40 and 41 to be normal: the sensor moves without a severity
  // event, which leaves the status message as the one event.
  lamp.range_min = -100;
  lamp.range_max = 1000;
  lamp.normal_min = -100;
  lamp.normal_max = 1000;
  s.session.sensor_sources = {{lamp, 0}};
  s.session.packed_index_sensors = false;
  s.session.load = hold_now(s.session, *s.line.clock, 60, 10);
  // Taken after the baseline's sensor is filled in, as the picture is drawn from the session.
  s.session.load->before = before_sensors(s.session);
  s.session.load->rested = {{5, 0, std::nullopt, false}, {6, 0, std::nullopt, false}};

  // One poll under load: the sensor reads 41, a status message appears.
  const ids::status::StatusMessage raised{0, 0x03, 0x0001, 78, 0};
  ids::sensor::SensorValue value;
  value.present = 41;
  // The sensor is asked between the probe and the status list, which is why the helper's fixed
  // script does not fit here.
  s.line.fake->script(Answer::ack(address(1)), Answer::ack(value.encode()),
                      Answer::ack(status_list({raised})), Answer::ack({1, 3}));
  auto polled_under = s.session.poll(s.line.controller);
  ASSERT_TRUE(polled_under) << polled_under.error().message();
  ASSERT_TRUE(s.session.load);

  s.line.clock->advance(1s);
  const auto* report = s.session.end_load_with(s.line.controller, std::nullopt, {});
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->ended_ms, s.session.loads[0].started_ms + 1000);  // no frame held
  EXPECT_EQ(report->polls, 1u);
  EXPECT_EQ(report->status_appeared.size(), 1u);
  EXPECT_EQ(report->events.size(), 1u);
  ASSERT_EQ(report->movements.size(), 1u);
  EXPECT_TRUE(report->movements[0].moved);
  // From 40 at the baseline to 41 under output: one unit is enough to count as moved in this
  // setup.
  EXPECT_EQ(report->movements[0].after, 41);
  EXPECT_EQ(report->outcome, load::LoadOutcome::Moved);
  EXPECT_EQ(report->summary.text(),
            "7FF1:00000020: 1 of 1 sensor moved under output, and a condition appeared that was "
            "not there at idle.");
  EXPECT_EQ(ids_of(report->notes), (std::vector<std::string>{"load-correlation", "load-held-others"}));
  // Ten channels were held and two of them, 5 and 6, were rested, so the note speaks of 10 - 2 =
  // 8.
  EXPECT_EQ(report->notes[1].args().at("channels"), text::Arg(std::uint64_t{8}));

  // With overrides, the held note lists them.
  s.session.load = hold_now(s.session, *s.line.clock, 60, 10);
  // Slots given a level of their own change the note: it lists each as slot and level, and counts
  // the two.
  s.session.load->overrides = {{9, 0}, {10, 0}};
  const auto* slots = s.session.end_load_with(s.line.controller, std::nullopt, {});
  ASSERT_NE(slots, nullptr);
  EXPECT_EQ(slots->notes.back().id(), "load-held-slots");
  EXPECT_EQ(slots->notes.back().args().at("slots"), text::Arg("9 at 0, 10 at 0"));
  EXPECT_EQ(slots->notes.back().args().at("count"), text::Arg(std::uint64_t{2}));
}

TEST(MonitorSessionLoad, OutputThatCannotBeEndedIsSaid) {
  Scripted s;
  s.line.fake->set_held(rdm::DmxFrame::from_levels(std::vector<std::uint8_t>(12, 255)));
  s.line.fake->set_stop_ends_output(false);  // a broadcast DISC_UN_MUTE must follow
  // The only answer in the script is taken by the request that has to follow the stop, and it
  // fails there.
  s.line.fake->script(Answer::error("the widget went away"));
  s.session.load = hold_now(s.session, *s.line.clock, 60);
  const auto cause = poll::problem("load-poll-failed", test::kUnit, "cable", text::Locale());
  const auto* report = s.session.end_load_with(s.line.controller, cause, {});
  ASSERT_NE(report, nullptr);
  // A failed stop must not lose the load: the report is still given, and says that the output may
  // be on.
  EXPECT_FALSE(report->output_ended);
  EXPECT_EQ(ids_of(report->problems),
            (std::vector<std::string>{"load-poll-failed", "load-not-stopped"}));
  EXPECT_NE(report->problems[1].text().find("the widget went away"), std::string::npos)
      << report->problems[1].text();
}

TEST(MonitorSessionLoad, PollsUnderAHoldEndItWhenDueFailedOrTaken) {
  // Due at once: the poll ends the load first, without a cause.
  {
    Scripted s;
    s.session.load = hold_now(s.session, *s.line.clock, 1);
    // Exactly at the planned end, which already counts as due.
    s.line.clock->advance(1s);
    auto events = s.poll(Answer::ack(address(1)), {});
    ASSERT_TRUE(events);
    EXPECT_FALSE(s.session.load);
    ASSERT_EQ(s.session.loads.size(), 1u);
    EXPECT_TRUE(s.session.loads[0].problems.empty());
    // The load is ended before the poll asks anything, so that poll's sample lies outside it.
    EXPECT_EQ(s.session.loads[0].polls, 0u);
  }
  // A failed poll ends it with "load-poll-failed" and is still reported.
  {
    Scripted s;
    s.session.load = hold_now(s.session, *s.line.clock, 60);
    s.line.fake->script(Answer::ack(address(1)), Answer::error("cable pulled"));
    auto failed = s.session.poll(s.line.controller);
    // The caller gets the error and the load is ended as well; a hold must not go on when its unit
    // can no longer be polled.
    ASSERT_FALSE(failed);
    ASSERT_EQ(s.session.loads.size(), 1u);
    EXPECT_EQ(ids_of(s.session.loads[0].problems), std::vector<std::string>{"load-poll-failed"});
  }
  // Output taken away: "load-output-taken" with the line's reason; no frame
  // held, so the end is the sooner of now and the planned end.
  {
    Scripted s;
    s.session.load = hold_now(s.session, *s.line.clock, 60);
    s.line.fake->set_dmx_ended("another console took universe 1");
    s.line.clock->advance(2s);
    auto events = s.session.poll(s.line.controller);
    // Output taken by another is a problem of the load, not of the poll, which still succeeds.
    ASSERT_TRUE(events);
    ASSERT_EQ(s.session.loads.size(), 1u);
    const auto& problems = s.session.loads[0].problems;
    ASSERT_EQ(ids_of(problems), std::vector<std::string>{"load-output-taken"});
    EXPECT_NE(problems[0].text().find("another console took universe 1"), std::string::npos);
    // Two seconds into a hold of sixty, now is sooner than the planned end.
    EXPECT_EQ(s.session.loads[0].ended_ms, s.line.clock->unix_ms());
  }
}

TEST(MonitorSessionLoad, APollUnderAHoldIsBoundedByItsTimeLeft) {
  Line line;
  MonitorSession session = line.start(test::kRack);
  session.load = hold_now(session, *line.clock, 60);
  line.clock->advance(58'500ms);  // 1.5 s left
  const auto start = line.clock->now();
  std::vector<std::optional<rdm::Instant>> deadlines;
  // Notes the deadline in force at each question, then lets 600 ms pass as if the line were slow.
  line.on_sent = [&](const rdm::RdmPacket&) {
    deadlines.push_back(line.controller.deadline());
    line.clock->advance(600ms);  // each question takes its time
  };
  auto events = session.poll(line.controller);
  ASSERT_TRUE(events) << events.error().message();
  ASSERT_FALSE(deadlines.empty());
  // One fixed moment for the whole poll: the time left is shared by its questions, not granted
  // anew to each.
  for (const auto& d : deadlines) EXPECT_EQ(d, start + 1500ms);
  // Questions go out at 0, 600 and 1200 ms; the third ends at 1800 ms, past the 1500 ms left, so a
  // fourth may not be sent.
  EXPECT_LE(deadlines.size(), 3u);  // the rest were out of time
  EXPECT_EQ(line.controller.deadline(), std::nullopt);  // put back
  EXPECT_TRUE(line.controller.out_of_time());            // the poll ran out of time
  EXPECT_FALSE(session.load);                            // and the load was then due
  ASSERT_EQ(session.loads.size(), 1u);
  // Running out of time in the last poll is a normal end, so it leaves no problem behind.
  EXPECT_TRUE(session.loads[0].problems.empty());
  // The shortened poll still counts: its sample is recorded first, and the load is ended after it.
  EXPECT_EQ(session.loads[0].polls, 1u);
}

}  // namespace monitor_session_test
}  // namespace veltrix::tasks::monitor
