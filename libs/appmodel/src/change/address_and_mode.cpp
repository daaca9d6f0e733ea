// The address and mode sheet of one unit: whether it may open, opening it
// from the unit's latest snapshot (reading the unit's personalities for the
// picker), and writing the chosen personality and then the start address,
// each read back by the engine, before the unit is read again.

#include <qcoro/qcorofuture.h>

#include "failure_text.hpp"
#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/planted_fault.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/sheet_opening.hpp"
#include "veltrix/client/changes/edit_report.hpp"
#include "veltrix/client/line/change_line.hpp"

namespace veltrix::appmodel {

namespace {

// A snapshot with this start address gets no sheet, as there is no address to change.
constexpr std::uint16_t kNoStartAddress = 0xFFFF;

// Changes the open sheet when it is still the opening that asked; a result
// for a sheet that closed meanwhile, or was opened again since (for the same
// unit too), is dropped.
// `write` is the model's own writer of the sheet.
void change_open_edit(ChangeModel& changes, void (ChangeModel::*write)(const std::optional<ConfigEdit>&),
                      std::uint64_t opening, const std::function<void(ConfigEdit&)>& change) {
  // Takes a copy at the moment of writing, so what was typed during an await is kept and only the
  // fields `change` touches differ.
  std::optional<ConfigEdit> edit = changes.config_edit();
  if (!edit || edit->opening != opening) return;
  change(*edit);
  (changes.*write)(edit);
}

}  // namespace

// Without a uid the selected unit is meant. Its stored snapshot must exist, take at least one slot
// and have a start address, and the line must be free of other work, DMX output and the channel
// walk.
bool ChangeModel::can_edit_config(const std::optional<std::string>& uid) const {
  const std::optional<std::string> unit = uid ? uid : facts_.selected_uid();
  if (!unit) return false;
  auto stored = readings_.snapshots().find(*unit);
  if (stored == readings_.snapshots().end() || !stored->second) return false;
  const auto& config = stored->second->config;
  if (ConfigEdit::footprint_in_use(config) < 1) return false;
  if (config.start_address == kNoStartAddress) return false;
  if (facts_.busy() || monitor_.under_load()) return false;
  if (output_facts_.dmx_held()) return false;
  if (output_facts_.channel_walk_open()) return false;
  return true;
}

// Asks can_edit_config again, so a call that skipped the check opens nothing. The sheet appears at
// once from the snapshot; the personality list is filled in later by its own task.
void ChangeModel::edit_config(const std::optional<std::string>& uid) {
  const std::optional<std::string> unit = uid ? uid : facts_.selected_uid();
  if (!unit || !can_edit_config(unit)) return;
  const Fixture* row = nullptr;
  for (const Fixture& f : facts_.fixtures())
    if (f.uid == *unit) {
      row = &f;
      break;
    }
  auto stored = readings_.snapshots().find(*unit);
  if (!row || stored == readings_.snapshots().end() || !stored->second) return;
  LineOf<client::ChangeLine> line = actions_.client_for(*unit);
  if (!line) return;

  const auto& config = stored->second->config;
  ConfigEdit edit;
  edit.opening = next_sheet_opening();
  edit.uid = *unit;
  edit.title = row->title();
  edit.address = config.start_address;
  edit.personality = config.personality;
  edit.footprint = ConfigEdit::footprint_in_use(config);
  // The form starts at the unit's current values, so applying it untouched writes neither of them.
  edit.new_address = std::to_string(edit.address);
  edit.new_personality = edit.personality;
  set_config_edit(edit);
  // With fewer than two personalities there is nothing to pick, so the list is not read.
  if (config.personality_count < 2) return;

  actions_.run([this, line, uid = *unit, opening = edit.opening]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    // heard_while hands a failed read back in `failure`, so it can reach the sheet; an empty
    // result ends the task without touching it.
    auto reading = heard_while(held, line->personalities(uid));
    std::optional<Heard<tasks::edit::Personalities>> read = co_await reading;
    if (!read) co_return;
    // The sheet shows a failed read itself and stays usable with the
    // current personality; the banner is not troubled.
    const std::string problem =
        read->failure ? failure_text(facts_.temperature_unit(), read->failure) : "";
    const std::uint64_t shown_in =
        planted(PlantedFault::stale_modes_read) && config_edit() ? config_edit()->opening : opening;
    change_open_edit(*this, &ChangeModel::set_config_edit, shown_in, [&](ConfigEdit& e) {
      if (read->failure)
        e.list_problem = problem;
      else
        e.personalities = read->answer;
    });
  });
}

// Writes only what differs from the values the sheet opened with, then reads the unit again even
// if nothing was written. `running` is set before the task starts, so a second call meanwhile
// returns at once.
void ChangeModel::apply_config_edit() {
  const std::optional<ConfigEdit> edit = config_edit();
  if (!edit || edit->running) return;
  LineOf<client::ChangeLine> line = actions_.client_for(edit->uid);
  if (!line) return;
  // Text that is no number, or lies outside 1 to last_address() for the chosen personality, gives
  // nothing, and no address is written. With 101 as the current address, 101 is dropped as
  // unchanged, while 120 is written if it fits.
  std::optional<std::int64_t> address = edit->parsed_address();
  if (address == edit->address) address.reset();
  std::optional<std::int64_t> personality = edit->new_personality;
  if (personality == edit->personality) personality.reset();
  const std::uint64_t opening = edit->opening;
  change_open_edit(*this, &ChangeModel::set_config_edit, opening, [](ConfigEdit& e) { e.running = true; });

  actions_.run(
      [this, line, uid = edit->uid, opening, address, personality]() -> QCoro::Task<> {
        ModelGuard held = actions_.guard();
        std::vector<tasks::edit::EditReport> kept;
        // The personality goes first: the address must fit the new footprint.
        if (personality) {
          auto writing = answer_while(held, line->set_personality(uid, *personality));
          std::optional<tasks::edit::EditReport> report = co_await writing;
          if (!report) co_return;
          kept.push_back(*report);
        }
        // With no personality written `kept` is empty and this is true, so an edit of the address
        // alone goes on. A personality that did not take stops the address, which was checked
        // against the new footprint.
        const bool all_took =
            std::all_of(kept.begin(), kept.end(), [](const auto& r) { return client::took(r); });
        if (address && all_took) {
          auto writing = answer_while(held, line->set_address(uid, *address));
          std::optional<tasks::edit::EditReport> report = co_await writing;
          if (!report) co_return;
          kept.push_back(*report);
        }
        // The results show before the rereads, while `running` is still set.
        change_open_edit(*this, &ChangeModel::set_config_edit, opening, [&](ConfigEdit& e) { e.results = kept; });
        auto reading = answer_while(held, reading_.snapshot(uid));
        std::optional<bool> read = co_await reading;
        if (!read) co_return;
        // A line plan that includes this unit is read again too, after the snapshot; any other
        // plan is left alone.
        if (plan_.line_plan() && plan_.line_plan()->unit(uid)) {
          auto rereading = answer_while(held, plan_.reread_line_plan());
          std::optional<bool> reread = co_await rereading;
          if (!reread) co_return;
        }
        // Looked up afresh, since the reading above may have replaced the stored snapshot. `rows`
        // is a copy, so the whole list is set again once the row has its new identity.
        if (auto stored = readings_.snapshots().find(uid);
            stored != readings_.snapshots().end() && stored->second) {
          std::vector<Fixture> rows = facts_.fixtures();
          for (Fixture& row : rows)
            if (row.uid == uid) {
              row.identity = stored->second->identity;
              break;
            }
          actions_.set_fixtures(rows);
        }
        change_open_edit(*this, &ChangeModel::set_config_edit, opening, [](ConfigEdit& e) { e.running = false; });
      },
      [this, opening] {
        // Closes only the sheet this write began from; one opened since has another number and
        // stays.
        if (config_edit() && config_edit()->opening == opening) set_config_edit(std::nullopt);
      });
}

}  // namespace veltrix::appmodel
