#include "output/hold_ended.hpp"

#include "veltrix/appmodel/output/output_model.hpp"

namespace veltrix::appmodel::output {

void hold_ended(OutputModel& output) {
  output.set_dmx_hold(std::nullopt);
  output.set_dmx_resting({});
  output.set_dmx_held_sheet(std::nullopt);
  if (std::optional<DmxState> sheet = output.dmx()) {
    sheet->held = false;
    sheet->placed.reset();
    output.set_dmx(sheet);
  }
}

}  // namespace veltrix::appmodel::output
