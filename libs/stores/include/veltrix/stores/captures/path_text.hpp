#pragma once
// A path in a JSON document: its display text.

#include <filesystem>

#include "veltrix/json/codec.hpp"

namespace veltrix::stores::captures {

const json::Codec& path_text();

}  // namespace veltrix::stores::captures
