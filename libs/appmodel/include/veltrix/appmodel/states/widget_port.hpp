#pragma once
// WidgetPort: the serial port of the adopted USB widget and its description,
// which the model reconnects to when the widget comes back.

#include <string>

namespace veltrix::appmodel {

struct WidgetPort {
  std::string path;         // "/dev/ttyUSB0"
  std::string description;  // what the connection shows
  friend bool operator==(const WidgetPort&, const WidgetPort&) = default;
};

}  // namespace veltrix::appmodel
