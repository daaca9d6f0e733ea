#pragma once
// Words as the help search sees them: maximal runs of Unicode letters and
// numbers, lower-cased by the Unicode rules, plurals folded.
//
//   words("The fixture's Parameters")   // {"the", "fixture", "s", "parameter"}

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix::help::search {

// Where one word lies in a text, as byte offsets.
struct WordSpan {
  std::size_t start = 0;
  std::size_t end = 0;
};

// The runs of letters and numbers of `text`, in order. Every other character
// (apostrophe and hyphen included, and ill-formed bytes) separates words.
std::vector<WordSpan> word_spans(std::string_view text);
// Full Unicode lower-casing.
std::string lower(std::string_view word);
// The stem of a lower-case word: "parameters" gives "parameter", "batteries"
// "battery", "switches" "switch"; short and non-ASCII words are their own.
std::string stem(std::string_view word);
// The words of `text`, each lower-cased and stemmed, in text order.
std::vector<std::string> words(std::string_view text);

}  // namespace veltrix::help::search
