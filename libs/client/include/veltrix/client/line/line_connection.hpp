#pragma once
// LineConnection: what every feature shares of a line: the connection
// (release, widget check, locale, the line's fixed properties) and the
// snapshot cache. One face of LineClient, which says how its calls run and
// fail.

#include <QtCore/QFuture>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/client/line/snapshot_cache.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::client {

class LineConnection {
 public:
  // --- at once
  // Stops everything that holds the line (monitor, sweep, walks, output).
  virtual std::vector<std::string> release_line() = 0;
  // Fails "widget-gone" (a widget error) once the widget's port is gone.
  virtual void check_widget() = 0;
  // The rig universe this line is; none for a single line.
  virtual std::optional<rdm::PortAddress> universe() = 0;
  // The Art-Net node of a rig line; none for a single line.
  virtual std::optional<std::string> node() = 0;
  // The controller's own UID.
  virtual rdm::Uid controller_uid() = 0;

  // --- queued
  virtual QFuture<std::string> locale() = 0;
  // An invalid tag fails "invalid locale ...".
  virtual QFuture<void> set_locale(const std::string& tag) = 0;

  // The line's snapshot cache (a rig's lines share one).
  virtual const std::shared_ptr<SnapshotCache>& snapshots() const = 0;

 protected:
  LineConnection() = default;
  ~LineConnection() = default;
};

}  // namespace veltrix::client
