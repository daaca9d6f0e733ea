/*
 * Completes a fake call's pending result with an answer chosen by the call's name and, for a few
 * names, by the run's call number. `answer_plainly` is the way in: it handles the numbered answers
 * itself and looks the others up in a table built once. Nothing is remembered from one call to the
 * next, so an answer can be worked out again from the name, arguments and number alone. Functions
 * that write a call number into an answer are paired with ones that read it back, and the two must
 * agree on the wording. The snapshot, the personalities and the plan's units describe the same two
 * units, so their addresses and footprints have to change together.
 */
#include "explorer/plain_answers.hpp"

#include <functional>
#include <map>
#include <memory>

namespace veltrix::appmodel::explorer {

namespace {

using Asked = testing::FakeLineClient::Asked;
using Answer = std::function<void(Asked&)>;

// T is spelled out where the literal has another type: `with("en-US")` would deduce a `const
// char*`, not the `std::string` the call is pending on. The value is captured by copy and not
// moved out, as one table entry answers its call many times.
template <class T>
Answer with(T value) {
  return [value](Asked& call) { call.pending<T>().complete(value); };
}

// T{} is value-initialized, so a list comes out empty and an optional comes out as none.
template <class T>
Answer empty() {
  return with(T{});
}

Answer done() {
  return [](Asked& call) { call.pending<void>().complete(); };
}

// The parse results are dereferenced unchecked, so an entry of `explored_units` that does not
// parse must not be added.
std::vector<rdm::Uid> found() {
  std::vector<rdm::Uid> uids;
  for (const std::string& uid : explored_units()) uids.push_back(*rdm::Uid::parse(uid));
  return uids;
}

// The label takes the last character of the uid, so 7FF0:00000002 becomes "Truss 2". Units whose
// uids end alike would share a label.
rdm::DeviceIdentity identity_of(const std::string& uid) {
  rdm::DeviceIdentity identity;
  identity.uid = *rdm::Uid::parse(uid);
  identity.info.model_id = 0x42;
  identity.device_label = rdm::pid::text::Text{"Truss " + uid.substr(uid.size() - 1), std::nullopt};
  return identity;
}

// The first argument of a call made for one unit.
std::string unit_of(const Asked& call) {
  // The arguments are held by their exact types, so asking for the wrong tuple throws. The
  // one-string form is tried first, then string and bool; a call of any other shape is answered as
  // for the first unit.
  try {
    return std::get<0>(call.arguments<std::string>());
  } catch (const std::bad_any_cast&) {
  }
  try {
    return std::get<0>(call.arguments<std::string, bool>());
  } catch (const std::bad_any_cast&) {
  }
  return explored_units().front();
}

const std::map<std::string, Answer>& answers() {
  // Built on the first call by a lambda run in place and const from then on. An entry sees only
  // the call, not its number, so an answer that depends on the number belongs in `answer_plainly`
  // instead.
  static const std::map<std::string, Answer> table = [] {
    std::map<std::string, Answer> t;
    t["locale"] = with<std::string>("en-US");
    t["set_locale"] = done();
    t["discover"] = with(found());
    t["rediscover"] = with(found());
    t["starts_chosen"] = with(true);
    t["discovery_unresolved"] = empty<std::vector<findings::assess::UnresolvedUid>>();
    t["discovery_roster"] = empty<std::optional<tasks::roster::Roster>>();
    t["identity"] = [](Asked& call) {
      call.pending<rdm::DeviceIdentity>().complete(identity_of(unit_of(call)));
    };
    t["presence"] = empty<std::vector<session::Presence>>();
    t["line_findings"] = empty<std::vector<findings::line::LineFinding>>();
    t["notes"] = empty<std::vector<stores::captures::SavedNote>>();
    t["symptoms"] = empty<std::vector<session::SymptomName>>();
    t["complaint"] = empty<std::vector<findings::symptom::Symptom>>();
    t["set_complaint"] = with<std::string>("complaint.json");
    t["read_complaint"] = empty<std::vector<findings::symptom::SymptomReading>>();
    t["monitor_start"] = [](Asked& call) {
      call.pending<client::SnapshotCache::Snapshot>().complete(explored_snapshot(unit_of(call)));
    };
    t["monitor_start_line"] = empty<session::LineStart>();
    t["monitor_poll"] = empty<session::MonitorPoll>();
    t["monitor_summary"] = empty<tasks::monitor::SessionSummary>();
    t["monitor_line_summary"] = empty<tasks::monitor::LineSummary>();
    t["monitor_stop"] = done();
    t["monitor_uids"] = empty<std::vector<rdm::Uid>>();
    t["monitor_uid"] = empty<std::optional<rdm::Uid>>();
    // Fixed whatever came before: after a `monitor_start` answered from this table, this entry
    // still says false.
    t["monitor_active"] = with(false);
    t["monitor_is_agents"] = with(false);
    t["monitor_load_plan"] = empty<tasks::load::LoadPlanned>();
    t["monitor_load_start"] = empty<tasks::load::LoadHold>();
    t["monitor_load"] = empty<std::optional<tasks::load::LoadHold>>();
    t["monitor_load_stop"] = empty<std::optional<tasks::load::LoadReport>>();
    t["identify_lit"] = with(false);
    t["set_identify_lit"] = done();
    t["identify_unlabelled"] = empty<tasks::identify::UnlabelledReport>();
    t["identify_walk_start"] = done();
    t["identify_walk_stop"] = empty<std::vector<tasks::scan::FailedFixture>>();
    t["can_send_dmx"] = with(true);
    t["hold_dmx"] = [](Asked& call) {
      tasks::output::HoldReport held;
      // A full DMX universe.
      held.slots = 512;
      call.pending<tasks::output::HoldReport>().complete(held);
    };
    t["held_dmx"] = empty<std::optional<tasks::output::HoldReport>>();
    t["stop_dmx"] = with<std::string>("output ended");
    t["channel_walk_start"] = [](Asked& call) {
      tasks::walk::WalkPlan plan;
      plan.uid = *rdm::Uid::parse(unit_of(call));
      plan.start_address = 1;
      plan.personality = 1;
      plan.footprint = 16;
      // Two channels walked, so that a walk's start shows its first one.
      for (std::uint16_t channel : {std::uint16_t{1}, std::uint16_t{2}}) {
        tasks::walk::WalkChannel walked;
        walked.channel = channel;
        walked.steps = {{0, std::nullopt}, {255, std::nullopt}};
        plan.channels.push_back(walked);
      }
      call.pending<tasks::walk::WalkPlan>().complete(plan);
    };
    t["channel_walk_show"] = empty<tasks::walk::WalkView>();
    t["channel_walk_mark"] = done();
    t["channel_walk_finish"] = empty<std::optional<tasks::walk::WalkRecord>>();
    t["sweep"] = empty<tasks::sweep::SweepRecord>();
    t["mode_sweep_start"] = empty<session::ModeSweepStart>();
    t["mode_sweep_enter"] = empty<std::optional<session::ModeSweepStep>>();
    t["mode_sweep_finish"] = empty<std::optional<tasks::sweep::SweepRecord>>();
    t["set_device_label"] = done();
    t["set_address"] = empty<tasks::edit::EditReport>();
    t["set_personality"] = empty<tasks::edit::EditReport>();
    t["set_counter"] = done();
    t["plan_apply"] = empty<tasks::edit::plan::AppliedPlan>();
    t["saved_snapshots"] = empty<std::vector<stores::captures::SavedSnapshot>>();
    t["captures_dir"] = empty<std::optional<std::string>>();
    t["set_captures_dir"] = done();
    t["read_template"] = empty<tasks::template_::SettingsTemplate>();
    t["load_template"] = empty<tasks::template_::SettingsTemplate>();
    t["saved_templates"] = empty<std::vector<tasks::template_::SavedTemplate>>();
    t["apply_template"] = empty<tasks::template_::ApplyReport>();
    t["finish_repair"] = empty<findings::finish::FinishReport>();
    t["repair_sheet"] = empty<tasks::repair_sheet::RepairSheet>();
    t["load_manufacturer_pids"] = with(std::uint32_t{0});
    t["load_pid_library"] = with(std::uint32_t{0});
    t["profiles_dir"] = empty<std::optional<std::string>>();
    t["gdtf_dir"] = empty<std::optional<std::string>>();
    t["rig_rows"] = empty<std::vector<tasks::rig::RigRow>>();
    t["take_agent_scans"] = empty<std::vector<client::SnapshotCache::Snapshot>>();
    t["mcp_start"] = with<std::string>("http://127.0.0.1:1/mcp");
    t["mcp_stop"] = done();
    t["mcp_url"] = empty<std::optional<std::string>>();
    t["mcp_password"] = empty<std::optional<std::string>>();
    t["wire_log"] = empty<session::WireView>();
    return t;
  }();
  return table;
}

}  // namespace

// The order matters: the first unit sits at address 1 and is the one `unit_of` falls back to.
// Being a local static, the list is ready whenever the answer table is first built.
const std::vector<std::string>& explored_units() {
  static const std::vector<std::string> units = {"7FF0:00000001", "7FF0:00000002"};
  return units;
}

client::SnapshotCache::Snapshot explored_snapshot(const std::string& uid) {
  auto taken = std::make_shared<findings::snapshot::DiagnosticSnapshot>();
  taken->uid = *rdm::Uid::parse(uid);
  taken->identity = identity_of(uid);
  // The first unit's 16 slots fill 1 to 16, so the other starts at 17 and they do not overlap. Any
  // uid but the first gets 17.
  taken->config.start_address = uid == explored_units().front() ? 1 : 17;
  taken->config.personality = 1;
  taken->config.personality_count = 2;
  taken->config.footprint = 16;
  return taken;
}

tasks::edit::Personalities explored_modes(std::uint64_t call) {
  tasks::edit::Personalities modes;
  modes.current = 1;
  // Only the second description changes between calls. The first choice keeps the 16 slots that
  // the snapshot gives for personality 1, and the two choices match its `personality_count`.
  modes.choices = {{1, 16, "Standard"}, {2, 24, "Extended, call " + std::to_string(call)}};
  return modes;
}

// Reads "Extended, call 12" back as 12. Lists of another length, a missing description or another
// beginning give none, but a matching beginning with no digits after it makes `std::stoull` throw.
std::optional<std::uint64_t> modes_call(const tasks::edit::Personalities& modes) {
  static const std::string kNamed = "Extended, call ";
  if (modes.choices.size() != 2 || !modes.choices[1].description) return std::nullopt;
  const std::string& said = *modes.choices[1].description;
  if (said.rfind(kNamed, 0) != 0) return std::nullopt;
  return std::stoull(said.substr(kNamed.size()));
}

std::vector<tasks::edit::plan::LineUnit> explored_plan_line(std::uint64_t call) {
  std::vector<tasks::edit::plan::LineUnit> units;
  std::uint16_t address = 1;
  for (const std::string& uid : explored_units()) {
    tasks::edit::plan::LineUnit unit;
    unit.uid = *rdm::Uid::parse(uid);
    unit.label = "Bench, call " + std::to_string(call);
    unit.address = address;
    unit.personality = 1;
    unit.footprint = 16;
    units.push_back(unit);
    // Steps by the footprint, giving 1 and 17 as the snapshots do.
    address += 16;
  }
  return units;
}

std::optional<std::uint64_t> plan_line_call(const std::vector<tasks::edit::plan::LineUnit>& units) {
  static const std::string kNamed = "Bench, call ";
  std::optional<std::uint64_t> earliest;
  for (const auto& unit : units) {
    // Units without a label, or with one that does not begin this way, are passed over and do not
    // spoil the answer of the rest.
    if (!unit.label || unit.label->rfind(kNamed, 0) != 0) continue;
    const std::uint64_t call = std::stoull(unit.label->substr(kNamed.size()));
    // The lowest number wins, so a list mixing labels from calls 12 and 15 gives 12 and shows that
    // part of it is from the older read.
    if (!earliest || call < *earliest) earliest = call;
  }
  return earliest;
}

std::optional<std::string> walk_lit_at(std::uint64_t number,
                                       const std::vector<std::string>& walked) {
  // One unit after the other, and now and then nothing more (the walk's
  // end); only the units the walk was started on, those of its own line.
  if (number % 3 == 0 || walked.empty()) return std::nullopt;
  // With two units, calls 1, 2, 4 and 5 light the second, first, first and second, while 3 and 6
  // light none. The second remainder keeps the index at 0 when only one unit is walked; the empty
  // list had to be turned away before it, as it would divide by zero.
  return walked[number % 2 % walked.size()];
}

tasks::identify::WalkStep walk_step_at(std::uint64_t number,
                                       const std::vector<std::string>& walked) {
  tasks::identify::WalkStep step;
  // Set even when nothing is lit; `position` and `lit` then keep their defaults.
  step.count = walked.size();
  if (std::optional<std::string> lit = walk_lit_at(number, walked)) {
    // The same index as in `walk_lit_at`, counted from 1, so change both together. Call 5 over two
    // units gives 5 % 2 % 2 + 1 = 2, the second unit.
    step.position = number % 2 % walked.size() + 1;
    step.lit = *rdm::Uid::parse(*lit);
  }
  return step;
}

// True for calls 4, 8, 12 and so on. The number counts the run's calls, not the watch's questions,
// so the questions between two ends vary.
bool dmx_ended_at(std::uint64_t number) { return number % 4 == 0; }

bool answer_plainly(Asked& call, std::uint64_t number) {
  if (call.name == "personalities") {
    call.pending<tasks::edit::Personalities>().complete(explored_modes(number));
    return true;
  }
  if (call.name == "plan_line") {
    call.pending<std::vector<tasks::edit::plan::LineUnit>>().complete(explored_plan_line(number));
    return true;
  }
  if (call.name == "dmx_ended") {
    // Left empty, it is the answer that the output has not ended.
    std::optional<std::string> ended;
    if (dmx_ended_at(number)) ended = "The node stopped sending.";
    call.pending<std::optional<std::string>>().complete(ended);
    return true;
  }
  auto answer = answers().find(call.name);
  // An unknown name leaves the call pending and untouched, for the caller to settle.
  if (answer == answers().end()) return false;
  answer->second(call);
  return true;
}

}  // namespace veltrix::appmodel::explorer
