// Reading one unit: the one routine every feature that needs a fresh
// reading goes through; its snapshot enters by the door of every new
// snapshot (take_in.cpp), and the steps that follow it are each feature's own.

#include <qcoro/qcorofuture.h>

#include <exception>
#include <vector>

#include "answer_while.hpp"
#include "field_edits.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/states/assistant_model.hpp"
#include "veltrix/client/line/line_connection.hpp"
#include "veltrix/client/line/reading_line.hpp"

namespace veltrix::appmodel {

namespace {

// Tells a read's pass that the line answered it, so the pass asks the next
// unit at once (read_in_turn.cpp), while this one is taken in. A read that
// ends otherwise (failed, or not asked) is told to its pass by the pass
// itself once the read has ended, when it knows whether its list ends there.
struct TellAnswered {
  std::shared_ptr<QPromise<void>> answered;
  void operator()() {
    if (answered && !answered->future().isFinished()) answered->finish();
    answered.reset();
  }
};

}  // namespace

QCoro::Task<> ReadingModel::snapshot(std::string uid) {
  auto reading = snapshot(std::move(uid), nullptr, client::ReadAhead{}, nullptr);
  co_await reading;
}

QCoro::Task<bool> ReadingModel::snapshot(std::string uid, std::shared_ptr<QPromise<void>> answered,
                                         client::ReadAhead ahead, std::shared_ptr<QPromise<void>> settled) {
  TellAnswered told{std::move(answered)};
  LineOf<client::ReadingLine> line = actions_.client_for(uid);
  if (!line) co_return true;
  const LineOf<client::LineConnection> connection(line);
  // The read in progress is not waited for.
  if (readings_.reading().contains(uid)) co_return true;
  // As they were, for a read the line leaves unread.
  const bool was_stopped = readings_.read_stopped().contains(uid);
  const bool was_not_read = readings_.not_read().contains(uid);
  readings_.set_read_stopped(without(readings_.read_stopped(), uid));
  readings_.set_not_read(without(readings_.not_read(), uid));
  readings_.set_reading(with(readings_.reading(), uid));
  const std::uint64_t turn = ++next_read_turn_;
  read_turns_.insert_or_assign(uid, turn);

  ModelGuard guard = actions_.guard();
  auto reading = heard_while(guard, line->snapshot(uid, std::move(ahead)));
  std::optional<Heard<Snapshot>> read = co_await reading;
  // The line (or the model) went while the unit was read: nothing of it
  // belongs to what is connected now, where the unit may be read again already.
  if (!read) co_return true;
  std::exception_ptr failure = read->failure;
  Snapshot taken;
  if (read->answer) taken = std::move(*read->answer);
  const bool mine = [&] {
    const auto found = read_turns_.find(uid);
    if (found == read_turns_.end() || found->second != turn) return false;
    read_turns_.erase(found);
    return true;
  }();
  if (mine) readings_.set_reading(without(readings_.reading(), uid));
  if (!failure && !taken) {
    // Left unread by the line: the unit stands as before it was asked (a
    // stop meanwhile counted it stopped while it waited).
    if (mine) {
      readings_.set_read_stopped(was_stopped ? with(readings_.read_stopped(), uid)
                                             : without(readings_.read_stopped(), uid));
      readings_.set_not_read(was_not_read ? with(readings_.not_read(), uid) : without(readings_.not_read(), uid));
    }
    co_return false;
  }

  if (failure) {
    readings_.set_not_read(with(readings_.not_read(), uid));
    bool stopped = readings_.read_stopped().contains(uid);
    readings_.set_read_stopped(without(readings_.read_stopped(), uid));
    // A stopped read outside a pass says nothing.
    if (stopped && !readings_.scanning()) co_return true;
    std::rethrow_exception(failure);
  }

  // A read that came back whole is no stopped one, whatever Stop came while
  // its answer was on its way.
  readings_.set_read_stopped(without(readings_.read_stopped(), uid));
  note_filing(uid, connection->snapshots()->not_filed(uid));
  told();
  auto taking = take_in(uid, taken, line, SnapshotFrom::Read, std::nullopt, std::move(settled));
  if (!co_await taking) co_return true;
  actions_.assistants().note_scan();
  co_return true;
}

QCoro::Task<bool> ReadingModel::follow_read(AfterRead step, std::string uid, Snapshot taken,
                                            LineClientPtr line, ModelGuard guard) {
  for (const auto& [when, follower] : read_followers_) {
    if (when != step) continue;
    auto following = answer_while(guard, follower(uid, taken, line));
    std::optional<bool> followed = co_await following;
    if (!followed) co_return false;
  }
  co_return true;
}

QCoro::Task<bool> ReadingModel::follow_reads_together(std::vector<AfterRead> steps, std::string uid,
                                                      Snapshot taken, LineClientPtr line, ModelGuard guard) {
  std::vector<QCoro::Task<std::optional<bool>>> asked;
  for (AfterRead step : steps)
    for (const auto& [when, follower] : read_followers_)
      if (when == step) asked.push_back(answer_while(guard, follower(uid, taken, line)));
  auto all = all_answered(std::move(asked));
  const bool held = co_await all;
  co_return held;
}

void ReadingModel::note_filing(const std::string& uid, std::optional<std::string> not_filed) {
  if (!not_filed) {
    readings_.set_not_filed(without(readings_.not_filed(), uid));
    return;
  }
  // Said in the log each time: every such reading is a visit missing from
  // the unit's history.
  if (const auto& log = actions_.services().log)
    log(LogLevel::Warn, "the reading of " + uid + " was not filed: " + *not_filed);
  readings_.set_not_filed(with(readings_.not_filed(), uid, std::move(*not_filed)));
}

void ReadingModel::take_snapshot() {
  if (auto uid = facts_.selected_uid())
    actions_.run([this, uid = *uid]() -> QCoro::Task<> {
      auto reading = snapshot(uid);
      co_await reading;
    });
}

}  // namespace veltrix::appmodel
