/*
 * Tells whether Windows would take a file name for a device, whatever its case or extension: "nul
 * .txt" is cut to "nul" and matches, while "com10" does not.
 */
#include "veltrix/state/files/windows_device_name.hpp"

#include <array>
#include <string>

#include "veltrix/text/upper_case.hpp"

namespace veltrix::state::files {
namespace {

bool port_digit(std::string_view rest) {
  if (rest.size() == 1) return rest[0] >= '0' && rest[0] <= '9';
  // Windows counts superscript 1, 2 and 3 as port digits; in UTF-8 each takes two bytes.
  return rest == "\u00B9" || rest == "\u00B2" || rest == "\u00B3";
}

}  // namespace

bool windows_device_name(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string up = text::upper_case(base);
  constexpr std::array<std::string_view, 7> kDevices = {"CON",    "PRN",     "AUX",   "NUL",
                                                        "CONIN$", "CONOUT$", "CLOCK$"};
  for (const std::string_view device : kDevices) {
    if (up == device) return true;
  }
  const std::string_view u = up;
  // The prefix test ensures three characters, so substr(3) cannot throw; a bare "COM" leaves
  // nothing and fails.
  return (u.starts_with("COM") || u.starts_with("LPT")) && port_digit(u.substr(3));
}

}  // namespace veltrix::state::files
