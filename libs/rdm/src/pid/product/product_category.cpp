/*
 * Gives a 16-bit product category an English name at two levels of detail. The exact lookup tries
 * the whole value first and falls back to the coarse one, which looks at the high byte, so a
 * category without an entry of its own still gets its family's name. Both return views of string
 * literals, which stay valid for the whole program and need no freeing.
 */
#include "veltrix/rdm/pid/product/product_category.hpp"

namespace veltrix::rdm::pid::product {

std::string_view ProductCategory::coarse_name() const {
  // Drops the low byte, so 0x0102 and 0x01FF both give 0x01, "Fixture".
  switch (value >> 8) {
    case 0x00:
      return "Not declared";
    case 0x01:
      return "Fixture";
    case 0x02:
      return "Fixture accessory";
    case 0x03:
      return "Projector";
    case 0x04:
      return "Atmospheric";
    case 0x05:
      return "Dimmer";
    case 0x06:
      return "Power";
    case 0x07:
      return "Scenic";
    case 0x08:
      return "Data";
    case 0x09:
      return "AV";
    case 0x0A:
      return "Monitor";
    // The families jump from 0x0A to 0x70; a value between them, such as 0x0B00, ends as
    // "Unknown".
    case 0x70:
      return "Control";
    case 0x71:
      return "Test";
    case 0x7F:
      return "Other";
    // The cast turns the range into one comparison: 0x8000 becomes -32768 and 0xDFFF becomes
    // -8193, both below -0x2000 (-8192). 0xE000 is exactly -8192 and so "Unknown", as are positive
    // values without a case, such as 0x7200.
    default:
      // 0x8000 to 0xDFFF: the manufacturer-specific categories.
      return static_cast<std::int16_t>(value) < -0x2000 ? "Manufacturer-specific" : "Unknown";
  }
}

// Never returns an empty name, since each path ends in a literal here or in coarse_name().
std::string_view ProductCategory::name() const {
  switch (value) {
    case 0x0000:
      return "Not declared";
    case 0x0100:
      return "Fixture";
    case 0x0101:
      return "Fixture (fixed)";
    case 0x0102:
      return "Fixture (moving yoke)";
    case 0x0103:
      return "Fixture (moving mirror)";
    // In the families that have one, low byte 0xFF is the "other" entry, while 0x00 repeats the
    // coarse name.
    case 0x01FF:
      return "Fixture (other)";
    case 0x0200:
      return "Fixture accessory";
    case 0x0201:
      return "Fixture accessory (color changer)";
    case 0x0202:
      return "Fixture accessory (yoke)";
    case 0x0203:
      return "Fixture accessory (moving mirror)";
    case 0x0204:
      return "Fixture accessory (effects disc)";
    case 0x0205:
      return "Fixture accessory (beam modifier)";
    case 0x02FF:
      return "Fixture accessory (other)";
    case 0x0300:
      return "Projector";
    case 0x0301:
      return "Projector (fixed)";
    case 0x0302:
      return "Projector (moving yoke)";
    case 0x0303:
      return "Projector (moving mirror)";
    case 0x03FF:
      return "Projector (other)";
    case 0x0400:
      return "Atmospheric";
    case 0x0401:
      return "Atmospheric (fogger/hazer/flame)";
    case 0x0402:
      return "Atmospheric (pyrotechnic)";
    case 0x04FF:
      return "Atmospheric (other)";
    case 0x0500:
      return "Dimmer";
    case 0x0501:
      return "Dimmer (AC incandescent)";
    case 0x0502:
      return "Dimmer (AC fluorescent)";
    case 0x0503:
      return "Dimmer (AC cold cathode)";
    case 0x0504:
      return "Dimmer (AC non-dim)";
    case 0x0505:
      return "Dimmer (AC extra-low voltage)";
    case 0x0506:
      return "Dimmer (AC other)";
    case 0x0507:
      return "Dimmer (DC level)";
    case 0x0508:
      return "Dimmer (DC PWM)";
    case 0x0509:
      return "Dimmer (LED)";
    case 0x05FF:
      return "Dimmer (other)";
    case 0x0600:
      return "Power";
    case 0x0601:
      return "Power (control)";
    case 0x0602:
      return "Power (source)";
    case 0x06FF:
      return "Power (other)";
    case 0x0700:
      return "Scenic";
    case 0x0701:
      return "Scenic (drive)";
    case 0x07FF:
      return "Scenic (other)";
    case 0x0800:
      return "Data";
    case 0x0801:
      return "Data (distribution)";
    case 0x0802:
      return "Data (conversion)";
    case 0x08FF:
      return "Data (other)";
    case 0x0900:
      return "AV";
    case 0x0901:
      return "AV (audio)";
    case 0x0902:
      return "AV (video)";
    case 0x09FF:
      return "AV (other)";
    case 0x0A00:
      return "Monitor";
    case 0x0A01:
      return "Monitor (AC line power)";
    case 0x0A02:
      return "Monitor (DC power)";
    case 0x0A03:
      return "Monitor (environmental)";
    case 0x0AFF:
      return "Monitor (other)";
    case 0x7000:
      return "Control";
    case 0x7001:
      return "Control (controller)";
    case 0x7002:
      return "Control (backup device)";
    case 0x70FF:
      return "Control (other)";
    case 0x7100:
      return "Test";
    case 0x7101:
      return "Test equipment";
    case 0x71FF:
      return "Test equipment (other)";
    // 0x0105 has no case, so its high byte 0x01 gives "Fixture"; 0x7F00 gives "Other" the same
    // way. A new family therefore needs a case in coarse_name() too, or its unlisted members show
    // as "Unknown".
    default:
      return coarse_name();
  }
}

}  // namespace veltrix::rdm::pid::product
