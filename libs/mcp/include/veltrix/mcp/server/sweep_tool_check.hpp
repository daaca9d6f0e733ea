#pragma once
// The check `sweep` runs in each personality, written as its name.

#include <cstdint>

namespace veltrix::json {
class Codec;
}

namespace veltrix::mcp::server {

enum class SweepToolCheck : std::uint8_t { Snapshot, Load };

const json::Codec& json_codec(const SweepToolCheck*);

}  // namespace veltrix::mcp::server
