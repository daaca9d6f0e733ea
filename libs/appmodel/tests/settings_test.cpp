// The user defaults: kinds kept apart through the file, and a file that does
// not read set aside.

#include "veltrix/appmodel/settings.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel {
namespace settings_test {

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Settings, ARoundTripKeepsFlagsNumbersAndTextsApart) {
  testing::TempDir dir;
  const auto path = dir.path() / "config" / "Veltrix" / "settings.json";
  {
    Settings settings(path);
    ASSERT_TRUE(settings.set("flag", true));
    ASSERT_TRUE(settings.set("number", 1));
    ASSERT_TRUE(settings.set("text", "30"));
    ASSERT_TRUE(settings.set("list", {"a", "b"}));
    ASSERT_TRUE(settings.set("gone", 2));
    ASSERT_TRUE(settings.remove("gone"));
  }
  Settings read(path);
  EXPECT_FALSE(read.set_aside());
  EXPECT_EQ(read.flag("flag"), true);
  EXPECT_EQ(read.number("flag"), std::nullopt);
  EXPECT_EQ(read.number("number"), 1.0);
  EXPECT_EQ(read.flag("number"), std::nullopt);
  EXPECT_EQ(read.text("text"), "30");
  EXPECT_EQ(read.number("text"), std::nullopt);
  EXPECT_EQ(read.texts("list"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(read.value("gone"), std::nullopt);
  EXPECT_EQ(read.value("never"), std::nullopt);
}

TEST(Settings, AFileThatDoesNotReadIsSetAsideAndDefaultsUsed) {
  testing::TempDir dir;
  const auto path = dir.path() / "settings.json";
  for (const char* bad : {"{\"flag\": tru", "[1, 2]", "\"text\""}) {
    SCOPED_TRACE(bad);
    std::ofstream(path) << bad;
    Settings settings(path);
    ASSERT_TRUE(settings.set_aside());
    EXPECT_EQ(contents(*settings.set_aside()), bad);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(settings.flag("flag"), std::nullopt);
    ASSERT_TRUE(settings.set("flag", false));
    EXPECT_EQ(Settings(path).flag("flag"), false);
    std::filesystem::remove(path);
  }
}

TEST(Settings, TheDefaultPathFollowsXdgConfigHome) {
  const char* before = std::getenv("XDG_CONFIG_HOME");
  std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(Settings::default_path(), std::filesystem::path("/tmp/xdg-test/Veltrix/settings.json"));
  if (kept) {
    setenv("XDG_CONFIG_HOME", kept->c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace settings_test
}  // namespace veltrix::appmodel
