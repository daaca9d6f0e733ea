/*
 * Answers from the Held variant whether a revision is on hand and in which file. The same revision
 * and another one both give their file; NotHeld gives none.
 */
#include "veltrix/client/knowledge/share_held.hpp"

#include <variant>

namespace veltrix::client {

bool held_any(const knowledge::share::Held& held) {
  return !std::holds_alternative<knowledge::share::NotHeld>(held);
}

std::optional<std::string> held_file(const knowledge::share::Held& held) {
  if (const auto* same = std::get_if<knowledge::share::ThisRevision>(&held)) return same->file;
  if (const auto* other = std::get_if<knowledge::share::OtherRevision>(&held)) return other->file;
  return std::nullopt;
}

}  // namespace veltrix::client
