/*
 * Turns arbitrary bytes into valid UTF-8 and trims white space from such text. decode walks the
 * bytes, asking sequence_at at each position whether to copy a character or to replace a broken
 * piece. trim_white_space decodes single characters from both ends and relies on its input already
 * being valid.
 */
#include "pid/lossy_utf8.hpp"

namespace veltrix::rdm::pid::lossy_utf8 {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool continuation(std::uint8_t b) {
  return (b & 0xC0) == 0x80;
}

// Length of the well-formed sequence starting at `at`, or 0 when it is not
// one; `valid_prefix` then holds how many bytes form a maximal ill-formed
// subsequence (at least 1).
std::size_t sequence_at(std::span<const std::uint8_t> s, std::size_t at,
                        std::size_t& valid_prefix) {
  const std::uint8_t lead = s[at];
  valid_prefix = 1;
  if (lead < 0x80) return 1;
  std::size_t need;
  std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    // The narrowed second-byte ranges shut out overlong forms after E0 and F0, surrogates after
    // ED, and values above U+10FFFF after F4.
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  for (std::size_t k = 1; k < need; ++k) {
    if (at + k >= s.size()) return 0;
    const std::uint8_t b = s[at + k];
    const bool ok = k == 1 ? (b >= lo && b <= hi) : continuation(b);
    if (!ok) return 0;
    // Counts the bytes accepted so far. E2 82 41 fails at 41 with a prefix of 2, giving one
    // replacement followed by "A". E0 80 fails at once with a prefix of 1, and 80 is then judged
    // alone, giving two replacements.
    valid_prefix = k + 1;
  }
  return need;
}

// Decodes one well-formed character at the front of `text`; `len` receives its length.
char32_t char_at(std::string_view text, std::size_t at, std::size_t& len) {
  // Needs `at` on a lead byte and the whole character present; neither is checked here.
  const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(text[at + k]); };
  const std::uint8_t lead = b(0);
  if (lead < 0x80) {
    len = 1;
    return lead;
  }
  if (lead < 0xE0) {
    len = 2;
    return char32_t((lead & 0x1F) << 6 | (b(1) & 0x3F));
  }
  if (lead < 0xF0) {
    len = 3;
    return char32_t((lead & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F));
  }
  len = 4;
  return char32_t((lead & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F));
}

// Zero-width characters such as U+200B are not in this set, so trimming leaves them in place.
bool white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace

std::string decode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // A starting size, not a limit: one broken byte grows into three.
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t prefix = 0;
    const std::size_t len = sequence_at(bytes, at, prefix);
    if (len == 0) {
      out += kReplacement;
      // The prefix is at least 1, so the loop always moves forward.
      at += prefix;
    } else {
      out.append(reinterpret_cast<const char*>(bytes.data() + at), len);
      at += len;
    }
  }
  return out;
}

// Returns a view into `text`, which must outlive it. If all of it is white space, begin reaches
// the end, the second loop is skipped and the view is empty.
std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t len = 0;
    if (!white_space(char_at(text, begin, len))) break;
    begin += len;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Step back to the start of the last character.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t len = 0;
    if (!white_space(char_at(text, start, len))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace veltrix::rdm::pid::lossy_utf8
