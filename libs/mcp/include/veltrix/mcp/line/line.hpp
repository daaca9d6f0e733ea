#pragma once
// Line: the assistant server's one view of the fixtures it works on. Every
// assistant tool that touches a live line and every forwarded-line route
// reaches the hardware only through it. Implementations: the desktop
// application's line over its session, RigLine (one server over the universes
// of an Art-Net rig), and the standalone server's own and forwarded lines.
//
// A line is shared (std::shared_ptr) and called from several threads at once,
// so every implementation is safe for concurrent calls. The long operations
// take their request by reference (the caller keeps it) and a stop predicate,
// which they consult between their steps, ending early once it answers true.
// Their errors are whole English sentences addressed to the assistant (what to
// ask the technician); they travel unchanged to the assistant.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/tasks/scan/scan_report.hpp"
#include "veltrix/tasks/scan/scan_request.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/sweep/sweep_request.hpp"
#include "veltrix/tasks/watch/watch_report.hpp"
#include "veltrix/tasks/watch/watch_request.hpp"

namespace veltrix::mcp::line {

// Answers true once the operation is to end early.
using Stop = std::function<bool()>;

// A record, or the sentence that says why there is none.
template <class T>
using Answer = Result<T, std::string>;

class Line;
using SharedLine = std::shared_ptr<Line>;

// What `on` gives: no value when this line is not a rig; else the universe's
// line or the sentence of a rig that has no such universe.
using OnAnswer = std::optional<Result<SharedLine, std::string>>;

class Line {
 public:
  virtual ~Line() = default;

  // A short noun phrase naming the line, fitted into other sentences.
  virtual std::string describe() const = 0;
  virtual Answer<tasks::scan::ScanReport> scan(const tasks::scan::ScanRequest& request,
                                                     const Stop& stop) = 0;
  // True when the line's fixtures are the built-in simulated bench.
  virtual bool is_simulated() const { return false; }
  // True when the line can question fixtures for a watch.
  virtual bool can_monitor() const = 0;
  virtual Answer<tasks::watch::WatchReport> monitor(
      const tasks::watch::WatchRequest& request, const Stop& stop) = 0;
  virtual Answer<tasks::watch::LineWatchReport> monitor_line(
      const tasks::watch::LineWatchRequest& request, const Stop& stop) = 0;
  // True when the line can send DMX levels (load tests and sweeps need it).
  virtual bool can_drive() const = 0;
  virtual Answer<tasks::load::LoadReport> load(const tasks::load::LoadRequest& request,
                                                     const Stop& stop) = 0;
  virtual Answer<tasks::sweep::SweepRecord> sweep(
      const tasks::sweep::SweepRequest& request, const Stop& stop) = 0;
  // The Art-Net universe the line serves; none for a line that is not one
  // universe of a rig.
  virtual std::optional<std::uint16_t> universe() const = 0;
  // The line of one universe of a rig; no value for a line that is not a rig.
  virtual OnAnswer on(std::uint16_t universe) const {
    (void)universe;
    return std::nullopt;
  }
};

}  // namespace veltrix::mcp::line
