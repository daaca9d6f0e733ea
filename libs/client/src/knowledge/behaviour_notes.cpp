#include "veltrix/client/knowledge/behaviour_notes.hpp"

namespace veltrix::client {

std::vector<diagnostics::behaviour::KnownCheck> notes_for(
    const diagnostics::behaviour::KnownBehaviour& known, std::string_view check_id) {
  std::vector<diagnostics::behaviour::KnownCheck> notes;
  for (const auto& note : known.checks) {
    if (note.id == check_id) notes.push_back(note);
  }
  return notes;
}

}  // namespace veltrix::client
