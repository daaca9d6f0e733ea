// The channel walk sheet's texts as tables: names, landing lines with and
// without a start address, rest lines, held-with lists, the sweep line and
// its default button, the summary's counts and its per-channel notes.

#include "veltrix/ui/output/walk_texts.hpp"

#include <gtest/gtest.h>

namespace veltrix::ui {
namespace walk_texts_test {

using tasks::walk::HeldWith;
using tasks::walk::Verdict;
using tasks::walk::WalkedChannel;
using tasks::walk::WalkLevel;
using tasks::walk::WalkView;

// A start of nullopt stands for a fixture without a start address, which makes the landing line
// leave out its DMX part.
WalkView up(std::uint16_t channel, std::optional<std::uint16_t> start) {
  WalkView view;
  view.channel.channel = channel;
  view.hold.start_address = start;
  return view;
}

TEST(WalkTexts, NamesLandingAndRestLines) {
  // The number stands in for a missing name alone. An empty name is still a name and is not
  // replaced.
  EXPECT_EQ(channel_name(std::nullopt, 7), "Channel 7");
  EXPECT_EQ(channel_name(std::string(), 7), "") << "an empty name stays empty";
  EXPECT_EQ(channel_name(std::string("Dimmer"), 7), "Dimmer");

  // The DMX slot is the start address plus the channel less one, as channel 1 sits on the start
  // address itself: start 100 and channel 5 give 100 + 5 - 1 = 104.
  const std::vector<std::pair<WalkView, QString>> landings = {
      {up(3, std::nullopt), "Fixture channel 3"},
      {up(1, 1), "Fixture channel 1 · DMX 1"},
      {up(5, 100), "Fixture channel 5 · DMX 104"},
  };
  for (const auto& [view, line] : landings) EXPECT_EQ(landing_line(view), line);

  tasks::walk::WalkChannel channel;
  EXPECT_EQ(rest_line(channel),
            "Every other channel at its starting level; this one has none, so it is not sent when you move on.");
  // A rest level of 0 is a level to go back to, not a missing one. The line must depend on whether
  // a level is set and not on its value, or a channel resting at 0 would be said to have none.
  channel.rest = 0;
  EXPECT_EQ(rest_line(channel),
            "Every other channel at its starting level; this one goes back to 0 when you move on.");

  // Without a meaning the text is empty, and the bare level is not shown either.
  EXPECT_EQ(level_meaning(WalkLevel{200, std::nullopt}), "");
  EXPECT_EQ(level_meaning(WalkLevel{200, "Strobe fast"}), "200 · Strobe fast");
}

TEST(WalkTexts, HeldWithJoinsAsAnAndList) {
  const HeldWith dimmer{1, 255, "Dimmer"};
  const HeldWith unnamed{3, 128, std::nullopt};
  // The name holds a Qt place marker on purpose. If names and levels were filled in by successive
  // QString::arg calls, a later call would replace the "%1" inside the name.
  const HeldWith shutter{2, 20, "Shutter %1"};
  // Two entries are joined by "and" without a comma, while three take a comma before the "and"
  // too. An entry without a name falls back to its channel number.
  const std::vector<std::pair<std::vector<HeldWith>, QString>> cases = {
      {{}, ""},
      {{dimmer}, "Dimmer at 255"},
      {{dimmer, unnamed}, "Dimmer at 255 and Channel 3 at 128"},
      {{dimmer, shutter, unnamed}, "Dimmer at 255, Shutter %1 at 20, and Channel 3 at 128"},
  };
  for (const auto& [held, text] : cases) EXPECT_EQ(held_with(held), text);
}

TEST(WalkTexts, SweepLineAndItsDefaultButton) {
  appmodel::SweepState sweep;
  // Two modes are listed here while three are picked below. The "of 3" in the line thus comes from
  // the picked modes and not from the length of this list. The "%2" in the name must come through
  // unchanged, as in the held-with list.
  sweep.personalities = tasks::edit::Personalities{1, {{2, 12, "Std %2"}, {3, 20, std::nullopt}}};
  sweep.picked = {1, 2, 3};
  sweep.walked_so_far = 2;
  EXPECT_EQ(sweep_line(sweep), "") << "no mode entered";
  // The line stays empty until a mode is entered, even with modes picked and a count already set.
  // The button reads "Next Mode" at 2 of 3 and turns to "Finish Sweep" when the walked count
  // reaches the three picked.
  sweep.entered.emplace();
  sweep.entered->personality = 2;
  EXPECT_EQ(sweep_line(sweep), "Mode sweep: personality 2 Std %2, 2 of 3");
  EXPECT_EQ(sweep_advance_title(sweep), "Next Mode");
  sweep.walked_so_far = 3;
  EXPECT_EQ(sweep_advance_title(sweep), "Finish Sweep") << "on the last picked mode";

  // The first flag chooses the text about moving to the next mode and the second the one for a
  // finished walk. With neither set the general hint shows. Just the openings are compared, so the
  // rest of the wording can change without touching this test.
  EXPECT_TRUE(walk_footer_text(true, false).startsWith("Next Mode ends output"));
  EXPECT_TRUE(walk_footer_text(false, true).startsWith("Every channel is checked."));
  EXPECT_TRUE(walk_footer_text(false, false).startsWith("Each level stays up"));
}

TEST(WalkSummary, CountsEachVerdictAndTheUnmarked) {
  tasks::walk::WalkRecord record;
  EXPECT_EQ(walk_summary_line(record), "0 passed, 0 failed, 0 skipped, 0 not checked");
  // Five channels in mixed order: two passes, one fail and two without a verdict. The unmarked
  // ones are counted as "not checked", apart from the skipped, so the four numbers add up to the
  // channels.
  for (auto verdict : {std::optional(Verdict::Pass), std::optional<Verdict>(), std::optional(Verdict::Fail),
                       std::optional(Verdict::Pass), std::optional<Verdict>()}) {
    record.channels.emplace_back();
    record.channels.back().verdict = verdict;
  }
  EXPECT_EQ(walk_summary_line(record), "2 passed, 1 failed, 0 skipped, 2 not checked");
}

TEST(WalkSummary, NoteThenHeldWithOnlyOnceMarkedThenLevelsNeverShown) {
  // This channel has every part a note can have, and the others are copies with parts taken away.
  // The unmarked copy keeps its held-with list, so its absence from the text comes from the
  // missing verdict and not from an empty list.
  WalkedChannel flickers;
  flickers.channel = 4;
  flickers.verdict = Verdict::Pass;
  flickers.note = "flickers";
  flickers.with = {HeldWith{3, 255, std::nullopt}};
  flickers.unseen = {WalkLevel{128, std::nullopt}, WalkLevel{255, "Open"}};
  WalkedChannel unmarked = flickers;
  unmarked.verdict.reset();
  unmarked.note.reset();
  WalkedChannel held_only = flickers;
  held_only.note.reset();
  held_only.unseen.clear();
  WalkedChannel noted = flickers;
  noted.with.clear();
  noted.unseen.clear();
  // Brackets appear when a note comes first, with a semicolon between the two parts inside them.
  // Without a note the part stands bare. The never-shown levels are given by number alone, so the
  // meaning "Open" does not appear.
  const std::vector<std::tuple<const char*, WalkedChannel, QString>> cases = {
      {"both parts after the note", flickers, "flickers (with Channel 3 at 255; 128 and 255 never shown)"},
      {"unmarked: never-shown only", unmarked, "128 and 255 never shown"},
      {"marked, no note", held_only, "with Channel 3 at 255"},
      {"the note alone", noted, "flickers"},
      {"nothing to say", WalkedChannel{}, ""},
  };
  for (const auto& [what, channel, note] : cases) EXPECT_EQ(walk_summary_note(channel), note) << what;
}

TEST(WalkTexts, VerdictLooks) {
  const QPalette palette;
  // A missing verdict has a look of its own, distinct from Skip, in line with the summary, which
  // counts the two apart.
  const std::vector<std::pair<std::optional<Verdict>, std::pair<QString, QString>>> cases = {
      {Verdict::Pass, {"checkmark.circle.fill", "Passed"}},
      {Verdict::Fail, {"xmark.circle.fill", "Failed"}},
      {Verdict::Skip, {"minus.circle", "Skipped"}},
      {std::nullopt, {"circle", "Not checked"}},
  };
  for (const auto& [verdict, look] : cases) {
    const VerdictLook shown = verdict_look(verdict, palette);
    EXPECT_EQ(std::pair(shown.symbol, shown.spoken), look);
  }
  // The expected colour is worked out from the same palette instead of being written as a fixed
  // value, so the test holds whatever palette it runs with.
  EXPECT_EQ(verdict_look(Verdict::Fail, palette).colour, severity_colour(SeverityColour::FaultMark, palette));
}

}  // namespace walk_texts_test
}  // namespace veltrix::ui
