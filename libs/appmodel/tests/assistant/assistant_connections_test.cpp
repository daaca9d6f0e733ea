// The assistant connections: where the server is found, the nudge rule, the
// steps a connect or disconnect answers with, the one busy kind, and a real
// connect of Claude Code into a home folder of the test's own.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <filesystem>
#include <fstream>

#include "assistant/fake_registration.hpp"
#include "model_fixture.hpp"
#include "veltrix/appmodel/assistant/assistant_connections.hpp"
#include "veltrix/appmodel/assistant/assistant_server_location.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/fake_line_client.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace assistant_connections_test {

namespace fs = std::filesystem;
using assistants::Assistant;
using assistants::Status;
using assistants::Step;
namespace step = assistants::step;

// The temporary stream is closed at the end of its statement, so the text is on disk before the
// mode is set. The mode needs its own call because a stream creates files without the execute bit.
// An existing file is overwritten and gets the new mode.
void write_file(const fs::path& path, const std::string& text, mode_t mode) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
  ::chmod(path.c_str(), mode);
}

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

// The lookup runs on a made-up environment and folders of its own, so a server installed on the
// machine running the test can't change the outcome.
TEST(AssistantServerLocation, BesideTheProgramThenTheVariableThenPath) {
  testing::TempDir dir;
  const fs::path program = dir.path() / "prefix/bin";
  const fs::path elsewhere = dir.path() / "elsewhere/veltrix-mcp";
  const fs::path on_path = dir.path() / "path/veltrix-mcp";
  const fs::path plain = dir.path() / "plain/veltrix-mcp";
  write_file(elsewhere, "#!/bin/sh\n", 0755);
  write_file(on_path, "#!/bin/sh\n", 0755);
  write_file(plain, "not a program", 0644);
  // Made empty, so a server beside the program exists only in the cases that write one.
  fs::create_directories(program);

  struct Case {
    const char* what;
    bool beside;               // an executable veltrix-mcp beside the program
    std::optional<fs::path> bin;  // VELTRIX_MCP_BIN
    bool path;                 // PATH holds a folder with one
    std::optional<fs::path> expected;
  };
  // A set variable is final: when it names a file that can't be run, the search ends with no
  // server although PATH holds one. Only a missing or empty variable lets PATH be tried.
  const std::vector<Case> cases = {
      {"beside wins over the variable", true, elsewhere, true, program / "veltrix-mcp"},
      {"the variable when none is beside", false, elsewhere, true, elsewhere},
      {"a variable naming no executable means no server", false, plain, true, std::nullopt},
      {"PATH when the variable is not set", false, std::nullopt, true, on_path},
      {"an empty variable counts as not set", false, fs::path(), true, on_path},
      {"nowhere", false, std::nullopt, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what an earlier case left; removing a file that is not there is no error.
    fs::remove(program / "veltrix-mcp");
    if (c.beside) write_file(program / "veltrix-mcp", "#!/bin/sh\n", 0755);
    QProcessEnvironment environment;
    // An empty path is still a value, so that case inserts the variable with empty text, while
    // nullopt leaves it out altogether.
    if (c.bin) environment.insert(QStringLiteral("VELTRIX_MCP_BIN"), q(*c.bin));
    // The relative entry comes first to show that it neither matches nor stops the search before
    // the absolute folder is reached.
    environment.insert(QStringLiteral("PATH"),
                       c.path ? QStringLiteral("relative:") + q(on_path.parent_path()) : QStringLiteral("/nonexistent"));
    // Names a file that does not exist, so the server found must come without a bundle.
    environment.insert(QStringLiteral("VELTRIX_MCPB"), q(dir.path() / "missing.mcpb"));
    const auto server = locate_assistant_server(q(program), environment);
    // An assert, so that inside the branch below the expected path is known to be there.
    ASSERT_EQ(server.has_value(), c.expected.has_value());
    if (server) {
      EXPECT_EQ(server->binary, c.expected->string());
      EXPECT_EQ(server->bundle, std::nullopt);
    }
  }
  // A file beside that is not executable is passed over.
  write_file(program / "veltrix-mcp", "", 0644);
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("VELTRIX_MCP_BIN"), q(elsewhere));
  // With the file beside the program passed over, the variable's server is the one found.
  EXPECT_EQ(locate_assistant_server(q(program), environment)->binary, elsewhere.string());
}

// The places are filled from the weakest to the strongest, and nothing is removed between, so each
// new bundle has to win over those already there.
TEST(AssistantServerLocation, BundleBesideThenShareFolderThenVariable) {
  testing::TempDir dir;
  const fs::path program = dir.path() / "prefix/bin";
  write_file(program / "veltrix-mcp", "#!/bin/sh\n", 0755);
  const fs::path named = dir.path() / "named.mcpb";
  write_file(named, "zip", 0644);
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("VELTRIX_MCPB"), q(named));
  // Looks the server up anew at each call. It dereferences the result unchecked, which holds only
  // while the executable beside the program is in place.
  const auto bundle = [&] { return locate_assistant_server(q(program), environment)->bundle; };

  EXPECT_EQ(bundle(), named.string());
  // The share folder is found from the program's own folder: from prefix/bin it is
  // prefix/share/veltrix.
  write_file(dir.path() / "prefix/share/veltrix/Veltrix.mcpb", "zip", 0644);
  EXPECT_EQ(bundle(), (dir.path() / "prefix/share/veltrix/Veltrix.mcpb").string());
  write_file(program / "Veltrix.mcpb", "zip", 0644);
  EXPECT_EQ(bundle(), (program / "Veltrix.mcpb").string());
  // Without an executable the bundle alone makes no server.
  fs::remove(program / "veltrix-mcp");
  // Neither the server variable nor PATH is set here, so removing the one executable leaves no
  // server, though three bundles could be found.
  EXPECT_FALSE(locate_assistant_server(q(program), environment));
}

// An empty `connected` is not the same as false: the tests use it for an assistant set up by hand,
// where it isn't known whether it is connected.
Status entry(Assistant kind, bool installed, std::optional<bool> connected = false, bool stale = false) {
  return assistant_entry(kind, installed, connected, stale);
}

// Connections over a registration the test answers.
class AssistantConnectionsTest : public ::testing::Test {
 protected:
  AssistantConnectionsTest() { install(client::AssistantServer{"/opt/veltrix/veltrix-mcp", std::nullopt}); }

  // A second call puts new connections in the model and moves the pointer to them, so tests must
  // go through `connections` and not keep an older reference.
  void install(std::optional<client::AssistantServer> server) {
    connections = &fake.install(model.assistants(), std::move(server));
  }
  // The index counts connect and disconnect calls in the order they were started, from 0.
  void answer(std::size_t index, Step step) { fake.answer(index, std::move(step)); }
  void settle() { FakeRegistration::settle(); }
  // A setting never written counts as not answered.
  bool answered() const { return services.settings->flag(setting_keys::kAssistantNudgeAnswered).value_or(false); }

  ModelServicesForTest services;
  // Built from `services`, so it has to be declared after it; members are made in the order they
  // stand.
  AppModel model{services.services()};
  FakeRegistration fake;
  AssistantConnections* connections = nullptr;
  // These refer straight into the fake: assigning to `listed` or `status_failure` in a test
  // changes what the next status question is answered with. They must stay declared below `fake`.
  std::vector<Status>& listed = fake.listed;
  std::optional<std::string>& status_failure = fake.status_failure;
  int& status_asked = fake.status_asked;
  std::deque<FakeRegistration::Call>& calls = fake.calls;
};

TEST_F(AssistantConnectionsTest, NoteScanOffersTheNudgeOnlyForAnInstalledUnconnectedAssistant) {
  struct Case {
    const char* what;
    std::vector<Status> listed;
    bool nudge;
    bool answered;
  };
  // The nudge needs an installed assistant known to be unconnected, so a hand-set one alone does
  // not bring it up. One that is connected already settles the question: the answer is stored
  // without the user being asked.
  const std::vector<Case> cases = {
      {"only a hand-set assistant installed", {entry(Assistant::Cursor, false), entry(Assistant::Other, true, std::nullopt)},
       false, false},
      {"nothing installed", {entry(Assistant::Cursor, false)}, false, false},
      {"one installed, none connected", {entry(Assistant::Cursor, true), entry(Assistant::Other, true, std::nullopt)},
       true, false},
      {"a hand-set one connected marks it answered",
       {entry(Assistant::Cursor, true), entry(Assistant::Other, true, true)}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A stored answer or a nudge on show stops the scan from asking, so both are cleared or a case
    // would be decided by the one before it.
    services.settings->remove(setting_keys::kAssistantNudgeAnswered);
    TestAccess::set_show_nudge(*connections, false);
    listed = c.listed;
    // Goes through the model and not the connections, which shows that the note reaches whichever
    // connections are installed.
    model.assistants().note_scan();
    settle();
    EXPECT_EQ(connections->statuses(), c.listed);
    EXPECT_EQ(connections->show_nudge(), c.nudge);
    EXPECT_EQ(answered(), c.answered);
  }
}

TEST_F(AssistantConnectionsTest, NoteScanAsksNothingOnceAnsweredShownOrWithoutServer) {
  listed = {entry(Assistant::Cursor, true)};
  // The two reasons for silence are tried one at a time: first a nudge on show with no answer
  // stored, then a stored answer with no nudge. The count is read after settling, so a late
  // question would show.
  TestAccess::set_show_nudge(*connections, true);
  connections->note_scan();
  services.settings->set(setting_keys::kAssistantNudgeAnswered, true);
  TestAccess::set_show_nudge(*connections, false);
  connections->note_scan();
  settle();
  EXPECT_EQ(status_asked, 0);

  services.settings->remove(setting_keys::kAssistantNudgeAnswered);
  // The stored answer was just removed, so only the missing server can keep the scan quiet. A
  // connect must not start either, or busy would be left waiting for a call nobody made.
  install(std::nullopt);
  connections->note_scan();
  connections->connect(Assistant::Cursor);
  settle();
  EXPECT_EQ(status_asked, 0);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(connections->busy());

  // The counterpart to the checks above: with a server, no answer and no nudge on show, the same
  // call does ask and brings the nudge up.
  install(client::AssistantServer{"/x/veltrix-mcp", std::nullopt});
  connections->note_scan();
  settle();
  ASSERT_TRUE(connections->show_nudge());
  // Answering both hides the nudge and stores the answer, so later scans stay quiet.
  connections->answer_nudge();
  EXPECT_FALSE(connections->show_nudge());
  EXPECT_TRUE(answered());
}

TEST_F(AssistantConnectionsTest, ConnectActsOnTheStepThenRefreshes) {
  struct Case {
    const char* what;
    Step step;
    std::vector<QUrl> opened;
    std::optional<std::string> snippet;
    std::optional<Assistant> just_connected;
    std::optional<std::string> error;
  };
  // An Open step that starts with a slash becomes a file URL whether or not the file exists; other
  // text is parsed as a URL, relative ones included. Text that can't be parsed opens nothing and
  // gives an error naming it. Only Done sets the just connected hint.
  const std::vector<Case> cases = {
      {"a file, even one that is not there", step::Open{"/nowhere/Veltrix.mcpb"},
       {QUrl::fromLocalFile(QStringLiteral("/nowhere/Veltrix.mcpb"))}, {}, {}, {}},
      {"a link", step::Open{"cursor://anysphere.cursor-deeplink/mcp/install?name=veltrix"},
       {QUrl(QStringLiteral("cursor://anysphere.cursor-deeplink/mcp/install?name=veltrix"))}, {}, {}, {}},
      {"a relative path is a URL", step::Open{"relative/file"}, {QUrl(QStringLiteral("relative/file"))}, {}, {}, {}},
      {"no URL at all", step::Open{"http://[not a host"}, {}, {}, {}, "Could not open http://[not a host."},
      {"a snippet", step::Snippet{"{\"mcpServers\":{}}"}, {}, "{\"mcpServers\":{}}", {}, {}},
      {"done", step::Done{}, {}, {}, Assistant::Cursor, {}},
      {"manual", step::Manual{}, {}, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Results stay on the connections and the platform after a case, so they are cleared here;
    // otherwise an old snippet or error would be taken for this step's.
    services.platform->opened.clear();
    TestAccess::set_snippet(*connections, std::nullopt);
    TestAccess::set_just_connected(*connections, std::nullopt);
    TestAccess::set_error_message(model.assistants(), std::nullopt);
    // The connected flag flips from case to case as the calls add up: true with 0 calls made,
    // false with 1, true with 2. The list from the previous case therefore never matches, and the
    // check of the statuses passes only if this connect refreshed them.
    listed = {entry(Assistant::Cursor, true, calls.size() % 2 == 0)};
    connections->connect(Assistant::Cursor);
    // Set as soon as the connect starts, before any answer.
    EXPECT_EQ(connections->busy(), Assistant::Cursor);
    answer(calls.size() - 1, c.step);
    EXPECT_EQ(services.platform->opened, c.opened);
    EXPECT_EQ(connections->snippet(), c.snippet);
    EXPECT_EQ(connections->just_connected(), c.just_connected);
    EXPECT_EQ(model.assistants().error_message(), c.error);
    EXPECT_EQ(connections->statuses(), listed);
    EXPECT_FALSE(connections->busy());
  }
}

TEST_F(AssistantConnectionsTest, AConnectAnsweredWhileTheBenchQuitsOpensNothing) {
  auto line = std::make_shared<testing::FakeLineClient>();
  TestAccess::set_client(model, line);
  // Started before the quit, so its answer comes in when the line has already been released.
  connections->connect(Assistant::Cursor);
  bool released = false;
  auto quit = [&]() -> QCoro::Task<> {
    co_await model.connect_model().release_line_for_quit();
    released = true;
  };
  quit();
  ASSERT_TRUE(testing::wait_until([&] { return released; }));
  answer(calls.size() - 1, step::Open{"cursor://anysphere.cursor-deeplink/mcp/install?name=veltrix"});
  EXPECT_TRUE(services.platform->opened.empty()) << "no browser opens behind a closing window";
  // The answer is dropped, but the busy mark must still go, or it would stay up for good.
  EXPECT_FALSE(connections->busy());
  TestAccess::set_client(model, nullptr);
}

TEST_F(AssistantConnectionsTest, OneBusyKindAndFailuresSkipTheRefresh) {
  connections->connect(Assistant::Cursor);
  // The second start takes over the single mark, so the assistant shown as busy is the latest one,
  // though the connect is still waiting.
  connections->disconnect(Assistant::Vscode);
  EXPECT_EQ(connections->busy(), Assistant::Vscode);
  // Whichever ends first clears it.
  listed = {entry(Assistant::Cursor, true, true)};
  // Answers the connect, call 0, while the disconnect, call 1, is still open.
  answer(0, step::Done{});
  EXPECT_FALSE(connections->busy());
  // Read after the good answer's refresh, so an unchanged count below means that the failure
  // itself asked for no status.
  const int asked = status_asked;
  calls.at(1).answer.fail(client::ClientError("Visual Studio Code is not installed on this machine"));
  settle();
  EXPECT_EQ(model.assistants().error_message(), "Visual Studio Code is not installed on this machine");
  EXPECT_EQ(status_asked, asked);
  EXPECT_FALSE(connections->busy());
}

TEST_F(AssistantConnectionsTest, DisconnectShowsTheManualStepAndForgetsOnlyItsOwnHint) {
  listed = {entry(Assistant::ClaudeDesktop, true, true), entry(Assistant::Cursor, true, true)};
  // The hint belongs to another assistant than the one disconnected first, so it must survive that
  // and go only with its own disconnect.
  TestAccess::set_just_connected(*connections, Assistant::Cursor);
  connections->disconnect(Assistant::ClaudeDesktop);
  answer(0, step::Manual{});
  EXPECT_EQ(connections->manual_disconnect(), Assistant::ClaudeDesktop);
  EXPECT_EQ(connections->just_connected(), Assistant::Cursor);
  connections->disconnect(Assistant::Cursor);
  // A disconnect does not act on an Open step as a connect would: nothing is opened, yet the hint
  // still goes.
  answer(1, step::Open{"/ignored"});
  EXPECT_EQ(connections->just_connected(), std::nullopt);
  EXPECT_TRUE(services.platform->opened.empty());
}

TEST_F(AssistantConnectionsTest, AFailedRefreshKeepsTheListUntilTheNextOne) {
  listed = {entry(Assistant::Cursor, true)};
  auto first = connections->refresh();
  settle();
  // The fake now fails the status question. The old list must stay in place beside the error, as
  // an emptied one would look as if no assistant were there.
  status_failure = "no home directory";
  auto second = connections->refresh();
  settle();
  EXPECT_EQ(connections->status_error(), "no home directory");
  EXPECT_EQ(connections->statuses(), listed);
  status_failure.reset();
  auto third = connections->refresh();
  settle();
  // The next refresh that succeeds clears the error without any other step.
  EXPECT_EQ(connections->status_error(), std::nullopt);
}

TEST(AssistantConnections, ConnectingClaudeCodeRegistersThisServer) {
  testing::TempDir home;
  const fs::path server_binary = home.path() / "app/veltrix-mcp";
  write_file(server_binary, "#!/bin/sh\n", 0755);
  // A `claude` that writes the entry the way the real one does.
  write_file(home.path() / "bin/claude",
             "#!/bin/sh\n"
             "if [ \"$2\" = add ]; then\n"
             "  printf '{\"mcpServers\":{\"veltrix\":{\"type\":\"stdio\",\"command\":\"%s\",\"args\":[]}}}\\n' \"$7\" "
             "> \"$HOME/.claude.json\"\n"
             "fi\n",
             0755);
  // Set before the registration is made. PATH holds only the script's folder, so no installed
  // `claude` can be run by mistake; the script itself gets by with what the shell has built in.
  // Declared after `home`, these are undone before the folder is removed.
  testing::EnvVar home_var("HOME", home.path().c_str());
  testing::EnvVar path_var("PATH", (home.path() / "bin").c_str());
  // Left without a value, so that folders set on the machine running the test don't lead outside
  // this home.
  testing::EnvVar config_var("XDG_CONFIG_HOME", nullptr);
  testing::EnvVar data_var("XDG_DATA_HOME", nullptr);

  ModelServicesForTest services;
  AppModel model(services.services());
  const client::AssistantServer server{server_binary.string(), std::nullopt};
  AssistantConnections& connections =
      install_assistant_connections(model.assistants(), server, AssistantRegistration::of(server));
  connections.connect(Assistant::ClaudeCode);
  // A real process has to end first, so this waits for the busy mark instead of settling a fake.
  ASSERT_TRUE(testing::wait_until([&] { return !connections.busy(); }));
  EXPECT_EQ(model.assistants().error_message(), std::nullopt);
  EXPECT_EQ(connections.just_connected(), Assistant::ClaudeCode);
  const auto status = connections.status_of(Assistant::ClaudeCode);
  ASSERT_TRUE(status);
  EXPECT_TRUE(status->installed);
  EXPECT_EQ(status->connected, true);
  // The entry names the same binary the connections were given, so it does not count as one left
  // from another place.
  EXPECT_FALSE(status->stale);
  // Reads the file itself, so the result does not rest on the status alone.
  std::ifstream file(home.path() / ".claude.json");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("veltrix-mcp"), std::string::npos) << text;
}

}  // namespace assistant_connections_test
}  // namespace veltrix::appmodel
