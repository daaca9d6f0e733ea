// The watch feature lets go of a line: the presence watch stops, and the
// units' silences and the line's findings are forgotten. Released to quit,
// the watch only stops.

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_let_go.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"

namespace veltrix::appmodel {

void WatchModel::follow_line_let_go() {
  connect(&facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void WatchModel::let_go_of_line(LineLetGo& going) {
  if (presence_watch()) presence_watch()->cancel();
  // A later line's refreshes never wait on this one's asks.
  line_ask_out_.reset();
  line_ask_next_.reset();
  if (going.quitting) return;
  set_silent_since({});
  set_line_findings({});
  set_presence_watch(std::nullopt);
}

}  // namespace veltrix::appmodel
