// The sidebar's selection: a unit, a universe row of a rig, or the row of
// the whole line, named by the texts the sidebar list selects by.

#include <algorithm>
#include <charconv>

#include "field_edits.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"

namespace veltrix::appmodel {

namespace {

constexpr std::string_view kUniversePrefix = "universe:";
constexpr std::string_view kLineRow = "line";

// The universe of a "universe:N" row: an optional sign and decimal digits,
// nothing else; none for any other text (a unit's UID, say).
std::optional<std::uint16_t> universe_row(const std::string& id) {
  if (!id.starts_with(kUniversePrefix)) return std::nullopt;
  std::string_view rest = std::string_view(id).substr(kUniversePrefix.size());
  if (rest.starts_with('+')) rest.remove_prefix(1);
  if (rest.empty()) return std::nullopt;
  std::int64_t n = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
  if (n < 0 || n > 0xFFFF) return std::nullopt;  // no universe of a rig is numbered so
  return static_cast<std::uint16_t>(n);
}

}  // namespace

std::optional<std::string> AppModel::sidebar_selection() const {
  if (selected_universe()) return std::string(kUniversePrefix) + std::to_string(*selected_universe());
  if (shows_line()) return std::string(kLineRow);
  return selected_uid();
}

void AppModel::select_sidebar(const std::optional<std::string>& id) {
  if (id) {
    if (auto universe = universe_row(*id)) {
      select_universe(*universe);
      return;
    }
    if (*id == kLineRow) {
      select_line();
      return;
    }
  }
  select(id);
}

void AppModel::select_universe(std::uint16_t universe) {
  set_selected_universe(universe);
  set_selected_uid(std::nullopt);
  set_expanded_universes(with(expanded_universes(), universe));
}

void AppModel::select_line() {
  set_shows_line(true);
  set_selected_uid(std::nullopt);
}

void AppModel::expand_universe(std::uint16_t universe, bool open) {
  std::set<std::uint16_t> expanded = expanded_universes();
  if (open)
    expanded.insert(universe);
  else
    expanded.erase(universe);
  set_expanded_universes(expanded);
}

void AppModel::select(const std::optional<std::string>& uid) {
  set_selected_uid(uid);
  if (uid) {
    set_selected_universe(std::nullopt);
    set_shows_line(false);
  }
  for (const Fixture& row : fixtures()) {
    if (row.uid != selected_uid()) continue;
    if (row.universe) set_expanded_universes(with(expanded_universes(), *row.universe));
    break;
  }
  // A pass announced ahead reads the unit in its turn.
  if (uid && readings().unread(*uid) && !reading_model().pass_expected())
    run([this, uid = *uid]() -> QCoro::Task<> {
      auto reading = reading_model().snapshot(uid);
      co_await reading;
    });
}

void AppModel::show_unit(const std::string& uid) {
  set_selected_uid(uid);
  set_selected_universe(std::nullopt);
  auto row = std::find_if(fixtures().begin(), fixtures().end(),
                          [&](const Fixture& unit) { return unit.uid == uid; });
  if (row != fixtures().end() && row->universe)
    set_expanded_universes(with(expanded_universes(), *row->universe));
}

std::optional<UniverseLine> AppModel::selected_line() const {
  if (!selected_universe()) return std::nullopt;
  for (const UniverseLine& line : universes())
    if (line.universe == *selected_universe()) return line;
  return std::nullopt;
}

}  // namespace veltrix::appmodel
