#pragma once
// f64_or_null_codec: a 64-bit float whose JSON null reads as not-a-number,
// for statistics written while a non-finite value (written as null) may
// stand in them. Written as any f64 (a non-finite value as null); schema
// {"type": ["number", "null"], "format": "double"} in both forms.

#include "veltrix/json/codec.hpp"

namespace veltrix::json {

const Codec& f64_or_null_codec();

}  // namespace veltrix::json
