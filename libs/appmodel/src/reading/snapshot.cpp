// Reading one unit: the one routine every feature that needs a fresh
// reading goes through, and what it refreshes after a read.

#include <qcoro/qcorofuture.h>

#include "field_edits.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/library/pid_export_refresh.hpp"
#include "veltrix/appmodel/output/note_identify.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/states/assistant_model.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/line/knowledge_line.hpp"
#include "veltrix/client/line/line_connection.hpp"
#include "veltrix/client/line/reading_line.hpp"

namespace veltrix::appmodel {

QCoro::Task<> ReadingModel::snapshot(std::string uid) {
  LineOf<client::ReadingLine> line = actions_.client_for(uid);
  if (!line) co_return;
  const LineOf<client::LineConnection> connection(line);
  const LineOf<client::KnowledgeLine> knowledge_line(line);
  // The read in progress is not waited for.
  if (readings_.reading().contains(uid)) co_return;
  readings_.set_read_stopped(without(readings_.read_stopped(), uid));
  readings_.set_not_read(without(readings_.not_read(), uid));
  readings_.set_reading(with(readings_.reading(), uid));
  const std::uint64_t turn = ++next_read_turn_;
  read_turns_.insert_or_assign(uid, turn);

  ModelGuard guard = actions_.guard();
  QPointer<ReadingModel> self(this);
  Snapshot taken;
  std::exception_ptr failure;
  try {
    auto reading = answer_of(line->snapshot(uid));
    taken = co_await reading;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  // The line went while the unit was read: nothing of it belongs to what is
  // connected now, where the unit may be read again already.
  if (!guard.holds()) co_return;
  if (auto mine = read_turns_.find(uid); mine != read_turns_.end() && mine->second == turn) {
    read_turns_.erase(mine);
    readings_.set_reading(without(readings_.reading(), uid));
  }

  if (failure) {
    readings_.set_not_read(with(readings_.not_read(), uid));
    bool stopped = readings_.read_stopped().contains(uid);
    readings_.set_read_stopped(without(readings_.read_stopped(), uid));
    // A stopped read outside a pass says nothing.
    if (stopped && !readings_.scanning()) co_return;
    std::rethrow_exception(failure);
  }

  // The unit's records follow its snapshot, each in a turn of its own: the
  // unit settles once they are all in, or when the read ends before.
  readings_.set_settling(with(readings_.settling(), uid));
  struct Settled {
    QPointer<Readings> readings;
    std::string uid;
    void operator()() const {
      if (readings) readings->set_settling(without(readings->settling(), uid));
    }
    ~Settled() { (*this)(); }
  } settled{QPointer<Readings>(&readings_), uid};
  readings_.set_snapshots(with(readings_.snapshots(), uid, taken));
  note_filing(uid, connection->snapshots()->not_filed(uid));
  auto quirks = knowledge_->refresh_quirks(uid);
  co_await quirks;
  if (!guard.holds()) co_return;
  auto slots = knowledge_->refresh_profile_slots(uid);
  co_await slots;
  if (!guard.holds()) co_return;
  if (taken) note_identify(*knowledge_, output_facts_, *taken);
  auto pid_export = refresh_pid_export(*library_, uid);
  co_await pid_export;
  if (!guard.holds()) co_return;
  auto gdtf = knowledge_->refresh_gdtf(uid);
  co_await gdtf;
  if (!guard.holds()) co_return;
  if (!knowledge_->complaints().contains(uid)) {
    std::vector<findings::symptom::Symptom> complaint;
    try {
      auto fetching = answer_of(knowledge_line->complaint(uid));
      complaint = co_await fetching;
    } catch (...) {
      // A complaint that cannot be fetched counts as none, and is not asked for again.
    }
    if (!guard.holds()) co_return;
    knowledge_->set_complaints(
        with(knowledge_->complaints(), uid, std::move(complaint)));
  }
  settled();
  auto line_refresh = watch_->refresh_line();
  co_await line_refresh;
  if (!guard.holds()) co_return;
  actions_.assistants().note_scan();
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
    actions_.run([this, uid = *uid]() -> QCoro::Task<> { co_await snapshot(uid); });
}

}  // namespace veltrix::appmodel
