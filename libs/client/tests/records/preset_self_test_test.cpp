// A preset scene's timing line and a self-test's notes.
#include <gtest/gtest.h>

#include "veltrix/client/records/preset_entry.hpp"
#include "veltrix/client/records/self_test_entry.hpp"

namespace veltrix::client {
namespace preset_self_test_test {

using findings::snapshot::PresetEntry;
using findings::snapshot::SelfTestEntry;
using text::Sentence;

// Both tests fill an entry from a table and compare the finished display text. The timing line is
// all or nothing: one nonzero time brings out all three parts, and three zeros give no line.
// Self-test notes are the opposite, since each part is added on its own and the list may be empty.
TEST(PresetEntryTiming, OneLineOrNoneForAnEmptyScene) {
  struct Case {
    std::uint16_t up, down, wait;
    std::optional<std::string> timing;
  };
  // Times count tenths of a second and print with one decimal, so 25 gives 2.5 s and 600 gives
  // 60.0 s. The last row holds the 16-bit maximum in all three fields.
  const Case cases[] = {
      {0, 0, 0, std::nullopt},
      {25, 0, 0, "up 2.5 s / down 0.0 s / wait 0.0 s"},
      {1, 15, 600, "up 0.1 s / down 1.5 s / wait 60.0 s"},
      {0, 0, 1, "up 0.0 s / down 0.0 s / wait 0.1 s"},
      {65535, 65535, 65535, "up 6553.5 s / down 6553.5 s / wait 6553.5 s"},
  };
  for (const auto& c : cases) {
    PresetEntry entry;
    entry.scene = 7;
    entry.up_fade = c.up;
    entry.down_fade = c.down;
    entry.wait = c.wait;
    EXPECT_EQ(timing(entry), c.timing);
    EXPECT_EQ(id(entry), 7);
  }
}

TEST(SelfTestNotes, StatusResultDmxAndStopInThatOrder) {
  const Sentence failed("reading-self-test-status", {}, "failed");
  struct Case {
    const char* name;
    std::optional<Sentence> status;
    std::optional<bool> auto_terminates, restricts_dmx;
    std::optional<std::uint16_t> result_code;
    std::optional<std::string> result_label;
    std::vector<std::string> notes;
  };
  const auto none = std::nullopt;
  // A flag adds a note for one value only: auto_terminates when false, restricts_dmx when true.
  // The opposite value and an absent one both add nothing. A result label replaces the code, so
  // code 7 with a label shows the label alone, and an empty label still takes the place of the
  // code as an empty note.
  const Case cases[] = {
      {"number and description only", none, none, none, none, none, {}},
      {"all four", failed, false, true, 7, none,
       {"failed", "result code 7", "restricts DMX while running", "must be stopped"}},
      {"label over code", none, none, none, 7, "Motor stalled", {"Motor stalled"}},
      {"empty label still shown", none, none, none, 7, "", {""}},
      {"stops by itself, output free", none, true, false, none, none, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SelfTestEntry entry;
    // Number and description are set in every case but never expected among the notes, as the
    // first case shows with its empty list.
    entry.number = 2;
    entry.description = "Tilt";
    entry.status = c.status;
    entry.auto_terminates = c.auto_terminates;
    entry.restricts_dmx = c.restricts_dmx;
    entry.result_code = c.result_code;
    entry.result_label = c.result_label;
    EXPECT_EQ(notes(entry), c.notes);
  }
}

}  // namespace preset_self_test_test
}  // namespace veltrix::client
