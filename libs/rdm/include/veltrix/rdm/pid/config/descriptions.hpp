#pragma once
// The description records of E1.20: a fixed head that names what is
// described, followed by the device's description of it (at most 32 bytes).
//
//   NACK_DESCRIPTION             NackDescription         head 2
//   SELF_TEST_DESCRIPTION        SelfTestDescription     head 1
//   DMX_PERSONALITY_DESCRIPTION  PersonalityDescription  head 3
//   ENUM_LABEL                   EnumLabel               head 10
//   PARAMETER_DESCRIPTION        ParameterDescription    head 20
//
// decode: fewer bytes than the head gives too_short(head, n); a description
// over 32 bytes gives too_long(32, description length). The description is
// decoded as device text, an empty one being allowed.
// encode: the head in wire order, then the description: its raw bytes when
// the decoder left anything out, otherwise its shown text as a label.

#include <cstdint>
#include <span>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/config/data_type.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::rdm::pid::config {

using Bytes = std::vector<std::uint8_t>;
using Data = std::span<const std::uint8_t>;

struct NackDescription {
  std::uint16_t reason_code = 0;
  text::Text description;

  static Result<NackDescription, ParamError> decode(Data data);
  Bytes encode() const;
  friend bool operator==(const NackDescription&, const NackDescription&) = default;
};

struct SelfTestDescription {
  std::uint8_t number = 0;
  text::Text description;

  static Result<SelfTestDescription, ParamError> decode(Data data);
  Bytes encode() const;
  friend bool operator==(const SelfTestDescription&, const SelfTestDescription&) = default;
};

struct PersonalityDescription {
  std::uint8_t number = 0;
  std::uint16_t footprint = 0;  // DMX footprint in slots
  text::Text description;

  static Result<PersonalityDescription, ParamError> decode(Data data);
  Bytes encode() const;
  friend bool operator==(const PersonalityDescription&, const PersonalityDescription&) = default;
};

struct EnumLabel {
  std::uint16_t pid = 0;
  std::uint32_t value = 0;
  std::uint32_t max_value = 0;  // highest value of the enumeration
  text::Text label;

  static Result<EnumLabel, ParamError> decode(Data data);
  Bytes encode() const;
  // The 6-byte GET request: PID, then value.
  static Bytes encode_request(std::uint16_t pid, std::uint32_t value);
  friend bool operator==(const EnumLabel&, const EnumLabel&) = default;
};

struct ParameterDescription {
  std::uint16_t pid = 0;
  std::uint8_t pdl_size = 0;  // parameter data size
  DataType data_type;
  std::uint8_t command_class = 0;
  std::uint8_t type = 0;
  std::uint8_t unit = 0;
  std::uint8_t prefix = 0;
  std::uint32_t min_value = 0;
  std::uint32_t max_value = 0;
  std::uint32_t default_value = 0;
  text::Text description;

  static Result<ParameterDescription, ParamError> decode(Data data);
  Bytes encode() const;
  friend bool operator==(const ParameterDescription&, const ParameterDescription&) = default;
};

}  // namespace veltrix::rdm::pid::config
