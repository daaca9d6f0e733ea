#include "veltrix/rdm/pid/text/stored.hpp"

#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/pid/text/read_back.hpp"

namespace veltrix::rdm::pid::text::stored {

std::string verbatim(std::span<const std::uint8_t> bytes) {
  std::string shown = decode_verbatim_text(bytes).shown;
  if (shown.size() > kProseMax) shown.resize(kProseMax);  // ASCII: any cut is a boundary
  return shown;
}

std::string verbatim(std::string_view stored) {
  return verbatim({reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()});
}

std::optional<std::string> read_back_hex(std::string_view stored) {
  if (stored.size() > kHexMax) return std::nullopt;
  for (char c : stored) {
    const bool ok =
        c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!ok) return std::nullopt;
  }
  return std::string(stored);
}

}  // namespace veltrix::rdm::pid::text::stored
