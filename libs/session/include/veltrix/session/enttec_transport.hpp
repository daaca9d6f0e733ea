#pragma once
// EnttecTransport: the line transport of a session opened on a USB DMX
// widget (DMX USB Pro kind). RDM requests go out with label 7 and wait the
// widget's request time-out (250 ms, or a patient request's longer
// patience), discovery with label 11 and the 50 ms discovery time-out. A DMX
// frame sent with label 6 becomes the held packet, which the widget sends
// again after every line exchange so that output goes on around RDM traffic;
// stopping only forgets it (nothing is sent, the output simply ends).
// A widget failure is a TransportError carrying the EnttecError.
//
// Owned by the session's controller and used only under its lock.
//
// Also the two free functions through which the application finds widget
// ports: list_ports (likely widgets first) and sole_widget_port.

#include <filesystem>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "veltrix/enttec/port_listing.hpp"
#include "veltrix/enttec/widget/widget.hpp"
#include "veltrix/rdm/transport.hpp"

namespace veltrix::session {

class EnttecTransport final : public rdm::RdmTransport {
 public:
  explicit EnttecTransport(enttec::widget::Widget widget) : widget_(std::move(widget)) {}

  enttec::widget::Widget& widget() { return widget_; }

  Result<rdm::MaybeReply, rdm::TransportError> send_request(rdm::ByteView request) override;
  Result<rdm::PatientReply, rdm::TransportError> send_request_patiently(rdm::ByteView request,
                                                                        rdm::Duration patience) override;
  Result<rdm::MaybeReply, rdm::TransportError> send_discovery(rdm::ByteView request) override;
  bool can_send_dmx() override { return true; }
  Status<rdm::TransportError> send_dmx(const rdm::DmxFrame& frame) override;
  void stop_dmx() override { widget_.clear_held(); }
  bool stop_ends_output() override { return false; }
  std::optional<rdm::DmxFrame> held_dmx() override;
  std::vector<rdm::wire::Heard> heard() override { return widget_.notes().heard(); }

 private:
  enttec::widget::Widget widget_;
};

// One serial port offered to the technician.
struct PortInfo {
  std::string name;  // the device path
  bool likely_widget = false;
  std::optional<std::string> product;
  std::optional<std::string> serial;
  std::string display_name;
  friend bool operator==(const PortInfo&, const PortInfo&) = default;
};

// Where Linux keeps a link per serial device named by its USB identity; a
// replugged widget gets the same link even when its /dev/ttyUSB number changes.
inline constexpr std::string_view kSerialById = "/dev/serial/by-id";

// The system's serial ports (from `listing`), likely widgets first, the
// listing's order kept otherwise. A port is named by its link in `by_id`
// when one leads to it, so the name stays across replugs. A listing that
// fails throws the widget's structured Error.
std::vector<PortInfo> list_ports(const enttec::Listing& listing = enttec::list_ports,
                                 const std::filesystem::path& by_id = kSerialById);
// The one likely widget, or none when there are none or several; named as
// list_ports names it.
std::optional<PortInfo> sole_widget_port(const enttec::Listing& listing = enttec::list_ports,
                                         const std::filesystem::path& by_id = kSerialById);

}  // namespace veltrix::session
