// A list of units read one after another, the line reading on while each
// read unit's records follow.

#include "reading/read_in_turn.hpp"

#include <qcoro/qcorofuture.h>

#include <QtCore/QFuture>
#include <QtCore/QPromise>
#include <atomic>
#include <coroutine>
#include <deque>
#include <optional>

#include "answer_while.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"

namespace veltrix::appmodel {

namespace {

// One unit's read in a list; `ended` is set when it ends the list (the
// line went, or it failed where a failure ends it). A read the line left
// unread (asked ahead, `ahead`) ends nothing and is not told as ended.
QCoro::Task<> read_one(ReadingModel* model, const Readings* readings, ModelGuard guard, std::string uid,
                       std::shared_ptr<QPromise<void>> answered, std::shared_ptr<QPromise<void>> settled,
                       client::ReadAhead ahead, ReadInTurn how, std::shared_ptr<bool> ended) {
  auto reading = heard_while(guard, model->snapshot(uid, answered, std::move(ahead), settled));
  std::optional<Heard<bool>> read = co_await reading;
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
  if (!settled->future().isFinished()) settled->finish();
  const bool left_unread = read && !read->failure && read->answer && !*read->answer;
  if (read && !left_unread && how.each_ended) how.each_ended();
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
  const std::size_t reads_ahead = model->reads_ahead();
  // The units not settled yet, the reads on the line among them.
  const std::size_t settling_at_most = ReadingModel::kSettlingAtMost + reads_ahead;
  auto ended = std::make_shared<bool>(false);
  // Every read asked not ended yet (settling, or looking at the line again).
  std::deque<QCoro::Task<>> following;
  std::deque<QFuture<void>> settling;
  // The reads asked and not answered yet, oldest first, each with the flag
  // its failure raises for the read asked after it.
  struct Unanswered {
    QFuture<void> heard;
    std::shared_ptr<std::atomic<bool>> failed;
  };
  std::deque<Unanswered> unanswered;
  for (const std::string& uid : uids) {
    while (!*ended) {
      while (!settling.empty() && settling.front().isFinished()) settling.pop_front();
      if (settling.size() >= settling_at_most) {
        HeardAtOnce at_once{settling.front()};
        settling.pop_front();
        co_await at_once;
      } else if (following.size() >= how.following_at_most + settling_at_most) {
        QCoro::Task<> oldest = std::move(following.front());
        following.pop_front();
        co_await oldest;
      } else {
        break;
      }
    }
    if (*ended || !guard.holds()) break;
    if (readings->scan_stopped()) continue;
    while (!unanswered.empty() && unanswered.front().heard.isFinished()) unanswered.pop_front();
    // Asked while the read before waits on the line: left unread once the
    // pass is told to stop, or once the read before fails where a failure
    // ends the list (the line sees both before it comes to it).
    client::ReadAhead ahead;
    if (!unanswered.empty()) {
      ahead.stopped = model->pass_stopped();
      if (how.end_at_failure) ahead.withdrawn = unanswered.back().failed;
    }
    if (how.end_at_failure) ahead.next = std::make_shared<std::atomic<bool>>(false);
    auto answered = std::make_shared<QPromise<void>>();
    answered->start();
    auto settled = std::make_shared<QPromise<void>>();
    settled->start();
    QFuture<void> heard = answered->future();
    unanswered.push_back({heard, ahead.next});
    settling.push_back(settled->future());
    following.push_back(read_one(model, readings, guard, uid, answered, settled, std::move(ahead), how, ended));
    answered.reset();
    settled.reset();
    while (unanswered.size() > reads_ahead) {
      HeardAtOnce at_once{unanswered.front().heard};
      unanswered.pop_front();
      co_await at_once;
    }
  }
  // Every read asked ends before the list does.
  while (!following.empty()) {
    QCoro::Task<> oldest = std::move(following.front());
    following.pop_front();
    co_await oldest;
  }
}

}  // namespace veltrix::appmodel
