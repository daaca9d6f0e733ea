#pragma once
// The lines of a JSON Lines text that are not blank, as the store's readers
// take them: split at line feeds, a carriage return before one dropped, each
// with its number counting every line (blank ones included).

#include <cstddef>
#include <string_view>
#include <vector>

#include "veltrix/core/utf8.hpp"

namespace veltrix::diagnostics::captures {

struct TextLine {
  std::size_t number;  // from 1
  std::string_view text;
};

inline std::vector<TextLine> non_blank_lines(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    const bool ended = end != std::string_view::npos;
    if (!ended) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (ended && line.ends_with('\r')) line.remove_suffix(1);
    ++number;
    if (!core::utf8::trim_white_space(line).empty()) lines.push_back({number, line});
    start = end + 1;
  }
  return lines;
}

}  // namespace veltrix::diagnostics::captures
