// The release feed's check against a feed signed by the test and served over
// HTTPS on 127.0.0.1 with a certificate made by openssl for the run: a good
// feed, a feed altered after signing, a feed signed by another key, a feed
// that is no release, and a server that never answers.
#include "veltrix/session/app_feed.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "failure.hpp"
#include "library/folder_files.hpp"
#include "library/local_https.hpp"
#include "library/signing.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace app_feed_test {

namespace fs = std::filesystem;
using checks::failure;

const std::string kFeed =
    R"({"version":"0.15.0","build":"231","page":"https://veltrix-bench.org/download/0.15.0"})";

class AppFeedCheck : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    work_ = new testing::TempDir;
    server_ = new library_test::LocalHttps(work_->path(), "libs/knowledge/tests/library/https_server.py");
  }
  static void TearDownTestSuite() {
    delete server_;
    delete work_;
  }
  void SetUp() override {
    if (!server_->running()) GTEST_SKIP() << "openssl or python3 is not available";
  }
  // Publishes `feed` with `signature` as "{name}" and "{name}.sig"; its address.
  static std::string publish(const std::string& name, const std::string& feed, const std::string& signature) {
    library_test::put(server_->root() / name, feed);
    library_test::put(server_->root() / (name + ".sig"), signature);
    return server_->url(name);
  }
  LibraryTrust trust() const { return {{signer_.key()}, {}, server_->cert()}; }

  library_test::Signer signer_{7};
  static testing::TempDir* work_;
  static library_test::LocalHttps* server_;
};
testing::TempDir* AppFeedCheck::work_ = nullptr;
library_test::LocalHttps* AppFeedCheck::server_ = nullptr;

TEST_F(AppFeedCheck, ReadsTheSignedRelease) {
  const std::string url = publish("good.json", kFeed, signer_.sign(kFeed));
  EXPECT_EQ(app_feed_check(url, 10.0, trust()),
            (AppRelease{"0.15.0", "231", "https://veltrix-bench.org/download/0.15.0"}));
}

TEST_F(AppFeedCheck, RefusesWhatIsNotTheSignedRelease) {
  std::string altered = kFeed;
  altered[altered.find("231") + 2] = '2';  // one byte changed after signing
  const std::string not_release = R"({"version":"0.15.0"})";
  const std::string plain_page = R"({"version":"1","build":"2","page":"http://example.org/"})";
  const library_test::Signer stranger(9);
  struct Case {
    const char* name;
    std::string feed, signature;
    std::string expected;  // the sentence after the address
  };
  const std::vector<Case> cases = {
      {"altered.json", altered, signer_.sign(kFeed),
       " is not signed by Veltrix: signature is not by a key this build trusts, or the manifest was altered"},
      {"stranger.json", kFeed, stranger.sign(kFeed),
       " is not signed by Veltrix: signature is not by a key this build trusts, or the manifest was altered"},
      {"partial.json", not_release, signer_.sign(not_release), " does not read as a release: missing field `build`"},
      {"plain.json", plain_page, signer_.sign(plain_page),
       " gives a download page that is not an HTTPS address: http://example.org/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string url = publish(c.name, c.feed, c.signature);
    const std::string said = failure([&] { app_feed_check(url, 10.0, trust()); });
    EXPECT_TRUE(said.starts_with("the update feed at " + url + c.expected)) << said;
  }
}

TEST_F(AppFeedCheck, NamesWhatCouldNotBeFetched) {
  library_test::put(server_->root() / "unsigned.json", kFeed);
  const std::string unsigned_url = server_->url("unsigned.json");
  EXPECT_EQ(failure([&] { app_feed_check(unsigned_url, 10.0, trust()); }),
            "the update feed's signature at " + unsigned_url +
                ".sig could not be fetched: The requested URL returned error: 404");
  const std::string missing = server_->url("missing.json");
  EXPECT_EQ(failure([&] { app_feed_check(missing, 10.0, trust()); }),
            "the update feed at " + missing + " could not be fetched: The requested URL returned error: 404");
  EXPECT_EQ(failure([&] { app_feed_check("", 10.0, trust()); }), "no update feed set");
  EXPECT_EQ(failure([&] { app_feed_check(missing, -1.0, trust()); }),
            "timeout_s must be a finite number of seconds, zero or more (got -1)");
}

TEST_F(AppFeedCheck, GivesUpOnAServerThatNeverAnswers) {
  // A listening socket nobody accepts on: the TLS handshake never ends.
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(silent, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  ASSERT_EQ(::listen(silent, 1), 0);
  socklen_t size = sizeof at;
  ::getsockname(silent, reinterpret_cast<sockaddr*>(&at), &size);
  const std::string url = "https://127.0.0.1:" + std::to_string(ntohs(at.sin_port)) + "/release.json";
  const std::string said = failure([&] { app_feed_check(url, 0.3, trust()); });
  ::close(silent);
  EXPECT_TRUE(said.starts_with("the update feed at " + url + " could not be fetched: ")) << said;
  // libcurl's own words for the time-out: "Operation timed out after ..."
  // or, where the time ran out inside its TLS handshake (a loaded machine),
  // "SSL connection timeout".
  EXPECT_TRUE(said.find("timed out") != std::string::npos || said.find("SSL connection timeout") != std::string::npos)
      << said;
}

}  // namespace app_feed_test
}  // namespace veltrix::session
