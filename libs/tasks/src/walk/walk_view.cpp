/*
 * Puts the levels that were not seen into one localised sentence, or gives nothing when there are
 * none.
 */
#include "veltrix/tasks/walk/walk_view.hpp"

#include <cstdint>
#include <string>

namespace veltrix::tasks::walk {

std::optional<text::Sentence> unseen_sentence(std::span<const WalkLevel> unseen,
                                              const text::Locale& locale) {
  if (unseen.empty()) return std::nullopt;
  std::string levels;
  // Levels 0 without a meaning and 128 meaning Open become "0, 128 (Open)".
  for (const WalkLevel& level : unseen) {
    if (!levels.empty()) levels += ", ";
    levels += std::to_string(level.value);
    if (level.meaning) levels += " (" + *level.meaning + ")";
  }
  return text::Sentence(text::Message("walk-unseen")
                            .arg("count", static_cast<std::uint64_t>(unseen.size()))
                            .arg("levels", levels),
                        locale);
}

}  // namespace veltrix::tasks::walk
