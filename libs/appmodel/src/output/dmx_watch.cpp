// The watch of held DMX output on a rig: once a second the hold's line is
// asked whether its output ended elsewhere (a node rebooted, another
// controller took the universe); when it did, the hold is cleared and the
// engine's text shows in the error banner. A hold asked again on the same
// line keeps its watch, whose question in flight the line answers after
// the holds asked before it: an end it tells after a newer hold is that
// hold's, and one told of the output before a hold that stands ends nothing.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/client/line/output_line.hpp"

namespace veltrix::appmodel {

namespace {

QCoro::Task<> watch_loop(TaskHandle self, QPointer<OutputModel> model, CoreActions* core,
                         ModelGuard held, LineOf<client::OutputLine> line,
                         std::shared_ptr<ModelClock> clock, std::chrono::milliseconds every) {
  // The watch goes on while the hold is there and the watch not cancelled.
  SheetCheck watched = [model, self] { return !self.cancelled() && model->dmx_hold(); };
  while (held.holds(watched)) {
    auto paused = answer_while(held, sleep_for(self, *clock, every), watched);
    std::optional<bool> slept = co_await paused;
    if (!slept) break;
    // Only a line being let go fails this, and then the guard ends the loop.
    const std::uint64_t holds = model->dmx_holds_asked();
    auto asking = heard_while(held, line->dmx_ended(), watched);
    std::optional<Heard<std::optional<std::string>>> asked = co_await asking;
    if (!asked) break;
    if (std::optional<std::string> ended = asked->answer.value_or(std::nullopt)) {
      if (!model->note_output_ended(holds, line)) continue;
      core->set_error_message(*ended);
      break;
    }
  }
}

}  // namespace

bool OutputModel::note_output_ended(std::uint64_t holds, const LineClientPtr& line) {
  if (dmx_hold_asked_at_ > holds) return false;
  dmx_ended_after_ = holds;
  dmx_ended_on_ = line;
  end_rehold_after_hold_ended();
  note_hold_ended();
  return true;
}

void OutputModel::watch_dmx(LineClientPtr line) {
  // Cancelled, the watch would drop the answer to its question in flight.
  if (dmx_watch() && dmx_watched_ == line && !dmx_watch()->cancelled() &&
      !dmx_watch()->done().isFinished())
    return;
  if (dmx_watch()) dmx_watch()->cancel();
  dmx_watched_ = line;
  QPointer<OutputModel> model(this);
  set_dmx_watch(start_task([model, core = &actions_, held = actions_.guard(), line,
                            clock = actions_.services().clock,
                            every = actions_.services().timings.dmx_watch](TaskHandle self) {
    return watch_loop(self, model, core, held, line, clock, every);
  }));
}

}  // namespace veltrix::appmodel
