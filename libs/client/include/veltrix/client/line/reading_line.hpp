#pragma once
// ReadingLine: what reading a line asks of it: the discovery, the units'
// identities and snapshots, and the set of units chosen for the line's
// passes. One face of LineClient, which says how its calls run and fail.

#include <QtCore/QFuture>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/client/line/read_ahead.hpp"
#include "veltrix/client/line/snapshot_cache.hpp"
#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/session/discover_progress.hpp"
#include "veltrix/tasks/roster/roster.hpp"

namespace veltrix::client {

class ReadingLine {
 public:
  // --- at once
  virtual void stop_discovery() = 0;
  virtual void cancel_snapshot() = 0;
  virtual std::optional<session::DiscoverProgress> discovery_progress() = 0;
  virtual bool is_chosen(const std::string& uid) = 0;
  virtual void set_chosen(const std::vector<std::string>& uids, bool chosen) = 0;

  // --- queued
  // The whole discovery; holds the line until it ends or stop_discovery.
  virtual QFuture<std::vector<rdm::Uid>> discover() = 0;
  virtual QFuture<std::vector<rdm::Uid>> rediscover() = 0;
  virtual QFuture<bool> starts_chosen() = 0;
  virtual QFuture<std::vector<findings::assess::UnresolvedUid>> discovery_unresolved() = 0;
  virtual QFuture<std::optional<tasks::roster::Roster>> discovery_roster() = 0;
  virtual QFuture<rdm::DeviceIdentity> identity(const std::string& uid) = 0;
  // Reads the unit and, once read, keeps it in the snapshot cache.
  virtual QFuture<SnapshotCache::Snapshot> snapshot(const std::string& uid) = 0;
  // The same for a read asked ahead of its turn (read_ahead.hpp): answered
  // with no snapshot (none, nothing sent, nothing filed or cached) when the
  // line comes to it once `ahead` leaves it unread; a failure of it tells
  // `ahead` before the line goes on to the next.
  virtual QFuture<SnapshotCache::Snapshot> snapshot(const std::string& uid, ReadAhead ahead) = 0;

 protected:
  ReadingLine() = default;
  ~ReadingLine() = default;
};

}  // namespace veltrix::client
