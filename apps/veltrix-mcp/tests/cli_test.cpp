/*
 * Runs the command-line parser, the error printer and the assistants command in process, with
 * string streams in place of the terminal, and compares the exact text a user would see. The
 * parser tests go through one helper that keeps the parsed result together with both streams. The
 * assistants test works in a temporary home folder, and its steps build on each other: the
 * configuration file it writes halfway changes what later listings show.
 */
#include "veltrix/mcp/standalone/cli.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "veltrix/mcp/standalone/assistants_command.hpp"
#include "veltrix/mcp/standalone/program_error.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::mcp::standalone {
namespace cli_test {

struct CliRun {
  Parsed parsed;
  std::string out, errors;
};

// Takes the arguments without the program's name and puts that first, as the parser expects. The
// pointers are gathered only after the insertion, since they point into the strings of `args`,
// which must not move or change until parsing is done.
CliRun parse(std::vector<std::string> args) {
  args.insert(args.begin(), "veltrix-mcp");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, errors;
  CliRun r{parse_cli(static_cast<int>(argv.size()), argv.data(), out, errors), "", ""};
  r.out = out.str();
  r.errors = errors.str();
  return r;
}

TEST(Cli, RefusalsHelpAndVersion) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string first_line;  // of the error stream, or of the output when status is 0
  };
  // Status 2 marks a refused command line and 0 one that is answered by printing. Only the first
  // line is compared, so whatever follows it is free to change. A host name such as localhost is
  // refused because --listen takes a numeric address with a port.
  const Case cases[] = {
      {{"--version"}, 0, "veltrix-mcp 0.14.0"},
      {{"--sim", "--port", "x"}, 2, "--sim excludes --port"},
      {{"--port", "a", "--port", "a"}, 2, "--port: At Most 1 required but received 2"},
      {{"--sim", "--sim"}, 2, "--sim: At Most 1 required but received 2"},
      {{"--leave", "1:2"}, 2, "--leave: invalid UID `1:2`: expected MMMM:DDDDDDDD in hex"},
      {{"--listen", "localhost:8120"}, 2, "--listen: invalid socket address syntax"},
      {{"--listen", "8120"}, 2, "--listen: invalid socket address syntax"},
      {{"--gdtf-dir="}, 2, "--gdtf-dir: 1 required DIR missing"},
      {{"--pid-tables", ""}, 2, "--pid-tables: a path may not be empty"},
      {{"", "x"}, 2, "DIR: a path may not be empty"},
      {{"--locale", "\xff"}, 2, "--locale: invalid UTF-8 was detected"},
      {{"--port"}, 2, "--port: 1 required PORT missing"},
      {{"schema"}, 2, "DIR is required"},
      {{"schema", "d", "--locale", "en"}, 2, "The following arguments were not expected: en --locale"},
      {{"mcpb", "o", "--version", "1", "--platform", "macos"}, 2,
       "--platform: macos not in {darwin,win32,linux}"},
      {{"mcpb", "o", "--platform", "linux"}, 2, "--version is required"},
      {{"assistants", "--connect", "a", "--disconnect", "b"}, 2, "--connect excludes --disconnect"},
      {{"--frobnicate"}, 2, "The following argument was not expected: --frobnicate"},
  };
  for (const auto& c : cases) {
    const CliRun r = parse(c.args);
    // There is no record to act on even with status 0: after --version the caller has only to
    // return the status.
    EXPECT_FALSE(r.parsed.cli) << c.args.front();
    EXPECT_EQ(r.parsed.exit_status, c.status) << c.args.front();
    const std::string& stream = c.status == 0 ? r.out : r.errors;
    // When there is no newline, find gives npos and substr takes the whole text.
    EXPECT_EQ(stream.substr(0, stream.find('\n')), c.first_line) << c.args.front();
  }
  const CliRun help = parse({"--help"});
  EXPECT_EQ(help.parsed.exit_status, 0);
  EXPECT_NE(help.out.find("schema"), std::string::npos);
  EXPECT_NE(help.out.find("assistants"), std::string::npos);
  // The help a newcomer reads: the bundle subcommand the README uses, the
  // README's port, and no command of a program this project does not ship.
  EXPECT_NE(help.out.find("mcpb"), std::string::npos);
  EXPECT_NE(help.out.find("127.0.0.1:8765"), std::string::npos);
  EXPECT_EQ(help.out.find("8120"), std::string::npos);
  for (const char* gone : {"snapshot --json", "monitor --json", "export-pids", "veltrix-cli"})
    EXPECT_EQ(help.out.find(gone), std::string::npos) << gone;
  // The tools subcommand is left out of the help, though the parser accepts it, as the next test
  // shows.
  EXPECT_EQ(help.out.find("tools "), std::string::npos);
  EXPECT_EQ(parse({"help"}).out, help.out);
  EXPECT_NE(parse({"help", "mcpb"}).out.find("VERSION"), std::string::npos);
}

TEST(Cli, RecordOfAcceptedCommandLines) {
  const CliRun none = parse({});
  ASSERT_TRUE(none.parsed.cli);
  const Cli& d = *none.parsed.cli;
  EXPECT_FALSE(d.command);
  EXPECT_TRUE(d.dirs.empty());
  EXPECT_FALSE(d.sim || d.port || d.listen || d.gdtf_dir);
  EXPECT_EQ(d.path, "/mcp");
  EXPECT_EQ(d.locale, "en");

  // Folders may stand between options: --pid-tables takes one value each time, so "c" after "t1"
  // is a captures folder and not another table.
  const CliRun mixed = parse({"a", "b", "--pid-tables", "t1", "c", "--pid-tables", "t2", "--leave",
                           "0001:0000002a", "--leave", "0001:0000002A", "--listen", "[::1]:8120",
                           "--path", "", "--sim"});
  ASSERT_TRUE(mixed.parsed.cli) << mixed.errors;
  const Cli& m = *mixed.parsed.cli;
  EXPECT_EQ(m.dirs, (std::vector<std::filesystem::path>{"a", "b", "c"}));
  EXPECT_EQ(m.pid_tables, (std::vector<std::filesystem::path>{"t1", "t2"}));
  // The two UIDs differ only in the case of a hex digit. They read as equal, and both are kept:
  // repeats are not removed.
  ASSERT_EQ(m.leave.size(), 2u);
  EXPECT_EQ(m.leave[0], m.leave[1]);
  ASSERT_TRUE(m.listen);
  EXPECT_EQ(m.listen->to_string(), "[::1]:8120");
  // An empty --path is accepted and does not fall back to /mcp, unlike an empty folder name, which
  // is refused.
  EXPECT_EQ(m.path, "");
  EXPECT_TRUE(m.sim);

  // The locale is given before the subcommand here; the same option after it is refused in the
  // cases above.
  const CliRun schema = parse({"--locale", "de", "schema", "out", "--check"});
  ASSERT_TRUE(schema.parsed.cli);
  EXPECT_EQ(schema.parsed.cli->locale, "de");
  // This refers into the record held by `schema`, which has to stay alive while it is used.
  const auto& s = std::get<SchemaCommand>(*schema.parsed.cli->command);
  EXPECT_EQ(s.dir, "out");
  EXPECT_TRUE(s.check);
  const CliRun mcpb = parse({"mcpb", "x.mcpb", "--version", "1.2", "--platform", "win32"});
  ASSERT_TRUE(mcpb.parsed.cli);
  EXPECT_EQ(std::get<McpbCommand>(*mcpb.parsed.cli->command).platform, BundlePlatform::Win32);
  EXPECT_TRUE(std::holds_alternative<ToolsCommand>(*parse({"tools"}).parsed.cli->command));
  const CliRun assistants = parse({"assistants"});
  ASSERT_TRUE(assistants.parsed.cli);
  const auto& a = std::get<AssistantsCommand>(*assistants.parsed.cli->command);
  EXPECT_FALSE(a.connect || a.disconnect || a.server || a.bundle);
  EXPECT_TRUE(parse({"--listen", "127.0.0.1:8120"}).parsed.cli->listen);
}

TEST(ProgramError, ChainOfCauses) {
  std::ostringstream one, many;
  // The first message becomes the only cause of the new one, so it is printed without a number.
  print_error(one, ProgramError{"inner", {}}.context("VELTRIX_MCP_PASSWORD"));
  EXPECT_EQ(one.str(), "Error: VELTRIX_MCP_PASSWORD\n\nCaused by:\n    inner\n");
  // Here the old message "a" goes in front of its own cause, which makes two, numbered 0 and 1.
  // The second line of "b\nc" is indented by seven spaces to stand under the "b".
  print_error(many, ProgramError{"a", {"b\nc"}}.context("top"));
  EXPECT_EQ(many.str(), "Error: top\n\nCaused by:\n    0: a\n    1: b\n       c\n");
}

TEST(AssistantsCommand, ListingStepsAndErrors) {
  testing::TempDir home;
  // The home folder starts empty and the search path names a folder that does not exist, so
  // assistants installed on the machine that runs the test do not alter the listing.
  testing::EnvVar h("HOME", home.path().c_str());
  testing::EnvVar p("PATH", "/nonexistent");
  testing::EnvVar c("XDG_CONFIG_HOME", nullptr);
  const std::filesystem::path exe = "/opt/veltrix/veltrix-mcp";
  // Turns success and failure into one string, so that each step is a single comparison. The
  // causes of an error are dropped; only its message is compared.
  const auto run = [&](AssistantsCommand cmd) {
    std::ostringstream out;
    auto r = run_assistants(cmd, exe, "", out);
    return r ? out.str() : "Error: " + r.error().message;
  };
  const std::string listing =
      "server: /opt/veltrix/veltrix-mcp\n"
      "  claude-desktop Claude Desktop         not installed\n"
      "  cursor         Cursor                 not installed\n"
      "  vscode         Visual Studio Code     not installed\n"
      "  claude-code    Claude Code            not installed\n"
      "  other          Other assistant        -\n";
  EXPECT_EQ(run({}), listing);
  // Nothing can be removed for this entry, so it yields a hint and the listing, not an error.
  EXPECT_EQ(run({.disconnect = "other"}), "Other assistant: finish in the assistant itself\n" + listing);
  // Assistants are named by the identifier in the first column; the display name "Cursor" is
  // refused.
  EXPECT_EQ(run({.connect = "Cursor"}),
            "Error: unknown assistant \"Cursor\"; one of claude-desktop, cursor, vscode, "
            "claude-code, other");
  EXPECT_EQ(run({.connect = "claude-code"}), "Error: Claude Code is not installed on this machine");
  std::filesystem::create_directories(home.path() / ".cursor");
  // The configured command differs from `exe`, so the listing calls Cursor connected to another
  // copy and shows that command's path.
  std::ofstream(home.path() / ".cursor/mcp.json") << R"({"mcpServers":{"veltrix":{"command":"/old/veltrix-mcp"}}})";
  const std::string out = run({.connect = "other"});
  EXPECT_EQ(out.rfind("Other assistant: add to its configuration:\n{\n  \"mcpServers\"", 0), 0u) << out;
  EXPECT_NE(out.find("  cursor         Cursor                 connected (to another copy)  /old/veltrix-mcp\n"),
            std::string::npos)
      << out;
  std::ostringstream unused;
  // Without the program's own path the command fails, even when it is only asked for the listing.
  auto no_exe = run_assistants({}, std::nullopt, "No such file or directory", unused);
  ASSERT_FALSE(no_exe);
  EXPECT_EQ(no_exe.error().message, "this executable's path");
  EXPECT_EQ(quoted_literal("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u{1}\"");
}

}  // namespace cli_test
}  // namespace veltrix::mcp::standalone
