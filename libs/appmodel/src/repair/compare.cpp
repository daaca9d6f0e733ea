// Comparing a unit with its earlier visits: the unit's saved snapshots taken
// before its current reading, the most recent compared first, and another
// visit compared on request while the window stays open.

#include <QtCore/QCoreApplication>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/client/line/repair_line.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/stores/captures/unreadable.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::appmodel {

using stores::captures::SavedSnapshot;

namespace {

// The unit's stored snapshots that do not read, in the store of either line
// (a widget's and the simulated one's); each is logged once.
std::size_t unreadable_snapshots(const std::string& uid) {
  const auto store = stores::captures::Captures::for_user();
  const auto parsed = rdm::Uid::parse(uid);
  if (!store || !parsed) return 0;
  std::size_t count = 0;
  for (const auto& line : {*store, store->simulator()})
    for (const auto& file : stores::captures::unreadable_history(line, *parsed))
      if (file.path.filename().string().ends_with("-snapshot.json")) ++count;
  return count;
}

}  // namespace

void RepairModel::compare_with_previous(const std::string& uid) {
  LineOf<client::RepairLine> line = actions_.client();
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
    // Counted beside the listing, off the GUI thread: every snapshot is read.
    QFuture<std::size_t> counting = client::in_background<std::size_t>([unit] { return unreadable_snapshots(unit); });
    auto listing = answer_while(held, line->saved_snapshots(unit));
    std::optional<std::vector<SavedSnapshot>> saved = co_await listing;
    if (!saved) co_return;
    // The store lists newest first; that order is kept.
    std::vector<SavedSnapshot> earlier;
    for (SavedSnapshot& visit : *saved)
      if (visit.snapshot.taken_at_unix_ms < current->taken_at_unix_ms)
        earlier.push_back(std::move(visit));
    if (earlier.empty()) {
      auto counted = answer_while(held, counting);
      const std::optional<std::size_t> unreadable = co_await counted;
      if (!unreadable) co_return;
      if (*unreadable > 0) {
        const QString text =
            *unreadable == 1
                ? QCoreApplication::translate("AppModel",
                                              "There is no earlier report of this unit to compare it with: some "
                                              "of its history could not be read (one snapshot in its folder).")
                : QCoreApplication::translate("AppModel",
                                              "There is no earlier report of this unit to compare it with: some "
                                              "of its history could not be read (%1 snapshots in its folder).")
                      .arg(*unreadable);
        actions_.set_error_message(text.toStdString());
        co_return;
      }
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
    auto comparing = answer_while(held, line->compare(unit, state->chosen()));
    auto comparison = co_await comparing;
    if (!comparison) co_return;
    state->set_comparison(*comparison);
    set_compare_offer(state);
    set_compare_window_request(compare_window_request() + 1);
    auto counted = answer_while(held, counting);
    const std::optional<std::size_t> unreadable = co_await counted;
    if (!unreadable) co_return;
    state->set_unreadable(*unreadable);
  });
}

void RepairModel::compare(const std::string& saved_path) {
  LineOf<client::RepairLine> line = actions_.client();
  std::shared_ptr<CompareState> state = compare_offer();
  if (!line || !state) return;
  std::optional<SavedSnapshot> picked = state->candidate(saved_path);
  if (!picked || *picked == state->chosen()) return;
  state->set_chosen(*picked);

  actions_.run([this, line, state, picked = *picked]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    // A closed window, or a visit picked since, takes nothing from this answer:
    // the window never shows one visit beside another's comparison.
    auto comparing = answer_while(held, line->compare(state->uid(), picked),
                                  [this, state] { return compare_offer() == state; });
    auto comparison = co_await comparing;
    if (!comparison) co_return;
    if (state->chosen() != picked) co_return;
    state->set_comparison(*comparison);
  });
}

}  // namespace veltrix::appmodel
