// Session: snapshots of the line's units and the snapshot texts the
// application hands back.
#include <cstdio>

#include "veltrix/core/utf8.hpp"
#include "veltrix/knowledge/profile/profile_export.hpp"
#include "veltrix/findings/snapshot/take_snapshot.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace snapshot = findings::snapshot;

// Reads the unit first and files the result afterwards. A failure to read is thrown, but a failure
// to file is only noted in the shared core, so the caller still gets the snapshot.
std::shared_ptr<const snapshot::DiagnosticSnapshot> Session::snapshot(const rdm::Uid& uid) {
  const auto tables = core_->settings->manufacturer_pids.get();
  const auto models = profile_library();
  const auto locale = core_->settings->locale.get();
  // Each snapshot has its own flag, shared with cancel_snapshot through the slot. The local copy
  // keeps it alive if a later snapshot puts another flag there.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  {
    std::lock_guard slot(snapshot_cancel_lock_);
    snapshot_cancel_ = cancel;  // a cancel asked before now does not reach this snapshot
  }
  // The lambda limits how long the controller is held: it is let go before the snapshot is written
  // to disk, so slow storage does not keep the line busy.
  auto taken = [&] {
    auto held = core_->hold_controller();
    if (held->hold_until()) throw Error::failed(std::string(kUnderLoad));
    // Either flag can stop the reading: the session's release or this snapshot's own cancel. The
    // scope is a named local so that it lasts until the reading returns.
    CancelScope carrying(*held, {core_->released, cancel});
    return snapshot::take_snapshot_within(*held, uid, *tables, models, *locale, kSnapshotBudget);
  }();
  if (!taken) throw to_error(taken.error());
  auto read = std::make_shared<const snapshot::DiagnosticSnapshot>(std::move(taken->first));

  // The setting may hold a null store. The snapshot is then not filed, and last_saved and
  // not_filed stay as they were.
  if (const auto store = core_->settings->captures.get(); *store) {
    auto saved = (*store)->save_snapshot(*read);
    std::lock_guard last(core_->last_saved_lock);
    if (saved) {
      core_->last_saved = saved->string();
      // A good save clears the failure noted on an earlier visit to this unit.
      core_->not_filed.erase(uid);
    } else {
      std::fprintf(stderr, "veltrix: could not save the snapshot: %s\n", saved.error().message().c_str());
      // A path left from an earlier save would otherwise pass for this snapshot's file.
      core_->last_saved.reset();
      // The caller shows and logs it: the unit's history lacks this visit.
      core_->not_filed.insert_or_assign(
          uid, core::utf8::to_valid((*store)->root().native()) + ": " + saved.error().message());
    }
  }
  return read;
}

// Reaches only the flag now in the slot, that of the latest snapshot, and does not wait for the
// reading to end. The slot must hold a flag even before the first snapshot, as it is not tested
// for null.
void Session::cancel_snapshot() noexcept {
  std::lock_guard slot(snapshot_cancel_lock_);
  snapshot_cancel_->exchange(true);
}

std::vector<stores::captures::SavedSnapshot> Session::saved_snapshots(const rdm::Uid& uid) const {
  const auto store = core_->settings->captures.get();
  // Without a store the list is empty rather than an error.
  if (!*store) return {};
  return (*store)->snapshots(uid);
}

findings::compare::Comparison Session::compare(const snapshot::DiagnosticSnapshot& a,
                                                  const snapshot::DiagnosticSnapshot& b) const {
  const auto locale = core_->settings->locale.get();
  return findings::compare::compare(a, b, *locale);
}

knowledge::quirks::QuirkReport Session::quirks(const snapshot::DiagnosticSnapshot& snapshot) const {
  const auto locale = core_->settings->locale.get();
  return knowledge::quirks::known_quirks(snapshot, profile_library(), *locale);
}

knowledge::quirks::ProfileSlots Session::profile_slots(const snapshot::DiagnosticSnapshot& snapshot) const {
  const auto locale = core_->settings->locale.get();
  return knowledge::quirks::profile_slots(snapshot, profile_library(), *locale);
}

snapshot::DiagnosticSnapshot snapshot_from_text(std::string_view text) {
  return value_or_throw(::veltrix::json::read<snapshot::DiagnosticSnapshot>(text));
}

// All or nothing: the first text that cannot be read throws and the ones already parsed are
// dropped. The output keeps the order of the input.
std::vector<snapshot::DiagnosticSnapshot> snapshots(const std::vector<std::string>& texts) {
  std::vector<snapshot::DiagnosticSnapshot> out;
  out.reserve(texts.size());
  for (const auto& text : texts) out.push_back(snapshot_from_text(text));
  return out;
}

std::string profile_file(std::string_view export_json) {
  // The whole export is read so that a malformed one is refused; only its
  // model file is kept.
  return profile_file(value_or_throw(::veltrix::json::read<knowledge::profile::ProfileExport>(export_json)));
}

std::string profile_file(const knowledge::profile::ProfileExport& exported) {
  return ::veltrix::json::write_pretty(exported.file) + "\n";
}

snapshot::DiagnosticSnapshot read_saved_snapshot(const std::string& path) {
  auto read = stores::captures::Captures::read_snapshot(path);
  // The path goes in front of the message so the user can tell which file was refused.
  if (!read) throw Error::failed(path + ": " + read.error().message());
  return std::move(*read);
}

}  // namespace veltrix::session
