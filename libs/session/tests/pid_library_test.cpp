// The parameter library's free functions: folders and table files, the
// installed version and the inventory, and a check and an update against a
// library signed by the test and served over HTTPS on 127.0.0.1 with a
// certificate authority of the test's own.
#include "veltrix/session/pid_library.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "library/folder_files.hpp"
#include "library/local_https.hpp"
#include "library/publisher.hpp"
#include "failure.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace pid_library_test {

namespace fs = std::filesystem;
namespace lib = knowledge::library;
using checks::failure;
using library_test::Publisher;
using library_test::table;

using library_test::put;
using library_test::read;
using library_test::tree;
// A table of `manufacturer` ("0x1234") with one parameter.
std::string table_of(const std::string& manufacturer, const std::string& pid = "0x8001") {
  return R"({"manufacturer_id":")" + manufacturer + R"(","manufacturer":"M","pids":[{"pid":")" + pid +
         R"(","name":"FAN"}]})";
}
// A complete model profile in which just the manufacturer varies, so a test can place the same
// model under a real or a simulated manufacturer.
std::string model_of(const std::string& manufacturer) {
  return R"({"manufacturer_id":")" + manufacturer +
         R"(","model_id":"0x0001","manufacturer":"M","model":"Spot","product_category":"Fixture",)"
         R"("product_category_id":"0x0101","software_version_id":"0x00000001",)"
         R"("protocol_version":"1.0","sub_device_count":0,"personalities":[],"sensors":[],"quirks":[]})";
}

// One HTTPS server for the suite; each test publishes into its folder.
class PidLibrary : public ::testing::Test {
 protected:
  // The server is started once and shared, which is why these members are static: GoogleTest
  // builds a new fixture object for each test, and dir_ is therefore fresh each time.
  static void SetUpTestSuite() {
    work_ = new testing::TempDir;
    server_ = new library_test::LocalHttps(work_->path(), "libs/knowledge/tests/library/https_server.py");
  }
  static void TearDownTestSuite() {
    // The server goes before the folder it was given to work in.
    delete server_;
    delete work_;
  }
  void SetUp() override {
    // A skip in SetUp also skips the test's body, so no test here runs against a server that did
    // not start.
    if (!server_->running()) GTEST_SKIP() << "openssl or python3 is not available";
    // The server outlives the test, so whatever the previous test published has to be cleared
    // here, or its tables and models could still be fetched.
    fs::remove_all(server_->root());
    fs::create_directories(server_->root());
  }

  // Publishes `p` at "{folder}/" with its models beside it in "models/".
  static std::string publish(const Publisher& p, const std::string& folder = "tables") {
    // An empty folder name puts the library at the server's root. The models always go to
    // "models/" under the root, which is beside "tables/" but below a library published at the
    // root itself.
    const fs::path at = folder.empty() ? server_->root() : server_->root() / folder;
    // The timestamp is made from this exact manifest text, so the same string must be signed and
    // served; building the manifest a second time could break the match.
    const std::string m = p.manifest(), t = p.timestamp(m);
    put(at / "manifest.json", m);
    put(at / "manifest.json.sig", p.manifest_key.sign(m));
    put(at / "timestamp.json", t);
    put(at / "timestamp.json.sig", p.timestamp_key.sign(t));
    for (const auto& [n, b] : p.tables) put(at / n, b);
    for (const auto& [n, b] : p.models) put(server_->root() / "models" / n, b);
    return server_->url(folder.empty() ? "" : folder + "/");
  }
  // The manifest and the timestamp have separate keys, and the server's own certificate stands as
  // the authority for the HTTPS connection. Tests copy this value and change one part to see that
  // part refused.
  static LibraryTrust trust(const Publisher& p) {
    return {{p.manifest_key.key()}, {p.timestamp_key.key()}, server_->cert()};
  }

  testing::TempDir dir_;
  static testing::TempDir* work_;
  static library_test::LocalHttps* server_;
};
testing::TempDir* PidLibrary::work_ = nullptr;
library_test::LocalHttps* PidLibrary::server_ = nullptr;

// The tests below check one publisher's files with the keys of another, for instance an older
// library with the trust of the newer one. That works because separately made publishers sign with
// the same keys; the default version is 20261120.1.
Publisher acme() {
  Publisher p;
  p.tables = {{"acme.json", table("Acme")}, {"bolt.json", table("Bolt", 0x8002)}};
  return p;
}

TEST(PidLibraryNames, ManufacturerNameOfAUidText) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"4D50:00000001", "Martin Professional A/S"},
      {"4d50:00000001", "Martin Professional A/S"},
      {"0FFE:00000001", std::nullopt},  // no such code in the ESTA table
      {"not a uid", std::nullopt},
      {"", std::nullopt},
  };
  // Hex digits are read in either case, and both an unknown code and a text that is no UID give no
  // name instead of a failure.
  for (const auto& [uid, name] : cases) EXPECT_EQ(json::manufacturer_name(uid), name) << uid;
}

TEST(PidLibraryNames, TheUserFolderInTheDataFolder) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The variable has to be set by whoever runs the test. The assertion stops here because building
  // a path from a null pointer is undefined behaviour.
  ASSERT_NE(xdg, nullptr);
  EXPECT_EQ(json::pid_library_user_dir(), (fs::path(xdg) / "Veltrix" / "manufacturer-pids").string());
}

TEST(PidLibraryFiles, ListedOnceAndTheLastTableOfAManufacturerWins) {
  testing::TempDir dir;
  const fs::path shipped = dir.path() / "shipped", user = dir.path() / "user";
  put(shipped / "acme.json", table_of("0x1234"));
  put(shipped / "zeta.json", table_of("0x1234"));
  put(shipped / "manifest.json", "{}");
  put(shipped / "timestamp.json", "{}");
  // The extension is matched by case, so this file is missing from the list expected below.
  put(shipped / "upper.JSON", table_of("0x1234"));
  put(user / "acme.json", table_of("0x1234"));
  put(user / "bolt.json", table_of("0x0ABC"));
  put(user / "broken.json", table_of("0x0ABC", "0x0060"));  // a standard PID: refused
  put(user / "notes.txt", "");

  // "acme.json" is in both folders but listed once. The manifest and the timestamp are left out
  // although they end in ".json", and "broken.json" is listed although its table is refused later:
  // being listed does not mean being usable.
  EXPECT_EQ(json::pid_library_files(shipped.string(), user.string()),
            (std::vector<std::string>{"acme.json", "bolt.json", "broken.json", "zeta.json"}));
  // An empty folder name and a folder that does not exist both count as having no files.
  EXPECT_EQ(json::pid_library_files("", (dir.path() / "none").string()), std::vector<std::string>{});

  // The user folder's file sorts after the shipped ones; a refused table is passed over.
  EXPECT_EQ(json::pid_library_file_for(shipped.string(), user.string(), 0x1234), "acme.json");
  // Within one folder the last name wins: "zeta.json" over "acme.json". With the user folder
  // given, as above, its "acme.json" wins, so the folder ranks before the name.
  EXPECT_EQ(json::pid_library_file_for(shipped.string(), "", 0x1234), "zeta.json");
  // "broken.json" has the same manufacturer and sorts later, yet the choice falls back to
  // "bolt.json" because the refused table does not take part.
  EXPECT_EQ(json::pid_library_file_for(shipped.string(), user.string(), 0x0ABC), "bolt.json");
  fs::remove(user / "bolt.json");
  // With "bolt.json" gone just the refused table is left for this manufacturer, and the answer is
  // no file rather than an error.
  EXPECT_EQ(json::pid_library_file_for(shipped.string(), user.string(), 0x0ABC), std::nullopt);
}

TEST(PidLibraryFiles, TheHighestVerifiedVersionIsInstalled) {
  testing::TempDir dir;
  Publisher shipped = acme(), user = acme();
  user.version = "20261201.3";
  shipped.install(dir.path() / "shipped");
  user.install(dir.path() / "user");
  // The keys of the shipped library are used for both folders, so the user folder's version counts
  // only if it verifies with them too.
  const LibraryTrust trusted{{shipped.manifest_key.key()}, {shipped.timestamp_key.key()}, std::nullopt};
  const auto both = [&] {
    return pid_library_installed((dir.path() / "shipped").string(), (dir.path() / "user").string(), trusted);
  };
  // The user folder holds 20261201.3 and the shipped one 20261120.1; the higher is reported.
  EXPECT_EQ(both(), lib::Version::parse("20261201.3").value());
  fs::remove(dir.path() / "user" / "manifest.json.sig");  // unsigned: no library
  // Without its signature the user library drops out quietly and the shipped version is reported,
  // although the user folder still has the higher number in its manifest.
  EXPECT_EQ(both(), lib::Version::parse("20261120.1").value());
  // The built-in keys did not sign the test's library.
  EXPECT_EQ(json::pid_library_installed((dir.path() / "shipped").string(), ""), std::nullopt);
  // A manifest that cannot be read is an error, not an absent library.
  fs::remove(dir.path() / "shipped" / "manifest.json");
  // A directory under this name exists but cannot be read as a file. Unlike removed permissions,
  // this also holds when the test runs as root.
  fs::create_directory(dir.path() / "shipped" / "manifest.json");
  // The failure wins over the other folder: no version is returned from what remains.
  EXPECT_NE(failure([&] { both(); }).find("manifest.json: "), std::string::npos);
}

TEST(PidLibraryFiles, InventoryOfBothFoldersAndTheSimulatedBench) {
  testing::TempDir dir;
  const fs::path user = dir.path() / "user";
  put(user / "acme.json", table_of("0x1234"));
  put(user / "sim.json", table_of("0x7FF0"));
  put(user / "models" / "sim" / "spot.json", model_of("0x7FF0"));

  const auto real = nlohmann::json::parse(json::pid_library_inventory("", user.string(), "en", false));
  // A folder passed as empty has no key in the inventory, so a reader must test for the key first.
  EXPECT_FALSE(real.contains("bundled_dir"));
  EXPECT_EQ(real["user_dir"], user.string());
  ASSERT_EQ(real["tables"].size(), 1u);
  EXPECT_EQ(real["tables"][0]["manufacturer_id"], "0x1234");
  EXPECT_EQ(real["tables"][0]["origin"], "downloaded");
  // On a real bench the files of manufacturer 0x7FF0 are set aside but still named, with paths
  // relative to the library folder; a model keeps its "models/" prefix here.
  EXPECT_EQ(real["not_for_this_bench"], nlohmann::json({"sim.json", "models/sim/spot.json"}));

  // The same folder is now passed as the shipped one. Its tables become "bundled" instead of
  // "downloaded", so the origin follows the argument and not the content of the files.
  const auto simulated = nlohmann::json::parse(json::pid_library_inventory(user.string(), "", "en", true));
  EXPECT_EQ(simulated["bundled_dir"], user.string());
  EXPECT_EQ(simulated["tables"].size(), 2u);
  EXPECT_EQ(simulated["tables"][1]["origin"], "bundled");
  EXPECT_EQ(simulated["profiles"].size(), 1u);
  // On the simulated bench nothing is set aside, and the key is missing rather than an empty list.
  EXPECT_FALSE(simulated.contains("not_for_this_bench"));

  // Comparing rfind at position 0 with 0 tests how the message starts; the reason after the colon
  // is left open.
  EXPECT_EQ(failure([&] { json::pid_library_inventory("", user.string(), "not a tag!", false); })
                .rfind("invalid locale \"not a tag!\": ", 0),
            0u);
}

TEST_F(PidLibrary, CheckOffersWhatDiffersAndUpdateInstallsIt) {
  Publisher p = acme();
  p.models = {{"acme/spot.json", model_of("0x1234")}};
  const std::string url = publish(p);
  const std::string user = (dir_.path() / "user").string();
  const auto t = trust(p);

  const auto offer = pid_library_check("", user, url, 10, t);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->installed, std::nullopt);
  // Nothing is installed yet, so each published table differs and is offered.
  EXPECT_EQ(offer->fetch, (std::vector<std::string>{"acme.json", "bolt.json"}));
  // Profile names are relative to the models folder: "acme/spot.json", without the "models/" that
  // the inventory shows.
  EXPECT_EQ(offer->fetch_profiles, std::vector<std::string>{"acme/spot.json"});
  // Without the final "/" the same files are reached.
  EXPECT_EQ(pid_library_check("", user, url.substr(0, url.size() - 1), 10, t), offer);

  // The update takes the offer from the check, so the two calls belong together: what was offered
  // decides what is fetched and written.
  const auto applied = pid_library_update("", user, url, 10, *offer, t);
  EXPECT_EQ(veltrix::json::write(applied),
            R"({"version":"20261120.1","written":["acme.json","bolt.json"],"removed":[],)"
            R"("written_profiles":["acme/spot.json"],"removed_profiles":[]})");
  // The manifest is stored byte for byte as it was served. The signature covers those bytes, so
  // writing the parsed manifest out again could stop the next line from finding an installed
  // version.
  EXPECT_EQ(read(dir_.path() / "user" / "manifest.json"), p.manifest());
  EXPECT_EQ(pid_library_installed("", user, t), lib::Version::parse("20261120.1").value());
  // The installed version now equals the published one, and a check that finds nothing to do
  // returns no offer.
  EXPECT_EQ(pid_library_check("", user, url, 10, t), std::nullopt);

  // A library older than the one installed is no update either.
  Publisher older = acme();
  // 20261102.2 is below the installed 20261120.1. The extra table would count as a difference, so
  // the version has to decide before the files are compared for an offer.
  older.version = "20261102.2";
  older.tables["new.json"] = table("New", 0x8003);
  EXPECT_EQ(pid_library_check("", user, publish(older), 10, t), std::nullopt);
}

TEST_F(PidLibrary, AnOfferAsJsonAndWhatItMayRemove) {
  Publisher old = acme();
  old.models = {{"acme/deep/spot.json", model_of("0x1234")}};
  const fs::path user = dir_.path() / "user";
  // The old library is installed with its signed manifest, which records what the library itself
  // put there; that record separates its files from the user's own.
  old.install(user);
  put(user / "mine.json", table_of("0x0ABC"));  // the user's own table
  Publisher next = acme();
  next.version = "20261130.1";
  next.tables.erase("bolt.json");
  // New content under the old name changes the digest, while "bolt.json" and the old model are
  // absent from the new manifest and so become removals.
  next.tables["acme.json"] = table("Acme", 0x8009);
  const std::string url = publish(next);
  const auto t = trust(next);

  const auto offer = pid_library_check("", user.string(), url, 10, t);
  ASSERT_TRUE(offer);
  const auto text = nlohmann::json::parse(veltrix::json::write(*offer));
  EXPECT_EQ(text["installed"], "20261120.1");
  // Empty lists are not written alike: "models" is left out of the manifest part, but
  // "fetch_profiles" appears as an empty array.
  EXPECT_FALSE(text["available"].contains("models"));
  EXPECT_EQ(text["fetch_profiles"], nlohmann::json::array());
  // "mine.json" is not named here: the new manifest lacks it, but so does the installed one.
  EXPECT_EQ(text["remove"], nlohmann::json({"bolt.json"}));
  EXPECT_EQ(text["remove_profiles"], nlohmann::json({"acme/deep/spot.json"}));

  // The application hands the text back; a name it never installed is kept.
  auto handed = text;
  handed["remove"].push_back("mine.json");
  // This field may be missing and the offer still reads; a missing "remove" is refused, as the
  // next test shows.
  handed.erase("fetch_profiles");
  const auto read_back = veltrix::json::read<lib::Update>(handed.dump());
  ASSERT_TRUE(read_back) << read_back.error().message();
  const auto applied = pid_library_update("", user.string(), url, 10, *read_back, t);
  // The handed-back offer asked for "bolt.json" and "mine.json". The update compares the request
  // with what the library installed, so just the first goes.
  EXPECT_EQ(applied.removed, std::vector<std::string>{"bolt.json"});
  EXPECT_EQ(applied.removed_profiles, std::vector<std::string>{"acme/deep/spot.json"});
  EXPECT_TRUE(fs::exists(user / "mine.json"));
  EXPECT_FALSE(fs::exists(user / "models" / "acme"));  // emptied folders pruned
  // Pruning stops at the models folder: "acme/deep" and "acme" are gone, but "models" itself
  // stays.
  EXPECT_TRUE(fs::exists(user / "models"));
}

TEST_F(PidLibrary, RefusedOffersLeaveTheUserFolderAsItWas) {
  Publisher old = acme();
  const fs::path user = dir_.path() / "user";
  old.install(user);
  Publisher next = acme();
  next.version = "20261130.1";
  next.tables["acme.json"] = table("Acme", 0x8009);
  const std::string url = publish(next);
  const auto t = trust(next);
  const auto offer = pid_library_check("", user.string(), url, 10, t);
  ASSERT_TRUE(offer);
  // Taken once, before any case runs; each refused update must leave the folder equal to this,
  // with no half-written table or leftover temporary file.
  const auto before = tree(user);

  // A case changes the offer, the server or both. An unset function is null and must be tested
  // before the call, since calling an empty std::function throws.
  struct Case {
    const char* what;
    std::function<void(lib::Update&)> alter;
    std::function<void()> serve;
    std::string failure;
  };
  // Each case breaks a different link: the manifest text against its signature, the described
  // digests against that text, and the downloaded bytes against the digest. The last case changes
  // the served file and nothing puts it back, so a case added after it would meet the altered
  // table.
  const std::vector<Case> cases = {
      {"one character of the manifest", [](lib::Update& u) { u.manifest[2] = 'V'; }, nullptr,
       url + "manifest.json.sig: signature is not by a key this build trusts, or the manifest was altered"},
      {"a digest in the offer", [](lib::Update& u) { u.available.files["acme.json"][0] ^= 1; }, nullptr,
       "the update's manifest is not the one it describes"},
      {"a download off by one byte", nullptr,
       [&] { put(server_->root() / "tables" / "acme.json", table("Acme", 0x8008)); },
       "acme.json: downloaded file does not match the manifest (sha256 " +
           lib::sha256(table("Acme", 0x8008)) + ", expected " + lib::sha256(table("Acme", 0x8009)) + ")"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy, so one alteration cannot hide the next.
    auto altered = *offer;
    if (c.alter) c.alter(altered);
    if (c.serve) c.serve();
    EXPECT_EQ(failure([&] { pid_library_update("", user.string(), url, 10, altered, t); }), c.failure) << c.what;
    EXPECT_EQ(tree(user), before) << c.what;
  }

  // An offer that does not read, or an unusable time-out, fails before any request.
  const std::string offer_text = veltrix::json::write(*offer);
  auto without_remove = nlohmann::json::parse(offer_text);
  without_remove.erase("remove");
  // This goes through the text interface, which takes no trust argument. The offer must be refused
  // while it is being read, before keys or server matter.
  EXPECT_EQ(failure([&] { json::pid_library_update("", user.string(), url, 10, without_remove.dump()); })
                .rfind("missing field `remove`", 0),
            0u);
  // NaN, a negative number and infinity are no usable time-outs; 1e300 is finite but is refused
  // with the same message.
  for (double bad : {std::nan(""), -1.0, std::numeric_limits<double>::infinity(), 1e300}) {
    // The ".invalid" domain is reserved and never resolves. Getting the time-out message instead
    // of a fetching error shows that the value is checked before a request is made.
    for (const auto& call : std::vector<std::function<void()>>{
             [&] { json::pid_library_check("", user.string(), "https://nowhere.invalid/", bad); },
             [&] { json::pid_library_update("", user.string(), "https://nowhere.invalid/", bad, offer_text); }})
      EXPECT_EQ(failure(call).rfind("timeout_s must be a finite number of seconds, zero or more (got ", 0), 0u)
          << bad;
  }
  EXPECT_EQ(tree(user), before);
}

TEST_F(PidLibrary, ModelsNeedAParentAddressAndTheirOwnFolder) {
  Publisher p = acme();
  p.models = {{"acme/spot.json", model_of("0x1234")}};
  // With the library at the root there is no directory above it, and models are fetched from
  // beside the library folder.
  const std::string root_url = publish(p, "");  // the library at the server's root: no parent
  const auto t = trust(p);
  const fs::path user = dir_.path() / "user";
  const auto offer = pid_library_check("", user.string(), root_url, 10, t);
  // The check still makes an offer, profiles included; the missing parent is noticed when the
  // update has to fetch them.
  ASSERT_TRUE(offer);
  EXPECT_EQ(failure([&] { pid_library_update("", user.string(), root_url, 10, *offer, t); }),
            root_url + " has no parent directory to serve models/ from");
  auto tables_only = *offer;
  // With no profile to fetch, the parent address is not needed and the same library installs its
  // two tables.
  tables_only.fetch_profiles.clear();
  EXPECT_EQ(pid_library_update("", user.string(), root_url, 10, tables_only, t).written.size(), 2u);

  // A models folder that is a link is the user's own: tables only.
  const fs::path other = dir_.path() / "user2";
  fs::create_directories(other);
  fs::create_directories(dir_.path() / "elsewhere");
  // The first argument is the target and the second the link, so writing into "user2/models" would
  // end up in "elsewhere".
  fs::create_directory_symlink(dir_.path() / "elsewhere", other / "models");
  const std::string url = publish(p);
  const auto offer2 = pid_library_check("", other.string(), url, 10, t);
  ASSERT_TRUE(offer2);
  EXPECT_EQ(offer2->fetch_profiles, std::vector<std::string>{});
  auto forced = *offer2;
  // The profile is put back into the offer by hand. The update must look at the link again itself
  // and not rely on the check having left profiles out.
  forced.fetch_profiles = {"acme/spot.json"};
  const auto applied = pid_library_update("", other.string(), url, 10, forced, t);
  EXPECT_EQ(applied.written.size(), 2u);
  EXPECT_EQ(applied.written_profiles, std::vector<std::string>{});
  // The link was not followed: nothing was written at its target.
  EXPECT_TRUE(fs::is_empty(dir_.path() / "elsewhere"));
}

TEST_F(PidLibrary, ASignedLibraryIsStillCheckedForItsNamesAndItsDate) {
  Publisher climbing = acme();
  // Below a models folder, "a/.." leads back to that folder and the second ".." leads out of it.
  // The manifest is properly signed, so the refusal comes from the check of the name, not of the
  // signature.
  climbing.models = {{"a/../../x.json", model_of("0x1234")}};
  const auto t = trust(climbing);
  const std::string user = (dir_.path() / "user").string();
  EXPECT_EQ(failure([&] { pid_library_check("", user, publish(climbing), 10, t); }),
            "manifest model \"a/../../x.json\" is not a relative path to a .json file");

  Publisher expired = acme();
  expired.signed_ago = 40;
  // Expired three days ago, which must match the date worked out from today's date below.
  expired.expires_in = -3;
  // The error is caught here instead of through failure(), because its id and arguments are
  // compared and not just its message.
  try {
    pid_library_check("", user, publish(expired), 10, t);
    ADD_FAILURE() << "an expired library was accepted";
  } catch (const Error& e) {
    ASSERT_TRUE(e.is_widget()) << e.message();
    EXPECT_EQ(e.id(), "pid-library-stale");
    const auto args = nlohmann::json::parse(e.args_json());
    EXPECT_EQ(args["expires"], lib::Day{lib::Day::today().days - 3}.to_string());
  }
  // Without the test's certificate authority the server is not trusted.
  auto untrusted = t;
  // The signing keys stay trusted, so this failure comes from the connection alone.
  untrusted.ca_file.reset();
  // The manifest is the first file asked for, so its address starts the message. What follows the
  // colon comes from the failed connection and is not compared.
  EXPECT_EQ(failure([&] { pid_library_check("", user, publish(acme()), 10, untrusted); })
                .rfind("fetching " + server_->url("tables/manifest.json") + ": ", 0),
            0u);
}

}  // namespace pid_library_test
}  // namespace veltrix::session
