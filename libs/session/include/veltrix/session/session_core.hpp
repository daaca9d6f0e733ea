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
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/diagnostics/chosen/chosen.hpp"
#include "veltrix/diagnostics/running/marker.hpp"
#include "veltrix/diagnostics/wire/tape.hpp"
#include "veltrix/enttec/port_listing.hpp"
#include "veltrix/rdm/cancel_flags.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/session/ranked_mutex.hpp"
#include "veltrix/session/settings.hpp"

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
  std::optional<diagnostics::running::Marking> marking;
  // Answers check_widget: the system's port listing, or a test's.
  enttec::Listing listing;

  // The clock the controller, the tape and every wait run on; declared before
  // the controller, which keeps a reference to it.
  std::shared_ptr<rdm::Clock> clock;
  std::shared_ptr<Settings> settings;

  RankedMutex controller_lock{Rank::Controller};
  std::unique_ptr<rdm::Controller> controller;  // under controller_lock
  diagnostics::wire::Tape tape;

  // Raised for good by release_line; long operations carry it.
  rdm::CancelFlag released = std::make_shared<std::atomic<bool>>(false);
  std::atomic<std::uint64_t> line_generation{0};
  std::atomic<bool> agent_watching{false};

  std::mutex last_saved_lock;
  std::optional<std::string> last_saved;

  std::mutex chosen_lock;
  diagnostics::chosen::Chosen chosen;

  explicit SessionCore(diagnostics::wire::Tape t) : tape(std::move(t)) {}

  HeldController hold_controller() { return HeldController(controller_lock, *controller); }
  bool is_released() const { return released->load(); }
};

}  // namespace veltrix::session
