#pragma once
// ReadingModel: discovering the line and reading its units: snapshots, scans, the chosen units.
// Owned by the application model and reached through it (`model.reading_model()`);
// each field has its change signal, and an equal write stays silent. GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/model_names.hpp"
#include "veltrix/appmodel/discover_progress.hpp"
#include "veltrix/appmodel/reading/snapshot.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/tasks/roster/roster.hpp"

namespace veltrix::session {
class Rig;
}  // namespace veltrix::session

namespace veltrix::appmodel {

class AppModel;

class ReadingModel final : public QObject {
  Q_OBJECT

 public:
  explicit ReadingModel(AppModel& model) : model_(model) {}

  // The core it belongs to.
  AppModel& model() const { return model_; }

  // UIDs of the single line discovery could not settle
  const std::vector<findings::assess::UnresolvedUid>& unresolved() const { return unresolved_; }
  void set_unresolved(const std::vector<findings::assess::UnresolvedUid>& value) {
    if (store_changed(unresolved_, value)) Q_EMIT unresolved_changed();
  }
  // the single line's units expected against found
  const std::optional<tasks::roster::Roster>& roster() const { return roster_; }
  void set_roster(const std::optional<tasks::roster::Roster>& value) {
    if (store_changed(roster_, value)) Q_EMIT roster_changed();
  }
  // findings over the single line's units
  const std::vector<findings::line::LineFinding>& line_findings() const {
    return line_findings_;
  }
  void set_line_findings(const std::vector<findings::line::LineFinding>& value) {
    if (store_changed(line_findings_, value)) Q_EMIT line_findings_changed();
  }
  // latest snapshot of each unit read on this connection
  const SnapshotsByUid& snapshots() const { return snapshots_; }
  void set_snapshots(const SnapshotsByUid& value) {
    if (store_changed(snapshots_, value)) Q_EMIT snapshots_changed();
  }
  // the single-line discovery's latest progress
  const std::optional<session::DiscoverProgress>& discovering() const { return discovering_; }
  void set_discovering(const std::optional<session::DiscoverProgress>& value) {
    if (store_changed(discovering_, value)) Q_EMIT discovering_changed();
  }
  // when the line was last discovered
  const OptionalTime& searched_at() const { return searched_at_; }
  void set_searched_at(const OptionalTime& value) {
    if (store_changed(searched_at_, value)) Q_EMIT searched_at_changed();
  }
  // units left alone (not chosen)
  const std::set<std::string>& left_alone() const { return left_alone_; }
  void set_left_alone(const std::set<std::string>& value) {
    if (store_changed(left_alone_, value)) Q_EMIT left_alone_changed();
  }
  // units being read now
  const std::set<std::string>& reading() const { return reading_; }
  void set_reading(const std::set<std::string>& value) {
    if (store_changed(reading_, value)) Q_EMIT reading_changed();
  }
  // units whose read is still landing: the snapshot is in, the records that
  // follow it (quirks, profile slots, PID export, GDTF match, complaint) not
  // yet all; a view of the unit draws them once they are
  const std::set<std::string>& settling() const { return settling_; }
  void set_settling(const std::set<std::string>& value) {
    if (store_changed(settling_, value)) Q_EMIT settling_changed();
  }
  // units whose read was stopped
  const std::set<std::string>& read_stopped() const { return read_stopped_; }
  void set_read_stopped(const std::set<std::string>& value) {
    if (store_changed(read_stopped_, value)) Q_EMIT read_stopped_changed();
  }
  // units whose reading failed
  const std::set<std::string>& not_read() const { return not_read_; }
  void set_not_read(const std::set<std::string>& value) {
    if (store_changed(not_read_, value)) Q_EMIT not_read_changed();
  }
  // a scan of all units runs
  bool scanning() const { return scanning_; }
  void set_scanning(bool value) {
    if (store_changed(scanning_, value)) Q_EMIT scanning_changed();
  }
  // the running scan was told to stop
  bool scan_stopped() const { return scan_stopped_; }
  void set_scan_stopped(bool value) {
    if (store_changed(scan_stopped_, value)) Q_EMIT scan_stopped_changed();
  }

  // --- what the views ask of the engine, only ever through the model
  void stop_discovery();
  void cancel_snapshot();

  // --- sidebar rows and selection
  std::optional<Snapshot> selected_snapshot() const;
  void list_found(const std::vector<std::string>& uids);

  // --- discovery and reading units
  QCoro::Task<> discover(bool fresh);
  QCoro::Task<> discover(std::shared_ptr<session::Rig> rig, bool fresh);
  void rediscover();
  QCoro::Task<> snapshot(std::string uid);
  void take_snapshot();
  void scan_all();
  void stop_scan();
  void stop_reading();
  void cancel_reads();
  void read_left_alone();
  std::vector<std::string> chosen(const std::vector<std::string>& uids) const;
  void set_chosen(const std::vector<std::string>& uids, bool chosen);
  void set_chosen_universe(std::uint16_t universe, bool chosen);
  bool unread(const std::string& uid) const;

  // A read still waiting on a line let go ends unseen.
  void forget_read_turns() { read_turns_.clear(); }

 Q_SIGNALS:
  void unresolved_changed();
  void roster_changed();
  void line_findings_changed();
  void snapshots_changed();
  void discovering_changed();
  void searched_at_changed();
  void left_alone_changed();
  void reading_changed();
  void settling_changed();
  void read_stopped_changed();
  void not_read_changed();
  void scanning_changed();
  void scan_stopped_changed();

 private:
  AppModel& model_;
  // The turn of each unit's read in progress (src/reading/): a read that
  // ends, or a stop of it, touches only its own turn, never a later read of
  // the same unit.
  std::map<std::string, std::uint64_t> read_turns_;
  std::uint64_t next_read_turn_ = 0;
  std::vector<findings::assess::UnresolvedUid> unresolved_;
  std::optional<tasks::roster::Roster> roster_;
  std::vector<findings::line::LineFinding> line_findings_;
  SnapshotsByUid snapshots_;
  std::optional<session::DiscoverProgress> discovering_;
  OptionalTime searched_at_;
  std::set<std::string> left_alone_;
  std::set<std::string> reading_;
  std::set<std::string> settling_;
  std::set<std::string> read_stopped_;
  std::set<std::string> not_read_;
  bool scanning_{false};
  bool scan_stopped_{false};
};

}  // namespace veltrix::appmodel
