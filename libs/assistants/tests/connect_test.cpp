/*
 * Checks the install links, the snippet, the JSON tree, entry removal, command runs and the
 * connect and disconnect steps. The links are decoded by outside tools, base64 and python3, so the
 * encoders are not checked against themselves. The other tests work on files inside a Home
 * fixture, where shell scripts written on the spot play the tools that run starts. Error texts are
 * compared in full, so a change of wording has to be made here too.
 */
#include "veltrix/assistants/connect.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fixture.hpp"
#include "veltrix/assistants/json_document.hpp"
#include "veltrix/assistants/remove_entry.hpp"
#include "veltrix/assistants/run.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/testing/command_output.hpp"

namespace veltrix::assistants {
namespace connect_test {

namespace fs = std::filesystem;
using test::Home;
using namespace std::chrono_literals;

// A single quote cannot be escaped inside single quotes, so it closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

TEST(AssistantLinks, DecodeToTheLaunchEntry) {
  // The paths cover plain ASCII, then non-ASCII letters with a space and a plus sign, then the
  // punctuation that percent-encoding leaves as it is.
  for (const std::string exe : {"/opt/Veltrix/bin/veltrix-mcp", "/home/zoë/Büro/veltrix mcp+x",
                                "/a/b~c_d.e-f"}) {
    const Server server{exe, std::nullopt};
    // The keys are in alphabetical order because nlohmann::json sorts them, which is also why
    // "name" comes last in the VS Code entry further down.
    const std::string entry = R"({"args":[],"command":")" + exe + R"("})";
    const std::string cursor = cursor_link(server);
    const std::string prefix = "cursor://anysphere.cursor-deeplink/mcp/install?name=veltrix&config=";
    ASSERT_EQ(cursor.substr(0, prefix.size()), prefix);
    EXPECT_EQ(testing::command_output("printf %s " + shell_quote(cursor.substr(prefix.size())) +
                                      " | base64 -d"),
              entry);

    const std::string vscode = vscode_link(server);
    ASSERT_EQ(vscode.rfind("vscode:mcp/install?", 0), 0u);
    // 19 is the length of "vscode:mcp/install?", so what remains is the encoded entry alone.
    const std::string encoded = vscode.substr(19);
    // Only unreserved characters and the percent sign may appear, so quotes, braces, slashes and
    // spaces must all have been encoded.
    EXPECT_EQ(encoded.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
              std::string::npos);
    EXPECT_EQ(testing::command_output(
                  "python3 -c 'import sys, urllib.parse; "
                  "sys.stdout.write(urllib.parse.unquote(sys.argv[1], errors=\"strict\"))' " +
                  shell_quote(encoded)),
              R"({"args":[],"command":")" + exe + R"(","name":"veltrix"})");
  }
  // ë is the two UTF-8 bytes C3 AB, and each is encoded by itself in upper-case hex.
  EXPECT_NE(vscode_link({"/h/zoë", std::nullopt}).find("zo%C3%AB"), std::string::npos);
}

TEST(AssistantLinks, SnippetAndSteps) {
  // The exact text is fixed, including the two-space indent, the empty array on one line and the
  // final newline.
  EXPECT_EQ(snippet({"/opt/veltrix-mcp", std::nullopt}),
            "{\n  \"mcpServers\": {\n    \"veltrix\": {\n      \"args\": [],\n"
            "      \"command\": \"/opt/veltrix-mcp\"\n    }\n  }\n}\n");
  // These pin the kind name of each step, which depends on the order of the names given to the
  // Step codec.
  EXPECT_EQ(json::write(Step(step::Open{"cursor://x"})), R"({"kind":"open","target":"cursor://x"})");
  EXPECT_EQ(json::write(Step(step::Done{})), R"({"kind":"done"})");
  EXPECT_EQ(json::write(Step(step::Snippet{"t"})), R"({"kind":"snippet","text":"t"})");
  EXPECT_EQ(json::write(Step(step::Manual{})), R"({"kind":"manual"})");
}

TEST(AssistantJson, KeepsOrderDuplicatesAndNumbersItCannotHold) {
  struct Case {
    std::string text;
    std::string pretty;
  };
  // The first case has a repeated key and empty containers, the second the limits of 64-bit
  // integers and a negative zero, the third numbers beyond the native types, and the last escapes.
  // 1e3 fits a double and so comes out as 1000.0, while 1e400 keeps its spelling. An escaped é is
  // written as plain UTF-8, but a control character stays escaped.
  const Case cases[] = {
      {R"({"z":1,"a":{"y":[],"b":{}},"z":2})", "{\n  \"z\": 2,\n  \"a\": {\n    \"y\": [],\n    \"b\": {}\n  }\n}"},
      {R"([18446744073709551615,-9223372036854775808,1.5,-0])",
       "[\n  18446744073709551615,\n  -9223372036854775808,\n  1.5,\n  -0\n]"},
      {R"([123456789012345678901234567890,1e400,-2E+999,1e3])",
       "[\n  123456789012345678901234567890,\n  1e400,\n  -2E+999,\n  1000.0\n]"},
      {"[\"tab\\there\",\"\\u00e9\\u0001\",true,null]",
       "[\n  \"tab\\there\",\n  \"\xc3\xa9\\u0001\",\n  true,\n  null\n]"},
  };
  for (const auto& c : cases) {
    auto doc = Json::parse(c.text);
    ASSERT_TRUE(doc) << c.text << ": " << doc.error().message();
    EXPECT_EQ(doc->pretty(), c.pretty);
    // Reading the output again must give an equal tree, so repeated rewrites do not drift.
    EXPECT_EQ(Json::parse(doc->pretty()).value(), *doc);
  }
  // Each message ends with the place of the fault. In {"a":1,} the closing brace is the eighth
  // character, hence column 8.
  const std::pair<std::string, std::string> refusals[] = {
      {std::string(128, '[') + std::string(128, ']'), "recursion limit exceeded at line 1 column 128"},
      {"{} x", "trailing characters at line 1 column 4"},
      {R"({"a":1,})", "trailing comma at line 1 column 8"},
      {"[1e]", "invalid number at line 1 column 4"},
  };
  for (const auto& [text, want] : refusals) {
    auto doc = Json::parse(text);
    ASSERT_FALSE(doc) << text;
    EXPECT_EQ(doc.error().message(), want);
  }
  // 127 levels are accepted and 128 refused above, which fixes the depth limit from both sides.
  EXPECT_TRUE(Json::parse(std::string(127, '[') + std::string(127, ']')));
}

TEST(AssistantRemoveEntry, RewritesOnlyWhenTheEntryIsThere) {
  Home home;
  // The mixed spacing, the tab and the 30-digit number show what a rewrite changes and what it
  // keeps: the layout becomes uniform, the digits stay.
  const std::string other_servers =
      "{\"first\": 1,\n \"servers\": {\"a\": {\"command\": \"/a\"}, \"veltrix\": {\"command\": \"/v\"},"
      "\t\"b\": {\"big\": 123456789012345678901234567890}},\"last\":[]}";
  const auto file = home.write("conf/mcp.json", other_servers, 0640);
  // The removal goes through a link, so it must change the file behind it and leave the link a
  // link.
  fs::create_symlink(file, home.path() / "link.json");
  // This occupies the temporary name in advance; without the unlink in remove_entry the exclusive
  // open would fail.
  home.write("conf/mcp.json.veltrix-tmp", "left by a crash");
  ASSERT_TRUE(remove_entry(home.path() / "link.json", "servers", "veltrix"));
  EXPECT_TRUE(fs::is_symlink(home.path() / "link.json"));
  EXPECT_EQ(home.read("conf/mcp.json"),
            "{\n  \"first\": 1,\n  \"servers\": {\n    \"a\": {\n      \"command\": \"/a\"\n    },\n"
            "    \"b\": {\n      \"big\": 123456789012345678901234567890\n    }\n  },\n  \"last\": []\n}\n");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The temporary file starts as 0600, so 0640 here shows that the old mode was copied.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_FALSE(fs::exists(home.path() / "conf/mcp.json.veltrix-tmp"));

  // Nothing to remove: the file is left byte for byte.
  for (const std::string& text : {std::string(R"({"servers" : {"a":1}} )"), std::string("[1]"),
                                 std::string(R"({"servers":[{"veltrix":1}]})"),
                                 std::string(R"({"other":{"veltrix":1}})")}) {
    const auto f = home.write("same.json", text);
    // In turn the entry is absent, the root is an array, the section is an array, and the entry
    // sits in another section. The first text has odd spacing that a needless rewrite would lose.
    ASSERT_TRUE(remove_entry(f, "servers", "veltrix"));
    EXPECT_EQ(home.read("same.json"), text);
  }
  // A missing file is a success, and neither it nor its folder may be created.
  ASSERT_TRUE(remove_entry(home.path() / "missing/mcp.json", "servers", "veltrix"));
  EXPECT_FALSE(fs::exists(home.path() / "missing"));
}

TEST(AssistantRemoveEntry, RefusalsNameTheGivenPathAndLeaveTheFile) {
  Home home;
  // The text is cut off after 25 characters, so the end of input is reported at column 25.
  const auto broken = home.write("broken.json", R"({"servers": {"veltrix": 1)");
  auto r = remove_entry(broken, "servers", "veltrix");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(),
            broken.string() + ": not valid JSON: EOF while parsing an object at line 1 column 25");
  EXPECT_EQ(home.read("broken.json"), R"({"servers": {"veltrix": 1)");

  const auto folder = home.folder("a-folder.json");
  r = remove_entry(folder, "servers", "veltrix");
  ASSERT_FALSE(r);
  // Opening a folder for reading succeeds and the read then fails, so this covers the error path
  // inside read_all.
  EXPECT_EQ(r.error().message(), folder.string() + ": Is a directory");

  // A folder in the temporary file's place: the rewrite fails, nothing changes.
  const auto file = home.write("mcp.json", R"({"servers":{"veltrix":1}})");
  // unlink cannot remove a folder, so the call stops before anything is written.
  home.folder("mcp.json.veltrix-tmp/x");
  r = remove_entry(file, "servers", "veltrix");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind(), Error::Kind::Io);
  EXPECT_EQ(home.read("mcp.json"), R"({"servers":{"veltrix":1}})");
}

TEST(AssistantRun, ExitStatusOutputAndTimeOut) {
  Home home;
  struct Case {
    std::string script;
    std::string want;  // empty: success
  };
  // The cases follow the order in which run picks its message: standard error if it has text, then
  // standard output, then the status. The invalid byte \377 turns into the replacement character,
  // EF BF BD in UTF-8. The last script would print a line if it could read one, so the bare exit
  // status shows that its input was empty.
  const Case cases[] = {
      {"exit 0", ""},
      {"echo ' out ' ; echo '  bad thing  ' >&2; exit 3", "bad thing"},
      {"echo '  only out  '; exit 1", "only out"},
      {"exit 4", "exit status: 4"},
      {"printf '\\377x' >&2; exit 1", "\xEF\xBF\xBDx"},
      {"kill -9 $$", "signal: 9 (SIGKILL)"},
      {"read line && echo \"stdin gave $line\" >&2; exit 1", "exit status: 1"},
  };
  for (const auto& c : cases) {
    const auto tool = home.write("tool", "#!/bin/sh\n" + c.script + "\n", 0755);
    // "b c" is a single argument, yet the message shows the command joined by spaces without
    // quotes.
    auto r = run(tool, {"a", "b c"});
    if (c.want.empty()) {
      EXPECT_TRUE(r) << c.script;
    } else {
      ASSERT_FALSE(r) << c.script;
      EXPECT_EQ(r.error().message(), "`" + tool.string() + " a b c` failed: " + c.want);
    }
  }
  // Here the spawn itself fails, so the text comes from the system error and not from any output.
  auto missing = run(home.path() / "nothing", {"x"});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(),
            "`" + (home.path() / "nothing").string() + " x` failed: No such file or directory");

  // exec puts sleep in the shell's place, so the kill reaches the sleeping process itself and
  // leaves none behind.
  const auto slow = home.write("slow", "#!/bin/sh\nexec /bin/sleep 30\n", 0755);
  const auto start = std::chrono::steady_clock::now();
  auto r = run(slow, {}, 1s);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "`" + slow.string() + "` failed: timed out after 1 s");
  // The script would sleep for 30 s, so ending within 10 s shows that it was killed and not waited
  // out; the wide margin allows for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
}

// A `claude` that records its arguments and fails when told to.
struct FakeClaude {
  // The second argument is the subcommand, as in mcp add or mcp remove, and the script fails when
  // it equals fail_on. An empty fail_on becomes the pattern "never", which neither subcommand
  // matches. Calls are logged before the check, so failed ones are recorded too.
  explicit FakeClaude(const Home& home, const std::string& fail_on = "") : home(home) {
    home.write("bin/claude",
               "#!/bin/sh\necho \"$*\" >> " + shell_quote((home.path() / "calls").string()) +
                   "\ncase \"$2\" in " + (fail_on.empty() ? "never" : fail_on) +
                   ") echo 'No MCP server named veltrix' >&2; exit 1;; esac\n",
               0755);
  }
  std::string calls() const { return home.read("calls"); }
  // Only a reference is held, so the Home must outlive this object.
  const Home& home;
};

TEST(AssistantConnect, ClaudeCodeRunsRemoveBeforeAddOnlyWhenAnEntryExists) {
  Home home;
  const Server server{home.path() / "veltrix-mcp", std::nullopt};
  const std::string add = "mcp add --scope user veltrix -- " + server.executable.string() + "\n";
  const std::string remove = "mcp remove --scope user veltrix\n";
  {
    FakeClaude claude(home);
    // The script does not touch .claude.json, so there is still no entry after the add, and the
    // disconnect that follows runs nothing.
    EXPECT_EQ(connect(home.env(), server, Assistant::ClaudeCode).value(), Step(step::Done{}));
    EXPECT_EQ(disconnect(home.env(), Assistant::ClaudeCode).value(), Step(step::Done{}));
    EXPECT_EQ(claude.calls(), add);
  }
  home.write(".claude.json", R"({"mcpServers":{"veltrix":{"command":"/old"}}})");
  // The script appends to its log, so the log is deleted between the blocks to count each one from
  // zero.
  fs::remove(home.path() / "calls");
  {
    FakeClaude claude(home);
    EXPECT_EQ(connect(home.env(), server, Assistant::ClaudeCode).value(), Step(step::Done{}));
    EXPECT_EQ(disconnect(home.env(), Assistant::ClaudeCode).value(), Step(step::Done{}));
    // The entry stays in the file throughout, so connect removes before it adds, and disconnect
    // removes once more.
    EXPECT_EQ(claude.calls(), remove + add + remove);
  }
  fs::remove(home.path() / "calls");
  {
    FakeClaude claude(home, "remove");
    auto r = connect(home.env(), server, Assistant::ClaudeCode);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "`" + (home.path() / "bin/claude").string() +
                                       " mcp remove --scope user veltrix` failed: "
                                       "No MCP server named veltrix");
    // The log holds just the removal: after it fails, the add must not run.
    EXPECT_EQ(claude.calls(), remove);
  }
  fs::remove(home.path() / "bin/claude");
  EXPECT_EQ(connect(home.env(), server, Assistant::ClaudeCode).error().message(),
            "Claude Code is not installed on this machine");
  // The entry is still in .claude.json, so disconnect gets past its early Done and fails on the
  // missing tool.
  EXPECT_EQ(disconnect(home.env(), Assistant::ClaudeCode).error().message(),
            "Claude Code is not installed on this machine");
}

TEST(AssistantConnect, EachAssistantsStep) {
  Home home;
  const auto bundle = home.write("veltrix.mcpb", "zip");
  Server server{home.path() / "veltrix-mcp", std::nullopt};
  // The Env holds paths and not findings, so folders made later in this test are seen through the
  // same object.
  const auto env = home.env();

  EXPECT_EQ(connect(env, server, Assistant::Cursor).error().message(),
            "Cursor is not installed on this machine");
  EXPECT_EQ(connect(env, server, Assistant::Other).value(), Step(step::Snippet{snippet(server)}));
  EXPECT_EQ(disconnect(env, Assistant::Other).value(), Step(step::Manual{}));
  // Claude Desktop is not installed at this point, which shows that disconnect does not ask for
  // it.
  EXPECT_EQ(disconnect(env, Assistant::ClaudeDesktop).value(), Step(step::Manual{}));
  // No file to remove from: done, and none is made.
  EXPECT_EQ(disconnect(env, Assistant::Cursor).value(), Step(step::Done{}));
  EXPECT_FALSE(fs::exists(home.path() / ".cursor"));

  // An empty settings folder is enough for each of these three to count as installed.
  home.folder(".cursor");
  home.folder(".config/Code");
  home.folder(".config/Claude");
  EXPECT_EQ(connect(env, server, Assistant::Cursor).value(), Step(step::Open{cursor_link(server)}));
  EXPECT_EQ(connect(env, server, Assistant::Vscode).value(), Step(step::Open{vscode_link(server)}));
  // The application is found now, so the missing bundle is the next thing that stops the connect.
  EXPECT_EQ(connect(env, server, Assistant::ClaudeDesktop).error().message(),
            "this build has no Desktop Extension bundle to install");
  server.bundle = home.path();  // a folder is no bundle
  EXPECT_EQ(connect(env, server, Assistant::ClaudeDesktop).error().kind(), Error::Kind::NoBundle);
  server.bundle = bundle;
  EXPECT_EQ(connect(env, server, Assistant::ClaudeDesktop).value(), Step(step::Open{bundle.string()}));

  // The entry is an empty object, so it is removed by name alone, whatever it contains, and its
  // neighbour stays.
  home.write(".config/Code/User/mcp.json", R"({"servers":{"veltrix":{},"keep":{}}})");
  EXPECT_EQ(disconnect(env, Assistant::Vscode).value(), Step(step::Done{}));
  EXPECT_EQ(home.read(".config/Code/User/mcp.json"), "{\n  \"servers\": {\n    \"keep\": {}\n  }\n}\n");
  // A file that does not parse is an error and not a missing entry, so the user learns that
  // nothing was removed.
  home.write(".cursor/mcp.json", "{,}");
  EXPECT_EQ(disconnect(env, Assistant::Cursor).error().kind(), Error::Kind::NotJson);
}

// Covers the texts for a missing home folder and for a plain file error, the latter being the
// path, a colon and the reason.
TEST(AssistantErrors, Texts) {
  EXPECT_EQ(Error::no_home().message(), "no home directory");
  EXPECT_EQ(Error::io("/p", "Permission denied").message(), "/p: Permission denied");
}

}  // namespace connect_test
}  // namespace veltrix::assistants
