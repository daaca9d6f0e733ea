#pragma once
// Walk: the budget one walk over a description's fields spends (layout,
// decoding, checking), and the limits every walk shares. They bound the work
// and memory any description can cause, self-containing ones included.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/pid/metadata/metadata_error.hpp"

namespace veltrix::rdm::pid::metadata {

inline constexpr std::uint32_t MAX_NESTING = 32;          // deepest field depth
inline constexpr std::uint64_t MAX_FIELDS = 65536;        // fields per walk
inline constexpr std::uint64_t MAX_TEXT_BYTES = 1048576;  // text per walk (1024 KiB)
inline constexpr std::uint32_t MAX_REF_HOPS = 16;         // "$ref" hops in a row that fail

struct Walk {
  std::uint64_t fields = 0;
  std::uint64_t text_bytes = 0;

  // Counts one more field; TooManyFields past MAX_FIELDS.
  Status<MetadataError> enter_field() { return count_field(fields); }
  // Adds `bytes` of text (saturating); TooMuchText past MAX_TEXT_BYTES.
  Status<MetadataError> add_text(std::uint64_t bytes) {
    text_bytes = bytes > std::numeric_limits<std::uint64_t>::max() - text_bytes
                     ? std::numeric_limits<std::uint64_t>::max()
                     : text_bytes + bytes;
    if (text_bytes > MAX_TEXT_BYTES) return MetadataError::too_much_text();
    return Unit{};
  }

  // Appends `sentence` to `problems`, counting its bytes as text; past the
  // budget the sentence is dropped and TooMuchText returned.
  Status<MetadataError> note(std::vector<std::string>& problems, std::string sentence) {
    auto r = add_text(sentence.size());
    if (!r) return r;
    problems.push_back(std::move(sentence));
    return Unit{};
  }

  // Raises a plain field counter by one; TooManyFields when it passes MAX_FIELDS.
  static Status<MetadataError> count_field(std::uint64_t& counter) {
    if (++counter > MAX_FIELDS) return MetadataError::too_many_fields();
    return Unit{};
  }
};

}  // namespace veltrix::rdm::pid::metadata
