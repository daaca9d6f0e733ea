// The session interface's free functions: help and text, constants and the
// update feed's check, the application log and problem report, backups.
#include <gtest/gtest.h>

#include "failure.hpp"
#include "gone_process.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

#include "veltrix/state/applog/panic.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/backups.hpp"
#include "veltrix/session/constants.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/problem.hpp"
#include "veltrix/session/recovery.hpp"
#include "veltrix/state/running/marker.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace free_functions_test {

namespace fs = std::filesystem;
using veltrix::testing::command_output;
using veltrix::testing::EnvVar;
using veltrix::testing::TempDir;

using checks::failure;

// Reads in binary so the bytes come back unchanged. A file that cannot be opened gives an empty
// string, not an error, so a search for missing text would succeed on it.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Help, BlankFeaturesAreNoFeatures) {
  const std::string none = json::help_topics_json("en", false, "{}");
  // Shows that the topic list has content; otherwise the two comparisons below could pass on empty
  // lists.
  EXPECT_NE(none, "[]");
  EXPECT_EQ(json::help_topics_json("en", false, ""), none);
  EXPECT_EQ(json::help_topics_json("en", false, " \n "), none);
  // The JSON is written on a single line.
  EXPECT_EQ(none.find('\n'), std::string::npos);
  // A reason may be null; `available` is required.
  EXPECT_NO_THROW(json::help_topics_json("en", false, R"({"sweep":{"available":false,"reason":null}})"));
  EXPECT_NE(failure([] { (void)json::help_topics_json("en", false, R"({"sweep":{"reason":"x"}})"); })
                .find("missing field `available`"),
            std::string::npos);
  const auto hits = nlohmann::json::parse(json::help_search_json("widget", "en", false, ""));
  ASSERT_TRUE(hits.is_array());
  // Without this an empty result would skip the loop, and its checks would pass without looking at
  // a hit.
  ASSERT_FALSE(hits.empty());
  for (const auto& hit : hits) {
    // Written by the hit's own declaration: heading and anchor only when present.
    EXPECT_FALSE(hit.contains("heading") && hit["heading"].is_null());
    // A reason explains why a topic is unavailable, so an available hit must leave the key out
    // altogether.
    if (hit["available"] == true) {
      EXPECT_FALSE(hit.contains("reason"));
    }
  }
}

TEST(Help, WritesThePagesIntoANewFolder) {
  TempDir dir;
  // Neither `a` nor `b` exists yet, so the call has to create both levels.
  const fs::path target = dir.path() / "a" / "b";
  json::help_write_pages(target.string(), "en");
  EXPECT_TRUE(fs::exists(target / "index.html"));
  // A regular file stands where a parent folder would be needed. Creating the folder therefore
  // fails whatever rights the account running the test has.
  std::ofstream(dir.path() / "file") << "x";
  const std::string blocked = (dir.path() / "file" / "help").string();
  EXPECT_EQ(failure([&] { json::help_write_pages(blocked, "en"); }).rfind("writing the help to " + blocked + ": ", 0),
            0u);
}

TEST(Render, ArgumentsAreReadBeforeTheLocale) {
  EXPECT_EQ(json::render("widget-gone", "", "en").rfind("The widget was disconnected", 0), 0u);
  EXPECT_EQ(json::render("widget-port-busy", R"( {"port":"/dev/ttyUSB0"} )", "en").rfind("/dev/ttyUSB0 is in use", 0),
            0u);
  // Both the arguments and the locale are bad here, and the complaint is about the arguments,
  // which shows they are parsed first. The next check has blank arguments, so the locale error
  // comes through.
  EXPECT_NE(failure([] { (void)json::render("widget-gone", R"({"port":"x"} x)", "x y"); }).find("trailing characters"),
            std::string::npos);
  EXPECT_EQ(failure([] { (void)json::render("widget-gone", "", "x y"); }).rfind(R"(invalid locale "x y": )", 0), 0u);
}

TEST(Constants, FixedValues) {
  EXPECT_EQ(version(), "0.14.0");
  EXPECT_EQ(release_limit_ms(), 5000u);
  EXPECT_EQ(app_feed_default_url().rfind("https://", 0), 0u);
  EXPECT_NE(app_feed_default_url().find("/windows/"), std::string::npos);
  EXPECT_TRUE(pid_library_default_url().ends_with("/main/tables/"));
  for (const auto& address : {share_site(), pid_library_repository()}) EXPECT_EQ(address.rfind("https://", 0), 0u);
  EXPECT_NE(report_address().find('@'), std::string::npos);
}

TEST(AppFeed, VerifiesWhatOpensslSigned) {
  TempDir dir;
  // Quoted for the shell, since the path goes into the command lines below.
  const std::string d = "'" + dir.path().string() + "'";
  const std::string feed = R"({"version":"1.2.0","url":"https://example.org/app.tar.xz"})";
  std::ofstream(dir.path() / "feed.json", std::ios::binary) << feed;
  // The DER form of an Ed25519 public key ends with the 32 raw key bytes. `tail` keeps those and
  // `od` with `tr` turns them into 64 hex digits without spaces or newlines, the form the verifier
  // is given.
  const auto key = command_output(
      "cd " + d + " && openssl genpkey -algorithm ed25519 -out k.pem 2>/dev/null && "
      "openssl pkey -in k.pem -pubout -outform DER 2>/dev/null | tail -c 32 | od -An -tx1 | tr -d ' \\n'");
  // The key length is checked as well as the result, because a failing openssl in the pipeline can
  // still leave output that is empty or short.
  if (!key || key->size() != 64) GTEST_SKIP() << "openssl is not available";
  const auto sig = command_output("cd " + d + " && openssl pkeyutl -sign -rawin -inkey k.pem -in feed.json 2>/dev/null"
                                  " | od -An -tx1 | tr -d ' \\n'");
  ASSERT_TRUE(sig && sig->size() == 128u);
  // nullopt means the signature was accepted; whitespace around the hex does not matter.
  EXPECT_EQ(app_feed_verify_with(feed, " " + *sig + "\n", {*key}), std::nullopt);
  const std::string untrusted = "signature is not by a key this build trusts, or the manifest was altered";
  // One added space is enough to fail, as the signature covers the exact bytes of the feed.
  EXPECT_EQ(app_feed_verify_with(feed + " ", *sig, {*key}), untrusted);
  // Dropping two hex digits removes one byte: 126 digits make 63 bytes. The length is reported
  // before any question of whose key signed it.
  EXPECT_EQ(app_feed_verify_with(feed, sig->substr(2), {*key}), "signature is 63 bytes, not 64");
  EXPECT_EQ(app_feed_verify_with(feed, "zz", {*key}), "signature is not hex");
  // The build's own key did not sign it.
  EXPECT_EQ(app_feed_verify(feed, *sig), untrusted);
}

TEST(AppLog, StartsOnceKeepsTheFailureRecordAndWritesReports) {
  TempDir dir;
  const fs::path logs = dir.path() / "logs";
  // Set before the first log call so that the log, the failure record and the reports use the
  // temporary folder.
  EnvVar log_dir("VELTRIX_LOG_DIR", logs.c_str());

  // Before the log runs, lines go nowhere.
  json::log_line(2, "too early");
  EXPECT_FALSE(fs::exists(logs / "app.log"));
  // The level is checked even while the log is not running: 2 is silently dropped above, but 4 is
  // an error.
  EXPECT_EQ(failure([] { json::log_line(4, "x"); }), "Invalid LogLevel enum value: 4");

  const state::applog::Panic earlier{1700000000000, "app", "0.14.0", "main", "boom", std::nullopt};
  fs::create_directories(logs);
  // Puts a failure record in place as an earlier run would have left it. Its empty location must
  // come back as an explicit null, not as a missing key.
  std::ofstream(logs / "app-panic.json") << veltrix::json::write_pretty(earlier);
  const std::string record =
      R"({"at_unix_ms":1700000000000,"program":"app","version":"0.14.0","thread":"main","message":"boom","location":null})";
  EXPECT_EQ(json::start_app_log("TestOS 1"), record);
  // Starting again returns the same record, because reading it does not dismiss it. The log is not
  // started a second time, so `TestOS 2` must not appear in it.
  EXPECT_EQ(json::start_app_log("TestOS 2"), record);
  json::log_line(2, "widget reconnected");
  const std::string log = read_file(logs / "app.log");
  EXPECT_NE(log.find("app 0.14.0 started on TestOS 1"), std::string::npos);
  EXPECT_EQ(log.find("started on TestOS 2"), std::string::npos);
  EXPECT_NE(log.find("WARN  app: widget reconnected"), std::string::npos) << log;

  // Dismissing twice is allowed: the second call finds no record and does not throw. After that a
  // start has nothing to report.
  json::dismiss_internal_error();
  json::dismiss_internal_error();
  EXPECT_EQ(json::start_app_log("TestOS"), std::nullopt);

  // A fault caught at the interface is kept as the next start's record.
  try {
    // `guarded` turns the logic error into an InternalFailure with a prefix for the caller. The
    // record kept for the next start holds the bare message, without that prefix.
    json::guarded([]() -> int { throw std::logic_error("slot out of range"); });
    FAIL() << "no failure";
  } catch (const InternalFailure& e) {
    EXPECT_STREQ(e.what(), "unexpected internal failure: slot out of range");
  }
  const auto kept = json::start_app_log("TestOS");
  ASSERT_TRUE(kept);
  EXPECT_EQ(nlohmann::json::parse(*kept)["message"], "slot out of range");

  // The problem report, with the line's wire log.
  auto transport = std::make_unique<veltrix::testing::FakeTransport>();
  auto line = Session::with_transport_for(std::move(transport), 1, kSimulatedManufacturer, true, std::nullopt);
  {
    // Makes one exchange on the line before the report is written; its result does not matter. The
    // inner block ends the hold on the controller as soon as the exchange is done.
    auto held = line->core().hold_controller();
    (void)held->get_sub(rdm::Uid{0x7FF0, 2}, 0, 0x0060, {});
  }
  const fs::path dest = dir.path() / "out";
  fs::create_directories(dest);
  const std::string zip = json::write_problem_report(dest.string(), "TestOS", "it broke", line->wire_log().get());
  EXPECT_EQ(fs::path(zip).parent_path(), dest);
  // `unzip -t` reads each entry and checks its CRC, so this proves the archive is whole as well as
  // listing its names.
  const auto tested = command_output("unzip -t '" + zip + "' 2>&1");
  ASSERT_TRUE(tested);
  EXPECT_NE(tested->find("No errors detected"), std::string::npos) << *tested;
  EXPECT_NE(tested->find("wire.jsonl"), std::string::npos) << *tested;
  // With a null wire log the report is still written, just without the `wire.jsonl` entry.
  const std::string plain = json::write_problem_report(dest.string(), "TestOS", std::nullopt, nullptr);
  const auto listed = command_output("unzip -l '" + plain + "' 2>&1");
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->find("wire.jsonl"), std::string::npos) << *listed;
  EXPECT_NE(read_file(logs / "app.log").find("wrote a problem report at " + zip), std::string::npos);

  // An existing file is passed as the destination folder, so the report cannot be created in it,
  // and the error starts with that path.
  const std::string blocked = (dir.path() / "logs" / "app.log").string();
  EXPECT_EQ(failure([&] { (void)json::write_problem_report(blocked, "TestOS", std::nullopt, nullptr); })
                .rfind(blocked + ": ", 0),
            0u);
}

TEST(AppLog, WithoutAHomeThereIsNoLogFolder) {
  // All three variables are given null, because any of them left over from the environment could
  // still supply a folder.
  EnvVar no_log("VELTRIX_LOG_DIR", nullptr);
  EnvVar no_xdg("XDG_DATA_HOME", nullptr);
  EnvVar no_home("HOME", nullptr);
  TempDir dest;
  EXPECT_EQ(failure([&] { (void)json::write_problem_report(dest.path().string(), "TestOS", std::nullopt, nullptr); }),
            "no home directory to keep the log in");
  EXPECT_EQ(failure([] { json::dismiss_internal_error(); }), "no home directory to keep the log in");
  // Unlike the report and the dismissal, starting the log does not throw without a home; it gives
  // no record, so the program can still start.
  EXPECT_EQ(json::start_app_log("TestOS"), std::nullopt);
  // The refused report must leave nothing half written in the destination.
  EXPECT_TRUE(fs::is_empty(dest.path()));
  EXPECT_EQ(backup_data_dir(), std::nullopt);
  EXPECT_EQ(failure([] { (void)json::backup_inspect_json("/tmp/x.zip"); }),
            "no home directory to find the bench's data folder in");
}

TEST(Backups, ARestoreNeedsAnInspectionOfThatVeryPath) {
  TempDir home;
  EnvVar xdg("XDG_DATA_HOME", home.path().c_str());
  const fs::path data = home.path() / "Veltrix";
  // Guards the rest of the test: if the data folder were elsewhere, the backup and restore below
  // would touch files outside the temporary home.
  ASSERT_EQ(backup_data_dir(), data.string());
  fs::create_directories(data / "captures" / "7FF0-00000002");
  std::ofstream(data / "captures" / "7FF0-00000002" / "20260101T000000Z-note.json") << R"({"text":"x"})";
  const fs::path folder = home.path() / "backups";
  fs::create_directories(folder);

  const auto written = nlohmann::json::parse(json::backup_write_json(folder.string(), R"({"theme":"dark"})"));
  const std::string archive = written["path"];
  EXPECT_EQ(fs::path(archive).parent_path(), folder);
  EXPECT_NE(failure([&] { (void)json::backup_write_json(folder.string(), "[1]"); }).find("expected a map"),
            std::string::npos);

  // The same refusal is expected twice: before any inspection, and again after a restore has been
  // done.
  const std::string refused = archive + ": read what the backup holds before restoring it";
  EXPECT_EQ(failure([&] { (void)json::backup_restore_json(archive, false); }), refused);
  (void)json::backup_inspect_json(archive);
  // Another form of the path is another path.
  EXPECT_EQ(failure([&] { (void)json::backup_restore_json("./" + archive, false); }),
            "./" + archive + ": read what the backup holds before restoring it");
  // The inspection of `archive` still counts after the refused `./` form. This restore then uses
  // it up, so the next one is refused until the backup is inspected again.
  const auto plan = nlohmann::json::parse(json::backup_restore_json(archive, false));
  EXPECT_EQ(plan["failed"], nlohmann::json::array());
  EXPECT_EQ(failure([&] { (void)json::backup_restore_json(archive, false); }), refused);
}

// A restore is a task of the process's marker while it runs: one stopped
// part-way (the program quitting) keeps its task, which the next start
// lists once the process is gone, and restoring again adds what is missing;
// a whole restore and a refused one leave no task behind.
TEST(Backups, ARestoreCutShortIsLeftInTheMarker) {
  TempDir home, running;
  EnvVar xdg("XDG_DATA_HOME", home.path().c_str());
  const fs::path data = home.path() / "Veltrix";
  // Three units with one note each, so the restore has three files and can be stopped between two
  // of them.
  for (const char* unit : {"7FF0-00000001", "7FF0-00000002", "7FF0-00000003"}) {
    fs::create_directories(data / "captures" / unit);
    std::ofstream(data / "captures" / unit / "20260101T000000Z-note.json") << R"({"text":"x"})";
  }
  const fs::path folder = home.path() / "backups";
  fs::create_directories(folder);
  const std::string archive = backup_write(folder.string(), std::nullopt).path;
  // With the captures gone, the archive holds the only copies and the restore has all three files
  // to add.
  fs::remove_all(data / "captures");

  const std::string host = state::running::hostname().value_or("localhost");
  // The marker is entered under the pid of a process that is gone, so `interrupted_in` treats its
  // tasks as left over, although this test is still running.
  const auto marker = state::running::Marker::create(running.path(), host, checks::gone_pid(), "app");
  // Reads the marker folder afresh on each call and keeps only restore tasks, across whatever runs
  // are listed.
  const auto restore_tasks = [&] {
    std::vector<state::running::Task> tasks;
    for (auto& run : interrupted_in(running.path().string()))
      for (auto& task : run.tasks)
        if (task.kind == state::running::TaskKind::Restore) tasks.push_back(task);
    return tasks;
  };

  (void)backup_inspect(archive);
  // Stopped once its first file is in place: at the next file's boundary.
  const auto placed = [&] {
    // The iterator below throws on a folder that does not exist, and the captures folder is
    // missing until the restore creates it.
    if (!fs::exists(data / "captures")) return false;
    std::size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(data / "captures"))
      n += e.path().filename() == "20260101T000000Z-note.json";  // placed, not a part file
    return n > 0;
  };
  // `placed` answers false until the first note is in place and true at the next check, hence 1 of
  // 3 files written.
  EXPECT_EQ(failure([&] { (void)backup_restore(archive, false, placed, marker); }),
            "the restore was stopped before it was complete: 1 of 3 files were written; restore from the backup "
            "again to add the rest");
  const auto left = restore_tasks();
  ASSERT_EQ(left.size(), 1u) << "the cut-short restore is said at the next start";
  // The task names the archive, which is what someone needs to restore from it again.
  EXPECT_EQ(left[0].file, archive);

  // Again, whole: it adds the two files that were missing and leaves no task of its own.
  const auto again = backup_inspect(archive);
  // The new inspection compares the archive with what is on disk: one note arrived before the
  // stop, two are still to add.
  EXPECT_EQ(again.added.size(), 2u);
  EXPECT_EQ(again.already_here.size(), 1u);
  const auto done = backup_restore(archive, false, [] { return false; }, marker);
  EXPECT_EQ(done.added, again.added);
  // The one task left is that of the restore cut short earlier. The whole restore removed its own
  // task and did not clear the older one.
  EXPECT_EQ(restore_tasks().size(), 1u);

  // Refused (not inspected since): no task either.
  EXPECT_NE(failure([&] { (void)backup_restore(archive, false, [] { return false; }, marker); }), "(no failure)");
  // The refusal comes from the inspection having been spent by the restore above, and it must not
  // leave a task behind.
  EXPECT_EQ(restore_tasks().size(), 1u);
}

TEST(Backups, TheScheduleOutcomes) {
  TempDir home;
  EnvVar xdg("XDG_DATA_HOME", home.path().c_str());
  fs::create_directories(home.path() / "Veltrix");
  // A zone fixed at UTC with no changes keeps the outcomes independent of the machine's own time
  // zone.
  const std::string zone = R"({"utc_offset_s":0,"changes":[]})";
  EXPECT_EQ(json::backup_scheduled_json(R"({"frequency":"daily","folder":""})", std::nullopt, std::nullopt, zone),
            R"({"outcome":"no_folder"})");
  // This folder is never created. The outcome carries its path, and the call returns it as a
  // result instead of throwing.
  const std::string gone = (home.path() / "gone").string();
  EXPECT_EQ(json::backup_scheduled_json(R"({"frequency":"daily","folder":")" + gone + R"("})", std::nullopt,
                                        std::nullopt, zone),
            R"({"outcome":"unreachable","folder":")" + gone + R"("})");
  // With the frequency off, the missing folder is not complained about: the answer is that nothing
  // is due.
  EXPECT_EQ(json::backup_scheduled_json(R"({"frequency":"off"})", std::nullopt, std::nullopt, zone),
            R"({"outcome":"not_due"})");
  EXPECT_EQ(json::backup_due_at(R"({"frequency":"off"})", std::nullopt, zone), std::nullopt);
  EXPECT_TRUE(json::backup_due_at(R"({"frequency":"daily"})", std::nullopt, zone));
  // An unknown frequency is an error rather than being taken as off, which would silently stop the
  // backups.
  EXPECT_NE(failure([&] { (void)json::backup_due_at(R"({"frequency":"hourly"})", std::nullopt, zone); }),
            "(no failure)");
}

}  // namespace free_functions_test
}  // namespace veltrix::session
