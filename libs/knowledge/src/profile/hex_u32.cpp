/*
 * Gives 32-bit numbers a JSON form as hex text, leaving both directions to shared hex helpers with
 * the width set to 32.
 */
#include "veltrix/knowledge/profile/hex_u32.hpp"

#include <nlohmann/json.hpp>

#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"
#include "veltrix/json/converted.hpp"
#include "veltrix/json/schema.hpp"

namespace veltrix::knowledge::profile {

namespace {

nlohmann::json hex_u32_schema(json::SchemaBuilder&) {
  return {
      {"type", "string"},
      {"description",
       "32-bit value as `0xABCD1234` (a bare `ABCD1234` or a plain number is accepted on read)."},
      {"pattern", "^(0[xX])?[0-9A-Fa-f]{1,8}$"}};
}

}  // namespace

const json::Codec& hex_u32() {
  // The JSON side is a whole JSON value, not a string, so that a plain number reaches read_hex_id
  // as well.
  static const json::Converted<std::uint32_t, nlohmann::json> codec(
      "HexU32", &hex_u32_schema,
      [](const std::uint32_t& id) {
        return nlohmann::json(findings::manufacturer_pids::hex_id_text(id, 32));
      },
      [](nlohmann::json&& value, std::uint32_t& out) {
        return findings::manufacturer_pids::read_hex_id(value, 32, out);
      });
  return codec;
}

}  // namespace veltrix::knowledge::profile
