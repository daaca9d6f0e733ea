#pragma once
// SubDeviceReport: what a snapshot holds about one sub-device (a module of a
// rack, a port of a splitter, a cell of a multi-cell fixture): its identity,
// sensors, DMX configuration, status-report threshold and findings, with the
// worst severity among them and the root's status entries that name it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/snapshot/dmx_config.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct SubDeviceReport {
  std::uint16_t number = 0;  // 1 to 65520
  std::optional<std::string> model_description;
  std::optional<std::string> device_label;
  std::uint16_t model_id = 0;
  std::string product_category;  // the product category's name
  assess::Severity rollup = assess::Severity::Ok;
  std::vector<SensorReading> sensors;
  DmxConfig config;
  std::optional<std::string> status_threshold;  // a status-type name
  std::vector<assess::Finding> findings;

  friend bool operator==(const SubDeviceReport&, const SubDeviceReport&) = default;
};

// JSON form: all ten keys always written, absent texts as null; the two
// labels read back as 32-byte device texts, the names as prose.
const json::Codec& json_codec(const SubDeviceReport*);

}  // namespace veltrix::findings::snapshot
