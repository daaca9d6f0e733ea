#pragma once
// The JSON form of 32-bit ids in model files (`HexU32`, the software version
// ID): written "0x" and eight upper-case hexadecimal digits ("0x00030100");
// read as the 16-bit form is (manufacturer_pids/hex_u16.hpp), from a JSON
// integer 0..4294967295 or hexadecimal text. A string that is no such number
// gives "\"0xG1\" is not a 32-bit hex value"; any other value "data did not
// match any variant of untagged enum Raw".

#include "veltrix/json/codec.hpp"

namespace veltrix::knowledge::profile {

// The codec of one std::uint32_t id; its schema definition is "HexU32".
const json::Codec& hex_u32();

}  // namespace veltrix::knowledge::profile
