/*
 * Holds which parameters a device supports, read from the enhanced list if the device gives one
 * and from the plain list otherwise. `pids` means slightly different things in the two cases: from
 * the enhanced list it holds the parameters with GET support, from the plain list all that were
 * named. Questions about packed requests or differing sub-devices can be answered yes by the
 * enhanced form alone.
 */
#include "veltrix/findings/snapshot/supported.hpp"

#include <algorithm>

#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::findings::snapshot {

namespace packed = rdm::pid::packed;

// The loop must run before the entries are moved into `enhanced`. A parameter without GET is kept
// there but not in `pids`, so has() says no and lists() says yes.
Supported Supported::from_enhanced(std::vector<packed::SupportedParameter> entries) {
  Supported s;
  for (const auto& e : entries)
    if (e.support.get) s.pids.push_back(e.pid);
  s.enhanced = std::move(entries);
  return s;
}

bool Supported::has(std::uint16_t pid) const {
  return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

bool Supported::lists(std::uint16_t pid) const {
  return has(pid) || support(pid).has_value();
}

// Returns the parameters without GET too when the enhanced list is present, so it can be longer
// than `pids`.
std::vector<std::uint16_t> Supported::listed() const {
  if (!enhanced) return pids;
  std::vector<std::uint16_t> out;
  out.reserve(enhanced->size());
  for (const auto& e : *enhanced) out.push_back(e.pid);
  return out;
}

std::optional<packed::PidSupport> Supported::support(std::uint16_t pid) const {
  if (!enhanced) return std::nullopt;
  for (const auto& e : *enhanced)
    if (e.pid == pid) return e.support;
  return std::nullopt;
}

bool Supported::packed_sub_get(std::uint16_t pid) const {
  const auto s = support(pid);
  return s && s->packed_sub_get;
}

bool Supported::packed_index_get(std::uint16_t pid) const {
  const auto s = support(pid);
  return s && s->packed_index_get;
}

// With the plain list this is false, and the sub-devices then share one list.
bool Supported::sub_devices_differ() const {
  return enhanced && std::any_of(enhanced->begin(), enhanced->end(),
                                 [](const auto& e) { return e.support.non_identical_sub_devices; });
}

Result<std::optional<Supported>, rdm::RdmError> read_supported(const rdm::SubDevice& device,
                                                               Problems& problems) {
  auto enhanced = optional(device.get_decoded(rdm::pid::kSupportedParametersEnhanced, {},
                                              &packed::decode_supported_parameters_enhanced),
                           "SUPPORTED_PARAMETERS_ENHANCED", problems);
  if (!enhanced) return std::move(enhanced).error();
  if (*enhanced) return std::optional(Supported::from_enhanced(std::move(**enhanced)));
  auto plain = optional(device.supported_parameters(), "SUPPORTED_PARAMETERS", problems);
  if (!plain) return std::move(plain).error();
  // Neither list was given. This is a success with nothing in it, which callers treat as unknown
  // support and not as no support.
  if (!*plain) return std::optional<Supported>();
  Supported s;
  s.pids = std::move(**plain);
  return std::optional(std::move(s));
}

}  // namespace veltrix::findings::snapshot
