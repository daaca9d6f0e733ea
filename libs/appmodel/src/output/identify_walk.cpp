// The identify walk: each chosen unit of one line lit in turn, in patch
// order, for the walk's hold; the lit unit is selected so the technician
// sees which one it is. A stop puts the lit unit out.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPointer>
#include <algorithm>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/line/output_line.hpp"
#include "veltrix/tasks/identify/identify_walk.hpp"

namespace veltrix::appmodel {

namespace {

std::vector<tasks::scan::FailedFixture> appended(
    std::vector<tasks::scan::FailedFixture> failed,
    const std::vector<tasks::scan::FailedFixture>& more) {
  failed.insert(failed.end(), more.begin(), more.end());
  return failed;
}

// The walk's writers, the output model's own, handed to its stepping loop.
struct WalkWriters {
  void (LoopState::*running)(bool);
  void (IdentifyWalkState::*failed)(const std::vector<tasks::scan::FailedFixture>&);
  void (IdentifyWalkState::*current)(const std::optional<std::string>&);
  void (IdentifyWalkState::*position)(int);
};

// Steps until the walk lights nothing, a step fails (the walk is then
// stopped on the line), the task is cancelled, or the walk or the model is
// gone (neither is kept alive by it); `light` writes the unit each step lit
// into the lit set in place of the one the step before lit (units lit by
// hand stay lit), the model's own write, and `write` the walk. A step's wait
// ends as the task is abandoned (a stop, the line let go or released), the
// answer the line may never give not waited for.
QCoro::Task<> step_loop(TaskHandle self, QPointer<OutputModel> model, CoreActions* core,
                        std::weak_ptr<IdentifyWalkState> weak, LineOf<client::OutputLine> line,
                        std::shared_ptr<ModelClock> clock,
                        std::function<void(std::optional<std::string>, std::optional<std::string>)> light,
                        WalkWriters write) {
  while (!self.cancelled() && model && !weak.expired()) {
    tasks::identify::WalkStep step;
    std::exception_ptr failure;
    QFuture<tasks::identify::WalkStep> asked = line->identify_walk_step();
    auto answering = wait_on(self, asked);
    if (!co_await answering) co_return;
    try {
      auto stepping = answer_of(asked);
      step = co_await stepping;
    } catch (...) {
      failure = std::current_exception();
    }
    std::shared_ptr<IdentifyWalkState> walk = weak.lock();
    if (!model || !walk) co_return;
    // Mend: a step answered after the walk was stopped changes nothing; the
    // stop has put its unit out, so showing it lit would be false.
    if (self.cancelled() || !walk->running()) co_return;
    if (failure) {
      // The engine's walk still runs, a unit lit: stopped on the line.
      core->fail(failure);
      walk.reset();
      model->stop_walk();
      co_return;
    }
    ((*walk).*write.failed)(appended(walk->failed(), step.failed));
    std::optional<std::string> lit;
    if (step.lit) lit = step.lit->to_string();
    light(walk->current(), lit);
    ((*walk).*write.current)(lit);
    ((*walk).*write.position)(static_cast<int>(step.position));
    if (!lit) {
      ((*walk).*write.running)(false);
      co_return;
    }
    core->show_unit(*lit);
    const std::chrono::milliseconds hold = walk->hold();
    walk.reset();
    auto holding = sleep_for(self, *clock, hold);
    co_await holding;
  }
}

}  // namespace

void OutputModel::identify_each(std::chrono::milliseconds hold) {
  std::optional<std::uint16_t> universe;
  if (core_facts_.rig_connected()) {
    universe = actions_.selected_universe();
    if (!universe && core_facts_.selected_uid()) {
      for (const Fixture& unit : core_facts_.fixtures())
        if (unit.uid == *core_facts_.selected_uid()) universe = unit.universe;
    }
  }
  LineOf<client::OutputLine> line = actions_.client_for_universe(universe);
  if (!line) return;
  std::vector<std::string> uids;
  for (const Fixture& unit : actions_.fixtures_on_universe(universe)) uids.push_back(unit.uid);
  uids = readings_.chosen(uids);
  if (uids.empty()) return;

  stop_walk();
  set_walk_client(line);
  auto walk = std::make_shared<IdentifyWalkState>();
  walk->set_hold(hold);
  walk->set_count(static_cast<int>(uids.size()));
  walk->set_running(true);
  set_walk(walk);
  actions_.run([this, line, uids, walk]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    // A walk that does not start stops; the runner shows why while its line holds.
    std::optional<bool> started;
    try {
      auto starting = answer_while(held, line->identify_walk_start(uids));
      started = co_await starting;
    } catch (...) {
      walk->set_running(false);
      throw;
    }
    // Stopped or replaced while the engine started it: no stepping.
    if (!started || !walk->running() || this->walk() != walk) co_return;
    QPointer<OutputModel> model(this);
    std::weak_ptr<IdentifyWalkState> weak = walk;
    std::function<void(std::optional<std::string>, std::optional<std::string>)> light =
        [model](std::optional<std::string> put_out, std::optional<std::string> lit) {
          if (!model) return;
          std::set<std::string> now = model->identifying();
          if (put_out) now.erase(*put_out);
          if (lit) now.insert(*lit);
          model->set_identifying(now);
          model->note_walk_lit(put_out, lit);
        };
    const WalkWriters write{&LoopState::set_running, &IdentifyWalkState::set_failed,
                            &IdentifyWalkState::set_current, &IdentifyWalkState::set_position};
    walk->task = start_task([model, core = &actions_, weak, line, clock = actions_.services().clock,
                             light, write](TaskHandle self) {
      return step_loop(self, model, core, weak, line, clock, light, write);
    });
  });
}

void OutputModel::stop_walk() {
  std::shared_ptr<IdentifyWalkState> stopped = walk();
  if (!stopped || !stopped->running()) return;
  const std::optional<std::string> lit = stopped->current();
  halt_walk(*stopped);
  LineOf<client::OutputLine> line = walk_client() ? walk_client() : actions_.client();
  if (!line) return;
  actions_.run([this, line, stopped, lit]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    // A disconnect stops the walk and then lets the line and its lit set go:
    // what the stop reports afterwards belongs to nothing shown. A walk
    // replaced by the next one still has its unit put out: the lit set shows it.
    // The switches asked after the stop the line ran after it: one of the
    // walk's unit already answered is its last word, not the stop.
    const std::uint64_t switches_before = identify_switches_;
    auto stopping = heard_while(held, line->identify_walk_stop());
    std::optional<Heard<std::vector<tasks::scan::FailedFixture>>> stop = co_await stopping;
    if (!stop) co_return;
    if (stop->failure) std::rethrow_exception(stop->failure);
    const std::vector<tasks::scan::FailedFixture>& unanswered = *stop->answer;
    stopped->set_failed(appended(stopped->failed(), unanswered));
    const auto switched = lit ? identify_answered_.find(*lit) : identify_answered_.end();
    const bool switched_after = switched != identify_answered_.end() && switched->second > switches_before;
    std::set<std::string> now = identifying();
    if (lit && !switched_after) now.erase(*lit);
    for (const auto& unit : unanswered) now.insert(unit.uid.to_string());
    set_identifying(now);
    // Put out after a discovery's put-out lit it again, or after it read it
    // lit: a discovery still going on no longer counts it lit (one the stop
    // could not put out is as it was).
    const bool unit_out =
        lit && !switched_after &&
        std::none_of(unanswered.begin(), unanswered.end(),
                     [&](const auto& unit) { return unit.uid.to_string() == *lit; });
    note_walk_lit(unit_out ? lit : std::nullopt, std::nullopt);
  });
}

void OutputModel::halt_walk(IdentifyWalkState& walk) {
  // A step in flight is not waited for: the stop is queued behind it.
  if (walk.task) walk.task->abandon();
  walk.task.reset();
  walk.set_running(false);
  walk.set_current(std::nullopt);
}

void OutputModel::follow_walk() {
  disconnect(walk_running_followed_);
  if (walk_)
    walk_running_followed_ = connect(walk_.get(), &LoopState::running_changed, this, [this] {
      facts_.set_walk_running(walk_ && walk_->running());
    });
  facts_.set_walk_running(walk_ && walk_->running());
}

}  // namespace veltrix::appmodel
