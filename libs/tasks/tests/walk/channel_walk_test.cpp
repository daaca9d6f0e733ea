/*
 * Tests a channel walk in memory, from the plan it starts on to the record it ends in. Most tests
 * of the walk itself build it from one shared plan, then set its shown, marks or current fields
 * directly, so that unseen, record and finish can be checked without a fixture. Time comes from a
 * fake clock moved by hand, and the finish test uses a fake line as well. The rest pins the
 * wording of summaries, errors and the unseen notice.
 */
#include "veltrix/tasks/walk/channel_walk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_line.hpp"
#include "veltrix/tasks/walk/walk_view.hpp"

namespace veltrix::tasks::walk {
namespace channel_walk_test {

const text::Locale kEn;
constexpr rdm::Uid kUid{0x7FF1, 0x20};

// The position of a level in steps is its step number, from 0: on channel 3 of the plan below,
// step 0 is 63 and step 1 is 191.
WalkChannel walked(std::uint16_t channel, std::vector<WalkLevel> steps,
                   std::vector<HeldWith> with = {}) {
  WalkChannel c;
  c.channel = channel;
  c.name = "Ch " + std::to_string(channel);
  c.name_source = NameSource::Profile;
  c.steps = std::move(steps);
  c.with = std::move(with);
  return c;
}

// Has no steps, so there is nothing to put up: create refuses a plan made of these alone, and
// record leaves them out.
WalkChannel rested(std::uint16_t channel) {
  WalkChannel c;
  c.channel = channel;
  c.rest = 0;
  return c;
}

// Channel 1 at three plain levels with 3 held, 2 rested, 3 at two bands.
WalkPlan plan() {
  WalkPlan p;
  p.uid = kUid;
  p.start_address = 1;
  p.personality = 2;
  p.footprint = 3;
  p.source = WalkSource::Profile;
  p.profile_file = "acme/par.json";
  p.channels = {walked(1, {{0, {}}, {128, {}}, {255, {}}}, {{3, 255, "Ch 3"}}), rested(2),
                walked(3, {{63, "Off"}, {191, "On"}})};
  return p;
}

TEST(ChannelWalk, CreateNeedsAWalkedChannel) {
  testing::FakeClock clock;
  clock.set_unix_ms(1'700'000'000'123);
  WalkPlan all_rested = plan();
  all_rested.channels = {rested(1), rested(2)};
  WalkPlan empty;
  empty.uid = kUid;
  // A plan whose channels are all rested and one with no channels at all get the same refusal.
  for (const WalkPlan& p : {all_rested, empty}) {
    auto refused = ChannelWalk::create(p, 5, clock);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), WalkError::Kind::NoChannels);
    EXPECT_EQ(refused.error().message(), "7FF1:00000020 has no channels to walk in the mode it is in");
  }

  auto walk = ChannelWalk::create(plan(), 5, clock);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->about_unix_ms, 5u);
  EXPECT_EQ(walk->started_at_unix_ms, 1'700'000'000'123u);
  // Still 0 although the start time is set; a walk resumed from a journal has its start time here
  // instead.
  EXPECT_EQ(walk->last_at_unix_ms, 0u);
  EXPECT_EQ(walk->current, std::nullopt);
  EXPECT_EQ(walk->held_to, std::nullopt);
  EXPECT_FALSE(walk->full_frame);
  EXPECT_TRUE(walk->marks.empty() && walk->shown.empty() && walk->unseen_at_mark.empty());
  EXPECT_EQ(walk->plan, plan());
}

TEST(ChannelWalk, UnseenIsEveryLevelNeverPutUp) {
  testing::FakeClock clock;
  auto walk = ChannelWalk::create(plan(), std::nullopt, clock);
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->unseen(3), (std::vector<WalkLevel>{{63, "Off"}, {191, "On"}}));
  EXPECT_TRUE(walk->unseen(2).empty());   // rested: nothing to show
  EXPECT_TRUE(walk->unseen(9).empty());   // not in the plan
  // Pairs are channel and step number. {1, 1} takes 128 off channel 1 and leaves 0 and 255; {3, 1}
  // takes 191 off channel 3 and leaves 63.
  walk->shown = {{1, 1}, {3, 1}, {3, 7}};  // a step the plan lacks changes nothing
  EXPECT_EQ(walk->unseen(1), (std::vector<WalkLevel>{{0, {}}, {255, {}}}));
  EXPECT_EQ(walk->unseen(3), (std::vector<WalkLevel>{{63, "Off"}}));
}

TEST(ChannelWalk, RecordListsWalkedChannelsWithTheirLastMark) {
  testing::FakeClock clock;
  clock.set_unix_ms(1000);
  auto walk = ChannelWalk::create(plan(), 77, clock);
  ASSERT_TRUE(walk);

  // Nothing marked: every channel unmarked, nothing unseen, rested ones left out.
  clock.set_unix_ms(2000);
  const WalkRecord bare = walk->record({}, clock);
  EXPECT_EQ(bare.uid, kUid);
  EXPECT_EQ(bare.about_unix_ms, 77u);
  EXPECT_EQ(bare.started_at_unix_ms, 1000u);
  EXPECT_EQ(bare.finished_at_unix_ms, 2000u);
  EXPECT_EQ(bare.personality, 2);
  EXPECT_EQ(bare.source, WalkSource::Profile);
  EXPECT_EQ(bare.profile_file, "acme/par.json");
  EXPECT_FALSE(bare.incomplete);
  ASSERT_EQ(bare.channels.size(), 2u);
  EXPECT_EQ(bare.channels[0],
            (WalkedChannel{1, "Ch 1", NameSource::Profile, {}, {}, {{3, 255, "Ch 3"}}, {}}));
  EXPECT_EQ(bare.channels[1].channel, 3);
  EXPECT_EQ(bare.channels[1].verdict, std::nullopt);
  EXPECT_EQ(bare.summary(kEn).text(), "2 channels: 0 passed, 0 failed, 0 skipped, 2 not checked.");

  // Channel 3 marked twice: the second verdict, note and unseen levels, moved last.
  walk->marks = {{3, Verdict::Fail, "flickers"}, {1, Verdict::Pass, {}}};
  walk->unseen_at_mark[3] = {{63, "Off"}};
  // The old entry for channel 3 goes and the new one is added at the end, so that a channel has
  // one entry in marks.
  walk->marks.erase(walk->marks.begin());
  walk->marks.push_back({3, Verdict::Skip, "relay out"});
  // No level has been shown, so both levels of channel 3 are unseen now. They overwrite the single
  // level stored with the first mark.
  walk->unseen_at_mark[3] = walk->unseen(3);
  const std::vector<text::Sentence> problems = {
      text::Sentence(text::Message("walk-output-not-ended").arg("error", "gone"), kEn)};
  const WalkRecord marked = walk->record(problems, clock);
  EXPECT_EQ(marked.problems, problems);
  EXPECT_EQ(marked.channels[0].verdict, Verdict::Pass);
  EXPECT_EQ(marked.channels[0].note, std::nullopt);
  // No level of channel 1 was shown, but unseen_at_mark has no entry for it. The record reports
  // what was stored with the mark and does not work it out again.
  EXPECT_TRUE(marked.channels[0].unseen.empty());
  EXPECT_EQ(marked.channels[1].verdict, Verdict::Skip);
  EXPECT_EQ(marked.channels[1].note, "relay out");
  EXPECT_EQ(marked.channels[1].unseen, (std::vector<WalkLevel>{{63, "Off"}, {191, "On"}}));
}

TEST(WalkRecord, Summary) {
  struct Case {
    std::vector<std::optional<Verdict>> verdicts;
    const char* text;
  };
  // The "not checked" part appears only when some channel has no verdict, while the other three
  // counts are given even at 0. One channel takes the singular, and 0 takes the plural.
  const std::vector<Case> cases = {
      {{Verdict::Pass}, "1 channel: 1 passed, 0 failed, 0 skipped."},
      {{Verdict::Pass, Verdict::Fail, Verdict::Skip, Verdict::Pass},
       "4 channels: 2 passed, 1 failed, 1 skipped."},
      {{std::nullopt}, "1 channel: 0 passed, 0 failed, 0 skipped, 1 not checked."},
      {{Verdict::Fail, std::nullopt, std::nullopt}, "3 channels: 0 passed, 1 failed, 0 skipped, 2 not checked."},
      {{}, "0 channels: 0 passed, 0 failed, 0 skipped."},
  };
  for (const Case& c : cases) {
    WalkRecord r;
    for (const auto& v : c.verdicts) {
      WalkedChannel marked;
      marked.verdict = v;
      r.channels.push_back(marked);
    }
    const text::Sentence said = r.summary(kEn);
    EXPECT_EQ(said.id(), "walk-summary");
    EXPECT_EQ(said.text(), c.text);
  }
}

TEST(ChannelWalk, FinishStopsOnlyALevelThatIsUp) {
  const rdm::DmxFrame frame;
  enum class Up { Nothing, StopWorks, StopFails };
  for (const Up up : {Up::Nothing, Up::StopWorks, Up::StopFails}) {
    SCOPED_TRACE(static_cast<int>(up));
    test::FakeLine line;
    line.clock->set_unix_ms(9000);
    auto walk = ChannelWalk::create(plan(), std::nullopt, *line.clock);
    ASSERT_TRUE(walk);
    // A level counts as up when current is set. The fake line is given a held frame as well, so
    // that there is output for finish to end.
    if (up != Up::Nothing) {
      walk->current = StepRef{1, 2};
      line.fake->set_held(frame);
    }
    if (up == Up::StopFails) line.fake->script(testing::Answer::error("the port went away"));
    line.clock->set_unix_ms(9500);
    const WalkRecord r = walk->finish(line.controller, kEn);
    // Cleared in all three cases: a failed stop does not leave the walk with a level it counts as
    // up, and the record still comes back, with the failure as its one problem.
    EXPECT_EQ(walk->current, std::nullopt);
    EXPECT_EQ(r.finished_at_unix_ms, 9500u);
    EXPECT_EQ(line.fake->dmx_stops(), up == Up::Nothing ? 0u : 1u);
    if (up != Up::StopFails) {
      EXPECT_TRUE(r.problems.empty());
      continue;
    }
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].id(), "walk-output-not-ended");
    const std::string error = r.problems[0].args().at("error").as_text();
    EXPECT_NE(error.find("the port went away"), std::string::npos) << error;
    // Built from the argument itself, since the error may say more than the scripted words; the
    // check above only asks that they are in it.
    EXPECT_EQ(r.problems[0].text(), "Output may not have ended \u2014 " + error +
                                        ". Check the fixture is dark before it leaves the bench.");
  }
}

TEST(WalkError, Messages) {
  const text::Sentence changed(text::Message("walk-fixture-changed")
                                   .arg("field", "start_address")
                                   .arg("uid", "7FF1:00000020")
                                   .arg("from", 1)
                                   .arg("to", 33),
                               kEn);
  const text::Sentence taken(text::Message("walk-output-taken").arg("error", "sACN took it"), kEn);
  // fixture_changed and output_taken are given a finished sentence, and output passes on the
  // OutputError's own message unchanged. The kinds made from a UID or numbers place them in a
  // fixed text.
  const std::vector<std::pair<WalkError, std::string>> cases = {
      {WalkError::no_channels(kUid), "7FF1:00000020 has no channels to walk in the mode it is in"},
      {WalkError::not_shown(7), "channel 7 is not one this walk shows"},
      {WalkError::no_step(7, 3), "channel 7 has no step 3"},
      {WalkError::past_footprint(14, 12), "channel 14 is past the fixture's 12-slot footprint"},
      {WalkError::not_journal(), "not a channel walk's journal"},
      {WalkError::note_too_long(9000), "a note can be at most 8192 bytes; this one is 9000"},
      {WalkError::fixture_changed(changed),
       "The start address of 7FF1:00000020 is 33 now, where the report the walk was planned "
       "from says 1 \u2014 the walk's channels are that report's, so on the fixture as it is "
       "now it would drive the wrong ones, and nothing was driven. Take the report again and "
       "start the walk from it."},
      {WalkError::output_taken(taken),
       "The level shown is no longer on the wire \u2014 sACN took it. Nothing was marked, "
       "because what the fixture shows now is not that level. Show the channel again once the "
       "line is free, or finish the walk."},
      {WalkError::output(output::OutputError::channel_outside(600)),
       output::OutputError::channel_outside(600).message()},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(error.message(), text);
}

TEST(WalkView, UnseenSentence) {
  // No unseen level means no sentence at all, not an empty one, so a caller has to look before
  // using the result.
  EXPECT_EQ(unseen_sentence({}, kEn), std::nullopt);
  const std::vector<WalkLevel> one = {{63, "Off"}};
  EXPECT_EQ(unseen_sentence(one, kEn)->text(),
            "One level of this channel has not been put up yet: 63 (Off). A pass now covers it "
            "unseen.");
  // A level without a meaning is given as its number alone, and one with a meaning has it in
  // brackets: 0, 191 (On).
  const std::vector<WalkLevel> two = {{0, {}}, {191, "On"}};
  const auto said = unseen_sentence(two, kEn);
  EXPECT_EQ(said->id(), "walk-unseen");
  EXPECT_EQ(said->text(),
            "2 levels of this channel have not been put up yet: 0, 191 (On). A pass now covers "
            "them unseen.");
}

}  // namespace channel_walk_test
}  // namespace veltrix::tasks::walk
