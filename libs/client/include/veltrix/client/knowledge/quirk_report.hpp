#pragma once
// What the fixture report reads off a unit's quirk report: whether it names
// any quirk, the findings its quirks contradict (left out of the report), a
// quirk's list identity, the identity note's lines and a lifetime counter.
//
//   const auto hidden = contradicts(report);
//   for (const auto& f : snapshot_findings) if (!hidden.contains(f.id)) show(f);

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/knowledge/lifetime/lifetime.hpp"
#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::client {

// True exactly when the report names no quirk. Unlike the engine's own
// `QuirkReport::is_empty`, an identify reading, an identity note or lifetime
// counters do not count: none of them is a quirk.
bool is_empty(const knowledge::quirks::QuirkReport& report);

// Every message id any quirk contradicts, each once.
std::set<std::string, std::less<>> contradicts(const knowledge::quirks::QuirkReport& report);

// A quirk's list identity: its kind as the file spells it.
const std::string& id(const knowledge::quirks::KnownQuirk& quirk);

// The first note "identity-model-file": the help of the header's model-file
// line. None when there is none.
std::optional<text::Sentence> model_file_note(
    const knowledge::quirks::IdentityNote& note);

// The notes whose id is not "identity-model-file", in order: the header's
// lines below the model file. A second model-file note is in neither.
std::vector<text::Sentence> further_notes(
    const knowledge::quirks::IdentityNote& note);

// The first counter named exactly `name` ("device_hours", "lamp_hours",
// "lamp_strikes", "power_cycles"; letter case counts); none when absent.
std::optional<knowledge::lifetime::LifetimeCounter> counter(
    const knowledge::lifetime::Lifetime& lifetime, std::string_view name);

}  // namespace veltrix::client
