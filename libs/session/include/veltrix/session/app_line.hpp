#pragma once
// AppLine: the assistant server's line over the technician's own session.
// Every tool call an assistant makes (scan, watch one unit or the line, load
// test, mode sweep) arrives on a server thread and works the same controller,
// captures store, monitor and DMX output as the technician's calls. It
// refuses, in a sentence the assistant can act on, whatever would disturb
// the technician: units left alone, a closing line, a load or sweep running,
// levels the technician holds, driving while the technician monitors, and a
// drive the technician has already stopped. Drives are registered with a
// DriveClaim so the application can show and stop them; every snapshot read
// is queued for the application (Session::take_agent_scans).
//
//   auto line = session->app_line();                 // one per server start
//   auto report = line->scan(request, [&] { return call.cancelled(); });
//
// Lock order: monitor, then writers, then controller; the short locks
// (chosen, agent scans, drive claims, settings slots) are only ever taken
// alone.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "veltrix/state/running/marker.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/mcp/line/line.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/session/session_core.hpp"

namespace veltrix::session {

// The refusal of a drive while the technician's monitor watches `uids`.
std::string driving_while_watching(std::span<const rdm::Uid> uids);
// The refusal of a watch the running monitor does not cover.
std::string watching_elsewhere(std::span<const rdm::Uid> uids);

inline constexpr const char* kClosing =
    "Veltrix is closing and has taken its output off the line; nothing more is sent";
inline constexpr const char* kArtNetDrive =
    "Through an Art-Net node, only the technician can drive a fixture or sweep its modes from "
    "Veltrix, for "
    "now. Ask them to run Load Test or Sweep Modes in the app, then read what it found with "
    "`history`.";
inline constexpr const char* kNameTheUnit =
    "Name the unit to drive (`uid`): through Veltrix's connection a load never picks one for "
    "itself.";
inline constexpr const char* kHeldLevels =
    "Veltrix is already holding DMX levels on this line, set by the technician. Driving a fixture "
    "from here "
    "would replace that frame and then end output altogether, so it is refused. Ask them to "
    "release the hold "
    "first.";
inline constexpr const char* kStoppedBefore =
    "The technician pressed Stop in Veltrix before this drive began, so nothing was driven. Don't "
    "drive the "
    "fixture again unless they ask.";
inline constexpr const char* kAlreadySweeping =
    "Veltrix is already sweeping a unit's modes on this line; that sweep puts its unit back when "
    "it ends, and "
    "a second one now would put it back to the wrong mode";

class AppLine final : public mcp::line::Line {
 public:
  // Copies the line's place, marking and simulated flag, and whether
  // assistants may drive it (never on a line with a universe; else whether
  // the transport sends DMX).
  explicit AppLine(std::shared_ptr<SessionCore> core);

  std::string describe() const override;
  mcp::line::Answer<tasks::scan::ScanReport> scan(
      const tasks::scan::ScanRequest& request, const mcp::line::Stop& stop) override;
  // True on the session's simulated bench, so the simulator's sample GDTF
  // files describe its units for the assistant as they do for the technician.
  bool is_simulated() const override { return simulated_; }
  bool can_monitor() const override { return true; }
  mcp::line::Answer<tasks::watch::WatchReport> monitor(
      const tasks::watch::WatchRequest& request, const mcp::line::Stop& stop) override;
  mcp::line::Answer<tasks::watch::LineWatchReport> monitor_line(
      const tasks::watch::LineWatchRequest& request, const mcp::line::Stop& stop) override;
  bool can_drive() const override { return can_drive_; }
  mcp::line::Answer<tasks::load::LoadReport> load(
      const tasks::load::LoadRequest& request, const mcp::line::Stop& stop) override;
  mcp::line::Answer<tasks::sweep::SweepRecord> sweep(
      const tasks::sweep::SweepRequest& request, const mcp::line::Stop& stop) override;
  std::optional<std::uint16_t> universe() const override;

  // What a watch is of: one fixture (none: the line's only unit), or the
  // line's units (none: every chosen unit that answers).
  struct Target {
    bool fixture = true;
    std::optional<rdm::Uid> uid;
    std::vector<rdm::Uid> uids;
    bool sensors = true;
  };
  // What a watch saw, and for a fixture watch the fixture.
  struct Watched {
    tasks::watch::LineWatchReport report;
    std::optional<rdm::Uid> fixture;
  };
  // Starts the line's monitor for the assistant and polls it, or attaches to
  // the technician's; the report also when the watch stopped early.
  mcp::line::Answer<Watched> run_watch(const Target& target, std::chrono::milliseconds duration,
                                       std::chrono::milliseconds interval,
                                       const mcp::line::Stop& stop);

 private:
  // The left-alone refusal for `uid`, none when it is chosen.
  std::optional<std::string> refuse_left_alone(const rdm::Uid& uid) const;
  // Queues the snapshot's compact JSON for the application.
  void hand_to_app(const findings::snapshot::DiagnosticSnapshot& snapshot) const;

  std::shared_ptr<SessionCore> core_;
  std::optional<std::string> node_;
  std::optional<state::running::Marking> marking_;
  std::optional<rdm::PortAddress> universe_;
  bool simulated_ = false;
  bool can_drive_ = false;
};

}  // namespace veltrix::session
