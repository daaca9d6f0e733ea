// Reading every chosen unit (a pass over the line, or over every universe
// line of a rig at once) and stopping reads in progress.

#include <memory>

#include "answer_while.hpp"
#include "field_edits.hpp"
#include "line_of.hpp"
#include "reading/read_in_turn.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/client/line/reading_line.hpp"

namespace veltrix::appmodel {

void ReadingModel::scan_all() {
  pass_expected_ = false;
  begin_pass();
  actions_.run([this]() -> QCoro::Task<> {
    QPointer<ReadingModel> self(this);
    ModelGuard guard = actions_.guard();
    auto failures = std::make_shared<std::vector<std::exception_ptr>>();
    if (facts_.rig_connected()) {
      // Every universe line at once, each through its own client.
      std::vector<QCoro::Task<>> lines;
      for (const UniverseLine& line : facts_.universes())
        lines.push_back(read_in_turn(this, &readings_, guard, readings_.chosen(line.uids),
                                     ReadInTurn{.end_at_failure = true, .failures = failures, .each_ended = {},
                                                .following_at_most = 0}));
      for (auto& line : lines) co_await line;
    } else {
      std::vector<std::string> uids;
      for (const Fixture& row : facts_.fixtures()) uids.push_back(row.uid);
      auto list = read_in_turn(this, &readings_, guard, readings_.chosen(uids),
                               ReadInTurn{.end_at_failure = true, .failures = failures, .each_ended = {}});
      co_await list;
    }
    if (!self) co_return;
    end_pass();
    if (!failures->empty()) std::rethrow_exception(failures->front());
  });
}

void ReadingModel::begin_pass() {
  pass_stopped_ = std::make_shared<std::atomic<bool>>(false);
  readings_.set_scanning(true);
  readings_.set_scan_stopped(false);
}

void ReadingModel::end_pass() { readings_.set_scanning(false); }

void ReadingModel::stop_scan() {
  if (!readings_.scanning()) return;
  // The reads asked ahead are left unread before the one on the line is
  // cancelled: the line never begins one after the read it stops.
  pass_stopped_->store(true);
  readings_.set_scan_stopped(true);
  cancel_reads();
}

void ReadingModel::stop_reading() {
  if (readings_.scanning())
    stop_scan();
  else
    cancel_reads();
}

void ReadingModel::cancel_reads() {
  const std::set<std::string> now_reading = readings_.reading();
  for (const std::string& uid : now_reading) {
    readings_.set_read_stopped(with(readings_.read_stopped(), uid));
    LineOf<client::ReadingLine> line = actions_.client_for(uid);
    auto turn = read_turns_.find(uid);
    if (!line || turn == read_turns_.end()) continue;
    // The cancel goes straight to the engine, past the read that holds the
    // line's executor, and again until that read has ended; a later read of
    // the same unit is not its to stop.
    QPointer<ReadingModel> self(this);
    const std::uint64_t stopped = turn->second;
    std::shared_ptr<ModelClock> clock = actions_.services().clock;
    std::chrono::milliseconds every = actions_.services().timings.read_stop_poll;
    start_task([self, uid, line, stopped, clock, every](TaskHandle task) -> QCoro::Task<> {
      while (self) {
        auto now = self->read_turns_.find(uid);
        if (now == self->read_turns_.end() || now->second != stopped) break;
        line->cancel_snapshot();
        QCoro::Task<bool> waiting = sleep_for(task, *clock, every);
        co_await waiting;
      }
    });
  }
}

}  // namespace veltrix::appmodel
