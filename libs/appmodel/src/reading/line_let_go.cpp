// The reading feature lets go of a line: the search time, what discovery
// left unresolved, the roster, and what the
// readings hold of the line's units (snapshots, units left alone, failed
// and running reads). A read still waiting on the old line ends unseen: the
// unit reads afresh on the next line. Released to quit, a running scan is
// told to stop (its reads asked ahead left unread) and everything else
// stays as it is.

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"

namespace veltrix::appmodel {

void ReadingModel::follow_line_let_go() {
  connect(&facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void ReadingModel::let_go_of_line(LineLetGo& going) {
  if (going.quitting) {
    if (readings_.scanning()) {
      // Its reads asked ahead are left unread, as after a Stop.
      pass_stopped_->store(true);
      readings_.set_scan_stopped(true);
    }
    return;
  }
  set_searched_at(std::nullopt);
  readings_.set_left_alone({});
  set_unresolved({});
  set_roster(std::nullopt);
  readings_.set_snapshots({});
  readings_.set_not_read({});
  forget_read_turns();
  readings_.set_reading({});
}

}  // namespace veltrix::appmodel
