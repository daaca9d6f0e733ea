// One unit's row: its facts, its look and its menu.

#include "veltrix/ui/mainwindow/fixture_row_rules.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/dmx_address.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/watch/watch_model.hpp"
#include "veltrix/client/records/device_extras.hpp"
#include "veltrix/ui/shell/menu_state.hpp"
#include "veltrix/ui/toolbox/view_time.hpp"

namespace veltrix::ui {
namespace {

// Turns what the application models hold about one fixture into a table row's look and its menu.
// Both paths have two stages: fixture_row_facts feeds fixture_row_look, and fixture_menu_facts
// feeds fixture_menu. Only the first stage reads the models, so the second depends on nothing but
// the facts it is given, and those must be gathered again when a model changes. The uid is the key
// that joins the fixture list to the readings, watches, quirks and output state. A unit with no
// reading is an ordinary case throughout.
QString fixture_row_rules_tr(const char* text) {
  return QCoreApplication::translate("FixtureRow", text);
}

QString row_text(const std::string& text) {
  return QString::fromStdString(text);
}

// A row carries at most one mark, so the order of the tests is a ranking: the first match wins. A
// unit that an assistant watches and that has also stopped answering gets the sparkles; its
// silence then shows only in the dimmed dot.
std::optional<RowMark> state_mark(const FixtureRowFacts& facts) {
  // The count covers the assistant's whole watch list, not this unit alone. With one uid listed
  // the tooltip speaks of this fixture; from two upwards it speaks of the whole line.
  if (facts.assistant_watches)
    return RowMark{QStringLiteral("sparkles"), RowColour::Secondary,
                   facts.assistant_watch_count >= 2
                       ? fixture_row_rules_tr("An assistant is watching the whole line")
                       : fixture_row_rules_tr("An assistant is watching this fixture")};
  if (facts.line_watch == LineWatch::Answering)
    return RowMark{QStringLiteral("waveform.path.ecg"), RowColour::Secondary,
                   fixture_row_rules_tr("Watched with the whole line")};
  if (facts.line_watch == LineWatch::Silent)
    return RowMark{QStringLiteral("exclamationmark.triangle.fill"), RowColour::FaultMark,
                   fixture_row_rules_tr("Not answering")};
  if (facts.not_answering)
    return RowMark{QStringLiteral("exclamationmark.triangle.fill"), RowColour::FaultMark,
                   not_answering_help(*facts.not_answering)};
  return std::nullopt;
}

}  // namespace

QString not_answering_help(std::chrono::system_clock::time_point since) {
  return fixture_row_rules_tr(
             "Not answering since %1. Powered down, or off the line? Rediscover (Ctrl+R) to search "
             "again.")
      .arg(time_of_day(since));
}

QString left_alone_help() {
  return fixture_row_rules_tr(
      "The bench sends this unit nothing you don't ask for by hand: no presence check, no place in "
      "Scan All, "
      "the line report or a line watch, and an assistant is refused it.");
}

QString model_file_help() {
  return fixture_row_rules_tr(
      "What the bench's model file calls this unit. The name above is the unit's own.");
}

FixtureRowLook fixture_row_look(const FixtureRowFacts& facts) {
  FixtureRowLook look;
  look.top_opacity = facts.left_alone ? 0.55 : 1.0;
  // The dot needs a rollup, which fixture_row_facts fills only from a snapshot, so a unit never
  // read has no dot.
  look.dot = facts.rollup.has_value();
  // The conditional binds more loosely than the or, so either silence or being left alone dims the
  // dot to 0.3.
  look.dot_opacity = facts.not_answering || facts.left_alone ? 0.3 : 1.0;
  // Testing the dot first keeps the tooltip from quoting a reading time when there was no reading.
  if (look.dot && facts.left_alone)
    look.dot_tooltip = fixture_row_rules_tr("As of %1, when it was last read")
                           .arg(time_of_day_ms(facts.taken_at_unix_ms));
  // Without a rig the three patch fields keep their defaults. With one, an unknown patch still
  // gets a placeholder, so the column is not blank.
  if (facts.rig) {
    if (facts.patch_label) {
      look.patch = *facts.patch_label;
      look.patch_tooltip =
          facts.patch_note.value_or(fixture_row_rules_tr("The DMX slots it is patched at"));
      look.patch_accessible = fixture_row_rules_tr("Slots %1").arg(*facts.patch_label);
    } else {
      look.patch = QStringLiteral("———");
      look.patch_tooltip = fixture_row_rules_tr("Not patched, or not read yet");
      look.patch_accessible = look.patch_tooltip;
    }
  }
  look.title = facts.title;
  look.mark = state_mark(facts);
  look.identify_mark = facts.identifying;
  look.left_alone_line = facts.left_alone;
  if (facts.model_file)
    look.model_file_line = fixture_row_rules_tr("%1 · model file").arg(*facts.model_file);
  // The uid stands in when the fixture has no subtitle.
  look.subtitle = facts.subtitle.value_or(row_text(facts.uid));
  if (facts.rollup && facts.serial_text) {
    look.serial_line = fixture_row_rules_tr("S/N %1").arg(*facts.serial_text);
    look.serial_tooltip = facts.serial_source.value_or(QString());
  }
  if (!facts.rollup) look.accessible_value = fixture_row_rules_tr("Not read yet");
  return look;
}

// The items appear in the order listed here. Commands that can't run now stay in the menu with
// their enabled flag false instead of being dropped, so the menu keeps its shape from unit to
// unit.
std::vector<RowMenuItem> fixture_menu(const RowMenuFacts& f) {
  const bool free = !f.busy;
  // A missing address counts against sending only once a snapshot has shown it, so a unit not read
  // yet can still be offered Send DMX. Walk Channels is stricter: it adds a snapshot and a
  // footprint other than zero.
  const bool dmx = f.can_send_dmx && free && !f.under_load && !f.no_dmx_address;
  std::vector<RowMenuItem> items{
      {RowCommand::ChooseOrLeaveAlone,
       f.left_alone ? fixture_row_rules_tr("Choose") : fixture_row_rules_tr("Leave Alone"), true,
       true},
      {RowCommand::Identify,
       f.identifying ? fixture_row_rules_tr("Stop Identify") : fixture_row_rules_tr("Identify"),
       true, false},
      {RowCommand::SetLabel, fixture_row_rules_tr("Set Label…"), true, false},
      {RowCommand::ChangeAddress, fixture_row_rules_tr("Change Address and Mode…"),
       f.can_edit_config, false},
      {RowCommand::SweepModes, fixture_row_rules_tr("Sweep Modes…"), f.can_sweep, false},
      {RowCommand::FinishRepair, fixture_row_rules_tr("Finish Repair…"), f.has_snapshot, false},
      {RowCommand::RepairSheet, fixture_row_rules_tr("Repair Sheet…"), free, false},
      {RowCommand::SendDmx, fixture_row_rules_tr("Send DMX…"), dmx, false},
      {RowCommand::WalkChannels, fixture_row_rules_tr("Walk Channels…"),
       dmx && f.has_snapshot && f.placing_footprint != 0, false},
      {RowCommand::MatchOthers, fixture_row_rules_tr("Match Other Units to This…"),
       f.has_snapshot && f.fixtures >= 2 && free, false},
      {RowCommand::ComparePrevious, fixture_row_rules_tr("Compare with Previous Visit…"),
       f.has_snapshot && free, false},
  };
  // Held off by the DMX output, the address change says so, as the menu bar's item does.
  if (!f.can_edit_config && f.dmx_held)
    for (RowMenuItem& item : items)
      if (item.command == RowCommand::ChangeAddress) item.tooltip = change_address_held_reason();
  return items;
}

// Gives the first and last slot, padded to three digits, or nothing when there is no snapshot, no
// footprint or a start outside 1 to 512. Start 10 with footprint 4 gives 10 + 4 - 1 = 13, shown as
// 010–013.
std::optional<QString> patch_label(const appmodel::Snapshot& snapshot) {
  if (!snapshot) return std::nullopt;
  const int start = snapshot->config.start_address;
  const int footprint = snapshot->config.placing_footprint();
  if (footprint == 0 || start < 1 || start > 512) return std::nullopt;
  // The minus one is there because the start slot is itself part of the footprint. The end is
  // capped at the last slot: start 510 with footprint 6 would reach 515 and is shown as 510–512.
  const int last = std::min(start + footprint - 1, 512);
  return QStringLiteral("%1–%2").arg(start, 3, 10, QLatin1Char('0')).arg(last, 3, 10, QLatin1Char('0'));
}

FixtureRowFacts fixture_row_facts(const FixtureRowSources& sources, const appmodel::Fixture& fixture) {
  FixtureRowFacts facts;
  facts.uid = fixture.uid;
  facts.title = row_text(fixture.title());
  if (auto subtitle = fixture.subtitle()) facts.subtitle = row_text(*subtitle);
  const auto found = sources.readings.snapshots().find(fixture.uid);
  // An entry may be absent or may hold a null snapshot; both end up as null here, so one test
  // below covers them.
  const appmodel::Snapshot snapshot =
      found != sources.readings.snapshots().end() ? found->second : nullptr;
  if (snapshot) {
    facts.rollup = snapshot->rollup;
    facts.taken_at_unix_ms = snapshot->taken_at_unix_ms;
    if (auto serial = client::serial_text(snapshot->extras)) facts.serial_text = row_text(*serial);
    if (auto source = client::serial_source(snapshot->extras))
      facts.serial_source = row_text(*source);
    facts.placing_footprint = snapshot->config.placing_footprint();
    facts.patch_label = patch_label(snapshot);
  }
  facts.left_alone = sources.readings.left_alone().contains(fixture.uid);
  facts.identifying = sources.output.identifying().contains(fixture.uid);
  // Silence is reported only while no later reading contradicts it. The silent time is cut to
  // whole milliseconds and a tie counts as silent: for a silence at 5000.7 ms, a reading stamped
  // 5000 leaves the unit marked and one stamped 5001 clears it.
  if (const auto silent = sources.watch.silent_since().find(fixture.uid);
      silent != sources.watch.silent_since().end()) {
    const auto since_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(silent->second.time_since_epoch()).count();
    // A reading taken after the unit fell silent says it answered since.
    if (!snapshot || static_cast<std::int64_t>(snapshot->taken_at_unix_ms) <= since_ms)
      facts.not_answering = silent->second;
  }
  facts.rig = sources.facts.rig_connected();
  // The model file name sits behind two optional levels, and both must be present before it is
  // read.
  if (const auto quirks = sources.knowledge.quirks().find(fixture.uid);
      quirks != sources.knowledge.quirks().end()) {
    if (quirks->second.identity && quirks->second.identity->model_file)
      facts.model_file = row_text(*quirks->second.identity->model_file);
  }
  const auto& watched = sources.agent.agent_monitor_uids();
  facts.assistant_watches = std::find(watched.begin(), watched.end(), fixture.uid) != watched.end();
  // This is set even when the unit itself is not watched; state_mark looks at it only after
  // assistant_watches has passed.
  facts.assistant_watch_count = watched.size();
  // The whole-line watch marks its units once its answers are kept per unit.
  facts.line_watch = LineWatch::None;
  return facts;
}

// Looks the uid up in the current fixture list and hands over to the overload above. A uid no
// longer listed still gets a row, built from a fixture that has only its uid filled in, so
// readings and watches stored under that uid still show.
FixtureRowFacts fixture_row_facts(const FixtureRowSources& sources, const std::string& uid) {
  for (const appmodel::Fixture& fixture : sources.facts.fixtures())
    if (fixture.uid == uid) return fixture_row_facts(sources, fixture);
  appmodel::Fixture gone;
  gone.uid = uid;
  return fixture_row_facts(sources, gone);
}

// Works from the uid alone and never searches the fixture list, so it also answers for a unit that
// has left it.
RowMenuFacts fixture_menu_facts(const FixtureRowSources& sources, const std::string& uid) {
  RowMenuFacts facts;
  facts.left_alone = sources.readings.left_alone().contains(uid);
  facts.identifying = sources.output.identifying().contains(uid);
  const auto found = sources.readings.snapshots().find(uid);
  // The pointer is tested as well as the iterator, since a stored entry can be null. In either
  // case the snapshot fields keep their initial values.
  if (found != sources.readings.snapshots().end() && found->second) {
    facts.has_snapshot = true;
    facts.placing_footprint = found->second->config.placing_footprint();
    facts.no_dmx_address = !appmodel::has_dmx_address(found->second->config);
  }
  facts.busy = sources.facts.busy();
  facts.can_send_dmx = sources.output.can_send_dmx();
  facts.under_load = sources.monitor.under_load();
  facts.can_edit_config = sources.change.can_edit_config(uid);
  // This does not disable anything by itself: can_edit_config decides that, and the hold only adds
  // the reason as a tooltip on the address item.
  facts.dmx_held = sources.output.dmx_hold().has_value();
  facts.can_sweep = sources.output.can_sweep(uid);
  // The count is of the whole list, which is why matching others asks for at least two.
  facts.fixtures = sources.facts.fixtures().size();
  return facts;
}

}  // namespace veltrix::ui
