/*
 * Tells whether Windows would take a file name for a device. The name is cut down to its base,
 * upper-cased and compared with the fixed device names, then with COM and LPT followed by one port
 * digit.
 */
#include "veltrix/diagnostics/captures/windows_device_name.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <string>

namespace veltrix::diagnostics::captures {
namespace {

// Full Unicode upper-casing ("ß" becomes "SS"); ill-formed UTF-8 becomes U+FFFD,
// which matches no device name.
std::string upper(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

// The superscripts one, two and three count as port digits too, but take two bytes each in UTF-8,
// so they are compared as strings and not as single characters.
bool port_digit(std::string_view rest) {
  if (rest.size() == 1) return rest[0] >= '0' && rest[0] <= '9';
  return rest == "\u00B9" || rest == "\u00B2" || rest == "\u00B3";
}

}  // namespace

bool windows_device_name(std::string_view name) {
  // An extension does not hide a device: "com1 .txt" is cut to "com1 ", then "com1", and matches
  // as "COM1". "COM10" does not match, since "10" is no single digit.
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const std::string up = upper(base);
  constexpr std::array<std::string_view, 7> kDevices = {"CON",    "PRN",     "AUX",   "NUL",
                                                        "CONIN$", "CONOUT$", "CLOCK$"};
  for (const std::string_view device : kDevices) {
    if (up == device) return true;
  }
  const std::string_view u = up;
  return (u.starts_with("COM") || u.starts_with("LPT")) && port_digit(u.substr(3));
}

}  // namespace veltrix::diagnostics::captures
