#pragma once
// SelfTestEntry: one self-test a unit describes, with what SELFTEST_ENHANCED
// adds on a unit that has it (status, behaviour while running, result).

#include <cstdint>
#include <optional>
#include <string>

#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

struct SelfTestEntry {
  std::uint8_t number = 0;
  std::string description;
  std::optional<text::Sentence> status;  // passed, failed, running, ...
  std::optional<bool> auto_terminates;
  std::optional<bool> restricts_dmx;
  std::optional<std::uint16_t> result_code;  // manufacturer's, when non-zero
  std::optional<std::string> result_label;   // the unit's label for the code

  friend bool operator==(const SelfTestEntry&, const SelfTestEntry&) = default;
};

// JSON form: all seven keys always written (null when absent); the two
// labels read back as 32-byte device texts.
const json::Codec& json_codec(const SelfTestEntry*);

}  // namespace veltrix::findings::snapshot
