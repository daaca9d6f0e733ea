// Choosing units and leaving them alone: a unit left alone is sent nothing
// the technician does not ask for by hand. The engine keeps the choice; the
// model reads it back into left_alone.

#include <qcoro/qcorotask.h>

#include <algorithm>

#include "field_edits.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/line/client_error.hpp"
#include "veltrix/client/line/reading_line.hpp"

namespace veltrix::appmodel {

void ReadingModel::read_left_alone() {
  std::set<std::string> alone;
  for (const Fixture& row : facts_.fixtures()) {
    LineOf<client::ReadingLine> line = actions_.client_for(row.uid);
    if (line && !line->is_chosen(row.uid)) alone.insert(row.uid);
  }
  readings_.set_left_alone(alone);
}

void ReadingModel::set_chosen(const std::vector<std::string>& uids, bool chosen) {
  // One group per line, keyed by the universe of the unit's row (none on a
  // single line or for a unit without a row), the list's order kept.
  std::vector<std::pair<std::optional<std::uint16_t>, std::vector<std::string>>> groups;
  for (const std::string& uid : uids) {
    std::optional<std::uint16_t> key;
    for (const Fixture& row : facts_.fixtures())
      if (row.uid == uid) {
        key = row.universe;
        break;
      }
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&](const auto& g) { return g.first == key; });
    if (group == groups.end()) group = groups.insert(groups.end(), {key, {}});
    group->second.push_back(uid);
  }
  for (const auto& [key, group] : groups) {
    LineOf<client::ReadingLine> line;
    if (facts_.rig_connected()) {
      if (!key) continue;
      auto found = actions_.rig_lines().find(*key);
      if (found == actions_.rig_lines().end()) continue;
      line = found->second;
    } else {
      line = actions_.client();
    }
    if (!line) continue;
    try {
      line->set_chosen(group, chosen);
    } catch (const ClientError& error) {
      actions_.fail(error);
      return;
    }
  }
  read_left_alone();
  if (chosen) {
    const auto& uid = facts_.selected_uid();
    if (uid && std::find(uids.begin(), uids.end(), *uid) != uids.end() &&
        readings_.unread(*uid))
      actions_.run([this, uid = *uid]() -> QCoro::Task<> {
        auto reading = snapshot(uid);
        co_await reading;
      });
  }
  // Who keeps the line's state forgets the silence of units left alone and
  // looks at the line again.
  Q_EMIT chosen_set(uids, chosen);
}

void ReadingModel::set_chosen_universe(std::uint16_t universe, bool chosen) {
  std::vector<std::string> uids;
  for (const Fixture& row : actions_.fixtures_on_universe(universe)) uids.push_back(row.uid);
  set_chosen(uids, chosen);
}

}  // namespace veltrix::appmodel
