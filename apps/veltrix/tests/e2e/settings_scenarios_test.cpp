// The settings file on a bad disk day, on the real program: a file it
// cannot read is never written over by a run that changes a setting, and
// the settings window says that changes are kept for this run only.

#include <gtest/gtest.h>

#include <fstream>

#include "app_run.hpp"

namespace veltrix::e2e {
namespace settings_scenarios_test {

namespace fs = std::filesystem;

const std::string kStored =
    R"({"textScale": 1.3, "repairSheetShop": "Bench 4, Ghent", "checkAppUpdates": false})";

TEST(EndToEnd, UnreadableSettingsSurviveARunThatChangesOne) {
  // The technician's settings, left unreadable (as `sudo veltrix` leaves them
  // root's); the run stores a temperature unit and the update check's time.
  const fs::path folder = AppRun::folder_of("settings-unreadable");
  fs::remove_all(folder);
  const fs::path path = folder / "config" / "Veltrix" / "settings.json";
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << kStored;
  fs::permissions(path, fs::perms::none);
  AppRun app("settings-unreadable",
             {{"VELTRIX_AUTO_SIM", "1"},
              {"VELTRIX_AUTO_TEMPERATURE", "celsius"},
              {"VELTRIX_AUTO_SETTINGS", "general"},
              {"VELTRIX_GRAB_EVERY", "1000"}},
             std::chrono::seconds(90), {}, AppRun::Folder::Again, AppRun::User::HeldToModes);

  ASSERT_TRUE(app.wait_for("the settings window saying changes are kept for this run", [&] {
    return read_all(app.folder() / "main-window-1.txt").find("changes are kept until it quits") !=
           std::string::npos;
  }));
  app.end();

  fs::permissions(path, fs::perms::owner_read);
  EXPECT_EQ(read_all(path), kStored) << "every byte as it was";
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read);
  for (const auto& entry : fs::directory_iterator(path.parent_path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "settings.json" ||
                (!name.starts_with("settings.json") && !name.ends_with(".part")))
        << "nothing set aside, no part left: " << name;
  }
  std::string logged;
  for (const auto& entry : fs::directory_iterator(app.logs()))
    if (entry.path().extension() == ".log") logged += read_all(entry.path());
  EXPECT_NE(logged.find("settings: " + path.string() + " could not be read (Permission denied)"),
            std::string::npos)
      << logged;
}

}  // namespace settings_scenarios_test
}  // namespace veltrix::e2e
