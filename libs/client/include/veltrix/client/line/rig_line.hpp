#pragma once
// RigLine: the rig sheet of a line's cached snapshots, as rows and as CSV.
// One face of LineClient, which says how its calls run and fail.

#include <QtCore/QFuture>
#include <string>
#include <vector>

#include "veltrix/tasks/rig/rig.hpp"

namespace veltrix::client {

class RigLine {
 public:
  // --- queued: of the UIDs given, the cached ones in their order
  virtual QFuture<std::vector<tasks::rig::RigRow>> rig_rows(
      const std::vector<std::string>& uids) = 0;
  virtual QFuture<std::string> rig_csv(const std::vector<std::string>& uids) = 0;
  virtual QFuture<std::string> rig_sensors_csv(const std::vector<std::string>& uids) = 0;

 protected:
  RigLine() = default;
  ~RigLine() = default;
};

}  // namespace veltrix::client
