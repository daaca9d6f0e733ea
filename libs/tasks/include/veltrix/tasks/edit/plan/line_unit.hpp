#pragma once
// LineUnit: one unit of a DMX line as a line plan sees it, read by the caller
// from its DEVICE_INFO, DEVICE_LABEL, personalities and the model files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/tasks/edit/personalities.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::edit::plan {

struct LineUnit {
  rdm::Uid uid;
  // DEVICE_LABEL; absent when empty or only white space.
  std::optional<std::string> label;
  std::uint16_t address = 0;     // current DMX start address
  std::uint8_t personality = 0;  // current personality
  std::uint16_t footprint = 0;   // DEVICE_INFO's
  std::uint16_t model_id = 0;    // DEVICE_INFO's
  // The model files say DEVICE_INFO's footprint does not follow the personality.
  bool footprint_stuck = false;
  // Empty when the unit has none or did not list them.
  std::vector<PersonalityChoice> personalities;

  // The slots the unit takes in personality `p`. In its current personality:
  // DEVICE_INFO's footprint reconciled with the described one (the described
  // one when stuck, else the smaller). In another: the described footprint,
  // or unknown.
  std::optional<std::uint16_t> footprint_in(std::uint8_t p) const;

  friend bool operator==(const LineUnit&, const LineUnit&) = default;
};

// JSON: every field written (label as null when absent). Read back, label is
// optional and model_id defaults to 0; the rest are required.
const json::Codec& json_codec(const LineUnit*);

}  // namespace veltrix::tasks::edit::plan
