#include "output/hold_ended.hpp"

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"

namespace veltrix::appmodel::output {

void hold_ended(AppModel& model) {
  model.output_model().set_dmx_hold(std::nullopt);
  model.output_model().set_dmx_resting({});
  model.output_model().set_dmx_held_sheet(std::nullopt);
  if (std::optional<DmxState> sheet = model.output_model().dmx()) {
    sheet->held = false;
    sheet->placed.reset();
    model.output_model().set_dmx(sheet);
  }
}

}  // namespace veltrix::appmodel::output
