// Comparing a unit with its earlier visits: the unit's saved snapshots taken
// before its current reading, the most recent compared first, and another
// visit compared on request while the window stays open.

#include <QtCore/QCoreApplication>

#include "line_answer.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/client/line/line_client.hpp"

namespace veltrix::appmodel {

using stores::captures::SavedSnapshot;

void RepairModel::compare_with_previous(const std::string& uid) {
  LineClientPtr line = actions_.client();
  if (!line) return;
  std::optional<std::string> unit =
      uid.empty() ? facts_.selected_uid() : std::optional<std::string>(uid);
  if (!unit) return;
  auto reading = readings_.snapshots().find(*unit);
  if (reading == readings_.snapshots().end() || !reading->second) return;
  Snapshot current = reading->second;
  std::string title = *unit;
  for (const Fixture& row : facts_.fixtures())
    if (row.uid == *unit) {
      title = row.title();
      break;
    }

  actions_.run([this, line, unit = *unit, title, current]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    auto listing = answer_of(line->saved_snapshots(unit));
    std::vector<SavedSnapshot> saved = co_await listing;
    if (!held.holds()) co_return;
    // The store lists newest first; that order is kept.
    std::vector<SavedSnapshot> earlier;
    for (SavedSnapshot& visit : saved)
      if (visit.snapshot.taken_at_unix_ms < current->taken_at_unix_ms)
        earlier.push_back(std::move(visit));
    if (earlier.empty()) {
      actions_.set_error_message(
          QCoreApplication::translate(
              "AppModel",
              "This is the first report of this unit on this bench, so there is "
              "nothing to compare it with yet. Take another snapshot after the "
              "repair and compare then.")
              .toStdString());
      co_return;
    }
    auto state = std::make_shared<CompareState>(unit, title, current, std::move(earlier));
    auto comparing = answer_of(line->compare(unit, state->chosen()));
    auto comparison = co_await comparing;
    if (!held.holds()) co_return;
    state->set_comparison(comparison);
    set_compare_offer(state);
    set_compare_window_request(compare_window_request() + 1);
  });
}

void RepairModel::compare(const std::string& saved_path) {
  LineClientPtr line = actions_.client();
  std::shared_ptr<CompareState> state = compare_offer();
  if (!line || !state) return;
  std::optional<SavedSnapshot> picked = state->candidate(saved_path);
  if (!picked || *picked == state->chosen()) return;
  state->set_chosen(*picked);

  actions_.run([this, line, state, picked = *picked]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    auto comparing = answer_of(line->compare(state->uid(), picked));
    auto comparison = co_await comparing;
    // A closed window, or a visit picked since, takes nothing from this answer:
    // the window never shows one visit beside another's comparison.
    if (!held.holds([&](const AppModel&) { return compare_offer() == state; })) co_return;
    if (state->chosen() != picked) co_return;
    state->set_comparison(comparison);
  });
}

}  // namespace veltrix::appmodel
