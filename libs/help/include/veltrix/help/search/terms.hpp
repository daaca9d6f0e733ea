#pragma once
// The terms of a search query: its words without stop words, each with the
// other stems of its bench synonym group, the last one a prefix while it is
// still being typed.
//
//   terms("why does the fixture flicker")   // "fixture" (synonyms "unit",
//                                           // "responder"), "flicker" (prefix)

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix::help::search {

struct Term {
  std::string word;                   // the stem
  std::vector<std::string> synonyms;  // other stems of its group
  bool prefix = false;                // may match a longer word beginning with it
  friend bool operator==(const Term&, const Term&) = default;
};

std::vector<Term> terms(std::string_view query);

// Stop words ("a", "how", "the", ...), compared with a lower-cased word or stem.
bool is_stop_word(std::string_view word);
// The synonym group of a stem, from the process-wide map built on first use.
std::optional<int> synonym_group(std::string_view stem);

}  // namespace veltrix::help::search
