#pragma once
// ForwardLine: the standalone server's line when it has none of its own. It
// relays every live call to the desktop application's "/bench/..." routes
// (forward.hpp), following the application through its restarts, and reads
// the answer strictly: {"report": record} becomes the call's result,
// {"error": text} its error text unchanged, anything else "Veltrix answered
// something unreadable: ..." (nothing read before a fault is used).
//
// Immutable; `on` gives a new line bound to a universe, which every body
// then names first ("universe"). The application decides whether it has it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "veltrix/mcp/line/line.hpp"

namespace veltrix::mcp::line {

class ForwardLine final : public Line {
 public:
  explicit ForwardLine(std::optional<std::filesystem::path> server_file,
                       std::optional<std::uint16_t> universe = std::nullopt)
      : server_file_(std::move(server_file)), universe_(universe) {}

  const std::optional<std::filesystem::path>& server_file() const { return server_file_; }

  // The compact body of a route: "universe" first when the line has one,
  // then the request's own keys.
  template <class Request>
  std::string body(const Request& request) const;

  std::string describe() const override;
  Answer<tasks::scan::ScanReport> scan(const tasks::scan::ScanRequest& request,
                                             const Stop& stop) override;
  bool can_monitor() const override { return true; }
  Answer<tasks::watch::WatchReport> monitor(const tasks::watch::WatchRequest& request,
                                                  const Stop& stop) override;
  Answer<tasks::watch::LineWatchReport> monitor_line(
      const tasks::watch::LineWatchRequest& request, const Stop& stop) override;
  bool can_drive() const override { return true; }
  Answer<tasks::load::LoadReport> load(const tasks::load::LoadRequest& request,
                                             const Stop& stop) override;
  Answer<tasks::sweep::SweepRecord> sweep(const tasks::sweep::SweepRequest& request,
                                                const Stop& stop) override;
  std::optional<std::uint16_t> universe() const override { return universe_; }
  // Always a line: the same file, bound to `universe`.
  OnAnswer on(std::uint16_t universe) const override;

 private:
  std::optional<std::filesystem::path> server_file_;
  std::optional<std::uint16_t> universe_;
};

// Reads a route's answer text: the report, or the application's error text,
// or the unreadable text around the reader's fault.
template <class Report>
Answer<Report> read_answer(const std::string& text);

}  // namespace veltrix::mcp::line
