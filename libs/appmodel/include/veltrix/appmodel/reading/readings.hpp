#pragma once
// Readings: what is known of each unit's reading on this connection: the
// latest snapshot of each unit, which units are left alone, being read,
// settling, stopped or not read, whose reading was not filed, and whether a scan of all units runs.
// Owned by the application model and reached through it
// (`model.readings()`); the reading model writes it, and views that only
// show or wait for readings include this, not the reading model. Each field
// has its change signal, and an equal write stays silent; a snapshot that
// came, changed or went is also named (`snapshot_changed`, before
// `snapshots_changed`). GUI thread only.
//
//   if (auto shown = model.readings().snapshot_of(model.selected_uid())) draw(*shown);
//   connect(&model.readings(), &Readings::snapshots_changed, view, &View::refresh);

#include <QtCore/QObject>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "veltrix/appmodel/reading/snapshot.hpp"
#include "veltrix/appmodel/store_changed.hpp"

namespace veltrix::appmodel {

class Readings final : public QObject {
  Q_OBJECT

 public:
  Readings() = default;

  // latest snapshot of each unit read on this connection
  const SnapshotsByUid& snapshots() const { return snapshots_; }
  // units left alone (not chosen)
  const std::set<std::string>& left_alone() const { return left_alone_; }
  // units being read now
  const std::set<std::string>& reading() const { return reading_; }
  // units whose read is still landing: the snapshot is in, the records that
  // follow it (quirks, profile slots, PID export, GDTF match, complaint) not
  // yet all; a view of the unit draws them once they are
  const std::set<std::string>& settling() const { return settling_; }
  // units whose read was stopped
  const std::set<std::string>& read_stopped() const { return read_stopped_; }
  // units whose reading failed
  const std::set<std::string>& not_read() const { return not_read_; }
  // units whose latest reading could not be filed in the captures store,
  // with why ("{folder}: {reason}"): their history lacks that visit
  const std::map<std::string, std::string>& not_filed() const { return not_filed_; }
  // a scan of all units runs
  bool scanning() const { return scanning_; }
  // the running scan was told to stop
  bool scan_stopped() const { return scan_stopped_; }

  // The units of `uids` not left alone, in their order.
  std::vector<std::string> chosen(const std::vector<std::string>& uids) const;
  // Neither read, nor failed to read, nor left alone.
  bool unread(const std::string& uid) const;
  // The latest snapshot of the unit; none for no unit or one not read.
  std::optional<Snapshot> snapshot_of(const std::optional<std::string>& uid) const;

 Q_SIGNALS:
  // One unit's snapshot came, changed or went (each such unit of a write,
  // before the write's snapshots_changed).
  void snapshot_changed(const std::string& uid);
  void snapshots_changed();
  void left_alone_changed();
  void reading_changed();
  void settling_changed();
  void read_stopped_changed();
  void not_read_changed();
  void not_filed_changed();
  void scanning_changed();
  void scan_stopped_changed();

 private:
  // The writers: the reading model alone writes the readings (tests through
  // their own TestAccess).
  friend class ReadingModel;
  friend struct TestAccess;
  void set_snapshots(const SnapshotsByUid& value) {
    const std::vector<std::string> changed = units_changed(snapshots_, value);
    if (!store_changed(snapshots_, value)) return;
    for (const std::string& uid : changed) Q_EMIT snapshot_changed(uid);
    Q_EMIT snapshots_changed();
  }
  // One unit's reading, the others' left as they are.
  void set_snapshot(const std::string& uid, const Snapshot& value) {
    auto [at, added] = snapshots_.try_emplace(uid, value);
    if (!added && !store_changed(at->second, value)) return;
    Q_EMIT snapshot_changed(uid);
    Q_EMIT snapshots_changed();
  }
  // The units whose snapshot differs between the two.
  static std::vector<std::string> units_changed(const SnapshotsByUid& was, const SnapshotsByUid& now);
  void set_left_alone(const std::set<std::string>& value) {
    if (store_changed(left_alone_, value)) Q_EMIT left_alone_changed();
  }
  void set_reading(const std::set<std::string>& value) {
    if (store_changed(reading_, value)) Q_EMIT reading_changed();
  }
  void set_settling(const std::set<std::string>& value) {
    if (store_changed(settling_, value)) Q_EMIT settling_changed();
  }
  void set_read_stopped(const std::set<std::string>& value) {
    if (store_changed(read_stopped_, value)) Q_EMIT read_stopped_changed();
  }
  void set_not_read(const std::set<std::string>& value) {
    if (store_changed(not_read_, value)) Q_EMIT not_read_changed();
  }
  void set_not_filed(const std::map<std::string, std::string>& value) {
    if (store_changed(not_filed_, value)) Q_EMIT not_filed_changed();
  }
  void set_scanning(bool value) {
    if (store_changed(scanning_, value)) Q_EMIT scanning_changed();
  }
  void set_scan_stopped(bool value) {
    if (store_changed(scan_stopped_, value)) Q_EMIT scan_stopped_changed();
  }

  SnapshotsByUid snapshots_;
  std::set<std::string> left_alone_;
  std::set<std::string> reading_;
  std::set<std::string> settling_;
  std::set<std::string> read_stopped_;
  std::set<std::string> not_read_;
  std::map<std::string, std::string> not_filed_;
  bool scanning_{false};
  bool scan_stopped_{false};
};

}  // namespace veltrix::appmodel
