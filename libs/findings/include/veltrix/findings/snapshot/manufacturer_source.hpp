#pragma once
// ManufacturerSource: where a snapshot's brand name came from: the unit's
// own MANUFACTURER_LABEL, the ESTA registry by the UID's manufacturer ID, or
// neither.

#include <cstdint>

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

enum class ManufacturerSource : std::uint8_t { Fixture, Registry, Unknown };

// JSON form: "fixture", "registry", "unknown".
const json::Codec& json_codec(const ManufacturerSource*);

}  // namespace veltrix::findings::snapshot
