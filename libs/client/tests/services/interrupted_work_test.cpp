// What the recovery sheet derives from the tasks a dead process left, read
// by the engine from marker files written here, and the recovery actions
// as background jobs.

#include "veltrix/client/services/interrupted_work.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "veltrix/client/line/client_error.hpp"
#include "veltrix/client/services/recovery.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::client {
namespace interrupted_work_test {

namespace fs = std::filesystem;
namespace running = state::running;
using running::TaskKind;

// The pid of a child that has already exited.
std::uint32_t gone_pid() {
  const pid_t child = ::fork();
  // The child leaves through _exit so that it runs none of the test program's exit handlers and
  // does not flush output buffers it inherited from the parent.
  if (child == 0) ::_exit(0);
  // The child has to be waited for: until then it stays a zombie whose pid still exists, and the
  // process would not yet count as gone.
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<std::uint32_t>(child);
}

// A marker of a gone process of this host, its tasks given as JSON.
fs::path write_marker(const fs::path& folder, const std::string& program, std::uint64_t started_ms,
                      const std::string& tasks) {
  // A pid means something only on the host that gave it out, so the marker carries this machine's
  // name in its contents and, as a slug, in its file name.
  const std::string host = running::hostname().value_or("localhost");
  const std::uint32_t pid = gone_pid();
  const fs::path path = folder / (running::slug(host) + "-" + std::to_string(pid) + ".json");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // its path is returned. The tasks land inside the brackets unchanged, so the caller puts the
  // commas between them.
  std::ofstream(path) << R"({"host":")" << host << R"(","pid":)" << pid << R"(,"program":")"
                      << program << R"(","started_at_unix_ms":)" << started_ms << R"(,"tasks":[)"
                      << tasks << "]}";
  return path;
}

// The extra fields are inserted before the start time, so a text that is not empty must end with
// its own comma, as in "holds_output":true, and an empty one leaves valid JSON.
std::string task(int id, const std::string& kind, const std::string& more = "") {
  return R"({"id":)" + std::to_string(id) + R"(,"kind":")" + kind + R"(","port":"/dev/ttyUSB0",)" +
         more + R"("started_at_unix_ms":1700000000123})";
}

TEST(InterruptedWork, DerivedValuesOfTheTasksTheEngineReads) {
  testing::TempDir folder;
  // Tasks 5 to 7 are the same kind in three states: no sweep details at all, a personality that is
  // 3 before and after, and one that went from 3 to 5.
  const std::string tasks =
      task(1, "monitor", R"("file":"/tmp/a-monitor.jsonl",)") + "," +
      task(2, "walk", R"("file":"/tmp/a-walk.jsonl","holds_output":true,)") + "," +
      task(3, "load", R"("holds_output":true,"simulated":true,)") + "," +
      task(4, "output", R"("holds_output":true,"node":{"node":"10.0.0.7:6454","universe":3},)") +
      "," + task(5, "sweep", "") + "," +
      task(6, "sweep", R"("sweep":{"personality_was":3,"address_was":1,"personality_now":3},)") +
      "," +
      task(7, "sweep", R"("sweep":{"personality_was":3,"address_was":1,"personality_now":5},)");
  write_marker(folder.path(), "app", 1'700'000'000'000, tasks);

  const auto runs = session::interrupted_in(folder.path().string());
  ASSERT_EQ(runs.size(), 1u);
  struct Row {
    std::uint64_t id;
    TaskKind kind;
    bool said_only;
    bool held_output;
  };
  // The false entries for said_only are the two tasks with a file and the sweep whose personality
  // changed. Real output needs holds_output without simulated, which leaves tasks 2 and 4.
  const Row rows[] = {
      {1, TaskKind::Monitor, false, false}, {2, TaskKind::Walk, false, true},
      {3, TaskKind::Load, true, false},  // simulated output is no real output
      {4, TaskKind::Output, true, true},    {5, TaskKind::Sweep, true, false},
      {6, TaskKind::Sweep, true, false},    {7, TaskKind::Sweep, false, false},
  };
  // The sizes must agree before the loop, which uses one index for both lists and so also checks
  // that the tasks keep the order they have in the marker.
  ASSERT_EQ(runs[0].tasks.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const auto& t = runs[0].tasks[i];
    SCOPED_TRACE(t.id);
    EXPECT_EQ(t.id, rows[i].id);
    EXPECT_EQ(t.kind, rows[i].kind);
    EXPECT_EQ(said_only(t), rows[i].said_only);
    EXPECT_EQ(held_output(t), rows[i].held_output);
    // The tasks start 123 ms after the run does, so taking the run's start time by mistake would
    // show here.
    EXPECT_EQ(started_at(t).time_since_epoch(), std::chrono::milliseconds(1'700'000'000'123));
  }
  // Indexes are one below the ids: this is task 6, with 3 before and 3 after. Its missing
  // address_now does not count as a change.
  EXPECT_FALSE(changed(*runs[0].tasks[5].sweep));
  EXPECT_TRUE(changed(*runs[0].tasks[6].sweep));
}

TEST(InterruptedWork, SoleProgram) {
  // Only the program is set, so nothing else in a run can influence the result.
  const auto run = [](std::string program) {
    session::InterruptedRun r;
    r.program = std::move(program);
    return r;
  };
  EXPECT_EQ(sole_program({}), std::nullopt);
  // Two runs of one program still give a sole program. Names are compared exactly, which is why
  // "app" and "App" below give none.
  EXPECT_EQ(sole_program({run("app"), run("app")}), "app");
  EXPECT_EQ(sole_program({run("app"), run("mcp")}), std::nullopt);
  EXPECT_EQ(sole_program({run("app"), run("App")}), std::nullopt);
}

TEST(Recovery, ActionsRunInTheBackgroundAndRefusalsKeepTheEnginesSentence) {
  testing::TempDir folder;
  // Task 1 holds output but names no file, and task 2 names no node. These are the two gaps the
  // refusals below depend on.
  const fs::path marker =
      write_marker(folder.path(), "app", 1,
                   task(1, "load", R"("holds_output":true,)") + "," + task(2, "output"));
  auto runs = session::interrupted_in(folder.path().string());
  ASSERT_EQ(runs.size(), 1u);
  // This refers into runs, which is assigned anew further down, so run must not be used after
  // that. Waiting for each job first keeps the reference valid while the job works.
  const auto& run = runs[0];

  try {
    testing::result_of(Recovery::file_walk(run, run.tasks[0]));
    ADD_FAILURE() << "a load task was filed as a walk";
  } catch (const ClientError& e) {
    EXPECT_EQ(e.message(), "that task has no file of that kind to recover");
  }
  try {
    testing::result_of(Recovery::end_node_output(run, run.tasks[1]));
    ADD_FAILURE() << "output without a node was ended";
  } catch (const ClientError& e) {
    EXPECT_EQ(e.message(), "that task held no DMX through a node");
  }

  // Both refused actions left the marker as it was, so it still holds two tasks here and
  // dismissing the first leaves one.
  testing::result_of(Recovery::dismiss(run, run.tasks[0]));
  // The marker is read again because the runs in hand still describe the file as it was before the
  // dismissal.
  runs = session::interrupted_in(folder.path().string());
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].tasks.size(), 1u);
  testing::result_of(Recovery::discard(runs[0], runs[0].tasks[0]));
  EXPECT_FALSE(fs::exists(marker));  // the last task gone, the marker with it
}

}  // namespace interrupted_work_test
}  // namespace veltrix::client
