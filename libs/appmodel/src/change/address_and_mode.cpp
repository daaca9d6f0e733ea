// The address and mode sheet of one unit: whether it may open, opening it
// from the unit's latest snapshot (reading the unit's personalities for the
// picker), and writing the chosen personality and then the start address,
// each read back by the engine, before the unit is read again.

#include <qcoro/qcorofuture.h>

#include "line_answer.hpp"
#include "failure_text.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/client/changes/edit_report.hpp"

namespace veltrix::appmodel {

namespace {

constexpr std::uint16_t kNoStartAddress = 0xFFFF;

// Changes the open sheet when it is still the one of `uid`; a result for a
// sheet that closed meanwhile is dropped.
void change_open_edit(AppModel& model, const std::string& uid,
                      const std::function<void(ConfigEdit&)>& change) {
  std::optional<ConfigEdit> edit = model.config_edit();
  if (!edit || edit->uid != uid) return;
  change(*edit);
  model.set_config_edit(edit);
}

}  // namespace

bool AppModel::can_edit_config(const std::optional<std::string>& uid) const {
  const std::optional<std::string> unit = uid ? uid : selected_uid();
  if (!unit) return false;
  auto stored = snapshots().find(*unit);
  if (stored == snapshots().end() || !stored->second) return false;
  const auto& config = stored->second->config;
  if (ConfigEdit::footprint_in_use(config) < 1) return false;
  if (config.start_address == kNoStartAddress) return false;
  if (busy() || under_load()) return false;
  if (dmx_hold()) return false;
  if (channel_walk()) return false;
  return true;
}

void AppModel::edit_config(const std::optional<std::string>& uid) {
  const std::optional<std::string> unit = uid ? uid : selected_uid();
  if (!unit || !can_edit_config(unit)) return;
  const Fixture* row = nullptr;
  for (const Fixture& f : fixtures())
    if (f.uid == *unit) {
      row = &f;
      break;
    }
  auto stored = snapshots().find(*unit);
  if (!row || stored == snapshots().end() || !stored->second) return;
  LineClientPtr line = client_for(*unit);
  if (!line) return;

  const auto& config = stored->second->config;
  ConfigEdit edit;
  edit.uid = *unit;
  edit.title = row->title();
  edit.address = config.start_address;
  edit.personality = config.personality;
  edit.footprint = ConfigEdit::footprint_in_use(config);
  edit.new_address = std::to_string(edit.address);
  edit.new_personality = edit.personality;
  set_config_edit(edit);
  if (config.personality_count < 2) return;

  run([this, line, uid = *unit]() -> QCoro::Task<> {
    Guard held = guard();
    std::optional<diagnostics::edit::Personalities> read;
    std::exception_ptr failure;
    try {
      auto reading = answer_of(line->personalities(uid));
      read = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    if (!held.holds()) co_return;
    // The sheet shows a failed read itself and stays usable with the
    // current personality; the banner is not troubled.
    const std::string problem = failure ? failure_text(temperature_unit(), failure) : "";
    change_open_edit(*this, uid, [&](ConfigEdit& e) {
      if (failure)
        e.list_problem = problem;
      else
        e.personalities = read;
    });
  });
}

void AppModel::apply_config_edit() {
  const std::optional<ConfigEdit> edit = config_edit();
  if (!edit || edit->running) return;
  LineClientPtr line = client_for(edit->uid);
  if (!line) return;
  std::optional<std::int64_t> address = edit->parsed_address();
  if (address == edit->address) address.reset();
  std::optional<std::int64_t> personality = edit->new_personality;
  if (personality == edit->personality) personality.reset();
  change_open_edit(*this, edit->uid, [](ConfigEdit& e) { e.running = true; });

  run(
      [this, line, uid = edit->uid, address, personality]() -> QCoro::Task<> {
        Guard held = guard();
        std::vector<diagnostics::edit::EditReport> kept;
        // The personality goes first: the address must fit the new footprint.
        if (personality) {
          auto writing = line->set_personality(uid, *personality);
          kept.push_back(co_await writing);
          if (!held.holds()) co_return;
        }
        const bool all_took =
            std::all_of(kept.begin(), kept.end(), [](const auto& r) { return client::took(r); });
        if (address && all_took) {
          auto writing = line->set_address(uid, *address);
          kept.push_back(co_await writing);
          if (!held.holds()) co_return;
        }
        change_open_edit(*this, uid, [&](ConfigEdit& e) { e.results = kept; });
        auto reading = snapshot(uid);
        co_await reading;
        if (!held.holds()) co_return;
        if (line_plan() && line_plan()->unit(uid)) {
          auto rereading = reread_line_plan();
          co_await rereading;
          if (!held.holds()) co_return;
        }
        if (auto stored = snapshots().find(uid); stored != snapshots().end() && stored->second) {
          std::vector<Fixture> rows = fixtures();
          for (Fixture& row : rows)
            if (row.uid == uid) {
              row.identity = stored->second->identity;
              break;
            }
          set_fixtures(rows);
        }
        change_open_edit(*this, uid, [](ConfigEdit& e) { e.running = false; });
      },
      [this] { set_config_edit(std::nullopt); });
}

}  // namespace veltrix::appmodel
