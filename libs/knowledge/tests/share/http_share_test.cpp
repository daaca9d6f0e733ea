// HttpShare end to end against a stand-in for the service on 127.0.0.1 in
// TLS: the exact sign-in bytes, the cookie session and its end at sign-out,
// a slow answer, bodies past the cap, and the request addresses.
#include "veltrix/knowledge/share/transport.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "../library/local_https.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/knowledge/share/client.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::knowledge::share {
namespace http_share_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FakeService : public library_test::LocalHttps {
 public:
  explicit FakeService(const fs::path& work)
      : LocalHttps(work, "libs/knowledge/tests/share/share_server.py") {}
  HttpShare transport(const std::string& base = "apis/public/") const {
    HttpShareOptions o;
    o.base = url(base);
    o.timeout = 1500ms;
    o.max_body = 1000;
    o.ca_file = cert();
    return HttpShare(o);
  }
  // What the service saw of the last sign-in.
  nlohmann::json seen() const {
    library::Http http(5000ms, {cert()});
    return nlohmann::json::parse(http.get(url("seen")).value());
  }
};

TEST(ShareHttp, RequestAddresses) {
  for (const char* base : {"https://h/apis/public/", "https://h/apis/public"}) {
    HttpShareOptions o;
    o.base = base;
    EXPECT_EQ(HttpShare(o).address("getList.php"), "https://h/apis/public/getList.php");
  }
  EXPECT_EQ(HttpShare::default_endpoint().address("login.php"),
            "https://gdtf-share.com/apis/public/login.php");
}

TEST(ShareHttp, SignsInKeepsTheCookieAndForgetsIt) {
  testing::TempDir dir;
  FakeService service(dir.path());
  if (!service.running()) GTEST_SKIP() << "openssl or python3 is not available";
  std::ofstream(service.root() / "7", std::ios::binary) << "PK-bytes";
  HttpShare http = service.transport("apis/public");  // no final "/"

  EXPECT_EQ(http.list().error(), ShareTransportError::not_signed_in());      // 401
  EXPECT_EQ(http.download(7).error(), ShareTransportError::not_signed_in());  // 403

  const auto refused = http.login({"ann", "p\"w\\"});
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, R"({"result":false,"error":"wrong password"})");
  EXPECT_EQ(service.seen()["body"], R"({"password":"p\"w\\","user":"ann"})");

  // Through the client: sign in, then the catalogue and a download on the cookie.
  state::secrets::MemoryStore store;
  Share share{dir.path() / "gdtf", std::nullopt, http, store};
  ASSERT_TRUE(share.sign_in({"ann", "pw"}));
  const nlohmann::json seen = service.seen();
  EXPECT_EQ(seen["body"], R"({"password":"pw","user":"ann"})");
  EXPECT_EQ(seen["content_type"], "application/json");
  EXPECT_EQ(seen["agent"], "veltrix/0.14.0");
  const auto catalogue = share.catalogue(true);
  ASSERT_TRUE(catalogue) << catalogue.error().message();
  EXPECT_EQ(catalogue->timestamp, "2026-12-01");
  EXPECT_EQ(http.download(7).value(), "PK-bytes");
  EXPECT_EQ(service.seen()["cookie"], "session=s1");
  EXPECT_EQ(http.download(8).error().message(), "http status: 404");

  // Signed out, the cookie is gone with the account.
  ASSERT_TRUE(share.sign_out());
  EXPECT_EQ(http.list().error(), ShareTransportError::not_signed_in());
  EXPECT_EQ(share.catalogue(true).error().message(), "no GDTF Share account is signed in on this bench");
}

TEST(ShareHttp, SlowAndOversizedAnswers) {
  testing::TempDir dir;
  FakeService service(dir.path());
  if (!service.running()) GTEST_SKIP() << "openssl or python3 is not available";
  HttpShare http = service.transport();
  ASSERT_TRUE(http.login({"ann", "pw"}));

  const auto slow = http.download(1001);
  ASSERT_FALSE(slow);
  EXPECT_EQ(slow.error().kind(), ShareTransportError::Kind::Failed);
  EXPECT_NE(slow.error().message().find("timed out"), std::string::npos) << slow.error().message();
  for (std::uint64_t rid : {1002u, 1003u}) {
    EXPECT_EQ(http.download(rid).error().message(), "the response body is larger than request limit: 1000")
        << rid;
  }

  // Only HTTPS is spoken, and only to a server the trust store vouches for.
  HttpShareOptions plain;
  plain.base = "http://127.0.0.1:1/";
  EXPECT_EQ(HttpShare(plain).list().error().kind(), ShareTransportError::Kind::Failed);
  HttpShareOptions untrusted;
  untrusted.base = service.url("apis/public/");
  EXPECT_NE(HttpShare(untrusted).list().error().message().find("certificate"), std::string::npos);
}

}  // namespace http_share_test
}  // namespace veltrix::knowledge::share
