// The parameter library client against a library signed here and served
// over HTTPS on 127.0.0.1 by the library tests' local server.

#include "veltrix/client/services/pid_library.hpp"

#include <gtest/gtest.h>

#include "../../../knowledge/tests/library/folder_files.hpp"
#include "../../../knowledge/tests/library/local_https.hpp"
#include "../../../knowledge/tests/library/publisher.hpp"
#include "veltrix/client/line/client_error.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::client {
namespace pid_library_test {

namespace fs = std::filesystem;
using library_test::Publisher;

// Runs the whole path in order: nothing installed, an offer found, the offer applied, no further
// offer, and then a spoiled offer refused.
TEST(PidLibrary, AnOfferIsInstalledExactlyAsOffered) {
  testing::TempDir work;
  // The script is named by its path from the top of the source tree.
  library_test::LocalHttps server(work.path(), "libs/knowledge/tests/library/https_server.py");
  if (!server.running()) GTEST_SKIP() << "openssl or python3 is not available";
  Publisher p;
  p.tables = {{"acme.json", library_test::table("Acme")}};
  const fs::path at = server.root() / "tables";
  // The tables are set before the manifest is made, and the timestamp is made from that manifest.
  // The strings signed below are the very ones served, since a signature holds only for the exact
  // bytes it was made over.
  const std::string m = p.manifest(), t = p.timestamp(m);
  library_test::put(at / "manifest.json", m);
  library_test::put(at / "manifest.json.sig", p.manifest_key.sign(m));
  library_test::put(at / "timestamp.json", t);
  library_test::put(at / "timestamp.json.sig", p.timestamp_key.sign(t));
  library_test::put(at / "acme.json", p.tables["acme.json"]);
  // Manifest and timestamp have a key each, and the local server's certificate is handed over with
  // them so that the HTTPS connection can be verified.
  const session::LibraryTrust trust{{p.manifest_key.key()}, {p.timestamp_key.key()}, server.cert()};

  // The user folder is only named here and not created, so the library starts with nothing
  // installed and no file for a parameter.
  const PidLibrary library{std::nullopt, (work.path() / "user").string(), server.url("tables/"),
                           10};
  EXPECT_EQ(library.installed(), std::nullopt);
  EXPECT_EQ(library.file_for(0x8008), std::nullopt);

  const auto offer = testing::result_of(library.check(trust));
  // The offer is dereferenced from here on, so the test has to stop if there is none.
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->fetch, std::vector<std::string>{"acme.json"});
  const auto applied = testing::result_of(library.update(*offer, trust));
  EXPECT_EQ(applied.written, std::vector<std::string>{"acme.json"});
  // What is installed is the served manifest byte for byte.
  EXPECT_EQ(library_test::read(work.path() / "user" / "manifest.json"), m);
  EXPECT_EQ(testing::result_of(library.check(trust)), std::nullopt);  // nothing newer now

  // An offer whose signature does not verify is refused, and nothing changes.
  PidLibrary::Update tampered = *offer;
  // The signature is a genuine one over the right manifest, but made with the timestamp key. It
  // must be refused because that key does not vouch for manifests.
  tampered.signature = p.timestamp_key.sign(tampered.manifest);
  EXPECT_THROW(testing::result_of(library.update(tampered, trust)), ClientError);
  EXPECT_EQ(library_test::read(work.path() / "user" / "manifest.json"), m);
}

TEST(PidLibrary, ValuesAndFailuresThatNeverThrow) {
  const PidLibrary a{std::nullopt, "/tmp/u", "https://127.0.0.1/", 5};
  PidLibrary b = a;
  b.timeout = 6;
  EXPECT_NE(a, b);
  // Starting again from a leaves the bundled folder as the one difference.
  b = a;
  b.bundled = "";
  EXPECT_NE(a, b);  // no shipped folder is not an empty one
  EXPECT_EQ(a, PidLibrary(a));

  testing::TempDir dir;
  // The user folder does not exist and the timeout is a fifth of a second, which keeps the failing
  // check below short.
  const PidLibrary empty{std::nullopt, (dir.path() / "user").string(), "https://127.0.0.1:1/", 0.2};
  EXPECT_EQ(empty.installed(), std::nullopt);
  EXPECT_EQ(empty.file_for(0x1234), std::nullopt);
  // The two lookups above answer a missing folder with nothing, while a malformed locale is
  // refused. The refusal is thrown by the call itself, whereas check() below delivers its failure
  // through the future.
  EXPECT_THROW(empty.inventory(false, "not a locale!"), ClientError);
  EXPECT_THROW(testing::result_of(empty.check()), ClientError);  // nothing listens there
  EXPECT_EQ(PidLibrary::bundled_dir(), std::nullopt);  // no share/veltrix beside the test program
}

}  // namespace pid_library_test
}  // namespace veltrix::client
