/*
 * Opens a widget and admits it only after two queries in turn: the parameters reply must show
 * suitable firmware, then the serial number supplies the source UID. The first failure ends the
 * sequence and is returned to the caller.
 */
#include "veltrix/enttec/widget/open_rdm_widget.hpp"

#include <array>

namespace veltrix::enttec::widget {

Result<RdmWidget, EnttecError> open_rdm_widget(const std::string& port, Listing listing) {
  auto opened = Widget::open(port, std::move(listing));
  if (!opened) return std::move(opened).error();
  Widget widget = std::move(*opened);
  // Returning without the widget drops it, which closes the port.
  auto parameters = widget.query(label::kParameters, std::array<std::uint8_t, 2>{},
                                 widget.query_timeout());
  if (!parameters) return std::move(parameters).error();
  const auto decoded = frame::WidgetParameters::decode(*parameters);
  if (!decoded) return EnttecError(EnttecError::BadReply{label::kParameters});
  // Checked before the serial query, so unsuitable firmware is reported as such even if the widget
  // would not answer label 10.
  if (auto problem = EnttecError::firmware_problem(*decoded)) return std::move(*problem);
  auto serial = widget.query(label::kSerialNumber, {}, widget.query_timeout());
  if (!serial) return std::move(serial).error();
  if (serial->size() < 4) return EnttecError(EnttecError::BadReply{label::kSerialNumber});
  const auto& s = *serial;
  // Each byte is widened before shifting; as a plain int, a last byte of 0x80 or more would reach
  // the sign bit. Bytes past the fourth are ignored.
  const std::uint32_t device = static_cast<std::uint32_t>(s[0]) |
                               static_cast<std::uint32_t>(s[1]) << 8 |
                               static_cast<std::uint32_t>(s[2]) << 16 |
                               static_cast<std::uint32_t>(s[3]) << 24;
  return RdmWidget{std::move(widget), rdm::Uid{kEnttecManufacturer, device}};
}

}  // namespace veltrix::enttec::widget
