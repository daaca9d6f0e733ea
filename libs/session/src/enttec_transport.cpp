/*
 * Carries RDM requests and DMX frames over an Enttec widget, and lists the ports it may be on.
 * Requests, discovery and DMX go out under different labels, and a line that stays silent gives an
 * empty reply, not an error. The levels last sent are kept with the widget as packet bytes, from
 * which held_dmx builds a frame again.
 */
#include "veltrix/session/enttec_transport.hpp"

#include <algorithm>

#include "veltrix/session/error.hpp"

namespace veltrix::session {

namespace widget = enttec::widget;

Result<rdm::MaybeReply, rdm::TransportError> EnttecTransport::send_request(rdm::ByteView request) {
  auto answer = widget_.send_and_receive_dmx(widget::label::kRdm, request, widget_.request_timeout());
  if (!answer) return rdm::TransportError::wrap(answer.error());
  if (!*answer) return rdm::MaybeReply{};
  return rdm::MaybeReply{std::move((*answer)->bytes)};
}

Result<rdm::PatientReply, rdm::TransportError> EnttecTransport::send_request_patiently(
    rdm::ByteView request, rdm::Duration patience) {
  const rdm::Duration usual = widget_.request_timeout();
  // The longer time is used, so a short patience does not cut the usual wait. With a usual wait of
  // 200 ms and a patience of 1000 ms, a reply after 300 ms is late, and one after exactly 200 ms
  // is on time.
  auto answer = widget_.send_and_receive_dmx(widget::label::kRdm, request, std::max(patience, usual));
  if (!answer) return rdm::TransportError::wrap(answer.error());
  if (!*answer) return rdm::PatientReply::none();
  auto& line = **answer;
  if (line.round_trip > usual) return rdm::PatientReply::late(std::move(line.bytes));
  return rdm::PatientReply::on_time(std::move(line.bytes));
}

Result<rdm::MaybeReply, rdm::TransportError> EnttecTransport::send_discovery(rdm::ByteView request) {
  auto answer =
      widget_.send_and_receive_dmx(widget::label::kDiscovery, request, widget_.discovery_timeout());
  if (!answer) return rdm::TransportError::wrap(answer.error());
  if (!*answer) return rdm::MaybeReply{};
  return rdm::MaybeReply{std::move((*answer)->bytes)};
}

Status<rdm::TransportError> EnttecTransport::send_dmx(const rdm::DmxFrame& frame) {
  widget::Bytes packet{0};  // start code 0, then the levels
  const auto levels = frame.levels();
  packet.insert(packet.end(), levels.begin(), levels.end());
  if (auto sent = widget_.send(widget::label::kDmx, packet); !sent)
    return rdm::TransportError::wrap(sent.error());
  // Set only once the send has succeeded, so levels that failed to go out are not taken as held.
  widget_.set_held(std::move(packet));
  return {};
}

std::optional<rdm::DmxFrame> EnttecTransport::held_dmx() {
  const auto& held = widget_.held();
  if (!held || held->empty()) return std::nullopt;
  // Byte 0 is the start code that send_dmx puts in front. Skipping it needs at least one byte,
  // hence the check for an empty packet.
  return rdm::DmxFrame::from_levels(std::span(*held).subspan(1));
}

namespace {

// The link in `by_id` that leads to `device`; none when there is none (no
// such folder, as off Linux or with no USB serial device plugged in).
std::optional<std::string> stable_name(const std::string& device, const std::filesystem::path& by_id) {
  std::error_code error;
  // With an error code passed in, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(by_id, error)) {
    std::error_code same_error;
    // Links are followed, so a link matches when it leads to the same device node.
    if (std::filesystem::equivalent(entry.path(), device, same_error) && !same_error)
      return entry.path().string();
  }
  return std::nullopt;
}

PortInfo offered(const enttec::PortInfo& port, const std::filesystem::path& by_id) {
  // Only the name is replaced by the stable one; the display name still comes from the port as
  // listed.
  return {stable_name(port.name, by_id).value_or(port.name), port.likely_widget, port.product,
          port.serial, port.display_name()};
}

}  // namespace

std::vector<PortInfo> list_ports(const enttec::Listing& listing, const std::filesystem::path& by_id) {
  auto listed = listing();
  if (!listed) throw to_error(listed.error());
  std::vector<PortInfo> ports;
  for (const auto& port : *listed) ports.push_back(offered(port, by_id));
  // Likely widgets come first, and within both groups the order of the listing is kept.
  std::stable_partition(ports.begin(), ports.end(), [](const PortInfo& p) { return p.likely_widget; });
  return ports;
}

std::optional<PortInfo> sole_widget_port(const enttec::Listing& listing,
                                         const std::filesystem::path& by_id) {
  auto listed = listing();
  if (!listed) throw to_error(listed.error());
  auto only = enttec::sole_widget(*listed);
  if (!only) return std::nullopt;
  return offered(*only, by_id);
}

}  // namespace veltrix::session
