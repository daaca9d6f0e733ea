#pragma once
// The GDTF Share catalogue ranked for one unit: the entries whose
// manufacturer matches one of the unit's brands, narrowed to those named like
// its model or with a mode as wide as its footprint (or every brand entry
// when none is), scored and ordered, with a recommendation when the evidence
// allows and findings that say how strong the list is.
//
//   auto list = shortlist(catalogue, Target::from_snapshot(s), library, 10, locale);
//
// Score: 3 per brand match step, 2 per model match step (none 0, partial 1,
// exact 2), 3 when the width agrees, 1 when the maker uploaded it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/knowledge/share/catalogue.hpp"
#include "veltrix/knowledge/share/fetch.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::knowledge::share {

// How well two names match, ordered.
enum class NameMatch : std::uint8_t { None, Partial, Exact };

// Both normalised: exact when equal; partial when every word of the shorter
// (the first on a tie) is a word of the longer; none otherwise or when
// either is empty.
NameMatch name_match(std::string_view a, std::string_view b);

struct Candidate {
  ShareEntry entry;
  NameMatch brand = NameMatch::None;
  NameMatch model = NameMatch::None;
  bool footprint_agrees = false;
  std::uint32_t score = 0;
  Held held;
  bool recommended = false;
  friend bool operator==(const Candidate&, const Candidate&) = default;
};

struct Shortlist {
  Target target;
  std::vector<Candidate> candidates;
  std::uint64_t of_brand = 0;
  bool broadened = false;
  std::optional<text::Sentence> recommendation;
  std::vector<findings::assess::Finding> findings;
  friend bool operator==(const Shortlist&, const Shortlist&) = default;
};

Shortlist shortlist(const Catalogue& catalogue, const Target& target, const gdtf::GdtfLibrary& library,
                    std::size_t limit, const text::Locale& locale);

const json::Codec& json_codec(const NameMatch*);
const json::Codec& json_codec(const Candidate*);
const json::Codec& json_codec(const Shortlist*);

}  // namespace veltrix::knowledge::share
