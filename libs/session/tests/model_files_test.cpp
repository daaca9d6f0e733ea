// The session's model-file folder and the model file of a capture export.
#include <gtest/gtest.h>

#include <fstream>

#include "failure.hpp"
#include "veltrix/knowledge/profile/fixture_profile.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/session/json.hpp"
#include "veltrix/session/session.hpp"
#include "veltrix/testing/fake_transport.hpp"

namespace veltrix::session {
namespace model_files_test {

namespace fs = std::filesystem;
using checks::failure;

// Binary mode keeps the bytes as stored. A file that cannot be opened raises nothing here and
// gives an empty string, so the caller has to check what it parses.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ModelFiles, TheFolderSetOrTheDefault) {
  auto line = Session::simulated();
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Stops the test before `fs::path(xdg)` is built from a null pointer; the run therefore needs
  // XDG_DATA_HOME set.
  ASSERT_NE(xdg, nullptr);
  EXPECT_EQ(json::profiles_dir(*line), (fs::path(xdg) / "Veltrix" / "manufacturer-pids" / "models").string());
  json::set_profiles_dir(*line, "/nowhere/models");
  EXPECT_EQ(json::profiles_dir(*line), "/nowhere/models");
  // `nullopt` drops the folder set above, so the lookup falls back to the one under XDG_DATA_HOME.
  json::set_profiles_dir(*line, std::nullopt);
  EXPECT_EQ(json::profiles_dir(*line), (fs::path(xdg) / "Veltrix" / "manufacturer-pids" / "models").string());
}

TEST(ModelFiles, TheModelFileOfAnExport) {
  const std::string model = read_file(fs::path(VELTRIX_SOURCE_DIR) / "data/models/veltrix/sim-dimmer-4ch.json");
  auto profile = veltrix::json::read<knowledge::profile::FixtureProfile>(model);
  ASSERT_TRUE(profile) << profile.error().message();
  // Spliced in below without quotes, so `file` is a nested object in the export and not a string.
  const std::string file = veltrix::json::write(*profile);
  const std::string exported = R"({"uid":"7FF1:00000042","model":"Dimmer","file":)" + file +
                               R"(,"suggested_path":"veltrix/dimmer.json","note":"added by hand"})";
  const std::string text = json::profile_file(exported);
  // The compact object comes back pretty-printed with one closing newline; reading it again must
  // give an equal profile.
  EXPECT_EQ(text, veltrix::json::write_pretty(*profile) + "\n");
  EXPECT_EQ(veltrix::json::read<knowledge::profile::FixtureProfile>(text).value(), *profile);

  const std::string without_path = R"({"uid":"7FF1:00000042","model":"Dimmer","file":)" + file + "}";
  EXPECT_NE(failure([&] { (void)json::profile_file(without_path); }).find("missing field `suggested_path`"),
            std::string::npos);
  // The export itself is complete here, so the failure comes only from the text after its closing
  // brace.
  EXPECT_NE(failure([&] { (void)json::profile_file(exported + " x"); }).find("trailing characters"), std::string::npos);
}

}  // namespace model_files_test
}  // namespace veltrix::session
