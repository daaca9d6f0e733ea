#pragma once
// The answer of `sweep`: the line it ran on and the sweep record as the
// sweep filed it.

#include <string>

#include "veltrix/tasks/sweep/sweep_record.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::mcp::server {

struct SweepResult {
  std::string line;
  tasks::sweep::SweepRecord sweep;
};

const json::Codec& json_codec(const SweepResult*);

}  // namespace veltrix::mcp::server
