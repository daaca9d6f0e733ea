#pragma once
// A serial port known by the device a path reaches, not by how the path is
// spelt: a /dev/serial/by-id/… link and the /dev/ttyUSBn it points to are
// one port. A character device is known by its device number (st_rdev),
// whatever path reaches it; anything else (a path not there, or not a
// device) by its canonical path, or as spelt when that cannot be had.
// Looked at when asked: a widget unplugged and plugged in again may come
// back as another device.
//
//   port_drains_.find(port_identity(path));
//   same_port("/dev/serial/by-id/usb-ENTTEC_…", "/dev/ttyUSB0");   // true while the link leads there

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace veltrix::appmodel {

inline std::string port_identity(const std::string& path) {
  struct stat seen {};
  if (::stat(path.c_str(), &seen) == 0 && S_ISCHR(seen.st_mode))
    return "device " + std::to_string(static_cast<unsigned long long>(seen.st_rdev));
  std::error_code failed;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, failed);
  return failed ? path : canonical.string();
}

inline bool same_port(const std::string& a, const std::string& b) {
  return a == b || port_identity(a) == port_identity(b);
}

}  // namespace veltrix::appmodel
