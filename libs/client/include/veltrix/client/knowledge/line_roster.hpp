#pragma once
// What the sidebar and the universe report read off a discovery's roster and
// its unresolved UIDs: the line an unresolved entry is shown by, whether the
// line is as it was, and the list identities.
//
//   label(unresolved);   // "0001:00000010 – 0001:000000FF" for a range

#include <string>

#include "veltrix/findings/assess/discovery_findings.hpp"
#include "veltrix/tasks/roster/roster.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::client {

// The UID; for a range, the first UID, " – " (an en dash between spaces) and
// the last.
std::string label(const findings::assess::UnresolvedUid& unresolved);

// Nothing went missing and nothing arrived; the counts and findings are not
// looked at.
bool unchanged(const tasks::roster::Roster& roster);

// List identities: the UID.
const rdm::Uid& id(const findings::assess::UnresolvedUid& unresolved);
const rdm::Uid& id(const tasks::roster::MissingFixture& missing);

}  // namespace veltrix::client
