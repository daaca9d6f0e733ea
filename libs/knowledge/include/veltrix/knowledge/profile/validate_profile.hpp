#pragma once
// The publishing check of a model file: every claim names its source and its
// numbers hang together. Each broken rule is one sentence, in the order of
// the rules and, within a rule, of the records in the file; an empty list
// means the file may be offered for publishing. Never fails, changes
// nothing.
//
//   auto problems = profile::validate_profile(file, "acme/spot-300.json", locale);

#include <cstddef>
#include <string_view>
#include <vector>

#include "veltrix/knowledge/profile/fixture_profile.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::knowledge::profile {

// Longest source or note of a load plan a load run keeps, in bytes.
inline constexpr std::size_t kLoadNoteMax = 8192;

// Rules in order: the file's source, a prototyping manufacturer ID, repeated
// personality and sensor numbers, sensor totals, quirks, load plans, setup
// notes, slot layouts. `file` names the file in every sentence.
std::vector<text::Sentence> validate_profile(const FixtureProfile& profile, std::string_view file,
                                             const text::Locale& locale);

}  // namespace veltrix::knowledge::profile
