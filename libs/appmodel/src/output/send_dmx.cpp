// Opening the DMX output sheet: back to the held sheet when the unit's
// levels are on the line, else a fresh sheet whose rows come from the unit's
// slot table, its model file's layout or only its footprint.

#include <algorithm>

#include "output/dmx_rows.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"

namespace veltrix::appmodel {

void OutputModel::send_dmx(const std::optional<std::string>& uid) {
  // Without a uid the selected unit is taken. With neither, or with a unit that has left the
  // fixture list, the call returns and the current sheet stays as it is.
  const std::optional<std::string> wanted = uid ? uid : core_facts_.selected_uid();
  if (!wanted) return;
  auto unit = std::find_if(core_facts_.fixtures().begin(), core_facts_.fixtures().end(),
                           [&](const Fixture& row) { return row.uid == *wanted; });
  if (unit == core_facts_.fixtures().end()) return;

  // The held sheet is reused only when a hold is active and the sheet belongs to this unit; a hold
  // on another unit falls through to a fresh sheet.
  if (dmx_hold() && dmx_held_sheet() && dmx_held_sheet()->uid == *wanted) {
    set_dmx(dmx_held_sheet());
    return;
  }

  DmxState sheet;
  sheet.uid = *wanted;
  sheet.title = unit->title();
  // Stays 0 when there is no snapshot, so the profile and footprint builders are then asked for
  // zero rows.
  int rows_of = 0;
  const findings::snapshot::DmxConfig* config = nullptr;
  // An entry may exist with an empty snapshot, so both are tested. `config` points into that
  // snapshot rather than at a copy.
  if (auto found = readings_.snapshots().find(*wanted);
      found != readings_.snapshots().end() && found->second) {
    config = &found->second->config;
    sheet.start_address = config->start_address;
    sheet.footprint = config->placing_footprint();
    // Only the row count is capped at kMaxRows; the sheet keeps the full footprint.
    rows_of = std::min<int>(*sheet.footprint, output::kMaxRows);
  }
  const bool reported_slots = config && !config->slots.empty();
  auto lookup = knowledge_.profile_slots().find(*wanted);
  const knowledge::quirks::ProfileSlots* profile =
      lookup == knowledge_.profile_slots().end() ? nullptr : &lookup->second;

  // The unit's own slots win over a profile layout, and bare footprint rows come last.
  if (reported_slots) {
    sheet.row_source = DmxRowSource::Fixture;
    sheet.rows = output::fixture_rows(config->slots, sheet.start_address);
  } else if (profile && profile->layout) {
    sheet.row_source = DmxRowSource::Profile;
    sheet.rows = output::profile_rows(*profile->layout, rows_of, sheet.start_address);
    sheet.profile_file = profile->file;
    sheet.layout_source = profile->layout->source;
    sheet.starts_source = profile->layout->starts_source;
  } else {
    sheet.row_source = DmxRowSource::Footprint;
    sheet.rows = output::footprint_rows(rows_of, sheet.start_address);
  }
  // A profile without a layout can still carry a note, so this also applies to footprint rows.
  if (!reported_slots && profile && profile->note) sheet.profile_note = profile->note->text();
  set_dmx(sheet);
}

}  // namespace veltrix::appmodel
