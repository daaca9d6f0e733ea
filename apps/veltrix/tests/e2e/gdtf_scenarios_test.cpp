// The GDTF sheets driven end to end on the simulated line: the GDTF step
// writing the simulator's sample files into the bench's GDTF folder and
// leaving the library sheet up, and the GDTF Share sheet opened with no
// account signed in. What is up is seen in the program's pictures of its
// windows: a sheet 900 wide beside the main window, no higher than its
// content when signed out.

#include <gtest/gtest.h>

#include "app_run.hpp"

namespace veltrix::e2e {
namespace gdtf_scenarios_test {

namespace fs = std::filesystem;

std::vector<fs::path> gdtf_files(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".gdtf") found.push_back(entry.path());
  return found;
}

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The size of the picture of the one other window shown when the pictures
// were last taken (every second), from its PNG header; none without exactly one such picture.
std::optional<PictureSize> sheet_picture(const AppRun& app) {
  const fs::path picture = app.folder() / "main-window-1.png";
  if (!fs::exists(picture) || fs::exists(app.folder() / "main-window-2.png")) return std::nullopt;
  const std::string bytes = read_all(picture);
  if (bytes.size() < 24 || bytes.compare(12, 4, "IHDR") != 0) return std::nullopt;
  auto word = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return PictureSize{word(16), word(20)};
}

// The library and share sheets are 900 px wide beside a 13-px body and as
// much narrower or wider as the platform's font makes the text (offscreen
// its 12-px body gives 831): narrower than the main window either way.
bool as_wide_as_a_sheet(const PictureSize& sheet) { return sheet.width >= 800u && sheet.width <= 1000u; }

TEST(EndToEnd, GdtfSamplesWrittenAndTheLibraryLeftOpen) {
  AppRun app("gdtf-library", {{"VELTRIX_AUTO_SIM", "1"},
                              {"VELTRIX_AUTO_GDTF", "library"},
                              {"VELTRIX_GRAB_EVERY", "1000"}});
  const fs::path folder = app.folder() / "gdtf";
  ASSERT_TRUE(app.wait_for("the sample files in the GDTF folder", [&] { return gdtf_files(folder).size() >= 2; }));
  std::optional<PictureSize> sheet;
  ASSERT_TRUE(app.wait_for("a picture of the library sheet up beside the main window", [&] {
    sheet = sheet_picture(app);
    return sheet && as_wide_as_a_sheet(*sheet);
  }));
  app.end();
}

TEST(EndToEnd, ShareSheetOpensSignedOut) {
  AppRun app("share-open", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_SHARE", "1"}, {"VELTRIX_GRAB_EVERY", "1000"}});
  std::optional<PictureSize> sheet;
  ASSERT_TRUE(app.wait_for("a picture of the share sheet up beside the main window", [&] {
    sheet = sheet_picture(app);
    return sheet && as_wide_as_a_sheet(*sheet);
  }));
  EXPECT_LT(sheet->height, 620u) << "signed out: as high as its content";
  app.end();
}

}  // namespace gdtf_scenarios_test
}  // namespace veltrix::e2e
