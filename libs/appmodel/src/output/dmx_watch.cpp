// The watch of held DMX output on a rig: once a second the hold's line is
// asked whether its output ended elsewhere (a node rebooted, another
// controller took the universe); when it did, the hold is cleared and the
// engine's text shows in the error banner.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>

#include "line_answer.hpp"
#include "line_of.hpp"
#include "output/hold_ended.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/client/line/output_line.hpp"

namespace veltrix::appmodel {

namespace {

QCoro::Task<> watch_loop(TaskHandle self, QPointer<OutputModel> model, CoreActions* core,
                         ModelGuard held, LineOf<client::OutputLine> line,
                         std::shared_ptr<ModelClock> clock, std::chrono::milliseconds every) {
  while (held.holds() && model->dmx_hold() && !self.cancelled()) {
    auto paused = sleep_for(self, *clock, every);
    co_await paused;
    if (!held.holds() || self.cancelled() || !model->dmx_hold()) break;
    std::optional<std::string> ended;
    try {
      auto asking = answer_of(line->dmx_ended());
      ended = co_await asking;
    } catch (...) {
      // Only a line being let go fails this; the checks below end the loop.
    }
    if (!held.holds() || self.cancelled() || !model->dmx_hold()) break;
    if (ended) {
      model->end_rehold();
      output::hold_ended(*model);
      core->set_error_message(*ended);
      break;
    }
  }
}

}  // namespace

void OutputModel::watch_dmx(LineClientPtr line) {
  if (dmx_watch()) dmx_watch()->cancel();
  QPointer<OutputModel> model(this);
  set_dmx_watch(start_task([model, core = &actions_, held = actions_.guard(), line,
                            clock = actions_.services().clock,
                            every = actions_.services().timings.dmx_watch](TaskHandle self) {
    return watch_loop(self, model, core, held, line, clock, every);
  }));
}

}  // namespace veltrix::appmodel
