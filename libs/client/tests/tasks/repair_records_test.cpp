// Symptoms, repair notes, finished counters, repair sheets, walks, holds and
// load reports as the task views read them.
#include <gtest/gtest.h>

#include "veltrix/client/tasks/channel_walk.hpp"
#include "veltrix/client/tasks/counter_reset.hpp"
#include "veltrix/client/tasks/hold_report.hpp"
#include "veltrix/client/tasks/load_report.hpp"
#include "veltrix/client/tasks/repair_note.hpp"
#include "veltrix/client/tasks/repair_sheet.hpp"
#include "veltrix/client/tasks/symptom.hpp"

namespace veltrix::client {
namespace repair_records_test {

using findings::symptom::Symptom;

// Checks the small functions that turn task records into identities, titles, times and states for
// display. Most cases build a record with the few fields that matter, leave the rest at their
// defaults, and compare the result with a literal. The id overloads differ in what they return: a
// token for a symptom, the symptom itself for a reading or a name, a number for a channel. Times
// are stored in Unix milliseconds and read back as fractional seconds.
TEST(Symptoms, FixedOrderTokensAndIdentity) {
  const std::vector<std::string_view> tokens = {"wrong-colors", "flickers", "no-response", "moves-wrong",
                                                "overheats",    "dim",      "wrong-address"};
  // The sizes must match before the loop, which indexes both lists by the same position.
  ASSERT_EQ(all_symptoms().size(), tokens.size());
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(id(all_symptoms()[i]), tokens[i]);
    EXPECT_EQ(symptom_from(tokens[i]), all_symptoms()[i]);
  }
  // Tokens match exactly: an underscore, a capital, an empty text or a trailing space gives no
  // symptom rather than the nearest one.
  for (const std::string_view wrong : {"no_response", "No-response", "noResponse", "", "dim "})
    EXPECT_EQ(symptom_from(wrong), std::nullopt) << wrong;

  findings::symptom::SymptomReading reading;
  reading.symptom = Symptom::Overheats;
  EXPECT_EQ(id(reading), Symptom::Overheats);
  EXPECT_EQ(id(session::SymptomName{text::Sentence(), Symptom::Dim}), Symptom::Dim);

  findings::symptom::Seen seen;
  // A symptom with no time set reads as the epoch, not as an absent value.
  EXPECT_EQ(last_seen(seen), UnixMoment{});
  seen.last_unix_ms = 1'500;
  EXPECT_DOUBLE_EQ(last_seen(seen).time_since_epoch().count(), 1.5);
}

TEST(RepairNotes, AbsentEmptyAndSetComplaintsStayApart) {
  stores::captures::RepairNote note;
  note.written_at_unix_ms = 1'500;
  EXPECT_DOUBLE_EQ(written_at(note).time_since_epoch().count(), 1.5);
  EXPECT_EQ(complaint_change(note), ComplaintChange::Unchanged);
  // An empty list is a value of its own: it clears the complaints, whereas a note whose list was
  // never set leaves them as they were.
  note.symptoms = std::vector<Symptom>{};
  EXPECT_EQ(complaint_change(note), ComplaintChange::Cleared);
  note.symptoms = std::vector<Symptom>{Symptom::Dim};
  EXPECT_EQ(complaint_change(note), ComplaintChange::Set);

  tasks::repair_sheet::RepairSheet sheet;
  sheet.written_at_unix_ms = 1'767'225'600'250;
  EXPECT_DOUBLE_EQ(written_at(sheet).time_since_epoch().count(), 1'767'225'600.25);
}

TEST(CounterResetTitle, TheFourCountersByExactText) {
  // The last four rows are not known counters, and their text comes back unchanged, including the
  // wrong capital and the trailing space.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"lamp_hours", "Lamp hours"},     {"lamp_strikes", "Lamp strikes"}, {"device_hours", "Device hours"},
      {"power_cycles", "Power cycles"}, {"Lamp_hours", "Lamp_hours"},     {"lamp_hours ", "lamp_hours "},
      {"fan_hours", "fan_hours"},       {"", ""},
  };
  for (const auto& [counter, shown] : cases) EXPECT_EQ(counter_title(counter), shown) << counter;

  using rdm::pid::config::Counter;
  EXPECT_EQ(title({Counter::LampStrikes, std::nullopt, 0}), "Lamp strikes");
  EXPECT_EQ(title({Counter::PowerCycles, 12, 0}), "Power cycles");
}

// Makes one step per level, so an empty list gives a channel that has not been walked.
tasks::walk::WalkChannel walk_channel(std::uint16_t number, std::vector<std::uint8_t> levels) {
  tasks::walk::WalkChannel channel;
  channel.channel = number;
  for (const std::uint8_t level : levels) channel.steps.push_back({level, std::nullopt});
  return channel;
}

TEST(TaskIdentities, WalkChannelsHeldChannelsAndLoadReports) {
  tasks::walk::WalkPlan plan;
  plan.channels = {walk_channel(1, {0, 255}), walk_channel(2, {}), walk_channel(3, {128})};
  // A rest value alone does not make a channel walked: channel 2 has no steps, so it is left out
  // of the result.
  plan.channels[1].rest = 0;
  const auto shown = walked(plan);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], plan.channels[0]);
  EXPECT_EQ(shown[1], plan.channels[2]);
  EXPECT_FALSE(walked(plan.channels[1]));
  EXPECT_EQ(id(plan.channels[2]), 3);
  tasks::walk::WalkedChannel marked;
  marked.channel = 7;
  EXPECT_EQ(id(marked), 7);
  plan.channels.erase(plan.channels.begin());
  // After the first erase the list holds channels 2 and 3, so this removes channel 3 and leaves
  // the one without steps.
  plan.channels.erase(plan.channels.begin() + 1);
  EXPECT_TRUE(walked(plan).empty());

  tasks::output::HoldReport hold;
  hold.slots = 512;
  EXPECT_TRUE(is_zero(hold));
  // A listed channel makes the hold non-zero even at value 0, so the list being empty decides, not
  // the levels in it.
  hold.channels.push_back({.channel = 12, .fixture_channel = std::nullopt, .value = 0});
  EXPECT_FALSE(is_zero(hold));
  EXPECT_EQ(id(hold.channels[0]), 12);

  tasks::load::LoadReport first, second;
  first.started_ms = second.started_ms = 1'767'225'600'000;
  second.level = 128;
  EXPECT_EQ(id(first), id(second));  // same millisecond, same key: rows need a tie-breaker
}

}  // namespace repair_records_test
}  // namespace veltrix::client
