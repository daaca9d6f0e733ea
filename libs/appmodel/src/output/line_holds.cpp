// What of the output feature holds the line: a stepping identify walk, an
// open channel walk, mode sweep or DMX sheet, and held DMX output.

#include "veltrix/appmodel/line_holds.hpp"

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"

namespace veltrix::appmodel {

void OutputModel::name_line_holds() {
  LineHolds& holds = actions_.line_holds();
  holds.add("identify walk", [this] { return facts_.walk_running(); });
  holds.add("channel walk", [this] { return facts_.channel_walk_open(); });
  holds.add("sweep", [this] { return facts_.sweep_open(); });
  holds.add("dmx sheet", [this] { return facts_.dmx_sheet_open(); });
  holds.add("dmx hold", [this] { return facts_.dmx_held(); });
}

}  // namespace veltrix::appmodel
