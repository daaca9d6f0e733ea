#pragma once
// The channel layout of one personality, written down from the fixture's
// manual for a unit that reports no slot table of its own: `SlotLayout` with
// its channels (`ProfileSlot`), their bands of values (`SlotRange`) and the
// levels held on other channels while one is walked (`HeldLevel`).
//
// Plain values. Reading checks shape and types only; whether the layout is
// sound (channels inside the footprint, ascending bands, provenance present)
// is for the model-file check. Texts are the manual's or the curator's,
// carried verbatim.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/json/codec.hpp"

namespace veltrix::knowledge::profile {

// A band of one channel's values, both bounds inclusive.
struct SlotRange {
  std::uint8_t from = 0;
  std::uint8_t to = 0;
  std::string meaning{};
  friend bool operator==(const SlotRange&, const SlotRange&) = default;
};

// A level held on another channel of the same personality.
struct HeldLevel {
  std::uint16_t channel = 0;  // 1 for the personality's first slot
  std::uint8_t value = 0;
  friend bool operator==(const HeldLevel&, const HeldLevel&) = default;
};

// One channel of a layout. JSON: `ranges` and `with` left out when empty,
// `start` when none, `by_eye` written only when false.
struct ProfileSlot {
  std::uint16_t channel = 0;  // 1 for the personality's first slot
  std::string name{};
  std::vector<SlotRange> ranges{};
  std::optional<std::uint8_t> start{};  // none: not sent until set
  std::vector<HeldLevel> with{};
  bool by_eye = true;
  friend bool operator==(const ProfileSlot&, const ProfileSlot&) = default;
};

// The channels of one personality and where they came from.
struct SlotLayout {
  std::vector<ProfileSlot> slots{};  // in channel order, always written
  std::string source{};
  std::optional<std::string> starts_source{};
  std::optional<std::string> with_source{};
  std::optional<std::string> by_eye_source{};
  friend bool operator==(const SlotLayout&, const SlotLayout&) = default;
};

const json::Codec& json_codec(const SlotRange*);
const json::Codec& json_codec(const HeldLevel*);
const json::Codec& json_codec(const ProfileSlot*);
const json::Codec& json_codec(const SlotLayout*);

}  // namespace veltrix::knowledge::profile
