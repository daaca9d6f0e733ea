/*
 * Takes a full diagnostic snapshot of one unit: identity first, then a time-limited pass over
 * status, sensors, configuration, sub-devices, counters and parameters. take_snapshot_within sets
 * up the controller, the reply memo and the shared problem list, and Body::read runs the steps in
 * an order where later ones use what earlier ones stored. The supported list and the status
 * entries are the main values passed along. An error returned by a step ends the snapshot, while
 * lesser failures are added to the problems. The controller's deadline and patience are put back
 * on every way out.
 */
#include "veltrix/findings/snapshot/take_snapshot.hpp"

#include <chrono>
#include <span>

#include "patient.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/assess/unit_findings.hpp"
#include "veltrix/findings/readings/readings.hpp"
#include "veltrix/findings/snapshot/dmx_config.hpp"
#include "veltrix/findings/snapshot/extras.hpp"
#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/findings/snapshot/parameter_dump.hpp"
#include "veltrix/findings/snapshot/queued.hpp"
#include "veltrix/findings/snapshot/self_test.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/findings/snapshot/sub_devices.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/rdm/manufacturers.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"
#include "veltrix/rdm/pid/config/counter.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/reply_memo.hpp"

namespace veltrix::findings::snapshot {
namespace {

using rdm::Instant;
using text::Message;
constexpr std::uint8_t kStatusAdvisory = 0x02;

// Puts the controller's deadline and patience back and raises its late and
// out-of-time flags if they were raised before, however the read ends.
class ControllerScope {
 public:
  // Takes the values as they stand on entry, so the object must be made before anything in the
  // read changes them.
  explicit ControllerScope(rdm::Controller& c)
      : c_(c),
        deadline_(c.deadline()),
        patience_(c.patience()),
        late_(c.answered_late()),
        out_of_time_(c.out_of_time()) {}
  // The flags are joined with their earlier state, so a late answer noticed before or during this
  // read stays visible to the caller.
  ~ControllerScope() {
    c_.set_deadline(deadline_);
    c_.set_patience(patience_);
    c_.set_answered_late(late_ || c_.answered_late());
    c_.set_out_of_time(out_of_time_ || c_.out_of_time());
  }
  ControllerScope(const ControllerScope&) = delete;
  ControllerScope& operator=(const ControllerScope&) = delete;

  // Starts the budget: now plus `budget` (saturating), unless the deadline
  // already set is earlier; the out-of-time flag starts lowered.
  void start_budget(rdm::Duration budget) {
    // Everything is measured from this moment, so time spent before the call does not count
    // against the budget.
    const Instant now = c_.clock().now();
    if (budget < rdm::Duration::zero()) budget = rdm::Duration::zero();
    // The budget is compared with the room left before the largest instant, because adding first
    // could overflow.
    const Instant end = budget > Instant::max() - now ? Instant::max() : now + budget;
    // An earlier deadline set by the caller stays in force, so a nested read cannot extend it.
    if (!deadline_ || end < *deadline_) c_.set_deadline(end);
    // Lowered so that a raised flag afterwards speaks of this read. The destructor brings back an
    // earlier raised state.
    c_.set_out_of_time(false);
  }

 private:
  rdm::Controller& c_;
  std::optional<Instant> deadline_;
  std::optional<rdm::Duration> patience_;
  bool late_;
  bool out_of_time_;
};

// The budget in whole minutes, rounded up; nanoseconds are ignored.
std::uint64_t minutes_of(rdm::Duration budget) {
  // A budget of 61 seconds gives (61 + 59) / 60 = 2 and 60 seconds gives 1. Half a second is cut
  // to 0 and reported as 0 minutes.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(budget).count();
  if (seconds <= 0) return 0;
  return (static_cast<std::uint64_t>(seconds) + 59) / 60;
}

// Holds references to the caller's objects, so it must not outlive the call that makes it. The two
// members at the end carry state between the steps.
struct Body {
  rdm::Controller& controller;
  const rdm::Uid& uid;
  const rdm::pid::DeviceInfo& info;
  const manufacturer_pids::ManufacturerPids& tables;
  const FootprintQuirks& library;
  const text::Locale& locale;
  Problems& problems;

  // The status messages this read was given, through the queue and then
  // STATUS_MESSAGES.
  std::vector<rdm::pid::status::StatusMessage> status_given;
  // How many entries of the status list earlier reads collected.
  std::size_t status_collected_earlier = 0;

  Status<rdm::RdmError> read(DiagnosticSnapshot& s, SnapshotContext& context);
  Status<rdm::RdmError> status(DiagnosticSnapshot& s, SnapshotContext& context);
  Result<Counters, rdm::RdmError> counters(const std::optional<Supported>& supported);
};

// Adds to `s.status`, which already holds the queued entries, in three stages: messages asked for
// now, messages kept from earlier reads, then the unit's own descriptions.
Status<rdm::RdmError> Body::status(DiagnosticSnapshot& s, SnapshotContext& context) {
  const rdm::SubDevice root(controller, uid);
  // Asking at the advisory level brings warnings and errors as well.
  auto asked = root.status_messages(kStatusAdvisory);
  // Noted before the result is moved into optional(), since the error cannot be examined
  // afterwards.
  const bool out_of_time = !asked && asked.error().kind() == rdm::RdmError::Kind::OutOfTime;
  auto messages = optional(std::move(asked), "STATUS_MESSAGES", problems);
  if (!messages) return std::move(messages).error();
  if (!*messages)
    s.status_unread = StatusUnread::make(out_of_time, locale);
  else
    for (const auto& m : **messages) {
      s.status.push_back(StatusEntry::from_message(m, locale));
      // The raw message is kept beside the entry because the call to take() below compares against
      // messages, not rendered entries.
      status_given.push_back(m);
    }
  // What an earlier read took off the unit's queue and the unit has not
  // reported cleared still stands: it goes on the list after what this read
  // was given, so a fault is not gone from the report only because it was
  // read once.
  for (const auto& m : controller.collected_status().take(uid, status_given)) {
    s.status.push_back(StatusEntry::from_message(m, locale));
    ++status_collected_earlier;
  }
  // Run after both loops, so entries collected earlier receive the unit's descriptions too.
  return context.status_descriptions.apply(controller, uid, s.status, problems);
}

Result<Counters, rdm::RdmError> Body::counters(const std::optional<Supported>& supported) {
  namespace config = rdm::pid::config;
  const rdm::SubDevice root(controller, uid);
  Counters c;
  // These pointers must follow the order of `config::kCounters`, as the loop pairs them by
  // position. A change to that table needs the same change here and in set_aside_unlisted.
  std::optional<std::uint32_t>* fields[] = {&c.device_hours, &c.lamp_hours, &c.lamp_strikes,
                                            &c.power_cycles};
  for (std::size_t i = 0; i < config::kCounters.size(); ++i) {
    const auto counter = config::kCounters[i];
    auto read = optional(root.counter(counter),
                         rdm::pid::name(config::pid_of(counter)).value_or(std::string_view{}),
                         problems);
    if (!read) return std::move(read).error();
    *fields[i] = *read;
  }
  auto lamp = optional(root.lamp_state(), "LAMP_STATE", problems);
  if (!lamp) return std::move(lamp).error();
  if (*lamp) c.lamp_state = text::Sentence(readings::lamp_state(**lamp), locale);
  // Without a supported list nothing can be called unlisted, so the values stay where they are.
  if (supported) c.set_aside_unlisted(*supported);
  return c;
}

Status<rdm::RdmError> Body::read(DiagnosticSnapshot& s, SnapshotContext& context) {
  const rdm::SubDevice root(controller, uid);

  // The queue is read first, and its messages seed `status_given`. The assignments below replace
  // the lists, so they must come before status() adds to them.
  auto queue = read_queued(controller, uid, tables, locale, problems);
  if (!queue) return std::move(queue).error();
  s.queued = std::move(queue->queued);
  s.status = std::move(queue->status);
  status_given = std::move(queue->status_messages);

  // The list is read before the sensors, config, sub-devices, counters and extras, all of which
  // take it.
  auto supported = read_supported(root, problems);
  if (!supported) return std::move(supported).error();
  context.supported = std::move(*supported);
  const std::optional<Supported>& list = context.supported;

  auto sensors = read_sensors(root, info.sensor_count, list, locale, problems);
  if (!sensors) return std::move(sensors).error();
  s.sensors = std::move(sensors->readings);
  // Sub-device 0 marks the root's sensors; those of the modules are added further down with their
  // own numbers.
  for (auto& d : sensors->definitions) context.sensor_sources.push_back({std::move(d), 0});

  auto config = read_config(root, info, list,
                            library.footprint_stuck(uid.manufacturer_id, info.model_id), locale,
                            problems);
  if (!config) return std::move(config).error();
  s.config = std::move(*config);

  // Must run before the sub-devices are read, because the rollup of a module counts the status
  // entries that name it.
  if (auto done = status(s, context); !done) return done;

  auto subs = read_sub_devices(controller, uid, info.sub_device_count, list, s.status, library,
                               locale, problems);
  if (!subs) return std::move(subs).error();
  s.sub_devices = std::move(subs->reports);
  context.sub_device_supported = std::move(subs->supported);
  for (auto& source : subs->sensor_sources) context.sensor_sources.push_back(std::move(source));

  auto counters_read = counters(list);
  if (!counters_read) return std::move(counters_read).error();
  s.counters = std::move(*counters_read);

  auto extras = read_extras(controller, uid, info.product_category.value, list, locale, problems);
  if (!extras) return std::move(extras).error();
  s.extras = std::move(*extras);
  // These findings are appended after `s.extras` is assigned; placed any earlier, they would be
  // overwritten.
  if (s.counters.unlisted)
    if (auto f = assess::unlisted_counters_finding(*s.counters.unlisted, locale))
      s.extras.findings.push_back(std::move(*f));
  // Tells the reader that part of the status list was not reported in this read. The finding is
  // rated Ok because the entries carry their own severities.
  if (status_collected_earlier > 0)
    s.extras.findings.emplace_back(
        assess::Severity::Ok,
        Message("status-collected-earlier").arg("count", status_collected_earlier), locale);

  auto self_test = read_self_test(controller, uid, list, locale, problems);
  if (!self_test) return std::move(self_test).error();
  s.self_test = std::move(*self_test);

  // With no list there is nothing to walk through, so both the parameter list and the dump keep
  // their initial state.
  if (list) {
    s.parameter_list = parameter_list_of(*list);
    // Takes the extras and counters as filled above, so it has to follow them.
    auto parameters =
        dump_parameters(controller, uid, *list, tables, s.extras, s.counters, problems);
    if (!parameters) return std::move(parameters).error();
    s.parameters = std::move(*parameters);
  }

  // Placed after the sensors, status, config, extras, self-test and sub-devices are in the
  // snapshot; a finding added later would not count.
  s.rollup = rollup_of(s);
  std::tie(s.manufacturer, s.manufacturer_source) = resolve_manufacturer(uid.manufacturer_id, s.identity);
  s.universe = controller.transport().universe();

  // Comes last because it takes over the whole problem list. A problem pushed to `problems` after
  // this would not reach the report.
  auto resolved = resolve(context.nack_descriptions, controller, uid, std::move(problems), locale);
  if (!resolved) return std::move(resolved).error();
  s.problems = std::move(resolved->problems);
  s.non_printable_text = std::move(resolved->non_printable);
  return Unit{};
}

}  // namespace

// DEVICE_INFO is what the rest is built on, so its failure is returned as an error and not turned
// into a note.
Result<rdm::pid::DeviceInfo, rdm::RdmError> needed(const rdm::SubDevice& root, Problems& problems) {
  return asked_patiently(
      root, [](const rdm::SubDevice& d) { return d.device_info(); }, "DEVICE_INFO", problems);
}

Result<SnapshotRead, rdm::RdmError> take_snapshot_within(
    rdm::Controller& controller, const rdm::Uid& uid,
    const manufacturer_pids::ManufacturerPids& tables, const FootprintQuirks& library,
    const text::Locale& locale, rdm::Duration budget) {
  // Declared first and so destroyed last: the memo scope ends before the deadline and patience are
  // put back.
  ControllerScope scope(controller);
  // Several steps read the same parameters (the dump re-reads every listed
  // one): each GET is sent once per read and its answer reused.
  rdm::ReplyMemo memo;
  // The scope refers to `memo`, which must be declared before it in order to outlive it.
  rdm::ReplyMemoScope memo_scope(controller, memo);
  Problems problems;
  SnapshotRead out;
  DiagnosticSnapshot& s = out.first;
  s.taken_at_unix_ms = unix_ms(controller);
  s.uid = uid;

  auto info = needed(rdm::SubDevice(controller, uid), problems);
  if (!info) return std::move(info).error();
  auto identity = controller.identity_with(uid, *info);
  if (!identity) return std::move(identity).error();
  s.identity = std::move(*identity);

  // The budget starts after the device info and identity were read, so it covers the body alone.
  scope.start_budget(budget);
  Body body{controller, uid, *info, tables, library, locale, problems, {}, 0};
  if (auto done = body.read(s, out.second); !done) return std::move(done).error();
  // Checked after the body, which replaces `s.problems` at its end. The note goes to the front so
  // that a reader sees first that the snapshot is incomplete.
  if (controller.out_of_time())
    s.problems.insert(s.problems.begin(),
                      text::Sentence(Message("problem-out-of-time")
                                         .arg("minutes", minutes_of(budget))
                                         .arg("sub_device", 0),
                                     locale));
  return out;
}

// The unit's own label wins, then the registry name for the id, then nothing. The source is
// returned with the name so the report can say where it came from.
std::pair<std::optional<std::string>, ManufacturerSource> resolve_manufacturer(
    std::uint16_t manufacturer_id, const rdm::DeviceIdentity& identity) {
  if (identity.manufacturer_label) {
    const auto trimmed = core::utf8::trim_white_space(identity.manufacturer_label->shown);
    // A label made of white space alone counts as missing, and the registry is tried.
    if (!trimmed.empty()) return {std::string(trimmed), ManufacturerSource::Fixture};
  }
  if (auto name = rdm::manufacturers::name(manufacturer_id))
    return {std::string(*name), ManufacturerSource::Registry};
  return {std::nullopt, ManufacturerSource::Unknown};
}

// Moves values out of the normal fields when the unit answered for a parameter its list does not
// name. The value is kept, but set apart from those the unit claims to support.
void Counters::set_aside_unlisted(const Supported& supported) {
  namespace config = rdm::pid::config;
  std::optional<std::uint32_t>* fields[] = {&device_hours, &lamp_hours, &lamp_strikes,
                                            &power_cycles};
  for (std::size_t i = 0; i < config::kCounters.size(); ++i) {
    const auto pid = config::pid_of(config::kCounters[i]);
    auto& field = *fields[i];
    // This uses lists() and not has(), so a parameter the enhanced list names without GET support
    // is not set aside.
    if (!field || supported.lists(pid)) continue;
    // Created on the first find, so an empty optional means that nothing was set aside.
    if (!unlisted) unlisted.emplace();
    unlisted->push_back(
        {std::string(config::json_name(config::kCounters[i])), pid, *field, std::nullopt});
    field.reset();
  }
  // The lamp state is a sentence and not a number, so it fills the last member of the entry and
  // leaves the numeric one empty.
  if (lamp_state && !supported.lists(rdm::pid::kLampState)) {
    if (!unlisted) unlisted.emplace();
    unlisted->push_back({"lamp_state", rdm::pid::kLampState, std::nullopt, std::move(*lamp_state)});
    lamp_state.reset();
  }
}

// Takes the worst severity over the unit and its modules. Modules count through their own rollup,
// so their sensors and findings need no visit here. A status entry naming a module is counted
// twice, once directly and once through that rollup, which does not change a worst value.
assess::Severity rollup_of(const DiagnosticSnapshot& s) {
  std::vector<assess::Severity> all;
  for (const auto& r : s.sensors) all.push_back(r.severity);
  for (const auto& e : s.status) all.push_back(e.severity);
  for (const auto& f : s.config.findings) all.push_back(f.severity);
  for (const auto& f : s.extras.findings) all.push_back(f.severity);
  for (const auto& f : s.self_test.findings) all.push_back(f.severity);
  for (const auto& d : s.sub_devices) all.push_back(d.rollup);
  return assess::worst(all);
}

}  // namespace veltrix::findings::snapshot
