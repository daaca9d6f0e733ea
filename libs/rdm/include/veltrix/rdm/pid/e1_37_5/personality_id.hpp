#pragma once
// PersonalityId: the DMX_PERSONALITY_ID (0x00E2) reply, 5 bytes:
// personality (u8), major (u16), minor (u16). The GET asks with one byte,
// the personality. Replies are decoded by the controller's personality read.

#include <cstdint>
#include <string>
#include <vector>

namespace veltrix::rdm::pid::e1_37_5 {

struct PersonalityId {
  std::uint8_t personality = 0;
  std::uint16_t major = 0;
  std::uint16_t minor = 0;

  static std::vector<std::uint8_t> encode_request(std::uint8_t personality);
  std::vector<std::uint8_t> encode() const;

  // "undefined" for 0.0, "user-defined" for FFFF.FFFF, otherwise the two
  // numbers as four upper-case hex digits joined by a dot: "0012.00AB".
  std::string describe() const;

  friend bool operator==(const PersonalityId&, const PersonalityId&) = default;
};

}  // namespace veltrix::rdm::pid::e1_37_5
