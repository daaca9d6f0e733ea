// The GDTF Share sheet on the simulated line against a stand-in for the
// service on 127.0.0.1: sign-in refused (the password stays, unlogged, the
// banner untouched) then accepted (the password cleared), a blank search
// asking nothing, a search, two downloads (one placed, one discarded), and
// closing, which reads the folder again because a download placed a file.

#include <gtest/gtest.h>

#include <fstream>

#include "gdtf/sim_bench.hpp"
#include "line_gate.hpp"
#include "library/local_https.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/knowledge/gdtf/samples.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/knowledge/share/transport.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace gdtf_share_test {

using namespace std::chrono_literals;

// A GDTF file of manufacturer 0x1234, model `model`: no unit of the
// simulated line.
std::string gdtf_of(const std::string& model) {
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<GDTF DataVersion="1.2"><FixtureType Name="Spot" Manufacturer="Acme" FixtureTypeID="0A0A0000-0000-4000-8000-000000000001" RevisionText="r1">
<Protocols><FTRDM ManufacturerID="0x1234" DeviceModelID=")" +
                          model + R"("><SoftwareVersionID Value="0x00000100">
<DMXPersonality Value="0x01" DMXMode="Basic"/></SoftwareVersionID></FTRDM></Protocols>
<DMXModes><DMXMode Name="Basic" Geometry="Base"><DMXChannels><DMXChannel Offset="1" Geometry="Base"/>
</DMXChannels></DMXMode></DMXModes></FixtureType></GDTF>
)";
  return knowledge::gdtf::sample_archive(xml).value();
}

const char* kList = R"({"result":true,"timestamp":"2026-12-24","list":[
  {"rid":5,"fixture":"Spot","manufacturer":"Acme","revision":"r1","uuid":"0A0A0000-0000-4000-8000-000000000001","modes":[]},
  {"rid":6,"fixture":"Spot","manufacturer":"Acme","revision":"r2","uuid":"0A0A0000-0000-4000-8000-000000000001","modes":[]}]})";

TEST(GdtfShare, SignInSearchTwoDownloadsAndClose) {
  testing::TempDir work;
  library_test::LocalHttps service(work.path(), "libs/knowledge/tests/share/share_server.py");
  if (!service.running()) GTEST_SKIP() << "openssl or python3 is not available";
  std::ofstream(service.root() / "list.json") << kList;
  std::ofstream(service.root() / "5", std::ios::binary) << gdtf_of("0x0042");
  std::ofstream(service.root() / "6", std::ios::binary) << gdtf_of("0x0099");
  testing::EnvVar cache("VELTRIX_SHARE_CACHE", (work.path() / "catalogue.json").c_str());

  SimBench bench;
  AppModel& model = *bench.model;
  ASSERT_TRUE(bench.connect());
  const std::string unit = *model.selected_uid();
  bench.session().use_share_secrets(std::make_unique<state::secrets::MemoryStore>());
  knowledge::share::HttpShareOptions options;
  options.base = service.url("apis/public/");
  options.timeout = 10s;
  options.ca_file = service.cert();
  bench.session().use_share_endpoint(options);
  auto step_ended = [&] {
    return testing::wait_until(
        [&] { return model.library_model().share() && !model.library_model().share()->busy; });
  };
  auto edit = [&](auto change) {
    ShareState sheet = *model.library_model().share();
    change(sheet);
    TestAccess::set_share(model.library_model(), sheet);
  };

  // Each step's busy text is looked at while the line is held: a line that
  // answers before the model awaits would end the step on the spot.
  LineGate account_held(bench.line());
  model.library_model().show_share(std::nullopt);
  ASSERT_TRUE(model.library_model().share());
  EXPECT_EQ(model.library_model().share()->uid, unit);
  EXPECT_EQ(model.library_model().share()->busy, "Reading this bench's account…");
  account_held.open();
  ASSERT_TRUE(step_ended());
  ASSERT_TRUE(model.library_model().share()->account);
  EXPECT_FALSE(model.library_model().share()->account->user);
  EXPECT_FALSE(model.library_model().share()->shortlist) << "no shortlist while signed out";

  edit([](ShareState& s) { s.user = "ann"; });
  model.library_model().share_sign_in();  // no password: nothing starts
  EXPECT_FALSE(model.library_model().share()->busy);
  edit([](ShareState& s) { s.password = "s3cret-typo"; });
  LineGate sign_in_held(bench.line());
  model.library_model().share_sign_in();
  EXPECT_EQ(model.library_model().share()->busy, "Signing in…");
  sign_in_held.open();
  ASSERT_TRUE(step_ended());
  EXPECT_TRUE(model.library_model().share()->error);
  EXPECT_EQ(model.library_model().share()->password, "s3cret-typo") << "kept to be corrected";
  EXPECT_FALSE(model.error_message()) << "the sheet shows its own failures";
  for (const auto& line : bench.test.lines())
    EXPECT_EQ(line.find("s3cret-typo"), std::string::npos) << line;

  edit([](ShareState& s) { s.password = "pw"; });
  model.library_model().share_sign_in();
  ASSERT_TRUE(step_ended());
  EXPECT_FALSE(model.library_model().share()->error) << *model.library_model().share()->error;
  EXPECT_EQ(model.library_model().share()->account->user, "ann");
  EXPECT_EQ(model.library_model().share()->password, "");
  EXPECT_TRUE(model.library_model().share()->catalogue);
  EXPECT_TRUE(model.library_model().share()->shortlist);

  edit([](ShareState& s) {
    s.search = " \t ";
    s.hits = std::vector<session::ShareSearchHit>{};
  });
  model.library_model().share_search();
  EXPECT_FALSE(model.library_model().share()->hits) << "a blank search clears the results";
  EXPECT_FALSE(model.library_model().share()->busy) << "and asks nothing";
  edit([](ShareState& s) { s.search = " acme spot "; });
  model.library_model().share_search();
  ASSERT_TRUE(step_ended());
  ASSERT_TRUE(model.library_model().share()->hits);
  EXPECT_EQ(model.library_model().share()->hits->size(), 2u);

  edit([](ShareState& s) { s.keep_unconfirmed = true; });
  model.library_model().share_fetch(5);
  ASSERT_TRUE(step_ended());
  ASSERT_TRUE(model.library_model().share()->fetched)
      << model.library_model().share()->error.value_or("");
  EXPECT_TRUE(model.library_model().share()->fetched->path)
      << "kept although it describes another model";

  edit([](ShareState& s) { s.keep_unconfirmed = false; });
  model.library_model().share_fetch(6);
  ASSERT_TRUE(step_ended());
  ASSERT_TRUE(model.library_model().share()->fetched);
  EXPECT_FALSE(model.library_model().share()->fetched->path) << "discarded";

  TestAccess::set_gdtf_matches(model.knowledge_model(), {});
  // The folder's answer may already be there when the read is awaited, so
  // the whole read can end before close_share returns: watch busy rise.
  bool reread = false;
  QObject::connect(&model, &AppModel::busy_changed, &model,
                   [&] { reread = reread || model.busy(); });
  model.library_model().close_share();
  EXPECT_FALSE(model.library_model().share());
  EXPECT_TRUE(reread) << "the earlier download placed a file: the folder is read again";
  ASSERT_TRUE(bench.settled());
  EXPECT_TRUE(model.knowledge_model().gdtf_matches().contains(unit))
      << "and every unit read matched again";
}

}  // namespace gdtf_share_test
}  // namespace veltrix::appmodel
