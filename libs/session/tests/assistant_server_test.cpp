// The assistant server over a session: one server per session, its URL and
// passwords, the address refused as text, the forwarded-line routes and the
// official client reaching the technician's line; and the registration of
// the bench with assistant applications.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/mcp/line/running_server.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/rig.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace assistant_server_test {

namespace fs = std::filesystem;
using checks::failure;

// The memory store goes in before a server starts or a password is read, so the remote passwords
// made here stay within the test.
std::shared_ptr<Session> line_with_memory_secrets() {
  auto line = Session::simulated();
  line->use_remote_secrets(std::make_unique<state::secrets::MemoryStore>());
  return line;
}

// "http://127.0.0.1:port" of a URL ending in the endpoint's path.
std::string base_of(const std::string& url) {
  return url.substr(0, url.rfind('/'));
}

// The status the endpoint answers a request with this password.
std::string status_with(const std::string& url, const std::string& password) {
  // The body is thrown away and only the status is printed; curl prints 000 when no HTTP answer
  // came. The arguments sit in single quotes for the shell, so none of them may contain one.
  return testing::command_output(
             "curl -s -o /dev/null -w '%{http_code}' -H 'Authorization: Bearer " + password +
             "' -H 'Content-Type: application/json' --data-binary '{}' '" + url + "'")
      .value_or("(curl did not run)");
}

// Returns the body whatever the status, so a refusal comes back as text too. The body is
// single-quoted for the shell and must hold no single quote.
std::string post(const std::string& url, const std::string& password, const std::string& body) {
  return testing::command_output("curl -s -H 'Authorization: Bearer " + password +
                                 "' -H 'Content-Type: application/json' --data-binary '" + body +
                                 "' '" + url + "'")
      .value_or("(curl did not run)");
}

TEST(AssistantServer, OneServerPerSessionWithAFreshLoopbackPassword) {
  auto line = line_with_memory_secrets();
  EXPECT_FALSE(line->mcp_url());
  EXPECT_FALSE(line->mcp_password());
  const std::string url = line->mcp_start(std::nullopt);
  EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
  EXPECT_EQ(line->mcp_start("[::1]:1"), url);  // the second address is not used
  EXPECT_EQ(line->mcp_url(), url);
  const auto first = line->mcp_password();
  ASSERT_TRUE(first);
  // A loopback server has a password of its own, apart from the remote one kept in the secrets
  // store.
  EXPECT_NE(*first, line->mcp_remote_password());
  // A new remote password does not touch a loopback server's.
  (void)line->mcp_new_remote_password();
  EXPECT_EQ(line->mcp_password(), first);
  line->mcp_stop();
  EXPECT_FALSE(line->mcp_url());
  EXPECT_FALSE(line->mcp_password());
  (void)line->mcp_start("127.0.0.1:0");
  // Each loopback start makes a new password, so one handed out for the stopped server does not
  // fit the next. Port 0 lets the system pick a free port.
  EXPECT_NE(line->mcp_password(), first);
  line->mcp_stop();
  line->mcp_stop();  // nothing left to stop
}

TEST(AssistantServer, TheReleaseStopsTheServerAndRefusesALaterStart) {
  // A line and a rig: the release ends the server (its port answers no
  // more) and a start after it is refused, on loopback or not.
  struct Served {
    // Puts the line and the rig behind the same calls, so one loop holds both to the same rules.
    std::string name;
    std::function<std::string(const std::optional<std::string>&)> start;
    std::function<std::optional<std::string>()> url;
    std::function<void()> release;
  };
  auto line = line_with_memory_secrets();
  auto rig = Rig::simulated({1});
  rig->lines().front()->use_remote_secrets(std::make_unique<state::secrets::MemoryStore>());
  // The callables refer to the line and rig above, which must stay alive until the loop is done.
  const std::vector<Served> cases = {
      {"line", [&](const auto& addr) { return line->mcp_start(addr); }, [&] { return line->mcp_url(); },
       [&] { (void)line->release_line(); }},
      {"rig", [&](const auto& addr) { return rig->mcp_start(addr); }, [&] { return rig->mcp_url(); },
       [&] { (void)rig->release_line(); }},
  };
  for (const Served& served : cases) {
    SCOPED_TRACE(served.name);
    const std::string url = served.start(std::nullopt);
    ASSERT_EQ(served.url(), url);
    served.release();
    EXPECT_FALSE(served.url()) << "the release stops the server";
    // The password does not matter here: the connection itself fails, so no status is ever sent.
    EXPECT_EQ(status_with(url, "any"), "000") << "nothing answers on its port";
    for (const std::optional<std::string>& addr : {std::optional<std::string>(), std::optional<std::string>("0.0.0.0:0")})
      EXPECT_EQ(failure([&] { (void)served.start(addr); }), kClosing);
    EXPECT_FALSE(served.url());
  }
}

TEST(AssistantServer, AddressesThatAreNotSocketAddresses) {
  auto line = line_with_memory_secrets();
  // In turn: a host name instead of an address, a missing port, an IPv6 address without brackets,
  // an IPv4 address within them, and text with a quote in it.
  for (const std::string addr :
       {"localhost:8123", "127.0.0.1", "::1:8123", "[127.0.0.1]:80", "a\"b"}) {
    std::string quoted = addr;
    // The message escapes the quote, so a"b is expected with a backslash before its quote mark.
    if (addr == "a\"b") quoted = "a\\\"b";
    EXPECT_EQ(failure([&] { (void)line->mcp_start(addr); }),
              "invalid address \"" + quoted + "\": invalid socket address syntax");
  }
  EXPECT_FALSE(line->mcp_url());
}

TEST(AssistantServer, ANetworkServerUsesTheStoredRemotePassword) {
  auto line = line_with_memory_secrets();
  const std::string url = line->mcp_start("0.0.0.0:0");
  const std::string stored = line->mcp_remote_password();
  EXPECT_EQ(line->mcp_password(), stored);
  // The server listens on every interface, so the test reaches it over loopback, with the port
  // taken from after the last colon of the URL.
  const std::string local = "http://127.0.0.1:" + url.substr(url.rfind(':') + 1);
  // Renewed while the server runs: the new password has to count at once and the old one stop
  // working, without a restart.
  const std::string renewed = line->mcp_new_remote_password();
  EXPECT_NE(renewed, stored);
  EXPECT_EQ(line->mcp_password(), renewed);
  EXPECT_EQ(line->mcp_remote_password(), renewed);
  EXPECT_EQ(status_with(local + "/mcp", stored), "401");
  // The request body is a bare {}, so this checks only that the password is accepted, not that the
  // call succeeds.
  EXPECT_NE(status_with(local + "/mcp", renewed), "401");
  line->mcp_stop();
}

TEST(AssistantServer, ForwardedScanReachesTheTechniciansLine) {
  auto line = line_with_memory_secrets();
  line->set_captures_dir(std::nullopt);
  const std::string url = line->mcp_start(std::nullopt);
  // The forwarded-line routes take the running-server file's token.
  const auto file = mcp::line::server_file_path();
  // Asserted, not just expected, because the next line opens the file through this value.
  ASSERT_TRUE(file && fs::exists(*file));
  const std::string password = nlohmann::json::parse(std::ifstream(*file))["token"];
  const std::string text = post(base_of(url) + "/bench/scan", password, R"({"all":true})");
  // Parsing without exceptions lets the assertion below print the raw answer when it is not JSON.
  const auto answer = nlohmann::json::parse(text, nullptr, false);
  ASSERT_FALSE(answer.is_discarded()) << text;
  ASSERT_TRUE(answer.contains("report")) << answer.dump();
  const auto scanned = answer["report"]["scanned"].size();
  EXPECT_GE(scanned, 3u);
  // A forwarded scan also hands its snapshots to the application, one for each unit scanned.
  EXPECT_EQ(line->take_agent_scans().size(), scanned);
  // A wrong password reaches nothing.
  EXPECT_EQ(post(base_of(url) + "/bench/scan", "not-the-password-at-all", "{}").find("report"),
            std::string::npos);
  line->mcp_stop();
  // The file exists only while the server runs, so its token cannot be read after the stop.
  EXPECT_FALSE(fs::exists(*file));
}

TEST(AssistantServer, TheOfficialClientScansTheTechniciansLine) {
  const fs::path tool = fs::path(VELTRIX_SOURCE_DIR) / "tools" / "mcp-client";
  // The client needs its Node packages; without them the test is skipped, not failed.
  if (!fs::exists(tool / "node_modules"))
    GTEST_SKIP() << "tools/mcp-client has no node_modules (run scripts/setup)";
  auto line = line_with_memory_secrets();
  testing::TempDir store;
  line->set_captures_dir(store.path().string());
  const std::string url = line->mcp_start(std::nullopt);
  const auto out =
      testing::command_output("node '" + (tool / "standalone.mjs").string() + "' http '" + url +
                              "' '" + *line->mcp_password() + "' 2>&1");
  ASSERT_TRUE(out);
  // Error output is merged into the same text, so parsing starts at the first brace and passes
  // over anything printed before it.
  const auto seen = nlohmann::json::parse(out->substr(out->find('{')), nullptr, false);
  ASSERT_FALSE(seen.is_discarded()) << *out;
  EXPECT_EQ(seen["serverName"], "veltrix");
  ASSERT_TRUE(seen["scan"].contains("ok")) << seen.dump();
  // A tool can fail inside an answer that is fine as protocol, so "ok" alone does not prove that
  // the scan worked.
  EXPECT_FALSE(seen["scan"]["ok"]["isError"]) << seen.dump();
  const auto scanned = seen["scan"]["ok"]["scanned"].get<std::size_t>();
  EXPECT_GE(scanned, 3u);
  EXPECT_GE(line->take_agent_scans().size(),
            scanned);  // the scan's, and a cancelled watch's baseline
  EXPECT_TRUE(seen["ping"].contains("ok")) << seen.dump();
  line->mcp_stop();
  // The client also cancels a watch, and its monitor must not outlive it.
  EXPECT_FALSE(line->monitor_active());
}

TEST(AssistantRegistration, ListsConnectsAndRefuses) {
  testing::TempDir home;
  // An empty home keeps the test off the real user's settings and makes Cursor count as not
  // installed.
  testing::EnvVar home_var("HOME", home.path().c_str());
  const auto listed =
      nlohmann::json::parse(json::assistants_json("/usr/bin/veltrix-mcp", std::nullopt));
  ASSERT_EQ(listed.size(), 5u);
  const std::vector<std::string> ids = {"claude-desktop", "cursor", "vscode", "claude-code",
                                        "other"};
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(listed[i]["assistant"], ids[i]);
  // Null rather than false: for "other" there is no connection to report either way.
  EXPECT_TRUE(listed[4]["connected"].is_null());
  // The parsed object keeps its keys sorted, so this shows that no key sorts before "assistant",
  // not the order in the text.
  EXPECT_EQ(listed[0].begin().key(), "assistant");

  // Ids match by exact case: "cursor" is known, "Cursor" is not.
  EXPECT_EQ(failure([] {
              (void)json::assistant_connect("Cursor", "/usr/bin/veltrix-mcp", std::nullopt);
            }),
            "unknown assistant \"Cursor\"");
  EXPECT_EQ(failure([] { (void)json::assistant_disconnect("nope"); }),
            "unknown assistant \"nope\"");
  EXPECT_EQ(failure([] {
              (void)json::assistant_connect("cursor", "/usr/bin/veltrix-mcp", std::nullopt);
            }),
            "Cursor is not installed on this machine");
  // This one needs no installed application; the answer is a snippet of text to use by hand.
  const auto step = json::assistant_connect("other", "/usr/bin/veltrix-mcp", std::nullopt);
  // Compared as raw text, so "kind" has to be written before "text".
  EXPECT_EQ(step.rfind(R"({"kind":"snippet","text":")", 0), 0u) << step;

  testing::EnvVar no_home("HOME", nullptr);
  // The same unknown id as above now gets a different answer, which shows that the home directory
  // is looked up before the id is checked.
  EXPECT_EQ(failure([] { (void)json::assistant_connect("Cursor", "/x", std::nullopt); }),
            "no home directory");
}

}  // namespace assistant_server_test
}  // namespace veltrix::session
