// Closing a monitor journal left by a process that died mid-session.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "captures/stored_files.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/tasks/recovery/recovery.hpp"
#include "veltrix/tasks/monitor/session_journal.hpp"
#include "veltrix/stores/captures/task_documents.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::recovery {
namespace session_recovery_test {

namespace fs = std::filesystem;
using stores::captures::test::write_text;
constexpr rdm::Uid kUnit{0x7FF1, 0x2A};
// The same instant that the journal file names below spell out. Change one and the other must
// follow, since the first test opens the journal by its spelled-out path.
constexpr std::uint64_t kTaken = 1'709'288'100'000;

// The cleared form differs in type text and in the flag, but keeps the id, which is what ties it
// to the status it clears.
findings::snapshot::StatusEntry status(std::uint16_t id, bool cleared) {
  findings::snapshot::StatusEntry e;
  e.id = id;
  e.status_type = cleared ? "warning cleared" : "warning";
  e.severity = findings::assess::Severity::Warning;
  e.cleared = cleared;
  e.text = "status " + std::to_string(id);
  return e;
}

// Statuses 1 and 3 stand at the start; 2 is already cleared and must not count as standing.
findings::snapshot::DiagnosticSnapshot baseline() {
  findings::snapshot::DiagnosticSnapshot s;
  s.uid = kUnit;
  s.taken_at_unix_ms = kTaken;
  s.status = {status(1, false), status(2, true), status(3, false)};
  return s;
}

poll::LeanSample sample(std::uint64_t at_ms, std::vector<findings::snapshot::StatusEntry> st = {}) {
  poll::LeanSample s;
  s.at_ms = at_ms;
  s.responded = true;
  s.status = std::move(st);
  return s;
}

// Ends 10 ms after its start, so a run started at the session's last moment ends outside it; the
// test below still expects such a run to count.
load::LoadReport run(rdm::Uid uid, std::uint64_t started_ms) {
  load::LoadReport r;
  r.uid = uid;
  r.started_ms = started_ms;
  r.ended_ms = started_ms + 10;
  return r;
}

std::string text_of(const fs::path& path) { return *state::atomic::read_file(path); }

TEST(CloseInterruptedSession, AJournalLeftByAKilledProcess) {
  testing::TempDir dir;
  const stores::captures::Captures store(dir.path());
  // Spelled out by hand because the writer, which knows its path, lives in the child process.
  const fs::path path = dir.path() / "7FF1-0000002A" / "20240301T101500Z-monitor.jsonl";
  const std::string torn = R"({"events":[],"sample":{"at_ms":17)";

  // The child leaves by _exit or by signal, so it does not return into the test runner or run the
  // TempDir destructor, which would act on the folder the parent still needs. Codes 2, 3 and 4
  // tell which step went wrong.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto writer = store.start_session(baseline());
    if (!writer) ::_exit(2);
    poll::Event event;
    event.at_ms = kTaken + 1000;
    event.id = "delta-start-address";
    // Clears status 1 and raises status 2, so the standing ones go from 1 and 3 to 3 and 2.
    bool ok = static_cast<bool>(writer->poll({}, sample(kTaken + 1000, {status(1, true), status(2, false)}), 1));
    // An event without a sample. It must appear among the events but not in the poll count, which
    // stays at 2.
    ok = ok && static_cast<bool>(writer->poll(std::vector{event}, std::nullopt, 1.5));
    ok = ok && static_cast<bool>(writer->poll({}, sample(kTaken + 2000), 2));
    if (!ok) ::_exit(3);
    // Flushed before the signal, because SIGKILL runs no destructors and buffered bytes would be
    // lost with the process.
    std::ofstream(path, std::ios::app | std::ios::binary) << torn << std::flush;
    ::raise(SIGKILL);  // mid-line, as a crash would leave it
    ::_exit(4);
  }
  int wstatus = 0;
  ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
  // A normal exit means a step in the child failed; the raw status is printed to show which.
  ASSERT_TRUE(WIFSIGNALED(wstatus) && WTERMSIG(wstatus) == SIGKILL) << wstatus;

  // Filed loads of the unit: only those that started within the session count.
  for (const auto& r : {run(kUnit, kTaken), run(kUnit, kTaken + 2000), run(kUnit, kTaken + 2001),
                        run(kUnit, kTaken - 1)})
    ASSERT_TRUE(store.save_load(r));
  // Another unit's load put straight into this unit's folder, with a start inside the session. Its
  // uid is the reason to leave it out.
  ASSERT_TRUE(stores::captures::file_document(dir.path() / "7FF1-0000002A", kTaken + 5, "load", run({1, 2}, kTaken + 5)));

  const std::string left = text_of(path);
  ASSERT_TRUE(left.ends_with(torn));
  auto closed = close_interrupted_session(path);
  ASSERT_TRUE(closed) << closed.error().message();
  EXPECT_TRUE(closed->ended_by_crash);
  EXPECT_EQ(closed->uid, kUnit);
  EXPECT_EQ(closed->started_ms, kTaken);
  EXPECT_EQ(closed->ended_ms, kTaken + 2000);
  EXPECT_EQ(closed->duration_ms, 2000u);
  EXPECT_EQ(closed->polls, 2u);
  ASSERT_EQ(closed->events.size(), 1u);
  EXPECT_EQ(closed->events[0].id, "delta-start-address");
  std::vector<std::uint16_t> standing;
  for (const auto& e : closed->active_status) standing.push_back(e.id);
  // Status 3 stands since the baseline and 2 came with the first poll, hence the order. The second
  // poll has no statuses and changes nothing.
  EXPECT_EQ(standing, (std::vector<std::uint16_t>{3, 2}));
  std::vector<std::uint64_t> loads;
  for (const auto& l : closed->loads) loads.push_back(l.started_ms);
  // Both ends of the session count: starts at 0 and 2000 ms are in, those at 2001 and -1 ms are
  // out.
  EXPECT_EQ(loads, (std::vector<std::uint64_t>{kTaken, kTaken + 2000}));

  // The torn tail is gone and the summary is the last line.
  const std::string now = text_of(path);
  // Takes the torn bytes off by length, leaving the journal's whole lines to compare byte for
  // byte.
  const std::string whole = left.substr(0, left.size() - torn.size());
  EXPECT_EQ(now, whole + json::write(monitor::StreamLine(monitor::Summary{*closed})) + "\n");
  auto reread = monitor::read_session(path);
  ASSERT_TRUE(reread) << reread.error().message();
  EXPECT_EQ(reread->summary, *closed);

  // A second time: the summary on file, the bytes unchanged.
  auto again = close_interrupted_session(path);
  ASSERT_TRUE(again) << again.error().message();
  EXPECT_EQ(*again, *closed);
  EXPECT_EQ(text_of(path), now);
}

TEST(CloseInterruptedSession, EdgesOfTheJournal) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "7FF1-0000002A" / "20240301T101500Z-monitor.jsonl";
  // Built with the same writer that the recovery's result is compared against, so the expected
  // file can be put together from strings.
  const std::string opening = json::write(monitor::StreamLine(monitor::Baseline{baseline()}));
  const std::string poll =
      json::write(monitor::StreamLine(monitor::Poll{{}, sample(kTaken + 500), 0.5}));

  // A baseline alone: nothing polled, the uncleared baseline status standing.
  stores::captures::test::write_text(path, opening + "\n");
  auto bare = close_interrupted_session(path);
  ASSERT_TRUE(bare) << bare.error().message();
  EXPECT_EQ(bare->polls, 0u);
  // Without a poll the session ends where it began, so its duration is 0 and there is no round
  // trip to sum up.
  EXPECT_EQ(bare->ended_ms, kTaken);
  EXPECT_EQ(bare->duration_ms, 0u);
  EXPECT_FALSE(bare->round_trip.has_value());
  ASSERT_EQ(bare->active_status.size(), 2u);

  // A whole last line without its line feed counts, and keeps its line.
  stores::captures::test::write_text(path, opening + "\n" + poll);
  // Closing supplies the missing line feed before the summary. Without it the two would run
  // together into one unreadable line.
  auto whole = close_interrupted_session(path);
  ASSERT_TRUE(whole) << whole.error().message();
  EXPECT_EQ(whole->polls, 1u);
  EXPECT_EQ(text_of(path), opening + "\n" + poll + "\n" +
                               json::write(monitor::StreamLine(monitor::Summary{*whole})) + "\n");

  // Refusals write nothing.
  const std::vector<std::pair<std::string, std::string>> refused = {
      {poll + "\n", path.string() + " does not start with a baseline"},
      {"", path.string() + " does not start with a baseline"},
  };
  for (const auto& [text, message] : refused) {
    stores::captures::test::write_text(path, text);
    auto failed = close_interrupted_session(path);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), message);
    // A refused file keeps its text exactly, the empty one included.
    EXPECT_EQ(text_of(path), text);
  }
  // The content is a good baseline, so the file name alone causes this refusal.
  const fs::path walk = dir.path() / "7FF1-0000002A" / "20240301T101500Z-walk.jsonl";
  stores::captures::test::write_text(walk, opening + "\n");
  EXPECT_EQ(close_interrupted_session(walk).error().message(),
            walk.string() + " is not a -monitor.jsonl file in a unit's folder");
}

}  // namespace session_recovery_test
}  // namespace veltrix::tasks::recovery
