// A second start of the program on the settings a running copy uses, as a
// second click in the desktop's menu makes: it hands over to the running
// copy, which raises its window, and ends at once saying so; once that copy
// is gone (killed, leaving its socket behind) the next start runs. With a
// session bus (a bus of the test's own) and without one (a lock in the
// runtime folder).

#include <signal.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "app_run.hpp"

namespace veltrix::e2e {
namespace second_start_scenarios_test {

namespace fs = std::filesystem;

// A session bus of the test's own, ended with it.
class OwnBus {
 public:
  OwnBus() {
    FILE* daemon = ::popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
    if (daemon == nullptr) return;
    char line[512];
    if (std::fgets(line, sizeof line, daemon) != nullptr) address_ = trimmed(line);
    if (std::fgets(line, sizeof line, daemon) != nullptr) pid_ = std::atoi(line);
    ::pclose(daemon);
  }
  ~OwnBus() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
  }
  OwnBus(const OwnBus&) = delete;
  OwnBus& operator=(const OwnBus&) = delete;

  // Empty when no bus could be started.
  const std::string& address() const { return address_; }

 private:
  static std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  std::string address_;
  pid_t pid_ = -1;
};

TEST(EndToEnd, ASecondStartHandsOverToTheRunningCopy) {
  const OwnBus bus;
  struct Case {
    const char* scenario;
    std::string bus;  // the session bus's address; "disabled:" for none
  };
  const Case cases[] = {
      {"second-start-lock", "disabled:"},
      {"second-start-bus", bus.address()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    if (c.bus.empty()) {
      ADD_FAILURE() << "no session bus of the test's own could be started (dbus-daemon --session)";
      continue;
    }
    AppRun first(c.scenario, {{"DBUS_SESSION_BUS_ADDRESS", c.bus}});
    ASSERT_TRUE(first.wait_for("the first copy's window", [&] { return fs::exists(first.folder() / "main-window.png"); }));
    // The second copy on the first one's home, settings and runtime folder;
    // its own output beside.
    const std::map<std::string, std::string> same = {
        {"HOME", (first.folder() / "home").string()},
        {"XDG_CONFIG_HOME", (first.folder() / "config").string()},
        {"XDG_RUNTIME_DIR", (first.folder() / "runtime").string()},
        {"DBUS_SESSION_BUS_ADDRESS", c.bus},
    };
    {
      AppRun second(std::string(c.scenario) + "-again", same, std::chrono::seconds(60));
      EXPECT_EQ(second.wait_for_exit(), 0) << second.output();
      EXPECT_NE(second.output().find("Veltrix is already running"), std::string::npos) << second.output();
      EXPECT_NE(second.output().find("its window was raised, and this start ends"), std::string::npos)
          << second.output();
      EXPECT_FALSE(fs::exists(second.folder() / "main-window.png")) << "the second start showed a window";
    }
    EXPECT_TRUE(first.wait_for("the first copy told of the hand-over", [&] {
      return first.output().find("a second start was handed over to this one; its window is raised") !=
             std::string::npos;
    }));
    // Gone without tidying: the next start is the one that runs.
    first.kill();
    AppRun next(std::string(c.scenario) + "-next", same);
    EXPECT_TRUE(next.wait_for("the next start's window", [&] { return fs::exists(next.folder() / "main-window.png"); }));
    EXPECT_EQ(next.output().find("already running"), std::string::npos) << next.output();
    next.end();
  }
}

}  // namespace second_start_scenarios_test
}  // namespace veltrix::e2e
