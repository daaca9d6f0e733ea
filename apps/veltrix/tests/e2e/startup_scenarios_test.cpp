// What the program tidies as it starts, on the real program: a running-task
// marker that does not read set aside, the part files of bench processes
// that are gone removed from every folder it writes, a live process's part
// left alone, and each of them said once in the application log, naming
// the file.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "app_run.hpp"
#include "veltrix/state/running/marker.hpp"

namespace veltrix::e2e {
namespace startup_scenarios_test {

namespace fs = std::filesystem;

// The pid of a child that has exited and been reaped: no process has it.
pid_t gone_pid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

std::string log_text(const AppRun& app) {
  std::string all;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(app.logs(), ec))
    if (entry.path().extension() == ".log") all += read_all(entry.path());
  return all;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

enum class After { Removed, SetAside, Kept };

TEST(EndToEnd, StartUpLogsWhatItTidiedOnceNamingEachFile) {
  const fs::path folder = AppRun::folder_of("startup-tidied");
  fs::remove_all(folder);
  const std::string gone = std::to_string(gone_pid());
  const std::string stale = ".veltrix-" + gone + "-7.part";
  // This test's own process stands for a bench process still writing.
  const std::string live = ".veltrix-" + std::to_string(::getpid()) + "-7.part";
  const std::string marker = state::running::slug(state::running::hostname().value_or("localhost")) + "-" + gone + ".json";

  struct Case {
    const char* what;
    fs::path file;  // below the scenario's folder
    After after;
  };
  const Case cases[] = {
      {"a marker that does not read", fs::path("running") / marker, After::SetAside},
      {"a part among the markers", fs::path("running") / stale, After::Removed},
      {"a part in the captures store", fs::path("captures") / stale, After::Removed},
      {"a part in a unit's folder", fs::path("captures") / "7FF1-00000042" / stale, After::Removed},
      {"a part in the log folder", fs::path("logs") / stale, After::Removed},
      {"a part in the data folder", fs::path("data") / "Veltrix" / stale, After::Removed},
      {"a part in a folder of the data folder", fs::path("data") / "Veltrix" / "templates" / stale, After::Removed},
      {"a part in the GDTF library", fs::path("gdtf") / stale, After::Removed},
      {"a part of the settings", fs::path("config") / "Veltrix" / stale, After::Removed},
      {"a live process's part of the settings", fs::path("config") / "Veltrix" / live, After::Kept},
      {"a part in the settings' backup folder", fs::path("my backups") / stale, After::Removed},
      {"a live process's part in the backup folder", fs::path("my backups") / live, After::Kept},
  };
  for (const Case& c : cases) {
    fs::create_directories((folder / c.file).parent_path());
    std::ofstream(folder / c.file) << "{half a document";
  }
  std::ofstream(folder / "config" / "Veltrix" / "settings.json")
      << R"({"backupFolder": ")" << (folder / "my backups").string() << R"("})";

  AppRun app("startup-tidied", {}, std::chrono::seconds(90), {}, AppRun::Folder::Again);
  const auto said = [&](const Case& c) {
    const std::string path = (folder / c.file).string();
    return c.after == After::SetAside ? "; set aside as " + path + ".unreadable" : "app: removed " + path + ",";
  };
  ASSERT_TRUE(app.wait_for("the start-up's lines in the log", [&] {
    const std::string logged = log_text(app);
    for (const Case& c : cases)
      if (c.after != After::Kept && logged.find(said(c)) == std::string::npos) return false;
    return true;
  })) << log_text(app);
  app.end();

  const std::string logged = log_text(app);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = folder / c.file;
    EXPECT_EQ(fs::exists(path), c.after == After::Kept);
    EXPECT_EQ(fs::exists(path.string() + ".unreadable"), c.after == After::SetAside) << "kept under its new name";
    if (c.after == After::Kept)
      EXPECT_EQ(count(logged, path.string()), 0u) << logged;
    else
      EXPECT_EQ(count(logged, said(c)), 1u) << logged;
  }
}

}  // namespace startup_scenarios_test
}  // namespace veltrix::e2e
