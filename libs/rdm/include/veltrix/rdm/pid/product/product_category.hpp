#pragma once
// ProductCategory: the product category of DEVICE_INFO. The high byte is the
// coarse category and the low byte the fine one, so a fine code without a
// text of its own still classifies coarsely.
//
//   ProductCategory{0x0102}.name()   // "Fixture (moving yoke)"
//   ProductCategory{0x0104}.name()   // "Fixture" (coarse)
//   ProductCategory{0x8123}.name()   // "Manufacturer-specific"

#include <compare>
#include <cstdint>
#include <string_view>

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid::product {

struct ProductCategory {
  std::uint16_t value = 0;

  // The text of the high byte alone: "Fixture", "Dimmer", ...,
  // "Manufacturer-specific" for 0x80 to 0xDF, "Unknown" for the rest.
  std::string_view coarse_name() const;
  // The text of the whole code where it has one, else coarse_name().
  std::string_view name() const;

  friend constexpr bool operator==(ProductCategory, ProductCategory) = default;
  friend constexpr auto operator<=>(ProductCategory, ProductCategory) = default;
};

// JSON: the code as a plain number; schema "ProductCategory" (a u16).
const json::Codec& json_codec(const ProductCategory*);

}  // namespace veltrix::rdm::pid::product
