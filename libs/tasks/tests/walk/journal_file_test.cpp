// The channel walk journal on disk: writing it as the walk goes, reading it
// back, reopening it after a crash, filing and discarding it.

#include "veltrix/tasks/walk/walk_journal.hpp"

#include <gtest/gtest.h>

#include "captures/stored_files.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/tasks/recovery/recovery.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::walk {

using state::files::kInvalidData;

namespace journal_file_test {

namespace fs = std::filesystem;
using stores::captures::test::write_text;
using walk::Verdict;
// Names the unit's folder on disk, 7FF1-0000002A: both halves in hex, the second padded to eight
// digits.
constexpr rdm::Uid kUnit{0x7FF1, 0x2A};

// Sets the walk's fields directly, without create, so no clock is needed. The default start is the
// moment that the T101500Z stamp in the file names below stands for. On both channels, steps 0, 1
// and 2 are the levels 0, 128 and 255.
walk::ChannelWalk fresh_walk(std::uint64_t started = 1'709'288'100'000) {
  walk::WalkPlan plan;
  plan.uid = kUnit;
  plan.footprint = 2;
  plan.source = walk::WalkSource::Footprint;
  for (std::uint16_t c = 1; c <= 2; ++c)
    plan.channels.push_back({c, {}, walk::NameSource::None, {}, {{0, {}}, {128, {}}, {255, {}}}, {}, {}});
  walk::ChannelWalk w;
  w.plan = plan;
  w.started_at_unix_ms = started;
  return w;
}

std::string text_of(const fs::path& path) { return *state::atomic::read_file(path); }

std::vector<std::string> lines_of(const fs::path& path) {
  std::vector<std::string> out;
  const std::string text = text_of(path);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Leaves last_at_unix_ms alone, so a step that marks sets the time itself. Levels shown in the
// same step have to be in shown before the call, because the unseen levels are worked out here and
// stored.
void mark(walk::ChannelWalk& w, std::uint16_t channel, Verdict v, std::optional<std::string> note) {
  std::erase_if(w.marks, [&](const walk::Mark& m) { return m.channel == channel; });
  w.marks.push_back({channel, v, std::move(note)});
  w.unseen_at_mark[channel] = w.unseen(channel);
}

TEST(WalkJournal, UpdateAppendsOnlyWhatChanged) {
  testing::TempDir dir;
  const stores::captures::Captures store(dir.path());
  // Started 2 ms after the epoch, hence the zero time in the journal's name, which goes down to
  // whole seconds. The level of channel 2 is shown before the journal exists, so start_walk has to
  // write it after the opening line.
  walk::ChannelWalk w = fresh_walk(2);
  w.shown = {{2, 0}};
  w.last_at_unix_ms = 5;
  auto journal = store.start_walk(w);
  ASSERT_TRUE(journal) << journal.error().message();
  EXPECT_EQ(journal->path(), dir.path() / "7FF1-0000002A" / "19700101T000000Z-walk.jsonl");
  const auto opening = lines_of(journal->path());
  ASSERT_EQ(opening.size(), 2u);
  EXPECT_EQ(opening[0], json::write(walk::WalkJournalLine(walk::StartedLine{{w.plan, {}, w.started_at_unix_ms, false}})));
  EXPECT_EQ(opening[1], R"({"shown":{"channel":2,"step":0,"at_unix_ms":5}})");

  // The steps share one walk and one journal, so each builds on the state left by those before it,
  // and their order matters.
  struct Step {
    const char* name;
    std::function<void(walk::ChannelWalk&)> act;
    std::vector<std::string> appended;
  };
  // update compares the walk with what is already written. A mark is written again when its
  // verdict, note or unseen levels differ; a later time alone writes nothing, as the repeated fail
  // at 9 shows. Shown lines come before the mark line, in order of channel and step. The unseen
  // levels follow from shown: channel 1 has had step 1, which is 128, so 0 and 255 remain, and
  // after step 0 just 255.
  const std::vector<Step> steps = {
      {"nothing new", [](walk::ChannelWalk&) {}, {}},
      {"levels shown out of order come ascending",
       [](walk::ChannelWalk& w) { w.shown.insert({{2, 2}, {1, 1}}); w.last_at_unix_ms = 6; },
       {R"({"shown":{"channel":1,"step":1,"at_unix_ms":6}})", R"({"shown":{"channel":2,"step":2,"at_unix_ms":6}})"}},
      {"a pass", [](walk::ChannelWalk& w) { mark(w, 1, Verdict::Pass, {}); w.last_at_unix_ms = 7; },
       {R"({"mark":{"channel":1,"verdict":"pass","unseen":[{"value":0},{"value":255}],"at_unix_ms":7}})"}},
      {"then a fail", [](walk::ChannelWalk& w) { mark(w, 1, Verdict::Fail, "dim"); w.last_at_unix_ms = 8; },
       {R"({"mark":{"channel":1,"verdict":"fail","note":"dim","unseen":[{"value":0},{"value":255}],"at_unix_ms":8}})"}},
      {"the same fail again", [](walk::ChannelWalk& w) { mark(w, 1, Verdict::Fail, "dim"); w.last_at_unix_ms = 9; }, {}},
      {"only the note changes", [](walk::ChannelWalk& w) { mark(w, 1, Verdict::Fail, "dark"); w.last_at_unix_ms = 10; },
       {R"({"mark":{"channel":1,"verdict":"fail","note":"dark","unseen":[{"value":0},{"value":255}],"at_unix_ms":10}})"}},
      {"a level shown, then the same mark: fewer unseen",
       [](walk::ChannelWalk& w) { w.shown.insert({1, 0}); mark(w, 1, Verdict::Fail, "dark"); w.last_at_unix_ms = 11; },
       {R"({"shown":{"channel":1,"step":0,"at_unix_ms":11}})",
        R"({"mark":{"channel":1,"verdict":"fail","note":"dark","unseen":[{"value":255}],"at_unix_ms":11}})"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const std::size_t before = lines_of(journal->path()).size();
    s.act(w);
    ASSERT_TRUE(journal->update(w));
    const auto now = lines_of(journal->path());
    EXPECT_EQ(std::vector<std::string>(now.begin() + static_cast<std::ptrdiff_t>(before), now.end()), s.appended);
  }

  // What was written reads back into the same walk, and files as it stood.
  auto lines = read_walk_journal(journal->path());
  ASSERT_TRUE(lines) << lines.error().message();
  auto resumed = walk::ChannelWalk::resume(*lines);
  ASSERT_TRUE(resumed) << resumed.error().message();
  EXPECT_EQ(resumed->shown, w.shown);
  EXPECT_EQ(resumed->marks, w.marks);
  EXPECT_EQ(resumed->unseen_at_mark, w.unseen_at_mark);
  // The largest time that reached the file. The 9 of the repeated fail was not written; 11 came
  // with the last step's lines.
  EXPECT_EQ(resumed->last_at_unix_ms, 11u);

  // The record is filed under its finish time, not its start: this value is the T101600Z in the
  // name below, while the walk started at 2 ms.
  walk::WalkRecord record = w.record_at({}, 1'709'288'160'000);
  // finish is called on the moved journal, so the path is copied out first.
  const fs::path journal_path = journal->path();
  auto filed = std::move(*journal).finish(record);
  ASSERT_TRUE(filed) << filed.error().message();
  EXPECT_EQ(*filed, dir.path() / "7FF1-0000002A" / "20240301T101600Z-walk.json");
  EXPECT_FALSE(fs::exists(journal_path));
  EXPECT_EQ(store.walks(kUnit), (std::vector<walk::WalkRecord>{record}));
}

TEST(WalkJournal, ReadingAndReopening) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "7FF1-0000002A" / "20240301T101500Z-walk.jsonl";
  const walk::ChannelWalk w = fresh_walk(1);
  const std::string opening =
      json::write(walk::WalkJournalLine(walk::StartedLine{{w.plan, {}, w.started_at_unix_ms, false}}));
  const std::string shown = R"({"shown":{"channel":1,"step":0,"at_unix_ms":5}})";
  // Cut off inside a key, after 26 characters, which is the column given in the error below.
  const std::string torn = R"({"mark":{"channel":1,"verd)";
  struct Case {
    const char* name;
    std::string text;
    std::size_t lines;     // read back; 0 with an error
    std::string error;     // after the path
    std::string reopened;  // the file once reopened and a shown line appended
  };
  // The time is 5 because the resumed walk takes it from the shown line already in the file, and
  // the test does not change it.
  const std::string next = R"({"shown":{"channel":2,"step":1,"at_unix_ms":5})" "}\n";
  // The closing line feed decides. A last line without one that does not parse counts as torn: it
  // is skipped on reading and gone after reopening. If it parses it is kept, and it has its line
  // feed before anything is appended. A bad line that does end in a line feed is an error. Blank
  // lines and a carriage return stay in the file as they were.
  const std::vector<Case> cases = {
      {"whole lines", opening + "\n" + shown + "\n", 2, "", opening + "\n" + shown + "\n" + next},
      {"blank lines skipped", opening + "\n\n  \n" + shown + "\r\n", 2, "", opening + "\n\n  \n" + shown + "\r\n" + next},
      {"a torn last line", opening + "\n" + shown + "\n" + torn, 2, "", opening + "\n" + shown + "\n" + next},
      {"a whole last line without its line feed", opening + "\n" + shown, 2, "", opening + "\n" + shown + "\n" + next},
      {"a torn line followed by a line feed", opening + "\n\n" + torn + "\n" + shown + "\n", 0,
       " line 2: EOF while parsing a string at line 1 column 26", ""},
      {"a line of no kind", opening + "\n{}\n", 0, " line 2: data did not match any variant of untagged enum WalkJournalLine", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stores::captures::test::write_text(path, c.text);
    auto lines = read_walk_journal(path);
    if (c.lines == 0) {
      ASSERT_FALSE(lines);
      EXPECT_EQ(lines.error().code(), kInvalidData);
      EXPECT_EQ(lines.error().message(), path.string() + c.error);
      continue;
    }
    ASSERT_TRUE(lines) << lines.error().message();
    ASSERT_EQ(lines->size(), c.lines);
    auto walk = walk::ChannelWalk::resume(*lines);
    ASSERT_TRUE(walk);
    auto journal = WalkWriter::reopen(path, *walk);
    ASSERT_TRUE(journal) << journal.error().message();
    walk->shown.insert({2, 1});
    ASSERT_TRUE(journal->update(*walk));  // the shown line already there is not written again
    EXPECT_EQ(text_of(path), c.reopened);
  }

  // The text is a valid opening line in both, so the refusal rests on the path: one has the wrong
  // ending, the other lies outside a unit's folder.
  for (const fs::path& wrong : {dir.path() / "7FF1-0000002A" / "20240301T101500Z-monitor.jsonl",
                                dir.path() / "not-a-unit" / "20240301T101500Z-walk.jsonl"}) {
    stores::captures::test::write_text(wrong, opening + "\n");
    const std::string refusal = wrong.string() + " is not a -walk.jsonl file in a unit's folder";
    EXPECT_EQ(read_walk_journal(wrong).error().message(), refusal);
    EXPECT_EQ(WalkWriter::reopen(wrong, w).error().message(), refusal);
  }
}

TEST(WalkRecovery, FilingAndDiscarding) {
  testing::TempDir dir;
  const fs::path folder = dir.path() / "7FF1-0000002A";
  const walk::ChannelWalk w = fresh_walk();
  // The report time 900 is in the file but not in w, so finding it in the filed walk shows that it
  // was read from there.
  const std::string opening =
      json::write(walk::WalkJournalLine(walk::StartedLine{{w.plan, 900, w.started_at_unix_ms, false}}));

  // Only the opening line: incomplete, finished at its start, nothing marked.
  const fs::path only_start = folder / "20240301T101500Z-walk.jsonl";
  stores::captures::test::write_text(only_start, opening + "\n");
  auto filed = recovery::file_interrupted_walk(only_start);
  ASSERT_TRUE(filed) << filed.error().message();
  EXPECT_EQ(*filed, folder / "20240301T101500Z-walk.json");
  EXPECT_FALSE(fs::exists(only_start));
  auto walks = stores::captures::Captures(dir.path()).walks(kUnit);
  ASSERT_EQ(walks.size(), 1u);
  EXPECT_TRUE(walks[0].incomplete);
  EXPECT_TRUE(walks[0].problems.empty());
  EXPECT_EQ(walks[0].about_unix_ms, 900u);
  EXPECT_EQ(walks[0].finished_at_unix_ms, w.started_at_unix_ms);
  EXPECT_EQ(walks[0].channels.size(), 2u);
  EXPECT_FALSE(walks[0].channels[0].verdict.has_value());

  // Marked later: finished at its last act, the stamp with it.
  const fs::path marked = folder / "20240301T101500Z-1-walk.jsonl";
  stores::captures::test::write_text(marked, opening + "\n" +
                         R"({"mark":{"channel":2,"verdict":"fail","at_unix_ms":1709288220000}})" "\n");
  filed = recovery::file_interrupted_walk(marked);
  ASSERT_TRUE(filed) << filed.error().message();
  EXPECT_EQ(*filed, folder / "20240301T101700Z-walk.json");

  // An empty journal makes no walk: refused, and it stays.
  const fs::path empty = folder / "20240301T101800Z-walk.jsonl";
  stores::captures::test::write_text(empty, "");
  auto refused = recovery::file_interrupted_walk(empty);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), kInvalidData);
  EXPECT_EQ(refused.error().message(), empty.string() + ": not a channel walk's journal");
  EXPECT_TRUE(fs::exists(empty));

  // Discarding: a walk or monitor journal in a unit folder, nothing else.
  const fs::path monitor = folder / "20240301T101800Z-monitor.jsonl";
  // The content does not matter for discarding: one journal is empty and the other holds an empty
  // object, and both go by their names.
  stores::captures::test::write_text(monitor, "{}\n");
  EXPECT_TRUE(recovery::discard_interrupted(empty));
  EXPECT_TRUE(recovery::discard_interrupted(monitor));
  EXPECT_FALSE(fs::exists(empty) || fs::exists(monitor));
  const fs::path stray = dir.path() / "notes" / "20240301T101800Z-monitor.jsonl";
  const fs::path document = folder / "20240301T101500Z-walk.json";
  for (const fs::path& kept : {stray, document}) {
    // The filed walk is there from the first part of the test, so just the stray file has to be
    // made.
    if (!fs::exists(kept)) write_text(kept, "{}\n");
    auto discarded = recovery::discard_interrupted(kept);
    ASSERT_FALSE(discarded);
    EXPECT_EQ(discarded.error().message(), kept.string() + " is not a -walk.jsonl file in a unit's folder");
    EXPECT_TRUE(fs::exists(kept));
  }
  // The path passes the name check this time, so the error is the file system's own: there is no
  // such file any more.
  auto gone = recovery::discard_interrupted(monitor);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error().code(), ENOENT);
}

}  // namespace journal_file_test
}  // namespace veltrix::tasks::walk
