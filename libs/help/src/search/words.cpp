/*
 * Cuts text into words and reduces each to a lower-case stem. Both the indexed pages and the
 * queries go through these functions, so a change here shifts both sides alike. The order is
 * fixed: find spans, lower, then stem, since the suffix tests know only lower-case letters.
 */
#include "veltrix/help/search/words.hpp"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "veltrix/core/utf8.hpp"

namespace veltrix::help::search {
namespace {

bool is_word_char(char32_t c) {
  if (c < 0x80) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }
  // Outside ASCII, any Unicode letter or number category counts as part of a word.
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.ends_with(tail);
}

}  // namespace

std::vector<WordSpan> word_spans(std::string_view text) {
  std::vector<WordSpan> out;
  bool in_word = false;
  std::size_t start = 0;
  for (std::size_t at = 0; at < text.size();) {
    const auto d = core::utf8::decode(text, at);
    // A malformed byte sequence ends the current word just as punctuation does.
    const bool word = d.well_formed() && is_word_char(d.code);
    if (word && !in_word) start = at;
    if (!word && in_word) out.push_back({start, at});
    in_word = word;
    at += d.size;
  }
  // A word that runs to the end of the text has no following character to close it.
  if (in_word) out.push_back({start, text.size()});
  return out;
}

std::string lower(std::string_view word) {
  bool ascii = true;
  for (const char c : word) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    std::string out(word);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(
      icu::StringPiece(word.data(), static_cast<std::int32_t>(word.size())));
  // The root locale keeps the result the same whatever language the machine is set to. The byte
  // length can change here, so offsets into the original word no longer apply.
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

// Strips plural endings only, and leaves words with non-ASCII bytes or under four letters as they
// are. The longer endings must be tested before the plain s: stories becomes story, boxes becomes
// box and patches becomes patch. Words in ss, us or is, such as status, keep their ending.
std::string stem(std::string_view word) {
  std::size_t chars = 0;
  for (const char c : word) {
    if (static_cast<unsigned char>(c) >= 0x80) return std::string(word);
    ++chars;
  }
  if (chars < 4) return std::string(word);
  if (ends_with(word, "ies")) return std::string(word.substr(0, word.size() - 3)) + "y";
  if (ends_with(word, "sses") || ends_with(word, "xes") || ends_with(word, "ches") ||
      ends_with(word, "shes")) {
    return std::string(word.substr(0, word.size() - 2));
  }
  if (ends_with(word, "s") && !ends_with(word, "ss") && !ends_with(word, "us") &&
      !ends_with(word, "is")) {
    return std::string(word.substr(0, word.size() - 1));
  }
  return std::string(word);
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  for (const WordSpan& w : word_spans(text))
    out.push_back(stem(lower(text.substr(w.start, w.end - w.start))));
  return out;
}

}  // namespace veltrix::help::search
