/*
 * Takes whole snapshots of simulated units and of scripted lines, and compares the document, its
 * problems and the state the controller is left in. A snapshot starts with DEVICE_INFO, without
 * which it fails; later trouble becomes an entry in the problems, and a spent budget ends the
 * reading early but still gives a result. While it runs it puts its own deadline, patience and
 * reply memo on the controller, and these must be gone again after success, cancellation or an
 * exception. The last test checks, without a line, the small rules for counters, brand and rollup.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "sim_bench.hpp"
#include "unit_replies.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "no_quirks.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/testing/repeated_requests.hpp"

namespace veltrix::findings::snapshot {

using findings::assess::UnlistedCounter;

namespace take_snapshot_test {

using assess::Severity;
using namespace std::chrono_literals;
using rdm::sim::SimDevice;
using testing::Answer;
namespace ids = rdm::pid;
const text::Locale kEn;
const manufacturer_pids::ManufacturerPids kNoTables;
const test::NoQuirks kNoModels;

// Fills in the empty tables and the locale. The default of 300 seconds is far more than the fake
// lines use, so only the tests about the budget run out of time.
Result<SnapshotRead, rdm::RdmError> take(rdm::Controller& c, const rdm::Uid& uid,
                                         rdm::Duration budget = 300s) {
  return take_snapshot_within(c, uid, kNoTables, kNoModels, kEn, budget);
}

std::vector<std::string> ids_of(const std::vector<text::Sentence>& sentences) {
  std::vector<std::string> out;
  for (const auto& s : sentences) out.push_back(s.id());
  return out;
}

TEST(TakeSnapshot, TheBenchFixtures) {
  // One bench serves all three units in turn, so anything a snapshot left on the controller would
  // show in the next one.
  test::Bench bench;
  for (const rdm::Uid& uid : {test::kAura, test::kDimmer, test::kRack}) {
    SCOPED_TRACE(uid.to_string());
    auto read = take(bench.controller, uid);
    ASSERT_TRUE(read) << read.error().message();
    const auto& [s, context] = *read;
    EXPECT_EQ(s.uid, uid);
    EXPECT_EQ(s.identity.uid, uid);
    EXPECT_EQ(s.manufacturer_source, ManufacturerSource::Fixture);
    EXPECT_EQ(s.sensors.size(), s.identity.info.sensor_count);
    EXPECT_EQ(s.sub_devices.size(), s.identity.info.sub_device_count);
    EXPECT_TRUE(s.parameter_list.has_value());
    EXPECT_FALSE(s.parameters.empty());
    // The rack is the one fixture that may lack a self-test.
    EXPECT_TRUE(s.self_test.supported || uid == test::kRack);
    EXPECT_EQ(s.rollup, rollup_of(s));
    // The message after `<<` is evaluated only when the check fails, so `problems[0]` is not
    // touched on an empty list.
    EXPECT_TRUE(s.problems.empty()) << s.problems[0].text();
    EXPECT_EQ(s.taken_at_unix_ms, testing::FakeClock::kStartUnixMs);  // the controller's clock
    ASSERT_TRUE(context.supported);
    // The sources also hold the sensors of sub-devices, whose number is not 0. Only the root's are
    // counted, since `s.sensors` holds just those.
    std::size_t root_sensors = 0;
    for (const auto& source : context.sensor_sources) root_sensors += source.sub_device == 0;
    EXPECT_EQ(root_sensors, s.sensors.size());
    // The limits were on the controller only for the reading; none was set before, so none may
    // remain.
    EXPECT_FALSE(bench.controller.deadline().has_value());
    EXPECT_FALSE(bench.controller.patience().has_value());
    EXPECT_FALSE(bench.controller.out_of_time());
  }
  test::Bench fresh;  // reading the status list empties it
  auto rack = take(fresh.controller, test::kRack);
  ASSERT_TRUE(rack);
  const auto& s = rack->first;
  // Positions start at 0 and sub-devices at 1: index 2 is sub-device 3 and index 4 is sub-device
  // 5. The size is asserted first because the lines below index into the list.
  ASSERT_EQ(s.sub_devices.size(), 6u);
  // The status entry reaches the report of its sub-device, and from there the rollup of the whole
  // unit.
  EXPECT_EQ(s.sub_devices[2].rollup, Severity::Error);  // the breaker trip of channel 3
  EXPECT_EQ(s.sub_devices[4].status_threshold, "none");
  EXPECT_EQ(s.rollup, Severity::Error);
  ASSERT_FALSE(rack->second.sensor_sources.empty());
  // The sources go on through the sub-devices, so the last one belongs to the last sub-device.
  EXPECT_EQ(rack->second.sensor_sources.back().sub_device, 6);
  EXPECT_TRUE(rack->second.sub_device_supported.has_value());

  auto aura = take(fresh.controller, test::kAura);
  ASSERT_TRUE(aura);
  EXPECT_EQ(aura->first.manufacturer, "Martin Professional");
  EXPECT_EQ(aura->first.counters.device_hours, 8412u);
}

TEST(TakeSnapshot, EachBenchFixtureIsAskedEveryGetOnceForTheSameDocument) {
  // bench_snapshots/ holds each fixture's document as read when every step
  // still asked for itself; sharing the answers must not change a byte.
  struct Case {
    const char* name;
    SimDevice unit;
  };
  const Case cases[] = {{"aura", SimDevice::mac_aura(test::kAura.device_id)},
                        {"dimmer", SimDevice::sim_dimmer(test::kDimmer.device_id)},
                        {"rack", SimDevice::sim_rack(test::kRack.device_id)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeLine line;
    // Answering can change a unit, for instance by emptying its status list, so a copy of the
    // const case is used.
    SimDevice unit = c.unit;
    testing::RepeatedRequests repeats;
    // Each request passes through the simulated unit and is recorded together with its reply.
    // Empty bytes stand for a unit that does not answer.
    line.fake->otherwise(Answer::custom([&](const rdm::RdmPacket& request) -> rdm::Bytes {
      auto reply = unit.respond(request, line.clock->now());
      repeats.watch(request, reply);
      return reply ? *reply->encode() : rdm::Bytes{};
    }));
    auto read = take(line.controller, unit.uid);
    ASSERT_TRUE(read) << read.error().message();
    for (const auto& again : repeats.repeated())
      ADD_FAILURE() << "asked again: " << rdm::pid_name(again.pid) << " sub-device "
                    << again.sub_device << " with " << again.parameter_data.size() << " bytes";
    // Guards the check above: with nothing watched, no repeat could be found and the test would
    // pass for no reason.
    EXPECT_GT(repeats.watched(), 50u);
    // Answers are shared only within one snapshot. A memo left on the controller would give the
    // next reading old values.
    EXPECT_EQ(line.controller.reply_memo(), nullptr);

    std::ifstream in(std::string(VELTRIX_SOURCE_DIR) +
                     "/libs/findings/tests/snapshot/bench_snapshots/" + c.name + ".json");
    std::stringstream expected;
    expected << in.rdbuf();
    // A file that cannot be opened also reads as empty, so this separates a missing document from
    // a changed one.
    ASSERT_FALSE(expected.str().empty());
    // Compared byte for byte, so key order and layout count too. The stored file ends in a newline
    // that the writer does not add.
    EXPECT_EQ(json::write_pretty(read->first) + "\n", expected.str());
  }
}

TEST(TakeSnapshot, MisbehavingUnitsBecomeProblems) {
  rdm::sim::SimEnv env;
  env.set("VELTRIX_SIM_FIXTURES", "dimmer");
  env.set("VELTRIX_SIM_LOSE", "7FF1:00000042:9");
  env.set("VELTRIX_SIM_SILENT", "7FF1:00000042:DEVICE_HOURS");
  testing::FakeClock clock;
  auto line = rdm::sim::bench_from(env, clock);
  ASSERT_TRUE(line) << line.error().message();
  test::Bench bench(std::move(*line));
  // The refusal is planted in the simulated unit itself, on top of the troubles set through the
  // environment.
  bench.sim->device_mut(test::kDimmer)
      ->get_nacks.insert_or_assign(ids::kLampHours, rdm::NackReason::Code::HardwareFault);
  auto read = take(bench.controller, test::kDimmer);
  ASSERT_TRUE(read) << read.error().message();
  const auto problems = ids_of(read->first.problems);
  EXPECT_NE(std::find(problems.begin(), problems.end(), "problem-refused"), problems.end());
  EXPECT_NE(std::find(problems.begin(), problems.end(), "problem-failed"), problems.end());
  // An unanswered counter has no value, which is not the same as zero hours.
  EXPECT_EQ(read->first.counters.device_hours, std::nullopt);

  // A unit whose every reply comes late: the patient DEVICE_INFO still counts.
  rdm::sim::SimEnv late_env;
  late_env.set("VELTRIX_SIM_FIXTURES", "dimmer");
  late_env.set("VELTRIX_SIM_LATE", "7FF1:00000042:1");
  auto slow_line = rdm::sim::bench_from(late_env, clock);
  ASSERT_TRUE(slow_line) << slow_line.error().message();
  test::Bench slow(std::move(*slow_line));
  auto late = take(slow.controller, test::kDimmer);
  ASSERT_TRUE(late) << late.error().message();
  // The late answer is used, so the snapshot succeeds, but it must be noted. The note comes first
  // because DEVICE_INFO is the first thing asked.
  ASSERT_FALSE(late->first.problems.empty());
  EXPECT_EQ(late->first.problems[0].id(), "problem-answered-late");
  EXPECT_EQ(late->first.problems[0].args().at("what"), text::Arg("DEVICE_INFO"));
  EXPECT_TRUE(slow.controller.answered_late());
}

TEST(TakeSnapshot, DeviceInfoRules) {
  {
    test::FakeLine line;
    // The first DEVICE_INFO gets silence and the second a late answer, which gives exactly two
    // notes: one for the lateness and one for asking twice.
    line.fake->script(Answer::silence(), Answer::ack(test::device_info(1, 1)).late());
    // Everything else is refused as unknown, which is not noted as a problem, so the two notes
    // above are the whole list.
    line.fake->otherwise(Answer::nack(0x0000));
    auto read = take(line.controller, test::kUnit);
    ASSERT_TRUE(read) << read.error().message();
    EXPECT_EQ(ids_of(read->first.problems),
              (std::vector<std::string>{"problem-answered-late", "problem-asked-twice"}));
    EXPECT_EQ(read->first.problems[0].args().at("sub_device"), text::Arg(0));
    // DEVICE_INFO is sent with the longer patience from the first try, not only after a silence.
    // It is taken off again before the snapshot returns.
    EXPECT_EQ(line.fake->calls()[0].patience, rdm::SubDevice::kPatience);
    EXPECT_TRUE(line.controller.answered_late());
    EXPECT_FALSE(line.controller.patience().has_value());
    // No list: no dump, and every counter stays where it is.
    EXPECT_TRUE(read->first.parameters.empty());
    EXPECT_EQ(read->first.parameter_list, std::nullopt);
    // With no list to compare against, no counter can be called unlisted, so this is none and not
    // an empty list.
    EXPECT_EQ(read->first.counters.unlisted, std::nullopt);
  }
  {
    test::FakeLine line;
    // A refused DEVICE_INFO fails the snapshot at once. The single packet shows that it is not
    // asked again.
    line.fake->script(Answer::nack(0x0002));
    auto read = take(line.controller, test::kUnit);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind(), rdm::RdmError::Kind::Nack);
    EXPECT_EQ(line.fake->sent_packets().size(), 1u);
  }
}

TEST(TakeSnapshot, TheBudget) {
  struct Case {
    const char* what;
    rdm::Duration budget;
    std::optional<rdm::Duration> earlier;  // a deadline the controller already has
    std::int64_t minutes;
  };
  // Minutes are rounded up: 61 seconds give 2, and 300 seconds give 5. In the second case the
  // earlier deadline at 70 seconds is the one that ends the reading, but the note still names the
  // budget of 5 minutes.
  const Case cases[] = {
      {"61 seconds", 61s, std::nullopt, 2},
      {"an earlier deadline is kept", 300s, 70s, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::FakeLine line;
    line.fake->attach_clock(line.clock);
    // Every exchange moves the fake clock by 10 seconds, so time runs out after a countable number
    // of requests and without real waiting.
    line.fake->set_round_trip(10s);
    line.fake->script(Answer::ack(test::device_info(1, 1)));
    line.fake->otherwise(Answer::nack(0x0000));
    std::optional<rdm::Instant> earlier;
    if (c.earlier) earlier = line.clock->now() + *c.earlier;
    line.controller.set_deadline(earlier);
    auto read = take(line.controller, test::kUnit, c.budget);
    ASSERT_TRUE(read) << read.error().message();
    const auto& problems = read->first.problems;
    ASSERT_EQ(ids_of(problems), std::vector<std::string>{"problem-out-of-time"});
    EXPECT_EQ(problems[0].args().at("minutes"), text::Arg(c.minutes));
    // The deadline found on the controller is put back, or none if there was none.
    EXPECT_EQ(line.controller.deadline(), earlier);
    EXPECT_TRUE(line.controller.out_of_time());
    // 50 s for DEVICE_INFO and the labels, then the budget's worth of requests.
    EXPECT_LE(line.fake->sent_packets().size(), 12u);
  }
  {
    test::FakeLine line;
    line.fake->script(Answer::ack(test::device_info(1, 1)));
    line.fake->otherwise(Answer::nack(0x0000));
    // The largest duration cannot be added to a later clock time without overflow. It has to act
    // as no limit: nothing runs out of time and no deadline is left behind.
    auto read = take(line.controller, test::kUnit, rdm::Duration::max());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->first.problems.empty());
    EXPECT_FALSE(line.controller.deadline().has_value());
  }
}

TEST(TakeSnapshot, CancelledFromAnotherThreadDuringTheSensors) {
  test::FakeLine line;
  SimDevice unit = SimDevice::sim_dimmer(0x20);
  // The unit takes over the address that the snapshot asks for, so that it answers requests to it.
  unit.uid = test::kUnit;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  line.controller.cancel_flags().push_back(stop);
  line.fake->otherwise(Answer::custom([&](const rdm::RdmPacket& request) {
    // Sensors may be reached by single definitions or through the packed index, so either request
    // sets the flag.
    if (request.pid == ids::kSensorDefinition || request.pid == ids::kPackedPidIndex)
      std::thread([&] { stop->store(true); }).join();
    return *unit.respond(request)->encode();
  }));
  auto read = take(line.controller, test::kUnit);
  ASSERT_FALSE(read);
  // Cancelling gives an error and no partial document, unlike running out of time, which gives a
  // document with a note.
  EXPECT_EQ(read.error().kind(), rdm::RdmError::Kind::Cancelled);
  EXPECT_FALSE(line.controller.deadline().has_value());
}

TEST(TakeSnapshot, AnExceptionLeavesTheControllerAsItWas) {
  test::FakeLine line;
  SimDevice unit = SimDevice::sim_dimmer(0x20);
  unit.uid = test::kUnit;
  line.fake->otherwise(Answer::custom([&](const rdm::RdmPacket& request) -> rdm::Bytes {
    // Throws in the middle of the sensors, when the snapshot's own deadline and patience are in
    // place, so only proper unwinding can restore the old ones.
    if (request.pid == ids::kSensorValue || request.pid == ids::kPackedPidIndex)
      throw std::runtime_error("broken driver");
    return *unit.respond(request)->encode();
  }));
  // Both limits get values of their own beforehand. With none set, putting them back could not be
  // told apart from merely clearing them.
  const rdm::Instant before = line.clock->now() + 1000s;
  line.controller.set_deadline(before);
  line.controller.set_patience(5s);
  EXPECT_THROW(take(line.controller, test::kUnit), std::runtime_error);
  EXPECT_EQ(line.controller.deadline(), before);
  EXPECT_EQ(line.controller.patience(), rdm::Duration(5s));
  EXPECT_FALSE(line.controller.out_of_time());
}

TEST(TakeSnapshot, SmallRules) {
  // Counters the list leaves out.
  Counters c;
  c.device_hours = 10;
  c.lamp_hours = 20;
  c.lamp_state = text::Sentence("reading-lamp-state", {}, "on");
  Supported list;
  // Lists the lamp hours only. The other two counters are therefore moved out, in the order device
  // hours, lamp state, and the lamp hours stay at 20.
  list.pids = {ids::kLampHours};
  c.set_aside_unlisted(list);
  EXPECT_EQ(c.device_hours, std::nullopt);
  EXPECT_EQ(c.lamp_hours, 20u);
  EXPECT_EQ(c.lamp_state, std::nullopt);
  ASSERT_TRUE(c.unlisted);
  ASSERT_EQ(c.unlisted->size(), 2u);
  // A counter with a number keeps it in the entry and has no state; the lamp state does the
  // opposite and keeps its sentence.
  EXPECT_EQ((*c.unlisted)[0], (UnlistedCounter{"device_hours", ids::kDeviceHours, 10, std::nullopt}));
  EXPECT_EQ((*c.unlisted)[1].counter, "lamp_state");
  EXPECT_EQ((*c.unlisted)[1].state->text(), "on");
  Counters listed;
  listed.lamp_hours = 20;
  listed.set_aside_unlisted(list);
  EXPECT_EQ(listed.unlisted, std::nullopt);  // nothing moved: none, not an empty list

  // The brand.
  rdm::DeviceIdentity identity;
  // The unit's own label wins after trimming, and the source is Fixture for this manufacturer
  // number.
  identity.manufacturer_label = rdm::pid::text::Text{"  Acme Lights ", {}};
  EXPECT_EQ(resolve_manufacturer(0x7FF1, identity),
            (std::pair<std::optional<std::string>, ManufacturerSource>{"Acme Lights",
                                                                       ManufacturerSource::Fixture}));
  // A label of blanks counts as no label, so the manufacturer number decides: 0x4D50 is found in
  // the registry, and 0x7EF1 is not, which leaves no name at all.
  identity.manufacturer_label = rdm::pid::text::Text{"   ", {}};
  EXPECT_EQ(resolve_manufacturer(0x4D50, identity).second, ManufacturerSource::Registry);
  EXPECT_EQ(resolve_manufacturer(0x7EF1, identity),
            (std::pair<std::optional<std::string>, ManufacturerSource>{std::nullopt,
                                                                       ManufacturerSource::Unknown}));

  // The rollup: sub-devices count by their rollup, sensor notes do not.
  DiagnosticSnapshot s;
  // With nothing found, the rollup is Ok.
  EXPECT_EQ(rollup_of(s), Severity::Ok);
  s.sensors.resize(1);
  s.sensors[0].notes.emplace_back(Severity::Error, "x", text::Args{}, "x");
  EXPECT_EQ(rollup_of(s), Severity::Ok);
  s.sub_devices.resize(1);
  s.sub_devices[0].rollup = Severity::Warning;
  // The finding is worse than the rollup next to it. The result below stays Warning, which shows
  // that a sub-device's findings are not looked at again.
  s.sub_devices[0].findings.emplace_back(Severity::Error, "x", text::Args{}, "x");
  EXPECT_EQ(rollup_of(s), Severity::Warning);
  // A finding of the self-test does count directly, and it lifts the result from Warning to Error
  // because the worst severity wins.
  s.self_test.findings.emplace_back(Severity::Error, "x", text::Args{}, "x");
  EXPECT_EQ(rollup_of(s), Severity::Error);
}

}  // namespace take_snapshot_test
}  // namespace veltrix::findings::snapshot
