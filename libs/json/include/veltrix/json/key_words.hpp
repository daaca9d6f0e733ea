#pragma once
// json::KeyWords: a key a record expects next, with its closing quote, laid
// out in two words for one masked compare against the text (when the two fit
// sixteen bytes). TextReader::next_key takes it beside the key.

#include <cstdint>
#include <string_view>

namespace veltrix::json {

struct KeyWords {
  std::uint64_t word[2] = {};
  std::uint64_t mask[2] = {};
  bool fits = false;
  static KeyWords of(std::string_view key);
};

}  // namespace veltrix::json
