// The recovery step acts one second after it starts (resume waits up to
// 200 looks for the walk to be resumable); the backup step waits for the
// connection dialog to go and the model to be idle (100 looks at most).

#include "veltrix/ui/startup/backup_steps.hpp"

#include "veltrix/appmodel/backup/backup_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/ui/startup/step_waits.hpp"

namespace veltrix::ui {
namespace {

using namespace std::chrono_literals;

QCoro::Task<> recover_step(StepHost host, StepContext context) {
  StepClock clock(host);
  if (!clock.model()) co_return;
  // The run and task the dispatch chose, as they were when the step started.
  const auto& runs = clock.recovery_model()->recovery().runs;
  if (context.run >= runs.size()) co_return;
  const std::string path = runs[context.run].path;
  std::optional<state::running::Task> task;
  for (const auto& one : runs[context.run].tasks)
    if (one.id == context.task) task = one;
  if (!task) co_return;
  const std::uint64_t id = task->id;

  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  appmodel::RecoveryModel& recovery = *clock.recovery_model();
  const QString& value = context.value;
  if (value == QLatin1String("close")) {
    recovery.recover_close(path, id);
  } else if (value == QLatin1String("done")) {
    recovery.close_recovery();
  } else if (value == QLatin1String("keep")) {
    recovery.recover_keep(path, id);
  } else if (value == QLatin1String("file")) {
    recovery.recover_file(path, id);
  } else if (value == QLatin1String("discard")) {
    recovery.recover_discard(path, id);  // arms the confirmation
    auto confirming = clock.sleep(1s);
    if (!co_await confirming) co_return;
    clock.recovery_model()->recover_discard(path, id);
  } else if (value == QLatin1String("resume")) {
    auto resumable = clock.until(
        [&clock, walk = *task] {
          return !clock.recovery_model()->resume_blocked(walk) && !clock.facts()->busy();
        },
        100ms, 200);
    co_await resumable;
    // Also when the looks ran out: the model checks again and does nothing while a reason remains.
    if (clock.model()) clock.recovery_model()->recover_resume(path, id);
  }
}

QCoro::Task<> backup_step(StepHost host, StepContext context) {
  StepClock clock(host);
  auto settled = clock.sleep(1s);
  if (!co_await settled) co_return;
  auto unhindered = clock.until(
      [&clock] { return !clock.connect_model()->show_connect() && !clock.facts()->busy(); }, 100ms, 100);
  co_await unhindered;
  if (!clock.model()) co_return;
  const QString& verb = context.verb;
  const std::string argument = context.argument.toStdString();
  if (verb == QLatin1String("now")) {
    clock.backup_model()->back_up_now_from_menu();
    co_return;
  }
  if (verb == QLatin1String("write")) {
    clock.backup_model()->back_up_to(argument);
    co_return;
  }
  clock.backup_model()->inspect_backup(argument);
  const bool all = verb == QLatin1String("restore-all");
  if (!all && verb != QLatin1String("restore")) co_return;
  auto inspected = clock.until([&clock] { return !clock.facts()->busy(); }, 100ms);
  if (!co_await inspected) co_return;
  if (all) clock.backup_model()->restore_unsigned_too(true);
  auto paused = clock.sleep(1s);
  if (!co_await paused) co_return;
  clock.backup_model()->confirm_restore();
}

}  // namespace

void add_backup_steps(ScriptSteps& steps) {
  steps.add("VELTRIX_AUTO_RECOVER", step_body<recover_step>());
  steps.add("VELTRIX_AUTO_BACKUP", step_body<backup_step>());
}

}  // namespace veltrix::ui
