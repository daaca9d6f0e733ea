/*
 * Ties each sweep check to its JSON word through one static codec; the words are what callers
 * send, so renaming one breaks requests that use the old word.
 */
#include "veltrix/mcp/server/sweep_tool_check.hpp"

#include "veltrix/json/enumeration.hpp"

namespace veltrix::mcp::server {

const json::Codec& json_codec(const SweepToolCheck*) {
  static const json::Enumeration<SweepToolCheck> codec(
      "SweepToolCheck",
      "What `sweep` runs in each mode. Never a channel walk: that is judged\nby a person.",
      {{SweepToolCheck::Snapshot, "snapshot", "A fresh report in each mode."},
       {SweepToolCheck::Load, "load",
        "The report, then the footprint driven and its sensors read."}});
  return codec;
}

}  // namespace veltrix::mcp::server
