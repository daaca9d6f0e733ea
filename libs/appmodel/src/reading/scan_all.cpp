// Reading every chosen unit (a pass over the line, or over every universe
// line of a rig at once) and stopping reads in progress.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPromise>
#include <deque>
#include <memory>

#include "answer_while.hpp"
#include "field_edits.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/client/line/reading_line.hpp"

namespace veltrix::appmodel {

namespace {

using Failures = std::shared_ptr<std::vector<std::exception_ptr>>;

// One unit's read in a pass; `ended` is set when it ends the pass (the
// line went, or it failed while the pass was not told to stop), its
// failure noted in `failures`.
QCoro::Task<> read_in_pass(ReadingModel* model, Readings* readings, ModelGuard guard, std::string uid,
                           std::shared_ptr<QPromise<void>> answered, Failures failures,
                           std::shared_ptr<bool> ended) {
  auto reading = heard_while(guard, model->snapshot(uid, answered));
  std::optional<Heard<void>> read = co_await reading;
  // A read left on its own when the line went may never be answered: its
  // pass goes on (to its end) now.
  if (!answered->future().isFinished()) answered->finish();
  if (!read) {
    *ended = true;
    co_return;
  }
  if (read->failure && !readings->scan_stopped()) {
    failures->push_back(read->failure);
    *ended = true;
  }
}

// Reads `uids` one after another on their line. The next unit is asked as
// soon as the line has answered the one before, whose records then follow
// while the line reads on (two such at most). A unit is skipped once the
// pass is told to stop, and a read failing then is passed over; any other
// failure ends the list and is noted in `failures`, in the order lists end.
QCoro::Task<> read_list(ReadingModel* model, Readings* readings, ModelGuard guard,
                        std::vector<std::string> uids, Failures failures) {
  static constexpr std::size_t kTakingIn = 2;
  auto ended = std::make_shared<bool>(false);
  std::deque<QCoro::Task<>> taking_in;
  for (const std::string& uid : uids) {
    while (taking_in.size() >= kTakingIn && !*ended) {
      QCoro::Task<> oldest = std::move(taking_in.front());
      taking_in.pop_front();
      co_await oldest;
    }
    if (*ended || !guard.holds()) break;
    if (readings->scan_stopped()) continue;
    auto answered = std::make_shared<QPromise<void>>();
    answered->start();
    QFuture<void> heard = answered->future();
    taking_in.push_back(read_in_pass(model, readings, guard, uid, answered, failures, ended));
    answered.reset();
    co_await heard;
  }
  // Every read asked ends before the list does.
  while (!taking_in.empty()) {
    QCoro::Task<> oldest = std::move(taking_in.front());
    taking_in.pop_front();
    co_await oldest;
  }
}

}  // namespace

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
        lines.push_back(read_list(this, &readings_, guard, readings_.chosen(line.uids), failures));
      for (auto& line : lines) co_await line;
    } else {
      std::vector<std::string> uids;
      for (const Fixture& row : facts_.fixtures()) uids.push_back(row.uid);
      auto list = read_list(this, &readings_, guard, readings_.chosen(uids), failures);
      co_await list;
    }
    if (!self) co_return;
    end_pass();
    if (!failures->empty()) std::rethrow_exception(failures->front());
  });
}

void ReadingModel::begin_pass() {
  readings_.set_scanning(true);
  readings_.set_scan_stopped(false);
}

void ReadingModel::end_pass() { readings_.set_scanning(false); }

void ReadingModel::stop_scan() {
  if (!readings_.scanning()) return;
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
