// A settings file that does not read is moved aside before the application
// log starts; once the log runs, the model says so in it once, naming both
// files, and says nothing of a file that read.

#include <gtest/gtest.h>

#include <fstream>

#include "model_fixture.hpp"
#include "veltrix/appmodel/first_line.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/session/problem.hpp"

namespace veltrix::appmodel {
namespace settings_set_aside_test {

TEST(SettingsSetAside, TheLogNamesTheFileAndWhereItWentOnce) {
  struct Case {
    const char* name;
    const char* written;  // none: no file at all
    bool told;
  };
  const Case cases[] = {{"does not parse", "{\"textScale\": 1.", true},
                        {"not an object", "[1, 2]", true},
                        {"reads", "{\"textScale\": 2}", false},
                        {"missing", nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelServicesForTest test;
    const auto path = test.dir.path() / "Veltrix" / "settings.json";
    std::filesystem::create_directories(path.parent_path());
    if (c.written) std::ofstream(path) << c.written;
    test.settings = std::make_shared<Settings>(path);
    AppModel model(test.services());
    tell_settings_problems(model);

    std::vector<std::pair<LogLevel, std::string>> said;
    for (const auto& entry : *test.logged)
      if (entry.second.starts_with("settings: ")) said.push_back(entry);
    if (!c.told) {
      EXPECT_TRUE(said.empty()) << said.front().second;
      continue;
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said.front().first, LogLevel::Warn);
    ASSERT_TRUE(test.settings->set_aside());
    const std::string aside = test.settings->set_aside()->string();
    EXPECT_TRUE(aside.starts_with(path.string() + ".unreadable-")) << aside;
    EXPECT_TRUE(said.front().second.starts_with("settings: " + path.string() + " did not read as settings ("))
        << said.front().second;
    EXPECT_TRUE(said.front().second.ends_with("); it was moved to " + aside + " and the defaults are used"))
        << said.front().second;
    EXPECT_TRUE(std::filesystem::exists(aside));
    // Told once: the next start of the log says nothing more.
    tell_settings_problems(model);
    std::size_t again = 0;
    for (const auto& entry : *test.logged) again += entry.second.starts_with("settings: ") ? 1 : 0;
    EXPECT_EQ(again, 1u);
  }
}

}  // namespace settings_set_aside_test
}  // namespace veltrix::appmodel
