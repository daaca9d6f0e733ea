// Sending a reviewed line plan: the engine sends it unit by unit while the
// model polls its progress for the window; afterwards the result is kept, the
// line is read back and checked as it now stands, and the units that were
// sent something are read again. The engine remembers how the line was
// before its first plan; putting the line back opens that plan for review.

#include <qcoro/qcorofuture.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include "answer_while.hpp"
#include "field_edits.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/client/changes/line_plan.hpp"
#include "veltrix/client/line/plan_line.hpp"
#include "monitor/monitor_running.hpp"

namespace veltrix::appmodel {

namespace {

using tasks::edit::plan::RowOutcome;
using Phase = LinePlanState::Phase;

constexpr std::chrono::milliseconds kProgressEvery{150};

std::string line_plan_refusal(const char* text) {
  return QCoreApplication::translate("LinePlan", text).toStdString();
}

// The unit was sent something, so its reading is stale.
bool was_sent(RowOutcome outcome) {
  return outcome != RowOutcome::NotReached && outcome != RowOutcome::Moved;
}

// Ends the progress poll however the send ends.
struct PollEnd {
  TaskHandle poll;
  ~PollEnd() { poll.cancel(); }
};

}  // namespace

std::optional<std::string> PlanModel::line_plan_blocked() const {
  if (output_facts_.dmx_held())
    return line_plan_refusal("Levels are held with Send DMX. Release them before sending the plan.");
  if (monitor_.under_load())
    return line_plan_refusal("A load test is running. Let it finish before sending the plan.");
  if (output_facts_.channel_walk_open())
    return line_plan_refusal("A channel walk is open. Finish it before sending the plan.");
  if (output_facts_.sweep_open())
    return line_plan_refusal("A mode sweep is open. Close it before sending the plan.");
  // An ended monitor keeps its record until the next start; only one that
  // has not ended (running, or failed and not stopped) holds the line.
  if (monitor_running(monitor_))
    return line_plan_refusal("Monitoring is running. Stop it before sending the plan.");
  if (core_facts_.busy())
    return line_plan_refusal("The bench is busy with the line. Wait for it before sending the plan.");
  return std::nullopt;
}

void PlanModel::apply_line_plan() {
  if (!line_plan() || line_plan()->phase != Phase::Confirming) return;
  if (!line_plan()->checked || !client::ok(*line_plan()->checked)) return;
  if (line_plan_blocked()) return;
  const std::optional<std::uint16_t> universe = line_plan()->universe;
  LineOf<client::PlanLine> line = plan_client(universe);
  if (!line) return;

  LinePlanState sending = *line_plan();
  sending.phase = Phase::Applying;
  set_line_plan(sending);

  QPointer<PlanModel> self(this);
  TaskHandle poll =
      start_task([self, line, clock = actions_.services().clock](TaskHandle task) -> QCoro::Task<> {
        for (;;) {
          if (task.cancelled() || !self) co_return;
          std::optional<session::PlanProgress> progress = line->plan_progress();
          // Only the send in hand: its result, once in, replaces the progress.
          if (progress && self->line_plan() && self->line_plan()->phase == Phase::Applying &&
              !self->line_plan()->applied) {
            LinePlanState plan = *self->line_plan();
            plan.progress = std::move(progress);
            self->set_line_plan(plan);
          }
          auto pause = sleep_for(task, *clock, kProgressEvery);
          if (!co_await pause) co_return;
        }
      });

  // The send's report goes only to the opening that sent it.
  auto still_open = [this, opening = sending.opening] {
    return line_plan() && line_plan()->opening == opening;
  };
  actions_.run(
      [this, line, universe, poll, still_open, rows = sending.plan(), units = sending.line,
       uids =
           [&] {
             std::vector<std::string> out;
             for (const auto& unit : sending.units) out.push_back(unit.uid.to_string());
             return out;
           }()]() -> QCoro::Task<> {
        PollEnd ends{poll};
        ModelGuard held = actions_.guard();
        auto sent = answer_while(held, line->plan_apply(units, rows));
        std::optional<tasks::edit::plan::AppliedPlan> applied = co_await sent;
        if (!applied) co_return;
        if (still_open()) {
          LinePlanState plan = *line_plan();
          plan.applied = *applied;
          plan.progress.reset();
          set_line_plan(plan);
        }
        const std::uint16_t key = universe.value_or(0);
        set_line_put_back(line->plan_put_back() ? with(line_put_back(), key)
                                                : without(line_put_back(), key));
        auto reading = answer_while(held, line->plan_line(uids));
        std::optional<std::vector<tasks::edit::plan::LineUnit>> now = co_await reading;
        if (!now) co_return;
        if (still_open()) {
          LinePlanState plan = *line_plan();
          plan.read_back = line->plan_check(*now, {});
          plan.phase = Phase::Done;
          set_line_plan(plan);
        }
        for (const auto& row : applied->rows) {
          if (!was_sent(row.outcome)) continue;
          const std::string uid = row.uid.to_string();  // outlives the read, which keeps a reference
          // A unit that cannot be read now keeps its earlier reading.
          auto reread = heard_while(held, reading_.snapshot(uid));
          std::optional<Heard<void>> read = co_await reread;
          if (!read) co_return;
        }
      },
      [this, poll, still_open] {
        poll.cancel();
        if (!still_open()) return;
        LinePlanState plan = *line_plan();
        plan.phase = Phase::Done;
        set_line_plan(plan);
      });
}

void PlanModel::put_line_back(std::optional<std::uint16_t> universe) {
  LineOf<client::PlanLine> line = plan_client(universe);
  if (!line) return;
  std::optional<tasks::edit::plan::Plan> put_back = line->plan_put_back();
  if (!put_back) return;
  if (line_plan() && line_plan()->phase == Phase::Done) set_line_plan(std::nullopt);
  open_line_plan(universe, std::move(put_back));
}

}  // namespace veltrix::appmodel
