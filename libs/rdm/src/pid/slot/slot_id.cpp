#include "veltrix/rdm/pid/slot/slot_id.hpp"

namespace veltrix::rdm::pid::slot {

std::optional<std::string_view> SlotId::name() const {
  switch (value) {
    case 0x0001:
      return "Intensity";
    case 0x0002:
      return "Intensity master";
    case 0x0101:
      return "Pan";
    case 0x0102:
      return "Tilt";
    case 0x0201:
      return "Color wheel";
    case 0x0202:
      return "Cyan";
    case 0x0203:
      return "Yellow";
    case 0x0204:
      return "Magenta";
    case 0x0205:
      return "Red";
    case 0x0206:
      return "Green";
    case 0x0207:
      return "Blue";
    case 0x0208:
      return "Color correction";
    case 0x0209:
      return "Color scroll";
    case 0x020A:
      return "Lime";
    case 0x020B:
      return "Indigo";
    case 0x020C:
      return "Cyan (additive)";
    case 0x020D:
      return "Deep red";
    case 0x020E:
      return "Deep blue";
    case 0x020F:
      return "Natural white";
    case 0x0210:
      return "Color semaphore";
    case 0x0211:
      return "Amber";
    case 0x0212:
      return "White";
    case 0x0213:
      return "Warm white";
    case 0x0214:
      return "Cool white";
    case 0x0215:
      return "UV (subtractive)";
    case 0x0216:
      return "Hue";
    case 0x0217:
      return "Saturation";
    case 0x0218:
      return "UV";
    case 0x0301:
      return "Static gobo wheel";
    case 0x0302:
      return "Rotating gobo wheel";
    case 0x0303:
      return "Prism wheel";
    case 0x0304:
      return "Effects wheel";
    case 0x0401:
      return "Iris";
    case 0x0402:
      return "Edge";
    case 0x0403:
      return "Frost";
    case 0x0404:
      return "Strobe";
    case 0x0405:
      return "Zoom";
    case 0x0406:
      return "Framing shutter";
    case 0x0407:
      return "Shutter rotate";
    case 0x0408:
      return "Douser";
    case 0x0409:
      return "Barn door";
    case 0x0501:
      return "Lamp control";
    case 0x0502:
      return "Fixture control";
    case 0x0503:
      return "Fixture speed";
    case 0x0504:
      return "Macro";
    case 0x0505:
      return "Power / relay control";
    case 0x0506:
      return "Fan control";
    case 0x0507:
      return "Heater control";
    case 0x0508:
      return "Fountain pump control";
    default:
      return std::nullopt;
  }
}

}  // namespace veltrix::rdm::pid::slot
