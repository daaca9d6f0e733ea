/*
 * Reads a unit's DMX start address to learn whether it answers, asking again only when the first
 * request got no response.
 */
#include "veltrix/tasks/monitor/probe.hpp"

#include "veltrix/rdm/patience_scope.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::tasks::monitor {
namespace {

bool unanswered(const Result<std::uint16_t, rdm::RdmError>& outcome) {
  return !outcome && outcome.error().kind() == rdm::RdmError::Kind::NoResponse;
}

}  // namespace

ProbeResult probe(rdm::Controller& controller, const rdm::Uid& uid, bool silent) {
  const rdm::SubDevice root(controller, uid);
  if (silent) return {root.dmx_start_address(), false, false};

  rdm::PatienceScope scope(controller, kProbePatience);
  auto first = root.dmx_start_address();
  const bool first_late = scope.late();
  if (!unanswered(first)) return {std::move(first), first_late, false};

  // Restarted so that the second answer's lateness is its own, not the first request's.
  scope.restart_late();
  auto again = root.dmx_start_address();
  if (again) return {std::move(again), scope.late(), true};
  // A failed retry is dropped and the first outcome stands.
  return {std::move(first), first_late, false};
}

}  // namespace veltrix::tasks::monitor
