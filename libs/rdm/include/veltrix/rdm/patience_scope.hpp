#pragma once
// PatienceScope: the controller's patience and answered-late flag set for a
// few patient questions and put back afterwards, however the scope is left
// (an exception included).
//
//   PatienceScope scope(controller, std::chrono::seconds(1));
//   auto first = ask();
//   if (silent(first)) { scope.restart_late(); first = ask(); }
//   bool late = scope.late();

#include <optional>

#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/controller.hpp"

namespace veltrix::rdm {

class PatienceScope {
 public:
  // Sets `patience` and lowers the answered-late flag.
  PatienceScope(Controller& controller, Duration patience)
      : controller_(controller),
        patience_(controller.patience()),
        was_late_(controller.answered_late()) {
    controller_.set_patience(patience);
    controller_.set_answered_late(false);
  }
  // Puts the patience back; the flag is left up when it was up before the
  // scope or went up at any time within it.
  ~PatienceScope() {
    const bool noted = seen_late_ || controller_.answered_late();
    controller_.set_patience(patience_);
    controller_.set_answered_late(was_late_ || noted);
  }
  PatienceScope(const PatienceScope&) = delete;
  PatienceScope& operator=(const PatienceScope&) = delete;

  // Whether a reply came late since the scope began or last restarted.
  bool late() const { return controller_.answered_late(); }
  // Lowers the flag before asking again, remembering that it was up.
  void restart_late() {
    seen_late_ = seen_late_ || controller_.answered_late();
    controller_.set_answered_late(false);
  }

 private:
  Controller& controller_;
  std::optional<Duration> patience_;
  bool was_late_;
  bool seen_late_ = false;
};

}  // namespace veltrix::rdm
