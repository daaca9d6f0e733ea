#pragma once
// HoldReport: what a DMX hold put on the wire, channel by channel, with a
// summary sentence and notes; HeldChannel: one slot that is up.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::output {

struct HeldChannel {
  std::uint16_t channel = 0;                     // DMX slot, 1-512
  std::optional<std::uint16_t> fixture_channel;  // counted from the fixture's start address
  std::uint8_t value = 0;                        // 1-255

  friend bool operator==(const HeldChannel&, const HeldChannel&) = default;
};

struct HoldReport {
  std::optional<rdm::Uid> fixture;
  std::optional<std::uint16_t> start_address;  // present exactly with a fixture
  std::optional<std::uint16_t> footprint;      // present exactly with a fixture
  std::vector<HeldChannel> channels;           // slots up, in slot order
  std::uint16_t slots = 0;                     // the frame's length, 24-512
  text::Sentence summary;
  // One "dmx-beyond-footprint" per level past the footprint, then at most one
  // frame note ("dmx-short-frame" or "dmx-full-frame").
  std::vector<text::Sentence> notes;

  friend bool operator==(const HoldReport&, const HoldReport&) = default;
};

// JSON: every member always written (null for an absent optional), in member
// order. Read from an object or the positional form; "channels", "slots",
// "summary" and "notes" required. Schemas "HeldChannel" and "HoldReport".
const json::Codec& json_codec(const HeldChannel*);
const json::Codec& json_codec(const HoldReport*);

}  // namespace veltrix::tasks::output
