// The HTTPS fetcher against a server of our own on 127.0.0.1: a check and an
// update end to end, and the refusals of the client itself.
#include "veltrix/diagnostics/library/http.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "publisher.hpp"
#include "veltrix/testing/command_output.hpp"
#include "veltrix/testing/temp_dir.hpp"

// POSIX leaves this declaration to the program; posix_spawnp below passes it on so the server
// inherits the environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace lib = veltrix::diagnostics::library;
using namespace std::chrono_literals;

// Makes the parent folders first, since an ofstream does not create them. Binary mode keeps the
// body byte for byte.
void put(const fs::path& p, const std::string& body) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << body;
}

// Python's http.server in TLS with a certificate made for 127.0.0.1.
class LocalHttps {
 public:
  // A step that fails here leaves port_ at 0, so running() is false and the tests skip instead of
  // failing.
  explicit LocalHttps(const fs::path& work) {
    cert_ = work / "cert.pem";
    const fs::path key = work / "key.pem";
    const auto made = veltrix::testing::command_output(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" + key.string() +
        "' -out '" + cert_.string() + "' 2>&1 >/dev/null; echo made");
    if (!made || !fs::exists(cert_)) return;
    root_ = work / "www";
    fs::create_directories(root_);
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe; it has no use for the read
    // end.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script =
        (fs::path(VELTRIX_SOURCE_DIR) / "libs/diagnostics/tests/library/https_server.py").string();
    const std::string cert = cert_.string(), key_s = key.string(), root = root_.string();
    char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()),
                    const_cast<char*>(cert.c_str()), const_cast<char*>(key_s.c_str()),
                    const_cast<char*>(root.c_str()), nullptr};
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The server's first line is its port. The parent has closed its own write end by now, so a
    // child that exits without printing gives end of file here instead of a read that blocks
    // forever.
    std::string line;
    char c;
    while (pid_ > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    if (!line.empty()) port_ = std::stoi(line);
  }
  ~LocalHttps() {
    // The guard matters: kill with -1 would signal every process this one may signal. Waiting
    // after the signal reaps the child, so no zombie is left.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool running() const { return port_ > 0; }
  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }
  const fs::path& root() const { return root_; }
  lib::Http client() const { return lib::Http(10'000ms, {cert_}); }

 private:
  fs::path cert_, root_;
  pid_t pid_ = -1;
  int port_ = 0;
};

TEST(LibraryHttp, ChecksAndUpdatesFromALocalHttpsServer) {
  veltrix::testing::TempDir dir;
  LocalHttps server(dir.path());
  if (!server.running()) GTEST_SKIP() << "openssl or python3 is not available";

  library_test::Publisher pub;
  pub.tables = {{"acme.json", library_test::table("Acme")}};
  pub.models = {{"acme/spot.json", "{}"}};
  library_test::MemoryFetch memory;
  pub.serve(memory);
  for (const auto& [url, body] : memory.bodies) {
    const std::string rest = url.substr(std::string("https://pids.test/").size());
    put(server.root() / rest, body);
  }
  const std::string url = server.url("acme/veltrix-pids/main/tables/");
  lib::Http http = server.client();
  const auto library = pub.library(dir.path() / "user");
  auto offer = library.check(http, url);
  ASSERT_TRUE(offer) << offer.error().sentence();
  // Two layers: the line above asserts that the check succeeded, this one that it found something
  // to offer. Without both, **offer below would be invalid.
  ASSERT_TRUE(*offer);
  const auto applied = library.update(http, url, **offer);
  ASSERT_TRUE(applied) << applied.error().sentence();
  EXPECT_EQ(applied->written, std::vector<std::string>{"acme.json"});
  EXPECT_EQ(applied->written_profiles, std::vector<std::string>{"acme/spot.json"});
  // With the update applied, the same check against the same server has nothing left to offer.
  EXPECT_FALSE(library.check(http, url).value());
}

TEST(LibraryHttp, RefusesWhatTheBenchMustNotRead) {
  veltrix::testing::TempDir dir;
  LocalHttps server(dir.path());
  if (!server.running()) GTEST_SKIP() << "openssl or python3 is not available";
  put(server.root() / "small.json", "{}");
  // The two files sit on either side of the limit: exactly kMaxBody bytes must be fetched whole,
  // and one byte more must be refused.
  put(server.root() / "cap.bin", std::string(lib::kMaxBody, 'x'));
  put(server.root() / "big.bin", std::string(lib::kMaxBody + 1, 'x'));
  lib::Http http = server.client();

  const auto small = http.get(server.url("small.json"));
  ASSERT_TRUE(small) << small.error();
  EXPECT_EQ(*small, "{}");
  EXPECT_EQ(http.get(server.url("cap.bin")).value().size(), lib::kMaxBody);
  EXPECT_EQ(http.get(server.url("agent")).value(), "veltrix/0.14.0");

  struct Case {
    // Shown by SCOPED_TRACE to tell which case failed.
    const char* label;
    std::string url;
    // False leaves the server's self-signed certificate out of the client, so the same URL that
    // worked above must now fail.
    bool own_ca;
    const char* says;  // a piece of the error text
  };
  for (const Case& c : std::vector<Case>{
           {"missing file", server.url("none.json"), true, "404"},
           {"body past 4 MiB", server.url("big.bin"), true, "Maximum file size exceeded"},
           {"certificate not in the system's store", server.url("small.json"), false, "certificate"},
           {"plain http", "http://127.0.0.1:1/small.json", true, "http"},
           {"a local file", "file://" + (server.root() / "small.json").string(), true, "file"},
           {"redirect to plain http", server.url("to-http/small.json"), true, "http"},
       }) {
    SCOPED_TRACE(c.label);
    lib::Http client = c.own_ca ? server.client() : lib::Http(10'000ms);
    const auto r = client.get(c.url);
    ASSERT_FALSE(r);
    // Looks for a piece of the text only, so the rest of the wording may vary; the full error is
    // printed on a mismatch.
    EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
  }
}

}  // namespace
