// Discovery of a single line: while the client searches, a poll publishes
// its progress and lists each newly found unit at once; afterwards the
// found units replace the rows, and each unit (the selected one first) has
// its identity read and its identify light switched off. Only the selected
// unit is read, when it has not been and no pass over every unit is on its
// way (that pass reads it). A rig hands over to its own procedure.

#include <qcoro/qcorofuture.h>

#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/line/output_line.hpp"
#include "veltrix/client/line/reading_line.hpp"

namespace veltrix::appmodel {

QCoro::Task<> ReadingModel::discover(bool fresh) {
  if (std::shared_ptr<session::Rig> rig = actions_.rig_connection()) {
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

  std::vector<rdm::Uid> found;
  std::exception_ptr failure;
  try {
    auto search = answer_of(line->discover());
    found = co_await search;
  } catch (...) {
    failure = std::current_exception();
  }
  poll.cancel();
  if (!self) co_return;
  // A search that lost to a newer connection leaves the newer one's progress alone.
  if (guard.holds() || (*shown && discovering() == *shown)) set_discovering(std::nullopt);
  // Releasing the line to quit cancels a search: that is no failure to show.
  if (failure && actions_.quitting()) co_return;
  if (failure) std::rethrow_exception(failure);
  if (!guard.holds()) co_return;

  std::vector<std::string> uids;
  for (const rdm::Uid& uid : found) uids.push_back(uid.to_string());
  set_searched_at(actions_.services().clock->now());
  watch_->set_silent_since({});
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

  std::vector<findings::assess::UnresolvedUid> unresolved;
  try {
    auto unsettled = answer_of(line->discovery_unresolved());
    unresolved = co_await unsettled;
  } catch (...) {
    // What could not be settled is not known: none is shown.
  }
  if (!guard.holds()) co_return;
  set_unresolved(unresolved);
  std::optional<tasks::roster::Roster> roster;
  try {
    auto visits = answer_of(line->discovery_roster());
    roster = co_await visits;
  } catch (...) {
    // No roster to show.
  }
  if (!guard.holds()) co_return;
  set_roster(roster);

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
    try {
      auto reading_identity = answer_of(line->identity(uid));
      rdm::DeviceIdentity identity = co_await reading_identity;
      if (!guard.holds()) co_return;
      std::vector<Fixture> now = facts_.fixtures();
      auto row = std::find_if(now.begin(), now.end(), [&](const Fixture& f) { return f.uid == uid; });
      if (row != now.end()) {
        row->identity = std::move(identity);
        actions_.set_fixtures(now);
      }
    } catch (...) {
      // The row keeps the identity it had.
    }
    if (!guard.holds()) co_return;
    bool off = true;
    try {
      auto switching_off = answer_of(lights->set_identify_lit(uid, false));
      co_await switching_off;
    } catch (...) {
      off = false;
    }
    if (!guard.holds()) co_return;
    if (!off) {
      try {
        auto asking_lit = answer_of(lights->identify_lit(uid));
        bool on = co_await asking_lit;
        if (on) lit.insert(uid);
      } catch (...) {
        // A light that cannot be read is not counted lit.
      }
      if (!guard.holds()) co_return;
    }
    if (uid == facts_.selected_uid() && readings_.unread(uid) && !pass_expected_) {
      try {
        auto reading = snapshot(uid);
        co_await reading;
      } catch (...) {
        kept = std::current_exception();
      }
      if (!guard.holds()) co_return;
    }
  }
  output_facts_.set_identifying(lit);
  if (kept) std::rethrow_exception(kept);
}

void ReadingModel::rediscover() {
  actions_.run([this]() -> QCoro::Task<> { co_await discover(true); });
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
