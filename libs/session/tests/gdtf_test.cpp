// The session's GDTF folder: the default and a set folder, the files in it on
// a real and on the simulated line, the simulator's samples, and a unit's
// match against a file the test writes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "failure.hpp"
#include "veltrix/knowledge/gdtf/samples.hpp"
#include "veltrix/state/secrets/memory_store.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/fake_transport.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::session {
namespace gdtf_test {

namespace fs = std::filesystem;
using checks::failure;

// The `false` passed here makes the line a real one. What differs between a real and a simulated
// line in the tests below comes from this choice, not from the folder or the files in it.
std::shared_ptr<Session> real_line() {
  return Session::with_transport_for(std::make_unique<testing::FakeTransport>(), 1, kWidgetManufacturer, false,
                                     std::nullopt);
}

// The names are kept in the order the library reports them, so comparing the result also checks
// that order. Each profile must carry a `name`, because a const json object cannot be indexed by a
// missing key.
std::vector<std::string> names(const nlohmann::json& profiles) {
  std::vector<std::string> out;
  for (const auto& p : profiles) out.push_back(p["name"]);
  return out;
}

TEST(GdtfSession, TheFolderSetOrTheDefault) {
  auto line = real_line();
  // The expected default is built from this variable, so the environment the test runs in must set
  // it. The assertion stops the test before a null pointer could reach `fs::path`.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(xdg, nullptr);
  const std::string fallback = (fs::path(xdg) / "Veltrix" / "gdtf").string();
  {
    // An empty variable counts as one that is not set, so the default under the data folder is
    // used and not an empty path.
    testing::EnvVar empty("VELTRIX_GDTF_DIR", "");
    EXPECT_EQ(json::gdtf_dir(*line), fallback);
  }
  testing::EnvVar env("VELTRIX_GDTF_DIR", "/from/env");
  EXPECT_EQ(json::gdtf_dir(*line), "/from/env");
  // A folder set on the session wins over the variable, which in turn wins over the default.
  json::set_gdtf_dir(*line, "/set/gdtf");
  EXPECT_EQ(json::gdtf_dir(*line), "/set/gdtf");
  json::set_gdtf_dir(*line, "");  // kept as given: not the default
  EXPECT_EQ(json::gdtf_dir(*line), "");
  // `nullopt` takes the session's own setting away, so the variable is read again. An empty
  // string, as above, is itself a setting and does not do this.
  json::set_gdtf_dir(*line, std::nullopt);
  EXPECT_EQ(json::gdtf_dir(*line), "/from/env");
}

TEST(GdtfSession, WithoutADataFolderThereIsNoGdtfFolder) {
  // The variable that names the folder and the two that a default could be built from are all
  // removed, which leaves nothing to derive a folder from.
  testing::EnvVar xdg("XDG_DATA_HOME", nullptr), home("HOME", nullptr), env("VELTRIX_GDTF_DIR", nullptr);
  auto line = real_line();
  line->use_share_secrets(std::make_unique<state::secrets::MemoryStore>());
  EXPECT_EQ(json::gdtf_dir(*line), std::nullopt);
  // Reading the library without a folder is an empty report and not a failure. The `dir` key is
  // left out altogether, where a line with a folder reports it.
  EXPECT_EQ(json::gdtf_library_json(*line), R"({"profiles":[],"problems":[],"not_for_this_bench":[],"ignored":[]})");
  EXPECT_EQ(failure([&] { json::gdtf_write_samples(*line); }), "no folder to write GDTF samples into");
  // The share calls give one sentence for the missing folder, and it differs from the one for
  // writing samples. Signing out and reading the cached catalogue fail with it too.
  const std::string no_folder = "no folder to keep GDTF files in on this machine";
  EXPECT_EQ(failure([&] { json::share_sign_in_json(*line, "ann", "pw"); }), no_folder);
  EXPECT_EQ(failure([&] { json::share_sign_out(*line); }), no_folder);
  EXPECT_EQ(failure([&] { json::share_catalogue_json(*line, false); }), no_folder);
  EXPECT_EQ(failure([&] { json::share_cached_catalogue_json(*line); }), no_folder);
  EXPECT_EQ(failure([&] { json::share_search_json(*line, "spot", 5); }), no_folder);
  // The account state needs no folder.
  EXPECT_NE(json::share_account_json(*line).find(R"("user":null)"), std::string::npos);
}

TEST(GdtfSession, TheSamplesAreForTheSimulatedLineOnly) {
  testing::TempDir dir;
  // Neither `made` nor `gdtf` exists yet, so writing the samples has to create both levels.
  const fs::path folder = dir.path() / "made" / "gdtf";
  auto real = real_line();
  json::set_gdtf_dir(*real, folder.string());
  EXPECT_EQ(json::gdtf_write_samples(*real), 2u);
  EXPECT_EQ(json::gdtf_write_samples(*real), 2u);  // replaced, not added
  // A directory iterator gives its entries in no fixed order, so the names are sorted before they
  // are compared.
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"sim-dimmer-4ch.gdtf", "sim-mac-aura.gdtf"}));

  const auto on_real = nlohmann::json::parse(json::gdtf_library_json(*real));
  EXPECT_EQ(on_real["dir"], folder.string());
  EXPECT_EQ(on_real["profiles"], nlohmann::json::array());
  EXPECT_EQ(on_real["not_for_this_bench"], nlohmann::json({"sim-dimmer-4ch.gdtf", "sim-mac-aura.gdtf"}));

  // The same folder and the same two files are now read by a simulated session. The files move
  // from `not_for_this_bench` to `profiles`, where they appear by profile name and not by file
  // name.
  auto simulated = Session::simulated();
  json::set_gdtf_dir(*simulated, folder.string());
  const auto on_sim = nlohmann::json::parse(json::gdtf_library_json(*simulated));
  EXPECT_EQ(names(on_sim["profiles"]), (std::vector<std::string>{"Sim Dimmer 4ch", "Sim MAC Aura"}));
  EXPECT_EQ(on_sim["not_for_this_bench"], nlohmann::json::array());

  // A folder that cannot be made names the folder.
  std::ofstream(dir.path() / "file") << "x";
  // A plain file stands where the parent folder would have to be, so the folder cannot be created
  // whatever rights the user has. Only the start of the message is compared, because what follows
  // the path is not fixed here.
  json::set_gdtf_dir(*real, (dir.path() / "file" / "gdtf").string());
  EXPECT_EQ(failure([&] { json::gdtf_write_samples(*real); }).rfind((dir.path() / "file" / "gdtf").string() + ": ", 0),
            0u);
}

// A file for 0x1234 model 0x0042 mapping only personality 1, with two modes 24 slots wide.
const char* kTwoWide = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<GDTF DataVersion="1.2">
  <FixtureType Name="Acme Spot" Manufacturer="Acme" FixtureTypeID="0A0A0000-0000-4000-8000-000000000001" RevisionText="r1">
    <Protocols>
      <FTRDM ManufacturerID="0x1234" DeviceModelID="0x0042">
        <SoftwareVersionID Value="0x00000100">
          <DMXPersonality Value="0x01" DMXMode="Basic"/>
        </SoftwareVersionID>
      </FTRDM>
    </Protocols>
    <DMXModes>
      <DMXMode Name="Basic" Geometry="Base"><DMXChannels>
        <DMXChannel Offset="1" Geometry="Base"/><DMXChannel Offset="12" Geometry="Base"/></DMXChannels></DMXMode>
      <DMXMode Name="Wide" Geometry="Base"><DMXChannels>
        <DMXChannel Offset="1" Geometry="Base"/><DMXChannel Offset="24" Geometry="Base"/></DMXChannels></DMXMode>
      <DMXMode Name="Also wide" Geometry="Base"><DMXChannels>
        <DMXChannel Offset="1" Geometry="Base"/><DMXChannel Offset="24" Geometry="Base"/></DMXChannels></DMXMode>
    </DMXModes>
  </FixtureType>
</GDTF>
)xml";

TEST(GdtfSession, AUnitMatchedWithTwoModesAsWide) {
  testing::TempDir dir;
  const auto archive = knowledge::gdtf::sample_archive(kTwoWide);
  ASSERT_TRUE(archive) << archive.error().message();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the session reads the folder.
  std::ofstream(dir.path() / "acme-spot.gdtf", std::ios::binary) << *archive;
  auto line = real_line();
  json::set_gdtf_dir(*line, dir.path().string());

  findings::snapshot::DiagnosticSnapshot unit;
  unit.uid = rdm::Uid{0x1234, 1};
  unit.identity.uid = unit.uid;
  unit.identity.info.model_id = 0x0042;
  unit.identity.info.software_version_id = 0x0100;
  // The file maps only personality 1, so personality 3 has no mode by number and the footprint has
  // to decide. Basic ends at slot 12, while Wide and Also wide both end at slot 24, so a footprint
  // of 24 leaves two modes that fit equally well.
  unit.config.personality = 3;
  unit.config.footprint = 24;
  const auto match = nlohmann::json::parse(json::gdtf_match_json(*line, veltrix::json::write(unit)));
  // With two modes left the match picks neither and gives no source for a choice. It lists both as
  // candidates, in the order of the file.
  EXPECT_FALSE(match.contains("mode"));
  EXPECT_FALSE(match.contains("mode_source"));
  EXPECT_EQ(match["mode_candidates"], nlohmann::json({"Wide", "Also wide"}));
  EXPECT_EQ(match["profile"]["file"], (dir.path() / "acme-spot.gdtf").string());
  EXPECT_EQ(match["manufacturer_id"], "0x1234");

  // An empty array is valid JSON but no snapshot, so it has to fail and not count as a unit
  // without a match.
  EXPECT_NE(failure([&] { json::gdtf_match_json(*line, "[]"); }), "(no failure)");
}

}  // namespace gdtf_test
}  // namespace veltrix::session
