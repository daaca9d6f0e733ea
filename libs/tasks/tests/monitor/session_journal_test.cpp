// The monitor journal: written line by line under a fresh name, read back by
// the journal's rules (torn last lines, blank lines, the baseline first and
// once), and the session's loads filed once each.

#include "veltrix/tasks/monitor/session_journal.hpp"

#include <gtest/gtest.h>

#include "captures/stored_files.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::monitor {

using state::files::kInvalidData;

namespace session_journal_test {

namespace fs = std::filesystem;
using stores::captures::test::write_text;

// The unit's folder name is built from these two numbers, padded to four and eight hex digits:
// 0x7FF1 and 0x2A give `7FF1-0000002A`, which the tests below spell out by hand.
constexpr rdm::Uid kUnit{0x7FF1, 0x2A};
constexpr std::uint64_t kTaken = 1'709'288'100'000;  // 2024-03-01T10:15:00Z

findings::snapshot::DiagnosticSnapshot baseline() {
  findings::snapshot::DiagnosticSnapshot s;
  s.uid = kUnit;
  s.taken_at_unix_ms = kTaken;
  s.config.start_address = 7;
  return s;
}

poll::LeanSample sample(std::uint64_t at_ms) {
  poll::LeanSample s;
  s.at_ms = at_ms;
  s.responded = true;
  return s;
}

// The reports differ in `ended_ms` alone, so that time is what tells one load from another in the
// filing test.
load::LoadReport run(std::uint64_t ended_ms) {
  load::LoadReport r;
  r.uid = kUnit;
  r.ended_ms = ended_ms;
  return r;
}

// Splits at line feeds and leaves them out. For "a\nb\n" the starts run 0, 2, 4, and 4 is the
// text's size, so the loop ends with two items and no empty third. A blank line in the middle
// would still be kept as an empty string.
std::vector<std::string> lines_of(const fs::path& path) {
  std::vector<std::string> out;
  std::string text = *state::atomic::read_file(path);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

TEST(SessionJournal, WrittenLineByLineAndReadBack) {
  testing::TempDir dir;
  const stores::captures::Captures store(dir.path());
  auto writer = store.start_session(baseline());
  ASSERT_TRUE(writer) << writer.error().message();
  const fs::path path = writer->path();
  EXPECT_EQ(path, dir.path() / "7FF1-0000002A" / "20240301T101500Z-monitor.jsonl");
  ASSERT_EQ(lines_of(path).size(), 1u);  // the baseline is in the file at once

  poll::Event event;
  event.at_ms = kTaken + 1000;
  event.id = "delta-start-address";
  // Neither events nor a sample: the poll must still get its own line, with the sample written as
  // null rather than left out.
  ASSERT_TRUE(writer->poll({}, std::nullopt, 0.5));
  ASSERT_TRUE(writer->poll(std::vector{event}, sample(kTaken + 1000), 3));
  // Index 0 is the baseline's line, so the two polls are at 1 and 2.
  const auto polls = lines_of(path);
  ASSERT_EQ(polls.size(), 3u);
  EXPECT_EQ(polls[1], R"({"events":[],"sample":null,"t":0.5})");
  // Only the joints of the line are checked, so a new member inside an event or a sample does not
  // break this test. The time is matched as the start of a number: 3 and 3.0 both pass.
  EXPECT_NE(polls[2].find(R"(],"sample":{)"), std::string::npos);
  EXPECT_NE(polls[2].rfind(R"(,"t":3)"), std::string::npos);

  monitor::SessionSummary summary;
  summary.uid = kUnit;
  summary.polls = 2;
  // `finish` is called on an rvalue and uses the writer up, so the path was copied out earlier and
  // the writer is not touched again below.
  auto finished = std::move(*writer).finish(summary);
  ASSERT_TRUE(finished) << finished.error().message();
  EXPECT_EQ(*finished, path);

  const auto file = read_session(path);
  ASSERT_TRUE(file) << file.error().message();
  EXPECT_EQ(file->baseline, baseline());
  ASSERT_EQ(file->polls.size(), 2u);
  EXPECT_TRUE(file->polls[0].first.empty());
  EXPECT_FALSE(file->polls[0].second);
  EXPECT_EQ(file->polls[1].first, std::vector{event});
  EXPECT_EQ(file->polls[1].second, sample(kTaken + 1000));
  EXPECT_EQ(file->summary, summary);

  // A second session on the same unit and baseline time gets a fresh name.
  auto second = store.start_session(baseline());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->path().filename(), "20240301T101500Z-2-monitor.jsonl");
}

TEST(SessionJournal, ReadingByTheJournalsRules) {
  // The baseline and summary lines come from the real serialiser, so these cases follow the format
  // when its members change. The poll line is written by hand and must be kept in step.
  const std::string base = json::write(monitor::StreamLine(monitor::Baseline{baseline()}));
  const std::string poll = R"({"events":[],"sample":null,"t":1.25})";
  // The two summaries differ only in `polls`, which is enough to show which of them the reader
  // kept.
  monitor::SessionSummary first, last;
  first.polls = 1;
  last.polls = 2;
  const std::string summary1 = json::write(monitor::StreamLine(monitor::Summary{first}));
  const std::string summary2 = json::write(monitor::StreamLine(monitor::Summary{last}));
  // An empty `error` marks a case that must read, and then `polls` is compared. Otherwise `error`
  // is the start of the message after the path, and `polls` is ignored.
  struct Case {
    const char* name;
    std::string text;
    std::size_t polls;     // when it reads
    std::string error;     // after "{path}", when it does not
  };
  const std::vector<Case> cases = {
      {"a torn last line without its line feed is dropped", base + "\n" + poll + "\n{\"events\":[", 1,
       ""},
      {"the same line with its line feed fails", base + "\n" + poll + "\n{\"events\":[\n", 0,
       " line 3: "},
      {"blank lines are skipped and not counted", base + "\n  \n\r\n{\"t\":1}\n", 0,
       " line 2: missing field `events`"},
      {"CRLF line ends", base + "\r\n" + poll + "\r\n", 1, ""},
      {"no sample member, t an integer", base + "\n{\"events\":[],\"t\":3}\n", 1, ""},
      {"an empty file", "", 0, " does not start with a baseline"},
      {"only blank lines", "\n \n", 0, " does not start with a baseline"},
      {"a poll first", poll + "\n" + base + "\n", 0, " does not start with a baseline"},
      {"a second baseline", base + "\n" + poll + "\n" + base + "\n", 0, " has a second baseline"},
      {"baseline and summary members make a baseline line",
       base + "\n{\"summary\":{},\"baseline\":" + json::write(baseline()) + "}\n", 0,
       " has a second baseline"},
      {"a line that does not read wins over a misplaced baseline",
       poll + "\n" + base + "\n{\"t\":1}\n" + poll + "\n", 0, " line 3: missing field `events`"},
      {"a line that does not read wins over a second baseline",
       base + "\n" + base + "\n" + poll + "\n{\"t\":1}\n", 0, " line 4: missing field `events`"},
      {"two summaries: the last counts", base + "\n" + summary1 + "\n" + poll + "\n" + summary2 + "\n",
       1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    // The unit's folder is part of the path because the reader refuses a journal outside one, as
    // the end of this test shows. A fresh temporary folder for each case keeps their files apart.
    const fs::path path = dir.path() / "7FF1-0000002A" / "20240301T101500Z-monitor.jsonl";
    stores::captures::test::write_text(path, c.text);
    const auto file = read_session(path);
    if (!c.error.empty()) {
      ASSERT_FALSE(file);
      EXPECT_EQ(file.error().code(), kInvalidData);
      EXPECT_EQ(file.error().message().rfind(path.string() + c.error, 0), 0u) << file.error().message();
      continue;
    }
    ASSERT_TRUE(file) << file.error().message();
    EXPECT_EQ(file->polls.size(), c.polls);
    // Only the case with two summaries holds this text. Its poll sits between them, so a summary
    // does not end the reading either.
    if (c.text.find(summary2) != std::string::npos) {
      EXPECT_EQ(file->summary, last);
    }
  }
  testing::TempDir dir;
  const fs::path elsewhere = dir.path() / "20240301T101500Z-monitor.jsonl";
  stores::captures::test::write_text(elsewhere, base + "\n");
  EXPECT_FALSE(read_session(elsewhere));  // not in a unit's folder
}

TEST(SessionJournal, EachLoadIsFiledOnce) {
  testing::TempDir dir;
  const stores::captures::Captures store(dir.path());
  auto writer = store.start_session(baseline());
  ASSERT_TRUE(writer);
  const std::vector<load::LoadReport> loads = {run(kTaken + 1000), run(kTaken + 2000),
                                               run(kTaken + 3000)};
  // The caller hands over the whole list of loads so far on each call. Passing the same two again
  // must add nothing, in the count or in the store.
  ASSERT_TRUE(writer->file_loads(std::span(loads).first(2)));
  ASSERT_TRUE(writer->file_loads(std::span(loads).first(2)));
  EXPECT_EQ(writer->loads_filed(), 2u);
  EXPECT_EQ(store.loads(kUnit).size(), 2u);

  monitor::SessionSummary summary;
  summary.uid = kUnit;
  summary.loads = loads;
  // Finishing files what is still unfiled: the summary lists three loads, two are stored already,
  // so just the third is added. The comparison below also holds the store to the order of the
  // list.
  ASSERT_TRUE(std::move(*writer).finish(summary));
  EXPECT_EQ(store.loads(kUnit), loads);
}

TEST(SessionJournal, AFolderThatCannotBeMadeIsTheSystemsError) {
  testing::TempDir dir;
  stores::captures::test::write_text(dir.path() / "7FF1-0000002A", "a file where the folder goes");
  const auto writer = stores::captures::Captures(dir.path()).start_session(baseline());
  ASSERT_FALSE(writer);
  // The number depends on the operating system, so the test asks only that it is not zero.
  EXPECT_NE(writer.error().code(), 0);
}

}  // namespace session_journal_test
}  // namespace veltrix::tasks::monitor
