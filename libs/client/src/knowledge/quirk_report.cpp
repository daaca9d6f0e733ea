/*
 * Answers questions about quirk reports, identity notes and lifetime counters. Two of the
 * functions split one list of notes by sentence id: model_file_note picks the model-file sentence,
 * further_notes keeps the others in their order.
 */
#include "veltrix/client/knowledge/quirk_report.hpp"

namespace veltrix::client {
namespace {

constexpr std::string_view kModelFileNote = "identity-model-file";

}  // namespace

bool is_empty(const knowledge::quirks::QuirkReport& report) {
  return report.quirks.empty();
}

// An id that several quirks contradict appears once. The transparent comparator lets callers look
// up a string_view without building a string.
std::set<std::string, std::less<>> contradicts(const knowledge::quirks::QuirkReport& report) {
  std::set<std::string, std::less<>> ids;
  for (const auto& quirk : report.quirks)
    ids.insert(quirk.contradicts.begin(), quirk.contradicts.end());
  return ids;
}

const std::string& id(const knowledge::quirks::KnownQuirk& quirk) {
  return quirk.kind;
}

std::optional<text::Sentence> model_file_note(
    const knowledge::quirks::IdentityNote& note) {
  for (const auto& sentence : note.notes) {
    if (sentence.id() == kModelFileNote) return sentence;
  }
  return std::nullopt;
}

std::vector<text::Sentence> further_notes(
    const knowledge::quirks::IdentityNote& note) {
  std::vector<text::Sentence> further;
  for (const auto& sentence : note.notes) {
    if (sentence.id() != kModelFileNote) further.push_back(sentence);
  }
  return further;
}

std::optional<knowledge::lifetime::LifetimeCounter> counter(
    const knowledge::lifetime::Lifetime& lifetime, std::string_view name) {
  // The counter is copied out, so the result does not depend on the lifetime object staying alive.
  if (const auto* found = lifetime.get(name)) return *found;
  return std::nullopt;
}

}  // namespace veltrix::client
