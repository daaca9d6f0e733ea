#pragma once
// SessionCore: the state of one line that every holder shares: the session
// itself, the assistant's line over it, a WireLog of its tape, a rig's other
// lines (through the Settings). The controller serialises all traffic on the
// line; flags are atomic and set without any lock, so a call on another
// thread can stop a long call that holds the controller.
//
//   auto held = core.hold_controller();          // the controller lock
//   CancelScope scope(*held, {core.released_flag()});
//   auto found = held->discover();               // stops once the line is released
//
// Locks are taken in rank order (ranked_mutex.hpp); settings slots are
// copy-out and never held while another lock is taken.

#include <atomic>
#include <filesystem>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/tasks/chosen/chosen.hpp"
#include "veltrix/tasks/monitor/line_session.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/tasks/walk/channel_walk.hpp"
#include "veltrix/tasks/sweep/mode_sweep.hpp"
#include "veltrix/tasks/sweep/sweep_progress.hpp"
#include "veltrix/state/wire/tape.hpp"
#include "veltrix/enttec/port_listing.hpp"
#include "veltrix/rdm/cancel_flags.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/session/drive_claim.hpp"
#include "veltrix/session/ranked_mutex.hpp"
#include "veltrix/session/settings.hpp"
#include "veltrix/session/walk_kept.hpp"
#include "veltrix/session/writers.hpp"

namespace veltrix::session {

// Pushes flags on a controller's cancellation stack for the time of an
// operation and pops them when it goes, also when the operation throws.
class CancelScope {
 public:
  CancelScope(rdm::Controller& controller, std::initializer_list<rdm::CancelFlag> flags);
  ~CancelScope();
  CancelScope(const CancelScope&) = delete;
  CancelScope& operator=(const CancelScope&) = delete;

 private:
  rdm::Controller& controller_;
  std::vector<rdm::CancelFlag> pushed_;
};

// The controller with its lock held.
class HeldController {
 public:
  HeldController(RankedMutex& lock, rdm::Controller& controller) : lock_(lock), controller_(controller) {}
  rdm::Controller& operator*() { return controller_; }
  rdm::Controller* operator->() { return &controller_; }

 private:
  std::unique_lock<RankedMutex> lock_;
  rdm::Controller& controller_;
};

struct SessionCore {
  // What the line is; fixed when it opens.
  std::optional<std::string> port;      // a widget's serial port
  std::optional<std::string> node;      // a rig line's place on the rig
  std::optional<rdm::PortAddress> universe;
  bool simulated = false;
  std::optional<state::running::Marking> marking;
  // Answers check_widget: the system's port listing, or a test's.
  enttec::Listing listing;

  // The clock the controller, the tape and every wait run on; declared before
  // the controller, which keeps a reference to it.
  std::shared_ptr<rdm::Clock> clock;
  std::shared_ptr<Settings> settings;

  RankedMutex controller_lock{Rank::Controller};
  std::unique_ptr<rdm::Controller> controller;  // under controller_lock
  state::wire::Tape tape;

  // Raised for good by release_line; long operations carry it.
  rdm::CancelFlag released = std::make_shared<std::atomic<bool>>(false);
  std::atomic<std::uint64_t> line_generation{0};
  std::atomic<bool> agent_watching{false};

  std::mutex last_saved_lock;
  std::optional<std::string> last_saved;
  // Why each unit's latest snapshot could not be filed; a unit whose latest
  // snapshot was filed has no entry. Under last_saved_lock.
  std::map<rdm::Uid, std::string> not_filed;

  std::mutex chosen_lock;
  tasks::chosen::Chosen chosen;

  // The line's one monitor, the technician's or an assistant's watch, and
  // its journal writers (monitor before writers before controller).
  RankedMutex monitor_lock{Rank::Monitor};
  std::optional<tasks::monitor::LineSession> monitor;
  RankedMutex writers_lock{Rank::Writers};
  Writers writers;
  // The running-task marker of the monitor's load runs.
  std::mutex monitor_task_lock;
  std::optional<state::running::TaskGuard> monitor_task;
  // Cuts the monitor's polls short until the monitor or its load stops.
  rdm::CancelFlag poll_cancel = std::make_shared<std::atomic<bool>>(false);

  // Stops a plan being applied before its next row; the apply clears it
  // when it starts. Set by cancel_plan from any thread.
  std::atomic<bool> plan_cancel{false};

  // The technician's step-by-step mode sweep, between its calls (taken
  // before the walk slots and the controller).
  RankedMutex mode_sweep_lock{Rank::ModeSweep};
  std::optional<tasks::sweep::ModeSweep> mode_sweep;
  // The one-call sweep: stopped by its flag (cleared when one starts) or the
  // release; where it stands, for another thread, under its own lock.
  rdm::CancelFlag sweep_cancel = std::make_shared<std::atomic<bool>>(false);
  std::mutex sweep_progress_lock;
  std::optional<tasks::sweep::SweepProgress> sweep_progress;

  // The technician's channel walk (or the walk of a sweep's mode) and what is
  // kept beside it. The walk slot comes before the controller; the kept slot
  // is taken last and never held while another lock is taken.
  RankedMutex channel_walk_lock{Rank::ChannelWalk};
  std::optional<tasks::walk::ChannelWalk> channel_walk;
  std::mutex walk_kept_lock;
  std::optional<WalkKept> walk_kept;

  // Snapshot texts an assistant read, waiting for the application.
  std::mutex agent_scans_lock;
  std::vector<std::string> agent_scans;
  // The assistant's drives in progress.
  std::mutex drive_claims_lock;
  DriveClaims drive_claims;

  explicit SessionCore(state::wire::Tape t) : tape(std::move(t)) {}

  HeldController hold_controller() { return HeldController(controller_lock, *controller); }
  bool is_released() const { return released->load(); }
  // The model-file folder: the one chosen, else the default user folder.
  std::optional<std::filesystem::path> profiles_folder() const;
  // The model files of that folder (with the samples on a simulated line),
  // loaded afresh; no lock is held while loading.
  knowledge::quirks::ProfileLibrary models() const;
};

}  // namespace veltrix::session
