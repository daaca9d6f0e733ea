/*
 * Turns IDs into fixed-width hex text and back, and wraps that as JSON codecs for one 16-bit value
 * and for a list of them. Text is parsed digit by digit against a largest value taken from the bit
 * width, while plain JSON numbers are checked against the same bound. Readers answer with an error
 * text, or with nothing on success, and write their output only on success.
 */
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"

#include <nlohmann/json.hpp>
#include <vector>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::findings::manufacturer_pids {

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text without one leading "0x"/"0X": "+" at most once, then at least
// one digit, the value at most `max`.
std::optional<std::uint32_t> parse_hex(std::string_view text, std::uint32_t max) {
  // The prefix goes before the sign, so "0x+1F" reads as 31 while "+0x1F" fails at the 'x'.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    text.remove_prefix(2);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    const int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(d);
    // Checked after each digit, so `value` is at most 32 bits wide before the next multiply and
    // the 64-bit sum cannot overflow. The bound is on the value, not the digit count: "00001234"
    // passes for 16 bits.
    if (value > max) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

nlohmann::json hex_u16_schema(json::SchemaBuilder&) {
  return {{"type", "string"},
          {"description",
           "16-bit value as `0xABCD` (a bare `ABCD` or a plain number is accepted on read)."},
          {"pattern", "^(0[xX])?[0-9A-Fa-f]{1,4}$"}};
}

}  // namespace

std::optional<std::string> read_hex_id(const nlohmann::json& value, int bits, std::uint32_t& out) {
  // Shifting a 32-bit one by 32 is undefined, so that width gets its mask directly; 16 bits give
  // 0x10000 - 1 = 0xFFFF.
  const std::uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << bits) - 1;
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (const auto parsed = parse_hex(text, max)) {
      out = *parsed;
      return std::nullopt;
    }
    return json::debug_quoted(text) + " is not a " + std::to_string(bits) + "-bit hex value";
  }
  if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    const auto n = value.get<std::uint64_t>();
    if (n <= max) {
      out = static_cast<std::uint32_t>(n);
      return std::nullopt;
    }
  }
  return "data did not match any variant of untagged enum Raw";
}

std::string hex_id_text(std::uint32_t value, int bits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "0x";
  // One digit per four bits, highest first, which keeps leading zeros: 0x2A at 16 bits uses shifts
  // 12, 8, 4, 0 and gives "0x002A".
  for (int shift = bits - 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
  return out;
}

const json::Codec& hex_u16() {
  static const json::Converted<std::uint16_t, nlohmann::json> codec(
      "HexU16", &hex_u16_schema,
      [](const std::uint16_t& id) { return nlohmann::json(hex_id_text(id, 16)); },
      [](nlohmann::json&& value, std::uint16_t& out) -> std::optional<std::string> {
        std::uint32_t id = 0;
        if (auto refusal = read_hex_id(value, 16, id)) return refusal;
        out = static_cast<std::uint16_t>(id);
        return std::nullopt;
      });
  return codec;
}

const json::Codec& hex_u16_list() {
  static const json::ListCodec codec = json::list_codec<std::vector<std::uint16_t>>(hex_u16());
  return codec;
}

}  // namespace veltrix::findings::manufacturer_pids
