#pragma once
// Discovery findings: what a unit's DISC_MUTE reply says about it, and what a
// discovery walk could not settle. Pure functions; they never fail.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/discovery.hpp"
#include "veltrix/rdm/mute_reply.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::findings::assess {

// In order: boot loader (error), proxied (ok), managed proxy (ok, with the
// PROXIED_DEVICE_COUNT when it was read), bound port (ok). The sub-devices
// flag gives nothing.
std::vector<Finding> discovery_findings(const rdm::MuteReply& reply,
                                        std::optional<std::uint16_t> proxied_device_count,
                                        const text::Locale& locale);

// One entry of a discovery walk's unresolved list with its finding.
struct UnresolvedUid {
  rdm::Uid uid;
  rdm::UnresolvedReason reason = rdm::UnresolvedReason::Collision;
  std::optional<rdm::Uid> through;
  Finding finding;

  friend bool operator==(const UnresolvedUid&, const UnresolvedUid&) = default;
};

// JSON form: {"uid", "reason", "through", "finding"}, UIDs as text, "through"
// left out when absent.
const json::Codec& json_codec(const UnresolvedUid*);

// One element per entry, in the same order.
std::vector<UnresolvedUid> unresolved_findings(std::span<const rdm::Unresolved> entries,
                                               const text::Locale& locale);

}  // namespace veltrix::findings::assess
