/*
 * Enumerates the machine's serial ports through libserialport and marks those that may be a
 * widget. list_ports copies the library's data into PortInfo values and passes them through
 * arrange_listing, which filters the list and sets likely_widget. sole_widget relies on that flag,
 * so it needs a list that has been arranged first.
 */
#include "veltrix/enttec/port_listing.hpp"

#include <libserialport.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>

namespace veltrix::enttec {

namespace {

constexpr std::uint16_t kFtdiVendor = 0x0403;
constexpr std::string_view kCallOut = "/dev/cu.";
constexpr std::string_view kDialIn = "/dev/tty.";

// Lowercases a copy, ASCII letters only, so the match ignores case and does not depend on the
// locale.
bool names_enttec(const std::string& product) {
  std::string lower = product;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower.find("enttec") != std::string::npos;
}

// A hint, not proof: the vendor ID alone qualifies, so other devices with an FTDI USB chip are
// marked too.
bool looks_like_widget(const PortInfo& port) {
  if (port.vid == kFtdiVendor) return true;
  return port.product && names_enttec(*port.product);
}

std::optional<std::string> text_of(const char* text) {
  if (text == nullptr) return std::nullopt;
  return std::string(text);
}

// The library's message for a failed call.
std::string library_error(sp_return code) {
  switch (code) {
    case SP_ERR_MEM:
      return "out of memory listing the serial ports";
    case SP_ERR_SUPP:
      return "listing serial ports is not supported on this system";
    case SP_ERR_ARG:
      return "invalid argument listing the serial ports";
    // The library allocates this message, so the text is copied out before the message is freed.
    default: {
      char* message = sp_last_error_message();
      std::string text = message ? message : "listing the serial ports failed";
      sp_free_error_message(message);
      return text;
    }
  }
}

}  // namespace

std::vector<PortInfo> arrange_listing(std::vector<PortInfo> enumerated) {
  std::set<std::string_view> call_out;
  for (const auto& port : enumerated) {
    std::string_view name = port.name;
    if (name.starts_with(kCallOut)) call_out.insert(name.substr(kCallOut.size()));
  }
  std::vector<PortInfo> ports;
  ports.reserve(enumerated.size());
  for (auto& port : enumerated) {
    std::string_view name = port.name;
    // On macOS one device can appear under both prefixes. A dial-in entry is skipped when the set
    // holds its suffix.
    if (name.starts_with(kDialIn) && call_out.contains(name.substr(kDialIn.size()))) continue;
    port.likely_widget = looks_like_widget(port);
    ports.push_back(std::move(port));
  }
  return ports;
}

// Gives a port only when the choice is unambiguous: no likely widget and two or more both give
// nothing.
std::optional<PortInfo> sole_widget(std::span<const PortInfo> ports) {
  const PortInfo* found = nullptr;
  for (const auto& port : ports) {
    if (!port.likely_widget) continue;
    if (found) return std::nullopt;
    found = &port;
  }
  if (!found) return std::nullopt;
  return *found;
}

Result<std::vector<PortInfo>, EnttecError> list_ports() {
  sp_port** list = nullptr;
  if (sp_return code = sp_list_ports(&list); code != SP_OK) {
    return EnttecError(EnttecError::Serial{library_error(code)});
  }
  // From here every exit frees the list and the ports in it, so names and USB texts are copied
  // into PortInfo and no pointer is kept.
  std::unique_ptr<sp_port*, void (*)(sp_port**)> owned(list, sp_free_port_list);
  std::vector<PortInfo> enumerated;
  // The library ends the array with a null pointer; an empty list stops at once.
  for (sp_port** at = list; *at != nullptr; ++at) {
    PortInfo info;
    info.name = sp_get_port_name(*at);
    if (sp_get_port_transport(*at) == SP_TRANSPORT_USB) {
      info.product = text_of(sp_get_port_usb_product(*at));
      info.serial = text_of(sp_get_port_usb_serial(*at));
      int vid = 0;
      int pid = 0;
      // Both IDs are stored together or not at all. Without them a port can still be marked by its
      // product text.
      if (sp_get_port_usb_vid_pid(*at, &vid, &pid) == SP_OK) {
        info.vid = static_cast<std::uint16_t>(vid);
        info.pid = static_cast<std::uint16_t>(pid);
      }
    }
    enumerated.push_back(std::move(info));
  }
  return arrange_listing(std::move(enumerated));
}

}  // namespace veltrix::enttec
