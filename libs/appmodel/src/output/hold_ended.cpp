// The end of a DMX hold as the model records it: nothing held, no channel
// at rest, no held sheet, and the open sheet (if any) no longer held or
// placed. Used by the release and by the watch that finds the output ended.

#include "veltrix/appmodel/output/output_model.hpp"

namespace veltrix::appmodel {

void OutputModel::note_hold_ended() {
  set_dmx_hold(std::nullopt);
  set_dmx_resting({});
  set_dmx_held_sheet(std::nullopt);
  if (std::optional<DmxState> sheet = dmx()) {
    sheet->held = false;
    sheet->placed.reset();
    set_dmx(sheet);
  }
}

}  // namespace veltrix::appmodel
