#pragma once
// Bytes read as UTF-8, each invalid sequence (its longest valid prefix, or
// one byte) replaced by U+FFFD.

#include <string>
#include <string_view>

namespace veltrix::rdm::pid::metadata::detail {

std::string utf8_lossy(std::string_view bytes);

}  // namespace veltrix::rdm::pid::metadata::detail
