// Walk journal lines: how one line reads, and resuming a walk from its lines.

#include "veltrix/tasks/walk/walk_journal_line.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "veltrix/tasks/walk/channel_walk.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::tasks::walk {
namespace walk_journal_test {

const text::Locale kEn;
constexpr rdm::Uid kUid{0x7FF1, 0x20};

// Channel 1 walked at two levels with 3 held, 2 rested, 3 walked at one.
WalkPlan plan() {
  WalkPlan p;
  p.uid = kUid;
  p.start_address = 1;
  p.personality = 1;
  p.footprint = 3;
  p.device_info_footprint = 3;
  p.source = WalkSource::Profile;
  p.profile_file = "acme/par.json";
  p.layout_source = "manual";
  WalkChannel one{1, "Dimmer", NameSource::Profile, 0, {{0, {}}, {255, {}}}, {{3, 255, "Shutter"}}, {}};
  // Channel 1 has the same 0 before its levels, so that value does not make a channel rested. The
  // empty list of levels does.
  WalkChannel two{2, "Macro", NameSource::Profile, 0, {}, {}, {}};
  WalkChannel three{3, "Shutter", NameSource::Profile, {}, {{128, "Open"}}, {}, {}};
  p.channels = {one, two, three};
  p.notes = {text::Sentence(text::Message("walk-from-profile").arg("file", "acme/par.json"), kEn)};
  return p;
}

// A started line: `about` goes before the start, `after` after it.
std::string started_text(const std::string& about = "", const std::string& after = "") {
  // Both arguments go in as raw text, so each has to bring its own leading comma. The walk key and
  // its colon take up the first 8 characters: substr(8) leaves the record plus the outer closing
  // brace, and a length of size() - 9 drops that brace too.
  return R"({"walk":{"plan":)" + json::write(plan()) + about + R"(,"started_at_unix_ms":100)" + after + "}}";
}

using Check = std::function<void(const WalkJournalLine&)>;

Check is_started(std::optional<std::uint64_t> about, bool full_frame) {
  // The check is kept in the case table after this call has returned, so it captures by value. A
  // line of another kind stops at the null check, before the pointer is used.
  return [=](const WalkJournalLine& line) {
    const auto* s = std::get_if<StartedLine>(&line);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->walk.plan, plan());
    EXPECT_EQ(s->walk.about_unix_ms, about);
    EXPECT_EQ(s->walk.started_at_unix_ms, 100u);
    EXPECT_EQ(s->walk.full_frame, full_frame);
  };
}

Check is_shown(WalkShown want) {
  return [=](const WalkJournalLine& line) {
    const auto* s = std::get_if<ShownLine>(&line);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->shown, want);
  };
}

Check is_mark(WalkMark want) {
  return [=](const WalkJournalLine& line) {
    const auto* m = std::get_if<MarkLine>(&line);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mark, want);
  };
}

TEST(WalkJournalLine, ReadingOneLine) {
  // One message covers well-formed JSON that fits none of the three kinds. Text that is not valid
  // JSON gets a parser message with its position instead.
  const std::string no_match(kNotAJournalLine);
  const std::string long_note(10'000, 'n');
  struct Case {
    const char* name;
    std::string text;
    Check check;            // when it reads
    std::string error = {};  // the whole message when it does not
  };
  // The walk key is tried first, wherever it stands, and a bad walk still lets a good mark beside
  // it through. Missing and null differ by field: the report time may be either, while full_frame
  // and unseen may be left out but not null. A record may be written as an array of its fields in
  // order, but the line itself may not be an array. Numbers must be whole and in range: channel
  // 65535 reads, 70000 and 3.0 do not.
  const std::vector<Case> cases = {
      {"started", started_text(R"(,"about_unix_ms":5)", R"(,"full_frame":true)"), is_started(5, true)},
      {"started, no report time, no full frame", started_text(), is_started({}, false)},
      {"started, report time null", started_text(R"(,"about_unix_ms":null)"), is_started({}, false)},
      {"started and shown keys: the started line",
       R"({"shown":{"channel":1,"step":0,"at_unix_ms":7},"walk":)" + started_text().substr(8),
       is_started({}, false)},
      {"a bad walk beside a good mark", R"({"walk":{},"mark":{"channel":3,"verdict":"skip","at_unix_ms":9}})",
       is_mark({3, Verdict::Skip, {}, {}, 9})},
      {"shown", R"({"shown":{"channel":65535,"step":2,"at_unix_ms":7}})", is_shown({65535, 2, 7})},
      {"shown as an array", R"({"shown":[3,1,7]})", is_shown({3, 1, 7})},
      {"mark with everything",
       R"({"mark":{"channel":3,"verdict":"fail","note":"a\tb\r\nc","unseen":[{"value":1,"meaning":null},{"value":2,"meaning":"On\u0007"}],"at_unix_ms":9}})",
       is_mark({3, Verdict::Fail, "a\tb\nc", {{1, {}}, {2, "On"}}, 9})},
      {"a long note is cut", R"({"mark":{"channel":3,"verdict":"pass","note":")" + long_note + R"(","at_unix_ms":9}})",
       is_mark({3, Verdict::Pass, std::string(8192, 'n'), {}, 9})},
      {"no key of any kind", R"({"other":1})", {}, no_match},
      {"empty object", "{}", {}, no_match},
      {"array holding a started record", "[" + started_text().substr(8, started_text().size() - 9) + "]", {}, no_match},
      {"string", R"("walk")", {}, no_match},
      {"null", "null", {}, no_match},
      {"full frame 1", started_text("", R"(,"full_frame":1)"), {}, no_match},
      {"full frame null", started_text("", R"(,"full_frame":null)"), {}, no_match},
      {"shown without step", R"({"shown":{"channel":1,"at_unix_ms":7}})", {}, no_match},
      {"channel 3.0", R"({"shown":{"channel":3.0,"step":0,"at_unix_ms":7}})", {}, no_match},
      {"channel 70000", R"({"shown":{"channel":70000,"step":0,"at_unix_ms":7}})", {}, no_match},
      {"capitalised verdict", R"({"mark":{"channel":3,"verdict":"Pass","at_unix_ms":9}})", {}, no_match},
      {"unseen level 256", R"({"mark":{"channel":3,"verdict":"pass","unseen":[{"value":256}],"at_unix_ms":9}})", {}, no_match},
      {"unseen null", R"({"mark":{"channel":3,"verdict":"pass","unseen":null,"at_unix_ms":9}})", {}, no_match},
      {"walk given twice", R"({"walk":)" + started_text().substr(8, started_text().size() - 9) + R"(,"walk":)" + started_text().substr(8), {}, no_match},
      {"trailing text", R"({"shown":[3,1,7]} x)", {}, "trailing characters at line 1 column 19"},
      {"not JSON", R"({"shown":)", {}, "EOF while parsing a value at line 1 column 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Notes and meanings are tidied on the way in. In the case with everything, a carriage return
    // and line feed come back as one line feed, the tab stays, and the control character after
    // "On" is gone. A note of 10,000 bytes is cut to 8192 and the line is still taken.
    const auto line = read_journal_line(c.text);
    if (c.check) {
      ASSERT_TRUE(line) << line.error().message();
      c.check(*line);
    } else {
      ASSERT_FALSE(line);
      EXPECT_EQ(line.error().message(), c.error);
    }
  }
}

TEST(WalkJournalLine, PlanTextsAreTakenAsTheyStand) {
  WalkPlan p = plan();
  const std::string long_text(10'000, 's');
  p.layout_source = long_text;
  // The control character and the trailing space both come back in a channel's own name. The name
  // of a channel held with it is treated differently and loses the control character.
  p.channels[0].name = "Dim\u0007mer ";
  p.channels[0].with[0].name = "Shut\u0007ter";
  const std::string text = R"({"walk":{"plan":)" + json::write(p) + R"(,"started_at_unix_ms":1}})";
  const auto line = read_journal_line(text);
  ASSERT_TRUE(line) << line.error().message();
  const WalkPlan& read = std::get<StartedLine>(*line).walk.plan;
  EXPECT_EQ(read.layout_source, long_text);
  EXPECT_EQ(read.channels[0].name, "Dim\u0007mer ");
  EXPECT_EQ(read.channels[0].with[0].name, "Shutter");  // stored prose
}

TEST(WalkJournalLine, WrittenAsTheyRead) {
  // Empty and default values have no key in the text: no report time, no note, no unseen levels
  // and a full_frame of false are left out. The text is compared whole, so the order of the keys
  // counts as well.
  const std::vector<std::pair<WalkJournalLine, std::string>> cases = {
      {ShownLine{{1, 0, 7}}, R"({"shown":{"channel":1,"step":0,"at_unix_ms":7}})"},
      {MarkLine{{3, Verdict::Pass, {}, {}, 9}}, R"({"mark":{"channel":3,"verdict":"pass","at_unix_ms":9}})"},
      {MarkLine{{3, Verdict::Fail, "x", {{128, "Open"}}, 9}},
       R"({"mark":{"channel":3,"verdict":"fail","note":"x","unseen":[{"value":128,"meaning":"Open"}],"at_unix_ms":9}})"},
      {StartedLine{{plan(), {}, 100, false}}, started_text()},
      {StartedLine{{plan(), 5, 100, true}}, started_text(R"(,"about_unix_ms":5)", R"(,"full_frame":true)")},
  };
  for (const auto& [line, text] : cases) {
    EXPECT_EQ(json::write(line), text);
    EXPECT_EQ(read_journal_line(text).value(), line);
  }
}

TEST(WalkJournalLine, Schema) {
  const nlohmann::json doc = json::schema_document<WalkJournalLine>(json::SchemaForm::Read);
  // The three kinds are alternatives without a tag, each told by its one required key, with walk
  // first and mark last.
  ASSERT_EQ(doc["anyOf"].size(), 3u);
  EXPECT_EQ(doc["anyOf"][0], nlohmann::json({{"type", "object"},
                                             {"properties", {{"walk", {{"$ref", "#/$defs/WalkStarted"}}}}},
                                             {"required", {"walk"}}}));
  EXPECT_EQ(doc["anyOf"][2]["required"], nlohmann::json({"mark"}));
  EXPECT_EQ(doc["description"].get<std::string>().substr(0, 33), "One line of a walk's journal, `<U");
  const nlohmann::json& defs = doc["$defs"];
  EXPECT_EQ(defs["WalkStarted"]["required"], nlohmann::json({"plan", "started_at_unix_ms"}));
  EXPECT_EQ(defs["WalkShown"]["required"], nlohmann::json({"channel", "step", "at_unix_ms"}));
  EXPECT_EQ(defs["WalkShown"]["properties"]["step"]["format"], "uint");
  EXPECT_EQ(defs["WalkMark"]["required"], nlohmann::json({"channel", "verdict", "at_unix_ms"}));
  EXPECT_EQ(defs["WalkMark"]["properties"]["note"]["type"], nlohmann::json({"string", "null"}));
  // An array and nothing else, unlike the note, which may be null: the reader refuses a null here
  // too.
  EXPECT_EQ(defs["WalkMark"]["properties"]["unseen"]["type"], "array");
  EXPECT_EQ(defs["WalkMark"]["description"],
            "A channel marked. A later mark of the same channel replaces it.");
  for (const char* def : {"WalkPlan", "WalkChannel", "WalkLevel", "HeldWith", "Verdict", "Sentence", "Uid"})
    EXPECT_TRUE(defs.contains(def)) << def;

  // Skips just what follows; the checks above need no Python package and have already run.
  if (!testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string schema = json::schema_text(doc);
  // The entries ending in false are texts the schema has to turn down, and the reader refuses the
  // same two. An empty result means that each entry came out as expected.
  EXPECT_EQ(testing::check_schemas({
                {"started", schema, json::write(WalkJournalLine(StartedLine{{plan(), 5, 100, true}}))},
                {"shown", schema, json::write(WalkJournalLine(ShownLine{{1, 0, 7}}))},
                {"mark", schema, json::write(WalkJournalLine(MarkLine{{3, Verdict::Fail, "x", {{128, "Open"}}, 9}}))},
                {"capitalised verdict", schema, R"({"mark":{"channel":3,"verdict":"Pass","at_unix_ms":9}})", false},
                {"no kind", schema, R"({"other":1})", false},
            }),
            "");
}

// Sets a report time and a full frame, so that a resumed walk which left either of them unset
// would fail the checks below.
WalkJournalLine started(WalkPlan p = plan()) { return StartedLine{{std::move(p), 5, 100, true}}; }
WalkJournalLine shown(std::uint16_t channel, std::size_t step, std::uint64_t at) {
  return ShownLine{{channel, step, at}};
}
WalkJournalLine mark(std::uint16_t channel, Verdict v, std::optional<std::string> note,
                     std::vector<WalkLevel> unseen, std::uint64_t at) {
  return MarkLine{{channel, v, std::move(note), std::move(unseen), at}};
}

TEST(ChannelWalkResume, RebuildsTheWalkFromItsLines) {
  // The times are out of order: 300 comes early and the last line has 270. Channel 3 is marked
  // before and after channel 1, so its second mark has to replace the first and move to the end.
  const std::vector<WalkJournalLine> lines = {
      started(),
      shown(1, 0, 300),
      mark(3, Verdict::Fail, "flickers", {{128, "Open"}}, 250),
      shown(99, 9, 200),  // not held against the plan
      mark(1, Verdict::Pass, {}, {{255, {}}}, 260),
      mark(3, Verdict::Skip, {}, {}, 270),
  };
  const auto walk = ChannelWalk::resume(lines);
  ASSERT_TRUE(walk) << walk.error().message();
  EXPECT_EQ(walk->plan, plan());
  EXPECT_EQ(walk->about_unix_ms, 5u);
  EXPECT_EQ(walk->started_at_unix_ms, 100u);
  EXPECT_TRUE(walk->full_frame);
  EXPECT_EQ(walk->last_at_unix_ms, 300u);  // the largest, not the last
  // A shown line says that a level was put up once. Resuming leaves current unset, so the level is
  // not taken to be up still.
  EXPECT_EQ(walk->current, std::nullopt);
  EXPECT_EQ(walk->held_to, std::nullopt);
  // {99, 9} is kept as it was read, although the plan has no channel 99. A mark of such a channel
  // is refused instead.
  EXPECT_EQ(walk->shown, (std::set<StepRef>{{1, 0}, {99, 9}}));
  EXPECT_EQ(walk->marks, (std::vector<Mark>{{1, Verdict::Pass, {}}, {3, Verdict::Skip, {}}}));
  // Taken from the second mark's line, not worked out from shown: the one level of channel 3 was
  // not shown, so working it out would give 128.
  EXPECT_TRUE(walk->unseen_at_mark.at(3).empty());
  EXPECT_EQ(walk->unseen_at_mark.at(1), (std::vector<WalkLevel>{{255, {}}}));

  const WalkRecord filed = walk->interrupted();
  EXPECT_TRUE(filed.incomplete);
  EXPECT_EQ(filed.finished_at_unix_ms, 300u);
  EXPECT_TRUE(filed.problems.empty());
  EXPECT_EQ(filed.channels.size(), 2u);

  // Only the opening line: nothing marked, the last act is the start.
  const auto bare = ChannelWalk::resume(std::vector<WalkJournalLine>{started()});
  ASSERT_TRUE(bare);
  // With no later line the start time stands in, and interrupted uses it as the finish time too.
  EXPECT_EQ(bare->last_at_unix_ms, 100u);
  EXPECT_TRUE(bare->marks.empty());
  EXPECT_EQ(bare->interrupted().finished_at_unix_ms, 100u);
}

TEST(ChannelWalkResume, Refusals) {
  WalkPlan rested = plan();
  // Index 1 is channel 2, the rested one, so the plan has a channel but nothing to put up.
  rested.channels = {rested.channels[1]};
  struct Case {
    const char* name;
    std::vector<WalkJournalLine> lines;
    std::string message;
  };
  // The opening line has to come first, and just once. A plan with nothing to walk is reported
  // ahead of a bad mark: channel 9 is not in that plan either, but the message is about the plan.
  // Channel 2 is in the plan and its mark is still refused, because a rested channel has no level
  // to judge.
  const std::vector<Case> cases = {
      {"no lines", {}, "not a channel walk's journal"},
      {"no opening line", {shown(1, 0, 1), started()}, "not a channel walk's journal"},
      {"a second opening line", {started(), shown(1, 0, 1), started()}, "not a channel walk's journal"},
      {"nothing to walk", {started(rested), mark(9, Verdict::Pass, {}, {}, 1)},
       "7FF1:00000020 has no channels to walk in the mode it is in"},
      {"a mark of a rested channel", {started(), mark(2, Verdict::Pass, {}, {}, 1)},
       "channel 2 is not one this walk shows"},
      {"a mark of a channel not in the plan", {started(), mark(7, Verdict::Pass, {}, {}, 1)},
       "channel 7 is not one this walk shows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto walk = ChannelWalk::resume(c.lines);
    ASSERT_FALSE(walk);
    EXPECT_EQ(walk.error().message(), c.message);
  }
}

}  // namespace walk_journal_test
}  // namespace veltrix::tasks::walk
