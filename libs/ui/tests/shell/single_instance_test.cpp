// The name a settings folder is known by to the single instance: one per
// folder, however it is spelt (through a link, with "..", "." or a trailing
// slash, the home's own spelt out), and another for another folder. The
// hand-overs themselves are run end to end (second_start_scenarios_test).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "veltrix/testing/env_var.hpp"
#include "veltrix/testing/temp_dir.hpp"
#include "veltrix/ui/shell/single_instance.hpp"

namespace veltrix::ui {
namespace single_instance_test {

namespace fs = std::filesystem;

TEST(SingleInstance, NamesASettingsFolderByWhatItIsNotByHowItIsSpelt) {
  const testing::TempDir root;
  const fs::path home = root.path() / "home";
  const testing::EnvVar home_set("HOME", home.c_str());
  fs::create_directories(home / ".config" / "Veltrix");
  fs::create_directories(root.path() / "elsewhere" / "Veltrix");
  fs::create_directory_symlink(home / ".config", root.path() / "home-config-link");
  fs::create_directory_symlink("elsewhere", root.path() / "elsewhere-link");  // a relative link

  const auto name_for = [](const fs::path& folder) { return SingleInstance::name_for(folder).toStdString(); };
  const std::string own = "org.veltrix.Veltrix";
  const std::string other = name_for(root.path() / "elsewhere" / "Veltrix");
  const std::string not_yet = name_for(root.path() / "elsewhere" / "New");
  EXPECT_NE(other, own);
  EXPECT_NE(not_yet, other);
  struct Case {
    std::string spelling;
    std::string name;
  };
  const std::string r = root.path().string();
  const Case cases[] = {
      {r + "/home/.config/Veltrix", own},
      {r + "/home/.config/Veltrix/", own},
      {r + "/home/.config/../.config/./Veltrix", own},
      {r + "/home-config-link/Veltrix", own},
      {r + "/home-config-link/Veltrix/", own},
      {r + "/elsewhere/Veltrix/", other},
      {r + "/elsewhere-link/Veltrix", other},
      {r + "/elsewhere-link/../elsewhere/Veltrix", other},
      {r + "/elsewhere/New/", not_yet},  // a folder not made yet: the links on the way resolved
      {r + "/elsewhere-link/New", not_yet},
  };
  for (const Case& c : cases) EXPECT_EQ(name_for(c.spelling), c.name) << c.spelling;
}

}  // namespace single_instance_test
}  // namespace veltrix::ui
