#pragma once
// CompareState: one opening of the compare window: a unit's current reading
// against one of its earlier visits on file. The unit, the reading and the
// earlier visits are fixed when it is made; the technician may pick another
// visit (`chosen`) and the engine's comparison of it (`comparison`) follows.
// A QObject the views observe; the repair model holds it while the window is
// open (null: closed) and alone writes it. GUI thread.
//
//   auto state = std::make_shared<CompareState>(uid, title, current, earlier);
//   state->chosen();                // earlier.front(): the most recent visit
//   state->set_comparison(found);   // (the repair model) the window shows it

#include <QtCore/QObject>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/client/line/snapshot_cache.hpp"
#include "veltrix/stores/captures/saved_snapshot.hpp"
#include "veltrix/findings/compare/comparison.hpp"
#include "veltrix/appmodel/store_changed.hpp"

namespace veltrix::appmodel {

class RepairModel;

class CompareState : public QObject {
  Q_OBJECT

 public:
  using Snapshot = client::SnapshotCache::Snapshot;
  using SavedSnapshot = stores::captures::SavedSnapshot;
  using Comparison = findings::compare::Comparison;

  // `candidates` is never empty; the first is chosen, with no comparison yet.
  CompareState(std::string uid, std::string title, Snapshot current,
               std::vector<SavedSnapshot> candidates, QObject* parent = nullptr);

  const std::string& uid() const { return uid_; }
  // the unit's sidebar title, or its UID when it is not listed
  const std::string& title() const { return title_; }
  // the reading compared, as it was when the comparison was asked for
  const Snapshot& current() const { return current_; }
  // the unit's saved snapshots taken strictly before `current`, newest first
  const std::vector<SavedSnapshot>& candidates() const { return candidates_; }
  // The candidate stored at `path`; none when no candidate is.
  std::optional<SavedSnapshot> candidate(const std::string& path) const;

  // the earlier visit compared against
  const SavedSnapshot& chosen() const { return chosen_; }
  // how many of the unit's stored snapshots could not be read: visits the
  // window cannot offer (0: none); counted off the GUI thread, so it may
  // come after the window opened
  std::size_t unreadable() const { return unreadable_; }
  // the engine's comparison of a chosen visit with the current reading
  const std::optional<Comparison>& comparison() const { return comparison_; }

 Q_SIGNALS:
  void chosen_changed();
  void comparison_changed();
  void unreadable_changed();

 private:
  // The writers of the fields above: the repair model's alone (tests through
  // their own TestAccess).
  friend class RepairModel;
  friend struct TestAccess;
  void set_chosen(const SavedSnapshot& value) {
    if (store_changed(chosen_, value)) Q_EMIT chosen_changed();
  }
  void set_unreadable(std::size_t value) {
    if (store_changed(unreadable_, value)) Q_EMIT unreadable_changed();
  }
  void set_comparison(const std::optional<Comparison>& value) {
    if (store_changed(comparison_, value)) Q_EMIT comparison_changed();
  }

  std::string uid_;
  std::string title_;
  Snapshot current_;
  std::vector<SavedSnapshot> candidates_;

  SavedSnapshot chosen_{};
  std::optional<Comparison> comparison_{};
  std::size_t unreadable_ = 0;
};

}  // namespace veltrix::appmodel
