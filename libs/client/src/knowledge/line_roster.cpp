/*
 * Reads discovery results without changing them: text for a UID, a no-change test, and the UID
 * that identifies a row.
 */
#include "veltrix/client/knowledge/line_roster.hpp"

namespace veltrix::client {

std::string label(const findings::assess::UnresolvedUid& unresolved) {
  std::string text = unresolved.uid.to_string();
  if (unresolved.through) text += " \u2013 " + unresolved.through->to_string();
  return text;
}

bool unchanged(const tasks::roster::Roster& roster) {
  return roster.missing.empty() && roster.arrived.empty();
}

// The reference points into the argument, so it is valid only as long as that object lives.
const rdm::Uid& id(const findings::assess::UnresolvedUid& unresolved) {
  return unresolved.uid;
}

const rdm::Uid& id(const tasks::roster::MissingFixture& missing) {
  return missing.uid;
}

}  // namespace veltrix::client
