// A monitor event's severity, identity, sentence and status entry.
#include <gtest/gtest.h>

#include "veltrix/client/tasks/monitor_event.hpp"

namespace veltrix::client {
namespace monitor_event_test {

using findings::assess::Severity;

// Checks how severity, id, message and status_entry read a monitor event. The two builders fill
// each field with a fixed value, so two events built from equal deltas are equal, and a test that
// changes one field knows that field caused the result. The tables and cases then feed these
// events to the free functions, either bare or wrapped in a LineEvent that adds the device's uid.
// The severity and status entry come from the delta, while the message comes from the event's id
// and args.
veltrix::tasks::poll::Event event_of(veltrix::tasks::poll::Delta delta, std::string text = "said") {
  veltrix::tasks::poll::Event event;
  event.at_ms = 1'767'225'600'000;
  event.delta = std::move(delta);
  event.id = "delta";
  event.args = {{"n", 1}};
  event.text = std::move(text);
  return event;
}

// Severity is the one field that varies; the rest stay constant so that entries from separate
// calls compare equal, which the identity and status entry tests rely on.
findings::snapshot::StatusEntry entry_of(Severity severity) {
  findings::snapshot::StatusEntry entry;
  entry.severity = severity;
  entry.status_type = "error";
  entry.id = 0x0001;
  entry.text = "Lamp failed";
  return entry;
}

// A change is rated by the state it leads to, not the one it leaves: a sensor going from Error to
// Ok rates Ok, and a cleared status rates Ok although its entry still says Error. An appeared
// status takes its entry's severity.
TEST(MonitorEventSeverity, EveryKindOfChange) {
  struct Case {
    const char* kind;
    veltrix::tasks::poll::Delta delta;
    Severity severity;
  };
  const Case cases[] = {
      {"sensor into warning", veltrix::tasks::poll::SensorSeverityChanged{0, 0, "Head", Severity::Ok, Severity::Warning, 71.0, "\u00B0C"},
       Severity::Warning},
      {"sensor back to ok", veltrix::tasks::poll::SensorSeverityChanged{0, 0, "Head", Severity::Error, Severity::Ok, 40.0, "\u00B0C"}, Severity::Ok},
      {"status appeared", veltrix::tasks::poll::StatusAppeared{entry_of(Severity::Error)}, Severity::Error},
      {"status appeared, advisory", veltrix::tasks::poll::StatusAppeared{entry_of(Severity::Ok)}, Severity::Ok},
      {"status cleared", veltrix::tasks::poll::StatusCleared{entry_of(Severity::Error)}, Severity::Ok},
      {"config changed", veltrix::tasks::poll::ConfigChanged{"start_address", "1", "5"}, Severity::Warning},
      {"queued message", veltrix::tasks::poll::QueuedMessage{0x00F0, std::nullopt, std::nullopt, "00 05"}, Severity::Ok},
      {"comms errors", veltrix::tasks::poll::CommsErrors{0, 3, {0, 0, 3}}, Severity::Warning},
      {"dmx errors", veltrix::tasks::poll::DmxErrors{.from = 0, .to = 3}, Severity::Warning},
      {"device silent", veltrix::tasks::poll::DeviceSilent{}, Severity::Error},
      {"device back", veltrix::tasks::poll::DeviceBack{}, Severity::Ok},
      {"answered late", veltrix::tasks::poll::AnsweredLate{}, Severity::Warning},
      {"missed request", veltrix::tasks::poll::MissedRequest{}, Severity::Warning},
  };
  const auto uid = rdm::Uid::parse("7FF1:00000042").value();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(severity(event_of(c.delta)), c.severity);
    // Wrapping the event with a uid must not alter its severity.
    EXPECT_EQ(severity(veltrix::tasks::poll::LineEvent{uid, event_of(c.delta)}), c.severity);
  }
}

TEST(MonitorEventIdentity, EqualEventsShareItAndAnyDifferenceChangesIt) {
  const veltrix::tasks::poll::Event base = event_of(veltrix::tasks::poll::StatusAppeared{entry_of(Severity::Error)});
  EXPECT_EQ(id(base), id(event_of(veltrix::tasks::poll::StatusAppeared{entry_of(Severity::Error)})));

  // Six copies of the base, each changed in one place, so a part left out of the identity shows up
  // as the index printed on failure.
  std::vector<veltrix::tasks::poll::Event> others(6, base);
  others[0].at_ms += 1;
  others[1].delta = veltrix::tasks::poll::StatusCleared{entry_of(Severity::Error)};
  others[2].id = "delta-other";
  others[3].args = {{"n", 2}};
  others[4].text = "said otherwise";
  // The copy still holds a StatusAppeared, so std::get finds it; with another alternative it would
  // throw. The kind of change stays the same here and just the nested entry's text differs.
  std::get<veltrix::tasks::poll::StatusAppeared>(static_cast<veltrix::tasks::poll::DeltaKinds&>(others[5].delta)).entry.text = "Lamp out";
  for (std::size_t i = 0; i < others.size(); ++i) EXPECT_NE(id(others[i]), id(base)) << i;

  const auto a = rdm::Uid::parse("7FF1:00000042").value();
  const auto b = rdm::Uid::parse("7FF1:00000043").value();
  EXPECT_EQ(id(veltrix::tasks::poll::LineEvent{a, base}), id(veltrix::tasks::poll::LineEvent{a, base}));
  // The same event on two devices needs two identities, so the uid is part of a LineEvent's id.
  EXPECT_NE(id(veltrix::tasks::poll::LineEvent{a, base}), id(veltrix::tasks::poll::LineEvent{b, base}));
}

TEST(MonitorEventParts, MessageAndStatusEntry) {
  const veltrix::tasks::poll::Event appeared = event_of(veltrix::tasks::poll::StatusAppeared{entry_of(Severity::Error)});
  // ASSERT rather than EXPECT, because the next line dereferences the pointer and must not run on
  // null.
  ASSERT_NE(status_entry(appeared), nullptr);
  EXPECT_EQ(*status_entry(appeared), entry_of(Severity::Error));
  // The event is a temporary, so the pointer is compared with null and not kept.
  EXPECT_NE(status_entry(event_of(veltrix::tasks::poll::StatusCleared{entry_of(Severity::Ok)})), nullptr);
  EXPECT_EQ(status_entry(event_of(veltrix::tasks::poll::ConfigChanged{"personality", "1", "2"})), nullptr);

  // The sentence "said" in the event's text plays no part in the expected message.
  EXPECT_EQ(message(appeared), text::Message("delta", {{"n", 1}}));
  veltrix::tasks::poll::Event bare;
  bare.delta = veltrix::tasks::poll::DeviceBack{};
  EXPECT_EQ(message(bare).id(), "");
  EXPECT_TRUE(message(bare).args().empty());
}

}  // namespace monitor_event_test
}  // namespace veltrix::client
