#pragma once
// Scoring sections against query terms, the snippet of a hit, and the ranked
// search over a set of pages (Help::search runs it over the localized pages).
//
// A term weighs 1.0 against its own stem, 0.8 against a synonym and 0.6, as
// a prefix, against a longer word; a section scores per term 6x its best
// title word, 3x its best heading word and the sum of its three best text
// words, and matches only when every term scores.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/help/raw_topic.hpp"
#include "veltrix/help/search/hit.hpp"
#include "veltrix/help/search/indexed.hpp"
#include "veltrix/help/search/terms.hpp"

namespace veltrix::help {
class Help;
}

namespace veltrix::help::search {

float weight(const Term& term, std::string_view word);
// The section's score, or none when some term is not found in it.
std::optional<float> search(std::span<const Term> terms, const Indexed& section);
// Up to about 160 bytes of `text` around its first word that any term weighs,
// cut on word boundaries, "…" marking a cut.
std::string snippet(std::string_view text, std::span<const Term> terms);

// The hits for `query` over `pages` (in that order) as `help` lists and
// reaches them, best first; sections not compiled in are split on the spot.
std::vector<Hit> rank(const Help& help, std::span<const RawTopic* const> pages,
                      std::string_view query);

}  // namespace veltrix::help::search
