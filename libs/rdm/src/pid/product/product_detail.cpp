/*
 * Looks up the name of a 16-bit product detail in a fixed table. Unlike the category names, there
 * is no fallback by high byte: a value either has its own entry or has no name, and the caller
 * decides what to show then. The names are views of string literals, so they remain valid after
 * the object is gone.
 */
#include "veltrix/rdm/pid/product/product_detail.hpp"

namespace veltrix::rdm::pid::product {

std::optional<std::string_view> ProductDetail::name() const {
  switch (value) {
    // Zero has a name, so "not declared" is a known answer and differs from the nullopt of an
    // unlisted value.
    case 0x0000:
      return "not declared";
    case 0x0001:
      return "arc lamp";
    case 0x0002:
      return "metal halide";
    case 0x0003:
      return "incandescent";
    case 0x0004:
      return "LED";
    case 0x0005:
      return "fluorescent";
    case 0x0006:
      return "cold cathode";
    case 0x0007:
      return "electroluminescent";
    case 0x0008:
      return "laser";
    case 0x0009:
      return "flashtube";
    // The numbers come in blocks by high byte, with gaps after each block: 0x0009 is the last of
    // the first block, and 0x000A to 0x00FF have no name.
    case 0x0100:
      return "color scroller";
    case 0x0101:
      return "color wheel";
    case 0x0102:
      return "color changer";
    case 0x0103:
      return "iris / douser";
    case 0x0104:
      return "dimming shutter";
    case 0x0105:
      return "profile shutter";
    case 0x0106:
      return "barndoor shutter";
    case 0x0107:
      return "effects disc";
    case 0x0108:
      return "gobo rotator";
    case 0x0200:
      return "video";
    case 0x0201:
      return "slide";
    case 0x0202:
      return "film";
    case 0x0203:
      return "oil wheel";
    case 0x0204:
      return "LCD gate";
    case 0x0300:
      return "fogger (glycol)";
    case 0x0301:
      return "fogger (mineral oil)";
    case 0x0302:
      return "fogger (water)";
    // The subscript two is outside ASCII. In UTF-8 it takes three bytes, so the view's size is 5
    // for three visible characters; code that pads or cuts by size() has to allow for that.
    case 0x0303:
      return "CO\u2082";
    case 0x0304:
      return "liquid nitrogen";
    case 0x0305:
      return "bubble / foam";
    case 0x0306:
      return "flame (propane)";
    case 0x0307:
      return "flame (other)";
    case 0x0308:
      return "scent";
    case 0x0309:
      return "snow";
    // The low byte counts in hex, so 0x0309 is followed by 0x030A, not 0x0310.
    case 0x030A:
      return "water jet";
    case 0x030B:
      return "wind / air mover";
    case 0x030C:
      return "confetti";
    case 0x030D:
      return "pyrotechnic";
    case 0x0400:
      return "phase control";
    case 0x0401:
      return "reverse phase control";
    case 0x0402:
      return "sine wave";
    case 0x0403:
      return "PWM";
    case 0x0404:
      return "variable DC";
    case 0x0405:
      return "HF ballast";
    case 0x0406:
      return "HF/HV neon ballast";
    case 0x0407:
      return "HF/HV electroluminescent";
    case 0x0408:
      return "metal halide ballast";
    case 0x0409:
      return "bit-angle modulation";
    case 0x040A:
      return "frequency modulation";
    case 0x040B:
      return "high frequency 12 V";
    case 0x040C:
      return "mechanical relay";
    case 0x040D:
      return "electronic relay";
    case 0x040E:
      return "electronic switch";
    case 0x040F:
      return "contactor";
    case 0x0500:
      return "mirrorball rotator";
    case 0x0501:
      return "rotator / turntable";
    case 0x0502:
      return "kabuki drop";
    case 0x0503:
      return "curtain";
    case 0x0504:
      return "lineset";
    case 0x0505:
      return "motor control";
    case 0x0506:
      return "damper control";
    case 0x0600:
      return "splitter";
    case 0x0601:
      return "Ethernet node";
    case 0x0602:
      return "merger";
    case 0x0603:
      return "data patch";
    case 0x0604:
      return "wireless link";
    // This block starts at 0x0701; 0x0700 has no entry and returns nullopt.
    case 0x0701:
      return "protocol converter";
    case 0x0702:
      return "analog demultiplexer";
    case 0x0703:
      return "analog multiplexer";
    case 0x0704:
      return "switch panel";
    case 0x0800:
      return "router";
    case 0x0801:
      return "fader";
    case 0x0802:
      return "mixer";
    case 0x0900:
      return "changeover (manual)";
    case 0x0901:
      return "changeover (automatic)";
    case 0x0902:
      return "test equipment";
    case 0x0A00:
      return "GFI / RCD";
    case 0x0A01:
      return "battery operated";
    case 0x0A02:
      return "controllable breaker";
    case 0x0B00:
      return "input device";
    case 0x0B01:
      return "sensor input";
    case 0x7FFF:
      return "other";
    // Covers the gaps and everything above 0x7FFF. 0x8000, for example, has no name here, whereas
    // the same number as a category is "Manufacturer-specific".
    default:
      return std::nullopt;
  }
}

}  // namespace veltrix::rdm::pid::product
