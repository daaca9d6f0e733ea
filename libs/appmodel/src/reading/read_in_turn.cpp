// A list of units read one after another, the line reading on while each
// read unit's records follow.

#include "reading/read_in_turn.hpp"

#include <qcoro/qcorofuture.h>

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <coroutine>
#include <deque>
#include <optional>

#include "answer_while.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"

namespace veltrix::appmodel {

namespace {

// One unit's read in a list; `ended` is set when it ends the list (the
// line went, or it failed where a failure ends it).
QCoro::Task<> read_one(ReadingModel* model, const Readings* readings, ModelGuard guard, std::string uid,
                       std::shared_ptr<QPromise<void>> answered, ReadInTurn how, std::shared_ptr<bool> ended) {
  auto reading = heard_while(guard, model->snapshot(uid, answered));
  std::optional<Heard<void>> read = co_await reading;
  if (!read) {
    *ended = true;
  } else if (read->failure && how.end_at_failure && !readings->scan_stopped()) {
    if (how.failures) how.failures->push_back(read->failure);
    *ended = true;
  }
  // A read that failed, was not asked or was left on its own when the line
  // went (which may never be answered) is told to the pass now, once it is
  // known whether the list ends here: the pass goes on at once.
  if (!answered->future().isFinished()) answered->finish();
  if (read && how.each_ended) how.each_ended();
}

// The pass resumed the moment a read is answered, in the same turn (where
// an awaited future resumes it a turn later, after the read's records have
// been taken in and whatever else waits on the GUI thread has run): the
// line reads the next unit while the one before is taken in, rather than
// waiting for the GUI thread. A read cancelled resumes it too.
struct HeardAtOnce {
  QFuture<void> heard;
  bool await_ready() const { return heard.isFinished() || heard.isCanceled(); }
  void await_suspend(std::coroutine_handle<> pass) {
    auto waiting = std::make_shared<std::coroutine_handle<>>(pass);
    const auto resume = [waiting] {
      if (std::coroutine_handle<> once = std::exchange(*waiting, {})) once.resume();
    };
    heard.then(QtFuture::Launch::Sync, resume).onCanceled(resume);
  }
  void await_resume() const {}
};

}  // namespace

QCoro::Task<> read_in_turn(ReadingModel* model, const Readings* readings, ModelGuard guard,
                           std::vector<std::string> uids, ReadInTurn how) {
  static constexpr std::size_t kSettling = ReadingModel::kSettlingAtMost;
  auto ended = std::make_shared<bool>(false);
  std::deque<QCoro::Task<>> settling;
  for (const std::string& uid : uids) {
    while (settling.size() >= kSettling && !*ended) {
      QCoro::Task<> oldest = std::move(settling.front());
      settling.pop_front();
      co_await oldest;
    }
    if (*ended || !guard.holds()) break;
    if (readings->scan_stopped()) continue;
    auto answered = std::make_shared<QPromise<void>>();
    answered->start();
    QFuture<void> heard = answered->future();
    settling.push_back(read_one(model, readings, guard, uid, answered, how, ended));
    answered.reset();
    HeardAtOnce at_once{heard};
    co_await at_once;
  }
  // Every read asked ends before the list does.
  while (!settling.empty()) {
    QCoro::Task<> oldest = std::move(settling.front());
    settling.pop_front();
    co_await oldest;
  }
}

}  // namespace veltrix::appmodel
