#include "veltrix/client/knowledge/quirk_report.hpp"

namespace veltrix::client {
namespace {

constexpr std::string_view kModelFileNote = "identity-model-file";

}  // namespace

bool is_empty(const diagnostics::quirks::QuirkReport& report) {
  return report.quirks.empty();
}

std::set<std::string, std::less<>> contradicts(const diagnostics::quirks::QuirkReport& report) {
  std::set<std::string, std::less<>> ids;
  for (const auto& quirk : report.quirks)
    ids.insert(quirk.contradicts.begin(), quirk.contradicts.end());
  return ids;
}

const std::string& id(const diagnostics::quirks::KnownQuirk& quirk) {
  return quirk.kind;
}

std::optional<diagnostics::text::Sentence> model_file_note(
    const diagnostics::quirks::IdentityNote& note) {
  for (const auto& sentence : note.notes) {
    if (sentence.id() == kModelFileNote) return sentence;
  }
  return std::nullopt;
}

std::vector<diagnostics::text::Sentence> further_notes(
    const diagnostics::quirks::IdentityNote& note) {
  std::vector<diagnostics::text::Sentence> further;
  for (const auto& sentence : note.notes) {
    if (sentence.id() != kModelFileNote) further.push_back(sentence);
  }
  return further;
}

std::optional<diagnostics::lifetime::LifetimeCounter> counter(
    const diagnostics::lifetime::Lifetime& lifetime, std::string_view name) {
  if (const auto* found = lifetime.get(name)) return *found;
  return std::nullopt;
}

}  // namespace veltrix::client
