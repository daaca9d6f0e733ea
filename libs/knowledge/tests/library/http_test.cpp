// The HTTPS fetcher against a server of our own on 127.0.0.1: a check and an
// update end to end, and the refusals of the client itself.
#include "veltrix/knowledge/library/http.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "local_https.hpp"
#include "publisher.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace http_test {

namespace fs = std::filesystem;
namespace lib = veltrix::knowledge::library;
using namespace std::chrono_literals;

// Parents are made first because opening a stream does not create folders, and a failed open here
// would go unnoticed.
void put(const fs::path& p, const std::string& body) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << body;
}

// Python's http.server in TLS with a certificate made for 127.0.0.1.
class LocalHttps : public library_test::LocalHttps {
 public:
  explicit LocalHttps(const fs::path& work)
      : library_test::LocalHttps(work, "libs/knowledge/tests/library/https_server.py") {}
  // Hands the client the server's own certificate as an extra one to accept. Without it the same
  // server is refused, as a row of the refusal table shows.
  lib::Http client() const { return lib::Http(10'000ms, {cert()}); }
};

// Runs check, update and check again over a real connection, with the published files laid out on
// the server's disk.
TEST(LibraryHttp, ChecksAndUpdatesFromALocalHttpsServer) {
  veltrix::testing::TempDir dir;
  LocalHttps server(dir.path());
  if (!server.running()) GTEST_SKIP() << "openssl or python3 is not available";

  library_test::Publisher pub;
  pub.tables = {{"acme.json", library_test::table("Acme")}};
  pub.models = {{"acme/spot.json", "{}"}};
  library_test::MemoryFetch memory;
  pub.serve(memory);
  // The publisher fills a map from address to body. Cutting the host part off each address leaves
  // the path under the server's root, so the folder layout there is the published one.
  for (const auto& [url, body] : memory.bodies) {
    const std::string rest = url.substr(std::string("https://pids.test/").size());
    put(server.root() / rest, body);
  }
  // This path has to match the one in the publisher's addresses, or the files copied above are not
  // found.
  const std::string url = server.url("acme/veltrix-pids/main/tables/");
  lib::Http http = server.client();
  const auto library = pub.library(dir.path() / "user");
  auto offer = library.check(http, url);
  ASSERT_TRUE(offer) << offer.error().sentence();
  // Two layers: the outer value says the check worked, the inner one that there is something to
  // update to. Hence the double dereference below.
  ASSERT_TRUE(*offer);
  const auto applied = library.update(http, url, **offer);
  ASSERT_TRUE(applied) << applied.error().sentence();
  EXPECT_EQ(applied->written, std::vector<std::string>{"acme.json"});
  EXPECT_EQ(applied->written_profiles, std::vector<std::string>{"acme/spot.json"});
  // The update has installed the published version, so a second check succeeds but offers nothing.
  EXPECT_FALSE(library.check(http, url).value());
}

TEST(LibraryHttp, RefusesWhatTheBenchMustNotRead) {
  veltrix::testing::TempDir dir;
  LocalHttps server(dir.path());
  if (!server.running()) GTEST_SKIP() << "openssl or python3 is not available";
  put(server.root() / "small.json", "{}");
  // The limit is inclusive: a body of exactly kMaxBody bytes arrives whole, and one byte more is
  // refused in the table below.
  put(server.root() / "cap.bin", std::string(lib::kMaxBody, 'x'));
  put(server.root() / "big.bin", std::string(lib::kMaxBody + 1, 'x'));
  lib::Http http = server.client();

  const auto small = http.get(server.url("small.json"));
  ASSERT_TRUE(small) << small.error();
  EXPECT_EQ(*small, "{}");
  EXPECT_EQ(http.get(server.url("cap.bin")).value().size(), lib::kMaxBody);
  EXPECT_EQ(http.get(server.url("agent")).value(), "veltrix/0.14.0");

  struct Case {
    const char* label;
    std::string url;
    bool own_ca;
    const char* says;  // a piece of the error text
  };
  // The plain http row needs no server on port 1, since the scheme itself is refused. The redirect
  // row starts with an accepted HTTPS address, so the rule must also hold for where a redirect
  // leads.
  for (const Case& c : std::vector<Case>{
           {"missing file", server.url("none.json"), true, "404"},
           {"body past 4 MiB", server.url("big.bin"), true, "Maximum file size exceeded"},
           {"certificate not in the system's store", server.url("small.json"), false, "certificate"},
           {"plain http", "http://127.0.0.1:1/small.json", true, "http"},
           {"a local file", "file://" + (server.root() / "small.json").string(), true, "file"},
           {"redirect to plain http", server.url("to-http/small.json"), true, "http"},
       }) {
    SCOPED_TRACE(c.label);
    // Only the certificate row goes without the server's certificate. The others accept it, so
    // their refusal has to come from the rule they name.
    lib::Http client = c.own_ca ? server.client() : lib::Http(10'000ms);
    const auto r = client.get(c.url);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
  }
}

}  // namespace http_test
