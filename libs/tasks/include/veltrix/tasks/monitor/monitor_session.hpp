#pragma once
// MonitorSession: one unit watched over time. It starts from a full reading
// of the unit (the baseline) and is then polled by its owner, at the owner's
// pace, on the owner's thread: each poll probes the unit, drains its queue,
// reads its sensors, status messages, start address, personality and input
// error counters, turns each change into a Delta and each delta into an
// Event, and keeps one LeanSample. It starts no threads and takes no locks.
//
//   auto session = MonitorSession::start_with(controller, uid, tables, locale, library);
//   if (!session) return session.error();
//   auto events = session->poll(controller);      // the new events, in order
//   ... session->summary() when the watch ends
//
// A poll that fails (a transport failure or a cancellation, the only errors
// that end one) records nothing. The members are the session's state; the
// load-test code and the session's owners read them, and the load-test code
// sets `load` and appends to `loads`.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/load/load_error.hpp"
#include "veltrix/tasks/load/load_hold.hpp"
#include "veltrix/tasks/load/load_planned.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/tasks/poll/delta.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/monitor/folded_polls.hpp"
#include "veltrix/tasks/monitor/last_known.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/findings/snapshot/sensor_source.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::tasks::monitor {

// The time budget of the baseline reading.
inline constexpr rdm::Duration kBaselineBudget = std::chrono::seconds(300);
// The status type of each poll's STATUS_MESSAGES question: advisory and above.
inline constexpr std::uint8_t kPollStatusType = 0x02;
// The longest a poll's questions may run while a load test runs.
inline constexpr rdm::Duration kLoadPollCap = std::chrono::seconds(3);
// The polls a session keeps whole outside a load test; older ones are folded
// into its running figures, a batch at a time once twice as many are kept.
inline constexpr std::size_t kKeptPolls = 64;

class MonitorSession {
 public:
  using Events = Result<std::vector<poll::Event>, rdm::RdmError>;

  // Reads the baseline of `uid` (a budget of 300 s) and starts the session
  // on it; the tables and the locale are kept, the library only lent to the
  // reading. The reading's error when it fails.
  static Result<MonitorSession, rdm::RdmError> start_with(
      rdm::Controller& controller, const rdm::Uid& uid,
      findings::manufacturer_pids::ManufacturerPids manufacturer_pids, text::Locale locale,
      const knowledge::quirks::ProfileLibrary& library);

  // One poll: poll_once, and while a load test runs also its rules: a load
  // whose time is up is ended first; the poll's questions end by the hold's
  // end (at most kLoadPollCap ahead), the controller's deadline and
  // out-of-time flag put back afterwards; then the load is ended when its
  // time is up, the poll was cancelled or failed ("load-poll-failed"), or
  // the line's output was taken away. The new events (possibly none) or the
  // error that ended the poll, also when that ended the load.
  Events poll(rdm::Controller& controller);
  // The poll itself, without any load-test rules.
  Events poll_once(rdm::Controller& controller);

  // Plans a load from the baseline alone (nothing is asked or sent): the
  // model file's load plan for the current personality, the slots the
  // fixture's own slot table says to rest, the caller's levels on top, and
  // the hold plan; for a unit without a footprint of its own, every
  // module's block. Refuses with NothingToMeasure or SlotOutside.
  Result<load::LoadPlanned, load::LoadError> plan_load(const knowledge::quirks::ProfileLibrary& library,
                                                       const load::LoadRequest& request,
                                                       const text::Locale& locale) const;
  // The SlotOutside refusal of `channel`.
  load::LoadError outside(std::uint16_t channel, const text::Locale& locale) const;
  // Starts a load test: checks the line can drive and is free, reads the
  // neighbours (unless the request brings them), re-reads the unit against
  // the baseline, plans, notes lit neighbours, holds output (the last step
  // that can fail) and puts the hold on the session. On any failure the
  // session is as it was and nothing but RDM questions went out.
  Result<std::reference_wrapper<const load::LoadHold>, load::LoadError> start_load(
      rdm::Controller& controller, const knowledge::quirks::ProfileLibrary& library,
      const load::LoadRequest& request, const text::Locale& locale);

  // Ends the running load test: takes the hold off the session, ends DMX
  // output (always, also when it had come down already), compares what the
  // sensors and status messages did under output with before, and keeps the
  // report on `loads`. `cause` becomes the report's first problem. Returns the
  // report kept, or null when no load test ran (the cause is dropped). Never
  // fails: trouble goes into the report's problems.
  const load::LoadReport* end_load_with(rdm::Controller& controller,
                                        std::optional<text::Sentence> cause,
                                        const text::Locale& locale);
  // Ends the running load test with "load-output-taken" when the line holds
  // no frame and says why its output ended.
  void end_load_if_taken(rdm::Controller& controller);

  // While a load test runs: whether its time is up, by the wall time and the
  // monotonic instant of `clock` (false without one).
  bool load_due(rdm::Clock& clock) const;
  // While a load test runs, the latest instant the next poll's questions may
  // run to: now plus the hold's time left, at most kLoadPollCap ahead; none
  // without one.
  std::optional<rdm::Instant> load_poll_deadline(rdm::Clock& clock) const;

  // What the session last knew (see last_known.hpp).
  std::optional<rdm::pid::comms::CommsStatus> last_comms() const;
  std::optional<rdm::pid::e1_37_5::CommsStatusNsc> last_comms_nsc() const;
  LastConfig last_config() const;
  std::optional<findings::assess::Severity> last_sensor_severity(std::uint16_t sub_device,
                                                       std::uint8_t number) const;

  // Turns the deltas into events at the sample's time, appends them and the
  // sample, and returns the new events in delta order.
  std::vector<poll::Event> record(poll::LeanSample sample, std::vector<poll::Delta> deltas);

  // The session so far, condensed.
  SessionSummary summary() const;

  findings::snapshot::DiagnosticSnapshot baseline;
  // Every sensor the baseline found, root first, then each sub-device's: the
  // sensor order of every poll.
  std::vector<findings::snapshot::SensorSource> sensor_sources;
  // The newest completed polls, oldest first; the ones before them are
  // folded into `folded` while no load test runs (kKeptPolls are kept).
  std::vector<poll::LeanSample> samples;
  FoldedPolls folded;
  std::vector<poll::Event> events;        // every event recorded, oldest first
  std::vector<findings::snapshot::StatusEntry> active_status;  // standing now
  std::vector<load::LoadReport> loads;               // in the order they ended
  std::optional<load::LoadHold> load;                // the load test running now
  text::Locale locale;
  rdm::Uid uid;
  findings::manufacturer_pids::ManufacturerPids manufacturer_pids;
  findings::snapshot::StatusDescriptions status_descriptions;
  findings::snapshot::NackDescriptions nack_descriptions;
  // From a poll whose probe went unanswered until one whose probe is answered.
  bool silent = false;
  // Which packed SENSOR_VALUE questions the unit declares: PACKED_PID_SUB and
  // PACKED_PID_INDEX on the root, PACKED_PID_INDEX on its sub-devices.
  bool packed_sub_sensors = false;
  bool packed_index_sensors = false;
  bool packed_index_module_sensors = false;
  // Whether polls read the sensors.
  bool watch_sensors = true;

 private:
  // Folds the polls past kKeptPolls into `folded`, outside a load test.
  void fold_old_polls();
  // Reads this poll's sensors into `out`, adding severity changes to `deltas`.
  Status<rdm::RdmError> read_sensors(rdm::Controller& controller, findings::snapshot::Problems& problems,
                                     std::vector<poll::SensorSample>& out, std::vector<poll::Delta>& deltas);
};

}  // namespace veltrix::tasks::monitor
