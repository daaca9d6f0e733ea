/*
 * Reads and prints Port-Addresses. Text is cut at its colons, and the number of pieces decides how
 * it is read: three are Net, Sub-Net and Universe, one is the whole address as a number, and other
 * counts are refused. Each number passes through one strict decimal reader before it is narrowed,
 * and failures of both forms meet at a single check that returns the original text in the error.
 */
#include "veltrix/rdm/universe.hpp"

#include <ostream>
#include <vector>

namespace veltrix::rdm {

namespace {

// A decimal number of at most `max` with at most one leading '+'; digits only.
std::optional<unsigned> decimal(std::string_view text, unsigned max) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // Checking after each digit stops the number before it can overflow, however long the text is.
    // With max 255, "256" goes 2, 25, 256 and is refused at the last digit. Leading zeros are
    // harmless, so "007" is 7.
    if (value > max) return std::nullopt;
  }
  return value;
}

}  // namespace

std::string ParsePortAddressError::message() const {
  return "invalid Port-Address `" + text_ +
         "`: expected Net:Sub-Net:Universe or a number up to 32767";
}

Result<PortAddress, ParsePortAddressError> PortAddress::parse(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    // With no colon left, npos as the length takes the rest of the text. Empty pieces are kept, so
    // "1::3" still has three parts and fails in decimal, as does empty text with its one empty
    // part.
    parts.push_back(text.substr(start, colon == std::string_view::npos ? colon : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  std::optional<PortAddress> address;
  if (parts.size() == 3) {
    // The limit of 255 makes the casts to uint8_t below lossless; it is not the range of a Sub-Net
    // or Universe.
    const auto net = decimal(parts[0], 255);
    const auto sub_net = decimal(parts[1], 255);
    const auto universe = decimal(parts[2], 255);
    if (net && sub_net && universe) {
      address = from_parts(static_cast<std::uint8_t>(*net), static_cast<std::uint8_t>(*sub_net),
                           static_cast<std::uint8_t>(*universe));
    }
  } else if (parts.size() == 1) {
    if (const auto value = decimal(parts[0], kMax)) {
      address = from_value(static_cast<std::uint16_t>(*value));
    }
  }
  if (!address) return Err{ParsePortAddressError(std::string(text))};
  return *address;
}

// Gives the three-part form that parse reads back. With the bit layout of the JSON schema, 4660
// (0x1234) prints as 18:3:4.
std::string PortAddress::to_string() const {
  return std::to_string(net()) + ':' + std::to_string(sub_net()) + ':' + std::to_string(universe());
}

std::string PortAddress::debug_string() const {
  return "PortAddress(" + std::to_string(value_) + ')';
}

std::ostream& operator<<(std::ostream& os, PortAddress address) {
  return os << address.to_string();
}

}  // namespace veltrix::rdm
