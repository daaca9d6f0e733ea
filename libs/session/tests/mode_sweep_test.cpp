// Mode sweeps on the session: step by step, in one call with its progress and
// stop, a line failing part-way, and putting back a unit that a dead run left
// in another mode. The aura (personalities 1, 2 and 3, found in 2 at
// address 1) answers from the simulated units.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "sim_units.hpp"
#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/state/running/running_file.hpp"
#include "veltrix/enttec/widget/enttec_error.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace mode_sweep_test {

namespace fs = std::filesystem;
namespace running = state::running;
using checks::failure;
using Json = nlohmann::json;
using rdm::sim::SimDevice;

const std::string kAura = "4D50:0A1B2C3D";
// A request with nothing but a unit asks for every personality the unit has and for the snapshot
// check.
const std::string kAuraSweep = R"({"uid":"4D50:0A1B2C3D"})";
using Silence = std::optional<std::optional<rdm::Bytes>>;

// The fake line inside a widget that can go away: while `gone` answers true
// for a request, the request fails as the widget's would once unplugged.
class Unpluggable final : public rdm::RdmTransport {
 public:
  // The predicate sits behind a shared pointer, so a test can put in a new one after this
  // transport has been moved into the session.
  Unpluggable(std::unique_ptr<testing::FakeTransport> inner,
              std::shared_ptr<std::function<bool(const rdm::RdmPacket&)>> gone)
      : inner_(std::move(inner)), gone_(std::move(gone)) {}

  Result<rdm::MaybeReply, rdm::TransportError> send_request(rdm::ByteView r) override {
    // A request that fails here is not passed on, so the simulated unit does not see it and keeps
    // its state, as with a cable pulled before the send.
    if (unplugged(r)) return error();
    return inner_->send_request(r);
  }
  Result<rdm::PatientReply, rdm::TransportError> send_request_patiently(rdm::ByteView r, rdm::Duration p) override {
    // Patient requests pass the same check. Without it a sweep could still reach the unit this way
    // while the widget is meant to be gone.
    if (unplugged(r)) return error();
    return inner_->send_request_patiently(r, p);
  }
  Result<rdm::MaybeReply, rdm::TransportError> send_discovery(rdm::ByteView r) override {
    // Discovery and the DMX calls below go straight through, so `gone` cuts off RDM requests only.
    return inner_->send_discovery(r);
  }
  bool can_send_dmx() override { return inner_->can_send_dmx(); }
  Status<rdm::TransportError> send_dmx(const rdm::DmxFrame& f) override { return inner_->send_dmx(f); }
  void stop_dmx() override { inner_->stop_dmx(); }
  bool stop_ends_output() override { return inner_->stop_ends_output(); }
  std::optional<rdm::DmxFrame> held_dmx() override { return inner_->held_dmx(); }

 private:
  bool unplugged(rdm::ByteView r) const {
    // Bytes that do not decode as a packet count as not unplugged and go on to the inner line. The
    // holder is tested for an empty function before the call, because calling an empty
    // `std::function` throws.
    const auto packet = rdm::RdmPacket::decode(r);
    return packet && *gone_ && (*gone_)(*packet);
  }
  static rdm::TransportError error() {
    // The session reports this error under the id `widget-gone`, which is what the tests look for.
    return rdm::TransportError::wrap(enttec::widget::EnttecError(enttec::widget::EnttecError::PortGone{}));
  }
  std::unique_ptr<testing::FakeTransport> inner_;
  std::shared_ptr<std::function<bool(const rdm::RdmPacket&)>> gone_;
};

struct AuraLine : checks::SimUnits {
  std::shared_ptr<std::function<bool(const rdm::RdmPacket&)>> gone;
  testing::TempDir store;

  // The default is a holder with an empty function, which fails no request. A test makes the line
  // fail by assigning to `*line.gone`.
  explicit AuraLine(std::shared_ptr<std::function<bool(const rdm::RdmPacket&)>> unplug =
                        std::make_shared<std::function<bool(const rdm::RdmPacket&)>>())
      : SimUnits({SimDevice::mac_aura(0x0A1B2C3D)},
                 [unplug](std::unique_ptr<testing::FakeTransport> fake) {
                   // The lambda holds its own copy of the shared pointer, taken while the base is
                   // built. The base comes before the members, so the later move into `gone`
                   // leaves this copy valid, and both point to the same predicate.
                   return std::make_unique<Unpluggable>(std::move(fake), unplug);
                 }),
        gone(std::move(unplug)) {
    // Sweep records are filed in the test's own temporary folder, which is where `last_filed`
    // finds them.
    line->set_captures_dir(store.path().string());
  }
  rdm::sim::SimDevice& aura() { return unit(kAura.c_str()); }
  // The personalities asked for by SET, in order.
  std::vector<int> personality_sets() const {
    // SETs that got no answer or a refusal are counted as well, so the list shows what the session
    // tried and not only what the unit accepted.
    std::vector<int> out;
    for (const auto& data : sent(rdm::pid::kDmxPersonality, rdm::CommandClass::SetCommand)) out.push_back(data.at(0));
    return out;
  }
  // The record last filed, read back.
  Json last_filed() const {
    // With nothing filed the result is a JSON null, so a comparison with a record fails plainly
    // and no missing file is opened.
    const auto path = line->last_saved_path();
    if (!path) return nullptr;
    std::ifstream in(*path);
    return Json::parse(in);
  }
};

std::vector<int> column_personalities(const Json& record) {
  std::vector<int> out;
  for (const auto& column : record["columns"]) out.push_back(column["personality"]);
  return out;
}

TEST(ModeSweepSteps, SnapshotSweepEntersEachModeAndPutsTheUnitBack) {
  AuraLine line;
  const std::string started = json::mode_sweep_start_json(*line.line, kAuraSweep);
  // `original` is what the unit is put back to at the end, and `pending` lists the modes still to
  // enter, in the order they will be entered.
  EXPECT_EQ(started, R"({"original":{"address":1,"personality":2},"pending":[1,2,3]})");
  EXPECT_TRUE(line.line->mode_sweep_active());
  EXPECT_TRUE(line.personality_sets().empty());  // starting only reads

  // A second sweep, of either kind, is refused; the first is untouched.
  EXPECT_EQ(failure([&] { (void)json::mode_sweep_start_json(*line.line, kAuraSweep); }), kAlreadySweeping);
  EXPECT_EQ(failure([&] { (void)json::sweep_json(*line.line, kAuraSweep); }), kAlreadySweeping);

  for (int expected : {1, 2, 3}) {
    SCOPED_TRACE(expected);
    const auto entered = json::mode_sweep_enter_json(*line.line);
    ASSERT_TRUE(entered);
    const Json step = Json::parse(*entered);
    // `nlohmann::json` keeps object keys sorted, so a text that equals its own parsed and dumped
    // form was already compact and in name order.
    EXPECT_EQ(*entered, step.dump());  // keys in name order at every depth
    EXPECT_EQ(step["column"]["personality"], expected);
    EXPECT_EQ(step["column"]["outcome"], "checked");
    EXPECT_TRUE(step["plan"].is_null());
    if (step["column"].contains("lines")) {
      EXPECT_FALSE(step["column"]["lines"].empty());
    }
    EXPECT_EQ(line.aura().personality, expected);
  }
  EXPECT_FALSE(json::mode_sweep_enter_json(*line.line));  // no mode left; the unit stays in 3
  EXPECT_EQ(line.aura().personality, 3);

  const auto finished = json::mode_sweep_finish_json(*line.line);
  ASSERT_TRUE(finished);
  const Json record = Json::parse(*finished);
  EXPECT_EQ(record["restored"], true);
  EXPECT_EQ(column_personalities(record), (std::vector<int>{1, 2, 3}));
  // Three SETs enter the modes and the fourth puts back personality 2. The extra call that found
  // no mode left sent none, so going back is the work of finishing alone.
  EXPECT_EQ(line.personality_sets(), (std::vector<int>{1, 2, 3, 2}));
  EXPECT_EQ(line.aura().personality, 2);
  EXPECT_EQ(line.last_filed(), record);  // filed, and the last saved path
  EXPECT_FALSE(line.line->mode_sweep_active());
  // After the end the two calls differ: finishing again quietly gives nothing, while entering a
  // mode is a failure.
  EXPECT_FALSE(json::mode_sweep_finish_json(*line.line));  // finishing twice gives nothing
  EXPECT_EQ(failure([&] { (void)json::mode_sweep_enter_json(*line.line); }), kNoModeSweep);
}

TEST(ModeSweepSteps, AWalkSweepWalksEachModeIntoItsColumn) {
  AuraLine line;
  (void)json::mode_sweep_start_json(*line.line, R"({"uid":"4D50:0A1B2C3D","personalities":[1,3],"check":"walk"})");
  // Personality 2 is left out of the request, so the steps go from 1 straight to 3. The test does
  // not end the walk itself: entering the next mode closes the open walk first.
  for (int expected : {1, 3}) {
    SCOPED_TRACE(expected);
    const auto entered = json::mode_sweep_enter_json(*line.line);
    ASSERT_TRUE(entered);
    const Json step = Json::parse(*entered);
    EXPECT_EQ(*entered, step.dump());
    ASSERT_TRUE(step["plan"].is_object());
    EXPECT_EQ(step["plan"]["personality"], expected);
    EXPECT_EQ(line.line->channel_walk_uid(), rdm::Uid::parse(kAura).value());
    // The walk is the line's walk: shown and marked like the technician's own.
    (void)line.line->channel_walk_show(1, 0);
    line.line->channel_walk_mark(1, tasks::walk::Verdict::Pass, std::nullopt);
    // A second sweep, or the technician's, is refused while the walk is open.
    EXPECT_EQ(failure([&] { (void)json::sweep_json(*line.line, kAuraSweep); }), kWalkOpen);
  }
  EXPECT_FALSE(json::mode_sweep_enter_json(*line.line));  // the last walk ends into its column
  EXPECT_FALSE(line.line->channel_walk_uid());
  // `value()` throws if there is no record, so a sweep that ended too early fails the test here.
  const Json record = Json::parse(json::mode_sweep_finish_json(*line.line).value());
  for (const auto& column : record["columns"]) {
    ASSERT_TRUE(column.contains("walk")) << column.dump();
    EXPECT_EQ(column["walk"]["uid"], kAura);
  }
  EXPECT_EQ(record["restored"], true);
  EXPECT_EQ(line.aura().personality, 2);
  // The walk drove the line to show a slot, and no frame of it may stay up once the sweep is
  // finished.
  EXPECT_FALSE(line.fake->held_dmx());
}

TEST(ModeSweepSteps, AWalkThatCannotStartFailsTheCheckInTheRecordOnly) {
  AuraLine line;
  // The vector counts from zero, so index 2 is personality 3.
  line.aura().personalities[2].footprint = 0;  // nothing to walk in personality 3
  (void)json::mode_sweep_start_json(*line.line, R"({"uid":"4D50:0A1B2C3D","personalities":[3],"check":"walk"})");
  const Json step = Json::parse(json::mode_sweep_enter_json(*line.line).value());
  EXPECT_TRUE(step["plan"].is_null());
  // Entering the mode worked, so the step gives its column without a word of the failed check. The
  // failure shows only in the finished record below.
  EXPECT_FALSE(step["column"].contains("check_failed"));
  EXPECT_FALSE(line.line->channel_walk_uid());
  const Json record = Json::parse(json::mode_sweep_finish_json(*line.line).value());
  EXPECT_EQ(record["columns"][0]["check_failed"]["id"], "sweep-walk-not-run");
  EXPECT_EQ(record["columns"][0]["check_failed"]["args"]["number"], 3);
}

TEST(ModeSweepSteps, StartRefusals) {
  struct Case {
    std::string name;
    std::string request;
    std::function<void(AuraLine&)> before;
    std::string refusal;  // "(no failure)" when the sweep starts
  };
  // `before` brings the line into the state that should refuse the sweep. It is null where the
  // request alone is the reason, which is why the loop tests it before calling it.
  const std::vector<Case> cases = {
      {"a request without a unit", "{}", nullptr, "missing field `uid` at line 1 column 2"},
      {"a closing line", kAuraSweep, [](AuraLine& l) { (void)l.line->release_line(); }, kClosing},
      {"a watch running", kAuraSweep, [](AuraLine& l) { (void)l.line->monitor_start(rdm::Uid::parse(kAura).value()); },
       driving_while_watching(std::vector<rdm::Uid>{rdm::Uid::parse(kAura).value()})},
      {"a load on a line that cannot drive", R"({"uid":"4D50:0A1B2C3D","check":"load"})",
       [](AuraLine& l) { l.fake->set_can_send_dmx(false); },
       "this connection can ask questions but cannot send DMX, so it cannot drive a fixture"},
      {"a snapshot sweep on a line that cannot drive", kAuraSweep, [](AuraLine& l) { l.fake->set_can_send_dmx(false); },
       "(no failure)"},
      {"a unit with one mode", kAuraSweep, [](AuraLine& l) { l.aura().personalities.resize(1); },
       "4D50:0A1B2C3D has only one personality, so there is nothing to sweep."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh line, so a released line or a running watch does not carry over into
    // the next one.
    AuraLine line;
    if (c.before) c.before(line);
    const std::string refusal = failure([&] { (void)json::mode_sweep_start_json(*line.line, c.request); });
    // For this case only the unit's UID at the start of the sentence is compared.
    if (c.name == "a unit with one mode") {
      EXPECT_EQ(refusal.rfind("4D50:0A1B2C3D", 0), 0u) << refusal;
    } else {
      EXPECT_EQ(refusal, c.refusal);
    }
    // A sweep is active exactly when the start was not refused, so a refusal leaves nothing half
    // open. Even the case that does start has sent no SET yet.
    EXPECT_EQ(line.line->mode_sweep_active(), refusal == "(no failure)");
    EXPECT_TRUE(line.personality_sets().empty());
  }
}

TEST(ModeSweepSteps, ALineFailingWhileEnteringPutsTheUnitBackBeforeTheError) {
  AuraLine line;
  // The SET into personality 3 is lost to the line, once.
  *line.gone = [once = std::make_shared<bool>(true)](const rdm::RdmPacket& p) {
    // The flag is behind a shared pointer because the lambda's call operator is const and copies
    // of the function must share one count. It is cleared after the first loss, so the line works
    // again by the time the unit is put back.
    const bool fail = *once && p.pid == rdm::pid::kDmxPersonality && p.command_class == rdm::CommandClass::SetCommand &&
                      p.parameter_data == rdm::Bytes{3};
    if (fail) *once = false;
    return fail;
  };
  (void)json::mode_sweep_start_json(*line.line, R"({"uid":"4D50:0A1B2C3D","personalities":[1,3]})");
  ASSERT_TRUE(json::mode_sweep_enter_json(*line.line));
  try {
    (void)json::mode_sweep_enter_json(*line.line);
    // Reached only if entering personality 3 returned without throwing.
    FAIL() << "entered";
  } catch (const Error& e) {
    EXPECT_EQ(e.id(), "widget-gone");
  }
  // The failed step ends the sweep by itself: the unit is back in 2 and the record is filed
  // without a call to finish.
  EXPECT_FALSE(line.line->mode_sweep_active());
  EXPECT_EQ(line.aura().personality, 2);
  const Json record = line.last_filed();
  EXPECT_EQ(record["restored"], true);
  // Index 1 is personality 3, the second of the two modes asked for.
  EXPECT_EQ(record["columns"][1]["outcome"], "failed");
}

TEST(SweepRun, PicksModesInOrderAndPublishesProgress) {
  AuraLine line;
  std::vector<std::string> seen;
  *line.intercept = [&](const rdm::RdmPacket& p) -> Silence {
    if (p.pid == rdm::pid::kDmxPersonality && p.command_class == rdm::CommandClass::SetCommand)
      if (auto progress = json::sweep_progress_json(*line.line)) seen.push_back(*progress);
    // An empty outer optional lets the simulated unit answer as usual, so this hook only watches.
    return std::nullopt;
  };
  EXPECT_FALSE(json::sweep_progress_json(*line.line));
  // The modes are run in ascending order and once each, so 3, 1, 3 becomes 1, 3.
  const Json record = Json::parse(json::sweep_json(*line.line, R"({"uid":"4D50:0A1B2C3D","personalities":[3,1,3]})"));
  EXPECT_EQ(column_personalities(record), (std::vector<int>{1, 3}));
  EXPECT_EQ(record["restored"], true);
  EXPECT_FALSE(record.contains("incomplete"));
  EXPECT_EQ(line.aura().personality, 2);
  // The hook runs at each SET of the personality. The first two entries are the modes being
  // entered. The third repeats the last one because the SET back to 2 goes out while the progress
  // still names personality 3.
  EXPECT_EQ(seen, (std::vector<std::string>{R"({"personality":1,"index":0,"of":2})",
                                            R"({"personality":3,"index":1,"of":2})",
                                            R"({"personality":3,"index":1,"of":2})"}));
  EXPECT_FALSE(json::sweep_progress_json(*line.line));  // emptied once the sweep returned
  EXPECT_EQ(line.last_filed(), record);
}

TEST(SweepRun, ALoadSweepReportsItsHoldTimes) {
  AuraLine line;
  std::vector<std::string> seen;
  *line.intercept = [&](const rdm::RdmPacket&) -> Silence {
    // Progress is sampled at every request and a repeat of the last text is dropped, so `seen`
    // holds each change once.
    if (auto progress = json::sweep_progress_json(*line.line))
      if (seen.empty() || seen.back() != *progress) seen.push_back(*progress);
    return std::nullopt;
  };
  const Json record = Json::parse(json::sweep_json(
      *line.line, R"({"uid":"4D50:0A1B2C3D","personalities":[1,3],"check":"load","seconds":2,"interval_ms":500})"));
  EXPECT_EQ(record["columns"][0]["outcome"], "checked");
  EXPECT_TRUE(record["columns"][0].contains("load"));
  EXPECT_EQ(record["restored"], true);
  EXPECT_FALSE(line.fake->held_dmx());  // no frame of the sweep's own left up
  // The whole text must match, so a progress without its times does not count. The elapsed time
  // may be any number, while the total must be the 2 seconds asked for.
  const std::regex timed(R"(\{"personality":3,"index":1,"of":2,"elapsed_s":[0-9.e+-]+,"total_s":2\.0\})");
  bool timed_seen = false;
  for (const auto& progress : seen) timed_seen = timed_seen || std::regex_match(progress, timed);
  EXPECT_TRUE(timed_seen) << ::testing::PrintToString(seen);
}

TEST(SweepRun, CancelRefusalsAndAWidgetGoneMidSweep) {
  {
    SCOPED_TRACE("cancelled while in the first mode");
    AuraLine line;
    *line.intercept = [&](const rdm::RdmPacket& p) -> Silence {
      // The cancel arrives from inside the sweep's own request for personality 1. It is not an
      // error: the call still returns its record, with the modes after the first marked as not
      // reached and the unit put back.
      if (p.pid == rdm::pid::kDmxPersonality && p.command_class == rdm::CommandClass::SetCommand &&
          p.parameter_data == rdm::Bytes{1})
        line.line->cancel_sweep();
      return std::nullopt;
    };
    const Json record = Json::parse(json::sweep_json(*line.line, kAuraSweep));
    EXPECT_EQ(record["incomplete"], true);
    EXPECT_EQ(record["columns"][1]["outcome"], "not_reached");
    EXPECT_EQ(record["columns"][2]["outcome"], "not_reached");
    EXPECT_EQ(record["restored"], true);
    EXPECT_EQ(line.aura().personality, 2);
  }
  {
    SCOPED_TRACE("refused before anything is sent");
    AuraLine line;
    // A walk needs a person to judge each slot, so the sweep in one call refuses it, while the
    // step by step sweep accepts the same check.
    EXPECT_EQ(failure([&] { (void)json::sweep_json(*line.line, R"({"uid":"4D50:0A1B2C3D","check":"walk"})"); }),
              std::string(tasks::sweep::SweepError::kWalkNeedsPerson));
    // A frame already held on the line makes the sweep refuse, so levels someone has put up are
    // not disturbed.
    ASSERT_TRUE(line.fake->send_dmx(rdm::DmxFrame{}));
    EXPECT_EQ(failure([&] { (void)json::sweep_json(*line.line, kAuraSweep); }), kHeldLevels);
    EXPECT_TRUE(line.personality_sets().empty());
  }
  {
    SCOPED_TRACE("the widget unplugged while entering personality 3");
    AuraLine line;
    *line.gone = [unplugged = std::make_shared<bool>(false)](const rdm::RdmPacket& p) {
      // The flag stays set once personality 3 is asked for, so the SET that would put the unit
      // back fails as well. That is why `restored` is false here and true after the single loss in
      // the earlier test.
      if (p.pid == rdm::pid::kDmxPersonality && p.command_class == rdm::CommandClass::SetCommand &&
          p.parameter_data == rdm::Bytes{3})
        *unplugged = true;
      return *unplugged;
    };
    try {
      (void)json::sweep_json(*line.line, kAuraSweep);
      FAIL() << "returned";
    } catch (const Error& e) {
      EXPECT_EQ(e.id(), "widget-gone");
    }
    // Filed all the same, with the failed mode's sentence among its problems.
    const Json record = line.last_filed();
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record["restored"], false);
    EXPECT_EQ(record["columns"][2]["outcome"], "failed");
    // Only the presence of the id is checked, as other problems may stand beside it.
    std::vector<std::string> ids;
    for (const auto& problem : record["problems"]) ids.push_back(problem["id"]);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "sweep-not-entered"), ids.end()) << record["problems"].dump();
    EXPECT_FALSE(json::sweep_progress_json(*line.line));
  }
}

// A pid that belonged to a process that has exited and been reaped.
std::uint32_t dead_pid() {
  const pid_t child = ::fork();
  // `_exit` ends the child without running exit handlers or flushing stream buffers copied from
  // the test process, which would otherwise write their content twice.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return static_cast<std::uint32_t>(child);
}

// The marker a run that died mid-sweep left: task 1 the sweep of the aura
// (found in 2 at 1), task 2 another task of `kind`.
fs::path dead_run(const fs::path& folder, running::TaskKind other) {
  running::RunningFile file{"bench", dead_pid(), "app", 1000, {}};
  running::Task sweep;
  sweep.id = 1;
  sweep.kind = running::TaskKind::Sweep;
  sweep.uid = rdm::Uid::parse(kAura).value();
  sweep.port = "simulated";
  // The first two values are the way back: personality 2 and address 1.
  sweep.sweep = running::SweepState{2, 1, 3};
  running::Task walk = sweep;
  walk.id = 2;
  walk.kind = other;
  // The copy took over the sweep state, so it is removed here. Task 2 then has no way back, which
  // is what makes recovering it a refusal.
  walk.sweep.reset();
  file.tasks = {sweep, walk};
  const fs::path path = folder / "bench-1.json";
  std::ofstream(path) << running::marker_text(file);
  return path;
}

TEST(SweepRecovery, PutsTheUnitBackPatientlyAndDismissesTheEntry) {
  struct Case {
    std::string name;
    // A value other than 2 means the unit still stands in a mode of the dead run.
    int unit_in;          // the aura's personality when recovery starts
    int silent_sets;      // SETs of the personality left unanswered first
    bool refused;         // the unit refuses the personality
    // One outcome for the personality, then one for the address. A refused personality ends the
    // recovery, so the address has no entry.
    std::vector<std::string> outcomes;
    int personality_sets;
    bool dismissed;
  };
  // In the first case the unit is in 3: one SET goes unanswered, the second lands, and the address
  // is already right, which makes two SETs with changed and unchanged. A refusal is not tried
  // again and keeps the marker's entry. A unit already in 2 needs no SET, and its entry still
  // goes.
  const std::vector<Case> cases = {
      {"silent once", 3, 1, false, {"changed", "unchanged"}, 2, true},
      {"refused", 3, 0, true, {"refused"}, 1, false},
      {"both already in place", 2, 0, false, {"unchanged", "unchanged"}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AuraLine line;
    testing::TempDir folder;
    const fs::path marker = dead_run(folder.path(), running::TaskKind::Monitor);
    line.aura().personality = static_cast<std::uint8_t>(c.unit_in);
    int silent = c.silent_sets;
    *line.intercept = [&](const rdm::RdmPacket& p) -> Silence {
      if (p.pid != rdm::pid::kDmxPersonality || p.command_class != rdm::CommandClass::SetCommand) return std::nullopt;
      if (silent > 0) {
        --silent;
        // The outer optional is set and the inner one empty, which means no reply at all, unlike
        // the plain `nullopt` that lets the unit answer.
        return Silence(std::optional<rdm::Bytes>());
      }
      // In RDM the response type 0x02 is a refusal with a reason, and reason 0x0006 is data out of
      // range.
      if (c.refused) return Silence(checks::SimUnits::reply(p, 0x02, {0x00, 0x06}));
      return std::nullopt;
    };
    const Json reports = Json::parse(json::recover_sweep_json(*line.line, marker.string(), 1));
    std::vector<std::string> outcomes;
    for (const auto& report : reports) outcomes.push_back(report["outcome"]);
    EXPECT_EQ(outcomes, c.outcomes);
    EXPECT_EQ(static_cast<int>(line.personality_sets().size()), c.personality_sets);
    EXPECT_EQ(line.aura().personality, c.refused ? 3 : 2);
    // `dead_task` gives nothing once the entry has been removed from the marker, so an empty
    // result means it was dismissed.
    const auto left = running::dead_task(marker, 1);
    EXPECT_EQ(!left, c.dismissed);
    EXPECT_TRUE(running::dead_task(marker, 2));  // the other task stays
  }
}

TEST(SweepRecovery, Refusals) {
  AuraLine line;
  testing::TempDir folder;
  const fs::path marker = dead_run(folder.path(), running::TaskKind::Walk);
  // Task 2 is in the marker but is a walk without a sweep state, while task 9 is not listed at
  // all, so the two refusals differ.
  EXPECT_EQ(failure([&] { (void)json::recover_sweep_json(*line.line, marker.string(), 2); }), kNotSweepWithWayBack);
  EXPECT_EQ(failure([&] { (void)json::recover_sweep_json(*line.line, marker.string(), 9); }),
            marker.string() + " lists no task 9");
  (void)line.line->release_line();
  // Task 1 could be recovered, so it is the released line alone that refuses here.
  EXPECT_EQ(failure([&] { (void)json::recover_sweep_json(*line.line, marker.string(), 1); }), kClosing);
  EXPECT_TRUE(line.personality_sets().empty());
}

TEST(ModeSweepRelease, ReleasingTheLineEndsAStepByStepSweep) {
  AuraLine line;
  (void)json::mode_sweep_start_json(*line.line, kAuraSweep);
  // Only the first of three modes is entered, so the release finds the unit away from its own
  // personality with two modes still pending.
  ASSERT_TRUE(json::mode_sweep_enter_json(*line.line));
  EXPECT_EQ(line.aura().personality, 1);
  // The empty list means the release has nothing left behind to report, so putting the unit back
  // succeeded.
  EXPECT_TRUE(line.line->release_line().empty());
  EXPECT_FALSE(line.line->mode_sweep_active());
  EXPECT_EQ(line.aura().personality, 2);
  EXPECT_EQ(line.last_filed()["incomplete"], true);
}

}  // namespace mode_sweep_test
}  // namespace veltrix::session
