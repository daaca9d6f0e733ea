// What assistants did through the bench's server, collected every 2 s: the
// snapshots they took merge into the model's units as if the technician had
// read them (through the door of every new snapshot, by the assistant's
// scan's route: less refreshed than a read), the units an assistant
// monitors, and whether one drives a unit. The lines are fixed when polling
// starts (a rig's in universe order); a pass finishes its merges before the
// next wait, so passes never overlap. A pass that ends after the server was
// stopped writes nothing; the stop (or its line let go) ends the pass's wait
// on the line at once.

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <chrono>

#include "answer_while.hpp"
#include "field_edits.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/client/line/agent_line.hpp"
#include "veltrix/client/line/monitor_line.hpp"

namespace veltrix::appmodel {

namespace {

constexpr std::chrono::seconds kScanPoll{2};

using PolledLine = std::pair<std::optional<std::uint16_t>, LineOf<client::AgentLine>>;

// Never fails: a line that cannot answer (let go meanwhile) has nothing to
// hand over, nor has a call the poll stopped waiting for (abandoned with its line).
template <class T>
QCoro::Task<T> or_default(TaskHandle self, QFuture<T> call) {
  T value{};
  auto ending = wait_on(self, call);
  if (!co_await ending) co_return value;
  try {
    auto answered = answer_of(call);
    value = co_await answered;
  } catch (...) {
  }
  co_return value;
}

// The model's own writers of what the poll finds, handed to it.
struct ScanWriters {
  void (AgentModel::*driving)(bool);
  void (AgentModel::*monitored)(const std::vector<std::string>&);
};

QCoro::Task<> poll_scans(QPointer<AgentModel> model, ScanWriters write, std::vector<PolledLine> lines,
                         std::shared_ptr<ModelClock> clock, TaskHandle self) {
  while (!self.cancelled()) {
    auto sleeping = sleep_for(self, *clock, kScanPoll);
    const bool slept = co_await sleeping;
    if (!slept) co_return;
    bool driving = false;
    for (const auto& line : lines)
      if (line.second->agent_drive_active()) {
        driving = true;
        break;
      }
    if (!model) co_return;
    (model->*write.driving)(driving);

    std::vector<std::pair<std::optional<std::uint16_t>, std::vector<Snapshot>>> taken;
    std::vector<std::string> monitored;
    for (const auto& line : lines) {
      auto scanning = or_default(self, line.second->take_agent_scans());
      std::vector<Snapshot> scans = co_await scanning;
      if (self.cancelled()) co_return;
      taken.emplace_back(line.first, std::move(scans));
      LineOf<client::MonitorLine> monitor(line.second);
      auto asking = or_default(self, monitor->monitor_is_agents());
      const bool agents = co_await asking;
      if (self.cancelled()) co_return;
      if (!agents) continue;
      auto listing = or_default(self, monitor->monitor_uids());
      const std::vector<rdm::Uid> uids = co_await listing;
      for (const rdm::Uid& uid : uids) monitored.push_back(uid.to_string());
    }
    if (!model || self.cancelled()) co_return;
    (model->*write.monitored)(monitored);
    for (const auto& batch : taken) {
      if (batch.second.empty()) continue;
      auto merging = model->merge(batch.second, batch.first);
      co_await merging;
      if (!model || self.cancelled()) co_return;
    }
  }
}

}  // namespace

void AgentModel::poll_agent_scans() {
  if (agent_scan_task()) agent_scan_task()->cancel();
  std::vector<PolledLine> lines;
  if (facts_.rig_connected()) {
    for (const auto& [universe, line] : actions_.rig_lines()) lines.emplace_back(universe, line);
  } else if (actions_.client()) {
    lines.emplace_back(std::nullopt, actions_.client());
  }
  const ScanWriters write{&AgentModel::set_agent_driving, &AgentModel::set_agent_monitor_uids};
  set_agent_scan_task(start_task(
      [model = QPointer<AgentModel>(this), write, lines, clock = actions_.services().clock](
          TaskHandle self) { return poll_scans(model, write, lines, clock, self); }));
}

QCoro::Task<> AgentModel::merge(std::vector<Snapshot> scans,
                                std::optional<std::uint16_t> universe) {
  const std::vector<Snapshot> batch = scans;
  for (const Snapshot& scan : batch) {
    if (!scan) continue;
    auto taking = reading_.take_in(scan->uid.to_string(), scan, actions_.client_for_universe(universe),
                                   ReadingModel::SnapshotFrom::AssistantScan, universe);
    if (!co_await taking) co_return;
  }
  if (!facts_.selected_uid() && !batch.empty() && batch.front())
    actions_.set_selected_uid(batch.front()->uid.to_string());
}

}  // namespace veltrix::appmodel
