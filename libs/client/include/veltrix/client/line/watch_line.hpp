#pragma once
// WatchLine: what watching a line asks of it: which units still answer, and
// what the line's cached snapshots show side by side. One face of
// LineClient, which says how its calls run and fail.

#include <QtCore/QFuture>
#include <cstdint>
#include <string>
#include <vector>

#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/line/line_findings_edit.hpp"
#include "veltrix/session/presence.hpp"

namespace veltrix::client {

class WatchLine {
 public:
  // --- queued
  virtual QFuture<std::vector<session::Presence>> presence(
      const std::vector<std::string>& uids, const std::vector<std::string>& silent) = 0;
  // From the cached snapshots of the UIDs given (empty for fewer than two).
  virtual QFuture<std::vector<findings::line::LineFinding>> line_findings(
      const std::vector<std::string>& uids) = 0;
  // The same as what changed since the answer of version `held` (0 for
  // none): the changed rows alone when `held` is the list this line client
  // last worked out for these UIDs, else the whole list (LineFindingsEdit).
  virtual QFuture<findings::line::LineFindingsEdit> line_findings_edit(
      const std::vector<std::string>& uids, std::uint64_t held) = 0;

 protected:
  WatchLine() = default;
  ~WatchLine() = default;
};

}  // namespace veltrix::client
