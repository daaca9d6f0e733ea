#pragma once
// Session: one line of fixtures opened for the application: a USB DMX widget
// on a serial port, the simulated bench, recorded wire logs played back, or
// one universe of a rig. It owns the line's controller over the transport
// wrapped in the wire recorder, and the state its methods share between calls
// (SessionCore). Held in a shared_ptr; any method may run on any thread,
// several at once.
//
//   auto line = Session::simulated();
//   line->set_locale("de");
//   auto page = line->wire_log_view({.offset = std::nullopt, .limit = 50});
//   for (auto& left : line->release_line()) show(left);   // what did not end cleanly
//
// Failures throw session::Error.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <cstdint>
#include <memory>
#include <span>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/stores/captures/repair_note.hpp"
#include "veltrix/stores/captures/saved_snapshot.hpp"
#include "veltrix/tasks/template/saved_template.hpp"
#include "veltrix/tasks/template/apply_report.hpp"
#include "veltrix/findings/line/kept_line_findings.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_findings_edit.hpp"
#include "veltrix/tasks/output/hold_plan.hpp"
#include "veltrix/tasks/output/hold_report.hpp"
#include "veltrix/findings/symptom/reading.hpp"
#include "veltrix/findings/symptom/symptom.hpp"
#include "veltrix/findings/compare/comparison.hpp"
#include "veltrix/knowledge/profile/profile_export.hpp"
#include "veltrix/knowledge/quirks/profile_slots.hpp"
#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/tasks/load/load_hold.hpp"
#include "veltrix/tasks/load/load_planned.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/monitor/line_session.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/tasks/edit/personalities.hpp"
#include "veltrix/tasks/edit/plan/applied_plan.hpp"
#include "veltrix/tasks/edit/plan/checked_plan.hpp"
#include "veltrix/tasks/edit/plan/line_unit.hpp"
#include "veltrix/tasks/edit/plan/plan.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/tasks/repair_sheet/repair_sheet.hpp"
#include "veltrix/tasks/rig/rig.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"
#include "veltrix/tasks/roster/roster.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/state/secrets/secrets.hpp"
#include "veltrix/knowledge/export/pid_export.hpp"
#include "veltrix/findings/finish/finish_report.hpp"
#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/knowledge/gdtf/match.hpp"
#include "veltrix/tasks/identify/identify_walk.hpp"
#include "veltrix/tasks/identify/unlabelled.hpp"
#include "veltrix/tasks/walk/walk_plan.hpp"
#include "veltrix/tasks/walk/walk_record.hpp"
#include "veltrix/tasks/walk/walk_view.hpp"
#include "veltrix/knowledge/share/client.hpp"
#include "veltrix/knowledge/share/fetch.hpp"
#include "veltrix/knowledge/share/shortlist.hpp"
#include "veltrix/session/behaviour_run.hpp"
#include "veltrix/session/share_records.hpp"
#include "veltrix/enttec/port_listing.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/transport.hpp"
#include "veltrix/session/mode_sweep.hpp"
#include "veltrix/session/monitor_poll.hpp"
#include "veltrix/session/presence.hpp"
#include "veltrix/session/session_core.hpp"
#include "veltrix/session/plan_progress.hpp"
#include "veltrix/session/discover_progress.hpp"
#include "veltrix/session/line_start.hpp"
#include "veltrix/session/settings.hpp"
#include "veltrix/session/symptom_name.hpp"
#include "veltrix/session/walk_resumed.hpp"
#include "veltrix/session/wire_log.hpp"

#include <nlohmann/json_fwd.hpp>

namespace veltrix::json {
class Codec;
}
namespace veltrix::tasks::sweep {
class ModeSweep;
}

namespace veltrix::mcp::line {
class Line;
}

namespace veltrix::session {

class AppLine;

// The controller UIDs of the bench's lines.
inline constexpr std::uint16_t kWidgetManufacturer = 0x454E;
inline constexpr std::uint16_t kSimulatedManufacturer = 0x7FF0;

// The refusal of every method that reads the line while a load test holds
// DMX output on it.
inline constexpr std::string_view kUnderLoad =
    "a fixture on this line is under load; reading the line now would hold it while the load is due "
    "to end, so it waits until the load is over";

// The refusals of a load test: it drives one fixture monitored on its own,
// and never one an assistant watches.
inline constexpr std::string_view kOneFixture =
    "a load test runs on one fixture being monitored; start monitoring it first";
inline constexpr std::string_view kAssistantWatching =
    "an assistant is watching this fixture; take the session over before putting it under load";

// {"baseline": [...], "fail": [...]}, keys sorted at every depth.
nlohmann::json line_start_document(const LineStart& start);

// How `open` talks to the widget; tests shorten the wait and list their own ports.
struct OpenOptions {
  rdm::Duration query_timeout = std::chrono::milliseconds(500);
  enttec::Listing listing = enttec::list_ports;
  std::shared_ptr<rdm::Clock> clock;  // none: the system clock
};

// A running assistant server and the lock that guards it: a session's own,
// or a rig's over all of its lines. A server still running when its slot
// goes is stopped.
class ServerSlot {
 public:
  ServerSlot();
  ~ServerSlot();
  ServerSlot(const ServerSlot&) = delete;
  ServerSlot& operator=(const ServerSlot&) = delete;

  // The running server's URL and current password; none when none runs.
  std::optional<std::string> url();
  std::optional<std::string> password();
  // Takes the server out and stops it, holding the lock; nothing when none runs.
  void stop();

 private:
  friend class Session;
  struct Server;
  std::mutex lock_;
  std::unique_ptr<Server> server_;
};

class Session {
 public:
  // The widget on `port`: its parameters (label 3) must show the DMX/RDM
  // firmware (major 2), its serial number (label 10) gives the controller
  // UID 454E:<serial, little-endian>. Every failure is the widget's
  // structured Error, the port closed again.
  static std::shared_ptr<Session> open(const std::string& port, const OpenOptions& options = {});
  // The simulated bench from the VELTRIX_SIM_ variables (a bad one is said on
  // standard error and the full bench used). Controller 7FF0:00000001.
  static std::shared_ptr<Session> simulated(std::shared_ptr<rdm::Clock> clock = nullptr);
  // The recorded logs played back in the order given; all of one line
  // (controller UID and universe of the first). Failed "no wire log to
  // replay", "{path}: {error}" or "{path} was recorded on another line than
  // the logs before it".
  static std::shared_ptr<Session> replayed(const std::vector<std::string>& logs,
                                           std::shared_ptr<rdm::Clock> clock = nullptr);
  // Any transport, with settings of its own.
  static std::shared_ptr<Session> with_transport_for(std::unique_ptr<rdm::RdmTransport> transport,
                                                     std::uint32_t device, std::uint16_t manufacturer,
                                                     bool simulated, std::optional<std::string> port,
                                                     std::shared_ptr<rdm::Clock> clock = nullptr,
                                                     enttec::Listing listing = enttec::list_ports);
  // The common construction: the rig gives its lines one Settings.
  static std::shared_ptr<Session> on_line(std::unique_ptr<rdm::RdmTransport> transport,
                                          std::uint32_t device, std::uint16_t manufacturer,
                                          bool simulated, std::optional<std::string> port,
                                          std::optional<std::string> node,
                                          std::shared_ptr<Settings> settings,
                                          std::shared_ptr<rdm::Clock> clock = nullptr,
                                          enttec::Listing listing = enttec::list_ports);

  Session(const Session&) = delete;
  ~Session();
  Session& operator=(const Session&) = delete;

  // --- the line
  bool can_send_dmx();
  // Passes without a port, or while the system still lists it (or cannot
  // list ports); else Widget "widget-gone".
  void check_widget() const;
  rdm::Uid controller_uid();
  std::optional<rdm::PortAddress> universe() const { return core_->universe; }
  std::optional<std::string> node() const { return core_->node; }
  // The universe as net:sub-net:universe, none without one.
  std::optional<std::string> port_address() const;

  // --- settings
  std::string locale() const;
  // Failed "invalid locale \"{tag}\": {reason}", the locale unchanged.
  void set_locale(std::string_view tag);
  // The captures store's root (invalid UTF-8 repaired), none without one.
  std::optional<std::string> captures_dir() const;
  void set_captures_dir(const std::optional<std::string>& dir);
  std::optional<std::string> last_saved_path() const;
  // Why the unit's latest snapshot could not be filed in the captures store
  // ("{folder}: {reason}"); none when it was filed, or not taken.
  std::optional<std::string> not_filed(const rdm::Uid& uid) const;

  // --- model files
  // The model-file folder: the one chosen, else "models" of the parameter
  // library's user folder; none without a data folder.
  std::optional<std::filesystem::path> profiles_folder() const;
  // The same as text (invalid UTF-8 repaired).
  std::optional<std::string> profiles_dir() const;
  // Uses `dir` unchanged (neither tested nor created), or the default again.
  void set_profiles_dir(const std::optional<std::string>& dir);
  // The model files of that folder (with the samples on a simulated line),
  // loaded afresh; no session lock is held while loading.
  knowledge::quirks::ProfileLibrary profile_library() const;

  // --- discovery, presence and chosen units (refused under load with kUnderLoad)
  // Who answers, in the order found; `fresh` has a transport that keeps a
  // device table rebuild it first. Progress is published while it runs; a
  // stop (stop_discovery) or a limit ends it with what was found. A finished
  // discovery on a line with a captures store sets the roster against the
  // previous record and records this one.
  std::vector<rdm::Uid> discover_with(bool fresh);
  std::vector<rdm::Uid> discover() { return discover_with(false); }
  std::vector<rdm::Uid> rediscover() { return discover_with(true); }
  // Never waits: the running discovery sees it at its next report.
  void stop_discovery();
  std::optional<DiscoverProgress> discovery_progress() const;
  std::optional<tasks::roster::Roster> discovery_roster() const;
  // What the last discovery could not settle, with findings in the locale.
  std::vector<findings::assess::UnresolvedUid> discovery_unresolved();
  // The chosen ones of `uids`, probed in order; a unit heard but not
  // understood counts as answering. Fails on the first error of the line.
  std::vector<Presence> presence(const std::vector<rdm::Uid>& uids, const std::vector<rdm::Uid>& silent);
  rdm::DeviceIdentity identity(const rdm::Uid& uid);
  // Whether identify is on, read through the model's profile (inverted
  // identify read back the other way).
  bool identify_lit(const rdm::Uid& uid);
  void set_chosen(const std::vector<rdm::Uid>& uids, bool chosen);
  bool is_chosen(const rdm::Uid& uid);
  std::vector<rdm::Uid> chosen_of(const std::vector<rdm::Uid>& uids);
  bool starts_chosen();
  // Every text parsed and chosen; Failed "{uid} is left alone, so a plan
  // does not change it" for the first one left alone.
  std::vector<rdm::Uid> chosen_uids(const std::vector<std::string>& uids);

  // --- identify walks and identify (identify.cpp); per-unit failures are
  // reported in the results, never thrown. Once the line is released,
  // whatever would light a unit (a walk's start or step, the unlabelled,
  // a switch on) is refused with kClosing; a switch off still goes.
  // A walk over these units (texts read first), nothing lit yet; a walk
  // already running has its lit unit put out.
  void identify_walk_start(const std::vector<std::string>& uids);
  // Puts the lit unit out and lights the next that takes identify; Failed
  // "no identify walk in progress" once the walk has run out.
  tasks::identify::WalkStep identify_walk_step();
  // Puts the lit unit out and ends the walk; empty without a walk.
  std::vector<tasks::scan::FailedFixture> identify_walk_stop();
  std::optional<rdm::Uid> identify_walk_current();
  // Lights every unit whose DEVICE_LABEL is blank or unknown; they stay lit.
  tasks::identify::UnlabelledReport identify_unlabelled(const std::vector<rdm::Uid>& uids);
  // Identify on or off, the right way round for the model; a failed
  // DEVICE_INFO read fails it with nothing sent.
  void set_identify_lit(const rdm::Uid& uid, bool lit);

  // --- snapshots
  // Reads the unit (within 300 s on the controller's clock) and files it in
  // the captures store; refused under load with kUnderLoad. Stopped by
  // cancel_snapshot or the line's release. A snapshot that cannot be filed
  // is still returned (the last saved path then none).
  std::shared_ptr<const findings::snapshot::DiagnosticSnapshot> snapshot(const rdm::Uid& uid);
  // Stops the snapshot running now; never waits, and never reaches the next one.
  void cancel_snapshot() noexcept;
  // The unit's filed snapshots, newest first, with their notes; none without a store.
  std::vector<stores::captures::SavedSnapshot> saved_snapshots(const rdm::Uid& uid) const;
  // The snapshots in time order, in the session's locale.
  findings::compare::Comparison compare(const findings::snapshot::DiagnosticSnapshot& a,
                                           const findings::snapshot::DiagnosticSnapshot& b) const;
  knowledge::quirks::QuirkReport quirks(const findings::snapshot::DiagnosticSnapshot& snapshot) const;
  knowledge::quirks::ProfileSlots profile_slots(const findings::snapshot::DiagnosticSnapshot& snapshot) const;
  // The rig sheet of snapshot texts (every universe of a rig or one line):
  // its rows as a JSON array and as CSV, in this session's locale and with
  // its model files; the sensors sheet uses nothing of the session.
  std::string rig_rows_json(const std::vector<std::string>& snapshots_json) const;
  std::string rig_csv(const std::vector<std::string>& snapshots_json) const;
  static std::string rig_sensors_csv(const std::vector<std::string>& snapshots_json);
  // The same over snapshots already read (a client's cache of them).
  std::vector<tasks::rig::RigRow> rig_rows(
      std::span<const findings::snapshot::DiagnosticSnapshot> snapshots) const;
  std::string rig_csv(std::span<const findings::snapshot::DiagnosticSnapshot> snapshots) const;
  static std::string rig_sensors_csv(std::span<const findings::snapshot::DiagnosticSnapshot> snapshots);
  // What the units' snapshots say of the line as a whole (shared addresses,
  // overlaps, ...), in the session's locale, worst first; sends nothing.
  // The last discovery's record that could not be filed ("line-not-recorded")
  // comes after them.
  std::vector<findings::line::LineFinding> line_findings(
      std::span<const findings::snapshot::DiagnosticSnapshot> snapshots) const;
  // The same for a line whose findings `kept` keeps between calls: only the
  // units whose snapshot is not the one it last had (null: none) are worked
  // out again, in the session's locale as it is now.
  std::vector<findings::line::LineFinding> line_findings(
      findings::line::KeptLineFindings& kept,
      std::span<const findings::line::KeptLineFindings::Unit> units) const;
  // The same handed over as what changed since the list of version `held`:
  // the changed rows when `held` is the kept list's version before this
  // update, else the whole list (the first answer, a line worked out anew in
  // another locale, an answer the asker did not take); `held`
  // LineFindingsEdit::kAfterLastAnswer stands for the kept list's version
  // before this update (an asker with an answer still to come). While the last
  // discovery's record stands unfiled every answer is whole, its note in it.
  findings::line::LineFindingsEdit line_findings_edit(
      findings::line::KeptLineFindings& kept,
      std::span<const findings::line::KeptLineFindings::Unit> units, std::uint64_t held) const;
  // Of the same kept line's findings, those about `unit` (naming it), in
  // their order: what a complaint about it reads of the line.
  std::vector<findings::line::LineFinding> line_findings_about(
      findings::line::KeptLineFindings& kept,
      std::span<const findings::line::KeptLineFindings::Unit> units, const rdm::Uid& unit) const;

  // --- channel walks (walks.cpp): one walk per line, its journal kept as it
  // goes in the captures store and its task in the running-task marker
  // Plans the walk from the snapshot and the unit's model file and starts it
  // (levels go out in a 512-slot frame with `full_frame`); a walk already
  // open ends, its output stopped, and is filed as incomplete.
  tasks::walk::WalkPlan channel_walk_start(const findings::snapshot::DiagnosticSnapshot& snapshot,
                                                 bool full_frame);
  // The walk task `task_id` of the marker of a process that is gone, rebuilt
  // from its journal and continued here; Failed "that task is not a walk
  // with a journal" for any other task.
  WalkResumed channel_walk_resume(const std::string& running_path, std::uint64_t task_id);
  // Ends the walk (its output stopped) and files it; none without a walk.
  // During a sweep's walk, the record of the sweep's current mode. Failed
  // "saving the walk of {uid}: {error}" when it cannot be filed.
  std::optional<tasks::walk::WalkRecord> channel_walk_finish();
  std::optional<rdm::Uid> channel_walk_uid();
  // Puts one level of a walked channel on the wire, the rest of the unit as
  // the plan holds it; the first show that succeeds checks where the unit is.
  tasks::walk::WalkView channel_walk_show(std::uint16_t channel, std::uint32_t step);
  // The technician's verdict on a walked channel (a note is trimmed; none
  // when blank); refused when the level shown has been taken off the wire.
  void channel_walk_mark(std::uint16_t channel, tasks::walk::Verdict verdict,
                         const std::optional<std::string>& note);
  // The unit's filed walks, as the captures store lists them; none without a store.
  std::vector<tasks::walk::WalkRecord> walks(const rdm::Uid& uid) const;

  // --- DMX output
  // Holds the plan's levels on the line (the transport keeps sending them);
  // the first hold of a session marks an "output" task until output stops.
  // Failed "Veltrix is closing and has taken its output off the line;
  // nothing more is sent" once the line is released.
  tasks::output::HoldReport hold_dmx(const tasks::output::HoldPlan& plan);
  // What the line holds now, whoever set it: every slot above zero.
  std::optional<tasks::output::HoldReport> held_dmx();
  // Ends the line's output and drops the output task's entry: the rendered
  // "dmx-stopped-at-zero" where the transport leaves the node repeating
  // zeros, else "dmx-stopped". A failure to stop keeps the entry.
  std::string stop_dmx();
  // While output was held: the rendered "dmx-taken" with the transport's
  // reason once the line's output ended without the bench ending it (the
  // output task's entry dropped then); none while a frame is held or without
  // a reason. Never fails.
  std::optional<std::string> dmx_ended();

  // --- complaints and notes (files of the captures store; the line is never touched)
  std::vector<SymptomName> symptoms() const;
  // The symptoms of the unit's newest note that carries some; none when none does.
  std::vector<findings::symptom::Symptom> complaint(const rdm::Uid& uid) const;
  // A note of the symptoms (sorted, no repeats; an empty list clears the
  // complaint). Failed "saving is off: nowhere to keep a complaint" without
  // a store, "noting {uid}: {error}" when it cannot be written.
  std::string set_complaint(const rdm::Uid& uid, std::optional<std::uint64_t> about_unix_ms,
                            const std::vector<findings::symptom::Symptom>& symptoms);
  std::vector<findings::symptom::SymptomReading> read_complaint(
      const findings::snapshot::DiagnosticSnapshot& snapshot,
      const std::vector<findings::line::LineFinding>& line_findings,
      const std::vector<findings::symptom::Symptom>& symptoms) const;
  // Failed "saving is off: nowhere to keep a note", or "noting {uid}:
  // {error}" ("empty note", over 8192 bytes, not written).
  std::string add_note(const rdm::Uid& uid, std::optional<std::uint64_t> about_unix_ms, std::string_view text);
  // Only a "-note.json" file inside the captures folder; Failed "{path}: {error}".
  void delete_note(const std::string& path);
  std::vector<stores::captures::SavedNote> notes(const rdm::Uid& uid) const;
  // The "quirk-label-ignored" sentence when the model's file says it drops labels.
  std::optional<std::string> label_note(std::uint16_t manufacturer_id, std::uint16_t model_id) const;

  // --- settings templates (the controller held for a whole read or apply)
  tasks::template_::SettingsTemplate read_template(const rdm::Uid& uid);
  // Failed "saving is off: nowhere to keep a template" without a store,
  // "filing the template: {error}" when it cannot be written.
  std::string save_template(const tasks::template_::SettingsTemplate& settings_template);
  // The template filed at `path` (any path); Failed "{path}: {error}".
  static tasks::template_::SettingsTemplate read_saved_template(const std::string& path);
  // The stored templates sorted by name; none without a store.
  std::vector<tasks::template_::SavedTemplate> saved_templates() const;
  // Only a ".json" file directly in the templates folder; Failed "{path}: {error}".
  void delete_saved_template(const std::string& path);
  // Each unit in the order given: the reference unit, a silent unit and one
  // of another model or firmware are left alone. A failing line ends the
  // apply; what was already changed is written to the log first.
  tasks::template_::ApplyReport apply_template(const tasks::template_::SettingsTemplate& settings_template,
                                                     const std::vector<rdm::Uid>& uids, bool dry_run);

  // --- settings writes: one SET each to the root device (record_sensors to
  // the sub-device given); the unit's NACK is the answer to a bad value.
  void set_lamp_state(const rdm::Uid& uid, std::uint8_t code);
  void set_lamp_on_mode(const rdm::Uid& uid, std::uint8_t code);
  void set_dmx_personality(const rdm::Uid& uid, std::uint8_t number);
  void set_dmx_start_address(const rdm::Uid& uid, std::uint16_t address);
  void set_dmx_block_address(const rdm::Uid& uid, std::uint16_t base);
  void perform_self_test(const rdm::Uid& uid, std::uint8_t test);
  void clear_status_id(const rdm::Uid& uid);
  void clear_comms_status(const rdm::Uid& uid);
  void record_sensors(const rdm::Uid& uid, std::uint16_t sub_device, std::uint8_t sensor);
  // "device-hours", "lamp-hours", "lamp-strikes", "power-cycles" (any case,
  // "_" for "-", blanks around); another key is Failed "\"{key}\" is not a
  // counter (...)" with nothing sent.
  void set_counter(const rdm::Uid& uid, std::string_view counter, std::uint32_t value);
  // True when the unit acknowledged, false when it did not answer.
  bool reset_device(const rdm::Uid& uid, bool cold);
  // At most the first 32 bytes go out. A model known to drop labels that
  // stays silent gives the "edit-label-ignored" sentence.
  void set_device_label(const rdm::Uid& uid, std::string_view label);
  // The edits that check first, send, and read back.
  tasks::edit::EditReport set_address(const rdm::Uid& uid, std::uint16_t address);
  tasks::edit::EditReport set_personality(const rdm::Uid& uid, std::uint8_t number);
  tasks::edit::Personalities personalities(const rdm::Uid& uid);
  // --- readdressing a line by plan (plans.cpp)
  // The chosen units as a plan reads them (DEVICE_INFO, DEVICE_LABEL, the
  // personalities, the model files), in the order given; a unit that does
  // not answer DEVICE_INFO is left out. Stops with the line's failure or a
  // cancel (the line released).
  std::vector<tasks::edit::plan::LineUnit> plan_line(const std::vector<std::string>& uids);
  // The plan checked against the line in the session's locale; sends nothing.
  tasks::edit::plan::CheckedPlan plan_check(std::span<const tasks::edit::plan::LineUnit> line,
                                                  const tasks::edit::plan::Plan& plan) const;
  // The plan with its rows moved as `uid` changing to `personality` asks;
  // sends nothing.
  tasks::edit::plan::Plan plan_reflow(std::span<const tasks::edit::plan::LineUnit> line,
                                            const tasks::edit::plan::Plan& plan, const rdm::Uid& uid,
                                            std::uint8_t personality) const;
  // Sends the plan row by row, holding the controller throughout, and keeps
  // what it replaced for plan_put_back. Refused for a unit left alone, as a
  // sweep is refused, for a row that cannot be sent, and while DMX is held
  // or a load runs. The line failing is no error: its row says so and the
  // plan stops there. cancel_plan (or releasing the line) stops it between rows.
  tasks::edit::plan::AppliedPlan plan_apply(std::span<const tasks::edit::plan::LineUnit> line,
                                                  const tasks::edit::plan::Plan& plan);
  // The plan being applied so far; none between plans.
  std::optional<PlanProgress> plan_progress() const;
  // The plan that puts back every unit the applied plans changed, to what it
  // had before the first of them, in UID order; none when nothing changed.
  std::optional<tasks::edit::plan::Plan> plan_put_back() const;
  // Stops a plan being applied after its current row; a cancel before the
  // apply starts is lost. Takes no lock.
  void cancel_plan() noexcept;

  // --- presets and closing a repair (repair.cpp)
  // One SET of CAPTURE_PRESET (2 bytes, 8 with the timing) / PRESET_STATUS
  // with the clear flag; the unit's answer decides.
  void capture_preset(const rdm::Uid& uid, std::uint16_t scene,
                      const std::optional<rdm::pid::config::PresetTiming>& timing);
  void clear_preset(const rdm::Uid& uid, std::uint16_t scene);
  // Lamp counters reset (new_lamp), sensors recorded, the closing report
  // taken and, with a captures store, stored with the note and the finish
  // record. A unit's refusal is a problem in the report; the line failing, a
  // cancel, DEVICE_INFO or the closing report failing fail the call (what was
  // already done to the unit then goes to the application log).
  findings::finish::FinishReport finish_repair(const rdm::Uid& uid, bool new_lamp, bool record_sensors,
                                                  const std::optional<std::string>& note);
  // Failed "saving is off: there is no history to read" without a captures
  // store, "{uid}: no report of this unit is saved" without a report.
  tasks::repair_sheet::RepairSheet repair_sheet(const rdm::Uid& uid,
                                                      const std::optional<std::string>& shop) const;

  // --- the RDM behaviour check (behaviour_check.cpp): the controller held
  // for the check; filed with the exchanges since its start when the session
  // keeps captures (a filing failure is said on standard error, `saved`
  // none). The line failing fails the call and nothing is filed.
  BehaviourRun behaviour_check(const rdm::Uid& uid);

  // --- a model file captured from the unit itself (capture_profile.cpp):
  // only GETs to the root device, the controller held throughout; what the
  // unit would not give is a read problem, only DEVICE_INFO, the identity,
  // the line and the NACK descriptions can fail the call.
  knowledge::profile::ProfileExport capture_profile(const rdm::Uid& uid, bool share);

  // --- manufacturer parameter tables (pid_tables.cpp)
  // Replaces the tables with those of the parameter library on these folders
  // (`bundled` empty: none shipped); the number of PIDs now loaded. A table
  // that fails leaves the tables as they were.
  std::uint32_t load_pid_library(std::string_view bundled, std::string_view user);
  // Adds the table files of `dir`; the number of files added. A failing file
  // ends the load, keeping what the files before it added.
  std::uint32_t load_manufacturer_pids(const std::string& dir);
  // "0x00A1 Acme: 3 PIDs" per brand, ascending; empty without tables.
  std::string manufacturer_pids_summary() const;
  // What the unit describes of its private PIDs beside the loaded tables,
  // in the session's locale.
  knowledge::export_::PidExport export_pids(const findings::snapshot::DiagnosticSnapshot& snapshot,
                                              bool share) const;
  // The export's table file text (pretty, one final line feed, English), or
  // the empty text when it would hold no entry and no wanted PID.
  std::string export_pids_file(const findings::snapshot::DiagnosticSnapshot& snapshot, bool share) const;

  // --- GDTF (gdtf.cpp)
  // The folder set, else the default (VELTRIX_GDTF_DIR, else "gdtf" in the
  // data folder); none without either.
  std::optional<std::filesystem::path> gdtf_folder() const;
  std::optional<std::string> gdtf_dir() const;
  // Used unchanged (an empty text too), neither created nor looked at; none
  // brings back the default.
  void set_gdtf_dir(const std::optional<std::string>& dir);
  // The folder's files, read afresh within the session's read budget.
  knowledge::gdtf::GdtfLibrary gdtf_library() const;
  knowledge::gdtf::GdtfMatch gdtf_match(const findings::snapshot::DiagnosticSnapshot& snapshot) const;
  // Writes the simulator's two sample files into the folder (made when
  // missing), each replaced whole; the number written. Failed "no folder to
  // write GDTF samples into", or "{folder}: {error}".
  std::uint32_t gdtf_write_samples();

  // --- the GDTF Share (share.cpp)
  // The credential store of the sign-in, opened on first use (the keychain,
  // else a sealed file in the data folder, else memory).
  state::secrets::Secrets& share_secrets();
  // Uses `store` from now on (a test's memory store).
  void use_share_secrets(std::unique_ptr<state::secrets::Secrets> store);
  // Talks to the service at these options' address; only tests call it,
  // before the first call that reaches the service.
  void use_share_endpoint(knowledge::share::HttpShareOptions options);
  // Who is signed in (none also when the store cannot be read), where the
  // sign-in is kept and whether it outlives the process, with a sign-in's notice.
  knowledge::share::ShareAccount share_account(std::optional<std::string> notice = std::nullopt);
  // The client of one call over the session's transport and store; Failed
  // "no folder to keep GDTF files in on this machine" without a GDTF folder.
  knowledge::share::Share share_client();
  // The user name is trimmed; a blank one or an empty password never reaches the service.
  knowledge::share::ShareAccount share_sign_in(std::string_view user, std::string_view password);
  void share_sign_out();
  ShareCatalogueSummary share_catalogue(bool refresh);
  std::optional<ShareCatalogueSummary> share_cached_catalogue();
  std::vector<ShareSearchHit> share_search(std::string_view query, std::uint32_t limit);
  knowledge::share::Shortlist share_shortlist(const findings::snapshot::DiagnosticSnapshot& snapshot);
  // Failed "revision {rid} is not in the catalog" before any download.
  knowledge::share::Fetched share_fetch(std::uint64_t rid,
                                          const std::optional<findings::snapshot::DiagnosticSnapshot>& unit,
                                          bool keep_unconfirmed);

  // --- wire log
  std::shared_ptr<WireLog> wire_log() const;
  WireView wire_log_view(const WirePage& page) const;
  void export_wire_log(const std::string& path) const;

  // --- monitoring (one monitor per line, the technician's or an assistant's)
  // Stops a running monitor, reads the unit's baseline, opens its journal
  // and watches it with its sensors; the baseline.
  findings::snapshot::DiagnosticSnapshot monitor_start(const rdm::Uid& uid);
  // The same over the units given (refused "watch-left-alone" when one is
  // left alone on this bench), or, with none given, over the chosen units
  // discovery finds ("watch-no-fixtures", "watch-all-left-alone"); the
  // running monitor is stopped only once the units are chosen. With
  // `sensors` false the polls leave sensors unread.
  LineStart monitor_start_line(const std::vector<rdm::Uid>& uids, bool sensors);
  // Failed "no monitoring session" without a monitor; the one unit's
  // summary, Failed "the session watches the whole line; ask for its line
  // summary" over several.
  tasks::monitor::SessionSummary monitor_summary();
  // The line's summary, also of a single unit. Neither summary sends
  // anything or stops the monitor.
  tasks::monitor::LineSummary monitor_line_summary();
  // One round of every watched unit. Failed "no monitoring session" without
  // a monitor; a round cut by cancel_poll is `cut`, any other error thrown.
  MonitorPoll monitor_poll();
  // Ends the monitor's loads, files its journals; never fails.
  void monitor_stop();
  std::optional<rdm::Uid> monitor_uid();
  std::vector<rdm::Uid> monitor_uids();
  // Cuts polls short until the monitor or its load stops; takes no lock.
  void cancel_poll() noexcept;

  // --- the load test of the one monitored unit (load_test.cpp); Failed
  // kOneFixture unless exactly one unit is monitored
  // What the test would hold; nothing is sent.
  tasks::load::LoadPlanned monitor_load_plan(const tasks::load::LoadRequest& request);
  // Holds the planned output (the request's chosen set is this bench's),
  // marks a "load" task and arms the timer that ends the test when due.
  // Failed kAssistantWatching first, then kOneFixture, then the closing
  // refusal, then the load engine's refusal (nothing marked or armed then).
  tasks::load::LoadHold monitor_load_start(tasks::load::LoadRequest request);
  // The running test of the first unit under load; none without one.
  std::optional<tasks::load::LoadHold> monitor_load();
  // Clears the poll cancel flag, ends every running load and files it, drops
  // the task entry; the newest finished report not handed over before (by a
  // stop or a poll) when one unit is monitored, else none.
  std::optional<tasks::load::LoadReport> monitor_load_stop();

  // Ends the hold started at `started_ms` at `ends_ms` from a timer thread of
  // its own ("veltrix-load-en"), unless it was ended or replaced meanwhile.
  void end_load_when_due(std::uint64_t started_ms, std::uint64_t ends_ms);

  // --- the assistant server over this line
  // Starts it unless one runs (then its URL, `addr` unused): on `addr` (an
  // IPv4 address and port, or an IPv6 address in brackets and port; none:
  // 127.0.0.1 on a port the system picks), with a fresh password on
  // loopback and the stored remote password on any other address. Failed
  // "invalid address \"...\": invalid socket address syntax", the credential
  // store's error, or the server's error with its causes. Refused with
  // kClosing once the line is released.
  std::string mcp_start(const std::optional<std::string>& addr);
  // Stops an assistant's drive, then the server; never fails.
  void mcp_stop();
  std::optional<std::string> mcp_url();
  std::optional<std::string> mcp_password();
  // The stored remote password, made and stored on first use.
  std::string mcp_remote_password();
  // A new stored remote password, given at once to a running network server.
  std::string mcp_new_remote_password();
  // Uses `store` for the remote password from now on (a test's memory store).
  void use_remote_secrets(std::unique_ptr<state::secrets::Secrets> store);
  // The common start of this session's server and a rig's: unless a server
  // runs in `slot` (then its URL), serves the line `make_line` builds with
  // this session's captures, locale, GDTF folder, clock and passwords, all
  // under the slot's lock. Failures as mcp_start's.
  std::string serve(ServerSlot& slot, const std::optional<std::string>& addr,
                    const std::function<std::shared_ptr<mcp::line::Line>()>& make_line);
  // A new stored remote password, given at once to a network server running
  // in `slot` (this session's or a rig's).
  std::string new_remote_password(ServerSlot& slot);

  // --- what assistants do on the line
  // The assistant server's line over this session.
  std::shared_ptr<AppLine> app_line();
  // The snapshot texts an assistant's scans and watches read, oldest first;
  // the queue is emptied.
  std::vector<std::string> take_agent_scans();
  // Stops every assistant drive running now; nothing when none runs.
  void cancel_agent_drive();
  bool agent_drive_active();
  bool monitor_agent_active();
  bool monitor_active();
  bool mode_sweep_active();

  // --- mode sweeps (mode_sweep.cpp, sweep_run.cpp, sweep_recovery.cpp)
  // Nothing when a sweep may start, else Failed with why not, in this order:
  // the line is released, a watch runs, a channel walk is open, a
  // step-by-step sweep is in progress.
  void refuse_sweep();
  // Files the record in the captures store and makes it the last saved path;
  // a store that cannot take it adds "sweep-not-saved" to its problems.
  tasks::sweep::SweepRecord file_sweep(tasks::sweep::SweepRecord record);
  // Ends a sweep: its open walk into its column, the unit put back
  // (personality, then address), the modes compared and the record filed.
  tasks::sweep::SweepRecord finish_mode_sweep(tasks::sweep::ModeSweep sweep);
  // Every picked mode in one call, the controller held throughout; stopped
  // by cancel_sweep or the release, the unit always put back and the record
  // filed. Refused while the technician holds DMX levels; a walk check and a
  // load on a line that cannot drive are the sweep's own refusals. The line
  // failing while a mode is entered ends it: the record (filed, with the
  // failed mode's sentence among its problems) is given unless the widget
  // is gone, which fails the call with "widget-gone".
  tasks::sweep::SweepRecord sweep(tasks::sweep::SweepRequest request);
  // Where the one-call sweep stands; none when none runs. Takes only its own lock.
  std::optional<tasks::sweep::SweepProgress> sweep_progress();
  // Never waits: the sweep stops at its next look.
  void cancel_sweep() noexcept;
  // The step-by-step sweep: started (refused as above; a load or walk check
  // on a line that cannot drive), entered one mode at a time (none once no
  // mode is left; a failing line ends the sweep, the unit put back and the
  // record filed, before the error), finished (none without a sweep).
  ModeSweepStart mode_sweep_start(tasks::sweep::SweepRequest request);
  std::optional<ModeSweepStep> mode_sweep_enter();
  std::optional<tasks::sweep::SweepRecord> mode_sweep_finish();
  // Puts back a unit a dead run left in another mode: the personality, then
  // (once that is in place) the address, each tried patiently up to three
  // times; the task entry is dismissed once both are in place.
  std::vector<tasks::edit::EditReport> recover_sweep(const std::filesystem::path& running_path,
                                                           std::uint64_t task_id);

  // Ends everything that holds the line (the assistant server first) and
  // marks it released for good; the texts are what did not end cleanly
  // (empty when everything did).
  std::vector<std::string> release_line();

  // --- for the task methods built on the session
  // The walk of the mode a step-by-step sweep has just entered: marked as a
  // walk task holding output, put in the walk slot without a journal.
  void start_sweep_walk(tasks::walk::ChannelWalk walk);
  // When the open walk is the sweep's, ends it and records it in the sweep's
  // current column; the technician's own walk is left alone. The caller
  // holds the sweep's slot.
  void end_sweep_walk(tasks::sweep::ModeSweep& sweep);
  SessionCore& core() { return *core_; }
  const SessionCore& core() const { return *core_; }
  const std::shared_ptr<SessionCore>& shared_core() const { return core_; }
  // The running-task marker of DMX output this session holds.
  std::mutex output_task_lock;
  std::optional<state::running::TaskGuard> output_task;

 private:
  explicit Session(std::shared_ptr<SessionCore> core);
  // One SET and its acknowledgement.
  void set(const rdm::Uid& uid, std::uint16_t sub_device, std::uint16_t pid, rdm::ByteView data);
  std::shared_ptr<SessionCore> core_;
  std::mutex share_secrets_lock_;

  // Channel walks (walks.cpp).
  // Ends and files the walk in the slot (a filing failure on standard
  // error), then puts `walk` there with `writer`, or a new journal.
  void replace_channel_walk(tasks::walk::ChannelWalk walk,
                            std::optional<tasks::walk::WalkWriter> writer);
  // Brings the walk's journal up to date; a failed write drops the journal.
  void keep_walk(const tasks::walk::ChannelWalk& walk);
  // Files `record` through the walk's journal or the captures store and ends
  // its task; none when there is nowhere to file it.
  std::optional<Result<std::filesystem::path, IoError>> file_walk(const tasks::walk::WalkRecord& record);
  // release_line's part: the open walk ended and filed; what went wrong.
  void release_walk(std::vector<std::string>& left);
  // line_findings' part: the last discovery's record that could not be filed.
  std::vector<findings::line::LineFinding> with_line_notes(std::vector<findings::line::LineFinding> found,
                                                           const text::Locale& locale) const;

  // Discovery.
  std::atomic<bool> discovery_stop_{false};
  struct Progress {
    std::vector<std::string> found;
    rdm::Instant started{};
    std::uint64_t branches = 0;
  };
  mutable std::mutex discover_progress_lock_;
  std::optional<Progress> discover_progress_;
  std::mutex snapshot_cancel_lock_;
  rdm::CancelFlag snapshot_cancel_ = std::make_shared<std::atomic<bool>>(false);
  mutable std::mutex roster_lock_;
  std::optional<tasks::roster::Roster> roster_;
  // Why the last discovery's record of who answered was not filed.
  std::optional<std::string> unrecorded_;
  std::unique_ptr<state::secrets::Secrets> share_secrets_;
  // The line's identify walk, taken before the controller.
  RankedMutex identify_walk_lock_{Rank::IdentifyWalk};
  tasks::identify::LineWalk identify_walk_;
  // The service's transport, made once; it keeps the sign-in's cookies.
  std::once_flag share_transport_once_;
  std::unique_ptr<knowledge::share::HttpShare> share_transport_;
  knowledge::share::HttpShareOptions share_options_;

  // The running assistant server.
  ServerSlot server_;
  std::mutex remote_secrets_lock_;
  std::unique_ptr<state::secrets::Secrets> remote_secrets_;
  state::secrets::Secrets& remote_secrets();

  // The mode sweep's side of the channel walk slots (sweep_walk.cpp): whether
  // a walk is open, the walk of the mode left into its column, and the walk
  // of the mode just entered started (its plan; none when no walk started).
  bool sweep_walk_open();
  void close_sweep_walk(tasks::sweep::ModeSweep& sweep);
  std::optional<tasks::walk::WalkPlan> open_sweep_walk(tasks::sweep::ModeSweep& sweep,
                                                             const text::Locale& locale);

  // Line plans: the progress of the one being applied, its stop flag, and
  // the setting each unit had before the first applied plan changed it.
  mutable std::mutex plan_progress_lock_;
  std::optional<PlanProgress> plan_progress_;
  mutable std::mutex replaced_lock_;
  std::map<rdm::Uid, tasks::edit::plan::PlanRow> replaced_;
  void keep_replaced(const tasks::edit::plan::AppliedPlan& applied);

  // Starts the monitor of `units`; returns with the monitor slot locked.
  std::pair<std::unique_lock<RankedMutex>, std::vector<text::Sentence>> start_line(
      const std::vector<rdm::Uid>& units, bool sensors);
  // With one watched unit: how many of its ended load runs polls handed out.
  std::mutex load_runs_seen_lock_;
  std::size_t load_runs_seen_ = 0;
};

// The time a snapshot may take.
inline constexpr rdm::Duration kSnapshotBudget = std::chrono::seconds(300);

// A snapshot document handed in by the application; a text that does not
// read is Failed with the reader's message.
findings::snapshot::DiagnosticSnapshot snapshot_from_text(std::string_view text);
// Each text in order; the first that does not read fails the whole list.
std::vector<findings::snapshot::DiagnosticSnapshot> snapshots(const std::vector<std::string>& texts);
// The snapshot filed at `path` (any path); Failed "{path}: {error}".
findings::snapshot::DiagnosticSnapshot read_saved_snapshot(const std::string& path);

// The text of a model file (pretty, one final line feed) from a capture
// export; an export that does not read is Failed with the reader's message.
std::string profile_file(std::string_view export_json);
// The same of an export already read.
std::string profile_file(const knowledge::profile::ProfileExport& exported);

// The locales the engine's texts exist in: "en".
std::vector<std::string> locales();

}  // namespace veltrix::session
