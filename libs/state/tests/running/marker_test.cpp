/*
 * Records a process's running tasks in a JSON marker file, then finds and edits the markers that
 * dead processes leave behind. A Marker holds the task list and a Marking begins tasks on it; the
 * first task creates the file and the end of the last one removes it, so a file on disk means work
 * that has not ended normally. The later tests take the recovering side: they write marker files
 * by hand, name them after children that have already exited, and pass them to interrupted,
 * dead_task, output_ended and dismiss. Whether the owning process still lives decides most
 * outcomes there.
 */
#include "veltrix/state/running/marker.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <stdexcept>

#include "veltrix/state/atomic/file.hpp"
#include "veltrix/state/running/interrupted.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/json_schema_check.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::state::running {
namespace marker_test {
namespace fs = std::filesystem;

// The placeholder is not valid JSON, so a marker that should exist but does not makes the parse
// fail instead of looking like an empty list.
std::string slurp(const fs::path& p) {
  auto r = state::atomic::read_file(p);
  return r ? *r : "<missing>";
}

// A pid that belonged to a process that has exited and been reaped.
std::uint32_t dead_pid() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and the stdio buffers copied from the parent, so the child
  // cannot print pending test output a second time.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The wait above is what makes the pid dead: an exited child that nobody has waited for stays a
  // zombie, and a zombie can still be signalled, so it would count as alive.
  return static_cast<std::uint32_t>(child);
}

TEST(Marker, SlugsAndFileNames) {
  // A dash in the host name becomes an underscore, so it cannot be mistaken for the dash that
  // separates host and pid in the file name below.
  EXPECT_EQ(slug("Bench-Mac.local"), "Bench_Mac.local");
  // The four bytes are two UTF-8 sequences and give two underscores: the replacement goes by
  // character, not by byte.
  EXPECT_EQ(slug("\xC3\xA9\xC3\xBC"), "__");  // two non-ASCII characters
  EXPECT_EQ(slug("a b_c"), "a_b_c");
  testing::TempDir dir;
  auto marker = Marker::create(dir.path(), "Bench-Mac.local", 4242, "app");
  EXPECT_EQ(marker->path(), dir.path() / "Bench_Mac.local-4242.json");
  // The file name carries the slug while the content keeps the name as given, so hosts whose slugs
  // coincide can still be told apart.
  EXPECT_EQ(marker->file().host, "Bench-Mac.local");
  EXPECT_FALSE(fs::exists(marker->path()));  // nothing written before a task
  if (const auto host = hostname()) {
    EXPECT_FALSE(host->empty());
  }
}

TEST(Marker, TaskLifeAndNumbering) {
  testing::TempDir dir;
  // This folder does not exist yet; the first begin has to create it.
  const fs::path folder = dir.path() / "running";
  auto marker = Marker::create(folder, "bench", 77, "app");
  // The Marking carries what its tasks share. Its node and its simulated flag turn up in the entry
  // read back below, though begin is not given them.
  const Marking marking{"USB Pro EN1", TaskNode{"10.0.0.5", 3}, marker, true};
  {
    // The handle lives until the closing brace. Its destruction takes the entry out of the list,
    // and as it was the only one, the file goes too.
    auto walk = marking.begin(TaskKind::Walk, rdm::Uid{0x7FF0, 1}, fs::path("/w/x-walk.jsonl"));
    ASSERT_TRUE(walk) << walk.error().message();
    EXPECT_EQ(walk->id(), 1u);
    // Read from disk rather than from the marker's memory, which shows that the entry is written
    // by the time begin returns.
    const RunningFile file = json::read<RunningFile>(slurp(marker->path())).value();
    ASSERT_EQ(file.tasks.size(), 1u);
    EXPECT_EQ(file.tasks[0].kind, TaskKind::Walk);
    EXPECT_EQ(file.tasks[0].file, "/w/x-walk.jsonl");
    // The starting value depends on the kind: false for a walk, true for the output task further
    // down.
    EXPECT_FALSE(file.tasks[0].holds_output);
    EXPECT_TRUE(file.tasks[0].simulated);
    EXPECT_EQ(file.tasks[0].node, (TaskNode{"10.0.0.5", 3}));
  }
  EXPECT_FALSE(fs::exists(marker->path()));  // begun and ended: no file

  // A begin whose write fails uses up its number.
  std::ofstream(dir.path() / "blocked") << "a file";
  // A regular file stands where the folder should be, so no marker can be written beneath it.
  auto blocked = Marker::create(dir.path() / "blocked", "bench", 78, "app");
  const Marking on_blocked{"p", std::nullopt, blocked, false};
  EXPECT_FALSE(on_blocked.begin(TaskKind::Output, std::nullopt, std::nullopt));
  // The refused begin also leaves nothing in memory; otherwise the next successful write would
  // record a task that never ran.
  EXPECT_TRUE(blocked->file().tasks.empty());
  fs::remove(dir.path() / "blocked");
  auto held = on_blocked.begin(TaskKind::Output, std::nullopt, std::nullopt);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->id(), 2u);
  EXPECT_TRUE(blocked->file().tasks[0].holds_output);

  // set_holds_output writes only on change.
  std::ofstream(blocked->path(), std::ios::trunc) << "sentinel";
  // The sentinel is text no marker would contain, so even a rewrite with identical content would
  // show. The task already holds output, so this call leaves it alone; the change to false below
  // replaces it.
  ASSERT_TRUE(held->set_holds_output(true));
  EXPECT_EQ(slurp(blocked->path()), "sentinel");
  ASSERT_TRUE(held->set_holds_output(false));
  EXPECT_NE(slurp(blocked->path()), "sentinel");
  ASSERT_TRUE(held->set_sweep({1, 2, 3}));
  EXPECT_EQ(blocked->file().tasks[0].sweep, (SweepState{1, 2, 3}));

  // keep leaves the entry; so does a task failing with an exception.
  auto sweep = on_blocked.begin_sweep(rdm::Uid{1, 2}, {4, 5, 6});
  ASSERT_TRUE(sweep);
  // keep consumes the handle, hence the move. After it, leaving the scope no longer removes the
  // entry.
  std::move(*sweep).keep();
  try {
    // This handle is destroyed by stack unwinding. Unlike the plain end of scope in the first
    // block, that leaves the entry in the file.
    auto failing = on_blocked.begin(TaskKind::Monitor, std::nullopt, std::nullopt);
    throw std::runtime_error("monitor failed");
  } catch (const std::runtime_error&) {
  }
  const RunningFile left = json::read<RunningFile>(slurp(blocked->path())).value();
  // The three are held, still in scope with id 2, then the kept sweep with 3 and the failed
  // monitor with 4.
  ASSERT_EQ(left.tasks.size(), 3u);
  EXPECT_EQ(left.tasks[1].id, 3u);
  EXPECT_EQ(left.tasks[1].sweep, (SweepState{4, 5, 6}));
  EXPECT_EQ(left.tasks[2].id, 4u);
}

// The process's marker follows the markers folder as it stands at each call
// (a test program gives each test folders of its own): a task begun in one
// folder stays in it, the next goes to the new folder, and a folder seen
// before gets its marker back rather than a second one writing the same file.
TEST(Marker, ThisProcessFollowsTheFolder) {
  testing::TempDir dir;
  const fs::path first = dir.path() / "first", second = dir.path() / "second";
  // The optional lets one setting end and another begin in the middle of the test.
  std::optional<testing::EnvVar> folder;
  folder.emplace("VELTRIX_RUNNING_DIR", first.c_str());
  const auto in_first = this_process("app");
  ASSERT_TRUE(in_first);
  EXPECT_EQ(in_first->path().parent_path(), first);
  const Marking marking{"p", std::nullopt, in_first, true};
  auto walk = marking.begin(TaskKind::Walk, std::nullopt, std::nullopt);
  ASSERT_TRUE(walk);

  folder.reset();
  folder.emplace("VELTRIX_RUNNING_DIR", second.c_str());
  const auto in_second = this_process("app");
  ASSERT_TRUE(in_second);
  // Host and pid are the same, so the file name is too; just the folder differs.
  EXPECT_EQ(in_second->path(), second / in_first->path().filename());
  EXPECT_TRUE(in_second->file().tasks.empty());
  EXPECT_FALSE(fs::exists(second)) << "nothing written before a task";
  // The walk is still listed where it began: changing the variable moves neither the earlier
  // marker nor its running task.
  EXPECT_EQ(json::read<RunningFile>(slurp(in_first->path())).value().tasks.size(), 1u);

  folder.reset();
  folder.emplace("VELTRIX_RUNNING_DIR", first.c_str());
  EXPECT_EQ(this_process("app"), in_first);
}

TEST(RunningFile, JsonFormAndRefusals) {
  RunningFile file{"bench", 42, "app", 1000, {}};
  Task task;
  task.id = 1;
  task.kind = TaskKind::Load;
  task.port = "p";
  task.holds_output = true;
  task.started_at_unix_ms = 1001;
  file.tasks.push_back(task);
  // The exact text pins field order, indentation and the closing line feed. Node, file, sweep and
  // simulated are not set here and do not appear at all, rather than being written as null or
  // false.
  EXPECT_EQ(marker_text(file),
            "{\n  \"host\": \"bench\",\n  \"pid\": 42,\n  \"program\": \"app\",\n"
            "  \"started_at_unix_ms\": 1000,\n  \"tasks\": [\n    {\n      \"id\": 1,\n"
            "      \"kind\": \"load\",\n      \"port\": \"p\",\n      \"holds_output\": true,\n"
            "      \"started_at_unix_ms\": 1001\n    }\n  ]\n}\n");
  // Holds the required fields plus an unknown one, "x", which the reader ignores. The two flags
  // are left out and must read as false.
  const std::string minimal =
      R"({"host":"h","pid":1,"program":"app","started_at_unix_ms":0,"tasks":[{"id":1,"kind":"walk","port":"p","started_at_unix_ms":0,"x":1}]})";
  const auto read = json::read<RunningFile>(minimal);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->tasks[0].simulated);
  EXPECT_FALSE(read->tasks[0].holds_output);
  // The start time has no such default: leaving it out refuses the whole file, and the message
  // names the field.
  EXPECT_NE(json::read<RunningFile>(R"({"host":"h","pid":1,"program":"app","tasks":[]})")
                .error()
                .message()
                .find("missing field `started_at_unix_ms`"),
            std::string::npos);
  // A kind written by a newer program reads as held output, and writes back as such.
  const auto newer = json::read<Task>(R"({"id":1,"kind":"scan","port":"p","started_at_unix_ms":0})");
  ASSERT_TRUE(newer) << newer.error().message();
  EXPECT_EQ(newer->kind, TaskKind::Output);
  EXPECT_EQ(json::write(newer->kind), R"("output")");
  // The fallback to output covers unknown names; a kind that is not a string is still an error.
  EXPECT_FALSE(json::read<Task>(R"({"id":1,"kind":3,"port":"p","started_at_unix_ms":0})"));  // not a name
}

TEST(RunningFile, TaskKindSchema) {
  const nlohmann::json schema = json::schema_document<TaskKind>(json::SchemaForm::Read);
  // The kinds may stand at the top of the document or among its definitions; both layouts are
  // accepted.
  const auto body = schema.contains("oneOf") ? schema : schema["$defs"]["TaskKind"];
  EXPECT_EQ(body["description"], "What a task is doing to the line.");
  ASSERT_EQ(body["oneOf"].size(), 6u);
  // The entries keep a fixed order, so adding or moving a kind changes the count above or this
  // index.
  EXPECT_EQ(body["oneOf"][2],
            (nlohmann::json{{"type", "string"},
                            {"const", "load"},
                            {"description",
                             "A load run. It has no file until output is down, so a load cut "
                             "off\nmid-call leaves nothing to recover — only something to say."}}));
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is absent";
  const std::string text = json::schema_text(schema);
  // The last value of each entry says whether the text should validate, and an empty result means
  // the verdicts agreed. The schema refuses "scan" although the reader above takes it as output.
  EXPECT_EQ(veltrix::testing::check_schemas({{"sweep", text, "\"sweep\"", true},
                                             {"scan", text, "\"scan\"", false}}),
            "");
}

// Writes marker files straight into a folder, as other processes would have left them, without
// going through a Marker. That allows wrong names, corrupt content and foreign hosts.
struct Listing : ::testing::Test {
  testing::TempDir dir;
  std::string host = hostname().value_or("localhost");
  std::string host_slug = slug(host);

  fs::path put(const std::string& name, const std::string& text) {
    std::ofstream(dir.path() / name) << text;
    return dir.path() / name;
  }
  // Builds the content alone; the caller picks the file name, so the two can disagree. Task 1 is
  // an output task and later ones are walks, and all of them hold output, so a test knows the kind
  // from the id.
  std::string marker(std::uint32_t pid, std::uint64_t started, int tasks,
                     const std::string& on_host) {
    RunningFile file{on_host, pid, "app", started, {}};
    for (int i = 1; i <= tasks; ++i) {
      Task t;
      t.id = static_cast<std::uint64_t>(i);
      t.kind = i == 1 ? TaskKind::Output : TaskKind::Walk;
      t.port = "p";
      t.holds_output = true;
      file.tasks.push_back(t);
    }
    return marker_text(file);
  }
  // The pid is text so that a malformed one, such as "x1" or nothing, can be put in the name.
  std::string name(std::string_view pid) { return host_slug + "-" + std::string(pid) + ".json"; }
};

TEST_F(Listing, InterruptedRunsOfGoneProcessesOnThisHost) {
  const std::uint32_t gone = dead_pid();
  const std::uint32_t gone2 = dead_pid();
  const std::uint32_t gone3 = dead_pid();
  const std::uint32_t me = static_cast<std::uint32_t>(::getpid());
  const std::string g = std::to_string(gone), g2 = std::to_string(gone2), g3 = std::to_string(gone3);
  put(name(g), marker(gone, 200, 2, host));                       // listed second
  put(name("+" + g2), marker(gone2, 100, 1, host));               // "+" accepted; listed first
  put(name(std::to_string(me)), marker(me, 50, 1, host));         // this process: alive
  // Corrupt content cannot say who owns it, so the pid in the file name has to decide.
  put(name(std::to_string(::getppid())), "{corrupt");             // corrupt, alive: stays
  put(name(g3), "{corrupt");                                      // corrupt, gone: set aside
  put("other_host-" + g + ".json", marker(gone, 10, 1, "other-host"));  // another slug
  // This is 2 to the power of 32, one more than 32 bits can hold. Here and in the next three lines
  // the content alone would qualify, so it is the name that keeps the file out.
  put(name("4294967296"), marker(gone, 10, 1, host));
  put(name("x1"), marker(gone, 10, 1, host));
  put(name(""), marker(gone, 10, 1, host));
  put(host_slug + "-" + g + ".txt", marker(gone, 10, 1, host));
  // The name bears this host's slug but the content names another host, so the file is neither
  // reported nor removed.
  const fs::path foreign = put(host_slug + "-" + g3 + "0.json", marker(gone, 10, 1, "elsewhere"));
  const std::uint32_t gone4 = dead_pid();
  // A dead process's marker without tasks has nothing to recover, so the listing deletes it.
  const fs::path empty = put(name(std::to_string(gone4)), marker(gone4, 5, 0, host));

  const auto runs = interrupted(dir.path());
  // Two of the twelve files qualify, and they come in order of start time: 100 before 200.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].run.pid, gone2);
  EXPECT_EQ(runs[1].run.pid, gone);
  EXPECT_EQ(runs[1].run.tasks.size(), 2u);
  EXPECT_TRUE(fs::exists(dir.path() / name(std::to_string(::getppid()))));
  EXPECT_FALSE(fs::exists(dir.path() / name(g3)));
  EXPECT_EQ(slurp(dir.path() / (name(g3) + ".unreadable")), "{corrupt") << "kept byte for byte";
  EXPECT_TRUE(fs::exists(foreign));
  EXPECT_FALSE(fs::exists(empty));
  // A folder that does not exist gives an empty list, not a failure.
  EXPECT_TRUE(interrupted(dir.path() / "absent").empty());
}

TEST_F(Listing, RecoveryEditsAndRefusals) {
  const std::uint32_t gone = dead_pid();
  const fs::path path = put(name(std::to_string(gone)), marker(gone, 1, 2, host));
  // There is no pid in this name, so the refusals below must rest on the pid in the content.
  const fs::path live = put(name("live"), marker(static_cast<std::uint32_t>(::getpid()), 1, 1, host));

  EXPECT_EQ(dead_task(live, 1).error().message(), live.string() + " belongs to a running process");
  EXPECT_EQ(dismiss(live, 1).error().code(), EACCES);
  EXPECT_EQ(dead_task(path, 9).error().message(), path.string() + " lists no task 9");
  EXPECT_TRUE(dead_task(path, 9).error().not_found());
  EXPECT_EQ(dead_task(path, 2)->kind, TaskKind::Walk);

  ASSERT_TRUE(output_ended(path, 2));  // a walk stays, no longer holding output
  ASSERT_TRUE(dismiss(path, 7));       // an id it does not list: nothing changes
  auto file = json::read<RunningFile>(slurp(path)).value();
  ASSERT_EQ(file.tasks.size(), 2u);
  EXPECT_FALSE(file.tasks[1].holds_output);
  ASSERT_TRUE(output_ended(path, 1));  // the output task goes
  ASSERT_EQ(json::read<RunningFile>(slurp(path)).value().tasks.size(), 1u);
  ASSERT_TRUE(dismiss(path, 2));  // the last task: the file goes
  EXPECT_FALSE(fs::exists(path));
  // A missing file is an error for dismiss, although an id missing from an existing file was not.
  // The remove below accepts the absence.
  EXPECT_TRUE(dismiss(path, 2).error().not_found());
  EXPECT_TRUE(state::running::remove(path));
}

TEST(ProcessAlive, SignalZeroWithPermissionRefusalsCountingAsAlive) {
  // To kill, 0 means the caller's own process group and a negative number another group, so
  // neither stands for a single process.
  EXPECT_FALSE(process_alive(0));
  EXPECT_FALSE(process_alive(-5));
  EXPECT_TRUE(process_alive(::getpid()));
  // Without root rights the signal is refused with EPERM, which still proves that the process
  // exists.
  EXPECT_TRUE(process_alive(1));  // init exists, whoever owns it
  EXPECT_FALSE(process_alive(static_cast<std::int32_t>(dead_pid())));
}

}  // namespace marker_test
}  // namespace veltrix::state::running
