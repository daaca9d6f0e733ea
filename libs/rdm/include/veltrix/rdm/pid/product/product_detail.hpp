#pragma once
// ProductDetail: a product detail id of PRODUCT_DETAIL_ID_LIST, with its name.

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrix::rdm::pid::product {

struct ProductDetail {
  std::uint16_t value = 0;

  // "arc lamp", "LED", ... for the 82 standard ids; nullopt for every other.
  std::optional<std::string_view> name() const;

  friend constexpr bool operator==(ProductDetail, ProductDetail) = default;
  friend constexpr auto operator<=>(ProductDetail, ProductDetail) = default;
};

}  // namespace veltrix::rdm::pid::product
