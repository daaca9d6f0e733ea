#pragma once
// RigLine: one assistant server over the universes of an Art-Net rig, one
// shared line per universe, in the rig's order. The list is fixed for the
// life of the server; RigLine holds nothing else and takes no lock, so calls
// on different universes run in parallel on their own lines.

#include <vector>

#include "veltrix/mcp/line/line.hpp"

namespace veltrix::mcp::line {

class RigLine final : public Line {
 public:
  explicit RigLine(std::vector<SharedLine> lines) : lines_(std::move(lines)) {}

  const std::vector<SharedLine>& lines() const { return lines_; }

  // The rig's one line, or the sentence of a rig with none or several.
  Result<SharedLine, std::string> sole() const;
  // The universes the lines report, in order, joined by ", ".
  std::string numbers() const;

  std::string describe() const override;
  Answer<tasks::scan::ScanReport> scan(const tasks::scan::ScanRequest& request,
                                             const Stop& stop) override;
  bool is_simulated() const override;
  bool can_monitor() const override;
  Answer<tasks::watch::WatchReport> monitor(const tasks::watch::WatchRequest& request,
                                                  const Stop& stop) override;
  Answer<tasks::watch::LineWatchReport> monitor_line(
      const tasks::watch::LineWatchRequest& request, const Stop& stop) override;
  bool can_drive() const override;
  Answer<tasks::load::LoadReport> load(const tasks::load::LoadRequest& request,
                                             const Stop& stop) override;
  Answer<tasks::sweep::SweepRecord> sweep(const tasks::sweep::SweepRequest& request,
                                                const Stop& stop) override;
  std::optional<std::uint16_t> universe() const override;
  OnAnswer on(std::uint16_t universe) const override;

 private:
  std::vector<SharedLine> lines_;
};

}  // namespace veltrix::mcp::line
