/*
 * Reads a unit's labels, switches its identify state and finds the units on the line. Discovery
 * takes the interface's own device table when the transport keeps one, and otherwise searches the
 * line itself. Either way mute_replies_, unresolved_ and from_table_ are replaced together and
 * only after success, so a failed discovery leaves the previous results standing.
 */
#include "veltrix/rdm/device_identity.hpp"

#include <array>

#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/ends_hold.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/on_off.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::rdm {

namespace {

// Units may NACK any label, leave it unanswered or send one too long: the
// label is then absent and the identity still read.
bool label_may_be_missing(const RdmError& error) {
  // Other kinds, such as a transport failure, a cancel or running out of time, are not about one
  // label and end the whole read.
  return error.kind() == RdmError::Kind::NoResponse || error.kind() == RdmError::Kind::Nack ||
         error.kind() == RdmError::Kind::BadData;
}

}  // namespace

Result<DeviceIdentity, RdmError> Controller::identity_with(const Uid& uid,
                                                           const pid::DeviceInfo& info) {
  DeviceIdentity identity{uid, info, {}, {}, {}, {}};
  // Each PID is paired with the member it fills; the pointers lead into the local `identity`, so
  // it must not be moved before the loop is done.
  const std::array<std::pair<std::uint16_t, std::optional<pid::text::Text>*>, 4> labels{{
      {pid::kDeviceModelDescription, &identity.model_description},
      {pid::kManufacturerLabel, &identity.manufacturer_label},
      {pid::kDeviceLabel, &identity.device_label},
      {pid::kSoftwareVersionLabel, &identity.software_version_label},
  }};
  const SubDevice root(*this, uid);
  for (const auto& [parameter, slot] : labels) {
    auto label = root.label(parameter);
    if (label) {
      *slot = std::move(*label);
    } else if (!label_may_be_missing(label.error())) {
      return std::move(label).error();
    }
  }
  return identity;
}

Status<RdmError> Controller::set_identify(const Uid& uid, bool on) {
  const Bytes data = pid::encode_identify(on);
  // Addresses the root device (sub-device 0). Being a SET, it also empties the reply memo.
  auto reply =
      request_matching(CommandClass::SetCommand, uid, 0, pid::kIdentifyDevice, data, false);
  if (!reply) return std::move(reply).error();
  return Unit{};
}

Result<std::vector<Uid>, RdmError> Controller::discover_with(bool fresh,
                                                             const DiscoveryObserver& observer) {
  const DiscoveryLimits limits{};
  auto table = transport_->known_devices(fresh, [this] { return any_set(cancel_flags_); });
  if (!table) return RdmError::transport(std::move(table).error());
  if (*table) {
    // No unit was muted to obtain the table, so replies kept from an earlier search are dropped.
    auto [kept, unresolved] = listed(std::move(**table), limits);
    mute_replies_.clear();
    unresolved_ = std::move(unresolved);
    from_table_ = true;
    return std::move(kept);
  }

  // A line that pauses before its answers stops pausing once the search is
  // cancelled or out of time.
  const Instant start = clock_->now();
  // Clamped like the end of a deferral wait, as start + limits.time could overflow.
  const Instant search_end =
      limits.time >= Instant::max() - start ? Instant::max() : start + limits.time;
  transport_->set_pause_stop(
      [this, search_end] { return any_set(cancel_flags_) || clock_->now() >= search_end; });
  // Removes the callback on every way out, the early error return included; it captures this
  // controller and must not outlive the search.
  struct PauseStopCleared {
    RdmTransport& line;
    ~PauseStopCleared() { line.set_pause_stop({}); }
  } cleared{*transport_};

  EndsHold line(*transport_, hold_until_, cancel_flags_, *clock_);
  auto outcome = run_discovery_observed(line, uid_, limits, observer, *clock_);
  if (!outcome) return RdmError::discovery(std::move(outcome).error());

  std::vector<Uid> found;
  std::map<Uid, MuteReply> mute_replies;
  found.reserve(outcome->found.size());
  for (const FoundUnit& unit : outcome->found) {
    found.push_back(unit.uid);
    mute_replies.emplace(unit.uid, unit.mute_reply);
  }
  mute_replies_ = std::move(mute_replies);
  unresolved_ = std::move(outcome->unresolved);
  from_table_ = false;
  return found;
}

// Accepts the interface's table without asking for a rebuild; the observer ignores progress and
// returns true each time.
Result<std::vector<Uid>, RdmError> Controller::discover() {
  return discover_with(false, [](std::span<const FoundUnit>, std::size_t) { return true; });
}

}  // namespace veltrix::rdm
