// Discovering a rig: one engine call searches every universe at once on a
// background job; the rows are then rebuilt from nothing, one universe line
// each, a unit seen again (on the same or a later universe) listed as a twin
// rather than given a second row. The selection is repaired, the units'
// identities read universe by universe in parallel and their identify lights
// switched off. A failed search leaves the model as it was.

#include <qcoro/qcorofuture.h>

#include <QtCore/QPromise>
#include <set>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/line/output_line.hpp"
#include "veltrix/client/line/reading_line.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/client/services/rig_connection.hpp"

namespace veltrix::appmodel {

namespace {

using IdentityRead = std::pair<std::string, std::optional<rdm::DeviceIdentity>>;

// The identity reads of every universe, joined in the order the universes finish.
struct JoinedReads {
  std::vector<IdentityRead> reads;
  std::size_t running = 0;
  QPromise<void> all;
};

QCoro::Task<> read_identities(std::shared_ptr<JoinedReads> joined, LineOf<client::ReadingLine> line,
                              std::vector<std::string> uids) {
  std::vector<IdentityRead> mine;
  for (const std::string& uid : uids) {
    std::optional<rdm::DeviceIdentity> identity;
    try {
      auto identity_asked = answer_of(line->identity(uid));
      identity = co_await identity_asked;
    } catch (...) {
      // A unit whose identity does not read is listed without one.
    }
    mine.emplace_back(uid, std::move(identity));
  }
  joined->reads.insert(joined->reads.end(), mine.begin(), mine.end());
  if (--joined->running == 0) joined->all.finish();
}

}  // namespace

QCoro::Task<> ReadingModel::discover(std::shared_ptr<client::RigConnection> rig, bool fresh) {
  ModelGuard held = actions_.guard();
  // Named before the wait: a temporary lambda inside a co_await expression
  // is destroyed twice by this compiler's coroutines.
  std::function<session::RigDiscovery()> search = [rig, fresh] { return rig->discover(fresh); };
  QFuture<session::RigDiscovery> searching = client::in_background(std::move(search));
  auto discovering = answer_while(held, searching);
  const std::optional<session::RigDiscovery> searched = co_await discovering;
  if (!searched) co_return;
  const session::RigDiscovery& found = *searched;
  set_searched_at(actions_.services().clock->now());
  actions_.set_across(found.across);

  std::set<std::string> seen;
  std::vector<Fixture> rows;
  std::vector<UniverseLine> lines;
  for (const session::UniverseDiscovery& universe : found.universes) {
    UniverseLine line;
    line.universe = universe.universe;
    line.port_address = universe.port_address;
    line.node = universe.node;
    line.error = universe.error;
    for (const rdm::Uid& uid : universe.uids) {
      std::string text = uid.to_string();
      if (!seen.insert(text).second) {
        line.twins.push_back(text);
        continue;
      }
      line.uids.push_back(text);
      Fixture row;
      row.uid = text;
      row.universe = universe.universe;
      rows.push_back(row);
    }
    auto served = actions_.rig_lines().find(universe.universe);
    if (served != actions_.rig_lines().end() && !universe.error) {
      LineOf<client::ReadingLine> client = served->second;
      // What does not read is left out of the line.
      auto unresolved_asked = heard_while(held, client->discovery_unresolved());
      std::optional<Heard<std::vector<findings::assess::UnresolvedUid>>> unresolved =
          co_await unresolved_asked;
      if (!unresolved) co_return;
      if (unresolved->answer) line.unresolved = std::move(*unresolved->answer);
      auto roster_asked = heard_while(held, client->discovery_roster());
      std::optional<Heard<std::optional<tasks::roster::Roster>>> roster = co_await roster_asked;
      if (!roster) co_return;
      if (roster->answer) line.roster = std::move(*roster->answer);
    }
    lines.push_back(std::move(line));
  }
  actions_.set_fixtures(rows);
  actions_.set_universes(lines);
  read_left_alone();

  if (facts_.selected_uid() && !seen.contains(*facts_.selected_uid()))
    actions_.set_selected_uid(std::nullopt);
  if (actions_.selected_universe() &&
      std::none_of(lines.begin(), lines.end(), [&](const UniverseLine& l) {
        return l.universe == *actions_.selected_universe();
      }))
    actions_.set_selected_universe(std::nullopt);
  if (!facts_.selected_uid() && !actions_.selected_universe() && !lines.empty())
    actions_.set_selected_universe(lines.front().universe);
  std::set<std::uint16_t> expanded = actions_.expanded_universes();
  if (actions_.selected_universe()) {
    expanded.insert(*actions_.selected_universe());
  } else if (facts_.selected_uid()) {
    auto row = std::find_if(rows.begin(), rows.end(),
                            [&](const Fixture& r) { return r.uid == *facts_.selected_uid(); });
    if (row != rows.end() && row->universe) expanded.insert(*row->universe);
  }
  actions_.set_expanded_universes(expanded);

  // Every universe's identities at once, each universe's units one by one on its own line.
  auto joined = std::make_shared<JoinedReads>();
  joined->all.start();
  std::vector<std::pair<LineOf<client::ReadingLine>, std::vector<std::string>>> reads;
  for (const UniverseLine& line : lines) {
    auto served = actions_.rig_lines().find(line.universe);
    if (served != actions_.rig_lines().end()) reads.emplace_back(served->second, line.uids);
  }
  joined->running = reads.size();
  for (auto& [client, uids] : reads) read_identities(joined, client, uids);
  // With no universe to read nothing was awaited since the last wait's re-check.
  if (!reads.empty()) {
    auto identities = answer_while(held, joined->all.future());
    std::optional<bool> all_read = co_await identities;
    if (!all_read) co_return;
  }

  std::vector<Fixture> identified = facts_.fixtures();
  for (const auto& [uid, identity] : joined->reads) {
    if (!identity) continue;
    auto row = std::find_if(identified.begin(), identified.end(),
                            [&](const Fixture& r) { return r.uid == uid; });
    if (row != identified.end()) row->identity = identity;
  }
  actions_.set_fixtures(identified);

  std::set<std::string> lit;
  for (const auto& [uid, identity] : joined->reads) {
    LineOf<client::OutputLine> client = actions_.client_for(uid);
    if (!client) continue;
    Q_EMIT identify_putting_out(uid);
    auto switching_off = heard_while(held, client->set_identify_lit(uid, false));
    std::optional<Heard<void>> switched = co_await switching_off;
    if (!switched) co_return;
    Q_EMIT identify_put_out(uid, !switched->failure);
    if (!switched->failure) continue;
    auto lit_asked = heard_while(held, client->identify_lit(uid));
    std::optional<Heard<bool>> on = co_await lit_asked;
    if (!on) co_return;
    // Not known to be lit when it does not read.
    if (on->answer.value_or(false)) lit.insert(uid);
  }
  Q_EMIT lit_found(lit);

  if (facts_.selected_uid() && readings_.unread(*facts_.selected_uid()) && !pass_expected()) {
    const std::string uid = *facts_.selected_uid();
    auto reading = snapshot(uid);
    co_await reading;
  }
}

}  // namespace veltrix::appmodel
