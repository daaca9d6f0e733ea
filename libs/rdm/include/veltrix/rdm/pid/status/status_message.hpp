#pragma once
// STATUS_MESSAGES (0x0030): zero or more 9-byte status messages, and the
// filling of a status description template from a message's data values.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/param_error.hpp"

namespace veltrix::rdm::pid::status {

struct StatusMessage {
  std::uint16_t sub_device = 0;
  std::uint8_t status_type = 0;  // the code as sent
  std::uint16_t status_message_id = 0;
  std::int16_t data_value_1 = 0;
  std::int16_t data_value_2 = 0;

  // Appends the 9-byte record.
  void encode_into(std::vector<std::uint8_t>& out) const;

  // The template with its markers filled from the data values, used in order
  // (data value 1 first) and shared by all markers: "%d" signed decimal, "%x"
  // "0x" and four upper-case hex digits, "%L" the value as a slot id (its name,
  // else "Slot 0x" and four hex digits). Once both values are used, and for a
  // '%' followed by anything else or nothing, the text is copied unchanged.
  std::string render(std::string_view template_text) const;
  // Data value 1 written as "%L" writes it.
  std::string slot_label() const;

  friend bool operator==(const StatusMessage&, const StatusMessage&) = default;
};

// Status types 0x02 to 0x04 (advisory, warning, error): a condition the
// unit holds; 0x12 to 0x14: the end of one of those.
constexpr bool holds_condition(std::uint8_t status_type) { return status_type >= 0x02 && status_type <= 0x04; }
constexpr bool clears_condition(std::uint8_t status_type) { return status_type >= 0x12 && status_type <= 0x14; }

// A length that is not a multiple of 9: not_multiple(9, n).
Result<std::vector<StatusMessage>, ParamError> decode_status_messages(
    std::span<const std::uint8_t> data);
std::vector<std::uint8_t> encode_status_messages(const std::vector<StatusMessage>& messages);

}  // namespace veltrix::rdm::pid::status
