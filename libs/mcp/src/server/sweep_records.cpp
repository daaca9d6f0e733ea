/*
 * Describes the JSON form of a sweep's answer through a codec built on the first call and kept in
 * a function static, so the returned reference stays valid.
 */
#include "veltrix/mcp/server/sweep_records.hpp"

#include "veltrix/json/record.hpp"

namespace veltrix::mcp::server {

const json::Codec& json_codec(const SweepResult*) {
  static const auto codec =
      json::Record<SweepResult>("SweepResult",
                                "`sweep`'s answer: the line it ran on, and the record as it is "
                                "filed\n(`veltrix://schema/sweep-record`).")
          .field("line", &SweepResult::line)
          .field("sweep", &SweepResult::sweep);
  return codec;
}

}  // namespace veltrix::mcp::server
