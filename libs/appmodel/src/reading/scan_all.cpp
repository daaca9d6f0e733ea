// Reading every chosen unit (a pass over the line, or over every universe
// line of a rig at once) and stopping reads in progress.

#include <memory>

#include "field_edits.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/client/line/line_client.hpp"

namespace veltrix::appmodel {

namespace {

using Failures = std::shared_ptr<std::vector<std::exception_ptr>>;

// Reads `uids` one after another. A unit is skipped once the pass is told
// to stop, and a read failing then is passed over; any other failure ends
// the list and is noted in `failures`, in the order lists end.
QCoro::Task<> read_list(AppModel* model, AppModel::Guard guard, std::vector<std::string> uids,
                        Failures failures) {
  for (const std::string& uid : uids) {
    if (!guard.holds()) co_return;
    if (model->readings().scan_stopped()) continue;
    std::exception_ptr failure;
    try {
      auto reading = model->reading_model().snapshot(uid);
      co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    if (!guard.holds()) co_return;
    if (failure && !model->readings().scan_stopped()) {
      failures->push_back(failure);
      co_return;
    }
  }
}

}  // namespace

void ReadingModel::scan_all() {
  model_.readings().set_scanning(true);
  model_.readings().set_scan_stopped(false);
  model_.run([this]() -> QCoro::Task<> {
    QPointer<AppModel> self(&model_);
    AppModel::Guard guard = model_.guard();
    auto failures = std::make_shared<std::vector<std::exception_ptr>>();
    if (model_.rig_connection()) {
      // Every universe line at once, each through its own client.
      std::vector<QCoro::Task<>> lines;
      for (const UniverseLine& line : model_.universes())
        lines.push_back(read_list(&model_, guard, model_.readings().chosen(line.uids), failures));
      for (auto& line : lines) co_await line;
    } else {
      std::vector<std::string> uids;
      for (const Fixture& row : model_.fixtures()) uids.push_back(row.uid);
      auto list = read_list(&model_, guard, model_.readings().chosen(uids), failures);
      co_await list;
    }
    if (!self) co_return;
    model_.readings().set_scanning(false);
    if (!failures->empty()) std::rethrow_exception(failures->front());
  });
}

void ReadingModel::stop_scan() {
  if (!model_.readings().scanning()) return;
  model_.readings().set_scan_stopped(true);
  cancel_reads();
}

void ReadingModel::stop_reading() {
  if (model_.readings().scanning())
    stop_scan();
  else
    cancel_reads();
}

void ReadingModel::cancel_reads() {
  const std::set<std::string> now_reading = model_.readings().reading();
  for (const std::string& uid : now_reading) {
    model_.readings().set_read_stopped(with(model_.readings().read_stopped(), uid));
    LineClientPtr line = model_.client_for(uid);
    auto turn = read_turns_.find(uid);
    if (!line || turn == read_turns_.end()) continue;
    // The cancel goes straight to the engine, past the read that holds the
    // line's executor, and again until that read has ended; a later read of
    // the same unit is not its to stop.
    QPointer<AppModel> self(&model_);
    const std::uint64_t stopped = turn->second;
    start_task([self, uid, line, stopped](TaskHandle task) -> QCoro::Task<> {
      while (self) {
        auto now = self->reading_model().read_turns_.find(uid);
        if (now == self->reading_model().read_turns_.end() || now->second != stopped) break;
        line->cancel_snapshot();
        QCoro::Task<bool> waiting =
            sleep_for(task, *self->services().clock, self->services().timings.read_stop_poll);
        co_await waiting;
      }
    });
  }
}

}  // namespace veltrix::appmodel
