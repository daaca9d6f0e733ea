/*
 * Watches one fixture by polling it and comparing each answer with what was known before.
 * start_with() takes a full snapshot as the baseline and keeps from it what the polls need.
 * poll_once() then fills a sample step by step, turning differences from the last known values
 * into events, and hands both to record(), which stores them and folds old polls away. The
 * comparisons depend on this order: the new sample must not be among the stored ones until they
 * are done.
 */
#include "veltrix/tasks/monitor/monitor_session.hpp"

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

#include "veltrix/findings/assess/unit_findings.hpp"
#include "veltrix/tasks/monitor/probe.hpp"
#include "veltrix/tasks/monitor/track_status.hpp"
#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/findings/snapshot/queued.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/metadata/format.hpp"
#include "veltrix/rdm/pid/packed/packed_list.hpp"
#include "veltrix/rdm/pid/packed/packed_request.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::tasks::monitor {

using tasks::poll::AnsweredLate;
using tasks::poll::CommsErrors;
using tasks::poll::ConfigChanged;
using tasks::poll::Delta;
using tasks::poll::DeviceBack;
using tasks::poll::DeviceSilent;
using tasks::poll::DmxErrors;
using tasks::poll::Event;
using tasks::poll::LeanSample;
using tasks::poll::MissedRequest;
using tasks::poll::QueuedMessage;
using tasks::poll::SensorSample;
using tasks::poll::SensorSeverityChanged;

namespace {

namespace ids = rdm::pid;
using rdm::pid::sensor::SensorValue;
using Slots = std::vector<std::optional<SensorValue>>;

// DMX_PERSONALITY: the current personality and the count, two bytes.
struct Personality {
  std::uint8_t current = 0;
  std::uint8_t count = 0;
  static Result<Personality, rdm::pid::ParamError> decode(rdm::ByteView data) {
    // Any other length is an error, which also keeps both reads below within the data.
    if (data.size() != 2) return rdm::pid::ParamError::wrong_length(2, data.size());
    return Personality{data[0], data[1]};
  }
};

// The errors that end a poll: a transport failure and a cancellation.
bool stops(const rdm::RdmError& error) {
  return error.kind() == rdm::RdmError::Kind::Transport ||
         error.kind() == rdm::RdmError::Kind::Cancelled;
}

std::string sensor_label(const findings::snapshot::SensorSource& source) {
  // Gives "SENSOR_VALUE 3" for the root and "sub-device 2: SENSOR_VALUE 3" for a module.
  std::string label = "SENSOR_VALUE " + std::to_string(source.definition.number);
  if (source.sub_device == 0) return label;
  return "sub-device " + std::to_string(source.sub_device) + ": " + label;
}

std::uint32_t total(const rdm::pid::comms::CommsStatus& c) {
  // The first term is widened so the sum is made in 32 bits: three counters at 65535 make 196605,
  // which 16 bits couldn't hold.
  return std::uint32_t{c.short_message} + c.length_mismatch + c.checksum_fail;
}

// Stage 1: one PACKED_PID_SUB question per sensor number whose sources lie on
// a gap-free run of sub-devices.
Status<rdm::RdmError> packed_by_sub_device(rdm::Controller& controller, const rdm::Uid& uid,
                                           const std::vector<findings::snapshot::SensorSource>& sources,
                                           Slots& slots) {
  // number -> source positions, in ascending sub-device order
  std::map<std::uint8_t, std::vector<std::size_t>> groups;
  // The groups hold positions, not sources, because the same position also addresses `slots`.
  for (std::size_t i = 0; i < sources.size(); ++i) groups[sources[i].definition.number].push_back(i);
  const rdm::SubDevice root(controller, uid);
  for (auto& [number, group] : groups) {
    std::stable_sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) {
      return sources[a].sub_device < sources[b].sub_device;
    });
    const std::uint16_t first = sources[group.front()].sub_device;
    const std::uint16_t last = sources[group.back()].sub_device;
    // Sub-devices 1, 2, 3 pass, as 3 - 1 + 1 is 3; 1, 2, 4 would need four entries and are left to
    // the later stages. The count relies on a sensor being listed once per sub-device.
    if (group.size() != std::size_t{last} - first + 1) continue;
    const rdm::pid::packed::PackedSubRequest request{
        ids::kSensorValue, number, first, static_cast<std::uint16_t>(group.size())};
    auto list = root.get_decoded<rdm::pid::packed::PackedSubList>(
        ids::kPackedPidSub, request.encode(), &rdm::pid::packed::PackedSubList::decode);
    if (!list) {
      // Only errors that end the poll are passed on. After any other, the group's slots stay empty
      // and the later stages try again.
      if (stops(list.error())) return std::move(list).error();
      continue;
    }
    // A reply about another parameter or sensor must not fill these slots.
    if (list->pid != ids::kSensorValue || list->index != number) continue;
    for (const std::size_t i : group) {
      for (const auto& entry : list->entries) {
        if (entry.key != sources[i].sub_device) continue;
        if (auto value = SensorValue::decode(entry.data)) slots[i] = *value;
        // The first entry with the right key settles it. If its data doesn't decode, the slot
        // stays empty for a later stage.
        break;
      }
    }
  }
  return Unit{};
}

// Stage 2: one PACKED_PID_INDEX question per device with two or more sensors
// still unread, over the run from its smallest number to its largest.
Status<rdm::RdmError> packed_by_index(rdm::Controller& controller, const rdm::Uid& uid,
                                      const std::vector<findings::snapshot::SensorSource>& sources,
                                      bool root_declares, bool modules_declare, Slots& slots) {
  std::map<std::uint16_t, std::vector<std::size_t>> groups;  // sub-device -> unread sources
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!slots[i]) groups[sources[i].sub_device].push_back(i);
  }
  for (const auto& [sub_device, group] : groups) {
    // A lone sensor gains nothing from a packed question. The root and the modules each have their
    // own flag for whether the question is supported.
    if (group.size() < 2 || !(sub_device == 0 ? root_declares : modules_declare)) continue;
    // Start at the opposite ends of the range so that the first number replaces both.
    std::uint8_t low = 255;
    std::uint8_t high = 0;
    for (const std::size_t i : group) {
      low = std::min(low, sources[i].definition.number);
      high = std::max(high, sources[i].definition.number);
    }
    // Unread sensors 2 and 5 ask for four numbers from 2; the entries for 3 and 4 match no source
    // here and are ignored. The count is 16 bits wide because 0 to 255 makes 256.
    auto list = rdm::SubDevice(controller, uid, sub_device)
                    .packed_pid_index(ids::kSensorValue, low,
                                      static_cast<std::uint16_t>(high - low + 1));
    if (!list) {
      if (stops(list.error())) return std::move(list).error();
      continue;
    }
    for (const std::size_t i : group) {
      for (const auto& entry : list->entries) {
        if (entry.key != sources[i].definition.number) continue;
        if (auto value = SensorValue::decode(entry.data)) slots[i] = *value;
        break;
      }
    }
  }
  return Unit{};
}

}  // namespace

Result<MonitorSession, rdm::RdmError> MonitorSession::start_with(
    rdm::Controller& controller, const rdm::Uid& uid,
    findings::manufacturer_pids::ManufacturerPids manufacturer_pids, text::Locale locale,
    const knowledge::quirks::ProfileLibrary& library) {
  auto read =
      findings::snapshot::take_snapshot_within(controller, uid, manufacturer_pids, library, locale,
                                     kBaselineBudget);
  if (!read) return std::move(read).error();
  auto& [baseline, context] = *read;

  MonitorSession session;
  // When the supported parameters aren't known, the three flags are false and the sensors are read
  // without packed questions.
  session.packed_sub_sensors =
      context.supported && context.supported->packed_sub_get(ids::kSensorValue);
  session.packed_index_sensors =
      context.supported && context.supported->packed_index_get(ids::kSensorValue);
  session.packed_index_module_sensors =
      context.sub_device_supported &&
      context.sub_device_supported->packed_index_get(ids::kSensorValue);
  // Must run before the baseline is moved into the session below. Cleared entries are left out, so
  // tracking starts from the statuses still active.
  for (const auto& entry : baseline.status) {
    if (!entry.cleared) session.active_status.push_back(entry);
  }
  session.baseline = std::move(baseline);
  session.sensor_sources = std::move(context.sensor_sources);
  session.status_descriptions = std::move(context.status_descriptions);
  session.nack_descriptions = std::move(context.nack_descriptions);
  session.locale = std::move(locale);
  session.uid = uid;
  session.manufacturer_pids = std::move(manufacturer_pids);
  return session;
}


// Runs one poll to its end or returns the error that cut it short. The error paths leave before
// record(), so a poll cut short adds no sample.
MonitorSession::Events MonitorSession::poll_once(rdm::Controller& controller) {
  findings::snapshot::Problems problems;
  std::vector<Delta> deltas;
  LeanSample sample;
  sample.at_ms = findings::snapshot::unix_ms(controller);

  auto seen = probe(controller, uid, silent);
  if (seen.outcome && controller.last_round_trip()) {
    // Negative times are raised to zero, since the cast to unsigned below would turn them into
    // huge values.
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::max(*controller.last_round_trip(), rdm::Duration::zero()))
                        .count();
    sample.round_trip_us = static_cast<std::uint64_t>(us);
  }
  // Tells whether an earlier poll already had the flag. The folded count stands in for polls no
  // longer in `samples`; without it, the event would come again once they are folded.
  const auto any = [&](bool LeanSample::*flag, std::uint64_t folded_count) {
    return folded_count > 0 || std::any_of(samples.begin(), samples.end(),
                                           [&](const LeanSample& s) { return s.*flag; });
  };
  if (seen.late && !any(&LeanSample::late, folded.late_polls)) deltas.emplace_back(AnsweredLate{});
  if (seen.retried && !any(&LeanSample::missed, folded.missed_polls)) deltas.emplace_back(MissedRequest{});

  // Silence is a result, not an error. The event is sent on the first silent poll only, while each
  // silent poll adds a sample with little more than its time.
  if (!seen.outcome && seen.outcome.error().kind() == rdm::RdmError::Kind::NoResponse) {
    if (!silent) {
      silent = true;
      deltas.emplace_back(DeviceSilent{});
    }
    LeanSample quiet;
    quiet.at_ms = sample.at_ms;
    return record(std::move(quiet), std::move(deltas));
  }

  sample.responded = true;
  sample.late = seen.late;
  sample.missed = seen.retried;
  if (seen.outcome) {
    sample.start_address = *seen.outcome;
  } else {
    // The fixture may have answered, if not with an address. The poll either goes on without one
    // or ends here with the error.
    auto settled = findings::snapshot::optional(std::move(seen.outcome), "DMX_START_ADDRESS", problems);
    if (!settled) return std::move(settled).error();
  }
  if (silent) {
    silent = false;
    deltas.emplace_back(DeviceBack{});
  }

  auto queue = findings::snapshot::read_queued(controller, uid, manufacturer_pids, locale, problems);
  if (!queue) return std::move(queue).error();
  for (auto& entry : queue->queued) {
    deltas.emplace_back(QueuedMessage{entry.pid, std::move(entry.name), std::move(entry.value),
                                      std::move(entry.value_hex)});
  }
  // The queue's status entries come first and those from STATUS_MESSAGES are appended below, so
  // tracking sees them in that order.
  sample.status = std::move(queue->status);

  if (watch_sensors) {
    if (auto read = read_sensors(controller, problems, sample.sensors, deltas); !read) {
      return std::move(read).error();
    }
  }

  const rdm::SubDevice root(controller, uid);
  auto messages =
      findings::snapshot::optional(root.status_messages(kPollStatusType), "STATUS_MESSAGES", problems);
  if (!messages) return std::move(messages).error();
  if (*messages) {
    for (const auto& message : **messages) {
      sample.status.push_back(findings::snapshot::StatusEntry::from_message(message, locale));
    }
  }
  // Comes before the tracking, which builds its events from these entries.
  if (auto applied = status_descriptions.apply(controller, uid, sample.status, problems);
      !applied) {
    return std::move(applied).error();
  }
  for (const auto& entry : sample.status) {
    if (auto delta = track_status(active_status, entry)) deltas.push_back(std::move(*delta));
  }

  auto personality = findings::snapshot::optional(
      root.get_decoded<Personality>(ids::kDmxPersonality, {}, &Personality::decode),
      "DMX_PERSONALITY", problems);
  if (!personality) return std::move(personality).error();
  if (*personality) sample.personality = (*personality)->current;

  // Gives the values from before this poll, as the sample isn't stored yet. A known address of 1
  // and a new one of 21 make one event, from "1" to "21".
  const LastConfig known = last_config();
  if (sample.start_address && known.start_address &&
      *sample.start_address != *known.start_address) {
    deltas.emplace_back(ConfigChanged{"start_address", std::to_string(*known.start_address),
                                      std::to_string(*sample.start_address)});
  }
  if (sample.personality && known.personality && *sample.personality != *known.personality) {
    deltas.emplace_back(ConfigChanged{"personality", std::to_string(*known.personality),
                                      std::to_string(*sample.personality)});
  }

  // Asked only if the baseline has the counters, which spares other fixtures a request in each
  // poll.
  if (baseline.extras.comms) {
    auto comms = findings::snapshot::optional(root.comms_status(), "COMMS_STATUS", problems);
    if (!comms) return std::move(comms).error();
    sample.comms = *comms;
    const auto before = last_comms();
    // Only a rise is an event. Going from 4 to 7 reports one; a drop from 7 to 0 reports none but
    // becomes the new reference, so 2 in the next poll is reported as a rise from 0.
    if (sample.comms && before && total(*sample.comms) > total(*before)) {
      deltas.emplace_back(CommsErrors{total(*before), total(*sample.comms), *sample.comms});
    }
  }

  // Needs the error count itself in the baseline, since that is the one counter compared here.
  if (baseline.extras.comms_nsc && baseline.extras.comms_nsc->error_count) {
    auto nsc = findings::snapshot::optional(root.comms_status_nsc(), "COMMS_STATUS_NSC", problems);
    if (!nsc) return std::move(nsc).error();
    sample.comms_nsc = *nsc;
    const auto before = last_comms_nsc();
    if (sample.comms_nsc && sample.comms_nsc->error_count && before && before->error_count &&
        *sample.comms_nsc->error_count > *before->error_count) {
      deltas.emplace_back(DmxErrors{*before->error_count, *sample.comms_nsc->error_count});
    }
  }

  // Takes over `problems`, so it must follow every step that can add one.
  auto resolved =
      findings::snapshot::resolve(nack_descriptions, controller, uid, std::move(problems), locale);
  if (!resolved) return std::move(resolved).error();
  sample.problems = std::move(resolved->problems);
  return record(std::move(sample), std::move(deltas));
}

// Fills one slot per source in up to three passes, each asking only where it can help: packed
// across sub-devices, packed across sensor numbers, then one by one. The severities are compared
// only after all the reading is done.
Status<rdm::RdmError> MonitorSession::read_sensors(rdm::Controller& controller,
                                                   findings::snapshot::Problems& problems,
                                                   std::vector<SensorSample>& out,
                                                   std::vector<Delta>& deltas) {
  Slots slots(sensor_sources.size());
  const bool on_modules =
      std::any_of(sensor_sources.begin(), sensor_sources.end(),
                  [](const findings::snapshot::SensorSource& s) { return s.sub_device != 0; });
  // The question across sub-devices is of use only when some sensor lies on a module.
  if (packed_sub_sensors && on_modules) {
    if (auto read = packed_by_sub_device(controller, uid, sensor_sources, slots); !read) {
      return read;
    }
  }
  if (auto read = packed_by_index(controller, uid, sensor_sources, packed_index_sensors,
                                  packed_index_module_sensors, slots);
      !read) {
    return read;
  }
  for (std::size_t i = 0; i < sensor_sources.size(); ++i) {
    // Whatever a packed answer already filled isn't asked for again.
    if (slots[i]) continue;
    const auto& source = sensor_sources[i];
    auto value = findings::snapshot::optional(
        rdm::SubDevice(controller, uid, source.sub_device).sensor_value(source.definition.number),
        sensor_label(source), problems);
    if (!value) return std::move(value).error();
    slots[i] = *value;
  }

  for (std::size_t i = 0; i < sensor_sources.size(); ++i) {
    // Still empty after all three passes: the sensor is missing from this sample, and a later poll
    // compares with an older severity.
    if (!slots[i]) continue;
    const auto& source = sensor_sources[i];
    const auto& definition = source.definition;
    const std::int16_t raw = slots[i]->present;
    const auto severity = findings::assess::sensor_severity(definition, raw);
    const double value = definition.scale(raw);
    const auto before = last_sensor_severity(source.sub_device, definition.number);
    // Without an earlier severity there is nothing to compare, so a first reading makes no event.
    if (before && *before != severity) {
      deltas.emplace_back(SensorSeverityChanged{
          source.sub_device, definition.number, definition.description.shown, *before, severity,
          value, std::string(rdm::pid::metadata::unit_symbol(definition.unit))});
    }
    // Added in the order of the sources, whichever pass read the value.
    out.push_back(SensorSample{source.sub_device, definition.number, value, raw, severity});
  }
  return Unit{};
}

bool MonitorSession::load_due(rdm::Clock& clock) const {
  // Compares for equality, so it counts on left() to stop at zero and not go below.
  return load && load->left(clock.unix_ms(), clock.now()) == std::chrono::milliseconds::zero();
}

std::optional<rdm::Instant> MonitorSession::load_poll_deadline(rdm::Clock& clock) const {
  if (!load) return std::nullopt;
  const rdm::Instant now = clock.now();
  const auto cap = std::chrono::duration_cast<std::chrono::milliseconds>(kLoadPollCap);
  // With 300 ms left and a larger cap, the poll gets 300 ms, so it can't carry the load far past
  // its end.
  return now + std::min(load->left(clock.unix_ms(), now), cap);  // in ms: never overflows
}

// The newest known values: the kept polls', else the folded ones', else the baseline's.
std::optional<rdm::pid::comms::CommsStatus> MonitorSession::last_comms() const {
  return monitor::last_comms(baseline, samples, folded.newest);
}

std::optional<rdm::pid::e1_37_5::CommsStatusNsc> MonitorSession::last_comms_nsc() const {
  return monitor::last_comms_nsc(baseline, samples, folded.newest);
}

LastConfig MonitorSession::last_config() const {
  return monitor::last_config(baseline, samples, folded.newest);
}

std::optional<findings::assess::Severity> MonitorSession::last_sensor_severity(std::uint16_t sub_device,
                                                                     std::uint8_t number) const {
  return monitor::last_sensor_severity(baseline, samples, sub_device, number, folded.newest);
}

// Stores a finished poll and returns its new events. `events` gets copies, as the caller receives
// the originals.
std::vector<Event> MonitorSession::record(LeanSample sample, std::vector<Delta> deltas) {
  std::vector<Event> fresh;
  fresh.reserve(deltas.size());
  // The time is read from the sample here, so the sample may be moved away only after this loop.
  for (auto& delta : deltas) fresh.push_back(Event::record(sample.at_ms, std::move(delta), locale));
  events.insert(events.end(), fresh.begin(), fresh.end());
  samples.push_back(std::move(sample));
  fold_old_polls();
  return fresh;
}

void MonitorSession::fold_old_polls() {
  // A running load test reads its polls whole when it ends, from the first
  // one it noted; a poll taken in the same millisecond as the newest could
  // yet fall inside a load that starts now.
  if (load || samples.size() < 2 * kKeptPolls) return;
  const std::uint64_t newest = samples.back().at_ms;
  std::size_t folding = 0;
  while (folding < samples.size() - kKeptPolls && samples[folding].at_ms < newest) {
    // Oldest first, and before the erase below, since the fold reads the sample in place.
    folded.fold(baseline, samples[folding], loads);
    ++folding;
  }
  samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(folding));
}

SessionSummary MonitorSession::summary() const {
  // Passes the folded polls along with the kept ones, so the summary still covers samples already
  // erased.
  return summarise(baseline, watch_sensors, folded, samples, events, active_status, loads);
}

}  // namespace veltrix::tasks::monitor
