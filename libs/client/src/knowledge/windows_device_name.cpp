#include "veltrix/client/knowledge/windows_device_name.hpp"

#include <array>
#include <string>

#include "veltrix/text/upper_case.hpp"

namespace veltrix::client {

bool is_windows_device_name(std::string_view name) {
  std::string base = text::upper_case(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  constexpr std::array<std::string_view, 4> kDevices = {"CON", "PRN", "AUX", "NUL"};
  for (const std::string_view device : kDevices) {
    if (base == device) return true;
  }
  // One grapheme after the port word, and it must be one of these code points
  // alone: a digit with a combining mark is one grapheme, but not a port.
  constexpr std::array<std::string_view, 13> kPorts = {
      "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "\u00B9", "\u00B2", "\u00B3"};
  const std::string_view b = base;
  if (!b.starts_with("COM") && !b.starts_with("LPT")) return false;
  for (const std::string_view port : kPorts) {
    if (b.substr(3) == port) return true;
  }
  return false;
}

}  // namespace veltrix::client
