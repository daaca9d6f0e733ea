#include "veltrix/appmodel/watch/watch_model.hpp"

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/line_holds.hpp"
#include "veltrix/appmodel/reading/readings.hpp"

namespace veltrix::appmodel {

namespace {

// What may hold the line besides the core and the readings, in the order
// `line_holder` tells them; each named by the feature that holds it
// (line_holds.hpp).
constexpr std::string_view kHolds[] = {
    "monitor",    "line monitor", "identify walk", "channel walk", "sweep",
    "dmx sheet",  "dmx hold",     "load test",     "finish",       "config edit",
    "line plan",  "label edit",   "template",      "assistant driving", "assistant monitoring"};

}  // namespace

std::optional<std::string_view> WatchModel::line_holder() const {
  if (facts_.busy()) return "busy";
  if (readings_.scanning()) return "scanning";
  if (!readings_.reading().empty()) return "reading";
  for (std::string_view hold : kHolds)
    if (actions_.line_holds().holds(hold)) return hold;
  return std::nullopt;
}

}  // namespace veltrix::appmodel
