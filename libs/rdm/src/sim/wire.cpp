/*
 * Builds answer and request bytes for the simulated unit by filling the library's own parameter
 * records and encoding them, so the layouts stay defined in the codecs.
 */
#include "sim/wire.hpp"

#include "veltrix/rdm/mute_reply.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/packed/index_width.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::rdm::sim::wire {

Bytes label(std::string_view text) {
  return codec::text::encode_label(text);
}

codec::text::Text as_text(std::string_view text) {
  return {std::string(text), std::nullopt};
}

Bytes numbered_text(std::uint8_t number, std::string_view text) {
  // SelfTestDescription serves here for its layout, a number byte and then text, whichever
  // parameter is being answered. coded_text() uses NackDescription in the same way for a 16-bit
  // code.
  return codec::config::SelfTestDescription{number, as_text(text)}.encode();
}

Bytes coded_text(std::uint16_t code, std::string_view text) {
  return codec::config::NackDescription{code, as_text(text)}.encode();
}

Bytes mute_reply(const SimDevice& unit) {
  MuteReply reply;
  reply.managed_proxy = unit.proxied_devices.has_value();
  reply.sub_devices = !unit.subdevices.empty();
  reply.boot_loader = unit.boot_loader;
  reply.proxied = unit.proxied;
  reply.binding_uid = unit.binding_uid;
  return reply.encode();
}

std::optional<Bytes> index_arg(std::uint8_t packing_class, std::uint16_t index) {
  using codec::packed::IndexWidth;
  // Classes 0 and 3 both end up as NoIndex, so a caller has to refuse class 3 beforehand, as
  // packable() does.
  const IndexWidth width = packing_class == 1   ? IndexWidth::OneByte
                           : packing_class == 2 ? IndexWidth::TwoBytes
                                                : IndexWidth::NoIndex;
  return codec::packed::arg(width, index);
}

}  // namespace veltrix::rdm::sim::wire
