// Reading the interrupted runs at start-up: the sheet opens when a dead
// bench process left tasks behind, and DMX output such a run left up on an
// Art-Net node is ended at once, each node on a background job of its own
// (the engine lists only runs of this host, so the node is one this bench
// drove). What each ending answered shows in the task's row.

#include <qcoro/qcorofuture.h>

#include "recovery/recovery_task.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/client/services/recovery.hpp"

namespace veltrix::appmodel {

namespace {

QCoro::Task<> end_node_output(QPointer<RecoveryModel> model, RecoveryWriter write,
                              session::InterruptedRun run, state::running::Task task) {
  NodeOutputResult result;
  try {
    auto ending = client::Recovery::end_node_output(run, task);
    result.said = co_await ending;
    result.sent = true;
  } catch (const std::exception& error) {
    result.said = error.what();  // a ClientError's message
  }
  if (!model) co_return;
  edit_recovery(*model, write, [&](RecoveryState& state) {
    state.node_output.insert_or_assign(task_key(run, task), std::move(result));
  });
}

}  // namespace

void RecoveryModel::read_interrupted() {
  std::vector<session::InterruptedRun> runs;
  // The settings' folder is written by atomic replace too, and the backup
  // folder they name holds the archive a kill cut off while it was written.
  std::vector<std::filesystem::path> also_swept;
  if (const auto& settings = actions_.services().settings) {
    also_swept.push_back(settings->folder());
    if (const auto backups = settings->text(setting_keys::kBackupFolder); backups && !backups->empty())
      also_swept.emplace_back(*backups);
  }
  try {
    runs = client::Recovery::interrupted(also_swept);
  } catch (...) {
    actions_.fail(std::current_exception());
    return;
  }
  RecoveryState state;
  state.runs = runs;
  set_recovery(state);
  set_show_recovery(!runs.empty());
  for (const auto& run : runs)
    for (const auto& task : run.tasks)
      if (task.holds_output && !task.simulated && task.node)
        end_node_output(QPointer<RecoveryModel>(this), &RecoveryModel::set_recovery, run, task);
}

}  // namespace veltrix::appmodel
