#include "veltrix/rdm/pid/sensor/sensor_type.hpp"

namespace veltrix::rdm::pid::sensor {

std::string_view SensorType::name() const {
  switch (value) {
    case 0x00:
      return "temperature";
    case 0x01:
      return "voltage";
    case 0x02:
      return "current";
    case 0x03:
      return "frequency";
    case 0x04:
      return "resistance";
    case 0x05:
      return "power";
    case 0x06:
      return "mass";
    case 0x07:
      return "length";
    case 0x08:
      return "area";
    case 0x09:
      return "volume";
    case 0x0A:
      return "density";
    case 0x0B:
      return "velocity";
    case 0x0C:
      return "acceleration";
    case 0x0D:
      return "force";
    case 0x0E:
      return "energy";
    case 0x0F:
      return "pressure";
    case 0x10:
      return "time";
    case 0x11:
      return "angle";
    case 0x12:
      return "position X";
    case 0x13:
      return "position Y";
    case 0x14:
      return "position Z";
    case 0x15:
      return "angular velocity";
    case 0x16:
      return "luminous intensity";
    case 0x17:
      return "luminous flux";
    case 0x18:
      return "illuminance";
    case 0x19:
      return "chrominance red";
    case 0x1A:
      return "chrominance green";
    case 0x1B:
      return "chrominance blue";
    case 0x1C:
      return "contacts";
    case 0x1D:
      return "memory";
    case 0x1E:
      return "items";
    case 0x1F:
      return "humidity";
    case 0x20:
      return "counter";
    case 0x21:
      return "CPU load";
    case 0x22:
      return "bandwidth";
    case 0x23:
      return "concentration";
    case 0x24:
      return "sound pressure level";
    case 0x25:
      return "solid angle";
    case 0x26:
      return "log ratio";
    case 0x27:
      return "log ratio (volts)";
    case 0x28:
      return "log ratio (watts)";
    case 0x7F:
      return "other";
    default:
      return "unknown";
  }
}

}  // namespace veltrix::rdm::pid::sensor
