/*
 * Pins down how assistants are found and how their registration of the server is judged. The tests
 * run from the parts to the whole: detecting the environment, searching for the claude command,
 * reading one entry out of a config file and comparing its command with an executable, then the
 * combined status of each assistant. Most lay out files in a Home first and pass a freshly
 * detected env() to the call under test, so the order of writes and checks within a test matters.
 */
#include "veltrix/assistants/status.hpp"

#include <gtest/gtest.h>

#include "fixture.hpp"
#include "veltrix/json/json.hpp"

namespace veltrix::assistants {
namespace status_test {

namespace fs = std::filesystem;
using test::Home;

TEST(AssistantEnv, DetectsHomeConfigFoldersAndSearchPath) {
  {
    // An unset HOME and an empty one both give no environment at all, rather than one with empty
    // folders.
    testing::EnvVar home("HOME", nullptr);
    EXPECT_FALSE(env::Env::detect());
  }
  {
    testing::EnvVar home("HOME", "");
    EXPECT_FALSE(env::Env::detect());
  }
  testing::EnvVar home("HOME", "/h");
  // A relative XDG folder is ignored, so config_dir falls back to .config under HOME, while the
  // absolute data folder is taken as given.
  testing::EnvVar config("XDG_CONFIG_HOME", "relative/config");
  testing::EnvVar data("XDG_DATA_HOME", "/data");
  testing::EnvVar path("PATH", "/usr/bin::bin:/opt/x/");
  const auto env = *env::Env::detect();
  EXPECT_EQ(env.config_dir, "/h/.config");
  EXPECT_EQ(env.data_dir, "/data");
  EXPECT_TRUE(env.app_dirs.empty());
  // The empty and the relative entry ("bin") of PATH are dropped, the rest keep their order and
  // spelling, and five fixed folders follow. The trailing slash in "/opt/x/" matters here, since
  // path equality counts it.
  const std::vector<fs::path> want = {"/usr/bin",       "/opt/x/",        "/opt/homebrew/bin",
                                      "/usr/local/bin", "/h/.local/bin",  "/h/.claude/local",
                                      "/h/.npm-global/bin"};
  EXPECT_EQ(env.search_path, want);
  // Without PATH the five fixed folders are still searched.
  testing::EnvVar no_path("PATH", nullptr);
  EXPECT_EQ(env::Env::detect()->search_path.size(), 5u);
}

TEST(AssistantEnv, ClaudeSearchSkipsFoldersAndFilesWithoutExecuteBits) {
  Home home;
  const std::string h = home.path().string();
  const std::string dirs = h + "/a:" + h + "/b:" + h + "/c:" + h + "/d";
  // Replaces the PATH that Home set, so the four folders are searched in the order a, b, c, d and
  // each one tests a reason to skip or accept.
  testing::EnvVar path("PATH", dirs.c_str());
  home.folder("a/claude");                        // a folder
  home.write("b/claude", "#!/bin/sh\n", 0644);    // no execute bit
  // Execute bits for owner and group are enough; the link in c is judged by this target.
  home.write("real/claude-1.0", "#!/bin/sh\n", 0710);
  home.folder("c");
  fs::create_symlink(home.path() / "real/claude-1.0", home.path() / "c/claude");
  home.write("d/claude", "#!/bin/sh\n", 0755);
  // The link itself is returned, not the file it resolves to.
  EXPECT_EQ(claude_command(home.env()), home.path() / "c/claude");
  EXPECT_TRUE(installed(home.env(), Assistant::ClaudeCode));
  fs::remove(home.path() / "real/claude-1.0");  // a dangling link is skipped too
  EXPECT_EQ(claude_command(home.env()), home.path() / "d/claude");
}

TEST(AssistantEntry, CommandOfOneEntry) {
  struct Case {
    const char* text;
    std::optional<std::string> want;
  };
  // A string command is returned as it stands. An entry without one comes back whole as compact
  // JSON with its keys sorted, which is why "type" precedes "url" in the second case. No entry
  // under the key, a container that is not an object, broken JSON and invalid UTF-8 (the \xff
  // byte) all give nullopt.
  const Case cases[] = {
      {R"({"mcpServers":{"veltrix":{"command":"/x/veltrix-mcp","args":[]}}})", "/x/veltrix-mcp"},
      {R"({"mcpServers":{"veltrix":{"url":"http://127.0.0.1:7/mcp","type":"http"}}})",
       R"({"type":"http","url":"http://127.0.0.1:7/mcp"})"},
      {R"({"mcpServers":{"veltrix":{"command":7}}})", R"({"command":7})"},
      {R"({"mcpServers":{"other":{"command":"/x"}}})", std::nullopt},
      {R"({"mcpServers":[{"veltrix":1}]})", std::nullopt},
      {R"({"servers":{"veltrix":{"command":"/x"}}})", std::nullopt},
      {R"([1,2])", std::nullopt},
      {R"({"mcpServers":{"veltrix":)", std::nullopt},
      {"{\"mcpServers\":{\"veltrix\":{\"command\":\"\xff\"}}}", std::nullopt},
  };
  Home home;
  for (const auto& c : cases) {
    // Each pass overwrites the same file; opening it truncates, so nothing of a longer earlier
    // case remains.
    const auto file = home.write("config.json", c.text);
    EXPECT_EQ(entry_command(file, "mcpServers", "veltrix"), c.want) << c.text;
  }
  EXPECT_EQ(entry_command(home.path() / "missing.json", "mcpServers", "veltrix"), std::nullopt);
}

TEST(AssistantEntry, SameExecutableByComponentsOrResolved) {
  Home home;
  const auto exe = home.write("app/veltrix-mcp", "", 0755);
  fs::create_symlink(exe, home.path() / "link");
  const std::string e = exe.string();
  EXPECT_TRUE(same_executable(e, exe));
  EXPECT_TRUE(same_executable(home.path().string() + "//app/./veltrix-mcp", exe));
  EXPECT_TRUE(same_executable((home.path() / "link").string(), exe));
  EXPECT_FALSE(same_executable(home.path().string() + "/app/gone", exe));
  // entry_command can return JSON instead of a path, and such text must simply compare unequal.
  EXPECT_FALSE(same_executable(R"({"url":"http://x"})", exe));
  // A removed executable compares equal only when spelled the same.
  fs::remove(exe);
  // The comparison by components needs no file on disk and overlooks the trailing slash, whereas
  // the link can no longer be resolved.
  EXPECT_TRUE(same_executable(e + "/", exe));
  EXPECT_FALSE(same_executable((home.path() / "link").string(), exe));
}

TEST(AssistantStatus, TableOfMachines) {
  Home home;
  const auto exe = home.write("app/veltrix-mcp", "", 0755);
  fs::create_symlink(exe, home.path() / "app/current");
  const Server server{exe, std::nullopt};
  // Detects the environment at each call, so it reflects the files present at that moment.
  const auto list = [&] { return json::write(status(home.env(), server)); };

  // Nothing installed: only "other".
  EXPECT_EQ(list(),
            R"([{"assistant":"claude-desktop","name":"Claude Desktop","installed":false,"connected":false,"command":null,"stale":false},)"
            R"({"assistant":"cursor","name":"Cursor","installed":false,"connected":false,"command":null,"stale":false},)"
            R"({"assistant":"vscode","name":"Visual Studio Code","installed":false,"connected":false,"command":null,"stale":false},)"
            R"({"assistant":"claude-code","name":"Claude Code","installed":false,"connected":false,"command":null,"stale":false},)"
            R"({"assistant":"other","name":"Other assistant","installed":true,"connected":null,"command":null,"stale":false}])");

  // An entry in the file of an application that is not installed does not count.
  home.write(".claude.json", R"({"mcpServers":{"veltrix":{"command":"/elsewhere"}}})");
  EXPECT_EQ(status_of(home.env(), server, Assistant::ClaudeCode).connected, false);

  // Home puts bin on PATH, so this makes Claude Code installed and the .claude.json entry written
  // above starts to count. Its command, /elsewhere, is not the server's executable, hence stale in
  // the table below.
  home.write("bin/claude", "#!/bin/sh\n", 0755);
  // Registered through the link: the command is reported as written, yet is not stale because it
  // resolves to the server's executable.
  home.write(".cursor/mcp.json", R"({"mcpServers":{"veltrix":{"command":")" +
                                     (home.path() / "app/current").string() + R"("}}})");
  // A config that does not parse still leaves the assistant installed; it reads as not connected,
  // with no command.
  home.write(".config/Code/User/mcp.json", "{ not json");
  home.folder(".config/Claude");
  home.write(".config/Claude/claude_desktop_config.json",
             R"({"mcpServers":{"veltrix":{"command":")" + home.path().string() +
                 R"(//app/veltrix-mcp"}}})");

  struct Want {
    Assistant a;
    bool installed;
    // Empty means the connection cannot be told, as for Other, which differs from false.
    std::optional<bool> connected;
    std::optional<std::string> command;
    bool stale;
  };
  const Want wants[] = {
      {Assistant::ClaudeDesktop, true, true, home.path().string() + "//app/veltrix-mcp", false},
      {Assistant::Cursor, true, true, (home.path() / "app/current").string(), false},
      {Assistant::Vscode, true, false, std::nullopt, false},
      {Assistant::ClaudeCode, true, true, "/elsewhere", true},
      {Assistant::Other, true, std::nullopt, std::nullopt, false},
  };
  for (const auto& w : wants) {
    const auto s = status_of(home.env(), server, w.a);
    EXPECT_EQ(s.installed, w.installed) << id(w.a);
    EXPECT_EQ(s.connected, w.connected) << id(w.a);
    EXPECT_EQ(s.command, w.command) << id(w.a);
    EXPECT_EQ(s.stale, w.stale) << id(w.a);
  }
}

TEST(AssistantStatus, InstalledClaudeDesktopExtensionIsTheFirstListedManifestNamingTheBench) {
  Home home;
  const Server server{home.path() / "veltrix-mcp", std::nullopt};
  const auto dir = home.path() / ".config/Claude/Claude Extensions";
  home.write(".config/Claude/Claude Extensions/a/manifest.json", R"({"name":"other"})");
  home.write(".config/Claude/Claude Extensions/b/manifest.json", "not json");
  home.folder(".config/Claude/Claude Extensions/c");
  home.write(".config/Claude/Claude Extensions/d/manifest.json", R"({"name":"veltrix"})");
  home.write(".config/Claude/Claude Extensions/e/manifest.json", R"({"name":"veltrix"})");
  std::optional<fs::path> first;
  // Directory order is unspecified, so either d or e may be listed first. The expected folder is
  // taken from the same kind of listing instead of being fixed; a, b and c never qualify, having
  // another name, unreadable JSON and no manifest.
  for (const auto& entry : fs::directory_iterator(dir)) {
    const auto name = entry.path().filename();
    if (!first && (name == "d" || name == "e")) first = entry.path();
  }
  EXPECT_EQ(extension_dir(home.env()), first);
  const auto s = status_of(home.env(), server, Assistant::ClaudeDesktop);
  EXPECT_EQ(s.connected, true);
  // No config file exists here, so the extension alone makes the assistant connected. Its folder
  // stands in as the command and is not stale, although it differs from the server's executable.
  EXPECT_EQ(s.command, first->string());
  EXPECT_FALSE(s.stale);
}

TEST(Assistant, IdsAreExact) {
  for (Assistant a : kAssistants) EXPECT_EQ(from_id(id(a)), a);
  // Letter case and the hyphen both count: the accepted ids are "cursor" and "claude-code".
  EXPECT_EQ(from_id("Cursor"), std::nullopt);
  EXPECT_EQ(from_id("claude_code"), std::nullopt);
}

}  // namespace status_test
}  // namespace veltrix::assistants
