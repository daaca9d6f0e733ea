// Session: preset scenes stored and cleared, Finish Repair (lamp counters,
// recorded sensors, the closing report and what was done stored), and the
// repair sheet built from the captures store.
#include "veltrix/core/log.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/tasks/repair_sheet/build.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_status.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sub_device.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace finish = findings::finish;
namespace text = veltrix::text;
namespace ids = rdm::pid;
using rdm::pid::config::Counter;

namespace {

// One SET to the root device, the reply's data dropped.
void set_root(rdm::Controller& controller, const rdm::Uid& uid, std::uint16_t pid, rdm::ByteView data) {
  // Sub-device 0 is the root. Any error, a refusal by the unit included, becomes an exception.
  if (auto done = controller.request_matching(rdm::CommandClass::SetCommand, uid, 0, pid, data, false); !done)
    throw to_error(done.error());
}

// The errors that end a finish: the line itself failed, or the request was cancelled.
bool fatal(const rdm::RdmError& error) {
  return error.kind() == rdm::RdmError::Kind::Transport || error.kind() == rdm::RdmError::Kind::Cancelled;
}

// Notes what a failed finish already did to the unit, so that the old
// counts are not lost with the error.
void log_done(const finish::FinishReport& done) {
  // A counter whose old value could not be read is logged as having read "nothing"; the reset is
  // still noted.
  for (const auto& r : done.reset)
    core::log::warn("finish", done.uid.to_string() + ": " + std::string(ids::config::json_name(r.counter)) +
                                  " reset to 0 (it read " + (r.before ? std::to_string(*r.before) : "nothing") +
                                  ") before the finish failed");
  if (done.recorded)
    core::log::warn("finish", done.uid.to_string() + ": sensors recorded before the finish failed");
}

}  // namespace

void Session::capture_preset(const rdm::Uid& uid, std::uint16_t scene,
                             const std::optional<rdm::pid::config::PresetTiming>& timing) {
  // Encoded before the controller is taken, so the line is held just for the request.
  const auto data = rdm::pid::config::CapturePreset{scene, timing}.encode();
  auto held = core_->hold_controller();
  set_root(*held, uid, ids::kCapturePreset, data);
}

void Session::clear_preset(const rdm::Uid& uid, std::uint16_t scene) {
  // In a SET of PRESET_STATUS the last field is the clear flag, so the 1 here asks the unit to
  // clear the scene and does not mark it as programmed.
  const auto data = rdm::pid::e1_37_1::PresetStatus{.scene = scene, .timing = {}, .programmed = 1}.encode();
  auto held = core_->hold_controller();
  set_root(*held, uid, ids::kPresetStatus, data);
}

// Resets the lamp counters, records the sensors, takes the closing snapshot and saves it, in that
// order, so the snapshot shows the unit after the changes. Refusals are collected in the report's
// problems and the work goes on; a failed line, a cancel or a missing snapshot throws after
// logging what was already changed.
finish::FinishReport Session::finish_repair(const rdm::Uid& uid, bool new_lamp, bool record_sensors,
                                            const std::optional<std::string>& note) {
  // Tables, locale and store are fetched once, so the whole finish works with the same ones even
  // if the settings change meanwhile.
  const auto tables = core_->settings->manufacturer_pids.get();
  const auto locale = core_->settings->locale.get();
  const auto store = core_->settings->captures.get();
  finish::FinishReport report;
  report.uid = uid;
  {
    auto held = core_->hold_controller();
    rdm::Controller& controller = *held;
    const auto models = profile_library();
    const rdm::SubDevice root(controller, uid);
    // A fatal error after the unit was changed: what was done goes to the log first.
    const auto fail = [&](const rdm::RdmError& error) {
      // The report is captured by reference, so the log shows whatever had been done by the time
      // of the failure.
      log_done(report);
      throw to_error(error);
    };

    if (new_lamp) {
      // The counters are handled one by one, so a unit that refuses one can still have the other
      // reset.
      for (Counter counter : {Counter::LampHours, Counter::LampStrikes}) {
        const std::uint16_t pid = ids::config::pid_of(counter);
        std::optional<std::uint32_t> before;
        // Reading the old count is best effort: an error or a reply that is not four bytes leaves
        // it empty, and the reset is still sent. The bytes come highest first, so 00 00 04 D2 is
        // 1234.
        if (auto read = controller.get_sub(uid, 0, pid, {}); read && read->size() == 4)
          before = (std::uint32_t{(*read)[0]} << 24) | (std::uint32_t{(*read)[1]} << 16) |
                   (std::uint32_t{(*read)[2]} << 8) | std::uint32_t{(*read)[3]};
        const std::uint8_t zero[4] = {0, 0, 0, 0};
        auto done = controller.request_matching(rdm::CommandClass::SetCommand, uid, 0, pid, zero, false);
        if (done) {
          report.reset.push_back({counter, before, 0});
        } else if (fatal(done.error())) {
          fail(done.error());
        } else {
          report.problems.emplace_back(text::Message("finish-counter-refused")
                                           .arg("uid", uid.to_string())
                                           .arg("counter", std::string(ids::config::json_name(counter)))
                                           .arg("error", done.error().message()),
                                       *locale);
        }
      }
    }

    if (record_sensors) {
      auto info = root.device_info();
      // Any failure ends the finish here, even a plain refusal, because the sensor and sub-device
      // counts decide what is sent next.
      if (!info) fail(info.error());
      const auto supported = root.supported_parameters();
      // When the list of parameters cannot be read, the unit is assumed to know RECORD_SENSORS and
      // its own answer decides.
      const bool listed = !supported || std::find(supported->begin(), supported->end(), ids::kRecordSensors) !=
                                            supported->end();
      // Stays true until a part is unlisted or refused. A unit with neither sensors nor
      // sub-devices is sent nothing and still counts as recorded, with both counts 0.
      bool whole = true;
      // In RDM, sensor number 0xFF addresses all sensors of a device at once.
      const std::uint8_t all = 0xFF;
      if (info->sensor_count > 0) {
        if (!listed) {
          whole = false;
          report.problems.emplace_back(text::Message("finish-record-unlisted").arg("uid", uid.to_string()), *locale);
        } else if (auto done = controller.request_matching(rdm::CommandClass::SetCommand, uid, 0,
                                                           ids::kRecordSensors, {&all, 1}, false);
                   !done) {
          if (fatal(done.error())) fail(done.error());
          whole = false;
          report.problems.push_back(finish::refusal("finish-record-refused", uid, done.error(), *locale));
        }
      }
      if (info->sub_device_count > 0) {
        // 0xFFFF addresses all sub-devices in one request. It is sent even when the root does not
        // list the parameter, since that list speaks for the root.
        if (auto done = controller.request_matching(rdm::CommandClass::SetCommand, uid, 0xFFFF,
                                                    ids::kRecordSensors, {&all, 1}, false);
            !done) {
          if (fatal(done.error())) fail(done.error());
          whole = false;
          report.problems.push_back(finish::refusal("finish-record-modules-refused", uid, done.error(), *locale));
        }
      }
      // A partial recording is not reported as recorded; the problems tell which part was missing.
      if (whole) report.recorded = finish::Recorded{info->sensor_count, info->sub_device_count};
    }

    // The closing report, under the released flag and a fresh cancel flag as any snapshot.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    {
      std::lock_guard slot(snapshot_cancel_lock_);
      // Stored in the session under its lock so that a cancel can reach this snapshot. The shared
      // pointer keeps the flag alive on both sides, and a new one carries no cancel from an
      // earlier snapshot.
      snapshot_cancel_ = cancel;
    }
    // The lambda bounds the cancel scope, which ends before anything is saved.
    auto taken = [&] {
      CancelScope carrying(controller, {core_->released, cancel});
      return findings::snapshot::take_snapshot_within(controller, uid, *tables, models, *locale,
                                                          kSnapshotBudget);
    }();
    if (!taken) fail(taken.error());
    report.snapshot = std::move(taken->first);
    // The finish takes the snapshot's own time, and the note below is filed under that same time.
    report.finished_at_unix_ms = report.snapshot.taken_at_unix_ms;

    // The store is empty when saving is off; the report is then returned without any saved paths.
    if (*store) {
      const auto& captures = **store;
      const auto failed_to = [&](const char* id, const IoError& error) {
        report.problems.emplace_back(
            text::Message(id).arg("uid", uid.to_string()).arg("error", error.message()), *locale);
      };
      // The unit has already been changed by now, so a failed save becomes a problem in the report
      // and does not throw the report away.
      auto saved = captures.save_snapshot(report.snapshot);
      if (saved) report.saved = core::utf8::to_valid(saved->native());
      else failed_to("finish-not-saved", saved.error());
      if (note) {
        const auto trimmed = core::utf8::trim_white_space(*note);
        // A note of nothing but white space is not stored.
        if (!trimmed.empty()) {
          auto kept = captures.add_note(uid, report.finished_at_unix_ms, trimmed);
          if (kept) report.note = core::utf8::to_valid(kept->native());
          else failed_to("finish-note-not-saved", kept.error());
        }
      }
      // The record is stored only beside a saved snapshot. It is built last, when the report
      // already holds the outcome of saving the snapshot and the note.
      if (saved) {
        auto stored = captures.save_finish(finish::record_of(report));
        if (stored) report.record = core::utf8::to_valid(stored->native());
        else failed_to("finish-record-not-saved", stored.error());
      }
    }
  }
  // The controller has been let go by the end of the block above, so this lock is not taken while
  // the line is held.
  std::lock_guard last(core_->last_saved_lock);
  // Replaces the former value even when no record was stored, so an older path does not pass for
  // this finish.
  core_->last_saved = report.record;
  return report;
}

tasks::repair_sheet::RepairSheet Session::repair_sheet(const rdm::Uid& uid,
                                                             const std::optional<std::string>& shop) const {
  const auto store = core_->settings->captures.get();
  // The history comes from the captures store alone, so without one there is nothing to build a
  // sheet from. This call does not touch the line.
  if (!*store) throw Error::failed("saving is off: there is no history to read");
  const auto locale = core_->settings->locale.get();
  const auto models = profile_library();
  std::optional<std::string_view> shop_text;
  // Only a view of the caller's text, which outlives the call below.
  if (shop) shop_text = *shop;
  auto sheet = tasks::repair_sheet::repair_sheet(**store, uid, shop_text, models, *locale);
  if (!sheet) throw Error::failed(uid.to_string() + ": no report of this unit is saved");
  return std::move(*sheet);
}

}  // namespace veltrix::session
