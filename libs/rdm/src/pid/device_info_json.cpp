/*
 * Provides the JSON codecs for DeviceInfo and for the product category inside it. The category is
 * written as a bare number, while the device information is a record with one named field per wire
 * field.
 */
#include <nlohmann/json.hpp>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/pid/device_info.hpp"

namespace veltrix::rdm::pid {

namespace product {

// Declared in the namespace of its type, so that argument-dependent lookup on a ProductCategory
// pointer can find it.
const json::Codec& json_codec(const ProductCategory*) {
  static const json::Converted<ProductCategory, std::uint16_t> codec(
      "ProductCategory",
      [](json::SchemaBuilder& b) {
        // Takes over the schema of a 16-bit number, so the permitted range comes from there and
        // only the description is set here.
        nlohmann::json s = b.schema_of(json::codec_of<std::uint16_t>());
        s["description"] =
            "Product category (Table A-5), the `product_category` field of\n"
            "DEVICE_INFO. The high byte is the coarse category and the low byte the\n"
            "fine one, so an unknown fine code still classifies coarsely.";
        return s;
      },
      [](const ProductCategory& c) { return c.value; },
      [](std::uint16_t&& v, ProductCategory& out) -> std::optional<std::string> {
        // No code is refused, so a category this program has no name for survives being read and
        // written again.
        out = ProductCategory{v};
        return std::nullopt;
      });
  return codec;
}

}  // namespace product

// The names given to field() are the JSON keys, so renaming one changes the format for its users,
// whereas renaming only the C++ member does not.
const json::Codec& json_codec(const DeviceInfo*) {
  using D = DeviceInfo;
  static const auto record =
      json::Record<D>("DeviceInfo", "DEVICE_INFO response payload (§10.5.1), 19 bytes.")
          .field("protocol_version", &D::protocol_version,
                 "RDM protocol version, `0x0100` for E1.20-2010.")
          .field("model_id", &D::model_id)
          .field("product_category", &D::product_category)
          .field("software_version_id", &D::software_version_id)
          .field("dmx_footprint", &D::dmx_footprint)
          .field("personality_current", &D::personality_current,
                 "Current personality (1-based) and number of personalities.")
          .field("personality_count", &D::personality_count)
          .field("dmx_start_address", &D::dmx_start_address,
                 "1–512, or `0xFFFF` when the device has no DMX footprint.")
          .field("sub_device_count", &D::sub_device_count)
          .field("sensor_count", &D::sensor_count);
  return record;
}

}  // namespace veltrix::rdm::pid
