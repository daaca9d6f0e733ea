#pragma once
// The JSON form of 16-bit ids in parameter tables and model files (`HexU16`):
// written "0x" and four upper-case hexadecimal digits ("0x00A5"); read from a
// JSON integer 0..65535 or from hexadecimal text with or without "0x"/"0X"
// (one optional "+", then digits of either case, leading zeros allowed).
//
//   .field("manufacturer_id", &Table::manufacturer_id, manufacturer_pids::hex_u16(), "...")
//   .field("wanted", &Table::wanted, manufacturer_pids::hex_u16_list(), "...")
//
// Refusals: a string that is no such number gives "\"0x\" is not a 16-bit hex
// value" (the whole text, quoted with escapes); any other value gives "data
// did not match any variant of untagged enum Raw".

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "veltrix/json/codec.hpp"

namespace veltrix::findings::manufacturer_pids {

// The codec of one std::uint16_t id; its schema definition is "HexU16".
const json::Codec& hex_u16();
// The codec of a std::vector<std::uint16_t> of ids: a JSON array only.
const json::Codec& hex_u16_list();

// ---- shared with the other widths of the same form (the 32-bit `HexU32`)

// Reads an id of `bits` bits (16 or 32) from its JSON value into `out`; the
// refusal sentence when it does not read.
std::optional<std::string> read_hex_id(const nlohmann::json& value, int bits, std::uint32_t& out);
// "0x" and `bits` / 4 upper-case hexadecimal digits, zero-padded.
std::string hex_id_text(std::uint32_t value, int bits);

}  // namespace veltrix::findings::manufacturer_pids
