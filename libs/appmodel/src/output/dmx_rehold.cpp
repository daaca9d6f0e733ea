// Live changes of a held DMX sheet: a burst of level changes is coalesced
// into holds at least the re-hold pause apart, one request in flight at a
// time, the latest levels always sent last. Releasing, a channel walk taking
// the output, or the line going end the re-hold; a report it still awaited
// is then dropped. Ended because the hold ended on the line (the watch heard
// it), a request still on its way holds the output again once the line
// takes it: the re-hold then stops it, so that what the line holds is what
// the sheet shows, whichever answer came first; a stop that fails leaves
// that output shown held, to be released.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "output/hold_request.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/client/line/output_line.hpp"

namespace veltrix::appmodel {

namespace {

// The model's own writers of the re-hold's state, handed to the loop.
struct ReholdWriters {
  void (OutputModel::*pending)(bool);
  void (OutputModel::*hold)(const std::optional<tasks::output::HoldReport>&);
  void (OutputModel::*resting)(const std::set<std::uint16_t>&);
  void (OutputModel::*rehold)(const std::optional<TaskHandle>&);
  void (OutputModel::*outliving)(const std::optional<TaskHandle>&);
  std::uint64_t (OutputModel::*asked)();
  void (OutputModel::*held_at)(std::uint64_t);
};

// Whether the re-hold `self`, ended as the hold ended on the line, took the
// output again with nothing of the model's holding it since.
bool held_unowned(const OutputModel& model, const TaskHandle& self) {
  return model.dmx_rehold_outliving() == self && !model.dmx_hold() &&
         !(model.dmx() && model.dmx()->running);
}

QCoro::Task<> rehold_loop(TaskHandle self, QPointer<OutputModel> model, ReholdWriters write,
                          CoreActions* core, ModelGuard held, LineOf<client::OutputLine> line,
                          std::shared_ptr<ModelClock> clock, std::chrono::milliseconds pause) {
  while (model && model->dmx_pending() && !self.cancelled()) {
    (model->*write.pending)(false);
    auto paused = sleep_for(self, *clock, pause);
    co_await paused;
    if (!model || self.cancelled() || !model->dmx_hold() || !model->dmx_held_sheet()) break;
    const DmxState sheet = *model->dmx_held_sheet();
    // The wait ends with the line: its let-go ended the output there.
    const std::uint64_t number = (model->*write.asked)();
    auto holding = heard_while(held, output::hold(*line, sheet, true));
    std::optional<Heard<tasks::output::HoldReport>> heard = co_await holding;
    if (!heard) break;
    const std::exception_ptr failure = heard->failure;
    tasks::output::HoldReport report;
    if (!failure) report = std::move(*heard->answer);
    // Released or taken over meanwhile: what this request brought is dropped,
    // but for output it put back after the hold ended on the line.
    if (!model || self.cancelled()) {
      if (!failure && model && held_unowned(*model, self)) {
        auto stopping = heard_while(held, line->stop_dmx());
        std::optional<Heard<std::string>> stopped = co_await stopping;
        // A stop that fails leaves the output up: shown held, to be released.
        if (stopped && stopped->failure && model && held_unowned(*model, self)) {
          core->fail(stopped->failure);
          model->note_hold_put_back(line, report, sheet);
        }
      }
      break;
    }
    if (failure) {
      // The last report that held stays; a change still pending waits for
      // the next level change.
      core->fail(failure);
      break;
    }
    (model->*write.held_at)(number);
    (model->*write.hold)(report);
    (model->*write.resting)(sheet.resting());
  }
  if (model && model->dmx_rehold() == self) (model->*write.rehold)(std::nullopt);
  if (model && model->dmx_rehold_outliving() == self) (model->*write.outliving)(std::nullopt);
}

}  // namespace

void OutputModel::dmx_levels_changed() {
  LineOf<client::OutputLine> line = dmx_client() ? dmx_client() : actions_.client();
  if (!line) return;
  if (!dmx() || !dmx()->held || dmx()->running) return;
  // The hold standing was asked before a release still on its way.
  if (dmx_release_on_its_way_ && dmx_hold_asked_at_ <= dmx_released_holds_) return;
  set_dmx_held_sheet(dmx());
  set_dmx_pending(true);
  if (dmx_rehold()) return;  // the running task picks the change up
  QPointer<OutputModel> model(this);
  const ReholdWriters write{&OutputModel::set_dmx_pending, &OutputModel::set_dmx_hold,
                            &OutputModel::set_dmx_resting, &OutputModel::set_dmx_rehold,
                            &OutputModel::set_dmx_rehold_outliving, &OutputModel::note_hold_asked,
                            &OutputModel::set_dmx_hold_asked_at};
  dmx_rehold_line_ = line;
  set_dmx_rehold(start_task([model, write, core = &actions_, held = actions_.guard(), line,
                             clock = actions_.services().clock,
                             pause = actions_.services().timings.dmx_rehold](TaskHandle self) {
    return rehold_loop(self, model, write, core, held, line, clock, pause);
  }));
}

void OutputModel::note_hold_put_back(const LineClientPtr& line,
                                     const tasks::output::HoldReport& report,
                                     const DmxState& sheet) {
  set_dmx_client(line);
  dmx_hold_asked_at_ = dmx_holds_asked_;
  set_dmx_hold(report);
  set_dmx_resting(sheet.resting());
  set_dmx_held_sheet(sheet);
  if (std::optional<DmxState> open = dmx(); open && open->uid == sheet.uid) {
    open->held = true;
    if (report.start_address && report.footprint)
      open->placed = std::pair(*report.start_address, *report.footprint);
    set_dmx(open);
  }
  if (core_facts_.rig_connected()) watch_dmx(line);
}

void OutputModel::end_rehold_after_hold_ended() {
  // A re-hold in its pause asks nothing more; one whose request is on its
  // way hears the answer and stops what it put back.
  if (dmx_rehold()) set_dmx_rehold_outliving(dmx_rehold());
  end_rehold();
}

void OutputModel::end_rehold() {
  set_dmx_pending(false);
  if (dmx_rehold()) dmx_rehold()->cancel();
  set_dmx_rehold(std::nullopt);
}

}  // namespace veltrix::appmodel
