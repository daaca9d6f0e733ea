#pragma once
// Supported: which parameters a unit (or sub-device) says it supports, from
// SUPPORTED_PARAMETERS_ENHANCED (with support bits per PID) or the plain
// SUPPORTED_PARAMETERS; every later reader consults it before asking for an
// optional parameter.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/rdm/pid/packed/supported_parameters.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::findings::snapshot {

struct Supported {
  // From the plain list: every PID it names; from the enhanced list: the PIDs
  // whose entry has the get flag. Reply order.
  std::vector<std::uint16_t> pids;
  // Every entry of the enhanced list, when that was the list read.
  std::optional<std::vector<rdm::pid::packed::SupportedParameter>> enhanced;

  static Supported from_enhanced(std::vector<rdm::pid::packed::SupportedParameter> entries);

  // Whether `pids` holds the PID (a GET may be sent).
  bool has(std::uint16_t pid) const;
  // Whether the unit names the PID at all (in `pids`, or any enhanced entry).
  bool lists(std::uint16_t pid) const;
  // The PIDs to walk for the parameter dump: every enhanced entry, else `pids`.
  std::vector<std::uint16_t> listed() const;
  // The support bits of the PID's first enhanced entry.
  std::optional<rdm::pid::packed::PidSupport> support(std::uint16_t pid) const;
  bool packed_sub_get(std::uint16_t pid) const;
  bool packed_index_get(std::uint16_t pid) const;
  // True when any enhanced entry says the sub-devices differ.
  bool sub_devices_differ() const;

  friend bool operator==(const Supported&, const Supported&) = default;
};

// The enhanced list when the device gives one, else the plain list; none when
// it answers neither. Only a transport failure or a cancellation fails.
Result<std::optional<Supported>, rdm::RdmError> read_supported(const rdm::SubDevice& device,
                                                               Problems& problems);

}  // namespace veltrix::findings::snapshot
