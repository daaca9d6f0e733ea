// Reading one unit: the one routine every feature that needs a fresh
// reading goes through, and what it refreshes after a read.

#include <qcoro/qcorofuture.h>

#include "field_edits.hpp"
#include "line_answer.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/pid_export_refresh.hpp"
#include "veltrix/appmodel/output/note_identify.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/states/assistant_model.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/line/line_client.hpp"

namespace veltrix::appmodel {

QCoro::Task<> ReadingModel::snapshot(std::string uid) {
  LineClientPtr line = model_.client_for(uid);
  if (!line) co_return;
  // The read in progress is not waited for.
  if (model_.readings().reading().contains(uid)) co_return;
  model_.readings().set_read_stopped(without(model_.readings().read_stopped(), uid));
  model_.readings().set_not_read(without(model_.readings().not_read(), uid));
  model_.readings().set_reading(with(model_.readings().reading(), uid));
  const std::uint64_t turn = ++next_read_turn_;
  read_turns_.insert_or_assign(uid, turn);

  AppModel::Guard guard = model_.guard();
  QPointer<AppModel> self(&model_);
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
    model_.readings().set_reading(without(model_.readings().reading(), uid));
  }

  if (failure) {
    model_.readings().set_not_read(with(model_.readings().not_read(), uid));
    bool stopped = model_.readings().read_stopped().contains(uid);
    model_.readings().set_read_stopped(without(model_.readings().read_stopped(), uid));
    // A stopped read outside a pass says nothing.
    if (stopped && !model_.readings().scanning()) co_return;
    std::rethrow_exception(failure);
  }

  // The unit's records follow its snapshot, each in a turn of its own: the
  // unit settles once they are all in, or when the read ends before.
  model_.readings().set_settling(with(model_.readings().settling(), uid));
  struct Settled {
    QPointer<AppModel> model;
    std::string uid;
    void operator()() const {
      if (model) model->readings().set_settling(without(model->readings().settling(), uid));
    }
    ~Settled() { (*this)(); }
  } settled{self, uid};
  model_.readings().set_snapshots(with(model_.readings().snapshots(), uid, taken));
  auto quirks = model_.knowledge_model().refresh_quirks(uid);
  co_await quirks;
  if (!guard.holds()) co_return;
  auto slots = model_.knowledge_model().refresh_profile_slots(uid);
  co_await slots;
  if (!guard.holds()) co_return;
  if (taken) note_identify(model_.knowledge_model(), model_.output_facts(), *taken);
  auto pid_export = refresh_pid_export(model_.library_model(), uid);
  co_await pid_export;
  if (!guard.holds()) co_return;
  auto gdtf = model_.knowledge_model().refresh_gdtf(uid);
  co_await gdtf;
  if (!guard.holds()) co_return;
  if (!model_.knowledge_model().complaints().contains(uid)) {
    std::vector<findings::symptom::Symptom> complaint;
    try {
      auto fetching = answer_of(line->complaint(uid));
      complaint = co_await fetching;
    } catch (...) {
      // A complaint that cannot be fetched counts as none, and is not asked for again.
    }
    if (!guard.holds()) co_return;
    model_.knowledge_model().set_complaints(
        with(model_.knowledge_model().complaints(), uid, std::move(complaint)));
  }
  settled();
  auto line_refresh = model_.watch_model().refresh_line();
  co_await line_refresh;
  if (!guard.holds()) co_return;
  model_.assistants().note_scan();
}

void ReadingModel::take_snapshot() {
  if (auto uid = model_.selected_uid())
    model_.run([this, uid = *uid]() -> QCoro::Task<> { co_await snapshot(uid); });
}

}  // namespace veltrix::appmodel
