// Discovery of a single line: while the client searches, a poll publishes
// its progress and lists each newly found unit at once; afterwards the
// found units replace the rows, and each unit (the selected one first) has
// its identity read and its identify light switched off, the identities
// taken in slices of the GUI thread's turns. Only the selected
// unit is read, when it has not been and no pass over every unit is on its
// way (that pass reads it). A rig hands over to its own procedure.

#include <qcoro/qcorofuture.h>

#include "answer_while.hpp"
#include "later_turn.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/line/output_line.hpp"
#include "veltrix/client/line/reading_line.hpp"

namespace veltrix::appmodel {

QCoro::Task<> ReadingModel::discover(bool fresh) {
  if (std::shared_ptr<client::RigConnection> rig = actions_.rig_connection()) {
    auto rig_discovery = discover(rig, fresh);
    co_await rig_discovery;
    co_return;
  }
  LineOf<client::ReadingLine> line = actions_.client();
  if (!line) co_return;
  const LineOf<client::OutputLine> lights(line);
  ModelGuard guard = actions_.guard();

  // The poll reads the progress straight from the engine, past the search
  // that holds the line's executor; its only wait is its sleep, which the
  // search's end cancels before anything else happens.
  QPointer<ReadingModel> self(this);
  std::shared_ptr<ModelClock> clock = actions_.services().clock;
  std::chrono::milliseconds every = actions_.services().timings.discovery_poll;
  // What this search's poll showed last: the search clears only its own.
  auto shown = std::make_shared<std::optional<session::DiscoverProgress>>();
  TaskHandle poll = start_task([self, line, clock, every, guard, shown](TaskHandle task) -> QCoro::Task<> {
    while (!task.cancelled() && guard.holds()) {
      if (auto progress = line->discovery_progress()) {
        *shown = progress;
        self->set_discovering(progress);
        self->list_found(progress->found);
      }
      QCoro::Task<bool> waiting = sleep_for(task, *clock, every);
      co_await waiting;
    }
  });

  auto search = heard_while(guard, line->discover());
  std::optional<Heard<std::vector<rdm::Uid>>> searched = co_await search;
  poll.cancel();
  if (!self) co_return;
  // A search that lost to a newer connection leaves the newer one's progress alone.
  if (searched || (*shown && discovering() == *shown)) set_discovering(std::nullopt);
  // A search of a line let go, or cancelled by releasing it to quit, has no
  // failure to show.
  if (!searched) co_return;
  if (searched->failure) std::rethrow_exception(searched->failure);
  std::vector<rdm::Uid> found = std::move(*searched->answer);

  std::vector<std::string> uids;
  for (const rdm::Uid& uid : found) uids.push_back(uid.to_string());
  set_searched_at(actions_.services().clock->now());
  Q_EMIT line_searched();
  std::vector<Fixture> rows;
  for (const std::string& uid : uids) {
    Fixture row{uid, std::nullopt, std::nullopt};
    for (const Fixture& old : facts_.fixtures())
      if (old.uid == uid) {
        row = old;
        break;
      }
    rows.push_back(std::move(row));
  }
  actions_.set_fixtures(rows);
  read_left_alone();

  auto unsettled = heard_while(guard, line->discovery_unresolved());
  std::optional<Heard<std::vector<findings::assess::UnresolvedUid>>> unresolved =
      co_await unsettled;
  if (!unresolved) co_return;
  // What could not be settled is not known: none is shown.
  set_unresolved(unresolved->answer.value_or(std::vector<findings::assess::UnresolvedUid>{}));
  auto visits = heard_while(guard, line->discovery_roster());
  std::optional<Heard<std::optional<tasks::roster::Roster>>> roster = co_await visits;
  if (!roster) co_return;
  // No roster to show when it does not read.
  set_roster(roster->answer.value_or(std::nullopt));

  if (!facts_.selected_uid() ||
      std::find(uids.begin(), uids.end(), *facts_.selected_uid()) == uids.end())
    actions_.set_selected_uid(uids.empty() ? std::nullopt : std::optional<std::string>(uids.front()));
  std::vector<std::string> order;
  if (facts_.selected_uid()) order.push_back(*facts_.selected_uid());
  for (const std::string& uid : uids)
    if (uid != facts_.selected_uid()) order.push_back(uid);

  std::set<std::string> lit;
  std::exception_ptr kept;
  for (const std::string& uid : order) {
    auto reading_identity = heard_while(guard, line->identity(uid));
    std::optional<Heard<rdm::DeviceIdentity>> identity = co_await reading_identity;
    if (!identity) co_return;
    // The line answers faster than the views follow: an answer that comes
    // in a turn that has had its share (a report brought into sight, other
    // answers before it) is taken in a later one, after the paints due.
    if (actions_.turn_spent()) {
      auto later = answer_while(guard, a_later_turn());
      std::optional<bool> turned = co_await later;
      if (!turned) co_return;
    }
    // A unit whose identity does not read keeps the one its row had.
    if (identity->answer) actions_.set_fixture_identity(uid, std::move(*identity->answer));
    Q_EMIT identify_putting_out(uid);
    auto switching_off = heard_while(guard, lights->set_identify_lit(uid, false));
    std::optional<Heard<void>> switched = co_await switching_off;
    if (!switched) co_return;
    Q_EMIT identify_put_out(uid, !switched->failure);
    if (switched->failure) {
      auto asking_lit = heard_while(guard, lights->identify_lit(uid));
      std::optional<Heard<bool>> on = co_await asking_lit;
      if (!on) co_return;
      // A light that cannot be read is not counted lit.
      if (on->answer.value_or(false)) lit.insert(uid);
    }
    if (uid == facts_.selected_uid() && readings_.unread(uid) && !pass_expected_) {
      auto reading = heard_while(guard, snapshot(uid));
      std::optional<Heard<void>> read = co_await reading;
      if (!read) co_return;
      if (read->failure) kept = read->failure;
    }
  }
  Q_EMIT lit_found(lit);
  if (kept) std::rethrow_exception(kept);
}

void ReadingModel::rediscover() {
  actions_.run([this]() -> QCoro::Task<> {
    auto discovering = discover(true);
    co_await discovering;
  });
}

void ReadingModel::list_found(const std::vector<std::string>& uids) {
  for (const std::string& uid : uids) {
    const auto& rows = facts_.fixtures();
    if (std::any_of(rows.begin(), rows.end(), [&](const Fixture& f) { return f.uid == uid; }))
      continue;
    std::vector<Fixture> more = rows;
    more.push_back(Fixture{uid, std::nullopt, std::nullopt});
    actions_.set_fixtures(more);  // one change per row: the views see them arrive
  }
}

}  // namespace veltrix::appmodel
