/*
 * Picks the notes of a known behaviour for one check, keeping their order and duplicates; empty
 * when none match.
 */
#include "veltrix/client/knowledge/behaviour_notes.hpp"

namespace veltrix::client {

std::vector<knowledge::quirks::KnownCheck> notes_for(
    const knowledge::quirks::KnownBehaviour& known, std::string_view check_id) {
  std::vector<knowledge::quirks::KnownCheck> notes;
  for (const auto& note : known.checks) {
    if (note.id == check_id) notes.push_back(note);
  }
  return notes;
}

}  // namespace veltrix::client
