/*
 * Words each encoding failure, adding `count` only where a size limit was broken: TooManyAddresses
 * with a count of 40 ends in "got 40".
 */
#include "veltrix/artnet/encode_error.hpp"

namespace veltrix::artnet {

std::string EncodeError::message() const {
  const std::string n = std::to_string(count);
  switch (kind) {
    case Kind::TooManyAddresses:
      return "ArtTodRequest names at most 32 Port-Addresses, got " + n;
    case Kind::MixedNets:
      return "ArtTodRequest's Port-Addresses must share one Net";
    case Kind::TooManyUids:
      return "ArtTodData carries at most 255 UIDs a packet, got " + n;
    case Kind::NoStartCode:
      return "an RDM packet must start with the 0xCC START code";
    case Kind::DmxLength:
      return "ArtDmx carries 1\u2013512 slots, got " + n;
  }
  // An unlisted kind yields an empty string.
  return {};
}

}  // namespace veltrix::artnet
