/*
 * Builds a port's display label from its product text or shortened name, plus its serial number.
 */
#include "veltrix/enttec/port_info.hpp"

#include "veltrix/core/utf8.hpp"

namespace veltrix::enttec {

namespace {

std::string_view without_device_prefix(std::string_view name) {
  for (std::string_view prefix : {"/dev/cu.", "/dev/tty."}) {
    if (name.starts_with(prefix)) return name.substr(prefix.size());
  }
  return name;
}

}  // namespace

std::string PortInfo::display_name() const {
  std::string_view product_text = product ? core::utf8::trim_white_space(*product) : "";
  std::string base(product_text.empty() ? without_device_prefix(name) : product_text);
  if (serial) {
    std::string_view number = core::utf8::trim_white_space(*serial);
    // A number already in the base is not repeated: "usbserial-EN1" with serial EN1 stays as it
    // is. A blank serial adds no empty parentheses.
    if (!number.empty() && base.find(number) == std::string::npos) {
      base += " (";
      base += number;
      base += ")";
    }
  }
  return base;
}

}  // namespace veltrix::enttec
