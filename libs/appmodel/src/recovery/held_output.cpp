// What became of the DMX output an interrupted task held, for its row.

#include <algorithm>

#include "port_identity.hpp"
#include "recovery/recovery_task.hpp"
#include "veltrix/appmodel/opened_ports.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"

namespace veltrix::appmodel {

HeldOutputState RecoveryModel::held_output_state(const session::InterruptedRun& run,
                                                 const state::running::Task& task) const {
  using Kind = HeldOutputState::Kind;
  if (task.node) {
    const auto& answered = recovery().node_output;
    if (auto found = answered.find(task_key(run, task)); found != answered.end())
      return {Kind::NodeResult, found->second};
    return {Kind::EndingAtNode, std::nullopt};
  }
  // The port however it was named then and is now (a by-id link or the device it leads to).
  if (std::any_of(ports_.reopened.begin(), ports_.reopened.end(),
                  [&](const std::string& port) { return same_port(port, task.port); }))
    return {Kind::Reopened, std::nullopt};
  if (ports_.opening && same_port(*ports_.opening, task.port)) return {Kind::Reopening, std::nullopt};
  return {Kind::NotReopened, std::nullopt};
}

}  // namespace veltrix::appmodel
