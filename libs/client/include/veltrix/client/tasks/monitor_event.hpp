#pragma once
// How the monitor views list and colour a monitor's events: an event's
// identity in a list, its severity (by its change's kind), its sentence and
// the status message it is about.
//
// The identity is a 64-bit hash of every field: equal events share it, and
// two events seen in one poll that differ in nothing also share it, so a list
// model keyed by it needs a tie-breaker (the row's position). It is stable
// only while the application runs; never store or send it.

#include <cstdint>

#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/text/message.hpp"

namespace veltrix::client {

// A hash of the time, the change (its kind and its facts), the message id,
// its arguments and the rendered text.
std::uint64_t id(const tasks::poll::Event& event);
// The same with the unit's UID in front.
std::uint64_t id(const tasks::poll::LineEvent& event);

// The change's severity: a sensor's new severity; a status message's own when
// it appeared, ok when it cleared; warning for a changed address or
// personality, more corrupt RDM frames or DMX packets, a late answer or a
// missed request; error when the unit fell silent; ok for a queued message
// and for a unit that answers again.
findings::assess::Severity severity(const tasks::poll::Event& event);
findings::assess::Severity severity(const tasks::poll::LineEvent& event);

// The event's sentence without its rendered text.
text::Message message(const tasks::poll::Event& event);

// The status message that appeared or cleared; null for every other kind.
const findings::snapshot::StatusEntry* status_entry(const tasks::poll::Event& event);

}  // namespace veltrix::client
