// The GDTF Share on the session against a stand-in for the service served in
// TLS on 127.0.0.1: the account, the catalogue and its seven-day cache on the
// session's clock, search, shortlist and fetching a revision into the GDTF
// folder.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "library/local_https.hpp"
#include "failure.hpp"
#include "veltrix/knowledge/gdtf/samples.hpp"
#include "veltrix/knowledge/library/http.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/fake_clock.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace share_test {

namespace fs = std::filesystem;
namespace share = knowledge::share;
using checks::failure;
using namespace std::chrono_literals;

// Seven days in milliseconds: 7 x 86,400,000.
constexpr std::uint64_t kWeek = 604'800'000;

// A GDTF file of manufacturer 0x1234, model `model`.
std::string gdtf_of(const std::string& model) {
  // The highest channel offset is 12, which gives the footprint of 12 that the list and
  // unit_json() also state. The manufacturer ID has to stay equal to the one in unit_json()'s UID,
  // or no fetched file would be confirmed.
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<GDTF DataVersion="1.2"><FixtureType Name="Spot" Manufacturer="Acme" FixtureTypeID="0A0A0000-0000-4000-8000-000000000001" RevisionText="r1">
<Protocols><FTRDM ManufacturerID="0x1234" DeviceModelID=")" + model + R"("><SoftwareVersionID Value="0x00000100">
<DMXPersonality Value="0x01" DMXMode="Basic"/></SoftwareVersionID></FTRDM></Protocols>
<DMXModes><DMXMode Name="Basic" Geometry="Base"><DMXChannels><DMXChannel Offset="1" Geometry="Base"/>
<DMXChannel Offset="12" Geometry="Base"/></DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>
)";
  return knowledge::gdtf::sample_archive(xml).value();
}

// Three revisions of two fixtures, as 5 and 6 share a UUID. Row 7 has no uploader and no modes and
// still counts. The tests rely on these totals and on two rows being from Acme.
const char* kList = R"({"result":true,"timestamp":"2026-12-24","list":[
  {"rid":5,"fixture":"Spot","manufacturer":"Acme","revision":"r1","uuid":"0A0A0000-0000-4000-8000-000000000001","uploader":"Manuf.","modes":[{"name":"Basic","dmxfootprint":12}]},
  {"rid":6,"fixture":"Spot","manufacturer":"Acme","revision":"r2","uuid":"0A0A0000-0000-4000-8000-000000000001","uploader":"User","modes":[{"name":"Basic","dmxfootprint":12}]},
  {"rid":7,"fixture":"Wash","manufacturer":"Bolt","revision":"r1","uuid":"0B0B0000-0000-4000-8000-000000000002","modes":[]}]})";

// One HTTPS service runs for the whole suite, while each test gets its own session, clock, folder
// and account store. The files it serves are written again before each test.
class ShareSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    work_ = new testing::TempDir;
    service_ = new library_test::LocalHttps(work_->path(), "libs/knowledge/tests/share/share_server.py");
  }
  static void TearDownTestSuite() {
    // The service goes first, because it works inside the folder that work_ owns.
    delete service_;
    delete work_;
  }
  void SetUp() override {
    // A skip in SetUp also skips the test body, which would otherwise use a null line_.
    if (!service_->running()) GTEST_SKIP() << "openssl or python3 is not available";
    std::ofstream(service_->root() / "list.json") << kList;
    // A file is served under its revision number. Revision 5 describes model 0x0042 and revision 6
    // model 0x0099, so one unit can match the first and not the second.
    std::ofstream(service_->root() / "5", std::ios::binary) << gdtf_of("0x0042");
    std::ofstream(service_->root() / "6", std::ios::binary) << gdtf_of("0x0099");
    line_ = Session::with_transport_for(std::make_unique<testing::FakeTransport>(), 1, kWidgetManufacturer, false,
                                        std::nullopt, clock_);
    // A new memory store means that each test starts signed out.
    line_->use_share_secrets(std::make_unique<state::secrets::MemoryStore>());
    share::HttpShareOptions options;
    options.base = service_->url("apis/public/");
    options.timeout = 10s;
    // TLS verification of the local service needs its certificate as the CA file.
    options.ca_file = service_->cert();
    line_->use_share_endpoint(options);
    json::set_gdtf_dir(*line_, (dir_.path() / "gdtf").string());
  }
  // Asks the service how many logins it has seen, through a client of its own and not through the
  // session. The service outlives a single test, so compare two counts instead of expecting an
  // absolute number.
  static int logins() {
    knowledge::library::Http http(5000ms, {service_->cert()});
    return nlohmann::json::parse(http.get(service_->url("seen")).value()).value("logins", 0);
  }
  // A cache downloaded `age_ms` before now (negative: in the future).
  void cache_aged(std::int64_t age_ms) {
    share::Catalogue cached;
    cached.timestamp = "cached";
    // The subtraction is signed so that a negative age works: -5000 gives a download time five
    // seconds after now.
    cached.fetched_unix_ms = static_cast<std::uint64_t>(static_cast<std::int64_t>(clock_->unix_ms()) - age_ms);
    share::ShareEntry entry;
    entry.rid = 5;
    entry.fixture = "Spot";
    entry.manufacturer = "Acme";
    entry.revision = "r1";
    cached.entries.push_back(entry);
    // ASSERT needs a function that returns void, and a failure leaves only this helper, not the
    // calling test.
    ASSERT_TRUE(cached.write(cache_));
  }
  // Describes a unit as JSON in the form the fetch and shortlist calls take. The manufacturer
  // 0x1234 comes from the UID, and together with `model` it is what a fetched file is compared
  // with.
  nlohmann::json unit_json(std::uint16_t model) {
    findings::snapshot::DiagnosticSnapshot unit;
    unit.uid = rdm::Uid{0x1234, 1};
    unit.identity.uid = unit.uid;
    unit.identity.info.model_id = model;
    unit.identity.manufacturer_label = rdm::pid::text::Text{"Acme", std::nullopt};
    unit.identity.model_description = rdm::pid::text::Text{"Spot", std::nullopt};
    unit.config.personality = 1;
    unit.config.footprint = 12;
    return nlohmann::json::parse(veltrix::json::write(unit));
  }

  // The order of these members matters: cache_ is built from dir_ and cache_env_ from cache_, all
  // before SetUp creates the session. Destruction runs backwards, so the fixture lets go of its
  // session before the folder.
  testing::TempDir dir_;
  fs::path cache_ = dir_.path() / "share" / "catalogue.json";
  testing::EnvVar cache_env_{"VELTRIX_SHARE_CACHE", cache_.c_str()};
  std::shared_ptr<testing::FakeClock> clock_ = std::make_shared<testing::FakeClock>();
  std::shared_ptr<Session> line_;
  static testing::TempDir* work_;
  static library_test::LocalHttps* service_;
};
testing::TempDir* ShareSession::work_ = nullptr;
library_test::LocalHttps* ShareSession::service_ = nullptr;

TEST_F(ShareSession, SignInAndOut) {
  const auto nobody = nlohmann::json::parse(json::share_account_json(*line_));
  EXPECT_EQ(nobody["user"], nullptr);
  EXPECT_EQ(nobody["store"]["id"], "secret-store-memory");
  EXPECT_EQ(nobody["persists"], false);
  EXPECT_FALSE(nobody.contains("notice"));

  const int before = logins();
  // A name of nothing but white space and an empty password are both refused on the session's
  // side, as the unchanged login count shows.
  for (const auto& [user, password] : std::vector<std::pair<std::string, std::string>>{{"  \t", "pw"}, {"ann", ""}})
    EXPECT_EQ(failure([&] { json::share_sign_in_json(*line_, user, password); }),
              "the GDTF Share rejected the sign-in");
  EXPECT_EQ(logins(), before);  // never reached the service
  EXPECT_EQ(failure([&] { json::share_sign_in_json(*line_, "ann", "wrong"); }),
            "the GDTF Share rejected the sign-in: wrong password");
  EXPECT_EQ(nlohmann::json::parse(json::share_account_json(*line_))["user"], nullptr);

  // Spaces around the name are trimmed, so " ann " signs in as "ann".
  EXPECT_EQ(nlohmann::json::parse(json::share_sign_in_json(*line_, " ann ", "pw"))["user"], "ann");
  EXPECT_EQ(nlohmann::json::parse(json::share_account_json(*line_))["user"], "ann");
  json::share_sign_out(*line_);
  EXPECT_EQ(nlohmann::json::parse(json::share_account_json(*line_))["user"], nullptr);
}

TEST_F(ShareSession, TheCatalogueKeptForAWeekOnTheSessionsClock) {
  // Without a cache file the result is empty, neither an error nor a download.
  EXPECT_EQ(json::share_cached_catalogue_json(*line_), std::nullopt);
  struct Case {
    std::int64_t age_ms;
    std::uint64_t age_days;
    bool stale;
  };
  // One millisecond short of a week is 6 full days and fresh; exactly a week is 7 days and stale.
  // A download time five seconds ahead of the clock counts as age 0 instead of wrapping round to a
  // huge unsigned age.
  for (const Case& c : {Case{static_cast<std::int64_t>(kWeek) - 1, 6, false}, Case{static_cast<std::int64_t>(kWeek), 7, true},
                        Case{-5000, 0, false}}) {
    cache_aged(c.age_ms);
    const auto cached = nlohmann::json::parse(json::share_cached_catalogue_json(*line_).value());
    EXPECT_EQ(cached["age_days"], c.age_days) << c.age_ms;
    EXPECT_EQ(cached["stale"], c.stale) << c.age_ms;
    EXPECT_EQ(cached["revisions"], 1);
    // A stale copy would send the next call to the service, and nobody is signed in yet; that case
    // follows after the loop.
    if (c.stale) continue;
    // Fresh enough: used without asking the service, which would want a sign-in.
    const auto used = nlohmann::json::parse(json::share_catalogue_json(*line_, false));
    EXPECT_EQ(used["timestamp"], "cached");
  }

  cache_aged(kWeek);
  EXPECT_EQ(failure([&] { json::share_catalogue_json(*line_, false); }),
            "no GDTF Share account is signed in on this bench");
  json::share_sign_in_json(*line_, "ann", "pw");
  const auto fresh = nlohmann::json::parse(json::share_catalogue_json(*line_, false));
  // The fetch time is the session's clock and not the list's own timestamp. The fake clock stands
  // still between the calls, so the whole object can be compared.
  EXPECT_EQ(fresh, nlohmann::json::parse(R"({"timestamp":"2026-12-24","fetched_unix_ms":)" +
                                         std::to_string(clock_->unix_ms()) +
                                         R"(,"age_days":0,"revisions":3,"fixtures":2,"stale":false})"));
  // Only the fake clock moves, so the copy turning stale shows that its age is measured on that
  // clock.
  clock_->advance(std::chrono::milliseconds(kWeek));
  EXPECT_EQ(nlohmann::json::parse(json::share_cached_catalogue_json(*line_).value())["stale"], true);
}

TEST_F(ShareSession, FetchingARevisionIntoTheGdtfFolder) {
  json::share_sign_in_json(*line_, "ann", "pw");
  const fs::path gdtf = dir_.path() / "gdtf";
  const std::string unit = unit_json(0x0042).dump();

  EXPECT_EQ(failure([&] { json::share_fetch_json(*line_, 99, std::nullopt, false); }),
            "revision 99 is not in the catalog");
  // A unit that is not valid JSON fails the call. Treating it as no unit would keep the file
  // without a check.
  EXPECT_NE(failure([&] { json::share_fetch_json(*line_, 5, std::string("{"), false); }), "(no failure)");

  // Revision 6 describes another model: discarded unless kept.
  const auto dropped = nlohmann::json::parse(json::share_fetch_json(*line_, 6, unit, false));
  // The IDs reported are those in the file, in decimal: 4660 is 0x1234 and 153 is 0x0099.
  EXPECT_EQ(dropped["confirmation"], nlohmann::json::parse(R"({"mismatch":{"manufacturer_id":4660,"model_id":153}})"));
  EXPECT_FALSE(dropped.contains("path"));
  // The folder may be missing or empty; either way nothing of the dropped file is left.
  EXPECT_FALSE(fs::exists(gdtf) && !fs::is_empty(gdtf));
  // The last argument keeps a file in spite of the mismatch, under the name
  // manufacturer@fixture@revision.
  const auto kept = nlohmann::json::parse(json::share_fetch_json(*line_, 6, unit, true));
  EXPECT_EQ(kept["path"], (gdtf / "Acme@Spot@r2.gdtf").string());

  // With no unit there is nothing to compare, so the file is kept and reported as not checked.
  const auto unchecked = nlohmann::json::parse(json::share_fetch_json(*line_, 5, std::nullopt, false));
  EXPECT_EQ(unchecked["confirmation"], "not_checked");
  EXPECT_EQ(unchecked["path"], (gdtf / "Acme@Spot@r1.gdtf").string());
  // Fetching a revision that is already in the folder works too, and now both IDs agree with the
  // unit.
  EXPECT_EQ(nlohmann::json::parse(json::share_fetch_json(*line_, 5, unit, false))["confirmation"], "confirmed");

  // Search and shortlist see what the folder holds now.
  EXPECT_EQ(json::share_search_json(*line_, "acme", 0), "[]");
  const auto hits = nlohmann::json::parse(json::share_search_json(*line_, "acme spot", 10));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]["entry"]["rid"], 5);
  // Revision 5 counts as held because the fetches above left its file in the folder.
  EXPECT_EQ(hits[0]["held"], nlohmann::json::parse(R"({"this_revision":{"file":"Acme@Spot@r1.gdtf"}})"));
  // Two revisions match "acme", so the single hit comes from the limit of 1.
  EXPECT_EQ(nlohmann::json::parse(json::share_search_json(*line_, "acme", 1)).size(), 1u);

  const auto list = nlohmann::json::parse(json::share_shortlist_json(*line_, unit));
  EXPECT_EQ(list["target"]["manufacturer_id"], 0x1234);
  // Counts revisions 5 and 6, the Acme rows; the Bolt row is left out.
  EXPECT_EQ(list["of_brand"], 2);
  ASSERT_FALSE(list["candidates"].empty());
  EXPECT_EQ(list["candidates"][0]["entry"]["manufacturer"], "Acme");
}

}  // namespace share_test
}  // namespace veltrix::session
