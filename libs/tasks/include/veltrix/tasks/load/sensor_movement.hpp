#pragma once
// SensorMovement: one sensor before output went up and under load.

#include <cstdint>
#include <string>

#include "veltrix/findings/assess/severity.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::load {

struct SensorMovement {
  std::uint16_t sub_device = 0;  // 0 for the root device, else its module
  std::uint8_t number = 0;
  std::string name;              // as the report shows it
  std::string unit;              // unit symbol, values already scaled by the prefix
  double before = 0.0;           // read just before output went up
  double after = 0.0;            // last poll under load that read it; `before` when none did
  double peak = 0.0;             // furthest from `before` under load
  double change = 0.0;           // after - before, signed
  bool moved = false;            // any value under load differed from `before`
  findings::assess::Severity severity_before = findings::assess::Severity::Ok;
  findings::assess::Severity severity_after = findings::assess::Severity::Ok;

  friend bool operator==(const SensorMovement&, const SensorMovement&) = default;
};

// JSON: eleven members, all required on reading; `name` read back as a device
// label (32 bytes), `unit` as stored prose. Every double here is finite (scaled
// 16-bit readings and their differences); a non-finite one would be written
// null and could not be read back.
const json::Codec& json_codec(const SensorMovement*);

}  // namespace veltrix::tasks::load
