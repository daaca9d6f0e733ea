#pragma once
// Private helpers of the simulated unit: namespace aliases, NACK reasons by
// their E1.20 codes, a big-endian writer and readers of request data, and the
// few answers that combine several codecs.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "pid/byte_io.hpp"
#include "veltrix/rdm/nack_reason.hpp"
#include "veltrix/rdm/pid/comms/comms_status.hpp"
#include "veltrix/rdm/pid/config/controller_flags.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/config/dmx_personality.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"
#include "veltrix/rdm/pid/config/self_test_enhanced.hpp"
#include "veltrix/rdm/pid/config/supported_parameters.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/block_address.hpp"
#include "veltrix/rdm/pid/e1_37_1/dimmer_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/minimum_level.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting_description.hpp"
#include "veltrix/rdm/pid/e1_37_5/device_strings.hpp"
#include "veltrix/rdm/pid/e1_37_5/metadata_json.hpp"
#include "veltrix/rdm/pid/e1_37_5/offstage.hpp"
#include "veltrix/rdm/pid/e1_37_5/personality_id.hpp"
#include "veltrix/rdm/pid/e1_37_5/test_data.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/on_off.hpp"
#include "veltrix/rdm/pid/packed/index_width.hpp"
#include "veltrix/rdm/pid/packed/packed_entry.hpp"
#include "veltrix/rdm/pid/packed/packed_list.hpp"
#include "veltrix/rdm/pid/packed/supported_parameters.hpp"
#include "veltrix/rdm/pid/product/product_detail_ids.hpp"
#include "veltrix/rdm/pid/proxy/proxied_devices.hpp"
#include "veltrix/rdm/pid/sensor/sensor_value.hpp"
#include "veltrix/rdm/pid/slot/slot_info.hpp"
#include "veltrix/rdm/pid/status/status_message.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::rdm::sim {

// PID numbers (ids::kDeviceInfo) and parameter codecs (codec::config::...).
namespace ids = veltrix::rdm::pid;
namespace codec = veltrix::rdm::pid;

// Packing class of a PID: 0 no argument, 1 one-byte argument, 2 two-byte
// argument, 3 not packable.
std::uint8_t packing_class(std::uint16_t pid);

// Whether `unit` implements `pid` for some command class: it lists it, or
// answers it without listing it (DEVICE_INFO and the like). A request for
// such a PID in a class the unit lacks is NR_UNSUPPORTED_COMMAND_CLASS, not
// NR_UNKNOWN_PID.
bool implements(const SimDevice& unit, std::uint16_t pid);

namespace wire {

using Data = std::span<const std::uint8_t>;

// The reason codes the unit answers with, by their E1.20 names.
inline constexpr std::uint16_t NR_UNKNOWN_PID =
    static_cast<std::uint16_t>(NackReason::Code::UnknownPid);
inline constexpr std::uint16_t NR_FORMAT_ERROR =
    static_cast<std::uint16_t>(NackReason::Code::FormatError);
inline constexpr std::uint16_t NR_WRITE_PROTECT =
    static_cast<std::uint16_t>(NackReason::Code::WriteProtect);
inline constexpr std::uint16_t NR_UNSUPPORTED_COMMAND_CLASS =
    static_cast<std::uint16_t>(NackReason::Code::UnsupportedCommandClass);
inline constexpr std::uint16_t NR_DATA_OUT_OF_RANGE =
    static_cast<std::uint16_t>(NackReason::Code::DataOutOfRange);
inline constexpr std::uint16_t NR_SUB_DEVICE_OUT_OF_RANGE =
    static_cast<std::uint16_t>(NackReason::Code::SubDeviceOutOfRange);
inline constexpr std::uint16_t NR_PACKING_NOT_SUPPORTED =
    static_cast<std::uint16_t>(NackReason::Code::PackingNotSupported);
inline constexpr std::uint16_t NR_ERROR_IN_PACKED_LIST_TRANSACTION =
    static_cast<std::uint16_t>(NackReason::Code::ErrorInPackedListTransaction);
inline constexpr std::uint16_t NR_ALL_CALL_SET_FAIL =
    static_cast<std::uint16_t>(NackReason::Code::AllCallSetFail);

inline NackReason reason(std::uint16_t code) {
  return NackReason(code);
}
inline std::uint16_t code_of(const NackReason& r) {
  return r.value();
}

// The error of an Answer or Done: the NACK with that code.
inline Err<NackReason> nack(std::uint16_t code) {
  return Err<NackReason>{reason(code)};
}
inline Err<NackReason> nack(const NackReason& r) {
  return Err<NackReason>{r};
}

// The reason a packed or all-call SET answers when one item fails: `code`,
// unless the item's reason is one E1.20 does not list, which passes through.
inline NackReason item_failure(const NackReason& item, std::uint16_t code) {
  return item.code() ? reason(code) : item;
}

// Text answers through the label codec: the text alone, a number byte then
// the text, a 16-bit code then the text.
Bytes label(std::string_view text);
Bytes numbered_text(std::uint8_t number, std::string_view text);
Bytes coded_text(std::uint16_t code, std::string_view text);

// A text as the unit holds it, for the record codecs.
codec::text::Text as_text(std::string_view text);

// The answer to DISC_MUTE and DISC_UN_MUTE.
Bytes mute_reply(const SimDevice& unit);
// The request data of a packed item: the argument in the width of its class.
std::optional<Bytes> index_arg(std::uint8_t packing_class, std::uint16_t index);

inline std::uint16_t be16(Data d, std::size_t at = 0) {
  return pid::byte_io::u16_at(d, at);
}
inline std::uint32_t be32(Data d, std::size_t at = 0) {
  return pid::byte_io::u32_at(d, at);
}
inline void put16(Bytes& out, std::uint16_t v) {
  pid::byte_io::put_u16(out, v);
}
inline Bytes u8(std::uint8_t v) {
  return Bytes{v};
}
inline Bytes u16(std::uint16_t v) {
  Bytes out;
  put16(out, v);
  return out;
}
inline Bytes u32(std::uint32_t v) {
  Bytes out;
  pid::byte_io::put_u32(out, v);
  return out;
}

// Sensor type and status message ids and status types the simulated units use.
inline constexpr std::uint8_t kTemperature = 0x00;
inline constexpr std::uint16_t kStsOvertemp = 0x0021;

// Status types 0x12 to 0x14 (cleared advisory, warning, error) compare as 2 to 4.
inline std::uint8_t rank(std::uint8_t status_type) {
  return codec::status::clears_condition(status_type) ? static_cast<std::uint8_t>(status_type - 0x10)
                                                    : status_type;
}

}  // namespace wire
}  // namespace veltrix::rdm::sim
