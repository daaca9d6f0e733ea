// Journals and wire logs whose writer died inside a character: the last
// line, cut after the first byte of a two-byte "°", is dropped like any torn
// line, every earlier line reads, and recovery files what was kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "captures/stored_files.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/tasks/recovery/recovery.hpp"
#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/tasks/walk/walk_journal.hpp"
#include "veltrix/state/wire/wire_log.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::stores::captures {

using tasks::walk::WalkWriter;
using tasks::recovery::close_interrupted_session;
using tasks::recovery::file_interrupted_walk;
using tasks::monitor::read_session;
using tasks::walk::read_walk_journal;


using state::wire::WireHeader;
using state::files::kInvalidData;
using state::wire::kWireViewCap;
using state::wire::read_wire_log;
using state::wire::read_wire_log_within;
using state::wire::write_wire_log;

namespace cut_character_test {

namespace fs = std::filesystem;
constexpr rdm::Uid kUnit{0x7FF1, 0x2A};
constexpr std::uint64_t kTaken = 1'709'288'100'000;
// Two bytes in UTF-8. Cutting between them leaves C2 alone, which is no valid character, so the
// tail is broken both as a line and as text.
constexpr std::string_view kDegree = "\xC2\xB0";  // "°"

std::string text_of(const fs::path& path) {
  return *state::atomic::read_file(path);
}

// Cuts the file after the first byte of the last "°", which must lie in its
// last line; the text kept up to there.
std::string cut_inside_last_degree(const fs::path& path) {
  const std::string text = text_of(path);
  const std::size_t at = text.rfind(kDegree);
  EXPECT_NE(at, std::string::npos);
  // Starting at size - 2 steps over the file's own final line feed, so the search finds the one
  // before the last line. For the six bytes a, line feed, b, C2, B0, line feed, it starts at index
  // 4 and finds index 1; the degree sign is at 3, past it.
  EXPECT_GT(at, text.rfind('\n', text.size() - 2));  // inside the last line
  // Keeps the first byte of the sign and drops the second together with the closing line feed:
  // with the sign at index 3, four bytes stay.
  const std::string cut = text.substr(0, at + 1);
  test::write_text(path, cut);
  return cut;
}

// Each sample carries the degree sign in its status text, so whichever poll is written last, the
// cut lands in that poll's line.
tasks::poll::LeanSample hot(std::uint64_t at_ms) {
  findings::snapshot::StatusEntry over;
  over.id = 1;
  over.status_type = "warning";
  over.severity = findings::assess::Severity::Warning;
  over.text = "Lamp at 95 " + std::string(kDegree) + "C";
  tasks::poll::LeanSample s;
  s.at_ms = at_ms;
  s.responded = true;
  s.status = {over};
  return s;
}

TEST(CutInsideACharacter, AMonitorJournalReadsAndCloses) {
  testing::TempDir dir;
  const Captures store(dir.path());
  findings::snapshot::DiagnosticSnapshot baseline;
  baseline.uid = kUnit;
  baseline.taken_at_unix_ms = kTaken;
  auto writer = store.start_session(baseline);
  ASSERT_TRUE(writer) << writer.error().message();
  const fs::path path = writer->path();
  // Polls at 1, 2 and 3 seconds after the baseline; the cut then falls in the third.
  for (std::uint64_t second = 1; second <= 3; ++second)
    ASSERT_TRUE(writer->poll({}, hot(kTaken + second * 1000), double(second)));
  const std::string cut = cut_inside_last_degree(path);

  auto read = read_session(path);
  ASSERT_TRUE(read) << read.error().message();
  ASSERT_EQ(read->polls.size(), 2u);  // the third, cut, is dropped
  // Comparing the whole sample shows that the line just before the cut is untouched, its own
  // degree sign included.
  EXPECT_EQ(read->polls[1].second, hot(kTaken + 2000));

  auto closed = close_interrupted_session(path);
  ASSERT_TRUE(closed) << closed.error().message();
  EXPECT_TRUE(closed->ended_by_crash);
  EXPECT_EQ(closed->polls, 2u);
  // The session ends at the last poll that could be read, two seconds in, not at the lost third
  // one.
  EXPECT_EQ(closed->ended_ms, kTaken + 2000);
  // Everything up to and including the last line feed. The summary must follow directly on that,
  // in place of the torn bytes.
  const std::string whole = cut.substr(0, cut.rfind('\n') + 1);
  EXPECT_EQ(text_of(path),
            whole + json::write(tasks::monitor::StreamLine(tasks::monitor::Summary{*closed})) + "\n");
}

TEST(CutInsideACharacter, AWalkJournalReadsReopensAndIsFiled) {
  testing::TempDir dir;
  const Captures store(dir.path());
  tasks::walk::WalkPlan plan;
  plan.uid = kUnit;
  plan.footprint = 2;
  plan.source = tasks::walk::WalkSource::Footprint;
  // Two channels, so that one mark can stay whole while the other is cut.
  for (std::uint16_t c = 1; c <= 2; ++c)
    plan.channels.push_back({c, {}, tasks::walk::NameSource::None, {}, {{0, {}}, {255, {}}}, {}, {}});
  tasks::walk::ChannelWalk w;
  w.plan = plan;
  w.started_at_unix_ms = kTaken;
  auto writer = store.start_walk(w);
  ASSERT_TRUE(writer) << writer.error().message();
  const fs::path path = writer->path();
  // Updates the walk first and then has the writer record it, one mark at a time, so the second
  // mark ends up in the last line. An ASSERT in here leaves the lambda, not the test.
  const auto mark = [&](std::uint16_t channel, std::string note, std::uint64_t at) {
    w.marks.push_back({channel, tasks::walk::Verdict::Fail, std::move(note)});
    w.unseen_at_mark[channel] = w.unseen(channel);
    w.last_at_unix_ms = at;
    ASSERT_TRUE(writer->update(w));
  };
  mark(1, "dims at 40 " + std::string(kDegree) + "C", kTaken + 1000);
  mark(2, "flickers at 60 " + std::string(kDegree) + "C", kTaken + 2000);
  const std::string cut = cut_inside_last_degree(path);

  auto lines = read_walk_journal(path);
  ASSERT_TRUE(lines) << lines.error().message();
  auto resumed = tasks::walk::ChannelWalk::resume(*lines);
  ASSERT_TRUE(resumed) << resumed.error().message();
  // The second mark went with its line, so the resumed walk knows channel 1 alone.
  ASSERT_EQ(resumed->marks.size(), 1u);
  EXPECT_EQ(resumed->marks[0].note, "dims at 40 " + std::string(kDegree) + "C");

  // Reopened to go on: the cut tail is cut away first.
  {
    // The inner scope destroys the reopened writer before the file is written anew below.
    auto reopened = WalkWriter::reopen(path, *resumed);
    ASSERT_TRUE(reopened) << reopened.error().message();
    EXPECT_EQ(text_of(path), cut.substr(0, cut.rfind('\n') + 1));
  }

  // Recovered as it was left: filed with its one whole mark, the journal gone.
  test::write_text(path, cut);
  // Works from the cut file again, not from the one that reopening had trimmed, so filing has to
  // cope with the torn tail by itself.
  auto filed = file_interrupted_walk(path);
  ASSERT_TRUE(filed) << filed.error().message();
  EXPECT_FALSE(fs::exists(path));
  const auto walks = store.walks(kUnit);
  ASSERT_EQ(walks.size(), 1u);
  EXPECT_TRUE(walks[0].incomplete);
  // The time of the surviving mark, one second in; the lost mark's time, two seconds in, must not
  // show.
  EXPECT_EQ(walks[0].finished_at_unix_ms, kTaken + 1000);
  EXPECT_EQ(walks[0].channels[0].note, resumed->marks[0].note);
  // Channel 2 is still listed in the filed walk, but without a verdict.
  EXPECT_FALSE(walks[0].channels[1].verdict.has_value());
}

TEST(CutInsideACharacter, AWireLogReads) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "log-wire.jsonl";
  const WireHeader header{1'700'000'000'000, rdm::Uid{0x7FF0, 1}, false, std::nullopt};
  rdm::wire::Exchange failed;
  failed.outcome = rdm::wire::Outcome::Error;
  failed.error = "the widget overheated (80 " + std::string(kDegree) + "C)";
  // Three equal exchanges after the header, so the count alone tells how many lines were read.
  ASSERT_TRUE(write_wire_log(path, header, {failed, failed, failed}));
  cut_inside_last_degree(path);
  // The plain reader and the one with a size cap must treat the torn end alike: the first two
  // exchanges stay.
  for (const auto& log : {read_wire_log(path), read_wire_log_within(path, kWireViewCap)}) {
    ASSERT_TRUE(log) << log.error().message();
    EXPECT_EQ(log->exchanges.size(), 2u);
  }
  // The same cut line followed by more is a fault, not a torn end.
  test::write_text(path, text_of(path) + "\n");
  const auto refused = read_wire_log(path);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), kInvalidData);
  EXPECT_EQ(refused.error().message(), "line 4: stream did not contain valid UTF-8");
}

}  // namespace cut_character_test
}  // namespace veltrix::stores::captures
